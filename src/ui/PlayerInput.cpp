// The game window's input rules shared by keys and clicks: crossing a map edge and walking into an object.
#include "ui/MainWindow.h"
#include "world/Map.h"
#include "world/World.h"
#include "world/citizens/Citizen.h"
#include "world/objects/Activator.h"

// Pulls a target beyond the viewed map back to its edge, then, where an exit leads on, moves it to
// the neighbour's opposite side: X = -1 with ExitWest becomes X = MaxX - 1 on that map.
void TDisplayForm::CrossMapEdge() {
  const pMap view = WorldMap->CurrentMap;
  TPos& t = PlayerOrder.TargetPos;
  if (t.X < 0) {
    t.X = 0;
    if (view->ExitWest) {
      PlayerOrder.TargetMap = view->ExitWest;
      t.X = static_cast<int16_t>(view->MaxX - 1);
    }
  } else if (t.Y < 0) {
    t.Y = 0;
    if (view->ExitNorth) {
      PlayerOrder.TargetMap = view->ExitNorth;
      t.Y = static_cast<int16_t>(view->MaxY - 1);
    }
  } else if (t.Y > view->MaxY - 1) {
    t.Y = static_cast<int16_t>(view->MaxY - 1);
    if (view->ExitSouth) {
      PlayerOrder.TargetMap = view->ExitSouth;
      t.Y = 0;
    }
  } else if (t.X > view->MaxX - 1) {
    t.X = static_cast<int16_t>(view->MaxX - 1);
    if (view->ExitEast) {
      PlayerOrder.TargetMap = view->ExitEast;
      t.X = 0;
    }
  }
}

// Turns a step into a blocking object into an interaction with it. Needs a player standing on a
// map.
void TDisplayForm::InteractWithBlockingObject() {
  const TCitizen* player = PlayerCitizen();
  const pMap map = player->CurrentMap;
  const TPos t = PlayerOrder.TargetPos;
  // A target on another map is left alone, as its cell would be looked up in the wrong Nodes.
  if (PlayerOrder.TargetMap != map || t.X < 0 || t.Y < 0 || t.X >= map->MaxX || t.Y >= map->MaxY) return;
  const pActivator& here = map->Nodes[static_cast<std::size_t>(t.X)][static_cast<std::size_t>(t.Y)].Activator;
  const TActivator* object = Deref(here);
  // Doors and objects with no health left keep the order as it was.
  if (object == nullptr || !object->fBlock || object->Health <= 0 || object->kind == atDoor) return;
  PlayerOrder.Action = paInteract;
  PlayerOrder.TargetObj = here;
}
