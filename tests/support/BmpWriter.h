// Windows BMP files built byte by byte for picture fixtures: 24-bit colour and 8-bit palette pictures.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace bmp {

inline void Put16(std::string& b, uint32_t v) {
  b += static_cast<char>(v & 0xFF);
  b += static_cast<char>((v >> 8) & 0xFF);
}
inline void Put32(std::string& b, uint32_t v) {
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}

// Headers of a picture with `paletteSize` palette entries; a negative height stores it top-down.
inline std::string Headers(int width, int height, int bits, int paletteSize, uint32_t pixelBytes) {
  std::string b = "BM";
  const uint32_t offset = 14 + 40 + 4 * static_cast<uint32_t>(paletteSize);
  Put32(b, offset + pixelBytes);
  Put32(b, 0);
  Put32(b, offset);
  Put32(b, 40);
  Put32(b, static_cast<uint32_t>(width));
  Put32(b, static_cast<uint32_t>(height));
  Put16(b, 1);
  Put16(b, static_cast<uint32_t>(bits));
  Put32(b, 0);  // uncompressed
  Put32(b, pixelBytes);
  Put32(b, 2835);
  Put32(b, 2835);
  Put32(b, static_cast<uint32_t>(paletteSize));
  Put32(b, 0);
  return b;
}

// pixels[y][x] as 0xRRGGBB, row 0 the top row.
inline std::string Rgb24(const std::vector<std::vector<uint32_t>>& pixels, bool topDown = false) {
  const int h = static_cast<int>(pixels.size());
  const int w = static_cast<int>(pixels[0].size());
  const int stride = (w * 3 + 3) / 4 * 4;
  std::string b = Headers(w, topDown ? -h : h, 24, 0, static_cast<uint32_t>(stride * h));
  for (int r = 0; r < h; ++r) {
    const auto& row = pixels[static_cast<std::size_t>(topDown ? r : h - 1 - r)];
    std::string line;
    for (uint32_t p : row) {
      line += static_cast<char>(p & 0xFF);
      line += static_cast<char>((p >> 8) & 0xFF);
      line += static_cast<char>((p >> 16) & 0xFF);
    }
    line.resize(static_cast<std::size_t>(stride), '\0');
    b += line;
  }
  return b;
}

// A w x h picture of one colour.
inline std::string Uniform24(int w, int h, uint32_t rgb) {
  return Rgb24(std::vector<std::vector<uint32_t>>(static_cast<std::size_t>(h), std::vector<uint32_t>(static_cast<std::size_t>(w), rgb)));
}

// indices[y][x] into palette (0xRRGGBB each), row 0 the top row, stored bottom-up.
inline std::string Indexed8(const std::vector<std::vector<uint8_t>>& indices, const std::vector<uint32_t>& palette) {
  const int h = static_cast<int>(indices.size());
  const int w = static_cast<int>(indices[0].size());
  const int stride = (w + 3) / 4 * 4;
  std::string b = Headers(w, h, 8, static_cast<int>(palette.size()), static_cast<uint32_t>(stride * h));
  for (uint32_t c : palette) Put32(b, c);
  for (int r = h - 1; r >= 0; --r) {
    std::string line(indices[static_cast<std::size_t>(r)].begin(), indices[static_cast<std::size_t>(r)].end());
    line.resize(static_cast<std::size_t>(stride), '\0');
    b += line;
  }
  return b;
}

}  // namespace bmp
