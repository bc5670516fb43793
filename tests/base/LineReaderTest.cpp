// Reading one-value-a-line files: numbers, flags and texts by line, and the message of the first failure.
#include "base/LineReader.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

TEST(ParseNumber, SignsBlanksAndTrailingText) {
  const struct {
    const char* line;
    std::optional<int64_t> whole, leading;
  } cases[] = {
      {"42", 42, 42},          {" -7\t", -7, -7},     {"+5", 5, 5},
      {"++5", std::nullopt, std::nullopt},
      {"12ab", std::nullopt, 12}, {"", std::nullopt, std::nullopt},
      {"9223372036854775808", std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ParseNumber(c.line), c.whole) << '"' << c.line << '"';
    EXPECT_EQ(ParseLeadingNumber(c.line), c.leading) << '"' << c.line << '"';
  }
}

// A failure names the file, the line and the field, and quotes a huge line by a short prefix only: the
// message box that shows it would otherwise lay out all of it.
TEST(LineReader, AFailureQuotesAShortPrefixOfItsLine) {
  const std::vector<std::string> lines = {"header", std::string(1 << 20, '7') + "x", "maybe"};
  for (int line : {2, 3}) {
    TLineReader in(lines, "saves/x.sav");
    if (line == 2) {
      (void)in.Number(2, "Seed", 0, 100);
    } else {
      (void)in.Flag(3, "Gangs");
    }
    ASSERT_TRUE(in.Failed());
    const std::string& error = in.Error();
    EXPECT_EQ(error.rfind("saves/x.sav line " + std::to_string(line) + " (", 0), 0u) << error.substr(0, 200);
    EXPECT_LT(error.size(), 120u) << error.substr(0, 200);
  }
  TLineReader in(lines, "saves/x.sav");
  (void)in.Flag(3, "Gangs");
  EXPECT_EQ(in.Error(), "saves/x.sav line 3 (Gangs): \"maybe\" is not TRUE or FALSE");
}

}  // namespace
