// Maps: the tile grid, zone records, and freeing a map with everything on it.
#include "world/Map.h"

#include <algorithm>

#include "world/objects/Activator.h"
#include "world/Building.h"

TMap::~TMap() {
  // Buildings first: they free their upper floors with everything on those.
  const TBuildingList buildings = Buildings;
  for (const PBuildingAncestor& building : buildings)
    if (building) building->Free();
  // The whole list goes at once, so each object is only unlinked from its tile (removing them one by one
  // from the list would cost a scan each). Zone lists still holding an object then read its cell as gone.
  const TActivatorList objects = std::move(Activators);
  Activators.clear();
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

TNode* TMap::NodeAt(int x, int y) {
  return const_cast<TNode*>(static_cast<const TMap*>(this)->NodeAt(x, y));
}

const TNode* TMap::NodeAt(int x, int y) const {
  if (!OnMap(x, y) || static_cast<size_t>(x) >= Nodes.size() || static_cast<size_t>(y) >= Nodes[x].size())
    return nullptr;
  return &Nodes[x][y];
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
