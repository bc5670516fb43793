// The display engine's layers, view window, regions and redraw kinds, as pixels on small hand-built maps.
#include "ui/game/DisplayEngine.h"

#include <gtest/gtest.h>

#include <QTest>
#include <cstdio>
#include <functional>

#include "support/QtTestApp.h"
#include "support/WorldBuilder.h"

namespace {

// Every sprite is one flat colour that tells its list and its ID.
enum TListCode : uint32_t { lcTile = 1, lcObject, lcNpc, lcEffect, lcUi, lcSmoke };

// Opaque, with the list in the third byte and the ID in the low bytes: object sprite 4 is
// FF020004. As the alpha is never zero, no sprite can be mistaken for the value 0 that the tests
// expect where nothing is drawn.
TColor32 SpriteColour(TListCode list, int id) { return 0xFF000000u | list << 16 | static_cast<uint32_t>(id); }

// The sprite at index id carries that id in its colour. The count matters as well: it fixes the
// first ID past the list, which several tests use.
void FillList(TBitmapList& list, TListCode code, int count) {
  for (int id = 0; id < count; ++id) {
    TBitmap32 sprite(kTileSize, kTileSize);
    sprite.Clear(SpriteColour(code, id));
    list.push_back(std::move(sprite));
  }
}

// Eight hex digits, so that a failed comparison shows list and ID at a glance instead of a decimal
// number.
std::string Hex(TColor32 c) {
  char text[16];
  std::snprintf(text, sizeof text, "%08X", c);
  return text;
}

TPos At(int x, int y) { return TPos{static_cast<int16_t>(x), static_cast<int16_t>(y), 0}; }

// A picture control that counts its paints.
struct TCountingImage : TImage32 {
  int paints = 0;
  // Counts first and then paints as usual, so the control's behaviour doesn't change.
  void paintEvent(QPaintEvent* event) override {
    ++paints;
    TImage32::paintEvent(event);
  }
};

// Fixture with one square map, a living player in it at (15, 15) and an engine drawing into two
// controls of fixed size. Tests change the world or the engine's fields, ask for a redraw and read
// the colour at the middle of a tile. The control sizes enter the expected regions and the minimap
// pixels, so changing them means working those numbers out again.
class DisplayEngineTest : public ::testing::Test {
 protected:
  // Builds a world with a second map beside the first, for the tests on creatures and selections
  // elsewhere and on changing maps. The size is a parameter for the wide map fixture.
  explicit DisplayEngineTest(int mapSize = 30) : builder(TestSetup(2, 1, mapSize, mapSize)) {
    view.resize(988, 609);
    minimap.resize(141, 120);
    engine = std::make_unique<TDisplayEngine>(&view, &minimap);
    // The lengths set the limits the tests probe: tile IDs end at 3, object IDs at 7 and creature
    // IDs at 4.
    FillList(engine->BitTileList, lcTile, 4);
    FillList(engine->BitObjectList, lcObject, 8);
    FillList(engine->BitNPCList, lcNpc, 5);
    FillList(engine->BitEffectList, lcEffect, 3);
    FillList(engine->BitUIList, lcUi, 6);
    FillList(engine->BitSmokeList, lcSmoke, 5);
    map = builder.Map(0, 0);
    builder.View(map);
    player = builder.PlaceCitizen(map, At(15, 15), jtUnemployed, "Player");
    Deref(player)->IsPlayer = true;
    Deref(player)->fAlive = true;
    Deref(player)->SpriteID = 0;
    engine->GameEngine = &builder.World();
    engine->Player = player;
    // Keeps the cursor mark out of the interface layer unless a test asks for it.
    engine->HideMyCursor = true;
    // Works out where the view lies on the control, which depends on the size set above. It has to
    // be called again after a resize.
    engine->EvaluateRegions();
  }

  // The colour in the middle of a tile of a pair's map layer.
  TColor32 MapPixel(TLayerIndex layer, int x, int y) const {
    // 16 is half a tile of 32 pixels, so tile (2, 1) is read at (80, 48), well away from its
    // neighbours' edges.
    return engine->LayerList[layer].MapLayer->Bitmap.Pixel(x * kTileSize + 16, y * kTileSize + 16);
  }
  void ExpectTile(TLayerIndex layer, int x, int y, TColor32 expected, const std::string& what) const {
    // Compares the hex texts rather than the numbers, for readable failures.
    EXPECT_EQ(Hex(MapPixel(layer, x, y)), Hex(expected)) << what << " at (" << x << ", " << y << ")";
  }
  TActivator& PlaceClutter(int x, int y, int sprite) {
    // The builder takes ownership of the object; the reference is for changing its fields before
    // the redraw.
    return *Deref(builder.PlaceObject(map, At(x, y), std::make_unique<TClutter>("clutter", sprite)));
  }
  // Without a map the creature goes onto the fixture's own. It is marked alive here because the
  // engine leaves out the dead, apart from the player.
  TCitizen& PlaceCreature(int x, int y, int sprite, pMap where = nullptr) {
    TCitizen& c = *Deref(builder.PlaceCitizen(where ? where : map, At(x, y)));
    c.fAlive = true;
    c.SpriteID = static_cast<int16_t>(sprite);
    return c;
  }

  // Members are built in this order, and a QWidget can't be created before there is a
  // QApplication.
  TTestAppFirst app;
  TCountingImage view, minimap;  // outlive the engine
  TWorldBuilder builder;
  // Comes after the builder and so is freed before it, because the engine holds pointers into the
  // builder's world.
  std::unique_ptr<TDisplayEngine> engine;
  pMap map = nullptr;
  pCreature player;
};

}  // namespace

TEST_F(DisplayEngineTest, TerrainShowsDamagedBelowTwoThirdsAndDestroyedAtZero) {
  TDatabase& db = *builder.World().DB;
  // Adds a tile kind whose whole, damaged and destroyed pictures are 1, 2 and 3. The returned
  // pointer stays valid while Nodes grows, as the vector moves the unique_ptrs and not the data
  // they own.
  auto tile = [&](bool destroyable, int health) {
    auto t = std::make_unique<TNodeData>();
    t->Destroyable = destroyable;
    t->Health = static_cast<int16_t>(health);
    t->SpriteID = 1;
    t->SpriteDamID = 2;
    t->SpriteDesID = 3;
    db.Nodes.push_back(std::move(t));
    return db.Nodes.back().get();
  };
  const TNodeData* ninety = tile(true, 90);    // two thirds: exactly 60
  const TNodeData* hundred = tile(true, 100);  // two thirds: 66.67
  const TNodeData* solid = tile(false, 100);
  // Exactly two thirds still looks whole: 60 of 90 shows sprite 1 and 59 shows 2. For 100 the
  // limit falls between 67 and 66. At zero or below the tile is destroyed, except for a kind that
  // isn't destroyable, whose health is ignored.
  const struct {
    const TNodeData* data;
    int hp, sprite;
  } cases[] = {{ninety, 90, 1},  {ninety, 61, 1},   {ninety, 60, 1},  {ninety, 59, 2},  {ninety, 1, 2},
               {ninety, 0, 3},   {ninety, -4, 3},   {hundred, 67, 1}, {hundred, 66, 2}, {solid, 0, 1},
               {solid, -10, 1}};
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    // One column per case in row 2. The view window around (15, 15) begins at row 5, so these
    // tiles also show that a full redraw draws terrain beyond it.
    TNode& node = *map->NodeAt(static_cast<int>(i), 2);
    node.Data = cases[i].data;
    node.HP = cases[i].hp;
  }
  engine->BuildFullDisplay(true);
  for (std::size_t i = 0; i < std::size(cases); ++i)
    ExpectTile(lyTerrain, static_cast<int>(i), 2, SpriteColour(lcTile, cases[i].sprite),
               "health " + std::to_string(cases[i].data->Health) + ", HP " + std::to_string(cases[i].hp));
  ExpectTile(lyTerrain, 0, 0, SpriteColour(lcTile, 0), "the whole map, far from the player");
  ExpectTile(lyTerrain, 29, 29, SpriteColour(lcTile, 0), "the whole map, far from the player");
}

TEST_F(DisplayEngineTest, UnseenTilesAreFoggedButDoorsAndAlwaysVisibleObjectsShow) {
  // Rows 14 to 16 get a wall at column 16, right beside the player, which hides the tiles behind
  // it at columns 17 to 19.
  builder.Paint(map, {"", "", "", "", "", "", "", "", "", "", "", "", "", "",
                      "................#",
                      "................#",
                      "................#"});
  TActivator& door = PlaceClutter(17, 15, 4);
  door.SetKind(atDoor);
  PlaceClutter(18, 15, 5);  // hidden clutter: fog only
  TActivator& always = PlaceClutter(19, 15, 6);
  always.fVisible = true;
  // Being always visible doesn't help here: there is no wreck picture to show, so the tile falls
  // back to fog.
  TActivator& wreck = PlaceClutter(17, 14, 2);  // hidden, destroyed, no wreck picture, but always visible
  wreck.fDestructible = true;
  wreck.Health = 0;
  wreck.DestID = -1;
  wreck.fVisible = true;
  TActivator& seenWreck = PlaceClutter(14, 15, 2);
  seenWreck.fDestructible = true;
  seenWreck.Health = 0;
  // A destroyed object shows the sprite in DestID instead of its own: 3, not 2. The next object
  // has one point of health left and keeps its own picture.
  seenWreck.DestID = 3;
  TActivator& seenWhole = PlaceClutter(13, 15, 2);
  seenWhole.fDestructible = true;
  seenWhole.Health = 1;
  PlaceClutter(12, 15, 8);  // one past the object list: nothing
  engine->BuildFullDisplay(true);

  // Fog is drawn into the object layer itself, so a tile there shows an object, fog or nothing.
  const TColor32 fog = SpriteColour(lcUi, kUiFog);
  ExpectTile(lyObjects, 17, 15, SpriteColour(lcObject, 4), "an unseen door, with no fog under it");
  ExpectTile(lyObjects, 18, 15, fog, "an unseen object");
  ExpectTile(lyObjects, 19, 15, SpriteColour(lcObject, 6), "an unseen object that is always visible");
  ExpectTile(lyObjects, 17, 14, fog, "an unseen wreck without a picture");
  ExpectTile(lyObjects, 14, 15, SpriteColour(lcObject, 3), "a seen wreck");
  ExpectTile(lyObjects, 13, 15, SpriteColour(lcObject, 2), "a destructible object with health left");
  ExpectTile(lyObjects, 12, 15, 0, "an object sprite ID past the list");
  ExpectTile(lyObjects, 16, 15, 0, "the wall itself is seen");
  ExpectTile(lyObjects, 15, 15, 0, "the player's tile");
  // The player is at column 15 and sees nine tiles: column 6 is clear and column 5 is fogged. The
  // window reaches ten tiles to each side, so column 4 lies outside it and gets neither object nor
  // fog.
  ExpectTile(lyObjects, 6, 15, 0, "nine tiles away: seen");
  ExpectTile(lyObjects, 5, 15, fog, "ten tiles away: past the view distance, inside the window");
  ExpectTile(lyObjects, 4, 15, 0, "outside the window nothing is drawn");
}

TEST_F(DisplayEngineTest, CreaturesSeenAliveOnTheMapWithTheFallbackPastTheList) {
  // Here the wall is a single tile at (16, 15), enough to hide the creature directly behind it at
  // (17, 15).
  builder.Paint(map, {"", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "................#"});
  PlaceCreature(14, 15, 2);
  PlaceCreature(14, 14, 5);   // one past the list's last index
  PlaceCreature(14, 13, 99);
  PlaceCreature(13, 15, 2);
  PlaceCreature(13, 15, 3);   // later in the people list: drawn over the first
  TCitizen& dead = PlaceCreature(12, 15, 2);
  // Dies after being placed alive, so it is still in the world at (12, 15), in plain sight of the
  // player, and must be left out for being dead.
  TWorldBuilder::MakeDead(dead.MySelf);
  PlaceCreature(17, 15, 2);   // behind the wall
  PlaceCreature(11, 15, 2, builder.Map(1, 0));  // another map
  TCitizen& me = *Deref(player);
  me.fAlive = false;          // the player shows even dead
  me.SpriteID = kNpcFallback + 3;
  engine->BuildFullDisplay(true);

  ExpectTile(lyCreatures, 14, 15, SpriteColour(lcNpc, 2), "a creature in sight");
  ExpectTile(lyCreatures, 14, 14, SpriteColour(lcNpc, kNpcFallback), "sprite ID one past the list");
  ExpectTile(lyCreatures, 14, 13, SpriteColour(lcNpc, kNpcFallback), "sprite ID far past the list");
  ExpectTile(lyCreatures, 13, 15, SpriteColour(lcNpc, 3), "the later of two on one tile");
  ExpectTile(lyCreatures, 12, 15, 0, "a dead creature");
  ExpectTile(lyCreatures, 17, 15, 0, "a creature out of sight");
  ExpectTile(lyCreatures, 11, 15, 0, "a creature of another map at the same place");
  ExpectTile(lyCreatures, 15, 15, SpriteColour(lcNpc, 4), "the player");
}

TEST_F(DisplayEngineTest, SmokeLevelsPickTheFiveSpritesAndEffectsTheirOwn) {
  // Bands of 40 levels, thickest first in the list: for levels 1 to 200 the sprite is 4 - (level -
  // 1) / 40 in whole numbers. 40 gives 4, 41 gives 3 and 200 gives 0. A sprite of -1 in this table
  // means that nothing may be drawn.
  const struct {
    int level, sprite;
  } cases[] = {{0, -1}, {-3, -1}, {1, 4},   {40, 4},   {41, 3},   {80, 3},
               {81, 2}, {120, 2}, {121, 1}, {160, 1},  {161, 0},  {200, 0}};
  // On the border row: a redraw's spreading step never processes border tiles, so their levels stay.
  Deref(player)->Position = At(15, 5);
  for (std::size_t i = 0; i < std::size(cases); ++i)
    map->NodeAt(10 + static_cast<int>(i), 0)->SmokeLevel = static_cast<int16_t>(cases[i].level);
  map->NodeAt(12, 12)->Effect = 2;
  // An effect of -1 means none, while 0 is a real index and must draw the first sprite.
  map->NodeAt(13, 12)->Effect = -1;
  map->NodeAt(14, 12)->Effect = 0;
  engine->BuildQuickDisplay(true);
  for (std::size_t i = 0; i < std::size(cases); ++i)
    ExpectTile(lySmoke, 10 + static_cast<int>(i), 0,
               cases[i].sprite < 0 ? 0 : SpriteColour(lcSmoke, cases[i].sprite),
               "smoke level " + std::to_string(cases[i].level));
  ExpectTile(lyEffects, 12, 12, SpriteColour(lcEffect, 2), "effect 2");
  ExpectTile(lyEffects, 13, 12, 0, "no effect");
  ExpectTile(lyEffects, 14, 12, SpriteColour(lcEffect, 0), "effect 0");
}

TEST_F(DisplayEngineTest, MinimapShowsOnlyTerrainAndSmoke) {
  // The smoke lies on the border row, which the redraw's spreading step leaves as it is.
  Deref(player)->Position = At(15, 1);
  // Level 100 is in the third band, so smoke sprite 2 is expected below.
  map->NodeAt(16, 0)->SmokeLevel = 100;
  PlaceClutter(15, 2, 1);
  // The selection puts a mark on the interface layer, and the clutter and the player fill two more
  // layers, so there is something the minimap has to leave out.
  engine->Selected = player;
  engine->BuildFullDisplay(true);
  for (int pair = 0; pair < 6; ++pair) {
    // The map layers are the ones the minimap shows. Pairs other than terrain and smoke stay in
    // place but are switched off.
    const TBitmapLayer& layer = *engine->LayerList[static_cast<std::size_t>(pair)].MapLayer;
    EXPECT_EQ(layer.Visible, pair == lyTerrain || pair == lySmoke) << "pair " << pair;
    EXPECT_EQ(layer.Location, QRectF(QPointF(0, 0), QPointF(140, 119))) << "pair " << pair << " covers the minimap";
  }
  // 30 tiles of 32 pixels scaled to 141 x 120: control pixel (73, 6) lies on tile (15, 1).
  const TBitmap32 shown = minimap.Composite();
  // A tile is 4.7 by 4 control pixels. 73 / 4.7 gives column 15 and 6 / 4 row 1. In the same way
  // (77, 2) falls on the smoke at (16, 0) and (73, 10) on the clutter at (15, 2).
  EXPECT_EQ(Hex(shown.Pixel(73, 6)), Hex(SpriteColour(lcTile, 0))) << "the player's tile shows terrain only";
  EXPECT_EQ(Hex(shown.Pixel(77, 2)), Hex(SpriteColour(lcSmoke, 2))) << "the smoke on the tile above the next";
  EXPECT_EQ(Hex(shown.Pixel(73, 10)), Hex(SpriteColour(lcTile, 0))) << "no object";
}

TEST_F(DisplayEngineTest, ViewWindowCentresThePlayerAndLeavesOffMapPixelsEmpty) {
  // The window starts 320 pixels, ten tiles, before the player's tile and is 21 tiles or 672
  // pixels wide. At x = 29 that is 928 - 320 = 608 to 1280. It isn't pushed back inside the map,
  // so edges can be negative or past its end.
  const struct {
    int x, y;
    TIntRect window;
  } cases[] = {{15, 15, {160, 160, 832, 832}}, {0, 0, {-320, -320, 352, 352}}, {29, 3, {608, -224, 1280, 448}}};
  for (const auto& c : cases) {
    Deref(player)->Position = At(c.x, c.y);
    engine->BuildFullDisplay(true);
    EXPECT_EQ(engine->RegionRect, c.window) << "player at (" << c.x << ", " << c.y << ")";
    const TBitmap32& terrain = engine->LayerList[lyTerrain].ViewLayer->Bitmap;
    ASSERT_EQ(terrain.Width(), kViewSize);
    ASSERT_EQ(terrain.Height(), kViewSize);
    // The player's tile is the eleventh column and row.
    EXPECT_EQ(Hex(terrain.Pixel(320, 320)), Hex(SpriteColour(lcTile, 0)));
    // With (320, 320) this checks two opposite corners of the player's tile, so a shift by one
    // tile or a wrong scale shows up near a map edge.
    EXPECT_EQ(Hex(terrain.Pixel(351, 351)), Hex(SpriteColour(lcTile, 0)));
  }
  // The loop ended with the player at (29, 3). At (0, 0) the map begins at view pixel 320 in both
  // directions, and 319 is the last empty one.
  Deref(player)->Position = At(0, 0);
  engine->BuildFullDisplay(true);
  const TBitmap32& terrain = engine->LayerList[lyTerrain].ViewLayer->Bitmap;
  EXPECT_EQ(terrain.Pixel(319, 400), 0u) << "left of the map";
  EXPECT_EQ(terrain.Pixel(400, 319), 0u) << "above the map";
  // On the control the empty part shows the black background; the view sits at RegionL (189 .. 797).
  const TBitmap32 shown = view.Composite();
  // The 672 view pixels are squeezed into 608 on the control. 100 pixels in is about view pixel
  // 110, still left of the map; 500 is about 552, inside it.
  EXPECT_EQ(Hex(shown.Pixel(189 + 100, 100)), Hex(clBlack32));
  EXPECT_EQ(Hex(shown.Pixel(189 + 500, 500)), Hex(SpriteColour(lcTile, 0)));
}

class DisplayEngineWideMapTest : public DisplayEngineTest {
 protected:
  // 63 tiles is much wider than the 21 of the window, leaving plenty of map that a dynamic layer
  // must not touch.
  DisplayEngineWideMapTest() : DisplayEngineTest(63) {}
};

TEST_F(DisplayEngineWideMapTest, DynamicLayersDrawOnlyTheWindowCutAtTheMapEdge) {
  for (int x = 0; x < 63; ++x) {
    map->NodeAt(x, 60)->Effect = 1;
    // Sprite 4 stands for levels 1 to 40, so the check doesn't depend on the exact level that is
    // left after the smoke has spread.
    map->NodeAt(x, 60)->SmokeLevel = 10;
  }
  // The window covers columns 52 to 72, but the map ends at 62, so drawing has to stop at the edge
  // instead of reading nodes that don't exist.
  Deref(player)->Position = At(62, 55);
  engine->BuildQuickDisplay(true);
  for (const auto& [layer, colour] : {std::pair{lyEffects, SpriteColour(lcEffect, 1)}, {lySmoke, SpriteColour(lcSmoke, 4)}}) {
    ExpectTile(layer, 51, 60, 0, "column 51, outside the window");
    ExpectTile(layer, 52, 60, colour, "column 52, the window's first");
    ExpectTile(layer, 62, 60, colour, "column 62, the map's last");
  }
  ExpectTile(lyObjects, 51, 55, 0, "no fog outside the window");
  ExpectTile(lyObjects, 52, 55, SpriteColour(lcUi, kUiFog), "ten tiles away");
}

TEST_F(DisplayEngineTest, MarksFollowSelectionExamineAndCursor) {
  TCitizen& other = PlaceCreature(12, 12, 2);
  engine->Selected = other.MySelf;
  engine->HideMyCursor = false;
  engine->CursorPos = At(1, 28);  // far outside the window: the marks cover the whole map
  engine->BuildFullDisplay(true);
  ExpectTile(lyInterface, 12, 12, SpriteColour(lcUi, kUiSelection), "the selected creature");
  ExpectTile(lyInterface, 1, 28, SpriteColour(lcUi, kUiCursor), "the mouse cursor");

  // Examining uses the same picture as the selection but takes its place from ExaminePos. Selected
  // itself is kept.
  engine->ExamineMode = true;
  engine->ExaminePos = At(14, 16);
  engine->BuildQuickDisplay(true);
  ExpectTile(lyInterface, 12, 12, 0, "examining hides the selection");
  ExpectTile(lyInterface, 14, 16, SpriteColour(lcUi, kUiSelection), "the examine mark");

  engine->ExamineMode = false;
  engine->HideMyCursor = true;
  TWorldBuilder::MakeDead(other.MySelf);
  // The redraw itself checks the selection, so Selected becomes null without anyone calling for
  // it.
  engine->BuildQuickDisplay(true);
  EXPECT_EQ(engine->Selected, nullptr) << "a dead selection is dropped";
  ExpectTile(lyInterface, 12, 12, 0, "no mark on the dead");
  ExpectTile(lyInterface, 1, 28, 0, "hidden cursor");

  TCitizen& walker = PlaceCreature(13, 13, 2);
  engine->Selected = walker.MySelf;
  // The walker is still alive, so here the map is the one reason for dropping the selection.
  walker.CurrentMap = builder.Map(1, 0);
  engine->BuildQuickDisplay(true);
  EXPECT_EQ(engine->Selected, nullptr) << "a selection on another map is dropped";
}

TEST_F(DisplayEngineTest, QuickRedrawsKeepTheTerrainUnlessAFullRedrawIsDue) {
  engine->BuildFullDisplay(true);
  TNode& node = *map->NodeAt(15, 14);
  builder.World().DB->Nodes.push_back(std::make_unique<TNodeData>());
  TNodeData* broken = builder.World().DB->Nodes.back().get();
  broken->SpriteID = 3;
  // Changes the picture of the tile without telling the engine, which makes a kept terrain layer
  // differ from a redrawn one.
  node.Data = broken;
  PlaceClutter(14, 14, 1);

  engine->BuildQuickDisplay(true);
  ExpectTile(lyTerrain, 15, 14, SpriteColour(lcTile, 0), "a quick redraw leaves the terrain");
  ExpectTile(lyObjects, 14, 14, SpriteColour(lcObject, 1), "but draws the objects");
  // Tile (14, 14) is one up and left of the player, whose tile starts at 320 in the view: 320 - 32
  // + 16 = 304 is its middle.
  EXPECT_EQ(Hex(engine->LayerList[lyObjects].ViewLayer->Bitmap.Pixel(320 - 32 + 16, 320 - 32 + 16)),
            Hex(SpriteColour(lcObject, 1)))
      << "and copies them into the view";

  // Turns the next quick redraw into a full one. The engine just reads this flag, so it would go
  // on redrawing fully until the world clears it.
  builder.World().ForceRedraw = true;
  engine->BuildQuickDisplay(true);
  ExpectTile(lyTerrain, 15, 14, SpriteColour(lcTile, 3), "the world asked for a full redraw");
  EXPECT_TRUE(builder.World().ForceRedraw) << "the world's flag is the world's to clear";

  builder.World().ForceRedraw = false;
  node.Data = builder.Tile('.');
  // The engine's own flag lasts for one redraw and is cleared by it, unlike the world's. The
  // world's flag is off again, so this one alone brings the terrain up to date.
  engine->ForceFullRedraw = true;
  engine->BuildQuickDisplay(true);
  ExpectTile(lyTerrain, 15, 14, SpriteColour(lcTile, 0), "the engine's own request");
  EXPECT_FALSE(engine->ForceFullRedraw);
  broken->SpriteID = 99;
  node.Data = broken;
  engine->BuildFullDisplay(true);
  ExpectTile(lyTerrain, 15, 14, 0, "a terrain sprite ID past the list leaves its cell empty");
  for (bool full : {false, true}) {
    // An impossible value, so the checks can pass only if the redraw has written GameTimer itself.
    engine->GameTimer = -1000000;
    if (full)
      engine->BuildFullDisplay(true);
    else
      engine->BuildQuickDisplay(true);
    EXPECT_GE(engine->GameTimer, 0) << (full ? "full" : "quick");
    EXPECT_LT(engine->GameTimer, 10000) << (full ? "full" : "quick") << ": after a redraw GameTimer holds its duration";
  }
}

TEST_F(DisplayEngineTest, GuiRefreshRedrawsOnlyTheMarks) {
  engine->HideMyCursor = false;
  engine->CursorPos = At(10, 10);
  engine->BuildFullDisplay(true);
  PlaceClutter(14, 14, 1);
  // Smoke and clutter are added after the full redraw, so they are in the world but not yet on any
  // layer.
  map->NodeAt(14, 15)->SmokeLevel = 200;
  engine->CursorPos = At(11, 10);
  // Clears the old mark and draws the new one on the map layer, then brings the view's copy up to
  // date, which the last check reads.
  engine->RefreshGUIOnly();
  ExpectTile(lyInterface, 10, 10, 0, "the old cursor mark");
  ExpectTile(lyInterface, 11, 10, SpriteColour(lcUi, kUiCursor), "the new cursor mark");
  ExpectTile(lyObjects, 14, 14, 0, "objects wait for the next redraw");
  ExpectTile(lySmoke, 14, 15, 0, "smoke waits too");
  // View pixel of tile (11, 10) with the player at (15, 15): (320 - 4 x 32, 320 - 5 x 32).
  EXPECT_EQ(Hex(engine->LayerList[lyInterface].ViewLayer->Bitmap.Pixel(192 + 16, 160 + 16)),
            Hex(SpriteColour(lcUi, kUiCursor)));
}

TEST_F(DisplayEngineTest, RegionsFitTheViewToTheControl) {
  // Keeping the ratio gives a square with the shorter side, centred across but starting at the
  // top: 608 wide at (988 - 609) / 2 = 189. At 1:1 the side is 672 and centred both ways, as in 14
  // and 114 for 700 x 900, and an edge never goes below 0 on a smaller control. Without the ratio
  // the view fills the control, even if 1:1 is set.
  const struct {
    int w, h;
    bool keep, oneToOne;
    TFloatRect region;
  } cases[] = {
      {988, 609, true, false, {189, 0, 797, 608}}, {988, 609, true, true, {158, 0, 830, 672}},
      {988, 609, false, true, {0, 0, 987, 608}},   {600, 800, true, false, {0, 0, 599, 599}},
      {500, 400, true, true, {0, 0, 672, 672}},     {700, 900, true, true, {14, 114, 686, 786}},
      {672, 672, true, false, {0, 0, 671, 671}},
  };
  for (const auto& c : cases) {
    view.resize(c.w, c.h);
    engine->KeepAspectRatio = c.keep;
    engine->Keep11Ratio = c.oneToOne;
    // Zeroed so that the sizes checked below must come from this call and not from the round
    // before.
    engine->RegionW = engine->RegionH = 0;
    engine->EvaluateRegions();
    EXPECT_EQ(engine->RegionL, c.region) << c.w << " x " << c.h << " keep " << c.keep << " 1:1 " << c.oneToOne
                                         << ": got " << engine->RegionL.Left << ", " << engine->RegionL.Top << ", "
                                         << engine->RegionL.Right << ", " << engine->RegionL.Bottom;
    EXPECT_EQ(engine->RegionW, kViewSize);
    EXPECT_EQ(engine->RegionH, kViewSize);
  }
}

TEST_F(DisplayEngineTest, AnotherMapSizesEveryLayerToItself) {
  engine->BuildFullDisplay(true);
  const pMap floor = builder.Map(1, 0);
  builder.View(floor);
  // The displayed map and the player's map are changed together, and (5, 5) lies inside every size
  // used below.
  Deref(player)->CurrentMap = floor;
  Deref(player)->Position = At(5, 5);
  // Each step changes one side only.
  for (const auto& [w, h] : {std::pair{30, 20}, {20, 20}, {20, 30}}) {
    floor->MaxX = static_cast<uint16_t>(w);
    floor->MaxY = static_cast<uint16_t>(h);
    // The nodes follow the new limits only through this call. All of them then get a tile kind, so
    // that no node is left without data when the terrain is drawn.
    floor->ResizeNodes();
    for (auto& column : floor->Nodes)
      for (TNode& node : column) node.Data = builder.Tile('.');
    engine->BuildFullDisplay(true);
    for (int pair = 0; pair < 6; ++pair) {
      // From 30 x 30 the height changes first, then the width, then the height again, so a layer
      // that is resized on a change of one particular side would be caught.
      const TBitmap32& bitmap = engine->LayerList[static_cast<std::size_t>(pair)].MapLayer->Bitmap;
      EXPECT_EQ(bitmap.Width(), w * kTileSize) << "pair " << pair << " on " << w << " x " << h;
      EXPECT_EQ(bitmap.Height(), h * kTileSize) << "pair " << pair << " on " << w << " x " << h;
    }
  }
}

TEST_F(DisplayEngineTest, EveryRedrawRepaintsTheControlsItChanged) {
  // Terrain lies at the bottom and covers everything, so it can be copied. The other layers need
  // blending, or their empty pixels would wipe out what is below them.
  EXPECT_EQ(engine->LayerList[lyTerrain].MapLayer->Bitmap.DrawMode, dmOpaque) << "terrain is copied";
  for (TLayerIndex pair : {lyEffects, lyObjects, lyCreatures, lySmoke, lyInterface})
    EXPECT_EQ(engine->LayerList[pair].MapLayer->Bitmap.DrawMode, dmBlend) << "pair " << pair;
  // Hidden widgets get no paint events, so both controls have to be on the screen before paints
  // are counted.
  view.show();
  minimap.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&minimap));
  const struct {
    const char* what;
    std::function<void()> redraw;
  } redraws[] = {{"full", [&] { engine->BuildFullDisplay(true); }},
                 {"quick", [&] { engine->BuildQuickDisplay(true); }},
                 {"interface only", [&] { engine->RefreshGUIOnly(); }}};
  for (const auto& r : redraws) {
    // Lets paints that are still waiting happen first; otherwise a late one from the step before
    // could pass for the effect of this redraw.
    QCoreApplication::processEvents();
    const int viewPaints = view.paints;
    const int minimapPaints = minimap.paints;
    r.redraw();
    // Qt paints later from the event loop and may merge requests, so the test waits up to a second
    // for at least one more paint and doesn't ask for an exact number.
    EXPECT_TRUE(QTest::qWaitFor([&] { return view.paints > viewPaints; }, 1000)) << r.what << ": the game view";
    EXPECT_TRUE(QTest::qWaitFor([&] { return minimap.paints > minimapPaints; }, 1000)) << r.what << ": the minimap";
  }
}

TEST(FramePacing, SleepsWhatIsLeftOfSeventyMilliseconds) {
  // The wait is 70 less drawing and turn, and never below 0: 20 and 30 leave 20. For 10 and 200
  // the difference is -140; as the turn is unsigned, a careless subtraction would wrap round to a
  // huge wait.
  const struct {
    int32_t drawing;
    uint32_t turn;
    int32_t wait;
  } cases[] = {{20, 30, 20}, {50, 30, 0}, {0, 0, 70}, {69, 0, 1}, {70, 0, 0}, {10, 200, 0}};
  for (const auto& c : cases)
    EXPECT_EQ(FramePacingWait(c.drawing, c.turn), c.wait) << "drawing " << c.drawing << ", turn " << c.turn;
}

TEST_F(DisplayEngineTest, TheEngineLeavesTheMinimapItsOwnLayersWhenFreed) {
  EXPECT_EQ(minimap.LayerCount(), 6);
  EXPECT_EQ(view.LayerCount(), 6);
  // Frees the engine while both controls are still alive, which lets the test see which layers it
  // takes with it.
  engine.reset();
  EXPECT_EQ(minimap.LayerCount(), 0) << "the map layers go with the engine";
  EXPECT_EQ(view.LayerCount(), 6) << "the view's layers are the game window's to remove";
}
