// The city checks: where the living stand, that references reach live parts of the world, counts in range.
#include "support/CityChecks.h"

#include <set>

#include "citygen/Buildings.h"
#include "world/World.h"
#include "world/citizens/Citizen.h"
#include "world/objects/Activator.h"

namespace {

std::string At(TPos p) { return std::to_string(p.X) + "," + std::to_string(p.Y); }

// Collects the world's maps on construction, then walks the world and writes each broken rule as a
// line of text. A check goes on after a fault, so one run can report many. It keeps a reference to
// the world and raw map pointers, so the world must outlive the checker and keep its maps
// meanwhile.
class TChecker {
 public:
  // Gathers every sector map and every floor of the buildings on it. This set is what decides
  // later whether a map pointer belongs to the world, so it must be complete before a check runs.
  // Sectors not present and empty building cells are passed over.
  TChecker(const TWorld& world, size_t maxPeople) : w(world), fMaxPeople(maxPeople) {
    for (int x = 0; x < w.Settings.CityWidth; ++x) {
      for (int y = 0; y < w.Settings.CityHeight; ++y) {
        const TMap* sector = w.SectorMap(x, y);
        if (!sector) continue;
        maps.insert(sector);
        for (const PBuildingAncestor& cell : sector->Buildings)
          if (const TBuildingAncestor* b = Deref(cell))
            for (const auto& floor : b->LevelMaps)
              if (floor) maps.insert(floor.get());
      }
    }
  }

  // The set is ordered by address, so the order of faults from different maps can change from one
  // run to the next.
  std::vector<std::string> Run() {
    for (const TMap* map : maps) Map(*map);
    People();
    return faults;
  }

  // Asks whether the city can be played rather than whether its data hold together: living people
  // stand on tiles they can walk on, and buildings can be reached on foot. People who are dead, on
  // no map or on an unknown map are skipped here; People() deals with the unknown maps and with
  // the living on no map.
  std::vector<std::string> RunPlayable() {
    for (size_t i = 0; i < w.People.size(); ++i) {
      const TCitizen* c = Deref(w.People[i]);
      if (!c || !c->fAlive || !c->CurrentMap || !KnownMap(c->CurrentMap)) continue;
      // NodeAt comes first, so a position without a node is a fault before IsWalkable is asked.
      if (!c->CurrentMap->NodeAt(c->Position.X, c->Position.Y) || !c->IsWalkable(c->Position))
        Fault(std::string("person ").append(std::to_string(i)) + " '" + c->Name +
              "' stands on a tile it cannot walk on " + MapName(c->CurrentMap) + " at " + At(c->Position));
    }
    // Only sector maps are walked; building floors have no reachability check.
    for (int x = 0; x < w.Settings.CityWidth; ++x)
      for (int y = 0; y < w.Settings.CityHeight; ++y)
        if (const TMap* sector = w.SectorMap(x, y)) Reachable(*sector);
    return faults;
  }

 private:
  static std::string MapName(const TMap* map) {
    if (!map) return "nil";
    std::string name = std::string("[").append(std::to_string(map->PosX)) + "," + std::to_string(map->PosY) + "]";
    return map->BuildingOwner ? name + " floor" : name;
  }

  void Fault(std::string text) { faults.push_back(std::move(text)); }

  // Compares the pointer without reading through it, so it can be asked about a map that is
  // already gone. Null counts as known, so a holder that must have a map has to test for null
  // itself.
  bool KnownMap(const TMap* map) const { return map == nullptr || maps.count(map) != 0; }

  void MapRef(const TMap* map, const std::string& holder) {
    if (!KnownMap(map)) Fault(holder + " refers to a map that is not the world's");
  }

  // Reading through the object makes a freed one a sanitizer report; its map must be one of the world's.
  void ObjectRef(const pActivator& cell, const std::string& holder) {
    // An empty reference is no fault here; lists that may not hold gone objects test for that
    // before calling.
    if (const TActivator* a = Deref(cell))
      if (!KnownMap(a->CurrentMap)) Fault(holder + " holds object #" + std::to_string(a->UniqueID) + " on a map gone");
  }

  void CreatureRef(const pCreature& cell, const std::string& holder) {
    if (const TCitizen* c = Deref(cell))
      if (!KnownMap(c->CurrentMap)) Fault(holder + " holds " + c->Name + " on a map gone");
  }

  // Having no inventory is allowed. Otherwise the stored count must match the real number of
  // slots, and each filled slot needs a quantity of zero or more.
  void Inventory(const TInventory* inv, const std::string& holder) {
    if (!inv) return;
    if (inv->Count != inv->List.size())
      Fault(holder + ": inventory counts " + std::to_string(inv->Count) + " slots, holds " +
            std::to_string(inv->List.size()));
    for (size_t i = 0; i < inv->List.size(); ++i) {
      const TInventorySlot& slot = inv->List[i];
      if (slot.IsEmpty()) continue;
      if (slot.Quantity < 0)
        Fault(holder + ": slot " + std::to_string(i) + " quantity " + std::to_string(slot.Quantity));
      // Only these three categories must carry a definition; other kinds may leave Data null.
      if ((slot.Category == itWeapon || slot.Category == itArmor || slot.Category == itMiscItem) && !slot.Data)
        Fault(holder + ": slot " + std::to_string(i) + " of kind " + std::to_string(slot.Category) +
              " has no definition");
    }
  }

  // Checks one object against the map that lists it. The casts below are separate tests, not a
  // chain of else branches, so an object that matches several types gets the checks of each.
  void Object(const TMap& map, const TActivator& a) {
    const std::string name =
        std::string("object #").append(std::to_string(a.UniqueID)) + " '" + a.Name + "' on " + MapName(&map);
    if (a.CurrentMap != &map) Fault(name + " says it is on " + MapName(a.CurrentMap));
    if (!map.OnMap(a.Position.X, a.Position.Y)) Fault(name + " stands off the map at " + At(a.Position));
    // An object outside any zone is fine; only a zone that belongs to another map is a fault.
    if (a.CurrentZone() && a.CurrentZone()->CurrentMap != &map) Fault(name + " is in a zone of another map");
    for (const pCreature& owner : a.Owner) CreatureRef(owner, name);
    if (const auto* stair = dynamic_cast<const TStair*>(&a)) MapRef(stair->fMapDest, name);
    if (const auto* c = dynamic_cast<const TContainer*>(&a)) Inventory(c->ItemList.get(), name);
    if (const auto* shop = dynamic_cast<const TShop*>(&a)) {
      if (shop->Cash < 0) Fault(name + ": cash " + std::to_string(shop->Cash));
      Inventory(shop->ItemList.get(), name);
      ObjectRef(shop->Container, name);
    }
    if (const auto* work = dynamic_cast<const TWorkItem*>(&a)) ObjectRef(work->Container, name);
    if (const auto* drop = dynamic_cast<const TItemDrop*>(&a))
      if (drop->ItemRef.Quantity < 0) Fault(name + ": quantity " + std::to_string(drop->ItemRef.Quantity));
  }

  // Checks one map and all that hangs on it. The object list is gone through before the tiles,
  // because the tile pass needs the finished set of listed objects.
  void Map(const TMap& map) {
    const std::string name = std::string("map ").append(MapName(&map));
    for (const TMap* exit : {map.ExitNorth, map.ExitSouth, map.ExitWest, map.ExitEast, map.ExitUp, map.ExitDown})
      MapRef(exit, name);
    ObjectRef(map.ExitUpStair, name);
    ObjectRef(map.exitDownStair, name);

    std::set<const TActivator*> listed;
    for (size_t i = 0; i < map.Activators.size(); ++i) {
      const TActivator* a = Deref(map.Activators[i]);
      if (!a) {
        Fault(name + " lists an object gone at " + std::to_string(i));
        continue;
      }
      listed.insert(a);
      Object(map, *a);
    }
    // A tile may link only an object its map lists, and only on the tile where that object stands.
    // The reverse is not asked: a listed object that no tile links passes.
    for (int x = 0; x < map.MaxX; ++x) {
      for (int y = 0; y < map.MaxY; ++y) {
        const TActivator* a = Deref(map.NodeAt(x, y)->Activator);
        if (!a) continue;
        const std::string tile = name + " tile " + std::to_string(x) + "," + std::to_string(y);
        if (!listed.count(a))
          Fault(tile + " links object #" + std::to_string(a->UniqueID) + ", which its map does not list");
        else if (a->Position.X != x || a->Position.Y != y)
          Fault(tile + " links object #" + std::to_string(a->UniqueID) + " standing at " + At(a->Position));
      }
    }
    for (const pZone& zone : map.Zones) {
      if (!zone) continue;
      const std::string zoneName = name + " zone " + At(zone->Pos1);
      MapRef(zone->CurrentMap, zoneName);
      ObjectRef(zone->Entrance, zoneName);
      for (const pCreature& owner : zone->Owners) CreatureRef(owner, zoneName);
      for (const pActivator& cell : zone->Activators) {
        // An empty cell in the zone's list is a fault, while an empty Entrance above is accepted.
        if (!Deref(cell))
          Fault(zoneName + " lists an object gone");
        else
          ObjectRef(cell, zoneName);
      }
    }
    for (const PBuildingAncestor& cell : map.Buildings) {
      const TBuildingAncestor* b = Deref(cell);
      if (!b) continue;
      const std::string buildingName = name + " building " + (b->Data ? b->Data->NameID.str() : "nil");
      MapRef(b->MapPtr, buildingName);
      for (const pCreature& owner : b->Owners) CreatureRef(owner, buildingName);
      if (const auto* building = dynamic_cast<const TBuilding*>(b)) ObjectRef(building->Entrance, buildingName);
    }
    for (const pCreature& cell : map.NPCList) CreatureRef(cell, name + " creature list");
  }

  // Checks the list of people: its length, repeated or empty entries, and then each person's
  // place, references, jobs, money and inventory.
  void People() {
    if (w.People.size() > fMaxPeople)
      Fault(std::to_string(w.People.size()) + " people, more than the " + std::to_string(fMaxPeople) + " allowed");
    std::set<const TCell<TCitizen>*> seen;
    for (size_t i = 0; i < w.People.size(); ++i) {
      const pCreature& cell = w.People[i];
      // Entries are compared by cell address. A second null entry is therefore reported twice, as
      // listed twice and as gone.
      if (!seen.insert(cell.get()).second) Fault(std::string("person ").append(std::to_string(i)) + " is listed twice");
      const TCitizen* c = Deref(cell);
      if (!c) {
        Fault(std::string("person ").append(std::to_string(i)) + " is gone but still listed");
        continue;
      }
      const std::string name = std::string("person ").append(std::to_string(i)) + " '" + c->Name + "'";
      // Must come before anything reads the map: the checks below call NodeAt through this
      // pointer, so a person on an unknown map gets this one fault and is left.
      if (!KnownMap(c->CurrentMap)) {
        Fault(name + " is on a map that is not the world's");
        continue;
      }
      // Only the living need a map and a valid tile; the dead may have neither.
      if (c->fAlive) {
        if (!c->CurrentMap)
          Fault(name + " is alive on no map");
        else if (!c->CurrentMap->NodeAt(c->Position.X, c->Position.Y))
          Fault(name + " is alive off " + MapName(c->CurrentMap) + " at " + At(c->Position));
      }
      for (const TMap* map : {c->HomeMap, c->LastMap, c->SubMapDest}) MapRef(map, name);
      for (const TMap* map : c->SavedMapPath) MapRef(map, name + " map path");
      for (const TAIJob& job : c->Orders.Jobs) {
        MapRef(job.DestMap, name + " job");
        CreatureRef(job.DestPeople, name + " job");
        ObjectRef(job.DestObject, name + " job");
      }
      CreatureRef(c->DestPeople, name);
      CreatureRef(c->fAttacker, name);
      for (const pActivator& own : c->MyActivators) ObjectRef(own, name + " owned list");
      if (c->Money < 0) Fault(name + ": money " + std::to_string(c->Money));
      Inventory(c->Inventory.get(), name);
    }
  }

  // A tile a walker may step onto: terrain that does not block and no blocking object but a door.
  static bool Passable(const TMap& map, int x, int y) {
    // A tile off the map or without terrain data counts as blocked.
    const TNode* node = map.NodeAt(x, y);
    if (!node || !node->Data || node->BlockPath) return false;
    const TActivator* object = ObjectOn(*node);
    return !object || !object->fBlock || object->kind() == atDoor;
  }

  // Relies on the order of the terrain values: everything from ntRoad to ntRoadBlockW is street
  // except the two named here, so a new value placed between them becomes street as well.
  static bool Street(const TNode& node) {
    return node.Data && node.Data->Terrain >= ntRoad && node.Data->Terrain <= ntRoadBlockW &&
           node.Data->Terrain != ntGrass && node.Data->Terrain != ntWater;
  }

  // Every building's entrance and ground stair can be walked to from the sector's streets (eight
  // neighbours, through doors); the target's own object never stops the walk onto it.
  void Reachable(const TMap& sector) {
    // Only objects standing on this sector's own map are targets; an empty or differently placed
    // entrance or stair is left out.
    std::vector<const TActivator*> targets;
    for (const PBuildingAncestor& cell : sector.Buildings) {
      const auto* b = dynamic_cast<const TBuilding*>(Deref(cell));
      if (!b) continue;
      for (const pActivator& t : {b->Entrance, b->GetStairUp(-1)})
        if (const TActivator* a = Deref(t); a && a->CurrentMap == &sector) targets.push_back(a);
    }
    if (targets.empty()) return;
    // Tiles are numbered column by column: on a map with MaxY 8, tile (2, 3) is 2 * 8 + 3 = 19.
    const auto index = [&sector](int x, int y) {
      return static_cast<size_t>(x) * sector.MaxY + static_cast<size_t>(y);
    };
    std::vector<bool> seen(static_cast<size_t>(sector.MaxX) * sector.MaxY, false);
    std::vector<TPos> todo;
    bool streets = false;
    // The walk starts from all passable street tiles at once, so streets need not join up:
    // reaching a building from any one of them is enough.
    for (int x = 0; x < sector.MaxX; ++x)
      for (int y = 0; y < sector.MaxY; ++y)
        if (Street(*sector.NodeAt(x, y)) && Passable(sector, x, y)) {
          streets = true;
          seen[index(x, y)] = true;
          todo.push_back(TPos{static_cast<int16_t>(x), static_cast<int16_t>(y), 0});
        }
    // A sector with no street to start from has nothing to measure against and gives no fault.
    if (!streets) return;
    std::set<std::pair<int, int>> wanted;
    for (const TActivator* a : targets) wanted.insert({a->Position.X, a->Position.Y});
    // A tile is marked when it is queued, not when it is taken out, so each is queued at most once
    // and the loop ends. The order of visiting does not change which tiles are reached.
    while (!todo.empty()) {
      const TPos p = todo.back();
      todo.pop_back();
      for (int x = p.X - 1; x <= p.X + 1; ++x) {
        for (int y = p.Y - 1; y <= p.Y + 1; ++y) {
          // The map test must come first: at the edge x or y can be -1, which would give an index
          // outside the array.
          if (!sector.OnMap(x, y) || seen[index(x, y)]) continue;
          // A stair that blocks its tile, for example, is marked as reached but not queued, so
          // nothing behind it counts as reachable through it.
          const bool target = wanted.count({x, y}) != 0;
          if (!target && !Passable(sector, x, y)) continue;
          seen[index(x, y)] = true;
          // A target is reached, not walked through unless it is passable itself.
          if (!target || Passable(sector, x, y))
            todo.push_back(TPos{static_cast<int16_t>(x), static_cast<int16_t>(y), 0});
        }
      }
    }
    for (const TActivator* a : targets)
      if (!seen[index(a->Position.X, a->Position.Y)])
        Fault(std::string("map ").append(MapName(&sector)) + " object #" + std::to_string(a->UniqueID) + " '" +
              a->Name + "' at " + At(a->Position) + " cannot be reached from the street");
  }

  const TWorld& w;
  // Read only by People(), so it has no effect on RunPlayable().
  size_t fMaxPeople;
  std::set<const TMap*> maps;
  std::vector<std::string> faults;
};

}  // namespace

std::vector<std::string> CityFaults(const TWorld& world, size_t maxPeople) { return TChecker(world, maxPeople).Run(); }

std::vector<std::string> UnplayableCityFaults(const TWorld& world) {
  // The limit is just a filler here, as RunPlayable() does not count people.
  return TChecker(world, world.People.size()).RunPlayable();
}

// Tells whether a log line reports something that went wrong. The exception and error marks are
// tested first, so they count even when the line also holds one of the excused phrases below.
bool IsFaultLine(std::string_view line) {
  const auto has = [line](std::string_view part) { return line.find(part) != std::string_view::npos; };
  if (has("Exception: ") || has("-> ERROR")) return true;
  if (!has("Impossible to build order: ")) return false;
  // The rules' own fallbacks to the idle list: an attacker already dead by the victim's turn leaves nobody
  // to fight or flee from, addiction has no list, the unemployed have no working list, and a factory
  // worker's bench search comes back empty whenever the slot it draws was never filled.
  if (has("Impossible to build order: is fighting") || has("Impossible to build order: is fleeing") ||
      has("Impossible to build order: is addicted"))
    return false;
  // Both halves are needed: a failed working order is excused for these two only, and any other
  // failed order of theirs is still a fault.
  return !((has("Unemployed - ") || has("Factory Worker - ")) && has("Impossible to build order: is working"));
}

// A new line starts with fLastKept cleared, so a fault in it becomes a new entry and does not
// overwrite the one before.
void TFaultLog::AddLine(std::string_view text) {
  ++LineCount;
  fLast = text;
  fLastKept = false;
  Check();
}

// Does not raise LineCount. A fault already kept from the replaced text stays in Faults, and a
// faulty replacement is added beside it.
void TFaultLog::ReplaceLastLine(std::string_view text) {
  fLast = text;
  fLastKept = false;
  Check();
}

void TFaultLog::StartColouredLine(std::string_view text, TColor) { AddLine(text); }

// The pieces are joined before checking, as a phrase may be split between them: "Excep" followed
// by "tion: " is found only in the whole line.
void TFaultLog::AppendColoured(std::string_view text, TColor) {
  fLast += text;
  Check();
}

// fLastKept means that the last entry of Faults is the current line. If "Exception: " was kept and
// "no map" is then appended, that entry is overwritten with the longer text, so a line built from
// pieces is kept once and in full.
void TFaultLog::Check() {
  if (!IsFaultLine(fLast)) return;
  if (fLastKept)
    Faults.back() = fLast;
  else
    Faults.push_back(fLast);
  fLastKept = true;
}
