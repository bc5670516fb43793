// Maps: the tile grid, zone records, and freeing a map with everything on it.
#include "world/Map.h"

#include <algorithm>

#include "world/objects/Activator.h"
#include "world/Building.h"

namespace {

bool IsStockZone(TZoneType kind) {
  return kind == ztFactory || kind == ztDepot || kind == ztWeaponShop || kind == ztMiscShop ||
         kind == ztFoodShop || kind == ztHospital || kind == ztRestaurant;
}

// The class decides as well as the kind: a template's kind may stand on an object of another class.
TCacheRole RoleOf(const TActivator& object) {
  const TZone* zone = object.CurrentZone().get();
  switch (object.kind()) {
    case atContainer: {
      const auto* container = ObjectAs<TContainer>(&object);
      return container && !container->IsLoot() && zone && IsStockZone(zone->ZoneType) ? crStockContainer : crNone;
    }
    case atShop:
      return ObjectAs<TShop>(&object) ? crShop : crNone;
    case atWorkItem: {
      const auto* item = ObjectAs<TWorkItem>(&object);
      return item && item->SubType() == wiWorkBench ? crBench : crNone;
    }
    case atSleep:
      return zone && zone->ZoneType == ztHospital ? crHospitalBed : crNone;
    default:
      return crNone;
  }
}

bool BySeq(const TListedObject& entry, uint64_t seq) { return entry.Seq < seq; }

void Insert(TListedObjects& list, uint64_t seq, const pActivator& cell) {
  // Objects mostly join at the end.
  if (list.empty() || list.back().Seq < seq) {
    list.push_back(TListedObject{seq, cell});
    return;
  }
  list.insert(std::lower_bound(list.begin(), list.end(), seq, BySeq), TListedObject{seq, cell});
}

void Erase(TListedObjects& list, uint64_t seq) {
  const auto found = std::lower_bound(list.begin(), list.end(), seq, BySeq);
  if (found != list.end() && found->Seq == seq) list.erase(found);
}

}  // namespace

void TMapObjects::Add(const pActivator& cell) {
  TActivator* object = Deref(cell);
  if (!object || object->fListedOn) return;
  object->fListedOn = this;
  object->fListSeq = fNextSeq++;
  object->fRole = crNone;
  fList.push_back(cell);
  fByKind[KindList(object->kind())].push_back(TListedObject{object->fListSeq, cell});
  if (object->TTL() >= 0) fTimed.push_back(TListedObject{object->fListSeq, cell});
  object->fRole = RoleOf(*object);
  if (object->fRole != crNone) fRoles[object->fRole].push_back(TListedObject{object->fListSeq, cell});
}

bool TMapObjects::Remove(const pActivator& cell) {
  TActivator* object = Deref(cell);
  if (!object || object->fListedOn != this) return false;
  const auto found = std::find(fList.begin(), fList.end(), cell);
  if (found == fList.end()) return false;
  // The entry may be the caller's argument.
  const pActivator held = cell;
  fList.erase(found);
  const uint64_t seq = object->fListSeq;
  for (TListedObjects& list : fByKind) Erase(list, seq);
  Erase(fTimed, seq);
  if (object->fRole != crNone) Erase(fRoles[object->fRole], seq);
  object->fListedOn = nullptr;
  object->fRole = crNone;
  return true;
}

void TMapObjects::Relist(TActivator& object) {
  if (object.fListedOn != this) return;
  const uint64_t seq = object.fListSeq;
  // The cell is taken from the kind list that holds the object.
  pActivator cell;
  for (TListedObjects& list : fByKind) {
    const auto found = std::lower_bound(list.begin(), list.end(), seq, BySeq);
    if (found == list.end() || found->Seq != seq) continue;
    cell = found->Cell;
    list.erase(found);
    break;
  }
  if (!cell) return;
  Insert(fByKind[KindList(object.kind())], seq, cell);
  Erase(fTimed, seq);
  if (object.TTL() >= 0) Insert(fTimed, seq, cell);
  const TCacheRole role = RoleOf(object);
  if (role == object.fRole) return;
  if (object.fRole != crNone) Erase(fRoles[object.fRole], seq);
  if (role != crNone) Insert(fRoles[role], seq, cell);
  object.fRole = role;
}

TActivatorList TMapObjects::TakeAll() {
  for (const pActivator& cell : fList) {
    if (TActivator* object = Deref(cell); object && object->fListedOn == this) {
      object->fListedOn = nullptr;
      object->fRole = crNone;
    }
  }
  TActivatorList taken = std::move(fList);
  fList.clear();
  for (TListedObjects& list : fByKind) list.clear();
  fTimed.clear();
  for (TListedObjects& list : fRoles) list.clear();
  return taken;
}

void TMapObjects::Clear() { static_cast<void>(TakeAll()); }

const TListedObjects& TMapObjects::OfKind(TActivatorType kind) const noexcept { return fByKind[KindList(kind)]; }

void TTileLink::Set(const pActivator& cell) {
  if (!cell) {
    reset();
    return;
  }
  if (fSlot != 0) {
    Table()[fSlot] = cell;
    return;
  }
  std::vector<uint32_t>& free = FreeSlots();
  if (free.empty()) {
    Table().push_back(cell);
    fSlot = static_cast<uint32_t>(Table().size() - 1);
  } else {
    fSlot = free.back();
    free.pop_back();
    Table()[fSlot] = cell;
  }
}

void TTileLink::reset() noexcept {
  if (fSlot == 0) return;
  const uint32_t slot = fSlot;
  fSlot = 0;
  // Out of the table first: dropping the last reference may free the cell, and its object may touch tiles.
  const pActivator cell = std::move(Table()[slot]);
  FreeSlots().push_back(slot);
}

TMap::~TMap() {
  // Buildings first: they free their upper floors with everything on those.
  const TBuildingList buildings = Buildings;
  for (const PBuildingAncestor& building : buildings)
    if (building) building->Free();
  // The whole list goes at once, so each object is only unlinked from its tile (removing them one by one
  // from the list would cost a scan each). Zone lists still holding an object then read its cell as gone.
  const TActivatorList objects = Activators.TakeAll();
  for (auto it = objects.rbegin(); it != objects.rend(); ++it) {
    const TActivator* object = Deref(*it);
    if (!object) continue;
    if (object->CurrentMap == this)
      if (TNode* tile = NodeAt(object->Position.X, object->Position.Y); tile && tile->Activator == *it)
        tile->Activator.reset();
    (*it)->Free();
  }
  Zones.clear();
  for (const TCellRef<TZone>& record : fZoneRecords) record->Free();
  fZoneRecords.clear();
  Buildings.clear();
  NPCList.clear();
}

void TMap::ResizeNodes() {
  Nodes.assign(MaxX, std::vector<TNode>(MaxY));
}

pZone TMap::NewZone() {
  fZoneRecords.push_back(NewCell<TZone>(std::make_unique<TZone>()));
  return pZone(fZoneRecords.back());
}

bool TMap::ReleaseZone(const pZone& zone) {
  if (!zone) return false;
  const auto record = std::find(fZoneRecords.begin(), fZoneRecords.end(), zone.Cell());
  if (record == fZoneRecords.end()) return false;
  const TCellRef<TZone> cell = *record;
  std::erase(Zones, zone);
  fZoneRecords.erase(record);
  cell->Free();
  return true;
}
