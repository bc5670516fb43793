// Item use: equipping and reloading, finding and using misc items by usage, and the active effects' turn.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "base/Random.h"
#include "base/Rounding.h"
#include "content/Database.h"
#include "world/objects/Activator.h"
#include "world/citizens/Citizen.h"
#include "world/Map.h"
#include "world/World.h"

namespace {

constexpr int kNeedMax = 1000;
constexpr int kMoneyCapNpc = 10000;

// Saturating add that keeps each need within 0 to kNeedMax: 950 plus 100 gives 1000, and 30 minus
// 50 gives 0. The sum is formed as an int, so it cannot wrap before the clamp.
void AddToNeeds(TNeeds& needs, const TNeeds& by) {
  for (size_t i = 0; i < needs.size(); ++i)
    needs[i] = static_cast<int16_t>(std::clamp(needs[i] + by[i], 0, kNeedMax));
}

}  // namespace

// Equipping moves nothing out of the inventory: a weapon is remembered only by its slot index in
// Equipped, which works because slots never move, while armour is handed to the body.
bool TCitizen::EquipItem(int slot) {
  if (!Inventory || slot < 0 || static_cast<size_t>(slot) >= Inventory->List.size()) return false;
  const TInventorySlot& item = Inventory->List[static_cast<size_t>(slot)];
  switch (item.Category) {
    case itNone:
    case itAmmo:
      return false;
    case itWeapon:
      Equipped = static_cast<int16_t>(slot);
      return true;
    case itArmor:
      // Whether the body changed does not matter.
      if (MyBody) static_cast<void>(MyBody->AddArmor(item.Armor()));
      return true;
    // Other kinds have nothing to put on, yet they count as accepted; only an empty slot,
    // ammunition or a bad index gives false.
    default:
      return true;
  }
}

void TCitizen::UnequipItem(int slot) {
  if (!Inventory || slot < 0 || static_cast<size_t>(slot) >= Inventory->List.size()) return;
  const TInventorySlot& item = Inventory->List[static_cast<size_t>(slot)];
  // Another weapon's slot leaves the one in hand alone.
  if (item.Category == itWeapon && Equipped == slot) Equipped = -1;
  if (const TArmor* armor = item.Armor(); armor && MyBody) MyBody->RemoveArmor(armor);
}

// For the player, true means that a stack of the right ammunition was found, even when the
// magazine was already full and nothing moved.
bool TCitizen::ReloadWeapon(int id) {
  if (!Inventory || id < 0 || static_cast<size_t>(id) >= Inventory->List.size()) return false;
  TInventorySlot& slot = Inventory->List[static_cast<size_t>(id)];
  const TWeapon* weapon = slot.Weapon();
  if (!weapon || weapon->Range < 2 || !weapon->UsesAmmo || weapon->AmmoType == amThrow) return false;
  // An NPC's magazine fills without using any stack, and the result is false as it is for a
  // refusal.
  if (!IsPlayer) {
    slot.Magazine = weapon->Magazine;
    return false;
  }
  // Negative for a magazine loaded past its capacity: the first stack then takes the surplus back.
  int shortfall = int{weapon->Magazine} - int{slot.Magazine};
  bool found = false;
  // Stacks are drained in slot order. With capacity 30, 5 loaded and stacks of 10 and 40, the
  // shortfall is 25: the first stack goes in whole (magazine 15, shortfall 15), then the second
  // fills the magazine to 30 and keeps 25.
  for (size_t i = 0; i < Inventory->List.size(); ++i) {
    TInventorySlot& stack = Inventory->List[i];
    if (stack.Category != itAmmo || stack.Ammo != weapon->AmmoType) continue;
    found = true;
    if (stack.Quantity < shortfall) {
      slot.Magazine = static_cast<uint16_t>(slot.Magazine + stack.Quantity);
      shortfall -= stack.Quantity;
      // Delete comes last because it empties the slot whose quantity the two lines above still
      // read. It works in place, so the loop index stays valid.
      static_cast<void>(Inventory->Delete(static_cast<int>(i)));
    } else {
      stack.Quantity = SaturateCast<int16_t>(int64_t{stack.Quantity} - shortfall);
      slot.Magazine = SaturateCast<uint16_t>(int64_t{slot.Magazine} + shortfall);
      shortfall = 0;
      // A stack used up to the last cartridge goes, like one that went in whole.
      if (stack.Quantity == 0) static_cast<void>(Inventory->Delete(static_cast<int>(i)));
    }
  }
  return found;
}

bool TCitizen::ReloadWeapon() { return Equipped != -1 && ReloadWeapon(Equipped); }

bool TCitizen::HasItem(TItemUsage usage) const { return Inventory && Inventory->HasItemType(usage); }

// Returns the first match in MyActivators order. Containers standing in shops or hospitals are
// passed over; one without a zone is still searched.
pActivator TCitizen::CheckContainers(TItemUsage usage) const {
  for (const pActivator& cell : MyActivators) {
    const TActivator* object = Deref(cell);
    if (!object || object->kind() != atContainer) continue;
    // A template may give the container kind to an object that holds no stock.
    const auto* container = ObjectAs<TContainer>(object);
    if (!container || !container->ItemList) continue;
    if (const TZone* zone = object->CurrentZone().get();
        zone && (zone->ZoneType == ztMiscShop || zone->ZoneType == ztFoodShop || zone->ZoneType == ztHospital))
      continue;
    for (const TInventorySlot& slot : container->ItemList->List)
      if (HasUsage(slot, usage)) return cell;
  }
  return nullptr;
}

// Each matching slot has the same chance, whatever quantity it holds. Nothing is drawn when no
// slot matches.
bool TCitizen::UseItem(TItemUsage usage) {
  std::vector<int> slots;
  if (Inventory)
    for (size_t i = 0; i < Inventory->List.size(); ++i)
      if (HasUsage(Inventory->List[i], usage)) slots.push_back(static_cast<int>(i));
  bool result = false;
  if (!slots.empty()) {
    const int32_t pick = Random(static_cast<int32_t>(slots.size()));
    result = UseItem(slots[static_cast<size_t>(pick)]);
  }
  // A lasting effect just added acts from now on.
  Modifiers.CalculateTotal();
  return result;
}

bool TCitizen::UseItem(int id) {
  if (!Inventory || id < 0 || static_cast<size_t>(id) >= Inventory->List.size()) return false;
  const TMiscItemDef* item = Inventory->List[static_cast<size_t>(id)].Item();
  if (!item) return false;

  {
    TInventorySlot& slot = Inventory->List[static_cast<size_t>(id)];
    // Durability counts the uses left in the current unit. With quantity 3, durability 1 and a
    // definition of 5, this use leaves quantity 2 and durability 5. A negative durability matches
    // neither test, so such an item is not used up.
    if (slot.Durability > 0) --slot.Durability;
    if (slot.Durability == 0) {
      --slot.Quantity;
      slot.Durability = static_cast<int16_t>(item->Durability);  // the low 16 bits
    }
  }

  const TDatabase* db = World ? World->DB.get() : nullptr;
  for (const TShortString<128>& name : item->EffectList) {
    // The first "none" ends the list, so names behind it are ignored.
    if (name == kNone) break;
    const TItemEffect* effect = db ? FindEffect(*db, name) : nullptr;
    if (!effect) continue;
    if (effect->Duration != 1) {
      // Its chance is drawn at every recomputation of the total, not here.
      static_cast<void>(Modifiers.AddEffect(effect->ID));
      continue;
    }
    // The draw runs from 0 to 100 and passes when equal to the probability, so 100 cannot fail.
    const int32_t chance = Random(101);
    if (chance > effect->Probability) continue;
    if (effect->AlterNeeds) {
      AddToNeeds(Needs, effect->NeedsModifier);
      if (MyBody && effect->NeedsModifier[nkHealth] != 0) {
        // The health need is in thousandths of maximum health: 250 with a maximum of 80 heals each
        // part by 20.
        const int heal =
            static_cast<int>(RoundFraction(int64_t{CalcMaxHealth()} * effect->NeedsModifier[nkHealth], 1000));
        for (TBodyPart part : {bpHead, bpBody, bpArm, bpLeg}) MyBody->Heal(part, heal);
        // fHealth mirrors the weakest body part, so it is read again after each change to the
        // body.
        fHealth = MyBody->GetLowestHealth();
      }
      if (MyBody && effect->Damage != 0) {
        for (TBodyPart part : {bpHead, bpArm, bpLeg, bpBody})
          static_cast<void>(MyBody->Damage(part, effect->DamageType, effect->Damage));
        fHealth = MyBody->GetLowestHealth();
      }
    }
    static_cast<void>(ChangeAlertLevel(effect->AlertModifier));
    // Only the upper bound is kept here; ApplyModifiers enforces the lower one.
    fStamina = static_cast<int32_t>(std::min<int64_t>(int64_t{fStamina} + effect->FatigueModifier, GetMaxStamina()));
    // Every slot counts, also after a "none".
    for (const TShortString<128>& cancel : effect->CancelEffects)
      if (cancel != kNone) static_cast<void>(Modifiers.DeleteEffect(std::string_view(cancel)));
  }

  if (Inventory->List[static_cast<size_t>(id)].Quantity <= 0) static_cast<void>(Inventory->Delete(id));
  return true;
}

// Applies the total already computed in Modifiers, without recomputing it.
void TCitizen::ApplyModifiers() {
  const TEffectTotal& total = Modifiers.Total;
  if (total.AlterNeeds) {
    AddToNeeds(Needs, total.NeedsModifier);
    if (MyBody && total.NeedsModifier[nkHealth] != 0) {
      const int heal = static_cast<int>(RoundFraction(int64_t{CalcMaxHealth()} * total.NeedsModifier[nkHealth], 1000));
      for (TBodyPart part : {bpHead, bpBody, bpArm, bpLeg}) MyBody->Heal(part, heal);
      fHealth = MyBody->GetLowestHealth();
    }
  }
  if (MyBody && total.Damage != 0) {
    for (TBodyPart part : {bpHead, bpBody, bpArm, bpLeg})
      static_cast<void>(MyBody->Damage(part, total.DamageType, total.Damage));
    fHealth = MyBody->GetLowestHealth();
  }
  // Death is judged once, after both healing and damage have reached the body.
  if (MyBody && MyBody->IsDead()) fAlive = false;

  const int64_t maxStamina = GetMaxStamina();
  // Stamina recovers 2 per call before modifiers and may sink to minus half its maximum: with a
  // maximum of 100, the range is -50 to 100.
  fStamina = static_cast<int32_t>(
      std::clamp<int64_t>(int64_t{fStamina} + total.FatigueModifier + 2, -(maxStamina / 2), maxStamina));
  if (fStamina <= 0) IsRunning = false;

  static_cast<void>(ChangeAlertLevel(total.AlertModifier));
  // Set rather than added, so unspent points do not pile up.
  ActionPoints = 2;

  // This follows the modifiers, so no effect on these four needs outlasts the call for a boss.
  if (Job == jtBoss) {
    Needs[nkSleep] = 0;
    Needs[nkHunger] = 0;
    Needs[nkFun] = 0;
    Needs[nkMoney] = 1000;
  }
  if (!IsPlayer && Money > kMoneyCapNpc) Money = kMoneyCapNpc;
}
