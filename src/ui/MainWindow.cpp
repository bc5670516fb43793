// The game window: an empty frame until the display engine is built.
#include "ui/MainWindow.h"

TDisplayForm::TDisplayForm(QWidget* parent) : QMainWindow(parent) {
  setWindowTitle("Vantrel");
  resize(1024, 768);
}
