// Sight: lines between tiles, what a creature sees along them, visibility tests and the field of view.
#include "world/creatures/Sight.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <vector>

#include "world/objects/Activator.h"
#include "world/citizens/Citizen.h"
#include "world/Map.h"
#include "world/creatures/PathFinding.h"

namespace {

// Smoke thicker than this hides what lies behind it.
constexpr int kSmokeSightLimit = 120;

// Calls visit(x, y) for the first `limit` tiles of the line in order (all of them on a shorter line) until it
// returns false.
template <class Visit>
void WalkLine(TPos from, TPos to, int limit, Visit visit) {
  int x = from.X;
  int y = from.Y;
  const int dx = to.X - from.X;
  const int dy = to.Y - from.Y;
  const int sx = dx < 0 ? -1 : 1;
  const int sy = dy < 0 ? -1 : 1;
  const int ax = std::abs(2 * dx);
  const int ay = std::abs(2 * dy);
  const int count = std::min(limit, std::max(ax, ay) / 2 + 1);
  if (count <= 0 || !visit(x, y)) return;
  if (ay <= ax) {
    int e = 2 * ay - ax;
    for (int i = 1; i < count; ++i) {
      if (e >= 0) {
        y += sy;
        e -= ax;
      }
      x += sx;
      e += ay;
      if (!visit(x, y)) return;
    }
  } else {
    int e = 2 * ax - ay;
    for (int i = 1; i < count; ++i) {
      if (e >= 0) {
        x += sx;
        e -= ay;
      }
      y += sy;
      e += ax;
      if (!visit(x, y)) return;
    }
  }
}

// Walls, thick smoke and view-blocking objects stop sight; so does the end of the map.
bool StopsSight(const TNode* node) {
  if (!node) return true;
  if (node->BlockVision || node->SmokeLevel > kSmokeSightLimit) return true;
  const TActivator* object = ObjectOn(*node);
  return object && object->fBlockView;
}

TPos At(int x, int y) { return TPos{static_cast<int16_t>(x), static_cast<int16_t>(y), 0}; }

// Appends to `out` the tiles of the line from `from` towards `to`, at most maxLen of them, stopping before the
// first tile that stops sight.
template <class Stops>
void AppendSightLine(TPath& out, TPos from, TPos to, int maxLen, Stops stops) {
  WalkLine(from, to, maxLen, [&](int x, int y) {
    if (stops(x, y)) return false;
    out.push_back(At(x, y));
    return true;
  });
}

}  // namespace

TPath GetLinePath(TPos from, TPos to) {
  TPath line;
  line.reserve(static_cast<size_t>(std::max(std::abs(to.X - from.X), std::abs(to.Y - from.Y))) + 1);
  WalkLine(from, to, std::numeric_limits<int>::max(), [&line](int x, int y) {
    line.push_back(At(x, y));
    return true;
  });
  return line;
}

TPath TCreature::GetSightLine(TPos pos, int maxLen) const {
  TPath line;
  if (!CurrentMap || maxLen <= 0) return line;
  const TMap& map = *CurrentMap;
  AppendSightLine(line, Position, pos, maxLen, [&map](int x, int y) { return StopsSight(map.NodeAt(x, y)); });
  return line;
}

bool TCreature::IsVisible(const pCreature& tg) const {
  const TCitizen* target = Deref(tg);
  return target && target->CurrentMap == CurrentMap && IsVisible(target->Position);
}

bool TCreature::IsVisible(TPos pos) const {
  if (!CurrentMap || !CurrentMap->OnMap(pos.X, pos.Y)) return false;
  const int v = GetViewDistance();
  const int dx = std::abs(Position.X - pos.X);
  const int dy = std::abs(Position.Y - pos.Y);
  if (dx > v || dy > v) return false;
  const int entries = std::max(dx, dy) + 1;
  if (entries > v) return false;
  // The target's own tile never hides it; every tile before it may.
  const TMap& map = *CurrentMap;
  bool blocked = false;
  WalkLine(Position, pos, entries - 1, [&](int x, int y) {
    blocked = StopsSight(map.NodeAt(x, y));
    return !blocked;
  });
  return !blocked;
}

TPath TCreature::GetFoV() const {
  TPath fov;
  if (!CurrentMap) return fov;
  const TMap& map = *CurrentMap;
  const int v = GetViewDistance();
  // Every line starts on the creature's own tile: when that stops sight (or lies off the map), all are empty.
  if (v <= 0 || StopsSight(map.NodeAt(Position.X, Position.Y))) return fov;
  const int x0 = std::max(0, Position.X - v);
  const int x1 = std::min(Position.X + v, map.MaxX - 1);
  const int y0 = std::max(0, Position.Y - v);
  const int y1 = std::min(Position.Y + v, map.MaxY - 1);
  const int width = x1 - x0 + 1;
  const int height = y1 - y0 + 1;

  // Lines cross the tiles near the creature many times: each tile of the view square is read from the map
  // once per call, into a mark of this call only, so what changed since the last call is seen.
  static thread_local std::vector<uint8_t> stops;
  constexpr uint8_t kUnknown = 0;
  constexpr uint8_t kClear = 1;
  constexpr uint8_t kStops = 2;
  stops.assign(static_cast<size_t>(width) * static_cast<size_t>(height), kUnknown);
  const auto stopsAt = [&](int x, int y) {
    uint8_t& mark = stops[static_cast<size_t>(x - x0) * static_cast<size_t>(height) + static_cast<size_t>(y - y0)];
    if (mark == kUnknown) mark = StopsSight(map.NodeAt(x, y)) ? kStops : kClear;
    return mark == kStops;
  };

  // One reserved result: a line holds at most v tiles and no more than the square is long.
  const size_t lines = 2 * static_cast<size_t>(width) + 2 * static_cast<size_t>(height);
  fov.reserve(lines * static_cast<size_t>(std::min(v, std::max(width, height))));
  for (int y = y0; y <= y1; ++y) {
    AppendSightLine(fov, Position, At(x0, y), v, stopsAt);
    AppendSightLine(fov, Position, At(x1, y), v, stopsAt);
  }
  for (int x = x0; x <= x1; ++x) {
    AppendSightLine(fov, Position, At(x, y0), v, stopsAt);
    AppendSightLine(fov, Position, At(x, y1), v, stopsAt);
  }
  return fov;
}
