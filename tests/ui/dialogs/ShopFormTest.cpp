// The list shop driven with clicks and keys: prices by charisma, buying with the money and stock on both
// sides, ammunition packs, pawning, the refusals; and both shop windows opened by using a shop.
#include "ui/dialogs/ShopForm.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>

#include "TradeGame.h"
#include "ui/dialogs/ItemList.h"
#include "ui/dialogs/UberShopForm.h"
#include "world/citizens/Citizen.h"

namespace {

// Plays purchases and pawn sales through the real shop window and checks money, stock, inventory
// and log after each deal. TTradeGame supplies the running game, the player and the captured
// messages; this fixture adds a shop with two owners and registers both shop windows by name. A
// typical test fills Stock(), calls Open(), selects a row with ClickRow() and then calls Buy().
// Whether the stock shrinks on a purchase depends on LinkContainer() having been called first.
class ShopFormTest : public ::testing::Test, public TTradeGame {
 protected:
  // The item records below are already initialised when this body runs, so bread can be completed
  // here. Two owners with 10 each make it visible that both are paid. The window list owns the
  // forms, and form only borrows one of them.
  ShopFormTest() {
    shopCell = builder.PlaceObject(map, {6, 5, 0}, std::make_unique<TShop>(&DB(), shNone));
    for (int i = 0; i < 2; ++i) {
      owners.push_back(builder.PlaceCitizen(map, {static_cast<int16_t>(i), 0, 0}, jtGrocer));
      Deref(owners.back())->Money = 10;
      TheShop().AddOwner(owners.back());
    }
    bread.Description = "Fresh bread";
    bread.EffectList[0] = "fed";
    AddEffect(DB(), "fed", 1).Name = "Fed";
    window.Windows.Add("ShopForm", std::make_unique<TShopForm>(&window));
    window.Windows.Add("UberShopForm", std::make_unique<TUberShopForm>(&window));
    form = window.Windows.Get<TShopForm>("ShopForm");
  }

  TShop& TheShop() { return *dynamic_cast<TShop*>(Deref(shopCell)); }
  TInventory& Stock() { return *TheShop().ItemList; }
  int OwnerMoney(size_t i) { return Deref(owners[i])->Money; }
  // The stock runs down once a container holds it, as the generator links them.
  void LinkContainer() {
    // Shop and container end up with the same item list, which is marked as shared. A loop that
    // calls this again places a further container on the same cell and points the shop at the
    // newest.
    const pActivator box = builder.PlaceContainer(map, {7, 5, 0});
    dynamic_cast<TContainer*>(Deref(box))->ItemList = TheShop().ItemList;
    TheShop().ItemList->Shared = true;
    TheShop().Container = box;
  }
  // The shop, the inventory and the mode are set before show(), so the window opens with them. A
  // failed wait ends only this helper, not the test that called it.
  void Open(bool pawn = false) {
    form->Shop = shopCell;
    form->Inventory = Player().Inventory;
    form->PawnMode = pawn;
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
  }
  void Quantity(int n) {
    // Typing replaces the selected number; without the selection the digits would be added to the
    // old one.
    form->sp_quant->selectAll();
    QTest::keyClicks(form->sp_quant, QString::number(n));
  }
  void Buy() { QTest::mouseClick(form->bt_buy, Qt::LeftButton); }

  // At a price of 100 the effect of charisma can be read as a percentage.
  TMiscItemDef& bread = AddMiscItem(DB(), "Bread", mtFood, {iuReduceHunger}, 100);
  TArmor& vest = AddArmor(DB(), "Vest", 100, {bpBody});
  TWeapon& pistol = AddWeapon(DB(), "Pistol", 750, amGun);
  pActivator shopCell;
  std::vector<pCreature> owners;
  TShopForm* form = nullptr;
};

TEST_F(ShopFormTest, BuyAndPawnByCharisma) {
  struct TCase {
    int charisma;
    int32_t price, pawnPrice;
  };
  // Charisma 10 gives the plain price of 100 and half of it when pawning. Five points less cost
  // the player 5 on either side (105 and 45), five points more gain as much (95 and 55).
  for (const TCase& k : {TCase{5, 105, 45}, TCase{15, 95, 55}, TCase{10, 100, 50}}) {
    SCOPED_TRACE("charisma " + std::to_string(k.charisma));
    Player().Statistics[stCharisma] = static_cast<int16_t>(k.charisma);
    Player().Money = 1000;
    // The rounds share one world, so inventory, stock and the owners' money are put back before
    // each one.
    Carried().ClearAllSlots();
    Stock().ClearAllSlots();
    for (size_t i = 0; i < owners.size(); ++i) Deref(owners[i])->Money = 10;
    LinkContainer();
    ASSERT_TRUE(Stock().AddItem(itMiscItem, &bread, 10));
    Open();
    EXPECT_EQ(form->windowTitle(), "Shopping");
    QTreeWidgetItem* row = ClickRow(form->list_item, 0);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->text(1).toInt(), k.price);
    EXPECT_EQ(row->text(2), "Food");
    EXPECT_EQ(form->lbl_selected->text(), "Bread");
    Quantity(2);
    EXPECT_EQ(form->lbl_cost->text().toInt(), 2 * k.price);
    Buy();
    EXPECT_EQ(Player().Money, 1000 - 2 * k.price);
    EXPECT_EQ(form->lbl_money->text(), QString("%1$").arg(1000 - 2 * k.price));
    EXPECT_EQ(Carried().List[0].Quantity, 2);
    EXPECT_EQ(Stock().List[0].Quantity, 8);
    // Each owner gets a tenth of the cost rather than a split of it. At charisma 5 two breads cost
    // 210, so each owner receives 21 and holds 31.
    for (size_t i = 0; i < owners.size(); ++i) EXPECT_EQ(OwnerMoney(i), 10 + 2 * k.price / 10) << "owner " << i;
    EXPECT_EQ(LastLog(), "- Item Bought: 2xBread");
    form->close();

    // Pawning the bought bread and a vest: paid the pawn price, the stock grows, no owner is paid.
    ASSERT_TRUE(Carried().AddItem(itArmor, &vest, 1));
    // The bread bought before occupies slot 0, so the vest lies in slot 1. It is worn on purpose,
    // to show that selling also takes it off the body.
    ASSERT_TRUE(Player().EquipItem(1));
    Open(true);
    EXPECT_EQ(form->windowTitle(), "Pawn Shop - Sell your items");
    EXPECT_EQ(form->bt_buy->text(), "Sell");
    row = ClickRow(form->list_item, 1);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->text(1).toInt(), k.pawnPrice);
    Buy();
    // At charisma 5 this is 1000 - 210 + 45 = 835.
    EXPECT_EQ(Player().Money, 1000 - 2 * k.price + k.pawnPrice);
    EXPECT_TRUE(Carried().List[1].IsEmpty());
    EXPECT_EQ(Player().MyBody->GetArmor(bpBody), nullptr) << "sold armour is no longer worn";
    EXPECT_NE(Stock().GetSlot(itArmor, &vest), -1);
    EXPECT_EQ(LastLog(), "- Item Sold: 1xVest");
    for (size_t i = 0; i < owners.size(); ++i) EXPECT_EQ(OwnerMoney(i), 10 + 2 * k.price / 10);
    form->close();
  }
}

TEST_F(ShopFormTest, AmmunitionPacksAndTheStockThatRunsDown) {
  for (bool linked : {true, false}) {
    SCOPED_TRACE(linked ? "with a container" : "without a container");
    Carried().ClearAllSlots();
    Stock().ClearAllSlots();
    // The first round leaves its container linked; the second one needs the link removed.
    TheShop().Container.reset();
    if (linked) LinkContainer();
    Player().Money = 1000;
    ASSERT_TRUE(Stock().AddItem(amSMG, 50));
    Open();
    QTreeWidgetItem* row = ClickRow(form->list_item, 0);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->text(0), "SMG Ammo (25)");
    // The limit counts cartridges, not packs: 50 cartridges are two packs of 25, yet 50 can be
    // entered.
    EXPECT_EQ(form->sp_quant->maximum(), 50) << "packs bounded by the cartridges in stock";
    Quantity(2);
    Buy();
    // Two packs at 200 each cost 400 and bring 2 x 25 = 50 cartridges.
    EXPECT_EQ(Player().Money, 600);
    EXPECT_EQ(Carried().List[0].Quantity, 50);
    EXPECT_EQ(Stock().List[0].IsEmpty(), linked);
    EXPECT_EQ(form->list_item->topLevelItemCount(), linked ? 0 : 1);
    form->close();
  }
}

TEST_F(ShopFormTest, AmmunitionRowsArePacks) {
  struct TCase {
    TAmmoType kind;
    const char* caption;
    int32_t price;
  };
  const TCase cases[] = {{amGun, "Gun Ammo (6)", 100},       {amShotGun, "Shotgun Shell (5)", 200},
                         {amSMG, "SMG Ammo (25)", 200},      {amRifle, "Rifle Ammo (30)", 300},
                         {amRocket, "Rocket (1)", 1000},     {amFuel, "Fuel (10)", 250},
                         {amBattery, "Battery (10)", 50}};
  // Five cartridges are less than a pack for most of these kinds, but the row still shows the full
  // pack and its price. The order of adding is the order of the rows, which the index comparison
  // below relies on.
  for (const TCase& k : cases) ASSERT_TRUE(Stock().AddItem(k.kind, 5));
  Open();
  ASSERT_EQ(form->list_item->topLevelItemCount(), static_cast<int>(std::size(cases)));
  for (int i = 0; i < form->list_item->topLevelItemCount(); ++i) {
    EXPECT_EQ(form->list_item->topLevelItem(i)->text(0), cases[i].caption);
    EXPECT_EQ(form->list_item->topLevelItem(i)->text(1).toInt(), cases[i].price) << cases[i].caption;
  }
}

TEST_F(ShopFormTest, RefusalsAndTheOwnersShareLimit) {
  TMiscItemDef& jewel = AddMiscItem(DB(), "Jewel", mtLuxury, {iuHaveFun}, 12000);
  ASSERT_TRUE(Stock().AddItem(itMiscItem, &jewel, 3));
  Player().Money = 11999;
  Open();
  ClickRow(form->list_item, 0);
  Buy();
  EXPECT_EQ(messages, std::vector<std::string>{"You do not have enough money!"});
  EXPECT_EQ(Player().Money, 11999);

  // The money changes while the window is open, so the purchase has to go by the current amount.
  Player().Money = 12000;  // exactly the cost
  ClickRow(form->list_item, 0);
  Buy();
  EXPECT_EQ(Player().Money, 0);
  // A tenth of 12000 would be 1200; the cap cuts it to 1000.
  EXPECT_EQ(OwnerMoney(0), 10 + 1000) << "a tenth, at most 1000";
  EXPECT_EQ(Stock().List[0].Quantity, 3) << "no container: the stock stays";

  messages.clear();
  Player().Money = 100000;
  // This also removes the jewel just bought, so the next one needs a free slot. The loop below
  // then leaves none, and the purchase must fail without taking money.
  Carried().ClearAllSlots();
  while (Carried().HasFreeSlot()) ASSERT_TRUE(Carried().AddItem(itArmor, &vest, 1));
  ClickRow(form->list_item, 0);
  Buy();
  EXPECT_EQ(messages, std::vector<std::string>{"Inventory Full !"});
  EXPECT_EQ(LastLog(), "Your Inventory is Full !");
  EXPECT_EQ(Player().Money, 100000);
}

TEST_F(ShopFormTest, StockSoldOutWhileOpenIsRefused) {
  LinkContainer();
  ASSERT_TRUE(Stock().AddItem(itMiscItem, &bread, 1));
  Open();
  ClickRow(form->list_item, 0);
  // The row is still displayed after its item has gone, so the check has to happen at the moment
  // of buying.
  static_cast<void>(Stock().Delete(0));  // an NPC bought the last one
  Buy();
  EXPECT_EQ(messages, std::vector<std::string>{kSoldOut});
  EXPECT_EQ(Player().Money, 1000);
  EXPECT_EQ(Carried().GetUsedSlotCount(), 0);
}

TEST_F(ShopFormTest, RowDetailsAndPawnModeLeavesOutWeaponsAndAmmunition) {
  ASSERT_TRUE(Stock().AddItem(itMiscItem, &bread, 4));
  ASSERT_TRUE(Stock().AddItem(itWeapon, &pistol, 1));
  Open();
  ClickRow(form->list_item, 0, true);
  EXPECT_EQ(form->sp_quant->value(), 4) << "a double click asks for the whole stack";
  EXPECT_FALSE(form->bt_WeaponInfo->isVisibleTo(form));
  QStringList lines;
  for (int i = 0; i < form->lb_prop->count(); ++i) lines << form->lb_prop->item(i)->text();
  // The effect line shows the effect's display name, Fed, not the key fed stored in the item.
  EXPECT_EQ(lines, (QStringList{"Fresh bread", "- Fed"}));
  ClickRow(form->list_item, 1);
  EXPECT_TRUE(form->bt_WeaponInfo->isVisibleTo(form));
  EXPECT_EQ(form->bt_WeaponInfo->text(), "Weapon Info");
  EXPECT_EQ(form->lb_prop->count(), 3);
  ASSERT_GT(form->Image1->Bitmap.Width(), 0) << "the chosen item's picture";
  // The test sprites are filled with a colour made from their number, so one pixel identifies the
  // sprite.
  EXPECT_EQ(form->Image1->Bitmap.Pixel(1, 1), ItemColour(pistol.SpriteID));
  form->close();

  // Kinds without a price of their own.
  ASSERT_TRUE(Stock().AddItem(amNone, 3));
  ASSERT_TRUE(Stock().AddItem(amThrow, 3));
  ASSERT_TRUE(Stock().AddItem(itMoney, nullptr, 3));
  Open();
  QStringList rows;
  // Slots 0 and 1 still hold the bread and the pistol from above.
  for (int i = 2; i < form->list_item->topLevelItemCount(); ++i)
    rows << form->list_item->topLevelItem(i)->text(0) + " " + form->list_item->topLevelItem(i)->text(1);
  EXPECT_EQ(rows, (QStringList{"None 999", "Thrown 999", "Unknown 999"}));
  form->close();

  ASSERT_TRUE(Carried().AddItem(itWeapon, &pistol, 1));
  ASSERT_TRUE(Carried().AddItem(amGun, 20));
  ASSERT_TRUE(Carried().AddItem(itMiscItem, &bread, 1));
  Open(true);
  // The bread lies in slot 2 but is the only row, so a row number in this list is not a slot
  // number.
  ASSERT_EQ(form->list_item->topLevelItemCount(), 1);
  EXPECT_EQ(form->list_item->topLevelItem(0)->text(0), "Bread");
}

TEST_F(ShopFormTest, UsingAShopOpensTheWindowOfItsKindWithoutATurn) {
  struct TCase {
    TShopCategory category;
    bool pawn;
    const char* window;
  };
  for (const TCase& k : {TCase{shNone, false, "ShopForm"}, TCase{shPawn, true, "ShopForm"},
                         TCase{shWeapon, false, "UberShopForm"}, TCase{shMisc, false, "UberShopForm"}}) {
    SCOPED_TRACE(k.window);
    TheShop().Category = k.category;
    TheShop().PawnMode = k.pawn;
    Player().ActionPoints = 2;
    const int turn = builder.World().Turn;
    window.PlayerOrder = {};
    window.PlayerOrder.Action = paInteract;
    window.PlayerOrder.TargetObj = shopCell;
    window.ExecuteOrders();
    QWidget* shown = window.Windows.Find(k.window);
    ASSERT_TRUE(shown->isVisible());
    // Using the shop takes both action points, yet the turn counter below must not move.
    EXPECT_EQ(Player().ActionPoints, 0);
    EXPECT_EQ(builder.World().Turn, turn) << "using a shop does not start the world turn";
    if (k.window == std::string("ShopForm")) {
      EXPECT_EQ(form->PawnMode, k.pawn);
    }
    // Closing it makes the visibility check of the next round prove a new opening.
    shown->close();
  }
}

}  // namespace
