// The smoke step on a 63 x 63 map with 500 smoking tiles, and the faction turn of 10 factions with 2,000 members.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>

#include "base/Random.h"
#include "support/WorldBuilder.h"
#include "world/Smoke.h"
#include "world/factions/Factions.h"

namespace {

// 500 tiles of 150 smoke spread over the inner tiles in a fixed pattern; redone before every step.
void LaySmoke(pMap map) {
  for (int x = 0; x < map->MaxX; ++x)
    for (int y = 0; y < map->MaxY; ++y) map->NodeAt(x, y)->SmokeLevel = 0;
  int laid = 0;
  const uint32_t inner = static_cast<uint32_t>((map->MaxX - 2) * (map->MaxY - 2));
  for (uint32_t i = 0; laid < 500; ++i) {
    // A multiplicative hash walks the inner tiles in a scattered but fixed order.
    const uint32_t at = (i * 2654435761u) % inner;
    const int x = 1 + static_cast<int>(at % static_cast<uint32_t>(map->MaxX - 2));
    const int y = 1 + static_cast<int>(at / static_cast<uint32_t>(map->MaxX - 2));
    int16_t& level = map->NodeAt(x, y)->SmokeLevel;
    if (level != 0) continue;
    level = 150;
    ++laid;
  }
}

void BM_SmokeStep(benchmark::State& state) {
  TWorldBuilder b(TestSetup(1, 1, 63, 63));
  const pMap map = b.Map(0, 0);
  TSmokeHandler smoke(map);
  RandSeed = 1;
  for (auto _ : state) {
    state.PauseTiming();
    LaySmoke(map);
    state.ResumeTiming();
    smoke.CalculateSmoke();
    benchmark::DoNotOptimize(map->NodeAt(1, 1)->SmokeLevel);
  }
}
BENCHMARK(BM_SmokeStep)->Unit(benchmark::kMicrosecond);

// Ten gangs on a 10 x 10 city, each holding ten sectors, 200 members each; every faction decides every turn
// (timers forced to 1), the heaviest turn the manager can have.
void BM_FactionTurn(benchmark::State& state) {
  TWorldBuilder b(TestSetup(10, 10, 20, 20));
  TWorld& w = b.World();
  w.Factions = std::make_unique<TFactionManager>(&w);
  std::vector<TLocalFaction*> gangs;
  for (int i = 0; i < 10; ++i) {
    auto fac = std::make_unique<TLocalFaction>();
    fac->ID = "gang" + std::to_string(i);
    fac->Name = "Gang " + std::to_string(i);
    fac->EffectName = kNone;
    fac->AttackJob = jtThug;
    fac->Aggression = 60;
    fac->Jobs[jtThug] = true;
    gangs.push_back(fac.get());
    static_cast<void>(w.Factions->AddFaction(std::move(fac)));
  }
  for (int x = 0; x < 10; ++x) {
    for (int y = 0; y < 10; ++y) {
      b.Map(x, y)->FactionID = gangs[static_cast<size_t>(x)]->ID.str();
      b.Map(x, y)->FactionPtr = gangs[static_cast<size_t>(x)];
    }
  }
  RandSeed = 1;
  for (int i = 0; i < 2000; ++i) {
    const int x = i % 10;
    const int y = (i / 10) % 10;
    TCitizen& c = *Deref(b.PlaceCitizen(b.Map(x, y), {5, 5}, jtThug));
    c.fAlive = true;
    c.FactionID = gangs[static_cast<size_t>(x)]->ID.str();
    c.FactionPtr = gangs[static_cast<size_t>(x)];
    c.HomeMap = b.Map(x, y);
    c.CurrentState = asIdling;
  }
  w.Factions->ResetAllTimers();
  for (auto _ : state) {
    state.PauseTiming();
    for (const auto& data : w.Factions->FactionData) data->Timer = 1;
    state.ResumeTiming();
    w.Factions->DoTurn();
  }
  state.counters["members"] = 2000;
}
BENCHMARK(BM_FactionTurn)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
