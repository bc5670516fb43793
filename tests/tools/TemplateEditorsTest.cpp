// The text-template editors: NPC templates, zones and furniture, with the two index files they keep.
#include "tools/editors/TemplateEditors.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>

#include "content/DisplayTexts.h"
#include "tools/EditorDriver.h"

namespace fs = std::filesystem;

namespace {

using TTemplateEditorsTest = TEditorTest;

// A file that cannot be read gives an empty list, so a missing file and an empty one compare
// equal. Tests that save a template therefore assert the save before they compare its lines.
std::vector<std::string> Lines(const fs::path& file) { return ReadLines(file).value_or(std::vector<std::string>{}); }

// The numbers within a group differ, so a value that lands in the wrong slot changes the file.
// Tests rely on single values: Statistics[1] is 12, and Skills fills its eight slots with 1 to 8.
// The inventory has money, ammunition and a weapon because the editor treats their short cuts
// differently.
TNPCDef SampleNpc() {
  TNPCDef npc;
  npc.Name = "Sample person";
  npc.ID = "sample";
  npc.Job = jtDoctor;
  npc.sex = 1;
  npc.BodyType = "Human";
  npc.FactionID = "police";
  npc.Statistics = {11, 12, 13, 14, 15};
  npc.Skills = {1, 2, 3, 4, 5, 6, 7, 8};
  npc.Inventory = {{itMoney, amNone, "Money", 50}, {itAmmo, amGun, "Gun Ammo", 12}, {itWeapon, amNone, "knife", 1}};
  npc.PlayerClass = true;
  npc.DoNotUse = true;
  npc.Sprites = {"player", "cop"};  // in the order of the sprite list
  return npc;
}

// A zone whose values the editor can all show. Its two furniture rows are what
// ShownZoneHasNoFurnitureChosen counts, and the first one, "Loot" with 1 to 3, is the row it
// clicks.
TZoneDef SampleZone() {
  TZoneDef zone;
  zone.Name = "Sample room";
  zone.Indoor = false;
  zone.Kind = ztBank;
  zone.Sign = "Window";
  zone.Furnitures = {{"Loot", 1, 3}, {"StairsUp", 0, 2}};
  zone.IsPrivate = true;
  return zone;
}

// A shop item that also carries a stair direction. A shop does not use that field, yet an
// unchanged Apply has to give it back as it was stored.
TFurniture SampleFurniture() {
  TFurniture f;
  f.Name = "Sample counter";
  f.Category = atShop;
  f.SubCatShop = shMisc;
  f.subCatShop2 = mtTech;
  f.SubCatStair = stGoUp;
  f.Block = true;
  f.BlockView = true;
  f.Destructible = true;
  f.AlwaysVis = true;
  f.MaxHealth = 500;
  f.Cover = 40;
  f.Sprites = {"doorclosed", "stairs"};
  f.DestSprite = "dooropen";
  return f;
}

// Each template editor applies a template unchanged to the same lines the game's writer gives it.
TEST_F(TTemplateEditorsTest, ApplyWritesTheTemplateItShowed) {
  struct TCase {
    const char* kind;
    // The assertions inside these lambdas need a void return type. A failed one leaves the lambda
    // and not the test, so the loop below carries on with the failure recorded.
    std::function<void()> save;  // the sample as "sample" and as "expected"
    std::function<std::unique_ptr<QWidget>()> make;
    const char* list;
    const char* folder;
  };
  const TCase cases[] = {
      {"NPC template",
       [] {
         ASSERT_TRUE(SaveNpcDefToFile(SampleNpc(), "sample"));
         ASSERT_TRUE(SaveNpcDefToFile(SampleNpc(), "expected"));
       },
       [] { return std::make_unique<TNpcEditForm>(); }, "list_npc", "npc"},
      {"zone",
       [] {
         ASSERT_TRUE(SaveZoneDefToFile(SampleZone(), "sample"));
         ASSERT_TRUE(SaveZoneDefToFile(SampleZone(), "expected"));
       },
       [] { return std::make_unique<TZoneEditForm>(); }, "list_zone", "zones"},
      {"furniture",
       [] {
         ASSERT_TRUE(SaveFurnitureToFile(SampleFurniture(), "sample"));
         ASSERT_TRUE(SaveFurnitureToFile(SampleFurniture(), "expected"));
       },
       [] { return std::make_unique<TFurnitureForm>(); }, "list_furniture", "furnitures"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.kind);
    messages.clear();
    // Saving comes before the window is made, so the list it fills already holds "sample".
    c.save();
    std::unique_ptr<QWidget> window = c.make();
    Open(window.get());
    Choose(window.get(), c.list, "sample");
    Click(window.get(), "bt_apply");
    // Both files come from the same record through the same writer, and "expected" is not opened
    // in the editor. The check therefore needs no fixed file text and stays valid when the format
    // changes.
    EXPECT_EQ(Lines(Data(std::string(c.folder) + "/sample.kep")), Lines(Data(std::string(c.folder) + "/expected.kep")));
    // The streamed text is evaluated when the check fails, and then messages has a first element,
    // so front() is not called on an empty list.
    EXPECT_TRUE(messages.empty()) << messages.front();
  }
}

TEST_F(TTemplateEditorsTest, NpcStatisticThatIsNoNumberIsRefusedNamingIt) {
  ASSERT_TRUE(SaveNpcDefToFile(SampleNpc(), "sample"));
  // Taken before the edit, as the state that a refused Apply has to leave behind.
  const std::vector<std::string> before = Lines(Data("npc/sample.kep"));
  TNpcEditForm window;
  Open(&window);
  Choose(&window, "list_npc", "sample");
  EditCell(&window, "val_stats", 1, "quick");
  Click(&window, "bt_apply");
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].find("Agility"), std::string::npos) << messages[0];
  EXPECT_EQ(Lines(Data("npc/sample.kep")), before);
  // The record in memory keeps its 12 as well: a refused Apply changes neither the file nor the
  // list's record, so a later Apply cannot write half of the rejected edit.
  EXPECT_EQ(window.Records()[static_cast<std::size_t>(window.SelectedRecord())].Statistics[1], 12);

  // The ninth skill row, "Heavy Weapons", has no slot in the template: it is never read.
  messages.clear();
  // The statistic has to be a number again, or its refusal would stop this Apply too and the skill
  // row would prove nothing.
  EditCell(&window, "val_stats", 1, "13");
  EditCell(&window, "val_skill", 8, "lots");
  Click(&window, "bt_apply");
  EXPECT_TRUE(messages.empty()) << messages.front();
  TNPCDef read;
  std::string error;
  ASSERT_TRUE(LoadNpcDefFromFile(Data("npc/sample.kep"), read, error)) << error;
  EXPECT_EQ(read.Statistics[1], 13);
  // The skills are still 1 to 8, so "lots" neither spoiled a neighbouring slot nor stopped the
  // save.
  EXPECT_EQ(read.Skills, SampleNpc().Skills);
}

TEST_F(TTemplateEditorsTest, NpcInventoryRowsAreModifiedInPlaceAndAmmoShowsItsType) {
  TNPCDef npc = SampleNpc();
  // The short cut differs on purpose from the text expected in the list. "Shotgun Shell" can then
  // come from the ammunition type alone.
  npc.Inventory = {{itAmmo, amShotGun, "whatever", 4}};
  ASSERT_TRUE(SaveNpcDefToFile(npc, "sample"));
  TNpcEditForm window;
  Open(&window);
  Choose(&window, "list_npc", "sample");
  auto* rows = Find<TReportList>(&window, "lv_inventory");
  ASSERT_EQ(rows->RowCount(), 1);
  EXPECT_EQ(rows->Cell(0, 0), "Shotgun Shell");
  ClickReportRow(&window, "lv_inventory", 0);
  EXPECT_EQ(Find<QComboBox>(&window, "cb_invitem")->currentText(), QString("Shotgun Shell"));
  EXPECT_EQ(Find<TSpinEdit>(&window, "sp_invquant")->Value(), 4) << "the row's quantity";
  // The first Add appends the knife as a second row with quantity 2. The second Add finds the
  // knife's row and sets it to 5, so there are still two rows and the quantity is 5, not 2 + 5 =
  // 7.
  Choose(&window, "cb_invitem", "knife");
  TypeNumber(&window, "sp_invquant", "2");
  Click(&window, "bt_addinv");
  TypeNumber(&window, "sp_invquant", "5");
  Click(&window, "bt_addinv");
  ASSERT_EQ(rows->RowCount(), 2);
  EXPECT_EQ(rows->Cell(1, 1), "5");
  Click(&window, "bt_apply");
  std::string error;
  TNPCDef read;
  ASSERT_TRUE(LoadNpcDefFromFile(Data("npc/sample.kep"), read, error)) << error;
  ASSERT_EQ(read.Inventory.size(), 2u);
  EXPECT_EQ(read.Inventory[0].ShortCut, "whatever") << "the short cut is no control's: it stays as read";
  EXPECT_EQ(read.Inventory[0].AmmoType, amShotGun);
  EXPECT_EQ(read.Inventory[1].ItemKind, itWeapon);
  EXPECT_EQ(read.Inventory[1].Quantity, 5);
}

// Job entry i is job i, "Unemployed" (0) included, both ways.
TEST_F(TTemplateEditorsTest, NpcJobEntryIsTheJobNumber) {
  // Two files that differ in the job alone: one checks that job 0 is shown as entry 0, the other
  // is shown afterwards and then changed to job 0.
  TNPCDef npc = SampleNpc();
  npc.Job = jtUnemployed;
  ASSERT_TRUE(SaveNpcDefToFile(npc, "sample"));
  npc.Job = jtDoctor;
  ASSERT_TRUE(SaveNpcDefToFile(npc, "doctor"));
  TNpcEditForm window;
  Open(&window);
  auto* job = Find<QComboBox>(&window, "cb_job");
  EXPECT_EQ(Entries(&window, "cb_job"), EnumTexts<TJobType>(0, 16, JobTypeToString));
  Choose(&window, "list_npc", "sample");
  EXPECT_EQ(job->currentIndex(), 0);
  Choose(&window, "list_npc", "doctor");
  EXPECT_EQ(job->currentIndex(), static_cast<int>(jtDoctor));
  // Entry 0 has to count as a real choice. If 0 were taken for "nothing chosen", the file would
  // keep jtDoctor.
  Choose(&window, "cb_job", JobTypeToString(jtUnemployed));
  Click(&window, "bt_apply");
  TNPCDef read;
  std::string error;
  ASSERT_TRUE(LoadNpcDefFromFile(Data("npc/doctor.kep"), read, error)) << error;
  EXPECT_EQ(read.Job, jtUnemployed);
}

TEST_F(TTemplateEditorsTest, ShownZoneHasNoFurnitureChosen) {
  ASSERT_TRUE(SaveZoneDefToFile(SampleZone(), "sample"));
  TZoneEditForm window;
  Open(&window);
  // The three controls are filled before a zone is shown, so the -1, 0 and 0 checked below can
  // come from showing the template and not from the window's starting state.
  Choose(&window, "cb_furni", "Window");
  TypeNumber(&window, "sp_min", "4");
  TypeNumber(&window, "sp_max", "7");
  Choose(&window, "list_zone", "sample");
  EXPECT_EQ(Find<QComboBox>(&window, "cb_type")->currentIndex(), static_cast<int>(ztBank));
  // In Qt an index of -1 means that the combo box has no current entry.
  EXPECT_EQ(Find<QComboBox>(&window, "cb_furni")->currentIndex(), -1);
  EXPECT_EQ(Find<TSpinEdit>(&window, "sp_min")->Value(), 0);
  EXPECT_EQ(Find<TSpinEdit>(&window, "sp_max")->Value(), 0);
  Click(&window, "bt_addfurni");  // nothing chosen: nothing added
  EXPECT_EQ(Find<TReportList>(&window, "lv_furni")->RowCount(), 2);
  ClickReportRow(&window, "lv_furni", 0);
  EXPECT_EQ(Find<QComboBox>(&window, "cb_furni")->currentText(), QString("Loot"));
  EXPECT_EQ(Find<TSpinEdit>(&window, "sp_max")->Value(), 3);
}

// The zone and furniture indexes: rewritten at closing, after a complete Reload, with the listed names whose
// files exist, in list order.
TEST_F(TTemplateEditorsTest, ClosingWritesTheIndexOfExistingTemplates) {
  struct TCase {
    const char* kind;
    std::function<std::unique_ptr<QWidget>()> make;
    const char* folder;
  };
  const TCase cases[] = {
      {"zone", [] { return std::make_unique<TZoneEditForm>(); }, "zones"},
      {"furniture", [] { return std::make_unique<TFurnitureForm>(); }, "furnitures"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.kind);
    const fs::path index = Data(std::string(c.folder) + "/load.kep");
    // Read before a window opens, as the base of the expected index. "zzreal" is appended to it
    // later, while "ghost" stays out.
    std::vector<std::string> listed = ListIDs(Data(c.folder), true);
    {
      // The window lives in its own block, so it is closed and destroyed before the second window
      // on the same folder is made.
      std::unique_ptr<QWidget> window = c.make();
      Open(window.get());
      Type(window.get(), "ed_shortname", "ghost");  // added, never applied: no file, so not indexed
      Click(window.get(), "bt_addnew");
      Type(window.get(), "ed_shortname", "zzreal");
      Click(window.get(), "bt_addnew");
      // Apply works on the selected record, which is the one added last. "zzreal" gets a file and
      // "ghost" remains a mere list entry.
      Click(window.get(), "bt_apply");
      window->close();
    }
    listed.push_back("zzreal");
    EXPECT_EQ(Lines(index), listed);

    // A template that does not read leaves the Reload incomplete: the index stays as it was.
    std::ofstream(Data(std::string(c.folder) + "/broken.kep")) << "not a template\n";
    messages.clear();
    {
      // This window meets broken.kep while loading. The message shows that the failure was
      // noticed, and closing must then leave the index alone: an index written from a partial list
      // could lose valid templates.
      std::unique_ptr<QWidget> window = c.make();
      Open(window.get());
      window->close();
    }
    EXPECT_FALSE(messages.empty());
    EXPECT_EQ(Lines(index), listed);
  }
}

// What no control shows stays as the file held it: a text that names no entry ("none", a record since
// removed), a kind or job left unselected, and the fields the chosen kind does not use. Applied unchanged, each
// template is written back byte for byte.
TEST_F(TTemplateEditorsTest, ApplyKeepsWhatNoControlShows) {
  TNPCDef npc = SampleNpc();
  npc.Job = jtAny;
  npc.FactionID = "disbanded";
  npc.BodyType = "Ghost";
  // Money and ammunition rows are listed by a text of their own, so writing the shown text back
  // would replace "none". The knife keeps a real short cut for comparison.
  npc.Inventory = {{itMoney, amNone, "none", 50}, {itAmmo, amGun, "none", 12}, {itWeapon, amNone, "knife", 1}};
  npc.Sprites = {"cop", "retired", "player"};  // against the list's order, and one it does not hold
  TZoneDef noSign = SampleZone();
  noSign.Kind = ztNone;
  // The file's "none" has to survive an unchanged Apply, although a sign cleared by the author is
  // written as an empty text, as the zone part at the end shows.
  noSign.Sign = "none";
  TZoneDef goneSign = SampleZone();
  goneSign.Sign = "SignDemolished";
  TFurniture computer = SampleFurniture();
  computer.Category = atWorkItem;
  computer.SubCatWork = wiComputer;
  computer.subCatShop2 = mtLuxury;
  // 255 is no direction that the editor offers. It goes through FromByte and must come back as the
  // same byte, not as the first direction of a list.
  computer.SubCatStair = FromByte<TStairType>(255);
  TFurniture bench = SampleFurniture();
  bench.Category = atWorkItem;
  bench.SubCatWork = wiWorkBench;
  bench.subCatShop2 = FromByte<TMiscItemType>(9);  // past the filter's entries
  TFurniture crate = SampleFurniture();
  crate.Category = atContainer;
  crate.subCatShop2 = mtFood;
  crate.SubCatStair = FromByte<TStairType>(255);
  crate.DestSprite = "splinters";
  crate.Sprites = {"crate", "crate_painted"};
  struct TCase {
    const char* kind;
    // The lambdas capture the records above by reference, which holds because they are locals of
    // the same test. Returning bool lets the loop assert the save itself and end the test on
    // failure.
    std::function<bool()> save;  // as "kept"
    std::function<std::unique_ptr<QWidget>()> make;
    const char* list;
    const char* folder;
  };
  const auto npcForm = [] { return std::make_unique<TNpcEditForm>(); };
  const auto zoneForm = [] { return std::make_unique<TZoneEditForm>(); };
  const auto furnitureForm = [] { return std::make_unique<TFurnitureForm>(); };
  const TCase cases[] = {
      {"NPC without job, faction or body of the lists, money and ammo short cuts none, sprites out of order",
       [&] { return SaveNpcDefToFile(npc, "kept"); }, npcForm, "list_npc", "npc"},
      {"zone of no kind with the sign none", [&] { return SaveZoneDefToFile(noSign, "kept"); }, zoneForm, "list_zone",
       "zones"},
      {"zone whose sign is no furniture of the index", [&] { return SaveZoneDefToFile(goneSign, "kept"); }, zoneForm,
       "list_zone", "zones"},
      {"computer with a filter and stairs 255", [&] { return SaveFurnitureToFile(computer, "kept"); }, furnitureForm,
       "list_furniture", "furnitures"},
      {"work bench with a filter past the list", [&] { return SaveFurnitureToFile(bench, "kept"); }, furnitureForm,
       "list_furniture", "furnitures"},
      {"container with stairs 255 and sprites the list does not hold", [&] { return SaveFurnitureToFile(crate, "kept"); }, furnitureForm,
       "list_furniture", "furnitures"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.kind);
    messages.clear();
    // Cases of one folder share the file "kept", and each save replaces the one before. After the
    // loop npc/kept.kep comes from npc and zones/kept.kep from goneSign, the last zone case, and
    // the steps below build on those files.
    ASSERT_TRUE(c.save());
    const fs::path file = Data(std::string(c.folder) + "/kept.kep");
    const std::vector<std::string> before = Lines(file);
    std::unique_ptr<QWidget> window = c.make();
    Open(window.get());
    Choose(window.get(), c.list, "kept");
    Click(window.get(), "bt_apply");
    EXPECT_EQ(Lines(file), before);
    EXPECT_TRUE(messages.empty()) << messages.front();
  }

  // Once the author chooses, the choice is written: the sprites the list holds, in its order. The next
  // template shown is kept again.
  ASSERT_TRUE(SaveNpcDefToFile(npc, "untouched"));
  const std::vector<std::string> untouched = Lines(Data("npc/untouched.kep"));
  TNpcEditForm npcs;
  Open(&npcs);
  Choose(&npcs, "list_npc", "kept");
  // The file holds cop, retired, player. The list can show player and cop, and the click adds
  // thug, so player, cop, thug is written and "retired" drops out.
  ClickRow(&npcs, "list_sprite", "thug");
  Click(&npcs, "bt_apply");
  TNPCDef person;
  std::string error;
  ASSERT_TRUE(LoadNpcDefFromFile(Data("npc/kept.kep"), person, error)) << error;
  EXPECT_EQ(person.Sprites, (std::vector<std::string>{"player", "cop", "thug"}));
  // The choice made for "kept" must not carry over: with the same window, this template's sprites
  // have to stay in their stored order, with "retired" among them.
  Choose(&npcs, "list_npc", "untouched");
  Click(&npcs, "bt_apply");
  EXPECT_EQ(Lines(Data("npc/untouched.kep")), untouched);

  TZoneEditForm zones;
  Open(&zones);
  Choose(&zones, "list_zone", "kept");
  // Going through "Window" first makes "(none)" a real change, whatever entry stood there for the
  // unknown sign.
  Choose(&zones, "cb_sign", "Window");
  Choose(&zones, "cb_sign", "(none)");
  Choose(&zones, "cb_type", "Bank");
  Click(&zones, "bt_apply");
  TZoneDef read;
  ASSERT_TRUE(LoadZoneDefFromFile(Data("zones/kept.kep"), read, error)) << error;
  EXPECT_EQ(read.Sign, "");
  EXPECT_EQ(read.Kind, ztBank);
  // The first name of the index is the one most easily lost when the "(none)" entry shifts the
  // positions by one.
  const std::string first = Lines(Data("furnitures/load.kep")).front();
  Choose(&zones, "cb_sign", first);
  Click(&zones, "bt_apply");
  ASSERT_TRUE(LoadZoneDefFromFile(Data("zones/kept.kep"), read, error)) << error;
  EXPECT_EQ(read.Sign, first) << "the index's first furniture";
}

TEST_F(TTemplateEditorsTest, WorkBenchKeepsTheFilterTheAuthorChose) {
  TFurnitureForm window;
  Open(&window);
  Choose(&window, "list_furniture", "Barrel");
  // The category decides what cb_subcat offers, so it has to be chosen before the sub-category.
  Choose(&window, "cb_category", "Work Item");
  Choose(&window, "cb_subcat", "Work Bench");
  Choose(&window, "cb_genstore", "Drugs");
  Click(&window, "bt_apply");
  TFurniture read;
  std::string error;
  ASSERT_TRUE(LoadFurnitureFromFile(Data("furnitures/Barrel.kep"), read, error)) << error;
  EXPECT_EQ(read.SubCatWork, wiWorkBench);
  EXPECT_EQ(read.subCatShop2, mtDrug);
  EXPECT_EQ(ToByte(read.SubCatStair), 0) << "a kind changed from the stored one writes no stair direction";
}

TEST_F(TTemplateEditorsTest, StairsOfferAndWriteTheirDirection) {
  TFurnitureForm window;
  Open(&window);
  Choose(&window, "list_furniture", "Barrel");
  Choose(&window, "cb_category", "Stairs");
  // Choosing the category replaces the entries of cb_subcat with the two directions, and the
  // choice made there goes to SubCatStair.
  EXPECT_EQ(Entries(&window, "cb_subcat"), (std::vector<std::string>{"Go Up", "Go Down"}));
  EXPECT_TRUE(Find<QComboBox>(&window, "cb_subcat")->isEnabled());
  Choose(&window, "cb_subcat", "Go Down");
  Click(&window, "bt_apply");
  TFurniture read;
  std::string error;
  ASSERT_TRUE(LoadFurnitureFromFile(Data("furnitures/Barrel.kep"), read, error)) << error;
  EXPECT_EQ(read.Category, atStair);
  EXPECT_EQ(read.SubCatStair, stGoDown);
  EXPECT_EQ(read.subCatShop2, mtAll) << "stairs have no filter";
}

// Showing a template previews its first sprite and its destroyed sprite.
TEST_F(TTemplateEditorsTest, ShownFurniturePreviewsItsSprites) {
  TFurnitureForm window;
  Open(&window);
  Choose(&window, "list_furniture", "Computer");
  // A label without a picture returns a null pixmap, so this proves that an image was loaded for
  // the destroyed sprite.
  EXPECT_FALSE(Find<QLabel>(&window, "Img_dest")->pixmap().isNull()) << "debris";
}

TEST_F(TTemplateEditorsTest, ZoneEditorNamesTheMissingFurnitureIndex) {
  // Removed before the window is made, so its first load already misses the index.
  fs::remove(Data("furnitures/load.kep"));
  TZoneEditForm window;
  Open(&window);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].find("furniture index"), std::string::npos) << messages[0];
  EXPECT_NE(messages[0].find(Data("furnitures/load.kep").string()), std::string::npos) << messages[0];
  EXPECT_FALSE(Entries(&window, "list_zone").empty()) << "the zones are listed all the same";
}

}  // namespace
