// The small windows of the game: the sleep duration prompt, the creature pop-up, the about box and the key
// reference.
#pragma once

#include <QDialog>
#include <QPoint>
#include <QSize>
#include <string>
#include <vector>

#include "world/Cells.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QToolButton;
class QVBoxLayout;
class TDisplayForm;
class TGaugeBar;
class TImage32;

// Asks how many turns to sleep; Ok tells whether "Apply" closed it.
class TDurationForm : public QDialog {
  Q_OBJECT
 public:
  explicit TDurationForm(QWidget* parent = nullptr);

  bool Ok = false;
  QSpinBox* SpinEdit1 = nullptr;  // turns, 1 .. 1000
  QPushButton* Button1 = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;
};

// Where the creature pop-up opens for a mouse position: beside the cursor while it fits on the screen,
// otherwise to its left or above it, the buttons then at the bottom.
struct TPopUpPlace {
  int Left = 0;
  int Top = 0;
  bool ButtonsAtBottom = false;
};
[[nodiscard]] TPopUpPlace PlacePopUp(QPoint mouse, QSize screen, QSize size);

// Who a creature is, how it stands toward the player, the hit chance and the aimed part's wounds, with
// "Attack" and "Steal". Shown modally by the game window on a right click on a creature.
class TActionPopUpForm : public QDialog {
  Q_OBJECT
 public:
  explicit TActionPopUpForm(TDisplayForm& display);

  pCreature SelectedNPC;

  QWidget* pan_menu = nullptr;
  QToolButton* bt_attack = nullptr;
  QPushButton* bt_steal = nullptr;
  QPushButton* bt_use = nullptr;  // "Talk To": hidden, never enabled
  QWidget* pan_info = nullptr;
  QLabel* lbl_name = nullptr;
  QLabel* lbl_faction = nullptr;
  QLabel* lbl_hostile = nullptr;
  TImage32* img_faction = nullptr;
  TImage32* img_npc = nullptr;
  QLabel* lbl_hitchance = nullptr;
  QLabel* lbl_health = nullptr;
  TGaugeBar* gTargetHealth = nullptr;
  QPlainTextEdit* memo_desc = nullptr;

  // Placed at the mouse and filled for SelectedNPC.
  void DisplayNPC();
  // Filled again where it stands while its creature lives and is in the player's sight; closed otherwise.
  void RefreshNPC();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  void Fill();
  void SetButtonsAtBottom(bool bottom);
  TDisplayForm& fDisplay;
  QVBoxLayout* fLayout = nullptr;
};

// The credits.
class TAboutForm : public QDialog {
  Q_OBJECT
 public:
  explicit TAboutForm(QWidget* parent = nullptr);

  QLabel* Banner = nullptr;
  QLabel* Disclaimer = nullptr;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
};

// The key reference text.
class TCtrlInfoForm : public QWidget {
  Q_OBJECT
 public:
  explicit TCtrlInfoForm(QWidget* parent = nullptr);

  QPlainTextEdit* Memo1 = nullptr;
};

// The lines of the key reference.
[[nodiscard]] const std::vector<std::string>& ControlsText();
