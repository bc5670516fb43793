// The container window driven with clicks and keys: whole stacks, a few units, take and deposit all, the
// weight test, money, the count labels, worn items, and the loot container that leaves when its window goes.
#include "ui/dialogs/ContainerForm.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <algorithm>
#include <map>
#include <tuple>

#include "TradeGame.h"
#include "ui/dialogs/ItemList.h"
#include "world/citizens/Citizen.h"

namespace {

// The units of each kind of item held by both sides together, whatever the slots.
using TKind = std::tuple<int, const void*, int>;
// Adding up units makes the result independent of how stacks are split or merged: 3 bandages
// carried and 2 in the box count as 5, and so does one stack of 5. Ammo is part of the key, so a
// weapon that gains or loses rounds on the way counts as a difference. Ownership isn't, since
// taking an item may change it.
std::map<TKind, int> Contents(const TInventory& a, const TInventory& b) {
  std::map<TKind, int> all;
  for (const TInventory* inv : {&a, &b})
    for (const TInventorySlot& s : inv->List)
      if (!s.IsEmpty()) all[{s.Category, s.Data, s.Ammo}] += s.Quantity;
  return all;
}

// A row reads as its first two columns joined, for example "Bandage x5", in the order the list
// shows them.
QStringList Captions(const QTreeWidget* list) {
  QStringList rows;
  for (int i = 0; i < list->topLevelItemCount(); ++i)
    rows << list->topLevelItem(i)->text(0) + " x" + list->topLevelItem(i)->text(1);
  return rows;
}

class ContainerFormTest : public ::testing::Test, public TTradeGame {
 protected:
  ContainerFormTest() {
    pistol.Weight = 12;
    suit.Weight = 30;
    box = builder.PlaceContainer(map, {6, 5, 0});
    Box().fLocked = false;
    Box().Name = "Crate";
    // The window's registry owns the form and the fixture keeps a plain pointer to it. Opening a
    // container through an order in the game shows this same form, which the interaction test
    // relies on.
    window.Windows.Add("ContainerForm", std::make_unique<TContainerForm>(&window));
    form = window.Windows.Get<TContainerForm>("ContainerForm");
  }

  // The handle is resolved on each call, so Box() and Stock() follow when a test assigns another
  // container to it. Neither may be used once the container has left the world.
  TContainer& Box() { return *dynamic_cast<TContainer*>(Deref(box)); }
  TInventory& Stock() { return *Box().ItemList; }

  // The window on the box as the game opens it, with the weight test on.
  void Open() {
    form->cInv = Box().ItemList;
    form->pInv = Player().Inventory;
    form->pNpc = window.Player;
    form->CheckPlayerWeight = true;
    form->Container = box;
    form->show();
    // A failed assertion here returns from Open only; the calling test carries on.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
    form->Refresh();
  }
  // The left click selects the row the menu will act on, so it has to come before the right click.
  // The index picks the menu entry: 0 to 3 stand for 1, 2, 5 and 10 units.
  void Retrieve(int slot, int index) {
    ClickRow(form->list_container, slot);
    RightClick(form->list_container->viewport(), QPoint(5, 5));
    ClickMenu(form->pm_container, form->Retrieve[static_cast<size_t>(index)]);
  }

  // These initializers run before the constructor's body, which is why it can set the weights of
  // the pistol and the suit. The suit covers two body parts, so taking it off has to clear both.
  TWeapon& pistol = AddWeapon(DB(), "Pistol", 750, amGun, 12);
  TArmor& suit = AddArmor(DB(), "Suit", 300, {bpBody, bpLeg});
  TMiscItemDef& bandage = AddMiscItem(DB(), "Bandage", mtMedicine, {iuHealing});
  pActivator box;
  TContainerForm* form = nullptr;
};

TEST_F(ContainerFormTest, RoundTripLosesAndDuplicatesNothing) {
  ASSERT_TRUE(Carried().AddItem(itWeapon, &pistol, 1));   // 0
  ASSERT_TRUE(Carried().AddItem(itArmor, &suit, 1));      // 1
  ASSERT_TRUE(Carried().AddItem(itMiscItem, &bandage, 3));
  ASSERT_TRUE(Carried().AddItem(amGun, 30));
  ASSERT_TRUE(Player().EquipItem(0));
  ASSERT_TRUE(Player().EquipItem(1));
  ASSERT_TRUE(Stock().AddItem(itMiscItem, &bandage, 2));
  // Taken after equipping and before the window opens, this is the total that each later transfer
  // must preserve.
  const auto before = Contents(Carried(), Stock());
  Open();
  ExpectNothingOverlaps(*form);
  // The labels count used slots and not units: the four carried stacks hold 35 units but read as 4
  // of 50.
  EXPECT_EQ(form->lbl_inventory->text(), "(4/50)");
  EXPECT_EQ(form->lbl_container->text(), "(1/20)");

  QTest::mouseClick(form->bt_deposit, Qt::LeftButton);
  EXPECT_EQ(Carried().GetUsedSlotCount(), 0);
  EXPECT_EQ(Contents(Carried(), Stock()), before);
  EXPECT_EQ(Player().Equipped, -1) << "the weapon left the hand with the inventory";
  EXPECT_EQ(Player().MyBody->GetArmor(bpBody), nullptr);
  EXPECT_EQ(Player().MyBody->GetArmor(bpLeg), nullptr);
  EXPECT_FALSE(form->bt_deposit->isEnabled());
  // The 3 bandages join the 2 already in the box; the other stacks follow in the reverse of the
  // order in which they were added to the player.
  EXPECT_EQ(Captions(form->list_container),
            (QStringList{"Bandage x5", "Gun Ammo x30", "Suit x1", "Pistol (0) x1"}));

  // T takes everything out of the box, even when the key goes to the player's list.
  QTest::keyClick(form->list_player, Qt::Key_T);
  EXPECT_EQ(Stock().GetUsedSlotCount(), 0);
  EXPECT_EQ(Contents(Carried(), Stock()), before);
  EXPECT_FALSE(form->bt_takeall->isEnabled());
  for (const TInventorySlot& s : Carried().List) {
    if (!s.IsEmpty()) {
      EXPECT_TRUE(s.Owned) << SlotCaption(s, true);
    }
  }

  // Worn again, one stack at a time: a double click on the player's row.
  ASSERT_TRUE(Player().EquipItem(Carried().GetSlot(itArmor, &suit)));
  // The slot is looked up again because the suit needn't be back in slot 1 after the round trip.
  ClickRow(form->list_player, Carried().GetSlot(itArmor, &suit), true);
  EXPECT_EQ(Player().MyBody->GetArmor(bpBody), nullptr);
  EXPECT_EQ(Contents(Carried(), Stock()), before);
}

TEST_F(ContainerFormTest, RetrieveAndDepositUnits) {
  std::vector<std::string> entries;
  for (const QAction* a : form->pm_container->actions()) entries.push_back(a->text().toStdString());
  EXPECT_EQ(entries, (std::vector<std::string>{"Retrieve 1 unit", "Retrieve 2 units", "Retrieve 5 units",
                                                "Retrieve 10 units"}));
  // Both slot numbers are found before anything moves and are reused later. They stay right
  // because a slot that empties keeps its place: the money is still found at its number after the
  // bandages are gone.
  const int sBandage = [&] {
    EXPECT_TRUE(Stock().AddItem(itMiscItem, &bandage, 3));
    return Stock().GetSlot(itMiscItem, &bandage);
  }();
  ASSERT_TRUE(Stock().AddItem(itMoney, nullptr, 250));
  const int sMoney = Stock().GetSlot(itMoney, nullptr);
  Player().Money = 7;
  Stock().List[static_cast<size_t>(sBandage)].Owned = false;  // taken, it is the player's
  Open();
  // A request larger than the stack moves what there is, here all 3, and doesn't fail.
  Retrieve(sBandage, 2);  // 5 units of a stack of 3
  EXPECT_TRUE(Stock().List[static_cast<size_t>(sBandage)].IsEmpty());
  const int carried = Carried().GetSlot(itMiscItem, &bandage);
  ASSERT_GE(carried, 0);
  EXPECT_TRUE(Carried().List[static_cast<size_t>(carried)].Owned);
  EXPECT_EQ(Carried().List[static_cast<size_t>(carried)].Quantity, 3);

  // The purse goes from 7 to 17 and the stack from 250 to 240.
  Retrieve(sMoney, 3);  // 10 units
  EXPECT_EQ(Player().Money, 17);
  EXPECT_EQ(Stock().List[static_cast<size_t>(sMoney)].Quantity, 240);
  EXPECT_EQ(Carried().GetSlot(itMoney, nullptr), -1) << "money goes to the purse";

  // Shortcut keys of the player's menu: 2 deposits two units of the selected row.
  ClickRow(form->list_player, carried);
  // Of the 3 bandages just taken, 2 go back and 1 stays.
  QTest::keyClick(form->list_player, Qt::Key_2);
  EXPECT_EQ(Carried().List[static_cast<size_t>(carried)].Quantity, 1);
  EXPECT_EQ(Stock().List[static_cast<size_t>(Stock().GetSlot(itMiscItem, &bandage))].Quantity, 2);

  // Without a receiver, money is an item of the player's side.
  form->pNpc.reset();
  Retrieve(sMoney, 0);
  EXPECT_EQ(Player().Money, 17);
  EXPECT_TRUE(Captions(form->list_player).contains("Money x1"));
}

TEST_F(ContainerFormTest, WeightTestAgainstTheFreeCapacity) {
  TMiscItemDef& brick = AddMiscItem(DB(), "Brick", mtMisc, {});
  // Five suits of 30 make the load of 150. A limit of 200 leaves 50 free: two bricks of 25 just
  // fit and one of 51 doesn't. In the last case the load is already over the limit of 100, yet
  // weightless bricks are still accepted.
  ASSERT_TRUE(Carried().AddItem(itArmor, &suit, 5));  // 150 tenths carried
  struct TCase {
    int brickWeight, quantity;
    bool check;
    uint16_t maxCarry;
    bool taken;
  };
  const TCase cases[] = {{25, 2, true, 200, true},   // exactly the free 50
                         {51, 1, true, 200, false},  // a tenth more
                         {51, 1, false, 200, true},  // no weight test
                         {0, 3, true, 100, true}};   // weightless, whatever the load
  Open();
  for (const TCase& k : cases) {
    SCOPED_TRACE(std::to_string(k.brickWeight) + " x " + std::to_string(k.quantity));
    // Emptying the box puts the new bricks in slot 0, the row clicked below, even after a case
    // that was refused.
    Stock().ClearAllSlots();
    messages.clear();
    brick.Weight = static_cast<uint16_t>(k.brickWeight);
    Player().fMaxCarry = k.maxCarry;
    ASSERT_TRUE(Stock().AddItem(itMiscItem, &brick, k.quantity));
    form->CheckPlayerWeight = k.check;
    form->Refresh();
    ClickRow(form->list_container, 0, true);
    EXPECT_EQ(Stock().List[0].IsEmpty(), k.taken);
    EXPECT_EQ(messages, k.taken ? std::vector<std::string>{}
                                : std::vector<std::string>{"This is too heavy for you to carry."});
    // Bricks that were taken are removed again, so each case starts from the same load of 150.
    if (const int s = Carried().GetSlot(itMiscItem, &brick); s >= 0) static_cast<void>(Carried().Delete(s));
  }
}

TEST_F(ContainerFormTest, FullSidesRefuse) {
  while (Carried().HasFreeSlot()) ASSERT_TRUE(Carried().AddItem(itArmor, &suit, 1));
  // A full set of suits would weigh 50 x 30 = 1500. Without that weight, the missing slot is the
  // only reason left for a refusal.
  suit.Weight = 0;
  ASSERT_TRUE(Stock().AddItem(itWeapon, &pistol, 1));
  Open();
  ClickRow(form->list_container, 0, true);
  EXPECT_EQ(messages, std::vector<std::string>{"Your inventory is full"});
  messages.clear();
  QTest::mouseClick(form->bt_takeall, Qt::LeftButton);
  EXPECT_TRUE(messages.empty()) << "Take All refuses silently";
  EXPECT_EQ(Stock().List[0].Weapon(), &pistol);

  // Ten pistols fill all ten slots, one each. The form is then pointed at this bare inventory with
  // no container object behind it, and its label must count the new one.
  auto small = std::make_shared<TInventory>(&DB(), 10);
  for (int i = 0; i < 10; ++i) ASSERT_TRUE(small->AddItem(itWeapon, &pistol, 1));
  form->cInv = small;
  form->Container.reset();
  form->Refresh();
  EXPECT_EQ(form->lbl_container->text(), "(10/10)");
  ClickRow(form->list_player, 0, true);
  EXPECT_EQ(messages, std::vector<std::string>{"The container is full"});
  // The refused suit stays with the player, so all 50 slots are still in use.
  EXPECT_EQ(Carried().GetUsedSlotCount(), 50);
}

TEST_F(ContainerFormTest, OpenedByInteractionEmptyLootLeavesWhenTheWindowGoes) {
  // Esc on the window closes it; Esc on the game window hides it: either way it is gone for the player.
  struct TCase {
    // The container is removed only if it is loot and has been emptied; the way of closing makes
    // no difference. An ordinary crate stays even when empty.
    bool loot, emptied, byGameWindow, removed;
  };
  for (const TCase& k : {TCase{true, true, false, true}, TCase{true, true, true, true}, TCase{true, false, false, false},
                         TCase{true, false, true, false}, TCase{false, true, true, false}}) {
    SCOPED_TRACE(std::string(k.loot ? "loot" : "crate") + (k.emptied ? " emptied" : " with an item") +
                 (k.byGameWindow ? ", Esc on the game window" : ", Esc on the container window"));
    // Each case gets a fresh container, since the one before may have left the world.
    box = builder.PlaceContainer(map, {4, 5, 0});
    Box().fLocked = false;
    Box().Name = "Crate";
    Box().SetLoot(k.loot);
    ASSERT_TRUE(Stock().AddItem(itMiscItem, &bandage, 1));
    window.PlayerOrder = {};
    window.PlayerOrder.Action = paInteract;
    window.PlayerOrder.TargetObj = box;
    // Carrying out the order opens the window through the game's own path and not through Open().
    window.ExecuteOrders();
    EXPECT_EQ(LastLog(), "You succesfully opened the crate");
    ASSERT_TRUE(form->isVisible());
    EXPECT_FALSE(box->Empty()) << "still there while the window is open";
    EXPECT_EQ(Captions(form->list_container), QStringList{"Bandage x1"});
    if (k.emptied) QTest::keyClick(form, Qt::Key_T);
    QTest::keyClick(k.byGameWindow ? static_cast<QWidget*>(window.out_game) : form, Qt::Key_Escape);
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(box->Empty(), k.removed);
  }
}

TEST_F(ContainerFormTest, ContainerThatLeftTheWorldReadsAsGone) {
  ASSERT_TRUE(Stock().AddItem(itMiscItem, &bandage, 2));
  Open();
  // This keeps the inventory reachable after the container is gone, when Stock() can no longer be
  // called.
  const PInventory stock = Box().ItemList;
  ASSERT_TRUE(builder.World().KillActivator(box));
  form->Refresh();
  EXPECT_EQ(form->list_container->topLevelItemCount(), 0);
  EXPECT_FALSE(form->bt_takeall->isEnabled());
  // The call bypasses the disabled button to show that the transfer itself refuses too: the player
  // gets nothing and the stock keeps its one stack.
  form->TakeAll();
  EXPECT_EQ(Carried().GetUsedSlotCount(), 0);
  EXPECT_EQ(stock->GetUsedSlotCount(), 1);
  QTest::keyClick(form, Qt::Key_Escape);
}

}  // namespace
