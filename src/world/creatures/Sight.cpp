// Sight: lines between tiles, what a creature sees along them, visibility tests and the field of view.
#include "world/creatures/Sight.h"

#include <algorithm>
#include <cstdlib>

#include "world/objects/Activator.h"
#include "world/citizens/Citizen.h"
#include "world/Map.h"
#include "world/creatures/PathFinding.h"

namespace {

// Smoke thicker than this hides what lies behind it.
constexpr int kSmokeSightLimit = 120;

// Calls visit(x, y) for each tile of the line in order until it returns false.
template <class Visit>
void WalkLine(TPos from, TPos to, Visit visit) {
  int x = from.X;
  int y = from.Y;
  const int dx = to.X - from.X;
  const int dy = to.Y - from.Y;
  const int sx = dx < 0 ? -1 : 1;
  const int sy = dy < 0 ? -1 : 1;
  const int ax = std::abs(2 * dx);
  const int ay = std::abs(2 * dy);
  if (!visit(x, y)) return;
  if (ay <= ax) {
    int e = 2 * ay - ax;
    while (x != to.X) {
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
    while (y != to.Y) {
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
bool StopsSight(const TMap& map, int x, int y) {
  const TNode* node = map.NodeAt(x, y);
  if (!node) return true;
  if (node->BlockVision || node->SmokeLevel > kSmokeSightLimit) return true;
  const TActivator* object = ObjectOn(*node);
  return object && object->fBlockView;
}

TPos At(int x, int y) { return TPos{static_cast<int16_t>(x), static_cast<int16_t>(y), 0}; }

}  // namespace

TPath GetLinePath(TPos from, TPos to) {
  TPath line;
  line.reserve(static_cast<size_t>(std::max(std::abs(to.X - from.X), std::abs(to.Y - from.Y))) + 1);
  WalkLine(from, to, [&line](int x, int y) {
    line.push_back(At(x, y));
    return true;
  });
  return line;
}

TPath TCreature::GetSightLine(TPos pos, int maxLen) const {
  TPath line;
  if (!CurrentMap || maxLen <= 0) return line;
  const TMap& map = *CurrentMap;
  WalkLine(Position, pos, [&](int x, int y) {
    if (static_cast<int>(line.size()) >= maxLen || StopsSight(map, x, y)) return false;
    line.push_back(At(x, y));
    return true;
  });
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
  int seen = 0;
  bool blocked = false;
  WalkLine(Position, pos, [&](int x, int y) {
    if (++seen == entries) return false;
    blocked = StopsSight(map, x, y);
    return !blocked;
  });
  return !blocked;
}

TPath TCreature::GetFoV() const {
  TPath fov;
  if (!CurrentMap) return fov;
  const int v = GetViewDistance();
  const int x0 = std::max(0, Position.X - v);
  const int x1 = std::min(Position.X + v, CurrentMap->MaxX - 1);
  const int y0 = std::max(0, Position.Y - v);
  const int y1 = std::min(Position.Y + v, CurrentMap->MaxY - 1);
  const auto append = [&](int x, int y) {
    const TPath line = GetSightLine(At(x, y), v);
    fov.insert(fov.end(), line.begin(), line.end());
  };
  for (int y = y0; y <= y1; ++y) {
    append(x0, y);
    append(x1, y);
  }
  for (int x = x0; x <= x1; ++x) {
    append(x, y0);
    append(x, y1);
  }
  return fov;
}
