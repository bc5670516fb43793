// The new-game dialog: the gang controls, the skin list, the mode text, help texts and what "Start" fills.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include "base/Files.h"
#include "base/Random.h"
#include "support/QtTestApp.h"
#include "support/TempFolder.h"
#include "ui/dialogs/GameSetupForm.h"

namespace {

// The current skin is a global that the tests change, so the fixture saves it and puts it back.
// The form is built before the constructor's body sets the temporary program folder, so what it
// reads from that folder has to be read when it is shown.
class GameSetupFormTest : public ::testing::Test {
 protected:
  GameSetupFormTest() {
    TestApp();
    SetProgramFolder(folder.Path());
    savedSkin = CurrentSkin;
  }
  ~GameSetupFormTest() override { CurrentSkin = savedSkin; }

  QStringList Skins() const {
    QStringList list;
    for (int i = 0; i < form.cb_skin->count(); ++i) list << form.cb_skin->itemText(i);
    return list;
  }

  // The comma expression calls TestApp() and stores true. Being declared ahead of the form, it
  // runs first; a widget built without an application would abort the program.
  const bool appMade = (TestApp(), true);  // before any widget
  TTempFolder folder;
  std::string savedSkin;
  TGameSetupForm form;
};

// Spawning gangs forces generic criminals on and locks that box. Switching it off sets the count
// to 0 and frees the box; switching it on again undoes both, even if the box was cleared
// meanwhile.
TEST_F(GameSetupFormTest, SpawnDrivesTheGangCountAndGenericCriminals) {
  form.show();
  form.SpawnClicked();  // as the preferences do after loading
  EXPECT_FALSE(form.ck_gangs->isEnabled()) << "generic criminals are always on while gangs spawn";
  QTest::mouseClick(form.ck_factions, Qt::LeftButton);
  EXPECT_FALSE(form.ck_factions->isChecked());
  EXPECT_EQ(form.sp_factioncount->value(), 0);
  EXPECT_FALSE(form.sp_factioncount->isEnabled());
  EXPECT_TRUE(form.ck_gangs->isEnabled());
  QTest::mouseClick(form.ck_gangs, Qt::LeftButton);
  EXPECT_FALSE(form.ck_gangs->isChecked());
  QTest::mouseClick(form.ck_factions, Qt::LeftButton);
  EXPECT_EQ(form.sp_factioncount->value(), 5) << "a count of 0 becomes 5";
  EXPECT_TRUE(form.sp_factioncount->isEnabled());
  EXPECT_TRUE(form.ck_gangs->isChecked());
  EXPECT_FALSE(form.ck_gangs->isEnabled());
}

TEST_F(GameSetupFormTest, SkinListHoldsEveryEntryOfGfxWithTheCurrentSkinSelected) {
  std::filesystem::create_directories(folder.Path() / "gfx" / "Default");
  std::filesystem::create_directories(folder.Path() / "gfx" / "Night");
  folder.Write("gfx/readme.txt", "a file is listed too");
  CurrentSkin = "Night";
  form.show();
  EXPECT_EQ(Skins(), QStringList({"Default", "Night", "readme.txt"}));
  EXPECT_EQ(form.cb_skin->currentText(), "Night");
  form.hide();
  // The second show has to read the skin again. "night" matches no entry, so the first one is
  // selected, and Start then stores the selected entry and not the unmatched name.
  CurrentSkin = "night";  // case-sensitive
  form.show();
  EXPECT_EQ(form.cb_skin->currentText(), "Default");
  QTest::mouseClick(form.Button1, Qt::LeftButton);
  EXPECT_EQ(form.GameSetup.Skin, "Default");
}

TEST_F(GameSetupFormTest, StartFillsTheSetupAndCancelLeavesIt) {
  // The form asks this callback whether debug messages are wanted; the answer ends up in DebugOut.
  form.DebugMessagesChecked = [] { return true; };
  form.show();
  // As an unsigned 32-bit number, -1 becomes 2^32 - 1 = 4294967295.
  form.ed_seed->setValue(-1);
  form.ed_wx->setValue(7);
  form.ComboBox1->setFocus();
  // Keys are used instead of setting the index so that the mode text is updated the way a player
  // would cause it.
  QTest::keyClick(form.ComboBox1, Qt::Key_Down);
  QTest::keyClick(form.ComboBox1, Qt::Key_Down);
  ASSERT_EQ(form.ComboBox1->currentIndex(), 2);
  EXPECT_TRUE(form.Memo1->toPlainText().startsWith("Zombie Mode\n\nZombies are unleashed!"));
  QTest::mouseClick(form.ck_respawn, Qt::LeftButton);
  QTest::mouseClick(form.Button1, Qt::LeftButton);
  EXPECT_EQ(form.result(), QDialog::Accepted);
  const TGameSetup& s = form.GameSetup;
  EXPECT_EQ(s.InitSeed, 4294967295u) << "a negative seed keeps its 32 bits";
  EXPECT_EQ(s.CityWidth, 7);
  EXPECT_EQ(s.CityHeight, 12);
  EXPECT_EQ(s.RegionWidth, 63);
  EXPECT_EQ(s.RegionHeight, 63);
  EXPECT_EQ(s.GameMode, gmZombie);
  EXPECT_EQ(s.GangCount, 5);
  EXPECT_TRUE(s.AllowGangs);
  EXPECT_FALSE(s.AllowRespawn);
  EXPECT_TRUE(s.DebugOut);

  // The copy is compared as a whole after Cancel, so the width of 20 typed below must not replace
  // the accepted 7, nor may any other field change.
  const TGameSetup before = form.GameSetup;
  form.show();
  form.ed_wx->setValue(20);
  QTest::mouseClick(form.Button2, Qt::LeftButton);
  EXPECT_EQ(form.result(), QDialog::Rejected);
  EXPECT_EQ(form.GameSetup, before);
}

// "City Size  w x h" and "Block Size  w x h": the heights line up in their own column, right of the "x".
TEST_F(GameSetupFormTest, SizesReadWidthByHeight) {
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  for (const auto& [wide, high] : {std::pair{form.ed_wx, form.ed_wy}, std::pair{form.ed_bx, form.ed_by}}) {
    EXPECT_EQ(wide->y(), high->y());
    // QRect's right() is the last pixel inside the edit, x + width - 1, so the second edit has to
    // start more than 6 pixels beyond it.
    EXPECT_GT(high->x(), wide->geometry().right() + 6) << "room for the \"x\" between them";
  }
  EXPECT_EQ(form.ed_wy->x(), form.ed_by->x());
}

TEST_F(GameSetupFormTest, RandomSeedIsOneDrawBelow999999) {
  form.show();
  // The trace must exist before the click to record it. Comparing the whole list of bounds also
  // proves that the button makes exactly one draw.
  TRandomTrace trace;
  QTest::mouseClick(form.Button3, Qt::LeftButton);
  ASSERT_EQ(trace.Bounds(), std::vector<int32_t>({999999}));
  EXPECT_EQ(form.ed_seed->value(), trace.Draws()[0].result);
}

TEST_F(GameSetupFormTest, HelpFollowsTheFocusedSpinEdit) {
  form.show();
  // Focus changes take effect only in an active window, and the events are processed after each
  // one so that the help text is up to date when read.
  form.activateWindow();
  form.ed_seed->setFocus();
  QCoreApplication::processEvents();
  EXPECT_EQ(form.memo_help->toPlainText(), "A different number = a different city");
  form.ed_wx->setFocus();
  QCoreApplication::processEvents();
  EXPECT_TRUE(form.memo_help->toPlainText().startsWith("Defines the size of the city."));
  // A button has no help text, so moving the focus there must clear the previous one.
  form.Button1->setFocus();
  QCoreApplication::processEvents();
  EXPECT_EQ(form.memo_help->toPlainText(), "");
}

}  // namespace
