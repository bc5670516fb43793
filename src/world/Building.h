// The part of a building the world holds: its definition, its upper floors and its own cell.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "world/Cells.h"

struct TDatabase;
struct TBuildingDef;

// The generator's building derives from this. A building owns its upper-floor maps.
class TBuildingAncestor {
 public:
  TBuildingAncestor() = default;
  virtual ~TBuildingAncestor();
  TBuildingAncestor(const TBuildingAncestor&) = delete;
  TBuildingAncestor& operator=(const TBuildingAncestor&) = delete;

  TDatabase* MyDB = nullptr;
  pWorld WorldPtr = nullptr;
  bool IsDungeon = false;

  PBuildingAncestor MySelf;  // the cell that holds it in its map's Buildings
  const TBuildingDef* Data = nullptr;  // nil until a definition is loaded
  uint16_t Levels = 0;  // number of upper floors
  std::vector<std::unique_ptr<TMap>> LevelMaps;  // one map per upper floor, lowest first

  // Upper floor k, or nil when k is not below Levels or the floor does not exist.
  pMap LevelMap(int k) const;
};
