// The building part the world holds.
#include "world/Building.h"

#include "world/Map.h"

TBuildingAncestor::~TBuildingAncestor() = default;

pMap TBuildingAncestor::LevelMap(int k) const {
  if (k < 0 || k >= Levels || static_cast<size_t>(k) >= LevelMaps.size()) return nullptr;
  return LevelMaps[static_cast<size_t>(k)].get();
}
