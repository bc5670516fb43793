// Path finding: the neighbour generators, the greedy and the uniform-cost planners, and the chain of maps.
#include "world/creatures/PathFinding.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <limits>

#include "content/WorldRecords.h"
#include "world/objects/Activator.h"
#include "world/Building.h"
#include "world/citizens/Citizen.h"
#include "world/objects/Doors.h"
#include "world/World.h"

TActivator* ObjectOn(const TNode& node) { return Deref(node.Activator); }

int16_t TileCost(const TNode& node) {
  const int16_t weight = node.Data ? node.Data->Weight : 0;
  return node.EffectID == kNone ? weight : AddCost(weight, 2);
}

bool IsIndoorTile(const TNode& node) { return node.Data && node.Data->Indoor; }

int16_t AddCost(int16_t base, int step) {
  const int sum = base + step;
  return static_cast<int16_t>(
      std::clamp(sum, int{std::numeric_limits<int16_t>::min()}, int{std::numeric_limits<int16_t>::max()}));
}

// --- TOpenList

void TOpenList::Clear() {
  fEntries.clear();
  fHeap.clear();
  fSlotOf.clear();
}

void TOpenList::Place(size_t slot, uint64_t key) {
  fHeap[slot] = key;
  fSlotOf[static_cast<size_t>(key & kIndexMask)] = static_cast<uint32_t>(slot);
}

void TOpenList::SiftUp(size_t slot) {
  const uint64_t key = fHeap[slot];
  while (slot > 0) {
    const size_t parent = (slot - 1) / 2;
    if (fHeap[parent] <= key) break;
    Place(slot, fHeap[parent]);
    slot = parent;
  }
  Place(slot, key);
}

void TOpenList::SiftDown(size_t slot) {
  const uint64_t key = fHeap[slot];
  const size_t count = fHeap.size();
  for (;;) {
    size_t child = 2 * slot + 1;
    if (child >= count) break;
    if (child + 1 < count && fHeap[child + 1] < fHeap[child]) ++child;
    if (fHeap[child] >= key) break;
    Place(slot, fHeap[child]);
    slot = child;
  }
  Place(slot, key);
}

void TOpenList::Append(TPos entry) {
  const size_t index = fEntries.size();
  fEntries.push_back(entry);
  fSlotOf.push_back(static_cast<uint32_t>(fHeap.size()));
  fHeap.push_back(Key(entry.Cost, index));
  SiftUp(fHeap.size() - 1);
}

void TOpenList::RemoveAt(size_t index) {
  // Out of the heap first.
  const size_t slot = fSlotOf[index];
  const uint64_t moved = fHeap.back();
  fHeap.pop_back();
  if (slot < fHeap.size()) {
    Place(slot, moved);
    SiftUp(slot);
    SiftDown(fSlotOf[static_cast<size_t>(moved & kIndexMask)]);
  }
  // Then the list's own swap: the last entry takes the freed index, which only lowers its key.
  const size_t last = fEntries.size() - 1;
  if (index != last) {
    fEntries[index] = fEntries[last];
    const size_t lastSlot = fSlotOf[last];
    Place(lastSlot, Key(fEntries[index].Cost, index));
    SiftUp(lastSlot);
  }
  fEntries.pop_back();
  fSlotOf.pop_back();
}

// --- TTileMarks

void TTileMarks::Reset(int width, int height) {
  width = std::max(width, 0);
  height = std::max(height, 0);
  const size_t size = static_cast<size_t>(width) * static_cast<size_t>(height);
  if (width != fWidth || height != fHeight || fStamp.size() != size) {
    fWidth = width;
    fHeight = height;
    fStamp.assign(size, 0);
    fValue.assign(size, 0);
    fRound = 1;
    return;
  }
  if (++fRound == 0) {
    std::fill(fStamp.begin(), fStamp.end(), 0);
    fRound = 1;
  }
}

// --- Neighbour generators

namespace {

TPos At(int x, int y, int16_t cost) { return TPos{static_cast<int16_t>(x), static_cast<int16_t>(y), cost}; }

bool SameTile(TPos a, TPos b) { return a.X == b.X && a.Y == b.Y; }

int Sign(int v) { return (v > 0) - (v < 0); }

// Whether the search may enter the tile: `fromIndoor` tells the terrain of the tile being expanded.
bool SearchAdmits(const TNode& node, bool fromIndoor, const TActivator* startEntrance,
                  const TActivator* destEntrance) {
  if (node.BlockPath) return false;
  const TActivator* object = ObjectOn(node);
  if (!object) return true;
  if (const TDoor* door = AsDoor(object)) {
    if (fromIndoor || door->Indoor) return true;
  } else if (!object->fBlock || (object->fDestructible && object->Health <= 0)) {
    return true;
  }
  return object == startEntrance || object == destEntrance;
}

// The tiles the idle generators may offer: the map's last column and row are left out.
template <class Admit>
TPath IdleNeighbours(const TMap* map, TPos pos, Admit admit) {
  TPath result;
  if (!map) return result;
  for (int x = pos.X - 1; x <= pos.X + 1; ++x) {
    for (int y = pos.Y - 1; y <= pos.Y + 1; ++y) {
      if (x == pos.X && y == pos.Y) continue;
      if (x < 0 || y < 0 || x >= map->MaxX - 1 || y >= map->MaxY - 1) continue;
      const TNode* node = map->NodeAt(x, y);
      if (!node || node->BlockPath) continue;
      int16_t cost = 0;
      if (admit(*node, cost)) result.push_back(At(x, y, cost));
    }
  }
  return result;
}

// Scratch storage of the search, kept between calls so a search allocates nothing once warmed up.
struct TSearchScratch {
  TOpenList open;
  TPath closed;
  TPath kept;        // closed, filtered by the destination's cost
  TTileMarks seen;   // tiles in open or closed
  TTileMarks keptAt; // index in `kept` of each tile there
};

TSearchScratch& Scratch() {
  static TSearchScratch scratch;
  return scratch;
}

}  // namespace

TPath TCreature::AdjacentNodesSearch(TPos pos, const pActivator& startEntrance,
                                     const pActivator& destEntrance) const {
  TPath result;
  const TMap* map = CurrentMap;
  if (!map) return result;
  const TNode* here = map->NodeAt(pos.X, pos.Y);
  const bool fromIndoor = here && IsIndoorTile(*here);
  for (int x = pos.X - 1; x <= pos.X + 1; ++x) {
    for (int y = pos.Y - 1; y <= pos.Y + 1; ++y) {
      if (x == pos.X && y == pos.Y) continue;
      const TNode* node = map->NodeAt(x, y);
      if (node && SearchAdmits(*node, fromIndoor, Deref(startEntrance), Deref(destEntrance)))
        result.push_back(At(x, y, TileCost(*node)));
    }
  }
  return result;
}

TPath TCreature::AdjacentNodesFast(TPos pos) const {
  return IdleNeighbours(CurrentMap, pos, [](const TNode& node, int16_t& cost) {
    cost = node.Data ? node.Data->Weight : 0;
    return true;
  });
}

TPath TCreature::AdjacentNodesFree(TPos pos) const {
  return IdleNeighbours(CurrentMap, pos, [](const TNode& node, int16_t& cost) {
    const TActivator* object = ObjectOn(node);
    cost = TileCost(node);
    return !object || !object->fBlock;
  });
}

TPath TCreature::AdjacentNodesIdle(TPos pos) const {
  TPath result = IdleNeighbours(CurrentMap, pos, [](const TNode& node, int16_t& cost) {
    const TActivator* object = ObjectOn(node);
    cost = TileCost(node);
    const int16_t weight = node.Data ? node.Data->Weight : 0;
    return weight < 10 && (!object || (!object->fBlock && !AsDoor(object)));
  });
  return result.empty() ? AdjacentNodesFree(pos) : result;
}

// --- Back-walk helpers

TPos TCreature::FindCheapestAt(TPos pos, const TPath& list) const {
  TPos result = pos;
  int best = 999999;
  for (const TPos& entry : list) {
    if (SameTile(entry, pos) && entry.Cost < best) {
      best = entry.Cost;
      result = entry;
    }
  }
  return result;
}

TPath TCreature::FilterByCost(int limit, const TPath& list) const {
  TPath result;
  std::copy_if(list.begin(), list.end(), std::back_inserter(result),
               [limit](const TPos& entry) { return entry.Cost <= limit; });
  return result;
}

namespace {

// The back-walk's choice among candidates visited from the end of the list towards its front.
struct TBestStep {
  TPos step;
  TPos result;
  int best;

  explicit TBestStep(TPos from) : step(from), result(from), best(from.Cost) {}
  void Offer(const TPos& entry) {
    const bool orthogonal = (entry.X == step.X) != (entry.Y == step.Y);
    if (entry.Cost < best || (entry.Cost == best && orthogonal)) {
      best = entry.Cost;
      result = entry;
    }
  }
};

}  // namespace

TPos TCreature::GetBestStep(TPos step, const TPath& list) const {
  TBestStep choice(step);
  for (auto it = list.rbegin(); it != list.rend(); ++it)
    if (std::abs(it->X - step.X) < 2 && std::abs(it->Y - step.Y) < 2) choice.Offer(*it);
  return choice.result;
}

// --- SearchPath

bool TCreature::SearchPath(pMap Map, TPos Dest) {
  if (World) ++World->AStarCount;
  const int dx = std::abs(Position.X - Dest.X);
  const int dy = std::abs(Position.Y - Dest.Y);
  const pZone startZone = GetZoneAt(Position);
  const pZone destZone = GetZoneAt(Dest);
  const pActivator startEntrance = startZone ? startZone->Entrance : nullptr;
  const pActivator destEntrance = destZone ? destZone->Entrance : nullptr;
  int limit = 10 * std::max(dx, dy);
  if (Map) limit = std::max(limit, 4 * (Map->MaxX + Map->MaxY));
  CalculatedPath.clear();
  Destination = Dest;
  if (!Map || !CurrentMap) return false;
  return RunSearch(*CurrentMap, Dest, limit, startEntrance, destEntrance);
}

bool TCreature::RunSearch(const TMap& map, TPos Dest, int limit, const pActivator& startEntrance,
                          const pActivator& destEntrance) {
  // A creature off its own map has no tile to start from.
  if (!map.OnMap(Position.X, Position.Y)) return false;
  TSearchScratch& s = Scratch();
  s.open.Clear();
  s.closed.clear();
  s.seen.Reset(map.MaxX, map.MaxY);
  const TActivator* startDoor = Deref(startEntrance);
  const TActivator* destDoor = Deref(destEntrance);
  // With the tile grid as large as the map says, a tile on the map is read without the grid's own checks.
  const bool regular = map.Nodes.size() == map.MaxX &&
                       std::all_of(map.Nodes.begin(), map.Nodes.end(),
                                   [&map](const std::vector<TNode>& column) { return column.size() == map.MaxY; });
  const auto tileAt = [&map, regular](int x, int y) -> const TNode* {
    if (!map.OnMap(x, y)) return nullptr;
    return regular ? &map.Nodes[static_cast<size_t>(x)][static_cast<size_t>(y)] : map.NodeAt(x, y);
  };

  s.open.Append(At(Position.X, Position.Y, 0));
  s.seen.Mark(Position.X, Position.Y);
  bool found = false;
  TPos cur;
  while (!s.open.Empty()) {
    const size_t pick = s.open.Cheapest();
    cur = s.open.At(pick);
    if (cur.Cost > limit) break;
    if (SameTile(cur, Dest)) {
      found = true;
      break;
    }
    s.closed.push_back(cur);
    s.open.RemoveAt(pick);
    const TNode* here = tileAt(cur.X, cur.Y);
    const bool fromIndoor = here && IsIndoorTile(*here);
    for (int x = cur.X - 1; x <= cur.X + 1; ++x) {
      for (int y = cur.Y - 1; y <= cur.Y + 1; ++y) {
        if (x == cur.X && y == cur.Y) continue;
        // Most neighbours were seen already; that test is the cheap one, and the order of the two does not
        // change which are taken.
        const TNode* node = tileAt(x, y);
        if (!node || s.seen.Marked(x, y) || !SearchAdmits(*node, fromIndoor, startDoor, destDoor)) continue;
        s.seen.Mark(x, y);
        s.open.Append(At(x, y, AddCost(cur.Cost, TileCost(*node) + 1)));
      }
    }
  }
  if (!found) return false;
  if (SameTile(cur, Position)) return true;

  // Back-walk over the closed tiles no dearer than the destination; each tile is there at most once, so a
  // grid of their list indices gives the neighbours of a step without scanning the list.
  s.kept.clear();
  s.keptAt.Reset(map.MaxX, map.MaxY);
  for (const TPos& entry : s.closed) {
    if (entry.Cost > cur.Cost) continue;
    s.keptAt.Mark(entry.X, entry.Y, static_cast<int32_t>(s.kept.size()));
    s.kept.push_back(entry);
  }
  TPath path{cur};
  TPos step = cur;
  // Each step is strictly cheaper unless the content gives tiles negative weights; the bound stops a walk
  // that would circle then.
  const size_t bound = s.kept.size() + 1;
  for (size_t i = 0;; ++i) {
    if (i == bound) return false;
    std::array<int32_t, 9> near{};
    size_t count = 0;
    for (int x = step.X - 1; x <= step.X + 1; ++x)
      for (int y = step.Y - 1; y <= step.Y + 1; ++y)
        if (s.keptAt.Holds(x, y) && s.keptAt.Marked(x, y)) near[count++] = s.keptAt.Value(x, y);
    std::sort(near.begin(), near.begin() + static_cast<std::ptrdiff_t>(count), std::greater<>());
    TBestStep choice(step);
    for (size_t k = 0; k < count; ++k) choice.Offer(s.kept[static_cast<size_t>(near[k])]);
    step = choice.result;
    path.push_back(step);
    if (SameTile(step, Position)) break;
  }
  path.pop_back();
  CalculatedPath = std::move(path);
  return true;
}

// --- SimplePath

bool TCreature::SimplePath([[maybe_unused]] pMap Map, TPos Dest) {
  // The four candidates after c, relative to c, by (sx, sy).
  struct TCandidates {
    int sx, sy;
    std::array<std::array<int, 2>, 4> more;
  };
  static constexpr std::array<TCandidates, 8> kTable{{
      {0, +1, {{{-1, 0}, {+1, 0}, {-1, -1}, {+1, -1}}}},
      {0, -1, {{{-1, 0}, {+1, 0}, {-1, +1}, {+1, +1}}}},
      {-1, 0, {{{0, +1}, {0, -1}, {+1, +1}, {+1, -1}}}},
      {+1, 0, {{{0, +1}, {0, -1}, {-1, +1}, {-1, -1}}}},
      {-1, -1, {{{+1, 0}, {0, +1}, {+2, 0}, {0, +2}}}},
      {-1, +1, {{{0, -1}, {+1, 0}, {+2, 0}, {0, -2}}}},
      {+1, -1, {{{-1, 0}, {0, +1}, {-2, 0}, {0, +2}}}},
      {+1, +1, {{{-1, 0}, {0, -1}, {-2, 0}, {0, -2}}}},
  }};

  TPath path{Dest};
  // Tiles of the path; a candidate off the map is never walkable, so only tiles on it need marking.
  TTileMarks& inPath = Scratch().seen;
  const int width = CurrentMap ? CurrentMap->MaxX : 0;
  const int height = CurrentMap ? CurrentMap->MaxY : 0;
  inPath.Reset(width, height);
  if (inPath.Holds(Dest.X, Dest.Y)) inPath.Mark(Dest.X, Dest.Y);
  TPos cur = Dest;
  while (!SameTile(cur, Position)) {
    const int sx = Sign(Position.X - cur.X);
    const int sy = Sign(Position.Y - cur.Y);
    const auto row = std::find_if(kTable.begin(), kTable.end(),
                                  [sx, sy](const TCandidates& c) { return c.sx == sx && c.sy == sy; });
    const int cx = cur.X + sx;
    const int cy = cur.Y + sy;
    std::array<std::array<int, 2>, 5> candidates{{{cx, cy}}};
    for (size_t k = 0; k < 4; ++k) candidates[k + 1] = {cx + row->more[k][0], cy + row->more[k][1]};
    bool taken = false;
    for (const auto& [x, y] : candidates) {
      const TPos candidate = At(x, y, 0);
      if (!IsWalkable(candidate) || inPath.Marked(x, y)) continue;
      inPath.Mark(x, y);
      path.push_back(candidate);
      cur = candidate;
      taken = true;
      break;
    }
    if (!taken) {
      CalculatedPath.clear();
      return false;
    }
  }
  path.pop_back();
  CalculatedPath = std::move(path);
  return true;
}

// --- MapPath

namespace {

// The street map a building floor stands on: floors carry their building's sector.
pMap StreetMapOf(const TWorld& world, const TMap& floor) { return world.SectorMap(floor.PosX, floor.PosY); }

// The index of the floor in its building, or the number of floors when it is not one of them.
size_t FloorIndex(const TBuildingAncestor& building, const TMap* floor) {
  const size_t levels = std::min<size_t>(building.Levels, building.LevelMaps.size());
  for (size_t i = 0; i < levels; ++i)
    if (building.LevelMaps[i].get() == floor) return i;
  return levels;
}

// Appends the floors below index `i` from the highest down, then the building's street map.
void AppendWayDown(TMapPath& chain, const TBuildingAncestor& building, size_t i, pMap street) {
  for (size_t k = i; k-- > 0;) chain.push_back(building.LevelMaps[k].get());
  chain.push_back(street);
}

}  // namespace

bool TCreature::MapPath(pMap Dest) {
  SavedMapPath.clear();
  if (!Dest || !CurrentMap || !World) return false;
  const TCitizen* citizen = Self();
  const bool allowed = (citizen && citizen->FactionID == "Military") || Job == jtZombie;
  if (!allowed && Dest->Ring == crSpecial) {
    DebugLine("PathGlobal Error: Non Allowed Citizen trying to enter restricted area");
    return false;
  }
  TMapPath chain{Dest};
  int guard = World->Settings.CityWidth + World->Settings.CityHeight;

  pMap start = CurrentMap;
  TMapPath prefix;
  if (const TBuildingAncestor* building = Deref(CurrentMap->BuildingOwner)) {
    start = StreetMapOf(*World, *CurrentMap);
    if (!start) return false;
    AppendWayDown(prefix, *building, FloorIndex(*building, CurrentMap), start);
  }

  pMap m = Dest;
  while (m != start && guard >= 0) {
    --guard;
    if (const TBuildingAncestor* building = Deref(m->BuildingOwner)) {
      const pMap street = StreetMapOf(*World, *m);
      if (!street) return false;
      AppendWayDown(chain, *building, FloorIndex(*building, m), street);
      m = street;
    }
    const int sx = Sign(start->PosX - m->PosX);
    int sy = Sign(start->PosY - m->PosY);
    if (sx != 0 && sy != 0) sy = 0;
    m = World->SectorMap(m->PosX + sx, m->PosY + sy);
    if (!m) return false;
    chain.push_back(m);
  }
  if (m != start) return false;
  while (!chain.empty() && chain.back() == start) chain.pop_back();
  chain.insert(chain.end(), prefix.rbegin(), prefix.rend());
  SavedMapPath = std::move(chain);
  return true;
}
