// The terrain, building, dungeon and faction editors.
#include "tools/editors/WorldEditors.h"

#include <QColorDialog>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QHideEvent>
#include <QTabWidget>
#include <QVBoxLayout>

#include "content/DisplayTexts.h"
#include "content/RecordFiles.h"
#include "content/Templates.h"
#include "platform/Bitmap32.h"
#include "world/factions/FactionFiles.h"
#include "world/factions/Factions.h"

namespace fs = std::filesystem;

namespace {

// Both lists start at enum value 0, so an entry's position equals its enum number. The fields
// bound with Index, such as AttackJob and a building's Kind, depend on that match.
std::vector<std::string> JobTexts() { return EnumTexts<TJobType>(0, 16, JobTypeToString); }
std::vector<std::string> ZoneTypeTexts() { return EnumTexts<TZoneType>(0, 18, ZoneTypeToString); }

// The first entry, then the folder's IDs.
std::vector<std::string> WithFirst(std::string first, std::vector<std::string> ids) {
  ids.insert(ids.begin(), std::move(first));
  return ids;
}

}  // namespace

// ---------------------------------------------------------------- terrain

TTerrainEditForm::TTerrainEditForm(QWidget* parent)
    : TRecordEditor(RawRecordKind<TNodeData>(kNodeFolder, false, LoadNodeFromFile,
                                       static_cast<bool (*)(const TNodeData&, std::string_view)>(SaveNodeToFile)),
                    "Terrain Editor", " Tileset List ", lsPlain, "list_tiles", "bt_reload", "Reload List",
                    "bt_addnew", parent) {
  // The controls are created first and bound to record fields at the end. Those held only in local
  // variables, such as ed_name and ck_block, are reached after the constructor through fFields, so
  // a new control without a binding would never take part in showing or applying a record.
  auto* group = new QGroupBox(" Properties ", fBody);
  (new QVBoxLayout(fBody))->addWidget(group);
  auto* form = new QFormLayout(group);
  auto* ed_name = NewEdit("ed_name", group);
  cb_type = NewCombo("cb_type", group);
  auto* ck_block = NewCheck("ck_block", "Block Movement", group);
  auto* ck_blockview = NewCheck("ck_blockview", "Block Line of Sight", group);
  auto* ck_indoor = NewCheck("ck_indoor", "Indoor Location", group);
  auto* ck_burn = NewCheck("ck_burn", "Can Burn", group);
  auto* ck_dest = NewCheck("ck_dest", "Destructible terrain", group);
  auto* sp_movcost = new TSpinEdit("sp_movcost", 0, 100, 1, group);
  auto* sp_soundlevel = new TSpinEdit("sp_soundlevel", 0, 100, 0, group);
  auto* sp_hp = new TSpinEdit("sp_hp", 0, 200, 0, group);
  cb_strength = NewCombo("cb_strength", group);
  cb_sprite = NewCombo("cb_sprite", group);
  image_view = NewSpriteImage("image_view", 32, group);
  cb_damaged = NewCombo("cb_damaged", group);
  cb_destroyed = NewCombo("cb_destroyed", group);
  form->addRow("Name : ", ed_name);
  form->addRow("Category :", cb_type);
  form->addRow(ck_block);
  form->addRow(ck_blockview);
  form->addRow(ck_indoor);
  form->addRow(ck_burn);
  form->addRow(ck_dest);
  form->addRow("Movement Cost:", sp_movcost);
  form->addRow("Sound Level :", sp_soundlevel);
  form->addRow("Hitpoints :", sp_hp);
  form->addRow("Strength :", cb_strength);
  form->addRow("Sprite :", cb_sprite);
  form->addRow("", image_view);
  form->addRow("Damaged :", cb_damaged);
  form->addRow("Destroyed :", cb_destroyed);
  form->addRow(NewApplyButton("Button1", "Apply Changes", false));

  for (QComboBox* combo : {cb_sprite, cb_damaged, cb_destroyed, cb_strength})
    connect(combo, &QComboBox::currentIndexChanged, this, [this] { PreviewSprite(); });

  // Each binding pairs a field of TNodeData, given by name, with its control. The names are plain
  // strings, so renaming a field means changing the text here too. The captions differ from the
  // fields in places: "Movement Cost" edits Weight and "Category" edits Terrain.
  fFields.Text("Name", ed_name);
  fFields.Text("ID", fShortName);
  fFields.Flag("Block", ck_block);
  fFields.Flag("BlockView", ck_blockview);
  fFields.Flag("Indoor", ck_indoor);
  fFields.Flag("CanBurn", ck_burn);
  fFields.Number("Health", sp_hp);
  fFields.Flag("Destroyable", ck_dest);
  fFields.Number("Weight", sp_movcost);
  fFields.Number("Sound", sp_soundlevel);
  fFields.Index("Terrain", cb_type);
  fFields.Choice("Sprite", cb_sprite, srKeep);
  fFields.Choice("SpriteDam", cb_damaged, srClear, std::string(kNone));
  fFields.Choice("SpriteDes", cb_destroyed, srClear, std::string(kNone));
  fFields.Index("Strength", cb_strength);
}

void TTerrainEditForm::FillLists() {
  FillCombo(cb_type, EnumTexts<TNodeType>(0, 13, NodeTypeToString));
  // The sprite lines are read once and shared by the three combos, so the same position means the
  // same sprite in each of them.
  const std::vector<std::string> sprites = SpriteLines(pgfx);
  for (QComboBox* combo : {cb_sprite, cb_damaged, cb_destroyed}) FillCombo(combo, sprites);
  FillCombo(cb_strength, EnumTexts<TMaterialStrength>(0, 4, MatStrengthToString));
  cb_strength->setCurrentIndex(0);
}

TNodeData TTerrainEditForm::NewRecord(const std::string& id) {
  // The braces clear every field, so only the defaults that must be stated are set below. Weight 1
  // is also the starting value of the movement cost control. The typed ID doubles as the name
  // until the user changes it.
  TNodeData node{};
  node.Name = id;
  node.ID = id;
  node.Weight = 1;
  node.Terrain = ntFloor;
  node.SpriteID = -1;  // no control carries it; a new tile is written unlinked
  node.Strength = msNormal;
  return node;
}

void TTerrainEditForm::PreviewSprite() {
  ShowSelectedSprite(image_view, pgfx, cb_sprite);
}

// ---------------------------------------------------------------- buildings

TBuildingEditForm::TBuildingEditForm(QWidget* parent)
    : TRecordEditor(
          RawRecordKind<TBuildingDef>(kBuildingDefFolder, false, LoadBuildingDefFromFile,
                                static_cast<bool (*)(const TBuildingDef&, std::string_view)>(SaveBuildingDefToFile)),
          "Building Editor", " Building List ", lsDropDown, "list_building", "bt_reload", "Reload List", "bt_addnew",
          parent) {
  auto* group = new QGroupBox(" Building Settings ", fBody);
  (new QVBoxLayout(fBody))->addWidget(group);
  auto* form = new QFormLayout(group);
  auto* ed_name = NewEdit("ed_name", group);
  auto* ed_desc = NewEdit("ed_desc", group);
  cb_type = NewCombo("cb_type", group);
  cb_size = NewCombo("cb_size", group);
  // These texts are fixed, unlike the folder lists that FillLists rebuilds. The Size field is
  // bound to the position in this list, so reordering or inserting an entry would change what
  // stored sizes mean.
  FillCombo(cb_size, {"Small (1x1)", "Medium (2x1)", "Large (2x2)", "Very Large (3x3)"});
  auto* sp_dcenter = new TSpinEdit("sp_dcenter", 0, 10, 0, group);
  auto* sp_dinner = new TSpinEdit("sp_dinner", 0, 10, 0, group);
  auto* sp_douter = new TSpinEdit("sp_douter", 0, 10, 0, group);
  cb_sign = NewCombo("cb_sign", group);
  cb_twalls = NewCombo("cb_twalls", group);
  cb_tfloor = NewCombo("cb_tfloor", group);
  cb_window = NewCombo("cb_window", group);
  for (QComboBox* combo : {cb_sign, cb_size, cb_twalls, cb_tfloor, cb_window})
    combo->setToolTip("activator used as an external distinctive sign to identify the building from outside");
  auto* sp_secdoor = new TSpinEdit("sp_secdoor", 0, 200, 0, group);
  auto* sp_seccont = new TSpinEdit("sp_seccont", 0, 200, 0, group);
  auto* sp_lootvalue = new TSpinEdit("sp_lootvalue", 0, 10000, 0, group);
  cb_groundzone = NewCombo("cb_groundzone", group);
  auto* ck_outside = NewCheck("ck_outside", "Check if this \"building\" is an outside location (park)", group);
  cb_addfloor = NewCombo("cb_addfloor", group);
  auto* bt_addfloor = NewButton("bt_addfloor", "Add Floor", group);
  // The list is limited to the number of level slots a building record has, and it is given the
  // combo and the button from which floors are added.
  lv_floors = new TSlotList("lv_floors", static_cast<int>(kBuildingLevelSlots), cb_addfloor, bt_addfloor, group);
  lv_floors->SetNeedsChoice(true);
  lv_floors->SetMenuCaptions("Delete Selected", "Remove All");
  form->addRow("Name", ed_name);
  form->addRow("Description", ed_desc);
  form->addRow("Type :", cb_type);
  form->addRow("Size :", cb_size);
  form->addRow("Density : Center", sp_dcenter);
  form->addRow("Inner", sp_dinner);
  form->addRow("Outer", sp_douter);
  form->addRow("Sign :", cb_sign);
  form->addRow("Walls : ", cb_twalls);
  form->addRow("Floor :", cb_tfloor);
  form->addRow("Windows :", cb_window);
  form->addRow("Security Door", sp_secdoor);
  form->addRow("Containers", sp_seccont);
  form->addRow("Loot Value", sp_lootvalue);
  form->addRow("Ground Zone :", cb_groundzone);
  form->addRow(ck_outside);
  form->addRow("Floors :", lv_floors);
  form->addRow(cb_addfloor, bt_addfloor);
  form->addRow(NewApplyButton("bt_apply", "Apply Changes", false));

  fFields.Text("NameID", fShortName);
  fFields.Text("Name", ed_name);
  fFields.Text("Desc", ed_desc);
  fFields.Index("Kind", cb_type);
  fFields.Index("Size", cb_size);
  fFields.Number("Density0", sp_dcenter);
  fFields.Number("Density1", sp_dinner);
  fFields.Number("Density2", sp_douter);
  fFields.Number("GoodValue", sp_lootvalue);
  fFields.Number("SecDoors", sp_secdoor);
  fFields.Number("SecCont", sp_seccont);
  // DoorID has no control on the form, so it is bound to a fixed text instead.
  fFields.Constant("DoorID", std::string(kNone));
  fFields.Flag("Outside", ck_outside);
  fFields.Slots("Levels", lv_floors);
  // These five combos list records of other folders, and a stored ID may name one that no longer
  // exists. They are therefore left out of fFields and handled one by one in BuildingToEditor and
  // EditorToBuilding.
  fKeptSign.Bind(cb_sign);
  fKeptWall.Bind(cb_twalls);
  fKeptFloor.Bind(cb_tfloor);
  fKeptWindow.Bind(cb_window);
  fKeptGround.Bind(cb_groundzone);
}

namespace {

// A combo whose first entry stands for `first` ("(none)" for "none", "(any)" for "any"): shown from the first
// entry, then the equal one; an empty text is `first` too (a new template's window).
void ShowFirstMeans(QComboBox* combo, const TKeptChoice& kept, const std::string& text, std::string_view first) {
  // The first entry is selected before the kept choice is consulted, so a text with no matching
  // entry does not leave the previous record's choice on screen. An empty combo has no position 0
  // and gets -1. With "(any)" first, the stored text "any" counts as matched although the two
  // texts differ.
  combo->setCurrentIndex(combo->count() > 0 ? 0 : -1);
  kept.Show(text, text == first || text.empty());
}

std::string ApplyFirstMeans(const QComboBox* combo, const TKeptChoice& kept, const std::string& stored,
                            std::string_view first) {
  // Position 0 is turned back into the stored word, so "(any)" is written as "any" and never with
  // its brackets; no selection at all (-1) is treated alike. Any later position gives the entry's
  // own text. The kept choice then decides between this text and the stored one.
  return kept.Apply(stored, combo->currentIndex() <= 0 ? std::string(first) : SelectedText(combo));
}

}  // namespace

void TBuildingEditForm::BuildingToEditor(const TBuildingDef& building) {
  // The plain fields go first, then the combos with a kept choice. Signs and windows use "none"
  // for their first entry while walls and floors use "any"; EditorToBuilding must pair each combo
  // with the same word, or an untouched first entry would be saved as a different value.
  fFields.Show(building);
  ShowFirstMeans(cb_sign, fKeptSign, building.SignID, kNone);
  ShowFirstMeans(cb_twalls, fKeptWall, building.WallID, "any");
  ShowFirstMeans(cb_tfloor, fKeptFloor, building.FloorID, "any");
  ShowFirstMeans(cb_window, fKeptWindow, building.WindowID, kNone);
  cb_groundzone->setCurrentIndex(-1);
  fKeptGround.Show(building.GroundLvl, building.GroundLvl.str().empty());
}

// A sign, window, wall, floor or ground zone that names no entry (a record since removed) stays as stored.
TBuildingDef TBuildingEditForm::EditorToBuilding(const TBuildingDef& stored) const {
  // The result begins as the stored building with the bound fields applied; the five combos
  // outside fFields are then written over it.
  TBuildingDef building = fFields.Apply(stored);
  building.SignID = ApplyFirstMeans(cb_sign, fKeptSign, stored.SignID, kNone);
  building.WallID = ApplyFirstMeans(cb_twalls, fKeptWall, stored.WallID, "any");
  building.FloorID = ApplyFirstMeans(cb_tfloor, fKeptFloor, stored.FloorID, "any");
  building.WindowID = ApplyFirstMeans(cb_window, fKeptWindow, stored.WindowID, kNone);
  building.GroundLvl = fKeptGround.Apply(stored.GroundLvl, SelectedText(cb_groundzone));
  return building;
}

void TBuildingEditForm::FillLists() {
  FillCombo(cb_type, ZoneTypeTexts());
  const std::vector<std::string> furniture = ListIDs(DataFolder(kFurnitureFolder), true);
  FillCombo(cb_sign, WithFirst("(none)", furniture));
  FillCombo(cb_window, WithFirst("(none)", furniture));
  cb_sign->setCurrentIndex(0);
  const std::vector<std::string> tiles = ListIDs(DataFolder(kNodeFolder), true);
  FillCombo(cb_twalls, WithFirst("(any)", tiles));
  FillCombo(cb_tfloor, WithFirst("(any)", tiles));
  cb_twalls->setCurrentIndex(0);
  cb_tfloor->setCurrentIndex(0);
  const std::vector<std::string> zones = ListIDs(DataFolder(kZoneFolder), true);
  FillCombo(cb_groundzone, zones);
  FillCombo(cb_addfloor, zones);
}

TBuildingDef TBuildingEditForm::NewRecord(const std::string& id) {
  // WindowID and GroundLvl are left empty. ShowFirstMeans takes an empty window as "(none)", and
  // BuildingToEditor shows an empty ground zone as no selection.
  TBuildingDef building{};
  building.Name = id;
  building.NameID = id;
  building.Desc = id;
  building.Kind = ztHousing;
  building.Size = bsSmall;
  building.Density0 = building.Density1 = building.Density2 = 1;
  building.GoodValue = 1000;
  building.SecDoors = 50;
  building.SecCont = 50;
  building.SignID = kNone;
  building.WallID = "any";
  building.FloorID = "any";
  // Every level slot is set by hand because clearing the record leaves an empty text, which is not
  // the same as kNone.
  for (auto& level : building.Levels) level = kNone;
  return building;
}

// ---------------------------------------------------------------- dungeons

namespace {

// Loot category texts and the item kinds they store.
struct TLootCategory {
  const char* text;
  TItemType kind;
  std::string_view folder;
};
// The order must match the texts put into cb_itemcat, because FillItems uses the combo's position
// as an index here: position 1, "Armor", lists kArmorFolder. The texts must match as well, since
// LootKind looks them up to turn a table row back into a kind.
constexpr TLootCategory kLootCategories[] = {
    {"Weapon", itWeapon, kWeaponFolder}, {"Armor", itArmor, kArmorFolder}, {"Misc Item", itMiscItem, kMiscItemFolder}};

// The kind a loot row's category text stands for: a row shown from a slot of another kind ("Ammo") keeps it.
TItemType LootKind(const std::string& text) {
  // The combo's own captions are tried first, so rows added by hand get their kind from the table
  // even if ItemTypeToString words that kind differently.
  for (const TLootCategory& category : kLootCategories)
    if (text == category.text) return category.kind;
  // Rows loaded from a record carry the text of ItemTypeToString, so this search reverses it over
  // the values 0 to 255. "Ammo", for example, is not in the table above and is found here. If two
  // values share a text, the lower one wins.
  for (int kind = 0; kind <= 255; ++kind)
    if (ItemTypeToString(static_cast<TItemType>(kind)) == text) return static_cast<TItemType>(kind);
  // A text that matches nothing becomes itNone rather than an arbitrary kind.
  return itNone;
}

}  // namespace

TDungeonEditForm::TDungeonEditForm(QWidget* parent)
    : TRecordEditor(
          RawRecordKind<TDungeonDef>(kDungeonDefFolder, false, LoadDungeonDefFromFile,
                               static_cast<bool (*)(const TDungeonDef&, std::string_view)>(SaveDungeonDefToFile)),
          "Dungeon Editor", " Dungeon List ", lsDropDown, "cb_dungeonlist", "bt_reload", "Reload List", "bt_addnew",
          parent) {
  auto* layout = new QVBoxLayout(fBody);
  auto* tabs = new QTabWidget(fBody);
  layout->addWidget(tabs);
  layout->addWidget(NewApplyButton("Button2", "Save Dungeon Settings", false));

  // The variables page and form are reused for each of the three tabs. A control must be created
  // before they are reassigned, or it would end up on the next tab.
  auto* page = new QWidget(tabs);
  auto* form = new QFormLayout(page);
  tabs->addTab(page, "Properties");
  ed_name = NewEdit("ed_name", page);
  ed_desc = NewEdit("ed_desc", page);
  cb_buildingtype = NewCombo("cb_buildingtype", page);
  // Only the binding is made here; the combo gets its entries in DoReload, each time the folders
  // are read again.
  fKeptBuilding.Bind(cb_buildingtype);
  cb_lock = NewCombo("cb_lock", page);
  // LockLevel is bound to the position in this list, running from 0 for "Unlocked" to 6 for
  // "Impossible", so the order is part of the stored data.
  FillCombo(cb_lock, {"Unlocked", "Very Easy", "Easy", "Medium", "Hard", "Very Hard", "Impossible"});
  cb_lock->setCurrentIndex(0);
  auto* ck_genloot = NewCheck("ck_genloot", "Allow generic loot in containers", page);
  form->addRow("Name : ", ed_name);
  form->addRow("Description", ed_desc);
  form->addRow("Building Template", cb_buildingtype);
  form->addRow("Average Lock Level", cb_lock);
  form->addRow(ck_genloot);

  page = new QWidget(tabs);
  form = new QFormLayout(page);
  tabs->addTab(page, "Enemy List");
  lv_enemy = new TReportList("lv_enemy", {"Name", "Min", "Max", "Dungeon Level"}, page);
  cb_npcname = NewCombo("cb_npcname", page);
  sp_npcmin = new TSpinEdit("sp_npcmin", 1, 100, 1, page);
  sp_npcmax = new TSpinEdit("sp_npcmax", 1, 100, 1, page);
  sp_npclevel = new TSpinEdit("sp_npclevel", 0, 100, 0, page);
  auto* bt_addnpc = NewButton("bt_addnpc", "Add Selected", page);
  form->addRow(lv_enemy);
  form->addRow("Available NPC Templates", cb_npcname);
  form->addRow("Minimum", sp_npcmin);
  form->addRow("Maximum", sp_npcmax);
  form->addRow("Dungeon Level", sp_npclevel);
  form->addRow(bt_addnpc);

  page = new QWidget(tabs);
  form = new QFormLayout(page);
  tabs->addTab(page, "Loot Table");
  lv_loot = new TReportList("lv_loot", {"Item", "Category", "Minimum", "Maximum", "Dungeon Level"}, page);
  cb_itemcat = NewCombo("cb_itemcat", page);
  // These texts must stay equal to kLootCategories in both order and wording: the position picks
  // the folder to list, and the text is copied into the row and read back by LootKind.
  FillCombo(cb_itemcat, {"Weapon", "Armor", "Misc Item"});
  cb_loot = NewCombo("cb_loot", page);
  sp_lootmin = new TSpinEdit("sp_lootmin", 1, 1000000, 1, page);
  sp_lootmax = new TSpinEdit("sp_lootmax", 1, 1000000, 1, page);
  sp_lootlevel = new TSpinEdit("sp_lootlevel", 0, 1000000, 0, page);
  auto* bt_addloot = NewButton("bt_addloot", "Add Selected", page);
  form->addRow(lv_loot);
  form->addRow("Category", cb_itemcat);
  form->addRow("Items", cb_loot);
  form->addRow("Minimum", sp_lootmin);
  form->addRow("Maximum", sp_lootmax);
  form->addRow("Dungeon Level", sp_lootlevel);
  form->addRow(bt_addloot);

  for (TReportList* table : {lv_enemy, lv_loot}) {
    // The lambda captures the pointer by value because the loop variable is gone by the time the
    // menu is used. Capturing it by reference would leave it dangling.
    table->AddMenuAction("Delete Selected", false, [table] { table->RemoveRow(table->SelectedRow()); });
    table->AddMenuSeparator();
    table->AddMenuAction("Clear Whole List", false, [table] { table->ClearRows(); });
  }
  connect(cb_itemcat, &QComboBox::currentIndexChanged, this, [this] { FillItems(); });
  // Clicking a row copies it back into the input controls: the name into the combo and columns 1,
  // 2 and 3 into minimum, maximum and level. This makes a row easy to add again with changed
  // numbers; the row itself is not linked to the controls.
  connect(lv_enemy, &QTreeWidget::itemClicked, this, [this] {
    (void)lv_enemy->ShowSelected(cb_npcname, {{sp_npcmin, 1}, {sp_npcmax, 2}, {sp_npclevel, 3}});
  });
  connect(bt_addnpc, &QPushButton::clicked, this, [this] {
    // The choice is tested first, so a click with nothing selected does nothing, and the message
    // about a full table appears only when there is something to add.
    if (cb_npcname->currentIndex() < 0 || !RoomFor(lv_enemy, "enemy")) return;
    lv_enemy->AddRow({SelectedText(cb_npcname), std::to_string(sp_npcmin->Value()), std::to_string(sp_npcmax->Value()),
                      std::to_string(sp_npclevel->Value())});
  });
  connect(bt_addloot, &QPushButton::clicked, this, [this] {
    if (cb_loot->currentIndex() < 0 || !RoomFor(lv_loot, "loot")) return;
    // The cell order is a contract with EditorToDungeon, which reads item, category, minimum,
    // maximum and level back by column number. The category is stored as text and becomes a kind
    // again only when the record is built.
    lv_loot->AddRow({SelectedText(cb_loot), FromQString(cb_itemcat->currentText()), std::to_string(sp_lootmin->Value()),
                     std::to_string(sp_lootmax->Value()), std::to_string(sp_lootlevel->Value())});
  });

  // BuildingID and the two tables are not bound here, because they need a kept choice and row
  // conversion. DungeonToEditor and EditorToDungeon handle them after the bound fields.
  fFields.Text("NameID", fShortName);
  fFields.Text("Name", ed_name);
  fFields.Text("Description", ed_desc);
  fFields.Index("LockLevel", cb_lock);
  fFields.Flag("GenericLoot", ck_genloot);
}

bool TDungeonEditForm::RoomFor(const TReportList* table, const char* what) {
  // The limit matters because EditorToDungeon walks the record's slots, not the rows: a row beyond
  // the last slot would be left out of the saved dungeon without notice.
  if (table->RowCount() < static_cast<int>(kDungeonTableLength)) return true;
  Message(std::string("The ") + what + " table is full: a dungeon holds " + std::to_string(kDungeonTableLength) +
          " rows at most.");
  return false;
}

void TDungeonEditForm::DoReload() {
  // The tables and texts are emptied before the base class reloads, so nothing of the previously
  // shown dungeon stays behind when the list is read again.
  lv_enemy->ClearRows();
  lv_loot->ClearRows();
  ed_name->clear();
  ed_desc->clear();
  fShortName->clear();
  TRecordEditor::DoReload();
  FillCombo(cb_buildingtype, ListIDs(DataFolder(kBuildingDefFolder), true));
  FillCombo(cb_npcname, ListIDs(DataFolder(kNpcFolder), true));
  // The explicit FillItems call is needed because Qt sends no change signal when the index is
  // already 0. Without it, a reload with "Weapon" selected would keep the old item list.
  cb_itemcat->setCurrentIndex(0);
  FillItems();
}

// Nothing is done here because DoReload fills this form's folder combos itself.
void TDungeonEditForm::FillLists() {}

void TDungeonEditForm::FillItems() {
  const int category = cb_itemcat->currentIndex();
  // With no category selected the position is -1, which would read in front of the kLootCategories
  // array.
  if (category < 0) return;
  FillCombo(cb_loot, ListIDs(DataFolder(kLootCategories[category].folder), true), true);
}

TDungeonDef TDungeonEditForm::NewRecord(const std::string& id) {
  TDungeonDef dungeon{};
  dungeon.NameID = id;
  dungeon.Name = id;
  dungeon.Description = id;
  dungeon.Sprite = kNone;
  dungeon.SpriteID = -1;
  dungeon.BuildingID = kNone;
  // Marking the first slot is enough to make a table show as empty, since DungeonToEditor stops at
  // the first kNone. The other slots keep an empty ID at first. When the dungeon is applied,
  // EditorToDungeon sees that they differ from kNone and turns those without a row into proper
  // free entries.
  dungeon.LootTable[0].ID = kNone;
  dungeon.EnemyTable[0].ID = kNone;
  return dungeon;
}

void TDungeonEditForm::DungeonToEditor(const TDungeonDef& dungeon) {
  fFields.Show(dungeon);
  fKeptBuilding.Show(dungeon.BuildingID.str());
  // The tables are read by field name and slot number through a view of the record's image, and
  // every value is turned into cell text.
  TRecordImage<TDungeonDef> image(dungeon);
  TRecordView<TDungeonDef> view = image.View();
  lv_enemy->ClearRows();
  lv_loot->ClearRows();
  for (std::size_t i = 0; i < kDungeonTableLength; ++i) {
    const TRecordView<TDungeonEntry> slot = view.Nested<TDungeonEntry>("EnemyTable", i);
    // The first free slot ends the table, so used slots are expected to be packed at the front.
    // The row number then equals the slot number, which EditorToDungeon relies on when it writes
    // row i to slot i.
    if (slot.Text("ID") == kNone) break;
    lv_enemy->AddRow({slot.Text("ID"), std::to_string(slot.Int("Min")), std::to_string(slot.Int("Max")),
                      std::to_string(slot.Int("Level"))});
  }
  for (std::size_t i = 0; i < kDungeonTableLength; ++i) {
    const TRecordView<TDungeonEntry> slot = view.Nested<TDungeonEntry>("LootTable", i);
    if (slot.Text("ID") == kNone) break;
    // The kind is shown as its ItemTypeToString text, which may be one the category combo does not
    // offer. LootKind accepts such texts, so an unusual kind survives being shown and saved.
    lv_loot->AddRow({slot.Text("ID"), ItemTypeToString(static_cast<TItemType>(slot.Int("Kind"))),
                     std::to_string(slot.Int("Min")), std::to_string(slot.Int("Max")),
                     std::to_string(slot.Int("Level"))});
  }
}

// Sprite, SpriteID and LevelCount have no control: they keep what the file held.
TDungeonDef TDungeonEditForm::EditorToDungeon(const TDungeonDef& stored) const {
  TDungeonDef dungeon = fFields.Apply(stored);
  // The building template is resolved separately so that a stored ID missing from the combo can be
  // kept.
  dungeon.BuildingID = fKeptBuilding.Apply(stored.BuildingID.str(), SelectedText(cb_buildingtype));
  // Both tables are written by the same walk over the slots, and only the row conversion differs.
  // If three entries were stored and one row was removed, slots 0 and 1 are filled from the two
  // remaining rows, slot 2 is reset to a free entry, and the slots after it, already free, are not
  // touched.
  const auto fill = [](std::array<TDungeonEntry, kDungeonTableLength>& table, const TReportList* rows,
                       const auto& entryOfRow) {
    for (std::size_t i = 0; i < kDungeonTableLength; ++i) {
      const int row = static_cast<int>(i);
      if (row < rows->RowCount())
        table[i] = entryOfRow(row);
      else if (table[i].ID != kNone)  // a slot whose row was removed; a free slot stays as stored
        table[i] = TDungeonEntry{itNone, std::string(kNone), 0, 0, 0};
    }
  };
  fill(dungeon.EnemyTable, lv_enemy, [this](int row) {
    // Enemies have no item kind, so the field is always itNone. The columns are name, minimum,
    // maximum and level, hence numbers 1 to 3.
    return TDungeonEntry{itNone, lv_enemy->Cell(row, 0), static_cast<int32_t>(lv_enemy->Number(row, 1)),
                         static_cast<int32_t>(lv_enemy->Number(row, 2)), static_cast<int32_t>(lv_enemy->Number(row, 3))};
  });
  fill(dungeon.LootTable, lv_loot, [this](int row) {
    // The category sits in column 1 here, so the numbers start at column 2, one further along than
    // in the enemy table. The entry wants the kind first and the ID second, the reverse of the
    // column order.
    return TDungeonEntry{LootKind(lv_loot->Cell(row, 1)), lv_loot->Cell(row, 0),
                         static_cast<int32_t>(lv_loot->Number(row, 2)), static_cast<int32_t>(lv_loot->Number(row, 3)),
                         static_cast<int32_t>(lv_loot->Number(row, 4))};
  });
  return dungeon;
}

// ---------------------------------------------------------------- factions

namespace {

// Pairs the object name of a control with the help text shown for it in Memo1.
struct THint {
  const char* control;
  const char* text;
};
// The names are matched at run time against objectName, both when the constructor installs the
// event filter and when eventFilter looks up the text. An entry whose name fits no control is
// simply ignored, so renaming a control also means renaming it here.
constexpr THint kHints[] = {
    {"ck_legal", "Members of an illegal faction will be treated as a gang and try to invade sectors."},
    {"ck_police", "Members of police type factions will monitor other people for illegal activities"},
    {"ck_passive",
     "Passive factions do not take part in the gang warfare. Can be used for dungeon, civilian or zombie type "
     "factions."},
    {"lb_jobs", "Possible jobs for the non-thug members."},
    {"sp_aggr", "How likely is the faction to invade sector vs how likely it is to defend"},
    {"sp_power", "percentage of office workers converted to faction members around the HQ"},
    {"sp_money", "Initial amount of money of this faction"},
    {"sp_thugs", "Percentage of thugs vs other jobs"},
    {"bt_color", "Color used to identify this faction"},
    {"Panel1", "Color used to identify this faction"},
    {"cb_logo", "Logo used to identify this faction"},
    {"cb_effect", "Permanent special effect applied to members"},
    {"lv_relation", "Initial relations with other factions"},
    {"cb_factionrel", "Initial relations with other factions"},
    {"cb_buildingtype", "Zone Template used to build this faction's HQ "},
    {"cb_jbinvade",
     "People with the selected job will be used during invasions. Like Cop for the police or thug for criminal "
     "factions."},
};

}  // namespace

// This form builds on TEditorFrame rather than TRecordEditor: the records live in a
// TFactionManager, and newfaction points at the one being edited. Loading, selecting, adding and
// applying are therefore written out below. The positions in the record list stand for positions
// in FactionList.
TFactionEditorForm::TFactionEditorForm(QWidget* parent)
    : TEditorFrame("Faction Editor", " Faction List ", lsDropDown, "cb_factionlist", "bt_reload", "Reload List",
                   "bt_addnew", parent) {
  auto* layout = new QVBoxLayout(fBody);
  auto* form = new QFormLayout;
  layout->addLayout(form);
  auto* ed_name = NewEdit("ed_name", fBody);
  auto* ck_legal = NewCheck("ck_legal", "Is the faction legal", fBody);
  auto* ck_police = NewCheck("ck_police", "Police Faction", fBody);
  auto* ck_passive = NewCheck("ck_passive", "Passive", fBody);
  lb_jobs = NewList("lb_jobs", true, fBody);
  auto* sp_aggr = new TSpinEdit("sp_aggr", 0, 100, 0, fBody);
  auto* sp_power = new TSpinEdit("sp_power", 0, 100, 0, fBody);
  auto* sp_money = new TSpinEdit("sp_money", 0, 5000000, 0, fBody);
  auto* sp_thugs = new TSpinEdit("sp_thugs", 0, 100, 0, fBody);
  cb_jbinvade = NewCombo("cb_jbinvade", fBody);
  auto* bt_color = NewButton("bt_color", "Color", fBody);
  Panel1 = new QFrame(fBody);
  // The name is set by hand because the hint table finds the panel through it.
  Panel1->setObjectName("Panel1");
  Panel1->setFixedSize(48, 24);
  // Without this a plain frame would not paint its background, and the palette color set by
  // SetColor would stay invisible.
  Panel1->setAutoFillBackground(true);
  cb_logo = NewCombo("cb_logo", fBody);
  img_logo = NewSpriteImage("img_logo", 32, fBody);
  cb_effect = NewCombo("cb_effect", fBody);
  cb_buildingtype = NewCombo("cb_buildingtype", fBody);
  lv_relation = new TReportList("lv_relation", {"Name", "Relation"}, fBody);
  cb_factionrel = NewCombo("cb_factionrel", fBody);
  sp_rel = new TSpinEdit("sp_rel", -100, 100, 0, fBody);
  auto* bt_addrel = NewButton("bt_addrel", "Add / Modify Relation", fBody);
  Memo1 = new QPlainTextEdit(fBody);
  Memo1->setObjectName("Memo1");
  Memo1->setReadOnly(true);
  Memo1->setFrameShape(QFrame::NoFrame);
  Memo1->setStyleSheet("background-color: rgb(243, 245, 211);");
  form->addRow("Name : ", ed_name);
  form->addRow(ck_legal);
  form->addRow(ck_police);
  form->addRow(ck_passive);
  form->addRow("Possible Jobs", lb_jobs);
  form->addRow("Aggressiveness", sp_aggr);
  form->addRow("Power Rating", sp_power);
  form->addRow("Initial Fundings", sp_money);
  form->addRow("Thug %", sp_thugs);
  form->addRow("Invader Class :", cb_jbinvade);
  form->addRow(bt_color, Panel1);
  form->addRow("Logo : ", cb_logo);
  form->addRow("", img_logo);
  form->addRow("Effect on Members", cb_effect);
  form->addRow("Template for HQ", cb_buildingtype);
  form->addRow("Initial Relations", lv_relation);
  form->addRow(cb_factionrel, sp_rel);
  form->addRow(bt_addrel);
  layout->addWidget(NewApplyButton("Button1", "Apply Changes", false));
  layout->addWidget(Memo1);
  // This has to come after Panel1 is created, because SetColor changes that panel's palette.
  SetColor(fColor);

  // The loop runs only after all controls exist, since findChild cannot find one that is created
  // later. The null test lets the table hold a name that has no control.
  for (const THint& hint : kHints)
    if (QWidget* control = findChild<QWidget*>(hint.control)) control->installEventFilter(this);
  lv_relation->AddMenuAction("Remove", true, [this] { lv_relation->RemoveRow(lv_relation->SelectedRow()); });
  connect(bt_addrel, &QPushButton::clicked, this, [this] { AddRelation(); });
  connect(bt_color, &QPushButton::clicked, this, [this] {
    const QColor chosen = QColorDialog::getColor(ToQColor(fColor), this);
    // Cancelling the dialog returns an invalid color, and the current one is then kept.
    if (chosen.isValid()) SetColor(FromQColor(chosen));
  });
  for (QComboBox* combo : {cb_logo, cb_buildingtype})
    connect(combo, &QComboBox::currentIndexChanged, this, [this] { PreviewLogo(); });

  fFields.Text("Name", ed_name);
  fFields.Text("ID", fShortName);
  fFields.Flag("Legal", ck_legal);
  fFields.Flag("Police", ck_police);
  // The "Passive" box edits the field IgnoreWarfare; the caption and the field name differ.
  fFields.Flag("IgnoreWarfare", ck_passive);
  fFields.Number("Aggression", sp_aggr);
  fFields.Number("PowerRating", sp_power);
  fFields.Number("Funds", sp_money);
  fFields.Number("ThugPercent", sp_thugs);
  fFields.Index("AttackJob", cb_jbinvade);
  fFields.Flags("Jobs", lb_jobs);
  // The HQ template, the effect and the logo are names that may be missing from their combos, so
  // they go through kept choices instead of fFields. The color and the relations are also handled
  // apart, in FactionToEditor and EditorToFaction.
  fKeptZone.Bind(cb_buildingtype);
  fKeptEffect.Bind(cb_effect);
  fKeptLogo.Bind(cb_logo);
}

// Defined in this file, where TFactionManager is a complete type, as its unique_ptr needs in order
// to delete it.
TFactionEditorForm::~TFactionEditorForm() = default;

void TFactionEditorForm::BuildFolders() {
  // Replacing the manager destroys the earlier one together with its factions, so newfaction,
  // which points into that list, must be cleared along with it.
  FactionManager = std::make_unique<TFactionManager>(nullptr);
  newfaction = nullptr;
  pgfx = SpriteFolder("items");
}

void TFactionEditorForm::hideEvent(QHideEvent* event) {
  QDialog::hideEvent(event);
  // A spontaneous hide comes from the window system, for example when the window is minimized, and
  // must not throw away the edit in progress. Only a hide made by the program itself releases the
  // factions. From then on the handlers see an empty FactionManager and return early.
  if (event->spontaneous()) return;
  newfaction = nullptr;
  FactionManager.reset();
}

// The mouse entering a control, or a spin edit gaining or losing the focus, shows its hint; the mouse leaving
// clears it.
bool TFactionEditorForm::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  // Focus changes count only for spin edits, although the filter sits on all the hinted controls.
  const bool focus = (type == QEvent::FocusIn || type == QEvent::FocusOut) && qobject_cast<TSpinEdit*>(watched);
  if (type == QEvent::Enter || type == QEvent::Leave || focus) {
    // The old hint is cleared for every handled event, and a new one is set unless the mouse is
    // leaving. Losing the focus therefore still shows the spin edit's hint.
    Memo1->clear();
    if (type != QEvent::Leave)
      for (const THint& hint : kHints)
        if (watched->objectName() == hint.control) Memo1->setPlainText(hint.text);
  }
  // The event is passed on to the base class rather than swallowed, so the control still reacts to
  // the mouse and the focus as usual.
  return TEditorFrame::eventFilter(watched, event);
}

void TFactionEditorForm::SetColor(uint32_t color) {
  // fColor holds the value that EditorToFaction saves; the panel only displays it. Setting both
  // here keeps them from drifting apart.
  fColor = color;
  QPalette palette = Panel1->palette();
  palette.setColor(QPalette::Window, ToQColor(color));
  Panel1->setPalette(palette);
}

void TFactionEditorForm::DoReload() {
  if (!FactionManager) return;
  // The pointer leads into FactionList, which is about to be loaded again, so it is dropped first.
  // Until a record is selected or added, DoApply then does nothing.
  newfaction = nullptr;
  ClearRecordEntries();
  cb_factionrel->clear();
  std::string error;
  // A load error is reported but does not end the reload: the factions that are in the list are
  // still shown and the combos are still filled.
  if (!FactionManager->LoadAllFactions(error)) Message(error);
  for (const std::string& outdated : FactionManager->Outdated) Message(outdated);
  // The record list and cb_factionrel are filled in the same pass and in FactionList's order.
  // DoSelect and AddRelation use the selected position directly as an index into it, so sorting or
  // skipping entries here would make them pick the wrong faction.
  for (const auto& faction : FactionManager->FactionList) {
    AddRecordEntry(faction->Name);
    cb_factionrel->addItem(ToQString(faction->Name));
  }
  cb_factionrel->setCurrentIndex(-1);
  FillList(lb_jobs, JobTexts());
  FillCombo(cb_jbinvade, JobTexts());
  FillCombo(cb_effect, WithFirst(std::string(kNone), ListIDs(DataFolder(kEffectFolder), true)));
  cb_effect->setCurrentIndex(0);
  FillCombo(cb_buildingtype, ListIDs(DataFolder(kBuildingDefFolder), true), true);
  std::error_code ec;
  // The sprite lines are read only if the folder has its load.kep; otherwise the logo list is left
  // empty. The error_code form of exists reports a file system problem as "not there" instead of
  // throwing.
  FillCombo(cb_logo, fs::exists(pgfx / "load.kep", ec) ? SpriteLines(pgfx) : std::vector<std::string>{});
}

void TFactionEditorForm::DoSelect() {
  const int index = SelectedRecord();
  // The position is checked against the manager as well as against -1, because it is used as an
  // index into FactionList just below.
  if (!FactionManager || index < 0 || index >= FactionManager->GetFactionCount()) return;
  newfaction = FactionManager->FactionList[static_cast<std::size_t>(index)].get();
  FactionToEditor(newfaction);
  // Called directly because the logo combo sends no change signal when the new faction uses the
  // same logo as the one shown before.
  PreviewLogo();
}

void TFactionEditorForm::FactionToEditor(const TLocalFaction* faction) {
  fFields.Show(*faction);
  // The first entry is selected before each kept choice is shown, so a name with no entry does not
  // leave the previous faction's choice in the combo.
  SelectFirst(cb_buildingtype);
  fKeptZone.Show(faction->ZoneID.str());
  SelectFirst(cb_effect);
  fKeptEffect.Show(faction->EffectName.str());
  fKeptLogo.Show(faction->Sprite.str());
  SetColor(faction->Color);
  lv_relation->ClearRows();
  // Free slots are skipped rather than ending the list, so gaps close up. Relations in slots 0 and
  // 2 become rows 0 and 1; on applying, they are written to slots 0 and 1, and slot 2 is reset.
  for (const TFactionRelation& relation : faction->Relations)
    if (relation.ID != kNone) lv_relation->AddRow({relation.ID, std::to_string(relation.Value)});
}

// Starts from the shown record, not a blank faction: Kamikazes, SpriteID and EffectID have no control and keep
// what the file held.
void TFactionEditorForm::EditorToFaction(TLocalFaction* faction) const {
  // Reads the faction that newfaction points at, so that pointer must not be null here; DoApply
  // checks it first. The parameter is output only, and its earlier contents are overwritten at the
  // end.
  const TLocalFaction& stored = *newfaction;
  TLocalFaction edited = fFields.Apply(stored);
  edited.Color = fColor;
  edited.ZoneID = fKeptZone.Apply(stored.ZoneID.str(), SelectedText(cb_buildingtype));
  edited.EffectName = fKeptEffect.Apply(stored.EffectName.str(), SelectedText(cb_effect));
  edited.Sprite = fKeptLogo.Apply(stored.Sprite.str(), SelectedText(cb_logo));
  for (std::size_t i = 0; i < kFactionRelationSlots; ++i) {
    const int row = static_cast<int>(i);
    if (row < lv_relation->RowCount())
      edited.Relations[i] = {lv_relation->Cell(row, 0), static_cast<int32_t>(lv_relation->Number(row, 1))};
    else if (edited.Relations[i].ID != kNone)  // a slot whose row was removed; a free slot stays as stored
      edited.Relations[i] = TFactionManager::NewBlankFaction().Relations[i];
  }
  *faction = edited;
}

void TFactionEditorForm::DoAddNew() {
  if (!FactionManager) return;
  const std::string id = ShortName();
  if (const std::string reason = UnsafeFileIDReason(id); !reason.empty()) {
    Message(reason);
    return;
  }
  std::error_code ec;
  // The ID becomes a file name, and "load" is refused because load.kep is the folder's index file.
  // An existing file is refused too, so adding cannot end up overwriting another faction.
  if (id == "load" || fs::exists(DataFolder(kFactionFolder) / (id + ".kep"), ec)) {
    Message(id + " already exists");
    return;
  }
  // A "generic-N" taken by a faction of the folder is skipped for the next number.
  TLocalFaction* faction = nullptr;
  // AddBlankFaction may give back null, so it is tried once more than there are factions: with
  // three factions, tries runs from 0 to 3, which makes four attempts. The bound keeps the loop
  // from running forever.
  for (int tries = 0; !faction && tries <= FactionManager->GetFactionCount(); ++tries)
    faction = FactionManager->AddBlankFaction();
  if (!faction) return;
  // The typed ID replaces the generated one. The faction exists only in memory at this point;
  // DoApply writes it to disk, and the reload that follows puts it in the record list.
  faction->ID = id;
  faction->Name = id;
  newfaction = faction;
  FactionToEditor(newfaction);
}

void TFactionEditorForm::AddRelation() {
  if (!FactionManager) return;
  const int index = cb_factionrel->currentIndex();
  if (index < 0 || index >= FactionManager->GetFactionCount()) return;
  // The combo shows names, but a relation is stored by ID, so the ID is looked up through the
  // shared position.
  const std::string id = FactionManager->FactionList[static_cast<std::size_t>(index)]->ID;
  // A full table refuses only a faction that has no row yet. The value of an existing relation can
  // still be changed, because that needs no further slot.
  if (lv_relation->FindCaption(id) < 0 && lv_relation->RowCount() >= static_cast<int>(kFactionRelationSlots)) {
    Message("A faction holds " + std::to_string(kFactionRelationSlots) +
            " relations at most: remove one before adding " + id + ".");
    return;
  }
  // The row is looked up by ID, so adding the same faction again replaces its value instead of
  // creating a second row.
  lv_relation->SetRow(lv_relation->RowFor(id), {id, std::to_string(sp_rel->Value())});
}

void TFactionEditorForm::DoApply() {
  if (!FactionManager || !newfaction) return;
  // The edits are collected in a separate copy, and newfaction receives them only after the file
  // is written. If the ID is refused or the write fails, the faction in memory stays as it was and
  // the controls keep what the user entered.
  TLocalFaction edited;
  EditorToFaction(&edited);
  const std::string id = edited.ID;
  // The ID is checked again here because the short name can be edited after a faction was added or
  // selected.
  if (const std::string reason = UnsafeFileIDReason(id); !reason.empty() || id == "load") {
    Message(reason.empty() ? "The ID load names the folder's index file." : reason);
    return;
  }
  if (!FactionManager->SaveFactionToDisk(&edited)) {
    Message("Could not write " + (DataFolder(kFactionFolder) / (id + ".kep")).string() + "; nothing was changed.");
    return;
  }
  *newfaction = edited;
  // The reload drops newfaction and rebuilds the list, so the position of the saved faction is not
  // known afterwards. It is found again by its name, which is the text the list shows, and the
  // first entry with that name is selected.
  const std::string name = edited.Name;
  DoReload();
  for (int i = 0; i < RecordCount(); ++i)
    if (RecordText(i) == name) {
      SelectRecord(i);
      DoSelect();
      break;
    }
}

void TFactionEditorForm::PreviewLogo() {
  ShowSelectedSprite(img_logo, pgfx, cb_logo);
}
