// A digest of a whole generated city: every tile, object, zone, building, person and the generator's state.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

class TWorld;

// One line per element, in the city's own order; two cities are the same exactly when their texts are.
std::string CityDigestText(const TWorld& world);
// FNV-1a of the text.
uint64_t CityDigest(const TWorld& world);
// FNV-1a of the bytes, continuing from `hash` so a run can fold many texts into one digest.
inline constexpr uint64_t kFnvBasis = 14695981039346656037ull;
uint64_t Fnv1a(std::string_view text, uint64_t hash = kFnvBasis);
// The first line where two digest texts differ, with its number, or "" when they are equal.
std::string FirstDifference(const std::string& a, const std::string& b);
