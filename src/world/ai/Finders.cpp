// Target finders: objects, zones, shops, beds, benches, containers, dirty tiles, victims and enemies.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "base/Random.h"
#include "content/Templates.h"
#include "content/WorldRecords.h"
#include "world/citizens/Citizen.h"
#include "world/factions/Factions.h"
#include "world/objects/Activator.h"
#include "world/World.h"

namespace {

// Picks targets for a citizen and changes nothing in the world. Searches by kind look over the
// citizen's own map first and take the nearest match; only when it has none do they widen ring by
// ring and draw at random. Shops, hospital beds, benches and containers come from the city-wide
// lists in World->DataCache instead, filtered by distance. Finding nothing is a normal outcome
// that callers must test for: an empty handle or nil, an empty list, or a tile with X at -1.
constexpr int kObjectRings = 4;

template <typename T>
T DrawFrom(const std::vector<T>& list) {
  // An empty list gives the type's empty value without a draw, so callers can pass on whatever
  // they gathered unchecked.
  if (list.empty()) return T{};
  const int32_t pick = Random(static_cast<int32_t>(list.size()));
  return list[static_cast<size_t>(pick)];
}

bool IsWorkItemOf(const TActivator& object, TWorkItemType type) {
  // The kind is tested before the cast, and the cast before SubType is read, so objects of other
  // kinds simply fail to match.
  if (object.kind() != atWorkItem) return false;
  const auto* item = ObjectAs<TWorkItem>(&object);
  return item && item->SubType() == type;
}

bool IsPoliceMember(const TCitizen& c) { return c.FactionPtr && c.FactionPtr->Police; }

// Objects of the kind on the current map that match, the nearest first found among equals.
template <typename Match>
pActivator NearestOnMap(const TCitizen& c, TActivatorType kind, Match match) {
  // Stays empty when there is no map or no match; RingSearch relies on that to go on to the rings.
  pActivator best;
  if (!c.CurrentMap) return best;
  int distance = 999999;
  for (const TListedObject& entry : c.CurrentMap->Activators.OfKind(kind)) {
    const TActivator* object = Deref(entry.Cell);
    if (!object || !match(*object, entry.Cell)) continue;
    const int d = c.GetDistanceTo(entry.Cell);
    // Strictly less, so the first of equals stays: with distances 7, 4, 4 the second entry wins
    // and the third does not replace it.
    if (d < distance) {
      distance = d;
      best = entry.Cell;
    }
  }
  return best;
}

// The current map's nearest match, else a random match of the nearest sector ring holding any.
template <typename Match>
pActivator RingSearch(const TCitizen& c, TActivatorType kind, Match match) {
  if (pActivator nearest = NearestOnMap(c, kind, match)) return nearest;
  if (!c.World) return nullptr;
  for (int r = 1; r <= kObjectRings; ++r) {
    const TMapPath maps = c.World->GetMapsAccordingToDistance(c.CurrentMap, r);
    // A ring without maps ends the whole search, while a ring whose maps hold no match only moves
    // it on to the next.
    if (maps.empty()) return nullptr;
    TActivatorList found;
    for (const pMap map : maps)
      for (const TListedObject& entry : map->Activators.OfKind(kind))
        if (const TActivator* object = Deref(entry.Cell); object && match(*object, entry.Cell))
          found.push_back(entry.Cell);
    // The draw is over all matches of the ring, not map by map: one match on one map and three on
    // another have a chance of one in four each.
    if (!found.empty()) return DrawFrom(found);
  }
  return nullptr;
}

// The cached objects of a list that still exist and pass the test.
template <typename Match>
TActivatorList FromCache(const TActivatorList& cache, Match match) {
  TActivatorList found;
  for (const pActivator& cell : cache)
    if (const TActivator* object = Deref(cell); object && match(*object)) found.push_back(cell);
  return found;
}

// Shops and beds of restricted sectors serve only the police.
bool Reachable(const TCitizen& c, const TActivator& object, int sectors) {
  // The limit is counted in sectors and is inclusive: with 2, an object two sectors away still
  // passes. An object without a map is out of reach.
  if (!object.CurrentMap || c.GetDistanceTo(object.CurrentMap) > sectors) return false;
  return object.CurrentMap->Ring != crSpecial || IsPoliceMember(c);
}

// One of the ten nearest matching containers by sector distance, equal distances in the list's order: only
// those ten are kept while the list is read.
pActivator NearestContainer(const TCitizen& c, const TActivatorList& cache, TMiscItemType category) {
  constexpr size_t kDrawn = 10;
  struct TNear {
    int distance;
    // Points into the caller's list, which is not changed while the search runs.
    const pActivator* cell;
  };
  // The first `kept` entries are sorted by rising distance, so the last one is the farthest and
  // the first to go.
  std::array<TNear, kDrawn> nearest{};
  size_t kept = 0;
  size_t count = 0;
  for (const pActivator& cell : cache) {
    const auto* container = ObjectAs<TContainer>(Deref(cell));
    // mtAll accepts containers of every category; another value must match exactly.
    if (!container || (category != mtAll && container->Category != category)) continue;
    ++count;
    const int d = c.GetDistanceTo(container->CurrentMap);
    // Once ten are held, a newcomer has to be strictly nearer than the farthest; at equal distance
    // the earlier one keeps its place.
    if (kept == kDrawn && d >= nearest[kDrawn - 1].distance) continue;
    // A new place at the end while there is room, afterwards the place of the farthest, which is
    // dropped.
    size_t at = kept < kDrawn ? kept++ : kDrawn - 1;
    // Farther entries move up one place and equal ones stay put: into 2, 5, 5 a distance of 3 goes
    // to index 1 and both fives shift, while another 5 goes to index 3.
    for (; at > 0 && nearest[at - 1].distance > d; --at) nearest[at] = nearest[at - 1];
    nearest[at] = TNear{d, &cell};
  }
  if (count == 0) return nullptr;
  // count includes matches that were not kept, hence the cap: 4 matches draw from 0 to 3, 25
  // matches from 0 to 9. Only filled entries can be drawn.
  const int32_t pick = Random(static_cast<int32_t>(std::min(count, kDrawn)));
  return *nearest[static_cast<size_t>(pick)].cell;
}

}  // namespace

pActivator TCitizen::GetNearestActivator(TActivatorType kind, bool ownOnly) const {
  return NearestOnMap(*this, kind, [this, kind, ownOnly](const TActivator& object, const pActivator& cell) {
    return object.kind() == kind && (!ownOnly || IsMine(cell));
  });
}

// Work items share one kind on the map, so the sub type is sorted out by the match.
pActivator TCitizen::GetNearestWorkItem(TWorkItemType type, bool ownOnly) const {
  return NearestOnMap(*this, atWorkItem, [this, type, ownOnly](const TActivator& object, const pActivator& cell) {
    return IsWorkItemOf(object, type) && (!ownOnly || IsMine(cell));
  });
}

pZone TCitizen::GetNearestZone(TZoneType kind) const {
  pZone best = nullptr;
  if (!CurrentMap) return best;
  int distance = 999999;
  for (const pZone& zone : CurrentMap->Zones) {
    if (!zone || zone->ZoneType != kind) continue;
    const int d = GetDistanceTo(zone);
    if (d < distance) {
      distance = d;
      best = zone;
    }
  }
  return best;
}

// Each matching zone of the current map is equally likely, whatever its distance; without a map
// the result is nil.
pZone TCitizen::GetRandomZone(TZoneType kind) const {
  TZoneList found;
  if (CurrentMap)
    for (const pZone& zone : CurrentMap->Zones)
      if (zone && zone->ZoneType == kind) found.push_back(zone);
  return DrawFrom(found);
}

pActivator TCitizen::FindActivator(TActivatorType kind, bool ownOnly) const {
  return RingSearch(*this, kind, [this, kind, ownOnly](const TActivator& object, const pActivator& cell) {
    return object.kind() == kind && (!ownOnly || IsMine(cell));
  });
}

pActivator TCitizen::FindWorkItem(TWorkItemType type, bool ownOnly) const {
  return RingSearch(*this, atWorkItem, [this, type, ownOnly](const TActivator& object, const pActivator& cell) {
    return IsWorkItemOf(object, type) && (!ownOnly || IsMine(cell));
  });
}

pZone TCitizen::FindZone(TZoneType kind, bool ownOnly, int range) const {
  if (const pZone nearest = GetNearestZone(kind)) return nearest;
  if (!World) return nullptr;
  // The range counts the citizen's own sector: 3 searches rings 1 and 2, and 1 searches no ring at
  // all. A range of 0 covers the city by its longer side, so 12 by 8 sectors give rings up to 11.
  const int limit = (range == 0 ? std::max(World->Settings.CityWidth, World->Settings.CityHeight) : range) - 1;
  for (int r = 1; r <= limit; ++r) {
    const TMapPath maps = World->GetMapsAccordingToDistance(CurrentMap, r);
    if (maps.empty()) return nullptr;
    TZoneList found;
    for (const pMap map : maps)
      for (const pZone& zone : map->Zones)
        if (zone && zone->ZoneType == kind && (!ownOnly || IsMine(zone))) found.push_back(zone);
    if (!found.empty()) return DrawFrom(found);
  }
  return nullptr;
}

pActivator TCitizen::FindShop(TMiscItemType subCat) const {
  const auto sells = [subCat](const TActivator& object) {
    const auto* shop = object.kind() == atShop ? ObjectAs<TShop>(&object) : nullptr;
    return shop && shop->SubCat == subCat;
  };
  TActivatorList found;
  const int32_t own = Random(101);
  // Draws of 90 to 100, 11 cases in 101, try the citizen's own shops first. These are not held to
  // the sector limit or the police rule; if none sells the goods, the city's list is used after
  // all.
  if (own >= 90) found = FromCache(MyActivators, sells);
  if (found.empty() && World)
    found = FromCache(World->DataCache.ShopList, [this, &sells](const TActivator& object) {
      return sells(object) && Reachable(*this, object, 2);
    });
  return DrawFrom(found);
}

// Works like FindShop, with the citizen's own hospital beds tried first in 11 of 101 cases, but it
// looks up to five sectors away instead of two.
pActivator TCitizen::FindHospitalBed() const {
  TActivatorList found;
  const int32_t own = Random(101);
  if (own >= 90)
    found = FromCache(MyActivators, [](const TActivator& object) {
      return object.kind() == atSleep && object.CurrentZone() && object.CurrentZone()->ZoneType == ztHospital;
    });
  if (found.empty() && World)
    found = FromCache(World->DataCache.HospitalBed,
                      [this](const TActivator& object) { return Reachable(*this, object, 5); });
  return DrawFrom(found);
}

pActivator TCitizen::FindFactoryBench(int slots) const {
  // Must come before the vector is sized: a negative count would turn into a huge size_t.
  if (slots <= 0 || !World) return nullptr;
  struct TSlot {
    pActivator bench;
    int distance = 50000;
  };
  std::vector<TSlot> nearest(static_cast<size_t>(slots));
  for (const pActivator& cell : World->DataCache.FactoryBench) {
    if (!Deref(cell)) continue;
    const int d = GetDistanceTo(cell);
    for (TSlot& slot : nearest) {
      if (slot.distance > d) {
        slot = TSlot{cell, d};
        // Each bench takes one slot at most; without the break it would go on to fill the later
        // ones too.
        break;
      }
    }
  }
  // Draws among all slots, filled or not, so the result can be empty when there are fewer benches
  // than slots.
  const int32_t pick = Random(slots);
  return nearest[static_cast<size_t>(pick)].bench;
}

pActivator TCitizen::FindFactoryContainer(TMiscItemType category) const {
  return World ? NearestContainer(*this, World->DataCache.ContainerOut, category) : nullptr;
}

pActivator TCitizen::FindShopContainer(TMiscItemType category) const {
  return World ? NearestContainer(*this, World->DataCache.ContainerIn, category) : nullptr;
}

void TCitizen::FindDirtyNode(TPos centre, [[maybe_unused]] int unused, TPos& result, int radius) const {
  // X at -1 means that no tile was found; Clean tests for exactly this value.
  result = TPos{-1, -1, 0};
  const TMap* map = CurrentMap;
  if (!map) return;
  TPath candidates;
  // The square is cut off at the map's edges: centre 3 with radius 8 on a map with MaxX 50 gives
  // columns 0 to 11.
  const int x0 = std::max(0, centre.X - radius);
  const int x1 = std::min(map->MaxX - 1, centre.X + radius);
  const int y0 = std::max(0, centre.Y - radius);
  const int y1 = std::min(map->MaxY - 1, centre.Y + radius);
  for (int x = x0; x <= x1; ++x) {
    for (int y = y0; y <= y1; ++y) {
      const TNode* node = map->NodeAt(x, y);
      // A negative Effect marks a tile with nothing to clean, the value Clean leaves behind; 0 and
      // above counts as dirty. Tiles that cannot be walked on are left out, since the cleaner has
      // to stand there.
      if (!node || node->Effect < 0 || node->BlockPath) continue;
      const TActivator* object = Deref(node->Activator);
      if (object && object->fBlock) continue;
      candidates.push_back(TPos{static_cast<int16_t>(x), static_cast<int16_t>(y), 0});
    }
  }
  if (!candidates.empty()) result = DrawFrom(candidates);
}

pCreature TCitizen::FindTalkTarget() const {
  if (!CurrentMap || (Job != jtDoctor && Job != jtPickpocket)) return nullptr;
  const int sight = GetViewDistance();
  TCreatureList found;
  for (const pCreature& cell : CurrentMap->NPCList) {
    if (!IsCreatureAlive(cell)) continue;
    const TCitizen& other = *cell->Get();
    // A doctor looks for the unhealthy within 20 tiles whatever the view distance, a pickpocket
    // for civilians within sight.
    const bool wanted = Job == jtDoctor ? GetDistanceTo(cell) <= 20 && other.MyBody && !other.MyBody->IsHealthy()
                                        : GetDistanceTo(cell) <= sight && other.FactionID == "civilian";
    if (wanted) found.push_back(cell);
  }
  return DrawFrom(found);
}

void TCitizen::ScanForEnemies(TCreatureList& list) const {
  // Cleared before the first return, so that callers can judge the result by emptiness alone.
  list.clear();
  if (!CurrentMap) return;
  const bool police = IsPoliceMember(*this);
  // Trespassers count only in a private zone of the guard's own faction, under its own feet.
  pZone guarded = nullptr;
  if (Job == jtPatrol || Job == jtBoss) {
    const pZone zone = GetZoneAt(Position);
    if (zone && FactionPtr && zone->FactionPtr == FactionPtr && zone->DataPtr && zone->DataPtr->IsPrivate)
      guarded = zone;
  }
  // Nothing below changes the map's list, so it is read in place; those beyond sight, most of the map, are
  // passed over before the dearer tests.
  const int sight = GetViewDistance();
  for (const pCreature& cell : CurrentMap->NPCList) {
    const TCitizen* seen = Deref(cell);
    // The test is per axis and so covers a square: with a sight of 10, an offset of 10 and 10
    // passes and one of 11 and 0 does not.
    if (!seen || std::abs(seen->Position.X - Position.X) > sight || std::abs(seen->Position.Y - Position.Y) > sight)
      continue;
    if (!IsCreatureAlive(cell) || !IsVisible(cell)) continue;
    const TCitizen& other = *cell->Get();
    // For the police, alertness above half the other's stealth is enough: at stealth 300, a level
    // of 151 is wanted and 150 is not.
    bool wanted = police && other.AlertLevel > other.GetSkills(skStealth) / 2;
    if (!wanted && guarded && !IsFriend(cell) && other.IsInZone(guarded)) wanted = true;
    if (wanted || IsFoe(cell)) list.push_back(cell);
  }
}
