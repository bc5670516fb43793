// The whole program played through its real windows: a new 8 x 8 game through the dialogs, a walk, a run, a
// fight, every entry of every menu once, save, close, load, the debug menu's thousand turns, exit. No message box
// may open but "Game Saved" and the death box (the player may die in a thousand turns), and the log may hold no
// "Exception: " line. VANTREL_PLAYTHROUGH_TURNS=<n> waits n turns one key at a time instead, for a quick run.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "base/Files.h"
#include "platform/Dialogs.h"
#include "platform/Image32.h"
#include "platform/RichLog.h"
#include "support/QtTestApp.h"
#include "support/TempFolder.h"
#include "tools/ProgramWindows.h"
#include "ui/dialogs/GameSetupForm.h"
#include "ui/dialogs/InitForm.h"
#include "ui/dialogs/PlayerGenForm.h"
#include "ui/game/MainWindow.h"
#include "world/World.h"
#include "world/citizens/Citizen.h"

namespace fs = std::filesystem;

namespace {

// Entries that end the run, start a game or belong to a later step of the script.
const std::set<QString> kScripted = {"&New",          "&Load Character", "Save Character", "Close Game",
                                     "E&xit",         "Fullscreen",      "Pass 1000 turns"};

class PlayThrough : public ::testing::Test {
 protected:
  PlayThrough() {
    for (const char* sub : {"data", "gfx"}) fs::create_directory_symlink(fs::path(VANTREL_PROGRAM_DIR) / sub, folder.Path() / sub);
    SetProgramFolder(folder.Path());
    CreateProgramWindows(window);
    window.PrefsFile = folder.Path() / "vantrel.ini";
    previousHook = SetMessageHook([this](const std::string& text) { messages.push_back(text); });
    // Whatever opens modally is closed again at once, as a player would close it.
    closer.setInterval(20);
    QObject::connect(&closer, &QTimer::timeout, [] {
      if (QWidget* modal = QApplication::activeModalWidget()) {
        if (auto* dialog = qobject_cast<QDialog*>(modal)) {
          dialog->reject();
        } else {
          modal->close();
        }
      }
    });
  }
  ~PlayThrough() override { SetMessageHook(previousHook); }

  // Runs the step once the window shows, from within whatever loop runs then (a dialog's own).
  static void WhenShown(QWidget* w, std::function<void()> step) {
    auto* poll = new QTimer(w);
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, w, [w, poll, step] {
      if (!w->isVisible()) return;
      poll->stop();
      poll->deleteLater();
      step();
    });
    poll->start();
  }

  // Pops the menu up and clicks the entry, as the mouse would.
  static void Click(QMenu* menu, QAction* action) {
    menu->popup(QPoint(10, 10));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
    QCoreApplication::processEvents();
    menu->hide();
  }

  QAction* Entry(const QString& text) {
    for (QAction* a : window.findChildren<QAction*>()) {
      if (a->text() == text) return a;
    }
    return nullptr;
  }
  static QMenu* MenuOf(QAction* action) {
    for (QObject* o : action->associatedObjects()) {
      if (auto* m = qobject_cast<QMenu*>(o)) return m;
    }
    return nullptr;
  }
  void ClickEntry(const QString& text) {
    QAction* a = Entry(text);
    ASSERT_NE(a, nullptr) << text.toStdString();
    ASSERT_TRUE(a->isEnabled()) << text.toStdString();
    Click(MenuOf(a), a);
  }

  void Keys(Qt::Key key, int times, Qt::KeyboardModifiers modifiers = Qt::KeypadModifier) {
    for (int i = 0; i < times && window.GameActive; ++i) QTest::keyClick(window.out_game, key, modifiers);
  }

  // Every other window goes back into hiding.
  void HideOthers() {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (w != &window && w->isVisible() && qobject_cast<QMenu*>(w) == nullptr) w->hide();
    }
  }

  // Each entry of each menu of the menu bar and of their sub-menus, in order.
  void OpenEveryMenuEntry(QMenu* menu, std::vector<std::string>& opened) {
    for (QAction* a : menu->actions()) {
      if (a->isSeparator() || !a->isEnabled() || kScripted.count(a->text()) != 0) continue;
      if (QMenu* sub = a->menu()) {
        OpenEveryMenuEntry(sub, opened);
        continue;
      }
      const bool checkable = a->isCheckable();
      Click(menu, a);
      opened.push_back(a->text().toStdString());
      if (checkable) Click(menu, a);  // a toggle goes back as it was
      HideOthers();
      if (!window.GameActive) return;
    }
  }

  std::vector<std::string> LogLines() const { return window.rich_log->Lines(); }

  const bool appMade = (TestApp(), true);  // before any widget
  TTempFolder folder;
  TDisplayForm window;
  std::vector<std::string> messages;
  TMessageHook previousHook;
  QTimer closer;
};

TEST_F(PlayThrough, NewGameWalkFightEveryMenuSaveLoadWaitExit) {
  auto* setup = window.Windows.Get<TGameSetupForm>("GameSetupForm");
  auto* gen = window.Windows.Get<TPlayerGenForm>("PlayerGenForm");
  ASSERT_NE(setup, nullptr);
  ASSERT_NE(gen, nullptr);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

  // New game: the dialog with an 8 x 8 city, then the offered character.
  WhenShown(setup, [&] {
    setup->ed_wx->setValue(8);
    setup->ed_wy->setValue(8);
    QTest::mouseClick(setup->Button1, Qt::LeftButton);
  });
  WhenShown(gen, [&] { QTest::mouseClick(gen->bt_create, Qt::LeftButton); });
  ClickEntry("&New");
  ASSERT_TRUE(window.GameActive);
  EXPECT_EQ(window.WorldMap->Settings.CityWidth, 8);
  const int startTurn = window.WorldMap->Turn;

  // A walk, a run, a fight with whoever is in sight (or the player's own tile).
  Keys(Qt::Key_6, 5);
  Keys(Qt::Key_2, 5);
  Keys(Qt::Key_W, 1, {});
  Keys(Qt::Key_4, 4);
  Keys(Qt::Key_W, 1, {});
  Keys(Qt::Key_F, 2, {});
  EXPECT_GT(window.WorldMap->Turn, startTurn);
  // The second F fired: the attack's line is in the log.
  const std::vector<std::string> afterFight = LogLines();
  EXPECT_TRUE(std::any_of(afterFight.begin(), afterFight.end(), [](const std::string& line) {
    return line.rfind("- You attacked", 0) == 0 || line.rfind("- You sprayed", 0) == 0;
  }));

  closer.start();
  std::vector<std::string> opened;
  for (QAction* a : window.menuBar()->actions()) {
    if (QMenu* menu = a->menu(); menu != nullptr && a->isEnabled()) OpenEveryMenuEntry(menu, opened);
    ASSERT_TRUE(window.GameActive) << "after the menu " << a->text().toStdString();
  }
  closer.stop();
  EXPECT_FALSE(opened.empty());
  // Offscreen there is no desktop program for links: the two documentation entries say where the file is.
  const auto documentation = [](const std::string& text) { return text.rfind("This desktop has no program", 0) == 0; };
  EXPECT_EQ(std::count_if(messages.begin(), messages.end(), documentation), 2);
  std::erase_if(messages, documentation);

  // Save, close, load: the same player in the same city.
  const TGameSetup settings = window.WorldMap->Settings;
  const std::string name = Deref(window.Player)->Name;
  ClickEntry("Save Character");
  ASSERT_EQ(messages, std::vector<std::string>{"Game Saved"});
  messages.clear();
  ClickEntry("Close Game");
  ASSERT_FALSE(window.GameActive);
  ClickEntry("&Load Character");
  ASSERT_TRUE(window.GameActive);
  EXPECT_EQ(window.WorldMap->Settings, settings);
  EXPECT_EQ(Deref(window.Player)->Name, name);

  // The long wait.
  const char* turns = std::getenv("VANTREL_PLAYTHROUGH_TURNS");
  const int before = window.WorldMap->Turn;
  if (turns == nullptr || std::string(turns) == "full") {
    closer.start();
    ClickEntry("Pass 1000 turns");
    closer.stop();
    EXPECT_GE(window.WorldMap->Turn, before + 1000);
  } else {
    const int count = std::atoi(turns);
    Keys(Qt::Key_5, count);
    EXPECT_EQ(window.WorldMap->Turn, before + count);
  }

  for (const std::string& line : LogLines()) EXPECT_EQ(line.find("Exception: "), std::string::npos) << line;
  std::erase_if(messages, [](const std::string& text) { return text.find("You have been killed.") != std::string::npos; });
  EXPECT_TRUE(messages.empty()) << messages.front();
  ClickEntry("E&xit");
  EXPECT_FALSE(window.isVisible());
  EXPECT_FALSE(window.GameActive);
  EXPECT_TRUE(fs::exists(window.PrefsFile));
}

}  // namespace
