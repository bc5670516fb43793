// The road network tester: the picture of a fixed seed's network, pixel by pixel against the network the
// same seed generates, its red grid, and a widened window clipping the drawing.
#include "tools/RoadGenForm.h"

#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>
#include <cstdio>
#include <string>

#include "base/Random.h"
#include "citygen/RoadNet.h"
#include "platform/Image32.h"
#include "support/QtTestApp.h"

namespace {

constexpr TColor32 kRed = 0xFFFF0000;
constexpr TColor32 kWhite = 0xFFFFFFFF;

std::string Hex(TColor32 c) {
  char text[16];
  std::snprintf(text, sizeof text, "%08X", c);
  return text;
}

class RoadGenFormTest : public ::testing::Test {
 protected:
  // The network the tester draws after the seed, and the seed set again for the click.
  TzRoadClass Expected(uint32_t seed) {
    RandSeed = seed;
    TzRoadClass road(12, 12);
    EXPECT_TRUE(road.GenerateNetwork());
    RandSeed = seed;
    return road;
  }

  TTestAppFirst app;
  TRoadGenForm form;
};

TEST_F(RoadGenFormTest, PictureShowsTheGeneratedExits) {
  form.show();
  EXPECT_EQ(form.windowTitle(), "Road Generator");
  EXPECT_EQ(form.Button1->text(), "Generate");
  EXPECT_EQ(form.out_game->cursor().shape(), Qt::CrossCursor);
  const TzRoadClass road = Expected(20261227);
  QTest::mouseClick(form.Button1, Qt::LeftButton);
  const TBitmap32& picture = form.out_game->Bitmap;
  ASSERT_EQ(picture.Width(), 500);
  ASSERT_EQ(picture.Height(), 500);
  const int c = form.out_game->width() / 12;
  ASSERT_GT(c, 6);

  int open = 0, closed = 0;
  for (int x = 0; x < 12; ++x) {
    for (int y = 0; y < 12; ++y) {
      SCOPED_TRACE("cell " + std::to_string(x) + "," + std::to_string(y));
      const TExitList& exits = road.Grid[x][y].exits;
      const int x0 = x * c, y0 = y * c, cx = x0 + c / 2, cy = y0 + c / 2;
      // Three pixels across each arm, halfway between the centre and the side.
      const struct {
        TExitName exit;
        int px, py, dx, dy;
      } arms[] = {{exNorth, cx, y0 + c / 4, 1, 0},
                  {exSouth, cx, cy + c / 4, 1, 0},
                  {exWest, x0 + c / 4, cy, 0, 1},
                  {exEast, cx + c / 4, cy, 0, 1}};
      for (const auto& arm : arms) {
        for (int d = -1; d <= 1; ++d) {
          const TColor32 pixel = picture.Pixel(arm.px + d * arm.dx, arm.py + d * arm.dy);
          EXPECT_EQ(Hex(pixel), Hex(exits[arm.exit] ? kWhite : clTransparent32)) << "exit " << arm.exit;
        }
        exits[arm.exit] ? ++open : ++closed;
      }
      // The road runs on through the grid line into the neighbour's open side.
      if (exits[exEast] && x < 11 && road.Grid[x + 1][y].exits[exWest]) {
        for (int d = -1; d <= 1; ++d) EXPECT_EQ(Hex(picture.Pixel(x0 + c, cy + d)), Hex(kWhite));
      }
      if (!exits[exEast] && x < 11) {
        EXPECT_EQ(Hex(picture.Pixel(x0 + c, cy)), Hex(kRed));
      }
      // Arms toward north and west stop short of the centre pixel.
      EXPECT_EQ(Hex(picture.Pixel(cx, cy)), Hex(exits[exSouth] || exits[exEast] ? kWhite : clTransparent32));
      EXPECT_EQ(Hex(picture.Pixel(x0, y0 + 1)), Hex(kRed)) << "grid line";
    }
  }
  EXPECT_GT(open, 0);
  EXPECT_GT(closed, 0);
  EXPECT_EQ(Hex(picture.Pixel(12 * c, 12 * c - 1)), Hex(kRed));
  EXPECT_EQ(Hex(picture.Pixel(12 * c, 12 * c)), Hex(clTransparent32)) << "lines leave out their end pixel";
}

TEST_F(RoadGenFormTest, EachClickDrawsANewNetworkAndAWiderWindowClipsIt) {
  form.show();
  RandSeed = 7;
  QTest::mouseClick(form.Button1, Qt::LeftButton);
  const QImage first = form.out_game->Bitmap.Image().copy();
  QTest::mouseClick(form.Button1, Qt::LeftButton);
  EXPECT_NE(form.out_game->Bitmap.Image(), first) << "the generator was not reseeded";

  const int before = form.out_game->width() / 12;
  form.resize(form.width() + 200, form.height());
  QTest::qWait(10);
  const int c = form.out_game->width() / 12;
  ASSERT_GT(12 * c, 500);
  QTest::mouseClick(form.Button1, Qt::LeftButton);
  const TBitmap32& picture = form.out_game->Bitmap;
  EXPECT_EQ(picture.Width(), 500);
  EXPECT_EQ(picture.Height(), 500);
  EXPECT_EQ(Hex(picture.Pixel(c, 1)), Hex(kRed)) << "the cells grow with the width";
  EXPECT_EQ(Hex(picture.Pixel(1, c)), Hex(kRed)) << "and with it in height";
  EXPECT_EQ(Hex(picture.Pixel(before, 1)), Hex(clTransparent32));
}

}  // namespace
