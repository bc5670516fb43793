/*
 * Lets the player browse a shop's weapons, armor and misc items in a strip of pictures and buy the
 * selected one. showEvent copies the sellable stock into `lst`; `CurPos` is the entry at the top
 * of the strip and `CurSel` the chosen one, both indexes into `lst` and not into the stock.
 * RefreshStrip redraws the strip and switches the buy buttons off, then DisplaySelection rebuilds
 * the sheet and switches on those that apply, so the two run in that order. Purchases build a
 * TInventorySlot from the selected entry, pass it to the shop's SellToPlayer and redraw. Shop and
 * player are looked up again for every purchase, as either may have gone.
 */
#include "ui/dialogs/UberShopForm.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <algorithm>
#include <string>

#include "base/Files.h"
#include "base/Log.h"
#include "base/Rounding.h"
#include "content/Database.h"
#include "content/DisplayTexts.h"
#include "platform/Dialogs.h"
#include "platform/Image32.h"
#include "platform/QtText.h"
#include "ui/dialogs/CloseKeys.h"
#include "ui/dialogs/ItemInfoForms.h"
#include "ui/dialogs/ItemList.h"
#include "ui/game/DisplayEngine.h"
#include "ui/game/MainWindow.h"
#include "world/World.h"
#include "world/citizens/Citizen.h"
#include "world/objects/Activator.h"

namespace {

constexpr TColor32 kSelectedBack = 0xFFFF0000;
constexpr TColor32 kStripBack = 0xFF000000;
// The caption "Buy 5 Items" in DisplaySelection is written out by hand and has to change together
// with this number.
constexpr int kFiveItems = 5;

TImage32* Picture(QWidget* parent, const QString& name) {
  auto* picture = new TImage32(parent);
  picture->setObjectName(name);
  picture->setFixedSize(kTileSize, kTileSize);
  picture->ScaleMode = smOptimal;
  return picture;
}

QLabel* Label(QWidget* parent, const char* name, const QString& text = QString()) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(name);
  return label;
}

// The misc item's effect names with their durations, or what the item is good for without any.
std::vector<std::string> ItemEffectNames(const TMiscItemDef& item, const TDatabase* db) {
  std::vector<std::string> names;
  for (const auto& id : item.EffectList) {
    if (id == kNone) continue;
    // Without a database, or for an id it does not know, the raw id is shown as the name. The
    // suffix needs a known effect with a positive duration: 5 adds " [5 turns]", 0 adds nothing.
    const TItemEffect* effect = db ? FindEffect(*db, id.str()) : nullptr;
    std::string name = effect ? effect->Name.str() : id.str();
    if (effect && effect->Duration > 0) name.append(" [").append(std::to_string(effect->Duration)).append(" turns]");
    names.push_back(std::move(name));
  }
  // The list is thus never empty. An item usable neither on oneself nor on a target is described
  // as goods to sell, any other as having no special effect.
  if (names.empty()) names.emplace_back(!item.UseOnSelf && !item.UseOnTarget ? "Can be sold for profit" : "No Special Effect");
  return names;
}

}  // namespace

// The window has no frame, so the picture at its top doubles as the handle to drag it by, through
// eventFilter. The widgets are owned by their Qt parents; the members merely point at them.
TUberShopForm::TUberShopForm(TDisplayForm* form)
    : QWidget(form, Qt::Window | Qt::FramelessWindowHint), fForm(form) {
  setWindowTitle("UberShopForm");
  setFixedSize(560, 460);
  setAutoFillBackground(true);
  QPalette dark = palette();
  dark.setColor(QPalette::Window, Qt::black);
  dark.setColor(QPalette::WindowText, Qt::white);
  setPalette(dark);

  auto* column = new QVBoxLayout(this);
  Image3211 = new TImage32(this);
  Image3211->setObjectName("Image3211");
  Image3211->setFixedHeight(40);
  Image3211->Background = 0xFF203040;
  Image3211->installEventFilter(this);
  column->addWidget(Image3211);

  auto* body = new QHBoxLayout;
  auto* strip = new QWidget(this);
  strip->setObjectName("pn_strip");
  // The strip needs the filter itself as well, since the loop further down reaches its descendants
  // but not the strip.
  strip->installEventFilter(this);
  auto* stripColumn = new QVBoxLayout(strip);
  im_up = Picture(strip, "im_up");
  stripColumn->addWidget(im_up);
  for (size_t k = 0; k < im.size(); ++k) {
    im[k] = Picture(strip, QString("im%1").arg(k));
    stripColumn->addWidget(im[k]);
    // `k` is captured by value, so every picture reports its own place in the strip. Which entry
    // is shown there changes with scrolling and is looked up in PictureClick.
    connect(im[k], &TImage32::MouseDown, this, [this, k] { PictureClick(static_cast<int>(k)); });
  }
  im_down = Picture(strip, "im_down");
  stripColumn->addWidget(im_down);
  stripColumn->addStretch(1);
  // The wheel anywhere over the strip scrolls it.
  for (QWidget* w : strip->findChildren<QWidget*>()) w->installEventFilter(this);
  connect(im_up, &TImage32::MouseDown, this, &TUberShopForm::UpClick);
  connect(im_down, &TImage32::MouseDown, this, &TUberShopForm::DownClick);
  body->addWidget(strip);
  pn_main = new QWidget(this);
  pn_main->setObjectName("pn_main");
  pn_main->setAutoFillBackground(true);
  // A child takes over its parent's palette, so the panel needs a light one of its own, or the
  // sheets would inherit white on black.
  QPalette light = pn_main->palette();
  light.setColor(QPalette::Window, QColor(240, 240, 240));
  light.setColor(QPalette::WindowText, Qt::black);
  pn_main->setPalette(light);
  // The layout attaches itself to `pn_main`; DisplaySelection later reaches it through `layout()`
  // to add the sheet.
  new QVBoxLayout(pn_main);
  body->addWidget(pn_main, 1);
  column->addLayout(body, 1);

  auto* bottom = new QHBoxLayout;
  lbl_ammocnt = Label(this, "lbl_ammocnt");
  bottom->addWidget(lbl_ammocnt, 1);
  bottom->addWidget(Label(this, "lbl_account", "Your Account : "));
  // This label has to exist before the loop below, which colours the labels that are direct
  // children of the window at that moment. Sheet labels lie deeper and keep their own colours.
  lbl_money = Label(this, "lbl_money");
  // The bottom row lies on the dark window: its texts are set light themselves, as the window's palette
  // does not reach them under the program's style sheets.
  for (QLabel* label : findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly)) label->setStyleSheet("color: white;");
  bottom->addWidget(lbl_money);
  bt_ammo = new QPushButton("Buy Ammo", this);
  bt_ammo->setObjectName("bt_ammo");
  bt_buy = new QPushButton("Buy", this);
  bt_buy->setObjectName("bt_buy");
  bt_exit = new QPushButton("Exit Shop", this);
  bt_exit->setObjectName("bt_exit");
  for (QPushButton* b : {bt_ammo, bt_buy, bt_exit}) bottom->addWidget(b);
  column->addLayout(bottom);
  connect(bt_buy, &QPushButton::clicked, this, &TUberShopForm::BuyClick);
  connect(bt_ammo, &QPushButton::clicked, this, &TUberShopForm::AmmoClick);
  connect(bt_exit, &QPushButton::clicked, this, &QWidget::close);
  CloseOnKeys(this);
}

// One null check on the result covers it all: no running game, no world, a player who no longer
// exists, or no inventory set on this form.
TCitizen* TUberShopForm::PlayerInGame() const {
  if (!fForm->GameActive || !fForm->WorldMap) return nullptr;
  TCitizen* player = Deref(fForm->Player);
  return player && Inventory ? player : nullptr;
}

// The cast gives null both for a handle that resolves to nothing and for an object that is not a
// shop, so callers test just once.
TShop* TUberShopForm::ShopInWorld() const { return dynamic_cast<TShop*>(Deref(Shop)); }

const TUberShopForm::TShopEntry* TUberShopForm::Selected() const {
  // The negative test comes before the cast, which would turn -1 into a huge index. It also makes
  // an empty list yield null although `CurSel` is 0. The pointer returned points into `lst` and is
  // valid until showEvent refills it.
  if (CurSel < 0 || static_cast<size_t>(CurSel) >= lst.size()) return nullptr;
  return &lst[static_cast<size_t>(CurSel)];
}

int32_t TUberShopForm::BuyingPrice(int32_t base) const {
  const TCitizen* player = Deref(fForm->Player);
  // Without a player a charisma of 10 is used, so a price can still be worked out.
  return TShop::PriceFor(base, player ? player->GetStats(stCharisma) : 10);
}

// The form is reused, so all that depends on the game or the shop is read again on each showing.
// Without a shop, its stock or a player, `lst` stays empty and the window opens with no goods.
void TUberShopForm::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // A borrowed pointer into the current world, fetched anew on each showing because another world
  // may have been loaded since.
  DB = fForm->GameActive && fForm->WorldMap ? fForm->WorldMap->DB.get() : nullptr;
  // Set before RefreshStrip runs, as the arrows are loaded from this folder.
  pgfx = ProgramFolder() / "gfx" / "Default" / "ui";
  lst.clear();
  if (const TShop* shop = ShopInWorld(); shop && shop->ItemList && PlayerInGame()) {
    const TInventory& stock = *shop->ItemList;
    // Each entry remembers its index in the stock, since skipped categories make the two lists
    // differ: with a stock of ammo, weapon, armor, `lst` holds two entries whose slots are 1 and
    // 2.
    for (size_t i = 0; i < stock.List.size(); ++i) {
      const TInventorySlot& slot = stock.List[i];
      if (slot.Category == itWeapon || slot.Category == itArmor || slot.Category == itMiscItem)
        lst.push_back({slot.Data, static_cast<int>(i), slot.Category});
    }
  }
  CurPos = 0;
  CurSel = 0;
  RefreshStrip();
  DisplaySelection();
}

// The picture is read from disk on each call; if that fails the arrow is blank but works as
// before. The enabled state set here is also what stops UpClick and DownClick at the ends of the
// list.
void TUberShopForm::ShowArrow(TImage32* arrow, const char* file, bool enabled) {
  QImage picture;
  std::string error;
  if (ReadBmpFile(pgfx / file, picture, error))
    arrow->Bitmap.Assign(picture);
  else
    arrow->Bitmap.SetSize(0, 0);
  arrow->Changed();
  arrow->setEnabled(enabled);
}

void TUberShopForm::RefreshStrip() {
  const TCitizen* player = PlayerInGame();
  lbl_money->setText(QString("%1 $").arg(player ? player->Money : 0));
  // All buying is switched off first; DisplaySelection switches on what suits the selected entry.
  // With nothing selected the buttons therefore stay off.
  bt_buy->setEnabled(false);
  bt_ammo->setEnabled(false);
  lbl_ammocnt->hide();
  const auto count = static_cast<int64_t>(lst.size());
  // With 10 entries and `CurPos` 1, 10 > 9 leaves one more step down; at 2, 10 > 10 fails and the
  // arrow is disabled, with the last entry in view. The 64-bit sums keep signed and unsigned
  // values from mixing.
  const bool more = count > int64_t{CurPos} + 8;
  ShowArrow(im_down, more ? "scrolldn.bmp" : "scrolldnD.bmp", more);
  ShowArrow(im_up, CurPos < 1 ? "scrollupD.bmp" : "scrollup.bmp", CurPos >= 1);
  for (size_t k = 0; k < im.size(); ++k) {
    const int64_t index = int64_t{CurPos} + static_cast<int64_t>(k);
    TImage32* picture = im[k];
    if (index < 0 || index >= count) {
      picture->hide();
      continue;
    }
    const TShopEntry& entry = lst[static_cast<size_t>(index)];
    // A slot holding just category and definition is enough for the name and sprite helpers, so
    // the strip need not look into the shop's stock again.
    TInventorySlot as;
    as.Category = entry.Category;
    as.Data = entry.Data;
    // Records which entry this picture shows for PictureClick. Hidden pictures keep an old tag,
    // which is why clicks on them are refused there.
    fTags[k] = static_cast<int>(index);
    picture->Background = index == CurSel ? kSelectedBack : kStripBack;
    picture->setToolTip(ToQString(DefinitionName(as)));
    ShowItemSprite(picture, *fForm, SlotSprite(as));
    picture->show();
  }
}

void TUberShopForm::DisplaySelection() {
  // Deleting the old frame deletes the sheet and the price label in it, so `lbl_price` is cleared
  // along with it. On the first call `frame` is null, and deleting null does nothing.
  delete frame;
  frame = nullptr;
  lbl_price = nullptr;
  const TShopEntry* entry = Selected();
  TCitizen* player = PlayerInGame();
  if (!entry || !player) return;

  frame = new QWidget(pn_main);
  frame->setObjectName("frame");
  auto* column = new QVBoxLayout(frame);
  column->setContentsMargins(0, 0, 0, 0);
  auto* priceRow = new QHBoxLayout;
  priceRow->addWidget(new QLabel("Price : ", frame));
  lbl_price = Label(frame, "lbl_price");
  priceRow->addWidget(lbl_price, 1);
  int32_t base = 0;
  if (entry->Category == itWeapon) {
    const auto* weapon = static_cast<const TWeapon*>(entry->Data);
    auto* sheet = new TWeapInfoForm(*fForm);
    // The sheet is built as a window of its own. Reparenting it with `Qt::Widget` embeds it in the
    // frame, which from then on owns it, and its close button is hidden as it has no place here.
    sheet->setParent(frame, Qt::Widget);
    sheet->WeaponToDisplay(*weapon);
    sheet->bt_close->hide();
    column->addWidget(sheet, 1);
    base = weapon->price;
    bt_buy->setEnabled(true);
    bt_buy->setText("Buy Weapon");
    // Ammo is offered for weapons that fire some, and only if a pack exists for the type;
    // otherwise the button stays off as RefreshStrip left it.
    if (weapon->UsesAmmo && weapon->AmmoType != amThrow) {
      if (const TAmmoPack* pack = AmmoPack(weapon->AmmoType)) {
        bt_ammo->setEnabled(true);
        bt_ammo->setText(QString("Buy %1 Ammo").arg(pack->Cartridges));
        const TInventory& carried = *player->Inventory;
        int16_t have = 0;
        for (const TInventorySlot& slot : carried.List)
          if (slot.Category == itAmmo && slot.Ammo == weapon->AmmoType) {
            have = slot.Quantity;
            break;
          }
        lbl_ammocnt->setText(
            QString("Cost: %1$ | Inventory: %2").arg(BuyingPrice(pack->StripPrice)).arg(have));
        lbl_ammocnt->show();
      }
    } else if (weapon->AmmoType == amThrow) {
      // A thrown weapon is its own ammunition, so the carried number of the weapon itself is
      // shown. A negative slot means the player has none.
      const int slot = player->Inventory->GetSlot(itWeapon, weapon);
      lbl_ammocnt->setText(slot >= 0 ? QString("Inventory: %1").arg(player->Inventory->List[static_cast<size_t>(slot)].Quantity)
                                     : QString("Inventory: None"));
      lbl_ammocnt->show();
    }
  } else if (entry->Category == itArmor) {
    const auto* armor = static_cast<const TArmor*>(entry->Data);
    auto* sheet = new TArmorInfoForm(*fForm);
    sheet->setParent(frame, Qt::Widget);
    sheet->ArmorToDisplay(*armor);
    sheet->bt_close->hide();
    sheet->lbl_durability->hide();
    sheet->bar_durability->hide();
    // The caption has no member to reach it by, so it is found by its text; renaming it in the
    // armor sheet would leave it visible here.
    for (QLabel* caption : sheet->findChildren<QLabel*>())
      if (caption->text() == "Durability") caption->hide();
    column->addWidget(sheet, 1);
    base = armor->price;
    bt_buy->setEnabled(true);
    bt_buy->setText("Buy Armor");
    bt_ammo->setEnabled(false);
  } else {
    // showEvent admits three categories into `lst`, so what reaches this branch is a misc item and
    // the cast holds.
    const auto* item = static_cast<const TMiscItemDef*>(entry->Data);
    auto* sheet = new QWidget(frame);
    sheet->setObjectName("ItemInfoFrame");
    auto* grid = new QGridLayout(sheet);
    auto* picture = Picture(sheet, "img_item");
    ShowItemSprite(picture, *fForm, item->SpriteID);
    grid->addWidget(picture, 0, 0, 2, 1);
    grid->addWidget(Label(sheet, "lbl_name", ToQString(item->Name.str())), 0, 1);
    grid->addWidget(Label(sheet, "lbl_type", ToQString(MiscItemTypeToString(item->ItemType))), 1, 1);
    auto* desc = Label(sheet, "lbl_desc", ToQString(item->Description.str()));
    desc->setWordWrap(true);
    grid->addWidget(desc, 2, 0, 1, 2);
    grid->addWidget(new QLabel("Uses :", sheet), 3, 0);
    grid->addWidget(Label(sheet, "lbl_uses", QString::number(item->Durability)), 3, 1);
    auto* illegal = Label(sheet, "lbl_illegal", "Illegal Item");
    illegal->setVisible(!item->Legal);
    grid->addWidget(illegal, 4, 0, 1, 2);
    auto* effects = new QListWidget(sheet);
    effects->setObjectName("lb_effect");
    ShowLines(effects, ItemEffectNames(*item, DB));
    grid->addWidget(effects, 5, 0, 1, 2);
    column->addWidget(sheet, 1);
    base = item->Cost;
    bt_buy->setEnabled(true);
    bt_buy->setText("Buy Item");
    // The ammo button doubles as the five-at-once button for misc items; AmmoClick tells the two
    // uses apart by the entry's category.
    bt_ammo->setEnabled(true);
    bt_ammo->setText("Buy 5 Items");
  }
  // The frame only shows: keys stay with the shop (an embedded sheet would close itself on Esc).
  for (QWidget* w : frame->findChildren<QWidget*>()) w->setFocusPolicy(Qt::NoFocus);
  // Each branch has left its definition's base price in `base`; the player's charisma is applied
  // here, once for all three.
  lbl_price->setText(QString("%1 $").arg(BuyingPrice(base)));
  column->addLayout(priceRow);
  pn_main->layout()->addWidget(frame);
  frame->show();
}

void TUberShopForm::PictureClick(int k) {
  // The visibility test matters because a hidden picture still carries the tag of an entry it
  // showed earlier.
  if (k < 0 || k >= static_cast<int>(im.size()) || !im[static_cast<size_t>(k)]->isVisible()) return;
  // Translates a place in the strip into an index in `lst`: scrolled down by 2, picture 3 selects
  // entry 5.
  CurSel = fTags[static_cast<size_t>(k)];
  RefreshStrip();
  DisplaySelection();
}

void TUberShopForm::DownClick() {
  // The wheel calls this directly, whatever state the arrow is in, so the test is needed to keep
  // `CurPos` from running past the last full view.
  if (!im_down->isEnabled()) return;
  ++CurPos;
  RefreshStrip();
}

void TUberShopForm::UpClick() {
  // At the top the arrow is disabled, which keeps `CurPos` from going below 0 when the wheel calls
  // this.
  if (!im_up->isEnabled()) return;
  --CurPos;
  RefreshStrip();
}

// Both redraws run whether or not the sale went through: they update the money and the carried
// ammo, and RefreshStrip's switched-off buttons need DisplaySelection to come back on.
void TUberShopForm::BuyClick() {
  BuyUnits(1, false);
  RefreshStrip();
  DisplaySelection();
}

void TUberShopForm::AmmoClick() {
  const TShopEntry* entry = Selected();
  if (entry && entry->Category == itMiscItem)
    BuyUnits(kFiveItems, true);
  else if (entry && entry->Category == itWeapon)
    BuyPack();
  RefreshStrip();
  DisplaySelection();
}

// Refusals for weight end here with a message; the outcome of the sale itself, whatever it is, is
// passed on to ReportSale.
void TUberShopForm::BuyUnits(int units, bool fiveOf) {
  TCitizen* player = PlayerInGame();
  TShop* shop = ShopInWorld();
  const TShopEntry* entry = Selected();
  if (!player || !shop || !entry || !shop->ItemList) return;
  TInventorySlot goods;
  goods.Category = entry->Category;
  goods.Data = entry->Data;
  // The stock may have changed since showEvent noted the slot. Its row is used only if it still
  // exists and holds the same definition; otherwise the goods consist of the bare definition.
  if (static_cast<size_t>(entry->Slot) < shop->ItemList->List.size()) {
    const TInventorySlot& stock = shop->ItemList->List[static_cast<size_t>(entry->Slot)];
    if (stock.Category == goods.Category && stock.Data == goods.Data) {
      goods = stock;
      // Five of a stock that runs down are what is left of it.
      if (shop->StockRunsDown()) units = std::min<int>(units, stock.Quantity);
    }
  }
  // Replaces the quantity copied from the stock row, which counts the shop's units and not those
  // being bought.
  goods.Quantity = static_cast<int16_t>(units);
  const int64_t weight = int64_t{UnitWeight(goods)} * units;
  // Compares the weight still free with that of the whole purchase: with a limit of 100 and 95
  // carried, five units of weight 2 need 10 where 5 are free, and are refused.
  if (int64_t{player->fMaxCarry} - player->Inventory->GetRealWeight() < weight) {
    ShowMessage("This item is too heavy for you!");
    return;
  }
  // The price is worked out per unit and then multiplied, so five at 40 cost 200. The product is
  // formed in 64 bits and capped, as a plain 32-bit one could overflow.
  const int32_t cost = static_cast<int32_t>(
      std::min<int64_t>(int64_t{BuyingPrice(ShopBasePrice(goods))} * units, INT32_MAX));
  std::string line("- Item Bought: ");
  if (fiveOf) line.append(std::to_string(units)).append("x ");
  ReportSale(*fForm, shop->SellToPlayer(*player, goods, entry->Slot, cost), line.append(DefinitionName(goods)));
}

// The selected entry must be a weapon, as its data is cast without a test; AmmoClick checks the
// category before calling.
void TUberShopForm::BuyPack() {
  TCitizen* player = PlayerInGame();
  TShop* shop = ShopInWorld();
  const TShopEntry* entry = Selected();
  if (!player || !shop || !entry) return;
  const auto* weapon = static_cast<const TWeapon*>(entry->Data);
  const TAmmoPack* pack = AmmoPack(weapon->AmmoType);
  // An ammo type without a pack falls back to a single cartridge at a base price of 100.
  const int cartridges = pack ? pack->Cartridges : 1;
  const int32_t cost = BuyingPrice(pack ? pack->StripPrice : 100);
  // Money is checked before the sale because any result other than `Sold` is reported below as a
  // full inventory.
  if (cost > player->Money) {
    ShowMessage("You do not have enough money!");
    return;
  }
  TInventorySlot goods;
  goods.Category = itAmmo;
  goods.Ammo = weapon->AmmoType;
  goods.Quantity = static_cast<int16_t>(cartridges);
  goods.Magazine = static_cast<uint16_t>(cartridges);
  goods.Owned = true;
  // The slot is -1 because the ammo is made up here and does not come from a row of the shop's
  // stock.
  if (shop->SellToPlayer(*player, goods, -1, cost) == TShop::TSale::Sold) {
    fForm->LogLine(std::string("- Item Bought: ")
                       .append(std::to_string(cartridges))
                       .append(" x ")
                       .append(AmmoTypeToString(weapon->AmmoType)),
                   clPurchase);
    RefreshPlayerDisplays(*fForm);
  } else {
    ShowMessage("Your inventory is full!");
    fForm->LogLine("Your Inventory is Full !", clShopFull);
  }
}

bool TUberShopForm::eventFilter(QObject* watched, QEvent* event) {
  // Events on the top picture serve to drag the window and are then passed on as usual.
  if (watched == Image3211) {
    fDrag.Handle(this, event);
  } else if (event->type() == QEvent::Wheel) {
    if (static_cast<QWheelEvent*>(event)->angleDelta().y() >= 0)
      DownClick();
    else
      UpClick();
    // The wheel event ends here. If it went on from a picture to the strip, which has the same
    // filter, one turn could scroll twice.
    return true;
  }
  return QWidget::eventFilter(watched, event);
}
