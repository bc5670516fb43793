// Entry point: the application, the program folder and the game's windows, the game window first.
#include "base/Files.h"
#include "platform/Application.h"
#include "ui/GameSetupForm.h"
#include "ui/InitForm.h"
#include "ui/MainWindow.h"
#include "ui/PlayerGenForm.h"
#include "ui/Preferences.h"

int main(int argc, char* argv[]) {
  TGuardedApplication app(argc, argv);
  QApplication::setApplicationName("Vantrel");
  SetProgramFolder(QApplication::applicationDirPath().toStdString());
  TDisplayForm DisplayForm;
  TInitForm InitForm;
  TGameSetupForm GameSetupForm(&DisplayForm);
  TPlayerGenForm PlayerGenForm(&DisplayForm);
  DisplayForm.InitForm = &InitForm;
  DisplayForm.GameSetupForm = &GameSetupForm;
  DisplayForm.PlayerGenForm = &PlayerGenForm;
  DisplayForm.PrefsFile = PreferencesFile(QApplication::applicationFilePath().toStdString());
  DisplayForm.show();
  return QApplication::exec();
}
