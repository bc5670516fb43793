// Containers: their creation draws, household stock, and the rules for owners, thieves and couriers.
#include <cstdint>
#include <vector>

#include "base/Rounding.h"
#include "base/Random.h"
#include "content/Database.h"
#include "world/objects/Activator.h"
#include "world/citizens/Citizen.h"
#include "world/Map.h"

namespace {

// The household stock of one ring: the money chance 1 in moneyChance (a hit on 1), the amount
// moneyBase + 10 x R(moneySteps), and `rounds` stacks of 1 + R(quantitySteps) units.
struct TRingStock {
  bool money;
  int32_t moneyChance, moneyBase, moneySteps;
  int rounds;
  int32_t quantitySteps;
};

// For crCenter a money hit gives 100 + 10 x 0..19, so 100 to 290, and each of the three stacks
// holds 1 to 4 units. A ring without its own case gets three stacks of 1 to 3 units and no money
// draw.
TRingStock StockOf(TCityRing ring) {
  switch (ring) {
    case crCenter:
      return {true, 8, 100, 20, 3, 4};
    case crMedium:
      return {true, 10, 0, 20, 4, 5};
    case crOuter:
      return {true, 6, 100, 30, 3, 2};
    default:
      return {false, 0, 0, 0, 3, 3};
  }
}

// A slot the owner's current job asks for: a misc item, with the job's usage unless it names none (255).
bool MatchesJob(const TInventorySlot& slot, uint8_t neededObj) {
  const TMiscItemDef* item = slot.Item();
  // The null test comes first, so a slot without a misc item fails to match even when the job
  // names no usage.
  return item && (neededObj == 255 || HasUsage(*item, neededObj));
}

}  // namespace

TContainer::TContainer(TDatabase* mydb) : TLockable(mydb) {
  SetKind(atContainer);
  fClass = kClass;
  DB = mydb;
  ItemList = std::make_shared<TInventory>(mydb, 20);
  Category = mtAll;
  fLocked = true;
  // The lock ranges from 15 to 100 and the security from 25 to 100. The lock is drawn first;
  // swapping the two lines would give each the other's random number.
  LockStrength = static_cast<uint8_t>(15 + Random(86));
  Security = static_cast<uint8_t>(25 + Random(76));
  fIsLoot = false;
}

void TContainer::SetLoot(bool value) {
  // Repeating the current value returns before Relist(). On a change the flag is stored first, so
  // Relist() already sees the new value.
  if (fIsLoot == value) return;
  fIsLoot = value;
  Relist();
}

// Adds to whatever the container holds; nothing is cleared first, so a second call stocks it
// again.
void TContainer::AddRandomItems() {
  if (!CurrentMap || !ItemList) return;
  const TRingStock stock = StockOf(CurrentMap->Ring);
  if (stock.money) {
    // A hit makes one further draw for the amount, so the count of random numbers a call uses
    // depends on this result.
    const int32_t hit = Random(stock.moneyChance);
    if (hit == 1) {
      const int32_t steps = Random(stock.moneySteps);
      static_cast<void>(ItemList->AddItem(itMoney, nullptr, stock.moneyBase + 10 * steps));
    }
  }

  std::vector<const TMiscItemDef*> candidates;
  if (DB) {
    for (const auto& item : DB->MiscItems) {
      if (!item || !item->Legal || item->EffectTypes[iuPlayerOnly] || item->Cost == -1) continue;
      // With category mtAll the stock is food alone; with another category it is items of exactly
      // that type.
      if (Category == mtAll ? item->ItemType == mtFood : item->ItemType != Category) continue;
      candidates.push_back(item.get());
    }
  }
  for (int round = 0; round < stock.rounds; ++round) {
    const int32_t steps = Random(stock.quantitySteps);
    const int32_t quantity = 1 + steps;
    // With no candidate the pick still draws (from 0), so the sequence stays the same, and adds nothing.
    const int32_t pick = Random(static_cast<int32_t>(candidates.size()));
    if (candidates.empty()) continue;
    static_cast<void>(ItemList->AddItem(itMiscItem, candidates[static_cast<size_t>(pick)], quantity));
  }
}

// Ownership is tested before the job, so a thief or courier who owns the container follows the
// owner's rule. A creature that is none of the three gets false and changes nothing.
bool TContainer::Use(const pCreature& creature) {
  TCitizen* c = Deref(creature);
  if (!c || !c->Inventory || !ItemList) return false;

  if (IsOwner(creature)) {
    TInventory& own = *ItemList;
    TInventory& carried = *c->Inventory;
    const TAIJob job = c->Orders.GetCurrentJob();
    TInventory& from = job.Deposit ? carried : own;
    TInventory& to = job.Deposit ? own : carried;
    for (size_t i = 0; i < from.List.size(); ++i) {
      // Moves one whole slot per call. It is added to the target before the original is deleted,
      // so a refused slot stays where it is and the search goes on to the next match.
      if (!MatchesJob(from.List[i], job.NeededObj) || !to.AddItem(from.List[i])) continue;
      static_cast<void>(from.Delete(static_cast<int>(i)));
      return true;
    }
    return false;
  }

  if (c->Job == jtThief) {
    // The lock's alarm may remove the container or the thief: both are read again afterwards.
    const pActivator self = MySelf;
    const pCreature thief = creature;
    if (fLocked && !Unlock(thief)) return false;
    // The order matters: self is tested before ItemList, because ItemList belongs to this object
    // and may have gone with it.
    if ((self && self->Empty()) || !(c = Deref(thief)) || !c->Inventory || !ItemList) return false;
    TInventory& own = *ItemList;
    TInventory& carried = *c->Inventory;
    c->DebugMsg("managed to steal something");
    for (size_t i = 0; i < own.List.size(); ++i) {
      // Works on a copy, so clearing Owned leaves the container's slot as it was when the thief
      // has no room.
      TInventorySlot slot = own.List[i];
      if (slot.Category == itMoney) {
        // Money goes straight to the thief's purse and needs no inventory slot.
        AddSaturated(c->Money, slot.Quantity);
        static_cast<void>(own.Delete(static_cast<int>(i)));
      } else if (slot.Category == itMiscItem) {
        slot.Owned = false;
        if (carried.AddItem(slot)) static_cast<void>(own.Delete(static_cast<int>(i)));
      }
    }
    return true;
  }

  if (c->Job == jtCourier) {
    TInventory& own = *ItemList;
    TInventory& carried = *c->Inventory;
    bool result = false;
    const TZone* zone = CurrentZone().get();
    if (zone && (zone->ZoneType == ztFactory || zone->ZoneType == ztDepot)) {
      for (size_t i = 0; i < own.List.size(); ++i) {
        TInventorySlot slot = own.List[i];
        if (slot.IsEmpty()) continue;
        // Set before the transfer, so true means there were goods to move, not that they fitted.
        result = true;
        slot.Owned = false;
        if (carried.AddItem(slot)) static_cast<void>(own.Delete(static_cast<int>(i)));
      }
    } else {
      for (size_t i = 0; i < carried.List.size(); ++i) {
        TInventorySlot slot = carried.List[i];
        const TMiscItemDef* item = slot.Item();
        // Loading clears Owned, so cargo passes this test, while slots still marked Owned stay
        // with the courier.
        if (!item || slot.Owned || (Category != mtAll && item->ItemType != Category)) continue;
        result = true;
        slot.Owned = true;
        if (own.AddItem(slot)) static_cast<void>(carried.Delete(static_cast<int>(i)));
      }
    }
    // Reached from both branches, so the next thief has to get through Unlock() again.
    fLocked = true;
    AddSaturated(c->Money, 50);
    return result;
  }
  return false;
}
