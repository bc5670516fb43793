// A game window with its three game dialogs on shipped content in a temporary program folder, and a new
// game on a 5 by 5 city started through the dialogs as a player would.
#pragma once

#include <gtest/gtest.h>

#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <filesystem>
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

  // Answers the two modal dialogs of a new game: a 5 by 5 city, then the offered character.
  void AnswerDialogs() {
    QTimer::singleShot(0, &window, [this] {
      ASSERT_TRUE(setup.isVisible());
      setup.ed_wx->setValue(5);
      setup.ed_wy->setValue(5);
      QTest::mouseClick(setup.Button1, Qt::LeftButton);
      QTimer::singleShot(0, &window, [this] {
        ASSERT_TRUE(gen.isVisible());
        QTest::mouseClick(gen.bt_create, Qt::LeftButton);
      });
    });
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
