// Entry point: the application, the program folder and the program's windows, the game window first.
#include "base/Files.h"
#include "platform/Application.h"
#include "tools/ProgramWindows.h"
#include "ui/game/MainWindow.h"
#include "ui/game/Preferences.h"

int main(int argc, char* argv[]) {
  TGuardedApplication app(argc, argv);
  QApplication::setApplicationName("Vantrel");
  SetProgramFolder(QApplication::applicationDirPath().toStdString());
  TDisplayForm DisplayForm;
  CreateProgramWindows(DisplayForm);
  DisplayForm.PrefsFile = PreferencesFile(QApplication::applicationFilePath().toStdString());
  DisplayForm.show();
  return QApplication::exec();
}
