/*
 * Lists a shop's stock for buying, or in PawnMode an inventory for selling, and carries out the
 * trade. FillList copies the listed inventory into fListed and tags each row with its slot number,
 * and SelectedSlot looks a selection up in that copy. A click selects the row, sets the quantity
 * range and shows the details; the value label follows the quantity, and Buy takes its cost from
 * it. BuyClick hands over to Buy or Sell, which end by filling the list again. Shop, Inventory and
 * PawnMode must be set before the window is shown, because showEvent builds the list from them.
 */
#include "ui/dialogs/ShopForm.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>

#include "base/Log.h"
#include "base/Rounding.h"
#include "content/DisplayTexts.h"
#include "platform/Dialogs.h"
#include "platform/Image32.h"
#include "platform/QtText.h"
#include "ui/dialogs/CloseKeys.h"
#include "ui/dialogs/ItemList.h"
#include "ui/game/DisplayEngine.h"
#include "ui/game/MainWindow.h"
#include "world/World.h"
#include "world/citizens/Citizen.h"
#include "world/objects/Activator.h"

namespace {

// A row's caption and base price.
struct TShopRow {
  std::string Caption;
  // The price before charisma and buying or selling are taken into account; RowPrice does that.
  int32_t Base;
};

// Tries each kind of content in turn, then ammunition, whose caption is the type's name plus the
// suffix of its pack if it has one.
TShopRow ShopRow(const TInventorySlot& slot) {
  const int32_t base = ShopBasePrice(slot);
  if (const TWeapon* weapon = slot.Weapon()) return {weapon->Name.str(), base};
  if (const TArmor* armor = slot.Armor()) return {armor->Name.str(), base};
  if (const TMiscItemDef* item = slot.Item()) return {item->Name.str(), base};
  if (slot.Category == itAmmo) {
    if (slot.Ammo == amNone) return {"None", base};
    const TAmmoPack* pack = AmmoPack(slot.Ammo);
    return {AmmoTypeToString(slot.Ammo).append(pack ? pack->Suffix : ""), base};
  }
  return {"Unknown", base};
}

// The units one row of ammunition gives: the cartridges of its pack.
int UnitsPerRow(const TInventorySlot& slot) {
  const TAmmoPack* pack = slot.Category == itAmmo ? AmmoPack(slot.Ammo) : nullptr;
  // Everything that is not packed ammunition counts one unit per row.
  return pack ? pack->Cartridges : 1;
}

QString CategoryText(const TInventorySlot& slot) {
  // Misc items show their own, finer type; all others show the slot's category.
  if (const TMiscItemDef* item = slot.Item()) return ToQString(MiscItemTypeToString(item->ItemType));
  return ToQString(ItemTypeToString(slot.Category));
}

int32_t Times(int32_t price, int quantity) {
  // The product is formed in 64 bits and then clamped: 3,000,000 x 1,000 becomes 2,147,483,647
  // instead of overflowing.
  return static_cast<int32_t>(std::clamp<int64_t>(int64_t{price} * quantity, INT32_MIN, INT32_MAX));
}

}  // namespace

TShopForm::TShopForm(TDisplayForm* form) : QWidget(form, Qt::Window), fForm(form) {
  setWindowTitle("Shopping");
  setFixedSize(420, 470);
  auto* column = new QVBoxLayout(this);
  auto* funds = new QHBoxLayout;
  funds->addWidget(new QLabel("Current Funds : ", this));
  lbl_money = new QLabel(this);
  lbl_money->setObjectName("lbl_money");
  funds->addWidget(lbl_money, 1);
  column->addLayout(funds);

  auto* quantity = new QHBoxLayout;
  quantity->addWidget(new QLabel("Quantity", this));
  sp_quant = new QSpinBox(this);
  sp_quant->setObjectName("sp_quant");
  sp_quant->setRange(1, 1000);
  quantity->addWidget(sp_quant);
  quantity->addWidget(new QLabel("-> Value :", this));
  lbl_cost = new QLabel("0", this);
  lbl_cost->setObjectName("lbl_cost");
  quantity->addWidget(lbl_cost, 1);
  bt_buy = new QPushButton("Buy", this);
  bt_buy->setObjectName("bt_buy");
  quantity->addWidget(bt_buy);
  column->addLayout(quantity);

  // FillList passes its texts in this column order.
  list_item = new TItemRows({"Item", "Price", "Category", "Quantity"}, this);
  list_item->setObjectName("list_item");
  column->addWidget(list_item, 1);

  auto* bar = new QHBoxLayout;
  lbl_selected = new QLabel("Nothing Selected", this);
  lbl_selected->setObjectName("lbl_selected");
  bar->addWidget(lbl_selected, 1);
  Image1 = new TImage32(this);
  Image1->setObjectName("Image1");
  Image1->setFixedSize(kTileSize, kTileSize);
  Image1->Background = 0x00000000;
  bar->addWidget(Image1);
  bt_WeaponInfo = new QPushButton("Weapon Info", this);
  bt_WeaponInfo->setObjectName("bt_WeaponInfo");
  bar->addWidget(bt_WeaponInfo);
  column->addLayout(bar);
  lb_prop = new QListWidget(this);
  lb_prop->setObjectName("lb_prop");
  lb_prop->setFixedHeight(90);
  column->addWidget(lb_prop);

  connect(bt_buy, &QPushButton::clicked, this, &TShopForm::BuyClick);
  connect(bt_WeaponInfo, &QPushButton::clicked, this, &TShopForm::WeaponInfoClick);
  // RowSelected fills the caption and enables the button; RowClicked then resets the quantity and
  // shows the details.
  connect(list_item, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* row) {
    RowSelected();
    RowClicked(row);
  });
  connect(list_item, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* row) {
    RowSelected();
    RowClicked(row);
    // RowClicked has just set the maximum to the slot's quantity, so a double click asks for the
    // whole stack.
    sp_quant->setValue(sp_quant->maximum());
  });
  connect(sp_quant, &QSpinBox::valueChanged, this, [this] { ShowCost(); });
  CloseOnKeys(this);
}

// Gives the player only while a game with a world runs and Inventory is set; FillList and BuyClick
// do nothing to the goods otherwise.
TCitizen* TShopForm::PlayerInGame() const {
  if (!fForm->GameActive || !fForm->WorldMap) return nullptr;
  TCitizen* player = Deref(fForm->Player);
  return player && Inventory ? player : nullptr;
}

// Null when the object is gone or is not a shop.
TShop* TShopForm::ShopInWorld() const { return dynamic_cast<TShop*>(Deref(Shop)); }

TInventory* TShopForm::Listed() const {
  if (PawnMode) return Inventory.get();
  const TShop* shop = ShopInWorld();
  return shop ? shop->ItemList.get() : nullptr;
}

int32_t TShopForm::RowPrice(const TInventorySlot& slot) const {
  const TCitizen* player = Deref(fForm->Player);
  // Without a player the price is worked out for a charisma of 10.
  const int charisma = player ? player->GetStats(stCharisma) : 10;
  const int32_t base = ShopRow(slot).Base;
  return PawnMode ? TShop::PawnPriceFor(base, charisma) : TShop::PriceFor(base, charisma);
}

// Points into fListed, so the result is dead after the next FillList. Null means no selection, a
// number outside the copy or an empty slot.
const TInventorySlot* TShopForm::SelectedSlot() const {
  const int slot = list_item->SelectedSlot();
  if (slot < 0 || static_cast<size_t>(slot) >= fListed.size() || fListed[static_cast<size_t>(slot)].IsEmpty())
    return nullptr;
  return &fListed[static_cast<size_t>(slot)];
}

void TShopForm::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  bt_WeaponInfo->hide();
  Image1->hide();
  sp_quant->setRange(1, 1000);
  sp_quant->setValue(1);
  bt_buy->setEnabled(false);
  // Runs before the final caption is set, because it leaves "Nothing" in lbl_selected.
  FillList();
  bt_buy->setText(PawnMode ? "Sell" : "Buy");
  setWindowTitle(PawnMode ? "Pawn Shop - Sell your items" : "Shopping");
  lb_prop->clear();
  lbl_selected->setText("Nothing Selected");
}

void TShopForm::closeEvent(QCloseEvent* event) {
  Image1->Bitmap = TBitmap32();
  Image1->Changed();
  QWidget::closeEvent(event);
}

void TShopForm::FillList() {
  TCitizen* player = PlayerInGame();
  // Returns before clearing, so without a game the old rows stay.
  if (!player) return;
  list_item->clear();
  NothingSelected();
  const TInventory* listed = Listed();
  // A copy, so prices and captions stay those of the rows on screen even if the live inventory
  // changes; Sell compares the two before it trades.
  fListed = listed ? listed->List : std::vector<TInventorySlot>{};
  if (listed) {
    for (size_t i = 0; i < listed->List.size(); ++i) {
      const TInventorySlot& slot = listed->List[i];
      // Skipped slots leave gaps, which is why each row carries i and not its own position. If
      // slot 0 is a weapon, the first row in PawnMode can stand for slot 1.
      if (slot.IsEmpty() || (PawnMode && (slot.Category == itWeapon || slot.Category == itAmmo))) continue;
      list_item->AddRow({ToQString(ShopRow(slot).Caption), QString::number(RowPrice(slot)), CategoryText(slot),
                         QString::number(slot.Quantity)},
                        static_cast<int>(i));
    }
  }
  lbl_money->setText(QString("%1$").arg(player->Money));
}

void TShopForm::NothingSelected() {
  bt_buy->setEnabled(false);
  lbl_selected->setText("Nothing");
}

void TShopForm::ShowCost() {
  const TInventorySlot* slot = SelectedSlot();
  // Price times quantity, 25 x 4 = 100 for example, and 0 with nothing selected.
  lbl_cost->setText(QString::number(slot ? Times(RowPrice(*slot), sp_quant->value()) : 0));
}

void TShopForm::RowSelected() {
  const TInventorySlot* slot = SelectedSlot();
  if (!slot) {
    NothingSelected();
    return;
  }
  lbl_selected->setText(ToQString(ShopRow(*slot).Caption));
  ShowCost();
  bt_buy->setEnabled(true);
}

void TShopForm::RowClicked(QTreeWidgetItem* row) {
  Image1->hide();
  bt_WeaponInfo->hide();
  lb_prop->clear();
  const TInventorySlot* slot = SelectedSlot();
  if (!row || !slot) {
    NothingSelected();
    return;
  }
  // A quantity of 0 or less makes the range 0 to 0, so the value set next is held at 0 and
  // BuyClick stops there.
  sp_quant->setRange(0, std::max<int>(slot->Quantity, 0));
  sp_quant->setValue(1);
  // Needed although the spin box reports changes: it sends no signal when the value was already 1,
  // and the label would keep the cost of the row before.
  ShowCost();
  const TDatabase* db = fForm->WorldMap ? fForm->WorldMap->DB.get() : nullptr;
  if (const TWeapon* w = slot->Weapon()) {
    // Remembered for WeaponInfoClick, which tells weapon from armour by the button's text; the
    // pointer and the text must change together.
    weapon = w;
    bt_WeaponInfo->setText("Weapon Info");
    bt_WeaponInfo->show();
    ShowLines(lb_prop, WeaponLines(*w));
  } else if (const TArmor* a = slot->Armor()) {
    armor = a;
    bt_WeaponInfo->setText("Armor Info");
    bt_WeaponInfo->show();
    ShowLines(lb_prop, {std::string("Durability: ").append(std::to_string(a->Durability))});
  } else if (const TMiscItemDef* item = slot->Item()) {
    std::vector<std::string> lines{item->Description.str()};
    for (std::string& line : EffectLines(*item, db)) lines.push_back(std::move(line));
    ShowLines(lb_prop, lines);
  }
  // Ammunition gets no picture, and Image1 stays hidden from above.
  if (slot->Category == itWeapon || slot->Category == itArmor || slot->Category == itMiscItem)
    ShowItemSprite(Image1, *fForm, SlotSprite(*slot));
}

void TShopForm::WeaponInfoClick() {
  if (bt_WeaponInfo->text() == "Weapon Info")
    ShowWeaponSheet(*fForm, weapon);
  else
    ShowArmorSheet(*fForm, armor);
}

void TShopForm::BuyClick() {
  TCitizen* player = PlayerInGame();
  TShop* shop = ShopInWorld();
  const int slot = list_item->SelectedSlot();
  // The selection or the game may have changed since the button was enabled, so everything is
  // looked up again.
  if (!player || !shop || slot < 0 || !SelectedSlot()) {
    NothingSelected();
    return;
  }
  // No units asked for: nothing changes hands.
  if (sp_quant->value() < 1) return;
  if (PawnMode)
    Sell(*player, *shop, slot);
  else
    Buy(*player, *shop, slot);
}

void TShopForm::Buy(TCitizen& player, TShop& shop, int slot) {
  // The row as listed: the sale refuses it when the stock slot holds something else by now.
  const TInventorySlot stock = fListed[static_cast<size_t>(slot)];
  // The player is charged the value on show, which ShowCost keeps in step with the quantity.
  const int32_t cost = lbl_cost->text().toInt();
  TInventorySlot goods = stock;
  // Rows become units: 3 rows of a pack of 20 give 60. The product is held to the 16-bit range, so
  // 1,000 rows of 50 stop at 32,767.
  goods.Quantity = SaturateCast<int16_t>(int64_t{sp_quant->value()} * UnitsPerRow(stock));
  const TMiscItemDef* item = stock.Item();
  goods.Durability = item ? static_cast<int16_t>(item->Durability) : 0;
  goods.Owned = true;
  // Taken before FillList, which resets the label. The log line counts rows, not cartridges.
  const std::string caption = FromQString(lbl_selected->text());
  const int units = sp_quant->value();
  ReportSale(*fForm, shop.SellToPlayer(player, goods, slot, cost),
             std::string("- Item Bought: ").append(std::to_string(units)).append("x").append(caption));
  FillList();
}

void TShopForm::Sell(TCitizen& player, TShop& shop, int slot) {
  TInventorySlot& stack = Inventory->List[static_cast<size_t>(slot)];
  const TInventorySlot& listed = fListed[static_cast<size_t>(slot)];
  // The live slot may have changed since the list was filled. If it holds something else, the list
  // is refreshed and nothing is sold.
  if (stack.Category != listed.Category || stack.Data != listed.Data) {
    FillList();
    return;
  }
  // Sells no more than the stack still holds: asking for 5 with 3 left sells and pays for 3.
  const int units = std::min<int>(sp_quant->value(), stack.Quantity);
  const int32_t cost = Times(RowPrice(stack), units);
  // Copied before the stack is reduced, so the shop receives the units sold and not the rest.
  TInventorySlot goods = stack;
  goods.Quantity = static_cast<int16_t>(units);
  const TMiscItemDef* item = stack.Item();
  goods.Durability = item ? static_cast<int16_t>(item->Durability) : 0;
  goods.Owned = true;
  // A full stock takes nothing more; the seller is paid all the same.
  if (shop.ItemList) static_cast<void>(shop.ItemList->AddItem(goods));
  AddSaturated(player.Money, cost);
  // Logged before FillList replaces the caption in lbl_selected.
  fForm->LogLine(std::string("- Item Sold: ")
                     .append(std::to_string(units))
                     .append("x")
                     .append(FromQString(lbl_selected->text())),
                 clPurchase);
  stack.Quantity = static_cast<int16_t>(stack.Quantity - units);
  if (stack.Quantity < 1) {
    // Worn armour comes off as it is sold.
    if (Inventory == player.Inventory) player.UnequipItem(slot);
    static_cast<void>(Inventory->Delete(slot));
  }
  RefreshPlayerDisplays(*fForm);
  // Comes last so that the rows, the copy and the funds show the result of the sale.
  FillList();
}
