// The edges of the armour, terrain, building, dungeon and faction editors: what a slot count, an unchosen
// entry or a cell of letters turns into.
#include "tools/editors/WorldEditors.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <algorithm>
#include <functional>
#include <memory>

#include "content/DisplayTexts.h"
#include "content/RecordFiles.h"
#include "tools/EditorDriver.h"
#include "tools/editors/ItemEditors.h"
#include "world/factions/FactionFiles.h"
#include "world/factions/Factions.h"

namespace fs = std::filesystem;

namespace {

using TWorldEditorsTest = TEditorTest;

TEST_F(TWorldEditorsTest, ArmourSoakOfLettersIsWrittenAsZeroAndTheShortNameBecomesItsID) {
  TArmorEditForm window;
  Open(&window);
  Choose(&window, "list_armor", "kevlarvest");
  // A valid number in another row shows that Apply does read the grid, so the zero expected for
  // row 3 is the result of the letters and not of a grid left unread.
  EditCell(&window, "val_soak", 0, "33");
  // Unlike the NPC editor, which refuses a statistic of letters with a message, this one turns the
  // letters into 0 and carries on with the save.
  EditCell(&window, "val_soak", 3, "lots");
  Type(&window, "ed_shortname", "renamed");
  Click(&window, "bt_apply");
  TArmor read{};
  // The old file name is still the right one: Apply writes to the file of the list entry, and the
  // typed short name goes into the record's NameID. File name and ID may therefore differ
  // afterwards.
  ASSERT_TRUE(LoadArmorFromFile(Data("armor/kevlarvest.kep"), read, {}));
  EXPECT_EQ(read.Soaks[0], 33);
  EXPECT_EQ(read.Soaks[3], 0);
  EXPECT_EQ(window.Records()[static_cast<std::size_t>(window.SelectedRecord())].NameID, "renamed");
  EXPECT_FALSE(fs::exists(Data("armor/renamed.kep"))) << "the file is the list entry's";
}

// The plain tile list shows the row the keys move to, so Apply writes that tile into its own file.
TEST_F(TWorldEditorsTest, TerrainRowChosenByKeysIsTheOneApplied) {
  const std::optional<std::string> barracks = ReadFileBytes(Data("tileset/FloorBarracks.kep"));
  const std::optional<std::string> carpet = ReadFileBytes(Data("tileset/FloorCarpet.kep"));
  // Both files must exist, since two empty optionals would compare equal below and hide a missing
  // file.
  ASSERT_TRUE(barracks && carpet);
  TTerrainEditForm window;
  Open(&window);
  ClickRow(&window, "list_tiles", "FloorBarracks");
  EXPECT_EQ(Find<QLineEdit>(&window, "ed_name")->text(), "Parade Ground");
  // The key moves the current row without a mouse click. If the window reacted to clicks alone,
  // the edits would still hold "Parade Ground" and Apply would write it into the carpet's file.
  QTest::keyClick(Find<QListWidget>(&window, "list_tiles"), Qt::Key_Down);
  ASSERT_EQ(window.RecordText(window.SelectedRecord()), "FloorCarpet");
  EXPECT_EQ(Find<QLineEdit>(&window, "ed_name")->text(), "Carpet");
  EXPECT_EQ(Find<QLineEdit>(&window, "ed_shortname")->text(), "FloorCarpet");
  Click(&window, "Button1");
  EXPECT_EQ(ReadFileBytes(Data("tileset/FloorCarpet.kep")), carpet) << "the carpet keeps its own values";
  EXPECT_EQ(ReadFileBytes(Data("tileset/FloorBarracks.kep")), barracks);

  // A click on the row already chosen shows the file's record again over an edit.
  Type(&window, "ed_name", "Rug");
  // This row is already the current one, so the current row does not change. The click itself has
  // to load the record again and replace "Rug".
  ClickRow(&window, "list_tiles", "FloorCarpet");
  EXPECT_EQ(Find<QLineEdit>(&window, "ed_name")->text(), "Carpet");
}

TEST_F(TWorldEditorsTest, TerrainWithoutSpritesWritesNoneForTheDamagedOnes) {
  TTerrainEditForm window;
  Open(&window);
  Type(&window, "ed_shortname", "bare");
  Click(&window, "bt_addnew");
  // Applied straight after adding, with no control but the short name touched, so the values read
  // back are what a new tile gets by default.
  Click(&window, "Button1");
  TNodeData read{};
  ASSERT_TRUE(LoadNodeFromFile(Data("tileset/bare.kep"), read, {}));
  // The main sprite stays an empty text while the two damaged ones become "none", so code that
  // looks for a missing sprite has to expect both forms.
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
  // "none" marks a free floor slot. With nine apartments in slots 0 to 8 and "none" in slot 9, the
  // list shows nine floors and has room for one more.
  for (auto& level : tower.Levels) level = "none";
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
  // The limit is kept by the button's state: the tenth floor disables it, and removing a floor has
  // to enable it again.
  EXPECT_FALSE(add->isEnabled());
  ClickRow(&window, "lv_floors", 0);
  // The floors above the removed one move down a slot. Of nine apartments eight remain in slots 0
  // to 7, "Bar" goes from slot 9 to slot 8, and slot 9 is filled with "none" again.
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
  // Every slot gets an entry, so both tables are full from index 0 to 100 and the next Add has
  // nowhere to go.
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
  // Each of the two refused buttons reports on its own, which gives two messages. Their number is
  // asserted because the next line reads the first one.
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_NE(messages[0].find("101"), std::string::npos) << messages[0];

  // One row fewer: the next one fits, and the category chosen decides the kind written.
  loot->RemoveRow(100);
  Choose(&window, "cb_itemcat", "Armor");
  EXPECT_EQ(Entries(&window, "cb_loot"), ListIDs(Data("armor"), true));
  // Changing the category refills the item list and selects its first entry, so Add works without
  // a further choice and takes the first armour ID.
  EXPECT_EQ(Find<QComboBox>(&window, "cb_loot")->currentIndex(), 0);
  Click(&window, "bt_addloot");
  Click(&window, "Button2");
  TDungeonDef read{};
  ASSERT_TRUE(LoadDungeonDefFromFile(Data("dungeons/full.kep"), read, {}));
  EXPECT_EQ(read.LootTable[100].Kind, itArmor);
  EXPECT_EQ(read.LootTable[100].ID, ListIDs(Data("armor"), true).front());
  // The last enemy is still "Bruiser": the refused "Clerk" replaced no row.
  EXPECT_EQ(read.EnemyTable[100].ID, "Bruiser");
}

TEST_F(TWorldEditorsTest, FactionKeepsTenRelationsAndTakesTheNextFreeGenericID) {
  TLocalFaction crowded = TFactionManager::NewBlankFaction();
  crowded.Name = "Crowded";
  crowded.ID = "crowded";
  // Fills all ten slots with distinct IDs, other0 to other9, so a faction without a row of its own
  // needs an eleventh.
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
  // The combo box lists factions by name while the relation rows hold IDs, so the name is looked
  // up in the window's own manager.
  Choose(&window, "cb_factionrel", window.Manager()->GetFaction("gang")->Name);
  Click(&window, "bt_addrel");
  EXPECT_EQ(relations->RowCount(), 10);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].find("10"), std::string::npos) << messages[0];

  // A faction that has a row only changes its value.
  relations->RemoveRow(9);
  // With other9 gone, "gang" takes row 9. The second Add finds that row and sets its value to -60,
  // so the count stays at ten instead of running into the limit.
  Click(&window, "bt_addrel");
  TypeNumber(&window, "sp_rel", "-60");
  Click(&window, "bt_addrel");
  EXPECT_EQ(relations->RowCount(), 10);
  EXPECT_EQ(relations->Cell(9, 0), "gang");
  EXPECT_EQ(relations->Cell(9, 1), "-60");
  relations->RemoveRow(9);
  // The first faction sits at position 0, which must not be mistaken for having chosen nothing.
  Choose(&window, "cb_factionrel", window.Manager()->FactionList.front()->Name);  // the first faction, too
  Click(&window, "bt_addrel");
  EXPECT_EQ(relations->Cell(9, 0), window.Manager()->FactionList.front()->ID);

  messages.clear();
  Type(&window, "ed_shortname", "fresh");
  // Added while "generic-1" is in use. No message means that the new faction did not run into that
  // ID.
  Click(&window, "bt_addnew");
  EXPECT_TRUE(messages.empty()) << messages.front();
  // A new faction starts with the typed short name as its name too, so the list has a text to show
  // for it.
  EXPECT_EQ(Find<QLineEdit>(&window, "ed_name")->text(), QString("fresh"));
  Click(&window, "Button1");
  std::string error;
  const auto fresh = LoadFactionFile(Data("factions/fresh.kep"), error);
  ASSERT_TRUE(fresh) << error;
  EXPECT_EQ(fresh->Name, "fresh");
  EXPECT_EQ(window.RecordText(window.SelectedRecord()), "fresh");
}

// Applied unchanged, a record whose values no control shows is written back byte for byte: a kind or job
// left unselected (-1), an ID that names no entry ("none", a record since removed), a loot slot of another kind.
TEST_F(TWorldEditorsTest, ApplyKeepsWhatNoControlShows) {
  // Starts from a real building, so the fields not changed here hold ordinary values and a
  // difference after Apply points to one of the five replaced below.
  TBuildingDef unkinded{};
  ASSERT_TRUE(LoadBuildingDefFromFile(Data("buildings/Bank.kep"), unkinded, {}));
  unkinded.NameID = "kept";
  unkinded.Kind = ztNone;
  unkinded.SignID = "SignDemolished";
  unkinded.WindowID = "WindowDemolished";
  unkinded.WallID = "WallDemolished";
  unkinded.GroundLvl = "ZoneDemolished";
  ASSERT_TRUE(SaveBuildingDefToFile(unkinded, "kept"));
  TDungeonDef dungeon{};
  ASSERT_TRUE(LoadDungeonDefFromFile(Data("dungeons/WarehouseLair.kep"), dungeon, {}));
  dungeon.NameID = "kept";
  dungeon.BuildingID = "Demolished";
  // The slot keeps its item ID and changes its kind alone, so the editor has to carry the stored
  // kind along and not derive it from a category it offers.
  dungeon.LootTable[0].Kind = itAmmo;
  ASSERT_TRUE(SaveDungeonDefToFile(dungeon, "kept"));
  std::string error;
  const auto police = LoadFactionFile(Data("factions/police.kep"), error);
  ASSERT_TRUE(police) << error;
  TLocalFaction faction = *police;
  faction.ID = "kept";
  faction.Name = "Kept";
  faction.AttackJob = jtAny;
  faction.ZoneID = "none";
  faction.EffectName = "withdrawn";
  faction.Sprite = "nologo";
  // The faction's file is named after its ID, "kept", while the editor lists it by its name,
  // "Kept". The table below therefore uses both spellings.
  ASSERT_TRUE(SaveFactionFile(faction));

  struct TCase {
    const char* kind;
    std::function<std::unique_ptr<QWidget>()> make;
    const char* list;
    const char* entry;
    // The three windows name their apply button differently, so the button is part of the case.
    const char* apply;
    const char* file;
  };
  const TCase cases[] = {
      {"building of no kind, its sign, window, wall and ground zone removed", [] { return std::make_unique<TBuildingEditForm>(); }, "list_building", "kept",
       "bt_apply", "buildings/kept.kep"},
      {"dungeon of a removed building, ammunition loot", [] { return std::make_unique<TDungeonEditForm>(); },
       "cb_dungeonlist", "kept", "Button2", "dungeons/kept.kep"},
      {"faction with no invader job, HQ none, unlisted effect and logo",
       [] { return std::make_unique<TFactionEditorForm>(); }, "cb_factionlist", "Kept", "Button1",
       "factions/kept.kep"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.kind);
    messages.clear();
    const std::optional<std::string> before = ReadFileBytes(Data(c.file));
    // Without this check a file missing both before and after would pass as unchanged.
    ASSERT_TRUE(before);
    std::unique_ptr<QWidget> window = c.make();
    Open(window.get());
    Choose(window.get(), c.list, c.entry);
    Click(window.get(), c.apply);
    // Comparing inside EXPECT_TRUE keeps a failure from printing the bytes of both files.
    EXPECT_TRUE(ReadFileBytes(Data(c.file)) == before);
    EXPECT_TRUE(messages.empty()) << messages.front();
  }

  // A text no entry names is shown as the first entry ("none", the first template), whatever was shown before.
  {
    TFactionEditorForm window;
    Open(&window);
    Choose(&window, "cb_factionlist", police->Name);
    // Moves the combo box to its last effect first. Index 0 after the switch to "Kept" can then
    // come from showing that faction and not from an entry left over from the start.
    Choose(&window, "cb_effect", ListIDs(Data("effects"), true).back());
    Choose(&window, "cb_factionlist", "Kept");
    EXPECT_EQ(Find<QComboBox>(&window, "cb_effect")->currentIndex(), 0);
    // This list has no "none" entry, so a faction whose ZoneID is "none" shows the first template.
    // What is shown is thus not what is stored, and Apply must not copy it without a choice by the
    // author.
    EXPECT_EQ(Find<QComboBox>(&window, "cb_buildingtype")->currentIndex(), 0);
  }

  // Once the author chooses, the choice is written.
  TBuildingEditForm buildings;
  Open(&buildings);
  Choose(&buildings, "list_building", "kept");
  // The removed sign is already shown as "(none)", so choosing that entry directly would change
  // nothing. The detour over "Window" makes it a choice, and it is written as "none", where the
  // zone editor writes an empty text.
  Choose(&buildings, "cb_sign", "Window");
  Choose(&buildings, "cb_sign", "(none)");
  Choose(&buildings, "cb_twalls", "(any)");
  Click(&buildings, "bt_apply");
  TBuildingDef building{};
  ASSERT_TRUE(LoadBuildingDefFromFile(Data("buildings/kept.kep"), building, {}));
  EXPECT_EQ(building.SignID, "none");
  EXPECT_EQ(building.WallID, "WallDemolished") << "choosing the entry shown is no change";
  EXPECT_EQ(building.WindowID, "WindowDemolished");

  TFactionEditorForm window;
  Open(&window);
  Choose(&window, "cb_factionlist", "Kept");
  Choose(&window, "cb_jbinvade", "Cop");
  Choose(&window, "cb_buildingtype", "PoliceHQ");
  // The job and the building were chosen and are written. The effect was left alone, so its
  // unlisted "withdrawn" stays although the combo box shows "none".
  Click(&window, "Button1");
  const auto chosen = LoadFactionFile(Data("factions/kept.kep"), error);
  ASSERT_TRUE(chosen) << error;
  EXPECT_EQ(chosen->AttackJob, jtCop);
  EXPECT_EQ(chosen->ZoneID, "PoliceHQ");
  EXPECT_EQ(chosen->EffectName, "withdrawn");
}

// What the faction editor offers: the jobs 0 to 16, "none" and the effects, the building templates.
TEST_F(TWorldEditorsTest, TerrainEditorOffersEveryTileKindAndStrength) {
  TTerrainEditForm window;
  Open(&window);
  const std::vector<std::string> kinds = Entries(&window, "cb_type");
  // Asserted before front() and back() are read, which need a list that is not empty.
  ASSERT_EQ(kinds.size(), 14u) << "every kind from Void to Special";
  EXPECT_EQ(kinds.front(), NodeTypeToString(ntVoid));
  EXPECT_EQ(kinds.back(), NodeTypeToString(ntSpecial));
  EXPECT_EQ(Entries(&window, "cb_strength"),
            (std::vector<std::string>{"Fragile", "Weak", "Normal", "Solid", "Reinforced"}));
}

TEST_F(TWorldEditorsTest, FactionEditorOffersEveryJobEffectAndTemplate) {
  TFactionEditorForm window;
  Open(&window);
  // Both job lists hold the same texts in the order of the job numbers, so the row number can
  // serve as the job number, as EditedControlsReachTheirFields does with jtThief.
  const std::vector<std::string> jobs = EnumTexts<TJobType>(0, 16, JobTypeToString);
  EXPECT_EQ(Entries(&window, "lb_jobs"), jobs);
  EXPECT_EQ(Entries(&window, "cb_jbinvade"), jobs);
  std::vector<std::string> effects = ListIDs(Data("effects"), true);
  effects.insert(effects.begin(), "none");
  EXPECT_EQ(Entries(&window, "cb_effect"), effects);
  EXPECT_EQ(Entries(&window, "cb_buildingtype"), ListIDs(Data("buildings"), true));
  EXPECT_EQ(Find<QComboBox>(&window, "cb_effect")->currentIndex(), 0) << "Reload selects \"none\"";
  EXPECT_EQ(Find<QComboBox>(&window, "cb_buildingtype")->currentIndex(), 0);
}

// What the building editor offers: furniture for the sign and windows, tiles for walls and floors, both after
// the entry that stands for none or any; zone templates for the ground and the floors.
TEST_F(TWorldEditorsTest, BuildingEditorOffersFurnitureTilesAndZones) {
  TBuildingEditForm window;
  Open(&window);
  // Takes the IDs by value and returns the longer copy, so the furniture and tile lists stay
  // unchanged and can be used for a second combo box.
  const auto after = [](std::string first, std::vector<std::string> ids) {
    ids.insert(ids.begin(), std::move(first));
    return ids;
  };
  const std::vector<std::string> furniture = ListIDs(Data("furnitures"), true);
  const std::vector<std::string> tiles = ListIDs(Data("tileset"), true);
  const std::vector<std::string> zones = ListIDs(Data("zones"), true);
  EXPECT_EQ(Entries(&window, "cb_sign"), after("(none)", furniture));
  EXPECT_EQ(Entries(&window, "cb_window"), after("(none)", furniture));
  EXPECT_EQ(Entries(&window, "cb_twalls"), after("(any)", tiles));
  EXPECT_EQ(Entries(&window, "cb_tfloor"), after("(any)", tiles));
  // The zone lists have no entry in front for none or any: their first entry is already a zone
  // template.
  EXPECT_EQ(Entries(&window, "cb_groundzone"), zones);
  EXPECT_EQ(Entries(&window, "cb_addfloor"), zones);
  for (const char* combo : {"cb_sign", "cb_twalls", "cb_tfloor"})
    EXPECT_EQ(Find<QComboBox>(&window, combo)->currentIndex(), 0) << combo << ": Reload selects its first entry";
}

// Each control the author changes reaches its field; the rest of the record stays as the file held it.
TEST_F(TWorldEditorsTest, EditedControlsReachTheirFields) {
  std::string error;
  const auto before = LoadFactionFile(Data("factions/police.kep"), error);
  ASSERT_TRUE(before) << error;
  TFactionEditorForm factions;
  Open(&factions);
  Choose(&factions, "cb_factionlist", before->Name);
  // A click toggles the box, so the three flags must end up the opposite of what the file held,
  // whatever that was.
  for (const char* box : {"ck_legal", "ck_police", "ck_passive"}) Find<QCheckBox>(&factions, box)->click();
  TypeNumber(&factions, "sp_aggr", "77");
  TypeNumber(&factions, "sp_power", "66");
  TypeNumber(&factions, "sp_money", "4321");
  TypeNumber(&factions, "sp_thugs", "12");
  ClickRow(&factions, "lb_jobs", static_cast<int>(jtThief));
  Click(&factions, "Button1");
  const auto faction = LoadFactionFile(Data("factions/police.kep"), error);
  ASSERT_TRUE(faction) << error;
  EXPECT_NE(faction->Legal, before->Legal);
  EXPECT_NE(faction->Police, before->Police);
  EXPECT_NE(faction->IgnoreWarfare, before->IgnoreWarfare);
  EXPECT_EQ(faction->Aggression, 77);
  EXPECT_EQ(faction->PowerRating, 66);
  EXPECT_EQ(faction->Funds, 4321);
  EXPECT_EQ(faction->ThugPercent, 12);
  EXPECT_NE(faction->Jobs[jtThief], before->Jobs[jtThief]);
  // No control for this field was touched, so it stands for the part of the record that Apply must
  // leave alone.
  EXPECT_EQ(faction->Kamikazes, before->Kamikazes);

  TBuildingEditForm buildings;
  Open(&buildings);
  Choose(&buildings, "list_building", "Bank");
  Type(&buildings, "ed_name", "Vault");
  Type(&buildings, "ed_desc", "A vault");
  Choose(&buildings, "cb_size", "Very Large (3x3)");
  TypeNumber(&buildings, "sp_dcenter", "7");
  TypeNumber(&buildings, "sp_dinner", "6");
  TypeNumber(&buildings, "sp_douter", "5");
  // Neighbouring controls get different numbers, 199 for the doors and 198 for the containers, so
  // swapped fields would be noticed.
  TypeNumber(&buildings, "sp_secdoor", "199");
  TypeNumber(&buildings, "sp_seccont", "198");
  TypeNumber(&buildings, "sp_lootvalue", "9999");
  Find<QCheckBox>(&buildings, "ck_outside")->click();
  Click(&buildings, "bt_apply");
  TBuildingDef building{};
  ASSERT_TRUE(LoadBuildingDefFromFile(Data("buildings/Bank.kep"), building, {}));
  EXPECT_EQ(building.Name, "Vault");
  EXPECT_EQ(building.Desc, "A vault");
  EXPECT_EQ(building.Size, bsVeryLarge);
  // Packs the three densities into one number to check their order: centre 7, inner 6 and outer 5
  // give 700 + 60 + 5 = 765, while swapping inner and outer would give 756.
  EXPECT_EQ(building.Density0 * 100 + building.Density1 * 10 + building.Density2, 765);
  EXPECT_EQ(building.SecDoors, 199);
  EXPECT_EQ(building.SecCont, 198);
  EXPECT_EQ(building.GoodValue, 9999);
  EXPECT_TRUE(building.Outside);

  TDungeonEditForm dungeons;
  Open(&dungeons);
  Choose(&dungeons, "cb_dungeonlist", "WarehouseLair");
  TDungeonDef lair{};
  // Read before Apply rewrites the file, because the checks below compare the loot flag and the
  // description with their old values.
  ASSERT_TRUE(LoadDungeonDefFromFile(Data("dungeons/WarehouseLair.kep"), lair, {}));
  Type(&dungeons, "ed_name", "Flooded Lair");
  Choose(&dungeons, "cb_lock", "Impossible");
  Find<QCheckBox>(&dungeons, "ck_genloot")->click();
  Click(&dungeons, "Button2");
  TDungeonDef dungeon{};
  ASSERT_TRUE(LoadDungeonDefFromFile(Data("dungeons/WarehouseLair.kep"), dungeon, {}));
  EXPECT_EQ(dungeon.Name, "Flooded Lair");
  // The lock entry is stored as a number, and "Impossible" stands for level 6.
  EXPECT_EQ(dungeon.LockLevel, 6);
  EXPECT_NE(dungeon.GenericLoot, lair.GenericLoot);
  EXPECT_EQ(dungeon.Description, lair.Description);
}

// Reload ends the shown faction: its record is gone, so Apply writes nothing until one is shown again.
TEST_F(TWorldEditorsTest, FactionApplyAfterReloadWritesNothing) {
  const std::optional<std::string> before = ReadFileBytes(Data("factions/police.kep"));
  TFactionEditorForm window;
  Open(&window);
  Choose(&window, "cb_factionlist", window.Manager()->GetFaction("police")->Name);
  Click(&window, "bt_reload");
  // The edit still accepts text after the reload, but it belongs to no record, so Apply has
  // nothing to write it to.
  Type(&window, "ed_name", "Renamed");
  Click(&window, "Button1");
  EXPECT_TRUE(ReadFileBytes(Data("factions/police.kep")) == before);
  // If Apply had saved the edits as a new faction, the folder would hold one file more than the
  // manager's list.
  EXPECT_EQ(ListIDs(Data("factions"), false).size(), window.Manager()->FactionList.size()) << "no file added";
}

// After Apply the faction is found again by its name, which the list shows, not by its ID.
TEST_F(TWorldEditorsTest, FactionIsSelectedAgainByNameAfterApply) {
  TFactionEditorForm window;
  Open(&window);
  const TLocalFaction* police = window.Manager()->GetFaction("police");
  ASSERT_TRUE(police);
  // The name and the ID have to differ, or the test could not tell which of the two the selection
  // goes by.
  ASSERT_NE(police->Name, police->ID);
  Choose(&window, "cb_factionlist", police->Name);
  // The rename changes the text that the list shows. The search after Apply has to use the new
  // name, since the old one is no longer listed.
  Type(&window, "ed_name", "Metro Police");
  Click(&window, "Button1");
  ASSERT_GE(window.SelectedRecord(), 0);
  EXPECT_EQ(window.RecordText(window.SelectedRecord()), "Metro Police");
  EXPECT_EQ(Find<QLineEdit>(&window, "ed_shortname")->text(), QString("police")) << "and shown";
}

// The help memo: the mouse entering a control or a spin edit gaining or losing the focus shows the hint; the
// mouse leaving clears it.
TEST_F(TWorldEditorsTest, FactionHintFollowsTheMouseAndTheSpinEditsFocus) {
  TFactionEditorForm window;
  Open(&window);
  auto* memo = Find<QPlainTextEdit>(&window, "Memo1");
  const QString aggression = "How likely is the faction to invade sector vs how likely it is to defend";
  Find<QWidget>(&window, "sp_aggr")->setFocus();
  EXPECT_EQ(memo->toPlainText(), aggression) << "gaining the focus";
  // Moving the focus makes sp_aggr lose it, which shows its hint once more. The name edit has no
  // hint and does not clear the memo.
  Find<QWidget>(&window, "ed_name")->setFocus();
  EXPECT_EQ(memo->toPlainText(), aggression) << "losing the focus to a control without a hint";
  Find<QWidget>(&window, "sp_thugs")->setFocus();
  EXPECT_EQ(memo->toPlainText(), QString("Percentage of thugs vs other jobs"));
  Find<QWidget>(&window, "lb_jobs")->setFocus();
  EXPECT_EQ(memo->toPlainText(), QString("Percentage of thugs vs other jobs")) << "only spin edits follow the focus";

  QWidget* police = Find<QWidget>(&window, "ck_police");
  QEvent enter(QEvent::Enter);
  // The event goes straight to the check box and is handled before the call returns, so the test
  // needs neither a real mouse nor a run of the event loop.
  QApplication::sendEvent(police, &enter);
  EXPECT_EQ(memo->toPlainText(),
            QString("Members of police type factions will monitor other people for illegal activities"));
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(police, &leave);
  EXPECT_TRUE(memo->toPlainText().isEmpty());
}

TEST_F(TWorldEditorsTest, DungeonEnemyRowLoadsTheEditsAndReloadEmptiesThem) {
  TDungeonEditForm window;
  Open(&window);
  Choose(&window, "cb_dungeonlist", "WarehouseLair");
  TDungeonDef lair{};
  ASSERT_TRUE(LoadDungeonDefFromFile(Data("dungeons/WarehouseLair.kep"), lair, {}));
  // A reference into lair, which therefore has to outlive the checks below. The assertion after it
  // makes sure that row 1 holds an enemy and not a free slot.
  const TDungeonEntry& second = lair.EnemyTable[1];
  ASSERT_NE(second.ID, "none");
  auto* tabs = window.findChild<QTabWidget*>();
  ASSERT_EQ(tabs->count(), 3);
  EXPECT_EQ(tabs->tabText(0), QString("Properties"));
  EXPECT_EQ(tabs->tabText(1), QString("Enemy List"));
  EXPECT_EQ(tabs->tabText(2), QString("Loot Table"));
  // The enemy list is on the second tab, which has to be in front before one of its rows can be
  // clicked.
  tabs->setCurrentIndex(1);
  ClickReportRow(&window, "lv_enemy", 1);
  EXPECT_EQ(Find<QComboBox>(&window, "cb_npcname")->currentText().toStdString(), second.ID.str());
  // The edit starts at 1, so a stored minimum of 0 is shown as 1, while a stored 3 is shown as 3.
  EXPECT_EQ(Find<TSpinEdit>(&window, "sp_npcmin")->Value(), std::max(second.Min, 1)) << "within 1 .. 100";
  EXPECT_EQ(Find<TSpinEdit>(&window, "sp_npcmax")->Value(), second.Max);
  EXPECT_EQ(Find<TSpinEdit>(&window, "sp_npclevel")->Value(), second.Level);

  // Moves the category away from "Weapon", so finding it there after the reload shows that the
  // reload reset both the category and the items listed for it.
  Choose(&window, "cb_itemcat", "Armor");
  Click(&window, "bt_reload");
  EXPECT_EQ(Find<QComboBox>(&window, "cb_itemcat")->currentText(), QString("Weapon")) << "and its items listed";
  EXPECT_EQ(Entries(&window, "cb_loot"), ListIDs(Data("weapon"), true));
  for (const char* edit : {"ed_name", "ed_desc", "ed_shortname"})
    EXPECT_TRUE(Find<QLineEdit>(&window, edit)->text().isEmpty()) << edit;
  EXPECT_EQ(Find<TReportList>(&window, "lv_enemy")->RowCount(), 0);
  EXPECT_EQ(Find<TReportList>(&window, "lv_loot")->RowCount(), 0);
}

}  // namespace
