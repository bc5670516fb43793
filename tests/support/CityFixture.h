// A small content set and a one-sector world for building, furnishing and population tests.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "base/Log.h"
#include "citygen/Buildings.h"
#include "content/Database.h"
#include "world/World.h"

// Tiles: "pave" outdoor pavement, "grass" outdoor grass, "wall" indoor blocking wall, "hedge" outdoor
// blocking wall, "fence" outdoor wall that blocks nothing, "floor" indoor floor, "void". Furniture:
// "StairsUp", "StairsDown", "Window", "Sign" (clutter), "Bed", "Chest" (container of every misc type),
// "Counter" (misc shop), "Pawn" (pawn shop), "Bench" (work bench), "Desk" (computer). A bare-hands weapon,
// one first and last name, one location.
class TCityFixture {
 public:
  explicit TCityFixture(int cityWidth = 1, int cityHeight = 1, int mapSize = 63);

  TRecordingLog Log;
  TRecordingGauge Gauge;

  TWorld& World() { return *fWorld; }
  TDatabase& DB() { return *fWorld->DB; }
  pMap Sector(int x = 0, int y = 0) { return fWorld->SectorMap(x, y); }
  const TNodeData* Tile(const std::string& id) const;

  // A zone template in the database.
  const TZoneDef* AddZoneDef(const std::string& id, TZoneType kind, std::vector<TFurnitureProb> furniture = {});
  // A building template in the database; `levels` names the floors' zone templates, lowest first.
  TBuildingDef* AddBuildingDef(const std::string& id, TZoneType kind, TBuildingSize size, const std::string& ground,
                               std::vector<std::string> levels = {}, const std::string& window = "none",
                               const std::string& wall = "wall");
  // An NPC template in the database.
  void AddNpcDef(const std::string& id, TJobType job, const std::string& faction);
  // A planned building on the sector: created, listed and placed, not yet constructed.
  TBuilding& AddBuilding(int x1, int y1, int x2, int y2, TBuildingLook look = blSquare, pMap sector = nullptr);
  // Loads the definition and constructs the building, listing its base zone on its map.
  void Construct(TBuilding& building, const TBuildingDef* def);

  // Every tile of the rectangle as one character per tile: '#' a blocking tile, '.' an indoor floor, ','
  // any other, with 'D' for a door, 'S' a stair, 'W' a window and 'o' any other object.
  std::vector<std::string> Picture(const TMap& map, int x1, int y1, int x2, int y2) const;

 private:
  std::unique_ptr<TWorld> fWorld;
};
