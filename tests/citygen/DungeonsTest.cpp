// Dungeons: the rebuild in the building's cell, enemies by level and count, loot, lock levels, the draws.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "base/Random.h"
#include "citygen/Dungeons.h"
#include "support/CityFixture.h"
#include "world/citizens/Citizen.h"
#include "world/objects/Activator.h"

namespace {

// A building of the template "lair" (ground zone "hall", one floor "cellar", each with three chests unless
// told otherwise) planned and constructed on the sector, and the dungeon "den" bound to it, tables empty.
struct TLair {
  TCityFixture f;
  TDungeonDef* den = nullptr;
  PBuildingAncestor cell;
  const TMiscItemDef* gem = nullptr;
  const TWeapon* blade = nullptr;

  explicit TLair(TZoneType groundKind = ztDungeon, int groundChests = 3, int floorChests = 3, int x2 = 29,
                 int y2 = 19, int floors = 1) {
    f.AddZoneDef("hall", groundKind, Chests(groundChests));
    f.AddZoneDef("cellar", ztDungeon, Chests(floorChests));
    f.AddNpcDef("ghoul", jtZombie, "zombie");
    auto item = std::make_unique<TMiscItemDef>();
    item->ID = "gem";
    item->ItemType = mtMisc;
    gem = item.get();
    f.DB().MiscItems.push_back(std::move(item));
    auto weapon = std::make_unique<TWeapon>();
    weapon->NameID = "blade";
    blade = weapon.get();
    f.DB().Weapons.push_back(std::move(weapon));

    const TBuildingDef* def =
        f.AddBuildingDef("lair", ztDefault, bsMedium, "hall", std::vector<std::string>(floors, "cellar"));
    TBuilding& b = f.AddBuilding(10, 10, x2, y2);
    f.Construct(b, def);
    cell = b.MySelf;

    auto d = std::make_unique<TDungeonDef>();
    d->NameID = "den";
    d->BuildingID = "lair";
    for (TDungeonEntry& e : d->LootTable) e.ID = "none";
    for (TDungeonEntry& e : d->EnemyTable) e.ID = "none";
    den = d.get();
    f.DB().Dungeons.push_back(std::move(d));
  }

  static std::vector<TFurnitureProb> Chests(int n) {
    if (n == 0) return {};
    return {{"Chest", static_cast<uint8_t>(n), static_cast<uint8_t>(n)}};
  }

  void Enemy(size_t row, int min, int max, int level) { den->EnemyTable[row] = {itNone, "ghoul", min, max, level}; }
  void Loot(size_t row, TItemType kind, const char* id, int min, int max, int level) {
    den->LootTable[row] = {kind, id, min, max, level};
  }

  TDungeon& Define() {
    f.World().DefineDungeons();
    return dynamic_cast<TDungeon&>(*cell->Get());
  }
};

std::vector<const TContainer*> ContainersOn(const TDungeon& d, pMap map) {
  std::vector<const TContainer*> found;
  for (const pActivator& c : d.GetActivatorList(atContainer))
    if (const auto* box = dynamic_cast<const TContainer*>(Deref(c)); box && box->CurrentMap == map)
      found.push_back(box);
  return found;
}

int Units(const TContainer& box, const void* def) {
  int n = 0;
  for (const TInventorySlot& slot : box.ItemList->List)
    if (!slot.IsEmpty() && slot.Data == def) n += slot.Quantity;
  return n;
}

TEST(DungeonTest, EnemiesByCountAndLevel) {
  const struct {
    int min, max, level, lo, hi;
  } cases[] = {{2, 5, 0, 3, 5}, {2, 2, 1, 3, 3}, {4, 1, 0, 5, 5} /* Max below Min counts as Min */,
               {1, 3, 2, 0, 0} /* beyond the top floor */, {1, 3, -1, 0, 0} /* below the ground */};
  for (const auto& k : cases) {
    int fewest = 1000, most = -1;
    for (uint32_t seed = 1; seed <= 16; ++seed) {
      TLair lair;
      lair.Enemy(0, k.min, k.max, k.level);
      RandSeed = seed;
      const size_t before = lair.f.World().People.size();
      TDungeon& d = lair.Define();
      const TCreatureList& people = lair.f.World().People;
      const int made = static_cast<int>(people.size() - before);
      fewest = std::min(fewest, made);
      most = std::max(most, made);
      const pMap map = d.MapOf(k.level - 1);
      const pZone zone = d.ZoneOf(k.level - 1);
      for (size_t i = before; i < people.size(); ++i) {
        const TCitizen& c = *people[i]->Get();
        EXPECT_EQ(c.Job, jtZombie);
        EXPECT_EQ(c.CurrentMap, map);
        EXPECT_EQ(c.HomeMap, map);
        EXPECT_TRUE(c.HomeZone == zone);
        EXPECT_EQ(c.HomeBuilding, lair.cell);
        EXPECT_NE(std::find(d.Owners.begin(), d.Owners.end(), people[i]), d.Owners.end()) << "a resident";
      }
    }
    EXPECT_EQ(fewest, k.lo) << "Min " << k.min << " Max " << k.max << " level " << k.level;
    EXPECT_EQ(most, k.hi) << "Min " << k.min << " Max " << k.max << " level " << k.level;
  }
}

// The last two draws per container are the lock draws: the first added to the base, the second subtracted.
TEST(DungeonTest, LockLevelsAroundTheirBase) {
  const struct {
    int lockLevel, base, spread, lo, hi;
  } cases[] = {{0, 0, 0, 0, 0},     {1, 15, 2, 14, 16},   {2, 30, 3, 28, 32}, {3, 50, 5, 46, 54},
               {4, 70, 7, 64, 76},   {5, 85, 8, 78, 92},   {6, 100, 10, 91, 100}, {7, 50, 5, 46, 54},
               {-1, 50, 5, 46, 54}};
  for (const auto& k : cases) {
    for (uint32_t seed = 1; seed <= 4; ++seed) {
      TLair lair;
      lair.den->LockLevel = static_cast<int16_t>(k.lockLevel);
      RandSeed = seed;
      TRandomTrace trace;
      const TDungeon& d = lair.Define();
      const TActivatorList boxes = d.GetActivatorList(atContainer);
      const std::vector<TRandomDraw>& draws = trace.Draws();
      ASSERT_EQ(boxes.size(), 6u);
      ASSERT_GE(draws.size(), 2 * boxes.size());
      size_t at = draws.size() - 2 * boxes.size();
      for (const pActivator& cell : boxes) {
        const auto& box = dynamic_cast<const TContainer&>(*cell->Get());
        const TRandomDraw up = draws[at++];
        const TRandomDraw down = draws[at++];
        EXPECT_EQ(up.n, k.spread);
        EXPECT_EQ(down.n, k.spread);
        EXPECT_EQ(box.LockStrength, std::clamp(k.base + up.result - down.result, 0, 100)) << "level " << k.lockLevel;
        EXPECT_GE(box.LockStrength, k.lo);
        EXPECT_LE(box.LockStrength, k.hi);
        EXPECT_EQ(box.Security, 0);
        // A value of 0 leaves the lock as furnishing left it: chests are made locked.
        EXPECT_TRUE(box.fLocked) << "level " << k.lockLevel;
      }
    }
  }
}

// Bank chests start with money from furnishing; generic loot keeps it and adds the dungeon's on top.
TEST(DungeonTest, LootGoesToItsLevelOnTopOfGenericStockOrAlone) {
  for (const bool generic : {false, true}) {
    for (uint32_t seed = 1; seed <= 3; ++seed) {
      TLair lair(ztBank);
      lair.den->GenericLoot = generic;
      lair.Loot(0, itMiscItem, "gem", 3, 3, 0);
      lair.Loot(1, itWeapon, "blade", 0, 2, 1);
      lair.Loot(2, itArmor, "missing", 5, 5, 0);  // not found: refused, nothing added
      RandSeed = seed;
      const TDungeon& d = lair.Define();
      int gems = 0, floorBlades = 0, groundBlades = 0, money = 0, used = 0;
      for (const TContainer* box : ContainersOn(d, d.MapPtr)) {
        gems += Units(*box, lair.gem);
        groundBlades += Units(*box, lair.blade);
        money += box->ItemList->HasItemType(itMoney) ? 1 : 0;
        used += box->ItemList->GetUsedSlotCount();
      }
      for (const TContainer* box : ContainersOn(d, d.LevelMap(0))) {
        floorBlades += Units(*box, lair.blade);
        EXPECT_EQ(Units(*box, lair.gem), 0);
      }
      EXPECT_EQ(gems, 4) << generic << " " << seed;
      EXPECT_EQ(groundBlades, 0);
      EXPECT_GE(floorBlades, 1);
      EXPECT_LE(floorBlades, 2);
      EXPECT_EQ(money, generic ? 3 : 0) << "each bank chest's money";
      if (!generic) { EXPECT_LE(used, 3) << "only the gems, stacked"; }
    }
  }
}

// A level without containers draws its count and one Random(0) per unit; a level beyond the top draws nothing.
TEST(DungeonTest, LootWithoutContainersDrawsAndBeyondTheTopDoesNot) {
  for (uint32_t seed = 1; seed <= 4; ++seed) {
    TLair lair(ztDungeon, 3, 0);
    lair.Loot(0, itMiscItem, "gem", 1, 3, 1);
    lair.Loot(1, itMiscItem, "gem", 1, 3, 2);
    RandSeed = seed;
    TRandomTrace trace;
    const TDungeon& d = lair.Define();
    const std::vector<TRandomDraw>& draws = trace.Draws();
    size_t zeros = 0;
    while (zeros < draws.size() && draws[draws.size() - 1 - zeros] == TRandomDraw{0, 0}) ++zeros;
    ASSERT_LT(zeros, draws.size());
    const TRandomDraw count = draws[draws.size() - 1 - zeros];
    EXPECT_EQ(count.n, 2);
    EXPECT_EQ(zeros, static_cast<size_t>(1 + count.result + 1) + 2 * 3) << "the units, then the three locks";
    for (const TContainer* box : ContainersOn(d, d.MapPtr)) EXPECT_EQ(Units(*box, lair.gem), 0);
  }
}

// The step's first draws: the construction (plan, entrance side and place of a 9 x 9 square without rooms,
// the entrance door), then the enemy count, the position tries on the sector and the first enemy's sprite.
TEST(DungeonTest, FirstDrawsOfTheStep) {
  for (uint32_t seed = 1; seed <= 6; ++seed) {
    TLair lair(ztDungeon, 0, 0, 18, 18, 0);
    lair.Enemy(0, 1, 3, 0);
    RandSeed = seed;
    TRandomTrace trace;
    const size_t before = lair.f.World().People.size();
    lair.Define();
    const std::vector<TRandomDraw>& d = trace.Draws();
    ASSERT_GE(d.size(), 12u);
    EXPECT_EQ(d[0].n, 4);
    EXPECT_EQ(d[1].n, 4);
    EXPECT_EQ(d[2].n, 18 - 10 - 1);
    // The entrance door's lock: the lockable's two draws, its own strength and its chance of security.
    EXPECT_EQ(d[3].n, 86);
    EXPECT_EQ(d[4].n, 76);
    EXPECT_EQ(d[5].n, 60);
    EXPECT_EQ(d[6].n, 4);
    const size_t countAt = d[6].result == 1 ? 8 : 7;
    const TRandomDraw count = d[countAt];
    EXPECT_EQ(count.n, 2);
    size_t at = countAt + 1;
    while (at + 1 < d.size() && d[at].n == 61 && d[at + 1].n == 61) at += 2;
    ASSERT_GT(at, countAt + 1) << "at least one position try";
    ASSERT_LT(at, d.size());
    EXPECT_EQ(d[at].n, 12) << "the sprite follows the tries";
    const TCitizen& first = *lair.f.World().People[before]->Get();
    EXPECT_EQ(first.Position.X, d[at - 2].result + 1);
    EXPECT_EQ(first.Position.Y, d[at - 1].result + 1);
    EXPECT_EQ(lair.f.World().People.size() - before, static_cast<size_t>(1 + count.result + 1));
  }
}

// The dungeon takes the old building's cell; its ground is divided into rooms; the old ground zone's holders
// and its place in the sector's list go to the dungeon's; the faction stays; both buildings are counted.
TEST(DungeonTest, ReplacesTheBuildingInItsCell) {
  for (const bool withFaction : {false, true}) {
    TLair lair;
    TCityFixture& f = lair.f;
    f.AddZoneDef("shop", ztMiscShop);
    TBuilding& other = f.AddBuilding(40, 40, 48, 48);
    f.Construct(other, f.AddBuildingDef("store", ztMiscShop, bsSmall, "shop"));
    f.AddBuilding(50, 10, 58, 18);  // planned, never given a definition: passed over
    auto& old = dynamic_cast<TBuilding&>(*lair.cell->Get());
    // The dungeon's zone goes where the old one stood: between two other zones.
    const pZone extra = f.Sector()->NewZone();
    f.Sector()->Zones = {other.BaseZone, old.BaseZone, extra};
    TLocalFaction gang;
    gang.ID = "gang";
    if (withFaction) old.FactionClaim(&gang);
    const pCreature resident = f.World().BuildNPC(&f.World(), 0, TPos{1, 1, 0}, f.Sector());
    resident->Get()->HomeBuilding = lair.cell;
    resident->Get()->HomeZone = old.BaseZone;
    resident->Get()->WorkZone = old.BaseZone;
    const auto groundDoors = [](const TBuilding& b) {
      int n = 0;
      for (const pActivator& cell : b.MapPtr->Activators)
        if (const TActivator* a = Deref(cell); a && a->kind() == atDoor && cell != b.Entrance) {
          const TPos p = a->Position;
          if (p.X > b.Location.Left && p.X < b.Location.Right && p.Y > b.Location.Top && p.Y < b.Location.Bottom)
            ++n;
        }
      return n;
    };
    EXPECT_EQ(groundDoors(old), 0);
    const int32_t count = f.World().BCount;

    const TDungeon& d = lair.Define();
    EXPECT_EQ(f.World().BCount, count + 1);
    EXPECT_EQ(d.MySelf, lair.cell);
    EXPECT_EQ(f.Sector()->Buildings.front(), lair.cell);
    EXPECT_EQ(d.DungeonData, lair.den);
    EXPECT_TRUE(d.IsDungeon);
    EXPECT_EQ(d.Data, FindBuildingDef(f.DB(), "lair"));
    EXPECT_EQ(d.Location, (TRect{10, 10, 29, 19}));
    EXPECT_EQ(d.Levels, 1);
    EXPECT_GT(groundDoors(d), 0) << "the ground is divided into rooms";
    EXPECT_EQ(f.Sector()->Buildings[1]->Get(), &other) << "a building without a dungeon stays";
    const TCitizen& c = *resident->Get();
    EXPECT_EQ(Deref(c.HomeBuilding), &d);
    ASSERT_TRUE(d.BaseZone);
    EXPECT_TRUE(c.HomeZone == d.BaseZone);
    EXPECT_TRUE(c.WorkZone == d.BaseZone);
    ASSERT_EQ(f.Sector()->Zones.size(), 3u);
    EXPECT_TRUE(f.Sector()->Zones[0] == other.BaseZone);
    EXPECT_TRUE(f.Sector()->Zones[1] == d.BaseZone);
    EXPECT_TRUE(f.Sector()->Zones[2] == extra);
    EXPECT_EQ(d.FactionID, withFaction ? "gang" : "none");
    EXPECT_EQ(d.BaseZone->FactionID, withFaction ? "gang" : "none");
    EXPECT_EQ(d.FactionPtr, withFaction ? &gang : nullptr);
  }
}

// The old floors are freed with the old building: a guard standing on one, living there or on its way
// through it, moves to the dungeon's ground floor under where it stood (or the nearest walkable cell).
TEST(DungeonTest, PeopleOnAFloorThatGoesMoveToTheGround) {
  for (uint32_t seed = 1; seed <= 4; ++seed) {
    TLair lair(ztDungeon, 3, 3, 29, 19, 2);
    TCityFixture& f = lair.f;
    auto& old = dynamic_cast<TBuilding&>(*lair.cell->Get());
    const pMap floor = old.LevelMap(1);
    const pZone floorZone = old.LevelZone(1);
    const pMap street = f.Sector();
    TWorld& w = f.World();
    const pCreature guard = w.BuildNPC(&w, 0, TPos{5, 4, 0}, floor);
    TCitizen& g = *guard->Get();
    g.HomeMap = floor;
    g.HomeZone = floorZone;
    g.WorkZone = floorZone;
    g.LastMap = floor;
    const pCreature walker = w.BuildNPC(&w, 0, TPos{2, 2, 0}, street);
    walker->Get()->SavedMapPath = {floor, old.LevelMap(0)};
    RandSeed = seed;
    const TDungeon& d = lair.Define();

    EXPECT_EQ(g.CurrentMap, street);
    EXPECT_EQ(g.HomeMap, street);
    EXPECT_EQ(g.LastMap, street);
    EXPECT_TRUE(g.HomeZone == d.BaseZone);
    EXPECT_TRUE(g.WorkZone == d.BaseZone);
    EXPECT_TRUE(g.IsInZone(d.BaseZone)) << g.Position.X << "," << g.Position.Y;
    EXPECT_TRUE(g.IsWalkable(g.Position)) << g.Position.X << "," << g.Position.Y;
    // Under its old cell (14, 13) unless a wall or an object stands there.
    EXPECT_LE(std::max(std::abs(g.Position.X - 14), std::abs(g.Position.Y - 13)), 2) << seed;
    EXPECT_TRUE(walker->Get()->SavedMapPath.empty());
    EXPECT_EQ(walker->Get()->CurrentMap, street);
  }
}

}  // namespace
