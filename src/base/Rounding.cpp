// Half-to-even rounding done by hand so it does not depend on the floating-point rounding mode.
#include "base/Rounding.h"

#include <cmath>

int64_t Round(double value) {
  const double floorValue = std::floor(value);
  const double diff = value - floorValue;
  int64_t result = static_cast<int64_t>(floorValue);
  if (diff > 0.5 || (diff == 0.5 && (result % 2 != 0))) ++result;
  return result;
}

int64_t RoundSingle(float value) {
  const float floorValue = std::floor(value);
  const float diff = value - floorValue;
  int64_t result = static_cast<int64_t>(floorValue);
  if (diff > 0.5f || (diff == 0.5f && (result % 2 != 0))) ++result;
  return result;
}

int64_t RoundFraction(int64_t num, int64_t den) {
  if (den < 0) {
    num = -num;
    den = -den;
  }
  int64_t q = num / den;
  int64_t r = num % den;
  if (r < 0) {  // make the remainder non-negative so q is the floor
    r += den;
    --q;
  }
  const int64_t twice = 2 * r;
  if (twice > den || (twice == den && (q % 2 != 0))) ++q;
  return q;
}
