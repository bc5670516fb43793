// The grid drawing tool: items kept in order with their UIDs, the cell layout in the buffer, squares,
// ellipses and cached pictures drawn, and a pointer mapped to its cell at two sizes of the paint box.
#include "tools/GraphTool.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/PaintBox32.h"
#include "support/BmpWriter.h"
#include "support/QtTestApp.h"
#include "support/TempFolder.h"

namespace {

// Tests the grid tool from its item list up to the pixels it draws. Items are added with a cell
// position and get ascending UIDs, which removal, resizing and lookup then refer to. Draw32 turns
// the list into pixels in the paint box's buffer, with later items covering earlier ones, and
// GetGridPosition goes the other way, from a pointer position to a cell. Sprites name a picture
// that has to be in the tool's cache by the time of drawing. The helper here returns the UIDs in
// list order, so one comparison covers both membership and order.
std::vector<int32_t> UIDs(const TJbGraphTool& tool) {
  std::vector<int32_t> uids;
  for (const auto& item : tool.Items()) uids.push_back(item->UID);
  return uids;
}

TEST(GraphToolTest, ItemsOutsideTheGridAreRefused) {
  TJbGraphTool tool(63, 40);
  struct TCase {
    int x, y;
    int32_t uid;
  };
  // In a 63 x 40 grid the last cell is (62,39). The three refused items use up no UID, so the item
  // accepted after them gets 2, directly after 1.
  for (const TCase& c : {TCase{0, 0, 0}, {62, 39, 1}, {63, 0, -1}, {0, 40, -1}, {500, 500, -1}, {-1, -5, 2}}) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
    EXPECT_EQ(tool.AddItem(JbRect, 0, 0, c.x, c.y), c.uid);
  }
  EXPECT_EQ(tool.Count(), 3) << "negative positions are not refused";
  ASSERT_NE(tool.RetrieveItem(2), nullptr);
  EXPECT_EQ(tool.RetrieveItem(2)->Position, (TJbGraphPos{-1, -5}));
  EXPECT_EQ(tool.RetrieveItem(7), nullptr);
}

TEST(GraphToolTest, UidsOrderAndRemoval) {
  TJbGraphTool tool(20, 20);
  for (int i = 0; i < 6; ++i) ASSERT_EQ(tool.AddItem(JbRect, 0, 0, i * 3, 19 - i * 3), i);
  // 99 belongs to no item and is passed over, while 1 and 4 from the same call are still removed.
  tool.RemoveItems({1, 4, 99});
  EXPECT_EQ(UIDs(tool), (std::vector<int32_t>{0, 2, 3, 5}));
  tool.RemoveItems({42});
  EXPECT_EQ(tool.Count(), 4);

  // Left at (0,19) (6,13) (9,10) (15,4).
  tool.ResizeGrid(16, 14);
  // A 16 x 14 grid keeps X up to 15 and Y up to 13. The item at (0,19) falls out, and (6,13) stays
  // in the last row.
  EXPECT_EQ(UIDs(tool), (std::vector<int32_t>{2, 3, 5})) << "X or Y beyond the new size goes, the rest keep their order";
  // The next number is 6 although only three items are left: UIDs of removed items are not handed
  // out again.
  EXPECT_EQ(tool.AddItem(JbRect, 0, 0, 15, 13), 6);
  EXPECT_EQ(tool.AddItem(JbRect, 0, 0, 16, 0), -1);

  tool.DeleteAll();
  EXPECT_EQ(tool.Count(), 0);
  EXPECT_EQ(tool.AddItem(JbRect, 0, 0, 1, 1), 7) << "numbering goes on after DeleteAll";
  tool.Clear();
  EXPECT_EQ(tool.AddItem(JbRect, 0, 0, 1, 1), 0) << "and starts again after Clear";
}

// Members are constructed in the order they are declared, so the application exists before the
// paint box, which as a widget needs it. Swapping the two would break every test of this fixture.
struct TPaintFixture : ::testing::Test {
  TTestAppFirst app;
  TPaintBox32 paint;
};
using GraphToolPaintTest = TPaintFixture;

TEST_F(GraphToolPaintTest, PointerToCellAtTwoSizes) {
  TJbGraphTool tool(63, 63);
  struct TCase {
    int size, x, y;
    TJbGraphPos cell;
  };
  // At 630 pixels a cell takes 630 / 63 = 10, so 9 is still in cell 0, 10 is in cell 1 and 315 in
  // cell 31. At 315 pixels it takes 5, so 9 falls in cell 1, 10 in cell 2 and 160 in cell 32.
  for (const TCase& c : {TCase{630, 0, 0, {0, 0}}, {630, 9, 10, {0, 1}}, {630, 629, 315, {62, 31}},
                         {630, 100, 629, {10, 62}}, {315, 0, 0, {0, 0}}, {315, 9, 10, {1, 2}},
                         {315, 314, 5, {62, 1}}, {315, 160, 314, {32, 62}}}) {
    SCOPED_TRACE(std::to_string(c.size) + ": " + std::to_string(c.x) + "," + std::to_string(c.y));
    paint.resize(c.size, c.size);
    EXPECT_EQ(tool.GetGridPosition(paint, c.x, c.y), c.cell);
  }
  // Here the cells are 682 / 63 = 10.83 wide and 300 / 63 = 4.76 high, and the last pixel of each
  // side still falls in cell 62.
  paint.resize(682, 300);
  EXPECT_EQ(tool.GetGridPosition(paint, 681, 299), (TJbGraphPos{62, 62})) << "width and height each on their own";
}

TEST_F(GraphToolPaintTest, SquaresAndEllipsesInTheirCells) {
  // 682 / 63 = 10.83: cells of 11 - 1 = 10 pixels; 630 / 63 = 10: cells of 9.
  paint.resize(682, 630);
  TJbGraphTool tool(63, 63);
  // Cell (1,2) starts at x = 1 * 10 and y = 2 * 9, so the square covers 10 to 19 by 18 to 26. Its
  // outline is one pixel wide, which puts the inside at 11 to 18 by 19 to 25.
  ASSERT_GE(tool.AddItem(JbRect, 0x00FF0000, 0x000000FF, 1, 2), 0);
  ASSERT_GE(tool.AddItem(JbRect, 0xFF00FF00, 0xFF00FF00, 5, 5), 0);
  ASSERT_GE(tool.AddItem(JbEllipse, 0x0000FF, 0x00FFFF, 5, 5), 0);  // $00BBGGRR: red outline, yellow inside
  tool.Draw32(paint);
  const TBitmap32& b = paint.Buffer;
  ASSERT_EQ(b.Width(), 682);
  struct TCase {
    int x, y;
    TColor32 colour;
  };
  // Squares write their colours into the buffer unchanged, whereas the ellipse's come out with red
  // and blue exchanged and full alpha: 0x0000FF becomes 0xFFFF0000. The three points expected to
  // be 0 lie just outside the first square.
  for (const TCase& c : {TCase{10, 18, 0x00FF0000}, {19, 26, 0x00FF0000}, {11, 19, 0x000000FF}, {18, 25, 0x000000FF},
                         {20, 18, 0}, {10, 27, 0}, {9, 18, 0},
                         {50, 45, 0xFF00FF00}, {59, 53, 0xFF00FF00},  // the square's corners outside the ellipse
                         {54, 45, 0xFFFF0000},                        // the ellipse's outline, top middle
                         {54, 49, 0xFFFFFF00}, {55, 50, 0xFFFFFF00}}) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
    EXPECT_EQ(b.Pixel(c.x, c.y), c.colour);
  }
}

TEST_F(GraphToolPaintTest, CachedPicturesByFileName) {
  TTempFolder folder;
  TJbGraphTool tool(4, 4);
  // A failed load takes no place in the cache, so the first picture that does load below still
  // gets index 0.
  EXPECT_EQ(tool.LoadToCache(folder.Path() / "missing.bmp"), -1);
  const auto red = folder.Write("pics/red.bmp", bmp::Uniform24(8, 8, 0xFF0000));
  const auto blue = folder.Write("pics/blue.bmp", bmp::Uniform24(8, 8, 0x0000FF));
  const auto broken = folder.Write("pics/broken.bmp", "not a picture");
  EXPECT_EQ(tool.LoadToCache(red), 0);
  EXPECT_EQ(tool.LoadToCache(blue), 1);
  std::string error;
  EXPECT_EQ(tool.LoadToCache(broken, &error), -1);
  EXPECT_NE(error.find("broken.bmp"), std::string::npos) << error;
  ASSERT_NE(tool.GetCachedBitmap("blue.bmp"), nullptr);
  EXPECT_EQ(tool.GetCachedBitmap("blue.bmp")->Pixel(0, 0), 0xFF0000FFu);
  EXPECT_EQ(tool.GetCachedBitmap("pics/blue.bmp"), nullptr) << "looked up by the name without its folder";

  paint.resize(40, 40);  // cells of 9
  ASSERT_GE(tool.AddItem(JbSprite, 0, 0, 1, 0, "red.bmp"), 0);
  ASSERT_GE(tool.AddItem(JbSprite, 0, 0, 1, 1, "blue.bmp"), 0);
  ASSERT_GE(tool.AddItem(JbSprite, 0, 0, 1, 1, "red.bmp"), 0);  // drawn over the blue one
  // Adding a sprite does not require its picture to be cached; the item is accepted and Draw32
  // leaves its cell untouched. Cell (2,2) covers 18 to 26 both ways, so (20,20) is inside it.
  ASSERT_GE(tool.AddItem(JbSprite, 0, 0, 2, 2, "unknown.bmp"), 0);
  tool.Draw32(paint);
  EXPECT_EQ(paint.Buffer.Pixel(9, 0), 0xFFFF0000u);
  EXPECT_EQ(paint.Buffer.Pixel(17, 8), 0xFFFF0000u);
  EXPECT_EQ(paint.Buffer.Pixel(13, 13), 0xFFFF0000u) << "the later picture on top";
  EXPECT_EQ(paint.Buffer.Pixel(20, 20), 0u) << "no such picture: nothing";
  EXPECT_EQ(paint.Buffer.Pixel(8, 0), 0u);
}

}  // namespace
