// The inventory rules: stacking, refusals, slot searches and weights.
#include "base/Rounding.h"
#include "world/citizens/Inventory.h"

#include <algorithm>
#include <limits>

#include "content/Items.h"

namespace {

// Keeps items in a list of slots where an empty slot stays in place, so removing an item does not
// shift the indexes of others. The AddItem overloads that take loose values build a slot and pass
// it to the main one, which merges it into a matching stack or puts it in the first empty slot.
// Adding looks only at the first SearchCount slots, while deletion, searches and weights walk the
// whole List. Totals are summed in 64 bits and saturated on return.
int ClampSize(int size) { return std::clamp(size, 1, static_cast<int>(std::numeric_limits<uint16_t>::max())); }

// Misc items and thrown weapons share a slot when their definition is the same; other weapons and
// armor take one slot each.
bool StacksByDefinition(const TInventorySlot& slot) {
  if (slot.Category == itMiscItem) return true;
  const TWeapon* weapon = slot.Weapon();
  return weapon && weapon->AmmoType == amThrow;
}

bool NeedsDefinition(TItemType cat) { return cat == itWeapon || cat == itArmor || cat == itMiscItem; }

// mtAll accepts any misc item, but a slot without a misc definition still fails.
bool IsMiscOfType(const TInventorySlot& slot, TMiscItemType type) {
  const TMiscItemDef* item = slot.Item();
  return item && (type == mtAll || item->ItemType == type);
}

}  // namespace

// List and Count start from the same clamped size: 0 gives one slot, 70000 gives 65535.
TInventory::TInventory(TDatabase* MyDB, int size)
    : DB(MyDB), List(static_cast<size_t>(ClampSize(size))), Count(static_cast<uint16_t>(ClampSize(size))) {}

// List can be replaced from outside without Count following, as DropLoot does, so the smaller of
// the two bounds the indexing.
size_t TInventory::SearchCount() const { return std::min<size_t>(Count, List.size()); }

bool TInventory::AddItem(const TInventorySlot& slot) {
  if (NeedsDefinition(slot.Category) && !slot.Data) return false;
  const size_t count = SearchCount();
  if (slot.Category == itAmmo) {
    for (size_t i = 0; i < count; ++i) {
      TInventorySlot& stack = List[i];
      if (stack.Category != itAmmo || stack.Ammo != slot.Ammo) continue;
      // A full stack refuses the item outright; no second stack is opened, even with empty slots
      // left.
      if (stack.Quantity >= kStackLimit) return false;
      AddSaturated(stack.Quantity, slot.Quantity);
      return true;
    }
  } else if (StacksByDefinition(slot)) {
    for (size_t i = 0; i < count; ++i) {
      TInventorySlot& stack = List[i];
      if (stack.Category != slot.Category || stack.Data != slot.Data) continue;
      if (stack.Quantity >= kStackLimit) return false;
      AddSaturated(stack.Quantity, slot.Quantity);
      // The whole stack takes the newcomer's durability: three items at 20 joined by one at 50 all
      // become 50.
      stack.Durability = slot.Durability;
      return true;
    }
  }
  for (size_t i = 0; i < count; ++i) {
    if (!List[i].IsEmpty()) continue;
    List[i] = slot;
    return true;
  }
  return false;
}

bool TInventory::AddItem(TAmmoType cat, int quant) {
  TInventorySlot slot;
  slot.Category = itAmmo;
  slot.Ammo = cat;
  slot.Quantity = SaturateCast<int16_t>(quant);
  slot.Owned = true;
  return AddItem(slot);
}

bool TInventory::AddItem(TItemType cat, TItemDef data, int quant) {
  // Refuses a definition of another kind. A null one passes here and is refused later only for
  // weapons, armor and misc items.
  if (data.Data() && data.Kind() != cat) return false;
  TInventorySlot slot;
  slot.Category = cat;
  slot.Data = data.Data();
  slot.Quantity = SaturateCast<int16_t>(quant);
  slot.Owned = true;
  if (const TMiscItemDef* item = slot.Item())
    slot.Durability = static_cast<int16_t>(item->Durability);  // the low 16 bits
  else if (const TArmor* armor = slot.Armor())
    slot.Durability = armor->Durability;
  return AddItem(slot);
}

bool TInventory::Delete(int index) {
  if (index < 0 || static_cast<size_t>(index) >= List.size()) return false;
  TInventorySlot& slot = List[index];
  if (slot.IsEmpty()) return false;
  // The magazine count is carried over the reset, so it is the one value that outlives the deleted
  // item.
  const uint16_t magazine = slot.Magazine;
  slot = TInventorySlot{};
  slot.Magazine = magazine;
  return true;
}

void TInventory::ClearAllSlots() {
  for (size_t i = 0; i < List.size(); ++i) static_cast<void>(Delete(static_cast<int>(i)));
}

// Returns the first match or -1. The type is compared exactly, so mtAll is no wildcard here,
// unlike in HasItemType.
int TInventory::GetSlot(TMiscItemType type) const {
  for (size_t i = 0; i < List.size(); ++i) {
    const TMiscItemDef* item = List[i].Item();
    if (item && item->ItemType == type) return static_cast<int>(i);
  }
  return -1;
}

// Compares definitions by address, not by content.
int TInventory::GetSlot(TItemType cat, const void* data) const {
  for (size_t i = 0; i < List.size(); ++i)
    if (List[i].Category == cat && List[i].Data == data) return static_cast<int>(i);
  return -1;
}

bool TInventory::HasItemType(TMiscItemType type) const {
  return std::any_of(List.begin(), List.end(), [&](const TInventorySlot& s) { return IsMiscOfType(s, type); });
}

// Counts only items not marked Owned; those added through the two value-taking AddItem overloads
// are Owned and do not match.
bool TInventory::HasItemTypeToRemove(TMiscItemType type) const {
  return std::any_of(List.begin(), List.end(),
                     [&](const TInventorySlot& s) { return IsMiscOfType(s, type) && !s.Owned; });
}

bool TInventory::HasItemType(TItemUsage usage) const {
  return std::any_of(List.begin(), List.end(), [&](const TInventorySlot& s) { return HasUsage(s, usage); });
}

bool TInventory::HasItemType(TItemType kind) const {
  return std::any_of(List.begin(), List.end(), [&](const TInventorySlot& s) { return s.Category == kind; });
}

// Sums quantities, not weights: a stack of 20 and a stack of 3 give 23. GetRealWeight applies the
// definitions' weights.
int TInventory::GetWeight() const {
  int64_t weight = 0;
  for (const TInventorySlot& slot : List)
    if (!slot.IsEmpty()) weight += slot.Quantity;
  return SaturateCast<int>(weight);
}

int TInventory::GetRealWeight() const {
  int64_t weight = 0;
  for (const TInventorySlot& slot : List) {
    // Stays 0 for slots without a weapon, armor or misc definition, such as ammo, which therefore
    // weigh nothing.
    int unit = 0;
    if (const TWeapon* weapon = slot.Weapon())
      unit = weapon->Weight;
    else if (const TArmor* armor = slot.Armor())
      unit = armor->Weight;
    else if (const TMiscItemDef* item = slot.Item())
      unit = item->Weight;
    weight += int64_t{unit} * slot.Quantity;
  }
  return SaturateCast<int>(weight);
}

int TInventory::GetUsedSlotCount() const {
  return static_cast<int>(std::count_if(List.begin(), List.end(), [](const TInventorySlot& s) { return !s.IsEmpty(); }));
}

// False does not rule out AddItem, since a stacking item can still join its pile.
bool TInventory::HasFreeSlot() const {
  return std::any_of(List.begin(), List.end(), [](const TInventorySlot& slot) { return slot.IsEmpty(); });
}

// Innate weapons count as nothing here, though GetUsedSlotCount includes them. DropLoot skips them
// too, so a body holding nothing else leaves no container.
bool TInventory::IsEmpty() const {
  return std::all_of(List.begin(), List.end(), [](const TInventorySlot& s) {
    const TWeapon* weapon = s.Weapon();
    return s.IsEmpty() || (weapon && weapon->Innate);
  });
}
