// Containers: creation draws, household stock by ring, and the rules for owners, thieves and couriers.
#include <gtest/gtest.h>

#include <limits>

#include <memory>
#include <string>
#include <vector>

#include "base/Random.h"
#include "support/ItemRecords.h"
#include "support/RandomSeeds.h"
#include "support/ActingLog.h"
#include "support/WorldBuilder.h"

namespace {

// The constructor makes the same pair of draws twice, and the second pair replaces the first. A
// third draw of 30 gives a lock strength of 45; the possible ranges are 15 to 100 for the lock and
// 25 to 100 for security.
TEST(ContainerCreateTest, FourDrawsTheLastTwoSetTheLock) {
  RandSeed = 99;
  TRandomTrace trace;
  const TContainer c(nullptr);
  ASSERT_EQ(trace.Bounds(), (std::vector<int32_t>{86, 76, 86, 76}));
  EXPECT_EQ(c.LockStrength, 15 + trace.Draws()[2].result);
  EXPECT_EQ(c.Security, 25 + trace.Draws()[3].result);
  EXPECT_TRUE(c.fLocked);
  EXPECT_EQ(c.kind(), atContainer);
  EXPECT_EQ(c.Category, mtAll);
  EXPECT_FALSE(c.IsLoot());
  EXPECT_EQ(c.ItemList->Count, 20);
}

// A container on the builder's map, and a few misc items of which only some are household stock.
class ContainerStockTest : public ::testing::Test {
 protected:
  // With the container's default category only pills and watch qualify. Bread and soup are left
  // out as food, crack because it is not legal, keycard because of iuPlayerOnly, and heirloom
  // because of its -1 where the watch has 500. Changing this set changes the bounds the stock
  // tests expect.
  void SetUp() override {
    TDatabase& db = *b.World().DB;
    bread = &AddMiscItem(db, "bread", mtFood, {iuReduceHunger});
    soup = &AddMiscItem(db, "soup", mtFood, {iuReduceHunger});
    pills = &AddMiscItem(db, "pills", mtMedicine, {iuHealing});
    AddMiscItem(db, "crack", mtDrug, {iuDrugs}).Legal = false;
    AddMiscItem(db, "keycard", mtTech, {iuPlayerOnly});
    AddMiscItem(db, "heirloom", mtLuxury, {iuHaveFun}, -1);
    watch = &AddMiscItem(db, "watch", mtLuxury, {iuHaveFun}, 500);
    cell = b.PlaceContainer(b.Map(0, 0), {4, 4});
    // A plain pointer into the object that the cell holds; it is valid only as long as that object
    // stays in the cell.
    box = static_cast<TContainer*>(cell->Get());
  }

  // Lists the misc items in slot order and skips money, weapons and ammunition, so comparing the
  // result checks both content and order.
  std::vector<const void*> Stacks() const {
    std::vector<const void*> items;
    for (const TInventorySlot& slot : box->ItemList->List)
      if (slot.Category == itMiscItem) items.push_back(slot.Data);
    return items;
  }

  TWorldBuilder b;
  const TMiscItemDef* bread = nullptr;
  const TMiscItemDef* soup = nullptr;
  const TMiscItemDef* pills = nullptr;
  const TMiscItemDef* watch = nullptr;
  pActivator cell;
  TContainer* box = nullptr;
};

// Works in two passes: the bounds expected for a ring are built from its table row, then the
// recorded results are used to work out which stock the container must hold. The quantity draw
// comes before the item draw in each round.
TEST_F(ContainerStockTest, MoneyChanceAndStacksByRing) {
  struct TCase {
    TCityRing ring;
    int32_t chance;  // 0: no money draw
    int32_t base, steps;
    int rounds;
    int32_t quantitySteps;
  };
  // For crCenter with money the bounds are 8, 20, 4, 2, 4, 2, 4, 2, and the amount lies between
  // 100 and 290 in steps of 10. Without money the 20 is missing.
  for (const TCase& k : {TCase{crCenter, 8, 100, 20, 3, 4}, TCase{crMedium, 10, 0, 20, 4, 5},
                         TCase{crOuter, 6, 100, 30, 3, 2}, TCase{crSpecial, 0, 0, 0, 3, 3}}) {
    for (const bool hit : {true, false}) {
      // A ring without a money draw has no hit or miss, so one pass is enough.
      if (k.chance == 0 && !hit) continue;
      SCOPED_TRACE("ring " + std::to_string(int{k.ring}) + (hit ? ", money" : ", no money"));
      b.Map(0, 0)->Ring = k.ring;
      box->ItemList->ClearAllSlots();
      // Picks a seed whose first draw under this bound is 1 for money or 0 for none. The trace
      // starts afterwards and sees just the draws of AddRandomItems.
      if (k.chance != 0) RandSeed = SeedForDraw(k.chance, hit ? 1 : 0);
      TRandomTrace trace;
      box->AddRandomItems();

      std::vector<int32_t> bounds;
      if (k.chance != 0) bounds.push_back(k.chance);
      if (k.chance != 0 && hit) bounds.push_back(k.steps);
      for (int r = 0; r < k.rounds; ++r) bounds.insert(bounds.end(), {k.quantitySteps, 2});
      // Must stop the test on a mismatch, because the code below indexes the draws by position.
      ASSERT_EQ(trace.Bounds(), bounds) << "two candidates: pills and watch (no food for mtAll)";

      const auto& d = trace.Draws();
      const TInventory& stock = *box->ItemList;
      // Index of the first quantity draw: 0 without a money draw, 1 after a miss, 2 after a hit,
      // which also drew the amount.
      const size_t first = k.chance == 0 ? 0 : hit ? 2 : 1;
      if (k.chance != 0 && hit) {
        EXPECT_EQ(stock.List[0].Category, itMoney);
        EXPECT_EQ(stock.List[0].Quantity, k.base + 10 * d[1].result);
      } else {
        EXPECT_FALSE(stock.HasItemType(itMoney));
      }
      // Each round adds 1 + its quantity draw of the item it drew; stacks of one item add up.
      const std::vector<const TMiscItemDef*> candidates = {pills, watch};
      // Example: the pairs (2, 1), (0, 1) and (3, 0) give the watch 3 + 1 = 4 units and the pills
      // 4.
      std::vector<int> units(candidates.size(), 0);
      for (int r = 0; r < k.rounds; ++r)
        units[static_cast<size_t>(d[first + 2 * r + 1].result)] += 1 + d[first + 2 * r].result;
      for (size_t i = 0; i < candidates.size(); ++i) {
        const int slot = stock.GetSlot(itMiscItem, candidates[i]);
        // An item that no round drew has no slot, and its expected count is 0.
        EXPECT_EQ(slot < 0 ? 0 : stock.List[static_cast<size_t>(slot)].Quantity, units[i]) << candidates[i]->ID.str();
      }
    }
  }
}

TEST_F(ContainerStockTest, CategoryDecidesTheCandidates) {
  // Has another usage than bread and soup but the same category, so it shows that the category
  // alone admits it.
  const TMiscItemDef& tea = AddMiscItem(*b.World().DB, "tea", mtFood, {iuStayAwake});
  b.Map(0, 0)->Ring = crSpecial;
  box->Category = mtFood;
  TRandomTrace trace;
  box->AddRandomItems();
  // Three rounds without a money draw. In each pair the first 3 is the range of the quantity and
  // the second the number of food items.
  EXPECT_EQ(trace.Bounds(), (std::vector<int32_t>{3, 3, 3, 3, 3, 3}));
  for (const void* item : Stacks()) EXPECT_TRUE(item == bread || item == soup || item == &tea);
  // An empty container would pass the loop above without a single check.
  EXPECT_FALSE(Stacks().empty());
}

TEST_F(ContainerStockTest, NoCandidateStillDrawsAndAddsNothing) {
  b.Map(0, 0)->Ring = crSpecial;
  box->Category = mtTech;  // only the player's keycard is tech
  TRandomTrace trace;
  box->AddRandomItems();
  // The item draw is still made with bound 0, so each round takes two draws whether or not
  // anything can be added.
  EXPECT_EQ(trace.Bounds(), (std::vector<int32_t>{3, 0, 3, 0, 3, 0}));
  EXPECT_EQ(box->ItemList->GetUsedSlotCount(), 0);
}

TEST_F(ContainerStockTest, WithoutAMapNothingIsDrawn) {
  // Built outside the map, so there is no ring to choose the rules by. Unlike the case with no
  // candidates, this one skips the draws altogether.
  TContainer loose(b.World().DB.get());
  TRandomTrace trace;
  loose.AddRandomItems();
  EXPECT_TRUE(trace.Draws().empty());
  EXPECT_EQ(loose.ItemList->GetUsedSlotCount(), 0);
}

// A door-less container, unlocked unless a case locks it, and one citizen who uses it.
class ContainerUseTest : public ContainerStockTest {
 protected:
  void SetUp() override {
    // Must come first, since it creates the box. A new container is locked, hence the unlocking
    // that follows.
    ContainerStockTest::SetUp();
    box->fLocked = false;
    pistol = &AddWeapon(*b.World().DB, "pistol", 300, amGun);
  }

  pCreature Citizen(TJobType job) {
    // Repeated calls put several citizens on the same tile next to the box. Their purse is emptied
    // so that the tests can state exact sums.
    const pCreature c = b.PlaceCitizen(b.Map(0, 0), {4, 5}, job);
    c->Get()->Money = 0;
    return c;
  }
  static TInventory& Carried(const pCreature& c) { return *c->Get()->Inventory; }
  // Deposit sets the direction: true moves goods from the citizen into the container, false the
  // other way. The usage narrows down which items count.
  void Job(const pCreature& c, uint8_t usage, bool deposit) {
    TAIJob job = TOrderManager::NewEmptyJob();
    job.Order = aoUse;
    job.NeededObj = usage;
    job.Deposit = deposit;
    c->Get()->Orders.AddJob(job);
  }

  const TWeapon* pistol = nullptr;
};

TEST_F(ContainerUseTest, OwnerDepositsTheFirstMatchingStack) {
  const pCreature owner = Citizen(jtThief);  // owners are never treated as thieves
  box->AddOwner(owner);
  ASSERT_TRUE(Carried(owner).AddItem(itMiscItem, pills, 2));
  ASSERT_TRUE(Carried(owner).AddItem(itMiscItem, bread, 3));
  ASSERT_TRUE(Carried(owner).AddItem(itMiscItem, soup, 4));
  Job(owner, iuReduceHunger, true);
  EXPECT_TRUE(box->Use(owner));
  // The pills come first but have another usage, so the bread is the first match. One Use moves
  // one stack, and that is why the soup stays behind.
  EXPECT_EQ(Stacks(), (std::vector<const void*>{bread}));
  EXPECT_EQ(Carried(owner).GetSlot(itMiscItem, bread), -1);
  EXPECT_NE(Carried(owner).GetSlot(itMiscItem, soup), -1) << "the other food stays";
  EXPECT_NE(Carried(owner).GetSlot(itMiscItem, pills), -1);
}

TEST_F(ContainerUseTest, OwnerWithoutAUsageFetchesTheFirstStack) {
  const pCreature owner = Citizen(jtUnemployed);
  box->AddOwner(owner);
  ASSERT_TRUE(box->ItemList->AddItem(itMoney, nullptr, 40));
  ASSERT_TRUE(box->ItemList->AddItem(itMiscItem, watch, 1));
  ASSERT_TRUE(box->ItemList->AddItem(itMiscItem, bread, 2));
  EXPECT_TRUE(box->Use(owner)) << "no job in progress: the blank job takes anything";
  EXPECT_EQ(Carried(owner).List[0].Data, watch);
  // The money in the first slot was passed over, the watch behind it was taken, and the bread
  // waits for another Use.
  EXPECT_EQ(Stacks(), (std::vector<const void*>{bread}));
  EXPECT_EQ(owner->Get()->Money, 0) << "money is no misc item";

  // A full inventory refuses every stack: nothing moves.
  for (int i = 1; i < Carried(owner).Count; ++i) ASSERT_TRUE(Carried(owner).AddItem(itMoney, nullptr, 1));
  // Slot 0 holds the watch, so the loop filled slots 1 and up. It counts on each money entry
  // taking a slot of its own instead of joining an earlier one.
  EXPECT_FALSE(box->Use(owner));
  EXPECT_EQ(Stacks(), (std::vector<const void*>{bread}));
}

TEST_F(ContainerUseTest, OwnerMovesTheFirstMatchingStackTheOtherSideAccepts) {
  const pCreature owner = Citizen(jtUnemployed);
  box->AddOwner(owner);
  // The fridge is full but for room on its soup stack: the bread before it is refused, the soup goes in.
  ASSERT_TRUE(box->ItemList->AddItem(itMiscItem, soup, 1));
  while (box->ItemList->HasFreeSlot()) ASSERT_TRUE(box->ItemList->AddItem(itWeapon, pistol, 1));
  ASSERT_TRUE(Carried(owner).AddItem(itMiscItem, bread, 3));
  ASSERT_TRUE(Carried(owner).AddItem(itMiscItem, soup, 4));
  Job(owner, iuReduceHunger, true);
  EXPECT_TRUE(box->Use(owner));
  EXPECT_NE(Carried(owner).GetSlot(itMiscItem, bread), -1) << "refused, so it stays";
  EXPECT_EQ(Carried(owner).GetSlot(itMiscItem, soup), -1) << "the first stack that fits moves";
  // The 4 units join the 1 already there. Merging needs no free slot, which is why the soup fits
  // where the bread did not.
  EXPECT_EQ(box->ItemList->List[static_cast<size_t>(box->ItemList->GetSlot(itMiscItem, soup))].Quantity, 5);
}

TEST_F(ContainerUseTest, ThiefTakesMoneyAndMiscItemsAndLeavesTheRest) {
  ASSERT_TRUE(box->ItemList->AddItem(itMoney, nullptr, 120));
  ASSERT_TRUE(box->ItemList->AddItem(itWeapon, pistol, 1));
  ASSERT_TRUE(box->ItemList->AddItem(itMiscItem, watch, 2));
  // Ammunition has its own overload, which takes the kind of ammunition and the amount.
  ASSERT_TRUE(box->ItemList->AddItem(amGun, 30));
  const pCreature thief = Citizen(jtThief);
  thief->Get()->Money = 5;
  EXPECT_TRUE(box->Use(thief));
  EXPECT_EQ(thief->Get()->Money, 125);
  const int loot = Carried(thief).GetSlot(itMiscItem, watch);
  // Has to stop the test on -1, which would turn into a huge index when cast to size_t below.
  ASSERT_NE(loot, -1);
  EXPECT_FALSE(Carried(thief).List[static_cast<size_t>(loot)].Owned) << "stolen goods";
  EXPECT_TRUE(Stacks().empty());
  EXPECT_NE(box->ItemList->GetSlot(itWeapon, pistol), -1) << "the pistol stays";
  EXPECT_TRUE(box->ItemList->HasItemType(itAmmo));
  EXPECT_NE(b.Log.Texts().back().find("managed to steal something"), std::string::npos);
}

TEST_F(ContainerUseTest, ThiefWhoCannotPickTheLockTakesNothing) {
  ASSERT_TRUE(box->ItemList->AddItem(itMoney, nullptr, 120));
  box->fLocked = true;
  box->LockStrength = 200;
  const pCreature thief = Citizen(jtThief);
  TCitizen& t = *thief->Get();
  // With the statistics at 10 and no training the picking skill is 0, which has no chance against
  // a strength of 200.
  t.Statistics.fill(10);
  t.Skills.fill(0);
  EXPECT_FALSE(box->Use(thief));
  EXPECT_EQ(t.Money, 0);
  EXPECT_TRUE(box->ItemList->HasItemType(itMoney));
  EXPECT_TRUE(box->fLocked);
}

TEST_F(ContainerUseTest, AlarmThatRemovesTheContainerOrTheThiefEndsTheTheft) {
  // The alarm's rules may remove what the theft works on; the theft then stops at once.
  for (const bool removeBox : {true, false}) {
    SCOPED_TRACE(removeBox ? "container removed" : "thief freed");
    // Each pass gets its own crate on its own tile, since the first pass removes the one it works
    // on. The fixture's box stays out of it.
    const pActivator held = b.PlaceContainer(b.Map(0, 0), {static_cast<int16_t>(removeBox ? 6 : 7), 4});
    auto& crate = static_cast<TContainer&>(*held->Get());
    // Keeps the goods reachable after the crate is gone. In that pass `crate` must not be touched
    // after Use; just `held` and `stock` are read.
    const PInventory stock = crate.ItemList;
    ASSERT_TRUE(stock->AddItem(itMoney, nullptr, 120));
    crate.LockStrength = 0;
    crate.Security = 255;  // the alarm always goes off
    const pCreature thief = Citizen(jtThief);
    thief->Get()->Statistics.fill(10);
    thief->Get()->Skills.fill(0);
    thief->Get()->IsPlayer = true;  // the alarm tells the player; the rules act at that moment
    // The action runs in the middle of Use, when the log receives a line with this text. The
    // lambda holds its own copies of the cells.
    TActingLog log("triggered an alarm", [removeBox, held, thief] {
      if (removeBox) {
        (void)RemoveActivator(held);
      } else {
        thief->Free();
      }
    });
    b.World().DebugOut = &log;
    EXPECT_FALSE(crate.Use(thief));
    // `log` ends with this pass, so the world must be pointed back to the builder's log before
    // that.
    b.World().DebugOut = &b.Log;
    EXPECT_EQ(held->Empty(), removeBox);
    EXPECT_TRUE(stock->HasItemType(itMoney)) << "nothing was taken";
    // In the other pass the thief itself was freed, and there is no citizen left whose purse could
    // be read.
    if (removeBox) {
      EXPECT_EQ(thief->Get()->Money, 0);
    }
  }
}

TEST_F(ContainerUseTest, EarningsStopAtTheMoneyLimit) {
  constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
  ASSERT_TRUE(box->ItemList->AddItem(itMoney, nullptr, 120));
  const pCreature thief = Citizen(jtThief);
  // Only 5 below the limit, so both the loot of 120 and the later fee of 50 have to be cut off.
  thief->Get()->Money = kMax - 5;
  EXPECT_TRUE(box->Use(thief));
  EXPECT_EQ(thief->Get()->Money, kMax) << "the thief's loot";
  // The courier carries nothing and the box has no zone, yet the fee is paid; the result of Use
  // does not matter here.
  const pCreature courier = Citizen(jtCourier);
  courier->Get()->Money = kMax - 5;
  (void)box->Use(courier);
  EXPECT_EQ(courier->Get()->Money, kMax) << "the courier's fee";
}

// A thief picks only a lock that is locked; an open container is taken without any lock rule, so an owner
// watching an open container sees nothing to turn on.
TEST_F(ContainerUseTest, ThiefPicksOnlyALockedContainer) {
  struct TCase {
    const char* name;
    bool locked;
    int lockStrength;
  };
  for (const TCase& k : {TCase{"locked, weak lock", true, 0}, TCase{"open", false, 200}}) {
    SCOPED_TRACE(k.name);
    // The second pass starts from the same 120, since the first thief emptied the box.
    box->ItemList->ClearAllSlots();
    ASSERT_TRUE(box->ItemList->AddItem(itMoney, nullptr, 120));
    box->fLocked = k.locked;
    box->LockStrength = static_cast<uint8_t>(k.lockStrength);
    // Without security the alarm adds nothing, so a raised AlertLevel can come just from the
    // watcher.
    box->Security = 0;
    const pCreature watcher = b.PlaceCitizen(b.Map(0, 0), {4, 6});
    box->AddOwner(watcher);
    const pCreature thief = Citizen(jtThief);
    TCitizen& t = *thief->Get();
    t.Statistics.fill(10);
    t.Skills.fill(0);
    t.Skills[skLockPick] = 100;  // beats a lock of strength 0 on any roll
    const int alertBefore = t.AlertLevel;
    EXPECT_TRUE(box->Use(thief));
    EXPECT_EQ(t.Money, 120);
    // True in both passes: the weak lock was picked, the open container never had to be.
    EXPECT_FALSE(box->fLocked);
    EXPECT_EQ(Deref(watcher->Get()->fAttacker) != nullptr, k.locked) << "only a picked lock can be witnessed";
    EXPECT_EQ(t.AlertLevel > alertBefore, k.locked);
  }
}

TEST_F(ContainerUseTest, CourierPicksUpAtAFactoryAndLocksTheCrate) {
  const pZone factory = b.AddZone(b.Map(0, 0), {0, 0}, {9, 9}, ztFactory);
  // The zone's type decides what a courier does here: a factory is where goods are picked up, a
  // shop is where they are delivered.
  box->SetCurrentZone(factory);
  ASSERT_TRUE(box->ItemList->AddItem(itMiscItem, bread, 5));
  ASSERT_TRUE(box->ItemList->AddItem(itWeapon, pistol, 1));
  const pCreature courier = Citizen(jtCourier);
  EXPECT_TRUE(box->Use(courier));
  EXPECT_EQ(box->ItemList->GetUsedSlotCount(), 0);
  EXPECT_EQ(Carried(courier).GetUsedSlotCount(), 2);
  // The loop also visits empty slots, so these must read as not owned too.
  for (const TInventorySlot& slot : Carried(courier).List) EXPECT_FALSE(slot.Owned);
  EXPECT_TRUE(box->fLocked);
  EXPECT_EQ(courier->Get()->Money, 50);

  // The first visit locked the crate, so it is opened by hand for the second.
  box->fLocked = false;
  EXPECT_FALSE(box->Use(courier)) << "an empty crate";
  EXPECT_TRUE(box->fLocked);
  // The result of Use tells whether goods were moved; the fee of 50 does not depend on it, so two
  // visits make 100.
  EXPECT_EQ(courier->Get()->Money, 100) << "paid all the same";
}

TEST_F(ContainerUseTest, CourierDeliversOnlyTheShopsGoodsThatAreNotItsOwn) {
  const pZone shop = b.AddZone(b.Map(0, 0), {0, 0}, {9, 9}, ztFoodShop);
  box->SetCurrentZone(shop);
  box->Category = mtFood;
  const pCreature courier = Citizen(jtCourier);
  TInventory& goods = Carried(courier);
  // The final false is the Owned flag, and it is what makes this stack cargo. The soup, added by
  // item and quantity, counts as the courier's own and is not delivered although it is food.
  TInventorySlot cargo{itMiscItem, bread, amNone, 6, 1, 0, false};
  ASSERT_TRUE(goods.AddItem(cargo));                       // 0: delivered
  ASSERT_TRUE(goods.AddItem(itMiscItem, soup, 2));         // 1: its own lunch
  cargo.Data = pills;
  ASSERT_TRUE(goods.AddItem(cargo));                       // 2: not the shop's category
  EXPECT_TRUE(box->Use(courier));
  EXPECT_EQ(Stacks(), (std::vector<const void*>{bread}));
  EXPECT_TRUE(box->ItemList->List[0].Owned) << "the shop's now";
  // The delivered slot is emptied in place; the stacks behind it do not move up.
  EXPECT_TRUE(goods.List[0].IsEmpty());
  EXPECT_FALSE(goods.List[1].IsEmpty());
  EXPECT_FALSE(goods.List[2].IsEmpty());
  EXPECT_EQ(courier->Get()->Money, 50);

  // The soup and the pills are still carried, but neither is deliverable here, so the visit counts
  // as one without goods.
  EXPECT_FALSE(box->Use(courier)) << "nothing left to deliver";
  EXPECT_EQ(courier->Get()->Money, 100);
}

TEST_F(ContainerUseTest, CourierKeepsWhatAFullShopContainerRefuses) {
  box->Category = mtAll;  // no zone: a delivery place
  // One unit of money per slot leaves the box without a free slot.
  for (int i = 0; i < box->ItemList->Count; ++i) ASSERT_TRUE(box->ItemList->AddItem(itMoney, nullptr, 1));
  const pCreature courier = Citizen(jtCourier);
  ASSERT_TRUE(Carried(courier).AddItem(TInventorySlot{itMiscItem, watch, amNone, 1, 1, 0, false}));
  // The result is true although the watch was refused. At a delivery place it says that the
  // courier had suitable goods, not that they were unloaded.
  EXPECT_TRUE(box->Use(courier)) << "it carried goods for the shop";
  EXPECT_EQ(Carried(courier).GetSlot(itMiscItem, watch), 0);
  EXPECT_EQ(courier->Get()->Money, 50);
}

TEST_F(ContainerUseTest, AnyoneElseIsRefused) {
  ASSERT_TRUE(box->ItemList->AddItem(itMiscItem, bread, 1));
  const pCreature cop = Citizen(jtCop);
  EXPECT_FALSE(box->Use(cop));
  EXPECT_EQ(Stacks(), (std::vector<const void*>{bread}));
  // Being refused does not lock the container; compare the courier, who locks the crate even when
  // it is empty.
  EXPECT_FALSE(box->fLocked);
  // A null user is refused as well, without being dereferenced.
  EXPECT_FALSE(box->Use(nullptr));
}

}  // namespace
