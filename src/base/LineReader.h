// Reading the game's one-value-a-line text files: numbers, flags and texts by line, the first failure kept.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A decimal integer with an optional sign, blanks around it allowed, within the 64-bit range.
[[nodiscard]] std::optional<int64_t> ParseNumber(std::string_view line);
// The integer the line starts with (after blanks); whatever follows it is ignored.
[[nodiscard]] std::optional<int64_t> ParseLeadingNumber(std::string_view line);
// "TRUE" or "FALSE" in any letter case, or a number (non-zero is True).
[[nodiscard]] std::optional<bool> ParseFlag(std::string_view line);
// "TRUE" or "FALSE", as the game writes flags.
[[nodiscard]] const char* FlagText(bool value);

// Reads lines by their 1-based number. After the first failure every read returns a neutral value and
// Error() keeps that failure as "<file> line N (<field>): <what>".
class TLineReader {
 public:
  TLineReader(const std::vector<std::string>& lines, std::string file) : lines(lines), file(std::move(file)) {}

  [[nodiscard]] bool Failed() const { return !error.empty(); }
  [[nodiscard]] const std::string& Error() const { return error; }

  // The line as an integer within [low, high]; `leading` accepts text after the number.
  int64_t Number(int number, std::string_view field, int64_t low, int64_t high, bool leading = false);
  bool Flag(int number, std::string_view field);
  // The line as it stands.
  std::string Text(int number, std::string_view field);
  // Records a failure of the caller's own check on a line.
  void Fail(int number, std::string_view field, const std::string& what);

 private:
  const std::string* Line(int number, std::string_view field);

  const std::vector<std::string>& lines;
  std::string file;
  std::string error;
};
