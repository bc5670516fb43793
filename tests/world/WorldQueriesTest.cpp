// World queries and the object registry: free tiles, zone tiles, maps by distance, creatures, objects, sight lists.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "base/Random.h"
#include "content/DisplayTexts.h"
#include "support/WorldBuilder.h"
#include "world/objects/Doors.h"
#include "world/World.h"

namespace {

// The answer of the position queries when no tile fits. Both coordinates lie off every map, so
// callers must compare with it before they use it as an index.
constexpr TPos kNoPos{-1, -1, 0};

TPos P(int x, int y, int cost = 0) {
  return TPos{static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(cost)};
}

// Writes each tile as "(x,y:cost)", for example "(2,1:3)". Comparing the text checks the tiles,
// their order and their costs in one go, and a failure shows the whole path.
std::string Show(const TPath& path) {
  std::string text;
  for (const TPos& p : path)
    text += "(" + std::to_string(p.X) + "," + std::to_string(p.Y) + ":" + std::to_string(p.Cost) + ")";
  return text;
}

// A door of that kind is a real door; anything else is clutter of the kind.
pActivator PlaceThing(TWorldBuilder& b, pMap map, TPos pos, bool block, TActivatorType kind = atClutter) {
  std::unique_ptr<TActivator> thing;
  if (kind == atDoor)
    thing = std::make_unique<TDoor>(b.World().DB.get());
  else
    thing = std::make_unique<TClutter>("Thing", 0);
  thing->fBlock = block;
  thing->SetKind(kind);
  return b.PlaceObject(map, pos, std::move(thing));
}

// --- Free tiles

TEST(WorldQueriesTest, RandomPosOfAFullMapIsNoPositionWithoutADraw) {
  // Only (1,1) could be free by its terrain, and the object takes it. The query must notice the
  // empty list before it draws, since a needless draw would shift every later random number.
  TWorldBuilder b(TestSetup(1, 1, 3, 2));
  const pMap map = b.Map(0, 0);
  b.Paint(map, {"#~#", "#.#"});
  PlaceThing(b, map, {1, 1}, false);  // any object makes a tile unfree, blocking or not
  TRandomTrace trace;
  EXPECT_EQ(b.World().GetRandomPos(map), kNoPos);
  EXPECT_TRUE(trace.Draws().empty());
}

TEST(WorldQueriesTest, RandomPosDrawsOnceAmongTheFreeTilesInScanOrder) {
  TWorldBuilder b(TestSetup(1, 1, 3, 3));
  const pMap map = b.Map(0, 0);
  b.Paint(map, {"#.#", "..#", "###"});
  // Free tiles in x-outer, y-inner order: (0,1), (1,0), (1,1).
  const std::vector<TPos> order = {P(0, 1), P(1, 0), P(1, 1)};
  // Several seeds are tried, and the expected tile is looked up with each traced result. This ties
  // the draw to the scan order: a result of 0 must give (0,1), not the first tile of the top row.
  for (uint32_t seed = 0; seed < 6; ++seed) {
    RandSeed = seed;
    TRandomTrace trace;
    const TPos got = b.World().GetRandomPos(map);
    ASSERT_EQ(trace.Bounds(), std::vector<int32_t>{3});
    EXPECT_EQ(got, order[static_cast<size_t>(trace.Draws()[0].result)]);
  }
}

// The border tiles of a zone are left out. For a zone from 2 to 4 only 3 remains in each
// direction, giving (3,3); from 2 to 3 nothing remains. A single candidate still costs one draw,
// with a bound of 1.
TEST(WorldQueriesTest, RandomPosOfAZoneLooksStrictlyInside) {
  struct TCase {
    const char* name;
    TPos pos1, pos2;
    std::vector<int32_t> bounds;
    TPos only;  // the one candidate, when there is one
  };
  const TCase cases[] = {
      {"3 x 3 zone: its centre", P(2, 2), P(4, 4), {1}, P(3, 3)},
      {"2 x 2 zone: nothing", P(2, 2), P(3, 3), {}, kNoPos},
      {"1 x 1 zone: nothing", P(2, 2), P(2, 2), {}, kNoPos},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    TWorldBuilder b;
    const pZone zone = b.AddZone(b.Map(0, 0), c.pos1, c.pos2, ztHousing);
    TRandomTrace trace;
    EXPECT_EQ(b.World().GetRandomPos(zone), c.only);
    EXPECT_EQ(trace.Bounds(), c.bounds);
  }
}

TEST(WorldQueriesTest, RandomPosOfAZoneSkipsTakenTiles) {
  TWorldBuilder b;
  const pMap map = b.Map(0, 0);
  // Inside this zone lie (1,1), (2,1), (1,2) and (2,2). The first is a wall and the next two hold
  // objects that do not block, so (2,2) is the only candidate and the draw's bound is 1.
  const pZone zone = b.AddZone(map, P(0, 0), P(3, 3), ztHousing);
  b.Paint(map, {"....", ".#..", "...."});
  PlaceThing(b, map, {2, 1}, false);
  PlaceThing(b, map, {1, 2}, false);
  TRandomTrace trace;
  EXPECT_EQ(b.World().GetRandomPos(zone), P(2, 2));
  EXPECT_EQ(trace.Bounds(), std::vector<int32_t>{1});
}

TEST(WorldQueriesTest, RandomPosRndTakesAnOutdoorTileOffTheBorder) {
  TWorldBuilder b;
  const pMap map = b.Map(0, 0);
  map->NodeAt(4, 5)->EffectID = "weap.smoke";
  for (uint32_t seed = 0; seed < 40; ++seed) {
    RandSeed = seed;
    TRandomTrace trace;
    const TPos got = b.World().GetRandomPosRND(map);
    // The map is 10 x 10, and each coordinate is drawn from 8 values and raised by one, which
    // gives 1 to 8 and keeps the border out. Every tile is free and outdoors here, so the first
    // try succeeds and there are just two draws.
    ASSERT_EQ(trace.Bounds(), (std::vector<int32_t>{8, 8}));
    EXPECT_EQ(got.X, trace.Draws()[0].result + 1);
    EXPECT_EQ(got.Y, trace.Draws()[1].result + 1);
    EXPECT_EQ(got.Cost, got.X == 4 && got.Y == 5 ? 3 : 1) << "the weight, +2 with a timed effect";
  }
}

// A try is one draw for x and one for y, each 0 or 1 and raised by one. The free tile (2,2) is
// thus the pair 1 and 1. The loop checks that no earlier try had hit it, and the last pair must be
// the hit.
TEST(WorldQueriesTest, RandomPosRndRetriesUntilItFindsAFreeOutdoorTile) {
  TWorldBuilder b(TestSetup(1, 1, 4, 4));
  const pMap map = b.Map(0, 0);
  // Inner tiles: (1,1) indoor, (2,1) wall, (1,2) taken, (2,2) free outdoor.
  b.Paint(map, {"....", ".,#.", "....", "...."});
  PlaceThing(b, map, {1, 2}, false);
  RandSeed = 5;
  TRandomTrace trace;
  EXPECT_EQ(b.World().GetRandomPosRND(map), P(2, 2, 1));
  const auto& draws = trace.Draws();
  ASSERT_GE(draws.size(), 2u);
  // An even count means that only whole tries were made. The fallback adds a single draw, so an
  // odd count would show that the search had given up.
  ASSERT_EQ(draws.size() % 2, 0u);
  for (size_t i = 0; i + 2 < draws.size(); i += 2)
    EXPECT_FALSE(draws[i].result == 1 && draws[i + 1].result == 1) << "try " << i / 2 << " hit the free tile";
  EXPECT_EQ(draws[draws.size() - 2].result, 1);
  EXPECT_EQ(draws.back().result, 1);
}

// The 500 tries take two draws each, with a bound of 4 - 2 = 2, and all land on indoor tiles. One
// more draw then picks among all free tiles, border and indoor ones included. The cost of 0 marks
// a position from the fallback, as a successful try would carry the tile's weight.
TEST(WorldQueriesTest, RandomPosRndFallsBackAfterFiveHundredMisses) {
  TWorldBuilder b(TestSetup(1, 1, 4, 4));
  const pMap map = b.Map(0, 0);
  // Every inner tile indoor; the border is outdoor and free except two walls.
  b.Paint(map, {"#...", ".,,.", ".,,.", "...#"});
  RandSeed = 11;
  TRandomTrace trace;
  const TPos got = b.World().GetRandomPosRND(map);
  const auto bounds = trace.Bounds();
  ASSERT_EQ(bounds.size(), 1001u);
  for (size_t i = 0; i < 1000; ++i) ASSERT_EQ(bounds[i], 2) << "draw " << i;
  EXPECT_EQ(bounds.back(), 14) << "16 tiles less the two walls";
  EXPECT_EQ(got.Cost, 0);
  EXPECT_TRUE(map->OnMap(got.X, got.Y));
  EXPECT_FALSE(map->NodeAt(got.X, got.Y)->BlockPath);
}

// The tries do not look ahead, so all 1000 draws are made even though no tile is free. The
// fallback then finds an empty list and returns no position without a further draw.
TEST(WorldQueriesTest, RandomPosRndOfAFullMapIsNoPosition) {
  TWorldBuilder b(TestSetup(1, 1, 3, 3));
  const pMap map = b.Map(0, 0);
  b.Paint(map, {"###", "###", "###"});
  TRandomTrace trace;
  EXPECT_EQ(b.World().GetRandomPosRND(map), kNoPos);
  EXPECT_EQ(trace.Draws().size(), 1000u) << "no draw for an empty fallback";
}

TEST(WorldQueriesTest, RandomPosRndOfANarrowMapStaysOnIt) {
  // A single tile: every draw's bound is negative, so the tries land anywhere and the fallback finds it.
  TWorldBuilder b(TestSetup(1, 1, 1, 1));
  const pMap map = b.Map(0, 0);
  TRandomTrace trace;
  // The expected cost is 0 although the tile has a weight, so the position comes from the
  // fallback. That matches the 1001 draws: 500 tries of two and one pick from a list of one.
  EXPECT_EQ(b.World().GetRandomPosRND(map), P(0, 0));
  EXPECT_EQ(trace.Draws().size(), 1001u);
}

TEST(WorldQueriesTest, AddEffectSetsOnlyTheMark) {
  TWorldBuilder b;
  const pMap map = b.Map(0, 0);
  TNode& node = *map->NodeAt(2, 3);
  node.EffectID = "weap.smoke";
  node.EffectDuration = 4;
  // The new mark is set beside the running smoke effect, whose id and duration must survive. A
  // caller that wants a timed effect has to set these two fields itself.
  b.World().AddEffect(1, P(2, 3), map);
  EXPECT_EQ(node.Effect, 1);
  EXPECT_EQ(node.EffectID, "weap.smoke");
  EXPECT_EQ(node.EffectDuration, 4);
  b.World().AddEffect(1, P(10, 3), map);  // off the map: nothing
  b.World().AddEffect(1, P(2, 3), nullptr);
}

// --- Zone tiles

TEST(WorldQueriesTest, ZoneToPathDecoLeavesRoomAroundDoorsAndBlockingObjects) {
  TWorldBuilder b;
  const pMap map = b.Map(0, 0);
  b.Paint(map, {
                   ",,,,,,,",
                   ",,,,,,,",
                   ",,,#,,,",
                   ",,,,,,,",
                   ",,,,,,,",
                   ",,,,,,.",
               });
  const pZone zone = b.AddZone(map, P(0, 0), P(6, 5), ztHousing);
  PlaceThing(b, map, {0, 0}, false, atDoor);  // a door: its orthogonal neighbours are out
  PlaceThing(b, map, {5, 0}, true);           // a table: all eight neighbours are out
  PlaceThing(b, map, {2, 4}, false);          // a rug: nothing around it is out, its own tile stays

  const TPath deco = b.World().ZoneToPathDeco(map, zone, true);
  // The grid is one column and one row smaller than the zone, because the path leaves out the
  // zone's last column and row. A tile from there would lie outside the grid, and the indexes are
  // not checked.
  std::vector<std::string> grid(5, std::string(6, '-'));
  for (const TPos& p : deco) {
    ASSERT_EQ(p.Cost, 1);
    grid[static_cast<size_t>(p.Y)][static_cast<size_t>(p.X)] = 'x';
  }
  const std::vector<std::string> expected = {
      "x-xx-x",  // (0,0) holds the door itself; (1,0) next to it; (4,0) next to the table
      "-xxx--",  // (0,1) below the door; (4,1), (5,1) around the table
      "xxx-xx",  // the wall
      "xxxxxx",
      "xxxxxx",
  };
  EXPECT_EQ(grid, expected) << Show(deco);

  // Scan order: x outer, y inner.
  ASSERT_GE(deco.size(), 2u);
  EXPECT_EQ(deco[0], P(0, 0, 1));
  EXPECT_EQ(deco[1], P(0, 2, 1));

  const TPath outdoor = b.World().ZoneToPathDeco(map, zone, false);
  EXPECT_EQ(outdoor.size(), deco.size()) << "the outdoor tile (6,5) lies in the left-out row and column";
}

// The object stands at (2,2) with room on every side, so its neighbours from (1,1) to (3,3) all
// drop out while its own tile stays. Column 4 and row 4 are the zone's last and do not appear in
// the 4 x 4 grid.
TEST(WorldQueriesTest, ZoneToPathDecoKeepsClearOfABlockingObjectOnEverySide) {
  TWorldBuilder b;
  const pMap map = b.Map(0, 0);
  b.Paint(map, {",,,,,", ",,,,,", ",,,,,", ",,,,,", ",,,,,"});
  const pZone zone = b.AddZone(map, P(0, 0), P(4, 4), ztHousing);
  PlaceThing(b, map, {2, 2}, true);
  std::vector<std::string> grid(4, std::string(4, '-'));
  for (const TPos& p : b.World().ZoneToPathDeco(map, zone, true))
    grid[static_cast<size_t>(p.Y)][static_cast<size_t>(p.X)] = 'x';
  EXPECT_EQ(grid, (std::vector<std::string>{"xxxx", "x---", "x-x-", "x---"}));
}

// The zone runs from (1,1) to (3,2), and without its last column and row only (1,1) and (2,1)
// remain. The first stays in the path although its BlockPath is set, since the terrain decides.
// Asking for indoor tiles leaves (2,1), the one painted with a comma.
TEST(WorldQueriesTest, ZoneToPathDecoReadsTheTerrainNotTheTile) {
  TWorldBuilder b;
  const pMap map = b.Map(0, 0);
  const pZone zone = b.AddZone(map, P(1, 1), P(3, 2), ztPark);
  b.Paint(map, {"", "..,"});
  map->NodeAt(1, 1)->BlockPath = true;  // blocked by something other than its terrain
  EXPECT_EQ(Show(b.World().ZoneToPathDeco(map, zone, false)), "(1,1:1)(2,1:1)");
  EXPECT_EQ(Show(b.World().ZoneToPathDeco(map, zone, true)), "(2,1:1)");
}

// Nine tiles, less the wall at (1,2) and the blocking object at (1,1), give seven, the zone's last
// column and row included. The object at (0,3) does not block and its tile stays. Smoke raises the
// cost at (2,1) from 1 to 3, and the indoor query drops (2,3).
TEST(WorldQueriesTest, ZoneToPathWalkableTakesTheWholeZone) {
  TWorldBuilder b;
  const pMap map = b.Map(0, 0);
  b.Paint(map, {"", ",,,", ",#,", ",,."});
  const pZone zone = b.AddZone(map, P(0, 1), P(2, 3), ztHousing);
  PlaceThing(b, map, {1, 1}, true);
  PlaceThing(b, map, {0, 3}, false);
  map->NodeAt(2, 1)->EffectID = "weap.smoke";

  EXPECT_EQ(Show(b.World().ZoneToPathWalkable(map, zone, false)),
            "(0,1:1)(0,2:1)(0,3:1)(1,3:1)(2,1:3)(2,2:1)(2,3:1)");
  EXPECT_EQ(Show(b.World().ZoneToPathWalkable(map, zone, true)), "(0,1:1)(0,2:1)(0,3:1)(1,3:1)(2,1:3)(2,2:1)");
  EXPECT_TRUE(b.World().ZoneToPathWalkable(nullptr, zone, false).empty());
  EXPECT_TRUE(b.World().ZoneToPathWalkable(map, nullptr, false).empty());
}

TEST(WorldQueriesTest, ZoneTileCostsSaturate) {
  TWorldBuilder b;
  const pMap map = b.Map(0, 0);
  const pZone zone = b.AddZone(map, P(0, 0), P(1, 0), ztPark);
  // The tile data is copied before it is changed, so that only (0,0) becomes heavy and (1,0) keeps
  // its weight of 1.
  TNodeData heavy = *map->NodeAt(0, 0)->Data;
  // With the effect's 2 the sum is 32768, one more than an int16_t can hold. The cost must stop at
  // 32767; wrapped round it would be -32768.
  heavy.Weight = 32766;
  map->NodeAt(0, 0)->Data = &heavy;
  map->NodeAt(0, 0)->EffectID = "fire";
  EXPECT_EQ(Show(b.World().ZoneToPathWalkable(map, zone, false)), "(0,0:32767)(1,0:1)") << "never wraps negative";
}

// --- Maps by distance

TEST(WorldQueriesTest, MapsAtADistanceComeWithTheirUpperFloors) {
  TWorldBuilder b(TestSetup(3, 3, 5, 5));
  const PBuildingAncestor tower = b.AddBuilding(b.Map(1, 0), 2, 4, 4);
  const PBuildingAncestor shed = b.AddBuilding(b.Map(1, 0), 1, 4, 4);
  const PBuildingAncestor house = b.AddBuilding(b.Map(0, 0), 1, 4, 4);
  // This ring takes the sector out of the result altogether. Without it (1,1) would close the list
  // for distance 1.
  b.Map(1, 1)->Ring = crSpecial;
  const pMap tower1 = tower->Get()->LevelMap(0);
  const pMap tower2 = tower->Get()->LevelMap(1);
  const pMap shed1 = shed->Get()->LevelMap(0);
  const pMap house1 = house->Get()->LevelMap(0);

  // From a corner: (0,1), (1,0), (1,1) at distance 1, the military sector left out.
  EXPECT_EQ(b.World().GetMapsAccordingToDistance(b.Map(0, 0), 1),
            (TMapPath{b.Map(0, 1), tower1, tower2, shed1, b.Map(1, 0)}));
  EXPECT_EQ(b.World().GetMapsAccordingToDistance(b.Map(0, 0), 0), (TMapPath{house1, b.Map(0, 0)}));
  EXPECT_EQ(b.World().GetMapsAccordingToDistance(b.Map(0, 0), 2),
            (TMapPath{b.Map(0, 2), b.Map(1, 2), b.Map(2, 0), b.Map(2, 1), b.Map(2, 2)}));
  EXPECT_TRUE(b.World().GetMapsAccordingToDistance(b.Map(0, 0), 3).empty());
  // An upper floor carries its building's sector.
  EXPECT_EQ(b.World().GetMapsAccordingToDistance(tower2, 0), (TMapPath{tower1, tower2, shed1, b.Map(1, 0)}));
}

// --- Object registry

struct TKindCase {
  TActivatorType kind;
  // A reference, because std::type_info cannot be copied. The objects that typeid names exist
  // until the program ends, so the reference stays valid.
  const std::type_info& type;
  std::vector<int32_t> bounds;  // the door's fifth draw depends on its fourth
};

// Every kind is built in a fresh world, so counters and the generator start the same for each
// case. The traced bounds fix how many random numbers a kind uses up; a change there would alter
// everything generated after it.
TEST(WorldQueriesTest, BuildActivatorMakesEachKind) {
  const TKindCase cases[] = {
      {atDoor, typeid(TDoor), {86, 76, 60, 4}},
      {atContainer, typeid(TContainer), {86, 76, 86, 76}},
      {atStair, typeid(TStair), {}},
      {atClutter, typeid(TClutter), {}},
      {atItem, typeid(TItemDrop), {}},
      {atShop, typeid(TShop), {64000, 12}},
      {atWorkItem, typeid(TWorkItem), {}},
      {atSleep, typeid(TBed), {}},
      {atFoodDistro, typeid(TFoodDistro), {}},
  };
  for (const TKindCase& c : cases) {
    SCOPED_TRACE(ActivatorTypeToString(c.kind));
    TWorldBuilder b;
    TWorld& w = b.World();
    const pMap map = b.Map(0, 0);
    // The ID is cut to 16 bits while the counter keeps its full value: 70000 gives the ID 4464,
    // and the counter goes on to 70001. IDs can therefore repeat once the counter has passed
    // 65535.
    w.CurrentUID = 70000;  // the low 16 bits become the ID
    w.FurniCount = 3;
    RandSeed = 1;
    TRandomTrace trace;
    const pActivator cell = w.BuildActivator(c.kind, P(4, 5, 2), map);
    ASSERT_NE(Deref(cell), nullptr);
    TActivator& a = *cell->Get();
    std::vector<int32_t> bounds = trace.Bounds();
    // A door makes a fifth draw only when the fourth gives 1. That extra bound is taken off, so
    // that both kinds of door can be compared with the same four bounds.
    if (c.kind == atDoor && bounds.size() == 5) {
      EXPECT_EQ(trace.Draws()[3].result, 1) << "a security draw only on a one in four";
      bounds.pop_back();
    }
    EXPECT_EQ(bounds, c.bounds);
    // Applied to a reference, typeid gives the class of the object itself. A class derived from
    // the expected one would fail here, which a dynamic_cast would let through.
    EXPECT_EQ(typeid(a), c.type);
    EXPECT_EQ(a.kind(), c.kind);
    EXPECT_EQ(a.CurrentMap, map);
    EXPECT_EQ(a.Position, P(4, 5, 2));
    EXPECT_EQ(a.MySelf, cell);
    EXPECT_EQ(a.UniqueID, 70000 - 65536);
    EXPECT_EQ(w.CurrentUID, 70001);
    EXPECT_EQ(w.FurniCount, 4);
    EXPECT_FALSE(a.fDestroyed);
    EXPECT_FALSE(a.fDestructible);
    EXPECT_EQ(a.MaxHealth, 100);
    EXPECT_EQ(a.Health, 100);
    EXPECT_EQ(a.CurrentZone(), nullptr);
    // A built object has to be registered twice, in its map's list and on its tile. The turn works
    // through the list, while the test for a free tile looks at the link.
    EXPECT_EQ(map->Activators, TActivatorList{cell});
    EXPECT_EQ(map->NodeAt(4, 5)->Activator, cell);
  }
}

TEST(WorldQueriesTest, BuiltObjectsTakeTheirKindsDefaults) {
  TWorldBuilder b;
  TWorld& w = b.World();
  const pMap map = b.Map(0, 0);
  // The cast to a reference throws std::bad_cast if the object is of another class, and the test
  // then fails at this point. A new stair leads nowhere yet: it has no target map, and its target
  // position is its own tile.
  const auto& stair = dynamic_cast<const TStair&>(*w.BuildActivator(atStair, P(1, 1), map)->Get());
  EXPECT_EQ(stair.fMapDest, nullptr);
  EXPECT_EQ(stair.fPosDest, P(1, 1));
  const auto& clutter = dynamic_cast<const TClutter&>(*w.BuildActivator(atClutter, P(1, 2), map)->Get());
  EXPECT_EQ(clutter.Name, "Clutter");
  EXPECT_EQ(clutter.SpriteID, 4);
  const auto& drop = dynamic_cast<const TItemDrop&>(*w.BuildActivator(atItem, P(1, 3), map)->Get());
  EXPECT_EQ(drop.ItemRef.Category, itNone);
  const auto& shop = dynamic_cast<const TShop&>(*w.BuildActivator(atShop, P(1, 4), map)->Get());
  EXPECT_EQ(shop.Category, shNone);
  EXPECT_EQ(shop.DB, w.DB.get());
  const auto& door = dynamic_cast<const TDoor&>(*w.BuildActivator(atDoor, P(1, 5), map)->Get());
  EXPECT_EQ(door.DB, w.DB.get());
  EXPECT_EQ(door.Name, "Door");
}

// A refusal must leave no trace but the counter FurniCount: no draw, no ID used up, no change to
// the list or the tile. Among these cases only the stair also writes a message and asks for a
// repaint.
TEST(WorldQueriesTest, BuildActivatorRefusesTakenTilesAndKindsWithoutObjects) {
  struct TCase {
    const char* name;
    TActivatorType kind;
    TPos pos;
    std::vector<std::string> log;
  };
  const TCase cases[] = {
      {"stair on a taken tile", atStair, P(2, 2), {"- Error Creating activator: Stairs"}},
      {"door on a taken tile", atDoor, P(2, 2), {}},
      {"dummy", atDummy, P(3, 3), {}},
      {"spawn point", atSpawnPoint, P(3, 3), {}},
      {"off the map", atClutter, P(10, 3), {}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    TWorldBuilder b;
    TWorld& w = b.World();
    const pMap map = b.Map(0, 0);
    const pActivator table = PlaceThing(b, map, {2, 2}, true);
    const int uid = w.CurrentUID;
    b.Log.Clear();
    // The count is taken before the call because placing the table may already have asked for
    // repaints. The check then looks at the difference alone.
    const int repaints = b.Log.RepaintCount();
    TRandomTrace trace;
    EXPECT_EQ(w.BuildActivator(c.kind, c.pos, map), nullptr);
    EXPECT_TRUE(trace.Draws().empty());
    EXPECT_EQ(w.FurniCount, 1) << "every call counts";
    EXPECT_EQ(w.CurrentUID, uid);
    EXPECT_EQ(map->Activators, TActivatorList{table});
    EXPECT_EQ(map->NodeAt(2, 2)->Activator, table);
    EXPECT_EQ(b.Log.Texts(), c.log);
    EXPECT_EQ(b.Log.RepaintCount(), repaints + (c.log.empty() ? 0 : 1));
  }
}

TEST(WorldQueriesTest, BuildActivatorAsksTheTileNotTheList) {
  // One object moved onto another's tile and on again: the first still names the tile, which no longer
  // links it, so the tile is free.
  TWorldBuilder b;
  TWorld& w = b.World();
  const pMap map = b.Map(0, 0);
  const pActivator under = PlaceThing(b, map, {2, 2}, false);
  const pActivator mover = PlaceThing(b, map, {3, 3}, false);
  ASSERT_TRUE(mover->Get()->MoveTo(P(2, 2)));
  ASSERT_TRUE(mover->Get()->MoveTo(P(4, 4)));
  ASSERT_EQ(under->Get()->Position, P(2, 2));
  const pActivator built = w.BuildActivator(atClutter, P(2, 2), map);
  ASSERT_NE(built, nullptr);
  // Two objects in the map's list now give (2,2) as their position, but the tile links only the
  // new one. Position alone is therefore no proof that an object stands on a tile.
  EXPECT_EQ(map->NodeAt(2, 2)->Activator, built);
  EXPECT_EQ(w.BuildActivator(atClutter, P(4, 4), map), nullptr) << "linked from its tile";
}

TEST(WorldQueriesTest, KillActivatorKeepsTheOthersInOrder) {
  TWorldBuilder b;
  TWorld& w = b.World();
  const pMap map = b.Map(0, 0);
  const pZone zone = b.AddZone(map, P(0, 0), P(5, 5), ztHousing);
  const pActivator first = w.BuildActivator(atClutter, P(1, 1), map);
  const pActivator middle = w.BuildActivator(atClutter, P(2, 2), map);
  const pActivator last = w.BuildActivator(atClutter, P(3, 3), map);
  // BuildActivator leaves the zone empty, so the link is made by hand in both directions: the
  // object names its zone and the zone lists the object. KillActivator has to undo the second part
  // too.
  for (const pActivator& cell : {first, middle, last}) {
    cell->Get()->SetCurrentZone(zone);
    zone->Activators.push_back(cell);
  }
  EXPECT_TRUE(w.KillActivator(middle));
  EXPECT_EQ(map->Activators, (TActivatorList{first, last}));
  EXPECT_EQ(zone->Activators, (TActivatorList{first, last}));
  EXPECT_EQ(map->NodeAt(2, 2)->Activator, nullptr);
  EXPECT_EQ(Deref(middle), nullptr) << "the kept reference reads as gone";
  // The cell is already empty at the second call, so there is nothing left to remove and the
  // answer is false. Callers can tell from it whether their call was the one that removed the
  // object.
  EXPECT_FALSE(w.KillActivator(middle));
  EXPECT_FALSE(w.KillActivator(nullptr));
  // The freed tile is free again.
  EXPECT_NE(w.BuildActivator(atClutter, P(2, 2), map), nullptr);
}

TEST(WorldQueriesTest, BuildNpcRegistersANamedCitizen) {
  TWorldBuilder b;
  TWorld& w = b.World();
  const pMap map = b.Map(0, 0);
  // The three name lists have different lengths, 2, 3 and 4. The bound of a draw therefore shows
  // which list it was made for, and a first name taken from the wrong list would be noticed.
  w.DB->fName_M = {"Al", "Bo"};
  w.DB->fName_F = {"Cy", "Di", "Ed"};
  w.DB->LastName = {"Fox", "Gray", "Hill", "Ives"};
  w.CurrentUID = 5;
  const pActivator before = w.BuildActivator(atClutter, P(0, 0), map);
  TRandomTrace trace;
  const pCreature cell = w.BuildNPC(&w, 12, P(3, 4), map);
  // The second object is built before the trace is read. That does no harm, because clutter draws
  // no random numbers and the citizen's two name draws remain the last ones.
  const pActivator after = w.BuildActivator(atClutter, P(0, 1), map);
  ASSERT_NE(Deref(cell), nullptr);
  const TCitizen& c = *cell->Get();

  // The citizen's own draws come first; the two name draws close the sequence.
  const auto draws = trace.Draws();
  ASSERT_GE(draws.size(), 2u);
  const TRandomDraw first = draws[draws.size() - 2];
  const TRandomDraw last = draws.back();
  const auto& firstNames = c.fSex ? w.DB->fName_M : w.DB->fName_F;
  EXPECT_EQ(first.n, static_cast<int32_t>(firstNames.size()));
  EXPECT_EQ(last.n, 4);
  EXPECT_EQ(c.Name, firstNames[static_cast<size_t>(first.result)] + " " +
                        w.DB->LastName[static_cast<size_t>(last.result)]);

  EXPECT_EQ(w.People.back(), cell);
  EXPECT_EQ(c.Position, P(3, 4));
  EXPECT_EQ(c.LastPosition, P(3, 4));
  EXPECT_EQ(c.SpriteID, 12);
  EXPECT_EQ(c.CurrentMap, map);
  EXPECT_EQ(c.LastMap, map);
  EXPECT_EQ(c.World, &w);
  EXPECT_EQ(c.Job, jtUnemployed);
  EXPECT_EQ(c.fSavedJob, jtUnemployed);
  EXPECT_EQ(c.MySelf, cell);
  EXPECT_EQ(c.Modifiers.MySelf, cell);
  EXPECT_EQ(c.FactionID, "civilian");
  // Creatures and objects share one counter.
  EXPECT_EQ(before->Get()->UniqueID, 5);
  EXPECT_EQ(c.UniqueID, 6);
  EXPECT_EQ(after->Get()->UniqueID, 7);
  EXPECT_TRUE(map->NPCList.empty()) << "joins its map's list at the next refresh";
}

// Both first-name lists are emptied, so the sex drawn for the citizen does not matter. The draw
// with a bound of 0 is still made, which keeps the random sequence the same length whether or not
// names are loaded.
TEST(WorldQueriesTest, BuildNpcWithEmptyNameListsStillDrawsForEach) {
  TWorldBuilder b;
  TWorld& w = b.World();
  w.DB->fName_M.clear();
  w.DB->fName_F.clear();
  w.DB->LastName = {"Doe"};
  TRandomTrace trace;
  const pCreature cell = w.BuildNPC(&w, 0, P(1, 1), b.Map(0, 0));
  const std::vector<int32_t> bounds = trace.Bounds();
  ASSERT_GE(bounds.size(), 2u);
  EXPECT_EQ((std::vector<int32_t>(bounds.end() - 2, bounds.end())), (std::vector<int32_t>{0, 1}));
  EXPECT_EQ(cell->Get()->Name, " Doe") << "the blank stands between the two names whatever they are";
}

// The last creature takes the place of the killed one. Killing index 0 of three leaves 2 and 1,
// and killing the last moves nobody. Code that holds an index into People can thus find another
// creature there after a kill, unlike with KillActivator, which keeps the order.
TEST(WorldQueriesTest, KillNpcMovesTheLastIntoTheGap) {
  struct TCase {
    const char* name;
    int killed;
    std::vector<int> left;  // indexes of the original three
  };
  const TCase cases[] = {
      {"first", 0, {2, 1}},
      {"second", 1, {0, 2}},
      {"last", 2, {0, 1}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    TWorldBuilder b;
    TWorld& w = b.World();
    // A separate list in the order of creation. People is rearranged by the kill, so the expected
    // result cannot be read from it.
    std::vector<pCreature> made;
    for (int i = 0; i < 3; ++i) made.push_back(w.BuildNPC(&w, 0, P(i, 0), b.Map(0, 0)));
    const pCreature victim = made[static_cast<size_t>(c.killed)];
    EXPECT_TRUE(w.KillNPC(victim));
    TCreatureList expected;
    for (int i : c.left) expected.push_back(made[static_cast<size_t>(i)]);
    EXPECT_EQ(w.People, expected);
    EXPECT_EQ(Deref(victim), nullptr);
    EXPECT_FALSE(w.KillNPC(victim)) << "no longer in People";
  }
  TWorldBuilder b;
  EXPECT_FALSE(b.World().KillNPC(nullptr));
}

TEST(WorldQueriesTest, KillNpcOfItsOwnListEntry) {
  TWorldBuilder b;
  TWorld& w = b.World();
  for (int i = 0; i < 3; ++i) static_cast<void>(w.BuildNPC(&w, 0, P(i, 0), b.Map(0, 0)));
  // Copied before the kill, because People has only two entries afterwards and index 2 no longer
  // exists.
  const pCreature last = w.People[2];
  // The argument is the very entry that is overwritten.
  EXPECT_TRUE(w.KillNPC(w.People[0]));
  EXPECT_EQ(w.People.size(), 2u);
  EXPECT_EQ(w.People[0], last);
}

TEST(WorldQueriesTest, VisibleNpcListHoldsTheLivingSeenOthers) {
  TWorldBuilder b;
  TWorld& w = b.World();
  const pMap map = b.Map(0, 0);
  b.Paint(map, {"", "", "", "", "#####"});
  const pCreature watcher = b.PlaceCitizen(map, {2, 2}, jtUnemployed, "Watcher");
  const pCreature near = b.PlaceCitizen(map, {5, 2}, jtUnemployed, "Near");
  const pCreature dead = b.PlaceCitizen(map, {3, 3}, jtUnemployed, "Dead");
  const pCreature hidden = b.PlaceCitizen(map, {2, 6}, jtUnemployed, "Behind the wall");
  const pCreature far = b.PlaceCitizen(map, {2, 0}, jtUnemployed, "Also near");
  const pCreature elsewhere = b.PlaceCitizen(nullptr, {2, 2}, jtUnemployed, "Nowhere");
  TWorldBuilder::MakeDead(dead);
  // The list is filled by hand, so it can hold entries that must be skipped: the watcher, a dead
  // citizen, one without a map and an empty pointer. The wall on row 4 stands between (2,2) and
  // (2,6). The result keeps the order of this list, not the order of distance.
  map->NPCList = {far, dead, watcher, hidden, near, elsewhere, nullptr};
  EXPECT_EQ(w.GetVisibleNPCList(watcher), (TCreatureList{far, near}));
  EXPECT_TRUE(w.GetVisibleNPCList(nullptr).empty());
}

// --- Object lists

TEST(WorldQueriesTest, GlobalObjectListsFollowTheMapsInOrder) {
  TWorldBuilder b(TestSetup(2, 2, 4, 4));
  TWorld& w = b.World();
  const PBuildingAncestor building = b.AddBuilding(b.Map(0, 1), 2, 3, 3);
  const pMap floor1 = building->Get()->LevelMap(0);
  const pMap floor2 = building->Get()->LevelMap(1);
  const pActivator a = w.BuildActivator(atClutter, P(3, 0), b.Map(0, 0));
  const pActivator c = w.BuildActivator(atClutter, P(0, 3), b.Map(0, 0));  // listed after a, tiles first
  const pActivator d = w.BuildActivator(atClutter, P(1, 1), floor2);
  const pActivator e = w.BuildActivator(atClutter, P(2, 2), floor1);
  const pActivator f = w.BuildActivator(atClutter, P(0, 0), b.Map(0, 1));
  const pActivator g = w.BuildActivator(atClutter, P(1, 1), b.Map(1, 0));
  const pActivator h = w.BuildActivator(atClutter, P(1, 1), b.Map(1, 1));

  EXPECT_EQ(w.GetGlobalActivatorListFast(), (TActivatorList{a, c, f, e, d, g, h}));
  EXPECT_EQ(w.GetGlobalActivatorListComplete(), (TActivatorList{c, a, f, e, d, g, h}));

  // A tile link the lists lack shows up only in the complete list.
  b.Map(1, 1)->NodeAt(3, 3)->Activator = g;
  EXPECT_EQ(w.GetGlobalActivatorListComplete().back(), g);
  EXPECT_EQ(w.GetGlobalActivatorListFast().back(), h);
}

}  // namespace
