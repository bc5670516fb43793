// Dragging a borderless window by one of its pictures.
#pragma once

#include <QPoint>

class QEvent;
class QWidget;

// Moves a window while the left button drags on a control of it: a press starts, moves follow, a release ends.
class TWindowDrag {
 public:
  // Takes an event of the watched control; other events than mouse presses, moves and releases pass by.
  void Handle(QWidget* window, const QEvent* event);

 private:
  bool fDragging = false;
  QPoint fStart;
};
