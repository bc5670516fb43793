/*
 * Draws the button pictures and the column background with QPainter instead of loading them.
 * HudPicture clears a square black image, lets one of the drawing functions paint on it and
 * returns it as a TBitmap32; ButtonColumnPicture does the same for the panel behind the buttons.
 * The drawing functions share no state but the painter, and each sets its own pen and brush. Their
 * coordinates are written for the 32 pixel square, so another kSize would not scale them.
 */
#include "ui/game/HudPictures.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>

namespace {

constexpr int kSize = 32;

QPen Pen(QColor colour, double width) {
  QPen pen(colour, width);
  pen.setCapStyle(Qt::RoundCap);
  pen.setJoinStyle(Qt::RoundJoin);
  return pen;
}

void DrawAttack(QPainter& p) {
  // Cross hairs: a ring with four ticks and a centre dot.
  p.setPen(Pen(QColor(230, 60, 40), 2.5));
  p.setBrush(Qt::NoBrush);
  p.drawEllipse(QPointF(16, 16), 10, 10);
  for (const QLineF& tick : {QLineF(16, 2, 16, 9), QLineF(16, 23, 16, 30), QLineF(2, 16, 9, 16), QLineF(23, 16, 30, 16)})
    p.drawLine(tick);
  p.setBrush(QColor(230, 60, 40));
  p.drawEllipse(QPointF(16, 16), 2, 2);
}

void DrawReload(QPainter& p) {
  // A magazine with a round arrow around it.
  p.setPen(Pen(QColor(240, 200, 60), 2.5));
  p.setBrush(Qt::NoBrush);
  // QPainter counts angles in sixteenths of a degree, counter-clockwise from three o'clock. The
  // arc starts at 60 degrees and ends at 340, and the arrow head drawn next sits at its start.
  p.drawArc(QRectF(5, 5, 22, 22), 60 * 16, 280 * 16);
  QPainterPath head;
  head.moveTo(22, 3);
  head.lineTo(27, 9);
  head.lineTo(19, 10);
  head.closeSubpath();
  p.setBrush(QColor(240, 200, 60));
  p.drawPath(head);
  p.setPen(Pen(QColor(200, 200, 200), 1.5));
  p.setBrush(QColor(120, 120, 120));
  p.drawRect(QRectF(13, 11, 6, 11));
}

void DrawInventory(QPainter& p) {
  // A backpack: body, flap, strap loop and a pocket.
  const QColor leather(200, 140, 70);
  p.setPen(Pen(leather.lighter(130), 2));
  p.setBrush(Qt::NoBrush);
  p.drawArc(QRectF(11, 2, 10, 9), 0, 180 * 16);
  p.setBrush(leather);
  p.drawRoundedRect(QRectF(6, 7, 20, 22), 5, 5);
  p.setBrush(leather.darker(130));
  // Painted after the body, so the darker flap covers its top.
  p.drawRoundedRect(QRectF(6, 7, 20, 9), 4, 4);
  p.drawRect(QRectF(11, 19, 10, 7));
}

void DrawMap(QPainter& p) {
  // A folded map in three panels with a route on it.
  const QPolygonF sheet({QPointF(3, 8), QPointF(11, 4), QPointF(21, 8), QPointF(29, 4), QPointF(29, 24),
                         QPointF(21, 28), QPointF(11, 24), QPointF(3, 28)});
  p.setPen(Pen(QColor(230, 230, 210), 1.5));
  p.setBrush(QColor(110, 170, 110));
  p.drawPolygon(sheet);
  p.drawLine(QLineF(11, 4, 11, 24));
  p.drawLine(QLineF(21, 8, 21, 28));
  p.setPen(Pen(QColor(220, 40, 40), 2));
  p.drawLine(QLineF(6, 22, 14, 14));
  p.drawLine(QLineF(14, 14, 24, 18));
  p.drawLine(QLineF(24, 18, 26, 10));
}

void DrawCharacter(QPainter& p) {
  // A head and shoulders.
  p.setPen(Pen(QColor(200, 220, 255), 1.5));
  p.setBrush(QColor(90, 140, 220));
  p.drawEllipse(QPointF(16, 10), 6, 6.5);
  QPainterPath body;
  body.moveTo(4, 30);
  // The two curves mirror each other about x = 16: 4 pairs with 28 and 10 with 22.
  body.cubicTo(4, 19, 10, 17.5, 16, 17.5);
  body.cubicTo(22, 17.5, 28, 19, 28, 30);
  body.closeSubpath();
  p.drawPath(body);
}

}  // namespace

TBitmap32 HudPicture(THudPicture picture) {
  QImage image(kSize, kSize, QImage::Format_ARGB32);
  image.fill(QColor(0, 0, 0));
  {
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    switch (picture) {
      case THudPicture::Attack: DrawAttack(p); break;
      case THudPicture::Reload: DrawReload(p); break;
      case THudPicture::Inventory: DrawInventory(p); break;
      case THudPicture::Map: DrawMap(p); break;
      case THudPicture::Character: DrawCharacter(p); break;
    }
  }
  TBitmap32 bitmap;
  bitmap.Assign(image);
  return bitmap;
}

TBitmap32 ButtonColumnPicture(int width, int height, int buttons) {
  QImage image(width, height, QImage::Format_ARGB32);
  image.fill(QColor(18, 18, 22));
  {
    QPainter p(&image);
    p.setPen(QColor(70, 70, 80));
    p.drawLine(width - 1, 0, width - 1, height - 1);
    for (int k = 0; k < buttons; ++k) {
      // One pixel larger than the button on each side. For k = 2 the recess starts at y = 3 + 72 =
      // 75 and its button at 76.
      const QRect recess(3, 3 + k * 36, 34, 34);
      p.fillRect(recess, QColor(6, 6, 8));
      p.setPen(QColor(55, 55, 65));
      p.drawLine(recess.bottomLeft(), recess.bottomRight());
      p.drawLine(recess.topRight(), recess.bottomRight());
    }
  }
  TBitmap32 bitmap;
  bitmap.Assign(image);
  return bitmap;
}
