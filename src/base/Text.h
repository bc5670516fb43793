// Texts of the game: single-byte Windows-1252 strings, bounded record fields, and the UTF-8 boundary.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>

// Content and save texts are Windows-1252 bytes held in std::string; only the window layer converts.
using TAnsiString = std::string;

template <std::size_t N, typename Index>
class TInternedString;

// A text field "of capacity N": assigning a longer text keeps its first N bytes.
template <std::size_t N>
class TShortString {
 public:
  static constexpr std::size_t Capacity = N;

  TShortString() = default;
  TShortString(std::string_view text) { Assign(text); }
  TShortString(const char* text) { Assign(text); }
  TShortString(const std::string& text) { Assign(text); }

  TShortString& operator=(std::string_view text) {
    Assign(text);
    return *this;
  }
  TShortString& operator=(const char* text) { return *this = std::string_view(text); }
  TShortString& operator=(const std::string& text) { return *this = std::string_view(text); }
  template <std::size_t M, typename I>
  TShortString(const TInternedString<M, I>& text) {
    Assign(text.str());
  }
  template <std::size_t M, typename I>
  TShortString& operator=(const TInternedString<M, I>& text) {
    return *this = std::string_view(text.str());
  }

  const std::string& str() const { return value; }
  operator const std::string&() const { return value; }
  operator std::string_view() const { return value; }
  std::size_t size() const { return value.size(); }
  bool empty() const { return value.empty(); }
  const char* c_str() const { return value.c_str(); }

  friend bool operator==(const TShortString& a, std::string_view b) { return a.value == b; }
  // Two IDs compare without a conversion: through it both argument orders would match, which C++20 calls
  // ambiguous. A template, so a std::string still takes the conversion above.
  template <std::size_t M>
  bool operator==(const TShortString<M>& other) const {
    return value == other.str();
  }
  friend bool operator<(const TShortString& a, const TShortString& b) { return a.value < b.value; }
  friend std::string operator+(const std::string& a, const TShortString& b) { return a + b.value; }
  friend std::string operator+(const TShortString& a, const std::string& b) { return a.value + b; }

 private:
  void Assign(std::string_view text) { value.assign(text.substr(0, N)); }
  std::string value;
};

// The empty value of every text ID.
inline constexpr std::string_view kNone = "none";

// The process-wide table of interned texts: every text gets a number the first time it is seen and keeps it,
// with its text, until the program ends. Number 0 is the empty text. Like the simulation, single-threaded.
[[nodiscard]] uint32_t InternText(std::string_view text);
[[nodiscard]] const std::string& InternedText(uint32_t number);

// A text field of capacity N, as TShortString, held as its number in the intern table: the record repeated by
// the thousand (tiles, objects) pays a few bytes instead of a string, and two of them compare as numbers.
// Meant for IDs, whose values are few; a text that does not fit the Index type's range is refused.
template <std::size_t N, typename Index = uint32_t>
class TInternedString {
  static_assert(std::is_unsigned_v<Index>);

 public:
  static constexpr std::size_t Capacity = N;

  TInternedString() = default;
  TInternedString(std::string_view text) { Assign(text); }
  TInternedString(const char* text) { Assign(text); }
  TInternedString(const std::string& text) { Assign(text); }

  TInternedString& operator=(std::string_view text) {
    Assign(text);
    return *this;
  }
  TInternedString& operator=(const char* text) { return *this = std::string_view(text); }
  TInternedString& operator=(const std::string& text) { return *this = std::string_view(text); }
  template <std::size_t M>
  TInternedString(const TShortString<M>& text) {
    Assign(text.str());
  }
  template <std::size_t M>
  TInternedString& operator=(const TShortString<M>& text) {
    return *this = std::string_view(text.str());
  }

  const std::string& str() const { return InternedText(fNumber); }
  operator const std::string&() const { return str(); }
  operator std::string_view() const { return str(); }
  std::size_t size() const { return str().size(); }
  bool empty() const { return fNumber == 0; }
  const char* c_str() const { return str().c_str(); }

  friend bool operator==(const TInternedString& a, std::string_view b) { return a.str() == b; }
  // Equal texts share their number, whatever the capacity.
  template <std::size_t M, typename I>
  bool operator==(const TInternedString<M, I>& other) const {
    return fNumber == other.Number();
  }
  template <std::size_t M>
  bool operator==(const TShortString<M>& other) const {
    return str() == other.str();
  }
  friend bool operator<(const TInternedString& a, const TInternedString& b) { return a.str() < b.str(); }
  friend std::string operator+(const std::string& a, const TInternedString& b) { return a + b.str(); }
  friend std::string operator+(const TInternedString& a, const std::string& b) { return a.str() + b; }

  Index Number() const { return fNumber; }

 private:
  void Assign(std::string_view text) {
    const uint32_t number = InternText(text.substr(0, N));
    if (number > std::numeric_limits<Index>::max()) throw std::length_error("too many distinct IDs to intern");
    fNumber = static_cast<Index>(number);
  }
  Index fNumber = 0;
};

// Windows-1252 bytes to UTF-8 (the five unassigned bytes map to U+FFFD).
std::string Cp1252ToUtf8(std::string_view text);

// UTF-8 to Windows-1252; characters the code page lacks become '?', malformed bytes too.
std::string Utf8ToCp1252(std::string_view text);

// A text as a message quotes it: in double quotes, cut to its first 40 bytes with "..." after them, so a
// damaged file's huge line never reaches a message box or a log whole.
std::string QuotePrefix(std::string_view text);

// ASCII-only case folding, as the game compares file extensions and commands.
std::string AsciiLower(std::string_view text);
