/*
 * Builds a separate window whose log takes all spare height above a gauge fixed at 18 pixels.
 */
#include "ui/InitForm.h"

#include <QVBoxLayout>

TInitForm::TInitForm(QWidget* parent) : QWidget(parent, Qt::Window) {
  setWindowTitle("InitForm");
  resize(480, 320);
  auto* layout = new QVBoxLayout(this);
  game_log = new TRichLog(this);
  Gauge1 = new TGaugeBar(this);
  Gauge1->setFixedHeight(18);
  layout->addWidget(game_log, 1);
  layout->addWidget(Gauge1);
}
