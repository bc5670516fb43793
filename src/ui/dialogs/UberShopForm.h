// The graphical shop of weapon and misc shops: a strip of eight pictures over the stock, the selected
// entry's detail frame with its price, and buying one unit, five misc items or an ammunition pack.
#pragma once

#include <QWidget>
#include <array>
#include <cstdint>
#include <filesystem>
#include <vector>

#include "platform/WindowDrag.h"
#include "world/Cells.h"
#include "world/citizens/Inventory.h"

class QLabel;
class QPushButton;
class TCitizen;
class TDisplayForm;
class TImage32;
class TShop;
struct TDatabase;

class TUberShopForm : public QWidget {
  Q_OBJECT
 public:
  explicit TUberShopForm(TDisplayForm* form);

  // One entry of the strip: the definition, its slot in the shop's stock and its kind.
  struct TShopEntry {
    const void* Data;
    int Slot;
    TItemType Category;
  };

  // Set by the game window before showing. A shop that has left the world reads as gone.
  pActivator Shop;
  PInventory Inventory;

  std::vector<TShopEntry> lst;  // built on show
  int32_t CurPos = 0;
  int32_t CurSel = 0;
  const TDatabase* DB = nullptr;
  std::filesystem::path pgfx;
  QWidget* frame = nullptr;  // the detail frame shown, nil without one
  QLabel* lbl_price = nullptr;  // the frame's price

  TImage32* Image3211 = nullptr;
  TImage32* im_up = nullptr;
  TImage32* im_down = nullptr;
  std::array<TImage32*, 8> im{};
  QWidget* pn_main = nullptr;
  QLabel* lbl_ammocnt = nullptr;
  QLabel* lbl_money = nullptr;
  QPushButton* bt_ammo = nullptr;
  QPushButton* bt_buy = nullptr;
  QPushButton* bt_exit = nullptr;

  void RefreshStrip();
  void DisplaySelection();
  void PictureClick(int k);
  void DownClick();
  void UpClick();
  void BuyClick();
  void AmmoClick();

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  TCitizen* PlayerInGame() const;
  TShop* ShopInWorld() const;
  const TShopEntry* Selected() const;
  int32_t BuyingPrice(int32_t base) const;
  void ShowArrow(TImage32* arrow, const char* file, bool enabled);
  // Buys `units` of the selected stock slot: the weight and money tests, then the sale.
  void BuyUnits(int units, bool fiveOf);
  void BuyPack();

  TDisplayForm* fForm;
  std::array<int, 8> fTags{};
  TWindowDrag fDrag;
};
