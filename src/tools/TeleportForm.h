// The debug teleport: puts the player on any sector map of the city at any tile, at once.
#pragma once

#include <QWidget>

class QPushButton;
class QSpinBox;
class TDisplayForm;

class TTeleportForm : public QWidget {
  Q_OBJECT
 public:
  explicit TTeleportForm(TDisplayForm& DisplayForm);

  QSpinBox* SpinEdit1 = nullptr;  // sector column
  QSpinBox* SpinEdit2 = nullptr;  // sector row
  QPushButton* Button1 = nullptr;
  QSpinBox* sp_x = nullptr;
  QSpinBox* sp_y = nullptr;

  // Moves the player and rebuilds the view; a sector outside the city or a tile outside its map is refused
  // with a message and nothing moves.
  void Button1Click();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  TDisplayForm& fDisplay;
};
