// The paint box: a control with a 32-bit buffer of its own size, shown opaque, with mouse events.
#pragma once

#include <QWidget>

#include "platform/Bitmap32.h"

class TPaintBox32 : public QWidget {
  Q_OBJECT
 public:
  explicit TPaintBox32(QWidget* parent = nullptr);

  // What the control shows; its alpha channel is not shown, so pixel values written without one (0x00RRGGBB)
  // still show their colour.
  TBitmap32 Buffer;

  // Gives the buffer the control's size; a new size comes out fully transparent, the same size keeps it.
  void SyncBuffer();
  // Asks for a repaint of the buffer.
  void Changed() { update(); }

 signals:
  // Positions in control pixels; `buttons` are the buttons held.
  void MouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers shift, int x, int y);
  void MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
};
