// Building shells: ground plans, rooms, windows, floors with their stairs, parks, clearing and morphing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/Random.h"
#include "citygen/Buildings.h"
#include "support/CityFixture.h"
#include "support/RandomSeeds.h"
#include "world/objects/Activator.h"
#include "world/objects/Doors.h"

namespace {

int CountKind(const TMap& map, TActivatorType kind) {
  int n = 0;
  for (const pActivator& cell : map.Activators)
    if (const TActivator* a = Deref(cell); a && a->kind == kind) ++n;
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

// Corner 1 of a south-west L plot: the north-east quarter is paved and open to the street, and the door
// stands on that quarter's inner walls.
TEST(BuildLShapeTest, SouthWestPlotCutsTheNorthEastQuarter) {
  TCityFixture f;
  f.AddZoneDef("shop", ztMiscShop);
  const TBuildingDef* def = f.AddBuildingDef("shop", ztMiscShop, bsSmall, "shop");
  TBuilding& b = f.AddBuilding(10, 10, 26, 26, blLshapeSW);
  f.Construct(b, def);
  const TMap& m = *f.Sector();
  for (int x = 20; x <= 26; ++x)
    for (int y = 10; y <= 17; ++y) EXPECT_FALSE(m.NodeAt(x, y)->Data->Indoor) << x << "," << y;
  const TActivator* door = Deref(b.Entrance);
  ASSERT_NE(door, nullptr);
  const TPos d = door->Position;
  const bool onRow = d.Y == 18 && d.X >= 20 && d.X <= 25;
  const bool onColumn = d.X == 19 && d.Y >= 11 && d.Y <= 17;
  EXPECT_TRUE(onRow || onColumn) << d.X << "," << d.Y;
  for (int x = 19; x <= 26; ++x)
    if (x != d.X || d.Y != 18) { EXPECT_TRUE(m.NodeAt(x, 18)->Data->Block) << "inner wall row at " << x; }
  for (int y = 10; y <= 18; ++y)
    if (y != d.Y || d.X != 19) { EXPECT_TRUE(m.NodeAt(19, y)->Data->Block) << "inner wall column at " << y; }
  // The other quarters keep their outer walls and indoor floor.
  EXPECT_TRUE(m.NodeAt(10, 10)->Data->Block);
  EXPECT_TRUE(m.NodeAt(26, 26)->Data->Block);
  EXPECT_TRUE(m.NodeAt(12, 12)->Data->Indoor);
  EXPECT_TRUE(m.NodeAt(24, 24)->Data->Indoor);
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
  EXPECT_EQ(b.LevelMap(1)->ExitUp, b.LevelMap(2));
  EXPECT_EQ(CountKind(*sector, atStair), 1);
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
    f.Construct(b, f.AddBuildingDef("park", ztPark, bsMedium, "green", {}, "Window", blocking ? "hedge" : "fence"));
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
      EXPECT_EQ(w.CurrentZone, b.BaseZone);
      const bool corner = (w.Position.X == 10 || w.Position.X == k.x2) && (w.Position.Y == 10 || w.Position.Y == k.y2);
      EXPECT_FALSE(corner);
      EXPECT_TRUE(w.Position.X == 10 || w.Position.X == k.x2 || w.Position.Y == 10 || w.Position.Y == k.y2);
      EXPECT_FALSE(f.Sector()->NodeAt(w.Position.X, w.Position.Y)->Data->Block) << "a window stands on floor";
    }
    EXPECT_GE(windows, k.least) << k.x2;
    EXPECT_LE(windows, k.most) << k.x2;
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

}  // namespace
