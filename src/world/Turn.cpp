// The world turn: counters, the per-turn cache, timed tile effects, every creature, then the factions.
#include <chrono>
#include <vector>

#include "base/Random.h"
#include "content/WorldRecords.h"
#include "world/objects/Activator.h"
#include "world/Building.h"
#include "world/citizens/Citizen.h"
#include "world/creatures/Body.h"
#include "world/factions/Factions.h"
#include "world/World.h"

namespace {

uint32_t TickCount() {
  const auto now = std::chrono::steady_clock::now().time_since_epoch();
  return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

// How many people ahead the people loop fetches their cells, themselves, their bodies and job queues.
constexpr size_t kCellsAhead = 12;
constexpr size_t kPeopleAhead = 6;
constexpr size_t kPartsAhead = 3;
// How many body parts of the next person the loop fetches.
constexpr size_t kPartsFetched = 6;

bool IsContainerInZone(TZoneType kind) {
  return kind == ztWeaponShop || kind == ztMiscShop || kind == ztFoodShop || kind == ztHospital ||
         kind == ztRestaurant;
}

}  // namespace

void TWorld::ProtoLife([[maybe_unused]] pMap dmap) {
  ForceRedraw = false;
  TimeCount = TickCount();
  AStarCount = 0;
  BrainCount = 0;
  FightCount = 0;
  ++Turn;

  if (CurrentMap != LastMap) PlaceCitizenIS();
  LastMap = CurrentMap;

  if (std::optional<TWorldCache> cache = RefreshCache())
    DataCache = std::move(*cache);
  else
    DebugMsg("Error while refreshing data cache");

  // Timed tile effects run down on the viewed map only.
  if (TMap* map = CurrentMap) {
    for (int x = 0; x < map->MaxX; ++x) {
      for (int y = 0; y < map->MaxY; ++y) {
        TNode* node = map->NodeAt(x, y);
        if (!node || node->EffectID == kNone) continue;
        --node->EffectDuration;
        if (node->EffectDuration < 1) {
          node->Effect = -1;
          node->EffectID = kNone;
        }
      }
    }
  }

  // From the last created to the first; a reference to a creature already gone is passed over. The loop
  // waits on memory, so what a turn reads first is fetched ahead: the cells of the people to come, then the
  // people, then their bodies and job queues.
  for (int i = static_cast<int>(People.size()) - 1; i >= 0; --i) {
    if (static_cast<size_t>(i) >= People.size()) continue;
    const size_t at = static_cast<size_t>(i);
    if (at >= kCellsAhead) __builtin_prefetch(People[at - kCellsAhead].get());
    if (at >= kPeopleAhead)
      if (const TCitizen* next = Deref(People[at - kPeopleAhead])) {
        __builtin_prefetch(next);
        __builtin_prefetch(&next->Orders);
        __builtin_prefetch(&next->MyBody);
      }
    if (at >= kPartsAhead)
      if (const TCitizen* next = Deref(People[at - kPartsAhead])) {
        __builtin_prefetch(next->MyBody.get());
        // The first job's result, which finding the current job reads, lies in its second line.
        const char* jobs = reinterpret_cast<const char*>(next->Orders.Jobs.data());
        if (jobs) {
          __builtin_prefetch(jobs);
          __builtin_prefetch(jobs + 64);
        }
      }
    if (at >= 1)
      if (const TCitizen* next = Deref(People[at - 1]); next && next->MyBody) {
        // The first line of each body part: its health, which every turn reads.
        const std::vector<TBodyPartInfo>& parts = next->MyBody->fInfoParts;
        for (size_t k = 0; k < parts.size() && k < kPartsFetched; ++k) __builtin_prefetch(&parts[k]);
      }
    const pCreature cell = People[static_cast<size_t>(i)];
    TCitizen* c = Deref(cell);
    if (!c) continue;
    if (c->IsPlayer) {
      c->Modifiers.DoTurn();
      c->ApplyModifiers();
      c->UpdateNeeds();
    } else if (c->fAlive) {
      c->Live();
    } else {
      c->DeadTurn();
    }
  }

  if (Factions) Factions->DoTurn();

  TimeCount = TickCount() - TimeCount;
}

void TWorld::PlaceCitizenIS() {
  const TMap* viewed = CurrentMap;
  if (!viewed || viewed->BuildingOwner) return;

  const TCreatureList list = viewed->NPCList;
  for (const pCreature& cell : list) {
    if (!IsCreatureAlive(cell)) continue;
    TCitizen* c = cell->Get();
    const TAIOrder order = c->Orders.GetCurrentOrder();
    if (order != aoWalking && order != aoMoveTo && order != aoPatrol && order != aoFlee) continue;

    const pZone zone = c->GetZoneAt(c->Position);
    if (!zone) continue;
    // An entrance whose door is gone counts as none.
    const TActivator* entrance = Deref(zone->Entrance);
    if (!entrance || c->IsMine(zone)) continue;

    const TMap* map = c->CurrentMap;
    std::vector<TPos> candidates;
    for (int x = entrance->Position.X - 1; x <= entrance->Position.X + 1; ++x) {
      for (int y = entrance->Position.Y - 1; y <= entrance->Position.Y + 1; ++y) {
        const TNode* node = map->NodeAt(x, y);
        if (node && node->Data && !node->Data->Indoor)
          candidates.push_back(TPos{static_cast<int16_t>(x), static_cast<int16_t>(y), 0});
      }
    }
    if (candidates.empty()) continue;
    const int32_t pick = Random(static_cast<int32_t>(candidates.size()));
    c->Position.X = candidates[static_cast<size_t>(pick)].X;
    c->Position.Y = candidates[static_cast<size_t>(pick)].Y;
  }
}

namespace {

// How many people ahead the list fill fetches.
constexpr size_t kFetchAhead = 8;

}  // namespace

std::optional<TWorldCache> TWorld::RefreshCache() {
  // Every map, sector by sector, each sector before its buildings' upper floors; the creature lists of those
  // that had people are emptied on the way. A floor missing behind its building is reported, and the
  // building's floors above it keep their lists.
  std::vector<TMap*> maps;
  maps.reserve(fMapCount);
  for (int x = 0; x < Settings.CityWidth; ++x) {
    for (int y = 0; y < Settings.CityHeight; ++y) {
      TMap* sector = SectorMap(x, y);
      if (!sector) return std::nullopt;
      maps.push_back(sector);
      if (!sector->NPCList.empty()) sector->NPCList.clear();
      for (const PBuildingAncestor& cell : sector->Buildings) {
        const TBuildingAncestor* building = Deref(cell);
        if (!building) {
          DebugMsg("");
          continue;
        }
        bool broken = false;
        for (int k = 0; k < building->Levels; ++k) {
          TMap* floor = building->LevelMap(k);
          if (!floor) {
            if (!broken) DebugMsg(building->Data ? building->Data->Name.str() : std::string());
            broken = true;
            continue;
          }
          maps.push_back(floor);
          if (!broken && !floor->NPCList.empty()) floor->NPCList.clear();
        }
      }
    }
  }
  fMapCount = maps.size();

  // Fill them, the dead included; a creature without a map is left out of this turn's lists. The fill
  // waits on memory: the cells of the people to come, then the people, are fetched ahead.
  const size_t people = People.size();
  for (size_t i = 0; i < people; ++i) {
    if (i + 2 * kFetchAhead < people) __builtin_prefetch(People[i + 2 * kFetchAhead].get());
    if (i + kFetchAhead < people)
      if (const TCitizen* next = Deref(People[i + kFetchAhead])) __builtin_prefetch(&next->CurrentMap);
    const TCitizen* c = Deref(People[i]);
    if (!c || !c->CurrentMap) {
      DebugMsg("Data Cache Error : " + std::to_string(i));
      continue;
    }
    c->CurrentMap->NPCList.push_back(People[i]);
  }

  // An object freed behind the registry's back leaves its map's lists unreliable.
  for (const TMap* map : maps)
    if (map->Activators.Lost() > 0) return std::nullopt;

  // From the last map to the first, each map's objects from the last to the first: the timed objects run
  // down (removing the one at hand shifts only entries already visited), then the candidates are sorted
  // into the lists, so each list is in the reverse of the global object order.
  const bool timersRun = Settings.GameMode != gmZombie;
  TWorldCache cache;
  for (auto m = maps.rbegin(); m != maps.rend(); ++m) {
    TMapObjects& objects = (*m)->Activators;
    const TListedObjects& timed = objects.Timed();
    for (size_t i = timed.size(); i-- > 0;) {
      if (i >= timed.size()) continue;
      TActivator* a = timed[i].Cell->Get();
      if (a->TTL() > 0 && timersRun) a->SetTTL(a->TTL() - 1);
      // A copy: the removal erases the entry.
      if (a->TTL() == 0) static_cast<void>(KillActivator(pActivator(timed[i].Cell)));
    }

    const TListedObjects& stock = objects.Candidates(crStockContainer);
    for (auto it = stock.rbegin(); it != stock.rend(); ++it) {
      const auto* container = static_cast<const TContainer*>(it->Cell->Get());
      const TZone* zone = container->CurrentZone().get();
      if (container->IsLoot() || !zone) continue;
      const TInventory* items = container->ItemList.get();
      if (zone->ZoneType == ztFactory || zone->ZoneType == ztDepot) {
        if (items && items->GetWeight() > 10) cache.ContainerOut.push_back(it->Cell);
      } else if (IsContainerInZone(zone->ZoneType) && items && items->HasFreeSlot()) {
        cache.ContainerIn.push_back(it->Cell);
      }
    }
    for (auto it = objects.Candidates(crShop).rbegin(); it != objects.Candidates(crShop).rend(); ++it)
      cache.ShopList.push_back(it->Cell);
    for (auto it = objects.Candidates(crBench).rbegin(); it != objects.Candidates(crBench).rend(); ++it)
      cache.FactoryBench.push_back(it->Cell);
    const TListedObjects& beds = objects.Candidates(crHospitalBed);
    for (auto it = beds.rbegin(); it != beds.rend(); ++it) {
      const TZone* zone = it->Cell->Get()->CurrentZone().get();
      if (zone && zone->ZoneType == ztHospital) cache.HospitalBed.push_back(it->Cell);
    }
  }

  for (int x = 0; x < Settings.CityWidth; ++x) {
    for (int y = 0; y < Settings.CityHeight; ++y) {
      const TMap* map = SectorMap(x, y);
      if (!map) return std::nullopt;
      for (const pZone& zone : map->Zones)
        if (zone && zone->ZoneType == ztPark) cache.ZonesParks.push_back(zone);
    }
  }
  return cache;
}
