/*
 * Turns inventory slots into what the item windows show, and reports the result of a shop's sale.
 * Weights, sprites, detail lines and prices come from asking the slot for its weapon, then its
 * armour, then its misc item, with a fixed fallback when it has none of them. The windows put the
 * resulting texts into TItemRows, where each row carries its slot number, so a selection leads
 * back to the slot whatever the row's position. The information sheets are fetched by name from
 * the form's windows, filled and then shown.
 */
#include "ui/dialogs/ItemList.h"

#include <QHeaderView>
#include <QListWidget>
#include <QScrollBar>
#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "base/Log.h"
#include "content/Database.h"
#include "content/DisplayTexts.h"
#include "content/Items.h"
#include "platform/Dialogs.h"
#include "platform/Image32.h"
#include "platform/QtText.h"
#include "ui/dialogs/InventoryForm.h"
#include "ui/dialogs/ItemInfoForms.h"
#include "ui/game/DisplayEngine.h"
#include "ui/game/MainWindow.h"

// The category picks the case, but the definition must exist too: a weapon, armour or misc slot
// without one leaves the switch and reads "Unknown".
std::string SlotCaption(const TInventorySlot& slot, bool namesMoney) {
  switch (slot.Category) {
    case itWeapon:
      if (const TWeapon* weapon = slot.Weapon()) {
        std::string caption = weapon->Name.str();
        // Thrown weapons are left out even when they use ammo, so their name stands without a
        // magazine count.
        if (weapon->UsesAmmo && weapon->AmmoType != amThrow)
          caption.append(" (").append(std::to_string(slot.Magazine)).append(")");
        return caption;
      }
      break;
    case itArmor:
      if (const TArmor* armor = slot.Armor()) return armor->Name.str();
      break;
    case itAmmo:
      return AmmoTypeToString(slot.Ammo);
    case itMoney:
      if (namesMoney) return "Money";
      break;
    case itMiscItem:
      if (const TMiscItemDef* item = slot.Item()) {
        std::string caption = item->Name.str();
        // The count is the slot's remaining durability over the definition's full one; an item
        // with a full durability of 1 shows no count.
        if (item->Durability > 1)
          caption.append(" (")
              .append(std::to_string(slot.Durability))
              .append("/")
              .append(std::to_string(item->Durability))
              .append(")");
        return caption;
      }
      break;
    default:
      break;
  }
  return "Unknown";
}

std::string DefinitionName(const TInventorySlot& slot) {
  if (const TWeapon* weapon = slot.Weapon()) return weapon->Name.str();
  if (const TArmor* armor = slot.Armor()) return armor->Name.str();
  if (const TMiscItemDef* item = slot.Item()) return item->Name.str();
  return {};
}

int UnitWeight(const TInventorySlot& slot) {
  if (const TWeapon* weapon = slot.Weapon()) return weapon->Weight;
  if (const TArmor* armor = slot.Armor()) return armor->Weight;
  if (const TMiscItemDef* item = slot.Item()) return item->Weight;
  return 0;
}

// Three items of unit weight 25 give 75, which WeightText turns into "7.5".
int SlotWeight(const TInventorySlot& slot) { return UnitWeight(slot) * slot.Quantity; }

// Below 100 tenths the value is exact, with one decimal. Above that it is rounded to two digits:
// 125 reads "13.0", 1234 reads "1.2E2" and 2000 reads "2E2".
std::string WeightText(int tenths) {
  const bool negative = tenths < 0;
  // Widened before the absolute value is taken, because the lowest int has no positive counterpart
  // in int. The sign is kept apart, so -5 reads "-0.5" although its whole part is 0.
  int64_t n = std::llabs(static_cast<int64_t>(tenths));
  std::string sign = negative ? "-" : "";
  if (n < 100) return sign.append(std::to_string(n / 10)).append(".").append(std::to_string(n % 10));
  // Two significant digits, the second rounded half up as printed numbers are.
  int exponent = 0;  // of the value's leading digit, in kilograms
  int64_t scale = 1;
  // Keeps scale at 10 to the power of exponent and stops once n / scale has two digits: 1234 ends
  // with exponent 2 and scale 100.
  for (int64_t rest = n; rest >= 100; rest /= 10) {
    ++exponent;
    scale *= 10;
  }
  int64_t mantissa = (n + scale / 2) / scale;  // 10 .. 100
  // Rounding can carry into a third digit: 996 gives (996 + 5) / 10 = 100, which becomes 10 with
  // exponent 2 and reads "1E2".
  if (mantissa == 100) {
    mantissa = 10;
    ++exponent;
  }
  // Here the exponent is 1, so the two digits are whole kilograms.
  if (exponent < 2) return sign.append(std::to_string(mantissa)).append(".0");
  sign.append(std::to_string(mantissa / 10));
  if (mantissa % 10 != 0) sign.append(".").append(std::to_string(mantissa % 10));
  return sign.append("E").append(std::to_string(exponent));
}

std::vector<std::string> WeaponLines(const TWeapon& weapon) {
  return {std::string("Damage: ")
              .append(std::to_string(weapon.Damage))
              .append(" (-")
              .append(std::to_string(weapon.DamageLoss))
              .append("% per square)"),
          std::string("Accuracy: ")
              .append(std::to_string(weapon.Accuracy))
              .append(" (-")
              .append(std::to_string(weapon.AccuracyLoss))
              .append("% per square)"),
          std::string("Maximum Range: ").append(std::to_string(weapon.Range))};
}

std::vector<std::string> EffectLines(const TMiscItemDef& item, const TDatabase* db) {
  std::vector<std::string> lines;
  for (const auto& id : item.EffectList) {
    if (id == kNone) break;
    const TItemEffect* effect = db ? FindEffect(*db, id.str()) : nullptr;
    lines.push_back(std::string("- ").append(effect ? effect->Name.str() : id.str()));
  }
  return lines;
}

std::vector<std::string> SlotDetailLines(const TInventorySlot& slot, const TDatabase* db) {
  if (const TWeapon* weapon = slot.Weapon()) return WeaponLines(*weapon);
  if (const TArmor* armor = slot.Armor()) return {std::string("Durability: ").append(std::to_string(armor->Durability))};
  if (const TMiscItemDef* item = slot.Item()) return EffectLines(*item, db);
  return {};
}

int SlotSprite(const TInventorySlot& slot) {
  if (const TWeapon* weapon = slot.Weapon()) return weapon->SpriteID;
  if (const TArmor* armor = slot.Armor()) return armor->SpriteID;
  if (const TMiscItemDef* item = slot.Item()) return item->SpriteID;
  return -1;
}

// Hiding leaves the old bitmap in place; it does not reappear, since show() is reached only after
// a new one is set.
void ShowItemSprite(TImage32* picture, const TDisplayForm& form, int sprite) {
  const TDisplayEngine* engine = form.zDisplay.get();
  if (sprite < 0 || !engine || sprite >= static_cast<int>(engine->BitItemList.size())) {
    picture->hide();
    return;
  }
  picture->Bitmap = engine->BitItemList[static_cast<size_t>(sprite)];
  picture->Changed();
  picture->show();
}

// Does nothing without a weapon or a sheet, and a sheet already open then keeps its content. The
// sheet is filled before it is shown, and Get and Show must use the same name.
void ShowWeaponSheet(TDisplayForm& form, const TWeapon* weapon) {
  auto* sheet = form.Windows.Get<TWeapInfoForm>("WeapInfoForm");
  if (!weapon || !sheet) return;
  sheet->WeaponToDisplay(*weapon);
  static_cast<void>(form.Windows.Show("WeapInfoForm"));
}

void ShowArmorSheet(TDisplayForm& form, const TArmor* armor) {
  auto* sheet = form.Windows.Get<TArmorInfoForm>("ArmorInfoForm");
  if (!armor || !sheet) return;
  sheet->ArmorToDisplay(*armor);
  static_cast<void>(form.Windows.Show("ArmorInfoForm"));
}

// Needs no look at the category, as the call whose definition is null returns at once.
void ShowItemSheet(TDisplayForm& form, const TInventorySlot& slot) {
  ShowWeaponSheet(form, slot.Weapon());
  ShowArmorSheet(form, slot.Armor());
}

TItemRows::TItemRows(const QStringList& captions, QWidget* parent) : QTreeWidget(parent) {
  QStringList all = captions;
  // The extra column has no caption and its index equals the number of captions: three captions
  // make columns 0 to 3, with 3 hidden.
  all << QString();
  fSlotColumn = static_cast<int>(captions.size());
  setColumnCount(static_cast<int>(all.size()));
  setHeaderLabels(all);
  hideColumn(fSlotColumn);
  setRootIsDecorated(false);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setAllColumnsShowFocus(true);
  header()->setStretchLastSection(false);
  header()->setSectionResizeMode(0, QHeaderView::Stretch);
}

// Call it after the rows are added, because the widths are measured from their contents. The sum
// starts at column 1, as the stretching column 0 is measured separately, and stops before the
// hidden one.
void TItemRows::FitColumns() {
  int others = 0;
  for (int c = 1; c < fSlotColumn; ++c) {
    resizeColumnToContents(c);
    others += columnWidth(c);
  }
  // The first column stretches; what it needs is its widest text, the caption's included.
  const int first = std::max(sizeHintForColumn(0), header()->sectionSizeHint(0));
  // Room for the scroll bar is always included, so its appearance does not cut off the texts.
  const int frame = 2 * frameWidth() + verticalScrollBar()->sizeHint().width();
  setMinimumWidth(first + others + frame);
}

// Texts beyond the visible columns are dropped, which protects the slot column. The slot is stored
// as text there and as data on column 0; RowSlot reads the data.
void TItemRows::AddRow(const QStringList& texts, int slot) {
  auto* row = new QTreeWidgetItem(this);
  for (int c = 0; c < static_cast<int>(texts.size()) && c < fSlotColumn; ++c) row->setText(c, texts[c]);
  row->setText(fSlotColumn, QString::number(slot));
  row->setData(0, Qt::UserRole, slot);
}

// Expects rows made by AddRow: one without the stored data would read as slot 0, not -1.
int TItemRows::RowSlot(const QTreeWidgetItem* row) { return row ? row->data(0, Qt::UserRole).toInt() : -1; }

int TItemRows::SelectedSlot() const {
  const QList<QTreeWidgetItem*> rows = selectedItems();
  return rows.isEmpty() ? -1 : RowSlot(rows.front());
}

QTreeWidgetItem* TItemRows::RowOfSlot(int slot) const {
  for (int i = 0; i < topLevelItemCount(); ++i)
    if (RowSlot(topLevelItem(i)) == slot) return topLevelItem(i);
  return nullptr;
}

void ShowLines(QListWidget* list, const std::vector<std::string>& lines) {
  list->clear();
  for (const std::string& line : lines) list->addItem(ToQString(line));
}

const TAmmoPack* AmmoPack(TAmmoType kind) {
  static constexpr TAmmoPack kPacks[] = {{6, 100, 100, " (6)"},    {5, 200, 200, " (5)"},  {25, 200, 200, " (25)"},
                                         {30, 300, 300, " (30)"},  {1, 1000, 1000, " (1)"}, {10, 250, 250, " (10)"},
                                         {10, 50, 100, " (10)"}};
  // The table is indexed by distance from amGun, so its seven entries must stay in the enum's
  // order up to amBattery. The check comes first because other kinds have no entry.
  if (kind < amGun || kind > amBattery) return nullptr;
  return &kPacks[kind - amGun];
}

void RefreshPlayerDisplays(TDisplayForm& form) { form.RefreshUI(); }

int32_t ShopBasePrice(const TInventorySlot& slot) {
  if (const TWeapon* weapon = slot.Weapon()) return weapon->price;
  if (const TArmor* armor = slot.Armor()) return armor->price;
  if (const TMiscItemDef* item = slot.Item()) return item->Cost;
  // Reached only without a definition. Ammunition costs the whole pack's list price, 100 for
  // amGun, not a price per cartridge.
  const TAmmoPack* pack = slot.Category == itAmmo ? AmmoPack(slot.Ammo) : nullptr;
  return pack ? pack->ListPrice : 999;
}

// Only a completed sale writes boughtLine and refreshes the displays; the refusals just tell the
// player, and a full inventory is also logged.
void ReportSale(TDisplayForm& form, TShop::TSale sale, const std::string& boughtLine) {
  switch (sale) {
    case TShop::TSale::Sold:
      form.LogLine(boughtLine, clPurchase);
      RefreshPlayerDisplays(form);
      break;
    case TShop::TSale::InventoryFull:
      ShowMessage("Inventory Full !");
      form.LogLine("Your Inventory is Full !", clShopFull);
      break;
    case TShop::TSale::SoldOut:
      ShowMessage(kSoldOut);
      break;
    case TShop::TSale::TooExpensive:
      ShowMessage("You do not have enough money!");
      break;
  }
}
