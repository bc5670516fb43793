// Smoke spreading over one map: the handler the display runs once per redraw on the viewed map.
#pragma once

#include <cstdint>
#include <vector>

#include "content/Types.h"

using TSmokeArray = std::vector<std::vector<int16_t>>;

// Smoke lies on the tiles as TNode::SmokeLevel; the handler changes only those levels.
class TSmokeHandler {
 public:
  // Binds the map (not owned) and sizes SmokeArray [MaxX][MaxY] to it.
  explicit TSmokeHandler(pMap map);

  // One spreading step over the map's inner tiles. The spreading rules come with the smoke weapons; until
  // then a step leaves every level as it is.
  void CalculateSmoke();

  pMap fMapPtr = nullptr;
  TSmokeArray SmokeArray;
};
