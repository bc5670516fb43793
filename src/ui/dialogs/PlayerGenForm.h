// Character generation: a playable class, or statistics and skills bought from fixed budgets.
#pragma once

#include <QDialog>
#include <cstdint>
#include <vector>

#include "platform/WindowDrag.h"
#include "world/Cells.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;
class TWorld;

class TPlayerGenForm : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kStatBudget = 55;
  static constexpr int kSkillBudget = 500;

  explicit TPlayerGenForm(QWidget* parent = nullptr);

  // The game's world and the player's creature, set by the game window before showing.
  TWorld* World = nullptr;
  pCreature Player;
  // Indices into the database's NPC types of the playable ones; entry k is class k + 1 of cb_class.
  std::vector<int32_t> PlClassList;

  QLabel* Banner = nullptr;
  QLineEdit* ed_name = nullptr;
  QPushButton* bt_rndname = nullptr;
  QComboBox* cb_gender = nullptr;
  QComboBox* cb_class = nullptr;
  QLabel* lbl_stat = nullptr;
  QLabel* lbl_skills = nullptr;
  QTableWidget* val_stats = nullptr;
  QTableWidget* val_skills = nullptr;
  QPlainTextEdit* memo_info = nullptr;
  QPushButton* bt_create = nullptr;

  // A random first name of the chosen gender, then a last name.
  void RandomName();
  // The class list's selection into the grids.
  void ClassChanged();
  // Clamps the cells, shows the points left, enables "Create Character" when both budgets are spent, and
  // refills the class list with "Custom ..." selected.
  void Validate();
  // Writes the character into the player and closes.
  void CreateCharacter();

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void SetGridsEnabled(bool enabled);
  bool fValidating = false;
  TWindowDrag fDrag;
};
