// The inventory window: the player's items and worn equipment, with use, reload, equip, drop, the item
// sheets and the action bar.
#pragma once

#include <QWidget>
#include <array>
#include <string>

class QAction;
class QLabel;
class QListWidget;
class QMenu;
class QTreeWidgetItem;
class TCitizen;
class TDisplayForm;
class TImage32;
class TItemRows;

class TInventoryForm : public QWidget {
  Q_OBJECT
 public:
  explicit TInventoryForm(TDisplayForm* form);

  // The name of the armour picture whose menu was opened last.
  std::string WhoCalledMe;

  TImage32* im_head = nullptr;
  TImage32* im_arms = nullptr;
  TImage32* im_body = nullptr;
  TImage32* im_legs = nullptr;
  QLabel* lbl_weapon = nullptr;
  TImage32* im_current = nullptr;
  QLabel* lbl_range = nullptr;
  QLabel* lbl_dt = nullptr;
  TItemRows* list_item = nullptr;
  QListWidget* lb_prop = nullptr;
  TImage32* Image321 = nullptr;

  QMenu* pm_item = nullptr;
  QAction* UseItem1 = nullptr;
  QAction* Reload1 = nullptr;
  QAction* EquipItem1 = nullptr;
  QAction* WeaponInfo1 = nullptr;
  QAction* CopytoActionBar1 = nullptr;
  std::array<QAction*, 5> Slot{};
  QAction* DropItem1 = nullptr;
  QMenu* pm_armor = nullptr;
  QAction* Remove1 = nullptr;

  // The lists, weapon and armour from the player; nothing without a game.
  void Refresh();
  // The context menu's entries for the selected row, then the menu at the screen position.
  void OpenItemMenu(const QPoint& globalPos);

  void UseItemClick();
  void ReloadClick();
  void EquipItemClick();
  void WeaponInfoClick();
  void CopyToActionBarClick(int index);
  void DropItemClick();
  void RemoveClick();

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  TCitizen* PlayerInGame() const;
  void RowClicked(QTreeWidgetItem* row);
  void RowDoubleClicked(QTreeWidgetItem* row);
  void Equip(int slot);
  void Use(int slot);
  void ShowArmorMenu(TImage32* picture, const QPoint& pos);

  TDisplayForm* fForm;
};
