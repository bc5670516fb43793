// The display engine: layer drawing, the view window, regions and frame pacing.
#include "ui/game/DisplayEngine.h"

#include <algorithm>

#include "content/WorldRecords.h"
#include "platform/Timers.h"
#include "world/citizens/Citizen.h"
#include "world/Map.h"
#include "world/objects/Activator.h"
#include "world/Smoke.h"
#include "world/World.h"

namespace {

// Draws a sprite with copy at a tile; an ID outside the list draws nothing.
void DrawSprite(const TBitmapList& list, int32_t id, TBitmap32& target, int x, int y, QRect& drawn) {
  // SmokeSprite returns -1 for a tile without smoke and passes it straight in, so negative IDs are
  // ordinary input here. The test also has to come before the cast to an unsigned index.
  if (id < 0 || id >= static_cast<int32_t>(list.size())) return;
  const TBitmap32& sprite = list[static_cast<std::size_t>(id)];
  sprite.DrawTo(target, x * kTileSize, y * kTileSize);
  // Grows by the sprite's full size, which need not be one tile. Pixels outside this rectangle
  // would survive the next EmptyLayer and be missed by BuildViewLayer.
  drawn |= QRect(x * kTileSize, y * kTileSize, sprite.Width(), sprite.Height());
}

// The tiles the dynamic layers redraw: 21 x 21 around the player, cut at the map's edges.
struct TWindow {
  int x0, x1, y0, y1;
};

// Both ends are inclusive, so callers loop with <=. With kViewTiles / 2 = 10, a player at X = 5 on
// a map 100 wide gets columns 0 to 15, and one at X = 95 gets 85 to 99.
TWindow WindowAround(TPos centre, const TMap& map) {
  return {std::max(0, centre.X - kViewTiles / 2), std::min(centre.X + kViewTiles / 2, map.MaxX - 1),
          std::max(0, centre.Y - kViewTiles / 2), std::min(centre.Y + kViewTiles / 2, map.MaxY - 1)};
}

// The sprite of a smoke level: 0 for the thickest, 4 for the thinnest; -1 for none.
int SmokeSprite(int level) {
  // The tests run from thick to thin and the first match wins: level 100 fails the first two and
  // gives 2, while exactly 40 gives 4.
  if (level > 160) return 0;
  if (level > 120) return 1;
  if (level > 80) return 2;
  if (level > 40) return 3;
  if (level > 0) return 4;
  return -1;
}

}  // namespace

// A drawing time of 25 and a world turn of 15 leave 30 ms; 50 and 30 would give -10 and so 0. The
// 64-bit arithmetic keeps the unsigned turn time from wrapping the difference into a huge wait.
int32_t FramePacingWait(int32_t elapsed, uint32_t worldTurnMs) {
  const int64_t wait = 70 - static_cast<int64_t>(elapsed) - static_cast<int64_t>(worldTurnMs);
  return wait > 0 ? static_cast<int32_t>(wait) : 0;
}

TDisplayEngine::TDisplayEngine(TImage32* local, TImage32* global) : GlobalView(global), LocalView(local) {
  for (int i = 0; i < static_cast<int>(LayerList.size()); ++i) {
    TLayerPair& pair = LayerList[static_cast<std::size_t>(i)];
    pair.MapLayer = &GlobalView->AddLayer();
    pair.ViewLayer = &LocalView->AddLayer();
    // The terrain keeps this opaque mode because DrawTileLayer never sets one, whereas EmptyLayer
    // sets blending again on the other layers.
    pair.MapLayer->Bitmap.DrawMode = i == lyTerrain ? dmOpaque : dmBlend;
    pair.MapLayer->Bitmap.MasterAlpha = 255;
    // A hidden map layer is still drawn into, since BuildViewLayer takes the game view's picture
    // from its bitmap.
    pair.MapLayer->Visible = i == lyTerrain || i == lySmoke;
  }
}

TDisplayEngine::~TDisplayEngine() {
  for (TLayerPair& pair : LayerList) {
    pair.MapLayer->Bitmap.Clear(clBlack32);
    GlobalView->RemoveLayer(pair.MapLayer);
    pair.MapLayer = nullptr;
  }
}

void TDisplayEngine::EvaluateRegions() {
  const int w = LocalView->width();
  const int h = LocalView->height();
  if (!KeepAspectRatio) {
    RegionL = {0, 0, static_cast<float>(w - 1), static_cast<float>(h - 1)};
  } else if (h < w) {
    // A wide control gets a centred square: 1000 x 700 gives an offset of 150 and a region from
    // 150 to 849 across and 0 to 699 down.
    const int off = (w - h) / 2;
    RegionL = {static_cast<float>(off), 0, static_cast<float>(off + h - 1), static_cast<float>(h - 1)};
  } else {
    RegionL = {0, 0, static_cast<float>(w - 1), static_cast<float>(w - 1)};
  }
  // Replaces the region chosen above with an unscaled one. A control 1000 wide shifts it by (1000
  // - 672) / 2 = 164; along an axis of 672 or less it stays at 0.
  if (KeepAspectRatio && Keep11Ratio) {
    RegionL = {0, 0, kViewSize, kViewSize};
    if (w > kViewSize) {
      RegionL.Left += static_cast<float>((w - kViewSize) / 2);
      RegionL.Right += static_cast<float>((w - kViewSize) / 2);
    }
    if (h > kViewSize) {
      RegionL.Top += static_cast<float>((h - kViewSize) / 2);
      RegionL.Bottom += static_cast<float>((h - kViewSize) / 2);
    }
  }
  RegionW = kViewSize;
  RegionH = kViewSize;
}

// --- Layers. Each routine empties its map bitmap to the viewed map's size first.

namespace {

// Fully transparent at the map's size, set to blend; only the part drawn last time needs clearing.
void EmptyLayer(TBitmap32& target, const TMap& map, QRect& drawn) {
  // Clearing just `drawn` is enough only while the bitmap keeps its size. The rectangle may be
  // reset only after ClearRect has used it, and the caller's sprites then build it up again.
  const int w = map.MaxX * kTileSize;
  const int h = map.MaxY * kTileSize;
  if (target.Width() == w && target.Height() == h)
    target.ClearRect(drawn);
  else
    target.SetSize(w, h);
  drawn = QRect();
  target.DrawMode = dmBlend;
  target.MasterAlpha = 255;
}

}  // namespace

void TDisplayEngine::DrawTileLayer(TBitmap32& target, QRect& drawn) {
  const TMap& map = *GameEngine->CurrentMap;
  // Every cell is copied over whole below, so a bitmap of the right size is not emptied first; a cell
  // without a picture is emptied on its own.
  const QRect whole(0, 0, map.MaxX * kTileSize, map.MaxY * kTileSize);
  if (target.Width() != whole.width() || target.Height() != whole.height()) target.SetSize(whole.width(), whole.height());
  drawn = whole;
  for (int x = 0; x < map.MaxX; ++x) {
    for (int y = 0; y < map.MaxY; ++y) {
      const TNode& node = map.Nodes[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)];
      const TNodeData* data = node.Data;
      const QRect cell(x * kTileSize, y * kTileSize, kTileSize, kTileSize);
      // Stays -1 for a node without data, which leads to the clearing branch below.
      int32_t sprite = -1;
      if (data != nullptr) {
        sprite = data->SpriteID;
        if (data->Destroyable) {
          // Destroyed is tested before damaged, as an HP of 0 would satisfy both. With a Health of
          // 100 the limit is 66.67, so 66 HP shows the damaged sprite and 67 the intact one; the
          // 2.0 keeps the division from truncating.
          if (node.HP <= 0)
            sprite = data->SpriteDesID;
          else if (static_cast<double>(node.HP) < 2.0 * data->Health / 3.0)
            sprite = data->SpriteDamID;
        }
      }
      // Without the clearing, a cell that lost its picture would go on showing the tile from an
      // earlier redraw.
      if (sprite < 0 || sprite >= static_cast<int32_t>(BitTileList.size()) ||
          BitTileList[static_cast<std::size_t>(sprite)].Empty()) {
        target.ClearRect(cell);
        continue;
      }
      // Scales the picture to exactly one cell, unlike DrawSprite, which keeps a sprite's own
      // size.
      BitTileList[static_cast<std::size_t>(sprite)].StretchTo(target, cell);
    }
  }
}

void TDisplayEngine::DrawEffectLayer(TBitmap32& target, QRect& drawn) {
  const TMap& map = *GameEngine->CurrentMap;
  EmptyLayer(target, map, drawn);
  const TWindow w = WindowAround(Deref(Player)->Position, map);
  for (int x = w.x0; x <= w.x1; ++x)
    for (int y = w.y0; y <= w.y1; ++y) {
      const int16_t effect = map.Nodes[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)].Effect;
      if (effect > -1) DrawSprite(BitEffectList, effect, target, x, y, drawn);
    }
}

void TDisplayEngine::DrawObjectLayer(TBitmap32& target, QRect& drawn) {
  const TMap& map = *GameEngine->CurrentMap;
  EmptyLayer(target, map, drawn);
  const TCitizen& player = *Deref(Player);
  const TWindow w = WindowAround(player.Position, map);
  for (int x = w.x0; x <= w.x1; ++x)
    for (int y = w.y0; y <= w.y1; ++y) {
      // The fog mark goes down before the object, so a door or an object with fVisible set appears
      // on top of it even on a tile the player can't see.
      const bool seen = player.IsVisible(TPos{static_cast<int16_t>(x), static_cast<int16_t>(y), 0});
      if (!seen) DrawSprite(BitUIList, kUiFog, target, x, y, drawn);
      const TActivator* object = Deref(map.Nodes[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)].Activator);
      if (object == nullptr || !(seen || object->kind() == atDoor || object->fVisible)) continue;
      // An indestructible object keeps its normal sprite whatever its Health. A destroyed one
      // switches to DestID, where -1 means that nothing is left to show.
      if (!object->fDestructible || object->Health > 0)
        DrawSprite(BitObjectList, object->SpriteID, target, x, y, drawn);
      else if (object->DestID != -1)
        DrawSprite(BitObjectList, object->DestID, target, x, y, drawn);
    }
}

void TDisplayEngine::DrawNPCLayer(TBitmap32& target, QRect& drawn) {
  const TWorld& world = *GameEngine;
  EmptyLayer(target, *world.CurrentMap, drawn);
  const TCitizen& player = *Deref(Player);
  // With an empty list this is -1, so every ID turns into the fallback, which DrawSprite then
  // rejects as out of range.
  const int32_t last = static_cast<int32_t>(BitNPCList.size()) - 1;
  for (const pCreature& cell : world.People) {
    const TCitizen* creature = Deref(cell);
    if (creature == nullptr || creature->CurrentMap != world.CurrentMap) continue;
    // The player's own creature is drawn even when dead, other creatures only while alive. Sprites
    // follow the order of People, so on a shared tile the later one covers the earlier.
    if (!(creature->fAlive || creature->IsPlayer) || !player.IsVisible(cell)) continue;
    // A negative ID is as far outside the list as one past its end.
    const int32_t sprite = creature->SpriteID > last || creature->SpriteID < 0 ? kNpcFallback : creature->SpriteID;
    DrawSprite(BitNPCList, sprite, target, creature->Position.X, creature->Position.Y, drawn);
  }
}

void TDisplayEngine::DrawSmokeLayer(TBitmap32& target, QRect& drawn) {
  TMap& map = *GameEngine->CurrentMap;
  {
    // Drawing this layer also runs the smoke calculation, so each extra call has an effect on the
    // map beyond the picture. The levels are read below, after the handler is gone.
    TSmokeHandler smoke(&map);
    smoke.CalculateSmoke();
  }
  EmptyLayer(target, map, drawn);
  const TWindow w = WindowAround(Deref(Player)->Position, map);
  for (int x = w.x0; x <= w.x1; ++x)
    for (int y = w.y0; y <= w.y1; ++y)
      DrawSprite(BitSmokeList, SmokeSprite(map.Nodes[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)].SmokeLevel),
                 target, x, y, drawn);
}

void TDisplayEngine::DrawUILayer(TBitmap32& target, QRect& drawn) {
  const TWorld& world = *GameEngine;
  EmptyLayer(target, *world.CurrentMap, drawn);
  // Drops a selection that has died or changed maps before its position is read. This runs in
  // examine mode too, although the selection mark is then not drawn.
  if (Selected && (!IsCreatureAlive(Selected) || Deref(Selected)->CurrentMap != world.CurrentMap)) Selected = nullptr;
  if (Selected && !ExamineMode) {
    const TPos at = Deref(Selected)->Position;
    DrawSprite(BitUIList, kUiSelection, target, at.X, at.Y, drawn);
  }
  if (ExamineMode) DrawSprite(BitUIList, kUiSelection, target, ExaminePos.X, ExaminePos.Y, drawn);
  if (!HideMyCursor) DrawSprite(BitUIList, kUiCursor, target, CursorPos.X, CursorPos.Y, drawn);
}

// --- Redraws.

void TDisplayEngine::DrawPair(TLayerIndex pair) {
  TBitmap32& target = LayerList[pair].MapLayer->Bitmap;
  QRect& drawn = fMapDrawn[pair];
  switch (pair) {
    case lyTerrain: DrawTileLayer(target, drawn); break;
    case lyEffects: DrawEffectLayer(target, drawn); break;
    case lyObjects: DrawObjectLayer(target, drawn); break;
    case lyCreatures: DrawNPCLayer(target, drawn); break;
    case lySmoke: DrawSmokeLayer(target, drawn); break;
    case lyInterface: DrawUILayer(target, drawn); break;
  }
}

void TDisplayEngine::BuildFullDisplay(bool IgnoreSleep) {
  GameTimer = static_cast<int32_t>(GetTickCount());
  GlobalView->Bitmap.SetSize(GlobalView->width(), GlobalView->height());
  GlobalView->Bitmap.Clear(clBlack32);
  const QRectF whole(QPointF(0, 0), QPointF(GlobalView->width() - 1, GlobalView->height() - 1));
  for (TLayerPair& pair : LayerList) pair.MapLayer->Location = whole;
  // Smoke is left out because RenderDynamicLayers draws it next; listing it here would run
  // CalculateSmoke twice in one redraw. Terrain has to be listed, since that routine does not draw
  // it.
  for (TLayerIndex pair : {lyTerrain, lyEffects, lyObjects, lyCreatures, lyInterface}) DrawPair(pair);
  RenderDynamicLayers(IgnoreSleep);
}

void TDisplayEngine::BuildQuickDisplay(bool IgnoreSleep) {
  GameTimer = static_cast<int32_t>(GetTickCount());
  // ForceFullRedraw is a one-time request, cleared once served; the world's ForceRedraw is only
  // read here.
  if (GameEngine->ForceRedraw || ForceFullRedraw) {
    BuildFullDisplay(IgnoreSleep);
    ForceFullRedraw = false;
  } else {
    RenderDynamicLayers(IgnoreSleep);
  }
}

// Expects the caller to have put the start tick into GameTimer. MapToGame must follow the drawing,
// because it copies from the map bitmaps just filled.
void TDisplayEngine::RenderDynamicLayers(bool IgnoreSleep) {
  GlobalView->BeginUpdate();
  for (TLayerIndex pair : {lyEffects, lyObjects, lyCreatures, lySmoke, lyInterface}) DrawPair(pair);
  GlobalView->Changed();
  GlobalView->EndUpdate();
  MapToGame();
  const int32_t elapsed = static_cast<int32_t>(GetTickCount()) - GameTimer;
  // Stored before the sleep, so the duration covers drawing and copying but not the pause.
  GameTimer = elapsed;
  if (!IgnoreSleep) SleepMs(FramePacingWait(elapsed, GameEngine->TimeCount));
}

// Not cut at the map's edges: a player at X = 3 gives a left side of 96 - 320 = -224. The player
// therefore stays in the middle tile of the view, and BuildViewLayer copes with the overhang.
void TDisplayEngine::SetRegionRect() {
  const TPos at = Deref(Player)->Position;
  const int32_t left = at.X * kTileSize - (kViewTiles / 2) * kTileSize;
  const int32_t top = at.Y * kTileSize - (kViewTiles / 2) * kTileSize;
  RegionRect = {left, top, left + kViewSize, top + kViewSize};
}

void TDisplayEngine::BuildViewLayer(int pair) {
  const std::size_t i = static_cast<std::size_t>(pair);
  TBitmapLayer& view = *LayerList[i].ViewLayer;
  if (view.Bitmap.Width() == RegionW && view.Bitmap.Height() == RegionH)
    view.Bitmap.ClearRect(fViewDrawn[i]);
  else
    view.Bitmap.SetSize(RegionW, RegionH);
  view.Location = QRectF(QPointF(RegionL.Left, RegionL.Top), QPointF(RegionL.Right, RegionL.Bottom));
  view.Bitmap.DrawMode = dmBlend;
  view.Bitmap.MasterAlpha = 255;
  // Outside what was drawn the map bitmap is empty, and empty pixels change nothing in an emptied view.
  const QRect window(RegionRect.Left, RegionRect.Top, RegionRect.Right - RegionRect.Left,
                     RegionRect.Bottom - RegionRect.Top);
  // Restricts the copy to pixels that are both in the window and possibly drawn. If the window
  // starts at -224 and the drawn part at 0, the copy lands at x = 224 in the view, leaving the
  // strip beyond the map empty.
  const QRect source = window.intersected(fMapDrawn[i]);
  const QPoint at = source.topLeft() - window.topLeft();
  LayerList[i].MapLayer->Bitmap.DrawTo(view.Bitmap, at.x(), at.y(), source);
  // Remembered in view pixels for the ClearRect of the next call; a larger sprite area than this
  // would leave traces behind when the window moves.
  fViewDrawn[i] = QRect(at, source.size());
}

void TDisplayEngine::MapToGame() {
  // Has to come first, as every BuildViewLayer call below reads RegionRect.
  SetRegionRect();
  LocalView->BeginUpdate();
  for (int pair = 0; pair < static_cast<int>(LayerList.size()); ++pair) BuildViewLayer(pair);
  LocalView->Changed();
  LocalView->EndUpdate();
}

// Suits changes of cursor, selection or examine mark while the player stands still: the other five
// view layers keep the window of the last MapToGame, and only the interface layer follows the new
// RegionRect.
void TDisplayEngine::RefreshGUIOnly() {
  GlobalView->BeginUpdate();
  DrawPair(lyInterface);
  GlobalView->Changed();
  GlobalView->EndUpdate();
  SetRegionRect();
  BuildViewLayer(lyInterface);
  LocalView->Changed();
}
