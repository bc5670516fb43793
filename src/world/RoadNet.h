// What the world holds of the city's street graph: the exit list every layer shares, and the base the
// generator's road class derives from.
#pragma once

#include <array>

#include "content/Types.h"

// Indexed by TExitName exNorth .. exWest; north is toward smaller y, west toward smaller x.
using TExitList = std::array<bool, 4>;

class TzRoadBase {
 public:
  virtual ~TzRoadBase() = default;

 protected:
  TzRoadBase() = default;
};
