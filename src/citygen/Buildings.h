// A building of a sector map and the generator of its interior: ground plan, floors, rooms, windows, stairs
// and furniture.
#pragma once

#include <cstdint>
#include <vector>

#include "content/Templates.h"
#include "content/WorldRecords.h"
#include "world/Building.h"
#include "world/Map.h"

// Inclusive tile coordinates.
struct TRect {
  int Left = 0;
  int Top = 0;
  int Right = 0;
  int Bottom = 0;
  bool operator==(const TRect&) const = default;
};

using TRoomDivider = std::vector<TRect>;

class TBuilding : public TBuildingAncestor {
 public:
  // Counts itself in the world's BCount; no definition, map or zone yet, faction "none".
  explicit TBuilding(pWorld world);
  // ClearContent, then releases the ground zone record.
  ~TBuilding() override;

  bool Morphing = false;
  TRect Location;
  TBuildingLook Shape = blRandom;
  TBuildingSize Size = bsSmall;
  uint8_t Category = 0;  // zone kind: 0, or 2 for a park, until the definition's Kind
  pActivator Entrance;   // nil for parks
  pActivator StairUp;    // not set by generation; GetStairUp answers instead
  const TNodeData* Walls = nullptr;
  const TNodeData* Ground = nullptr;
  const TZoneDef* BaseZoneDef = nullptr;
  std::vector<const TZoneDef*> LevelDef;  // per upper floor; nil when the ID names no template
  int16_t OwnerCnt = 0;

  void Init(pMap map, TPos pos1, TPos pos2, TBuildingLook look);
  // Takes the definition: kind, size, wall and floor tiles, ground and floor zone templates.
  void LoadData(const TBuildingDef* def);
  // Builds every level, the stairs and the furniture; `cat` is the ground plan (callers pass Shape).
  void ConstructBuilding(TBuildingLook cat);
  // Rebuilds in place from another definition, keeping the ground zone record.
  void MorphBuilding(const TBuildingDef* def);
  // Tile flags of the building's cells on one level (-1 the ground) from their terrain.
  void ApplyTerrainData(int level);
  // Divides a level into rooms with walls and doors; the result is always False.
  bool MakeRooms(int level);
  // Kills every object, drops the floors and their zones, empties the owners.
  void ClearContent();
  // Whoever stands on the ground within the building's rectangle on a tile a rebuild made impassable (a
  // wall, a blocking object) moves to the nearest tile it can walk on: nearest ring first, x outer, y inner.
  void MoveOutOfTheWalls();

  // The zone and map of a level (-1 the ground).
  [[nodiscard]] pZone ZoneOf(int level) const;
  [[nodiscard]] pMap MapOf(int level) const;

 private:
  pZone MakeLevelZone(int level);
  void BuildSquare(int level);
  void BuildLShape(int level, int corner);
  void BuildTShape(int level);
  void BuildRandomShape(int level);
  void BuildPark(int level);
  void CreateLevelMap(int level);
  void PlaceWindows();
  void PlaceStairs();
  void FurnishLevel(int level);
  // Builds the entrance door on the ground cell and links it to the zone and the building.
  void BuildEntrance(pZone zone, TPos cell);
  // False when the zone has no free indoor cell; the draw Random(0) is made all the same.
  [[nodiscard]] bool GetRandomFreeSpot(pMap map, pZone zone, TPos& pos);
  void SetTile(pMap map, int x, int y, const TNodeData* tile, bool withHealth);
  // Every cell of the rectangle; its two rows, then its two columns.
  void FillRect(pMap map, TPos p1, TPos p2, const TNodeData* tile, bool withHealth);
  void Border(pMap map, TPos p1, TPos p2, const TNodeData* tile, bool withHealth);

  TActivatorList fGroundDoors;  // room doors of the ground, which no zone lists
};

// Splits rectangles with a half side of 8 or more, again and again, sharing the cut lines.
[[nodiscard]] TRoomDivider DivideRooms(const TRoomDivider& Rects);
// The first zone template with that ID, or nil.
[[nodiscard]] const TZoneDef* FindZoneDef(const TDatabase& db, std::string_view id);
