// Movement: steps along planned paths, the player's step, walks across maps, fleeing, following and idling.
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

#include "base/Rounding.h"
#include "base/Log.h"
#include "base/Random.h"
#include "world/objects/Activator.h"
#include "world/Building.h"
#include "world/citizens/Citizen.h"
#include "world/objects/Doors.h"
#include "world/creatures/PathFinding.h"
#include "world/creatures/Sight.h"
#include "world/World.h"

namespace {

bool SameTile(TPos a, TPos b) { return a.X == b.X && a.Y == b.Y; }

// The door standing on the tile, open or closed as asked; nil for any other object.
TDoor* DoorOn(const TNode* node, bool open) {
  TDoor* door = AsDoor(node ? ObjectOn(*node) : nullptr);
  return door && door->fOpen == open ? door : nullptr;
}

// How the walk leaves the current map for the next one.
enum class TLink { North, South, West, East, Down, Up, Building, None };

}  // namespace

bool TCreature::ForcePosition(pMap map, TPos pos) {
  LastPosition = Position;
  LastMap = CurrentMap;
  CurrentMap = map;
  Position = pos;
  return true;
}

bool TCreature::StepPath() {
  if (CalculatedPath.empty()) return false;
  const TPos next = CalculatedPath.back();
  const TMap* map = CurrentMap;

  // A door's use may remove it (its lock's alarm and the rules that follow): it is held by its cell and read
  // again after the use.

  // Stepping into a closed door spends the step opening it.
  const TNode* ahead = map ? map->NodeAt(next.X, next.Y) : nullptr;
  if (TDoor* door = DoorOn(ahead, false)) {
    if (!Self()) return false;
    const pActivator cell = ahead->Activator;
    (void)door->Use(MySelf);  // the outcome is read from the door
    door = AsDoor(Deref(cell));
    return door && door->fOpen;
  }

  // A house door left open behind is closed, and locked once outside.
  if (map && map == LastMap && Job != jtZombie && Self()) {
    const TNode* behind = map->NodeAt(LastPosition.X, LastPosition.Y);
    TDoor* door = DoorOn(behind, true);
    if (door && door->CurrentZone() && door->CurrentZone()->ZoneType == ztHousing) {
      const pActivator cell = behind->Activator;
      (void)door->Use(MySelf);  // an open door in reach always closes
      const TNode* here = map->NodeAt(Position.X, Position.Y);
      door = AsDoor(Deref(cell));
      if (door && !(here && IsIndoorTile(*here))) door->fLocked = true;
    }
  }

  (void)ForcePosition(CurrentMap, next);
  CalculatedPath.pop_back();
  return true;
}

bool TCreature::RunPath() {
  bool result = StepPath();
  if (result && !CalculatedPath.empty() && fStamina >= 5) {
    result = StepPath();
    fStamina -= 5;  // spent whatever the second step gives
  }
  if (fStamina < 1) IsRunning = false;
  return result;
}

bool TCreature::MoveManual(TPos Dest) {
  const TNode* node = CurrentMap ? CurrentMap->NodeAt(Dest.X, Dest.Y) : nullptr;
  if (!node || node->BlockPath) return false;
  if (TActivator* object = ObjectOn(*node)) {
    const pActivator cell = node->Activator;  // keeps the object while it is used
    if (DoorOn(node, false)) {
      if (Self() && object->Use(MySelf)) return true;
      if (World) World->DebugOut->StartColouredLine("You were unable to pick the lock", clFailure);
      return false;
    }
    auto* drop = object->kind() == atItem ? ObjectAs<TItemDrop>(object) : nullptr;
    if (drop && fAlive && !drop->destroyme && Self() && drop->Use(MySelf)) {
      // A drop whose cell is already out of the lists is gone all the same.
      if (World)
        (void)World->KillActivator(cell);
      else
        (void)RemoveActivator(cell);
      Position = Dest;
      return true;
    }
    if (object->fBlock && !(object->fDestructible && object->Health <= 0)) return false;
  }
  Position = Dest;
  return true;
}

bool TCreature::MoveToOOS(TPos Dest) {
  if (!fAlive || !World) {
    fAlive = false;
    return false;
  }
  // A target off the map would lead the creature off it.
  if (!CurrentMap || !CurrentMap->OnMap(Dest.X, Dest.Y)) return false;
  TPos next = Position;
  if (next.X != Dest.X) next.X = static_cast<int16_t>(next.X + (Dest.X > next.X ? 1 : -1));
  if (next.Y != Dest.Y) next.Y = static_cast<int16_t>(next.Y + (Dest.Y > next.Y ? 1 : -1));
  return ForcePosition(CurrentMap, next);
}

bool TCreature::MoveTo(TPos Dest) {
  if (!fAlive || !World) {
    fAlive = false;
    return false;
  }
  if (!OnViewedMap()) return MoveToOOS(Dest);
  if (SameTile(Position, Dest)) return true;
  if (!CurrentMap->OnMap(Dest.X, Dest.Y)) return false;
  const auto plan = [this, Dest] { return SimplePath(CurrentMap, Dest) || SearchPath(CurrentMap, Dest); };

  if (!CalculatedPath.empty()) {
    if (!SameTile(CalculatedPath.front(), Dest) && !plan()) {
      CalculatedPath.clear();
      return false;
    }
    if (CalculatedPath.empty()) return false;
    // A kept plan after the creature was moved by another rule no longer starts next to it.
    const TPos next = CalculatedPath.back();
    if (std::abs(next.X - Position.X) > 1 || std::abs(next.Y - Position.Y) > 1) return false;
    return IsRunning ? RunPath() : StepPath();
  }
  if (!plan()) {
    CalculatedPath.clear();
    return false;
  }
  (void)(IsRunning ? RunPath() : StepPath());  // a fresh plan counts as a move made
  return true;
}

bool TCreature::MoveToComplete(TPos Dest, pMap DestMap) {
  if (!fAlive || !World) {
    fAlive = false;
    return false;
  }
  if (DestMap == CurrentMap) return MoveTo(Dest);
  // A creature on no map has no exit to walk to.
  if (!CurrentMap) {
    World->DebugMsg("MoveToError");
    return false;
  }

  if (SavedMapPath.empty() || SavedMapPath.front() != DestMap) {
    if (!MapPath(DestMap) || SavedMapPath.empty()) {
      SavedMapPath.clear();
      World->DebugMsg("PathGlobal: Error using MapPathing");
      return false;
    }
    SubDest.X = Position.X;
    SubDest.Y = Position.Y;
  }

  const pMap next = SavedMapPath.back();
  SubMapDest = next;
  const TMap& here = *CurrentMap;
  const TActivator* downStair = Deref(here.exitDownStair);
  const TActivator* upStair = Deref(here.ExitUpStair);
  const TActivator* groundStair = nullptr;
  TLink link = TLink::None;
  if (!next) {
    link = TLink::None;
  } else if (here.ExitNorth == next) {
    link = TLink::North;
    SubDest.Y = 0;
  } else if (here.ExitSouth == next) {
    link = TLink::South;
    SubDest.Y = static_cast<int16_t>(World->Settings.RegionHeight - 1);
  } else if (here.ExitWest == next) {
    link = TLink::West;
    SubDest.X = 0;
  } else if (here.ExitEast == next) {
    link = TLink::East;
    SubDest.X = static_cast<int16_t>(World->Settings.RegionWidth - 1);
  } else if (here.ExitDown == next) {
    // A floor exit whose stair is gone leads nowhere; the next map is not entered some other way.
    if (downStair) {
      link = TLink::Down;
      SubDest.X = downStair->Position.X;
      SubDest.Y = downStair->Position.Y;
    }
  } else if (here.ExitUp == next && here.BuildingOwner) {
    if (upStair) {
      link = TLink::Up;
      SubDest.X = upStair->Position.X;
      SubDest.Y = upStair->Position.Y;
    }
  } else if (const TBuildingAncestor* building = Deref(next->BuildingOwner);
             building && (groundStair = Deref(building->GetStairUp(-1)))) {
    link = TLink::Building;
    SubDest.X = groundStair->Position.X;
    SubDest.Y = groundStair->Position.Y;
  }
  const auto notLinked = [&] {
    if (next)
      World->DebugMsg(Name + ": \"" + here.Name + "\" to \"" + next->Name + "\" [" + std::to_string(next->PosX) +
                      "," + std::to_string(next->PosY) + "] PathGlobal: Map linker not found");
    else
      World->DebugMsg("PathGlobal: Error using MapPathing");
    SavedMapPath.clear();
    return false;
  };
  if (link == TLink::None) return notLinked();

  if (SameTile(Position, SubDest)) {
    // Cross by the exit the walk took: an edge arrives on the facing edge of the next map, a stair at its
    // destination.
    pMap target = next;
    TPos arrival = Position;
    switch (link) {
      case TLink::North: arrival.Y = static_cast<int16_t>(next->MaxY - 1); break;
      case TLink::South: arrival.Y = 0; break;
      case TLink::West: arrival.X = static_cast<int16_t>(next->MaxX - 1); break;
      case TLink::East: arrival.X = 0; break;
      default: {
        const TNode* node = here.NodeAt(Position.X, Position.Y);
        const auto* stair = node ? ObjectAs<TStair>(ObjectOn(*node)) : nullptr;
        if (!stair || !stair->fMapDest) return notLinked();
        target = stair->fMapDest;
        arrival = stair->fPosDest;
        break;
      }
    }
    if (!target->OnMap(arrival.X, arrival.Y)) return notLinked();
    SavedMapPath.pop_back();
    return ForcePosition(target, arrival);
  }

  // An exit kept from a larger map may lie off this one.
  if (!here.OnMap(SubDest.X, SubDest.Y)) {
    World->DebugMsg("MoveToError");
    return false;
  }
  return OnViewedMap() ? MoveTo(SubDest) : MoveToOOS(SubDest);
}

bool TCreature::MoveToComplete(pZone Dest) {
  if (!Dest || !fAlive) return false;
  if (!IsPosInZone(Dest, Destination)) {
    const TPath tiles =
        World ? World->ZoneToPathWalkable(Dest->CurrentMap, Dest, Dest->ZoneType != ztPark) : TPath{};
    if (tiles.empty()) return false;
    const int32_t pick = Random(static_cast<int32_t>(tiles.size()));
    Destination = tiles[static_cast<size_t>(pick)];
  }
  return MoveToComplete(Destination, Dest->CurrentMap);
}

bool TCreature::MoveFlee(const pCreature& creature) {
  if (!fAlive) return false;
  const TCitizen* threat = Deref(creature);
  if (!threat) return false;
  if (threat->CurrentMap != CurrentMap) return true;
  const int d = GetDistanceTo(creature);
  const TPath candidates = AdjacentNodes(Position, CurrentMap);
  TPath away;
  for (const TPos& c : candidates)
    if (Chebyshev(c, threat->Position) > d) away.push_back(c);
  if (away.empty())
    for (const TPos& c : candidates)
      if (Chebyshev(c, threat->Position) == d) away.push_back(c);
  if (away.empty()) return false;
  const int32_t pick = Random(static_cast<int32_t>(away.size()));
  return ForcePosition(CurrentMap, away[static_cast<size_t>(pick)]);
}

bool TCreature::MoveFollow(const pCreature& creature, int maxdist) {
  if (!fAlive || !IsCreatureAlive(creature)) return false;
  const TCitizen& target = *Deref(creature);
  // Neither creature can be followed without a map.
  if (!CurrentMap || !target.CurrentMap) {
    if (World) World->DebugMsg("Exception Follow:" + Name + " follow:" + target.Name);
    return false;
  }
  const TPos goal = target.Position;
  if (target.CurrentMap != CurrentMap) return MoveToComplete(goal, target.CurrentMap);

  if (std::abs(Position.X - goal.X) <= maxdist && std::abs(Position.Y - goal.Y) <= maxdist) {
    const pZone nearby(NewCell<TZone>(std::make_unique<TZone>()));
    nearby->Pos1 = TPos{SaturateCast<int16_t>(goal.X - maxdist), SaturateCast<int16_t>(goal.Y - maxdist), 0};
    nearby->Pos2 = TPos{SaturateCast<int16_t>(goal.X + maxdist), SaturateCast<int16_t>(goal.Y + maxdist), 0};
    nearby->CurrentMap = CurrentMap;
    MoveIdle(nearby);
    return true;
  }

  if (IsVisible(creature)) {
    const TPath line = GetSightLine(goal, GetViewDistance());
    if (line.size() >= 2) {
      const TNode* node = CurrentMap->NodeAt(line[1].X, line[1].Y);
      if (node && !node->BlockPath) return ForcePosition(CurrentMap, line[1]);
    }
    return MoveToComplete(goal, target.CurrentMap);
  }

  const TPath line = OnViewedMap() ? GetSightLine(goal, (CurrentMap->MaxX + CurrentMap->MaxY) / 2)
                                   : GetLinePath(Position, goal);
  if (line.empty()) return false;
  if (line.size() >= 2 && SameTile(line.back(), goal)) return ForcePosition(CurrentMap, line[1]);
  return MoveTo(goal);
}

void TCreature::MoveIdle() {
  const int32_t chance = Random(101);
  if (chance >= 60) return;
  const TPath candidates = OnViewedMap() ? AdjacentNodesIdle(Position) : AdjacentNodesFast(Position);
  if (!candidates.empty()) {
    const int32_t pick = Random(static_cast<int32_t>(candidates.size()));
    (void)ForcePosition(CurrentMap, candidates[static_cast<size_t>(pick)]);
    return;
  }
  if (!World) return;
  const int mapX = CurrentMap ? CurrentMap->PosX : -1;
  const int mapY = CurrentMap ? CurrentMap->PosY : -1;
  World->DebugMsg("Error - MoveIdle: No Path (" + std::to_string(Position.X) + "," + std::to_string(Position.Y) +
                  ") - Map: (" + std::to_string(mapX) + "," + std::to_string(mapY) + ")");
}

void TCreature::MoveIdle(pZone Zone) {
  const int32_t chance = Random(101);
  if (chance >= 60) return;
  TPath candidates = AdjacentNodes(Position, CurrentMap);
  std::erase_if(candidates, [this, Zone](const TPos& c) { return !IsPosInZone(Zone, c); });
  if (candidates.empty()) return;
  const int32_t pick = Random(static_cast<int32_t>(candidates.size()));
  (void)ForcePosition(CurrentMap, candidates[static_cast<size_t>(pick)]);
}
