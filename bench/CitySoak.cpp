// The soak: a 20 x 20 city of each game mode lives 10,000 world turns with the city checks every 100 turns;
// prints turns per second, peak resident memory and every fault found. Not part of CI.
//
// city_soak [turns [size [mode ...]]]  (modes 0 standard, 1 police, 2 zombie, 3 gang war; default all four)
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "base/Files.h"
#include "support/CityChecks.h"
#include "support/ShippedCity.h"
#include "world/World.h"

namespace {

constexpr int kCheckEvery = 100;
constexpr size_t kShownFaults = 20;

long PeakResidentMiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss / 1024;
}

// The faults of one soak; each is printed as it is found, the first few of each kind of check only.
int Soak(int size, TGameMode mode, int turns) {
  TFaultLog log;
  TGameSetup setup = ShippedCitySetup(20261227, size, mode, true, 3);
  setup.DebugOut = true;
  std::string error;
  const auto started = std::chrono::steady_clock::now();
  const std::unique_ptr<TWorld> world = GenerateShippedCity(setup, &log, nullptr, error);
  if (!world) {
    std::fprintf(stderr, "soak: %s\n", error.c_str());
    return 1;
  }
  const size_t generatedPeople = world->People.size();
  const auto generated = std::chrono::steady_clock::now();
  size_t faults = 0;
  const auto report = [&faults](const std::string& when, const std::vector<std::string>& found) {
    for (const std::string& fault : found)
      if (++faults <= kShownFaults) std::printf("  %s: %s\n", when.c_str(), fault.c_str());
  };
  report("after generation", CityFaults(*world, generatedPeople));
  report("after generation", UnplayableCityFaults(*world));
  size_t logFaults = 0;
  double turnSeconds = 0;
  for (int turn = 1; turn <= turns; ++turn) {
    const auto before = std::chrono::steady_clock::now();
    world->ProtoLife(world->CurrentMap);
    turnSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - before).count();
    if (turn % kCheckEvery != 0 && turn != turns) continue;
    const std::string when = std::string("turn ").append(std::to_string(turn));
    report(when, CityFaults(*world, generatedPeople));
    report(when, std::vector<std::string>(log.Faults.begin() + static_cast<long>(logFaults), log.Faults.end()));
    logFaults = log.Faults.size();
  }
  size_t alive = 0;
  for (const pCreature& cell : world->People) alive += IsCreatureAlive(cell) ? 1 : 0;
  std::printf("mode %d, %dx%d: generated in %.2f s, %zu people (%zu alive after), %d turns in %.1f s = %.1f "
              "turns/s, %lld log lines, peak RSS %ld MiB, %zu faults\n",
              int{mode}, size, size, std::chrono::duration<double>(generated - started).count(), generatedPeople,
              alive, turns, turnSeconds, turns / turnSeconds, log.LineCount, PeakResidentMiB(), faults);
  std::fflush(stdout);
  return faults == 0 ? 0 : 2;
}

}  // namespace

int main(int argc, char** argv) {
  SetProgramFolder(VANTREL_PROGRAM_DIR);
  const int turns = argc > 1 ? std::atoi(argv[1]) : 10000;
  const int size = argc > 2 ? std::atoi(argv[2]) : 20;
  std::vector<TGameMode> modes;
  for (int i = 3; i < argc; ++i) modes.push_back(static_cast<TGameMode>(std::atoi(argv[i])));
  if (modes.empty()) modes = {gmStandard, gmPolice, gmZombie, gmGangWar};
  int status = 0;
  for (const TGameMode mode : modes) status = std::max(status, Soak(size, mode, turns));
  return status;
}
