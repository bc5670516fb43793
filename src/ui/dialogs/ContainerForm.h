// The container window: items moved between a container side and the player's side, whole stacks or a few
// units, with the player's carrying capacity as the limit when asked.
#pragma once

#include <QWidget>
#include <array>

#include "world/Cells.h"
#include "world/citizens/Inventory.h"

class QAction;
class QLabel;
class QListWidget;
class QMenu;
class QPushButton;
class QTreeWidgetItem;
class TCitizen;
class TDisplayForm;
class TItemRows;

class TContainerForm : public QWidget {
  Q_OBJECT
 public:
  explicit TContainerForm(TDisplayForm* form);

  // Set by the caller before showing.
  PInventory cInv;            // the container side
  pCreature cNpc;             // the creature owning the container side, or nil
  PInventory pInv;            // the player side
  pCreature pNpc;             // receives money taken from the container side, or nil
  bool CheckPlayerWeight = false;
  // The container object shown, or nil; once it leaves the world its side reads as gone, and an empty loot
  // container leaves the world when the window closes.
  pActivator Container;

  static constexpr std::array<int, 4> kUnits{1, 2, 5, 10};

  QLabel* lbl_container = nullptr;
  QLabel* lbl_inventory = nullptr;
  TItemRows* list_container = nullptr;
  TItemRows* list_player = nullptr;
  QListWidget* lb_cinfo = nullptr;
  QListWidget* lb_pinfo = nullptr;
  QPushButton* bt_takeall = nullptr;
  QPushButton* bt_deposit = nullptr;
  QPushButton* bt_close = nullptr;
  QMenu* pm_container = nullptr;
  QMenu* pm_player = nullptr;
  std::array<QAction*, 4> Retrieve{};
  std::array<QAction*, 4> Deposit{};

  // Both sides listed again.
  void Refresh();
  void TakeStack(int slot);
  void DepositStack(int slot);
  void RetrieveUnits(int slot, int units);
  void DepositUnits(int slot, int units);
  void TakeAll();
  void DepositAll();

 protected:
  void showEvent(QShowEvent* event) override;
  // Hidden (Esc on the game window) or closed alike, an emptied loot container leaves the world.
  void hideEvent(QHideEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The sides, nil while there is no game or the side's owner has left the world.
  TInventory* ContainerSide() const;
  TInventory* PlayerSide() const;
  // The creature whose inventory the side is, to take its items out of use as they leave; nil for objects.
  TCitizen* OwnerOf(const TInventory* side) const;
  // The stack's weight is more than the player can still carry (only when the test is on).
  bool TooHeavy(int weight) const;
  // The container side gives n units of the slot (all of it when n is the stack); False, with a message
  // where the rules give one, when nothing moved.
  bool Take(int slot, int n, bool quiet);
  void Give(int slot, int n, bool quiet);
  void ListSide(TInventory* side, TItemRows* list, QLabel* count);
  void ShowDetails(QTreeWidgetItem* row, TInventory* side, QListWidget* details);
  void DropEmptyLoot();
  // Both sides shown again, and the player's displays: money and items may have moved.
  void Transferred();

  TDisplayForm* fForm;
};
