// A fixed number of item slots held by a citizen, a container or a shop's stock.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "content/Types.h"

struct TDatabase;

using TInventoryList = std::vector<TInventorySlot>;

// Slots never move: deleting empties a slot in place, adding fills the first empty slot.
class TInventory {
 public:
  // `size` empty slots (at least 1).
  TInventory(TDatabase* MyDB, int size);

  TDatabase* DB = nullptr;
  TInventoryList List;
  // Shared by several objects (a zone's shops use its first container's stock); owners do not free it.
  bool Shared = false;
  uint16_t Count = 0;

  // The sum of Quantity over the non-empty slots: money and cartridges count by their amount.
  [[nodiscard]] int GetWeight() const;
  [[nodiscard]] bool HasFreeSlot() const;
};

// Owners hold the inventory through this; a shared stock has several holders.
using PInventory = std::shared_ptr<TInventory>;
