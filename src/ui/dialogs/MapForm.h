// The city map: every sector by ring, owner and headquarters, the streets between sectors, the player's sector.
#pragma once

#include <QWidget>

#include "world/Cells.h"

class QGroupBox;
class QPlainTextEdit;
class TDisplayForm;
class TImage32;
class TTimer;

class TMapForm : public QWidget {
  Q_OBJECT
 public:
  explicit TMapForm(TDisplayForm& DisplayForm);

  // The drawing surface keeps what was drawn in its own bitmap, so a repaint never erases the map.
  TImage32* out_map = nullptr;
  QGroupBox* Legends = nullptr;
  QPlainTextEdit* Memo1 = nullptr;
  TImage32* img_logo = nullptr;
  TTimer* Timer1 = nullptr;

  // Draws the whole city into the surface's bitmap; False, drawing nothing, while no game runs.
  [[nodiscard]] bool DrawMap();
  void Timer1Timer();
  void out_mapMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
  void out_mapMouseMove(Qt::KeyboardModifiers shift, int x, int y);

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  // Fills Memo1 and the logo for the sector under the surface pixel; False outside the grid. `hasOwner` and
  // `hasHQ` tell the sector found.
  bool ShowSectorInfo(int x, int y, bool& hasOwner, bool& hasHQ);
  [[nodiscard]] bool CellSize(int& cellW, int& cellH) const;

  TDisplayForm& fDisplay;
};
