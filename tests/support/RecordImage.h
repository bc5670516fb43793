// Record byte images built by hand at documented offsets, to check the record codecs against.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// A zero-filled image whose bytes are placed one by one, little-endian, never through the codec.
struct TRecordImage {
  std::string Bytes;

  explicit TRecordImage(std::size_t size) : Bytes(size, '\0') {}

  void Byte(std::size_t offset, std::uint8_t value) { Bytes.at(offset) = static_cast<char>(value); }
  void U16(std::size_t offset, std::uint16_t value) {
    Byte(offset, static_cast<std::uint8_t>(value));
    Byte(offset + 1, static_cast<std::uint8_t>(value >> 8));
  }
  void I16(std::size_t offset, std::int16_t value) { U16(offset, static_cast<std::uint16_t>(value)); }
  void U32(std::size_t offset, std::uint32_t value) {
    for (std::size_t i = 0; i < 4; ++i) Byte(offset + i, static_cast<std::uint8_t>(value >> (8 * i)));
  }
  void I32(std::size_t offset, std::int32_t value) { U32(offset, static_cast<std::uint32_t>(value)); }
  // One length byte, then the characters.
  void Text(std::size_t offset, std::string_view text) {
    Byte(offset, static_cast<std::uint8_t>(text.size()));
    for (std::size_t i = 0; i < text.size(); ++i) Byte(offset + 1 + i, static_cast<std::uint8_t>(text[i]));
  }
  void Fill(std::size_t offset, std::size_t length, std::uint8_t value) {
    for (std::size_t i = 0; i < length; ++i) Byte(offset + i, value);
  }
};

// Where a record kind keeps bytes without meaning: its gaps (and reference slots) and its text fields.
struct TImageShape {
  std::size_t Size = 0;
  std::vector<std::pair<std::size_t, std::size_t>> Gaps;        // {offset, length}
  std::vector<std::pair<std::size_t, std::size_t>> TextFields;  // {offset, capacity}

  TImageShape& Gap(std::size_t offset, std::size_t length) {
    Gaps.emplace_back(offset, length);
    return *this;
  }
  // `count` texts of one capacity, one after the other.
  TImageShape& Text(std::size_t offset, std::size_t capacity, std::size_t count = 1) {
    for (std::size_t i = 0; i < count; ++i) TextFields.emplace_back(offset + i * (capacity + 1), capacity);
    return *this;
  }
};

// `clean` with junk in every gap and in every text byte past its length: a codec must read it as `clean`
// and write `clean` back.
inline std::string Soiled(const std::string& clean, const TImageShape& shape) {
  TRecordImage image(0);
  image.Bytes = clean;
  for (auto [offset, length] : shape.Gaps) image.Fill(offset, length, 0xEE);
  for (auto [offset, capacity] : shape.TextFields) {
    const std::size_t length = static_cast<std::uint8_t>(clean.at(offset));
    if (length < capacity) image.Fill(offset + 1 + length, capacity - length, 0x5A);
  }
  return image.Bytes;
}

// An image whose every meaningful byte is 0x01 (texts of length 1), with junk in the gaps and text tails,
// and the image a codec must write back for it: the same with gaps and text tails zero. A field the
// codec misses or misplaces shows up as a byte that differs.
inline std::pair<std::string, std::string> FullCoverageImages(const TImageShape& shape) {
  TRecordImage expected(shape.Size);
  expected.Fill(0, shape.Size, 0x01);
  for (auto [offset, length] : shape.Gaps) expected.Fill(offset, length, 0x00);
  for (auto [offset, capacity] : shape.TextFields) expected.Fill(offset + 2, capacity - 1, 0x00);
  return {Soiled(expected.Bytes, shape), expected.Bytes};
}

// "" when equal, else the first differing offset and both bytes.
inline std::string FirstDifference(std::string_view expected, std::string_view actual) {
  if (expected.size() != actual.size())
    return "size " + std::to_string(actual.size()) + ", expected " + std::to_string(expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    if (expected[i] != actual[i]) {
      char text[96];
      std::snprintf(text, sizeof text, "byte %zu is 0x%02X, expected 0x%02X", i,
                    static_cast<unsigned>(static_cast<std::uint8_t>(actual[i])),
                    static_cast<unsigned>(static_cast<std::uint8_t>(expected[i])));
      return text;
    }
  }
  return "";
}
