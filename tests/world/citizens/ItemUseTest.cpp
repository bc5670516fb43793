// Item use: equipping, reloading, using misc items, containers by usage, and the active effects' turn.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/Random.h"
#include "content/DisplayTexts.h"
#include "support/ItemRecords.h"
#include "support/RandomSeeds.h"
#include "support/WorldBuilder.h"

namespace {

// A citizen of endurance and strength 10 (health 60, stamina 40) with an empty inventory.
class ItemUseTest : public ::testing::Test {
 protected:
  // Statistics come first because CalcMaxHealth and GetMaxStamina work from them: endurance 10
  // gives 4 x 10 + 20 = 60. Skills, needs and money are zeroed so that the tests can state results
  // as plain sums from a known start.
  void SetUp() override {
    cell = b.PlaceCitizen(b.Map(0, 0), {3, 3});
    TCitizen& c = C();
    c.Statistics.fill(10);
    c.Skills.fill(0);
    c.Needs.fill(0);
    c.fHealth = static_cast<int16_t>(c.CalcMaxHealth());
    c.MyBody->MaxHeal();
    c.fStamina = c.GetMaxStamina();
    c.Money = 0;
  }

  TCitizen& C() { return *cell->Get(); }
  TDatabase& DB() { return *b.World().DB; }

  // Carries the item; the slot it landed in.
  int Carry(TMiscItemDef& item, int quantity = 1) {
    // EXPECT rather than ASSERT, since a gtest ASSERT returns without a value and cannot stand in
    // a function that returns the slot.
    EXPECT_TRUE(C().Inventory->AddItem(itMiscItem, &item, quantity));
    return C().Inventory->GetSlot(itMiscItem, &item);
  }

  int16_t PartHealth(TBodyPart part) { return C().MyBody->fGetPartInfo(part).Health; }
  // Works on a copy and writes it back, so MaxHealth and the part's other values stay as they
  // were. The health given is absolute, not a loss: a second call on the same part replaces the
  // first.
  void Wound(TBodyPart part, int16_t health) {
    TBodyPartInfo info = C().MyBody->fGetPartInfo(part);
    info.Health = health;
    C().MyBody->fSetPartInfo(part, info);
  }

  // gtest builds a new fixture for each test, so records, effects and inventory never carry over
  // from one test to the next. The world is declared before the handle into it and is therefore
  // destroyed after it.
  TWorldBuilder b;
  pCreature cell;
};

TEST_F(ItemUseTest, WearTakesAUnitEveryNthUse) {
  struct TCase {
    int32_t durability;
    int uses;
    int16_t quantity, durabilityLeft;
  };
  // Durability -1 never wears; 0 or 1 takes a unit per use; 3 takes one every third use.
  for (const TCase& k : {TCase{-1, 5, 2, -1}, TCase{0, 1, 1, 0}, TCase{1, 1, 1, 1}, TCase{3, 2, 2, 1},
                         TCase{3, 3, 1, 3}, TCase{3, 4, 1, 2}}) {
    SCOPED_TRACE("durability " + std::to_string(k.durability) + ", " + std::to_string(k.uses) + " uses");
    // The cases share one citizen, so the slots of the previous case have to go before the next
    // item is carried.
    C().Inventory->ClearAllSlots();
    TMiscItemDef& item = AddMiscItem(DB(), "item" + std::to_string(DB().MiscItems.size()), mtMisc, {});
    // Set before the item is carried, because the slot keeps a count of its own that starts from
    // the definition's value.
    item.Durability = k.durability;
    const int slot = Carry(item, 2);
    for (int i = 0; i < k.uses; ++i) ASSERT_TRUE(C().UseItem(slot));
    EXPECT_EQ(C().Inventory->List[static_cast<size_t>(slot)].Quantity, k.quantity);
    EXPECT_EQ(C().Inventory->List[static_cast<size_t>(slot)].Durability, k.durabilityLeft);
  }
}

// Using up the last unit must clear the slot itself. A slot left with its category and a quantity
// of 0 would still look occupied.
TEST_F(ItemUseTest, LastUnitEmptiesTheSlot) {
  TMiscItemDef& item = AddMiscItem(DB(), "pill", mtMedicine, {iuHealing});
  item.Durability = 0;
  const int slot = Carry(item, 1);
  EXPECT_TRUE(C().UseItem(slot));
  EXPECT_TRUE(C().Inventory->List[static_cast<size_t>(slot)].IsEmpty());
}

// Slots 0 and 1 hold a weapon and money, 2 is empty, and -1, 50 and 1000 lie outside the
// inventory. Each is refused without touching the two filled slots.
TEST_F(ItemUseTest, OnlyMiscItemSlotsInsideTheInventoryAreUsed) {
  const TWeapon& pistol = AddWeapon(DB(), "pistol", 100, amGun);
  ASSERT_TRUE(C().Inventory->AddItem(itWeapon, &pistol, 1));
  ASSERT_TRUE(C().Inventory->AddItem(itMoney, nullptr, 30));
  // Created after the setup, so it records just the draws of the refused uses. An extra draw would
  // shift every later random result.
  TRandomTrace trace;
  for (int id : {-1, 0, 1, 2, 50, 1000}) EXPECT_FALSE(C().UseItem(id)) << "slot " << id;
  EXPECT_EQ(C().Inventory->GetUsedSlotCount(), 2);
  EXPECT_TRUE(trace.Draws().empty());
}

// The draw runs from 0 to 100 and the effect holds when draw <= probability. So probability 0
// still holds on a draw of 0, while 100 holds on every draw.
TEST_F(ItemUseTest, OneTurnEffectTakesHoldAtOrBelowItsProbability) {
  struct TCase {
    uint16_t probability;
    int32_t draw;
    bool holds;
  };
  // A duration of 1 makes this an effect that is applied at once, on use, instead of joining the
  // active list.
  TItemEffect& effect = AddEffect(DB(), "snack", 1);
  effect.AlterNeeds = true;
  effect.NeedsModifier[nkHunger] = -300;
  TMiscItemDef& item = AddMiscItem(DB(), "cake", mtFood, {iuReduceHunger});
  item.EffectList[0] = "snack";
  // An item that never wears out keeps its slot filled through all five cases.
  item.Durability = -1;
  const int slot = Carry(item);
  for (const TCase& k : {TCase{0, 0, true}, TCase{0, 1, false}, TCase{40, 40, true}, TCase{40, 41, false},
                         TCase{100, 100, true}}) {
    SCOPED_TRACE("probability " + std::to_string(k.probability) + ", draw " + std::to_string(k.draw));
    effect.Probability = k.probability;
    // Hunger is put back for each case, as one that holds leaves it at 0 and would hide the next
    // result.
    C().Needs[nkHunger] = 200;
    // Picks a seed whose next draw out of 101 is the wanted one. Nothing may draw between this
    // line and UseItem, or the case would test another number.
    RandSeed = SeedForDraw(101, k.draw);
    TRandomTrace trace;
    EXPECT_TRUE(C().UseItem(slot)) << "used whether or not the effect took hold";
    ASSERT_EQ(trace.Draws(), (std::vector<TRandomDraw>{{101, k.draw}}));
    EXPECT_EQ(C().Needs[nkHunger], k.holds ? 0 : 200) << "200 - 300 stops at 0";
  }
}

// One use carries every kind of change at once: healing, needs, alertness, stamina and cancelled
// effects. The start values are chosen so that some results run into their limits and others do
// not.
TEST_F(ItemUseTest, OneTurnEffectHealsHurtsAndChangesTheCitizen) {
  TItemEffect& cure = AddEffect(DB(), "cure", 1);
  cure.AlterNeeds = true;
  // The fourth entry, 100, is the health modifier: it heals the body parts and is also added to
  // the citizen's needs. The fifth is for nkDrug, where 10 + 995 = 1005 has to stop at 1000.
  cure.NeedsModifier = {10, 0, 0, 100, 995, 0};
  cure.AlertModifier = 100;
  cure.FatigueModifier = 15;
  // A "none" here is just an empty entry and the search goes on to "drunk" in entry 3. An item's
  // EffectList is different: there "none" ends the list.
  cure.CancelEffects[0] = kNone;
  cure.CancelEffects[3] = "drunk";
  AddEffect(DB(), "drunk", -1);
  AddEffect(DB(), "calm", -1);
  TMiscItemDef& item = AddMiscItem(DB(), "medkit", mtMedicine, {iuHealing});
  item.EffectList[0] = "cure";
  const int slot = Carry(item);
  ASSERT_TRUE(C().Modifiers.AddEffect("drunk"));
  ASSERT_TRUE(C().Modifiers.AddEffect("calm"));
  C().Needs[nkDrug] = 10;
  C().fStamina = 30;
  for (TBodyPart part : {bpHead, bpBody, bpArm, bpLeg}) Wound(part, 20);
  // Replaces the 20 set just above. The leg then heals from 5 to 11 and stays the lowest part,
  // which makes it the one that decides fHealth.
  Wound(bpLeg, 5);

  ASSERT_TRUE(C().UseItem(slot));
  // The healing is 6 points for each part, reckoned from the body's 60 and not from the part's own
  // maximum: the head, whose maximum is 30, also goes from 20 to 26.
  for (TBodyPart part : {bpHead, bpBody, bpArm})
    EXPECT_EQ(PartHealth(part), 26) << "60 x 100 / 1000 on part " << int{part};
  EXPECT_EQ(PartHealth(bpLeg), 11);
  EXPECT_EQ(C().fHealth, 11) << "the lowest part";
  EXPECT_EQ(C().Needs, (TNeeds{10, 0, 0, 100, 1000, 0})) << "each need within 0 .. 1000";
  EXPECT_EQ(C().AlertLevel, 100);
  EXPECT_EQ(C().fStamina, 40) << "30 + 15 capped at the maximum";
  ASSERT_EQ(C().Modifiers.List.size(), 1u) << "a cancel after a \"none\" still counts";
  EXPECT_EQ(C().Modifiers.List[0].EffectID, "calm");
  EXPECT_TRUE(C().Inventory->List[static_cast<size_t>(slot)].IsEmpty());
}

// The fatigue modifier acts on the first use even though the damage is held back. 40 - 100 = -60
// is kept as it is, whereas ApplyModifiers stops stamina at -20.
TEST_F(ItemUseTest, OneTurnDamageNeedsAlterNeedsAndStaminaHasNoFloor) {
  TItemEffect& poison = AddEffect(DB(), "poison", 1);
  poison.Damage = 7;
  poison.DamageType = dtChemical;
  poison.FatigueModifier = -100;
  TMiscItemDef& item = AddMiscItem(DB(), "vial", mtDrug, {iuDrugs});
  item.EffectList[0] = "poison";
  item.Durability = -1;
  const int slot = Carry(item);

  ASSERT_TRUE(C().UseItem(slot));
  for (TBodyPart part : {bpHead, bpBody, bpArm, bpLeg})
    EXPECT_EQ(PartHealth(part), C().MyBody->fGetPartInfo(part).MaxHealth) << "no damage without AlterNeeds";
  EXPECT_EQ(C().fStamina, -60);

  // Changing the record is enough for the carried item to act differently, because the item names
  // its effect by ID and the effect is looked up at each use.
  poison.AlterNeeds = true;
  ASSERT_TRUE(C().UseItem(slot));
  EXPECT_EQ(PartHealth(bpHead), 30 - 7);
  EXPECT_EQ(PartHealth(bpBody), 60 - 7);
  // The head has the smallest maximum, so equal damage to all parts leaves it lowest: 30 - 7 = 23.
  EXPECT_EQ(C().fHealth, 23);
}

// Effects that last longer than a turn are only put on the list when the item is used by slot.
// Their chance is drawn later, when the total is computed.
TEST_F(ItemUseTest, LastingEffectsJoinTheActiveListWithoutADraw) {
  AddEffect(DB(), "focus", 5);
  AddEffect(DB(), "forever", -1);
  AddEffect(DB(), "brief", 0);
  TMiscItemDef& item = AddMiscItem(DB(), "coffee", mtFood, {iuStayAwake});
  // "brief" stands behind "none" and is never reached, so its duration of 0 plays no part in the
  // result.
  item.EffectList = {"focus", "no such effect", "forever", "none", "brief"};
  const int slot = Carry(item);
  TRandomTrace trace;
  ASSERT_TRUE(C().UseItem(slot));
  EXPECT_TRUE(trace.Draws().empty()) << "no chance drawn, no total recomputed";
  ASSERT_EQ(C().Modifiers.List.size(), 2u) << "unknown IDs skipped, the list ends at \"none\"";
  EXPECT_EQ(C().Modifiers.List[0].EffectID, "focus");
  EXPECT_EQ(C().Modifiers.List[0].TimeLeft, 5);
  EXPECT_EQ(C().Modifiers.List[1].EffectID, "forever");
}

// Use by usage counts the matching slots, draws one of them, uses it and then recomputes the total
// of the active effects. Use by slot number leaves out that last step.
TEST_F(ItemUseTest, UseByUsageDrawsAmongTheMatchingSlotsThenRecomputes) {
  TItemEffect& wake = AddEffect(DB(), "wake", -1);
  wake.AlterNeeds = true;
  wake.NeedsModifier[nkSleep] = -50;
  TMiscItemDef& coffee = AddMiscItem(DB(), "coffee", mtFood, {iuStayAwake});
  coffee.EffectList[0] = "wake";
  TMiscItemDef& tea = AddMiscItem(DB(), "tea", mtFood, {iuStayAwake});
  TMiscItemDef& bread = AddMiscItem(DB(), "bread", mtFood, {iuReduceHunger});
  // The order fixes the slots: bread 0, tea 1, coffee 2. Bread does not match and is not counted,
  // so the pick is between two slots, and only coffee has an effect to show.
  ASSERT_TRUE(C().Inventory->AddItem(itMiscItem, &bread, 1));
  const int teaSlot = Carry(tea);
  const int coffeeSlot = Carry(coffee);

  // A draw of 1 out of 2 counts from 0 and so means the second match, the coffee.
  RandSeed = SeedForDraw(2, 1);
  TRandomTrace trace;
  EXPECT_TRUE(C().UseItem(iuStayAwake));
  ASSERT_EQ(trace.Bounds(), (std::vector<int32_t>{2, 101})) << "the pick, then the active effect's chance";
  EXPECT_TRUE(C().Inventory->List[static_cast<size_t>(coffeeSlot)].IsEmpty()) << "the second matching slot";
  EXPECT_FALSE(C().Inventory->List[static_cast<size_t>(teaSlot)].IsEmpty());
  EXPECT_TRUE(C().Modifiers.Total.AlterNeeds) << "the lasting effect acts from now on";
  EXPECT_EQ(C().Modifiers.Total.NeedsModifier[nkSleep], -50);
}

// The return value tells only whether an item was used. The total is refreshed either way, so a
// caller must expect a draw for the active effect even after false.
TEST_F(ItemUseTest, UseByUsageWithoutAMatchDrawsNothingButRecomputes) {
  AddEffect(DB(), "glow", -1).ViewModifier = 3;
  ASSERT_TRUE(C().Modifiers.AddEffect("glow"));
  TRandomTrace trace;
  EXPECT_FALSE(C().UseItem(iuDrugs));
  EXPECT_EQ(trace.Bounds(), (std::vector<int32_t>{101})) << "only the recomputation's chance";
  EXPECT_EQ(C().Modifiers.Total.ViewModifier, 3);
}

// True does not mean that something was put on: money and misc items also give true and leave
// Equipped alone, while an empty slot, ammunition and slots outside the inventory give false.
TEST_F(ItemUseTest, EquipBySlotCategory) {
  const TWeapon& pistol = AddWeapon(DB(), "pistol", 100, amGun);
  const TArmor& vest = AddArmor(DB(), "vest", 10, {bpBody});
  TMiscItemDef& bread = AddMiscItem(DB(), "bread", mtFood, {});
  TInventory& inv = *C().Inventory;
  ASSERT_TRUE(inv.AddItem(itWeapon, &pistol, 1));  // 0
  ASSERT_TRUE(inv.AddItem(itArmor, &vest, 1));     // 1
  ASSERT_TRUE(inv.AddItem(amGun, 20));             // 2
  ASSERT_TRUE(inv.AddItem(itMoney, nullptr, 5));   // 3
  ASSERT_TRUE(inv.AddItem(itMiscItem, &bread, 1)); // 4; 5 stays empty
  struct TCase {
    int slot;
    bool result;
    int16_t equipped;
  };
  // The weapon comes last, so every case before it can still expect -1, nothing in hand.
  for (const TCase& k : {TCase{5, false, -1}, TCase{2, false, -1}, TCase{3, true, -1}, TCase{4, true, -1},
                         TCase{-1, false, -1}, TCase{50, false, -1}, TCase{0, true, 0}}) {
    EXPECT_EQ(C().EquipItem(k.slot), k.result) << "slot " << k.slot;
    EXPECT_EQ(C().Equipped, k.equipped) << "slot " << k.slot;
  }
  EXPECT_EQ(C().MyBody->GetArmor(bpBody), nullptr);
  EXPECT_TRUE(C().EquipItem(1));
  EXPECT_EQ(C().MyBody->GetArmor(bpBody), &vest);
  EXPECT_TRUE(C().EquipItem(1)) << "already worn";
  EXPECT_EQ(C().Equipped, 0) << "armour leaves the weapon in hand";
}

// UnequipItem names a slot, not a hand or a body part. It acts only if that slot's item is the one
// in use.
TEST_F(ItemUseTest, UnequipTakesTheSlotsItemOutOfUse) {
  const TWeapon& pistol = AddWeapon(DB(), "pistol", 100, amGun);
  const TWeapon& knife = AddWeapon(DB(), "knife", 10, amNone);
  // One suit covers two parts, so taking it off has to clear both of them.
  const TArmor& suit = AddArmor(DB(), "suit", 10, {bpBody, bpLeg});
  TInventory& inv = *C().Inventory;
  ASSERT_TRUE(inv.AddItem(itWeapon, &pistol, 1));  // 0
  ASSERT_TRUE(inv.AddItem(itWeapon, &knife, 1));   // 1
  ASSERT_TRUE(inv.AddItem(itArmor, &suit, 1));     // 2
  ASSERT_TRUE(C().EquipItem(0));
  ASSERT_TRUE(C().EquipItem(2));
  C().UnequipItem(1);
  EXPECT_EQ(C().Equipped, 0) << "another weapon than the one in hand";
  C().UnequipItem(2);
  EXPECT_EQ(C().Equipped, 0) << "armour leaves the hand alone";
  EXPECT_EQ(C().MyBody->GetArmor(bpBody), nullptr);
  EXPECT_EQ(C().MyBody->GetArmor(bpLeg), nullptr);
  // Below the inventory, an empty slot and past the end: none of them may disturb the weapon still
  // in hand.
  for (int slot : {-1, 3, 50}) C().UnequipItem(slot);
  EXPECT_EQ(C().Equipped, 0) << "slots without an item in use";
  C().UnequipItem(0);
  EXPECT_EQ(C().Equipped, -1);
}

// The steps build on one another: each sets the magazine and stacks it needs and relies on what
// the step before left in the other slots.
TEST_F(ItemUseTest, ReloadFillsTheMagazine) {
  const TWeapon& pistol = AddWeapon(DB(), "pistol", 100, amGun, 12);
  TWeapon& knife = AddWeapon(DB(), "knife", 10, amNone);
  TWeapon& grenade = AddWeapon(DB(), "grenade", 10, amThrow);
  TInventory& inv = *C().Inventory;
  ASSERT_TRUE(inv.AddItem(itWeapon, &pistol, 1));   // 0
  ASSERT_TRUE(inv.AddItem(amGun, 5));               // 1
  ASSERT_TRUE(inv.AddItem(amShotGun, 50));          // 2
  ASSERT_TRUE(inv.AddItem(itWeapon, &knife, 1));    // 3
  ASSERT_TRUE(inv.AddItem(itWeapon, &grenade, 3));  // 4
  inv.List[0].Magazine = 2;

  EXPECT_FALSE(C().ReloadWeapon()) << "nothing equipped";
  // Ammunition, a weapon without ammunition, a thrown weapon, an empty slot and a negative one
  // have no magazine to fill.
  for (int slot : {1, 3, 4, 9, -2}) EXPECT_FALSE(C().ReloadWeapon(slot)) << "slot " << slot;

  // False here does not mean that the magazine stayed as it was: it goes from 2 to 12 and the
  // carried stack is not touched. Only a player's reload takes cartridges from the inventory.
  EXPECT_FALSE(C().ReloadWeapon(0)) << "an NPC reloads from nothing";
  EXPECT_EQ(inv.List[0].Magazine, 12);
  EXPECT_EQ(inv.List[1].Quantity, 5);

  C().IsPlayer = true;
  inv.List[0].Magazine = 2;
  // Written straight into the slot to get two separate stacks of one kind. The shortfall of 12 - 2
  // = 10 then takes 5 from slot 1 and 5 from slot 5, and the shotgun shells in slot 2 do not
  // count.
  inv.List[5].Category = itAmmo;  // a second stack of the kind after the first
  inv.List[5].Ammo = amGun;
  inv.List[5].Quantity = 20;
  C().Equipped = 0;
  EXPECT_TRUE(C().ReloadWeapon());
  EXPECT_EQ(inv.List[0].Magazine, 12);
  EXPECT_TRUE(inv.List[1].IsEmpty()) << "the short stack goes in whole";
  EXPECT_EQ(inv.List[5].Quantity, 15);
  EXPECT_EQ(inv.List[2].Quantity, 50);

  // A magazine loaded past its capacity gives the surplus back to the first stack.
  inv.List[0].Magazine = 15;
  // Slot 1 was emptied above, so slot 5 is now the first stack of the kind. The surplus of 15 - 12
  // = 3 brings it from 5 to 8.
  inv.List[5].Quantity = 5;
  EXPECT_TRUE(C().ReloadWeapon());
  EXPECT_EQ(inv.List[0].Magazine, 12);
  EXPECT_EQ(inv.List[5].Quantity, 8);

  // A stack exactly the shortfall is used up: its slot is emptied, not left holding 0 cartridges.
  inv.List[0].Magazine = 4;
  // The shortfall is 12 - 4 = 8, just what slot 5 holds.
  EXPECT_TRUE(C().ReloadWeapon());
  EXPECT_EQ(inv.List[0].Magazine, 12);
  EXPECT_TRUE(inv.List[5].IsEmpty()) << "quantity " << inv.List[5].Quantity;
  inv.List[5].Category = itAmmo;
  inv.List[5].Ammo = amGun;
  inv.List[5].Quantity = 8;

  // Leaves only the shotgun shells, so the player has ammunition but none that fits. The magazine
  // must then stay at 0.
  ASSERT_TRUE(inv.Delete(5));
  inv.List[0].Magazine = 0;
  EXPECT_FALSE(C().ReloadWeapon()) << "the player carries none of the kind";
  EXPECT_EQ(inv.List[0].Magazine, 0);
}

// The container found is the first in the order of ownership that stands in an allowed zone and
// holds an item of the usage. The objects are therefore owned in a fixed order, with three that
// must be passed over before the fridge.
TEST_F(ItemUseTest, HasItemAndOwnedContainersByUsage) {
  TMiscItemDef& pills = AddMiscItem(DB(), "pills", mtMedicine, {iuHealing});
  TMiscItemDef& bread = AddMiscItem(DB(), "bread", mtFood, {iuReduceHunger});
  EXPECT_FALSE(C().HasItem(iuHealing));
  Carry(pills);
  EXPECT_TRUE(C().HasItem(iuHealing));
  EXPECT_FALSE(C().HasItem(iuReduceHunger));

  const pMap map = b.Map(0, 0);
  const pZone shop = b.AddZone(map, {0, 0}, {2, 2}, ztMiscShop);
  const pZone home = b.AddZone(map, {4, 4}, {9, 9}, ztHousing);
  // Places a container, puts one item in it unless item is null, and makes the citizen its owner.
  // Calls to it, and the crate between them, set the search order.
  const auto stocked = [&](TPos pos, pZone zone, TMiscItemDef* item) {
    const pActivator object = b.PlaceContainer(map, pos, zone);
    if (item) {
      EXPECT_TRUE(static_cast<TContainer*>(object->Get())->ItemList->AddItem(itMiscItem, item, 1));
    }
    object->Get()->AddOwner(cell);
    return object;
  };
  const pActivator inShop = stocked({1, 1}, shop, &bread);
  // The kind alone does not prove that an object has an ItemList. This one is a TClutter, so a
  // search that cast it to TContainer by its kind would read stock that does not exist.
  auto fake = std::make_unique<TClutter>("Crate", 4);
  fake->SetKind(atContainer);  // a template's kind on an object without stock
  b.PlaceObject(map, {5, 4}, std::move(fake), home)->Get()->AddOwner(cell);
  const pActivator empty = stocked({5, 5}, home, nullptr);
  const pActivator fridge = stocked({6, 6}, home, &bread);
  const pActivator second = stocked({7, 7}, home, &bread);
  EXPECT_EQ(C().CheckContainers(iuReduceHunger), fridge);
  // The pills are in the citizen's own inventory, which the search of the containers does not look
  // at.
  EXPECT_EQ(C().CheckContainers(iuHealing), nullptr);
  static_cast<void>(inShop);
  static_cast<void>(empty);
  static_cast<void>(second);
}

// Ownership is not enough: goods in misc shops, food shops and hospitals are passed over. Weapon
// shops, restaurants, homes and containers without a zone do count.
TEST_F(ItemUseTest, OwnedContainersOfShopsAndHospitalsAreNotTheOwnersLarder) {
  struct TCase {
    TZoneType zone;  // ztNone: the container stands in no zone
    bool larder;
  };
  TMiscItemDef& bread = AddMiscItem(DB(), "bread", mtFood, {iuReduceHunger});
  const pMap map = b.Map(0, 0);
  for (const TCase& k : {TCase{ztMiscShop, false}, TCase{ztFoodShop, false}, TCase{ztHospital, false},
                         TCase{ztWeaponShop, true}, TCase{ztRestaurant, true}, TCase{ztHousing, true},
                         TCase{ztNone, true}}) {
    SCOPED_TRACE(ZoneTypeToString(k.zone));
    const pZone zone = k.zone == ztNone ? nullptr : b.AddZone(map, {0, 0}, {9, 9}, k.zone);
    const pActivator box = b.PlaceContainer(map, {3, 3}, zone);
    ASSERT_TRUE(static_cast<TContainer*>(box->Get())->ItemList->AddItem(itMiscItem, &bread, 1));
    box->Get()->AddOwner(cell);
    EXPECT_EQ(C().CheckContainers(iuReduceHunger), k.larder ? box : pActivator{});
    // Without this the box would remain owned, and a later case that expects nothing could find
    // the box of an earlier one.
    ASSERT_TRUE(b.World().KillActivator(box));
  }
}

TEST_F(ItemUseTest, SlotsOutsideTheInventoryAreRefused) {
  TMiscItemDef& pills = AddMiscItem(DB(), "pills", mtMedicine, {iuHealing});
  Carry(pills);
  // Taken from the inventory itself, so the first index past the end is tested whatever its size.
  const int count = C().Inventory->Count;
  for (const int slot : {-1, count, count + 1, count * 1000}) {
    EXPECT_FALSE(C().EquipItem(slot)) << "slot " << slot;
    EXPECT_FALSE(C().UseItem(slot)) << "slot " << slot;
  }
}

// Each turn takes 10 and gives 2 back, so stamina falls by 8 from 40. The floor applies to the
// sum: -16 - 10 + 2 = -24 becomes -20. Running stops as soon as stamina is 0, not only below it.
TEST_F(ItemUseTest, StaminaFallsToItsFloorAndRunningStops) {
  TItemEffect& tired = AddEffect(DB(), "tired", -1, 100);
  tired.FatigueModifier = -10;
  ASSERT_TRUE(C().Modifiers.AddEffect("tired"));
  C().IsRunning = true;
  const std::vector<int> expected = {32, 24, 16, 8, 0, -8, -16, -20, -20};
  for (size_t turn = 0; turn < expected.size(); ++turn) {
    // DoTurn has to come first, since ApplyModifiers works from the total that it leaves behind.
    C().Modifiers.DoTurn();
    C().ApplyModifiers();
    EXPECT_EQ(C().fStamina, expected[turn]) << "turn " << turn;
    EXPECT_EQ(C().IsRunning, expected[turn] > 0) << "turn " << turn;
    EXPECT_EQ(C().ActionPoints, 2);
  }
}

// Damage from a lasting effect needs no AlterNeeds, unlike that of an effect applied at once: burn
// sets only Damage and still takes 4 from every part.
TEST_F(ItemUseTest, LastingDamageHealingAndDeath) {
  TItemEffect& burn = AddEffect(DB(), "burn", -1, 100);
  burn.Damage = 4;
  burn.DamageType = dtFire;
  ASSERT_TRUE(C().Modifiers.AddEffect("burn"));
  C().Modifiers.CalculateTotal();
  C().ApplyModifiers();
  for (TBodyPart part : {bpHead, bpBody, bpArm, bpLeg})
    EXPECT_EQ(PartHealth(part), C().MyBody->fGetPartInfo(part).MaxHealth - 4) << "part " << int{part};
  EXPECT_EQ(C().fHealth, 26);
  EXPECT_TRUE(C().fAlive);

  TItemEffect& mend = AddEffect(DB(), "mend", -1, 100);
  mend.AlterNeeds = true;
  mend.NeedsModifier[nkHealth] = 25;  // 60 x 25 / 1000 = 1.5, to 2
  mend.NeedsModifier[nkHunger] = 5;
  ASSERT_TRUE(C().Modifiers.DeleteEffect(std::string_view("burn")));
  ASSERT_TRUE(C().Modifiers.AddEffect("mend"));
  // The list has changed but the total has not yet. Without a new one, ApplyModifiers would go on
  // burning and would not heal.
  C().Modifiers.CalculateTotal();
  C().ApplyModifiers();
  // 30 - 4 + 2: the head after one turn of burning and one of mending.
  EXPECT_EQ(PartHealth(bpHead), 28);
  EXPECT_EQ(C().Needs[nkHunger], 5);

  // More than the 60 points of the strongest part, so the 2 points that mend still gives cannot
  // keep the citizen alive.
  burn.Damage = 200;
  ASSERT_TRUE(C().Modifiers.AddEffect("burn"));
  C().Modifiers.CalculateTotal();
  C().ApplyModifiers();
  EXPECT_FALSE(C().fAlive);
}

TEST_F(ItemUseTest, AlertBossNeedsAndTheMoneyCap) {
  AddEffect(DB(), "wanted", -1, 100).AlertModifier = 30;
  ASSERT_TRUE(C().Modifiers.AddEffect("wanted"));
  C().Modifiers.CalculateTotal();
  C().Money = 15000;
  // Action points are set to 2 and not added to, so a debt from the last turn is forgotten.
  C().ActionPoints = -3;
  C().ApplyModifiers();
  EXPECT_EQ(C().AlertLevel, 30);
  EXPECT_EQ(C().ActionPoints, 2);
  EXPECT_EQ(C().Money, 10000) << "an NPC's money is capped";

  C().IsPlayer = true;
  C().Money = 15000;
  C().ApplyModifiers();
  EXPECT_EQ(C().Money, 15000) << "the player keeps it";

  C().Job = jtBoss;
  // A boss has four needs overwritten on every call, whatever they were: three go to 0 and one to
  // 1000. Health and drug, the fourth and fifth entries, keep their 300.
  C().Needs = {300, 300, 0, 300, 300, 300};
  C().ApplyModifiers();
  EXPECT_EQ(C().Needs, (TNeeds{0, 0, 1000, 300, 300, 0}));
}

// Neither DoTurn nor ApplyModifiers is called here: the world's turn has to run both for the
// player. The loss of 6 keeps the result at 36, below the maximum of 40, so the 2 points recovered
// can be seen.
TEST_F(ItemUseTest, TheWorldTurnAppliesThePlayersEffects) {
  AddEffect(DB(), "sprint", -1, 100).FatigueModifier = -6;
  C().IsPlayer = true;
  ASSERT_TRUE(C().Modifiers.AddEffect("sprint"));
  C().ActionPoints = 0;
  b.World().ProtoLife(b.World().CurrentMap);
  EXPECT_EQ(C().fStamina, 40 - 6 + 2);
  EXPECT_EQ(C().ActionPoints, 2);
}

}  // namespace
