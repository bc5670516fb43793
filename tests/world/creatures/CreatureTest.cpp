// Creature geometry: construction, zones, walkability, neighbours, view distance and distances.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#include "support/WorldBuilder.h"
#include "world/objects/Doors.h"

namespace {

// Places citizens, doors, crates, zones and buildings in small built worlds and checks what a
// creature works out from them: where it can step, which zone it stands in, how far it sees and
// how far away things are. TWorldBuilder makes the maps and returns handles to what it places;
// Deref turns a creature handle into the object. Paths are compared as text that includes each
// step's cost, so order and cost are tested together. Creatures that need no map are made
// directly, without a world.
std::string Describe(const TPath& path) {
  std::ostringstream out;
  for (const TPos& p : path) out << "(" << p.X << "," << p.Y << ":" << p.Cost << ")";
  return out.str();
}

TCitizen& Placed(TWorldBuilder& b, pMap map, TPos pos) { return *Deref(b.PlaceCitizen(map, pos)); }

// A closed door blocks the view but not the way; a test that wants a locked door builds its own
// with fBlock set.
pActivator PlaceDoor(TWorldBuilder& b, pMap map, TPos pos, bool open) {
  auto door = std::make_unique<TDoor>(b.World().DB.get());
  door->fOpen = open;
  door->fBlockView = !open;
  door->fBlock = false;
  return b.PlaceObject(map, pos, std::move(door));
}

pActivator PlaceCrate(TWorldBuilder& b, pMap map, TPos pos, bool block, int health = 100) {
  auto crate = std::make_unique<TClutter>("Crate", 4);
  crate->fBlock = block;
  crate->fDestructible = true;
  crate->Health = static_cast<int16_t>(health);
  return b.PlaceObject(map, pos, std::move(crate));
}

// A creature not registered anywhere; the destructor is protected, as every real creature is a citizen.
struct TBareCreature : TCreature {
  ~TBareCreature() = default;
};

// A new creature is not alive and has no map, so code that creates one must set both. The two view
// distances agree because no modifier applies yet.
TEST(CreatureTest, NewCreature) {
  const TBareCreature c;
  EXPECT_EQ(c.Name, "Random Creature");
  EXPECT_EQ(c.ActionPoints, 2);
  EXPECT_EQ(c.fStamina, 20);
  EXPECT_EQ(c.fViewDistance, 10);
  EXPECT_EQ(c.GetViewDistance(), 10);
  EXPECT_EQ(c.Position, (TPos{0, 0, 0}));
  EXPECT_EQ(c.CurrentMap, nullptr);
  EXPECT_FALSE(c.fAlive);
  EXPECT_FALSE(c.IsRunning);
  EXPECT_FALSE(c.IsPlayer);
  EXPECT_TRUE(c.CalculatedPath.empty());
  EXPECT_TRUE(c.SavedMapPath.empty());
  for (TBodyPart part : {bpBody, bpHead, bpArm, bpLeg}) EXPECT_TRUE(c.BodyParts.Has(part)) << int{part};
  EXPECT_FALSE(c.BodyParts.Has(bpTail));
}

TEST(CreatureTest, Walkability) {
  TWorldBuilder b(TestSetup(1, 1, 6, 6));
  const pMap map = b.Map(0, 0);
  // Each string is a row and each character a column, so this puts a wall at (0,0) and water at
  // (1,0).
  b.Paint(map, {"#~"});
  PlaceCrate(b, map, {2, 0}, true);
  PlaceDoor(b, map, {3, 0}, false);
  auto locked = std::make_unique<TDoor>(b.World().DB.get());
  locked->fLocked = true;
  locked->fBlock = true;
  // IsWalkable accepts this door although it blocks, while it refuses a crate with the same flag.
  // AdjacentNodes is stricter and leaves such a door out.
  b.PlaceObject(map, {4, 0}, std::move(locked));
  PlaceCrate(b, map, {5, 0}, false);
  TCitizen& c = Placed(b, map, {2, 2});
  const struct {
    TPos pos;
    bool walkable;
    const char* what;
  } cases[] = {
      {{-1, 2}, false, "west of the map"}, {{2, 6}, false, "south of the map"},
      {{0, 0}, false, "wall"},            {{1, 0}, false, "water"},
      {{2, 0}, false, "blocking crate"},  {{3, 0}, true, "closed door"},
      {{4, 0}, true, "locked door"},      {{5, 0}, true, "light crate"},
      {{2, 3}, true, "open floor"},
  };
  for (const auto& k : cases) EXPECT_EQ(c.IsWalkable(k.pos), k.walkable) << k.what;

  // A removed object leaves a stale cell behind in other holders, not on the tile; the tile is free again.
  const pActivator crate = map->NodeAt(2, 0)->Activator;
  // The handle was taken from the tile beforehand, since the tile no longer leads to the crate
  // once it is removed.
  ASSERT_TRUE(b.World().KillActivator(crate));
  EXPECT_TRUE(c.IsWalkable({2, 0}));
}

TEST(CreatureTest, AdjacentNodes) {
  TWorldBuilder b(TestSetup(1, 1, 5, 5));
  const pMap map = b.Map(0, 0);
  TCitizen& c = Placed(b, map, {0, 0});
  // Neighbours are listed column by column from the west, and from north to south within a column.
  // Tiles off the map are left out, which leaves three of eight here.
  EXPECT_EQ(Describe(c.AdjacentNodes({0, 0}, map)), "(0,1:1)(1,0:1)(1,1:1)") << "corner";

  map->NodeAt(1, 1)->EffectID = "fire";
  // The empty strings leave the first two rows as they are.
  b.Paint(map, {"", "", "#"});      // (0,2)
  PlaceCrate(b, map, {1, 2}, true);  // blocks
  PlaceCrate(b, map, {2, 1}, true, 0);  // wrecked, still blocking here
  PlaceDoor(b, map, {2, 2}, false);  // closed, unlocked: does not block
  auto shut = std::make_unique<TDoor>(b.World().DB.get());
  shut->fBlock = true;  // a locked door
  b.PlaceObject(map, {0, 1}, std::move(shut));
  // Four of the eight neighbours drop out: the blocking door, the wall and both crates. The
  // citizen standing on (0,0) does not close that tile, and the fire on the starting tile adds no
  // cost to leaving it.
  EXPECT_EQ(Describe(c.AdjacentNodes({1, 1}, map)), "(0,0:1)(1,0:1)(2,0:1)(2,2:1)");
  EXPECT_EQ(Describe(c.AdjacentNodes({0, 0}, map)), "(1,0:1)(1,1:3)") << "a timed effect costs 2 more";
  EXPECT_TRUE(c.AdjacentNodes({0, 0}, nullptr).empty());
}

// The first two zones share the square from (4,4) to (5,5), where the citizen stands, so it is in
// both at once while GetZoneAt can name just one.
TEST(CreatureTest, Zones) {
  TWorldBuilder b(TestSetup(2, 1, 10, 10));
  const pMap map = b.Map(0, 0);
  const pZone first = b.AddZone(map, {2, 2}, {5, 5}, ztHousing);
  const pZone second = b.AddZone(map, {4, 4}, {8, 8}, ztPark);
  const pZone elsewhere = b.AddZone(b.Map(1, 0), {0, 0}, {9, 9}, ztPark);
  TCitizen& c = Placed(b, map, {5, 5});
  EXPECT_EQ(c.GetZoneAt({4, 4}), first) << "the earlier of two overlapping zones";
  EXPECT_EQ(c.GetZoneAt({8, 8}), second) << "edges included";
  EXPECT_EQ(c.GetZoneAt({9, 9}), nullptr);
  EXPECT_TRUE(c.IsInZone(first));
  EXPECT_TRUE(c.IsInZone(second));
  EXPECT_FALSE(c.IsInZone(elsewhere)) << "the zone's map is compared";
  // IsPosInZone compares coordinates only, so a caller that cares about the map has to check it
  // separately or use IsInZone.
  EXPECT_TRUE(c.IsPosInZone(elsewhere, {5, 5})) << "the map is not compared";
  EXPECT_FALSE(c.IsInZone(nullptr));
  EXPECT_FALSE(c.IsPosInZone(nullptr, {5, 5}));
  EXPECT_TRUE(c.PathContains({{1, 1, 4}, {5, 5, 9}}, {5, 5, 0})) << "costs are ignored";
  EXPECT_FALSE(c.PathContains({{1, 1, 4}}, {1, 2, 4}));
}

TEST(CreatureTest, FindActivatorAt) {
  TWorldBuilder b;
  const pMap map = b.Map(0, 0);
  EXPECT_EQ(FindActivatorAt({1, 1}, map), nullptr) << "empty list";
  const pActivator first = PlaceCrate(b, map, {1, 1}, true);
  PlaceCrate(b, map, {2, 1}, true);
  // The 7 is a path cost and plays no part in the match, so a step of a path can be passed in
  // directly.
  EXPECT_EQ(FindActivatorAt({1, 1, 7}, map), first);
  EXPECT_EQ(FindActivatorAt({3, 3}, map), nullptr);
  EXPECT_EQ(FindActivatorAt({1, 1}, nullptr), nullptr);
}

// The sum is held between 0 and 255. Kept in one unsigned byte without that, 10 + 300 would turn
// into 54 and 10 - 20 into 246.
TEST(CreatureTest, ViewDistanceNeverWraps) {
  const struct {
    int modifier;
    int expected;
  } cases[] = {{0, 10}, {5, 15}, {-3, 7}, {-10, 0}, {-20, 0}, {300, 255}};
  for (const auto& k : cases) {
    TBareCreature c;
    c.Modifiers.Total.ViewModifier = k.modifier;
    EXPECT_EQ(c.GetViewDistance(), k.expected) << "modifier " << k.modifier;
  }
}

// Distances to creatures and objects are in tiles, while those to maps are in sectors. On one map
// the larger of the two axis differences counts: from (10,10) to (13,4) these are 3 and 6, which
// gives 6. A null handle gives 100.
TEST(CreatureTest, DistancesAcrossSectorsAndFloors) {
  TWorldBuilder b(TestSetup(5, 7, 63, 63));
  const PBuildingAncestor tower = b.AddBuilding(b.Map(2, 5), 1, 20, 20);
  const PBuildingAncestor shop = b.AddBuilding(b.Map(3, 5), 1, 20, 20);
  const pMap towerFloor = tower->Get()->LevelMap(0);
  TCitizen& c = Placed(b, b.Map(2, 5), {10, 10});
  const pCreature east = b.PlaceCitizen(b.Map(4, 6), {0, 0});
  const pCreature south = b.PlaceCitizen(b.Map(3, 6), {0, 0});
  const pCreature upstairs = b.PlaceCitizen(towerFloor, {3, 3});
  const pCreature near = b.PlaceCitizen(b.Map(2, 5), {13, 4});

  EXPECT_EQ(c.GetDistanceTo(east), 2 * 63) << "dx 2 > dy 1: in columns";
  EXPECT_EQ(c.GetDistanceTo(south), 63) << "dx 1 <= dy 1: in rows";
  EXPECT_EQ(c.GetDistanceTo(upstairs), 0) << "a building of the same sector";
  EXPECT_EQ(c.GetDistanceTo(near), 6);
  EXPECT_EQ(c.GetDistanceTo(TPos{4, 12, 0}), 6);
  EXPECT_EQ(c.GetDistanceTo(pCreature{}), 100);

  EXPECT_EQ(c.GetDistanceTo(shop->Get()->LevelMap(0)), 2) << "one sector, plus one for the floor";
  // Two columns and four rows apart; here too the larger difference counts.
  EXPECT_EQ(c.GetDistanceTo(b.Map(4, 1)), 4);
  EXPECT_EQ(c.GetDistanceTo(towerFloor), 1);
  EXPECT_EQ(c.GetDistanceTo(pMap{}), 100);

  // The halves are dropped in the centre: 12.5 becomes 12 and 11.5 becomes 11, which is 2 columns
  // and 1 row from (10,10).
  const pZone zone = b.AddZone(b.Map(4, 4), {10, 10}, {15, 13}, ztPark);  // centre (12, 11)
  EXPECT_EQ(c.GetDistanceTo(zone), 2) << "to the centre, the zone's map not compared";
  EXPECT_EQ(c.GetDistanceTo(pZone{}), 100);

  const pActivator crate = PlaceCrate(b, b.Map(4, 6), {1, 1}, true);
  EXPECT_EQ(c.GetDistanceTo(crate), 2 * 63);
  EXPECT_EQ(c.GetDistanceTo(pActivator{}), 100);
  ASSERT_TRUE(b.World().KillActivator(crate));
  // A handle to a removed object counts like a null one, so callers need no check of their own
  // beforehand.
  EXPECT_EQ(c.GetDistanceTo(crate), 100) << "an object gone";
}

// Across maps the sector distance becomes tiles by the asking creature's own map: its width for columns,
// its height for rows.
TEST(CreatureTest, DistanceToAnotherMapUsesTheAskersWidthAndHeight) {
  // Maps of 20 by 12 tell width from height, which square maps cannot do.
  TWorldBuilder b(TestSetup(5, 7, 20, 12));
  // The floor is smaller than the street maps, so the result shows whose size was used for the
  // conversion.
  const PBuildingAncestor tower = b.AddBuilding(b.Map(2, 5), 1, 7, 4);
  const pMap floor = tower->Get()->LevelMap(0);
  struct TCase {
    const char* what;
    pMap from;
    pMap to;
    int distance;
  };
  const TCase cases[] = {
      {"two columns, one row", b.Map(2, 5), b.Map(4, 6), 2 * 20},
      {"one column, one row", b.Map(2, 5), b.Map(3, 6), 12},
      {"three rows", b.Map(2, 5), b.Map(2, 2), 3 * 12},
      {"from a floor: its own width", floor, b.Map(4, 5), 2 * floor->MaxX},
      {"from a floor: its own height", floor, b.Map(2, 3), 2 * floor->MaxY},
      {"the floor above the street", b.Map(2, 5), floor, 0},
  };
  // The tile positions differ on purpose: on one map (1,1) and (3,2) would be 2 apart, but between
  // maps only the sectors count, which is why street and floor give 0.
  for (const TCase& k : cases) {
    const pCreature from = b.PlaceCitizen(k.from, {1, 1});
    const pCreature to = b.PlaceCitizen(k.to, {3, 2});
    EXPECT_EQ(Deref(from)->GetDistanceTo(to), k.distance) << k.what;
  }
}

}  // namespace
