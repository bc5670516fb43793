// Reading the game's one-value-a-line text files.
#include "base/LineReader.h"

#include <charconv>

#include "base/Text.h"

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

// The number at the start of `text`; `end` receives where it stopped.
std::optional<int64_t> NumberAt(std::string_view text, const char** end) {
  // std::from_chars accepts a minus sign but no plus, so one leading plus is dropped first: "+5"
  // reads as 5, while "++5" is refused.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty() || text.front() == '+') return std::nullopt;
  int64_t value = 0;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  // No digits and a value too big for int64_t both end here, with `end` left unset.
  if (result.ec != std::errc()) return std::nullopt;
  *end = result.ptr;
  return value;
}

}  // namespace

std::optional<int64_t> ParseNumber(std::string_view line) {
  const std::string_view text = Trimmed(line);
  const char* end = nullptr;
  const auto value = NumberAt(text, &end);
  // The whole trimmed line must be used up: " 12 " gives 12, but "12 abc" stops after the 2 and is
  // refused. `end` is compared only once a value has set it.
  if (!value || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// Ignores whatever follows the digits, so "12 abc" gives 12; "abc 12" still gives nullopt.
std::optional<int64_t> ParseLeadingNumber(std::string_view line) {
  const char* end = nullptr;
  return NumberAt(Trimmed(line), &end);
}

std::optional<bool> ParseFlag(std::string_view line) {
  const std::string text = AsciiLower(std::string(Trimmed(line)));
  if (text == "true") return true;
  if (text == "false") return false;
  // Numbers work as flags too: "0" is false, and any other integer, such as "-1", is true.
  if (const auto number = ParseNumber(text)) return *number != 0;
  return std::nullopt;
}

const char* FlagText(bool value) { return value ? "TRUE" : "FALSE"; }

// The bounds are inclusive. Every failure returns `low`, which can equal a valid value, so only
// the error state tells them apart.
int64_t TLineReader::Number(int number, std::string_view field, int64_t low, int64_t high, bool leading) {
  if (Failed()) return low;
  const std::string* line = Line(number, field);
  if (!line) return low;
  const auto value = leading ? ParseLeadingNumber(*line) : ParseNumber(*line);
  if (!value) {
    Fail(number, field, QuotePrefix(*line) + " is not an integer");
    return low;
  }
  if (*value < low || *value > high) {
    Fail(number, field,
         std::to_string(*value) + " is outside " + std::to_string(low) + " to " + std::to_string(high));
    return low;
  }
  return *value;
}

bool TLineReader::Flag(int number, std::string_view field) {
  if (Failed()) return false;
  const std::string* line = Line(number, field);
  if (!line) return false;
  const auto value = ParseFlag(*line);
  if (!value) {
    Fail(number, field, QuotePrefix(*line) + " is not TRUE or FALSE");
    return false;
  }
  return *value;
}

std::string TLineReader::Text(int number, std::string_view field) {
  if (Failed()) return {};
  const std::string* line = Line(number, field);
  return line ? *line : std::string();
}

// Keeps the first failure only, so the message names the line where reading first went wrong.
void TLineReader::Fail(int number, std::string_view field, const std::string& what) {
  if (Failed()) return;
  error = file + " line " + std::to_string(number) + " (" + std::string(field) + "): " + what;
}

// Line numbers count from 1: with three lines, 3 gives lines[2], while 0 and 4 fail.
const std::string* TLineReader::Line(int number, std::string_view field) {
  if (number < 1 || static_cast<size_t>(number) > lines.size()) {
    Fail(number, field, "the file ends before this line");
    return nullptr;
  }
  return &lines[static_cast<size_t>(number - 1)];
}
