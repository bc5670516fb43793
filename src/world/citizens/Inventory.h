// A fixed number of item slots held by a citizen (50), a container (20) or a shop's stock (10).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "content/Items.h"
#include "content/Types.h"

struct TDatabase;

using TInventoryList = std::vector<TInventorySlot>;

// The slot holds a misc item with that usage flag.
[[nodiscard]] inline bool HasUsage(const TInventorySlot& slot, unsigned usage) {
  const TMiscItemDef* item = slot.Item();
  return item && HasUsage(*item, usage);
}

// The definition an added item refers to, with its kind: a weapon, an armour, a misc item, or none (money,
// ammunition and the other kinds without a definition).
class TItemDef {
 public:
  constexpr TItemDef(std::nullptr_t = nullptr) noexcept {}
  constexpr TItemDef(const TWeapon* weapon) noexcept : fData(weapon), fKind(weapon ? itWeapon : itNone) {}
  constexpr TItemDef(const TArmor* armor) noexcept : fData(armor), fKind(armor ? itArmor : itNone) {}
  constexpr TItemDef(const TMiscItemDef* item) noexcept : fData(item), fKind(item ? itMiscItem : itNone) {}

  constexpr const void* Data() const noexcept { return fData; }
  constexpr TItemType Kind() const noexcept { return fKind; }

 private:
  const void* fData = nullptr;
  TItemType fKind = itNone;
};

// Slots never move: deleting empties a slot in place, adding fills the first empty slot. Every refusal is a
// False result that leaves the inventory unchanged.
class TInventory {
 public:
  // A stack at or above this refuses more; the last addition may carry it past.
  static constexpr int kStackLimit = 5000;

  // `size` empty slots (1 .. 65535; Count holds it in 16 bits).
  TInventory(TDatabase* MyDB, int size);

  TDatabase* DB = nullptr;  // kept for the owner's use
  TInventoryList List;
  // Shared by several objects (a zone's shops use its first container's stock); owners do not free it.
  bool Shared = false;
  uint16_t Count = 0;

  // The one way items enter: ammunition stacks by kind, misc items and thrown weapons by definition,
  // everything else takes the first empty slot. A weapon, armour or misc item without a definition is
  // refused.
  [[nodiscard]] bool AddItem(const TInventorySlot& slot);
  // An owned ammo slot of that kind and quantity.
  [[nodiscard]] bool AddItem(TAmmoType cat, int quant);
  // An owned slot of that category and definition; durability from the misc item or the armour. A
  // definition of another kind than the category is refused.
  [[nodiscard]] bool AddItem(TItemType cat, TItemDef data, int quant);
  // Empties the slot in place (its magazine count stays). False for an index outside the slots or an
  // empty slot.
  [[nodiscard]] bool Delete(int index);
  void ClearAllSlots();

  // The first misc item slot whose item's ItemType is exactly `type` (mtAll only matches items stored as
  // mtAll); -1 when none.
  [[nodiscard]] int GetSlot(TMiscItemType type) const;
  // The first slot with that category and definition; -1 when none.
  [[nodiscard]] int GetSlot(TItemType cat, const void* data) const;
  // A misc item of that type is carried; mtAll accepts any misc item.
  [[nodiscard]] bool HasItemType(TMiscItemType type) const;
  // A misc item of that type (mtAll: any) is carried that is not owned.
  [[nodiscard]] bool HasItemTypeToRemove(TMiscItemType type) const;
  // A misc item with that usage flag is carried.
  [[nodiscard]] bool HasItemType(TItemUsage usage) const;
  // A slot of that category exists; for itNone, an empty slot.
  [[nodiscard]] bool HasItemType(TItemType kind) const;

  // The sum of Quantity over the non-empty slots: money and cartridges count by their amount.
  [[nodiscard]] int GetWeight() const;
  // Weight x Quantity over the weapon, armour and misc item slots, in tenths of a kilogram.
  [[nodiscard]] int GetRealWeight() const;
  [[nodiscard]] int GetUsedSlotCount() const;
  [[nodiscard]] bool HasFreeSlot() const;
  // Every slot is empty or holds an innate weapon.
  [[nodiscard]] bool IsEmpty() const;

 private:
  // The slots the searches of AddItem cover.
  size_t SearchCount() const;
};

// Owners hold the inventory through this; a stock shared by a container and shops has several holders and
// lives while any of them does.
using PInventory = std::shared_ptr<TInventory>;
