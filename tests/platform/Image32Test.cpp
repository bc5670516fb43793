// The picture control: what it shows from its bitmap and layers, and its events in control pixels.
#include "platform/Image32.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

#include "support/QtTestApp.h"

TEST(Image32, ShowsBackgroundOwnBitmapAndVisibleLayersInOrder) {
  TestApp();
  TImage32 control;
  control.resize(8, 4);
  control.Background = 0xFF000010;
  control.Bitmap.SetSize(2, 1);
  control.Bitmap.SetPixel(0, 0, 0xFF0000AA);
  control.Bitmap.SetPixel(1, 0, 0x00000000);  // see-through, but the own bitmap is copied
  // Layers are painted in the order they were added, so this opaque one lies under the transparent
  // one that follows.
  TBitmapLayer& low = control.AddLayer();
  low.Bitmap.SetSize(1, 1);
  low.Bitmap.SetPixel(0, 0, 0xFF00BB00);
  low.Location = QRectF(6, 0, 8, 2);  // hangs over the right edge: 2 x 2 pixels
  TBitmapLayer& high = control.AddLayer();
  high.Bitmap.SetSize(1, 1);
  high.Bitmap.SetPixel(0, 0, 0x00FFFFFF);
  high.Bitmap.DrawMode = dmBlend;  // transparent: the layer below shows
  high.Location = QRectF(6, 0, 8, 2);
  TBitmapLayer& hidden = control.AddLayer();
  hidden.Bitmap.SetSize(1, 1);
  hidden.Bitmap.Clear(0xFFFFFFFF);
  hidden.Location = QRectF(0, 0, 8, 4);
  hidden.Visible = false;

  // With no ScaleMode set, the 2 x 1 bitmap covers the whole 8 x 4 control, each of its pixels
  // filling a 4 x 4 block: columns 0 to 3 are blue, columns 4 to 7 see-through.
  const TBitmap32 shown = control.Composite();
  EXPECT_EQ(shown.Pixel(0, 0), 0xFF0000AAu);
  EXPECT_EQ(shown.Pixel(3, 3), 0xFF0000AAu);
  // Zero, not 0xFF000010: the own bitmap replaces the background even where its alpha is 0.
  EXPECT_EQ(shown.Pixel(4, 0), 0x00000000u);
  EXPECT_EQ(shown.Pixel(6, 0), 0xFF00BB00u);
  EXPECT_EQ(shown.Pixel(7, 1), 0xFF00BB00u);
  // The layers end above row 2, so the own bitmap's zero shows again; it would be white if the
  // hidden layer were painted.
  EXPECT_EQ(shown.Pixel(7, 2), 0x00000000u);
}

// A part of the control, as a repaint of a small control over it asks for, shows exactly the pixels the
// whole composite has there: scaled and blended layers, one hanging over the edges, one over a negative place.
TEST(Image32, PartShowsTheWholeCompositesPixels) {
  TestApp();
  TImage32 control;
  control.resize(13, 9);
  control.Background = 0xFF000010;
  control.Bitmap.SetSize(3, 2);
  // The six pixels get six different colours (1, 8, 41, 48, 81 and 88 in the low byte), so a
  // sample taken from the wrong source pixel shows up.
  for (int x = 0; x < 3; ++x)
    for (int y = 0; y < 2; ++y) control.Bitmap.SetPixel(x, y, 0xFF000000 | static_cast<uint32_t>(x * 40 + y * 7 + 1));
  // The first place begins left of and above the control, the second runs past its right and
  // bottom edges, and the third lies inside the first, so the blending order counts too.
  const QRectF places[] = {QRectF(-3, -2, 9, 7), QRectF(5, 1, 11, 10), QRectF(2, 3, 3, 2)};
  // The alpha byte goes 0x80, 0xBF, 0xFE over the three layers; it never reaches 0xFF, so what
  // lies below always has a share in the blend.
  uint32_t colour = 0x80204060;
  for (const QRectF& place : places) {
    TBitmapLayer& layer = control.AddLayer();
    layer.Bitmap.SetSize(4, 3);
    for (int x = 0; x < 4; ++x)
      for (int y = 0; y < 3; ++y) layer.Bitmap.SetPixel(x, y, colour + static_cast<uint32_t>(x * 3 + y * 11));
    layer.Bitmap.DrawMode = dmBlend;
    layer.Location = place;
    colour += 0x3F102030;
  }
  const TBitmap32 whole = control.Composite();
  // The whole control, an inner piece, the bottom right corner and a single full-width row.
  for (const QRect part : {QRect(0, 0, 13, 9), QRect(4, 2, 5, 4), QRect(11, 7, 2, 2), QRect(0, 5, 13, 1)}) {
    const TBitmap32 shown = control.Composite(part);
    // The sizes must hold before the loop reads pixels; pixel (0, 0) of the part is (left, top) of
    // the whole.
    ASSERT_EQ(shown.Width(), part.width());
    ASSERT_EQ(shown.Height(), part.height());
    for (int x = 0; x < part.width(); ++x)
      for (int y = 0; y < part.height(); ++y)
        ASSERT_EQ(shown.Pixel(x, y), whole.Pixel(part.left() + x, part.top() + y))
            << "part " << part.x() << "," << part.y() << " pixel " << x << "," << y;
  }
}

TEST(Image32, OptimalScalingCentresTheLargestFittingCopy) {
  TestApp();
  TImage32 control;
  control.resize(8, 4);
  control.ScaleMode = smOptimal;
  control.Bitmap.SetSize(2, 2);
  control.Bitmap.Clear(0xFFFFFFFF);
  // The scale is the smaller of 8 / 2 and 4 / 2, so the copy is 4 x 4 and the 4 spare columns
  // split evenly: white in columns 2 to 5, black on both sides.
  const TBitmap32 shown = control.Composite();
  EXPECT_EQ(shown.Pixel(1, 1), clBlack32);
  EXPECT_EQ(shown.Pixel(2, 0), 0xFFFFFFFFu);
  EXPECT_EQ(shown.Pixel(5, 3), 0xFFFFFFFFu);
  EXPECT_EQ(shown.Pixel(6, 3), clBlack32);
}

TEST(Image32, LocationsRoundToPixelsWithExclusiveEdges) {
  EXPECT_EQ(LocationRect(QRectF(QPointF(0, 0), QPointF(671, 671))), QRect(0, 0, 671, 671));
  EXPECT_EQ(LocationRect(QRectF(QPointF(158, 0), QPointF(830, 672))), QRect(158, 0, 672, 672));
  // Each edge is rounded by itself and the size follows from the rounded edges: 0.4 to 0 and 10.5
  // to 11 give width 11, 0.6 to 1 and 3.2 to 3 give height 2.
  EXPECT_EQ(LocationRect(QRectF(QPointF(0.4, 0.6), QPointF(10.5, 3.2))), QRect(0, 1, 11, 2));
}

TEST(Image32, ReportsMouseAndKeysInControlPixels) {
  TestApp();
  TImage32 control;
  control.resize(100, 50);
  TBitmapLayer& layer = control.AddLayer();
  layer.Bitmap.SetSize(40, 40);
  layer.Location = QRectF(QPointF(10, 0), QPointF(30, 20));
  control.show();
  QSignalSpy down(&control, &TImage32::MouseDown);
  QSignalSpy up(&control, &TImage32::MouseUp);
  QSignalSpy keys(&control, &TImage32::KeyDown);
  // One click is a press and a release, hence one MouseDown and one MouseUp.
  QTest::mouseClick(&control, Qt::RightButton, Qt::ShiftModifier, QPoint(20, 10));
  ASSERT_EQ(down.count(), 1);
  EXPECT_EQ(down[0][0].value<Qt::MouseButton>(), Qt::RightButton);
  EXPECT_EQ(down[0][1].value<Qt::KeyboardModifiers>(), Qt::ShiftModifier);
  EXPECT_EQ(down[0][2].toInt(), 20);
  EXPECT_EQ(down[0][3].toInt(), 10);
  EXPECT_EQ(up.count(), 1);
  // The layer shows 40 bitmap pixels across 20 control pixels, so (20 - 10) * 2 = 20 and (10 - 0)
  // * 2 = 20.
  EXPECT_EQ(control.ControlToLayer(0, QPointF(20, 10)), QPointF(20, 20));
  QTest::keyClick(&control, Qt::Key_6, Qt::KeypadModifier);
  ASSERT_EQ(keys.count(), 1);
  EXPECT_EQ(keys[0][0].toInt(), int(Qt::Key_6));
  EXPECT_EQ(keys[0][1].value<Qt::KeyboardModifiers>(), Qt::KeypadModifier);
}
