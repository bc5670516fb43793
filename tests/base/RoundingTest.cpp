// Half-to-even rounding on reals and exact fractions, division toward zero, and saturating conversions.
#include "base/Rounding.h"

#include <gtest/gtest.h>

#include <limits>

// Halves are exact in binary, so 2.5 and 3.5 are true ties and go to the even neighbours 2 and 4.
// The values 2.4999 and 2.5001 show that anything off the tie goes to the nearest integer.
TEST(Rounding, HalfToEvenOnDoubles) {
  const struct {
    double value;
    int64_t expected;
  } cases[] = {{0.5, 0}, {1.5, 2}, {2.5, 2}, {3.5, 4}, {-0.5, 0}, {-1.5, -2}, {-2.5, -2},
               {2.4999, 2}, {2.5001, 3}, {-2.6, -3}, {7.0, 7}};
  for (const auto& c : cases) EXPECT_EQ(Round(c.value), c.expected) << "Round(" << c.value << ")";
}

TEST(Rounding, SinglePrecisionTies) {
  EXPECT_EQ(RoundSingle(2.5f), 2);
  EXPECT_EQ(RoundSingle(3.5f), 4);
  EXPECT_EQ(RoundSingle(-3.5f), -4);
}

// The sign may sit on either part: 5 over -2 is -2.5 and gives -2, just like -5 over 2.
// Percentages meet ties too: 250 over 100 gives 2, 350 over 100 gives 4.
TEST(Rounding, ExactFractions) {
  const struct {
    int64_t num, den, expected;
  } cases[] = {{5, 2, 2}, {7, 2, 4}, {-5, 2, -2}, {-7, 2, -4}, {5, -2, -2}, {1, 3, 0}, {2, 3, 1},
               {-1, 3, 0}, {-2, 3, -1}, {250, 100, 2}, {350, 100, 4}, {0, 5, 0}};
  for (const auto& c : cases)
    EXPECT_EQ(RoundFraction(c.num, c.den), c.expected) << c.num << "/" << c.den;
}

TEST(Rounding, DivisionTowardZero) {
  EXPECT_EQ(Div(7, 2), 3);
  EXPECT_EQ(Div(-7, 2), -3);
  // The remainder takes the dividend's sign, so quotient and remainder rebuild it: -3 times 2 plus
  // -1 is -7.
  EXPECT_EQ(Mod(-7, 2), -1);
}

TEST(Rounding, ValuesOutsideSixtyFourBitsSaturate) {
  constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
  constexpr int64_t kMin = std::numeric_limits<int64_t>::min();
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // The largest 64-bit integer is about 9.22e18, so 9.3e18 lies just beyond it. The last value is
  // exactly the minimum and must come through unchanged.
  const struct {
    double value;
    int64_t expected;
  } cases[] = {{nan, 0}, {inf, kMax}, {-inf, kMin}, {1e300, kMax}, {-1e300, kMin},
               {9.3e18, kMax}, {-9.3e18, kMin}, {-9223372036854775808.0, kMin}};
  for (const auto& c : cases) {
    EXPECT_EQ(Round(c.value), c.expected) << c.value;
    EXPECT_EQ(RoundSingle(static_cast<float>(c.value)), c.expected) << c.value << " in single precision";
  }
}

TEST(Saturation, CastsAndSumsStopAtTheFieldsLimits) {
  EXPECT_EQ(SaturateCast<int16_t>(40000), 32767);
  EXPECT_EQ(SaturateCast<int16_t>(-40000), -32768);
  // Unsigned targets stop at 0, where a plain cast would turn -1 into 255.
  EXPECT_EQ(SaturateCast<uint8_t>(-1), 0);
  EXPECT_EQ(SaturateCast<uint16_t>(70000), 65535);
  EXPECT_EQ(SaturateCast<int32_t>(int64_t{1} << 40), std::numeric_limits<int32_t>::max());
  EXPECT_EQ(SaturateCast<int32_t>(-5), -5);
  int32_t money = std::numeric_limits<int32_t>::max() - 10;
  // Only 10 remain below the limit, so adding 50 stops there instead of wrapping to a negative
  // amount.
  AddSaturated(money, 50);
  EXPECT_EQ(money, std::numeric_limits<int32_t>::max());
  AddSaturated(money, std::numeric_limits<int64_t>::min());
  EXPECT_EQ(money, std::numeric_limits<int32_t>::min());
  int16_t stat = 100;
  AddSaturated(stat, -7);
  EXPECT_EQ(stat, 93);
}
