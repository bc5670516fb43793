// The military base sector drawn from its template: tiles, buildings, doors, the sign and the furniture walk;
// then manned by the faction "Military".
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/Files.h"
#include "base/Random.h"
#include "support/CityFixture.h"
#include "support/TempFolder.h"
#include "world/citizens/Citizen.h"
#include "world/factions/Factions.h"
#include "world/objects/Activator.h"
#include "world/objects/Doors.h"

namespace {

constexpr int kSize = 20;

// Row 0 is short; the main building spans (2,2)..(14,10) with its entrance at (8,10) and stair at (8,6); 'D' on
// the east wall, 'd' inside.
std::string Template() {
  std::vector<std::string> rows(kSize, std::string(kSize, '0'));
  rows[0] = "0G";
  rows[5][14] = 'D';
  rows[7][5] = 'd';
  std::string text;
  for (const std::string& r : rows) text += r + "\n";
  text += "-\n8\n10\n8\n6\nBase\n2\n2\n14\n10\n";
  return text;
}

struct TBaseWorld {
  TCityFixture f{1, 1, kSize};
  TTempFolder folder;
  const TBuildingDef* def = nullptr;

  TBaseWorld() {
    f.AddZoneDef("z", ztMilitaryBase, {{"Bed", 6, 6}, {"Chest", 4, 4}});
    TBuildingDef* d = f.AddBuildingDef("Base", ztMilitaryBase, bsVeryLarge, "z", {"z"});
    d->SignID = "Sign";
    def = d;
    folder.Write("data/grammar/mbase/a.kep", Template());
    folder.Write("data/grammar/mbase/b.kep", Template());
    SetProgramFolder(folder.Path());
  }
};

TBuilding& MainBuilding(TMap& map) { return *static_cast<TBuilding*>(Deref(map.Buildings.front())); }

TEST(MilitaryBaseTest, FirstDrawsAreTheTilePicksThenTheTemplatePick) {
  TBaseWorld w;
  RandSeed = 5;
  TRandomTrace trace;
  w.f.World().MakeMilitaryBase(w.f.Sector());
  const std::vector<int32_t> bounds = trace.Bounds();
  ASSERT_GE(bounds.size(), 4u);
  EXPECT_EQ(std::vector<int32_t>(bounds.begin(), bounds.begin() + 4), (std::vector<int32_t>{1, 1, 1, 2}));
}

TEST(MilitaryBaseTest, BuildsTheTemplatesTilesBuildingsAndIndestructibleDoors) {
  for (uint32_t seed = 1; seed <= 6; ++seed) {
    TBaseWorld w;
    TMap& map = *w.f.Sector();
    map.Nodes[5][0].Data = w.f.Tile("hedge");
    RandSeed = seed;
    w.f.World().MakeMilitaryBase(&map);

    EXPECT_EQ(map.Ring, crSpecial);
    EXPECT_EQ(map.Name, "Restricted Area");
    ASSERT_EQ(map.Buildings.size(), 1u);
    TBuilding& main = MainBuilding(map);
    EXPECT_EQ(main.Data, w.def);
    ASSERT_EQ(map.Zones.size(), 1u);
    EXPECT_EQ(map.Zones.front(), main.BaseZone);

    // A short line leaves the rest of its row alone.
    EXPECT_EQ(map.Nodes[0][0].Data, w.f.Tile("pave"));
    EXPECT_EQ(map.Nodes[1][0].Data, w.f.Tile("grass"));
    EXPECT_EQ(map.Nodes[5][0].Data, w.f.Tile("hedge"));

    for (const auto& [pos, indoor] : {std::pair{TPos{14, 5, 0}, false}, std::pair{TPos{5, 7, 0}, true}}) {
      TActivator* object = ObjectOn(map.Nodes[static_cast<size_t>(pos.X)][static_cast<size_t>(pos.Y)]);
      const TDoor* door = AsDoor(object);
      ASSERT_NE(door, nullptr) << "seed " << seed << " at " << pos.X << "," << pos.Y;
      EXPECT_FALSE(door->fDestructible);
      EXPECT_FALSE(door->fDestroyed);
      EXPECT_EQ(door->Indoor, indoor);
      EXPECT_EQ(door->CurrentZone, main.BaseZone);
      EXPECT_EQ(map.Nodes[static_cast<size_t>(pos.X)][static_cast<size_t>(pos.Y)].Data, w.f.Tile("floor"));
    }

    const TPos entrance = Deref(main.Entrance)->Position;
    EXPECT_EQ(entrance.X, 8);
    EXPECT_EQ(entrance.Y, 10);
    const TActivator* stair = Deref(main.GetStairUp(-1));
    ASSERT_NE(stair, nullptr);
    EXPECT_EQ(stair->Position.X, 8);
    EXPECT_EQ(stair->Position.Y, 6);
    const auto* down = dynamic_cast<const TStair*>(Deref(main.LevelMap(0)->exitDownStair));
    ASSERT_NE(down, nullptr);
    EXPECT_EQ(down->fPosDest.X, 8);
    EXPECT_EQ(down->fPosDest.Y, 6);
  }
}

TEST(MilitaryBaseTest, FurnitureOfTheMainBuildingEndsOnFreeCellsAndTheSignStays) {
  for (uint32_t seed = 1; seed <= 6; ++seed) {
    TBaseWorld w;
    TMap& map = *w.f.Sector();
    RandSeed = seed;
    w.f.World().MakeMilitaryBase(&map);
    TBuilding& main = MainBuilding(map);
    int signs = 0;
    for (const pActivator& cell : main.BaseZone->Activators) {
      const TActivator* object = Deref(cell);
      if (!object || object->kind == atDoor || object->kind == atStair) continue;
      const TNode& node = map.Nodes[static_cast<size_t>(object->Position.X)][static_cast<size_t>(object->Position.Y)];
      // The entrance and the stair are moved onto their template cells afterwards and may share one.
      const TActivator* on = ObjectOn(node);
      EXPECT_TRUE(on == object || (on && (on->kind == atDoor || on->kind == atStair)))
          << "seed " << seed << ": " << object->NameID.str();
      if (object->NameID.str() == "Sign") {
        ++signs;
        continue;
      }
      EXPECT_FALSE(node.Data && node.Data->Block) << "seed " << seed << ": " << object->NameID.str();
    }
    EXPECT_EQ(signs, 1);
  }
}

TEST(MilitaryBaseTest, TemplateWithATextWhereANumberStandsFails) {
  TBaseWorld w;
  std::string text = Template();
  text.replace(text.find("-\n8\n"), 4, "-\nx\n");
  w.folder.Write("data/grammar/mbase/a.kep", text);
  w.folder.Write("data/grammar/mbase/b.kep", text);
  RandSeed = 3;
  EXPECT_ANY_THROW(w.f.World().MakeMilitaryBase(w.f.Sector()));
}

// The base built on the fixture's one sector, with the faction "Military" and its two templates.
struct TMannedBase : TBaseWorld {
  TLocalFaction* mil = nullptr;

  explicit TMannedBase(bool floors = true) {
    if (!floors) w().DB->Buildings.back()->Levels[0] = "none";
    f.AddNpcDef("soldier", jtPatrol, "Military");
    f.AddNpcDef("commander", jtBoss, "Military");
    w().Factions = std::make_unique<TFactionManager>(&w());
    auto faction = std::make_unique<TLocalFaction>(TFactionManager::NewBlankFaction());
    faction->ID = "Military";
    mil = faction.get();
    EXPECT_TRUE(w().Factions->AddFaction(std::move(faction)));
    w().MilitaryPos = TPos{0, 0, 0};
    w().MakeMilitaryBase(f.Sector());
  }
  TWorld& w() { return f.World(); }
};

TEST(AddMilitariesTest, FirstDrawsAreThePositionTriesThenTheSprite) {
  TMannedBase b;
  RandSeed = 8;
  TRandomTrace trace;
  b.w().AddMilitaries();
  const std::vector<int32_t> bounds = trace.Bounds();
  size_t at = 0;
  while (at + 1 < bounds.size() && bounds[at] == kSize - 2 && bounds[at + 1] == kSize - 2) at += 2;
  ASSERT_GE(at, 2u) << "a soldier's position is drawn first";
  ASSERT_LT(at, bounds.size());
  EXPECT_EQ(bounds[at], 12) << "then the sprite";
}

TEST(AddMilitariesTest, SoldierPerBedAndTheCommanderOnTheTopFloor) {
  for (const bool floors : {true, false}) {
    for (uint32_t seed = 1; seed <= 3; ++seed) {
      TMannedBase b(floors);
      TMap& base = *b.f.Sector();
      RandSeed = seed;
      b.w().AddMilitaries();
      const std::string what = std::string(floors ? "floors" : "no floors") + ", seed " + std::to_string(seed);
      TBuilding& main = MainBuilding(base);
      EXPECT_EQ(base.FactionID, "Military");
      EXPECT_EQ(base.FactionPtr, b.mil);
      EXPECT_EQ(main.FactionPtr, b.mil);
      EXPECT_EQ(Deref(b.w().Factions->GetData("Military")->LocationHQ), &main);

      const TActivatorList beds = main.GetActivatorList(atSleep);
      ASSERT_EQ(b.w().People.size(), beds.size() + 1) << what;
      for (size_t i = 0; i < beds.size(); ++i) {
        const TCitizen& s = *b.w().People[i]->Get();
        EXPECT_EQ(s.Job, jtPatrol) << what;
        EXPECT_EQ(s.FactionID, "Military") << what;
        EXPECT_EQ(s.CurrentMap, &base) << what;
        EXPECT_EQ(s.HomeMap, &base);
        EXPECT_EQ(s.HomeZone, Deref(beds[i])->CurrentZone);
        EXPECT_EQ(s.HomeBuilding, main.MySelf);
      }
      const TCitizen& boss = *b.w().People.back()->Get();
      EXPECT_EQ(boss.Job, jtBoss) << what;
      EXPECT_EQ(boss.FactionPtr, b.mil) << what;
      EXPECT_EQ(boss.HomeBuilding, main.MySelf);
      EXPECT_NE(std::find(main.Owners.begin(), main.Owners.end(), b.w().People.back()), main.Owners.end());
      if (floors) {
        ASSERT_EQ(main.Levels, 1);
        EXPECT_EQ(boss.CurrentMap, main.LevelMap(0)) << what;
        EXPECT_EQ(boss.HomeMap, main.LevelMap(0));
        EXPECT_EQ(boss.HomeZone, main.LevelZone(0));
      } else {
        EXPECT_EQ(boss.CurrentMap, &base) << what;
        EXPECT_EQ(boss.HomeZone, main.BaseZone);
        EXPECT_TRUE(main.BaseZone->Holds(boss.Position.X, boss.Position.Y)) << what;
      }
      EXPECT_EQ(b.w().Factions->GetData("Military")->Members.size(), beds.size() + 1) << what;
    }
  }
}

}  // namespace
