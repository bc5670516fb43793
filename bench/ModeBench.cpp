// The character of each game mode: a city of every mode lives 1,000 world turns, and the share of zombies
// among the living is counted at the start and every 250 turns, with cops and gang members beside them.
// Prints one table; not part of CI (a 12 x 12 city of each mode takes minutes even in Release).
//
// mode_bench [turns [size [seed]]]  (defaults: 1000 turns, 12 x 12 sectors, seed 800422; gangs as the
// new-game dialog sets them: generic criminals on, 5 gangs)
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "base/Files.h"
#include "support/ShippedCity.h"
#include "world/World.h"
#include "world/citizens/Citizen.h"

namespace {

constexpr int kEvery = 250;

struct TCount {
  long living = 0;
  long zombies = 0;
  long cops = 0;
  long gang = 0;
};

TCount Count(const TWorld& world) {
  TCount count;
  for (const pCreature& cell : world.People) {
    if (!IsCreatureAlive(cell)) continue;
    const TCitizen& c = *cell->Get();
    if (c.IsPlayer) continue;
    ++count.living;
    if (c.Job == jtZombie) ++count.zombies;
    if (c.FactionID == "police") ++count.cops;
    if (c.FactionID != "police" && c.FactionID != "civilian" && c.FactionID != "zombie" &&
        c.FactionID != "Military")
      ++count.gang;
  }
  return count;
}

void Row(const char* mode, int turn, const TCount& c) {
  const double share = c.living > 0 ? 100.0 * static_cast<double>(c.zombies) / static_cast<double>(c.living) : 0;
  std::printf("| %-12s | %5d | %6ld | %7ld | %6.2f %% | %5ld | %5ld |\n", mode, turn, c.living, c.zombies, share,
              c.cops, c.gang);
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  SetProgramFolder(VANTREL_PROGRAM_DIR);
  const int turns = argc > 1 ? std::atoi(argv[1]) : 1000;
  const int size = argc > 2 ? std::atoi(argv[2]) : 12;
  const auto seed = static_cast<uint32_t>(argc > 3 ? std::strtoul(argv[3], nullptr, 10) : 800422);
  static const char* const kModes[] = {"Standard", "Police State", "Zombie Mode", "Gang War"};
  std::printf("%d x %d city, seed %u, %d world turns\n\n", size, size, seed, turns);
  std::printf("| mode         |  turn | living | zombies |   share  |  cops |  gang |\n");
  std::printf("|--------------|-------|--------|---------|----------|-------|-------|\n");
  for (const TGameMode mode : {gmStandard, gmPolice, gmZombie, gmGangWar}) {
    std::string error;
    const std::unique_ptr<TWorld> world =
        GenerateShippedCity(ShippedCitySetup(seed, size, mode, true, 5), nullptr, nullptr, error);
    if (!world) {
      std::fprintf(stderr, "mode_bench: %s\n", error.c_str());
      return 1;
    }
    Row(kModes[mode], 0, Count(*world));
    for (int turn = 1; turn <= turns; ++turn) {
      world->ProtoLife(world->CurrentMap);
      if (turn % kEvery == 0 || turn == turns) Row(kModes[mode], turn, Count(*world));
    }
  }
  return 0;
}
