// Hand-made test worlds: a small in-memory content set, sector maps drawn from text, people and objects.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "base/Log.h"
#include "content/WorldRecords.h"
#include "world/objects/Activator.h"
#include "world/Building.h"
#include "world/citizens/Citizen.h"
#include "world/GameSetup.h"
#include "world/Map.h"
#include "world/World.h"

// A setup of cityWidth x cityHeight sectors of mapWidth x mapHeight tiles, standard mode, debug output on.
TGameSetup TestSetup(int cityWidth, int cityHeight, int mapWidth, int mapHeight);

// A generated-looking world: every sector map exists and is outdoor floor, the world is Initialized, the
// viewed map is sector (0, 0). The log and gauge record everything and outlive the world.
//
// Its database holds, in this order, the tiles of the terrain characters: '.' outdoor floor, '#' wall
// (indoor, blocks movement and sight), '=' road, ',' indoor floor, '~' water (outdoor, blocks movement);
// a bare-hands weapon as entry 0; and one name in each first-name and last-name list.
class TWorldBuilder {
 public:
  explicit TWorldBuilder(const TGameSetup& setup = TestSetup(1, 1, 10, 10));
  ~TWorldBuilder();

  TRecordingLog Log;
  TRecordingGauge Gauge;

  TWorld& World() { return *fWorld; }
  // Frees the world now (its teardown lines go to Log).
  void DestroyWorld() { fWorld.reset(); }
  // Hands the world over, as a game window holds it; the log and gauge it writes to stay here.
  std::unique_ptr<TWorld> Release() { return std::move(fWorld); }

  pMap Map(int x, int y);
  const TNodeData* Tile(char terrain) const;
  // Row r of `rows` is y = r, character c is x = c; tiles outside the rows keep their terrain. Each painted
  // tile takes the terrain's hit points and blocking flags, as a new map does.
  void Paint(pMap map, const std::vector<std::string>& rows);

  // A zone record of the map, listed in its Zones.
  pZone AddZone(pMap map, TPos pos1, TPos pos2, TZoneType kind);
  // A building on a sector map with `floors` upper floors of the given size, outdoor floor throughout, and a
  // ground zone record on the sector that its Zones does not list.
  PBuildingAncestor AddBuilding(pMap sector, int floors, int floorWidth, int floorHeight,
                                const TBuildingDef* def = nullptr);

  // Registers a citizen as the world does: appended to People, standing on the tile, its cell as MySelf.
  pCreature PlaceCitizen(pMap map, TPos pos, TJobType job = jtUnemployed, const std::string& name = "Test");
  // The citizen's body now has a destroyed vital part, and fAlive is cleared.
  static void MakeDead(const pCreature& citizen);

  // Registers an object as the world does: in the map's list, linked from the tile, its cell as MySelf; with
  // a zone, also in the zone's list and as its CurrentZone.
  pActivator PlaceObject(pMap map, TPos pos, std::unique_ptr<TActivator> object, pZone zone = nullptr);
  pActivator PlaceContainer(pMap map, TPos pos, pZone zone = nullptr);

  // The viewed map, as the game window sets it.
  void View(pMap map) { fWorld->CurrentMap = map; }

 private:
  std::vector<const TNodeData*> fTiles;  // owned by the world's database
  std::vector<char> fTileChars;
  std::unique_ptr<TWorld> fWorld;
};
