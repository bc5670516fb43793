// 32-bit bitmaps: BMP reading against hand-built and Qt-written files, refusals, masks and the drawing operations.
#include "platform/Bitmap32.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <cstdio>

#include "base/Random.h"
#include "support/BmpWriter.h"
#include "support/QtTestApp.h"
#include "support/TempFolder.h"

namespace {

// Feeds BMP bytes to the decoder and compares the resulting pixels, then runs the bitmap's drawing
// operations on tiny pictures whose result can be worked out by hand. Pictures come from the
// byte-level BMP builder or from Qt itself, pass through the decoder into a bitmap, and are
// compared pixel by pixel as hexadecimal text so that a failure shows the channels. Refusal tests
// damage a good file and look at the error text instead. Colours are 0xAARRGGBB throughout, except
// for the engine colours of the last test.
std::string Hex(TColor32 c) {
  char text[16];
  std::snprintf(text, sizeof text, "%08X", c);
  return text;
}

// Every pixel of the bitmap, row by row, against the expected 0xAARRGGBB values.
void ExpectPixels(const TBitmap32& bitmap, const std::vector<std::vector<TColor32>>& expected) {
  // A failed ASSERT leaves only this helper, which is enough to keep the loops below from indexing
  // past the expected rows. The expected table needs at least one row.
  ASSERT_EQ(bitmap.Height(), static_cast<int>(expected.size()));
  ASSERT_EQ(bitmap.Width(), static_cast<int>(expected[0].size()));
  for (int y = 0; y < bitmap.Height(); ++y)
    for (int x = 0; x < bitmap.Width(); ++x)
      EXPECT_EQ(Hex(bitmap.Pixel(x, y)), Hex(expected[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)]))
          << "pixel (" << x << ", " << y << ")";
}

// A 2 x 2 bitmap, top row first.
TBitmap32 Square(TColor32 topLeft, TColor32 topRight, TColor32 bottomLeft, TColor32 bottomRight) {
  TBitmap32 bitmap(2, 2);
  bitmap.SetPixel(0, 0, topLeft);
  bitmap.SetPixel(1, 0, topRight);
  bitmap.SetPixel(0, 1, bottomLeft);
  bitmap.SetPixel(1, 1, bottomRight);
  return bitmap;
}

TBitmap32 Decoded(const std::string& bytes) {
  QImage image;
  std::string error;
  // ASSERT cannot be used in a function that returns a value, so after a refusal the test is
  // marked failed and still goes on with whatever image it has.
  EXPECT_TRUE(DecodeBmp(bytes, "test.bmp", image, error)) << error;
  TBitmap32 bitmap;
  bitmap.Assign(image);
  return bitmap;
}

}  // namespace

TEST(BmpReader, ReadsColourAndPalettePicturesInEitherRowOrder) {
  // Three columns leave a padded row; the two rows tell top from bottom.
  const std::vector<std::vector<uint32_t>> rgb = {{0xFF0000, 0x00FF00, 0x0000FF}, {0x102030, 0xFFFFFF, 0x000000}};
  const std::vector<std::vector<TColor32>> expected = {{0xFFFF0000, 0xFF00FF00, 0xFF0000FF},
                                                       {0xFF102030, 0xFFFFFFFF, 0xFF000000}};
  ExpectPixels(Decoded(bmp::Rgb24(rgb)), expected);
  ExpectPixels(Decoded(bmp::Rgb24(rgb, true)), expected);
  // The palette is ordered so that the indices give the same picture as the colour rows: 1 is red,
  // 2 green, 3 blue, 4 is 0x102030, 5 white and 0 black.
  ExpectPixels(Decoded(bmp::Indexed8({{1, 2, 3}, {4, 5, 0}}, {0x000000, 0xFF0000, 0x00FF00, 0x0000FF, 0x102030, 0xFFFFFF})),
               expected);
  // A full palette of 256 colours, the last one used.
  std::vector<uint32_t> full(256, 0x000000);
  // Index 255 is negative when held in a signed char, so this also shows that index bytes are read
  // as unsigned.
  full[255] = 0xABCDEF;
  ExpectPixels(Decoded(bmp::Indexed8({{255, 0}}, full)), {{0xFFABCDEF, 0xFF000000}});
}

TEST(BmpReader, AgreesWithQtOnFilesQtWrites) {
  TestApp();
  // More than 16 colours, so Qt writes the palette picture with 8 bits; 5 columns pad the colour rows.
  QImage colour(5, 4, QImage::Format_RGB32);
  // The factors keep each channel within a byte: the largest values are 200, 210 and 210.
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 5; ++x) colour.setPixel(x, y, qRgb(x * 50, y * 70, (x + y) * 30));
  QImage indexed = colour.convertToFormat(QImage::Format_Indexed8);
  for (const QImage& source : {colour, indexed}) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(source.save(&buffer, "BMP"));
    QImage ours;
    std::string error;
    ASSERT_TRUE(DecodeBmp(bytes.toStdString(), "qt.bmp", ours, error)) << error;
    // QImage comparison also looks at the pixel format, so Qt's picture is brought to the format
    // the decoder is expected to produce.
    QImage theirs = QImage::fromData(bytes, "BMP").convertToFormat(QImage::Format_ARGB32);
    EXPECT_EQ(ours, theirs) << "source format " << source.format();
  }
}

TEST(BmpReader, RefusesBadFilesNamingThem) {
  const std::string good = bmp::Uniform24(4, 4, 0x336699);
  // Overwrites a header field in little-endian order: patched(28, 32, 2) puts the bytes 0x20 and
  // 0x00 over the bit count. Offsets follow the header layout of the BMP builder: 10 pixel offset,
  // 14 info header size, 18 width, 22 height, 28 bit count, 30 compression.
  auto patched = [&](std::size_t at, uint32_t value, int bytes) {
    std::string b = good;
    for (int i = 0; i < bytes; ++i) b[at + static_cast<std::size_t>(i)] = static_cast<char>((value >> (8 * i)) & 0xFF);
    return b;
  };
  // Each case breaks one thing in an otherwise good file. The one-entry palette, for example,
  // occupies bytes 54 to 57, so cutting at 56 leaves half an entry; in the last case index 2 is
  // the first one beyond a palette of two.
  const struct {
    const char* what;
    std::string bytes;
    const char* says;
  } cases[] = {
      {"empty", "", "not a BMP"},
      {"other magic", "PN" + good.substr(2), "not a BMP"},
      {"header only", good.substr(0, 30), "not a BMP"},
      {"truncated pixels", good.substr(0, good.size() - 1), "truncated pixel data"},
      {"32 bits", patched(28, 32, 2), "32 bits"},
      {"1 bit", patched(28, 1, 2), "1 bits"},
      {"compressed", patched(30, 1, 4), "compressed"},
      {"short info header", patched(14, 39, 4), "unsupported BMP header"},
      {"zero width", patched(18, 0, 4), "bad picture size"},
      {"huge height", patched(22, 0x7FFFFFFF, 4), "bad picture size"},
      {"pixels before the headers", patched(10, 20, 4), "truncated pixel data"},
      {"offset past the end", patched(10, 0xFFFFFFF0, 4), "truncated pixel data"},
      {"palette past the end", bmp::Indexed8({{0}}, {0}).substr(0, 56), "truncated palette"},
      {"index past the palette", bmp::Indexed8({{0, 2}}, {0x000000, 0xFFFFFF}), "palette index 2"},
  };
  for (const auto& c : cases) {
    QImage image;
    std::string error;
    EXPECT_FALSE(DecodeBmp(c.bytes, "gfx/bad.bmp", image, error)) << c.what;
    // Finding the name at position 0 means the message starts with it.
    EXPECT_EQ(error.rfind("gfx/bad.bmp: ", 0), 0u) << c.what << ": " << error;
    EXPECT_NE(error.find(c.says), std::string::npos) << c.what << ": " << error;
  }
}

TEST(BmpReader, SurvivesTruncatedAndCorruptedFiles) {
  const std::string files[] = {bmp::Uniform24(7, 5, 0x123456),
                               bmp::Indexed8({{0, 1, 2}, {2, 1, 0}}, {0x000000, 0x808080, 0xFFFFFF})};
  // A fixed seed repeats the same damage on each run, so a failing round can be reproduced.
  RandSeed = 4242;
  for (const std::string& good : files) {
    // Every shorter prefix has to be refused, even one that lacks only row padding: 7 colour
    // pixels take 21 bytes in a row of 24.
    for (std::size_t cut = 0; cut < good.size(); ++cut) {
      QImage image;
      std::string error;
      EXPECT_FALSE(DecodeBmp(good.substr(0, cut), "cut.bmp", image, error)) << "cut at " << cut;
    }
    for (int round = 0; round < 2000; ++round) {
      std::string bytes = good;
      const int flips = 1 + Random(4);
      for (int i = 0; i < flips; ++i) {
        // Position and value are drawn in separate statements, which fixes the order of the two
        // draws and so the sequence that follows from the seed.
        const int at = Random(static_cast<int32_t>(bytes.size()));
        const int value = Random(256);
        bytes[static_cast<std::size_t>(at)] = static_cast<char>(value);
      }
      QImage image;
      std::string error;
      // Both outcomes are accepted, because the damage may hit only pixel data or write back the
      // byte that was there. What must hold is a real image on success and a message naming the
      // file on refusal.
      if (DecodeBmp(bytes, "fuzz.bmp", image, error))
        EXPECT_FALSE(image.isNull());
      else
        EXPECT_EQ(error.rfind("fuzz.bmp: ", 0), 0u) << error;
    }
  }
}

TEST(BmpReader, MissingFileIsNamed) {
  TBitmap32 bitmap(2, 2);
  std::string error;
  EXPECT_FALSE(bitmap.LoadFromFile("/nonexistent/folder/wall.bmp", error));
  EXPECT_EQ(error, "/nonexistent/folder/wall.bmp: cannot be read");
  EXPECT_EQ(bitmap.Width(), 2) << "a failed load leaves the bitmap";
}

TEST(Bitmap32, LoadsAFileAndTakesAGreyMaskAsAlpha) {
  TTempFolder folder;
  const auto picture = folder.Write("p.bmp", bmp::Rgb24({{0x112233, 0x445566, 0x778899, 0xAABBCC, 0xDDEEFF}}));
  const auto mask = folder.Write("pa.bmp", bmp::Rgb24({{0xFFFFFF, 0x000000, 0xFF0000, 0x00FF00, 0x0000FF}}));
  TBitmap32 sprite, alpha;
  std::string error;
  ASSERT_TRUE(sprite.LoadFromFile(picture, error)) << error;
  ASSERT_TRUE(alpha.LoadFromFile(mask, error)) << error;
  // The mask's brightness becomes the alpha and the colour stays. For the red mask pixel, 255 x 61
  // = 15555, shifted right by 8 gives 60, hence 0x3C in front of 778899.
  sprite.ApplyGreyMask(alpha);
  // Brightness (R x 61 + G x 174 + B x 21) >> 8: white 255, black 0, red 60, green 173, blue 20.
  ExpectPixels(sprite, {{0xFF112233, 0x00445566, 0x3C778899, 0xADAABBCC, 0x14DDEEFF}});
}

TEST(Bitmap32, SetSizeKeepsTheSameSizeEmptiesAnotherAndPixelsOutsideAreNone) {
  TBitmap32 bitmap(2, 2);
  bitmap.Clear(0xFF123456);
  bitmap.SetSize(2, 2);
  EXPECT_EQ(bitmap.Pixel(1, 1), 0xFF123456u);
  // A different size drops all pixels, including those that would still fit.
  bitmap.SetSize(3, 2);
  ExpectPixels(bitmap, {{0, 0, 0}, {0, 0, 0}});
  bitmap.Clear(0xFFFFFFFF);
  // Each point lies one step outside the 3 x 2 bitmap. An unchecked write at (3, 0) could land in
  // the next row at (0, 1), which the full comparison after the loop would show.
  for (const auto& [x, y] : {std::pair{3, 0}, {0, 2}, {-1, 0}, {0, -1}}) {
    EXPECT_EQ(bitmap.Pixel(x, y), 0u) << "outside at (" << x << ", " << y << ")";
    bitmap.SetPixel(x, y, 0x12345678);
  }
  ExpectPixels(bitmap, {{0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF}, {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF}});
}

TEST(Bitmap32, CopyReplacesAlphaIncludedAndClipsAtEveryEdge) {
  const TBitmap32 source = Square(0xFF0000FF, 0x00000000, 0x80FF0000, 0xFF00FF00);
  TBitmap32 target(3, 3);
  target.Clear(0xFFFFFFFF);
  // No draw mode is set here, so the transparent source pixel overwrites the white one instead of
  // letting it show.
  source.DrawTo(target, 1, 1);
  ExpectPixels(target, {{0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF},
                        {0xFFFFFFFF, 0xFF0000FF, 0x00000000},
                        {0xFFFFFFFF, 0x80FF0000, 0xFF00FF00}});
  // A window hanging over the top-left corner: only its inner part lands.
  target.Clear(0xFFFFFFFF);
  // The window starts at (-1, -1), so source pixel (0, 0) is its second column and row and lands
  // on target (1, 1). Window parts outside the source leave the target as it was.
  source.DrawTo(target, 0, 0, QRect(-1, -1, 2, 2));
  ExpectPixels(target, {{0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF},
                        {0xFFFFFFFF, 0xFF0000FF, 0xFFFFFFFF},
                        {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF}});
  target.Clear(0xFFFFFFFF);
  // The top source row falls above the target and the right column beyond it, so only the
  // bottom-left pixel arrives, at (2, 0).
  source.DrawTo(target, 2, -1);
  ExpectPixels(target, {{0xFFFFFFFF, 0xFFFFFFFF, 0x80FF0000},
                        {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF},
                        {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF}});
}

TEST(Bitmap32, BlendLaysTheSourceOverWithItsAlphaTimesTheMaster) {
  // Worked numbers: 0x80 is 128, so red over opaque green gives 128 red and 127 green, 0x80 and
  // 0x7F. In the last case 0x99 is 153, and 153 x 191 / 255 = 114.6 becomes 115, 0x73. Over a
  // half-transparent target the colour is divided by the resulting alpha: 255 x 128 / 191 = 170.9,
  // so 0xAB.
  const struct {
    TColor32 source, target;
    uint8_t master;
    TColor32 result;
  } cases[] = {
      {0x00FF0000, 0xFF00FF00, 255, 0xFF00FF00},  // transparent: the target stays
      {0xFFFF0000, 0xFF00FF00, 255, 0xFFFF0000},  // opaque: replaces
      {0x80FF0000, 0xFF00FF00, 255, 0xFF807F00},  // half over opaque
      {0xFFFF0000, 0xFF0000FF, 100, 0xFF64009B},  // master alpha 100 of 255
      {0x80FF0000, 0x00000000, 255, 0x80FF0000},  // over nothing: the source as it is
      {0x80FFFFFF, 0x80000000, 255, 0xBFABABAB},  // over half: alpha adds up
      {0x40000000, 0xFF990000, 255, 0xFF730000},  // rounds to the nearest
  };
  for (const auto& c : cases) {
    TBitmap32 source(1, 1), target(1, 1);
    source.SetPixel(0, 0, c.source);
    source.DrawMode = dmBlend;
    source.MasterAlpha = c.master;
    target.SetPixel(0, 0, c.target);
    source.DrawTo(target, 0, 0);
    EXPECT_EQ(Hex(target.Pixel(0, 0)), Hex(c.result)) << Hex(c.source) << " over " << Hex(c.target);
  }
}

TEST(Bitmap32, StretchScalesNearestNeighbour) {
  // The lowest byte numbers the four pixels, so the expected tables show which source pixel each
  // target pixel came from.
  const TBitmap32 source = Square(0xFF000001, 0xFF000002, 0xFF000003, 0xFF000004);
  TBitmap32 big(5, 4);
  // Each source pixel covers 2 x 2 target pixels; the fifth column lies outside the target
  // rectangle and stays empty.
  source.StretchTo(big, QRect(0, 0, 4, 4));
  ExpectPixels(big, {{0xFF000001, 0xFF000001, 0xFF000002, 0xFF000002, 0},
                     {0xFF000001, 0xFF000001, 0xFF000002, 0xFF000002, 0},
                     {0xFF000003, 0xFF000003, 0xFF000004, 0xFF000004, 0},
                     {0xFF000003, 0xFF000003, 0xFF000004, 0xFF000004, 0}});
  TBitmap32 small(1, 1);
  big.StretchTo(small, QRect(0, 0, 1, 1), QRect(2, 2, 2, 2));
  EXPECT_EQ(Hex(small.Pixel(0, 0)), Hex(0xFF000004));
  // A source reaching past the bitmap reads transparent there: a blended copy leaves the target's pixels.
  TBitmap32 blended = source;
  blended.DrawMode = dmBlend;
  TBitmap32 wide(4, 4);
  wide.Clear(0xFF00FF00);
  // The window covers source columns -1 to 2 and rows 1 to 2, at width 1:1 and height 1:2. Only
  // columns 0 and 1 of row 1 exist, so pixels 3 and 4 fill the middle of the upper two rows and
  // the rest stays green.
  blended.StretchTo(wide, QRect(0, 0, 4, 4), QRect(-1, 1, 4, 2));
  ExpectPixels(wide, {{0xFF00FF00, 0xFF000003, 0xFF000004, 0xFF00FF00},
                      {0xFF00FF00, 0xFF000003, 0xFF000004, 0xFF00FF00},
                      {0xFF00FF00, 0xFF00FF00, 0xFF00FF00, 0xFF00FF00},
                      {0xFF00FF00, 0xFF00FF00, 0xFF00FF00, 0xFF00FF00}});
}

TEST(Bitmap32, EngineColoursTurnIntoArgb) {
  // This value and the next read the same with red and blue exchanged; the two checks after them
  // are the ones that prove the byte order.
  EXPECT_EQ(Hex(Color32(0x800080)), Hex(0xFF800080));
  EXPECT_EQ(Hex(Color32(0x006000)), Hex(0xFF006000));
  EXPECT_EQ(Hex(Color32(0x0000FF)), Hex(0xFFFF0000)) << "$0000FF is red";
  EXPECT_EQ(ToQColor(0x102030), QColor(0x30, 0x20, 0x10));
}
