// The rules each editor adds to the frame: the defaults of Add New as the game reads them back, the ranges of
// its spin edits, and the furniture categories.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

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
  struct TCase {
    const char* kind;
    std::function<std::unique_ptr<QWidget>()> make;
    std::function<void(const fs::path& data)> check;
  };
  const TCase cases[] = {
      {"misc item", [] { return std::make_unique<TItemEditForm>(); },
       [](const fs::path& data) {
         TMiscItemDef i{};
         ASSERT_TRUE(LoadMiscItemFromFile(data / "items/fresh.kep", i, {}));
         EXPECT_EQ(i.Name, "fresh");
         EXPECT_EQ(i.Description, "fresh");
         EXPECT_EQ(i.ItemType, mtFood);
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
         EXPECT_EQ(n.Statistics, (TStats{10, 10, 10, 10, 10}));
         EXPECT_TRUE(n.Sprites.empty() && n.Inventory.empty());
       }},
      {"zone", [] { return std::make_unique<TZoneEditForm>(); },
       [](const fs::path& data) {
         TZoneDef z;
         std::string error;
         ASSERT_TRUE(LoadZoneDefFromFile(data / "zones/fresh.kep", z, error)) << error;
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
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.kind);
    messages.clear();
    std::unique_ptr<QWidget> window = c.make();
    Open(window.get());
    Type(window.get(), "ed_shortname", "fresh");
    Click(window.get(), "bt_addnew");
    Click(window.get(), c.kind == std::string("dungeon") ? "Button2" : "bt_apply");
    c.check(folder.Path() / "data");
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
  const auto effect = [] { return std::make_unique<TEffectEditForm>(); };
  const auto terrain = [] { return std::make_unique<TTerrainEditForm>(); };
  const auto building = [] { return std::make_unique<TBuildingEditForm>(); };
  const auto zone = [] { return std::make_unique<TZoneEditForm>(); };
  const auto item = [] { return std::make_unique<TItemEditForm>(); };
  const auto dungeon = [] { return std::make_unique<TDungeonEditForm>(); };
  const auto faction = [] { return std::make_unique<TFactionEditorForm>(); };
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
  for (const TCase& c : cases) {
    std::unique_ptr<QWidget> window = c.make();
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
  Choose(&window, "cb_category", "Shop");
  EXPECT_TRUE(sub->isEnabled());
  EXPECT_EQ(sub->currentText(), QString("None (don't use)"));
  EXPECT_FALSE(filter->isEnabled());
  Choose(&window, "cb_subcat", "Misc Store");
  EXPECT_TRUE(filter->isEnabled());
  EXPECT_EQ(filter->currentText(), QString("All"));
  Choose(&window, "cb_genstore", "Tech");
  Click(&window, "bt_apply");
  TFurniture read;
  ASSERT_TRUE(LoadFurnitureFromFile(Data("furnitures/Barrel.kep"), read, error)) << error;
  EXPECT_EQ(read.Category, atShop);
  EXPECT_EQ(read.SubCatShop, shMisc);
  EXPECT_EQ(read.subCatShop2, mtTech);

  Choose(&window, "cb_category", "Work Item");
  Choose(&window, "cb_subcat", "Laboratory");
  EXPECT_FALSE(filter->isEnabled());
  Click(&window, "bt_apply");
  ASSERT_TRUE(LoadFurnitureFromFile(Data("furnitures/Barrel.kep"), read, error)) << error;
  EXPECT_EQ(read.SubCatWork, wiLab);
  EXPECT_EQ(read.subCatShop2, mtAll) << "a laboratory has no filter";

  Choose(&window, "cb_category", "Bed");
  EXPECT_FALSE(sub->isEnabled());
  EXPECT_EQ(sub->currentText(), QString("N/A"));
}

TEST_F(TEditorRulesTest, FactionColourFromTheDialogIsStoredAsBlueGreenRed) {
  EXPECT_EQ(FromQColor(QColor(0x12, 0x34, 0x56)), 0x00563412u);
  EXPECT_EQ(FromQColor(ToQColor(0x00ABCDEF)), 0x00ABCDEFu);
}

}  // namespace
