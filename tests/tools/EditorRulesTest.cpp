// The rules each editor adds to the frame: the defaults of Add New as the game reads them back, the ranges of
// its spin edits, and the furniture categories.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "content/DisplayTexts.h"
#include "content/RecordFiles.h"
#include "tools/EditorDriver.h"
#include "tools/editors/ItemEditors.h"
#include "tools/editors/TemplateEditors.h"
#include "platform/Bitmap32.h"
#include "tools/editors/WorldEditors.h"

namespace fs = std::filesystem;

namespace {

using TEditorRulesTest = TEditorTest;

// Add New of "fresh", then Apply: the file holds the editor's defaults.
TEST_F(TEditorRulesTest, AddNewDefaultsReachTheFile) {
  // The record types have nothing in common, so each case brings its own check, which loads the
  // file and compares the fields. A failed ASSERT leaves only that check, and the loop goes on to
  // the next editor.
  struct TCase {
    const char* kind;
    std::function<std::unique_ptr<QWidget>()> make;
    std::function<void(const fs::path& data)> check;
  };
  const TCase cases[] = {
      {"misc item", [] { return std::make_unique<TItemEditForm>(); },
       [](const fs::path& data) {
         TMiscItemDef i{};
         // The short name typed into the editor becomes the file name, here fresh.kep, while the
         // Name compared below is a field inside the file.
         ASSERT_TRUE(LoadMiscItemFromFile(data / "items/fresh.kep", i, {}));
         EXPECT_EQ(i.Name, "fresh");
         EXPECT_EQ(i.Description, "fresh");
         EXPECT_EQ(i.ItemType, mtFood);
         // -1 is the lowest value the durability spin edit accepts (its range is -1 to 1000), so
         // the default passes through the control on Apply without being raised.
         EXPECT_EQ(i.Durability, -1);
         EXPECT_EQ(i.Cost, 100);
         EXPECT_EQ(i.Weight, 1);
         EXPECT_TRUE(i.Legal && i.UseOnSelf && !i.UseOnTarget);
         EXPECT_EQ(i.Effects, "");
       }},
      {"effect", [] { return std::make_unique<TEffectEditForm>(); },
       [](const fs::path& data) {
         TItemEffect e{};
         ASSERT_TRUE(LoadEffectFromFile(data / "effects/fresh.kep", e, {}));
         EXPECT_EQ(e.Name, "fresh");
         EXPECT_EQ(e.Duration, 1);
         EXPECT_EQ(e.Probability, 100);
         EXPECT_EQ(e.Sprite, "none") << "no sprite of the list: kept as the new record holds it";
         for (const auto& slot : e.CancelEffects) EXPECT_EQ(slot, "none");
       }},
      {"armour", [] { return std::make_unique<TArmorEditForm>(); },
       [](const fs::path& data) {
         TArmor a{};
         ASSERT_TRUE(LoadArmorFromFile(data / "armor/fresh.kep", a, {}));
         EXPECT_EQ(a.Name, "fresh");
         EXPECT_EQ(a.Category, acCombat);
         EXPECT_EQ(a.Durability, 100);
         EXPECT_EQ(a.Weight, 10);
         EXPECT_EQ(a.Parts.bits, 0);
         EXPECT_TRUE(a.Legal);
       }},
      {"building", [] { return std::make_unique<TBuildingEditForm>(); },
       [](const fs::path& data) {
         TBuildingDef b{};
         ASSERT_TRUE(LoadBuildingDefFromFile(data / "buildings/fresh.kep", b, {}));
         EXPECT_EQ(b.Kind, ztHousing);
         EXPECT_EQ(b.Density0 + b.Density1 + b.Density2, 3);
         EXPECT_EQ(b.GoodValue, 1000);
         // The spin edits for both security values start at 0 in a new window, as the range test
         // below shows. The 50 therefore comes from the record that Add New makes and has to reach
         // the controls before Apply.
         EXPECT_EQ(b.SecDoors, 50);
         EXPECT_EQ(b.SecCont, 50);
         EXPECT_EQ(b.SignID, "none");
         EXPECT_EQ(b.WindowID, "none");
         EXPECT_EQ(b.WallID, "any");
         EXPECT_EQ(b.FloorID, "any");
         EXPECT_EQ(b.GroundLvl, "");
       }},
      {"dungeon", [] { return std::make_unique<TDungeonEditForm>(); },
       [](const fs::path& data) {
         TDungeonDef d{};
         ASSERT_TRUE(LoadDungeonDefFromFile(data / "dungeons/fresh.kep", d, {}));
         EXPECT_EQ(d.Name, "fresh");
         EXPECT_EQ(d.Description, "fresh");
         EXPECT_EQ(d.Sprite, "none") << "no control carries it: the new record's";
         EXPECT_EQ(d.SpriteID, -1);
         for (const auto& slot : d.LootTable) EXPECT_EQ(slot.ID, "none");
         for (const auto& slot : d.EnemyTable) EXPECT_EQ(slot.ID, "none");
       }},
      {"NPC template", [] { return std::make_unique<TNpcEditForm>(); },
       [](const fs::path& data) {
         TNPCDef n;
         std::string error;
         ASSERT_TRUE(LoadNpcDefFromFile(data / "npc/fresh.kep", n, error)) << error;
         EXPECT_EQ(n.Name, "fresh");
         EXPECT_EQ(n.Job, jtUnemployed);
         EXPECT_EQ(n.sex, 0);
         EXPECT_EQ(n.BodyType, "Human");
         EXPECT_EQ(n.FactionID, "civilian");
         // All five statistics start equal at 10, and the comparison covers the whole TStats value
         // at once.
         EXPECT_EQ(n.Statistics, (TStats{10, 10, 10, 10, 10}));
         EXPECT_TRUE(n.Sprites.empty() && n.Inventory.empty());
       }},
      {"zone", [] { return std::make_unique<TZoneEditForm>(); },
       [](const fs::path& data) {
         TZoneDef z;
         std::string error;
         ASSERT_TRUE(LoadZoneDefFromFile(data / "zones/fresh.kep", z, error)) << error;
         // For a zone the name and the ID part ways: the file is fresh.kep, but the name inside is
         // a fixed text. Furniture does the same with "New Furniture".
         EXPECT_EQ(z.Name, "New Zone");
         EXPECT_TRUE(z.Indoor);
         EXPECT_EQ(z.Kind, ztHousing);
         EXPECT_EQ(z.Sign, "");
       }},
      {"furniture", [] { return std::make_unique<TFurnitureForm>(); },
       [](const fs::path& data) {
         TFurniture f;
         std::string error;
         ASSERT_TRUE(LoadFurnitureFromFile(data / "furnitures/fresh.kep", f, error)) << error;
         EXPECT_EQ(f.Name, "New Furniture");
         EXPECT_EQ(f.MaxHealth, 100);
         EXPECT_EQ(f.Cover, 0);
         EXPECT_EQ(f.Category, atContainer) << "the category combo keeps its selection";
         EXPECT_EQ(f.DestSprite, "none");
       }},
  };
  // The order matters: the short name has to be in its field before Add New reads it, and the file
  // can be checked only after Apply has written it.
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.kind);
    messages.clear();
    std::unique_ptr<QWidget> window = c.make();
    Open(window.get());
    Type(window.get(), "ed_shortname", "fresh");
    Click(window.get(), "bt_addnew");
    // The dungeon editor's Apply button is named "Button2". The std::string makes this a
    // comparison of text, where two const char pointers would be compared by address.
    Click(window.get(), c.kind == std::string("dungeon") ? "Button2" : "bt_apply");
    c.check(folder.Path() / "data");
    // An editor that refused the name or failed to save would have left a message here, so an
    // empty list shows the whole run went through quietly.
    EXPECT_TRUE(messages.empty()) << messages.front();
  }
}

// The bounds the Parts give the spin edits an author types into, and their first values.
TEST_F(TEditorRulesTest, SpinEditsHaveTheirRanges) {
  struct TCase {
    std::function<std::unique_ptr<QWidget>()> make;
    const char* control;
    int minimum, maximum, value;
  };
  // Several rows share an editor, so the factories are named once here. Each row still gets a
  // window of its own, and no value set for one row can reach another.
  const auto effect = [] { return std::make_unique<TEffectEditForm>(); };
  const auto terrain = [] { return std::make_unique<TTerrainEditForm>(); };
  const auto building = [] { return std::make_unique<TBuildingEditForm>(); };
  const auto zone = [] { return std::make_unique<TZoneEditForm>(); };
  const auto item = [] { return std::make_unique<TItemEditForm>(); };
  const auto dungeon = [] { return std::make_unique<TDungeonEditForm>(); };
  const auto faction = [] { return std::make_unique<TFactionEditorForm>(); };
  // Columns are minimum, maximum and first value. The first value has to lie within the range:
  // "sp_npcmin" runs from 1 to 100 and so starts at 1, while "sp_dura" allows -1 and yet starts at
  // 1.
  const TCase cases[] = {
      {effect, "sp_damage", 0, 500, 0},          {effect, "sp_addict", 0, 100, 0},
      {effect, "sp_commrange", -10000, 10000, 0}, {effect, "sp_fatigue", -200, 200, 0},
      {effect, "sp_viewdist", -10, 10, 0},       {effect, "sp_accuracy", -100, 100, 0},
      {effect, "sp_dura", -1, 1000, 1},          {effect, "sp_prob", 0, 100, 100},
      {terrain, "sp_movcost", 0, 100, 1},        {terrain, "sp_soundlevel", 0, 100, 0},
      {terrain, "sp_hp", 0, 200, 0},             {building, "sp_dcenter", 0, 10, 0},
      {building, "sp_dinner", 0, 10, 0},         {building, "sp_douter", 0, 10, 0},
      {building, "sp_secdoor", 0, 200, 0},       {building, "sp_seccont", 0, 200, 0},
      {building, "sp_lootvalue", 0, 10000, 0},   {zone, "sp_min", 0, 50, 0},
      {zone, "sp_max", 0, 50, 0},                {item, "sp_dura", -1, 1000, 1},
      {item, "sp_cost", 0, 1000000, 0},          {item, "sp_weight", 0, 1000, 0},
      {dungeon, "sp_npcmin", 1, 100, 1},         {dungeon, "sp_npclevel", 0, 100, 0},
      {dungeon, "sp_npcmax", 1, 100, 1},         {dungeon, "sp_lootmin", 1, 1000000, 1},
      {dungeon, "sp_lootmax", 1, 1000000, 1},    {dungeon, "sp_lootlevel", 0, 1000000, 0},
      {faction, "sp_rel", -100, 100, 0},         {faction, "sp_money", 0, 5000000, 0},
  };
  // The window is made but not opened and no record is chosen, so these are the values the
  // controls have from construction, before a record can change a value or widen a range.
  for (const TCase& c : cases) {
    std::unique_ptr<QWidget> window = c.make();
    // The lookup goes by type and object name together, and a control that is missing ends the
    // test here before the pointer is used.
    auto* spin = Find<TSpinEdit>(window.get(), c.control);
    ASSERT_TRUE(spin) << c.control;
    EXPECT_EQ(spin->minimum(), c.minimum) << c.control;
    EXPECT_EQ(spin->maximum(), c.maximum) << c.control;
    EXPECT_EQ(spin->Value(), c.value) << c.control;
  }
}

TEST_F(TEditorRulesTest, FurnitureCategoriesChooseTheirSubKindsAndFilter) {
  TFurnitureForm window;
  Open(&window);
  Choose(&window, "list_furniture", "Barrel");
  TFurniture shipped;
  std::string error;
  ASSERT_TRUE(LoadFurnitureFromFile(Data("furnitures/Barrel.kep"), shipped, error)) << error;
  EXPECT_EQ(Find<QLineEdit>(&window, "ed_shortname")->text(), QString("Barrel")) << "the loaded template's name";

  auto* sub = Find<QComboBox>(&window, "cb_subcat");
  auto* filter = Find<QComboBox>(&window, "cb_genstore");
  // Three controls depend on one another: the category fills and enables the sub-kind combo, and
  // the sub-kind decides whether the filter combo is enabled. Choosing "Shop" alone leaves the
  // filter disabled, because its sub-kind starts at "None (don't use)".
  Choose(&window, "cb_category", "Shop");
  EXPECT_TRUE(sub->isEnabled());
  EXPECT_EQ(sub->currentText(), QString("None (don't use)"));
  EXPECT_FALSE(filter->isEnabled());
  // This sub-kind brings the filter into play, and it starts at "All" until another entry is
  // picked.
  Choose(&window, "cb_subcat", "Misc Store");
  EXPECT_TRUE(filter->isEnabled());
  EXPECT_EQ(filter->currentText(), QString("All"));
  Choose(&window, "cb_genstore", "Tech");
  Click(&window, "bt_apply");
  TFurniture read;
  ASSERT_TRUE(LoadFurnitureFromFile(Data("furnitures/Barrel.kep"), read, error)) << error;
  // The three combos end up in three separate fields of the record: category, shop kind and item
  // filter.
  EXPECT_EQ(read.Category, atShop);
  EXPECT_EQ(read.SubCatShop, shMisc);
  EXPECT_EQ(read.subCatShop2, mtTech);

  // The file now holds the filter mtTech from the Apply above. Moving to a work item must not
  // carry it along, so the next Apply has to put it back to mtAll.
  Choose(&window, "cb_category", "Work Item");
  Choose(&window, "cb_subcat", "Laboratory");
  EXPECT_FALSE(filter->isEnabled());
  Click(&window, "bt_apply");
  ASSERT_TRUE(LoadFurnitureFromFile(Data("furnitures/Barrel.kep"), read, error)) << error;
  EXPECT_EQ(read.SubCatWork, wiLab);
  EXPECT_EQ(read.subCatShop2, mtAll) << "a laboratory has no filter";

  // A bed has no sub-kinds, so the combo is disabled and shows a placeholder, with no entry left
  // over from the laboratory.
  Choose(&window, "cb_category", "Bed");
  EXPECT_FALSE(sub->isEnabled());
  EXPECT_EQ(sub->currentText(), QString("N/A"));
}

TEST_F(TEditorRulesTest, FactionColourFromTheDialogIsStoredAsBlueGreenRed) {
  // Red is the lowest byte and blue the highest of the three: red 0x12, green 0x34 and blue 0x56
  // give 0x56 * 65536 + 0x34 * 256 + 0x12 = 0x00563412.
  EXPECT_EQ(FromQColor(QColor(0x12, 0x34, 0x56)), 0x00563412u);
  // There and back again gives the same number, including the zero top byte. A swap made in only
  // one of the two directions would turn 0x00ABCDEF into 0x00EFCDAB.
  EXPECT_EQ(FromQColor(ToQColor(0x00ABCDEF)), 0x00ABCDEFu);
}

// The entry each list or combo holds after Reload, also after a record was shown.
TEST_F(TEditorRulesTest, ReloadLeavesItsSelections) {
  struct TCase {
    const char* kind;
    std::function<std::unique_ptr<QWidget>()> make;
    const char* list;
    const char* record;  // shown before the Reload
    const char* reload;
    std::vector<std::pair<const char*, int>> selected;  // combo, entry
  };
  // An entry of -1 means the combo shows nothing. The weapon's Reload button is named "Button4",
  // the others' "bt_reload".
  const TCase cases[] = {
      {"weapon", [] { return std::make_unique<TWeaponEditForm>(); }, "list_weapon", "shotgun", "Button4",
       {{"cb_damagetype", 0}, {"cb_weapstrength", 0}, {"cb_ammotype", -1}, {"cb_effect", 0}}},
      {"armour", [] { return std::make_unique<TArmorEditForm>(); }, "list_armor", "policearmor", "bt_reload",
       {{"cb_cat", acCombat}, {"cb_effect", 0}}},
      {"misc item", [] { return std::make_unique<TItemEditForm>(); }, "list_items", "apple", "bt_reload",
       {{"cb_effect", 0}}},
      {"effect", [] { return std::make_unique<TEffectEditForm>(); }, "list_effect", "smoke.100", "bt_reload",
       {{"cb_dtype", 0}, {"cb_antieffect", -1}}},
      {"terrain", [] { return std::make_unique<TTerrainEditForm>(); }, "list_tiles", "WallBrick", "bt_reload",
       {{"cb_type", -1}, {"cb_strength", 0}}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.kind);
    std::unique_ptr<QWidget> window = c.make();
    Open(window.get());
    // The first showing must give the same selections as a later Reload, so the same table is
    // checked twice.
    for (const auto& [combo, entry] : c.selected)
      EXPECT_EQ(Find<QComboBox>(window.get(), combo)->currentIndex(), entry) << combo << " when shown";
    // Showing a record lets it set the combos, so the Reload below starts from a used window and
    // not from a fresh one.
    Choose(window.get(), c.list, c.record);
    for (const auto& [combo, entry] : c.selected) {
      auto* box = Find<QComboBox>(window.get(), combo);
      // An expected entry of 1 is moved to 2 and any other to 1, so "cb_ammotype", expected at -1,
      // stands at 1 before the Reload. Entries 1 and 2 both exist only when the combo has more
      // than two; a shorter one stays as the record left it.
      if (box->count() > 2) box->setCurrentIndex(entry == 1 ? 2 : 1);  // anything but the entry Reload chooses
    }
    Click(window.get(), c.reload);
    for (const auto& [combo, entry] : c.selected)
      EXPECT_EQ(Find<QComboBox>(window.get(), combo)->currentIndex(), entry) << combo << " after Reload";
  }
}

// A record whose sprite names no entry of the list: the weapon, armour and terrain sprite combos keep the
// entry shown before, the misc item and effect sprite lists and the damaged and destroyed combos show none;
// Apply, the control untouched, keeps the sprite the file names.
TEST_F(TEditorRulesTest, SpriteOfNoEntryKeepsOrClearsTheShownEntryAndIsKept) {
  // The odd record is listed right after the known one, so choosing it by the keys shows nothing between.
  const auto odd = [](auto record, auto save, auto edit, const std::string& name) {
    // The record is a copy, so the edit touches only what is saved under the new name. The record
    // the caller loaded stays as it was.
    edit(record);
    ASSERT_TRUE(save(record, name));
  };
  struct TCase {
    const char* kind;
    std::function<std::unique_ptr<QWidget>()> make;
    const char* list;
    const char* known;  // a record whose sprite the list holds
    const char* control;
    // True when the control goes on showing the previous record's entry, false when it goes blank.
    bool keeps;
    const char* apply;
    std::function<void(const fs::path& data, const std::string& name)> writeOdd;  // its sprites "nosuch"
    std::function<std::string(const fs::path& data, const std::string& name)> readOdd;
  };
  const auto weapon = [] { return std::make_unique<TWeaponEditForm>(); };
  const auto terrain = [] { return std::make_unique<TTerrainEditForm>(); };
  // All three sprites of the tile are replaced at once, so this one writer serves the three
  // terrain rows, and each row reads back just the field its control stands for.
  const auto writeTile = [odd](const fs::path& data, const std::string& name) {
    TNodeData n{};
    ASSERT_TRUE(LoadNodeFromFile(data / "tileset/FloorCarpet.kep", n, {}));
    // The cast names one exact signature of the save function. The parameter of `odd` is auto, and
    // the type of an overloaded function name cannot be deduced from the name alone.
    odd(n, static_cast<bool (*)(const TNodeData&, std::string_view)>(SaveNodeToFile), [](TNodeData& r) {
      r.Sprite = r.SpriteDam = r.SpriteDes = "nosuch";
    }, name);
  };
  const auto readTile = [](const fs::path& data, const std::string& name) {
    // EXPECT is used in the readers because they return a value, and ASSERT compiles only in
    // functions that return void.
    TNodeData n{};
    EXPECT_TRUE(LoadNodeFromFile(data / "tileset" / (name + ".kep"), n, {}));
    return n;
  };
  const TCase cases[] = {
      {"weapon", weapon, "list_weapon", "knife", "cb_sprite", true, "Button3",
       [odd](const fs::path& data, const std::string& name) {
         TWeapon w{};
         ASSERT_TRUE(LoadWeaponFromFile(data / "weapon/knife.kep", w, {}));
         odd(w, static_cast<bool (*)(const TWeapon&, std::string_view)>(SaveWeaponToFile),
             [](TWeapon& r) { r.Sprite = "nosuch"; }, name);
       },
       [](const fs::path& data, const std::string& name) {
         TWeapon w{};
         EXPECT_TRUE(LoadWeaponFromFile(data / "weapon" / (name + ".kep"), w, {}));
         return w.Sprite.str();
       }},
      {"armour", [] { return std::make_unique<TArmorEditForm>(); }, "list_armor", "kevlarvest", "cb_sprite", true,
       "bt_apply",
       [odd](const fs::path& data, const std::string& name) {
         TArmor a{};
         ASSERT_TRUE(LoadArmorFromFile(data / "armor/kevlarvest.kep", a, {}));
         odd(a, static_cast<bool (*)(const TArmor&, std::string_view)>(SaveArmorToFile),
             [](TArmor& r) { r.Sprite = "nosuch"; }, name);
       },
       [](const fs::path& data, const std::string& name) {
         TArmor a{};
         EXPECT_TRUE(LoadArmorFromFile(data / "armor" / (name + ".kep"), a, {}));
         return a.Sprite.str();
       }},
      {"misc item", [] { return std::make_unique<TItemEditForm>(); }, "list_items", "apple", "list_sprite", false,
       "bt_apply",
       [odd](const fs::path& data, const std::string& name) {
         TMiscItemDef i{};
         ASSERT_TRUE(LoadMiscItemFromFile(data / "items/apple.kep", i, {}));
         odd(i, static_cast<bool (*)(const TMiscItemDef&, std::string_view)>(SaveMiscItemToFile),
             [](TMiscItemDef& r) { r.Sprite = "nosuch"; }, name);
       },
       [](const fs::path& data, const std::string& name) {
         TMiscItemDef i{};
         EXPECT_TRUE(LoadMiscItemFromFile(data / "items" / (name + ".kep"), i, {}));
         return i.Sprite.str();
       }},
      {"effect", [] { return std::make_unique<TEffectEditForm>(); }, "list_effect", "infection", "cb_sprite", false,
       "bt_apply",
       [odd](const fs::path& data, const std::string& name) {
         TItemEffect e{};
         ASSERT_TRUE(LoadEffectFromFile(data / "effects/infection.kep", e, {}));
         odd(e, static_cast<bool (*)(const TItemEffect&, std::string_view)>(SaveEffectToFile),
             [](TItemEffect& r) { r.Sprite = "nosuch"; }, name);
       },
       [](const fs::path& data, const std::string& name) {
         TItemEffect e{};
         EXPECT_TRUE(LoadEffectFromFile(data / "effects" / (name + ".kep"), e, {}));
         return e.Sprite.str();
       }},
      {"terrain sprite", terrain, "list_tiles", "FloorCarpet", "cb_sprite", true, "Button1", writeTile,
       [readTile](const fs::path& data, const std::string& name) { return readTile(data, name).Sprite.str(); }},
      {"terrain damaged", terrain, "list_tiles", "FloorCarpet", "cb_damaged", false, "Button1", writeTile,
       [readTile](const fs::path& data, const std::string& name) { return readTile(data, name).SpriteDam.str(); }},
      {"terrain destroyed", terrain, "list_tiles", "FloorCarpet", "cb_destroyed", false, "Button1", writeTile,
       [readTile](const fs::path& data, const std::string& name) { return readTile(data, name).SpriteDes.str(); }},
  };
  // The control may be a combo or a list: the misc item editor has "list_sprite", the others a
  // combo. findChild gives null when no combo bears the name, and then the list is looked up.
  const auto shown = [](QWidget* window, const char* name) {
    if (auto* combo = window->findChild<QComboBox*>(name)) return SelectedText(combo);
    return SelectedText(Find<QListWidget>(window, name));
  };
  const fs::path data = folder.Path() / "data";
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.kind);
    const std::string name = std::string(c.known) + "odd";
    // The odd record has to be on disk before the window opens, since the editor reads its folder
    // at that point.
    c.writeOdd(data, name);
    std::unique_ptr<QWidget> window = c.make();
    Open(window.get());
    // The known record puts an entry into the control first. Without it, "keeps the entry" and
    // "shows none" could not be told apart, as both would leave the control empty.
    Choose(window.get(), c.list, c.known);
    const std::string before = shown(window.get(), c.control);
    ASSERT_FALSE(before.empty()) << "the known record's sprite is listed";
    Choose(window.get(), c.list, name);
    EXPECT_EQ(shown(window.get(), c.control), c.keeps ? before : std::string());
    // What is shown and what is stored differ at this moment: a weapon's combo still names the
    // knife's sprite while the record says "nosuch". Apply has to write the record's sprite, not
    // the text on show.
    Click(window.get(), c.apply);
    EXPECT_EQ(c.readOdd(data, name), "nosuch");
    // The last entry is taken because it needs no knowledge of the sprite names and exists in any
    // list that is not empty.
    const std::string chosen = Entries(window.get(), c.control).back();
    Choose(window.get(), c.control, chosen);
    Click(window.get(), c.apply);
    EXPECT_EQ(c.readOdd(data, name), chosen) << "an entry the author chooses is written";
  }
}

// A number no entry stands for and a value past a spin edit's range are shown and kept; the spin edit takes its
// design range again for the next record within it.
TEST_F(TEditorRulesTest, TerrainKindOfNoEntryAndHitpointsPastTheRangeAreKept) {
  TNodeData node{};
  ASSERT_TRUE(LoadNodeFromFile(Data("tileset/Void.kep"), node, {}));
  node.Health = 32767;  // the field's greatest
  // The cast makes a kind outside the combo's entries. It has to come back from the file as the
  // plain number 200.
  node.Terrain = static_cast<TNodeType>(200);
  // Saved before the window is made, so that the first reading of the folder already lists it.
  ASSERT_TRUE(SaveNodeToFile(node, "Voidodd"));
  TTerrainEditForm window;
  Open(&window);
  ClickRow(&window, "list_tiles", "Voidodd");
  auto* hp = Find<TSpinEdit>(&window, "sp_hp");
  // The design range ends at 200, so the spin edit has to widen for this record. Held to its range
  // it would show 200, and Apply would then write that over 32767.
  EXPECT_EQ(hp->Value(), 32767);
  EXPECT_EQ(Find<QComboBox>(&window, "cb_type")->currentIndex(), -1);
  Click(&window, "Button1");
  TNodeData read{};
  ASSERT_TRUE(LoadNodeFromFile(Data("tileset/Voidodd.kep"), read, {}));
  EXPECT_EQ(read.Health, 32767);
  EXPECT_EQ(read.Terrain, 200);
  // 1200 is also past the design maximum of 200, but the range widened for this record still lets
  // it be typed and written.
  TypeNumber(&window, "sp_hp", "1200");
  Choose(&window, "cb_type", NodeTypeToString(ntWater));
  Click(&window, "Button1");
  ASSERT_TRUE(LoadNodeFromFile(Data("tileset/Voidodd.kep"), read, {}));
  EXPECT_EQ(read.Health, 1200);
  EXPECT_EQ(read.Terrain, ntWater);

  // This tile's hitpoints lie within the design range, so the widening made for the record before
  // must be gone.
  ClickRow(&window, "list_tiles", "FloorCarpet");
  EXPECT_EQ(hp->minimum(), 0);
  EXPECT_EQ(hp->maximum(), 200);
}

// A misc item of any type shows no main type and, none chosen, is written as -1 again; one chosen is written.
// A durability below the spin edit's range is kept as well.
TEST_F(TEditorRulesTest, MiscItemOfAnyTypeKeepsMinusOne) {
  TMiscItemDef item{};
  ASSERT_TRUE(LoadMiscItemFromFile(Data("items/apple.kep"), item, {}));
  item.ItemType = mtAll;
  item.Durability = -5;  // below the spin edit's -1: shown and kept
  ASSERT_TRUE(SaveMiscItemToFile(item, "anything"));
  TItemEditForm window;
  Open(&window);
  // Apple is shown first, so that an entry it leaves behind in the category combo would be noticed
  // when the next record should show none.
  Choose(&window, "list_items", "apple");
  Choose(&window, "list_items", "anything");
  EXPECT_EQ(Find<QComboBox>(&window, "cb_category")->currentIndex(), -1);
  Click(&window, "bt_apply");
  TMiscItemDef read{};
  ASSERT_TRUE(LoadMiscItemFromFile(Data("items/anything.kep"), read, {}));
  EXPECT_EQ(read.ItemType, mtAll);
  // Held to the spin edit's minimum, -5 would have come back as -1.
  EXPECT_EQ(read.Durability, -5);
  // Once an entry is chosen, it takes the place of the stored mtAll at the next Apply.
  Choose(&window, "cb_category", "Tech");
  Click(&window, "bt_apply");
  ASSERT_TRUE(LoadMiscItemFromFile(Data("items/anything.kep"), read, {}));
  EXPECT_EQ(read.ItemType, mtTech);
}

// Apply reloads the effects and shows the applied one as read back; an ID changed in the short-name field names
// no entry, so none is selected after.
TEST_F(TEditorRulesTest, EffectApplyReloadsAndSelectsTheAppliedEffectAgain) {
  TEffectEditForm window;
  Open(&window);
  Choose(&window, "list_effect", "infection");
  TItemEffect late{};
  late.Name = "Late";
  for (auto& slot : late.CancelEffects) slot = "none";
  // The window is already open and has read its folder, so this effect can turn up in the list
  // only if Apply reads the folder again.
  ASSERT_TRUE(SaveEffectToFile(late, "zzlate"));  // written behind the editor's back
  // The name is longer than the file can hold. Of the 300 characters 255 remain, so finding 255 in
  // the field afterwards shows that the text came from the file and not from what was typed.
  Type(&window, "ed_name", std::string(300, 'x'));
  Click(&window, "bt_apply");
  EXPECT_EQ(Entries(&window, "list_effect"), ListIDs(Data("effects"), true)) << "the list was read again";
  // An index of -1 would mean no selection, so the test stops here before the index is used to ask
  // for the record's text.
  ASSERT_GE(window.SelectedRecord(), 0);
  EXPECT_EQ(window.RecordText(window.SelectedRecord()), "infection");
  EXPECT_EQ(Find<QLineEdit>(&window, "ed_name")->text(), QString(255, 'x')) << "as the file holds it";
  EXPECT_EQ(Find<QComboBox>(&window, "cb_antieffect")->currentIndex(), -1);
  // The combo of effects to cancel is refilled along with the list. "zzlate" sorts last, so it
  // stands at the count less one, which also shows that the combo has one entry per effect in the
  // same order.
  EXPECT_EQ(FindText(Find<QComboBox>(&window, "cb_antieffect"), "zzlate"), window.RecordCount() - 1);

  // The save goes to the entry selected in the list, infection.kep. Only the search for the
  // applied effect afterwards uses the changed ID, and as no entry is called "renamed" the
  // selection ends at -1.
  Type(&window, "ed_shortname", "renamed");
  Click(&window, "bt_apply");
  EXPECT_EQ(window.SelectedRecord(), -1);
  TItemEffect read{};
  ASSERT_TRUE(LoadEffectFromFile(Data("effects/infection.kep"), read, {}));
  EXPECT_FALSE(fs::exists(Data("effects/renamed.kep"))) << "the file is the list entry's";
}

}  // namespace
