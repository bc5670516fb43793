// Checks a city must pass after any number of world turns, shared by the tests and the soak bench.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "base/Log.h"

class TWorld;

// One text per fault found, naming where (person, map, tile, object) and what differs; empty when the city
// is sound. Checked: every living citizen stands on a tile of a map of the world; every map, object and
// creature reference a citizen, map, zone or object holds reaches a live part of the world (no freed map, no
// listed object gone, no tile linking an object elsewhere); money, cash and item counts never negative;
// the people list holds each person once, at most `maxPeople` of them.
std::vector<std::string> CityFaults(const TWorld& world, size_t maxPeople);

// What makes a freshly generated city unplayable, one text per fault: a living citizen on a tile it cannot
// walk on, a building's entrance or ground stair that cannot be walked to (eight neighbours, through doors)
// from its sector's streets. Only for a new city: off the viewed map people walk through anything.
std::vector<std::string> UnplayableCityFaults(const TWorld& world);

// Whether a log line reports a fault: a caught exception, a generation step that failed, or a citizen whose
// state could not build its orders where the rules do not expect it.
[[nodiscard]] bool IsFaultLine(std::string_view line);

// A log that keeps only the fault lines (and counts every line), so a long run costs no memory for the
// ordinary ones.
class TFaultLog final : public TLogOutput {
 public:
  void AddLine(std::string_view text) override;
  void ReplaceLastLine(std::string_view text) override;
  void StartColouredLine(std::string_view text, TColor colour) override;
  void AppendColoured(std::string_view text, TColor colour) override;
  void Repaint() override {}

  std::vector<std::string> Faults;
  long long LineCount = 0;

 private:
  void Check();
  std::string fLast;
  bool fLastKept = false;
};
