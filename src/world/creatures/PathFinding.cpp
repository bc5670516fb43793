// Path finding: the neighbour generators, the greedy and the uniform-cost planners, and the chain of maps.
#include "world/creatures/PathFinding.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <limits>
#include <type_traits>

#include "content/WorldRecords.h"
#include "world/objects/Activator.h"
#include "world/Building.h"
#include "world/citizens/Citizen.h"
#include "world/objects/Doors.h"
#include "world/World.h"


int16_t TileCost(const TNode& node) {
  const int16_t weight = node.Data ? node.Data->Weight : 0;
  return node.EffectID == kNone ? weight : AddCost(weight, 2);
}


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

// What the search learns of each tile, on a grid with a border of one tile around the map so that a neighbour
// is read without testing the map's bounds. Tiles are learnt a run of a column at a time, the first time the
// search looks at one of them: independent reads of neighbouring tile records overlap their memory latency.
class TSearchGrid {
 public:
  // Admission bits: entered from an outdoor tile, from an indoor tile; and the tile's own terrain.
  static constexpr uint8_t kFromOutdoor = 1;
  static constexpr uint8_t kFromIndoor = 2;
  static constexpr uint8_t kIndoor = 4;

  // Starts a search on the map.
  void Start(const TMap& map, const TActivator* startEntrance, const TActivator* destEntrance) {
    fMap = &map;
    fStart = startEntrance;
    fDest = destEntrance;
    fRegular = map.Nodes.size() == map.MaxX &&
               std::all_of(map.Nodes.begin(), map.Nodes.end(),
                           [&map](const std::vector<TNode>& column) { return column.size() == map.MaxY; });
    fStride = static_cast<size_t>(map.MaxY) + 2;
    const size_t columns = static_cast<size_t>(map.MaxX) + 2;
    if (map.MaxX != fWidth || map.MaxY != fHeight || ++fRound == kBorder) {
      fWidth = map.MaxX;
      fHeight = map.MaxY;
      fSeen.assign(columns * fStride, 0);
      fTiles.assign(columns * fStride, TTile{});
      fRunsPerColumn = (static_cast<size_t>(map.MaxY) + kRun - 1) / kRun;
      fKnown.assign(static_cast<size_t>(map.MaxX) * fRunsPerColumn, 0);
      for (size_t x = 0; x < columns; ++x) fSeen[x * fStride] = fSeen[x * fStride + fStride - 1] = kBorder;
      for (size_t y = 0; y < fStride; ++y) fSeen[y] = fSeen[(columns - 1) * fStride + y] = kBorder;
      fRound = 1;
    }
  }

  size_t Index(int x, int y) const { return (static_cast<size_t>(x) + 1) * fStride + static_cast<size_t>(y) + 1; }
  size_t Stride() const { return fStride; }

  // A seen tile is in the open or closed list, off the map, or never to be entered: its mark is at least the
  // round.
  void See(size_t i) { fSeen[i] = fRound; }
  // The marks See sets, for loops that keep them in registers; valid until the next Start.
  uint32_t* SeenMarks() { return fSeen.data(); }
  uint32_t Round() const { return fRound; }

  // The tile must lie on the map.
  uint8_t Flags(size_t i, int x, int y) {
    const size_t run = static_cast<size_t>(x) * fRunsPerColumn + static_cast<size_t>(y) / kRun;
    if (fKnown[run] != fRound) Learn(run, x, y - y % kRun);
    return fTiles[i].flags;
  }
  // The flags of a tile already learnt: a tile the search has entered, or stands on.
  uint8_t LearntFlags(size_t i) const { return fTiles[i].flags; }
  // The cost of a step onto the tile: its tile cost + 1; read after Flags.
  int Step(size_t i) const { return fTiles[i].step; }

  void Close(size_t i, int32_t at) {
    fTiles[i].closed = fRound;
    fTiles[i].closedAt = at;
  }
  // The tile's index in the closed list, or -1.
  int32_t ClosedAt(size_t i) const { return fTiles[i].closed == fRound ? fTiles[i].closedAt : -1; }

 private:
  static constexpr uint32_t kBorder = std::numeric_limits<uint32_t>::max();
  static constexpr int kRun = 8;

  struct TTile {
    uint32_t closed = 0;  // round in which the tile was closed
    int32_t closedAt = 0;
    int32_t step = 0;
    uint8_t flags = 0;
  };

  void Learn(size_t run, int x, int y0) {
    fKnown[run] = fRound;
    const int y1 = std::min<int>(y0 + kRun, fHeight);
    const TNode* column = fRegular ? fMap->Nodes[static_cast<size_t>(x)].data() : nullptr;
    size_t i = Index(x, y0);
    for (int y = y0; y < y1; ++y, ++i) {
      TTile& tile = fTiles[i];
      const TNode* at = column ? column + y : fMap->NodeAt(x, y);
      // The terrain counts also for a tile that cannot be entered: the creature may stand on it.
      const uint8_t indoor = at && IsIndoorTile(*at) ? kIndoor : 0;
      if (!at || at->BlockPath) {
        // A tile no neighbour may enter is never tested again.
        tile.flags = indoor;
        See(i);
        continue;
      }
      const TNode& node = *at;
      tile.step = TileCost(node) + 1;
      uint8_t admit = kFromOutdoor | kFromIndoor;
      if (const TActivator* object = ObjectOn(node)) {
        const bool entrance = object == fStart || object == fDest;
        if (const TDoor* door = AsDoor(object)) {
          if (!door->Indoor && !entrance) admit = kFromIndoor;
        } else if (object->fBlock && !(object->fDestructible && object->Health <= 0) && !entrance) {
          admit = 0;
          See(i);
        }
      }
      tile.flags = static_cast<uint8_t>(admit | indoor);
    }
  }

  const TMap* fMap = nullptr;
  const TActivator* fStart = nullptr;
  const TActivator* fDest = nullptr;
  bool fRegular = false;
  int fWidth = -1;
  int fHeight = -1;
  size_t fStride = 0;
  uint32_t fRound = 0;
  size_t fRunsPerColumn = 0;
  std::vector<uint32_t> fSeen;
  std::vector<TTile> fTiles;
  std::vector<uint32_t> fKnown;  // round in which each run of a column was learnt
};

// Scratch storage of the search, kept between calls so a search allocates nothing once warmed up.
struct TSearchScratch {
  TBucketOpenList buckets;
  TOpenList heap;
  TPath closed;
  TSearchGrid grid;
  TTileMarks seen;  // the greedy planner's tiles of its path
};

enum class TFlood { Found, NotFound, Unsuited };


// The uniform-cost flood from start until the destination is the cheapest open entry. Unsuited when the
// bucket list cannot hold a cost the content gives (a negative or very heavy tile).
template <class List>
TFlood Flood(List& open, TSearchGrid& grid, TPath& closed, TPos start, TPos dest, int limit, TPos& cur) {
  const auto append = [&open](TPos entry) {
    if constexpr (std::is_same_v<List, TBucketOpenList>) {
      return open.Append(entry);
    } else {
      open.Append(entry);
      return true;
    }
  };
  if (!append(start)) return TFlood::Unsuited;
  grid.See(grid.Index(start.X, start.Y));
  (void)grid.Flags(grid.Index(start.X, start.Y), start.X, start.Y);
  // Stores of tile bytes could alias the grid's own fields: the hot marks stay in locals.
  uint32_t* const seen = grid.SeenMarks();
  const uint32_t round = grid.Round();
  const size_t stride = grid.Stride();
  int32_t closedCount = static_cast<int32_t>(closed.size());
  while (!open.Empty()) {
    const size_t pick = open.Cheapest();
    cur = open.At(pick);
    if (cur.Cost > limit) return TFlood::NotFound;
    if (SameTile(cur, dest)) return TFlood::Found;
    const size_t here = grid.Index(cur.X, cur.Y);
    grid.Close(here, closedCount++);
    closed.push_back(cur);
    open.RemoveAt(pick);
    const uint8_t from =
        (grid.LearntFlags(here) & TSearchGrid::kIndoor) ? TSearchGrid::kFromIndoor : TSearchGrid::kFromOutdoor;
    // Neighbours x outer, y inner, written out.
    const auto admit = [&](int dx, int dy, size_t n) __attribute__((always_inline)) {
      if (seen[n] >= round) return true;
      const int x = cur.X + dx;
      const int y = cur.Y + dy;
      if (!(grid.Flags(n, x, y) & from)) return true;
      seen[n] = round;
      return append(At(x, y, AddCost(cur.Cost, grid.Step(n))));
    };
    if (!admit(-1, -1, here - stride - 1) || !admit(-1, 0, here - stride) || !admit(-1, 1, here - stride + 1) ||
        !admit(0, -1, here - 1) || !admit(0, 1, here + 1) || !admit(1, -1, here + stride - 1) ||
        !admit(1, 0, here + stride) || !admit(1, 1, here + stride + 1))
      return TFlood::Unsuited;
  }
  return TFlood::NotFound;
}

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
  TSearchGrid& grid = s.grid;
  const size_t tiles = static_cast<size_t>(map.MaxX) * map.MaxY;
  const TPos start = At(Position.X, Position.Y, 0);
  TPos cur;
  grid.Start(map, Deref(startEntrance), Deref(destEntrance));
  s.closed.clear();
  s.buckets.Clear(tiles);
  TFlood flood = Flood(s.buckets, grid, s.closed, start, Dest, limit, cur);
  const bool usedHeap = flood == TFlood::Unsuited;
  if (usedHeap) {
    grid.Start(map, Deref(startEntrance), Deref(destEntrance));
    s.closed.clear();
    s.heap.Clear();
    flood = Flood(s.heap, grid, s.closed, start, Dest, limit, cur);
  }
  if (flood != TFlood::Found) return false;
  if (SameTile(cur, Position)) return true;

  // Back-walk over the closed tiles no dearer than the destination; the grid gives each tile's place in the
  // closed list, so a step's neighbours are found without scanning the list.
  // Costs never fall on the buckets, so every closed tile is kept there.
  size_t kept = s.closed.size();
  if (usedHeap) kept = static_cast<size_t>(std::count_if(s.closed.begin(), s.closed.end(),
                                                         [&cur](const TPos& entry) { return entry.Cost <= cur.Cost; }));
  TPath path{cur};
  TPos step = cur;
  // Each step is strictly cheaper unless the content gives tiles negative weights; the bound stops a walk
  // that would circle then.
  for (size_t i = 0;; ++i) {
    if (i == kept + 1) return false;
    std::array<int32_t, 9> near{};
    size_t count = 0;
    for (int x = step.X - 1; x <= step.X + 1; ++x) {
      for (int y = step.Y - 1; y <= step.Y + 1; ++y) {
        const int32_t at = grid.ClosedAt(grid.Index(x, y));
        if (at >= 0 && s.closed[static_cast<size_t>(at)].Cost <= cur.Cost) near[count++] = at;
      }
    }
    std::sort(near.begin(), near.begin() + static_cast<std::ptrdiff_t>(count), std::greater<>());
    TBestStep choice(step);
    for (size_t k = 0; k < count; ++k) choice.Offer(s.closed[static_cast<size_t>(near[k])]);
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
