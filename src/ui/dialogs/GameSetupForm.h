// The new-game dialog: city size, game mode, gangs, respawning, seed and skin, filling a game setup.
#pragma once

#include <QDialog>
#include <functional>

#include "world/GameSetup.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;

class TGameSetupForm : public QDialog {
  Q_OBJECT
 public:
  explicit TGameSetupForm(QWidget* parent = nullptr);

  // Written by "Start" only; "Cancel" leaves it as it was.
  TGameSetup GameSetup;
  // The game window's debug-messages check, read by "Start"; unchecked when unset.
  std::function<bool()> DebugMessagesChecked;

  QSpinBox* ed_wx = nullptr;
  QSpinBox* ed_wy = nullptr;
  QSpinBox* ed_bx = nullptr;
  QSpinBox* ed_by = nullptr;
  QCheckBox* ck_factions = nullptr;
  QSpinBox* sp_factioncount = nullptr;
  QLabel* lbl_gangs = nullptr;
  QCheckBox* ck_gangs = nullptr;
  QCheckBox* ck_respawn = nullptr;
  QSpinBox* ed_seed = nullptr;
  QPushButton* Button3 = nullptr;
  QComboBox* cb_skin = nullptr;
  QComboBox* ComboBox1 = nullptr;
  QPlainTextEdit* Memo1 = nullptr;
  QPushButton* Button1 = nullptr;
  QPushButton* Button2 = nullptr;
  QPlainTextEdit* memo_help = nullptr;

  // The mode's three description lines into Memo1.
  void ModeChanged();
  // The gang count follows "Spawn": unchecked, no gangs and generic criminals optional; checked, a count of
  // 0 becomes 5 and generic criminals are always on.
  void SpawnClicked();
  // A new seed from 0 to 999998, the generator seeded from the clock first.
  void RandomSeed();
  // Reads the controls into GameSetup and closes with OK.
  void Start();

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The skin list: "Default", then every other entry of gfx/, CurrentSkin selected when listed.
  void FillSkins();
  void ShowHelp(QObject* control);
};
