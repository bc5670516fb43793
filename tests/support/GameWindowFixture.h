// A game window with its three game dialogs on shipped content in a temporary program folder, and a new
// game on a 5 by 5 city started through the dialogs as a player would.
#pragma once

#include <gtest/gtest.h>

#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "base/Files.h"
#include "platform/Dialogs.h"
#include "platform/Image32.h"
#include "support/QtTestApp.h"
#include "support/TempFolder.h"
#include "ui/dialogs/GameSetupForm.h"
#include "ui/dialogs/InitForm.h"
#include "ui/dialogs/PlayerGenForm.h"
#include "ui/game/MainWindow.h"
#include "world/citizens/Citizen.h"

class TGameWindowFixture : public ::testing::Test {
 protected:
  TGameWindowFixture() {
    namespace fs = std::filesystem;
    for (const char* sub : {"data", "gfx"}) {
      fs::create_directory_symlink(fs::path(VANTREL_PROGRAM_DIR) / sub, folder.Path() / sub);
    }
    SetProgramFolder(folder.Path());
    window.InitForm = &init;
    window.GameSetupForm = &setup;
    window.PlayerGenForm = &gen;
    window.PrefsFile = folder.Path() / "vantrel.ini";
    previousHook = SetMessageHook([this](const std::string& text) { messages.push_back(text); });
  }
  ~TGameWindowFixture() override { SetMessageHook(previousHook); }

  // Runs the step once the window is shown, polling: a check inside a timer's callback could not end the test
  // and would leave a modal dialog waiting for ever.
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

  // Answers the two modal dialogs of a new game: a 5 by 5 city, then the offered character.
  void AnswerDialogs() {
    WhenShown(&setup, [this] {
      setup.ed_wx->setValue(5);
      setup.ed_wy->setValue(5);
      QTest::mouseClick(setup.Button1, Qt::LeftButton);
    });
    WhenShown(&gen, [this] { QTest::mouseClick(gen.bt_create, Qt::LeftButton); });
  }

  void StartGame() {
    AnswerDialogs();
    QTest::mouseClick(window.out_game, Qt::LeftButton);  // a click in the dark starts a game
    ASSERT_TRUE(window.GameActive);
  }

  TCitizen& Player() { return *Deref(window.Player); }

  const bool appMade = (TestApp(), true);  // before any widget
  TTempFolder folder;
  TDisplayForm window;
  TInitForm init;
  TGameSetupForm setup{&window};
  TPlayerGenForm gen{&window};
  std::vector<std::string> messages;
  TMessageHook previousHook;
};
