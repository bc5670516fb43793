// The world turn: counters, the per-turn cache, timed tile effects, every creature, then the factions.
#include <chrono>
#include <vector>

#include "base/Random.h"
#include "content/WorldRecords.h"
#include "world/objects/Activator.h"
#include "world/Building.h"
#include "world/citizens/Citizen.h"
#include "world/factions/Factions.h"
#include "world/World.h"

namespace {

uint32_t TickCount() {
  const auto now = std::chrono::steady_clock::now().time_since_epoch();
  return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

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

  // From the last created to the first; a reference to a creature already gone is passed over.
  for (int i = static_cast<int>(People.size()) - 1; i >= 0; --i) {
    if (static_cast<size_t>(i) >= People.size()) continue;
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

// How many list entries ahead the object walk fetches.
constexpr size_t kFetchAhead = 8;

}  // namespace

std::optional<TWorldCache> TWorld::RefreshCache() {
  // Empty the creature lists of every sector map and of its buildings' upper floors.
  for (int x = 0; x < Settings.CityWidth; ++x) {
    for (int y = 0; y < Settings.CityHeight; ++y) {
      TMap* map = SectorMap(x, y);
      if (!map) return std::nullopt;
      map->NPCList.clear();
      for (const PBuildingAncestor& cell : map->Buildings) {
        const TBuildingAncestor* building = Deref(cell);
        if (!building) {
          DebugMsg("");
          continue;
        }
        for (int k = 0; k < building->Levels; ++k) {
          TMap* floor = building->LevelMap(k);
          if (!floor) {
            DebugMsg(building->Data ? building->Data->Name.str() : std::string());
            break;
          }
          floor->NPCList.clear();
        }
      }
    }
  }

  // Fill them, the dead included; a creature without a map is left out of this turn's lists.
  for (size_t i = 0; i < People.size(); ++i) {
    const TCitizen* c = Deref(People[i]);
    if (!c || !c->CurrentMap) {
      DebugMsg("Data Cache Error : " + std::to_string(i));
      continue;
    }
    c->CurrentMap->NPCList.push_back(People[i]);
  }

  // Every object from the last of the global list to the first (sector by sector, each sector's own list
  // before its floors'), walked in place rather than copied: removing the object at hand shifts only
  // entries already visited.
  std::vector<TMap*> maps;
  for (int x = 0; x < Settings.CityWidth; ++x) {
    for (int y = 0; y < Settings.CityHeight; ++y) {
      TMap* sector = SectorMap(x, y);
      if (!sector) continue;
      maps.push_back(sector);
      ForEachUpperFloor(*sector, [&maps](TMap& floor) { maps.push_back(&floor); });
    }
  }
  TWorldCache cache;
  for (auto m = maps.rbegin(); m != maps.rend(); ++m) {
    const TActivatorList& objects = (*m)->Activators;
    for (size_t i = objects.size(); i-- > 0;) {
      if (i >= objects.size()) continue;
      // The walk waits on memory: the cells of the entries to come, then their objects, are fetched ahead.
      if (i >= 2 * kFetchAhead) __builtin_prefetch(objects[i - 2 * kFetchAhead].get());
      if (i >= kFetchAhead)
        if (const TActivator* next = Deref(objects[i - kFetchAhead])) __builtin_prefetch(&next->TTL);
      const pActivator& cell = objects[i];
      TActivator* a = Deref(cell);
      if (!a) return std::nullopt;
      if (a->TTL > 0 && Settings.GameMode != gmZombie) --a->TTL;
      if (a->TTL == 0) {
        // A copy: the removal erases the entry `cell` refers to.
        static_cast<void>(KillActivator(pActivator(cell)));
        continue;
      }
      const TZone* zone = a->CurrentZone.get();
      switch (a->kind) {
        case atContainer: {
          // The kind comes from a template: only a real container has the stock the lists are about.
          const auto* container = dynamic_cast<const TContainer*>(a);
          if (!container || container->IsLoot || !zone) break;
          const TInventory* stock = container->ItemList.get();
          if (zone->ZoneType == ztFactory || zone->ZoneType == ztDepot) {
            if (stock && stock->GetWeight() > 10) cache.ContainerOut.push_back(cell);
          } else if (IsContainerInZone(zone->ZoneType) && stock && stock->HasFreeSlot()) {
            cache.ContainerIn.push_back(cell);
          }
          break;
        }
        case atShop:
          if (dynamic_cast<const TShop*>(a)) cache.ShopList.push_back(cell);
          break;
        case atWorkItem: {
          const auto* item = dynamic_cast<const TWorkItem*>(a);
          if (item && item->SubType == wiWorkBench) cache.FactoryBench.push_back(cell);
          break;
        }
        case atSleep:
          if (zone && zone->ZoneType == ztHospital) cache.HospitalBed.push_back(cell);
          break;
        default:
          break;
      }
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
