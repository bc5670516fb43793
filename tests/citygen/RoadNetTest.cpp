// The street graph, the sector layouts it chooses and the painting of road plots.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/Files.h"
#include "base/Random.h"
#include "citygen/RoadNet.h"
#include "content/Database.h"
#include "support/RandomSeeds.h"
#include "support/TempFolder.h"
#include "world/World.h"

namespace {

// --- The street graph

struct TGraphCase {
  // Columns and rows of the net. Grid is indexed [x][y], so w bounds the first index and h the
  // second.
  int w, h;
  uint32_t seed;
};

class StreetGraphTest : public testing::TestWithParam<TGraphCase> {};

TEST_P(StreetGraphTest, LinksAreTwoSidedStayInsideAndInteriorCellsHaveTwoExits) {
  const TGraphCase c = GetParam();
  // GenerateNetwork draws its random numbers from RandSeed, so setting it first makes a failing
  // case repeatable.
  RandSeed = c.seed;
  TzRoadClass net(c.w, c.h);
  ASSERT_TRUE(net.GenerateNetwork());
  const auto exits = [&net](int x, int y) { return net.Grid[x][y].exits; };
  for (int x = 0; x < c.w; ++x) {
    for (int y = 0; y < c.h; ++y) {
      const std::string at = std::to_string(x) + "," + std::to_string(y);
      const TExitList e = exits(x, y);
      // Comparing with the north and west neighbours is enough: the east and south links are
      // compared when the loop reaches the cells on their other side. The guards keep the lookup
      // inside the grid in row 0 and column 0.
      if (y > 0) { EXPECT_EQ(e[exNorth], exits(x, y - 1)[exSouth]) << at; }
      if (x > 0) { EXPECT_EQ(e[exWest], exits(x - 1, y)[exEast]) << at; }
      if (y == 0) { EXPECT_FALSE(e[exNorth]) << at; }
      if (y == c.h - 1) { EXPECT_FALSE(e[exSouth]) << at; }
      if (x == 0) { EXPECT_FALSE(e[exWest]) << at; }
      if (x == c.w - 1) { EXPECT_FALSE(e[exEast]) << at; }
      // Interior means at least one cell away from every border; in a 3 by 3 net that is just (1,
      // 1). Border cells may end up with fewer than two exits.
      if (x >= 1 && x <= c.w - 2 && y >= 1 && y <= c.h - 2) { EXPECT_GE(net.CountExits(x, y), 2) << at; }
    }
  }
}

// The 7 by 13 net is the one that is not square, so a mix-up of width and height would show there.
// The 3 by 3 net is the smallest, with a single interior cell.
INSTANTIATE_TEST_SUITE_P(Sizes, StreetGraphTest,
                         testing::Values(TGraphCase{5, 5, 1}, TGraphCase{5, 5, 99}, TGraphCase{12, 12, 7},
                                         TGraphCase{12, 12, 2024}, TGraphCase{20, 20, 5}, TGraphCase{7, 13, 31},
                                         TGraphCase{3, 3, 8}));

TEST(StreetGraphTest, NeighbourExitsCountTheDiagonalsAndStopAtNine) {
  TzRoadClass net(12, 12);
  // With all four exits open everywhere, a counted neighbour adds 4, and the two cells changed
  // below stand out in the sums.
  for (auto& column : net.Grid)
    for (TRoadCell& cell : column) cell.exits = {true, true, true, true};
  net.Grid[6][6].exits = {true, false, false, false};  // a diagonal of (5, 5) and of (7, 7)
  net.Grid[5][6].exits = {false, false, false, false};  // orthogonal to (5, 5): not counted
  const struct {
    int x, y, sum;
  } cases[] = {{5, 5, 13}, {1, 1, 16}, {9, 9, 4}, {9, 5, 8}, {5, 9, 8}, {10, 10, 16}, {7, 7, 13}};
  // The sum for (5, 5) is 4 + 4 + 4 + 1 = 13, the 1 coming from (6, 6). At x = 9 or y = 9 the
  // diagonals in column or row 10 are left out: (9, 5) keeps two of them, 8, and (9, 9) keeps just
  // (8, 8), 4. At (10, 10) all four count again, 16.
  for (const auto& k : cases)
    EXPECT_EQ(net.CountNeighbourExits(k.x, k.y), k.sum) << k.x << "," << k.y;
}

// One interior cell: its closure, then the repairs; the neighbour count of 12 asks for no second closure.
TEST(StreetGraphTest, ASingleInteriorCellDrawsOneClosureThenRepairs) {
  RandSeed = 5;
  TRandomTrace trace;
  TzRoadClass net(3, 3);
  ASSERT_TRUE(net.GenerateNetwork());
  const std::vector<int32_t> bounds = trace.Bounds();
  ASSERT_FALSE(bounds.empty());
  EXPECT_EQ(bounds.front(), 4);
  // The closure's draw at index 0 was checked above, so the loop starts at 1. Repairs may draw
  // below 2 or below 4.
  for (size_t i = 1; i < bounds.size(); ++i) EXPECT_TRUE(bounds[i] == 2 || bounds[i] == 4) << i;
  EXPECT_EQ(bounds[1], 2) << "the repairs follow the one closure";
}

// --- Sector layouts

std::vector<std::string> Rows(const TAbstractDef& def) {
  std::vector<std::string> rows(7, std::string(7, '0'));
  for (int x = 0; x < 7; ++x)
    for (int y = 0; y < 7; ++y) {
      // The layout is indexed [x][y] but the text rows [y][x], so that an expected value can be
      // written as a picture of the sector with north at the top.
      const TAbstractBlock& p = def[x][y];
      if (p.Kind == 255) {
        // Kind 255 is what a '1' in a pattern file turns into, and such a plot must also be Linked
        // and Done. EXPECT is needed here because ASSERT cannot be used in a function that returns
        // a value.
        EXPECT_TRUE(p.Linked && p.Done) << x << "," << y;
        rows[y][x] = '1';
      }
    }
  return rows;
}

// The exits are listed north, east, south, west. Each open side gets a road from plot (3, 3), the
// centre, to that edge: west alone fills x 0 to 3 of row 3. With no exit at all the centre plot is
// still a road.
TEST(SectorLayoutTest, BuiltInLayoutForDeadEndsTeesAndNoExit) {
  const struct {
    TExitList exits;
    std::vector<std::string> rows;
  } cases[] = {
      {{true, true, true, false}, {"0001000", "0001000", "0001000", "0001111", "0001000", "0001000", "0001000"}},
      {{false, false, false, true}, {"0000000", "0000000", "0000000", "1111000", "0000000", "0000000", "0000000"}},
      {{false, false, false, false}, {"0000000", "0000000", "0000000", "0001000", "0000000", "0000000", "0000000"}},
  };
  for (const auto& k : cases) {
    EXPECT_EQ(SectorPatternFolder(k.exits), nullptr);
    RandSeed = 3;
    TRandomTrace trace;
    TAbstractDef def;
    // True although the folder does not exist: for an exit set without a pattern folder the
    // built-in layout is the regular result, not a fallback.
    EXPECT_TRUE(LoadSectorLayout(k.exits, def, "/nonexistent"));
    EXPECT_TRUE(trace.Draws().empty()) << "a built-in layout draws nothing";
    EXPECT_EQ(Rows(def), k.rows);
  }
}

// The two straights, the crossing and the four bends have a folder each. EXPECT_STREQ compares the
// text and not the pointers, and it also fails on a null result.
TEST(SectorLayoutTest, PatternFolderByExactExitSet) {
  const struct {
    TExitList exits;
    const char* folder;
  } cases[] = {{{true, false, true, false}, "roadns"}, {{false, true, false, true}, "roadew"},
               {{true, true, true, true}, "roadcross"}, {{true, true, false, false}, "roadne"},
               {{true, false, false, true}, "roadnw"}, {{false, false, true, true}, "roadsw"},
               {{false, true, true, false}, "roadse"}};
  for (const auto& k : cases) EXPECT_STREQ(SectorPatternFolder(k.exits), k.folder);
}

TEST(SectorLayoutTest, OneDrawPicksAPatternFromTheSortedListing) {
  TTempFolder folder;
  folder.Write("roadns/b.kep", "0001000\n0001000\n0001000\n0001000\n0001000\n0001000\n0001000\n");
  folder.Write("roadns/a.kep", "1\n01\n001x\n");  // short lines and missing lines are building plots
  // Files other than .kep must not be candidates: if this one counted, the draw below would have a
  // bound of 3 instead of 2.
  folder.Write("roadns/notes.txt", "1111111\n");
  for (int pick = 0; pick < 2; ++pick) {
    // The seed has to make the first draw below 2 come out as pick, so that both files get their
    // turn. Pick 0 must be a.kep although b.kep was written first, because the listing is sorted
    // by name.
    RandSeed = SeedForDraw(2, pick);
    TRandomTrace trace;
    TAbstractDef def;
    EXPECT_TRUE(LoadSectorLayout({true, false, true, false}, def, folder.Path()));
    EXPECT_EQ(trace.Bounds(), std::vector<int32_t>{2});
    const std::vector<std::string> expected =
        pick == 0 ? std::vector<std::string>{"1000000", "0100000", "0010000", "0000000", "0000000", "0000000",
                                             "0000000"}
                  : std::vector<std::string>{"0001000", "0001000", "0001000", "0001000", "0001000", "0001000",
                                             "0001000"};
    EXPECT_EQ(Rows(def), expected) << "pick " << pick;
  }
}

TEST(SectorLayoutTest, EmptyPatternFolderDrawsThenFallsBackToTheBuiltInLayout) {
  TTempFolder folder;
  RandSeed = 11;
  TRandomTrace trace;
  TAbstractDef def;
  // False reports that no pattern was found, yet def is filled and can be used.
  EXPECT_FALSE(LoadSectorLayout({false, true, false, true}, def, folder.Path()));
  // The draw is made even with a bound of 0. Skipping it would shift all later draws from the same
  // seed.
  EXPECT_EQ(trace.Bounds(), std::vector<int32_t>{0});
  EXPECT_EQ(Rows(def), (std::vector<std::string>{"0000000", "0000000", "0000000", "1111111", "0000000", "0000000",
                                                 "0000000"}));
}

// --- Road painting

// Tiles named by one character: '.' pavement, '#' road, '|' and '-' centre lines, 'n' 's' 'e' 'w' stop lines.
struct TRoadWorld {
  // The world is given the addresses of log and gauge, so they are declared before it and
  // destroyed after it.
  TRecordingLog log;
  TRecordingGauge gauge;
  std::unique_ptr<TWorld> world;
  TMap map;

  // The default of 63 tiles makes 7 plots of 9 tiles in each direction.
  explicit TRoadWorld(int width = 63, int height = 63) {
    auto db = std::make_unique<TDatabase>();
    const struct {
      const char* id;
      TNodeType terrain;
    } tiles[] = {{".", ntPavement}, {"#", ntRoad},       {"|", ntRoadLineV},  {"-", ntRoadLineH},
                 {"n", ntRoadBlockN}, {"s", ntRoadBlockS}, {"e", ntRoadBlockE}, {"w", ntRoadBlockW}};
    // With one tile per terrain, a tile pick has a single candidate, and the character read back
    // tells which terrain was painted.
    for (const auto& t : tiles) {
      auto node = std::make_unique<TNodeData>();
      node->ID = t.id;
      node->Terrain = t.terrain;
      db->Nodes.push_back(std::move(node));
    }
    TGameSetup setup;
    setup.CityWidth = 1;
    setup.CityHeight = 1;
    setup.RegionWidth = static_cast<uint16_t>(width);
    setup.RegionHeight = static_cast<uint16_t>(height);
    world = std::make_unique<TWorld>(setup, std::move(db), &log, &gauge);
    world->InitMap(map, width, height);
  }

  std::vector<std::string> Plot(int X, int Y) const {
    // Integer division: 64 tiles give plots of 9 just as 63 do, so the 64th column belongs to no
    // plot. Plot (3, 5) starts at tile (27, 45).
    const int lw = map.MaxX / 7;
    const int lh = map.MaxY / 7;
    std::vector<std::string> rows(static_cast<size_t>(lh), std::string(static_cast<size_t>(lw), '?'));
    for (int j = 0; j < lh; ++j)
      for (int i = 0; i < lw; ++i) rows[j][i] = map.NodeAt(X * lw + i, Y * lh + j)->Data->ID.str()[0];
    return rows;
  }
};

TEST(DrawRoadTest, PaintsStraightsBendsDeadEndsAndJunctions) {
  // Straights and bends carry their centre line through the plot. Dead ends and junctions have a
  // plain 5 by 5 block in the middle and a stop line one tile in from the edge on each open side.
  // A stop line is named for the side opposite its arm: the north arm has 's' tiles and the east
  // arm 'w' tiles.
  const struct {
    const char* what;
    TExitList sides;  // N, E, S, W
    std::vector<std::string> plot;
  } cases[] = {
      {"north-south",
       {true, false, true, false},
       {"..##|##..", "..##|##..", "..##|##..", "..##|##..", "..##|##..", "..##|##..", "..##|##..", "..##|##..",
        "..##|##.."}},
      {"east-west",
       {false, true, false, true},
       {".........", ".........", "#########", "#########", "---------", "#########", "#########", ".........",
        "........."}},
      {"dead end north",
       {true, false, false, false},
       {"..##|##..", "..sssss..", "..#####..", "..#####..", "..#####..", "..#####..", "..#####..", ".........",
        "........."}},
      {"bend north-east",
       {true, true, false, false},
       {"..##|##..", "..##|##..", "..##|####", "..##|####", "..###----", "..#######", "..#######", ".........",
        "........."}},
      {"bend south-west",
       {false, false, true, true},
       {".........", ".........", "#######..", "#######..", "----###..", "####|##..", "####|##..", "..##|##..",
        "..##|##.."}},
      {"tee north-east-south",
       {true, true, true, false},
       {"..##|##..", "..sssss..", "..#####w#", "..#####w#", "..#####w-", "..#####w#", "..#####w#", "..nnnnn..",
        "..##|##.."}},
      {"crossing",
       {true, true, true, true},
       {"..##|##..", "..sssss..", "#e#####w#", "#e#####w#", "-e#####w-", "#e#####w#", "#e#####w#", "..nnnnn..",
        "..##|##.."}},
  };
  for (const auto& k : cases) {
    TRoadWorld r;
    RandSeed = 1;
    TRandomTrace trace;
    // The position is in plots, not tiles: plot (2, 4) covers tiles 18 to 26 across and 36 to 44
    // down.
    r.world->DrawRoad(&r.map, 2, 4, k.sides);
    // The road, the two centre lines and the four stop lines are picked for every plot, whatever
    // its sides. Picking just the tiles in use would make the number of draws depend on the
    // layout.
    EXPECT_EQ(trace.Bounds(), std::vector<int32_t>(7, 1)) << k.what << ": seven tile picks, used or not";
    EXPECT_EQ(r.Plot(2, 4), k.plot) << k.what;
    EXPECT_EQ(r.Plot(1, 4), std::vector<std::string>(9, ".........")) << k.what << ": the neighbour plot";
  }
}

// A chosen pattern that no read can get through (a link to a file whose reads fail) raises an error naming it;
// the sector still gets the built-in layout painted.
TEST(BuildRoadNetTest, APatternThatCannotBeReadRaisesAnErrorNamingIt) {
  TTempFolder folder;
  std::filesystem::create_directories(folder.Path() / "data/grammar/roadns");
  // Linux lets a process open /proc/self/mem, but reading from offset 0 fails because nothing is
  // mapped there. Unlike removed file permissions, this also stops a test run as root.
  std::filesystem::create_symlink("/proc/self/mem", folder.Path() / "data/grammar/roadns/broken.kep");
  TAbstractDef def;
  RandSeed = 4;
  // A try block is used instead of EXPECT_THROW because the message is inspected too; ADD_FAILURE
  // covers the case where nothing is thrown.
  try {
    (void)LoadSectorLayout({true, false, true, false}, def, folder.Path() / "data/grammar");
    ADD_FAILURE() << "no error";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("roadns/broken.kep"), std::string::npos) << e.what();
  }
  // BuildRoadNet takes no folder and looks in data/grammar below the program folder, so this must
  // be set before the call.
  SetProgramFolder(folder.Path());
  TRoadWorld r;
  // The error may leave BuildRoadNet only after the painting is done: the two checks below find
  // the north-south road both in AbsMap and on the tiles of plot (3, 0).
  EXPECT_THROW(r.world->BuildRoadNet(&r.map, {true, false, true, false}), std::runtime_error);
  EXPECT_EQ(Rows(r.map.AbsMap), (std::vector<std::string>{"0001000", "0001000", "0001000", "0001000", "0001000",
                                                          "0001000", "0001000"}));
  EXPECT_EQ(r.Plot(3, 0), std::vector<std::string>(9, "..##|##.."));
}

// A road plot's side is open toward a road plot or the grid's edge: a road along the west edge is painted as a
// junction, a road ending one plot before the south edge as a dead end.
TEST(BuildRoadNetTest, SidesOpenTowardRoadsAndTheGridEdge) {
  TTempFolder folder;
  folder.Write("data/grammar/roadns/edge.kep", "1000000\n1000000\n1000000\n1000000\n1000000\n1000000\n1000000\n");
  // Roads at plots (3, 4) and (3, 5) only. The exits given to BuildRoadNet choose the folder;
  // which sides are painted open follows from the pattern.
  folder.Write("data/grammar/roadew/short.kep", "0\n0\n0\n0\n0001000\n0001000\n0\n");
  SetProgramFolder(folder.Path());
  TRoadWorld west;
  west.world->BuildRoadNet(&west.map, {true, false, true, false});
  // Plot (0, 3) has roads to the north and south, the grid's edge to the west and a building plot
  // to the east, so it is painted as a tee with three stop lines.
  EXPECT_EQ(west.Plot(0, 3), (std::vector<std::string>{"..##|##..", "..sssss..", "#e#####..", "#e#####..",
                                                        "-e#####..", "#e#####..", "#e#####..", "..nnnnn..",
                                                        "..##|##.."}));
  TRoadWorld stub;
  stub.world->BuildRoadNet(&stub.map, {false, true, false, true});
  // Plot (3, 5) touches one road, to the north. Plot (3, 6) lies between it and the south edge and
  // stays pavement.
  EXPECT_EQ(stub.Plot(3, 5), (std::vector<std::string>{"..##|##..", "..sssss..", "..#####..", "..#####..",
                                                        "..#####..", "..#####..", "..#####..", ".........",
                                                        "........."}));
  EXPECT_EQ(stub.Plot(3, 6), std::vector<std::string>(9, "........."));
}

// A straight road reaches the last tile of its plot and no further: on a 64-tile sector the last column or
// row belongs to no plot and stays pavement.
TEST(DrawRoadTest, A64TileSectorLeavesItsLastColumnAndRowPavement) {
  TTempFolder folder;
  folder.Write("data/grammar/roadew/row.kep", "0\n0\n0\n1111111\n0\n0\n0\n");
  folder.Write("data/grammar/roadns/column.kep", "0001000\n0001000\n0001000\n0001000\n0001000\n0001000\n0001000\n");
  SetProgramFolder(folder.Path());
  for (const int size : {63, 64}) {
    TRoadWorld across(size, 63);
    across.world->BuildRoadNet(&across.map, {false, true, false, true});
    // Plot row 3 starts at tile 27 and the road's first lane lies 2 tiles in, at 29; 62 is the
    // last tile of plot 6. The second map repeats this with the axes exchanged.
    EXPECT_EQ(across.map.NodeAt(62, 27 + 2)->Data->ID, "#") << size;
    TRoadWorld down(63, size);
    down.world->BuildRoadNet(&down.map, {true, false, true, false});
    EXPECT_EQ(down.map.NodeAt(27 + 2, 62)->Data->ID, "#") << size;
    // The loop stops at 62 because across is just 63 tiles high and down just 63 tiles wide.
    for (int k = 0; k < 63 && size == 64; ++k) {
      EXPECT_EQ(across.map.NodeAt(63, k)->Data->ID, ".") << k;
      EXPECT_EQ(down.map.NodeAt(k, 63)->Data->ID, ".") << k;
    }
  }
  // A bend in the last plot row and column draws its centre lines to the plot's own edge, not beyond.
  TRoadWorld corner(64, 64);
  // Plot (6, 6) covers tiles 54 to 62 both ways. Its open sides, east and south, face the spare
  // column and row 63.
  corner.world->DrawRoad(&corner.map, 6, 6, {false, true, true, false});
  for (int k = 0; k < 64; ++k) {
    EXPECT_EQ(corner.map.NodeAt(63, k)->Data->ID, ".") << k;
    EXPECT_EQ(corner.map.NodeAt(k, 63)->Data->ID, ".") << k;
  }
}

}  // namespace
