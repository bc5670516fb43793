// World turns of a generated city timed one by one, for the goals script to set beside an older build's: it
// uses only what every build of the world has (the setup, generation, ProtoLife), so the same file builds
// against both. Prints "key value" lines.
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "base/Files.h"
#include "support/ShippedCity.h"
#include "world/World.h"

namespace {

using TClock = std::chrono::steady_clock;

double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

}  // namespace

// turn_goals SIZE TURNS: generates the city of seed 20261221 (Standard, gangs as the dialog sets them), then
// runs TURNS world turns on the viewed map.
int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: turn_goals SIZE TURNS\n");
    return 2;
  }
  const int size = std::atoi(argv[1]);
  const int turns = std::atoi(argv[2]);
  SetProgramFolder(VANTREL_PROGRAM_DIR);
  std::string error;
  std::unique_ptr<TWorld> world =
      GenerateShippedCity(ShippedCitySetup(20261221, size, gmStandard, true, 2), nullptr, nullptr, error);
  if (!world) {
    std::fprintf(stderr, "turn goals: %s\n", error.c_str());
    return 1;
  }
  std::printf("people %zu\n", world->People.size());

  std::vector<double> ms;
  ms.reserve(static_cast<size_t>(turns));
  const TClock::time_point start = TClock::now();
  for (int turn = 0; turn < turns; ++turn) {
    const TClock::time_point t0 = TClock::now();
    world->ProtoLife(world->CurrentMap);
    ms.push_back(std::chrono::duration<double, std::milli>(TClock::now() - t0).count());
  }
  const double total = std::chrono::duration<double>(TClock::now() - start).count();
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  std::printf("turn_median_ms %.3f\n", Median(ms));
  std::printf("turns_total_s %.3f\n", total);
  std::printf("peak_rss_mib %ld\n", usage.ru_maxrss / 1024);
  return 0;
}
