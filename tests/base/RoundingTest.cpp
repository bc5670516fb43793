// Half-to-even rounding on reals and exact fractions, and division toward zero.
#include "base/Rounding.h"

#include <gtest/gtest.h>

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
  EXPECT_EQ(Mod(-7, 2), -1);
}
