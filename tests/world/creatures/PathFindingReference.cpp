// The uniform-cost search written out step by step with plain lists.
#include "world/creatures/PathFindingReference.h"

#include <algorithm>
#include <cstdlib>

#include "world/Map.h"
#include "world/World.h"

namespace {

// Plans a route by repeatedly taking the first cheapest entry of an unsorted open list, closing it
// and opening its unseen neighbours. When the destination is picked, the closed list is cut by
// cost and walked back to the start, so the plan is stored destination first. Neighbours, filter
// and back-walk steps come from the creature itself.
bool SameTile(TPos a, TPos b) { return a.X == b.X && a.Y == b.Y; }

// Some entry of the list has the tile's X and Y (a plain loop: the reference runs in unoptimised test builds).
bool Holds(const TPath& list, TPos tile) {
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].X == tile.X && list[i].Y == tile.Y) return true;
  return false;
}

// Costs stay 16-bit and saturate instead of wrapping.
int16_t Saturated(int cost) { return static_cast<int16_t>(std::clamp(cost, -32768, 32767)); }

}  // namespace

bool ReferenceSearchPath(TCreature& c, pMap Map, TPos Dest) {
  if (c.World) ++c.World->AStarCount;
  const int dx = std::abs(c.Position.X - Dest.X);
  const int dy = std::abs(c.Position.Y - Dest.Y);
  const pZone startZone = c.GetZoneAt(c.Position);
  const pZone destZone = c.GetZoneAt(Dest);
  const pActivator startEntrance = startZone ? startZone->Entrance : nullptr;
  const pActivator destEntrance = destZone ? destZone->Entrance : nullptr;
  int limit = 10 * std::max(dx, dy);
  if (Map && 4 * (Map->MaxX + Map->MaxY) > limit) limit = 4 * (Map->MaxX + Map->MaxY);
  c.CalculatedPath.clear();
  c.Destination = Dest;
  if (!Map || !c.CurrentMap || !c.CurrentMap->OnMap(c.Position.X, c.Position.Y)) return false;

  TPath open{TPos{c.Position.X, c.Position.Y, 0}};
  TPath closed;
  TPos cur;
  bool found = false;
  while (!open.empty()) {
    int best = 999999;
    size_t pick = 0;
    for (size_t i = 0; i < open.size(); ++i) {
      if (open[i].Cost < best) {
        best = open[i].Cost;
        pick = i;
      }
    }
    if (best > limit) break;
    cur = open[pick];
    if (SameTile(cur, Dest)) {
      found = true;
      break;
    }
    closed.push_back(cur);
    // The last entry fills the gap, so list order shifts; that order decides between equal costs.
    if (pick != open.size() - 1) open[pick] = open.back();
    open.pop_back();
    for (const TPos& n : c.AdjacentNodesSearch(cur, startEntrance, destEntrance)) {
      if (Holds(open, n) || Holds(closed, n)) continue;
      // A tile is priced once, when first seen: weight 30 entered from cost 31 gives 31 + 30 + 1 =
      // 62.
      open.push_back(TPos{n.X, n.Y, Saturated(cur.Cost + n.Cost + 1)});
    }
  }
  if (!found) return false;
  if (SameTile(cur, c.Position)) return true;

  const TPos d = cur;
  closed = c.FilterByCost(d.Cost, closed);
  TPath path{d};
  TPos step = d;
  size_t steps = 0;
  do {
    // GetBestStep returns its own argument when nothing is better, so without this cap the walk
    // could repeat for ever.
    if (steps++ == closed.size() + 1) return false;
    step = c.GetBestStep(step, closed);
    path.push_back(step);
  } while (!SameTile(step, c.Position));
  // The start tile is dropped: the plan holds only tiles still to be entered.
  path.pop_back();
  c.CalculatedPath = path;
  return true;
}
