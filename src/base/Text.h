// Texts of the game: single-byte Windows-1252 strings, bounded record fields, and the UTF-8 boundary.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Content and save texts are Windows-1252 bytes held in std::string; only the window layer converts.
using TAnsiString = std::string;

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

// Windows-1252 bytes to UTF-8 (the five unassigned bytes map to U+FFFD).
std::string Cp1252ToUtf8(std::string_view text);

// UTF-8 to Windows-1252; characters the code page lacks become '?', malformed bytes too.
std::string Utf8ToCp1252(std::string_view text);

// ASCII-only case folding, as the game compares file extensions and commands.
std::string AsciiLower(std::string_view text);
