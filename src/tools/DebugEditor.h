// The debug editor: a developer sandbox on the viewed map of the running game, drawn tile by tile through the
// grid tool, with timed tests of path finding, following, idle moves and sight on two test creatures.
#pragma once

#include <QWidget>
#include <memory>
#include <string>

#include "tools/GraphTool.h"
#include "world/Cells.h"

class QCheckBox;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QSlider;
class QSpinBox;
class QStatusBar;
class TDisplayForm;
class TPaintBox32;

class TMainForm : public QWidget {
  Q_OBJECT
 public:
  explicit TMainForm(TDisplayForm& DisplayForm);
  ~TMainForm() override;

  // The redraw request the window posts itself (the user message base 1024 + 111).
  static constexpr int kRedrawMessage = 1024 + 111;

  pWorld WorldMap = nullptr;
  pCreature NPC;   // the player
  pCreature NPC2;  // built at each show
  std::unique_ptr<TJbGraphTool> Display;  // nil while the window is closed
  PJbGraphItem GfxNPC = nullptr, GfxNPC2 = nullptr, GfxDest = nullptr;
  TJbIDList itemlist;

  TPaintBox32* viewer = nullptr;
  QPushButton *bt_stepto = nullptr, *bt_idle = nullptr, *bt_follow = nullptr, *bt_showfov = nullptr,
              *bt_zones = nullptr, *bt_clearmap = nullptr, *bt_maze = nullptr, *bt_suburbs = nullptr,
              *bt_roadnetwork = nullptr, *bt_initsmoke = nullptr, *bt_smoketurn = nullptr;
  QSpinBox* uddensity = nullptr;  // its text field is ed_density
  QListWidget* lb_npc = nullptr;
  QCheckBox* cbFoV = nullptr;
  QSlider* tbViewDist = nullptr;
  QPushButton* bt_npc = nullptr;
  QPlainTextEdit* debug = nullptr;
  QStatusBar* StatusBar1 = nullptr;

  // Rebuilds every item from the current map, then draws.
  void DrawMap();
  void RedrawMap() { DrawMap(); }
  // Draws the items as they stand.
  void Draw();
  void StepToClick();
  void IdleClick();
  void FollowClick();
  void ShowFoVClick();
  void ZonesClick();
  void ClearMapClick();
  void MazeClick();
  void SuburbsClick();
  void RoadNetworkClick();
  void InitSmokeClick();
  void SmokeTurnClick();
  void bt_npcClick();
  void cbFoVClick();
  void tbViewDistChange();
  void viewerMouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers shift, int x, int y);
  void WMRedraw();

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool event(QEvent* event) override;

 private:
  // The running game's world while it is the one this window was shown on; nil otherwise.
  TWorld* World() const;
  void LogLine(const std::string& line);
  void RefreshNpcList();
  void PostRedraw();
  // Every object and zone of the current map removed from the world, ignoring failures.
  void ReleaseMapContent();
  void MoveMarker(PJbGraphItem marker, const pCreature& creature) const;
  // After a move of the first creature: its field of view when "View FoV" is ticked, else the items.
  void FoVOrDraw();
  void GameClosing();

  TDisplayForm& fDisplay;
};
