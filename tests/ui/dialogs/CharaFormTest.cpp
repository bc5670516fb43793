// The character sheet of a known character: every grid's rows, the effects' durations, the relations shown,
// and the keys that close it.
#include "ui/dialogs/CharaForm.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QTest>
#include <string>
#include <utility>
#include <vector>

#include "support/QtTestApp.h"
#include "support/WorldBuilder.h"
#include "ui/game/MainWindow.h"
#include "world/factions/Factions.h"

namespace {

using TRows = std::vector<std::pair<std::string, std::string>>;

// Both columns of each row come back in display order, so one comparison checks the order and the
// number of rows as well as their text. Each cell must hold an item, since the pointers are used
// unchecked.
TRows Rows(const QTableWidget* grid) {
  TRows rows;
  for (int r = 0; r < grid->rowCount(); ++r)
    rows.emplace_back(grid->item(r, 0)->text().toStdString(), grid->item(r, 1)->text().toStdString());
  return rows;
}

class CharaFormTest : public ::testing::Test {
 protected:
  CharaFormTest() {
    TWorld& world = b.World();
    TDatabase& db = *world.DB;
    // The first entry fixes the element type and the brace-only entries convert to it. A duration
    // of -1 marks an effect that doesn't run out and is shown as "Permanent".
    for (auto [id, name, duration] : {std::tuple{"drunk", "Drunkenness", 5}, {"cursed", "Curse", -1},
                                      {"armored", "Armored", 1}, {"rotting", "Rotting", -1}}) {
      auto effect = std::make_unique<TItemEffect>();
      effect->ID = id;
      effect->Name = name;
      effect->Duration = duration;
      db.Effects.push_back(std::move(effect));
    }
    auto vest = std::make_unique<TArmor>();
    vest->Name = "Vest";
    // The vest uses one of its five effect places; a "none" place must add no row to the effect
    // grid.
    vest->EffectList = {"armored", "none", "none", "none", "none"};
    db.Armors.push_back(std::move(vest));

    world.Factions = std::make_unique<TFactionManager>(&world);
    // The order matters to the tests: the relation grid is expected to list the police before the
    // dragons, as they are added here.
    for (auto [id, name] : {std::pair{"civilian", "Civilians"}, {"police", "Police Department"},
                            {"zombie", "The Undead"}, {"player", "Freelancer"}, {"dragons", "Red Dragons"}}) {
      auto faction = std::make_unique<TLocalFaction>();
      faction->ID = id;
      faction->Name = name;
      world.Factions->FactionList.push_back(std::move(faction));
      // Each faction gets its own data record in the same pass, so the two lists stay equal in
      // length and order.
      world.Factions->FactionData.push_back(std::make_unique<TLocalData>());
    }
    TFactionManager& factions = *world.Factions;
    factions.SetRelation("police", "player", -40);
    factions.SetRelation("dragons", "player", 30);
    factions.SetRelation("player", "police", 77);  // the other way round: never shown for the player
    // Only the zombie's sheet shows this one. The dragons get no relation toward the undead, so
    // their row there must read 0.
    factions.SetRelation("police", "zombie", -150);

    player = b.PlaceCitizen(b.Map(0, 0), {2, 3}, jtUnemployed, "Ann Smith");
    TCitizen& p = *Deref(player);
    p.IsPlayer = true;
    p.FactionID = "player";
    p.FactionPtr = factions.GetFaction("player");
    // The values all differ, so a grid that mixes up two rows fails. The modifiers below must be
    // added in: Strength 10 - 2 = 8 and Rifle 27 + 5 = 32.
    p.Statistics = {10, 11, 12, 13, 14};
    p.Skills = {20, 21, 22, 23, 24, 25, 26, 27};
    p.Modifiers.Total.StatsModifier[stStrength] = -2;
    p.Modifiers.Total.SkillModifier[skRifle] = 5;
    p.Money = 250;
    p.AlertLevel = 40;
    p.Score = {.Score = 900, .KillCops = 1, .KillCivi = 2, .MaxAlert = 120, .KillZomb = 3, .KillGang = 4,
               .StolenFund = 655};
    EXPECT_TRUE(p.Modifiers.AddEffect("drunk"));
    EXPECT_TRUE(p.Modifiers.AddEffect("cursed"));
    // "drunk" was added first and so is entry 0. Its time left, 3, differs from the effect's full
    // duration, 5, which proves that the sheet shows what remains.
    p.Modifiers.List[0].TimeLeft = 3;
    // The body part gets a plain pointer; the database keeps ownership of the vest and must
    // outlive its wearer.
    p.MyBody->fInfoParts.at(0).ArmorPtr = db.Armors.back().get();

    zombie = b.PlaceCitizen(b.Map(0, 0), {5, 5}, jtZombie, "Walker");
    TCitizen& z = *Deref(zombie);
    z.FactionID = "zombie";
    z.FactionPtr = factions.GetFaction("zombie");
    z.Money = 7;
    EXPECT_TRUE(z.Modifiers.AddEffect("rotting"));

    // The world passes to the window only after everything has been placed through the builder.
    // The two creature handles stay in use afterwards.
    window.WorldMap = b.Release();
    window.Player = player;
    window.GameActive = true;
  }

  // Members are built in this order and destroyed in reverse: the application must exist before
  // the window and the sheet, and the sheet, which is given the window, must go before it.
  TTestAppFirst app;
  TWorldBuilder b;  // its log outlives the world the window takes over
  TDisplayForm window;
  TCharaForm sheet{window};
  pCreature player, zombie;
};

TEST_F(CharaFormTest, ShowingFillsEveryPageFromThePlayer) {
  sheet.show();
  EXPECT_EQ(sheet.windowTitle(), "Character");
  EXPECT_EQ(sheet.lbl_name->text(), "Ann Smith");
  EXPECT_EQ(Rows(sheet.val_stats), (TRows{{"Strength", "8"},
                                          {"Agility", "11"},
                                          {"Perception", "12"},
                                          {"Endurance", "13"},
                                          {"Charisma", "14"}}));
  EXPECT_EQ(Rows(sheet.val_skill), (TRows{{"Melee Combat", "20"},
                                          {"Lockpick", "21"},
                                          {"Stealth", "22"},
                                          {"Medic", "23"},
                                          {"Trading", "24"},
                                          {"Handgun", "25"},
                                          {"Shotgun", "26"},
                                          {"Rifle", "32"}}));
  // "Armored" has a duration of 1, yet reads "Permanent" because it comes from the vest and not
  // from the player's own effect list.
  EXPECT_EQ(Rows(sheet.val_effect),
            (TRows{{"Drunkenness", "3"}, {"Curse", "Permanent"}, {"Armored", "Permanent"}}))
      << "active effects by time left or Permanent, then the worn armour's, always Permanent";
  EXPECT_EQ(sheet.lbl_fact->text(), "Freelancer");
  EXPECT_EQ(Rows(sheet.val_faction), (TRows{{"Police Department", "-40"}, {"Red Dragons", "30"}}))
      << "each faction's attitude toward the player's faction; civilians, zombies and the player left out";
  EXPECT_EQ(Rows(sheet.val_status), (TRows{{"Score", "900"},
                                           {"Funds", "250 dollars"},
                                           {"Current Wanted Level", "40"},
                                           {"Maximum Wanted Level", "120"},
                                           {"Kills : Cops", "1"},
                                           {"Kills : Civilians", "2"},
                                           {"Kills : Gangs", "4"},
                                           {"Kills : Zombies", "3"},
                                           {"Money Stolen", "655"}}));
  EXPECT_EQ(sheet.Memo1->toPlainText().toStdString(), Deref(player)->DescriptionFull());
}

// The player's sheet is filled first, so rows left behind would show: the effect grid has to
// shrink from three rows to one.
TEST_F(CharaFormTest, AnotherCreatureReplacesTheRows) {
  sheet.show();
  sheet.PeopleToWindow(zombie);
  EXPECT_EQ(sheet.lbl_name->text(), "Walker");
  EXPECT_EQ(sheet.lbl_fact->text(), "The Undead");
  EXPECT_EQ(Rows(sheet.val_effect), (TRows{{"Rotting", "Permanent"}}));
  EXPECT_EQ(Rows(sheet.val_faction), (TRows{{"Police Department", "-150"}, {"Red Dragons", "0"}}));
  // Row 1 of the status grid is "Funds", here the zombie's 7 and no longer the player's 250.
  EXPECT_EQ(sheet.val_status->item(1, 1)->text().toStdString(), "7 dollars");
}

// The player is still set in the window, so the inactive game alone has to keep the sheet blank.
TEST_F(CharaFormTest, NothingIsReadWithoutAGame) {
  window.GameActive = false;
  sheet.show();
  EXPECT_EQ(sheet.lbl_name->text(), "");
  EXPECT_EQ(sheet.val_effect->rowCount(), 0);
}

TEST_F(CharaFormTest, EscAndTheLetterJCloseIt) {
  for (auto [key, modifiers] : {std::pair{Qt::Key_Escape, Qt::NoModifier}, {Qt::Key_J, Qt::NoModifier},
                                {Qt::Key_J, Qt::ShiftModifier}}) {
    SCOPED_TRACE(key);
    sheet.show();
    // The key goes to a grid inside the sheet, because a focused child must not swallow the keys
    // that close it.
    sheet.val_skill->setFocus();
    QTest::keyClick(sheet.val_skill, key, modifiers);
    EXPECT_FALSE(sheet.isVisible());
  }
  // Another letter leaves the sheet open, which shows that the loop above didn't pass merely
  // because any key closes it.
  sheet.show();
  QTest::keyClick(sheet.val_skill, Qt::Key_K);
  EXPECT_TRUE(sheet.isVisible());
}

}  // namespace
