// The NPC inspector: the mind and state of one creature of the running world, refreshed on a timer.
#pragma once

#include <QWidget>
#include <cstdint>
#include <string>
#include <vector>

#include "content/Types.h"
#include "world/Cells.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TDisplayForm;
class TReportList;
class TSpinEdit;
class TTimer;
class TValueGrid;

using TMyList = std::vector<int32_t>;

class TSpyForm : public QWidget {
  Q_OBJECT
 public:
  explicit TSpyForm(TDisplayForm& DisplayForm);

  pWorld world = nullptr;
  pCreature npc;
  TMyList MyList;  // per combo entry, the creature's index in People

  QComboBox* cb_npc = nullptr;
  TSpinEdit* sp_id = nullptr;
  QPushButton* bt_selid = nullptr;
  QLineEdit* ed_byname = nullptr;
  QPushButton* bt_searchname = nullptr;
  QCheckBox* ck_is = nullptr;
  QCheckBox* CheckBox1 = nullptr;  // "Auto Refresh"
  QPushButton* Button1 = nullptr;  // "Reload List"
  QLabel* lbl_location = nullptr;
  QLabel* lbl_order = nullptr;
  QLabel* lbl_oldstate = nullptr;
  QLabel* lbl_cstate = nullptr;
  QLabel* lbl_faction = nullptr;
  QLabel* lbl_wanted = nullptr;
  QLabel* lbl_job = nullptr;
  QLabel* lbl_money = nullptr;
  QLabel* lbl_combat = nullptr;
  QLabel* lbl_home = nullptr;
  TValueGrid* val_needs = nullptr;  // read-only
  TReportList* lv_orders = nullptr;
  TReportList* lv_objassets = nullptr;
  TReportList* lv_zoneasset = nullptr;
  QPushButton* Button2 = nullptr;  // "Inventory"
  QPushButton* Button3 = nullptr;  // "Character"
  QPushButton* Button4 = nullptr;  // "Body"
  QPushButton* Button5 = nullptr;  // "Teleport To"
  TTimer* TimerRefresh = nullptr;

  // Fills the whole display from the creature; nothing for a reference that holds none.
  void NPCToDisplay(const pCreature& sel);
  void LoadNpcList();
  // Watches the creature and shows it (the game window's F9).
  void Inspect(const pCreature& creature);

  void cb_npcChange();
  void bt_selidClick();
  void bt_searchnameClick();
  void ck_isClick();
  void CheckBox1Click();
  void Button2Click();
  void Button3Click();
  void Button4Click();
  void Button5Click();
  void TimerRefreshTimer();

  [[nodiscard]] static std::string PosToString(TPos pos);
  [[nodiscard]] static std::string MapToString(pMap map);
  [[nodiscard]] static std::string ObjToString(const pActivator& obj);

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  // The attached world while it is still the running game's; nil otherwise.
  TWorld* World() const;
  // The watched creature while it is a creature of the attached world.
  TCitizen* Watched() const;
  void StopRefresh();
  void GameClosing();

  TDisplayForm& fDisplay;
};
