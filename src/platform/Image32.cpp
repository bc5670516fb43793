// The picture control: composition and event forwarding.
#include "platform/Image32.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <cmath>

// Composes the control's picture in memory and hands it to Qt. paintEvent asks Composite for each
// area to be painted; Composite starts from Background, then lays on the control's own Bitmap and
// the visible layers in stack order, each placed on whole pixels by LocationRect. Changed and
// EndUpdate share a counter and a flag that hold repaints back while an update is open, whereas
// Repaint bypasses them. The mouse and key handlers pass Qt's events on as signals.
QRect LocationRect(const QRectF& location) {
  const int left = static_cast<int>(std::lround(location.left()));
  const int top = static_cast<int>(std::lround(location.top()));
  const int right = static_cast<int>(std::lround(location.right()));
  const int bottom = static_cast<int>(std::lround(location.bottom()));
  // QRect's corner constructor includes both corners, hence the - 1. The edges are rounded, not
  // the size: left 0.4 and right 10.7 become 0 and 11, which covers pixels 0 to 10.
  return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

TImage32::TImage32(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  setMouseTracking(true);
  setFocusPolicy(Qt::StrongFocus);
}

TBitmapLayer& TImage32::AddLayer() {
  fLayers.push_back(std::make_unique<TBitmapLayer>());
  return *fLayers.back();
}

void TImage32::ClearLayers() {
  fLayers.clear();
  Changed();
}

void TImage32::EndUpdate() {
  // A surplus EndUpdate leaves the count at 0 instead of unbalancing later pairs.
  if (fUpdateCount > 0) --fUpdateCount;
  if (fUpdateCount == 0 && fChangedInUpdate) {
    fChangedInUpdate = false;
    update();
  }
}

void TImage32::Changed() {
  if (fUpdateCount > 0) {
    fChangedInUpdate = true;
    return;
  }
  update();
}

void TImage32::Repaint() { repaint(); }

void TImage32::RemoveLayer(const TBitmapLayer* layer) {
  // Matches by address, so a pointer that is not in the stack removes nothing.
  std::erase_if(fLayers, [layer](const auto& held) { return held.get() == layer; });
  Changed();
}

TBitmap32 TImage32::Composite() const { return Composite(rect()); }

TBitmap32 TImage32::Composite(const QRect& part) const {
  TBitmap32 out(part.width(), part.height());
  out.Clear(Background);
  // Places are worked out in control pixels and then moved by this: for a part starting at (100,
  // 50), control pixel (100, 50) lands on (0, 0) of the result.
  const QPoint shift = -part.topLeft();
  if (!Bitmap.Empty()) {
    QRect place(0, 0, width(), height());
    if (ScaleMode == smOptimal) {
      // The smaller ratio lets both sides fit: a 320 x 200 bitmap in an 800 x 600 control takes
      // min(2.5, 3) = 2.5, so 800 x 500 at (0, 50).
      const double scale = std::min(static_cast<double>(width()) / Bitmap.Width(),
                                    static_cast<double>(height()) / Bitmap.Height());
      const int w = static_cast<int>(Bitmap.Width() * scale);
      const int h = static_cast<int>(Bitmap.Height() * scale);
      place = QRect((width() - w) / 2, (height() - h) / 2, w, h);
    }
    Bitmap.StretchTo(out, place.translated(shift));
  }
  for (const auto& layer : fLayers)
    if (layer->Visible && !layer->Bitmap.Empty())
      layer->Bitmap.StretchTo(out, LocationRect(layer->Location).translated(shift));
  return out;
}

QPointF TImage32::ControlToLayer(int index, QPointF point) const {
  const TBitmapLayer& layer = *fLayers.at(static_cast<std::size_t>(index));
  const QRectF& at = layer.Location;
  // Avoids a division by zero; a layer without area gives (0, 0).
  if (at.width() <= 0 || at.height() <= 0) return {};
  return QPointF((point.x() - at.left()) * layer.Bitmap.Width() / at.width(),
                 (point.y() - at.top()) * layer.Bitmap.Height() / at.height());
}

void TImage32::showEvent(QShowEvent* event) {
  // Only a control with an opaque background covers all of itself; a see-through one lets its parent paint
  // first, or its clear pixels would show whatever the window's buffer last held there.
  setAttribute(Qt::WA_OpaquePaintEvent, qAlpha(Background) == 255);
  QWidget::showEvent(event);
}

// Only the parts asked for are composed: the labels and small controls over this one ask for their own areas.
// A picture drawn opaque copies its clear pixels too: the background shows through them.
void TImage32::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  const bool opaque = qAlpha(Background) == 255;
  for (const QRect& asked : event->region()) {
    const QRect part = asked.intersected(rect());
    if (part.isEmpty()) continue;
    if (opaque) painter.fillRect(part, QColor::fromRgba(Background));
    painter.drawImage(part.topLeft(), Composite(part).Image());
  }
}

void TImage32::mousePressEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  emit MouseDown(event->button(), event->modifiers(), at.x(), at.y());
}

void TImage32::mouseReleaseEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  emit MouseUp(event->button(), event->modifiers(), at.x(), at.y());
}

void TImage32::mouseMoveEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  emit MouseMove(event->modifiers(), at.x(), at.y());
}

void TImage32::keyPressEvent(QKeyEvent* event) { emit KeyDown(event->key(), event->modifiers()); }

void TImage32::keyReleaseEvent(QKeyEvent* event) {
  // A held key also repeats its release events; skipping those leaves one KeyUp, when the key is
  // let go.
  if (!event->isAutoRepeat()) emit KeyUp(event->key(), event->modifiers());
}
