// The paint box.
#include "platform/PaintBox32.h"

#include <QMouseEvent>
#include <QPainter>

// Shows a bitmap that others draw into and that follows the control's size through resizeEvent.
// Drawing into it does not repaint; Changed must be called afterwards.
TPaintBox32::TPaintBox32(QWidget* parent) : QWidget(parent) {
  setMouseTracking(true);
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void TPaintBox32::SyncBuffer() { Buffer.SetSize(width(), height()); }

void TPaintBox32::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  // Covers whatever the buffer does not, since Qt erases nothing under WA_OpaquePaintEvent.
  painter.fillRect(rect(), Qt::black);
  if (Buffer.Empty()) return;
  // The image built from these bits borrows them without a copy, so the buffer must stay as it is
  // until drawImage returns.
  const QImage& argb = Buffer.Image();
  // The same pixels read as RGB32, which takes every alpha byte as opaque.
  const QImage opaque(argb.constBits(), argb.width(), argb.height(), argb.bytesPerLine(), QImage::Format_RGB32);
  painter.drawImage(0, 0, opaque);
}

void TPaintBox32::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  SyncBuffer();
}

void TPaintBox32::mouseMoveEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  emit MouseMove(event->buttons(), event->modifiers(), at.x(), at.y());
}

void TPaintBox32::mousePressEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  emit MouseDown(event->button(), event->modifiers(), at.x(), at.y());
}
