// Conversions of real numbers and fractions to integers: half to even, and division toward zero.
#pragma once

#include <cstdint>

// Nearest integer, ties to the even neighbour (2.5 -> 2, 3.5 -> 4, -2.5 -> -2).
int64_t Round(double value);

// Single-precision rounding, for the steps the rules compute in single precision.
int64_t RoundSingle(float value);

// num / den rounded half to even, computed exactly on integers; den must not be 0.
int64_t RoundFraction(int64_t num, int64_t den);

// Integer division toward zero (the rules' `div`); den must not be 0.
constexpr int64_t Div(int64_t num, int64_t den) { return num / den; }

// Remainder matching Div (sign of the dividend).
constexpr int64_t Mod(int64_t num, int64_t den) { return num % den; }
