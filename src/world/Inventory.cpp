// The inventory's slot queries; stacking and the item rules come with the inventory rules.
#include "world/Inventory.h"

#include <algorithm>

TInventory::TInventory(TDatabase* MyDB, int size)
    : DB(MyDB), List(static_cast<size_t>(std::max(size, 1))), Count(static_cast<uint16_t>(std::max(size, 1))) {}

int TInventory::GetWeight() const {
  int weight = 0;
  for (const TInventorySlot& slot : List)
    if (!slot.IsEmpty()) weight += slot.Quantity;
  return weight;
}

bool TInventory::HasFreeSlot() const {
  return std::any_of(List.begin(), List.end(), [](const TInventorySlot& slot) { return slot.IsEmpty(); });
}
