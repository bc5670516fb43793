// Smoke spreading: where one step moves smoke, how much, and what it never touches.
#include <gtest/gtest.h>

#include <vector>

#include "base/Random.h"
#include "support/WorldBuilder.h"
#include "world/Smoke.h"

namespace {

int16_t& Smoke(pMap map, int x, int y) { return map->NodeAt(x, y)->SmokeLevel; }

int TotalSmoke(pMap map) {
  int total = 0;
  for (int x = 0; x < map->MaxX; ++x)
    for (int y = 0; y < map->MaxY; ++y) total += Smoke(map, x, y);
  return total;
}

TEST(SmokeTest, SingleCloudPoursIntoTheFirstLowestNeighbourThenThins) {
  TWorldBuilder b(TestSetup(1, 1, 10, 10));
  const pMap map = b.Map(0, 0);
  Smoke(map, 5, 5) = 100;
  RandSeed = 11;
  TRandomTrace trace;
  TSmokeHandler(map).CalculateSmoke();
  const auto bounds = trace.Bounds();
  ASSERT_GE(bounds.size(), 2u);
  EXPECT_EQ(bounds[0], 25) << "h = 50, f = 25.0";
  EXPECT_EQ(bounds[1], 3);
  // x - 1, y - 1 comes first in scan order and is processed before the cloud: what it got stays.
  EXPECT_EQ(Smoke(map, 4, 4), trace.Draws()[0].result + 25);
  EXPECT_LT(Smoke(map, 5, 5), 100 - Smoke(map, 4, 4));
}

TEST(SmokeTest, TransferAmounts) {
  struct {
    int s;
    int bound;      // the first draw's bound
    int minFirst;   // what the lowest neighbour holds at least after the step
  } cases[] = {{50, 10, 10 + 10}, {14, 1, 10 + 1}, {16, 2, 10 + 2}, {13, 0, 10}};
  for (const auto& c : cases) {
    // A 3 x 3 map: the centre is its one inner tile; every other tile is higher but the corner at 10.
    TWorldBuilder b(TestSetup(1, 1, 3, 3));
    const pMap map = b.Map(0, 0);
    for (int x = 0; x < 3; ++x)
      for (int y = 0; y < 3; ++y) Smoke(map, x, y) = 250;
    Smoke(map, 0, 0) = 10;
    Smoke(map, 1, 1) = static_cast<int16_t>(c.s);
    const int before = TotalSmoke(map);
    TRandomTrace trace;
    TSmokeHandler(map).CalculateSmoke();
    ASSERT_FALSE(trace.Bounds().empty()) << "s " << c.s;
    EXPECT_EQ(trace.Bounds()[0], c.bound) << "s " << c.s;
    EXPECT_GE(Smoke(map, 0, 0), c.minFirst) << "s " << c.s;
    if (c.s < 20) {
      EXPECT_EQ(Smoke(map, 0, 0), c.minFirst) << "later rounds move nothing for s " << c.s;
    }
    EXPECT_EQ(TotalSmoke(map), before - 2) << "only the centre thins, by 2; s " << c.s;
    for (size_t i = 1; i < trace.Bounds().size(); i += 2) EXPECT_EQ(trace.Bounds()[i], 3) << "s " << c.s;
  }
}

// Any of the eight neighbours can take the smoke: the lowest of them does.
TEST(SmokeTest, PoursIntoTheLowestOfTheEightNeighbours) {
  for (int nx = 0; nx < 3; ++nx) {
    for (int ny = 0; ny < 3; ++ny) {
      if (nx == 1 && ny == 1) continue;
      TWorldBuilder b(TestSetup(1, 1, 3, 3));
      const pMap map = b.Map(0, 0);
      for (int x = 0; x < 3; ++x)
        for (int y = 0; y < 3; ++y) Smoke(map, x, y) = 250;
      Smoke(map, nx, ny) = 10;
      Smoke(map, 1, 1) = 50;
      TSmokeHandler(map).CalculateSmoke();
      EXPECT_GE(Smoke(map, nx, ny), 20) << "neighbour " << nx << "," << ny;
    }
  }
}

TEST(SmokeTest, CapThinningWallsAndBorders) {
  TWorldBuilder b(TestSetup(1, 1, 3, 3));
  const pMap map = b.Map(0, 0);
  for (int x = 0; x < 3; ++x)
    for (int y = 0; y < 3; ++y) Smoke(map, x, y) = 250;
  {
    TRandomTrace trace;
    TSmokeHandler(map).CalculateSmoke();
    EXPECT_EQ(Smoke(map, 1, 1), 200) << "capped without thinning";
    EXPECT_TRUE(trace.Draws().empty());
    EXPECT_EQ(Smoke(map, 0, 1), 250) << "border tiles are never processed";
  }
  const struct {
    int level, after;
  } levels[] = {{2, 0}, {3, 1}, {200, 198}, {201, 200}};
  for (const auto& k : levels) {
    for (int x = 0; x < 3; ++x)
      for (int y = 0; y < 3; ++y) Smoke(map, x, y) = static_cast<int16_t>(k.level);
    TSmokeHandler(map).CalculateSmoke();
    EXPECT_EQ(Smoke(map, 1, 1), k.after) << "smoke " << k.level << " with no lower neighbour";
  }
}

TEST(SmokeTest, NeverEntersAWallAndABlockedTileLosesItsSmoke) {
  TWorldBuilder b(TestSetup(1, 1, 10, 10));
  const pMap map = b.Map(0, 0);
  b.Paint(map, {"", "", "", "", "....#", "", "", ".....#"});
  Smoke(map, 5, 5) = 100;
  Smoke(map, 5, 7) = 80;  // on a wall: blocked, so emptied when processed
  TRandomTrace trace;
  TSmokeHandler(map).CalculateSmoke();
  EXPECT_EQ(Smoke(map, 4, 4), 0) << "the wall at x - 1, y - 1 takes nothing";
  EXPECT_EQ(Smoke(map, 4, 5), trace.Draws()[0].result + 25) << "the next lowest tile in scan order";
  EXPECT_EQ(Smoke(map, 5, 7), 0);
}

}  // namespace
