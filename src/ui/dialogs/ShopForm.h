// The list shop: a general shop's stock sold to the player, or in pawn mode the player's items bought.
#pragma once

#include <QWidget>
#include <vector>

#include "world/Cells.h"
#include "world/citizens/Inventory.h"

class QLabel;
class QListWidget;
class QPushButton;
class QSpinBox;
class QTreeWidgetItem;
class TCitizen;
class TDisplayForm;
class TImage32;
class TItemRows;
class TShop;
struct TArmor;
struct TWeapon;

class TShopForm : public QWidget {
  Q_OBJECT
 public:
  explicit TShopForm(TDisplayForm* form);

  // Set by the game window before showing. A shop that has left the world reads as gone.
  pActivator Shop;
  PInventory Inventory;
  bool PawnMode = false;
  // The definitions the details button shows.
  const TWeapon* weapon = nullptr;
  const TArmor* armor = nullptr;

  QLabel* lbl_money = nullptr;
  QSpinBox* sp_quant = nullptr;
  QLabel* lbl_cost = nullptr;
  QPushButton* bt_buy = nullptr;
  TItemRows* list_item = nullptr;
  QLabel* lbl_selected = nullptr;
  TImage32* Image1 = nullptr;
  QPushButton* bt_WeaponInfo = nullptr;
  QListWidget* lb_prop = nullptr;

  // The rows from the shop's stock, or the player's items in pawn mode; nothing without a game.
  void FillList();
  void BuyClick();
  void WeaponInfoClick();

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  TCitizen* PlayerInGame() const;
  TShop* ShopInWorld() const;
  // The inventory the rows come from: the player's in pawn mode, else the shop's stock.
  TInventory* Listed() const;
  // The price of one unit of the slot's row, by mode.
  int32_t RowPrice(const TInventorySlot& slot) const;
  const TInventorySlot* SelectedSlot() const;
  void RowSelected();
  void RowClicked(QTreeWidgetItem* row);
  void ShowCost();
  void NothingSelected();
  void Buy(TCitizen& player, TShop& shop, int slot);
  void Sell(TCitizen& player, TShop& shop, int slot);

  TDisplayForm* fForm;
  // The listed inventory as the rows show it, to tell a slot that changed since.
  std::vector<TInventorySlot> fListed;
};
