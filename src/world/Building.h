// The part of a building the world holds: its definition, its zones and floors, its residents and faction,
// and the queries movement, the faction rules and the citizens use.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "base/Text.h"
#include "content/Types.h"
#include "world/Cells.h"
#include "world/Map.h"

struct TDatabase;
struct TBuildingDef;
struct TLocalFaction;

// The generator's building derives from this. A building owns its upper-floor maps; its ground zone record
// belongs to its sector map (TMap::NewZone) and is released with the building.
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
  TInternedString<255> FactionID = kNone;
  TLocalFaction* FactionPtr = nullptr;
  pMap MapPtr = nullptr;    // its sector map
  pZone BaseZone = nullptr;  // the ground floor's zone
  uint16_t Levels = 0;  // number of upper floors
  std::vector<std::unique_ptr<TMap>> LevelMaps;  // one map per upper floor, lowest first
  TCreatureList Owners;  // residents

  // Upper floor k, or nil when k is not below Levels or the floor does not exist.
  pMap LevelMap(int k) const;
  // The zone of upper floor k (its map's first zone), or nil.
  pZone LevelZone(int k) const;

  // The ground's first stair object (level -1), or floor k's up stair; nil when there is none.
  [[nodiscard]] pActivator GetStairUp(int level) const;
  // The objects of the ground zone, then of each floor's map, in order; only those of the kind, or all of
  // them for atDummy.
  [[nodiscard]] TActivatorList GetActivatorList(TActivatorType kind) const;

  // Makes the agent a resident: owner of every object but doors, clutter and stairs, and listed in the
  // building's and every level zone's owners. Nothing checks for an agent already present.
  void PeopleClaim(const pCreature& agent);
  // Undoes one PeopleClaim; an agent that is no resident changes nothing.
  void PeopleUnclaim(const pCreature& agent);
  // The building and its level zones take the faction; the map, objects and residents keep theirs.
  void FactionClaim(TLocalFaction* fac);
};

// Every upper floor of the sector's buildings: building by building in list order, each lowest first.
template <class Visit>
void ForEachUpperFloor(const TMap& sector, Visit visit) {
  for (const PBuildingAncestor& cell : sector.Buildings) {
    const TBuildingAncestor* building = Deref(cell);
    if (!building) continue;
    for (int k = 0; k < building->Levels; ++k)
      if (TMap* floor = building->LevelMap(k)) visit(*floor);
  }
}
