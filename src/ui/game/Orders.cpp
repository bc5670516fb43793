// The player's orders: executing the order of a key or click, using objects, the run toggle, the shortcut
// buttons, and the trade windows an order opens.
#include "ui/game/MainWindow.h"

#include <QLabel>
#include <QCloseEvent>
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
#include "ui/dialogs/ContainerForm.h"
#include "ui/dialogs/GameSetupForm.h"
#include "ui/dialogs/InitForm.h"
#include "ui/dialogs/PlayerGenForm.h"
#include "ui/dialogs/ShopForm.h"
#include "ui/dialogs/UberShopForm.h"
#include "ui/game/DisplayEngine.h"
#include "world/Map.h"
#include "world/World.h"
#include "world/citizens/Citizen.h"
#include "world/factions/Factions.h"
#include "world/objects/Activator.h"

// Carries out the single order held in PlayerOrder and opens the windows that follow from it.
// ExecuteOrders charges action points, acts through the player's citizen, and hands objects to
// InteractWith, which reports back through two flags: one for a map change, one for whether the
// order counts as acting. Only an acting order can lead to the AI turn, ProtoLife, once the points
// are used up. The display is rebuilt afterwards, so world changes must come first. The shortcut
// buttons fill PlayerOrder and call ExecuteOrders themselves, while the run toggle runs the AI
// turn directly.
void TDisplayForm::ExecuteOrders() {
  TCitizen* player = PlayerCitizen();
  if (player == nullptr) return;
  // A dead player's other orders end here, before any cost, turn or redraw.
  if (Dead && PlayerOrder.Action != paMove && PlayerOrder.Action != paSelectMode) return;
  TWorld* world = WorldMap.get();
  bool acting = false;
  bool mapChanged = false;
  // Running halves the price of a step but costs stamina. With 2 points, a walking step (2) uses
  // them up at once, while a runner makes two steps (1 each) and loses 3 stamina on each.
  auto charge = [&](int walkCost, int runStamina) {
    if (player->IsRunning) {
      player->ActionPoints -= 1;
      player->fStamina -= runStamina;
    } else {
      player->ActionPoints -= walkCost;
    }
    acting = true;
  };
  switch (PlayerOrder.Action) {
    case paIdle:
      player->ActionPoints -= 2;
      acting = true;
      break;
    case paReload:
      // A failed reload costs no points and leaves acting false, so no AI turn follows it.
      if (player->ReloadWeapon()) {
        LogLine("Weapon Reloaded !", clSuccess);
        player->ActionPoints -= 2;
        acting = true;
      } else {
        LogLine("You can't reload your weapon.", clFailure);
      }
      break;
    case paMove:
      charge(2, 3);
      // Both the world and the player are switched to the target map before MoveManual is called,
      // so the move runs with the player already there. A null TargetMap means a move within the
      // present map.
      if (PlayerOrder.TargetMap != nullptr && PlayerOrder.TargetMap != player->CurrentMap) {
        mapChanged = true;
        world->CurrentMap = PlayerOrder.TargetMap;
        player->CurrentMap = PlayerOrder.TargetMap;
        LogLine("Entering " + PlayerOrder.TargetMap->Name + "...", clSuccess);
      }
      (void)player->MoveManual(PlayerOrder.TargetPos);
      break;
    case paAttackLoc:
      // Tested before the charge, so a refused attack costs nothing. One point of stamina is
      // enough to attack: a runner with 1 goes to -4.
      if (player->fStamina <= 0) {
        LogLine("You are too tired to attack.", clTooTired);
        break;
      }
      charge(2, 5);
      player->AttackLoc(PlayerOrder.TargetPos, BurstShot, AimAt);
      zDisplay->ForceFullRedraw = true;
      // A selected creature killed by this attack is dropped both from the display and from
      // CurrentTarget; the two must be cleared together or the panel would go on showing it.
      if (zDisplay->Selected && !Deref(zDisplay->Selected)->fAlive) {
        zDisplay->Selected.reset();
        CurrentTarget = {};
      }
      break;
    case paInteract:
      player->ActionPoints -= 2;
      // The creature takes precedence: TargetObj is looked at only when TargetNPC no longer yields
      // one.
      if (Deref(PlayerOrder.TargetNPC) != nullptr) {
        // A creature that left the world since it was chosen reads as nil and is not used.
        if (player->GetDistanceTo(PlayerOrder.TargetNPC) < 2) {
          // The order's Mode is lent to the player as a job for the length of Interact, then the
          // real job is put back. An exit added between these lines would leave the player with
          // the wrong job.
          const auto job = player->Job;
          player->Job = static_cast<TJobType>(PlayerOrder.Mode);
          player->Interact(PlayerOrder.TargetNPC);
          player->Job = job;
          acting = true;
        }
      } else if (Deref(PlayerOrder.TargetObj) != nullptr) {
        // Set before the call because InteractWith may clear it again, as it does for a shop.
        acting = true;
        InteractWith(PlayerOrder.TargetObj, mapChanged, acting);
      }
      break;
    case paUseItem: {
      player->ActionPoints -= 2;
      const auto& list = player->Inventory->List;
      const int32_t slot = PlayerOrder.Slot;
      // The bounds come first, then the category: the static_cast below is valid only for an
      // itMiscItem entry.
      if (slot >= 0 && slot < static_cast<int32_t>(list.size()) &&
          list[static_cast<std::size_t>(slot)].Category == itMiscItem) {
        const auto* item = static_cast<const TMiscItemDef*>(list[static_cast<std::size_t>(slot)].Data.get());
        // Copied out before UseItem, since using the item can empty the slot and the message still
        // needs the name.
        const std::string name = item != nullptr ? item->Name.str() : std::string();
        if (player->UseItem(slot)) {
          LogLine("You used your " + name, clSuccess);
        } else {
          LogLine("You failed at using your " + name + ".", clFailure);
        }
      }
      break;
    }
    case paExamineMode: {
      CurrentTarget = GetTargetAtPost(zDisplay->ExaminePos);
      const TPos at = zDisplay->ExaminePos;
      // An empty tile gives null here; dynamic_cast passes null through, so neither message is
      // logged.
      const TActivator* object =
          Deref(player->CurrentMap->Nodes[static_cast<std::size_t>(at.X)][static_cast<std::size_t>(at.Y)].Activator);
      if (const auto* lock = dynamic_cast<const TLockable*>(object);
          lock != nullptr && (lock->kind() == atDoor || lock->kind() == atContainer)) {
        LogLine(lock->Name + " - Difficulty: " + lock->GetRelativeDifficulty(Player) +
                    " - Security: " + std::to_string(lock->Security),
                clExamine);
      } else if (object != nullptr) {
        LogLine(object->Name, clExamine);
      }
      // Unlike GetTargetAtPost, which stops at the first creature, this describes each living one
      // on the tile except the player.
      for (const pCreature& c : player->CurrentMap->NPCList) {
        TCitizen* npc = Deref(c);
        if (IsCreatureAlive(c) && c != Player && npc->Position.X == at.X && npc->Position.Y == at.Y) {
          LogLine(npc->DescriptionFull(), clExamine);
        }
      }
      break;
    }
    default:
      break;
  }
  if (acting) {
    if (player->ActionPoints <= 0) {
      lbl_ap->setText("AI Turn...");
      lbl_ap->adjustSize();
      // ProtoLife runs inside this call, before Qt gets back to its event loop, so the label has
      // to be painted at once or the text would not appear during the turn.
      lbl_ap->repaint();
      world->ProtoLife(world->CurrentMap);
    }
    // After the AI turn, so that damage taken in it is healed as well.
    if (Invincible1->isChecked()) HealGod(*player);
  }
  if (mapChanged) {
    zDisplay->BuildFullDisplay(false);
  } else {
    zDisplay->BuildQuickDisplay(false);
  }
  out_game->Repaint();
  RefreshUI();
}

// The caller has already checked that target yields an object. One that is 2 or more away is left
// alone, and acting keeps the value the caller gave it.
void TDisplayForm::InteractWith(const pActivator& target, bool& mapChanged, bool& acting) {
  TCitizen* player = PlayerCitizen();
  TActivator* object = Deref(target);
  if (player->GetDistanceTo(target) >= 2) return;
  switch (object->kind()) {
    case atDoor:
      if (!object->Use(Player)) LogLine("You were unable to pick the lock", clFailure);
      break;
    case atContainer: {
      auto* box = static_cast<TLockable*>(object);
      if (box->Unlock(Player)) {
        LogLine("You succesfully opened the " + AsciiLower(object->Name), clSuccess);
        OpenContainerWindow(target);
      } else {
        LogLine("You failed to pick the lock.", clFailure);
      }
      break;
    }
    case atStair: {
      (void)object->Use(Player);
      // Use has to run first: the world then follows to whichever map the player is on after it.
      WorldMap->CurrentMap = player->CurrentMap;
      mapChanged = true;
      break;
    }
    case atShop:
      // Opening a shop runs no AI turn.
      acting = false;
      OpenShopWindow(target);
      break;
    case atWorkItem:
      if (object->Use(Player)) {
        LogLine("You use the " + AsciiLower(object->Name) + ".", clSuccess);
      } else {
        LogLine("You can't use the " + AsciiLower(object->Name) + ".", clFailure);
      }
      break;
    case atSleep:
      SleepInBed(target);
      break;
    case atFoodDistro:
      if (object->Use(Player)) {
        LogLine("You eat some food.", clSuccess);
      } else {
        LogLine("You can't eat.", clFailure);
      }
      break;
    default:
      break;
  }
}

void TDisplayForm::ib_runtoggleClick() {
  TCitizen* player = PlayerCitizen();
  if (player == nullptr) return;
  player->IsRunning = !player->IsRunning;
  // Without at least 1 stamina the toggle always ends in walking.
  if (player->fStamina < 1) player->IsRunning = false;
  if (player->IsRunning) {
    ShowUiSprite(ib_runtoggle, kUiRun);
    LogLine("You are running.", clSuccess);
  } else {
    ShowUiSprite(ib_runtoggle, kUiWalk);
    // One point left means a running turn is half spent, too little for a walking step of 2. The
    // AI turn is run now to close it, and the player then starts walking with 2 points.
    if (player->ActionPoints == 1) {
      WorldMap->ProtoLife(WorldMap->CurrentMap);
      if (Invincible1->isChecked()) HealGod(*player);
      zDisplay->BuildQuickDisplay(false);
      out_game->Repaint();
    }
    LogLine("You are walking.", clSuccess);
    player->ActionPoints = 2;
  }
  RefreshUI();
}

void TDisplayForm::ib_scClick(int index) {
  TCitizen* player = PlayerCitizen();
  if (player == nullptr || index < 0 || index >= 5) return;
  const int32_t slot = UIShortcuts[static_cast<std::size_t>(index)];
  // -1 marks a button with no item assigned.
  if (slot != -1) {
    PlayerOrder.Action = paUseItem;
    PlayerOrder.Slot = slot;
    ExecuteOrders();
    player = PlayerCitizen();
    const auto& list = player->Inventory->List;
    // The button is freed only when its slot is gone or empty after the use; otherwise it keeps
    // pointing at the same slot.
    if (slot < 0 || slot >= static_cast<int32_t>(list.size()) ||
        list[static_cast<std::size_t>(slot)].Category == itNone) {
      ShowUiSprite(ib_sc[static_cast<std::size_t>(index)], kUiEmptySlot);
      UIShortcuts[static_cast<std::size_t>(index)] = -1;
    }
  }
  RefreshUI();
}

// Restores the four body parts and then the alive flag, so a player killed during the AI turn
// stands again. The flag is set even without a body.
void TDisplayForm::HealGod(TCitizen& player) {
  if (player.MyBody) {
    for (TBodyPart part : {bpBody, bpHead, bpArm, bpLeg}) player.MyBody->Heal(part, 100);
  }
  player.fAlive = true;
}

void TDisplayForm::OpenContainerWindow(const pActivator& box) {
  auto* form = Windows.Get<TContainerForm>("ContainerForm");
  if (!form) return;
  // A window still open on another container lets that one go first.
  if (form->isVisible()) form->close();
  auto* container = dynamic_cast<TContainer*>(Deref(box));
  TCitizen* player = Deref(Player);
  // These tests come after the close, so a refused opening still leaves the earlier container's
  // window closed.
  if (!GameActive || !container || !container->ItemList || !player) return;
  form->cInv = container->ItemList;
  // The form can also hold a creature on this side; an earlier one must not stay beside the
  // container's list.
  form->cNpc.reset();
  form->pInv = player->Inventory;
  form->pNpc = Player;
  form->CheckPlayerWeight = true;
  form->Container = box;
  static_cast<void>(Windows.Show("ContainerForm"));
}

void TDisplayForm::OpenShopWindow(const pActivator& shopCell) {
  auto* shop = dynamic_cast<TShop*>(Deref(shopCell));
  TCitizen* player = Deref(Player);
  if (!GameActive || !shop || !player) return;
  // Weapon and misc shops share one window; the remaining categories go to ShopForm, which also
  // needs the pawn mode.
  if (shop->Category == shWeapon || shop->Category == shMisc) {
    auto* form = Windows.Get<TUberShopForm>("UberShopForm");
    if (!form) return;
    // Shown again, it builds its strip for this shop.
    form->hide();
    form->Shop = shopCell;
    form->Inventory = player->Inventory;
    static_cast<void>(Windows.Show("UberShopForm"));
    return;
  }
  auto* form = Windows.Get<TShopForm>("ShopForm");
  if (!form) return;
  form->hide();
  form->Shop = shopCell;
  form->Inventory = player->Inventory;
  form->PawnMode = shop->PawnMode;
  static_cast<void>(Windows.Show("ShopForm"));
}
