// The character sheet and journal: statistics, skills, effects, faction relations and achievements of a creature.
#pragma once

#include <QWidget>

#include "world/Cells.h"

class QLabel;
class QPlainTextEdit;
class QTabWidget;
class QTableWidget;
class TDisplayForm;

class TCharaForm : public QWidget {
  Q_OBJECT
 public:
  explicit TCharaForm(TDisplayForm& DisplayForm);

  QLabel* lbl_name = nullptr;
  QPlainTextEdit* Memo1 = nullptr;
  QTabWidget* Pages = nullptr;
  QTableWidget* val_stats = nullptr;
  QTableWidget* val_skill = nullptr;
  QTableWidget* val_effect = nullptr;
  QLabel* lbl_fact = nullptr;
  QTableWidget* val_faction = nullptr;
  QTableWidget* val_status = nullptr;

  // Fills every page from the creature; nothing while no game runs or for a creature gone.
  void PeopleToWindow(const pCreature& Selected);

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  TDisplayForm& fDisplay;
};
