// Creatures and citizens: construction, zone and tile queries, distances, liveness, the citizen's debug line.
#include "base/Rounding.h"
#include "world/citizens/Citizen.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "base/Log.h"
#include "content/DisplayTexts.h"
#include "world/objects/Activator.h"
#include "world/objects/Doors.h"
#include "world/Map.h"
#include "world/creatures/PathFinding.h"
#include "world/World.h"

TCreature::TCreature() {
  Name = "Random Creature";
  BodyParts.Include(bpBody);
  BodyParts.Include(bpHead);
  BodyParts.Include(bpArm);
  BodyParts.Include(bpLeg);
}

TCitizen* TCreature::Self() const {
  TCitizen* citizen = Deref(MySelf);
  // The cell may be empty or hold another citizen, so its content counts only when its creature
  // part is this very object. A creature outside any citizen gets nil here, and DebugLine then
  // falls back to the world.
  return citizen && static_cast<const TCreature*>(citizen) == this ? citizen : nullptr;
}

// CurrentMap is tested for nil first, since a creature without a map would otherwise match a world
// that views none.
bool TCreature::OnViewedMap() const { return World && CurrentMap && CurrentMap == World->CurrentMap; }

void TCreature::DebugLine(const std::string& st) const {
  if (const TCitizen* citizen = Self())
    citizen->DebugMsg(st);
  else if (World)
    World->DebugMsg(st);
}

bool TCreature::IsInZone(pZone zone) const {
  // Holds sees only coordinates, and zones of different maps can cover the same ones, so the map
  // is compared as well.
  return zone && zone->Holds(Position.X, Position.Y) && CurrentMap == zone->CurrentMap;
}

bool TCreature::IsPosInZone(pZone zone, TPos pos) const { return zone && zone->Holds(pos.X, pos.Y); }

pZone TCreature::GetZoneAt(TPos pos) const {
  if (!CurrentMap) return nullptr;
  // Where zones overlap, their order in the map's list decides.
  for (const pZone& zone : CurrentMap->Zones)
    if (zone && zone->Holds(pos.X, pos.Y)) return zone;
  return nullptr;
}

bool TCreature::PathContains(const TPath& path, TPos pos) const {
  return std::any_of(path.begin(), path.end(), [pos](const TPos& p) { return p.X == pos.X && p.Y == pos.Y; });
}

bool TCreature::IsWalkable(TPos pos) const {
  const TNode* node = CurrentMap ? CurrentMap->NodeAt(pos.X, pos.Y) : nullptr;
  if (!node || node->BlockPath) return false;
  const TActivator* object = ObjectOn(*node);
  // A door passes even while it blocks, whereas AdjacentNodes leaves a blocking door out; the two
  // answers can differ for the same tile.
  return !object || !object->fBlock || AsDoor(object);
}

pActivator FindActivatorAt(TPos pos, pMap map) {
  if (!map) return nullptr;
  for (const pActivator& cell : map->Activators) {
    // Cells whose object is gone are skipped. The cell itself is returned, not the object, so the
    // caller can check it again later.
    const TActivator* object = Deref(cell);
    if (object && object->Position.X == pos.X && object->Position.Y == pos.Y) return cell;
  }
  return nullptr;
}

TPath TCreature::AdjacentNodes(TPos pos, pMap map) const {
  TPath result;
  if (!map) return result;
  for (int x = pos.X - 1; x <= pos.X + 1; ++x) {
    for (int y = pos.Y - 1; y <= pos.Y + 1; ++y) {
      if (x == pos.X && y == pos.Y) continue;
      const TNode* node = map->NodeAt(x, y);
      // At the map's edge some neighbours have no node, so fewer than eight tiles may come back.
      if (!node || node->BlockPath) continue;
      const TActivator* object = ObjectOn(*node);
      if (object && object->fBlock) continue;
      result.push_back(TPos{static_cast<int16_t>(x), static_cast<int16_t>(y), TileCost(*node)});
    }
  }
  return result;
}

uint8_t TCreature::GetViewDistance() const {
  // The sum is taken in 64 bits so it cannot wrap before it is clamped: a base of 10 with a
  // modifier of -15 gives -5, which becomes 0.
  const int64_t sum = int64_t{fViewDistance} + Modifiers.Total.ViewModifier;
  return SaturateCast<uint8_t>(sum);
}

namespace {

// From a creature on `own` at `from` to something on `other` at `to`: tiles on one map, else the sector
// distance in tiles of the asking creature's map.
int DistanceAcrossMaps(const TMap* own, TPos from, const TMap* other, TPos to) {
  // Two nil maps also count as the same map, so the 100 below is returned only when exactly one of
  // them is nil.
  if (own == other) return Chebyshev(from, to);
  if (!own || !other) return 100;
  const int dx = std::abs(own->PosX - other->PosX);
  const int dy = std::abs(own->PosY - other->PosY);
  // The larger sector difference decides, and positions inside the maps play no part. From sector
  // (3, 3) to (5, 4) dx is 2 and dy is 1, so on a map with MaxX 50 the result is 100. A tie uses
  // MaxY.
  return dx <= dy ? dy * own->MaxY : dx * own->MaxX;
}

}  // namespace

int TCreature::GetDistanceTo(TPos pos) const { return Chebyshev(Position, pos); }

int TCreature::GetDistanceTo(const pCreature& target) const {
  const TCitizen* other = Deref(target);
  if (!other) return 100;
  return DistanceAcrossMaps(CurrentMap, Position, other->CurrentMap, other->Position);
}

int TCreature::GetDistanceTo(pZone Zone) const {
  if (!Zone) return 100;
  // Pos1 is taken as the corner with the lower coordinates, and halves round down: corners (4, 4)
  // and (9, 8) give the centre (6, 6).
  const int cx = Zone->Pos1.X + std::abs(Zone->Pos2.X - Zone->Pos1.X) / 2;
  const int cy = Zone->Pos1.Y + std::abs(Zone->Pos2.Y - Zone->Pos1.Y) / 2;
  return Chebyshev(Position.X - cx, Position.Y - cy);
}

int TCreature::GetDistanceTo(pMap Map) const {
  if (!Map || !CurrentMap) return 100;
  // From sector (2, 5) to (4, 4) the differences are 2 and -1, which makes 2 sectors, or 3 when
  // the target map has a BuildingOwner.
  const int sectors = Chebyshev(CurrentMap->PosX - Map->PosX, CurrentMap->PosY - Map->PosY);
  return Map->BuildingOwner ? sectors + 1 : sectors;
}

int TCreature::GetDistanceTo(const pActivator& target) const {
  const TActivator* object = Deref(target);
  if (!object) return 100;
  return DistanceAcrossMaps(CurrentMap, Position, object->CurrentMap, object->Position);
}

bool IsCreatureAlive(const pCreature& creature) {
  const TCitizen* citizen = Deref(creature);
  if (!citizen) return false;
  // Only the body decides here and fAlive is not consulted. A citizen without a body counts as
  // alive.
  return !(citizen->MyBody && citizen->MyBody->IsDead());
}
