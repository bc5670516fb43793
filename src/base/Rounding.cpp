// Half-to-even rounding done by hand so it does not depend on the floating-point rounding mode.
#include "base/Rounding.h"

#include <cmath>
#include <limits>

namespace {

// The floor as an integer, or the nearer limit when it does not fit; NaN gives 0. 2^63 is exact in both
// precisions, so every value below it converts.
template <typename F>
bool FitsOrLimit(F floorValue, int64_t& limit) {
  constexpr F kTwo63 = static_cast<F>(9223372036854775808.0);
  if (std::isnan(floorValue)) {
    limit = 0;
    return false;
  }
  if (floorValue >= kTwo63) {
    limit = std::numeric_limits<int64_t>::max();
    return false;
  }
  if (floorValue < -kTwo63) {
    limit = std::numeric_limits<int64_t>::min();
    return false;
  }
  return true;
}

}  // namespace

int64_t Round(double value) {
  const double floorValue = std::floor(value);
  if (int64_t limit = 0; !FitsOrLimit(floorValue, limit)) return limit;
  const double diff = value - floorValue;
  int64_t result = static_cast<int64_t>(floorValue);
  if (diff > 0.5 || (diff == 0.5 && (result % 2 != 0))) ++result;
  return result;
}

int64_t RoundSingle(float value) {
  const float floorValue = std::floor(value);
  if (int64_t limit = 0; !FitsOrLimit(floorValue, limit)) return limit;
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
