// Bounded fields and the Windows-1252 boundary.
#include "base/Text.h"

#include <gtest/gtest.h>

TEST(ShortString, LongerTextKeepsItsFirstBytes) {
  std::string long200;
  for (int i = 0; i < 200; ++i) long200 += static_cast<char>('a' + i % 26);
  TShortString<128> field = long200;
  EXPECT_EQ(field.str(), long200.substr(0, 128));
  field = "short";
  EXPECT_EQ(field, "short");
}

TEST(Cp1252, RoundTripsEveryAssignedByte) {
  std::string all;
  for (int b = 1; b < 256; ++b)
    if (b != 0x81 && b != 0x8D && b != 0x8F && b != 0x90 && b != 0x9D) all += static_cast<char>(b);
  EXPECT_EQ(Utf8ToCp1252(Cp1252ToUtf8(all)), all);
}

TEST(Cp1252, KnownCharactersAndUnmappable) {
  EXPECT_EQ(Cp1252ToUtf8("\x80"), "\xE2\x82\xAC");  // euro sign
  EXPECT_EQ(Cp1252ToUtf8("\xE9"), "\xC3\xA9");      // e acute
  EXPECT_EQ(Utf8ToCp1252("\xE2\x82\xAC\xC3\xA9"), "\x80\xE9");
  EXPECT_EQ(Utf8ToCp1252("\xE4\xB8\xAD"), "?");  // a CJK character has no byte
  EXPECT_EQ(Utf8ToCp1252("a\xC3"), "a?");        // truncated sequence
}
