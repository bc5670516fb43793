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

  // One spreading step over the map's inner tiles, in scan order (x outer, y inner), each tile seeing the
  // changes of those before it: a blocked tile loses its smoke; a smoky tile pours into its lowest non-wall
  // neighbour (first in scan order) until it is no higher or a Random(3) draw of 1 stops it; then it is
  // capped at 200 or thins by 2. Border tiles are never processed.
  void CalculateSmoke();

  pMap fMapPtr = nullptr;
  TSmokeArray SmokeArray;
};
