// Building shells: ground plans, rooms, windows, floors with their stairs, parks, clearing and morphing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/Random.h"
#include "citygen/Buildings.h"
#include "support/CityFixture.h"
#include "support/RandomSeeds.h"
#include "world/citizens/Citizen.h"
#include "world/objects/Activator.h"
#include "world/objects/Doors.h"

namespace {

int CountKind(const TMap& map, TActivatorType kind) {
  int n = 0;
  for (const pActivator& cell : map.Activators)
    if (const TActivator* a = Deref(cell); a && a->kind() == kind) ++n;
  return n;
}

TEST(DivideRoomsTest, ThirtyOneWideIsCutAcrossItsWidthTenToSeventeenFromTheLeft) {
  for (int k = 0; k < 8; ++k) {
    RandSeed = SeedForDraw(8, k);
    TRandomTrace trace;
    const TRoomDivider rooms = DivideRooms({TRect{0, 0, 30, 9}});
    ASSERT_FALSE(trace.Draws().empty());
    EXPECT_EQ(trace.Draws().front(), (TRandomDraw{8, k})) << "one cut across the width, no choice of axis";
    bool cutThere = false;
    for (const TRect& r : rooms) {
      EXPECT_EQ(r.Top, 0);
      EXPECT_EQ(r.Bottom, 9);
      EXPECT_LT((r.Right - r.Left) / 2, 8) << "every room ends below the minimum half side";
      cutThere = cutThere || r.Right == 10 + k || r.Left == 10 + k;
    }
    EXPECT_TRUE(cutThere) << k;
  }
}

TEST(DivideRoomsTest, SmallRectanglesStayWholeWithoutADraw) {
  TRandomTrace trace;
  const TRoomDivider small{TRect{0, 0, 15, 15}, TRect{3, 3, 9, 18}};
  EXPECT_EQ(DivideRooms(small), small);
  EXPECT_TRUE(trace.Draws().empty());
}

// Floors of side 9 to 15 stay one room; from 16 they get inner walls with doors.
TEST(MakeRoomsTest, UpperFloorsSplitFromSideSixteen) {
  for (const int side : {9, 10, 15, 16, 24}) {
    TCityFixture f;
    f.AddZoneDef("room", ztOffice);
    const TBuildingDef* def = f.AddBuildingDef("office", ztOffice, bsSmall, "room", {"room"});
    TBuilding& b = f.AddBuilding(10, 10, 10 + side, 10 + 6);
    f.Construct(b, def);
    ASSERT_EQ(b.Levels, 1);
    const TMap& floor = *b.LevelMap(0);
    EXPECT_EQ(floor.MaxX, side + 2);
    EXPECT_EQ(floor.MaxY, 6 + 2);
    int innerWalls = 0;
    for (int x = 2; x <= side; ++x)
      for (int y = 2; y <= 6; ++y)
        if (floor.NodeAt(x, y)->Data->Block) ++innerWalls;
    if (side < 16) {
      EXPECT_EQ(innerWalls, 0) << side;
      EXPECT_EQ(CountKind(floor, atDoor), 0) << side;
    } else {
      EXPECT_GT(innerWalls, 0) << side;
      EXPECT_GE(CountKind(floor, atDoor), 1) << side;
      for (const pActivator& cell : floor.Activators)
        if (const auto* door = dynamic_cast<const TDoor*>(cell->Get())) { EXPECT_TRUE(door->Indoor); }
    }
  }
}

// Each L plot cuts one quarter of a 17 x 17 building: paved and open to the street, walled on its inner
// row and column, with the door on those inner walls (a south-west plot cuts the north-east quarter).
// Room doors stand inside the walls they cut, never on the floor's outer wall: a tall floor is cut across
// its height and its rooms' doors take the cells between the ends of the cut.
TEST(MakeRoomsTest, RoomDoorsStayOffTheOuterWalls) {
  for (uint32_t seed = 1; seed <= 10; ++seed) {
    TCityFixture f;
    f.AddZoneDef("room", ztOffice);
    TBuilding& b = f.AddBuilding(10, 10, 16, 30);
    RandSeed = seed;
    f.Construct(b, f.AddBuildingDef("office", ztOffice, bsSmall, "room", {"room"}));
    const TMap& floor = *b.LevelMap(0);
    const TZone& zone = *b.LevelZone(0);
    int doors = 0;
    for (const pActivator& cell : floor.Activators) {
      const TActivator& a = *cell->Get();
      if (a.kind() != atDoor) continue;
      ++doors;
      EXPECT_TRUE(zone.Pos1.X < a.Position.X && a.Position.X < zone.Pos2.X) << seed << " x " << a.Position.X;
      EXPECT_TRUE(zone.Pos1.Y < a.Position.Y && a.Position.Y < zone.Pos2.Y) << seed << " y " << a.Position.Y;
    }
    EXPECT_GE(doors, 1) << seed;
  }
}

TEST(BuildLShapeTest, EachLPlotCutsItsQuarter) {
  const struct {
    TBuildingLook look;
    int ox0, ox1, oy0, oy1;  // the paved cells
    int wx, wy;              // inner wall column and row
    int rx0, rx1, cy0, cy1;  // door places on the row and on the column
    int ix, iy;              // a cell of the opposite quarter
  } cases[] = {
      {blLshapeSE, 10, 17, 10, 17, 18, 18, 11, 17, 11, 17, 22, 22},
      {blLshapeSW, 20, 26, 10, 17, 19, 18, 20, 25, 11, 17, 13, 22},
      {blLshapeNE, 10, 17, 20, 26, 18, 19, 11, 17, 20, 25, 22, 13},
      {blLshapeNW, 20, 26, 20, 26, 19, 19, 20, 25, 20, 25, 13, 13},
  };
  for (const auto& k : cases) {
    TCityFixture f;
    f.AddZoneDef("shop", ztMiscShop);
    const TBuildingDef* def = f.AddBuildingDef("shop", ztMiscShop, bsSmall, "shop");
    TBuilding& b = f.AddBuilding(10, 10, 26, 26, k.look);
    RandSeed = 3;
    TRandomTrace trace;
    f.Construct(b, def);
    const TMap& m = *f.Sector();
    const int look = k.look;
    // The door's places in order: along the inner row west to east, then down the inner column, one draw.
    std::vector<TPos> places;
    const auto at = [](int x, int y) { return TPos{static_cast<int16_t>(x), static_cast<int16_t>(y), 0}; };
    for (int x = k.rx0; x <= k.rx1; ++x) places.push_back(at(x, k.wy));
    for (int y = k.cy0; y <= k.cy1; ++y) places.push_back(at(k.wx, y));
    const auto& draws = trace.Draws();
    const auto pick = std::find_if(draws.begin(), draws.end(),
                                   [&places](const TRandomDraw& d) { return d.n == static_cast<int32_t>(places.size()); });
    ASSERT_NE(pick, draws.end()) << look;
    ASSERT_NE(b.Entrance, nullptr);
    EXPECT_EQ(b.Entrance->Get()->Position, places[static_cast<size_t>(pick->result)]) << look;
    for (int x = k.ox0; x <= k.ox1; ++x)
      for (int y = k.oy0; y <= k.oy1; ++y) {
        EXPECT_FALSE(m.NodeAt(x, y)->Data->Indoor) << look << " at " << x << "," << y;
        EXPECT_FALSE(m.NodeAt(x, y)->Data->Block) << look << " at " << x << "," << y;
      }
    const TActivator* door = Deref(b.Entrance);
    ASSERT_NE(door, nullptr) << look;
    const TPos d = door->Position;
    const bool onRow = d.Y == k.wy && d.X >= k.rx0 && d.X <= k.rx1;
    const bool onColumn = d.X == k.wx && d.Y >= k.cy0 && d.Y <= k.cy1;
    EXPECT_TRUE(onRow || onColumn) << look << ": door at " << d.X << "," << d.Y;
    for (int x = std::min(k.ox0, k.wx); x <= std::max(k.ox1, k.wx); ++x)
      if (x != d.X || d.Y != k.wy) { EXPECT_TRUE(m.NodeAt(x, k.wy)->Data->Block) << look << " wall row at " << x; }
    for (int y = std::min(k.oy0, k.wy); y <= std::max(k.oy1, k.wy); ++y)
      if (y != d.Y || d.X != k.wx) { EXPECT_TRUE(m.NodeAt(k.wx, y)->Data->Block) << look << " wall column at " << y; }
    EXPECT_TRUE(m.NodeAt(k.ix, k.iy)->Data->Indoor) << look;
    // The plan sets tiles only; the tile flags and hit points follow from them afterwards.
    EXPECT_EQ(m.NodeAt(10, 26 - (k.oy0 == 10 ? 0 : 16))->HP, 200) << look << ": an outer wall corner";
    EXPECT_EQ(m.NodeAt(k.ox0 + 2, k.oy0 + 2)->HP, 50) << look << ": the paved quarter";
    EXPECT_TRUE(m.NodeAt(k.wx, k.wy)->BlockPath) << look;
  }
}

// A bar across the north half and a stem a quarter in from each side, open to each other, the door in the
// middle of the stem's south wall; the rest of the plot is outdoor.
// The first draw of a square ground plan picks the wall (west, east, north, south), the next the cell
// along it between the corners.
TEST(BuildSquareTest, TheEntranceWallFollowsTheSideDraw) {
  for (uint32_t seed = 1; seed <= 12; ++seed) {
    TCityFixture f;
    f.AddZoneDef("flat", ztHousing);
    TBuilding& b = f.AddBuilding(10, 10, 19, 17);
    const TBuildingDef* def = f.AddBuildingDef("house", ztHousing, bsSmall, "flat");
    RandSeed = seed;
    TRandomTrace trace;
    f.Construct(b, def);
    const std::vector<TRandomDraw> d = trace.Draws();
    ASSERT_GE(d.size(), 3u);
    const int side = d[1].result;  // after the level's plan draw
    const int16_t along = static_cast<int16_t>(d[2].result);
    EXPECT_EQ(d[2].n, side <= 1 ? 17 - 10 - 1 : 19 - 10 - 1) << seed;
    const TPos expected = side == 0   ? TPos{10, static_cast<int16_t>(11 + along), 0}
                          : side == 1 ? TPos{19, static_cast<int16_t>(11 + along), 0}
                          : side == 2 ? TPos{static_cast<int16_t>(11 + along), 10, 0}
                                      : TPos{static_cast<int16_t>(11 + along), 17, 0};
    EXPECT_EQ(b.Entrance->Get()->Position, expected) << seed << " side " << side;
  }
}

TEST(BuildTShapeTest, BarStemOpeningAndDoor) {
  std::vector<std::string> expected{"#################"};
  for (int y = 11; y <= 17; ++y) expected.push_back("#...............#");
  expected.push_back("#####.......#####");
  for (int y = 19; y <= 25; ++y) expected.push_back(",,,,#.......#,,,,");
  expected.push_back(",,,,####D####,,,,");
  for (uint32_t seed = 1; seed <= 6; ++seed) {
    TCityFixture f;
    f.AddZoneDef("mall", ztMiscShop);
    TBuilding& b = f.AddBuilding(10, 10, 26, 26, blTshape);
    RandSeed = seed;
    TRandomTrace trace;
    f.Construct(b, f.AddBuildingDef("mall", ztMiscShop, bsLarge, "mall"));
    EXPECT_EQ(f.Picture(*f.Sector(), 10, 10, 26, 26), expected) << seed;
    // After the level's plan draw, a 1 paves the plot round the T, anything else grasses it.
    ASSERT_GE(trace.Draws().size(), 2u);
    EXPECT_EQ(f.Sector()->NodeAt(12, 22)->Data->ID, trace.Draws()[1].result == 1 ? "pave" : "grass") << seed;
  }
}

TEST(PlaceStairsTest, ThreeFloorsGetTheirStairsAndLinks) {
  TCityFixture f;
  f.AddZoneDef("flat", ztHousing);
  const TBuildingDef* def = f.AddBuildingDef("tower", ztHousing, bsSmall, "flat", {"flat", "flat", "flat"});
  TBuilding& b = f.AddBuilding(10, 10, 19, 17);
  f.Construct(b, def);
  ASSERT_EQ(b.Levels, 3);
  ASSERT_EQ(b.LevelMaps.size(), 3u);
  const pMap sector = f.Sector();
  const auto stair = [](const pActivator& cell) { return dynamic_cast<const TStair*>(Deref(cell)); };
  const TStair* groundUp = stair(b.GetStairUp(-1));
  ASSERT_NE(groundUp, nullptr);
  EXPECT_EQ(sector->ExitUp, b.LevelMap(0));
  for (int k = 0; k < 3; ++k) {
    TMap& floor = *b.LevelMap(k);
    EXPECT_EQ(floor.Name, "flat room");
    EXPECT_EQ(floor.BuildingOwner, b.MySelf);
    const TStair* down = stair(floor.exitDownStair);
    ASSERT_NE(down, nullptr) << k;
    EXPECT_EQ(down->Name, "StairsDown name");
    const pMap below = k == 0 ? sector : b.LevelMap(k - 1);
    const TStair* belowUp = k == 0 ? groundUp : stair(b.LevelMap(k - 1)->ExitUpStair);
    ASSERT_NE(belowUp, nullptr) << k;
    EXPECT_EQ(down->fMapDest, below) << k;
    EXPECT_EQ(down->fPosDest.X, belowUp->Position.X) << k;
    EXPECT_EQ(floor.ExitDown, below) << k;
    EXPECT_EQ(belowUp->fMapDest, &floor) << k;
    EXPECT_EQ(belowUp->fPosDest.Y, down->Position.Y) << k;
    EXPECT_EQ(b.GetStairUp(k), floor.ExitUpStair) << k;
    EXPECT_EQ(CountKind(floor, atStair), k == 2 ? 1 : 2) << k;
  }
  EXPECT_EQ(b.LevelMap(2)->ExitUpStair, nullptr) << "the top floor has no up stair";
  // Until a faction claims it, no level belongs to one.
  for (const pZone& zone : {b.BaseZone, b.LevelZone(0), b.LevelZone(1), b.LevelZone(2)}) {
    EXPECT_EQ(zone->FactionID, kNone);
    EXPECT_EQ(zone->FactionPtr, nullptr);
  }
  EXPECT_EQ(b.LevelMap(1)->ExitUp, b.LevelMap(2));
  EXPECT_EQ(CountKind(*sector, atStair), 1);
  // A floor's tiles take their flags from their terrain: its walls and the void around block sight and steps.
  for (int k = 0; k < 3; ++k) {
    const TMap& floor = *b.LevelMap(k);
    for (int x = 0; x < floor.MaxX; ++x)
      for (int y = 0; y < floor.MaxY; ++y) {
        const TNode& node = *floor.NodeAt(x, y);
        ASSERT_EQ(node.BlockVision, node.Data->BlockView) << k << " at " << x << "," << y;
        ASSERT_EQ(node.BlockPath, node.Data->Block) << k << " at " << x << "," << y;
      }
  }
  // The floors run until the first "none": a floor named after it is not built.
  TBuildingDef* gap = f.AddBuildingDef("gap", ztHousing, bsSmall, "flat", {"flat", "none", "flat"});
  TBuilding& gapped = f.AddBuilding(30, 30, 39, 37);
  f.Construct(gapped, gap);
  EXPECT_EQ(gapped.Levels, 1);
  EXPECT_EQ(gapped.LevelMaps.size(), 1u);
}

// Content without a void tile leaves a floor's cells outside the building without terrain; laying the
// floor out passes over them.
TEST(PlaceStairsTest, AFloorWithoutAVoidTileKeepsItsOuterCellsBare) {
  TCityFixture f;
  auto& tiles = f.DB().Nodes;
  tiles.erase(std::remove_if(tiles.begin(), tiles.end(), [](const auto& t) { return t->Terrain == ntVoid; }),
              tiles.end());
  f.AddZoneDef("flat", ztHousing);
  TBuilding& b = f.AddBuilding(10, 10, 19, 17);
  f.Construct(b, f.AddBuildingDef("house", ztHousing, bsSmall, "flat", {"flat"}));
  ASSERT_EQ(b.Levels, 1);
  const TMap& floor = *b.LevelMap(0);
  EXPECT_EQ(floor.NodeAt(0, 0)->Data, nullptr);
  EXPECT_EQ(floor.NodeAt(2, 2)->Data, f.Tile("floor"));
}

// A building two cells wide is all wall: no stair finds a place, nothing is linked, a line says so.
TEST(PlaceStairsTest, ABuildingWithoutPlaceGetsNoStairs) {
  TCityFixture f;
  f.AddZoneDef("flat", ztHousing);
  TBuilding& b = f.AddBuilding(10, 10, 11, 17);
  f.Construct(b, f.AddBuildingDef("tower", ztHousing, bsSmall, "flat", {"flat"}));
  ASSERT_EQ(b.Levels, 1);
  EXPECT_EQ(b.LevelMap(0)->exitDownStair, nullptr);
  EXPECT_EQ(b.GetStairUp(-1), nullptr);
  EXPECT_EQ(f.Sector()->ExitUp, nullptr);
  const std::vector<std::string> lines = f.Log.Texts();
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                          [](const std::string& l) { return l.find("- No stair place") != std::string::npos; }),
            2);
}

TEST(PlaceStairsTest, NoFloorsNoStair) {
  TCityFixture f;
  f.AddZoneDef("flat", ztHousing);
  TBuilding& b = f.AddBuilding(10, 10, 19, 17);
  f.Construct(b, f.AddBuildingDef("house", ztHousing, bsSmall, "flat"));
  EXPECT_EQ(b.GetStairUp(-1), nullptr);
  EXPECT_EQ(b.GetStairUp(0), nullptr);
  EXPECT_EQ(CountKind(*f.Sector(), atStair), 0);
}

TEST(BuildParkTest, BlockingBordersOpenInTheMiddleOfEachSide) {
  for (const bool blocking : {true, false}) {
    TCityFixture f;
    f.AddZoneDef("green", ztDefault);
    TBuilding& b = f.AddBuilding(10, 10, 20, 16);
    b.Category = ztPark;
    TRandomTrace trace;
    f.Construct(b, f.AddBuildingDef("park", ztPark, bsMedium, "green", {}, "Window", blocking ? "hedge" : "fence"));
    // One grass pick per cell, one more for the openings of a blocking border; nothing else draws.
    EXPECT_EQ(trace.Draws().size(), 11u * 7u + (blocking ? 1u : 0u)) << blocking;
    const std::vector<std::string> expected =
        blocking ? std::vector<std::string>{"#####,#####", "#,,,,,,,,,#", "#,,,,,,,,,#", ",,,,,,,,,,,",
                                            "#,,,,,,,,,#", "#,,,,,,,,,#", "#####,#####"}
                 : std::vector<std::string>(7, std::string(11, ','));
    EXPECT_EQ(f.Picture(*f.Sector(), 10, 10, 20, 16), expected) << blocking;
    EXPECT_EQ(b.BaseZone->ZoneType, ztPark);
    EXPECT_EQ(b.BaseZone->Pos1, (TPos{11, 11, 0}));
    EXPECT_EQ(b.BaseZone->Pos2, (TPos{19, 15, 0}));
    EXPECT_EQ(b.Entrance, nullptr);
    EXPECT_EQ(CountKind(*f.Sector(), atClutter), 0) << "no windows";
  }
}

TEST(PlaceWindowsTest, WindowsTakeWallCellsAndStopWhenNoneIsLeft) {
  const struct {
    TBuildingSize size;
    int x2, y2;
    int least, most;
  } cases[] = {{bsSmall, 19, 17, 1, 2}, {bsVeryLarge, 40, 40, 4, 8}, {bsVeryLarge, 13, 12, 0, 8}};
  for (const auto& k : cases) {
    TCityFixture f;
    f.AddZoneDef("flat", ztHousing);
    TBuilding& b = f.AddBuilding(10, 10, k.x2, k.y2);
    f.Construct(b, f.AddBuildingDef("house", ztHousing, k.size, "flat", {}, "Window"));
    int windows = 0;
    for (const pActivator& cell : b.BaseZone->Activators) {
      const TActivator& w = *cell->Get();
      if (w.NameID != "Window") continue;
      ++windows;
      EXPECT_EQ(w.CurrentZone(), b.BaseZone);
      const bool corner = (w.Position.X == 10 || w.Position.X == k.x2) && (w.Position.Y == 10 || w.Position.Y == k.y2);
      EXPECT_FALSE(corner);
      EXPECT_TRUE(w.Position.X == 10 || w.Position.X == k.x2 || w.Position.Y == 10 || w.Position.Y == k.y2);
      EXPECT_FALSE(f.Sector()->NodeAt(w.Position.X, w.Position.Y)->Data->Block) << "a window stands on floor";
    }
    EXPECT_GE(windows, k.least) << k.x2;
    EXPECT_LE(windows, k.most) << k.x2;
  }
}

// A cell beside an object is no window place: the door keeps its four neighbours free of windows.
TEST(PlaceWindowsTest, NoWindowBesideTheDoor) {
  for (uint32_t seed = 1; seed <= 10; ++seed) {
    TCityFixture f;
    f.AddZoneDef("flat", ztHousing);
    TBuilding& b = f.AddBuilding(10, 10, 14, 13);
    RandSeed = seed;
    f.Construct(b, f.AddBuildingDef("house", ztHousing, bsVeryLarge, "flat", {}, "Window"));
    const TPos door = b.Entrance->Get()->Position;
    for (const pActivator& cell : b.BaseZone->Activators) {
      const TPos w = cell->Get()->Position;
      EXPECT_NE(std::abs(w.X - door.X) + std::abs(w.Y - door.Y), 1) << seed << ": window at " << w.X << "," << w.Y;
    }
  }
}

TEST(ClearContentTest, MorphingDropsTheFloorsKeepsTheZoneRecordAndRemovesGroundRoomDoors) {
  TCityFixture f;
  f.AddZoneDef("hall", ztOffice);
  TBuilding& b = f.AddBuilding(10, 10, 40, 40);
  b.IsDungeon = true;
  f.Construct(b, f.AddBuildingDef("hq", ztOffice, bsLarge, "hall", {"hall", "hall"}));
  ASSERT_EQ(b.Levels, 2);
  ASSERT_GT(CountKind(*f.Sector(), atDoor), 1) << "the entrance and the ground's room doors";
  const pZone zone = b.BaseZone;
  b.MorphBuilding(f.AddBuildingDef("plain", ztOffice, bsLarge, "hall"));
  EXPECT_EQ(b.Levels, 0);
  EXPECT_TRUE(b.LevelMaps.empty());
  EXPECT_EQ(b.BaseZone, zone);
  EXPECT_EQ(f.Sector()->Zones, (TZoneList{zone}));
  EXPECT_FALSE(b.Morphing);
  b.ClearContent();
  EXPECT_TRUE(f.Sector()->Activators.empty());
  EXPECT_EQ(b.Entrance, nullptr);
}

// A rebuild may raise a wall where someone stood outside the old plan: they step to the nearest tile they can
// walk on (the nearest ring first, x outer, y inner); people on open tiles stay.
TEST(ClearContentTest, MorphingMovesWhoeverAWallNowCoversToTheNearestOpenTile) {
  TCityFixture f;
  f.AddZoneDef("hall", ztOffice);
  const TBuildingDef* def = f.AddBuildingDef("hq", ztOffice, bsSmall, "hall");
  TBuilding& b = f.AddBuilding(10, 10, 19, 17);
  f.Construct(b, def);
  TWorld& w = f.World();
  const pCreature walled = w.BuildNPC(&w, 0, TPos{10, 12, 0}, f.Sector());  // in the west wall
  const pCreature inside = w.BuildNPC(&w, 0, TPos{12, 12, 0}, f.Sector());
  const pCreature outside = w.BuildNPC(&w, 0, TPos{9, 12, 0}, f.Sector());
  RandSeed = 2;
  b.MorphBuilding(def);
  ASSERT_TRUE(f.Sector()->NodeAt(10, 12)->BlockPath) << "the wall stands again";
  const TCitizen& c = *walled->Get();
  EXPECT_TRUE(c.IsWalkable(c.Position)) << c.Position.X << "," << c.Position.Y;
  EXPECT_EQ(std::max(std::abs(c.Position.X - 10), std::abs(c.Position.Y - 12)), 1);
  EXPECT_EQ(c.Position, (TPos{9, 11, 0})) << "the first of the nearest ring";
  EXPECT_EQ(inside->Get()->Position, (TPos{12, 12, 0}));
  EXPECT_EQ(outside->Get()->Position, (TPos{9, 12, 0}));
}

}  // namespace
