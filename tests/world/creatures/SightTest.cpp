// Sight: integer lines, sight lines cut by walls, smoke and objects, visibility tests and the field of view.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <sstream>
#include <string>

#include "support/WorldBuilder.h"
#include "world/objects/Doors.h"
#include "world/creatures/Sight.h"

namespace {

std::string Tiles(const TPath& path) {
  std::ostringstream out;
  for (const TPos& p : path) out << "(" << p.X << "," << p.Y << ")";
  return out.str();
}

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
  SightTest() : b(TestSetup(2, 1, 30, 30)), map(b.Map(0, 0)) {
    viewerCell = b.PlaceCitizen(map, {2, 10});
    targetCell = b.PlaceCitizen(map, {12, 10});
  }

  TCitizen& Viewer() { return *Deref(viewerCell); }
  TCitizen& Target() { return *Deref(targetCell); }
  bool Sees(TPos at) {
    Target().Position = at;
    return Viewer().IsVisible(targetCell);
  }
  pActivator PlaceDoor(TPos pos, bool open) {
    auto door = std::make_unique<TDoor>(b.World().DB.get());
    door->fOpen = open;
    door->fBlockView = !open;
    return b.PlaceObject(map, pos, std::move(door));
  }

  TWorldBuilder b;
  pMap map;
  pCreature viewerCell;
  pCreature targetCell;
};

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
  door->Get()->fBlockView = false;
  EXPECT_TRUE(Sees({8, 10}));
}

TEST_F(SightTest, OtherMapsAndPlacesOffTheMapAreNeverSeen) {
  Target().Position = Viewer().Position;
  Target().CurrentMap = b.Map(1, 0);
  EXPECT_FALSE(Viewer().IsVisible(targetCell));
  EXPECT_FALSE(Viewer().IsVisible(pCreature{}));
  EXPECT_FALSE(Viewer().IsVisible(TPos{-1, 10}));
  EXPECT_FALSE(Viewer().IsVisible(TPos{2, 30}));
  EXPECT_EQ(Tiles(Viewer().GetSightLine({-3, 10}, 10)), "(2,10)(1,10)(0,10)") << "cut at the map's edge";
}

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
  EXPECT_EQ(std::count(cut.begin(), cut.end(), TPos{1, 1, 0}), 0);
}

}  // namespace
