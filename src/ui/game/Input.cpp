// The game window's input: key codes, the key table, mouse clicks on the view, walking, crossing a map edge
// and walking into an object.
#include "ui/game/MainWindow.h"

#include <QMenu>
#include <QCloseEvent>
#include <QCursor>
#include <QShowEvent>

#include "base/Files.h"
#include "base/Random.h"
#include "base/Text.h"
#include "content/Database.h"
#include "content/Items.h"
#include "platform/Dialogs.h"
#include "platform/Image32.h"
#include "platform/RichLog.h"
#include "platform/Timers.h"
#include "ui/dialogs/GameSetupForm.h"
#include "ui/dialogs/InitForm.h"
#include "ui/dialogs/PlayerGenForm.h"
#include "ui/game/DisplayEngine.h"
#include "world/Map.h"
#include "world/World.h"
#include "world/citizens/Citizen.h"
#include "world/factions/Factions.h"
#include "world/objects/Activator.h"

// Translates a Qt key to the codes that HandleKeyBoardInput compares. The keypad is examined
// first, since its digits steer the player while the digits of the main row give 0, as do other
// keys without a code. With NumLock off, Key_Down on the keypad becomes Num1 + 1, the same code as
// the digit 2.
int VirtualKey(int qtKey, Qt::KeyboardModifiers modifiers) {
  if (modifiers & Qt::KeypadModifier) {
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) return vk::Num0 + (qtKey - Qt::Key_0);
    switch (qtKey) {  // NumLock off: the keypad's navigation meanings
      case Qt::Key_Insert: return vk::Num0;
      case Qt::Key_End: return vk::Num1;
      case Qt::Key_Down: return vk::Num1 + 1;
      case Qt::Key_PageDown: return vk::Num1 + 2;
      case Qt::Key_Left: return vk::Num1 + 3;
      case Qt::Key_Clear: return vk::Num5;
      case Qt::Key_Right: return vk::Num5 + 1;
      case Qt::Key_Home: return vk::Num5 + 2;
      case Qt::Key_Up: return vk::Num5 + 3;
      case Qt::Key_PageUp: return vk::Num9;
      case Qt::Key_Delete:
      case Qt::Key_Period: return vk::NumDot;
      case Qt::Key_Plus: return vk::NumPlus;
      case Qt::Key_Minus: return vk::NumMinus;
      case Qt::Key_Slash: return vk::NumSlash;
      default: break;
    }
  }
  // Letters come out as capitals whether or not Shift is held, so the key table compares with 'R'
  // or 'X' alone.
  if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) return 'A' + (qtKey - Qt::Key_A);
  if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F12) return vk::F1 + (qtKey - Qt::Key_F1);
  if (qtKey == Qt::Key_Space) return vk::Space;
  if (qtKey == Qt::Key_Escape) return vk::Escape;
  return 0;
}

void TDisplayForm::keyPressEvent(QKeyEvent* event) {
  HandleKeyBoardInput(VirtualKey(event->key(), event->modifiers()));
}

// Turns a point in the view into a map tile. The drawn area spans kViewTiles tiles each way with
// the player in the middle, so the middle pixel gives the player's own tile. The result is not
// limited to the map; callers check it or pass it to CrossMapEdge.
TPos TDisplayForm::MouseToPos(QPoint pos) const {
  const int W = out_game->width();
  const int H = out_game->height();
  int left = 0, top = 0, dw = W, dh = H;
  if (KeepAspectRatio1->isChecked()) {
    const int m = std::min(W, H);
    // A wide view has its square centred: 988 by 609 gives left = 189 and a side of 608. A tall
    // view keeps the square at the top.
    left = W > H ? (W - H) / 2 : 0;
    dw = dh = m - 1;
    if (N111->isChecked()) {
      left = W > kViewSize ? (W - kViewSize) / 2 : 0;
      top = H > kViewSize ? (H - kViewSize) / 2 : 0;
      dw = dh = kViewSize;
    }
  }
  const TCitizen* player = PlayerCitizen();
  const TPos at = player ? player->Position : TPos{};
  TPos tile;
  // Multiplying before dividing keeps the tile fraction in integer arithmetic, and std::max
  // prevents a division by zero in a view without width.
  tile.X = static_cast<int16_t>(((pos.x() - left) * kViewTiles) / std::max(dw, 1) - kViewTiles / 2 + at.X);
  tile.Y = static_cast<int16_t>(((pos.y() - top) * kViewTiles) / std::max(dh, 1) - kViewTiles / 2 + at.Y);
  return tile;
}

// Starts from an idle order on the player's own tile and lets the key's branch fill in what
// differs. A branch that sets order has it executed at the end; keys such as 'B', 'V' or F1 to F5
// do their work without reaching ExecuteOrders here.
void TDisplayForm::HandleKeyBoardInput(int key) {
  TCitizen* player = PlayerCitizen();
  if (player == nullptr) return;
  PlayerOrder.Action = paIdle;
  PlayerOrder.TargetNPC.reset();
  PlayerOrder.TargetObj.reset();
  PlayerOrder.TargetMap = player->CurrentMap;
  PlayerOrder.TargetPos = player->Position;
  RefreshTargetList(false);
  // A cursor left from a larger map (a stair used through a menu) is read below: onto this map first.
  ClampExamineCursor();
  bool order = false;
  // Remembered before the branches run, because several of them switch ExamineMode themselves.
  const bool examining = zDisplay->ExamineMode;
  if (key >= vk::Num1 && key <= vk::Num9 && key != vk::Num5) {
    static constexpr int kDx[9] = {-1, 0, 1, -1, 0, 1, -1, 0, 1};
    static constexpr int kDy[9] = {1, 1, 1, 0, 0, 0, -1, -1, -1};
    // The tables follow the keypad's layout, with y growing downwards. Num7 gives i = 6 and the
    // step (-1, -1), up and to the left.
    const int i = key - vk::Num1;
    if (examining) {
      zDisplay->ExaminePos.X = static_cast<int16_t>(zDisplay->ExaminePos.X + kDx[i]);
      zDisplay->ExaminePos.Y = static_cast<int16_t>(zDisplay->ExaminePos.Y + kDy[i]);
      PlayerOrder.Action = paExamineMode;
    } else {
      PlayerOrder.Action = paMove;
      PlayerOrder.TargetPos.X = static_cast<int16_t>(player->Position.X + kDx[i]);
      PlayerOrder.TargetPos.Y = static_cast<int16_t>(player->Position.Y + kDy[i]);
    }
    order = true;
  } else if (key == vk::Num5) {
    if (examining) {
      PlayerOrder.Action = paNone;
      zDisplay->ExamineMode = false;
    } else {
      // The order is still paIdle from the top of the method, so the player spends the turn in
      // place.
      order = true;
    }
  } else if (key == 'R' || key == vk::NumMinus) {
    zDisplay->ExamineMode = false;
    PlayerOrder.Action = paReload;
    order = true;
  } else if (key == 'X') {
    // The first press opens the examine cursor on the player's tile; the second closes it and
    // reads the tile it was moved to.
    if (!examining) {
      zDisplay->ExamineMode = true;
      zDisplay->ExaminePos = player->Position;
      zDisplay->Selected.reset();
      PlayerOrder.Action = paExamineMode;
      zDisplay->RefreshGUIOnly();
      order = true;
    } else {
      zDisplay->ExamineMode = false;
      const TPos at = zDisplay->ExaminePos;
      pMap map = player->CurrentMap;
      // The cursor was clamped to this map above, which makes it valid as an index here. A
      // creature found on the same tile by the loop below replaces the object as the target.
      if (const pActivator& object = map->Nodes[static_cast<std::size_t>(at.X)][static_cast<std::size_t>(at.Y)].Activator;
          Deref(object) != nullptr) {
        CurrentTarget.Kind = tgActivator;
        CurrentTarget.Creature.reset();
        CurrentTarget.Object = object;
      }
      for (const pCreature& c : map->NPCList) {
        const TCitizen* npc = Deref(c);
        if (IsCreatureAlive(c) && npc->Position.X == at.X && npc->Position.Y == at.Y && c != Player) {
          LogLine(Deref(c)->DescriptionFull(), clExamine);
          zDisplay->Selected = c;
          CurrentTarget = {tgCreature, c, {}, npc->Position};
          PlayerOrder.Action = paSelectMode;
          order = true;
        }
      }
      RefreshTargetInfo(CurrentTarget);
    }
  } else if (key == 'W') {
    ib_runtoggleClick();
  } else if (key == vk::Space || key == 'E' || key == vk::NumSlash) {
    PlayerOrder.Action = paSelectMode;
    TargetCycling(key != vk::Space);
    order = true;
  } else if (key == 'F' || key == 'K' || key == vk::Num0) {
    // The first press starts aiming and places the cursor; the second attacks the cursor's tile.
    // Aiming tries the current target, then both ways of cycling, and falls back to the player's
    // own position when no creature turns up.
    if (!examining) {
      zDisplay->ExamineMode = true;
      if (CurrentTarget.Kind != tgCreature) TargetCycling(true);
      if (CurrentTarget.Kind != tgCreature) TargetCycling(false);
      if (CurrentTarget.Kind != tgCreature) {
        CurrentTarget = {tgLocation, Player, {}, player->Position};
        zDisplay->Selected.reset();
      } else {
        // The creature may have moved since it was targeted, so its position is read afresh.
        CurrentTarget.Position = Deref(CurrentTarget.Creature)->Position;
      }
      PlayerOrder.Action = paExamineMode;
      zDisplay->ExaminePos = CurrentTarget.Position;
      zDisplay->RefreshGUIOnly();
    } else {
      CurrentTarget = GetTargetAtPost(zDisplay->ExaminePos);
      PlayerOrder.Action = paAttackLoc;
      // TargetNPC stays empty for a tile without a creature, and the attack then goes by the
      // position alone.
      if (CurrentTarget.Kind == tgCreature) PlayerOrder.TargetNPC = CurrentTarget.Creature;
      PlayerOrder.TargetPos = zDisplay->ExaminePos;
      PlayerOrder.TargetMap = player->CurrentMap;
      zDisplay->ExamineMode = false;
    }
    order = true;
  } else if (key == 'U') {
    zDisplay->ExamineMode = false;
    const pActivator& here = player->CurrentMap->Nodes[static_cast<std::size_t>(player->Position.X)]
                                                      [static_cast<std::size_t>(player->Position.Y)]
                                                          .Activator;
    // What the key acts on is decided in this order: an object under the player, a living targeted
    // creature, then a targeted object. With none of them no order is given.
    if (Deref(here) != nullptr) {
      PlayerOrder.Action = paInteract;
      PlayerOrder.Mode = 0;
      PlayerOrder.TargetObj = here;
      order = true;
    } else if (CurrentTarget.Kind == tgCreature && IsCreatureAlive(CurrentTarget.Creature)) {
      PlayerOrder.Action = paInteract;
      PlayerOrder.Mode = 11;  // steal
      PlayerOrder.TargetNPC = CurrentTarget.Creature;
      order = true;
    } else if (CurrentTarget.Kind == tgActivator) {
      PlayerOrder.Action = paInteract;
      PlayerOrder.Mode = 0;
      PlayerOrder.TargetObj = CurrentTarget.Object;
      order = true;
    }
  } else if (key == 'B' || key == vk::NumDot) {
    const TWeapon* weapon = player->GetWeapon();
    // Toggles for a weapon that can fire bursts, and otherwise switches the mode off.
    BurstShot = weapon != nullptr && weapon->BurstShot && !BurstShot;
    MenuItem6->setEnabled(weapon != nullptr && weapon->BurstShot);
    MenuItem6->setChecked(BurstShot);
    RefreshUI();
  } else if (key == 'V' || key == vk::NumPlus) {
    CycleAim();
    RefreshUI();
  } else if (key >= vk::F1 && key <= vk::F5) {
    ib_scClick(key - vk::F1);
  } else {
    WindowKey(key);
  }
  // A keypad step may just have moved the cursor off the map, and a move may point past the edge.
  // Both are put right before the order is executed.
  ClampExamineCursor();
  CrossMapEdge();
  out_game->setFocus();
  if (order) ExecuteOrders();
}

void TDisplayForm::ClampExamineCursor() {
  // The examine cursor stays on the player's map.
  const pMap map = PlayerCitizen()->CurrentMap;
  // std::clamp needs a lower bound that is not above the upper one, so the map must be at least
  // one tile wide and high.
  auto clamp = [](int16_t& v, int size) { v = static_cast<int16_t>(std::clamp<int>(v, 0, size - 1)); };
  clamp(zDisplay->ExaminePos.X, map->MaxX);
  clamp(zDisplay->ExaminePos.Y, map->MaxY);
}

// Before a game is running a click starts a new one and is used up by that. Otherwise the tile
// becomes the current target and the button decides: right opens a menu, middle attacks the tile,
// left moves or walks.
void TDisplayForm::out_gameMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y) {
  out_game->setFocus();
  if (!GameActive) {
    New1Click();
    return;
  }
  TCitizen* player = PlayerCitizen();
  const TPos tile = MouseToPos({x, y});
  const int dx = player->Position.X - tile.X;
  const int dy = player->Position.Y - tile.Y;
  CurrentTarget = GetTargetAtPost(tile);
  RefreshUI();
  bool creatureSelected = false;
  if (CurrentTarget.Kind == tgCreature) {
    zDisplay->Selected = CurrentTarget.Creature;
    SelectList = {CurrentTarget.Creature};
    SelectID = 0;
    zDisplay->BuildQuickDisplay(true);
    creatureSelected = button == Qt::LeftButton;
  }
  if (button == Qt::RightButton) {
    if (CurrentTarget.Kind == tgCreature) {
      ShowCreaturePopUp(CurrentTarget.Creature);
    } else {
      pop_rightclick->popup(QCursor::pos());
    }
    return;
  }
  if (button == Qt::MiddleButton) {
    // Mode and Slot are carried over from the previous order, while both target pointers are
    // cleared.
    PlayerOrder = {paAttackLoc, PlayerOrder.Mode, {}, {}, PlayerOrder.Slot, player->CurrentMap, tile};
    ExecuteOrders();
    return;
  }
  if (button != Qt::LeftButton) return;
  // A click on the player's tile or one of its eight neighbours is a direct step, even onto a
  // creature. From (10, 10) a click on (11, 9) gives dx = -1 and dy = 1.
  if (dx >= -1 && dx <= 1 && dy >= -1 && dy <= 1) {
    PlayerOrder = {paMove, PlayerOrder.Mode, {}, {}, PlayerOrder.Slot, player->CurrentMap, tile};
    // The edge comes first: it may change the target map, and InteractWithBlockingObject acts on
    // targets of the player's own map alone.
    CrossMapEdge();
    InteractWithBlockingObject();
    ExecuteOrders();
    return;
  }
  // A left click on a distant creature selects it and must not send the player walking there.
  if (creatureSelected) return;
  const auto mods = shift & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
  if (mods == Qt::ShiftModifier) {
    WalkTo(tile, true);
  } else if (mods == Qt::NoModifier) {
    WalkTo(tile, false);
  }
}

// Walks along a path from SearchPath, or takes its first step if oneStep is set. The path is
// stored in reverse: the next tile is at the back and is removed after the step. The walk ends
// early at a locked door, when the player loses health or when the game stops.
void TDisplayForm::WalkTo(TPos tile, bool oneStep) {
  TCitizen* player = PlayerCitizen();
  if (!player->SearchPath(player->CurrentMap, tile) || player->CalculatedPath.empty()) return;
  const TPos next = player->CalculatedPath.back();
  const auto& first = player->CurrentMap->Nodes[static_cast<std::size_t>(next.X)][static_cast<std::size_t>(next.Y)];
  // The step onto the first tile is refused when an object there blocks the way.
  if (Deref(first.Activator) != nullptr && first.BlockPath) return;
  while (GameActive && !Player->Get()->CalculatedPath.empty()) {
    player = PlayerCitizen();
    // Kept from before the step, so that damage taken during ExecuteOrders can be noticed below.
    const int16_t health = player->fHealth;
    const TPos step = player->CalculatedPath.back();
    PlayerOrder = {paMove, PlayerOrder.Mode, {}, {}, PlayerOrder.Slot, player->CurrentMap, step};
    const auto& node =
        WorldMap->CurrentMap->Nodes[static_cast<std::size_t>(step.X)][static_cast<std::size_t>(step.Y)];
    const auto* door = dynamic_cast<const TLockable*>(Deref(node.Activator));
    if (door != nullptr && door->kind() == atDoor && door->fLocked) {
      LogLine("The door is locked", clFailure);
      rich_log->setFocus();
      rich_log->Repaint();
      out_game->setFocus();
      return;
    }
    ExecuteOrders();
    if (oneStep) return;
    if (!GameActive) return;
    // Fetched again after the orders ran, and the path is checked for being empty, because the
    // turn may have changed both.
    player = PlayerCitizen();
    if (!player->CalculatedPath.empty()) player->CalculatedPath.pop_back();
    if (player->fHealth < health) return;
  }
}

// Handles an order that points past the edge of the current map. With a neighbour on that side the
// target becomes the opposite edge of that map; without one it is held on the edge tile. On a map
// with MaxX = 100, X = -1 becomes 99 on the western map, or 0 if there is none.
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

// Turns a step into an interaction when the target tile holds a blocking object that still has
// health. Doors are left out, so walking into one remains a move. A target on another map or
// outside this one is ignored, which also guards the index into Nodes.
void TDisplayForm::InteractWithBlockingObject() {
  const TCitizen* player = PlayerCitizen();
  const pMap map = player->CurrentMap;
  const TPos t = PlayerOrder.TargetPos;
  if (PlayerOrder.TargetMap != map || t.X < 0 || t.Y < 0 || t.X >= map->MaxX || t.Y >= map->MaxY) return;
  const pActivator& here = map->Nodes[static_cast<std::size_t>(t.X)][static_cast<std::size_t>(t.Y)].Activator;
  const TActivator* object = Deref(here);
  if (object == nullptr || !object->fBlock || object->Health <= 0 || object->kind() == atDoor) return;
  PlayerOrder.Action = paInteract;
  PlayerOrder.TargetObj = here;
}
