// The settings of one game, from which the whole city is generated again on loading, and the shared skin name.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "content/Types.h"

// A plain record copied by value; the world keeps its own copy.
struct TGameSetup {
  uint32_t InitSeed = 0;
  uint16_t CityWidth = 0;     // sectors
  uint16_t CityHeight = 0;    // sectors
  uint16_t RegionWidth = 0;   // tiles of a sector map
  uint16_t RegionHeight = 0;  // tiles of a sector map
  TGameMode GameMode = gmStandard;
  bool AllowGangs = false;
  uint16_t GangCount = 0;
  bool DebugOut = false;
  bool AllowRespawn = false;
  std::string Skin = "Default";

  bool operator==(const TGameSetup&) const = default;
};

// The skin folder below gfx/ that sprite paths are built from; set by the preferences, the new-game dialog and
// a loaded world file.
extern std::string CurrentSkin;

inline constexpr std::string_view kWorldDefHeader = "[KEP-WorldDef]";

// Limits a saved setup must keep to be generated again.
inline constexpr int kMinCitySectors = 5;
inline constexpr int kMaxCitySectors = 20;
inline constexpr int kSectorTiles = 63;
inline constexpr int kMaxGangCount = 10;

// saves/world.sav below the program folder.
std::filesystem::path WorldSaveFile();
