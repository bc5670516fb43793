// Windows-1252 <-> UTF-8 conversion, small text helpers and the table of interned texts.
#include "base/Text.h"

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>

namespace {

// Code points of bytes 0x80..0x9F; 0 marks a byte the code page leaves unassigned.
constexpr std::array<char32_t, 32> kHigh = {
    0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0, 0x017D, 0,
    0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178};

// Picks the sequence length from the size of the code point, then splits it into 6-bit groups,
// high bits first. U+20AC takes the three-byte branch: 0xE0 | 2, 0x80 | 2, 0x80 | 0x2C, which is
// E2 82 AC.
void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// Bytes below 0x80 and from 0xA0 up equal their code points. The rest are searched for in kHigh,
// where the index gives the byte: U+2019 sits at index 18, so it becomes 0x92.
char EncodeCp1252(char32_t cp) {
  if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<char>(cp);
  for (std::size_t i = 0; i < kHigh.size(); ++i)
    if (kHigh[i] != 0 && kHigh[i] == cp) return static_cast<char>(0x80 + i);
  return '?';
}

}  // namespace

std::string Cp1252ToUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    // Where char is signed, bytes from 0x80 up are negative and would pass the ASCII test below
    // without this cast.
    const auto b = static_cast<unsigned char>(c);
    if (b < 0x80) {
      out += c;
    } else if (b < 0xA0) {
      const char32_t cp = kHigh[b - 0x80];
      // An unassigned byte does not survive a round trip: 0x81 becomes U+FFFD here, and
      // Utf8ToCp1252 turns that into '?'.
      AppendUtf8(out, cp ? cp : 0xFFFD);
    } else {
      AppendUtf8(out, b);
    }
  }
  return out;
}

std::string Utf8ToCp1252(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    const auto b = static_cast<unsigned char>(text[i]);
    int extra = 0;
    char32_t cp = 0;
    if (b < 0x80) {
      cp = b;
    } else if ((b & 0xE0) == 0xC0) {
      cp = b & 0x1F;
      extra = 1;
    } else if ((b & 0xF0) == 0xE0) {
      cp = b & 0x0F;
      extra = 2;
    } else if ((b & 0xF8) == 0xF0) {
      cp = b & 0x07;
      extra = 3;
    } else {
      out += '?';
      ++i;
      continue;
    }
    bool ok = true;
    for (int k = 1; ok && k <= extra; ++k) {
      if (i + k >= text.size()) {
        ok = false;
        break;
      }
      const auto cont = static_cast<unsigned char>(text[i + k]);
      if ((cont & 0xC0) != 0x80) {
        ok = false;
        break;
      }
      cp = (cp << 6) | (cont & 0x3F);
    }
    // A broken or cut-off sequence costs one '?' and skips only its lead byte, so the bytes after
    // it are read afresh: E2 41 gives "?A", not a lost letter.
    if (!ok) {
      out += '?';
      ++i;
      continue;
    }
    out += EncodeCp1252(cp);
    i += static_cast<std::size_t>(extra) + 1;
  }
  return out;
}

std::string AsciiLower(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

namespace {

// The texts never move once stored (a deque keeps its elements in place), so the index can hold views of them.
struct TInternTable {
  std::deque<std::string> texts{std::string()};
  std::map<std::string_view, uint32_t, std::less<>> numbers{{std::string_view(texts.front()), 0}};
};

// Never destroyed: objects freed at program exit may still read their texts.
TInternTable& Table() {
  static TInternTable* table = new TInternTable;
  return *table;
}

}  // namespace

uint32_t InternText(std::string_view text) {
  TInternTable& table = Table();
  if (const auto found = table.numbers.find(text); found != table.numbers.end()) return found->second;
  // The number is the index the text is about to get in the deque, so it has to be taken before
  // the append.
  const auto number = static_cast<uint32_t>(table.texts.size());
  table.texts.emplace_back(text);
  // The key must view the stored copy. A view of the argument would dangle once the caller's text
  // is gone.
  table.numbers.emplace(std::string_view(table.texts.back()), number);
  return number;
}

const std::string& InternedText(uint32_t number) {
  const TInternTable& table = Table();
  // A number that was never handed out reads as the empty text instead of reaching past the table.
  return number < table.texts.size() ? table.texts[number] : table.texts.front();
}

std::string QuotePrefix(std::string_view text) {
  constexpr std::size_t kShown = 40;
  if (text.size() <= kShown) return "\"" + std::string(text) + "\"";
  // The byte count is that of the whole text, so a 50-byte text shows 40 bytes followed by ..."
  // (50 bytes).
  return "\"" + std::string(text.substr(0, kShown)) + "...\" (" + std::to_string(text.size()) + " bytes)";
}
