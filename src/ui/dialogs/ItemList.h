// Item rows shared by the inventory, container and shop windows: captions, weights, detail lines, pictures
// and the slot list control whose hidden last column holds each row's inventory slot.
#pragma once

#include <QStringList>
#include <QTreeWidget>
#include <string>
#include <vector>

#include "content/Types.h"
#include "world/objects/Activator.h"

struct TArmor;
struct TDatabase;
struct TMiscItemDef;
struct TWeapon;
class TDisplayForm;
class TImage32;

// A row caption: a weapon that loads cartridges shows its magazine "(6)", a misc item of several uses its
// uses left "(3/5)", ammunition the kind's text. Money reads "Money" where the list names it, else
// "Unknown", as every other kind does.
[[nodiscard]] std::string SlotCaption(const TInventorySlot& slot, bool namesMoney);
// The Name of the slot's definition; empty without one.
[[nodiscard]] std::string DefinitionName(const TInventorySlot& slot);
// The weight of the slot's stack in tenths of a kilogram; 0 for ammunition, money and other kinds.
[[nodiscard]] int SlotWeight(const TInventorySlot& slot);
// The unit weight of the slot's definition in tenths of a kilogram; 0 without a definition.
[[nodiscard]] int UnitWeight(const TInventorySlot& slot);
// Kilograms from tenths: one decimal, two significant digits (12.3 reads "12.0"); 100 kg or more in the
// general format, "1.2E2".
[[nodiscard]] std::string WeightText(int tenths);

// "Damage: ...", "Accuracy: ..." and "Maximum Range: ...".
[[nodiscard]] std::vector<std::string> WeaponLines(const TWeapon& weapon);
// "- " and the effect's name for each effect ID up to the first "none"; an ID the database lacks is shown
// as it stands.
[[nodiscard]] std::vector<std::string> EffectLines(const TMiscItemDef& item, const TDatabase* db);
// The detail lines of a slot: a weapon's three lines, an armour's durability, a misc item's effects.
[[nodiscard]] std::vector<std::string> SlotDetailLines(const TInventorySlot& slot, const TDatabase* db);
// The definition's item sprite, -1 without a definition.
[[nodiscard]] int SlotSprite(const TInventorySlot& slot);
// Shows item sprite `sprite` of the game's display engine; hidden for -1 or a sprite the skin lacks.
void ShowItemSprite(TImage32* picture, const TDisplayForm& form, int sprite);

// The weapon or armour information window for the definition; nothing for other kinds.
void ShowWeaponSheet(TDisplayForm& form, const TWeapon* weapon);
void ShowArmorSheet(TDisplayForm& form, const TArmor* armor);
void ShowItemSheet(TDisplayForm& form, const TInventorySlot& slot);

// A read-only report list, whole rows selected, its last column (hidden) the slot number of each row.
class TItemRows : public QTreeWidget {
  Q_OBJECT
 public:
  TItemRows(const QStringList& captions, QWidget* parent);

  void AddRow(const QStringList& texts, int slot);
  // The slot of the selected row, -1 without one.
  [[nodiscard]] int SelectedSlot() const;
  [[nodiscard]] static int RowSlot(const QTreeWidgetItem* row);
  // The row of that slot, nil when none lists it.
  [[nodiscard]] QTreeWidgetItem* RowOfSlot(int slot) const;
  // Widens the columns, and the list itself, so that every caption and cell shows whole; the first column
  // takes what room is left.
  void FitColumns();

 private:
  int fSlotColumn = 0;
};

// An ammunition pack of the shops: the cartridges it holds, its base prices in the list shop and in the
// graphical shop, and the list shop's caption suffix; nil for a kind sold without packs.
struct TAmmoPack {
  int Cartridges;
  int32_t ListPrice, StripPrice;
  const char* Suffix;
};
[[nodiscard]] const TAmmoPack* AmmoPack(TAmmoType kind);
// A shop's base price of one unit of the slot: the weapon's or armour's price, the misc item's cost, the list
// shop's pack price of ammunition; 999 for anything else.
[[nodiscard]] int32_t ShopBasePrice(const TInventorySlot& slot);
// The shop's refusal of a stock slot sold out while the window was open.
inline constexpr const char* kSoldOut = "This item is sold out!";
// The outcome of a shop's sale to the player: the bought line in the log and the player's displays
// refreshed, or the refusal's message (and log line).
void ReportSale(TDisplayForm& form, TShop::TSale sale, const std::string& boughtLine);
// After the player's money or items changed in a window: the HUD and, when they are open, the inventory and
// character windows show the player again.
void RefreshPlayerDisplays(TDisplayForm& form);

// Fills a detail list from lines.
void ShowLines(class QListWidget* list, const std::vector<std::string>& lines);
