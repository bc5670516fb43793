// The debug editor sandbox on a hand-built map: the map drawn by its tiles, objects and markers, the pointer
// moving the test creature and its destination, "Step To" walking the planned path, "Clear Map" leaving a
// world that lives on, and the creatures each show adds.
#include "tools/DebugEditor.h"
#include "tools/RoadGenForm.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include <QApplication>
#include <QCheckBox>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QTest>
#include <string>
#include <vector>

#include "base/Random.h"
#include "content/Database.h"
#include "platform/PaintBox32.h"
#include "platform/QtText.h"
#include "support/CityChecks.h"
#include "support/GameWindowFixture.h"
#include "support/QtTestApp.h"
#include "support/WorldBuilder.h"
#include "ui/dialogs/InitForm.h"
#include "ui/game/MainWindow.h"
#include "world/objects/Activator.h"
#include "world/objects/Doors.h"

namespace {

// Runs the sandbox form against a game window and checks the viewer's pixels, the log, the status
// bar and the world's data. SandboxFixture starts from a hand-built world: a test paints and
// places things through the builder, then calls Start, which moves the world into the window, so
// from there on it goes through the world pointer. DebugEditorGameTest uses a generated city
// instead. Pixels are compared with their alpha byte, which is FF for markers and smoke and 00 for
// tiles and objects.
constexpr TColor32 kRedMarker = 0xFFFF0000, kBlueMarker = 0xFF0000FF;

class SandboxFixture : public ::testing::Test {
 protected:
  explicit SandboxFixture(const TGameSetup& setup) : b(setup) {}

  // Hands the world to the game window with a player at the tile, then shows the sandbox, 300 x 300 pixels
  // for the map.
  void Start(TPos playerAt) {
    player = b.PlaceCitizen(b.Map(0, 0), playerAt, jtUnemployed, "Player One");
    Deref(player)->IsPlayer = true;
    // Taken before Release empties the builder. The world itself does not move, so the pointer
    // stays good.
    world = &b.World();
    window.InitForm = &init;
    window.WorldMap = b.Release();
    window.Player = player;
    window.GameActive = true;
    // The window must hold the world and the player by now, because showing the sandbox adds a
    // test creature to that world.
    sandbox.show();
    sandbox.viewer->setFixedSize(300, 300);
    // Lets the new viewer size take effect before the map is drawn at it.
    QApplication::processEvents();
    sandbox.DrawMap();
  }

  // The pixel at the middle of a cell of the viewer.
  TColor32 CellPixel(int x, int y) const {
    const int cw = 300 / world->CurrentMap->MaxX - 1, ch = 300 / world->CurrentMap->MaxY - 1;
    return sandbox.viewer->Buffer.Pixel(x * cw + cw / 2, y * ch + ch / 2);
  }
  // The pixel at the top left corner of a cell, where a square's pen is drawn.
  TColor32 CellCorner(int x, int y) const {
    const int cw = 300 / world->CurrentMap->MaxX - 1, ch = 300 / world->CurrentMap->MaxY - 1;
    return sandbox.viewer->Buffer.Pixel(x * cw, y * ch);
  }
  QPoint CellPoint(int x, int y) const {
    return QPoint(x * 300 / world->CurrentMap->MaxX + 2, y * 300 / world->CurrentMap->MaxY + 2);
  }

  // Splitting an empty text still gives one empty line, so back() is valid on an empty log.
  std::string LastLog() const {
    const QStringList lines = sandbox.debug->toPlainText().split('\n');
    return FromQString(lines.back());
  }

  // Declared first, so the application exists before the widgets below and is destroyed after
  // them.
  TTestAppFirst app;
  // Declared before the window that comes to own the world, so the log and gauge the world writes
  // to outlive it.
  TWorldBuilder b;
  TInitForm init;
  TDisplayForm window;
  TMainForm sandbox{window};
  pCreature player;
  TWorld* world = nullptr;
};

struct DebugEditorTest : SandboxFixture {
  DebugEditorTest() : SandboxFixture(TestSetup(1, 1, 10, 10)) {}
};

// A map tall and wide enough to hold the whole smoke rectangle.
struct DebugEditorSmokeTest : SandboxFixture {
  DebugEditorSmokeTest() : SandboxFixture(TestSetup(1, 1, 50, 80)) {}
};


TEST_F(DebugEditorTest, DrawsTilesObjectsAndMarkers) {
  b.Paint(b.Map(0, 0), {"..........", ".#=~,.....", ".........."});
  TNode& wallThatLetsPass = b.Map(0, 0)->Nodes[5][1];
  wallThatLetsPass.Data = b.Tile('#');
  wallThatLetsPass.BlockPath = false;
  b.Map(0, 0)->Nodes[6][1].SmokeLevel = 256;  // low 8 bits 0: a black ellipse
  b.Map(0, 0)->Nodes[7][1].SmokeLevel = 0x80;
  b.PlaceObject(b.Map(0, 0), {1, 2}, std::make_unique<TDoor>(b.World().DB.get()));
  b.PlaceContainer(b.Map(0, 0), {2, 2});
  b.PlaceObject(b.Map(0, 0), {3, 2}, std::make_unique<TStair>(nullptr, TPos{}));
  Start({8, 8});
  Deref(player)->Destination = {9, 0};
  sandbox.DrawMap();

  struct TCase {
    int x, y;
    TColor32 pixel;
  };
  for (const TCase& c : {TCase{0, 0, 0x00662211}, {1, 1, 0x00FFFFFF} /* blocking wall */, {2, 1, 0x00111111},
                         {3, 1, 0x00FFFFFF} /* water blocks too */, {4, 1, 0x00662211}, {5, 1, 0} /* not drawn */,
                         {6, 1, 0xFF000000}, {7, 1, 0xFF808080}, {1, 2, 0x00FFFF00}, {2, 2, 0x0000CCCC},
                         {8, 8, kRedMarker}, {9, 0, kBlueMarker}}) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
    EXPECT_EQ(CellPixel(c.x, c.y), c.pixel);
  }
  EXPECT_EQ(CellPixel(3, 2), 0x00FF00FFu) << "a stair's brush";
  EXPECT_EQ(CellCorner(3, 2), 0x00CC00CCu) << "a stair's pen";
  EXPECT_EQ(FromQString(sandbox.debug->toPlainText()), "WARNING: Using this editor may break the current game");
}

TEST_F(DebugEditorTest, PointerMovesTheCreatureAndItsDestination) {
  Start({1, 1});
  TCitizen& p = *Deref(player);
  QTest::mouseMove(sandbox.viewer, CellPoint(4, 6));
  EXPECT_EQ(sandbox.StatusBar1->currentMessage(), "(4,6)");

  // QTest::mouseMove cannot hold a button down, so this builds the move event itself. sendEvent
  // returns after the event is handled, and the checks can follow at once.
  auto drag = [&](Qt::MouseButtons buttons, Qt::KeyboardModifiers keys, QPoint at) {
    QMouseEvent move(QEvent::MouseMove, at, sandbox.viewer->mapToGlobal(at), Qt::NoButton, buttons, keys);
    QApplication::sendEvent(sandbox.viewer, &move);
  };
  drag(Qt::LeftButton, Qt::NoModifier, CellPoint(3, 7));
  EXPECT_EQ(p.Position, (TPos{3, 7}));
  EXPECT_EQ(CellPixel(3, 7), kRedMarker);
  drag(Qt::RightButton, Qt::NoModifier, CellPoint(8, 2));
  EXPECT_EQ(p.Destination, (TPos{8, 2}));
  EXPECT_EQ(CellPixel(8, 2), kBlueMarker);
  drag(Qt::LeftButton | Qt::RightButton, Qt::NoModifier, CellPoint(5, 5));
  drag(Qt::LeftButton, Qt::ShiftModifier, CellPoint(5, 5));
  EXPECT_EQ(p.Position, (TPos{3, 7})) << "only the left button alone moves it";
  // The status bar did follow, which proves that the two refused drags reached the viewer.
  EXPECT_EQ(sandbox.StatusBar1->currentMessage(), "(5,5)");
  // At 30 pixels a cell, x = 310 would be column 10, one past the last.
  drag(Qt::LeftButton, Qt::NoModifier, QPoint(310, 20));
  EXPECT_EQ(p.Position, (TPos{3, 7})) << "beyond the viewer nothing moves";
}

TEST_F(DebugEditorTest, StepToWalksThePathTheSearchFinds) {
  // A spiral with one way out: from (4,4) down to row 6, right to column 7, up to row 2, left to
  // column 2, down to row 8, right to column 9 and up to (9,0).
  b.Paint(b.Map(0, 0), {"..........", ".########.", ".#......#.", ".#.####.#.", ".#.#..#.#.",
                        ".#.#.##.#.", ".#.#....#.", ".#.######.", ".#........", ".........."});
  Start({4, 4});
  Deref(sandbox.NPC2)->Position = {1, 1};  // on a wall, off the path, so its marker never covers the first's
  sandbox.DrawMap();
  TCitizen& p = *Deref(player);
  p.Destination = {9, 0};
  ASSERT_TRUE(p.SearchPath(p.CurrentMap, p.Destination));
  const TPath path = p.CalculatedPath;  // destination first
  ASSERT_GT(path.size(), 10u);
  // The expected path is kept as a copy; clearing the creature's own makes the first click plan
  // afresh.
  p.CalculatedPath.clear();
  // Read from the back, the path gives the step next to the start first.
  for (auto step = path.rbegin(); step != path.rend(); ++step) {
    SCOPED_TRACE("step to " + std::to_string(step->X) + "," + std::to_string(step->Y));
    QTest::mouseClick(sandbox.bt_stepto, Qt::LeftButton);
    // Fatal, because after one wrong step the later ones would all fail too.
    ASSERT_EQ(p.Position, *step);
    EXPECT_EQ(CellPixel(step->X, step->Y), kRedMarker) << "the marker follows";
    // rfind from position 0 returns 0 when the line starts with this text; what follows the
    // bracket is left unchecked.
    EXPECT_EQ(LastLog().rfind("MoveTo: (" + std::to_string(step->X) + ":" + std::to_string(step->Y) + ")->(9:0) = Success! [", 0),
              0u)
        << LastLog();
  }
}

// On a generated city: every object and zone of the viewed map goes, and the city then lives on with every
// reference it holds reaching a live part of it.
class DebugEditorGameTest : public TGameWindowFixture {
 protected:
  TMainForm sandbox{window};
};

TEST_F(DebugEditorGameTest, ClearMapThenTheCityLivesOn) {
  StartGame();
  TWorld& world = *window.WorldMap;
  sandbox.show();
  QTest::mouseClick(sandbox.bt_clearmap, Qt::LeftButton);
  EXPECT_TRUE(world.CurrentMap->Activators.empty());
  EXPECT_TRUE(world.CurrentMap->Zones.empty());
  // Tiles link their objects separately from the map's list, so an empty list alone does not show
  // that the links are gone.
  for (int x = 0; x < world.CurrentMap->MaxX; ++x)
    for (int y = 0; y < world.CurrentMap->MaxY; ++y)
      ASSERT_EQ(ObjectOn(world.CurrentMap->Nodes[x][y]), nullptr) << x << "," << y;
  // Gives the people time to act on whatever they still remember of the removed objects and zones.
  for (int turn = 0; turn < 100; ++turn) world.ProtoLife(world.CurrentMap);
  const std::vector<std::string> faults = CityFaults(world, 5000);
  EXPECT_TRUE(faults.empty()) << faults.size() << " faults, the first: " << faults.front();
  sandbox.close();
}

TEST_F(DebugEditorTest, FieldOfViewAndZonesStayUntilTheNextDrawing) {
  b.Paint(b.Map(0, 0), {"..........", "..........", "..........", "..#######."});
  b.AddZone(b.Map(0, 0), {6, 6}, {7, 8}, ztPark);
  Start({1, 1});
  const int items = sandbox.Display->Count();
  QTest::keyClick(sandbox.cbFoV, Qt::Key_Space);
  EXPECT_EQ(LastLog().rfind("Show FoV [", 0), 0u);
  // The alpha of 00 tells this red from kRedMarker, 0xFFFF0000.
  constexpr TColor32 kSeen = 0x00FF0000;
  EXPECT_EQ(CellPixel(5, 1), kSeen);
  EXPECT_EQ(CellPixel(1, 1), kRedMarker) << "not its own tile";
  // The line from (1,1) to (5,7) crosses row 3 near x = 2.3, where the wall stands.
  EXPECT_EQ(CellPixel(5, 7), 0x00662211u) << "behind the wall";
  EXPECT_EQ(sandbox.Display->Count(), items) << "the picture keeps the field, the items do not";
  EXPECT_TRUE(sandbox.itemlist.empty());

  QTest::mouseClick(sandbox.bt_zones, Qt::LeftButton);
  // Both corners belong to the zone. These tiles lie behind the wall, so their red comes from the
  // zones and not from the field of view; (8,8) is one column outside.
  for (const auto& [x, y] : {std::pair{6, 6}, {7, 8}, {6, 8}}) EXPECT_EQ(CellPixel(x, y), kSeen) << x << "," << y;
  EXPECT_EQ(CellPixel(8, 8), 0x00662211u);
}

TEST_F(DebugEditorTest, EveryShowAddsATestCreature) {
  Start({1, 1});
  // Counted after Start, whose own show has already added a creature.
  const std::size_t people = world->People.size();
  sandbox.close();
  EXPECT_EQ(sandbox.Display, nullptr);
  QCoreApplication::postEvent(&sandbox, new QEvent(static_cast<QEvent::Type>(TMainForm::kRedrawMessage)));
  QApplication::processEvents();  // a redraw request after the close does nothing
  sandbox.show();
  EXPECT_EQ(world->People.size(), people + 1);
  EXPECT_EQ(sandbox.NPC2, world->People.back());
  EXPECT_EQ(sandbox.lb_npc->count(), static_cast<int>(people + 1));
  QTest::mouseClick(sandbox.bt_npc, Qt::LeftButton);
  EXPECT_EQ(world->People.size(), people + 2);
  EXPECT_EQ(Deref(world->People.back())->fViewDistance, 5);
}

TEST_F(DebugEditorTest, MazeOfNoWallsAndSmokeInsideTheMap) {
  b.Paint(b.Map(0, 0), {"..........", "..........", "..........", "...=......"});
  Start({1, 1});
  ASSERT_EQ(CellPixel(3, 3), 0x00111111u);
  for (int i = 0; i < 50; ++i) QTest::keyClick(sandbox.uddensity, Qt::Key_Down);
  EXPECT_EQ(sandbox.uddensity->value(), 0);
  QTest::mouseClick(sandbox.bt_maze, Qt::LeftButton);
  for (int x = 0; x < 10; ++x)
    for (int y = 0; y < 10; ++y) EXPECT_EQ(world->CurrentMap->Nodes[x][y].Data->Terrain, ntFloor);
  EXPECT_EQ(CellPixel(3, 3), 0x00662211u) << "the new map is drawn";
  EXPECT_EQ(LastLog().rfind("New Map Generated [", 0), 0u);
  QTest::mouseClick(sandbox.bt_initsmoke, Qt::LeftButton);  // a 10 x 10 map: every smoke tile lies outside
  for (int x = 0; x < 10; ++x)
    for (int y = 0; y < 10; ++y) EXPECT_EQ(world->CurrentMap->Nodes[x][y].SmokeLevel, 0);
}

// Walls that let smoke stand but take none from a neighbour: the smoke turn only thins what "Init Smoke" laid,
// so every tile shows where it was laid.
TEST_F(DebugEditorSmokeTest, InitSmokeLaysItsRectangleThenRunsASmokeTurn) {
  for (int x = 0; x < 50; ++x)
    for (int y = 0; y < 80; ++y) {
      b.Map(0, 0)->Nodes[x][y].Data = b.Tile('#');
      b.Map(0, 0)->Nodes[x][y].BlockPath = false;
    }
  Start({1, 1});
  QTest::mouseClick(sandbox.bt_initsmoke, Qt::LeftButton);
  for (int x = 0; x < 50; ++x)
    for (int y = 0; y < 80; ++y) {
      const bool laid = x >= 40 && x <= 45 && y >= 47 && y <= 72;
      ASSERT_EQ(world->CurrentMap->Nodes[x][y].SmokeLevel, laid ? 198 : 0) << x << "," << y;
    }
}

// The second creature follows to within two tiles: from three tiles away it steps once along the line, and
// from there it idles about the first creature, never more than two tiles off, and not always nearer.
TEST_F(DebugEditorTest, FollowKeepsTheSecondCreatureWithinTwoTiles) {
  Start({4, 5});
  TCitizen& follower = *Deref(sandbox.NPC2);
  follower.Position = {1, 5};
  RandSeed = 4711;
  QTest::mouseClick(sandbox.bt_follow, Qt::LeftButton);
  EXPECT_EQ(follower.Position, (TPos{2, 5}));
  EXPECT_EQ(LastLog().rfind("Follow: (2:5)->(4:5) = Success! [", 0), 0u) << LastLog();
  int farthest = 0, atTwo = 0;
  for (int i = 0; i < 40; ++i) {
    QTest::mouseClick(sandbox.bt_follow, Qt::LeftButton);
    const int distance = std::max(std::abs(follower.Position.X - 4), std::abs(follower.Position.Y - 5));
    farthest = std::max(farthest, distance);
    atTwo += distance == 2;
  }
  EXPECT_EQ(farthest, 2);
  EXPECT_GT(atTwo, 0);
}

// The track bar sets the first creature's view distance between 5 and 25 and shows the field it gives.
TEST_F(DebugEditorTest, ViewDistanceRunsFromFiveToTwentyFive) {
  Start({1, 1});
  TCitizen& p = *Deref(player);
  sandbox.tbViewDist->setFocus();
  QTest::keyClick(sandbox.tbViewDist, Qt::Key_End);
  EXPECT_EQ(p.fViewDistance, 25);
  EXPECT_EQ(LastLog().rfind("Show FoV [", 0), 0u) << LastLog();
  QTest::keyClick(sandbox.tbViewDist, Qt::Key_Home);
  EXPECT_EQ(p.fViewDistance, 5);
}

// "Suburbs" empties the map of its objects and zones as "Clear Map" does and logs both times; "RoadNetwok"
// shows the road network tester.
TEST_F(DebugEditorTest, SuburbsEmptiesTheMapAndRoadNetworkOpensTheTester) {
  b.PlaceContainer(b.Map(0, 0), {2, 2});
  b.AddZone(b.Map(0, 0), {6, 6}, {7, 8}, ztPark);
  Start({1, 1});
  Deref(player)->Destination = {9, 0};
  QTest::mouseClick(sandbox.bt_suburbs, Qt::LeftButton);
  EXPECT_TRUE(world->CurrentMap->Activators.empty());
  EXPECT_TRUE(world->CurrentMap->Zones.empty());
  EXPECT_EQ(CellPixel(2, 2), 0x00662211u) << "drawn without the container";
  const QStringList lines = sandbox.debug->toPlainText().split('\n');
  ASSERT_GE(lines.size(), 3);
  EXPECT_TRUE(lines[lines.size() - 2].startsWith("Build Map: (1:1)->(9:0) [")) << FromQString(lines[lines.size() - 2]);
  EXPECT_TRUE(lines.back().startsWith("Refresh Map: (1:1)->(9:0) [")) << FromQString(lines.back());

  window.Windows.Add("RoadGenForm", std::make_unique<TRoadGenForm>());
  QTest::mouseClick(sandbox.bt_roadnetwork, Qt::LeftButton);
  EXPECT_TRUE(window.Windows.Find("RoadGenForm")->isVisible());
  window.Windows.Find("RoadGenForm")->close();
}

// "Maze" draws a wall and a floor definition, then one Random(100) per tile, x outer and y inner, against the
// density; five mazes at 90 give five hundred draws to compare.
TEST_F(DebugEditorTest, MazeDrawsEachTileAgainstTheDensity) {
  Start({1, 1});
  for (int i = 0; i < 40; ++i) QTest::keyClick(sandbox.uddensity, Qt::Key_Up);
  ASSERT_EQ(sandbox.uddensity->value(), 90);
  RandSeed = 7;
  int walls = 0;
  for (int maze = 0; maze < 5; ++maze) {
    const uint32_t before = RandSeed;
    const TNodeData* wall = GetRandomNodeOfTerrain(*world->DB, ntWall);
    const TNodeData* floor = GetRandomNodeOfTerrain(*world->DB, ntFloor);
    std::vector<const TNodeData*> expected;
    for (int x = 0; x < 10; ++x)
      for (int y = 0; y < 10; ++y) {
        const int draw = Random(100);
        expected.push_back(draw < 90 ? wall : floor);
      }
    RandSeed = before;
    QTest::mouseClick(sandbox.bt_maze, Qt::LeftButton);
    for (int x = 0; x < 10; ++x)
      for (int y = 0; y < 10; ++y) {
        const TNodeData* want = expected[static_cast<std::size_t>(x * 10 + y)];
        ASSERT_EQ(world->CurrentMap->Nodes[x][y].Data, want) << "maze " << maze << " at " << x << "," << y;
        walls += want == wall;
      }
  }
  EXPECT_GT(walls, 400);
  EXPECT_LT(walls, 500);
}

// "Add NPC" draws the tile, then the sprite 1..14, in that order.
TEST_F(DebugEditorTest, AddedCreatureTakesItsTileAndSpriteFromThreeDraws) {
  Start({1, 1});
  RandSeed = 99;
  for (int i = 0; i < 20; ++i) {
    const uint32_t before = RandSeed;
    const int x = Random(10);
    const int y = Random(10);
    const int sprite = Random(14) + 1;
    RandSeed = before;
    QTest::mouseClick(sandbox.bt_npc, Qt::LeftButton);
    const TCitizen& added = *Deref(world->People.back());
    ASSERT_EQ(added.Position, (TPos{static_cast<int16_t>(x), static_cast<int16_t>(y)})) << i;
    ASSERT_EQ(added.SpriteID, sprite) << i;
  }
}

}  // namespace
