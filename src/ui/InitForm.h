// The loading window: the log and gauge a world writes to while it is built or freed.
#pragma once

#include <QWidget>

#include "platform/RichLog.h"

class TInitForm : public QWidget {
  Q_OBJECT
 public:
  explicit TInitForm(QWidget* parent = nullptr);

  TRichLog* game_log = nullptr;
  TGaugeBar* Gauge1 = nullptr;
};
