/*
 * Shows two inventories side by side and moves stacks between them. Whoever opens the window sets
 * the inventories and their holders first; each action then fetches both sides anew through
 * ContainerSide and PlayerSide, which give null once the game or a holder is gone. Double clicks,
 * menus, buttons and keys all end in Take or Give, which handle one slot, and then in Transferred,
 * which redraws everything. Rows carry the index of their inventory slot, not their position in
 * the list. Hiding the window removes a loot container that has been emptied.
 */
#include "ui/dialogs/ContainerForm.h"

#include <QAction>
#include <QGridLayout>
#include <QHideEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <limits>

#include "base/Rounding.h"
#include "platform/Dialogs.h"
#include "platform/QtText.h"
#include "ui/dialogs/CloseKeys.h"
#include "ui/dialogs/ItemList.h"
#include "ui/game/MainWindow.h"
#include "world/World.h"
#include "world/citizens/Citizen.h"
#include "world/objects/Activator.h"

namespace {

// More than a stack can hold; Take and Give cut it down to the quantity present.
constexpr int kWholeStack = std::numeric_limits<int>::max();
// Key i deposits kUnits[i] units, so both arrays must keep the same length and order.
constexpr std::array<char, 4> kDepositKeys{'1', '2', '5', '0'};

// Slot numbers come from list rows and may be out of date or negative. The sign is tested before
// the cast, because -1 as size_t would turn into a huge index.
bool ValidSlot(const TInventory* side, int slot) {
  return side && slot >= 0 && static_cast<size_t>(slot) < side->List.size() &&
         !side->List[static_cast<size_t>(slot)].IsEmpty();
}

}  // namespace

TContainerForm::TContainerForm(TDisplayForm* form) : QWidget(form, Qt::Window), fForm(form) {
  setWindowTitle("Manage Items");
  resize(560, 420);
  auto* grid = new QGridLayout(this);
  grid->addWidget(new QLabel("Container", this), 0, 0);
  grid->addWidget(new QLabel("Inventory", this), 0, 1);
  lbl_container = new QLabel(this);
  lbl_container->setObjectName("lbl_container");
  lbl_inventory = new QLabel(this);
  lbl_inventory->setObjectName("lbl_inventory");
  grid->addWidget(lbl_container, 1, 0);
  grid->addWidget(lbl_inventory, 1, 1);
  list_container = new TItemRows({"Item", "Quantity"}, this);
  list_container->setObjectName("list_container");
  list_player = new TItemRows({"Item", "Quantity"}, this);
  list_player->setObjectName("list_player");
  grid->addWidget(list_container, 2, 0);
  grid->addWidget(list_player, 2, 1);
  lb_cinfo = new QListWidget(this);
  lb_cinfo->setObjectName("lb_cinfo");
  lb_pinfo = new QListWidget(this);
  lb_pinfo->setObjectName("lb_pinfo");
  grid->addWidget(lb_cinfo, 3, 0);
  grid->addWidget(lb_pinfo, 3, 1);
  grid->setRowStretch(2, 3);
  grid->setRowStretch(3, 1);
  bt_takeall = new QPushButton("&Take All [Key: T]", this);
  bt_takeall->setObjectName("bt_takeall");
  bt_deposit = new QPushButton("&Deposit All  [Key: D]", this);
  bt_deposit->setObjectName("bt_deposit");
  bt_close = new QPushButton("Close Window [ESC]", this);
  bt_close->setObjectName("bt_close");
  grid->addWidget(bt_takeall, 4, 0);
  grid->addWidget(bt_deposit, 4, 1);
  grid->addWidget(bt_close, 5, 0, 1, 2);
  connect(bt_takeall, &QPushButton::clicked, this, &TContainerForm::TakeAll);
  connect(bt_deposit, &QPushButton::clicked, this, &TContainerForm::DepositAll);
  connect(bt_close, &QPushButton::clicked, this, &QWidget::close);

  pm_container = new QMenu(this);
  pm_container->setObjectName("pm_container");
  pm_player = new QMenu(this);
  pm_player->setObjectName("pm_player");
  for (size_t i = 0; i < kUnits.size(); ++i) {
    // Copied into the lambdas by value, since they run long after the loop has ended. The selected
    // slot, in contrast, is read when the entry is triggered.
    const int units = kUnits[i];
    const QString plural = units == 1 ? QString("unit") : QString("units");
    Retrieve[i] = pm_container->addAction(QString("Retrieve %1 %2").arg(units).arg(plural), this,
                                          [this, units] { RetrieveUnits(list_container->SelectedSlot(), units); });
    // The key shows beside the entry; the window's key filter acts on it.
    Deposit[i] = pm_player->addAction(QString("Deposit %1 %2\t%3").arg(units).arg(plural).arg(kDepositKeys[i]), this,
                                      [this, units] { DepositUnits(list_player->SelectedSlot(), units); });
  }
  for (TItemRows* list : {list_container, list_player}) list->setContextMenuPolicy(Qt::CustomContextMenu);
  // For a scrolling list the position is relative to its viewport, so the viewport maps it to the
  // screen.
  connect(list_container, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& pos) { pm_container->popup(list_container->viewport()->mapToGlobal(pos)); });
  connect(list_player, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& pos) { pm_player->popup(list_player->viewport()->mapToGlobal(pos)); });
  connect(list_container, &QTreeWidget::itemClicked, this,
          [this](QTreeWidgetItem* row) { ShowDetails(row, ContainerSide(), lb_cinfo); });
  connect(list_player, &QTreeWidget::itemClicked, this,
          [this](QTreeWidgetItem* row) { ShowDetails(row, PlayerSide(), lb_pinfo); });
  // The slot is read from the row before the move, because the refresh afterwards clears the list
  // and deletes the row.
  connect(list_container, &QTreeWidget::itemDoubleClicked, this,
          [this](QTreeWidgetItem* row) { TakeStack(TItemRows::RowSlot(row)); });
  connect(list_player, &QTreeWidget::itemDoubleClicked, this,
          [this](QTreeWidgetItem* row) { DepositStack(TItemRows::RowSlot(row)); });

  // Keys of the window, whichever control has the focus (the lists would take letters for their search).
  installEventFilter(this);
  // Runs after all controls have been created; one added later would not pass its keys to this
  // filter.
  for (QWidget* child : findChildren<QWidget*>()) child->installEventFilter(this);
  // Called without a letter, so it adds only Esc.
  CloseOnKeys(this);
}

// A holder that was never set does not matter, but one that is set and has become empty makes the
// side unavailable, even though cInv still keeps the inventory alive.
TInventory* TContainerForm::ContainerSide() const {
  if (!fForm->GameActive || !cInv) return nullptr;
  if (Container && Container->Empty()) return nullptr;
  if (cNpc && cNpc->Empty()) return nullptr;
  return cInv.get();
}

TInventory* TContainerForm::PlayerSide() const {
  if (!fForm->GameActive || !pInv) return nullptr;
  if (pNpc && pNpc->Empty()) return nullptr;
  return pInv.get();
}

// Compares inventories by address, not content. A plain box belongs to nobody here and gives null,
// so callers then have nothing to unequip.
TCitizen* TContainerForm::OwnerOf(const TInventory* side) const {
  for (const pCreature& who : {cNpc, pNpc, fForm->Player})
    if (TCitizen* c = Deref(who); c && side && c->Inventory.get() == side) return c;
  return nullptr;
}

// Measures against the player of the main window. With fMaxCarry 100 and 95 carried, 5 more is
// allowed and 6 is too heavy. A weight of zero or less passes even when the player is already over
// the limit.
bool TContainerForm::TooHeavy(int weight) const {
  if (!CheckPlayerWeight || weight <= 0) return false;
  const TCitizen* player = Deref(fForm->Player);
  if (!player || !player->Inventory) return false;
  return weight > int{player->fMaxCarry} - player->Inventory->GetRealWeight();
}

// The detail lists are cleared here because they may still describe an item of the container shown
// before.
void TContainerForm::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  lb_cinfo->clear();
  lb_pinfo->clear();
  Refresh();
}

// Returning true keeps the key from the focused control. The text is lowered first, so T and D
// work in either case; the digits only deposit.
bool TContainerForm::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    const QString text = static_cast<QKeyEvent*>(event)->text().toLower();
    if (text == "t") {
      TakeAll();
      return true;
    }
    if (text == "d") {
      DepositAll();
      return true;
    }
    for (size_t i = 0; i < kDepositKeys.size(); ++i)
      if (text == QChar(kDepositKeys[i])) {
        DepositUnits(list_player->SelectedSlot(), kUnits[i]);
        return true;
      }
  }
  return QWidget::eventFilter(watched, event);
}

void TContainerForm::hideEvent(QHideEvent* event) {
  // A minimised window is still open on its container.
  if (!event->spontaneous()) DropEmptyLoot();
  QWidget::hideEvent(event);
}

// Container is reset before the tests, so a second hide finds nothing to remove; box keeps the
// handle for the rest of the call. Only loot with an existing, empty item list is removed, and
// never after the game has ended.
void TContainerForm::DropEmptyLoot() {
  const pActivator box = Container;
  Container.reset();
  const auto* container = dynamic_cast<const TContainer*>(Deref(box));
  if (!fForm->GameActive || !fForm->WorldMap || !container || !container->IsLoot() || !container->ItemList ||
      !container->ItemList->IsEmpty())
    return;
  // The window lets go of the item list before its container is removed, so ContainerSide gives
  // null from here on.
  cInv.reset();
  static_cast<void>(fForm->WorldMap->KillActivator(box));
}

// Empty slots get no row, yet each row remembers its slot: with slots 0 and 2 filled, the second
// row carries 2. A missing side shows as (0/0).
void TContainerForm::ListSide(TInventory* side, TItemRows* list, QLabel* count) {
  list->clear();
  if (!side) {
    count->setText("(0/0)");
    return;
  }
  count->setText(QString("(%1/%2)").arg(side->GetUsedSlotCount()).arg(side->Count));
  for (size_t i = 0; i < side->List.size(); ++i) {
    const TInventorySlot& slot = side->List[i];
    if (slot.IsEmpty()) continue;
    list->AddRow({ToQString(SlotCaption(slot, true)), QString::number(slot.Quantity)}, static_cast<int>(i));
  }
}

// Called after each attempt, even one that moved nothing, so the lists and slot numbers match the
// inventories again.
void TContainerForm::Transferred() {
  Refresh();
  RefreshPlayerDisplays(*fForm);
}

void TContainerForm::Refresh() {
  TInventory* container = ContainerSide();
  TInventory* player = PlayerSide();
  ListSide(container, list_container, lbl_container);
  ListSide(player, list_player, lbl_inventory);
  bt_takeall->setEnabled(container && !container->IsEmpty());
  bt_deposit->setEnabled(player && !player->IsEmpty());
}

void TContainerForm::ShowDetails(QTreeWidgetItem* row, TInventory* side, QListWidget* details) {
  details->clear();
  const int slot = TItemRows::RowSlot(row);
  if (!ValidSlot(side, slot) || !fForm->WorldMap) return;
  ShowLines(details, SlotDetailLines(side->List[static_cast<size_t>(slot)], fForm->WorldMap->DB.get()));
}

// Moves up to n units from a container slot to the player's side. The tests come first and the
// source shrinks only after the goods have arrived, so a false result leaves both stacks as they
// were. Asking for 50 from a stack of 12 takes 12. With quiet set, a refusal shows no message.
bool TContainerForm::Take(int slot, int n, bool quiet) {
  TInventory* from = ContainerSide();
  TInventory* to = PlayerSide();
  if (!ValidSlot(from, slot) || !to) return false;
  TInventorySlot& stack = from->List[static_cast<size_t>(slot)];
  TInventorySlot copy = stack;
  n = std::min<int>(n, stack.Quantity);
  copy.Quantity = static_cast<int16_t>(n);
  // Only the copy is marked as owned; units left in the container keep their own mark.
  copy.Owned = true;
  // The units are weighed together and move together or not at all: with room for 3 of them, a
  // request for 5 takes none.
  if (TooHeavy(UnitWeight(copy) * n)) {
    if (!quiet) ShowMessage("This is too heavy for you to carry.");
    return false;
  }
  // Money goes straight to the receiver's funds and needs no free slot. Without a receiver it is
  // added like any other item.
  if (TCitizen* receiver = Deref(pNpc); copy.Category == itMoney && receiver) {
    AddSaturated(receiver->Money, n);
  } else if (!to->AddItem(copy)) {
    if (!quiet) ShowMessage("Your inventory is full");
    return false;
  }
  stack.Quantity = static_cast<int16_t>(stack.Quantity - n);
  if (stack.Quantity <= 0) {
    // Unequipping comes before Delete, while the slot number still names this item.
    if (TCitizen* owner = OwnerOf(from)) owner->UnequipItem(slot);
    static_cast<void>(from->Delete(slot));
  }
  return true;
}

// The counterpart of Take, without a weight test and without special treatment of money, which is
// stored as an item. A full container leaves the source untouched.
void TContainerForm::Give(int slot, int n, bool quiet) {
  TInventory* from = PlayerSide();
  TInventory* to = ContainerSide();
  if (!ValidSlot(from, slot) || !to) return;
  TInventorySlot& stack = from->List[static_cast<size_t>(slot)];
  TInventorySlot copy = stack;
  n = std::min<int>(n, stack.Quantity);
  copy.Quantity = static_cast<int16_t>(n);
  if (!to->AddItem(copy)) {
    if (!quiet) ShowMessage("The container is full");
    return;
  }
  // The cast cannot overflow: n is at most the quantity, so the result lies between zero and the
  // old value.
  stack.Quantity = static_cast<int16_t>(stack.Quantity - n);
  // Worn armour and the weapon in hand come off first, so the item is not both given and still in use.
  if (stack.Quantity <= 0) {
    if (TCitizen* owner = OwnerOf(from)) owner->UnequipItem(slot);
    static_cast<void>(from->Delete(slot));
  }
}

void TContainerForm::TakeStack(int slot) {
  static_cast<void>(Take(slot, kWholeStack, false));
  Transferred();
}

void TContainerForm::DepositStack(int slot) {
  Give(slot, kWholeStack, false);
  Transferred();
}

void TContainerForm::RetrieveUnits(int slot, int units) {
  static_cast<void>(Take(slot, units, false));
  Transferred();
}

void TContainerForm::DepositUnits(int slot, int units) {
  Give(slot, units, false);
  Transferred();
}

// Tries each slot by itself and without messages, so a stack that is too heavy is left behind
// while lighter ones after it are still taken.
void TContainerForm::TakeAll() {
  if (TInventory* from = ContainerSide())
    for (size_t i = 0; i < from->List.size(); ++i) static_cast<void>(Take(static_cast<int>(i), kWholeStack, true));
  Transferred();
}

// Counts down with the test before the decrement, because an unsigned index can never be below
// zero: three slots are visited as 2, 1, 0, and an empty list is not entered. Removing slot i
// cannot shift the lower ones still to come.
void TContainerForm::DepositAll() {
  if (TInventory* from = PlayerSide())
    for (size_t i = from->List.size(); i-- > 0;) Give(static_cast<int>(i), kWholeStack, true);
  Transferred();
}
