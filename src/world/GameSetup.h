// The settings of one game, from which the whole city is generated again on loading.
#pragma once

#include <cstdint>
#include <string>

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
  std::string Skin;

  bool operator==(const TGameSetup&) const = default;
};
