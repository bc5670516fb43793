// The world turn of a hand-built city: 16 sector maps, each a walled town of 125 citizens of mixed jobs.
#include <benchmark/benchmark.h>

#include "base/Random.h"
#include "support/Town.h"
#include "support/WorldBuilder.h"

namespace {

// The grid is kSide by kSide, so the town calls ask for 16 * 125 = 2,000 citizens in all.
constexpr int kSide = 4;
constexpr int kPerSector = 125;
constexpr int kWarmUp = 100;

struct TCity {
  TCity() {
    // Set before the towns are built, so whatever they and the warm-up turns draw from it repeats
    // in each run. The builder member is constructed earlier, before this body starts.
    RandSeed = 4242;
    for (int x = 0; x < kSide; ++x)
      for (int y = 0; y < kSide; ++y) BuildTown(builder, builder.Map(x, y), kPerSector);
    builder.World().Settings.DebugOut = false;
    viewed = builder.Map(1, 1);
    builder.View(viewed);
    for (int turn = 0; turn < kWarmUp; ++turn) builder.World().ProtoLife(viewed);
  }

  TWorldBuilder builder{TestSetup(kSide, kSide, 63, 63)};
  pMap viewed = nullptr;
};

void BM_ProtoLife(benchmark::State& state) {
  TCity city;
  TWorld& world = city.builder.World();
  int64_t searches = 0;
  int64_t brains = 0;
  for (auto _ : state) {
    world.ProtoLife(city.viewed);
    // Read after each turn and summed here, which relies on the world's counters holding one
    // turn's figure, not a running total.
    searches += world.AStarCount;
    brains += world.BrainCount;
  }
  const auto turns = static_cast<double>(state.iterations());
  const auto people = static_cast<double>(world.People.size());
  state.counters["citizens"] = people;
  double alive = 0;
  for (const pCreature& cell : world.People) alive += IsCreatureAlive(cell) ? 1 : 0;
  state.counters["alive"] = alive;
  // Inverting the rate gives time per citizen turn: the elapsed time divided by, say, 300 * 2,000
  // = 600,000.
  state.counters["citizen_turns"] = benchmark::Counter(turns * people, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["searches_per_turn"] = static_cast<double>(searches) / turns;
  state.counters["builds_per_turn"] = static_cast<double>(brains) / turns;
}
BENCHMARK(BM_ProtoLife)->Unit(benchmark::kMillisecond)->Iterations(300);

}  // namespace

BENCHMARK_MAIN();
