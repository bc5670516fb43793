// Character generation: the point budgets, the classes, random names and the character it writes.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>

#include "base/Random.h"
#include "support/ItemRecords.h"
#include "support/QtTestApp.h"
#include "support/WorldBuilder.h"
#include "ui/dialogs/PlayerGenForm.h"

namespace {

// Drives the character creation form on a small built world and checks both what it shows and what
// it writes into the player. The fixture hands the form a world and a player; a test that needs
// playable classes adds them before show(), after which the class list must offer them. Edits go
// into table cells and come back as clamped text, a remaining-points label and the state of the
// create button. The expected labels fix the budgets: 55 points over five statistics and 500 over
// eight skills.
class PlayerGenFormTest : public ::testing::Test {
 protected:
  // The name lists differ in length (2, 1 and 3), so the bound of a random draw tells which list
  // it came from. The 9mm record must exist for the pistol that a custom character receives.
  PlayerGenFormTest() {
    TestApp();
    TDatabase& db = *b.World().DB;
    db.fName_M = {"Al", "Bo"};
    db.fName_F = {"Cy"};
    db.LastName = {"Dee", "Eck", "Fox"};
    AddWeapon(db, "9mm", 100, amGun, 12);
    player = b.PlaceCitizen(b.Map(0, 0), {1, 1}, jtUnemployed, "Player");
    Deref(player)->IsPlayer = true;
    form.World = &b.World();
    form.Player = player;
  }

  // Gives the class one value for its statistics and 40 for its skills. With strength 9 the five
  // rows add up to 45 and the eight skill rows to 320, both below the budgets.
  void AddClass(const std::string& name, int strength) {
    auto def = std::make_unique<TNPCDef>();
    def->Name = name;
    def->ID = name;
    def->PlayerClass = true;
    def->Statistics.fill(static_cast<int16_t>(strength));
    def->Skills.fill(40);
    def->BodyType = "none";
    b.World().DB->NPCTypes.push_back(std::move(def));
  }

  // Writes the cell without opening an editor, so values such as 25 or 0 reach the form even
  // though they lie outside the range it keeps.
  void SetStat(int row, const QString& text) { form.val_stats->item(row, 1)->setText(text); }
  QString Stat(int row) const { return form.val_stats->item(row, 1)->text(); }

  // Members are initialised in declaration order and Qt needs its application object before the
  // first widget, so this must stay above form. The call in the constructor body would come too
  // late.
  const bool appMade = (TestApp(), true);  // before any widget
  // Stands above form so that it is destroyed after it: the form holds a pointer to the builder's
  // world.
  TWorldBuilder b;
  pCreature player;
  TPlayerGenForm form;
};

TEST_F(PlayerGenFormTest, StartValuesSpendBothBudgets) {
  form.show();
  EXPECT_EQ(form.lbl_stat->text(), "You have 0 points left");
  EXPECT_EQ(form.lbl_skills->text(), "You have 0 points left");
  EXPECT_TRUE(form.bt_create->isEnabled());
  EXPECT_EQ(form.cb_class->count(), 1) << "no playable type: only \"Custom ...\"";
}

TEST_F(PlayerGenFormTest, EveryRowOfBothGridsAndEveryTextShows) {
  form.show();
  // Cell rectangles and viewport sizes are final only once the window has been laid out and
  // exposed.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  for (const QTableWidget* grid : {form.val_stats, form.val_skills}) {
    SCOPED_TRACE(grid->objectName().toStdString());
    EXPECT_FALSE(grid->verticalScrollBar()->isVisible());
    EXPECT_FALSE(grid->horizontalScrollBar()->isVisible());
    for (int r = 0; r < grid->rowCount(); ++r)
      for (int c = 0; c < 2; ++c) {
        const QTableWidgetItem* cell = grid->item(r, c);
        const QRect at = grid->visualItemRect(cell);
        EXPECT_TRUE(grid->viewport()->rect().contains(at)) << cell->text().toStdString();
        EXPECT_LE(grid->fontMetrics().horizontalAdvance(cell->text()) + 6, at.width()) << cell->text().toStdString();
      }
  }
  EXPECT_EQ(form.val_stats->rowCount(), 5);
  EXPECT_EQ(form.val_skills->rowCount(), 8);
  for (const QLabel* label : {form.lbl_stat, form.lbl_skills})
    EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->contentsRect().width())
        << label->objectName().toStdString();
  EXPECT_TRUE(form.rect().contains(form.bt_create->geometry())) << "the button inside the window";
  EXPECT_FALSE(form.lbl_stat->geometry().intersects(form.lbl_skills->geometry())) << "the two budgets side by side";
  for (const QTableWidget* grid : {form.val_stats, form.val_skills})
    EXPECT_EQ(grid->columnWidth(0) + grid->columnWidth(1), grid->viewport()->width())
        << "the names take the room the values leave: " << grid->objectName().toStdString();
  // Each caption sits on the line of the control it names.
  const std::pair<const char*, const QWidget*> captions[] = {
      {"Your Name :", form.ed_name}, {"Gender :", form.cb_gender}, {"Select a Class :", form.cb_class}};
  for (const auto& [text, control] : captions) {
    const QLabel* caption = nullptr;
    for (const QLabel* label : form.findChildren<QLabel*>())
      if (label->text() == text) caption = label;
    ASSERT_NE(caption, nullptr) << text;
    const int y = caption->geometry().center().y();
    EXPECT_TRUE(y >= control->geometry().top() && y <= control->geometry().bottom()) << text;
  }
}

TEST_F(PlayerGenFormTest, StatisticsAreClampedAndTheRemainderCanGoNegative) {
  form.show();
  SetStat(0, "25");
  EXPECT_EQ(Stat(0), "20");
  SetStat(1, "0");
  EXPECT_EQ(Stat(1), "1");
  // Rows 0 and 1 start with 22 points between them. They now hold 20 + 1 = 21, so one point is
  // free, and an unspent point blocks creation just as an overspent one does.
  EXPECT_EQ(form.lbl_stat->text().toStdString(), "You have 1 points left");
  EXPECT_FALSE(form.bt_create->isEnabled());

  // Typed with real keys: only digits reach the cell.
  form.val_stats->setCurrentCell(1, 1);
  form.val_stats->editItem(form.val_stats->item(1, 1));
  auto* editor = form.val_stats->findChild<QLineEdit*>();
  ASSERT_NE(editor, nullptr);
  // Selects the old 1, so that the typed digits replace it instead of joining it.
  QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(editor, "x1y0");
  EXPECT_EQ(editor->text().toStdString(), "10") << "only digits are typed";
  QTest::keyClick(editor, Qt::Key_Return);
  QCoreApplication::processEvents();  // the editor commits through a queued call
  EXPECT_EQ(Stat(1).toStdString(), "10");
  // Rows 0 and 1 hold 20 + 10 = 30 where 22 would balance the budget, hence -8.
  EXPECT_EQ(form.lbl_stat->text().toStdString(), "You have -8 points left") << "the remainder goes negative";
  EXPECT_FALSE(form.bt_create->isEnabled());
  SetStat(0, "11");
  SetStat(1, "11");
  EXPECT_TRUE(form.bt_create->isEnabled());

  // A single skill may take the whole budget of 500, while a statistic stops at 20.
  for (int r = 0; r < 8; ++r) form.val_skills->item(r, 1)->setText(r == 3 ? "500" : "0");
  EXPECT_EQ(form.lbl_skills->text(), "You have 0 points left") << "all points in one skill";
  EXPECT_TRUE(form.bt_create->isEnabled());
  // An emptied skill cell turns into 0, the lowest skill value; a statistic's lowest is 1.
  form.val_skills->item(0, 1)->setText("");
  EXPECT_EQ(form.val_skills->item(0, 1)->text(), "0");
}

TEST_F(PlayerGenFormTest, ClassShowsItsValuesAndCustomKeepsThem) {
  AddClass("Soldier", 9);
  AddClass("Hidden", 3);
  // Hidden lies between the two offered classes. A form that counted straight into the added
  // classes from the list index would show Hidden's 3 for the Medic entry instead of 6.
  b.World().DB->NPCTypes.back()->PlayerClass = false;  // not offered: the next class's entry must skip it
  AddClass("Medic", 6);
  form.show();
  ASSERT_EQ(form.cb_class->count(), 3);
  EXPECT_EQ(form.cb_class->itemText(1), "Soldier");
  EXPECT_EQ(form.cb_class->itemText(2), "Medic");
  form.cb_class->setCurrentIndex(2);
  EXPECT_EQ(Stat(0), "6") << "each entry shows its own class's values";
  form.cb_class->setCurrentIndex(1);
  EXPECT_FALSE(form.val_stats->isEnabled());
  EXPECT_EQ(Stat(0), "9");
  EXPECT_EQ(form.val_skills->item(0, 1)->text(), "40");
  // The class spends only 45 and 320 points, yet creation is allowed: the budgets bind custom
  // characters only.
  EXPECT_TRUE(form.bt_create->isEnabled());
  EXPECT_TRUE(form.lbl_stat->isHidden());
  form.cb_class->setCurrentIndex(0);
  EXPECT_TRUE(form.val_stats->isEnabled());
  EXPECT_EQ(Stat(0), "9") << "the class's values stay";
  // Five statistics of 9 make 45, and 55 - 45 = 10. Eight skills of 40 make 320, and 500 - 320 =
  // 180.
  EXPECT_EQ(form.lbl_stat->text(), "You have 10 points left");
  EXPECT_EQ(form.lbl_skills->text(), "You have 180 points left");
  EXPECT_FALSE(form.bt_create->isEnabled());
}

TEST_F(PlayerGenFormTest, RandomNameDrawsFirstThenLastName) {
  form.show();
  // Recording starts after show(), so the trace holds just the draws of the button click.
  TRandomTrace trace;
  QTest::mouseClick(form.bt_rndname, Qt::LeftButton);
  ASSERT_EQ(trace.Bounds(), std::vector<int32_t>({2, 3})) << "male first-name list, then last names";
  const char* first[] = {"Al", "Bo"};
  const char* last[] = {"Dee", "Eck", "Fox"};
  EXPECT_EQ(form.ed_name->text(), QString(first[trace.Draws()[0].result]) + " " + last[trace.Draws()[1].result]);
  form.cb_gender->setCurrentIndex(0);
  // Without this the male draws would still head the list and the bounds would read 2, 3, 1, 3.
  trace.Clear();
  QTest::mouseClick(form.bt_rndname, Qt::LeftButton);
  EXPECT_EQ(trace.Bounds(), std::vector<int32_t>({1, 3}));
}

TEST_F(PlayerGenFormTest, CustomCharacterGetsItsValuesAPistolAndCarryingCapacity) {
  form.show();
  const char* stats[] = {"12", "9", "10", "14", "10"};
  // 12 + 9 + 10 + 14 + 10 = 55 spends the budget exactly; otherwise the create button would stay
  // disabled.
  for (int r = 0; r < 5; ++r) SetStat(r, stats[r]);
  ASSERT_TRUE(form.bt_create->isEnabled());
  form.ed_name->setText("Jo Ray");
  form.cb_gender->setCurrentIndex(0);
  Deref(player)->FactionPtr = nullptr;
  QTest::mouseClick(form.bt_create, Qt::LeftButton);
  const TCitizen& p = *Deref(player);
  EXPECT_EQ(p.Name, "Jo Ray");
  EXPECT_FALSE(p.fSex);
  EXPECT_EQ(p.Statistics[stStrength], 12);
  EXPECT_EQ(p.Statistics[stEndurance], 14);
  // The skills grid is left untouched here, so this is one of the form's start values.
  EXPECT_EQ(p.Skills[skLockPick], 150);
  EXPECT_EQ(p.fMaxCarry, 410);
  // Equipped is an index into the inventory list, and the pistol is read from slot 0 below.
  ASSERT_EQ(p.Equipped, 0);
  EXPECT_EQ(p.Inventory->List[0].Weapon()->NameID, "9mm");
  EXPECT_EQ(p.Inventory->List[0].Magazine, 12) << "the pistol is reloaded";
  EXPECT_EQ(p.Inventory->List[1].Category, itAmmo);
  // The 12 rounds in the magazine and these 108 make 120 together.
  EXPECT_EQ(p.Inventory->List[1].Quantity, 108);
  EXPECT_EQ(p.FactionID, "civilian");
  EXPECT_EQ(form.result(), QDialog::Accepted);
}

}  // namespace
