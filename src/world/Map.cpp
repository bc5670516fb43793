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
  fZoneRecords.push_back(std::make_unique<TZone>());
  return fZoneRecords.back().get();
}

bool TMap::ReleaseZone(pZone zone) {
  const auto record = std::find_if(fZoneRecords.begin(), fZoneRecords.end(),
                                   [zone](const std::unique_ptr<TZone>& r) { return r.get() == zone; });
  if (record == fZoneRecords.end()) return false;
  Zones.erase(std::remove(Zones.begin(), Zones.end(), zone), Zones.end());
  fZoneRecords.erase(record);
  return true;
}
