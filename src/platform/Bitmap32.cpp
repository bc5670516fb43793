// 32-bit bitmaps: drawing operations and the BMP reader.
#include "platform/Bitmap32.h"

#include <algorithm>
#include <vector>

#include "base/Files.h"

// Converts colours between the engine's byte order and Qt's, decodes BMP bytes into ARGB images,
// and copies, blends, scales and masks those images. A BMP file passes from ReadBmpFile through
// DecodeBmp and reaches a bitmap through LoadFromFile, with failures returned as false plus a
// text. DrawTo does the clipping and blending; StretchTo scales into a scratch bitmap and hands
// that to DrawTo. Pixels are reached through raw row pointers, so the rectangle or size checks
// ahead of each loop are what keep the accesses inside the buffers.
QString LabelColour(TColor colour) {
  return QString("color: rgb(%1,%2,%3);").arg(colour & 0xFF).arg((colour >> 8) & 0xFF).arg((colour >> 16) & 0xFF);
}

QColor ToQColor(TColor colour) {
  return QColor(static_cast<int>(colour & 0xFF), static_cast<int>((colour >> 8) & 0xFF),
                static_cast<int>((colour >> 16) & 0xFF));
}

// Swaps the red and blue bytes, leaves green in place and sets full alpha: 0x000000FF (red)
// becomes 0xFFFF0000.
TColor32 Color32(TColor colour) {
  return 0xFF000000u | ((colour & 0xFF) << 16) | (colour & 0xFF00) | ((colour >> 16) & 0xFF);
}

namespace {

// Little-endian read. The cast to uint8_t stops a byte of 0x80 or more from sign-extending into
// the upper bits. The index is not checked here, so callers must test the length first.
uint32_t ReadU16(const std::string& b, std::size_t at) {
  return static_cast<uint8_t>(b[at]) | static_cast<uint32_t>(static_cast<uint8_t>(b[at + 1])) << 8;
}

uint32_t ReadU32(const std::string& b, std::size_t at) { return ReadU16(b, at) | ReadU16(b, at + 2) << 16; }

constexpr std::size_t kFileHeaderSize = 14;
constexpr int64_t kMaxSide = 16384;

// Source-over of one non-premultiplied pixel with the effective alpha a (1 .. 254).
TColor32 BlendPixel(TColor32 src, TColor32 dst, uint32_t a) {
  const uint32_t dstA = dst >> 24;
  // The share of the destination left showing through. Over an opaque pixel with a = 128 it is
  // 127, and outA comes to 255; a channel of 200 over 100 then gives (25600 + 12700 + 127) / 255 =
  // 150.
  const uint32_t weight = dstA * (255 - a) / 255;
  const uint32_t outA = a + weight;
  if (outA == 0) return 0;
  TColor32 out = outA << 24;
  for (int shift = 0; shift <= 16; shift += 8) {
    const uint32_t s = (src >> shift) & 0xFF;
    const uint32_t d = (dst >> shift) & 0xFF;
    // Dividing by outA keeps the result non-premultiplied, and outA / 2 rounds to nearest. Because
    // a and weight add up to outA, a channel cannot exceed 255 and spill into its neighbour.
    out |= ((s * a + d * weight + outA / 2) / outA) << shift;
  }
  return out;
}

}  // namespace

// Checks the header, then the palette, then the extent of the pixel data, and only then allocates
// and fills a local image. The caller's image is assigned at the very end, so a failure at any
// step leaves it as it was.
bool DecodeBmp(const std::string& bytes, const std::string& name, QImage& image, std::string& error) {
  auto fail = [&](const std::string& why) {
    error = name + ": " + why;
    return false;
  };
  // 14 + 40 bytes cover all the fixed header offsets read below, the last being the four bytes at
  // 46.
  if (bytes.size() < kFileHeaderSize + 40 || bytes[0] != 'B' || bytes[1] != 'M') return fail("not a BMP file");
  const uint32_t dataOffset = ReadU32(bytes, 10);
  const uint32_t headerSize = ReadU32(bytes, kFileHeaderSize);
  if (headerSize < 40 || kFileHeaderSize + headerSize > bytes.size()) return fail("unsupported BMP header");
  // The cast to int32_t recovers the sign, which for the height marks a top-down file. Holding it
  // in 64 bits lets even the lowest 32-bit value be negated.
  const int64_t width = static_cast<int32_t>(ReadU32(bytes, 18));
  const int64_t rawHeight = static_cast<int32_t>(ReadU32(bytes, 22));
  const uint32_t bits = ReadU16(bytes, 28);
  const uint32_t compression = ReadU32(bytes, 30);
  const uint32_t coloursUsed = ReadU32(bytes, 46);
  const bool topDown = rawHeight < 0;
  const int64_t height = topDown ? -rawHeight : rawHeight;
  // The upper limit also bounds the allocation and keeps stride * height far from overflow.
  if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide)
    return fail("bad picture size " + std::to_string(width) + " x " + std::to_string(rawHeight));
  if (bits != 8 && bits != 24) return fail(std::to_string(bits) + " bits per pixel are not read (only 8 and 24)");
  if (compression != 0) return fail("compressed BMP files are not read");

  std::vector<TColor32> palette;
  if (bits == 8) {
    // A count of zero means the full 256 entries in this format.
    const uint32_t count = coloursUsed == 0 ? 256 : coloursUsed;
    if (count > 256) return fail("palette of " + std::to_string(count) + " colours");
    const std::size_t at = kFileHeaderSize + headerSize;
    if (at + 4 * static_cast<std::size_t>(count) > bytes.size()) return fail("truncated palette");
    // Entries are stored blue, green, red, reserved, so a little-endian read already gives
    // 0x00RRGGBB; the reserved byte is replaced by full alpha.
    for (uint32_t i = 0; i < count; ++i) palette.push_back(0xFF000000u | (ReadU32(bytes, at + 4 * i) & 0xFFFFFF));
  }
  // Rows are padded to a multiple of four bytes: 3 pixels of 24 bits give (72 + 31) / 32 * 4 = 12
  // bytes, 9 of them used.
  const int64_t stride = (width * bits + 31) / 32 * 4;
  if (dataOffset < kFileHeaderSize + headerSize || static_cast<int64_t>(dataOffset) + stride * height >
                                                       static_cast<int64_t>(bytes.size()))
    return fail("truncated pixel data");

  QImage out(static_cast<int>(width), static_cast<int>(height), QImage::Format_ARGB32);
  for (int64_t row = 0; row < height; ++row) {
    const std::size_t at = dataOffset + static_cast<std::size_t>(row * stride);
    // Bottom-up files store the lowest row first: with height 3, stored row 0 lands in y = 2.
    const int y = static_cast<int>(topDown ? row : height - 1 - row);
    auto* line = reinterpret_cast<TColor32*>(out.scanLine(y));
    for (int64_t x = 0; x < width; ++x) {
      if (bits == 24) {
        const std::size_t p = at + static_cast<std::size_t>(3 * x);
        line[x] = 0xFF000000u | static_cast<uint8_t>(bytes[p]) | static_cast<uint32_t>(static_cast<uint8_t>(bytes[p + 1])) << 8 |
                  static_cast<uint32_t>(static_cast<uint8_t>(bytes[p + 2])) << 16;
      } else {
        const uint8_t index = static_cast<uint8_t>(bytes[at + static_cast<std::size_t>(x)]);
        // The palette may hold fewer than 256 entries, so a byte from the pixel data can point
        // past its end.
        if (index >= palette.size()) return fail("palette index " + std::to_string(index) + " past the palette's " +
                                                 std::to_string(palette.size()) + " colours");
        line[x] = palette[index];
      }
    }
  }
  image = std::move(out);
  return true;
}

bool ReadBmpFile(const std::filesystem::path& file, QImage& image, std::string& error) {
  const std::optional<std::string> bytes = ReadFileBytes(file);
  if (!bytes) {
    error = file.string() + ": cannot be read";
    return false;
  }
  return DecodeBmp(*bytes, file.string(), image, error);
}

TBitmap32::TBitmap32(int width, int height) { SetSize(width, height); }

void TBitmap32::SetSize(int width, int height) {
  if (!fImage.isNull() && width == Width() && height == Height()) return;
  if (width <= 0 || height <= 0) {
    fImage = QImage();
    return;
  }
  fImage = QImage(width, height, QImage::Format_ARGB32);
  // QImage leaves new pixels uninitialised, so they have to be cleared here.
  fImage.fill(0);
}

void TBitmap32::Clear(TColor32 colour) { ClearRect(QRect(0, 0, Width(), Height()), colour); }

void TBitmap32::ClearRect(const QRect& area, TColor32 colour) {
  const QRect r = area.intersected(QRect(0, 0, Width(), Height()));
  // Also catches the null image, whose size is 0 x 0, before its bits are touched.
  if (r.isEmpty()) return;
  uchar* bits = fImage.bits();
  const qsizetype stride = fImage.bytesPerLine();
  // QRect's bottom() is the last row inside the rectangle, hence the inclusive comparison.
  for (int y = r.top(); y <= r.bottom(); ++y) {
    auto* row = reinterpret_cast<TColor32*>(bits + y * stride) + r.left();
    std::fill_n(row, r.width(), colour);
  }
}

TColor32 TBitmap32::Pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= Width() || y >= Height()) return 0;
  return reinterpret_cast<const TColor32*>(fImage.constScanLine(y))[x];
}

void TBitmap32::SetPixel(int x, int y, TColor32 colour) {
  if (x < 0 || y < 0 || x >= Width() || y >= Height()) return;
  reinterpret_cast<TColor32*>(fImage.scanLine(y))[x] = colour;
}

void TBitmap32::DrawTo(TBitmap32& target, int x, int y, const QRect& source) const {
  // Clip the source to this bitmap, then the placed rectangle to the target.
  const QRect src = source.intersected(QRect(0, 0, Width(), Height()));
  if (src.isEmpty() || target.Empty()) return;
  // Whatever clipping removed on the left or top moves the placement by as much: a source starting
  // at -2 and drawn at x = 10 begins at column 12.
  const int dx0 = x + (src.left() - source.left());
  const int dy0 = y + (src.top() - source.top());
  const QRect placed = QRect(dx0, dy0, src.width(), src.height()).intersected(QRect(0, 0, target.Width(), target.Height()));
  if (placed.isEmpty()) return;
  // The reverse correction for the target's edge: with dx0 = -5 the first five source columns are
  // skipped.
  const int sx0 = src.left() + (placed.left() - dx0);
  const int sy0 = src.top() + (placed.top() - dy0);
  const uint32_t master = MasterAlpha;
  const uchar* sourceBits = fImage.constBits();
  uchar* targetBits = target.fImage.bits();
  const qsizetype sourceStride = fImage.bytesPerLine();
  const qsizetype targetStride = target.fImage.bytesPerLine();
  for (int row = 0; row < placed.height(); ++row) {
    const auto* s = reinterpret_cast<const TColor32*>(sourceBits + (sy0 + row) * sourceStride) + sx0;
    auto* d = reinterpret_cast<TColor32*>(targetBits + (placed.top() + row) * targetStride) + placed.left();
    if (DrawMode == dmOpaque) {
      // Copies alpha too and ignores MasterAlpha.
      std::copy(s, s + placed.width(), d);
      continue;
    }
    if (master == 255) {
      // The common case: the pixel's own alpha; over an empty pixel the source comes out as it is.
      for (int i = 0; i < placed.width(); ++i) {
        const uint32_t a = s[i] >> 24;
        if (a == 0) continue;
        // With d[i] at 0 BlendPixel would return the source unchanged, so the shortcut alters
        // speed, not the result.
        d[i] = a == 255 || d[i] == 0 ? s[i] : BlendPixel(s[i], d[i], a);
      }
      continue;
    }
    for (int i = 0; i < placed.width(); ++i) {
      // Scales the pixel's alpha by the master with rounding: 128 with a master of 128 gives
      // (16384 + 127) / 255 = 64.
      const uint32_t a = ((s[i] >> 24) * master + 127) / 255;
      if (a == 0) continue;
      d[i] = a == 255 ? s[i] : BlendPixel(s[i], d[i], a);
    }
  }
}

void TBitmap32::StretchTo(TBitmap32& target, const QRect& destination, const QRect& source) const {
  // Equal sizes need no scaling, so the scratch bitmap is avoided.
  if (destination.size() == source.size()) {
    DrawTo(target, destination.left(), destination.top(), source);
    return;
  }
  if (destination.isEmpty() || source.isEmpty() || Empty() || target.Empty()) return;
  // Only the part of the destination inside the target is scaled, into a scratch bitmap that is then drawn
  // as this bitmap would draw; each pixel keeps the source pixel it has in the whole destination.
  const QRect shown = destination.intersected(QRect(0, 0, target.Width(), target.Height()));
  if (shown.isEmpty()) return;
  TBitmap32 scaled(shown.width(), shown.height());
  // The final DrawTo runs on the scratch bitmap and reads its settings, so both must be carried
  // over.
  scaled.DrawMode = DrawMode;
  scaled.MasterAlpha = MasterAlpha;
  // The source column of each shown column once; a source pixel outside this bitmap reads 0.
  const int width = Width(), height = Height();
  const int x0 = shown.left() - destination.left();
  const int y0 = shown.top() - destination.top();
  std::vector<int> columns(static_cast<std::size_t>(shown.width()));
  for (int x = 0; x < shown.width(); ++x) {
    const int sx =
        source.left() + static_cast<int>(static_cast<int64_t>(x0 + x) * source.width() / destination.width());
    columns[static_cast<std::size_t>(x)] = sx >= 0 && sx < width ? sx : -1;
  }
  for (int y = 0; y < shown.height(); ++y) {
    const int sy =
        source.top() + static_cast<int>(static_cast<int64_t>(y0 + y) * source.height() / destination.height());
    auto* d = reinterpret_cast<TColor32*>(scaled.fImage.scanLine(y));
    if (sy < 0 || sy >= height) continue;  // the scratch row stays transparent
    const auto* row = reinterpret_cast<const TColor32*>(fImage.constScanLine(sy));
    for (std::size_t x = 0; x < columns.size(); ++x) d[x] = columns[x] < 0 ? 0 : row[columns[x]];
  }
  scaled.DrawTo(target, shown.left(), shown.top());
}

bool TBitmap32::LoadFromFile(const std::filesystem::path& file, std::string& error) {
  QImage image;
  if (!ReadBmpFile(file, image, error)) return false;
  // Reached only after a complete decode; DrawMode and MasterAlpha keep their values.
  fImage = std::move(image);
  return true;
}

void TBitmap32::ApplyGreyMask(const TBitmap32& mask) {
  const int w = std::min(Width(), mask.Width());
  const int h = std::min(Height(), mask.Height());
  for (int y = 0; y < h; ++y) {
    auto* d = reinterpret_cast<TColor32*>(fImage.scanLine(y));
    const auto* m = reinterpret_cast<const TColor32*>(mask.fImage.constScanLine(y));
    for (int x = 0; x < w; ++x) {
      const uint32_t r = (m[x] >> 16) & 0xFF, g = (m[x] >> 8) & 0xFF, b = m[x] & 0xFF;
      // The weights add up to 256, so a white mask pixel gives exactly 255 and a black one 0.
      const uint32_t alpha = (r * 61 + g * 174 + b * 21) >> 8;
      d[x] = (d[x] & 0x00FFFFFF) | alpha << 24;
    }
  }
}

// The pixel code here treats rows as non-premultiplied 32-bit values, so other formats must be
// converted on the way in.
void TBitmap32::Assign(const QImage& image) { fImage = image.convertToFormat(QImage::Format_ARGB32); }
