// The picture control: its own bitmap under a stack of bitmap layers, with mouse and key events.
#pragma once

#include <QRectF>
#include <QWidget>
#include <memory>
#include <vector>

#include "platform/Bitmap32.h"

// One layer of a picture control: a bitmap placed by a floating-point rectangle in control pixels (Right
// and Bottom exclusive, rounded to the nearest pixel), scaled into it nearest-neighbour.
struct TBitmapLayer {
  TBitmap32 Bitmap;
  QRectF Location;
  bool Visible = true;
};

// How the control's own bitmap fills the control: stretched over all of it, or the largest copy that keeps
// its aspect ratio, centred.
enum TScaleMode { smStretch, smOptimal };

class TImage32 : public QWidget {
  Q_OBJECT
 public:
  explicit TImage32(QWidget* parent = nullptr);

  // The control's own picture, drawn first by its DrawMode and MasterAlpha.
  TBitmap32 Bitmap;
  TScaleMode ScaleMode = smStretch;
  TColor32 Background = clBlack32;

  // Layers, bottom first; the control owns them. Adding returns the new top layer.
  TBitmapLayer& AddLayer();
  int LayerCount() const { return static_cast<int>(fLayers.size()); }
  TBitmapLayer& Layer(int index) { return *fLayers.at(static_cast<std::size_t>(index)); }
  void ClearLayers();
  // Frees one layer; the others keep their order.
  void RemoveLayer(const TBitmapLayer* layer);

  // Changes between BeginUpdate and the matching EndUpdate repaint once, at the end.
  void BeginUpdate() { ++fUpdateCount; }
  void EndUpdate();
  // Asks for a repaint once no update is open; call after changing a bitmap or a layer.
  void Changed();
  // Paints now, for long work that does not return to the event loop.
  void Repaint();

  // What the control shows, at its size: background, own bitmap, visible layers.
  TBitmap32 Composite() const;
  // The same for a part of the control, in control pixels: the composite's pixels inside it.
  TBitmap32 Composite(const QRect& part) const;
  // A control pixel in the pixels of a layer's bitmap.
  QPointF ControlToLayer(int index, QPointF point) const;

 signals:
  // Positions in control pixels.
  void MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
  void MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
  void MouseMove(Qt::KeyboardModifiers shift, int x, int y);
  void KeyDown(int key, Qt::KeyboardModifiers shift);
  void KeyUp(int key, Qt::KeyboardModifiers shift);

 protected:
  void showEvent(QShowEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;

 private:
  std::vector<std::unique_ptr<TBitmapLayer>> fLayers;
  int fUpdateCount = 0;
  bool fChangedInUpdate = false;
};

// The rounded pixel rectangle of a floating-point location.
QRect LocationRect(const QRectF& location);
