// Inventories: stacking, the 5000 limit, refusals, slots that never move, queries and weights.
#include <gtest/gtest.h>

#include <limits>
#include <memory>

#include "content/Items.h"
#include "support/WorldBuilder.h"
#include "world/citizens/Inventory.h"

namespace {

// A 20-slot inventory with a handful of definitions that differ in what decides stacking: ammo
// type, innate flag and item kind. Slots point at these definitions without copying them, so they
// have to live as long as the slots are read.
class InventoryTest : public ::testing::Test {
 protected:
  TInventory inv{nullptr, 20};
  TWeapon pistol, knife, fists;
  TArmor vest;
  TMiscItemDef bread, pills;

  void SetUp() override {
    pistol.NameID = "pistol";
    pistol.AmmoType = amGun;
    pistol.Weight = 12;
    knife.NameID = "knife";
    knife.AmmoType = amThrow;
    knife.Weight = 3;
    fists.NameID = "claws";
    fists.Innate = true;
    vest.NameID = "vest";
    vest.Durability = 40;
    vest.Weight = 50;
    bread.ID = "bread";
    bread.ItemType = mtFood;
    bread.Durability = 2;
    bread.Weight = 5;
    bread.EffectTypes[iuReduceHunger] = true;
    pills.ID = "pills";
    pills.ItemType = mtMedicine;
    pills.Durability = -1;
    pills.Weight = 1;
    pills.EffectTypes[iuHealing] = true;
  }

  // A failed assertion leaves only this helper, not the calling test, which carries on with its
  // own checks.
  void Add(TItemType cat, TItemDef data, int quant = 1) { ASSERT_TRUE(inv.AddItem(cat, data, quant)); }
  // Money never stacks, so each call takes one slot. `from` must equal the number of slots already
  // used, or the last additions fail on a full inventory.
  void Fill(int from = 0) {
    for (int i = from; i < inv.Count; ++i) Add(itMoney, nullptr, 1);
  }
};

TEST_F(InventoryTest, SizesOfTheThreeHolders) {
  TWorldBuilder b;
  const pCreature citizen = b.PlaceCitizen(b.Map(0, 0), {1, 1});
  TContainer container(b.World().DB.get());
  TShop shop(b.World().DB.get(), shMisc);
  EXPECT_EQ(Deref(citizen)->Inventory->Count, 50);
  EXPECT_EQ(container.ItemList->Count, 20);
  EXPECT_EQ(shop.ItemList->Count, 10);
  // All three start out empty and unshared, with a list already at its full size, so slots can be
  // indexed before anything is added.
  for (const TInventory* i : {Deref(citizen)->Inventory.get(), container.ItemList.get(), shop.ItemList.get()}) {
    EXPECT_EQ(i->List.size(), i->Count);
    EXPECT_FALSE(i->Shared);
    EXPECT_EQ(i->GetUsedSlotCount(), 0);
  }
  EXPECT_EQ(TInventory(nullptr, 0).Count, 1) << "at least one slot";
}

TEST_F(InventoryTest, AmmoStacksByKindUpToTheLimit) {
  ASSERT_TRUE(inv.AddItem(amGun, 4990));
  ASSERT_TRUE(inv.AddItem(amShotGun, 5));
  // The limit is tested before adding: 4990 is below 5000, so all 100 go in, and only the next
  // addition is turned away.
  ASSERT_TRUE(inv.AddItem(amGun, 100));
  EXPECT_EQ(inv.List[0].Quantity, 5090) << "the last addition may pass the limit";
  EXPECT_TRUE(inv.List[0].Owned);
  EXPECT_FALSE(inv.AddItem(amGun, 1)) << "a stack at the limit refuses more";
  EXPECT_EQ(inv.List[0].Quantity, 5090);
  EXPECT_EQ(inv.GetUsedSlotCount(), 2) << "no second gun-ammo slot is opened";
  EXPECT_EQ(inv.List[1].Ammo, amShotGun);
}

TEST_F(InventoryTest, StackNeverWrapsPast16Bits) {
  ASSERT_TRUE(inv.AddItem(amGun, 4990));
  // The sum would be 34990, more than a signed 16-bit quantity can hold, so it is cut to 32767.
  ASSERT_TRUE(inv.AddItem(amGun, 30000));
  EXPECT_EQ(inv.List[0].Quantity, 32767);
}

struct TStackCase {
  const char* name;
  TItemType cat;
  int which;  // 0 pistol, 1 knife, 2 vest, 3 bread, 4 none (money)
  int slots;  // used after adding twice
  int firstQuantity;
};

// GoogleTest picks this up by overload lookup and shows the case name in its output instead of raw
// bytes.
void PrintTo(const TStackCase& c, std::ostream* os) { *os << c.name; }

class StackTest : public InventoryTest, public ::testing::WithParamInterface<TStackCase> {};

TEST_P(StackTest, AddingTheSameItemTwice) {
  const TStackCase& c = GetParam();
  // The order must match the numbers used in `which`; the null entry serves both money and alloy,
  // which have no definition.
  const TItemDef defs[] = {&pistol, &knife, &vest, &bread, nullptr};
  Add(c.cat, defs[c.which], 1);
  Add(c.cat, defs[c.which], 1);
  EXPECT_EQ(inv.GetUsedSlotCount(), c.slots) << c.name;
  EXPECT_EQ(inv.List[0].Quantity, c.firstQuantity) << c.name;
}

// Only thrown weapons and misc items share a slot; everything else here opens a new one for each
// addition.
INSTANTIATE_TEST_SUITE_P(Kinds, StackTest,
                         ::testing::Values(TStackCase{"ammo weapon", itWeapon, 0, 2, 1},
                                           TStackCase{"thrown weapon", itWeapon, 1, 1, 2},
                                           TStackCase{"armour", itArmor, 2, 2, 1},
                                           TStackCase{"misc item", itMiscItem, 3, 1, 2},
                                           TStackCase{"money", itMoney, 4, 2, 1},
                                           TStackCase{"alloy", itAlloy, 4, 2, 1}));

TEST_F(InventoryTest, MiscStackTakesTheNewDurabilityAndStopsAtTheLimit) {
  TInventorySlot slot;
  slot.Category = itMiscItem;
  slot.Data = &bread;
  slot.Quantity = 4999;
  slot.Durability = 1;
  ASSERT_TRUE(inv.AddItem(slot));
  slot.Quantity = 3;
  slot.Durability = 2;
  slot.Owned = true;
  ASSERT_TRUE(inv.AddItem(slot));
  // 4999 is still under the limit, so adding 3 gives 5002, and the third addition is refused
  // without opening a second slot.
  EXPECT_EQ(inv.List[0].Quantity, 5002);
  EXPECT_EQ(inv.List[0].Durability, 2);
  EXPECT_FALSE(inv.List[0].Owned) << "the stack keeps its own flag";
  EXPECT_FALSE(inv.AddItem(slot));
  EXPECT_EQ(inv.GetUsedSlotCount(), 1);
}

TEST_F(InventoryTest, AWholeSlotIsCopiedAsItIs) {
  TInventorySlot slot;
  slot.Category = itWeapon;
  slot.Data = &pistol;
  slot.Ammo = amGun;
  slot.Quantity = 1;
  // Durability and magazine differ from what a freshly built pistol slot would hold, so a rebuilt
  // slot would show up at once.
  slot.Durability = 7;
  slot.Magazine = 6;
  ASSERT_TRUE(inv.AddItem(slot));
  const TInventorySlot& s = inv.List[0];
  EXPECT_EQ(s.Ammo, amGun);
  EXPECT_EQ(s.Durability, 7);
  EXPECT_EQ(s.Magazine, 6);
  EXPECT_FALSE(s.Owned);
}

TEST_F(InventoryTest, DurabilityOfBuiltSlots) {
  TMiscItemDef big = bread;
  big.Durability = 70000;  // only the low 16 bits fit
  Add(itMiscItem, &pills);
  Add(itMiscItem, &big);
  Add(itArmor, &vest);
  Add(itWeapon, &pistol);
  EXPECT_EQ(inv.List[0].Durability, -1);
  // 70000 less 65536 leaves 4464.
  EXPECT_EQ(inv.List[1].Durability, static_cast<int16_t>(70000 & 0xFFFF));
  EXPECT_EQ(inv.List[2].Durability, 40);
  EXPECT_EQ(inv.List[3].Durability, 0);
  for (int i = 0; i < 4; ++i) {
    EXPECT_TRUE(inv.List[i].Owned) << "slot " << i;
    // This includes the pistol: a slot built from a definition does not take over the weapon's
    // ammo type.
    EXPECT_EQ(inv.List[i].Ammo, amNone) << "slot " << i;
  }
}

TEST_F(InventoryTest, ItemsWithoutADefinitionAreRefused) {
  EXPECT_FALSE(inv.AddItem(itWeapon, nullptr, 1));
  EXPECT_FALSE(inv.AddItem(itArmor, nullptr, 1));
  EXPECT_FALSE(inv.AddItem(itMiscItem, nullptr, 1));
  EXPECT_EQ(inv.GetUsedSlotCount(), 0);
  EXPECT_TRUE(inv.AddItem(itMoney, nullptr, 10)) << "money needs none";
}

TEST_F(InventoryTest, AFullInventoryStillStacks) {
  Add(itMiscItem, &bread);
  ASSERT_TRUE(inv.AddItem(amGun, 5));
  // Bread and gun ammo hold slots 0 and 1, and money takes the other 18.
  Fill(2);
  EXPECT_FALSE(inv.HasFreeSlot());
  EXPECT_FALSE(inv.AddItem(itMoney, nullptr, 1));
  // Rifle ammo has no stack yet and would need a slot of its own, unlike the two additions that
  // follow.
  EXPECT_FALSE(inv.AddItem(amRifle, 1));
  EXPECT_TRUE(inv.AddItem(itMiscItem, &bread, 1));
  EXPECT_TRUE(inv.AddItem(amGun, 5));
  EXPECT_EQ(inv.List[0].Quantity, 2);
  EXPECT_EQ(inv.List[1].Quantity, 10);
}

TEST_F(InventoryTest, DeletedSlotsStayInPlace) {
  Fill();
  inv.List[3].Magazine = 4;
  // Later slots must not move up, because an index such as a citizen's Equipped refers to a fixed
  // position.
  ASSERT_TRUE(inv.Delete(3));
  EXPECT_TRUE(inv.List[3].IsEmpty());
  EXPECT_EQ(inv.List[3].Quantity, 0);
  EXPECT_EQ(inv.List[3].Magazine, 4) << "the magazine count stays";
  EXPECT_EQ(inv.GetUsedSlotCount(), 19);
  for (int i = 4; i < 20; ++i) EXPECT_EQ(inv.List[i].Category, itMoney) << "slot " << i;
  Add(itArmor, &vest);
  // The new item lands in the gap at index 3, the first free slot.
  EXPECT_EQ(inv.List[3].Armor(), &vest);

  EXPECT_FALSE(inv.Delete(20)) << "one past the end";
  EXPECT_FALSE(inv.Delete(-1));
  ASSERT_TRUE(inv.Delete(5));
  EXPECT_FALSE(inv.Delete(5)) << "already empty";
  inv.List[7].Magazine = 9;
  inv.ClearAllSlots();
  EXPECT_EQ(inv.GetUsedSlotCount(), 0);
  EXPECT_EQ(inv.List[7].Magazine, 9);
}

// IsEmpty() looks past innate weapons while the used-slot count includes them, so an inventory can
// be empty with two slots in use.
TEST_F(InventoryTest, InnateWeaponsLeaveItEmpty) {
  EXPECT_TRUE(inv.IsEmpty());
  Add(itWeapon, &fists);
  Add(itWeapon, &fists);
  EXPECT_TRUE(inv.IsEmpty());
  EXPECT_EQ(inv.GetUsedSlotCount(), 2);
  Add(itWeapon, &pistol);
  EXPECT_FALSE(inv.IsEmpty());
}

TEST_F(InventoryTest, SlotSearchesAndKindQueries) {
  TMiscItemDef odd = bread;
  odd.ItemType = mtAll;  // stored as 255
  Add(itWeapon, &pistol);
  Add(itMiscItem, &pills);
  Add(itMiscItem, &bread);
  EXPECT_EQ(inv.GetSlot(mtFood), 2);
  EXPECT_EQ(inv.GetSlot(mtMedicine), 1);
  EXPECT_EQ(inv.GetSlot(mtDrug), -1);
  // Here mtAll is compared like any other kind, whereas HasItemType(mtAll) accepts every kind of
  // misc item.
  EXPECT_EQ(inv.GetSlot(mtAll), -1) << "matches only items stored as 255";
  EXPECT_EQ(inv.GetSlot(itMiscItem, &bread), 2);
  EXPECT_EQ(inv.GetSlot(itWeapon, &knife), -1);
  EXPECT_TRUE(inv.HasItemType(mtAll));
  EXPECT_TRUE(inv.HasItemType(mtFood));
  EXPECT_FALSE(inv.HasItemType(mtTech));
  EXPECT_TRUE(inv.HasItemType(iuHealing));
  EXPECT_FALSE(inv.HasItemType(iuDrugs));
  EXPECT_TRUE(inv.HasItemType(itWeapon));
  EXPECT_FALSE(inv.HasItemType(itArmor));
  EXPECT_TRUE(inv.HasItemType(itNone)) << "an empty slot exists";
  EXPECT_FALSE(inv.HasItemTypeToRemove(mtAll)) << "everything added this way is owned";
  // Slot 2 is the bread. Only items that are not owned count as removable, so food now qualifies
  // while the owned medicine still does not.
  inv.List[2].Owned = false;
  EXPECT_TRUE(inv.HasItemTypeToRemove(mtAll));
  EXPECT_TRUE(inv.HasItemTypeToRemove(mtFood));
  EXPECT_FALSE(inv.HasItemTypeToRemove(mtMedicine));
  Add(itMiscItem, &odd);
  EXPECT_EQ(inv.GetSlot(mtAll), 3);
  Fill(4);
  EXPECT_FALSE(inv.HasItemType(itNone));
}

TEST_F(InventoryTest, ItemCountAndRealWeight) {
  Add(itWeapon, &pistol);        // 12
  Add(itWeapon, &knife, 3);      // 3 x 3
  Add(itArmor, &vest);           // 50
  Add(itMiscItem, &bread, 4);    // 4 x 5
  Add(itMoney, nullptr, 250);    // counts in the item count only
  ASSERT_TRUE(inv.AddItem(amGun, 40));
  // This weight is a plain sum of quantities, 299 in all, and takes no account of the definitions.
  EXPECT_EQ(inv.GetWeight(), 1 + 3 + 1 + 4 + 250 + 40);
  // Weight times quantity per slot gives 91; money and ammo add nothing.
  EXPECT_EQ(inv.GetRealWeight(), 12 + 9 + 50 + 20);
}

// The category and the type of the definition must agree, and a refused item leaves no slot in
// use.
TEST_F(InventoryTest, ADefinitionOfAnotherKindIsRefused) {
  EXPECT_FALSE(inv.AddItem(itWeapon, &vest, 1));
  EXPECT_FALSE(inv.AddItem(itArmor, &bread, 1));
  EXPECT_FALSE(inv.AddItem(itMiscItem, &pistol, 1));
  EXPECT_FALSE(inv.AddItem(itMoney, &bread, 10)) << "money has no definition";
  EXPECT_EQ(inv.GetUsedSlotCount(), 0);
  EXPECT_TRUE(inv.AddItem(itArmor, &vest, 1));
}

TEST_F(InventoryTest, RealWeightStopsAtTheLimit) {
  // Content weights and stacks loaded from files can multiply past 32 bits.
  TMiscItemDef anvil;
  anvil.Weight = 65535;
  // One slot weighs 65535 x 32767 = 2147385345, which just fits in a signed 32-bit integer; the
  // second slot already passes it, so the running total has to be capped.
  for (TInventorySlot& slot : inv.List) {
    slot.Category = itMiscItem;
    slot.Data = &anvil;
    slot.Quantity = 32767;
  }
  EXPECT_EQ(inv.GetRealWeight(), std::numeric_limits<int>::max());
}

TEST(InventorySharingTest, AStockSharedByAContainerAndAShopOutlivesEither) {
  TWorldBuilder b;
  auto container = std::make_unique<TContainer>(b.World().DB.get());
  auto shop = std::make_unique<TShop>(b.World().DB.get(), shMisc);
  // Both now hold the same inventory, so what goes in through the container is seen through the
  // shop.
  shop->ItemList = container->ItemList;
  shop->ItemList->Shared = true;
  ASSERT_TRUE(container->ItemList->AddItem(amGun, 12));
  // A weak pointer observes the stock without keeping it alive, so it expires exactly when the
  // last holder is gone.
  const std::weak_ptr<TInventory> watch = shop->ItemList;
  container.reset();
  ASSERT_FALSE(watch.expired());
  EXPECT_EQ(shop->ItemList->List[0].Quantity, 12);
  EXPECT_TRUE(shop->ItemList->AddItem(amGun, 1));
  shop.reset();
  EXPECT_TRUE(watch.expired()) << "freed with its last holder";
}

}  // namespace
