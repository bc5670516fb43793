// Dungeons: the rebuild of every building that has a dungeon definition, its enemies, loot and locks.
#include "citygen/Dungeons.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/Random.h"
#include "base/Rounding.h"
#include "content/Database.h"
#include "world/World.h"
#include "world/citizens/Citizen.h"
#include "world/objects/Activator.h"

namespace {

// Min + 1 .. Max, one draw; a Max below Min counts as Min.
int64_t DrawCount(const TDungeonItem& row) {
  // The subtraction runs in 64 bits so that extreme bounds cannot overflow, and the span is cut
  // back to 32 bits for the draw. Min 2 and Max 5 give span 3, a draw of 0 to 2, and so a count of
  // 3 to 5.
  const int64_t span = std::max<int64_t>(int64_t{row.Max} - row.Min, 0);
  const int32_t extra = Random(SaturateCast<int32_t>(span));
  return int64_t{row.Min} + extra + 1;
}

std::vector<TContainer*> Containers(const TActivatorList& objects) {
  std::vector<TContainer*> found;
  for (const pActivator& cell : objects)
    if (auto* c = dynamic_cast<TContainer*>(Deref(cell))) found.push_back(c);
  return found;
}

// The people of the world standing on, living on or heading for an upper floor of the old building.
struct TFloorHolders {
  std::vector<TCitizen*> standing;
  std::vector<pMap*> maps;    // other fields naming a floor map
  std::vector<pZone*> zones;  // home and work zones on a floor
  std::vector<TCitizen*> travelling;  // map paths through a floor
};

// Compares map handles only and never looks inside a map.
bool Contains(const std::vector<pMap>& maps, pMap map) {
  return std::find(maps.begin(), maps.end(), map) != maps.end();
}

// Must run while the old building still has its floors, since it recognises them by the handles
// that LevelMap and LevelZone return. The result points at the citizens' own fields, so the caller
// can overwrite them once the dungeon exists; the listed citizens have to stay alive until then.
TFloorHolders FindFloorHolders(const TCreatureList& people, const TBuilding& old) {
  std::vector<pMap> floors;
  std::vector<pZone> zones;
  for (int k = 0; k < old.Levels; ++k) {
    if (const pMap floor = old.LevelMap(k)) floors.push_back(floor);
    if (const pZone zone = old.LevelZone(k)) zones.push_back(zone);
  }
  TFloorHolders found;
  if (floors.empty()) return found;
  // A nil zone never counts as being on a floor, so citizens without a home or work zone are left
  // out.
  const auto onFloor = [&zones](const pZone& zone) {
    return zone && std::find(zones.begin(), zones.end(), zone) != zones.end();
  };
  for (const pCreature& person : people) {
    TCitizen* c = Deref(person);
    if (!c) continue;
    if (Contains(floors, c->CurrentMap)) found.standing.push_back(c);
    // One citizen can add several entries here, one for each field that names a floor, and may
    // also be listed as standing or travelling.
    for (pMap* field : {&c->HomeMap, &c->LastMap, &c->SubMapDest})
      if (Contains(floors, *field)) found.maps.push_back(field);
    for (pZone* field : {&c->HomeZone, &c->WorkZone})
      if (onFloor(*field)) found.zones.push_back(field);
    if (std::any_of(c->SavedMapPath.begin(), c->SavedMapPath.end(), [&floors](pMap m) { return Contains(floors, m); }))
      found.travelling.push_back(c);
  }
  return found;
}

// The walkable cell of the zone nearest to the wanted one (the first of the scan among equals); the wanted
// cell itself when the zone has none.
TPos NearestWalkable(const TWorld& world, pMap map, pZone zone, TPos wanted) {
  TPos best = wanted;
  int bestDistance = -1;
  for (const TPos& p : world.ZoneToPathWalkable(map, zone, true)) {
    // The larger of the two axis distances, so a diagonal step costs the same as a straight one:
    // from (5, 5) the cell (7, 6) is 2 away.
    const int distance = std::max(std::abs(p.X - wanted.X), std::abs(p.Y - wanted.Y));
    // The strict comparison keeps the earlier cell on a tie, and the negative start value lets the
    // first cell in.
    if (bestDistance < 0 || distance < bestDistance) {
      best = TPos{p.X, p.Y, 0};
      bestDistance = distance;
    }
  }
  return best;
}

}  // namespace

// A level outside 0 to 6 falls back to 50, the same base as level 3.
int DungeonLockBase(int lockLevel) {
  static constexpr std::array<int, 7> kBase{0, 15, 30, 50, 70, 85, 100};
  return lockLevel >= 0 && lockLevel < static_cast<int>(kBase.size()) ? kBase[static_cast<size_t>(lockLevel)] : 50;
}

TDungeon::TDungeon(pWorld world) : TBuilding(world) { IsDungeon = true; }

// Rows are appended to LootList and EnemyList without clearing them, so this is meant to run once
// per dungeon. Without a definition or a database nothing changes. The building definition is
// taken last, by the ID the dungeon names.
void TDungeon::LoadData(const TDungeonDef* def) {
  if (!def || !MyDB) return;
  DungeonData = def;
  for (const TDungeonEntry& entry : def->LootTable) {
    // The first entry with the empty ID ends the table; entries after it are not read. The enemy
    // table below follows the same rule.
    if (entry.ID == kNone) break;
    TDungeonItem row;
    row.cat = entry.Kind;
    switch (entry.Kind) {
      case itWeapon: row.ItemPtr = FindWeapon(*MyDB, entry.ID.str()); break;
      case itArmor: row.ItemPtr = FindArmor(*MyDB, entry.ID.str()); break;
      case itMiscItem: row.ItemPtr = FindMiscItem(*MyDB, entry.ID.str()); break;
      // A row of another kind keeps a nil ItemPtr but still enters the list, so it takes part in
      // the draws of PlaceLoot.
      default: break;
    }
    row.Min = entry.Min;
    row.Max = entry.Max;
    row.Level = entry.Level;
    LootList.push_back(row);
  }
  for (const TDungeonEntry& entry : def->EnemyTable) {
    if (entry.ID == kNone) break;
    TDungeonItem row;
    row.NpcPtr = FindNpcDef(*MyDB, entry.ID.str());
    row.Min = entry.Min;
    row.Max = entry.Max;
    row.Level = entry.Level;
    EnemyList.push_back(row);
  }
  TBuilding::LoadData(FindBuildingDef(*MyDB, def->BuildingID.str()));
}

void TDungeon::ConstructBuilding(TBuildingLook cat) {
  TBuilding::ConstructBuilding(cat);
  // Data is the building definition; without it there is nothing to populate. The three steps
  // share the random stream, so changing their order changes the generated dungeon.
  if (!Data) return;
  SpawnEnemies();
  PlaceLoot();
  SetLockLevels();
}

bool TDungeon::LevelOf(const TDungeonItem& row, const char* what, pMap& map, pZone& zone) const {
  // Levels counts the upper floors and row level 0 is the ground, so Levels itself is still valid:
  // with 2 upper floors, rows 0, 1 and 2 pass. Level 2 then becomes index 1 for MapOf and ZoneOf,
  // and level 0 becomes -1.
  if (row.Level < 0 || row.Level > Levels) {
    WorldPtr->DebugMsg(std::string("- Dungeon ").append(what).append(" of level ").append(std::to_string(row.Level))
                           .append(" beyond the top floor: skipped"));
    return false;
  }
  map = MapOf(row.Level - 1);
  zone = ZoneOf(row.Level - 1);
  return map != nullptr;
}

void TDungeon::SpawnEnemies() {
  for (const TDungeonItem& row : EnemyList) {
    pMap map = nullptr;
    pZone zone = nullptr;
    if (!LevelOf(row, "enemy", map, zone)) continue;
    const int64_t count = DrawCount(row);
    for (int64_t k = 0; k < count; ++k) {
      // Each enemy draws its position first and its sprite second.
      const TPos pos = WorldPtr->GetRandomPosRND(map);
      const int32_t sprite = Random(12);
      const pCreature enemy = WorldPtr->BuildNPC(WorldPtr, sprite, pos, map);
      PeopleClaim(enemy);
      TCitizen& c = *enemy->Get();
      // Home is the level the enemy was placed on, not the ground floor, and it is set before the
      // definition is applied.
      c.HomeBuilding = MySelf;
      c.HomeMap = map;
      c.HomeZone = zone;
      c.ApplyDefinition(row.NpcPtr);
    }
  }
}

void TDungeon::PlaceLoot() {
  const std::vector<TContainer*> containers = Containers(GetActivatorList(atContainer));
  // Without generic loot, whatever the furnishing put into the containers is removed before the
  // dungeon's own rows are added; with it, both are kept.
  if (!DungeonData->GenericLoot)
    for (TContainer* c : containers)
      if (c->ItemList) c->ItemList->ClearAllSlots();
  for (const TDungeonItem& row : LootList) {
    pMap map = nullptr;
    pZone zone = nullptr;
    if (!LevelOf(row, "loot", map, zone)) continue;
    std::vector<TContainer*> candidates;
    // Loot stays on its row's level: only containers standing on that level's map can receive it.
    for (TContainer* c : containers)
      if (c->CurrentMap == map) candidates.push_back(c);
    const int64_t count = DrawCount(row);
    for (int64_t k = 0; k < count; ++k) {
      // Each single item picks its own container, so one row's loot can spread over several, and
      // the same container can be picked again.
      const int32_t pick = Random(static_cast<int32_t>(candidates.size()));
      // A level without containers still draws; its loot has nowhere to go.
      if (candidates.empty()) continue;
      TContainer& c = *candidates[static_cast<size_t>(pick)];
      if (c.ItemList) (void)c.ItemList->AddItem(row.cat, row.ItemPtr, 1);  // a nil definition is refused
    }
  }
}

void TDungeon::SetLockLevels() {
  const int base = DungeonLockBase(DungeonData->LockLevel);
  // A tenth of the base. Level 3 gives base 50 and spread 5, so up and down are each 0 to 4 and
  // the strength lies between 46 and 54, most often near 50.
  const auto spread = static_cast<int32_t>(RoundFraction(base, 10));
  for (TContainer* c : Containers(GetActivatorList(atContainer))) {
    const int32_t up = Random(spread);
    const int32_t down = Random(spread);
    // Keeps bases near the top, such as 100, from exceeding the scale, and makes the later
    // narrowing to uint8_t lossless.
    const int v = std::clamp(base + up - down, 0, 100);
    c->LockStrength = static_cast<uint8_t>(v);
    c->Security = 0;
    // Strength 0 leaves the lock flag as it was; this code only ever sets it.
    if (v > 0) c->fLocked = true;
  }
}

void TWorld::DefineDungeons() {
  for (const PBuildingAncestor& cell : GetAllBuildings()) {
    const auto* old = dynamic_cast<const TBuilding*>(Deref(cell));
    // Empty cells, buildings of another class and buildings without a definition are passed over.
    if (!old || !old->Data) continue;
    const TDungeonDef* dd = FindDungeonDefForBuilding(*DB, *old->Data);
    if (!dd) continue;

    // Everything needed from the old building is copied here, because the old pointer is dead once
    // the cell is freed below.
    const pMap map = old->MapPtr;
    const TRect at = old->Location;
    const TBuildingLook shape = old->Shape;
    TLocalFaction* faction = old->FactionPtr;
    // The old ground zone reads nil once released (and leaves the sector's list), so its holders and its
    // place in that list are found first; the dungeon's ground zone takes them over.
    const pZone oldZone = old->BaseZone;
    // Addresses of the fields rather than the citizens, as a person may hold the zone as home, as
    // workplace or as both.
    std::vector<pZone*> holders;
    std::optional<size_t> listed;
    if (oldZone) {
      for (const pCreature& person : People) {
        TCitizen* c = Deref(person);
        if (!c) continue;
        if (c->HomeZone == oldZone) holders.push_back(&c->HomeZone);
        if (c->WorkZone == oldZone) holders.push_back(&c->WorkZone);
      }
      if (map)
        if (const auto it = std::find(map->Zones.begin(), map->Zones.end(), oldZone); it != map->Zones.end())
          listed = static_cast<size_t>(it - map->Zones.begin());
    }

    // The old floors go with the old building: whoever stands on one moves to the dungeon's ground floor,
    // to the cell under where it stood (or the nearest walkable one), and forgets its way through them.
    const TFloorHolders onFloors = FindFloorHolders(People, *old);
    const TRect oldAt = old->Location;

    // The cell itself is kept and refilled, so handles to this building lead to the dungeon
    // afterwards. MySelf is set before Init and construction, since SpawnEnemies hands it to the
    // enemies as their home building.
    cell->Free();
    auto owned = std::make_unique<TDungeon>(this);
    TDungeon& dungeon = *owned;
    dungeon.MySelf = cell;
    cell->Set(std::move(owned));
    dungeon.Init(map, TPos{static_cast<int16_t>(at.Left), static_cast<int16_t>(at.Top), 0},
                 TPos{static_cast<int16_t>(at.Right), static_cast<int16_t>(at.Bottom), 0}, shape);
    dungeon.LoadData(dd);
    dungeon.ConstructBuilding(shape);
    dungeon.MoveOutOfTheWalls();
    // Only possible now, as the dungeon's ground zone did not exist earlier. Homes and workplaces
    // on the lost floors move to the ground zone too, and map fields naming a floor now name the
    // sector map.
    for (pZone* holder : holders) *holder = dungeon.BaseZone;
    for (pZone* holder : onFloors.zones) *holder = dungeon.BaseZone;
    for (pMap* holder : onFloors.maps) *holder = map;
    for (TCitizen* c : onFloors.travelling) c->SavedMapPath.clear();
    for (TCitizen* c : onFloors.standing) {
      // Floor maps count from 1 where the sector counts from the building's corner: with Left 10,
      // a citizen at X 3 upstairs stands over sector column 12.
      const TPos under{static_cast<int16_t>(oldAt.Left + c->Position.X - 1),
                       static_cast<int16_t>(oldAt.Top + c->Position.Y - 1), 0};
      c->CurrentMap = map;
      c->Position = NearestWalkable(*this, map, dungeon.BaseZone, under);
      // The path and the jobs were made for the floor that is gone, so both are dropped along with
      // the position.
      c->CalculatedPath.clear();
      c->Orders.ClearJobList();
      DebugMsg("- " + c->Name + " moved to the ground floor of " + dd->Name.str());
    }
    // Puts the new zone at the old one's index so that the order of the sector's zones is kept.
    // The index is capped at the present size, because the list may have become shorter since it
    // was noted.
    if (listed && map && dungeon.BaseZone) {
      const size_t place = std::min(*listed, map->Zones.size());
      map->Zones.insert(map->Zones.begin() + static_cast<std::ptrdiff_t>(place), dungeon.BaseZone);
    }
    if (faction) dungeon.FactionClaim(faction);
  }
}
