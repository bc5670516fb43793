// Entry point: the application, the program folder and the game window.
#include "base/Files.h"
#include "platform/Application.h"
#include "ui/MainWindow.h"

int main(int argc, char* argv[]) {
  TGuardedApplication app(argc, argv);
  QApplication::setApplicationName("Vantrel");
  SetProgramFolder(QApplication::applicationDirPath().toStdString());
  TDisplayForm window;
  window.show();
  return QApplication::exec();
}
