// City rings, the ring re-draws, and the plot planner's buildings and rectangles.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "base/Random.h"
#include "citygen/CityPlan.h"
#include "citygen/RoadNet.h"
#include "support/CityFixture.h"
#include "support/RandomSeeds.h"

namespace {

TEST(CityRingTest, BandWidthsRoundHalvesToEvenAndNeverReachZero) {
  const struct {
    int size, w6;
  } cases[] = {{12, 2}, {15, 2}, {9, 2}, {21, 4}, {10, 2}, {5, 1}, {3, 1}, {20, 3}, {2, 1}};
  for (const auto& k : cases) EXPECT_EQ(RingBandWidth(k.size), k.w6) << k.size;
}

TEST(CityRingTest, TwelveByTwelveBands) {
  for (int x = 0; x < 12; ++x) {
    for (int y = 0; y < 12; ++y) {
      const bool centre = x >= 4 && x <= 7 && y >= 4 && y <= 7;
      const bool outer = x <= 1 || x >= 10 || y <= 1 || y >= 10;
      const TCityRing expected = centre ? crCenter : outer ? crOuter : crMedium;
      EXPECT_EQ(RingOfSector(x, y, 12, 12, 2, 2), expected) << x << "," << y;
    }
  }
}

// The building definitions follow integer band widths: a 10-wide city's sector (1, 5) is in the middle
// ring for them and in the outer one for its name and plots.
TEST(CityRingTest, DefinitionRingsUseIntegerBandWidths) {
  EXPECT_EQ(RingOfSector(1, 5, 10, 10, RingBandWidth(10), RingBandWidth(10)), crOuter);
  EXPECT_EQ(RingOfSector(1, 5, 10, 10, 10 / 6, 10 / 6), crMedium);
  EXPECT_EQ(15 / 6, RingBandWidth(15));
}

// Only interior sectors outside the centre draw; a redraw counts the whole 3 x 3 block, itself included, on
// top of three for the middle ring.
TEST(CityRingTest, RedrawsDrawOnlyForInteriorNonCentreSectors) {
  for (const uint32_t seed : {1u, 2u, 3u}) {
    TCityFixture f(12, 12, 7);
    RandSeed = seed;
    TRandomTrace trace;
    f.World().DefineCityRings();
    const std::vector<TRandomDraw> draws = trace.Draws();
    size_t d = 0;
    for (int x = 1; x <= 10; ++x) {
      for (int y = 1; y <= 10; ++y) {
        const TCityRing before = RingOfSector(x, y, 12, 12, 2, 2);
        const TCityRing after = f.Sector(x, y)->Ring;
        if (before == crCenter) {
          EXPECT_EQ(after, crCenter);
          continue;
        }
        ASSERT_LT(d, draws.size());
        EXPECT_EQ(draws[d].n, 3);
        if (draws[d++].result == 0) {
          EXPECT_EQ(after, before) << x << "," << y << " keeps its ring";
          continue;
        }
        ASSERT_LT(d, draws.size());
        EXPECT_EQ(draws[d++].n, 12) << x << "," << y;
      }
    }
    EXPECT_EQ(d, draws.size());
    for (int k = 0; k < 12; ++k) {
      for (const auto& [x, y] : {std::pair{k, 0}, std::pair{k, 11}, std::pair{0, k}, std::pair{11, k}})
        EXPECT_EQ(f.Sector(x, y)->Ring, crOuter) << x << "," << y;
    }
  }
}

// A seed after which Random(3) gives a non-zero value and the next Random(12) gives r.
uint32_t SeedForRedraw(int32_t r) {
  for (uint32_t seed = 0;; ++seed) {
    RandSeed = seed;
    const int32_t change = Random(3);
    const int32_t pick = Random(12);
    if (change != 0 && pick == r) return seed;
  }
}

// The first interior sector (1, 1) of a 12 x 12 city redraws from its block: no centre, medium 3 + the one
// sector (2, 2), outer 8; r below 4 keeps it medium, from 4 on outer.
TEST(CityRingTest, RedrawPicksTheRingByTheBlockCounts) {
  const struct {
    int32_t r;
    TCityRing expected;
  } cases[] = {{0, crMedium}, {3, crMedium}, {4, crOuter}, {11, crOuter}};
  for (const auto& k : cases) {
    TCityFixture f(12, 12, 7);
    RandSeed = SeedForRedraw(k.r);
    f.World().DefineCityRings();
    EXPECT_EQ(f.Sector(1, 1)->Ring, k.expected) << "r " << k.r;
  }
}

TEST(PlotRectTest, OnePlotAndMultiPlotRectangles) {
  TAbstractDef plots{};
  MakeDefaultSectorLayout({true, true, true, true}, plots);
  TAbstractDef island{};
  for (const auto& [x, y] : {std::pair{3, 2}, std::pair{3, 4}, std::pair{2, 3}, std::pair{4, 3}})
    island[x][y].Kind = 255;
  const struct {
    const char* what;
    TPlotRect actual, expected;
  } cases[] = {
      {"pair stacked from (1, 2)", MultiPlotRect(plots, 1, 2, 0, 9, 9, 63, 63), {10, 19, 17, 34}},
      {"pair side by side from (4, 4)", MultiPlotRect(plots, 4, 4, 1, 9, 9, 63, 63), {36, 36, 52, 43}},
      {"2 x 2 from (1, 1)", MultiPlotRect(plots, 1, 1, 4, 9, 9, 63, 63), {11, 11, 25, 25}},
      {"3 x 3 from (4, 4)", MultiPlotRect(plots, 4, 4, 5, 9, 9, 63, 63), {37, 37, 60, 60}},
      {"one plot between four roads", OnePlotRect(island, 3, 3, 9, 9), {27, 27, 35, 35}},
      {"one plot north-west", OnePlotRect(plots, 1, 1, 9, 9), {10, 10, 17, 17}},
      {"one plot south-east", OnePlotRect(plots, 5, 5, 9, 9), {45, 45, 52, 52}},
      {"one plot beside the north road", OnePlotRect(plots, 2, 1, 9, 9), {19, 10, 26, 17}},
      {"one plot on row 3 beside roads", OnePlotRect(plots, 1, 3, 9, 9), {10, 28, 17, 34}},
  };
  for (const auto& k : cases) EXPECT_EQ(k.actual, k.expected) << k.what;
}

// The planner over many seeds: multi-plot buildings start in plots 1..5 and never take a road, pairs are
// squares, parks are multi-plot only and about one in four of them.
TEST(PlotPlannerTest, MultiPlotBuildingsStayOffRoadsAndTheFirstRowAndColumn) {
  int multi = 0;
  int parks = 0;
  bool sawFive[2] = {false, false};
  for (uint32_t seed = 1; seed <= 200; ++seed) {
    TCityFixture f;
    const pMap map = f.Sector();
    MakeDefaultSectorLayout({true, true, true, true}, map->AbsMap);
    RandSeed = seed;
    const int before = f.World().BCount;
    f.World().MakeBuildingList(map, static_cast<TCityRing>(seed % 3));
    int veryLarge = 0;
    EXPECT_EQ(f.World().BCount - before, static_cast<int>(map->Buildings.size()));
    EXPECT_NE(map->Name.find("Elm "), std::string::npos);
    for (int x = 0; x < 7; ++x)
      for (int y = 0; y < 7; ++y) EXPECT_TRUE(map->AbsMap[x][y].Done) << x << "," << y;
    for (const PBuildingAncestor& cell : map->Buildings) {
      const auto& b = dynamic_cast<const TBuilding&>(*cell->Get());
      const int px = b.Location.Left / 9;
      const int py = b.Location.Top / 9;
      if (b.Size == bsSmall) {
        EXPECT_EQ(b.Category, 0);
        continue;
      }
      ++multi;
      // The first plot is drawn in 1..5 on both axes; the size follows the plots spanned.
      sawFive[0] = sawFive[0] || px == 5;
      sawFive[1] = sawFive[1] || py == 5;
      EXPECT_LE(px, 5) << seed;
      EXPECT_LE(py, 5) << seed;
      const int spanX = b.Location.Right / 9 - px + 1;
      const int spanY = b.Location.Bottom / 9 - py + 1;
      const TBuildingSize bySpan = spanX == 3 ? bsVeryLarge : spanX == 2 && spanY == 2 ? bsLarge : bsMedium;
      EXPECT_EQ(b.Size, bySpan) << seed << " at plot " << px << "," << py;
      if (b.Size == bsVeryLarge) ++veryLarge;
      if (b.Category == ztPark) ++parks;
      EXPECT_GE(b.Location.Left, 9) << seed;
      EXPECT_GE(b.Location.Top, 9) << seed;
      if (b.Size == bsMedium) { EXPECT_EQ(b.Shape, blSquare); }
      for (int x = b.Location.Left; x <= b.Location.Right; ++x)
        for (int y = b.Location.Top; y <= b.Location.Bottom; ++y)
          EXPECT_NE(map->AbsMap[x / 9][y / 9].Kind, 255) << seed << " at " << x << "," << y << " from " << px << ","
                                                         << py;
    }
    EXPECT_EQ(f.World().VeryLargeBuildingCount, veryLarge) << seed;
  }
  EXPECT_TRUE(sawFive[0] && sawFive[1]);
  ASSERT_GT(multi, 600);
  EXPECT_GT(parks * 100, multi * 20);
  EXPECT_LT(parks * 100, multi * 30);
}

// An L-quartet gives four one-plot buildings their corners: north-west, north-east, south-west, south-east.
TEST(PlotPlannerTest, LQuartetsTakeTheirFourCorners) {
  int quartets = 0;
  for (uint32_t seed = 1; seed <= 30; ++seed) {
    TCityFixture f;
    const pMap map = f.Sector();
    MakeDefaultSectorLayout({true, true, true, true}, map->AbsMap);
    RandSeed = seed;
    f.World().MakeBuildingList(map, crOuter);
    std::map<std::pair<int, int>, TBuildingLook> looks;
    for (const PBuildingAncestor& cell : map->Buildings) {
      const auto& b = dynamic_cast<const TBuilding&>(*cell->Get());
      if (b.Size == bsSmall) looks[std::pair(b.Location.Left / 9, b.Location.Top / 9)] = b.Shape;
    }
    for (const auto& [plot, look] : looks) {
      if (look != blLshapeNW) continue;
      ++quartets;
      const auto [x, y] = plot;
      EXPECT_EQ(looks[std::pair(x + 1, y)], blLshapeNE) << seed << " at " << x << "," << y;
      EXPECT_EQ(looks[std::pair(x, y + 1)], blLshapeSW) << seed << " at " << x << "," << y;
      EXPECT_EQ(looks[std::pair(x + 1, y + 1)], blLshapeSE) << seed << " at " << x << "," << y;
    }
  }
  EXPECT_GT(quartets, 5);
}

TEST(PlotPlannerTest, TheWantedMultiPlotCountFollowsTheRing) {
  const struct {
    TCityRing ring;
    int suffixDraw;
    int base;
  } cases[] = {{crCenter, 3, 2}, {crMedium, 2, 3}, {crOuter, 2, 4}};
  for (const auto& k : cases) {
    TCityFixture f;
    const pMap map = f.Sector();
    MakeDefaultSectorLayout({true, true, true, true}, map->AbsMap);
    RandSeed = 9;
    TRandomTrace trace;
    f.World().MakeBuildingList(map, k.ring);
    const std::vector<int32_t> bounds = trace.Bounds();
    ASSERT_GE(bounds.size(), 3u);
    EXPECT_EQ(bounds[0], k.suffixDraw);
    EXPECT_EQ(bounds[1], 1) << "the location";
    EXPECT_EQ(bounds[2], k.base == 2 ? 2 : 3);
  }
}

}  // namespace
