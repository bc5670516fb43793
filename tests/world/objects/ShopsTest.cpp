// Shops: creation draws, restocking by category, prices and owners' shares, buying by usage and shopping trips.
#include <gtest/gtest.h>

#include <limits>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "base/Random.h"
#include "support/ItemRecords.h"
#include "support/RandomSeeds.h"
#include "support/WorldBuilder.h"

namespace {

TEST(ShopCreateTest, DrawsTheSeedThenTheCash) {
  RandSeed = 3;
  TRandomTrace trace;
  const TShop shop(nullptr, shWeapon);
  ASSERT_EQ(trace.Bounds(), (std::vector<int32_t>{64000, 12}));
  EXPECT_EQ(shop.Seed, trace.Draws()[0].result);
  // With a bound of 12 the cash is one of 2000, 2500 and so on up to 7500.
  EXPECT_EQ(shop.Cash, 2000 + 500 * trace.Draws()[1].result);
  EXPECT_EQ(shop.Category, shWeapon);
  EXPECT_EQ(shop.SubCat, mtMisc);
  EXPECT_EQ(shop.ItemList->Count, 10);
  // A shop with no container linked to it sells from its own list.
  EXPECT_EQ(shop.Stock(), shop.ItemList.get());
  EXPECT_TRUE(shop.fBlock);
}

TEST(ShopPriceTest, CharismaMovesThePriceByAPercentEachPoint) {
  struct TCase {
    int32_t base;
    int charisma;
    int32_t price;
  };
  // Each point of charisma above 10 takes a percent off, each point below adds one. Exact halves
  // go to the even number: 50 at charisma 15 is 47.5 and becomes 48, 50 at 13 is 48.5 and also
  // becomes 48, and 30 at 15 is 28.5 and becomes 28. At charisma 250 the discount would be 240
  // percent, and the price stops at 0.
  for (const TCase& k : {TCase{100, 15, 95}, TCase{100, 5, 105}, TCase{100, 10, 100}, TCase{50, 15, 48},
                         TCase{50, 13, 48}, TCase{30, 15, 28}, TCase{100, 250, 0}, TCase{0, 3, 0}}) {
    EXPECT_EQ(TShop::PriceFor(k.base, k.charisma), k.price) << "base " << k.base << ", charisma " << k.charisma;
  }
}

// A misc shop with two owners and a buyer of charisma 15 (prices 5 % off).
class ShopSaleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TDatabase& db = *b.World().DB;
    bread = &AddMiscItem(db, "bread", mtFood, {iuReduceHunger}, 100);
    soup = &AddMiscItem(db, "soup", mtFood, {iuReduceHunger}, 40);
    pills = &AddMiscItem(db, "pills", mtMedicine, {iuHealing}, 20);
    cell = b.PlaceObject(b.Map(0, 0), {5, 5}, std::make_unique<TShop>(b.World().DB.get(), shMisc));
    shop = static_cast<TShop*>(cell->Get());
    for (int i = 0; i < 2; ++i) {
      owners.push_back(b.PlaceCitizen(b.Map(0, 0), {static_cast<int16_t>(i), 0}, jtGrocer));
      owners.back()->Get()->Money = 10;
      shop->AddOwner(owners.back());
    }
    buyer = b.PlaceCitizen(b.Map(0, 0), {5, 6});
    Buyer().Statistics.fill(10);
    // Set after the fill, which would otherwise put charisma back to 10 and make the prices equal
    // to the base costs.
    Buyer().Statistics[stCharisma] = 15;
    Buyer().Needs.fill(0);
    Buyer().Money = 200;
  }

  TCitizen& Buyer() { return *buyer->Get(); }
  TInventory& Own() { return *shop->ItemList; }
  void Stock(TInventory& stock, const TMiscItemDef* item, int quantity) {
    // A failed ASSERT leaves only this helper, not the test that called it, so the test would run
    // on with the item missing.
    ASSERT_TRUE(stock.AddItem(itMiscItem, item, quantity));
  }
  // The shop's stock becomes a zone container's, as the generator links them.
  TContainer& LinkContainer() {
    const pActivator box = b.PlaceContainer(b.Map(0, 0), {6, 5});
    auto* container = static_cast<TContainer*>(box->Get());
    // Shop and container now hold the same inventory object, not copies, so a unit sold through
    // one is gone from the other. The list the container had before is dropped.
    container->ItemList = shop->ItemList;
    container->ItemList->Shared = true;
    // This link is what makes the shop sell from the container's list, and so what makes a misc
    // shop's stock run down.
    shop->Container = box;
    return *container;
  }

  TWorldBuilder b;
  const TMiscItemDef* bread = nullptr;
  const TMiscItemDef* soup = nullptr;
  const TMiscItemDef* pills = nullptr;
  pActivator cell;
  TShop* shop = nullptr;
  std::vector<pCreature> owners;
  pCreature buyer;
};

TEST_F(ShopSaleTest, BuyChargesTheBuyerAndPaysEachOwnerATenth) {
  Stock(Own(), pills, 35);
  Stock(Own(), bread, 35);
  Stock(Own(), soup, 35);
  // Pills do not reduce hunger, so the candidates are bread and then soup, in slot order. A draw
  // of 0 picks bread, which sits in slot 1.
  RandSeed = SeedForDraw(2, 0);
  TRandomTrace trace;
  ASSERT_TRUE(shop->Buy(buyer, iuReduceHunger));
  EXPECT_EQ(trace.Bounds(), (std::vector<int32_t>{2})) << "bread and soup are candidates";
  EXPECT_EQ(Buyer().Inventory->GetSlot(itMiscItem, bread), 0);
  EXPECT_EQ(Buyer().Money, 200 - 95);
  // The share comes from the price paid, not the base cost: 95 div 10 is 9 for each owner.
  for (const pCreature& owner : owners) EXPECT_EQ(owner->Get()->Money, 10 + 9);
  EXPECT_EQ(Own().List[1].Quantity, 35) << "a shop without a container never runs out";
}

TEST_F(ShopSaleTest, OwnersShareStopsAtTheMoneyLimit) {
  Stock(Own(), bread, 35);
  // Adding the share of 9 would go 4 past the largest 32-bit value, so the money has to stop there
  // and not wrap to a negative sum.
  for (const pCreature& owner : owners) owner->Get()->Money = std::numeric_limits<int32_t>::max() - 5;
  ASSERT_TRUE(shop->Buy(buyer, iuReduceHunger));
  for (const pCreature& owner : owners) EXPECT_EQ(owner->Get()->Money, std::numeric_limits<int32_t>::max());
}

TEST_F(ShopSaleTest, BuyerWhoCannotPayThePriceEndsWithNothing) {
  Buyer().Statistics[stCharisma] = 5;
  Buyer().Money = 100;
  Stock(Own(), bread, 1);
  // The check whether the buyer can pay uses the base cost of 100, but charisma 5 makes the price
  // 105. What he pays is then cut off at the money he has, while each owner still receives 105 div
  // 10 = 10.
  ASSERT_TRUE(shop->Buy(buyer, iuReduceHunger)) << "affordable at its base cost";
  EXPECT_EQ(Buyer().Money, 0) << "105 from 100 stops at 0";
  for (const pCreature& owner : owners) EXPECT_EQ(owner->Get()->Money, 20);
}

TEST_F(ShopSaleTest, NothingAffordableNotForSaleOrNoRoomChangesNothing) {
  // A cost of -1 marks an item as not for sale. It must be ruled out by itself, since -1 is below
  // any sum of money and would otherwise pass as affordable.
  TMiscItemDef& relic = AddMiscItem(*b.World().DB, "relic", mtFood, {iuReduceHunger}, -1);
  Stock(Own(), &relic, 3);
  Stock(Own(), bread, 3);
  // Charisma would bring the bread down to 95, yet 99 is not enough, because the check compares
  // the money with the base cost of 100.
  Buyer().Money = 99;
  TRandomTrace trace;
  EXPECT_FALSE(shop->Buy(buyer, iuReduceHunger)) << "bread is too dear, the relic is not for sale";
  EXPECT_FALSE(shop->Buy(buyer, iuHealing));
  EXPECT_TRUE(trace.Draws().empty());
  EXPECT_EQ(Buyer().Money, 99);

  Buyer().Money = 500;
  // With all slots taken the purchase fails after the buyer was found able to pay. Money, stock
  // and owners must be untouched, so nothing may be charged before the item has found its place.
  for (int i = 0; i < Buyer().Inventory->Count; ++i) ASSERT_TRUE(Buyer().Inventory->AddItem(itMoney, nullptr, 1));
  EXPECT_FALSE(shop->Buy(buyer, iuReduceHunger)) << "no room";
  EXPECT_EQ(Buyer().Money, 500);
  EXPECT_EQ(Own().List[1].Quantity, 3);
  for (const pCreature& owner : owners) EXPECT_EQ(owner->Get()->Money, 10);
}

TEST_F(ShopSaleTest, SharedStockShrinksAtTheSoldSlot) {
  TContainer& box = LinkContainer();
  Stock(Own(), pills, 2);
  Stock(Own(), bread, 1);
  ASSERT_TRUE(shop->Buy(buyer, iuHealing));
  EXPECT_EQ(box.ItemList->List[0].Quantity, 1);
  ASSERT_TRUE(shop->Buy(buyer, iuReduceHunger));
  EXPECT_TRUE(box.ItemList->List[1].IsEmpty()) << "the last unit leaves the stock";
  EXPECT_EQ(Buyer().Inventory->GetUsedSlotCount(), 2);

  // With two shops in one zone the container holds the other shop's stock; this shop sells from it.
  TShop other(b.World().DB.get(), shMisc);
  // The link from the shop to the box stays, but the box now holds the other shop's list. Own() is
  // a separate inventory again, and a sale must leave it alone.
  box.ItemList = other.ItemList;
  Stock(*other.ItemList, soup, 1);
  Stock(*other.ItemList, bread, 4);
  // Slot 0 still holds a unit of pills, and slot 1 was emptied by the sale above, so this bread
  // goes into slot 1, where the last check looks for it.
  Stock(Own(), bread, 9);
  Buyer().Money = 1000;
  // Soup and bread are the two candidates in the other shop's list, and a draw of 1 picks the
  // bread in slot 1.
  RandSeed = SeedForDraw(2, 1);
  ASSERT_TRUE(shop->Buy(buyer, iuReduceHunger));
  EXPECT_EQ(other.ItemList->List[1].Quantity, 3) << "the unit comes from the slot sold";
  EXPECT_EQ(Own().List[1].Quantity, 9);
}

TEST_F(ShopSaleTest, EachOwnersShareIsATenthOfThePriceAtMost800) {
  struct TCase {
    int32_t cost;
    int32_t share;
  };
  Buyer().Statistics[stCharisma] = 10;  // pays the base cost
  // The share reaches its limit of 800 at a price of 8000. Just below it, 7999 div 10 gives 799,
  // and far above it, 50000 still gives 800.
  for (const TCase& k : {TCase{7999, 799}, TCase{8000, 800}, TCase{8009, 800}, TCase{8010, 800}, TCase{50000, 800}}) {
    SCOPED_TRACE("cost " + std::to_string(k.cost));
    TMiscItemDef& jewel = AddMiscItem(*b.World().DB, "jewel" + std::to_string(k.cost), mtLuxury, {iuHaveFun}, k.cost);
    // Each jewel has to be the only candidate, so the one from the case before is removed.
    Own().ClearAllSlots();
    Stock(Own(), &jewel, 1);
    Buyer().Inventory->ClearAllSlots();
    Buyer().Money = 100000;
    for (const pCreature& owner : owners) owner->Get()->Money = 0;
    ASSERT_TRUE(shop->Buy(buyer, iuHaveFun));
    EXPECT_EQ(Buyer().Money, 100000 - k.cost) << "the share is not taken from the price";
    for (const pCreature& owner : owners) EXPECT_EQ(owner->Get()->Money, k.share);
  }
}

TEST(ShopPawnPriceTest, HalfTheBasePlusTheCharismaPercent) {
  struct TCase {
    int32_t base;
    int charisma;
    int32_t price;
  };
  // Half the base is rounded down, and the charisma percent of the full base is rounded by itself
  // with halves going to the even number. For 50 at charisma 15 that is 25 + 2.5, taken as 25 + 2
  // = 27; for 30 at 13 it is 15 + 0.9, taken as 15 + 1 = 16. Here a high charisma raises the
  // price, since the shop is the one paying.
  for (const TCase& k : {TCase{100, 10, 50}, TCase{100, 15, 55}, TCase{100, 5, 45}, TCase{50, 15, 27},
                         TCase{999, 10, 499}, TCase{30, 13, 16}}) {
    EXPECT_EQ(TShop::PawnPriceFor(k.base, k.charisma), k.price) << "base " << k.base << ", charisma " << k.charisma;
  }
}

TEST_F(ShopSaleTest, PlayerPurchaseChargesTakesFromAStockThatRunsDownAndPaysOwners) {
  // The goods describe what changes hands: 3 units at once, so a sale takes a stock of 5 down to
  // 2.
  TInventorySlot goods;
  goods.Category = itMiscItem;
  goods.Data = bread;
  goods.Quantity = 3;
  goods.Owned = true;
  struct TCase {
    const char* what;
    TShopCategory category;
    bool linked;
    int32_t money, cost;
    TShop::TSale sale;
    int16_t stockLeft;
    int32_t share;
  };
  // A sale to the player takes the cost as it is passed in, with no charisma applied. The owners'
  // limit is 1000 here, not the 800 of Buy: 12000 div 10 would be 1200. The stock runs down only
  // in a shop that has a container and is not a weapon shop.
  const TCase cases[] = {
      {"sold from a linked stock", shMisc, true, 500, 300, TShop::TSale::Sold, 2, 30},
      {"exactly the money", shMisc, true, 300, 300, TShop::TSale::Sold, 2, 30},
      {"no container: the stock stays", shMisc, false, 500, 300, TShop::TSale::Sold, 5, 30},
      {"a weapon shop never runs out", shWeapon, true, 500, 300, TShop::TSale::Sold, 5, 30},
      {"a share stops at 1000", shMisc, false, 20000, 12000, TShop::TSale::Sold, 5, 1000},
      {"too expensive", shMisc, true, 299, 300, TShop::TSale::TooExpensive, 5, 0},
  };
  for (const TCase& k : cases) {
    SCOPED_TRACE(k.what);
    Own().ClearAllSlots();
    Buyer().Inventory->ClearAllSlots();
    // Undoes the link of an earlier case. Without this the cases that want no container would
    // still have one, and their stock would shrink.
    shop->Container.reset();
    shop->Category = k.category;
    if (k.linked) LinkContainer();
    Stock(Own(), bread, 5);
    Buyer().Money = k.money;
    for (const pCreature& owner : owners) owner->Get()->Money = 0;
    // The 0 is the slot of the stock that the goods come from.
    EXPECT_EQ(shop->SellToPlayer(Buyer(), goods, 0, k.cost), k.sale);
    const bool sold = k.sale == TShop::TSale::Sold;
    EXPECT_EQ(Buyer().Money, sold ? k.money - k.cost : k.money);
    EXPECT_EQ(Buyer().Inventory->GetSlot(itMiscItem, bread) != -1, sold);
    EXPECT_EQ(Own().List[0].Quantity, k.stockLeft);
    for (const pCreature& owner : owners) EXPECT_EQ(owner->Get()->Money, k.share);
  }

  // The last units empty the slot; then it is sold out; a pack is no stock and pays nobody.
  LinkContainer();
  shop->Category = shMisc;
  Own().ClearAllSlots();
  // Exactly the 3 units of one sale, so the first sale empties the slot and the second finds
  // nothing left.
  Stock(Own(), bread, 3);
  Buyer().Money = 1000;
  ASSERT_EQ(shop->SellToPlayer(Buyer(), goods, 0, 10), TShop::TSale::Sold);
  EXPECT_TRUE(Own().List[0].IsEmpty());
  EXPECT_EQ(shop->SellToPlayer(Buyer(), goods, 0, 10), TShop::TSale::SoldOut);
  EXPECT_EQ(shop->SellToPlayer(Buyer(), goods, 10, 10), TShop::TSale::SoldOut) << "a slot past the stock";
  // Only the first sale cost 10. The two that were sold out charged nothing.
  EXPECT_EQ(Buyer().Money, 990);
  for (const pCreature& owner : owners) owner->Get()->Money = 0;
  TInventorySlot pack;
  pack.Category = itAmmo;
  pack.Ammo = amGun;
  pack.Quantity = 6;
  // A slot of -1 means that the goods are not part of the stock. No stock is checked or reduced
  // and no owner is paid, but the buyer is charged: 990 - 100 = 890.
  ASSERT_EQ(shop->SellToPlayer(Buyer(), pack, -1, 100), TShop::TSale::Sold);
  EXPECT_EQ(Buyer().Money, 890);
  for (const pCreature& owner : owners) EXPECT_EQ(owner->Get()->Money, 0);

  Buyer().Inventory->ClearAllSlots();
  for (int i = 0; i < Buyer().Inventory->Count; ++i) static_cast<void>(Buyer().Inventory->AddItem(itMoney, nullptr, 1));
  // The stock is filled again so that a sold-out slot cannot be the reason for the refusal; only
  // the buyer's full inventory is left.
  Stock(Own(), bread, 3);
  EXPECT_EQ(shop->SellToPlayer(Buyer(), goods, 0, 10), TShop::TSale::InventoryFull);
  EXPECT_EQ(Buyer().Money, 890);
  EXPECT_EQ(Own().List[0].Quantity, 3);
}

// The usages a shopping trip wants, probed one at a time with a stock of a single item of that usage.
TEST_F(ShopSaleTest, TripWantsWhatTheJobAndThePressingNeedsCallFor) {
  struct TCase {
    const char* name;
    TJobType job;
    TNeeds needs;
    std::set<TItemUsage> wanted;
  };
  // What someone wants when neither a pressing need nor his job narrows the choice. The job's own
  // wishes come on top, as with the thug, who adds iuCombatBoost.
  const std::set<TItemUsage> firstFive = {iuReduceHunger, iuStayAwake, iuHealing, iuDrugs, iuHaveFun};
  // One pressing need replaces the first five usages with its own. The limit must be exceeded, not
  // just reached: 501 in the fifth need makes an addict, while 500 still leaves the general list.
  // A cop adds iuCombatBoost and iuHealing whatever he needs, a doctor iuHealing.
  const TCase cases[] = {
      {"thug at ease", jtThug, {0, 0, 0, 0, 0, 0},
       {iuReduceHunger, iuStayAwake, iuHealing, iuDrugs, iuHaveFun, iuCombatBoost}},
      {"hungry cop", jtCop, {0, 300, 0, 0, 0, 0}, {iuCombatBoost, iuHealing, iuReduceHunger}},
      {"sleepy doctor", jtDoctor, {251, 0, 0, 0, 0, 0}, {iuHealing, iuStayAwake}},
      {"addict", jtUnemployed, {0, 0, 0, 0, 501, 0}, {iuDrugs}},
      {"nearly an addict", jtUnemployed, {0, 0, 0, 0, 500, 0}, firstFive},
      {"wounded and bored", jtGrocer, {0, 0, 0, 400, 0, 260}, {iuHealing, iuHaveFun}},
  };
  for (const TCase& k : cases) {
    for (int u = iuReduceHunger; u <= iuPlayerOnly; ++u) {
      const auto usage = static_cast<TItemUsage>(u);
      SCOPED_TRACE(std::string(k.name) + ", usage " + std::to_string(u));
      // At a cost of 1 the buyer's 200 lasts for all the probes, so a refusal is never a matter of
      // money.
      TMiscItemDef& item = AddMiscItem(*b.World().DB, "probe" + std::to_string(u), mtMisc, {usage}, 1);
      Own().ClearAllSlots();
      Stock(Own(), &item, 1);
      Buyer().Job = k.job;
      // Set again for each probe because a trip changes the needs: it puts the fun need back to 0,
      // and the last case would then lose one of its two wishes.
      Buyer().Needs = k.needs;
      Buyer().Inventory->ClearAllSlots();
      // Use reports whether the trip bought something. With one item in stock that tells whether
      // its usage is wanted.
      EXPECT_EQ(shop->Use(buyer), k.wanted.count(usage) == 1);
    }
  }
}

TEST_F(ShopSaleTest, TripResetsFunEvenWhenNothingIsBought) {
  // The need is high enough to be pressing, but bread does not serve it and 5 would not pay for
  // it. The trip itself still counts as fun and clears the need.
  Buyer().Needs[nkFun] = 300;
  Buyer().Money = 5;
  Stock(Own(), bread, 1);
  TRandomTrace trace;
  EXPECT_FALSE(shop->Use(buyer));
  EXPECT_EQ(Buyer().Needs[nkFun], 0);
  EXPECT_TRUE(trace.Draws().empty());
}

TEST_F(ShopSaleTest, TripBuysABetterWeaponAndDropsTheOldOne) {
  TDatabase& db = *b.World().DB;
  const TWeapon& pistol = AddWeapon(db, "pistol", 500, amGun, 12);
  const TWeapon& rifle = AddWeapon(db, "rifle", 800, amRifle, 30);
  const TWeapon& cheap = AddWeapon(db, "cheap", 400, amGun);
  TWeapon& prototype = AddWeapon(db, "prototype", -1, amGun);
  shop->Category = shWeapon;
  // Cheaper than the pistol in hand, so it is no candidate. The prototype is not for sale, which
  // leaves the rifle alone and makes the bound 1.
  ASSERT_TRUE(Own().AddItem(itWeapon, &cheap, 1));
  ASSERT_TRUE(Own().AddItem(itWeapon, &prototype, 1));
  ASSERT_TRUE(Own().AddItem(itWeapon, &rifle, 1));
  Buyer().Job = jtCop;
  Buyer().Needs = {300, 0, 0, 0, 0, 0};  // wants nothing a weapon shop sells but the rifle
  Buyer().Money = 1000;
  ASSERT_TRUE(Buyer().Inventory->AddItem(itWeapon, &pistol, 1));
  Buyer().Equipped = 0;

  TRandomTrace trace;
  ASSERT_TRUE(shop->Use(buyer));
  EXPECT_EQ(trace.Bounds(), (std::vector<int32_t>{1})) << "the rifle is the one candidate";
  const TInventory& inv = *Buyer().Inventory;
  EXPECT_EQ(inv.GetSlot(itWeapon, &pistol), -1) << "the old weapon is gone";
  EXPECT_EQ(Buyer().Equipped, inv.GetSlot(itWeapon, &rifle));
  // Rifle and cartridges share the first two slots, but their order is left open here, so the
  // cartridges are looked for in whichever slot the rifle does not take.
  const int ammo = inv.GetSlot(itWeapon, &rifle) == 1 ? 0 : 1;
  EXPECT_EQ(inv.List[static_cast<size_t>(ammo)].Ammo, amRifle);
  // The full 250 are still there although the magazine already holds 30, so the first load does
  // not come out of the cartridges bought.
  EXPECT_EQ(inv.List[static_cast<size_t>(ammo)].Quantity, 250);
  EXPECT_EQ(inv.List[static_cast<size_t>(Buyer().Equipped)].Magazine, 30) << "reloaded";
  // The price is 800 less 5 percent, 760, which leaves 240. The cartridges add nothing to the
  // bill.
  EXPECT_EQ(Buyer().Money, 1000 - TShop::PriceFor(800, 15));
  EXPECT_NE(b.Log.Texts().back().find("bought rifle"), std::string::npos);
}

// A weapon is offered only when nothing is in hand or the weapon in hand is cheaper.
TEST_F(ShopSaleTest, TripOffersAWeaponOnlyAboveThePriceOfTheOneInHand) {
  struct TCase {
    int32_t inHand;  // -1: nothing equipped
    int32_t offered;
    bool bought;
  };
  TDatabase& db = *b.World().DB;
  shop->Category = shWeapon;
  Buyer().Job = jtCop;
  Buyer().Needs = {300, 0, 0, 0, 0, 0};  // nothing in a weapon shop but weapons
  // A weapon of the same price is not offered; it takes 501 against 500. With empty hands only the
  // money limits the choice, and again by the base price: 1001 is refused with 1000 in hand,
  // although charisma would lower it.
  for (const TCase& k : {TCase{500, 499, false}, TCase{500, 500, false}, TCase{500, 501, true}, TCase{-1, 100, true},
                         TCase{-1, 1001, false}}) {
    SCOPED_TRACE("in hand " + std::to_string(k.inHand) + ", offered " + std::to_string(k.offered));
    // Gives the weapons of each case names of their own in the database that all the cases share.
    const std::string tag = std::to_string(k.inHand) + "_" + std::to_string(k.offered);
    const TWeapon& offered = AddWeapon(db, "offered" + tag, k.offered, amNone);
    Own().ClearAllSlots();
    ASSERT_TRUE(Own().AddItem(itWeapon, &offered, 1));
    Buyer().Inventory->ClearAllSlots();
    Buyer().Equipped = -1;
    Buyer().Money = 1000;
    if (k.inHand >= 0) {
      ASSERT_TRUE(Buyer().Inventory->AddItem(itWeapon, &AddWeapon(db, "held" + tag, k.inHand, amNone), 1));
      Buyer().Equipped = 0;
    }
    TRandomTrace trace;
    EXPECT_EQ(shop->Use(buyer), k.bought);
    // A weapon that is not a candidate causes no draw at all, so the trace tells a missing offer
    // from one that was made and failed.
    EXPECT_EQ(trace.Bounds(), k.bought ? std::vector<int32_t>{1} : std::vector<int32_t>{});
    EXPECT_EQ(Buyer().Inventory->GetSlot(itWeapon, &offered) != -1, k.bought);
  }
}

// Only a weapon firing cartridges brings its 250; one that costs every dollar the buyer has is affordable.
TEST_F(ShopSaleTest, TripBuysAmmunitionOnlyForWeaponsThatFireIt) {
  struct TCase {
    const char* what;
    TAmmoType ammo;
    bool usesAmmo;
    bool cartridges;
  };
  TDatabase& db = *b.World().DB;
  shop->Category = shWeapon;
  Buyer().Job = jtCop;
  Buyer().Needs = {300, 0, 0, 0, 0, 0};
  // Both conditions are needed: the weapon must use ammunition, and that must not be the thrown
  // kind. The grenade fails the second although it uses ammunition, and the bow fails the first
  // although its kind is amRifle.
  for (const TCase& k : {TCase{"pistol", amGun, true, true}, TCase{"club", amNone, false, false},
                         TCase{"grenade", amThrow, true, false}, TCase{"bow without cartridges", amRifle, false, false}}) {
    SCOPED_TRACE(k.what);
    TWeapon& weapon = AddWeapon(db, k.what, 300, k.ammo);
    weapon.UsesAmmo = k.usesAmmo;
    Own().ClearAllSlots();
    ASSERT_TRUE(Own().AddItem(itWeapon, &weapon, 1));
    Buyer().Inventory->ClearAllSlots();
    Buyer().Equipped = -1;
    Buyer().Money = 300;
    ASSERT_TRUE(shop->Use(buyer)) << "its price is all the buyer has";
    EXPECT_EQ(Buyer().Inventory->HasItemType(itAmmo), k.cartridges);
  }
}

// Weapons and armour of a weapon shop, misc items of a misc shop.
class ShopRestockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TDatabase& db = *b.World().DB;
    // The builder's database already has this entry, so with the seven added below there are eight
    // weapons, the bound of the weapon draws. Marked innate, it may be drawn but not stocked.
    db.Weapons[0]->Innate = true;  // bare hands
    AddWeapon(db, "pistolA", 300, amGun);
    AddWeapon(db, "pistolB", 350, amGun);
    AddWeapon(db, "rifle", 900, amRifle);
    AddWeapon(db, "knife", 20, amNone);
    AddWeapon(db, "grenade", 50, amThrow);
    // Together with the prototype this is here to be drawn and turned down, which leaves five
    // weapons fit for sale: two pistols, the rifle, the knife and the grenade.
    AddWeapon(db, "smg", 700, amSMG).Legal = false;
    AddWeapon(db, "prototype", -1, amRifle);
    AddArmor(db, "vest", 200, {bpBody});
    AddArmor(db, "helmet", 80, {bpHead});
    AddArmor(db, "powersuit", -1, {bpBody});
    AddArmor(db, "riot", 400, {bpBody}).Legal = false;
    // More kinds of food than a shop has slots, so a food shop fills all ten and still has to
    // leave some out.
    for (int i = 0; i < 12; ++i) AddMiscItem(db, "food" + std::to_string(i), mtFood, {iuReduceHunger});
    AddMiscItem(db, "pills", mtMedicine, {iuHealing});
    AddMiscItem(db, "crack", mtFood, {iuDrugs}).Legal = false;
  }

  TWorldBuilder b;
};

TEST_F(ShopRestockTest, WeaponShopStocksFiveWeaponsWithAmmunitionThenArmour) {
  for (uint32_t seed : {1u, 2u, 3u, 77u, 1234u}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    TShop shop(b.World().DB.get(), shWeapon);
    // Leftover stock that the restock has to clear away first; the loop over the slots fails if
    // any money is still there.
    ASSERT_TRUE(shop.ItemList->AddItem(itMoney, nullptr, 5));
    RandSeed = seed;
    TRandomTrace trace;
    shop.AddItems();

    const TInventory& stock = *shop.ItemList;
    std::set<const void*> weapons, armours;
    std::map<TAmmoType, int> cartridges, expected;
    for (const TInventorySlot& slot : stock.List) {
      if (const TWeapon* w = slot.Weapon()) {
        EXPECT_TRUE(weapons.insert(w).second) << "one of each";
        EXPECT_TRUE(w->Legal && !w->Innate && w->price != -1) << w->NameID.str();
        // Builds the expected cartridges from the weapons actually found, 1000 for each that fires
        // them. The two pistols add up to 2000 of amGun and the rifle brings 1000 of amRifle,
        // while the knife and the grenade bring none.
        if (w->UsesAmmo && w->AmmoType != amThrow) expected[w->AmmoType] += 1000;
      } else if (const TArmor* a = slot.Armor()) {
        EXPECT_TRUE(armours.insert(a).second) << "one of each";
        EXPECT_TRUE(a->Legal && a->price != -1) << a->NameID.str();
      } else if (slot.Category == itAmmo) {
        EXPECT_EQ(cartridges.count(slot.Ammo), 0u) << "one slot per kind";
        cartridges[slot.Ammo] = slot.Quantity;
      } else {
        EXPECT_TRUE(slot.IsEmpty()) << "the old stock is gone";
      }
    }
    EXPECT_EQ(weapons.size(), 5u) << "the five legal, priced, not innate weapons";
    EXPECT_EQ(cartridges, expected) << "two gun pistols share one slot of 2000";
    // Five weapons and two kinds of cartridges take seven of the ten slots, so there is room for
    // both pieces of armour. Whether they are stocked depends only on the draws.
    EXPECT_LE(armours.size(), 2u) << "vest and helmet, as far as ten attempts find them";
    // The draws: weapon indexes until five are stocked, then armour indexes, at most ten.
    const auto bounds = trace.Bounds();
    // Eight weapons and four armours give the two phases different bounds, so the first 4 marks
    // the point where the armour begins.
    const auto firstArmour = std::find(bounds.begin(), bounds.end(), 4);
    EXPECT_TRUE(std::all_of(bounds.begin(), firstArmour, [](int32_t n) { return n == 8; }));
    EXPECT_LE(bounds.end() - firstArmour, 10);
    EXPECT_TRUE(std::all_of(firstArmour, bounds.end(), [](int32_t n) { return n == 4; }));
  }
}

// The two phases of a weapon shop's restock, told apart by their bounds: ten weapon definitions (bare hands
// and nine knives) and eight armour definitions.
TEST(ShopRestockPhasesTest, WeaponsStopAtHalfTheSlotsArmourAtTenTriesOrAFullStock) {
  struct TCase {
    const char* name;
    int slots;
    int pricedArmours;  // the first ones are for sale, the rest priced -1
    int weapons;        // stocked: half the slots
  };
  // The first case cannot fill its stock, as one armour for five free slots leaves the ten tries
  // as the only end. In the second, three weapons leave three slots that eight armours can fill
  // before the tenth try.
  const TCase cases[] = {{"ten slots, one armour for sale", 10, 1, 5}, {"six slots, every armour for sale", 6, 8, 3}};
  for (const TCase& k : cases) {
    for (uint32_t seed : {1u, 5u, 99u, 2024u}) {
      SCOPED_TRACE(std::string(k.name) + ", seed " + std::to_string(seed));
      TWorldBuilder b;
      TDatabase& db = *b.World().DB;
      db.Weapons[0]->Innate = true;
      // Weapons without cartridges, so that each takes one slot and the rest of the stock is free
      // for armour.
      for (int i = 1; i <= 9; ++i) AddWeapon(db, "knife" + std::to_string(i), 10 * i, amNone);
      for (int i = 0; i < 8; ++i) AddArmor(db, "armour" + std::to_string(i), i < k.pricedArmours ? 50 : -1, {bpBody});
      TShop shop(&db, shWeapon);
      // Swapped in before AddItems to set the number of slots, from which the restock works out
      // its half for weapons.
      shop.ItemList = std::make_shared<TInventory>(&db, k.slots);
      RandSeed = seed;
      TRandomTrace trace;
      shop.AddItems();

      std::vector<int32_t> weaponDraws, armourDraws;
      // The weapon list has ten entries and the armour list eight, so the bound tells which phase
      // a draw belongs to.
      for (const TRandomDraw& d : trace.Draws()) (d.n == 10 ? weaponDraws : armourDraws).push_back(d.result);
      ASSERT_EQ(trace.Draws().size(), weaponDraws.size() + armourDraws.size());
      for (size_t i = 0; i < weaponDraws.size(); ++i) ASSERT_EQ(trace.Draws()[i].n, 10) << "weapons first";
      // The weapon phase ends at the draw that stocks the last of its weapons.
      std::set<int32_t> stocked;
      // Replays the restock from its draws. A result of 0 is the bare hands and stocks nothing,
      // and the set ignores a knife drawn twice. The size is checked before each result is added,
      // so one draw too many is noticed.
      for (int32_t r : weaponDraws) {
        EXPECT_LT(static_cast<int>(stocked.size()), k.weapons) << "a draw after the weapons were stocked";
        if (r != 0) stocked.insert(r);
      }
      EXPECT_EQ(static_cast<int>(stocked.size()), k.weapons);
      std::set<int32_t> worn;
      int held = 0;
      for (int32_t r : armourDraws) {
        EXPECT_LT(held, k.slots - k.weapons) << "a draw with the stock full";
        // An armour counts only if it is among those for sale and has not been drawn before. A
        // failed try still uses up one of the ten.
        if (r < k.pricedArmours && worn.insert(r).second) ++held;
      }
      if (held < k.slots - k.weapons) {
        EXPECT_EQ(armourDraws.size(), 10u) << "ten tries while a slot is free";
      }
      int weaponsHeld = 0, armoursHeld = 0;
      for (const TInventorySlot& slot : shop.ItemList->List) {
        weaponsHeld += slot.Weapon() != nullptr;
        armoursHeld += slot.Armor() != nullptr;
      }
      EXPECT_EQ(weaponsHeld, k.weapons);
      // The stock must match what the replay worked out from the draws, so both the number of
      // tries and their effect are tied down.
      EXPECT_EQ(armoursHeld, held);
    }
  }
}

TEST_F(ShopRestockTest, MiscShopStocksTenItemsOfItsSubCategory) {
  struct TCase {
    TMiscItemType sub;
    bool allowLegal, allowIllegal;
    size_t stocked;
  };
  // The shop holds ten different items, 35 of each, or fewer when fewer fit. Pills are the only
  // medicine and crack the only illegal food, so those cases end with one item; mtAll accepts
  // items of any type.
  for (const TCase& k : {TCase{mtFood, true, false, 10}, TCase{mtMedicine, true, false, 1},
                         TCase{mtFood, false, true, 1}, TCase{mtAll, true, false, 10}}) {
    SCOPED_TRACE("sub-category " + std::to_string(int{k.sub}));
    TShop shop(b.World().DB.get(), shMisc);
    shop.SubCat = k.sub;
    shop.AllowLegal = k.allowLegal;
    shop.AllowIllegal = k.allowIllegal;
    shop.AddItems();
    std::set<const void*> items;
    for (const TInventorySlot& slot : shop.ItemList->List) {
      const TMiscItemDef* item = slot.Item();
      if (!item) continue;
      EXPECT_TRUE(items.insert(item).second);
      EXPECT_EQ(slot.Quantity, 35);
      EXPECT_TRUE(k.sub == mtAll || item->ItemType == k.sub) << item->ID.str();
      // Each case allows either legal or illegal goods but not both, so an item's flag must equal
      // allowLegal.
      EXPECT_EQ(item->Legal, k.allowLegal) << item->ID.str();
    }
    EXPECT_EQ(items.size(), k.stocked);
  }
}

TEST_F(ShopRestockTest, PawnShopAndShopWithoutCategoryStayEmpty) {
  for (TShopCategory cat : {shPawn, shNone}) {
    TShop shop(b.World().DB.get(), cat);
    // Stock that must disappear even though these two categories put nothing in its place.
    ASSERT_TRUE(shop.ItemList->AddItem(itMoney, nullptr, 5));
    TRandomTrace trace;
    shop.AddItems();
    EXPECT_EQ(shop.ItemList->GetUsedSlotCount(), 0);
    EXPECT_TRUE(trace.Draws().empty());
  }
}

TEST(ShopRestockEmptyListsTest, EveryAttemptStillDrawsAndNothingIsStocked) {
  // A bare database, not the builder's, because the builder's already contains a weapon and the
  // bound would not be 0.
  TDatabase db;
  for (TShopCategory cat : {shWeapon, shMisc}) {
    TShop shop(&db, cat);
    TRandomTrace trace;
    shop.AddItems();
    EXPECT_EQ(shop.ItemList->GetUsedSlotCount(), 0);
    // 100 weapon attempts and 10 armour attempts, or 100 misc attempts, each drawing from 0.
    EXPECT_EQ(trace.Bounds(), std::vector<int32_t>(cat == shWeapon ? 110 : 100, 0)) << int{cat};
  }
}

}  // namespace
