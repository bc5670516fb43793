// 32-bit ARGB bitmaps over QImage: copies, stretched copies, blends with a master alpha, BMP reading, grey masks.
#pragma once

#include <QColor>
#include <QString>
#include <QImage>
#include <QRect>
#include <cstdint>
#include <filesystem>
#include <string>

#include "base/Log.h"

// One pixel, 0xAARRGGBB, not premultiplied; 0 is fully transparent black.
using TColor32 = uint32_t;

inline constexpr TColor32 clBlack32 = 0xFF000000;
inline constexpr TColor32 clTransparent32 = 0x00000000;

// The engine's $00BBGGRR colours on the Qt side.
QColor ToQColor(TColor colour);
// A label's style sheet that draws its text in `colour`.
QString LabelColour(TColor colour);
TColor32 Color32(TColor colour);

// How a bitmap is drawn onto another: dmOpaque replaces the covered pixels, alpha included; dmBlend lays the
// source over the destination with each pixel's alpha scaled by MasterAlpha (source-over).
enum TDrawMode { dmOpaque, dmBlend };

// Reads a Windows BMP file of 8 bits (palette) or 24 bits per pixel, uncompressed, bottom-up or top-down, as
// an opaque image. False, with `error` naming the file and what is wrong, for anything else; nothing is
// trusted from the header that the file's length does not back.
[[nodiscard]] bool ReadBmpFile(const std::filesystem::path& file, QImage& image, std::string& error);
// The same for bytes already read; `name` is used in the error.
[[nodiscard]] bool DecodeBmp(const std::string& bytes, const std::string& name, QImage& image, std::string& error);

class TBitmap32 {
 public:
  TBitmap32() = default;
  // A fully transparent bitmap of that size.
  TBitmap32(int width, int height);

  TDrawMode DrawMode = dmOpaque;
  uint8_t MasterAlpha = 255;

  int Width() const { return fImage.width(); }
  int Height() const { return fImage.height(); }
  bool Empty() const { return fImage.isNull(); }

  // A new size comes out fully transparent; the same size keeps the picture.
  void SetSize(int width, int height);
  // Every pixel becomes the colour.
  void Clear(TColor32 colour = clTransparent32);
  // The pixels of the rectangle that lie in the bitmap become the colour.
  void ClearRect(const QRect& area, TColor32 colour = clTransparent32);

  // Unchecked inside the bitmap; a position outside reads 0 and writes nothing.
  TColor32 Pixel(int x, int y) const;
  void SetPixel(int x, int y, TColor32 colour);

  // Draws the source rectangle of this bitmap onto `target` with its top-left corner at (x, y), by this
  // bitmap's DrawMode and MasterAlpha. Parts outside either bitmap are left out.
  void DrawTo(TBitmap32& target, int x, int y, const QRect& source) const;
  void DrawTo(TBitmap32& target, int x, int y) const { DrawTo(target, x, y, QRect(0, 0, Width(), Height())); }
  // Scales the source rectangle into the destination rectangle, nearest neighbour, then draws as above.
  void StretchTo(TBitmap32& target, const QRect& destination, const QRect& source) const;
  void StretchTo(TBitmap32& target, const QRect& destination) const {
    StretchTo(target, destination, QRect(0, 0, Width(), Height()));
  }

  // Replaces the picture with a BMP file's; False (bitmap unchanged) with `error` naming the file.
  [[nodiscard]] bool LoadFromFile(const std::filesystem::path& file, std::string& error);
  // Each pixel's alpha := the brightness of the mask's pixel, (R x 61 + G x 174 + B x 21) >> 8; the colour
  // channels stay. The mask must have this bitmap's size; pixels it does not cover are left.
  void ApplyGreyMask(const TBitmap32& mask);

  // The picture itself, Format_ARGB32; convert to premultiplied only where Qt paints it.
  const QImage& Image() const { return fImage; }
  // Takes an image of any format.
  void Assign(const QImage& image);

 private:
  QImage fImage;
};
