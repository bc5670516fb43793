// Seeds that make the generator's next draw give a chosen value, so a test can take a branch on purpose.
#pragma once

#include <cstdint>

// The seed after which Random(n) yields `value` (0 <= value < n, n > 0).
inline uint32_t SeedForDraw(int32_t n, int32_t value) {
  constexpr uint32_t kMultiplier = 134775813u;
  const uint64_t bound = static_cast<uint32_t>(n);
  // The smallest stepped state whose product with n has `value` as its upper 32 bits.
  const uint64_t stepped = ((uint64_t{static_cast<uint32_t>(value)} << 32) + bound - 1) / bound;
  // The multiplier is odd, so it has an inverse modulo 2^32; each Newton step doubles the correct bits.
  uint32_t inverse = kMultiplier;
  for (int i = 0; i < 5; ++i) inverse *= 2u - kMultiplier * inverse;
  return (static_cast<uint32_t>(stepped) - 1u) * inverse;
}

#include <utility>
#include <vector>

#include "base/Random.h"

// The first seed from which the generator's next draws give the listed (bound, value) pairs in order; the
// generator is left at that seed. Meant for two or three draws with small bounds.
inline uint32_t SeedForDraws(const std::vector<std::pair<int32_t, int32_t>>& draws) {
  for (uint32_t seed = 1;; ++seed) {
    RandSeed = seed;
    bool match = true;
    for (const auto& [n, value] : draws) {
      if (Random(n) != value) {
        match = false;
        break;
      }
    }
    if (match) {
      RandSeed = seed;
      return seed;
    }
  }
}
