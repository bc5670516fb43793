// Path finding: neighbour generators, the greedy and uniform-cost planners against their reference, map chains.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "world/creatures/PathFindingReference.h"
#include "base/Random.h"
#include "content/Templates.h"
#include "support/WorldBuilder.h"
#include "world/objects/Doors.h"
#include "world/creatures/PathFinding.h"

namespace {

// Runs the planners on small painted maps and compares their plans as text or as tile lists.
// Hand-made maps pin single rules: which neighbours are offered, how ties fall and where a search
// gives up. Seeded random runs then hold the fast open lists to a plain vector, and SearchPath to
// ReferenceSearchPath, costs included. Plans and map chains are stored destination first, so the
// front is the goal and the back is the next step.
std::string Describe(const TPath& path) {
  std::ostringstream out;
  for (const TPos& p : path) out << "(" << p.X << "," << p.Y << ":" << p.Cost << ")";
  return out.str();
}

// Leaves out the costs, for checks where only the tiles and their order matter.
std::vector<std::pair<int, int>> Tiles(const TPath& path) {
  std::vector<std::pair<int, int>> tiles;
  for (const TPos& p : path) tiles.emplace_back(p.X, p.Y);
  return tiles;
}

using TTiles = std::vector<std::pair<int, int>>;

// The two flags act separately: a closed but unlocked door blocks the view and not the way, and a
// locked one sets fBlock even when it is open.
pActivator PlaceDoor(TWorldBuilder& b, pMap map, TPos pos, bool open, bool locked, bool indoor = false,
                     pZone zone = nullptr) {
  auto door = std::make_unique<TDoor>(b.World().DB.get());
  door->fOpen = open;
  door->fLocked = locked;
  door->fBlock = locked;
  door->fBlockView = !open;
  door->Indoor = indoor;
  return b.PlaceObject(map, pos, std::move(door), zone);
}

// A wrecked crate is made with destructible set and health 0; fBlock stays true on it, so a walker
// has to look at its health to get past.
pActivator PlaceClutter(TWorldBuilder& b, pMap map, TPos pos, bool block, bool destructible = false,
                        int health = 100) {
  auto clutter = std::make_unique<TClutter>("Crate", 4);
  clutter->fBlock = block;
  clutter->fDestructible = destructible;
  clutter->Health = static_cast<int16_t>(health);
  return b.PlaceObject(map, pos, std::move(clutter));
}

// Terrain records of their own weight, outdoor or indoor, that live as long as the test program.
const TNodeData* WeightedTile(int weight, bool indoor) {
  // Nodes keep raw pointers to these records. Each record has its own allocation, so the pointers
  // stay valid when the vector grows.
  static std::vector<std::unique_ptr<TNodeData>> tiles;
  for (const auto& t : tiles)
    if (t->Weight == weight && t->Indoor == indoor) return t.get();
  auto tile = std::make_unique<TNodeData>();
  tile->ID = "weighted";
  tile->Weight = static_cast<int16_t>(weight);
  tile->Indoor = indoor;
  tiles.push_back(std::move(tile));
  return tiles.back().get();
}

// Also clears both blocking flags, so a wall has to be set after this call, not before it.
void SetWeight(pMap map, int x, int y, int weight, bool indoor = false) {
  TNode* node = map->NodeAt(x, y);
  node->Data = WeightedTile(weight, indoor);
  node->BlockPath = false;
  node->BlockVision = false;
}

TCitizen& Placed(TWorldBuilder& b, pMap map, TPos pos, pCreature* cell = nullptr) {
  const pCreature c = b.PlaceCitizen(map, pos);
  if (cell) *cell = c;
  return *Deref(c);
}

// --- Neighbour generators

TEST(NeighbourTest, IdleGeneratorsNeverOfferTheLastColumnOrRow) {
  TWorldBuilder b(TestSetup(1, 1, 5, 5));
  TCitizen& c = Placed(b, b.Map(0, 0), {3, 3});
  // On a 5 by 5 map the last column and row are 4, so from (3,3) everything with x or y of 4 drops
  // out and three tiles remain.
  const TTiles inner{{2, 2}, {2, 3}, {3, 2}};
  const TTiles corner{{0, 1}, {1, 0}, {1, 1}};
  EXPECT_EQ(Tiles(c.AdjacentNodesFast({3, 3})), inner);
  EXPECT_EQ(Tiles(c.AdjacentNodesFree({3, 3})), inner);
  EXPECT_EQ(Tiles(c.AdjacentNodesIdle({3, 3})), inner);
  EXPECT_EQ(Tiles(c.AdjacentNodesIdle({0, 0})), corner) << "column 0 and row 0 are offered";
  // A creature already on the last corner gets only (3,3): its other two neighbours on the map,
  // (3,4) and (4,3), lie on the last row and column.
  EXPECT_EQ(Tiles(c.AdjacentNodesFast({4, 4})), (TTiles{{3, 3}}));
}

TEST(NeighbourTest, WhatEachIdleGeneratorLooksAt) {
  TWorldBuilder b(TestSetup(1, 1, 6, 6));
  const pMap map = b.Map(0, 0);
  TCitizen& c = Placed(b, map, {2, 2});
  b.Paint(map, {"", "..#"});                                // (2,1) wall
  PlaceClutter(b, map, {1, 1}, true);                       // blocking crate
  PlaceDoor(b, map, {1, 2}, true, false);                   // open door: blocks nothing
  SetWeight(map, 3, 3, 10);                                 // heavy terrain: 10 is too heavy to idle on
  map->NodeAt(1, 3)->EffectID = "fire";                     // timed effect
  // Scan order: x outer, y inner.
  EXPECT_EQ(Describe(c.AdjacentNodesFast({2, 2})), "(1,1:1)(1,2:1)(1,3:1)(2,3:1)(3,1:1)(3,2:1)(3,3:10)")
      << "objects are not looked at and effects add nothing";
  // The blocking crate at (1,1) is gone from the list, and the effect at (1,3) adds 2 to the
  // terrain's 1. The open door and the heavy tile are still offered.
  EXPECT_EQ(Describe(c.AdjacentNodesFree({2, 2})), "(1,2:1)(1,3:3)(2,3:1)(3,1:1)(3,2:1)(3,3:10)");
  // Against the free list this one also loses (1,2), where the door is open and blocks nothing,
  // and (3,3), whose weight is 10.
  EXPECT_EQ(Describe(c.AdjacentNodesIdle({2, 2})), "(1,3:3)(2,3:1)(3,1:1)(3,2:1)")
      << "no doors and no heavy terrain";

  // Nothing light around: the free neighbours instead.
  TWorldBuilder heavy(TestSetup(1, 1, 4, 4));
  const pMap h = heavy.Map(0, 0);
  for (int x = 0; x < 4; ++x)
    for (int y = 0; y < 4; ++y) SetWeight(h, x, y, 10);
  TCitizen& d = Placed(heavy, h, {1, 1});
  EXPECT_EQ(Describe(d.AdjacentNodesIdle({1, 1})), Describe(d.AdjacentNodesFree({1, 1})));
  // From (1,1) on a 4 by 4 map the neighbours reach only to 2, short of the last column and row,
  // so all eight count.
  EXPECT_EQ(d.AdjacentNodesIdle({1, 1}).size(), 8u);
}

// One object is placed next to the citizen, and the case says whether the search may offer that
// tile.
struct TSearchDoorCase {
  const char* name;
  bool fromIndoor;
  int object;  // 0 closed door, 1 indoor door, 2 start entrance, 3 destination entrance, 4 blocking crate,
               // 5 wrecked crate, 6 light crate, 7 wrecked door, 8 locked door from indoors
  bool admitted;
};

class SearchNeighbourTest : public ::testing::TestWithParam<TSearchDoorCase> {};

TEST_P(SearchNeighbourTest, DoorsAndObjects) {
  const TSearchDoorCase& k = GetParam();
  TWorldBuilder b(TestSetup(1, 1, 5, 5));
  const pMap map = b.Map(0, 0);
  // The third row gets an indoor tile at (2,2), under the citizen. The tile being left decides
  // whether an ordinary door may be used, not the one behind the door.
  if (k.fromIndoor) b.Paint(map, {"", "", "..,"});
  TCitizen& c = Placed(b, map, {2, 2});
  const TPos at{3, 2};
  pActivator object;
  switch (k.object) {
    case 0: case 2: case 3: object = PlaceDoor(b, map, at, false, false); break;
    case 1: object = PlaceDoor(b, map, at, false, false, true); break;
    case 4: object = PlaceClutter(b, map, at, true); break;
    case 5: object = PlaceClutter(b, map, at, true, true, 0); break;
    case 6: object = PlaceClutter(b, map, at, false); break;
    case 7: {
      object = PlaceDoor(b, map, at, false, true);
      // Health 0 lets a destructible crate be walked over, but must not do the same for a door met
      // from the street.
      object->Get()->Health = 0;
      break;
    }
    case 8: object = PlaceDoor(b, map, at, false, true); break;
  }
  // Cases 2 and 3 use the same closed door as case 0, which is refused. Only its being named as an
  // entrance makes the difference.
  const pActivator start = k.object == 2 ? object : nullptr;
  const pActivator dest = k.object == 3 ? object : nullptr;
  const TPath n = c.AdjacentNodesSearch({2, 2}, start, dest);
  EXPECT_EQ(c.PathContains(n, at), k.admitted) << k.name << ": " << Describe(n);
  // All eight tiles around (2,2) are on the map and otherwise open, so a count of 7 shows that
  // nothing but the object's tile was left out.
  EXPECT_EQ(n.size(), k.admitted ? 8u : 7u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SearchNeighbourTest,
    ::testing::Values(TSearchDoorCase{"street door from the street", false, 0, false},
                      TSearchDoorCase{"door from indoors", true, 0, true},
                      TSearchDoorCase{"indoor door", false, 1, true},
                      TSearchDoorCase{"start zone entrance", false, 2, true},
                      TSearchDoorCase{"destination zone entrance", false, 3, true},
                      TSearchDoorCase{"blocking crate", false, 4, false},
                      TSearchDoorCase{"wrecked crate", false, 5, true},
                      TSearchDoorCase{"light crate", false, 6, true},
                      TSearchDoorCase{"wrecked door is still a door", false, 7, false},
                      TSearchDoorCase{"locked door from indoors", true, 8, true}),
    [](const auto& info) {
      // GoogleTest takes only letters, digits and underscores in these names, so "light crate"
      // becomes "light_crate".
      std::string s = info.param.name;
      for (char& ch : s)
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
      // The results must also differ from one another, since GoogleTest refuses duplicate names.
      return s;
    });

// A template's kind can disagree with the object built: walkability, the search's neighbours and a step along
// a plan must all tell a door the same way.
TEST(DoorRuleTest, WalkersAgreeOnWhatIsADoor) {
  // Object and template are varied apart. Only the row where both say door counts as one: a
  // container or crate with a door template fails, and so does a door with a crate template.
  struct {
    const char* name;
    int object;  // 0 door, 1 container, 2 crate
    TActivatorType templateKind;
    bool door;
  } cases[] = {{"door from a door template", 0, atDoor, true},
               {"container from a door template", 1, atDoor, false},
               {"crate from a door template", 2, atDoor, false},
               {"door from a crate template", 0, atClutter, false}};
  for (const auto& k : cases) {
    TWorldBuilder b(TestSetup(1, 1, 5, 5));
    const pMap map = b.Map(0, 0);
    // The citizen stands on an indoor tile, because from the street a closed door without an
    // entrance role would be refused whatever its kind.
    b.Paint(map, {"", "", ",,,"});
    TCitizen& c = Placed(b, map, {1, 2});
    c.fAlive = true;
    std::unique_ptr<TActivator> made;
    if (k.object == 0) made = std::make_unique<TDoor>(b.World().DB.get());
    if (k.object == 1) made = std::make_unique<TContainer>(b.World().DB.get());
    if (k.object == 2) made = std::make_unique<TClutter>("Crate", 4);
    TFurniture look;
    look.Category = k.templateKind;
    // Each object is told to block, so being walkable can come only from being taken for a door.
    look.Block = true;
    look.BlockView = true;
    made->LoadData(look);
    // Clears the lock on whatever has one, so that no result hangs on it; the cast gives null for
    // objects that cannot be locked.
    if (auto* lock = dynamic_cast<TLockable*>(made.get())) lock->fLocked = false;
    TActivator& object = *b.PlaceObject(map, {2, 2}, std::move(made))->Get();

    EXPECT_EQ(c.IsWalkable({2, 2}), k.door) << k.name;
    EXPECT_EQ(c.PathContains(c.AdjacentNodesSearch({1, 2}, nullptr, nullptr), {2, 2}), k.door) << k.name;
    // A door on the plan is opened in place; anything else the plan leads onto is stepped on.
    c.CalculatedPath = {TPos{2, 2, 0}};
    // The step succeeds in all four cases and the position tells them apart: x stays 1 while a
    // door is opened, and becomes 2 when the object is stepped on despite its block flag.
    ASSERT_TRUE(c.StepPath()) << k.name;
    EXPECT_EQ(c.Position.X, k.door ? 1 : 2) << k.name;
    // The template set fBlockView to true, so a false value here means that StepPath opened the
    // object.
    EXPECT_EQ(!object.fBlockView, k.door) << k.name << ": only a door opens";
  }
}

// --- Back-walk helpers

TEST(BackWalkTest, BestStepPrefersCheaperThenOrthogonal) {
  TWorldBuilder b;
  TCitizen& c = Placed(b, b.Map(0, 0), {0, 0});
  // The lists hold tiles around (5,5) at cost 10. When no entry qualifies, the step itself comes
  // back unchanged, which callers have to expect or they will loop.
  const TPos step{5, 5, 10};
  struct {
    const char* name;
    TPath list;
    TPos expected;
  } cases[] = {
      {"nothing near", {{8, 8, 1}, {5, 7, 2}}, step},
      {"only dearer or equal diagonal", {{4, 4, 10}, {6, 6, 11}}, step},
      {"strictly cheaper diagonal", {{4, 4, 9}}, {4, 4, 9}},
      {"equal orthogonal after a cheaper one", {{5, 4, 7}, {4, 4, 7}}, {5, 4, 7}},
      {"cheaper beats orthogonal", {{4, 4, 6}, {5, 4, 7}}, {4, 4, 6}},
      {"of equal orthogonals the front one", {{4, 5, 7}, {6, 5, 7}}, {4, 5, 7}},
      {"of equal diagonals the back one", {{4, 4, 7}, {6, 6, 7}}, {6, 6, 7}},
  };
  // The last two rows fit a scan from back to front in which an equal cost replaces the pick only
  // if it is orthogonal: (4,5) replaces (6,5), but (4,4) does not replace (6,6).
  for (const auto& k : cases) {
    const TPos got = c.GetBestStep(step, k.list);
    EXPECT_EQ(Describe({got}), Describe({k.expected})) << k.name;
  }
}

TEST(BackWalkTest, FilterAndCheapest) {
  TWorldBuilder b;
  TCitizen& c = Placed(b, b.Map(0, 0), {0, 0});
  const TPath list{{1, 1, 5}, {2, 2, 3}, {1, 1, 2}, {3, 3, 9}, {1, 1, 2}};
  // The bound is inclusive, so cost 5 stays and 9 goes. Order and duplicates are kept, and the
  // order matters because the back-walk breaks ties by position in the list.
  EXPECT_EQ(Describe(c.FilterByCost(5, list)), "(1,1:5)(2,2:3)(1,1:2)(1,1:2)");
  EXPECT_EQ(Describe({c.FindCheapestAt({1, 1, 0}, list)}), "(1,1:2)");
  EXPECT_EQ(Describe({c.FindCheapestAt({7, 7, 4}, list)}), "(7,7:4)") << "none there: the position given";
}

// --- The open list

TEST(OpenListTest, MatchesThePlainListUnderRandomUse) {
  // A fixed seed makes each run repeat the same operations, so the index in a failure message can
  // be reached again.
  RandSeed = 4242;
  TOpenList fast;
  TPath plain;
  for (int i = 0; i < 20000; ++i) {
    // Values 0 and 1 append, 2 removes the cheapest entry and 3 removes one at random.
    const int32_t op = Random(4);
    // Appends outweigh removals while the list is short, so it settles at a few dozen entries.
    if (op < 2 || plain.size() < 40) {
      // Only six different costs are used, so ties are frequent and the rule that the first of
      // equal entries wins is tested nearly all the time.
      const int32_t cost = Random(6);
      // The running index is spread over X and Y, so no two entries share a tile: operation 100
      // gives (3,1). An entry at the wrong index is then noticed even when its cost matches.
      const TPos entry{static_cast<int16_t>(i % 97), static_cast<int16_t>(i / 97), static_cast<int16_t>(cost)};
      fast.Append(entry);
      plain.push_back(entry);
      continue;
    }
    size_t pick = 0;
    // The strict comparison keeps the earliest of equal entries, which is the pick the fast list
    // has to return.
    for (size_t k = 1; k < plain.size(); ++k)
      if (plain[k].Cost < plain[pick].Cost) pick = k;
    ASSERT_EQ(fast.Cheapest(), pick) << "after " << i << " operations";
    const int32_t any = Random(static_cast<int32_t>(plain.size()));
    const size_t at = op == 2 ? pick : static_cast<size_t>(any);
    fast.RemoveAt(at);
    // Removal moves the last entry into the gap. The fast list must do the same, because later
    // ties are settled by index.
    plain[at] = plain.back();
    plain.pop_back();
    ASSERT_EQ(fast.Size(), plain.size());
    for (size_t k = 0; k < plain.size(); ++k) ASSERT_EQ(fast.At(k), plain[k]) << "entry " << k << " at " << i;
  }
}

// The bucket list, for costs that never fall below the cheapest entry: the same list and the same pick as the
// plain list, also past 4096 entries, and a refusal that changes nothing for a cost outside its span.
TEST(OpenListTest, BucketsMatchThePlainListWhileCostsNeverFall) {
  RandSeed = 777;
  TBucketOpenList fast;
  // The argument is the capacity. 5000 leaves room for the 4400 appends of the growing phase on
  // top of the few dozen entries already there.
  fast.Clear(5000);
  TPath plain;
  const auto cheapest = [&plain] {
    size_t pick = 0;
    for (size_t k = 1; k < plain.size(); ++k)
      if (plain[k].Cost < plain[pick].Cost) pick = k;
    return pick;
  };
  // The floor for new costs. It follows the cheapest entry and so never falls.
  int lowest = 100;
  // Settles at a few dozen entries, then grows past 4096 and drains.
  for (int i = 0; i < 30000; ++i) {
    // From 20000 to 24399 each round appends. From 25000 on each round removes the cheapest, which
    // leaves up to 5000 rounds to empty the list.
    const bool growing = i >= 20000 && i < 24400;
    const bool draining = i >= 25000;
    const int32_t op = Random(4);
    if (!draining && (growing || op < 2 || plain.size() < 40)) {
      // The first entry of an empty list gets exactly the floor cost, so no later one can fall
      // below it. The others range from the floor to kSpan - 1 above it.
      const int32_t above = plain.empty() ? 0 : Random(TBucketOpenList::kSpan);
      const TPos entry{static_cast<int16_t>(i % 97), static_cast<int16_t>(i / 97),
                       static_cast<int16_t>(lowest + above)};
      ASSERT_TRUE(fast.Append(entry)) << "at " << i;
      plain.push_back(entry);
      continue;
    }
    if (plain.empty()) break;
    const size_t pick = cheapest();
    ASSERT_EQ(fast.Cheapest(), pick) << "after " << i << " operations";
    lowest = plain[pick].Cost;
    // These are the nearest costs on either side of the span: one below the cheapest and one just
    // past the top. The size and entry checks further down show that the refusals left no trace.
    for (const int outside : {lowest - 1, lowest + TBucketOpenList::kSpan})
      EXPECT_FALSE(fast.Append(TPos{0, 0, static_cast<int16_t>(outside)})) << "cost " << outside << " at " << i;
    const int32_t any = Random(static_cast<int32_t>(plain.size()));
    // Draining by random picks would leave the order of the large list untested, so there the
    // cheapest is always taken.
    const size_t at = op == 2 || draining ? pick : static_cast<size_t>(any);
    fast.RemoveAt(at);
    plain[at] = plain.back();
    plain.pop_back();
    ASSERT_EQ(fast.Size(), plain.size());
    // Comparing thousands of entries after each removal would be slow, so above 100 entries only
    // every 37th is looked at.
    for (size_t k = 0; k < plain.size(); k += plain.size() > 100 ? 37 : 1)
      ASSERT_EQ(fast.At(k), plain[k]) << "entry " << k << " at " << i;
  }
  EXPECT_TRUE(fast.Empty());
  fast.Clear(10);
  // Cost 5 lies far below the earlier floor of at least 100, so accepting it shows that Clear also
  // resets the cost range.
  EXPECT_TRUE(fast.Append(TPos{1, 1, 5}));
  EXPECT_EQ(fast.Cheapest(), 0u);
  // A full list refuses.
  TBucketOpenList small;
  small.Clear(64);
  // All entries cost the same, so the refusal that follows comes from the capacity of 64 and not
  // from the span.
  for (int k = 0; k < 64; ++k) ASSERT_TRUE(small.Append(TPos{1, 1, 5})) << k;
  EXPECT_FALSE(small.Append(TPos{1, 1, 5})) << "full";
}

// --- SimplePath

TEST(SimplePathTest, StraightLineDestinationFirst) {
  TWorldBuilder b;
  TCitizen& c = Placed(b, b.Map(0, 0), {1, 1});
  ASSERT_TRUE(c.SimplePath(c.CurrentMap, {5, 1, 7}));
  // The destination keeps the cost it was given, 7, while the tiles in between get 0. The
  // creature's own tile (1,1) is not part of the plan.
  EXPECT_EQ(Describe(c.CalculatedPath), "(5,1:7)(4,1:0)(3,1:0)(2,1:0)");
}

TEST(SimplePathTest, PassesAWallSidewaysLeftFirst) {
  TWorldBuilder b(TestSetup(1, 1, 7, 5));
  const pMap map = b.Map(0, 0);
  b.Paint(map, {".......", "..###.."});
  TCitizen& c = Placed(b, map, {3, 4});
  ASSERT_TRUE(c.SimplePath(map, {3, 0}));
  // The plan grows from the destination towards the citizen. Below (3,0) all three tiles are wall,
  // so it goes left to (2,0). From there (3,1) and (2,1) are wall and (3,0) is already used, which
  // leaves (1,1); then (2,2) and (3,3) lead straight to the start.
  EXPECT_EQ(Tiles(c.CalculatedPath), (TTiles{{3, 0}, {2, 0}, {1, 1}, {2, 2}, {3, 3}}));
}

// Each direction's five candidates, in order: with the first n of them walled, the next one is taken.
TEST(SimplePathTest, CandidatesInOrderByDirection) {
  struct {
    // The direction points from the destination to the creature, as the plan is built backwards.
    int sx, sy;
    std::array<std::pair<int, int>, 5> candidates;  // relative to the destination
  } cases[] = {
      {0, 1, {{{0, 1}, {-1, 1}, {1, 1}, {-1, 0}, {1, 0}}}},
      {0, -1, {{{0, -1}, {-1, -1}, {1, -1}, {-1, 0}, {1, 0}}}},
      {-1, 0, {{{-1, 0}, {-1, 1}, {-1, -1}, {0, 1}, {0, -1}}}},
      {1, 0, {{{1, 0}, {1, 1}, {1, -1}, {0, 1}, {0, -1}}}},
      {-1, -1, {{{-1, -1}, {0, -1}, {-1, 0}, {1, -1}, {-1, 1}}}},
      {-1, 1, {{{-1, 1}, {-1, 0}, {0, 1}, {1, 1}, {-1, -1}}}},
      {1, -1, {{{1, -1}, {0, -1}, {1, 0}, {-1, -1}, {1, 1}}}},
      {1, 1, {{{1, 1}, {0, 1}, {1, 0}, {-1, 1}, {1, -1}}}},
  };
  for (const auto& k : cases) {
    for (size_t walled = 0; walled < 5; ++walled) {
      TWorldBuilder b(TestSetup(1, 1, 11, 11));
      const pMap map = b.Map(0, 0);
      // Four tiles away keeps the start clear of the candidates, which all lie next to the
      // destination at (5,5).
      TCitizen& c = Placed(b, map, {static_cast<int16_t>(5 + 4 * k.sx), static_cast<int16_t>(5 + 4 * k.sy)});
      // For direction 0,1 with two walled, (5,6) and (4,6) are closed and (6,6) has to be taken.
      for (size_t w = 0; w < walled; ++w)
        map->NodeAt(5 + k.candidates[w].first, 5 + k.candidates[w].second)->BlockPath = true;
      const std::string what = "direction " + std::to_string(k.sx) + "," + std::to_string(k.sy) + ", " +
                               std::to_string(walled) + " walled";
      ASSERT_TRUE(c.SimplePath(map, {5, 5})) << what;
      // The next check reads the second entry, so a shorter plan has to stop the test here.
      ASSERT_GE(c.CalculatedPath.size(), 2u) << what;
      const auto& [dx, dy] = k.candidates[walled];
      EXPECT_EQ(Tiles({c.CalculatedPath[1]}), (TTiles{{5 + dx, 5 + dy}})) << what;
    }
  }
}

TEST(SimplePathTest, DeadEndFailsAndTheSearchFindsTheWayAround) {
  TWorldBuilder b(TestSetup(1, 1, 7, 5));
  const pMap map = b.Map(0, 0);
  // The destination (3,0) sits in a pocket whose only way out is to the right, round (6,1).
  // SimplePath tries left first, reaches (2,0) and finds no unused open tile there.
  b.Paint(map, {".#.....", ".#####."});
  TCitizen& c = Placed(b, map, {3, 4});
  // A leftover plan shows that a failed call clears the old one, so a creature cannot go on along
  // it.
  c.CalculatedPath = {{1, 1, 0}};
  EXPECT_FALSE(c.SimplePath(map, {3, 0}));
  EXPECT_TRUE(c.CalculatedPath.empty());
  ASSERT_TRUE(c.SearchPath(map, {3, 0}));
  const TPath& p = c.CalculatedPath;
  ASSERT_FALSE(p.empty());
  EXPECT_EQ(Tiles({p.front()}), (TTiles{{3, 0}}));
  TPos prev = c.Position;
  // Read from the back, the plan starts beside the citizen. Each tile must touch the one before
  // it, diagonals included, and be walkable.
  for (auto it = p.rbegin(); it != p.rend(); ++it) {
    EXPECT_LE(std::abs(it->X - prev.X), 1) << Describe(p);
    EXPECT_LE(std::abs(it->Y - prev.Y), 1) << Describe(p);
    EXPECT_TRUE(c.IsWalkable(*it)) << Describe(p);
    prev = *it;
  }
}

TEST(SimplePathTest, OwnTileGivesAnEmptyPlan) {
  TWorldBuilder b;
  TCitizen& c = Placed(b, b.Map(0, 0), {4, 4});
  c.CalculatedPath = {{1, 1, 0}};
  EXPECT_TRUE(c.SimplePath(c.CurrentMap, {4, 4}));
  // An empty plan also goes with success here, so callers have to look at the return value to tell
  // arrival from failure.
  EXPECT_TRUE(c.CalculatedPath.empty());
}

// --- SearchPath

TEST(SearchPathTest, EnclosedDestinationIsNotFound) {
  TWorldBuilder b(TestSetup(1, 1, 8, 8));
  const pMap map = b.Map(0, 0);
  b.Paint(map, {"", "", "....###", "....#.#", "....###"});
  TCitizen& c = Placed(b, map, {0, 0});
  c.CalculatedPath = {{1, 1, 0}};
  EXPECT_FALSE(c.SearchPath(map, {5, 3}));
  EXPECT_TRUE(c.CalculatedPath.empty());
  // The destination is recorded before the search and stays set when it fails; the failed search
  // is counted too.
  EXPECT_EQ(c.Destination, (TPos{5, 3, 0}));
  EXPECT_EQ(b.World().AStarCount, 1);
}

TEST(SearchPathTest, CostLimitStopsTheSearch) {
  // Limit 4 x (10 + 10) = 80; the way to (4,1) crosses two tiles of the weight given.
  for (const auto& [weight, found] : {std::pair{30, true}, std::pair{50, false}}) {
    TWorldBuilder b(TestSetup(1, 1, 10, 10));
    const pMap map = b.Map(0, 0);
    b.Paint(map, {"######", "#....#", "######"});
    SetWeight(map, 2, 1, weight);
    SetWeight(map, 3, 1, weight);
    TCitizen& c = Placed(b, map, {1, 1});
    // With weight 30 the costs run 31, 62 and 64, all within 80. With weight 50 the second tile
    // already costs 51 + 51 = 102, so the search stops before it gets to (4,1).
    EXPECT_EQ(c.SearchPath(map, {4, 1}), found) << "weight " << weight;
    if (found) {
      EXPECT_EQ(Describe(c.CalculatedPath), "(4,1:64)(3,1:62)(2,1:31)");
    }
  }
}

TEST(SearchPathTest, StreetEntersOnlyTheDestinationHouse) {
  // House A (x 1..3) has its door at (2,3); house B (x 5..7) its door at (6,3); the two share a gap at (4,1).
  TWorldBuilder b(TestSetup(1, 1, 9, 7));
  const pMap map = b.Map(0, 0);
  b.Paint(map, {"#########", "#,,,,,,,#", "#,,,#,,,#", "##.###.##"});
  const pZone houseA = b.AddZone(map, {1, 1}, {3, 2}, ztHousing);
  const pZone houseB = b.AddZone(map, {5, 1}, {7, 2}, ztHousing);
  // Without this link the door would be an ordinary closed street door, and the search from
  // outside would refuse it.
  houseA->Entrance = PlaceDoor(b, map, {2, 3}, false, false, false, houseA);
  houseB->Entrance = PlaceDoor(b, map, {6, 3}, false, false, false, houseB);
  TCitizen& c = Placed(b, map, {4, 5});
  EXPECT_TRUE(c.SearchPath(map, {2, 1})) << "through its own zone's entrance";
  EXPECT_TRUE(c.PathContains(c.CalculatedPath, {2, 3}));
  EXPECT_TRUE(c.SearchPath(map, {6, 2})) << "house B through its own door";
  EXPECT_TRUE(c.PathContains(c.CalculatedPath, {6, 3}));

  // Without its own door, house A is not entered through B's.
  const pActivator doorA = map->NodeAt(2, 3)->Activator;
  ASSERT_TRUE(b.World().KillActivator(doorA));
  // Empty rows leave the map as it is, and "###" walls up the doorway at (2,3). House A can then
  // be reached only through B's door and the gap at (4,1).
  b.Paint(map, {"", "", "", "###"});
  EXPECT_FALSE(c.SearchPath(map, {2, 1}));

  // From inside a house any door leads out.
  TCitizen& inside = Placed(b, map, {4, 1});
  EXPECT_TRUE(inside.SearchPath(map, {4, 5}));
}

TEST(SearchPathTest, OwnTileIsFoundAtOnce) {
  TWorldBuilder b;
  TCitizen& c = Placed(b, b.Map(0, 0), {3, 3});
  EXPECT_TRUE(c.SearchPath(c.CurrentMap, {3, 3}));
  EXPECT_TRUE(c.CalculatedPath.empty());
}

// Random maps of walls, terrain weights, timed effects, doors of every kind, crates and zone entrances.
struct TRandomMap {
  // The map belongs to the builder's world, so the builder travels with it and has to stay alive
  // as long as the map is used.
  std::unique_ptr<TWorldBuilder> builder;
  pMap map = nullptr;
  TPos a, b;
};

TPos RandomTile(const TMap& map) {
  // Two separate statements fix the order of the draws, so a seed gives the same tile each time.
  const int32_t x = Random(map.MaxX);
  const int32_t y = Random(map.MaxY);
  return TPos{static_cast<int16_t>(x), static_cast<int16_t>(y), 0};
}

TRandomMap MakeRandomMap() {
  TRandomMap r;
  // About one map in fifty has sides of 24 to 32; the others have 3 to 20, which keeps two
  // thousand maps quick to run.
  const int32_t large = Random(50);
  const int32_t w = large == 0 ? 24 + Random(9) : 3 + Random(18);
  const int32_t h = large == 0 ? 24 + Random(9) : 3 + Random(18);
  r.builder = std::make_unique<TWorldBuilder>(TestSetup(1, 1, w, h));
  TWorldBuilder& b = *r.builder;
  r.map = b.Map(0, 0);
  // Some maps are open combs of walls whose gaps alternate ends, for long winding paths.
  const bool comb = Random(8) == 0;
  const int32_t wallShare = comb ? 0 : Random(40);
  const bool negative = Random(12) == 0;
  static constexpr int kWeights[] = {0, 1, 1, 1, 1, 2, 3, 5, 9, 14};
  // Now and then a map whose heavy or negative tiles the bucket list cannot take.
  const int32_t unusual = Random(10);
  for (int x = 0; x < w; ++x) {
    for (int y = 0; y < h; ++y) {
      const int32_t roll = Random(100);
      const int32_t weightPick = Random(10);
      const int32_t indoor = Random(3);
      // In a comb the picks 8 and 9 give weight 1 and the rest 0, so long routes stay under the
      // cost limit more easily.
      int weight = comb ? weightPick / 8 : kWeights[weightPick];
      if (negative && weightPick == 0) weight = -1;
      if (unusual == 0 && weightPick == 9) weight = 70;
      if (unusual == 1 && weightPick == 9) weight = -3;
      SetWeight(r.map, x, y, weight, indoor == 0);
      // Has to follow SetWeight, which clears the flag.
      if (roll < wallShare) r.map->NodeAt(x, y)->BlockPath = true;
      const int32_t effect = Random(20);
      if (effect == 0) r.map->NodeAt(x, y)->EffectID = "fire";
      // Combs get no objects, since 99 matches no case. Elsewhere 7 of the 28 values place one,
      // about one tile in four.
      const int32_t object = comb ? 99 : Random(28);
      const TPos at{static_cast<int16_t>(x), static_cast<int16_t>(y), 0};
      switch (object) {
        case 0: PlaceDoor(b, r.map, at, false, false); break;
        case 1: PlaceDoor(b, r.map, at, true, false); break;
        case 2: PlaceDoor(b, r.map, at, false, true); break;
        case 3: PlaceDoor(b, r.map, at, false, false, true); break;
        case 4: PlaceClutter(b, r.map, at, true); break;
        case 5: PlaceClutter(b, r.map, at, true, true, 0); break;
        case 6: PlaceClutter(b, r.map, at, false); break;
        default: break;
      }
    }
  }
  if (comb) {
    for (int x = 1; x < w; x += 2)
      for (int y = 0; y < h; ++y) r.map->NodeAt(x, y)->BlockPath = y != ((x / 2) % 2 == 0 ? h - 1 : 0);
  }
  const int32_t zones = Random(4);
  for (int k = 0; k < zones; ++k) {
    const TPos p1 = RandomTile(*r.map);
    const TPos p2 = RandomTile(*r.map);
    // The corners are drawn freely and sorted per axis, so the zone's first corner is never beyond
    // its second.
    const pZone zone = b.AddZone(r.map, {std::min(p1.X, p2.X), std::min(p1.Y, p2.Y)},
                                 {std::max(p1.X, p2.X), std::max(p1.Y, p2.Y)}, ztHousing);
    if (!r.map->Activators.empty()) {
      const int32_t pick = Random(static_cast<int32_t>(r.map->Activators.size()));
      // Any object may become the entrance, a crate as well as a door, so the entrance rule is
      // also tried on things that are not doors.
      zone->Entrance = r.map->Activators[static_cast<size_t>(pick)];
    }
  }
  r.a = RandomTile(*r.map);
  r.b = RandomTile(*r.map);
  r.map->NodeAt(r.a.X, r.a.Y)->BlockPath = false;
  const int32_t openEnd = Random(4);
  // One time in four the end tile keeps whatever wall it has, which gives unreachable goals and,
  // on the way back, searches that start on a blocked tile.
  if (openEnd != 0) r.map->NodeAt(r.b.X, r.b.Y)->BlockPath = false;
  return r;
}

TEST(SearchPathTest, MatchesTheReferenceOnRandomMaps) {
  RandSeed = 20240601;
  int found = 0;
  size_t longest = 0;
  for (int i = 0; i < 2000; ++i) {
    // Taken before the map is drawn, so the seed in a failure message rebuilds that very map
    // without the ones before it.
    const uint32_t seed = RandSeed;
    TRandomMap r = MakeRandomMap();
    for (const auto& [from, to] : {std::pair{r.a, r.b}, std::pair{r.b, r.a}}) {
      TCitizen& c = Placed(*r.builder, r.map, from);
      const bool fast = c.SearchPath(r.map, to);
      // Needs to be a copy: the reference plans on the same citizen and overwrites CalculatedPath.
      const TPath fastPath = c.CalculatedPath;
      const bool slow = ReferenceSearchPath(c, r.map, to);
      ASSERT_EQ(fast, slow) << "map " << i << " (seed " << seed << ") from " << Describe({from}) << " to "
                            << Describe({to});
      // Costs are compared as well as tiles, so a different route of equal length counts as a
      // failure: both searches must break ties alike.
      ASSERT_EQ(Describe(fastPath), Describe(c.CalculatedPath))
          << "map " << i << " (seed " << seed << ") " << r.map->MaxX << "x" << r.map->MaxY << " from "
          << Describe({from}) << " to " << Describe({to});
      found += fast;
      longest = std::max(longest, fastPath.size());
    }
  }
  // The maps must exercise both outcomes and real detours.
  EXPECT_GT(found, 1000) << "searches that found a path";
  EXPECT_LT(found, 4900) << "searches that found a path";
  // With sides of at most 32 a direct route needs no more than 31 steps, so over 60 is out of
  // reach without a detour.
  EXPECT_GT(longest, 60u) << "longest path";
}

// --- MapPath

std::vector<std::pair<int, int>> Sectors(const TMapPath& chain) {
  std::vector<std::pair<int, int>> sectors;
  // Turns the chain round into travel order, so that expected sectors can be listed from the first
  // one entered.
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) sectors.emplace_back((*it)->PosX, (*it)->PosY);
  return sectors;
}

TEST(MapPathTest, RowsFirstThenColumns) {
  TWorldBuilder b(TestSetup(3, 4, 5, 5));
  TCitizen& c = Placed(b, b.Map(0, 0), {2, 2});
  ASSERT_TRUE(c.MapPath(b.Map(2, 3)));
  // From (0,0) to (2,3) the chain first takes three steps in Y, then two in X. The starting map
  // itself is left out.
  EXPECT_EQ(Sectors(c.SavedMapPath), (TTiles{{0, 1}, {0, 2}, {0, 3}, {1, 3}, {2, 3}})) << "from the end";
  EXPECT_EQ(c.SavedMapPath.front(), b.Map(2, 3));
}

TEST(MapPathTest, RestrictedSectorIsForSoldiersAndZombies) {
  struct {
    const char* faction;
    TJobType job;
    // The zombie has the same faction as the refused cop, so its job alone must let it in.
    bool allowed;
  } cases[] = {{"civilian", jtCop, false}, {"Military", jtGuard, true}, {"civilian", jtZombie, true}};
  for (const auto& k : cases) {
    TWorldBuilder b(TestSetup(2, 1, 5, 5));
    b.Map(1, 0)->Ring = crSpecial;
    TCitizen& c = Placed(b, b.Map(0, 0), {2, 2});
    c.FactionID = k.faction;
    c.Job = k.job;
    c.SavedMapPath = {b.Map(0, 0)};
    // Messages logged during set-up would spoil the count of exactly one below.
    b.Log.Clear();
    EXPECT_EQ(c.MapPath(b.Map(1, 0)), k.allowed) << k.faction;
    if (k.allowed) {
      EXPECT_EQ(c.SavedMapPath, (TMapPath{b.Map(1, 0)}));
    } else {
      EXPECT_TRUE(c.SavedMapPath.empty());
      ASSERT_EQ(b.Log.Texts().size(), 1u);
      EXPECT_EQ(b.Log.Texts()[0],
                "0: M[0,0]P[2,2] Cop - Test : PathGlobal Error: Non Allowed Citizen trying to enter restricted area");
    }
  }
}

TEST(MapPathTest, DownFromAFloorAndUpIntoAnother) {
  TWorldBuilder b(TestSetup(2, 1, 8, 8));
  const PBuildingAncestor home = b.AddBuilding(b.Map(0, 0), 2, 4, 4);
  const PBuildingAncestor office = b.AddBuilding(b.Map(1, 0), 2, 4, 4);
  const pMap home0 = home->Get()->LevelMap(0);
  const pMap home1 = home->Get()->LevelMap(1);
  const pMap office0 = office->Get()->LevelMap(0);
  const pMap office1 = office->Get()->LevelMap(1);
  TCitizen& c = Placed(b, home1, {1, 1});
  ASSERT_TRUE(c.MapPath(office1));
  // Read from the back: the home's ground floor, its street, the next street, the office's ground
  // floor and then its upper floor. The floor the citizen stands on is not listed.
  const TMapPath expected{office1, office0, b.Map(1, 0), b.Map(0, 0), home0};
  EXPECT_EQ(c.SavedMapPath, expected);

  ASSERT_TRUE(c.MapPath(b.Map(0, 0)));
  // The second call has to replace the longer chain of the first, not add to it.
  EXPECT_EQ(c.SavedMapPath, (TMapPath{b.Map(0, 0), home0})) << "down to the own street";
}

TEST(MapPathTest, FailureLeavesNoPartialChain) {
  TWorldBuilder b(TestSetup(3, 4, 5, 5));
  TCitizen& c = Placed(b, b.Map(0, 0), {2, 2});
  // Too small a city for the walk: the guard ends it halfway.
  b.World().Settings.CityWidth = 1;
  b.World().Settings.CityHeight = 1;
  // An old chain is put in to show that failure empties it, leaving neither the old maps nor half
  // of the new ones.
  c.SavedMapPath = {b.Map(1, 1)};
  EXPECT_FALSE(c.MapPath(b.Map(2, 3)));
  EXPECT_TRUE(c.SavedMapPath.empty());
  // A missing target map is an ordinary failure and not a crash.
  EXPECT_FALSE(c.MapPath(nullptr));
}

}  // namespace
