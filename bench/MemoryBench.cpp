// Resident memory of a 20 x 20 city: the peak after generation and after 300 turns beside the goal, the sizes
// of the records every tile and citizen repeats, and with --soak the resident size every 1,000 turns of a long
// life beside the number of people living then.
//
// memory_bench [--soak [turns]]
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>

#include "base/Files.h"
#include "support/ShippedCity.h"
#include "world/Map.h"
#include "world/World.h"
#include "world/citizens/Citizen.h"

namespace {

constexpr uint32_t kSeed = 20261221;
constexpr int kSize = 20;
constexpr long kGoalMiB = 220;

double PeakMiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss / 1024.0;
}

// The resident size now, from the kernel's page count.
double ResidentMiB() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

size_t Living(const TWorld& world) {
  size_t alive = 0;
  for (const pCreature& cell : world.People) alive += IsCreatureAlive(cell) ? 1 : 0;
  return alive;
}

std::unique_ptr<TWorld> Generate() {
  SetProgramFolder(VANTREL_PROGRAM_DIR);
  std::string error;
  std::unique_ptr<TWorld> world =
      GenerateShippedCity(ShippedCitySetup(kSeed, kSize, gmStandard, true, 2), nullptr, nullptr, error);
  if (!world) {
    std::fprintf(stderr, "memory bench: %s\n", error.c_str());
    std::exit(1);
  }
  return world;
}

}  // namespace

int main(int argc, char** argv) {
  const bool soak = argc > 1 && std::strcmp(argv[1], "--soak") == 0;
  const int soakTurns = soak && argc > 2 ? std::atoi(argv[2]) : 10000;
  std::printf("record sizes: tile %zu bytes, citizen %zu bytes, effect total %zu bytes\n", sizeof(TNode),
              sizeof(TCitizen), sizeof(TModifiers::Total));
  std::unique_ptr<TWorld> world = Generate();
  std::printf("%d x %d city, seed %u, standard: %zu people\n", kSize, kSize, kSeed, world->People.size());
  std::printf("peak resident memory after generation: %.1f MiB (goal %ld MiB)\n", PeakMiB(), kGoalMiB);
  std::fflush(stdout);
  if (!soak) {
    for (int turn = 0; turn < 300; ++turn) world->ProtoLife(world->CurrentMap);
    std::printf("peak resident memory after 300 turns: %.1f MiB (goal %ld MiB), %zu living\n", PeakMiB(),
                kGoalMiB, Living(*world));
    return 0;
  }
  std::printf("soak of %d turns: resident now / peak, living people\n", soakTurns);
  std::printf("  turn %5d: %.1f / %.1f MiB, %zu living\n", 0, ResidentMiB(), PeakMiB(), Living(*world));
  for (int turn = 1; turn <= soakTurns; ++turn) {
    world->ProtoLife(world->CurrentMap);
    if (turn % 1000 != 0 && turn != soakTurns) continue;
    std::printf("  turn %5d: %.1f / %.1f MiB, %zu living\n", turn, ResidentMiB(), PeakMiB(), Living(*world));
    std::fflush(stdout);
  }
  return 0;
}
