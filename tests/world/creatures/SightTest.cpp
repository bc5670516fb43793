// Sight: integer lines, sight lines cut by walls, smoke and objects, visibility tests and the field of view.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>

#include "base/Random.h"
#include "support/WorldBuilder.h"
#include "world/objects/Doors.h"
#include "world/creatures/Sight.h"

namespace {

// Checks sight in two ways: hand-worked cases first, then random maps on which the real routines
// must agree with slow reference versions. The fixture keeps one viewer at (2,10) on a 30 by 30
// map and moves a single target about, so a test changes walls, smoke, doors or view distance and
// asks again. In the random part PlainLine feeds PlainSightLine and PlainVisible, and PlainFoV is
// built from PlainSightLine. Paths are compared as text, which makes their order and their
// duplicates count, and a failure prints the tiles.
std::string Tiles(const TPath& path) {
  std::ostringstream out;
  for (const TPos& p : path) out << "(" << p.X << "," << p.Y << ")";
  return out.str();
}

// Ties decide these lines. From (0,0) to (4,2) the error term starts at 0, which already counts as
// a side step, so the second tile is (1,1) and not (1,0). The way back also takes its side step
// first and passes (3,1) and (1,0), so sight from A to B may cross other tiles than sight from B
// to A.
TEST(LinePathTest, Lines) {
  const struct {
    TPos from, to;
    const char* line;
  } cases[] = {
      {{0, 0}, {4, 2}, "(0,0)(1,1)(2,1)(3,2)(4,2)"},
      {{4, 2}, {0, 0}, "(4,2)(3,1)(2,1)(1,0)(0,0)"},  // not the reverse of the line above
      {{0, 0}, {1, 3}, "(0,0)(0,1)(1,2)(1,3)"},
      {{3, 3}, {3, 3}, "(3,3)"},
      {{5, 5}, {5, 1}, "(5,5)(5,4)(5,3)(5,2)(5,1)"},
      {{0, 0}, {-3, 3}, "(0,0)(-1,1)(-2,2)(-3,3)"},
  };
  for (const auto& k : cases) {
    const TPath line = GetLinePath(k.from, k.to);
    EXPECT_EQ(Tiles(line), k.line) << Tiles({k.from}) << " to " << Tiles({k.to});
    EXPECT_TRUE(std::all_of(line.begin(), line.end(), [](const TPos& p) { return p.Cost == 0; }));
  }
}

class SightTest : public ::testing::Test {
 protected:
  // Two maps side by side, so that a test can move the target to another map without changing its
  // coordinates.
  SightTest() : b(TestSetup(2, 1, 30, 30)), map(b.Map(0, 0)) {
    viewerCell = b.PlaceCitizen(map, {2, 10});
    targetCell = b.PlaceCitizen(map, {12, 10});
  }

  TCitizen& Viewer() { return *Deref(viewerCell); }
  TCitizen& Target() { return *Deref(targetCell); }
  // Leaves the target where it was put; later checks in the same test start from there.
  bool Sees(TPos at) {
    Target().Position = at;
    return Viewer().IsVisible(targetCell);
  }
  // Sets the open state and the view flag together, though they are separate fields. The door is
  // handed over to the map, and the returned cell is the way to reach it afterwards.
  pActivator PlaceDoor(TPos pos, bool open) {
    auto door = std::make_unique<TDoor>(b.World().DB.get());
    door->fOpen = open;
    door->fBlockView = !open;
    return b.PlaceObject(map, pos, std::move(door));
  }

  // Must stay declared before map, because members are initialised in this order and map is
  // fetched from the builder.
  TWorldBuilder b;
  pMap map;
  pCreature viewerCell;
  pCreature targetCell;
};

// The length of a line counts the viewer's own tile, and it may not exceed the view distance. With
// distance 10, a target 9 tiles off makes a line of 10 and is seen, one 10 tiles off makes 11 and
// is not. Diagonal steps count as one. A modifier of 5 moves the limit to 14 tiles, and at
// distance 0 even the one-tile line to oneself is too long.
TEST_F(SightTest, ReachIsViewDistanceLessOne) {
  EXPECT_TRUE(Sees({11, 10})) << "9 tiles east";
  EXPECT_FALSE(Sees({12, 10})) << "10 tiles east";
  EXPECT_TRUE(Sees({11, 19})) << "9 tiles diagonally";
  EXPECT_FALSE(Sees({2, 20})) << "10 tiles south";
  EXPECT_TRUE(Sees({2, 10})) << "the same tile";
  Viewer().Modifiers.Total.ViewModifier = 5;
  EXPECT_TRUE(Sees({16, 10}));
  EXPECT_FALSE(Sees({17, 10}));
  Viewer().Modifiers.Total.ViewModifier = -10;
  EXPECT_FALSE(Sees({2, 10})) << "view distance 0 sees nothing";
}

// The last tile of the line is not tested for blocking, so a wall can be seen while the tile right
// behind it can't.
TEST_F(SightTest, WallsHideWhatLiesBehindButNotThemselves) {
  map->NodeAt(5, 10)->BlockVision = true;
  EXPECT_FALSE(Sees({8, 10}));
  EXPECT_TRUE(Sees({5, 10})) << "standing on the wall tile";
  EXPECT_TRUE(Viewer().IsVisible(TPos{5, 10})) << "the wall tile itself";
  EXPECT_FALSE(Viewer().IsVisible(TPos{6, 10}));
}

TEST_F(SightTest, SmokeAbove120Blocks) {
  for (const auto& [smoke, seen] : {std::pair{0, true}, std::pair{120, true}, std::pair{121, false}}) {
    map->NodeAt(5, 10)->SmokeLevel = static_cast<int16_t>(smoke);
    EXPECT_EQ(Sees({8, 10}), seen) << "smoke " << smoke << " between";
    EXPECT_TRUE(Sees({5, 10})) << "smoke " << smoke << " on the target's own tile";
  }
  // A viewer in thick smoke: its own tile is the first of every line.
  map->NodeAt(5, 10)->SmokeLevel = 0;
  map->NodeAt(2, 10)->SmokeLevel = 121;
  EXPECT_FALSE(Sees({3, 10}));
  EXPECT_TRUE(Viewer().GetSightLine({8, 10}, 10).empty());
}

TEST_F(SightTest, ClosedDoorsHideOpenOnesDoNot) {
  const pActivator door = PlaceDoor({5, 10}, false);
  EXPECT_FALSE(Sees({8, 10}));
  EXPECT_TRUE(Sees({5, 10})) << "standing in the doorway";
  // The door's open state is left alone here: sight follows the view flag by itself.
  door->Get()->fBlockView = false;
  EXPECT_TRUE(Sees({8, 10}));
}

// The target shares the viewer's coordinates, so nothing but the map can hide it. An empty cell
// gives false as well. Row 30 is the first one past the edge, since rows run from 0 to 29.
TEST_F(SightTest, OtherMapsAndPlacesOffTheMapAreNeverSeen) {
  Target().Position = Viewer().Position;
  Target().CurrentMap = b.Map(1, 0);
  EXPECT_FALSE(Viewer().IsVisible(targetCell));
  EXPECT_FALSE(Viewer().IsVisible(pCreature{}));
  EXPECT_FALSE(Viewer().IsVisible(TPos{-1, 10}));
  EXPECT_FALSE(Viewer().IsVisible(TPos{2, 30}));
  EXPECT_EQ(Tiles(Viewer().GetSightLine({-3, 10}, 10)), "(2,10)(1,10)(0,10)") << "cut at the map's edge";
}

// The length limit counts tiles including the viewer's, so 4 reaches (5,10). A blocker is left out
// of the line, unlike in IsVisible, where it can be the target. The door at (3,10) lies nearer
// than the wall at (4,10) and cuts the line first.
TEST_F(SightTest, SightLineIsCutToLengthAndBeforeBlockers) {
  EXPECT_EQ(Tiles(Viewer().GetSightLine({8, 10}, 4)), "(2,10)(3,10)(4,10)(5,10)");
  EXPECT_EQ(Tiles(Viewer().GetSightLine({4, 10}, 10)), "(2,10)(3,10)(4,10)");
  map->NodeAt(4, 10)->BlockVision = true;
  EXPECT_EQ(Tiles(Viewer().GetSightLine({8, 10}, 10)), "(2,10)(3,10)");
  PlaceDoor({3, 10}, false);
  EXPECT_EQ(Tiles(Viewer().GetSightLine({8, 10}, 10)), "(2,10)");
  EXPECT_TRUE(Viewer().GetSightLine({8, 10}, 0).empty());
}

TEST_F(SightTest, FieldOfViewInACorner) {
  Viewer().Position = {0, 0, 0};
  const TPath fov = Viewer().GetFoV();
  // Rows 0..10 and columns 0..10, two lines each; every line starts on the viewer's own tile.
  EXPECT_EQ(std::count(fov.begin(), fov.end(), TPos{0, 0, 0}), 44);
  // Lines aim at row or column 10 but are cut to 10 tiles, so the farthest coordinate is 9.
  for (const TPos& p : fov) {
    EXPECT_TRUE(p.X >= 0 && p.Y >= 0 && p.X < 10 && p.Y < 10) << Tiles({p});
  }
  const auto has = [&fov](TPos p) { return std::find(fov.begin(), fov.end(), p) != fov.end(); };
  EXPECT_TRUE(has({9, 0, 0}));
  EXPECT_TRUE(has({0, 9, 0}));
  EXPECT_TRUE(has({9, 9, 0}));

  map->NodeAt(1, 1)->BlockVision = true;
  const TPath cut = Viewer().GetFoV();
  EXPECT_EQ(std::count(cut.begin(), cut.end(), TPos{9, 9, 0}), 0) << "every line there passes the wall";
  // The wall tile is missing from the field of view although IsVisible would accept it, because
  // the field is made of sight lines that end before the blocker.
  EXPECT_EQ(std::count(cut.begin(), cut.end(), TPos{1, 1, 0}), 0);
}


// --- The fast routines against a plain transcription of the rules, on random maps

TPath PlainLine(TPos from, TPos to) {
  // The error term uses doubled distances to stay in whole numbers. The longer axis moves at each
  // step and the shorter one when the term is not negative. From (0,0) to (1,3) the term starts at
  // 4 - 6 = -2, giving (0,1), then rises to 0 and brings the side step to (1,2). Equal distances
  // take the first branch, and equal ends leave just the starting tile.
  int x = from.X, y = from.Y;
  const int dx = to.X - from.X, dy = to.Y - from.Y;
  const int sx = dx < 0 ? -1 : 1, sy = dy < 0 ? -1 : 1;
  const int ax = std::abs(2 * dx), ay = std::abs(2 * dy);
  TPath line{TPos{static_cast<int16_t>(x), static_cast<int16_t>(y), 0}};
  if (ay <= ax) {
    for (int e = 2 * ay - ax; x != to.X;) {
      if (e >= 0) y += sy, e -= ax;
      x += sx, e += ay;
      line.push_back(TPos{static_cast<int16_t>(x), static_cast<int16_t>(y), 0});
    }
  } else {
    for (int e = 2 * ax - ay; y != to.Y;) {
      if (e >= 0) x += sx, e -= ay;
      y += sy, e += ax;
      line.push_back(TPos{static_cast<int16_t>(x), static_cast<int16_t>(y), 0});
    }
  }
  return line;
}

bool PlainStops(const TMap& map, TPos p) {
  const TNode* node = map.NodeAt(p.X, p.Y);
  // A missing node stops the line, which is how lines end at the map's edge.
  if (!node) return true;
  const TActivator* object = Deref(node->Activator);
  return node->BlockVision || node->SmokeLevel > 120 || (object && object->fBlockView);
}

TPath PlainSightLine(const TCreature& c, TPos pos, int maxLen) {
  TPath line = PlainLine(c.Position, pos);
  // A negative length must become 0 before the cast, or it would turn into a huge size.
  if (maxLen < static_cast<int>(line.size())) line.resize(static_cast<size_t>(std::max(maxLen, 0)));
  // Shrinking the line to i also ends the loop, so the first blocker decides.
  for (size_t i = 0; i < line.size(); ++i)
    if (PlainStops(*c.CurrentMap, line[i])) line.resize(i);
  return line;
}

bool PlainVisible(const TCreature& c, TPos pos) {
  if (!c.CurrentMap->OnMap(pos.X, pos.Y)) return false;
  const int v = c.GetViewDistance();
  if (std::abs(c.Position.X - pos.X) > v || std::abs(c.Position.Y - pos.Y) > v) return false;
  const TPath line = PlainLine(c.Position, pos);
  // Stricter than the box test above: a tile exactly v away passes that one but has a line of v +
  // 1 tiles.
  if (static_cast<int>(line.size()) > v) return false;
  for (size_t i = 0; i + 1 < line.size(); ++i)
    if (PlainStops(*c.CurrentMap, line[i])) return false;
  return true;
}

// Aims at the border of the view box, clipped to the map, and joins the lines without removing
// repeats. Rows come before columns, and corners are aimed at twice; the real routine must give
// the same order.
TPath PlainFoV(const TCreature& c) {
  const int v = c.GetViewDistance();
  const int x0 = std::max(0, c.Position.X - v), x1 = std::min(c.Position.X + v, c.CurrentMap->MaxX - 1);
  const int y0 = std::max(0, c.Position.Y - v), y1 = std::min(c.Position.Y + v, c.CurrentMap->MaxY - 1);
  TPath fov;
  const auto append = [&](int x, int y) {
    const TPath line = PlainSightLine(c, TPos{static_cast<int16_t>(x), static_cast<int16_t>(y), 0}, v);
    fov.insert(fov.end(), line.begin(), line.end());
  };
  for (int y = y0; y <= y1; ++y) append(x0, y), append(x1, y);
  for (int x = x0; x <= x1; ++x) append(x, y0), append(x, y1);
  return fov;
}

TEST(SightRandomTest, MatchesAPlainTranscriptionOnRandomMaps) {
  // A fixed seed gives the same maps in each run, so the map number in a failure is enough to find
  // it again.
  RandSeed = 31337;
  for (int m = 0; m < 150; ++m) {
    const int32_t w = 1 + Random(40);
    const int32_t h = 1 + Random(40);
    TWorldBuilder b(TestSetup(1, 1, w, h));
    const pMap map = b.Map(0, 0);
    // A wall share in percent, from 0 to 44, so maps range from open to cramped.
    const int32_t walls = Random(45);
    for (int x = 0; x < w; ++x) {
      for (int y = 0; y < h; ++y) {
        TNode& node = *map->NodeAt(x, y);
        // All three draws are made for each tile, used or not. Smoke lands on 121 or 120, either
        // side of the limit, in one case of twelve each; object 0 is a door that blocks, 1 a door
        // that doesn't.
        const int32_t roll = Random(100);
        const int32_t smoke = Random(12);
        const int32_t object = Random(30);
        node.BlockVision = roll < walls;
        node.SmokeLevel = static_cast<int16_t>(smoke == 0 ? 121 : smoke == 1 ? 120 : 0);
        if (object < 2) {
          auto door = std::make_unique<TDoor>(b.World().DB.get());
          door->fBlockView = object == 0;
          b.PlaceObject(map, TPos{static_cast<int16_t>(x), static_cast<int16_t>(y), 0}, std::move(door));
        }
      }
    }
    const int32_t vx = Random(w);
    const int32_t vy = Random(h);
    TCitizen& c = *Deref(b.PlaceCitizen(map, TPos{static_cast<int16_t>(vx), static_cast<int16_t>(vy), 0}));
    const int32_t view = Random(16);
    c.fViewDistance = static_cast<uint8_t>(view);
    const std::string where = "map " + std::to_string(m) + " at " + Tiles({c.Position}) + " view " +
                              std::to_string(view);
    ASSERT_EQ(Tiles(c.GetFoV()), Tiles(PlainFoV(c))) << where;
    for (int k = 0; k < 20; ++k) {
      // Targets reach up to three tiles past each edge, and lengths run from -2 to 17, to cover
      // off-map, empty and uncut lines.
      const int32_t tx = Random(w + 6) - 3;
      const int32_t ty = Random(h + 6) - 3;
      const int32_t len = Random(20) - 2;
      const TPos to{static_cast<int16_t>(tx), static_cast<int16_t>(ty), 0};
      ASSERT_EQ(Tiles(GetLinePath(c.Position, to)), Tiles(PlainLine(c.Position, to))) << where;
      ASSERT_EQ(Tiles(c.GetSightLine(to, len)), Tiles(PlainSightLine(c, to, len))) << where << " to " << Tiles({to});
      ASSERT_EQ(c.IsVisible(to), PlainVisible(c, to)) << where << " to " << Tiles({to});
    }
  }
}

}  // namespace
