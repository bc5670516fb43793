// The teleport window on a hand-built city with a display engine: the fields it fills, a jump onto a wall of
// another sector that rebuilds the view, and the sectors and tiles it refuses.
#include "tools/TeleportForm.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <string>
#include <vector>

#include "platform/Dialogs.h"
#include "platform/Image32.h"
#include "support/QtTestApp.h"
#include "support/WorldBuilder.h"
#include "ui/game/DisplayEngine.h"
#include "ui/game/MainWindow.h"

namespace {

// Two flat colours, so that reading a single pixel tells floor from wall.
constexpr TColor32 kFloorSprite = 0xFF102030;
constexpr TColor32 kWallSprite = 0xFF405060;

// Sprite 0 gets the given colour and each later one the wall colour. A count of 2 therefore gives
// floor at 0 and wall at 1, matching the SpriteID values set in the fixture.
TBitmapList FlatSprites(int count, TColor32 first) {
  TBitmapList list;
  for (int id = 0; id < count; ++id) {
    TBitmap32 sprite(kTileSize, kTileSize);
    sprite.Clear(id == 0 ? first : kWallSprite);
    list.push_back(std::move(sprite));
  }
  return list;
}

// Fixture with a real display engine, so the tests can read what was drawn. The window is declared
// before the form that refers to it and is destroyed after it.
class TeleportFormTest : public ::testing::Test {
 protected:
  TeleportFormTest() : b(TestSetup(2, 2, 10, 10)) {
    for (auto& tile : b.World().DB->Nodes) tile->SpriteID = tile->ID == "wall" ? 1 : 0;
    // Row 2 has its "#" at index 7, so tile (7,2) of sector (1,1) is a wall. The same tile of the
    // player's own sector stays floor, and so the pixel there tells which map is drawn.
    b.Paint(b.Map(1, 1), {"", "", ".......#"});
    player = b.PlaceCitizen(b.Map(0, 0), {3, 4}, jtUnemployed, "Player");
    Deref(player)->IsPlayer = true;
    Deref(player)->fAlive = true;
    b.View(b.Map(0, 0));

    window.zDisplay = std::make_unique<TDisplayEngine>(window.out_game, window.output);
    TDisplayEngine& engine = *window.zDisplay;
    engine.BitTileList = FlatSprites(2, kFloorSprite);
    // Eight sprites for each of the other lists, so ids 0 to 7 exist when the layers are drawn.
    for (TBitmapList* list : {&engine.BitObjectList, &engine.BitNPCList, &engine.BitEffectList, &engine.BitUIList,
                              &engine.BitSmokeList})
      *list = FlatSprites(8, 0xFF000000);
    // The engine gets the world while the builder still holds it. Release then hands the same
    // object to the window, so this pointer stays right.
    engine.GameEngine = &b.World();
    engine.Player = player;
    engine.HideMyCursor = true;
    engine.EvaluateRegions();
    // Draws the first sector now, which gives the tests a known picture before the jump.
    engine.BuildFullDisplay(true);

    window.WorldMap = b.Release();
    window.Player = player;
    window.GameActive = true;
    previousHook = SetMessageHook([this](const std::string& text) { messages.push_back(text); });
  }
  // The hook captures the fixture, so it has to go before the fixture does.
  ~TeleportFormTest() override { SetMessageHook(previousHook); }

  // Reads the terrain layer alone, so creatures and objects cannot hide the tile. The 16 moves the
  // sample off the tile's corner: tile (7,2) is read at 7 * kTileSize + 16 across.
  TColor32 TerrainPixel(int x, int y) const {
    return window.zDisplay->LayerList[lyTerrain].MapLayer->Bitmap.Pixel(x * kTileSize + 16, y * kTileSize + 16);
  }
  // setValue clamps to a spin box's range, so the refusal cases work only while the ranges let
  // through values such as -1 and 10.
  void Go(int sx, int sy, int x, int y) {
    form.SpinEdit1->setValue(sx);
    form.SpinEdit2->setValue(sy);
    form.sp_x->setValue(x);
    form.sp_y->setValue(y);
    QTest::mouseClick(form.Button1, Qt::LeftButton);
  }

  TTestAppFirst app;
  TWorldBuilder b;
  TDisplayForm window;
  TTeleportForm form{window};
  pCreature player;
  std::vector<std::string> messages;
  TMessageHook previousHook;
};

TEST_F(TeleportFormTest, ShowingFillsThePositionAndKeepsTheSector) {
  // The player stands in sector (0,0), so the 1 and 1 still there after show() prove that the
  // sector fields are not refilled; the tile fields take the player's 3 and 4.
  form.SpinEdit1->setValue(1);
  form.SpinEdit2->setValue(1);
  form.show();
  EXPECT_EQ(form.windowTitle(), "Instant Teleport");
  EXPECT_EQ(form.Button1->text(), "Go");
  EXPECT_EQ(form.sp_x->value(), 3);
  EXPECT_EQ(form.sp_y->value(), 4);
  EXPECT_EQ(form.SpinEdit1->value(), 1);
  EXPECT_EQ(form.SpinEdit2->value(), 1);
}

TEST_F(TeleportFormTest, GoPutsThePlayerOnAWallOfAnotherSectorAndRebuildsTheView) {
  TCitizen& p = *Deref(player);
  // Saved to show that the jump costs no action points and passes no turn.
  const int points = p.ActionPoints;
  const int turn = window.WorldMap->Turn;
  EXPECT_EQ(TerrainPixel(7, 2), kFloorSprite);
  form.show();
  // The target is a wall: the teleport does not ask whether the tile can be walked on.
  Go(1, 1, 7, 2);
  const pMap target = window.WorldMap->SectorMap(1, 1);
  EXPECT_EQ(p.CurrentMap, target);
  EXPECT_EQ(p.Position.X, 7);
  EXPECT_EQ(p.Position.Y, 2);
  EXPECT_EQ(window.WorldMap->CurrentMap, target);
  EXPECT_EQ(TerrainPixel(7, 2), kWallSprite) << "the view shows the new map";
  EXPECT_EQ(p.ActionPoints, points);
  EXPECT_EQ(window.WorldMap->Turn, turn);
  EXPECT_TRUE(messages.empty());
  EXPECT_TRUE(form.isVisible()) << "it stays open for the next jump";
  EXPECT_EQ(window.lbl_loc1->text().toStdString(), target->Name) << "the HUD shows where the player is now";
  // For the sector at PosX 1, PosY 1 this reads "[1,1] - [7,2]".
  EXPECT_EQ(window.lbl_loc2->text(), QString("[%1,%2] - [7,2]").arg(target->PosX).arg(target->PosY));
}

TEST_F(TeleportFormTest, SectorsOutsideTheCityAndTilesOutsideTheMapAreRefused) {
  const pMap start = window.WorldMap->SectorMap(0, 0);
  // Values one step outside each edge: -1 and 2 for two sectors, -1 and 10 for ten tiles. The
  // first four use the valid tile 1,1 and the others a valid sector, so each case has one fault
  // and its message must name it.
  const struct {
    int sx, sy, x, y;
    const char* message;
  } cases[] = {
      {-1, 0, 1, 1, "Sector -1,0 lies outside the city of 2 x 2 sectors."},
      {2, 0, 1, 1, "Sector 2,0 lies outside the city of 2 x 2 sectors."},
      {0, 2, 1, 1, "Sector 0,2 lies outside the city of 2 x 2 sectors."},
      {0, -1, 1, 1, "Sector 0,-1 lies outside the city of 2 x 2 sectors."},
      {1, 1, -1, 0, "Tile -1,0 lies outside the sector map of 10 x 10 tiles."},
      {1, 1, 10, 0, "Tile 10,0 lies outside the sector map of 10 x 10 tiles."},
      {1, 1, 0, 10, "Tile 0,10 lies outside the sector map of 10 x 10 tiles."},
      {1, 1, 9, -1, "Tile 9,-1 lies outside the sector map of 10 x 10 tiles."},
  };
  form.show();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    // Emptied for each case, so the comparison also proves that exactly one message came.
    messages.clear();
    Go(c.sx, c.sy, c.x, c.y);
    EXPECT_EQ(messages, std::vector<std::string>{c.message});
    // A refusal must change nothing: neither the player's map and tile nor the viewed map.
    EXPECT_EQ(Deref(player)->CurrentMap, start);
    EXPECT_EQ(Deref(player)->Position.X, 3);
    EXPECT_EQ(Deref(player)->Position.Y, 4);
    EXPECT_EQ(window.WorldMap->CurrentMap, start);
  }
  EXPECT_EQ(TerrainPixel(7, 2), kFloorSprite) << "the view was left alone";
}

}  // namespace
