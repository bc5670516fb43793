// The building part the world holds: floors, stairs, object lists, residents and faction claims.
#include "world/Building.h"

#include <algorithm>

#include "content/WorldRecords.h"
#include "world/Map.h"
#include "world/citizens/Citizen.h"
#include "world/objects/Activator.h"

namespace {

// Takes out the last occurrence; the last entry moves into its place.
template <class T>
void RemoveFromEnd(std::vector<T>& list, const T& entry) {
  // Searching from the back undoes the latest of several equal entries: taking A out of [A, B, A,
  // C] gives [A, B, C]. Order is not kept in general, as taking A out of [A, B, C] gives [C, B]. A
  // missing entry leaves the list as it is.
  for (size_t i = list.size(); i-- > 0;) {
    if (list[i] != entry) continue;
    list[i] = list.back();
    list.pop_back();
    return;
  }
}

// PeopleClaim and PeopleUnclaim share this test, so that a release covers the same kinds of object
// as the claim did.
bool Claimable(const TActivator& object) {
  return object.kind() != atDoor && object.kind() != atClutter && object.kind() != atStair;
}

}  // namespace

TBuildingAncestor::~TBuildingAncestor() = default;

pMap TBuildingAncestor::LevelMap(int k) const {
  // The sign is tested before the cast, which would turn -1 into a huge index. Levels and
  // LevelMaps are separate fields, so both bound k.
  if (k < 0 || k >= Levels || static_cast<size_t>(k) >= LevelMaps.size()) return nullptr;
  return LevelMaps[static_cast<size_t>(k)].get();
}

pZone TBuildingAncestor::LevelZone(int k) const {
  const TMap* floor = LevelMap(k);
  return floor && !floor->Zones.empty() ? floor->Zones.front() : nullptr;
}

pActivator TBuildingAncestor::GetStairUp(int level) const {
  if (level < 0) {
    if (!BaseZone) return nullptr;
    for (const pActivator& cell : BaseZone->Activators)
      if (const TActivator* object = Deref(cell); object && object->kind() == atStair) return cell;
    return nullptr;
  }
  const TMap* floor = LevelMap(level);
  return floor ? floor->ExitUpStair : nullptr;
}

TActivatorList TBuildingAncestor::GetActivatorList(TActivatorType kind) const {
  // The result is a separate list of references, so callers can change the objects' owners without
  // disturbing the lists they came from.
  TActivatorList list;
  const auto take = [&list, kind](const TActivatorList& objects) {
    for (const pActivator& cell : objects) {
      const TActivator* object = Deref(cell);
      if (object && (kind == atDummy || object->kind() == kind)) list.push_back(cell);
    }
  };
  if (BaseZone) take(BaseZone->Activators);
  for (int k = 0; k < Levels; ++k)
    if (const TMap* floor = LevelMap(k)) take(floor->Activators);
  return list;
}

void TBuildingAncestor::PeopleClaim(const pCreature& agent) {
  // A cleared cell is refused here, whereas PeopleUnclaim turns away only a nil reference.
  if (!Deref(agent)) return;
  for (const pActivator& cell : GetActivatorList(atDummy))
    if (TActivator* object = Deref(cell); object && Claimable(*object)) object->AddOwner(agent);
  Owners.push_back(agent);
  if (BaseZone) BaseZone->Owners.push_back(agent);
  for (int k = 0; k < Levels; ++k)
    if (pZone zone = LevelZone(k)) zone->Owners.push_back(agent);
}

void TBuildingAncestor::PeopleUnclaim(const pCreature& agent) {
  if (!agent) return;
  // The agent may be in its own destructor: its cell then reads empty, but the lists still hold the cell.
  TCitizen* citizen = agent->Get();
  for (const pActivator& cell : GetActivatorList(atDummy)) {
    TActivator* object = Deref(cell);
    if (!object || !Claimable(*object)) continue;
    (void)object->RemoveOwner(agent);  // not an owner: nothing to undo
    if (citizen) RemoveFromEnd(citizen->MyActivators, cell);
  }
  // One entry leaves each list per call, so a resident claimed twice stays listed until a second
  // call.
  RemoveFromEnd(Owners, agent);
  if (BaseZone) RemoveFromEnd(BaseZone->Owners, agent);
  for (int k = 0; k < Levels; ++k)
    if (pZone zone = LevelZone(k)) RemoveFromEnd(zone->Owners, agent);
}

void TBuildingAncestor::FactionClaim(TLocalFaction* fac) {
  if (!fac) return;
  // The ID text and the pointer are set together at each level, so that both name the same
  // faction. Floors without a map or zone are passed over.
  FactionID = fac->ID.str();
  FactionPtr = fac;
  if (BaseZone) {
    BaseZone->FactionID = fac->ID.str();
    BaseZone->FactionPtr = fac;
  }
  for (int k = 0; k < Levels; ++k) {
    if (pZone zone = LevelZone(k)) {
      zone->FactionID = fac->ID.str();
      zone->FactionPtr = fac;
    }
  }
}
