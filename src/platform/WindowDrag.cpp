// Dragging a borderless window by one of its pictures.
#include "platform/WindowDrag.h"

#include <QMouseEvent>
#include <QWidget>

// Remembers where in the window the press fell, so that each later move keeps that point of the
// window under the pointer.
void TWindowDrag::Handle(QWidget* window, const QEvent* event) {
  const QEvent::Type type = event->type();
  if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease) return;
  const auto* mouse = static_cast<const QMouseEvent*>(event);
  if (type == QEvent::MouseButtonPress && mouse->button() == Qt::LeftButton) {
    fDragging = true;
    // A press at (500, 300) on a window at (450, 280) stores (50, 20).
    fStart = mouse->globalPosition().toPoint() - window->frameGeometry().topLeft();
  } else if (type == QEvent::MouseMove && fDragging) {
    window->move(mouse->globalPosition().toPoint() - fStart);
  } else if (type == QEvent::MouseButtonRelease) {
    fDragging = false;
  }
}
