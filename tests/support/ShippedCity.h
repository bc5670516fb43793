// Whole cities generated from the shipped content the build lays out, for the tests and the benchmarks.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "content/Types.h"
#include "world/GameSetup.h"

class TWorld;
class TLogOutput;
class TGauge;

// A square city of `size` sectors of 63 tiles on the default skin; gangs as the new-game dialog sets them.
TGameSetup ShippedCitySetup(uint32_t seed, int size, TGameMode mode, bool allowGangs, int gangCount);

// The world with its content loaded (the program folder must be set) and its city generated; nil with the
// reason in `error` when the content does not load. Null log and gauge are allowed.
std::unique_ptr<TWorld> GenerateShippedCity(const TGameSetup& setup, TLogOutput* log, TGauge* gauge,
                                            std::string& error);
