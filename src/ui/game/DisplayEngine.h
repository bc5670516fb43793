// The display engine: the viewed sector map drawn in six layers from the skin's sprites, on the game view and
// the minimap, and the sprite sets with their links to the content records.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "content/Types.h"
#include "platform/Bitmap32.h"
#include "platform/Image32.h"
#include "world/Cells.h"

inline constexpr int kTileSize = 32;
inline constexpr int kViewTiles = 21;
inline constexpr int kViewSize = kViewTiles * kTileSize;  // 672

// Fixed sprite IDs the rules rely on.
inline constexpr int kUiSelection = 0;  // selection and examine mark
inline constexpr int kUiFog = 1;
inline constexpr int kUiEmptySlot = 2;
inline constexpr int kUiCursor = 3;
inline constexpr int kUiWalk = 4;
inline constexpr int kUiRun = 5;
inline constexpr int kNpcFallback = 1;  // a creature whose sprite ID lies past the list
inline constexpr int kNpcGhost = 20;
inline constexpr int kObjectDroppedItems = 7;

// A sprite's ID and the base name it was listed under.
struct TDatabaseLink {
  int32_t ID = 0;
  std::string Name;
};
using TDatabaseLinkList = std::vector<TDatabaseLink>;

// A sprite list, indexed by sprite ID.
using TBitmapList = std::vector<TBitmap32>;

// A skin file that is missing where it must exist, or unreadable; the message names the file. It ends the
// new-game or load sequence that asked for the sprites.
class TGraphicsError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct TFloatRect {
  float Left = 0, Top = 0, Right = 0, Bottom = 0;
  bool operator==(const TFloatRect&) const = default;
};

struct TIntRect {
  int32_t Left = 0, Top = 0, Right = 0, Bottom = 0;
  bool operator==(const TIntRect&) const = default;
};

// A layer of the whole viewed map (on the minimap) and the 672 x 672 window of it (on the game view).
struct TLayerPair {
  TBitmapLayer* MapLayer = nullptr;   // owned by the minimap control
  TBitmapLayer* ViewLayer = nullptr;  // owned by the game view control
};

// Pairs, bottom to top.
enum TLayerIndex { lyTerrain, lyEffects, lyObjects, lyCreatures, lySmoke, lyInterface };

// The milliseconds the frame pacing sleeps: what is left of 70 after the drawing and the last world turn, or 0.
int32_t FramePacingWait(int32_t elapsed, uint32_t worldTurnMs);

// One engine per game, on the window thread. No redraw may run before Player and GameEngine are set.
class TDisplayEngine {
 public:
  // Adds one map layer to `global` and one view layer to `local` per pair; both controls must outlive the
  // engine. Pair 0's map bitmap copies, the others blend; only pairs 0 and 4 show on the minimap.
  TDisplayEngine(TImage32* local, TImage32* global);
  // Frees the sprite lists and the map layers; the view layers stay with the game view control.
  ~TDisplayEngine();
  TDisplayEngine(const TDisplayEngine&) = delete;
  TDisplayEngine& operator=(const TDisplayEngine&) = delete;

  std::array<TLayerPair, 6> LayerList;
  TFloatRect RegionL;   // the view layers' place in the game view control
  TIntRect RegionRect;  // the window copied from the map layers, in map pixels
  int32_t RegionW = kViewSize;
  int32_t RegionH = kViewSize;
  TBitmapList BitTileList, BitObjectList, BitNPCList, BitItemList, BitEffectList, BitUIList, BitSmokeList;
  int32_t GameTimer = 0;  // tick count at a redraw's start, then its duration in ms
  pWorld GameEngine = nullptr;
  pCreature Player;
  pCreature Selected;
  bool ExamineMode = false;
  TPos ExaminePos;
  TPos CursorPos;
  bool HideMyCursor = false;
  bool KeepAspectRatio = true;
  bool Keep11Ratio = false;
  bool ForceFullRedraw = false;
  TImage32* GlobalView = nullptr;
  TImage32* LocalView = nullptr;
  TDatabaseLinkList ObjectLinks, NpcLinks, ItemLinks, TileLinks, EffectLinks, SmokeLinks;

  // RegionL from the game view's size and the two aspect options; RegionW and RegionH 672.
  void EvaluateRegions();
  // All six layers, then the view.
  void BuildFullDisplay(bool IgnoreSleep);
  // The dynamic layers, or everything when the world's ForceRedraw or ForceFullRedraw asks for it.
  void BuildQuickDisplay(bool IgnoreSleep);
  // Only the interface marks, on both controls; no pacing and no smoke step.
  void RefreshGUIOnly();
  // The window around the player from every map layer into its view layer.
  void MapToGame();

  // Loads the skin CurrentSkin below ProgramFolder()/gfx into the seven sprite lists and fills the link
  // lists. False when a listed sprite lacked a required file and was skipped. Throws TGraphicsError for a
  // missing list file, a missing "alpha.bmp" a sprite falls back to, a missing smoke picture or an
  // unreadable picture.
  [[nodiscard]] bool LoadGraphics();
  // GameEngine := world, then writes sprite IDs into its content records by name.
  void LinkDatabase(pWorld world);
  // Writes sprite IDs into the faction records of the world's faction manager.
  void FinalizeLinks(pWorld world);

 private:
  // Each routine draws into one pair's map bitmap; `drawn` is the part of it that may hold pixels, so that
  // emptying and copying it can leave out what is empty anyway.
  void RenderDynamicLayers(bool IgnoreSleep);
  void DrawTileLayer(TBitmap32& target, QRect& drawn);
  void DrawEffectLayer(TBitmap32& target, QRect& drawn);
  void DrawObjectLayer(TBitmap32& target, QRect& drawn);
  void DrawNPCLayer(TBitmap32& target, QRect& drawn);
  void DrawSmokeLayer(TBitmap32& target, QRect& drawn);
  void DrawUILayer(TBitmap32& target, QRect& drawn);
  void DrawPair(TLayerIndex pair);
  void BuildViewLayer(int pair);
  void SetRegionRect();
  void LoadMaskedBitmap(TBitmap32& bitmap, const std::filesystem::path& colorFile,
                        const std::filesystem::path& maskFile) const;
  bool LoadFolder(const std::filesystem::path& folder, TBitmapList& sprites, TDatabaseLinkList* links);

  std::array<QRect, 6> fMapDrawn;   // per pair, in map pixels
  std::array<QRect, 6> fViewDrawn;  // per pair, in view pixels
};
