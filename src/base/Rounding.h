// Conversions of real numbers and fractions to integers: half to even, division toward zero, and saturation.
#pragma once

#include <algorithm>
#include <concepts>
#include <cstdint>
#include <limits>

// Nearest integer, ties to the even neighbour (2.5 -> 2, 3.5 -> 4, -2.5 -> -2). Beyond 64 bits the result
// stops at the nearer limit; NaN gives 0.
int64_t Round(double value);

// Single-precision rounding, for the steps the rules compute in single precision; limits as Round.
int64_t RoundSingle(float value);

// num / den rounded half to even, computed exactly on integers; den must not be 0.
int64_t RoundFraction(int64_t num, int64_t den);

// Integer division toward zero (the rules' `div`); den must not be 0.
constexpr int64_t Div(int64_t num, int64_t den) { return num / den; }

// Remainder matching Div (sign of the dividend).
constexpr int64_t Mod(int64_t num, int64_t den) { return num % den; }

// The value, or the nearer limit of T when it lies outside T's range: a field that content or arithmetic
// pushes past its width stops at its limit instead of wrapping.
template <std::integral T>
constexpr T SaturateCast(int64_t value) {
  if constexpr (std::is_same_v<T, bool>) {
    return value != 0;
  } else if constexpr (std::is_unsigned_v<T> && sizeof(T) >= sizeof(int64_t)) {
    return value < 0 ? T{0} : static_cast<T>(value);
  } else {
    return static_cast<T>(std::clamp<int64_t>(value, int64_t{std::numeric_limits<T>::min()},
                                              int64_t{std::numeric_limits<T>::max()}));
  }
}

// field + by, saturated at the field's limits.
template <std::integral T>
constexpr void AddSaturated(T& field, int64_t by) {
  int64_t sum = 0;
  if (__builtin_add_overflow(int64_t{field}, by, &sum)) sum = by < 0 ? std::numeric_limits<int64_t>::min()
                                                                      : std::numeric_limits<int64_t>::max();
  field = SaturateCast<T>(sum);
}
