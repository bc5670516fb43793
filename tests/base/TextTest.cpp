// Bounded fields and the Windows-1252 boundary.
#include "base/Text.h"

#include <gtest/gtest.h>

// Text longer than a field is cut by bytes in both string types, and each test compares the result
// with the same prefix of the source. TInternedString also refers to its text by a number from a
// table that InternText fills, so the tests check that equal texts share a number and that one too
// large for the index type is refused. The Cp1252 tests convert in both directions.
TEST(ShortString, LongerTextKeepsItsFirstBytes) {
  std::string long200;
  for (int i = 0; i < 200; ++i) long200 += static_cast<char>('a' + i % 26);
  TShortString<128> field = long200;
  EXPECT_EQ(field.str(), long200.substr(0, 128));
  field = "short";
  EXPECT_EQ(field, "short");
}

TEST(InternedString, KeepsTheTextCutToItsCapacityAndComparesByText) {
  std::string long200;
  for (int i = 0; i < 200; ++i) long200 += static_cast<char>('a' + i % 26);
  TInternedString<128, uint16_t> field = long200;
  EXPECT_EQ(field.str(), long200.substr(0, 128));
  EXPECT_EQ(field.size(), 128u);

  // Joined at run time, so equality cannot rest on two literals sharing an address.
  const TInternedString<128, uint16_t> fire = std::string("fi") + "re";
  const TInternedString<255> wide = "fire";
  const TInternedString<128, uint16_t> other = "Fire";
  EXPECT_TRUE(fire == wide) << "equal texts of different capacities";
  EXPECT_FALSE(fire == other) << "compared case-sensitively";
  EXPECT_EQ(fire, "fire");
  EXPECT_TRUE(fire == TShortString<128>("fire"));
  EXPECT_TRUE(TInternedString<16>().empty());
  EXPECT_EQ(TInternedString<16>().str(), "");
  field = "fire";
  EXPECT_EQ(field.Number(), fire.Number());
}

// A number that does not fit the field's index would name another text.
TEST(InternedString, RefusesATextPastItsIndexRange) {
  // Interned before the fillers, while its number still fits in uint8_t; 300 distinct texts then
  // go past the 256 values that type holds.
  const TInternedString<16, uint8_t> first = "first";
  for (int i = 0; i < 300; ++i) static_cast<void>(InternText("filler " + std::to_string(i)));
  TInternedString<16, uint8_t> field = first;
  EXPECT_THROW(field = "one text too many", std::length_error);
  EXPECT_EQ(field.str(), "first") << "a refused text leaves the field as it was";
}

TEST(Cp1252, RoundTripsEveryAssignedByte) {
  std::string all;
  // The five skipped bytes all decode to the same replacement character, so none could be
  // recovered from it.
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
  for (const char* unassigned : {"\x81", "\x8D", "\x8F", "\x90", "\x9D"})
    EXPECT_EQ(Cp1252ToUtf8(unassigned), "\xEF\xBF\xBD") << "an unassigned byte reads as the replacement character";
  // The literal is split because "\xFFb" would read the b as another hex digit.
  EXPECT_EQ(Utf8ToCp1252("a\xFF" "b\x80"), "a?b?");  // bytes no sequence starts with
  EXPECT_EQ(Utf8ToCp1252("\xF0\x9F\x98\x80!"), "?!");  // a four-byte character has no byte
}
