// World queries and the object registry: free tiles, zone tiles, maps by distance, creatures, objects, sight lists.
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

#include "base/Random.h"
#include "content/DisplayTexts.h"
#include "content/WorldRecords.h"
#include "world/objects/Activator.h"
#include "world/Building.h"
#include "world/citizens/Citizen.h"
#include "world/objects/Doors.h"
#include "world/creatures/PathFinding.h"
#include "world/World.h"

namespace {

// Valid tiles start at 0, so a caller can recognise a failed search by the negative coordinates.
constexpr TPos kNoPos{-1, -1, 0};
constexpr int kRandomPosTries = 500;

// Coordinates and cost are narrowed to 16 bits, so they must fit that range.
TPos At(int x, int y, int cost = 0) {
  return TPos{static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(cost)};
}

// Any object makes a tile unfree, even one that can be walked through; HoldsBlockingObject is the
// looser test.
bool IsFree(const TNode& node) { return !node.BlockPath && !ObjectOn(node); }

bool HoldsBlockingObject(const TNode& node) {
  const TActivator* object = ObjectOn(node);
  return object && object->fBlock;
}

int WeightOf(const TNode& node) { return node.Data ? node.Data->Weight : 0; }


TPos PickFrom(const TPath& candidates) {
  // Returning before the draw matters: an empty list must not use up a random number, or
  // everything drawn afterwards would shift. The draw is an index, so the order of the candidates
  // also decides which tile comes out.
  if (candidates.empty()) return kNoPos;
  const int32_t pick = Random(static_cast<int32_t>(candidates.size()));
  return candidates[static_cast<size_t>(pick)];
}

// Free tiles of the rectangle, x outer, y inner, cost 0; tiles off the map are left out.
TPath FreeTiles(const TMap& map, int x0, int x1, int y0, int y1) {
  // Both bounds are inclusive, and a rectangle whose end lies before its start gives an empty
  // list.
  TPath tiles;
  for (int x = x0; x <= x1; ++x)
    for (int y = y0; y <= y1; ++y)
      if (const TNode* node = map.NodeAt(x, y); node && IsFree(*node)) tiles.push_back(At(x, y));
  return tiles;
}

}  // namespace

TPos TWorld::GetRandomPos(pMap dmap) {
  if (!dmap) return kNoPos;
  return PickFrom(FreeTiles(*dmap, 0, dmap->MaxX - 1, 0, dmap->MaxY - 1));
}

TPos TWorld::GetRandomPos(pZone dzone) {
  if (!dzone || !dzone->CurrentMap) return kNoPos;
  // Leaving out the edges turns a zone from x 4 to 8 into 5 to 7. A zone from 4 to 5 becomes 5 to
  // 4, which holds no tile, so the answer is kNoPos.
  return PickFrom(
      FreeTiles(*dzone->CurrentMap, dzone->Pos1.X + 1, dzone->Pos2.X - 1, dzone->Pos1.Y + 1, dzone->Pos2.Y - 1));
}

TPos TWorld::GetRandomPosRND(pMap dmap) {
  if (!dmap) return kNoPos;
  // Each try costs two draws whether or not its tile is accepted, so changing a condition below
  // changes the later random sequence too.
  for (int attempt = 0; attempt < kRandomPosTries; ++attempt) {
    // On a map narrower than 3 tiles the bound is negative and the draw can be any value: kept wide.
    const int64_t x = int64_t{Random(dmap->MaxX - 2)} + 1;
    // On a map 50 tiles high, Random(48) gives 0 to 47 and y runs from 1 to 48, which skips both
    // border rows.
    const int64_t y = int64_t{Random(dmap->MaxY - 2)} + 1;
    // Compared in 64 bits before the casts, since a huge draw plus one may not fit an int.
    // Negative values are left to NodeAt.
    if (x >= dmap->MaxX || y >= dmap->MaxY) continue;
    const TNode* node = dmap->NodeAt(static_cast<int>(x), static_cast<int>(y));
    if (node && node->Data && IsFree(*node) && !node->Data->Indoor)
      return At(static_cast<int>(x), static_cast<int>(y), TileCost(*node));
  }
  // The fallback drops the extra conditions: its tile may be indoors or on the border, and its
  // cost is 0.
  return GetRandomPos(dmap);
}

void TWorld::AddEffect(int32_t id, TPos pos, pMap Map) {
  if (!Map) return;
  // A position off the map is ignored, and the id is stored in 16 bits.
  if (TNode* node = Map->NodeAt(pos.X, pos.Y)) node->Effect = static_cast<int16_t>(id);
}

TPath TWorld::ZoneToPathDeco(pMap dmap, pZone Zone, bool Indoor) const {
  TPath tiles;
  if (!dmap || !Zone) return tiles;
  // A zone from (4,4) to (8,6) has x 4 to 7 and y 4 to 5 tested, eight tiles in all. NodeAt can be
  // dereferenced for the weight because IsDecoSpot has already refused tiles without a node.
  for (int x = Zone->Pos1.X; x <= Zone->Pos2.X - 1; ++x)
    for (int y = Zone->Pos1.Y; y <= Zone->Pos2.Y - 1; ++y)
      if (IsDecoSpot(*dmap, x, y, Indoor)) tiles.push_back(At(x, y, WeightOf(*dmap->NodeAt(x, y))));
  return tiles;
}

bool TWorld::IsDecoSpot(const TMap& dmap, int x, int y, bool Indoor) const {
  const TNode* node = dmap.NodeAt(x, y);
  if (!node || !node->Data || node->Data->Block) return false;
  if (Indoor && !node->Data->Indoor) return false;
  for (int nx = x - 1; nx <= x + 1; ++nx) {
    for (int ny = y - 1; ny <= y + 1; ++ny) {
      // An object on the tile itself is not considered here; BuildActivator is what refuses an
      // occupied tile.
      if (nx == x && ny == y) continue;
      const TNode* next = dmap.NodeAt(nx, ny);
      // A neighbour off the map counts as empty, so a tile at the map's edge can still pass.
      const TActivator* object = next ? ObjectOn(*next) : nullptr;
      if (!object) continue;
      const bool orthogonal = nx == x || ny == y;
      // A door at (5,5) rules out (4,5), (6,5), (5,4) and (5,6), keeping its approaches open. The
      // diagonal (4,4) is lost only if the door's fBlock is set at that moment.
      if (object->fBlock || (orthogonal && AsDoor(object))) return false;
    }
  }
  return true;
}

TPath TWorld::ZoneToPathWalkable(pMap dmap, pZone Zone, bool Indoor) const {
  TPath tiles;
  if (!dmap || !Zone) return tiles;
  for (int x = Zone->Pos1.X; x <= Zone->Pos2.X; ++x) {
    for (int y = Zone->Pos1.Y; y <= Zone->Pos2.Y; ++y) {
      const TNode* node = dmap->NodeAt(x, y);
      // Tiles with a non-blocking object stay in the list, unlike in GetRandomPos, which wants
      // them empty.
      if (!node || node->BlockPath || HoldsBlockingObject(*node)) continue;
      if (Indoor && !IsIndoorTile(*node)) continue;
      tiles.push_back(At(x, y, TileCost(*node)));
    }
  }
  return tiles;
}

TMapPath TWorld::GetMapsAccordingToDistance(pMap center, int range) const {
  TMapPath maps;
  if (!center) return maps;
  for (int x = 0; x < Settings.CityWidth; ++x) {
    for (int y = 0; y < Settings.CityHeight; ++y) {
      TMap* sector = SectorMap(x, y);
      if (!sector || sector->Ring == crSpecial) continue;
      // Distance is the larger of the two axis differences, so diagonals count as one step. From
      // (3,3) with range 2, sector (5,4) matches and (4,4) does not; range 0 leaves only the
      // centre's own sector.
      if (std::max(std::abs(y - center->PosY), std::abs(x - center->PosX)) != range) continue;
      ForEachUpperFloor(*sector, [&maps](TMap& floor) { maps.push_back(&floor); });
      maps.push_back(sector);
    }
  }
  return maps;
}

bool TWorld::KillNPC(const pCreature& npc) {
  if (!npc) return false;
  const auto found = std::find(People.begin(), People.end(), npc);
  if (found == People.end()) return false;
  // Held here: the argument may be the very entry that is overwritten below.
  const pCreature cell = npc;
  // The creature is freed while its cell lives on, so other holders of the cell find it empty
  // through Deref.
  cell->Free();
  *found = People.back();
  // Filling the gap with the last entry avoids shifting the list but changes its order. A loop
  // over People by index must look at the same index again after a removal.
  People.pop_back();
  return true;
}

pCreature TWorld::BuildNPC(pWorld World, int gfx, TPos pos, pMap dmap) {
  const pCreature cell = std::make_shared<TCell<TCitizen>>();
  // The cell joins People before its citizen exists, so this entry is still empty while the
  // constructor runs.
  People.push_back(cell);
  cell->Set(std::make_unique<TCitizen>(World));
  TCitizen& c = *cell->Get();
  c.Position = pos;
  c.LastPosition = pos;
  c.SpriteID = static_cast<int16_t>(gfx);
  c.CurrentMap = dmap;
  c.LastMap = dmap;
  // Only the low 16 bits are kept: a counter of 65536 gives ID 0 again.
  c.UniqueID = static_cast<uint16_t>(CurrentUID);
  c.fSavedJob = jtUnemployed;
  ++CurrentUID;

  // The name depends on fSex, so it has to come after the constructor; moving it would also
  // reorder the random draws.
  c.Name = DrawCitizenName(DB.get(), c.fSex);

  c.Job = jtUnemployed;
  c.MySelf = cell;
  c.Modifiers.MySelf = cell;
  c.FactionID = "civilian";
  return cell;
}

TCreatureList TWorld::GetVisibleNPCList(const pCreature& npc) const {
  TCreatureList seen;
  const TCitizen* self = Deref(npc);
  if (!self || !self->CurrentMap) return seen;
  for (const pCreature& other : self->CurrentMap->NPCList) {
    // Empty and dead entries are dropped before IsVisible is asked about them.
    if (other == npc || !IsCreatureAlive(other)) continue;
    if (self->IsVisible(other)) seen.push_back(other);
  }
  return seen;
}

pActivator TWorld::BuildActivator(TActivatorType kind, TPos pos, pMap dmap) {
  ++FurniCount;
  if (!dmap) return nullptr;
  TNode* node = dmap->NodeAt(pos.X, pos.Y);
  // The tile's link says whether an object stands there, without a scan of the map's list.
  if (node && ObjectOn(*node)) {
    // Only a stair that cannot be placed is logged; other kinds fail silently and the caller sees
    // nil.
    if (kind == atStair) {
      DebugOut->AddLine("- Error Creating activator: " + ActivatorTypeToString(kind));
      DebugOut->Repaint();
    }
    return nullptr;
  }
  // The missing node is refused here because the tile is written through this pointer at the end.
  if (kind == atDummy || kind == atSpawnPoint || !node) return nullptr;

  std::unique_ptr<TActivator> object;
  TDatabase* db = DB.get();
  switch (kind) {
    case atDoor:
      object = std::make_unique<TDoor>(db);
      break;
    case atContainer:
      object = std::make_unique<TContainer>(db);
      break;
    case atStair:
      // The stair starts without a target, just as the shop below starts as shNone and the item
      // drop with an empty slot; nothing later in this method fills them in.
      object = std::make_unique<TStair>(nullptr, pos);
      break;
    case atClutter:
      object = std::make_unique<TClutter>("Clutter", 4);
      break;
    case atItem:
      object = std::make_unique<TItemDrop>(TInventorySlot{});
      break;
    case atShop:
      object = std::make_unique<TShop>(db, shNone);
      break;
    case atWorkItem:
      object = std::make_unique<TWorkItem>(db);
      break;
    case atSleep:
      object = std::make_unique<TBed>();
      break;
    case atFoodDistro:
      object = std::make_unique<TFoodDistro>();
      break;
    default:
      // A kind without a name builds nothing.
      return nullptr;
  }

  const pActivator cell = NewCell<TActivator>(std::move(object));
  // The map's list and the tile's link must both receive the cell: GetGlobalActivatorListFast
  // reads the first, GetGlobalActivatorListComplete the second.
  dmap->Activators.Add(cell);
  TActivator& a = *cell->Get();
  a.CurrentMap = dmap;
  a.Position = pos;
  a.MySelf = cell;
  a.UniqueID = static_cast<uint16_t>(CurrentUID);
  ++CurrentUID;
  a.fDestroyed = false;
  a.fDestructible = false;
  a.MaxHealth = 100;
  a.Health = 100;
  // From here on IsFree rejects the tile and another BuildActivator on it returns nil.
  node->Activator = cell;
  return cell;
}

TActivatorList TWorld::GetGlobalActivatorListComplete() const {
  TActivatorList list;
  // Within a map the objects come out in tile order, x outer and y inner, and one that no tile
  // links to is left out.
  const auto readTiles = [&list](const TMap& map) {
    for (int x = 0; x < map.MaxX; ++x)
      for (int y = 0; y < map.MaxY; ++y)
        if (const TNode* node = map.NodeAt(x, y); node && node->Activator) list.push_back(node->Activator);
  };
  for (int x = 0; x < Settings.CityWidth; ++x) {
    for (int y = 0; y < Settings.CityHeight; ++y) {
      const TMap* sector = SectorMap(x, y);
      if (!sector) continue;
      readTiles(*sector);
      ForEachUpperFloor(*sector, readTiles);
    }
  }
  return list;
}
