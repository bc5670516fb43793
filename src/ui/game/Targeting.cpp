// Targeting in the game window: what is under a tile, the target list and its cycling, the aim cycle and the
// target panel.
#include "ui/game/MainWindow.h"


#include "content/Database.h"
#include "content/DisplayTexts.h"
#include "content/Items.h"
#include "platform/Image32.h"
#include "platform/RichLog.h"
#include "ui/dialogs/CharaForm.h"
#include "ui/dialogs/InventoryForm.h"
#include "ui/game/DisplayEngine.h"
#include "ui/game/HudLabels.h"
#include "world/Map.h"
#include "world/World.h"
#include "world/citizens/Citizen.h"
#include "world/objects/Activator.h"

// Decides what the player is looking at and shows it in the target panel. GetTargetAtPost
// classifies a tile, while TargetCycling has RefreshTargetList rebuild the list of visible
// creatures and then steps through it. CurrentTarget, zDisplay->Selected, SelectList and SelectID
// describe one choice between them and have to be changed together. RefreshTargetPanel first
// discards a stale target and then passes the target to RefreshTargetInfo, which fills the labels.
// A creature that fights or flees from the player counts as hostile here even if it is not a foe.
bool FightsOrFleesFrom(const TCitizen& creature, const pCreature& player) {
  const TAIJob job = creature.Orders.GetCurrentJob();
  return (job.Order == aoFight || job.Order == aoFlee) && job.DestPeople == player && player != nullptr;
}

// The result grows more specific as it goes: a visible tile is a location, an object on it makes
// it an activator, and a living creature overrides both. A tile off the map or out of sight
// returns with its position filled in but its Kind left at the default.
TzTarget TDisplayForm::GetTargetAtPost(TPos pos) const {
  TzTarget result;
  result.Position = pos;
  TCitizen* player = PlayerCitizen();
  if (player == nullptr) return result;
  const pMap map = WorldMap->CurrentMap;
  // The bounds are tested first, so neither IsVisible nor the node lookup gets a position off the
  // map.
  if (pos.X < 0 || pos.Y < 0 || pos.X >= map->MaxX || pos.Y >= map->MaxY || !player->IsVisible(pos)) {
    return result;
  }
  result.Kind = tgLocation;
  const auto& node = map->Nodes[static_cast<std::size_t>(pos.X)][static_cast<std::size_t>(pos.Y)];
  if (Deref(node.Activator) != nullptr) {
    result.Kind = tgActivator;
    result.Object = node.Activator;
  }
  // People is not limited to one map, hence the map comparison. The player is skipped, so the
  // player's own tile reads as its object or terrain.
  for (const pCreature& c : WorldMap->People) {
    const TCitizen* npc = Deref(c);
    if (IsCreatureAlive(c) && npc->CurrentMap == map && npc->Position.X == pos.X && npc->Position.Y == pos.Y &&
        c != Player) {
      // Object stays filled in if the tile also holds one; Kind tells which of the two counts.
      result.Kind = tgCreature;
      result.Creature = c;
      break;
    }
  }
  return result;
}

void TDisplayForm::RefreshTargetList(bool HostileOnly) {
  TCitizen* player = PlayerCitizen();
  TCreatureList list = WorldMap->GetVisibleNPCList(Player);
  // Nobody is in sight, so a creature target cannot hold. Other kinds of target survive an empty
  // list.
  if (list.empty() && CurrentTarget.Kind == tgCreature) {
    zDisplay->Selected.reset();
    CurrentTarget = {};
    SelectList.clear();
    return;
  }
  if (HostileOnly) {
    // Walks backwards so that an erase shifts only entries already examined.
    for (std::size_t i = list.size(); i-- > 0;) {
      if (!player->IsFoe(list[i]) && !FightsOrFleesFrom(*Deref(list[i]), Player)) {
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
      }
    }
  }
  // Stable: equal distances keep their order.
  std::stable_sort(list.begin(), list.end(), [player](const pCreature& a, const pCreature& b) {
    return player->GetDistanceTo(a) < player->GetDistanceTo(b);
  });
  SelectList = list;
  // Creatures move and the order changes with them, so the old index means nothing in the new
  // list. The current target is looked up again, and -1 says it is not there.
  SelectID = -1;
  if (CurrentTarget.Kind == tgCreature && IsCreatureAlive(CurrentTarget.Creature)) {
    const auto at = std::find(SelectList.begin(), SelectList.end(), CurrentTarget.Creature);
    if (at != SelectList.end()) SelectID = static_cast<int>(at - SelectList.begin());
  }
  // Reached when the target is dead, out of sight or removed by the filter: with HostileOnly set,
  // a neutral target is deselected.
  if (SelectID == -1 && CurrentTarget.Kind == tgCreature) {
    CurrentTarget = {};
    zDisplay->Selected.reset();
  }
}

TzTarget TDisplayForm::TargetCycling(bool HostileOnly) {
  RefreshTargetList(HostileOnly);
  if (!SelectList.empty()) {
    // Steps on from the target's rank in the fresh list. With three creatures, -1 goes to 0 (the
    // nearest), 0 to 1, and 2 wraps to 0.
    SelectID = SelectID + 1 >= static_cast<int>(SelectList.size()) ? 0 : SelectID + 1;
    const pCreature& c = SelectList[static_cast<std::size_t>(SelectID)];
    zDisplay->Selected = c;
    CurrentTarget = {tgCreature, c, {}, Deref(c)->Position};
    // The examine position follows, so examining starts at the creature just chosen.
    zDisplay->ExaminePos = Deref(c)->Position;
  }
  if (TCitizen* selected = Deref(zDisplay->Selected)) LogLine("You look at " + selected->Description(), clSuccess);
  return CurrentTarget;
}

// Steps from body to head, arm, leg and back to body. A weapon without aimed shots, or no weapon,
// puts the aim back on the body. Call it only while there is a player.
TBodyPart TDisplayForm::CycleAim() {
  const TWeapon* weapon = PlayerCitizen()->GetWeapon();
  if (weapon != nullptr && weapon->AimShot) {
    switch (AimAt) {
      case bpBody: AimAt = bpHead; break;
      case bpHead: AimAt = bpArm; break;
      case bpArm: AimAt = bpLeg; break;
      case bpLeg: AimAt = bpBody; break;
      default: break;
    }
  } else {
    AimAt = bpBody;
  }
  return AimAt;
}

void TDisplayForm::RefreshTargetPanel(const TCitizen& player) {
  // A target on another map, or one that has left the world, is dropped.
  if (CurrentTarget.Kind == tgCreature || CurrentTarget.Kind == tgActivator) {
    // Creatures and objects share a base class that holds the map, so one test serves both. The
    // pointer is null when the target has left the world.
    const TzObjectClass* target = CurrentTarget.Kind == tgCreature
                                      ? static_cast<const TzObjectClass*>(Deref(CurrentTarget.Creature))
                                      : static_cast<const TzObjectClass*>(Deref(CurrentTarget.Object));
    if (target == nullptr || target->CurrentMap != player.CurrentMap) CurrentTarget = {};
  }
  // In examine mode the tile is evaluated anew on each refresh and only displayed; CurrentTarget
  // is not replaced by it.
  RefreshTargetInfo(zDisplay->ExamineMode ? GetTargetAtPost(zDisplay->ExaminePos) : CurrentTarget);
}

// The cases share one set of labels, which keep their text and visibility from the last call. Each
// case therefore has to show or hide the labels it is concerned with, or parts of the previous
// target would remain.
void TDisplayForm::RefreshTargetInfo(const TzTarget& target) {
  TCitizen* player = PlayerCitizen();
  if (player == nullptr) return;
  pan_target->show();
  // Keeps the panel 5 pixels from the right edge of the view: a 200 wide panel in an 800 wide view
  // goes to x 595.
  pan_target->move(out_game->width() - pan_target->width() - 5, pan_target->y());
  auto showPicture = [this](const TBitmapList& list, int32_t id) {
    panel_fcolor->show();
    ShowPicture(img_faction, SpriteAt(list, id));
  };
  switch (target.Kind) {
    case tgActivator: {
      const TActivator* object = Deref(target.Object);
      if (object == nullptr) return;
      SetLabel(lbl_trelation, QString::fromStdString(object->Name), 0xFFFFFF);
      lbl_trelation->show();
      gTargetHealth->SetMax(object->MaxHealth);
      gTargetHealth->SetPosition(object->Health);
      // The picture is always this target's, none without a sprite: never the last target's.
      showPicture(zDisplay->BitObjectList, object->SpriteID);
      lbl_select->setVisible(object->fDestructible);
      lbl_tfaction->setVisible(object->fDestructible);
      if (object->fDestructible) {
        SetLabel(lbl_select, QString("%1/%2").arg(object->Health).arg(object->MaxHealth), 0xFFFFFF);
        SetLabel(lbl_tfaction, "Destructible", clYellow);
      }
      const auto* lock = dynamic_cast<const TLockable*>(object);
      // Only doors and containers get the two lock lines, even if another kind of object is
      // lockable.
      const bool locked = lock != nullptr && (object->kind() == atContainer || object->kind() == atDoor);
      lbl_hitchance->setVisible(locked);
      lbl_tweapon->setVisible(locked);
      if (locked) {
        SetLabel(lbl_hitchance, QString::fromStdString("Difficulty: " + lock->GetRelativeDifficulty(Player)),
                 clYellow);
        SetLabel(lbl_tweapon, QString("Security: %1").arg(lock->Security), clYellow);
      }
      break;
    }
    case tgLocation: {
      const TMap* map = player->CurrentMap;
      const TPos at = target.Position;
      // RefreshTargetPanel does not drop a location after a map change, so the stored position may
      // lie outside the map the player is on now.
      if (at.X < 0 || at.Y < 0 || at.X >= map->MaxX || at.Y >= map->MaxY) return;
      const TNode& node = map->Nodes[static_cast<std::size_t>(at.X)][static_cast<std::size_t>(at.Y)];
      if (node.Data == nullptr) return;
      const TNodeData& terrain = *node.Data;
      SetLabel(lbl_trelation, QString::fromStdString(terrain.Name.str()), clYellow);
      lbl_trelation->show();
      // The full value comes from the terrain type, the present one from this single node.
      gTargetHealth->SetMax(terrain.Health);
      gTargetHealth->SetPosition(node.HP);
      if (!terrain.Destroyable) {
        SetLabel(lbl_tfaction, "Indestructible", clYellow);
        lbl_select->hide();
      } else {
        SetLabel(lbl_select, QString("%1 / %2").arg(node.HP).arg(terrain.Health), 0xFFFFFF);
        lbl_select->show();
        SetLabel(lbl_tfaction, QString::fromStdString(MatStrengthToString(terrain.Strength)), clYellow);
      }
      lbl_tfaction->show();
      lbl_tweapon->hide();
      const int chance = player->GetHitChanceLoc(at, BurstShot);
      // GetHitChanceLoc answers -1 for out of range, which must not be printed as a percentage.
      SetLabel(lbl_hitchance,
               chance == -1 ? QString("Hit Chance: Out of Range") : QString("Hit Chance: %1%").arg(chance),
               0xFFFFFF);
      lbl_hitchance->show();
      showPicture(zDisplay->BitTileList, terrain.SpriteID);
      break;
    }
    case tgCreature: {
      TCitizen* creature = Deref(target.Creature);
      if (creature == nullptr) return;
      SetLabel(lbl_select, QString::fromStdString(creature->Name), 0xFFFFFF);
      lbl_select->show();
      // The bar works in percent here and shows the worst body part, not an average. A creature
      // without a body shows 0.
      gTargetHealth->SetMax(100);
      gTargetHealth->SetPosition(creature->MyBody ? creature->MyBody->GetLowestPercent() : 0);
      if (const TLocalFaction* faction = creature->FactionPtr) {
        SetLabel(lbl_tfaction, QString::fromStdString(faction->Name.str()), faction->Color);
        showPicture(zDisplay->BitItemList, faction->SpriteID);
      } else {
        SetLabel(lbl_tfaction, QString(), 0xFFFFFF);
        // No faction: -1 is passed as the sprite so that the last target's emblem does not stay.
        showPicture(zDisplay->BitItemList, -1);
      }
      lbl_tfaction->show();
      // Tested before the factions are compared, so a member of the player's own faction who
      // attacks is shown as hostile rather than friendly.
      if (creature->fAttacker == Player || player->IsFoe(target.Creature) || FightsOrFleesFrom(*creature, Player)) {
        SetLabel(lbl_trelation, "Hostile", clRed);
      } else if (creature->FactionID != player->FactionID) {
        SetLabel(lbl_trelation, "Neutral", clNeutralBlue);
      } else {
        SetLabel(lbl_trelation, "Friendly", clFriendlyGreen);
      }
      lbl_trelation->show();
      // A burst is always reckoned against the body, whatever AimAt says; only a single shot uses
      // the aimed part and names it.
      if (BurstShot) {
        SetLabel(lbl_hitchance, QString("Hit Chance: %1%").arg(player->GetHitChance(target.Creature, true, bpBody)),
                 0xFFFFFF);
      } else {
        SetLabel(lbl_hitchance,
                 QString("Hit Chance: %1% (%2)")
                     .arg(player->GetHitChance(target.Creature, false, AimAt))
                     .arg(QString::fromStdString(BodyPartToString(AimAt))),
                 0xFFFFFF);
      }
      lbl_hitchance->show();
      // Equipped is -1 when nothing is wielded; the weapon's name is read only past this test.
      if (creature->Equipped != -1) {
        SetLabel(lbl_tweapon, QString::fromStdString(creature->GetWeapon()->Name.str()), 0xFFFFFF);
        lbl_tweapon->show();
      } else {
        lbl_tweapon->hide();
      }
      break;
    }
    default:
      // No target: the panel shown at the top is hidden again, and the health bar is reset so it
      // holds nothing of the last one.
      SetLabel(lbl_select, "Nothing");
      pan_target->hide();
      gTargetHealth->SetMax(100);
      gTargetHealth->SetPosition(0);
      for (QWidget* w : {static_cast<QWidget*>(lbl_tfaction), static_cast<QWidget*>(lbl_trelation),
                         static_cast<QWidget*>(lbl_tweapon), static_cast<QWidget*>(lbl_hitchance), panel_fcolor}) {
        w->hide();
      }
      break;
  }
}
