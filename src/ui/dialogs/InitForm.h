// The loading window: the log and gauge a world writes to while it is built or freed.
#pragma once

#include <QWidget>

#include "platform/RichLog.h"

class TInitForm : public QWidget {
  Q_OBJECT
 public:
  explicit TInitForm(QWidget* parent = nullptr);

  QWidget* Image1 = nullptr;  // the banner
  TRichLog* game_log = nullptr;
  TGaugeBar* Gauge1 = nullptr;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
};
