// The edges of the armour, terrain, building, dungeon and faction editors: what a slot count, an unchosen
// entry or a cell of letters turns into.
#include "tools/editors/WorldEditors.h"

#include <gtest/gtest.h>

#include "content/RecordFiles.h"
#include "tools/EditorDriver.h"
#include "tools/editors/ItemEditors.h"
#include "world/factions/FactionFiles.h"
#include "world/factions/Factions.h"

namespace fs = std::filesystem;

namespace {

using TWorldEditorsTest = TEditorTest;

// Feeds the armour, terrain, building, dungeon and faction editors with input at the limits of
// their tables and reads the saved files back with the game's loaders. Most tests first write a
// record that is full or nearly full, open the editor on it, and then add, remove or replace one
// row around the limit. Refusals are seen through the collected messages, accepted changes through
// the row counts and the file. The record must be saved before the window opens, since it is
// chosen from the list loaded there.
TEST_F(TWorldEditorsTest, ArmourSoakOfLettersIsWrittenAsZeroAndTheShortNameBecomesItsID) {
  TArmorEditForm window;
  Open(&window);
  Choose(&window, "list_armor", "kevlarvest");
  EditCell(&window, "val_soak", 0, "33");
  // Letters in a soak cell do not stop the Apply: this cell becomes 0 and the 33 typed into cell 0
  // is still written.
  EditCell(&window, "val_soak", 3, "lots");
  Type(&window, "ed_shortname", "renamed");
  Click(&window, "bt_apply");
  TArmor read{};
  ASSERT_TRUE(LoadArmorFromFile(Data("armor/kevlarvest.kep"), read, {}));
  EXPECT_EQ(read.Soaks[0], 33);
  EXPECT_EQ(read.Soaks[3], 0);
  // The new short name changes the ID inside the record, while the file keeps the name under which
  // the entry was listed.
  EXPECT_EQ(window.Records()[static_cast<std::size_t>(window.SelectedRecord())].NameID, "renamed");
  EXPECT_FALSE(fs::exists(Data("armor/renamed.kep"))) << "the file is the list entry's";
}

// Nothing but the short name is filled in, so the file shows what an untouched new entry is saved
// as. The main sprite stays an empty string, but the damaged and destroyed ones get the word
// "none".
TEST_F(TWorldEditorsTest, TerrainWithoutSpritesWritesNoneForTheDamagedOnes) {
  TTerrainEditForm window;
  Open(&window);
  Type(&window, "ed_shortname", "bare");
  Click(&window, "bt_addnew");
  Click(&window, "Button1");
  TNodeData read{};
  ASSERT_TRUE(LoadNodeFromFile(Data("tileset/bare.kep"), read, {}));
  EXPECT_EQ(read.Sprite, "");
  EXPECT_EQ(read.SpriteDam, "none");
  EXPECT_EQ(read.SpriteDes, "none");
  EXPECT_EQ(read.Weight, 1);
  EXPECT_EQ(read.Terrain, ntFloor);
  EXPECT_EQ(read.Strength, msNormal);
}

TEST_F(TWorldEditorsTest, BuildingHoldsTenFloors) {
  TBuildingDef tower{};
  tower.NameID = "tower";
  for (auto& level : tower.Levels) level = "none";
  // Nine floors are used and the tenth slot is "none", which the editor does not list, so there is
  // room for exactly one more.
  for (int i = 0; i < 9; ++i) tower.Levels[static_cast<std::size_t>(i)] = "Apartment";
  tower.Levels[9] = "none";
  ASSERT_TRUE(SaveBuildingDefToFile(tower, "tower"));

  TBuildingEditForm window;
  Open(&window);
  Choose(&window, "list_building", "tower");
  auto* add = Find<QPushButton>(&window, "bt_addfloor");
  auto* floors = Find<TSlotList>(&window, "lv_floors");
  EXPECT_EQ(floors->count(), 9);
  EXPECT_TRUE(add->isEnabled());
  Choose(&window, "cb_addfloor", "Bar");
  Click(&window, "bt_addfloor");
  EXPECT_EQ(floors->count(), 10);
  // The button follows the count in both directions: off at ten floors, on again as soon as one is
  // removed.
  EXPECT_FALSE(add->isEnabled());
  ClickRow(&window, "lv_floors", 0);
  // The later floors move down by one: eight Apartments remain in slots 0 to 7, Bar drops from 9
  // to 8, and slot 9 is written as "none" again.
  floors->RemoveSelected();
  EXPECT_TRUE(add->isEnabled());
  Click(&window, "bt_apply");
  TBuildingDef read{};
  ASSERT_TRUE(LoadBuildingDefFromFile(Data("buildings/tower.kep"), read, {}));
  EXPECT_EQ(read.Levels[7], "Apartment");
  EXPECT_EQ(read.Levels[8], "Bar");
  EXPECT_EQ(read.Levels[9], "none");
  EXPECT_EQ(window.RecordText(window.SelectedRecord()), "tower") << "selected again after the reload";
}

TEST_F(TWorldEditorsTest, DungeonTablesHoldTheirHundredAndOneSlots) {
  TDungeonDef full{};
  full.NameID = "full";
  // Every slot is filled, so both tables open at their limit of 101 rows, numbered 0 to 100.
  for (auto& slot : full.LootTable) slot = {itWeapon, "knife", 1, 1, 0};
  for (auto& slot : full.EnemyTable) slot = {itNone, "Bruiser", 1, 2, 0};
  ASSERT_TRUE(SaveDungeonDefToFile(full, "full"));

  TDungeonEditForm window;
  Open(&window);
  Choose(&window, "cb_dungeonlist", "full");
  auto* enemies = Find<TReportList>(&window, "lv_enemy");
  auto* loot = Find<TReportList>(&window, "lv_loot");
  EXPECT_EQ(enemies->RowCount(), 101);
  EXPECT_EQ(loot->RowCount(), 101);
  Choose(&window, "cb_npcname", "Clerk");
  Click(&window, "bt_addnpc");
  Click(&window, "bt_addloot");
  EXPECT_EQ(enemies->RowCount(), 101);
  EXPECT_EQ(loot->RowCount(), 101);
  // One message for each refused click. The row counts above show that nothing was added or
  // overwritten.
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_NE(messages[0].find("101"), std::string::npos) << messages[0];

  // One row fewer: the next one fits, and the category chosen decides the kind written.
  loot->RemoveRow(100);
  Choose(&window, "cb_itemcat", "Armor");
  EXPECT_EQ(Entries(&window, "cb_loot"), ListIDs(Data("armor"), true));
  // Changing the category refills the item list and selects its first entry, so bt_addloot has
  // something to add without a further choice.
  EXPECT_EQ(Find<QComboBox>(&window, "cb_loot")->currentIndex(), 0);
  Click(&window, "bt_addloot");
  Click(&window, "Button2");
  TDungeonDef read{};
  ASSERT_TRUE(LoadDungeonDefFromFile(Data("dungeons/full.kep"), read, {}));
  EXPECT_EQ(read.LootTable[100].Kind, itArmor);
  EXPECT_EQ(read.LootTable[100].ID, ListIDs(Data("armor"), true).front());
  // Still the original enemy, so the refused Clerk replaced nothing.
  EXPECT_EQ(read.EnemyTable[100].ID, "Bruiser");
}

TEST_F(TWorldEditorsTest, FactionKeepsTenRelationsAndTakesTheNextFreeGenericID) {
  TLocalFaction crowded = TFactionManager::NewBlankFaction();
  crowded.Name = "Crowded";
  crowded.ID = "crowded";
  // Fills each relation slot with a different made-up ID, so that gang has no row yet and would
  // need an eleventh.
  for (std::size_t i = 0; i < kFactionRelationSlots; ++i) crowded.Relations[i] = {"other" + std::to_string(i), 5};
  ASSERT_TRUE(SaveFactionFile(crowded));
  TLocalFaction generic = TFactionManager::NewBlankFaction();
  generic.ID = "generic-1";  // the first blank faction's ID is taken
  ASSERT_TRUE(SaveFactionFile(generic));

  TFactionEditorForm window;
  Open(&window);
  Choose(&window, "cb_factionlist", "Crowded");
  auto* relations = Find<TReportList>(&window, "lv_relation");
  EXPECT_EQ(relations->RowCount(), 10);
  Choose(&window, "cb_factionrel", window.Manager()->GetFaction("gang")->Name);
  Click(&window, "bt_addrel");
  EXPECT_EQ(relations->RowCount(), 10);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].find("10"), std::string::npos) << messages[0];

  // A faction that has a row only changes its value.
  relations->RemoveRow(9);
  // With one row gone there are nine, and gang becomes the tenth, at row 9.
  Click(&window, "bt_addrel");
  TypeNumber(&window, "sp_rel", "-60");
  // The table is full again, yet this click succeeds, because an existing row for the faction is
  // changed before room for a new one matters.
  Click(&window, "bt_addrel");
  EXPECT_EQ(relations->RowCount(), 10);
  // The faction is chosen by its name, but the row holds its ID.
  EXPECT_EQ(relations->Cell(9, 0), "gang");
  EXPECT_EQ(relations->Cell(9, 1), "-60");
  relations->RemoveRow(9);
  Choose(&window, "cb_factionrel", window.Manager()->FactionList.front()->Name);  // the first faction, too
  Click(&window, "bt_addrel");
  EXPECT_EQ(relations->Cell(9, 0), window.Manager()->FactionList.front()->ID);

  // Clears the refusal from above, so the next check sees just what adding a faction reports while
  // "generic-1" is already in use.
  messages.clear();
  Type(&window, "ed_shortname", "fresh");
  Click(&window, "bt_addnew");
  EXPECT_TRUE(messages.empty()) << messages.front();
  // The short name also becomes the display name of a new faction, and both the file and the list
  // entry below carry it.
  EXPECT_EQ(Find<QLineEdit>(&window, "ed_name")->text(), QString("fresh"));
  Click(&window, "Button1");
  std::string error;
  const auto fresh = LoadFactionFile(Data("factions/fresh.kep"), error);
  ASSERT_TRUE(fresh) << error;
  EXPECT_EQ(fresh->Name, "fresh");
  EXPECT_EQ(window.RecordText(window.SelectedRecord()), "fresh");
}

}  // namespace
