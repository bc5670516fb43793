// Every editor of a raw record kind: a record on disk, chosen and applied through the window unchanged, reads
// back through the game's reader field for field, except the fields the editor's rules rewrite.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "content/RecordFiles.h"
#include "tools/EditorDriver.h"
#include "tools/editors/ItemEditors.h"
#include "tools/editors/WorldEditors.h"
#include "world/factions/FactionFiles.h"
#include "world/factions/Factions.h"

namespace fs = std::filesystem;

namespace {

using TRoundTripTest = TEditorTest;

// One editor's case: the sample sets every field a control carries to a value other than its default.
struct TCase {
  std::string kind;
  std::function<void(TRoundTripTest&)> run;
};

template <typename R>
using TSave = std::function<bool(const R&)>;
template <typename R>
using TLoad = std::function<bool(const fs::path&, R&)>;

template <typename R>
TLoad<R> Reader(bool (*load)(const fs::path&, R&, const TMessageCallback&)) {
  return [load](const fs::path& path, R& record) { return load(path, record, {}); };
}
template <typename R>
TSave<R> Writer(bool (*save)(const R&, std::string_view)) {
  return [save](const R& record) { return save(record, "sample"); };
}

// `entry` is the record list's text for the sample.
template <typename R, typename W>
TCase Case(std::string kind, const char* listName, const char* applyName, R sample, std::function<void(R&)> applied,
           TSave<R> save, TLoad<R> load, std::string_view folder, std::string entry = "sample") {
  return {kind, [=](TRoundTripTest& test) {
            ASSERT_TRUE(save(sample));
            W window;
            TEditorTest::Open(&window);
            TEditorTest::Choose(&window, listName, entry);
            TEditorTest::Click(&window, applyName);
            R read{};
            ASSERT_TRUE(load(ProgramFolder() / folder / "sample.kep", read));
            R expected = sample;
            applied(expected);
            ExpectSameFields(expected, read, kind);
            EXPECT_TRUE(test.messages.empty()) << test.messages.front();
          }};
}

TWeapon SampleWeapon() {
  TWeapon w{};
  w.Name = "Sample gun";
  w.NameID = "stored-id";
  w.Description = "A gun for the test";
  w.Damage = 321;
  w.DamageLoss = 7;
  w.Range = 12;
  w.Accuracy = 80;
  w.AccuracyLoss = 3;
  w.SplashDamage = true;
  w.SplashDist = 2;
  w.SplashRatio = 50;
  w.IgnoreArmor = true;
  w.Unique = true;
  w.UsesAmmo = true;
  w.Magazine = 30;
  w.TwoHanded = true;
  w.AmmoType = amRifle;
  w.BurstShot = true;
  w.AimShot = true;
  w.SimpleShot = false;
  w.price = 1234;
  w.Sprite = "shotgun";
  w.SpriteID = 5;
  w.Sound = "bang";
  w.SoundID = 3;
  w.FX = "flash";
  w.FXID = 4;
  w.EffectList = {"infection", "eat.meal", "none", "none", "none"};
  w.Innate = true;
  w.Legal = false;
  w.DamageType = dtFire;
  w.Weight = 25;
  w.PiercingStrengh = msSolid;
  return w;
}

TArmor SampleArmor() {
  TArmor a{};
  a.Name = "Sample vest";
  a.NameID = "sample";  // shown in the short-name field and written back from it
  a.Desc = "Worn in the test";
  a.Category = acPolice;
  a.Durability = 77;
  a.Parts.Include(bpHead);
  a.Parts.Include(bpLeg);
  a.price = 55;
  a.Sprite = "pistol";
  a.SpriteID = 9;
  a.Innate = true;
  a.Legal = false;
  a.Soaks = {1, -2, 3, 4, 50, 6, 70, 8};
  a.Effects = "older";
  a.EffectList = {"armor.heavy", "none", "none", "none", "none"};
  a.Weight = 250;
  return a;
}

TMiscItemDef SampleItem() {
  TMiscItemDef i{};
  i.Name = "Sample pill";
  i.ID = "sample";
  i.Description = "Taken in the test";
  i.ItemType = mtTech;
  i.EffectTypes = {false, true, false, true, false, false, false, false, true};
  i.Effects = "older";
  i.EffectList = {"drug.rush", "eat.snack", "none", "none", "none"};
  i.Durability = 42;
  i.Legal = false;
  i.Cost = 500;
  i.UseOnSelf = false;
  i.UseOnTarget = true;
  i.Sprite = "shotgun";
  i.SpriteID = 3;
  i.Weight = 7;
  return i;
}

TItemEffect SampleEffect() {
  TItemEffect e{};
  e.Name = "Sample effect";
  e.ID = "sample";
  e.AlterSkills = true;
  e.SkillModifier = {1, 2, 3, 4, 5, 6, 7, -8};
  e.AlterStats = true;
  e.StatsModifier = {-1, 2, -3, 4, -5};
  e.AlterNeeds = true;
  e.NeedsModifier = {10, -20, 30, -40, 50, -60};
  e.Addictive = true;
  e.AddictStrength = 40;
  e.TileEffect = true;
  e.Infection = true;
  e.AlertModifier = -500;
  e.FatigueModifier = 150;
  e.Duration = 12;
  e.Probability = 75;
  for (auto& slot : e.CancelEffects) slot = "none";
  e.CancelEffects[0] = "infection";
  e.CancelEffects[1] = "sample";
  e.Sprite = "blood1";
  e.SpriteID = 2;
  e.AccuracyChange = -20;
  e.ViewModifier = 3;
  e.Damage = 250;
  e.DamageType = dtChemical;
  return e;
}

TNodeData SampleNode() {
  TNodeData n{};
  n.Name = "Sample tile";
  n.ID = "sample";
  n.Block = true;
  n.BlockView = true;
  n.Indoor = true;
  n.CanBurn = true;
  n.Health = 150;
  n.Destroyable = true;
  n.Weight = 7;
  n.Sound = 30;
  n.Terrain = ntGrass;
  n.Sprite = "floor";
  n.SpriteID = 4;
  n.SpriteDam = "wall";
  n.SpriteDamID = 5;
  n.SpriteDes = "void";
  n.SpriteDesID = 6;
  n.Strength = msSolid;
  return n;
}

TBuildingDef SampleBuilding() {
  TBuildingDef b{};
  b.Name = "Sample block";
  b.NameID = "sample";
  b.Desc = "Built in the test";
  b.Kind = ztFoodShop;
  b.Size = bsLarge;
  b.Density0 = 3;
  b.Density1 = 4;
  b.Density2 = 5;
  b.GoodValue = 5000;
  b.SecDoors = 120;
  b.SecCont = 80;
  b.SignID = "Barrel";
  b.WallID = "Grass";
  b.FloorID = "FloorWood";
  b.WindowID = "BarredWindow";
  b.DoorID = "somedoor";
  b.Outside = true;
  b.GroundLvl = "Bank";
  for (auto& level : b.Levels) level = "none";
  b.Levels[0] = "Apartment";
  b.Levels[1] = "Bar";
  b.Levels[2] = "Apartment";
  return b;
}

TDungeonDef SampleDungeon() {
  TDungeonDef d{};
  d.NameID = "sample";
  d.Name = "Sample lair";
  d.Description = "Dug in the test";
  d.Sprite = "lair";
  d.SpriteID = 8;
  d.BuildingID = "Bank";
  d.LockLevel = 4;
  for (auto& slot : d.LootTable) slot.ID = "none";
  for (auto& slot : d.EnemyTable) slot.ID = "none";
  d.LootTable[0] = {itWeapon, "knife", 1, 3, 0};
  d.LootTable[1] = {itMiscItem, "apple", 2, 9, 1};
  d.EnemyTable[0] = {itNone, "Bruiser", 3, 5, 1};
  d.EnemyTable[1] = {itArmor, "Clerk", 1, 1, 0};
  d.LevelCount = 3;
  d.GenericLoot = true;
  return d;
}

TLocalFaction SampleFaction() {
  TLocalFaction f = TFactionManager::NewBlankFaction();
  f.Name = "Sample Faction";
  f.ID = "sample";
  f.Color = 0x00123456;
  f.Sprite = "knife";
  f.SpriteID = 12;
  f.Legal = false;
  f.Police = true;
  f.ThugPercent = 40;
  f.Kamikazes = 70;
  f.Aggression = 60;
  f.PowerRating = 30;
  f.Funds = 250000;
  f.EffectName = "infection";
  f.EffectID = 7;
  f.ZoneID = "Bank";
  f.Relations[0] = {"gang", -80};
  f.Relations[1] = {"police", 45};
  f.Jobs[jtCop] = true;
  f.Jobs[jtThief] = true;
  f.AttackJob = jtCop;
  f.IgnoreWarfare = true;
  return f;
}

const TCase kCases[] = {
    Case<TWeapon, TWeaponEditForm>(
        "weapon", "list_weapon", "Button3", SampleWeapon(),
        [](TWeapon& w) {
          w.NameID = "sample";  // from the file name
          w.Unique = false;
          w.SpriteID = 0;
          w.Sound = "none";
          w.SoundID = 0;
          w.FX = "none";
          w.FXID = 0;
        },
        Writer<TWeapon>(SaveWeaponToFile), Reader(LoadWeaponFromFile), kWeaponFolder),
    Case<TArmor, TArmorEditForm>(
        "armour", "list_armor", "bt_apply", SampleArmor(),
        [](TArmor& a) {
          a.SpriteID = 0;
          a.Effects = "";
          a.Soaks[7] = 0;
        },
        Writer<TArmor>(SaveArmorToFile), Reader(LoadArmorFromFile), kArmorFolder),
    Case<TMiscItemDef, TItemEditForm>(
        "misc item", "list_items", "bt_apply", SampleItem(),
        [](TMiscItemDef& i) {
          i.SpriteID = 0;
          i.Effects = i.EffectList[0];
        },
        Writer<TMiscItemDef>(SaveMiscItemToFile), Reader(LoadMiscItemFromFile), kMiscItemFolder),
    Case<TItemEffect, TEffectEditForm>(
        "effect", "list_effect", "bt_apply", SampleEffect(), [](TItemEffect& e) { e.SpriteID = 0; },
        Writer<TItemEffect>(SaveEffectToFile), Reader(LoadEffectFromFile), kEffectFolder),
    Case<TNodeData, TTerrainEditForm>(
        "terrain", "list_tiles", "Button1", SampleNode(),
        [](TNodeData& n) {
          n.SpriteID = -1;
          n.SpriteDamID = 0;
          n.SpriteDesID = 0;
        },
        Writer<TNodeData>(SaveNodeToFile), Reader(LoadNodeFromFile), kNodeFolder),
    Case<TBuildingDef, TBuildingEditForm>(
        "building", "list_building", "bt_apply", SampleBuilding(), [](TBuildingDef& b) { b.DoorID = "none"; },
        Writer<TBuildingDef>(SaveBuildingDefToFile), Reader(LoadBuildingDefFromFile), kBuildingDefFolder),
    Case<TDungeonDef, TDungeonEditForm>(
        "dungeon", "cb_dungeonlist", "Button2", SampleDungeon(),
        [](TDungeonDef& d) { d.EnemyTable[1].Kind = itNone; },  // an enemy slot keeps no kind
        Writer<TDungeonDef>(SaveDungeonDefToFile), Reader(LoadDungeonDefFromFile), kDungeonDefFolder),
    Case<TLocalFaction, TFactionEditorForm>(
        "faction", "cb_factionlist", "Button1", SampleFaction(),
        [](TLocalFaction&) {},
        [](const TLocalFaction& f) { return SaveFactionFile(f); },
        [](const fs::path& path, TLocalFaction& f) {
          std::string error;
          std::unique_ptr<TLocalFaction> read = LoadFactionFile(path, error);
          if (read) f = *read;
          return read != nullptr;
        },
        kFactionFolder, "Sample Faction"),
};

TEST_F(TRoundTripTest, EveryEditorWritesBackWhatItShowed) {
  for (const TCase& c : kCases) {
    SCOPED_TRACE(c.kind);
    messages.clear();
    c.run(*this);
  }
}

}  // namespace
