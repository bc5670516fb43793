// Path search speed on 63 x 63 maps with long paths: the indexed search against the plain-list reference.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "support/WorldBuilder.h"
#include "world/creatures/PathFindingReference.h"

namespace {

constexpr int kSize = 63;

// A map of the builder's world with the creature that plans on it.
struct TScenario {
  std::unique_ptr<TWorldBuilder> builder;
  TCitizen* creature = nullptr;
  pMap map = nullptr;
  TPos dest;
};

TNodeData& LightFloor() {
  static TNodeData tile = [] {
    TNodeData t;
    t.ID = "light";
    t.Weight = 0;
    return t;
  }();
  return tile;
}

// 0: open ground corner to corner; 1: a comb of walls, one gap per wall at alternating ends (about 500
// steps); 2: the destination walled in, so the search spends its whole cost limit.
TScenario MakeScenario(int kind) {
  TScenario s;
  s.builder = std::make_unique<TWorldBuilder>(TestSetup(1, 1, kSize, kSize));
  s.map = s.builder->Map(0, 0);
  for (int x = 0; x < kSize; ++x)
    for (int y = 0; y < kSize; ++y) s.map->NodeAt(x, y)->Data = &LightFloor();
  TPos start{0, 0, 0};
  s.dest = TPos{kSize - 1, kSize - 1, 0};
  if (kind == 1) {
    for (int k = 0, x = 8; x < kSize - 1; ++k, x += 8)
      for (int y = 0; y < kSize; ++y) s.map->NodeAt(x, y)->BlockPath = y != (k % 2 == 0 ? kSize - 1 : 0);
  } else if (kind == 2) {
    for (int x = kSize - 3; x < kSize; ++x) s.map->NodeAt(x, kSize - 3)->BlockPath = true;
    for (int y = kSize - 3; y < kSize; ++y) s.map->NodeAt(kSize - 3, y)->BlockPath = true;
  }
  s.creature = Deref(s.builder->PlaceCitizen(s.map, start));
  return s;
}

TScenario& Scenario(int kind) {
  static std::vector<TScenario> scenarios = [] {
    std::vector<TScenario> all;
    for (int k = 0; k < 3; ++k) all.push_back(MakeScenario(k));
    return all;
  }();
  return scenarios[static_cast<size_t>(kind)];
}

template <bool kReference>
void Search(benchmark::State& state) {
  TScenario& s = Scenario(static_cast<int>(state.range(0)));
  bool found = false;
  for (auto _ : state) {
    found = kReference ? ReferenceSearchPath(*s.creature, s.map, s.dest) : s.creature->SearchPath(s.map, s.dest);
    benchmark::DoNotOptimize(found);
    benchmark::DoNotOptimize(s.creature->CalculatedPath.data());
  }
  state.counters["found"] = found;
  state.counters["steps"] = static_cast<double>(s.creature->CalculatedPath.size());
}

void BM_SearchPath(benchmark::State& state) { Search<false>(state); }
void BM_ReferenceSearchPath(benchmark::State& state) { Search<true>(state); }

// The two searches must agree before their times mean anything.
bool SameResults() {
  for (int k = 0; k < 3; ++k) {
    TScenario& s = Scenario(k);
    const bool fast = s.creature->SearchPath(s.map, s.dest);
    const TPath path = s.creature->CalculatedPath;
    const bool slow = ReferenceSearchPath(*s.creature, s.map, s.dest);
    if (fast != slow || path != s.creature->CalculatedPath) {
      std::fprintf(stderr, "path bench: scenario %d differs from the reference\n", k);
      return false;
    }
  }
  return true;
}

}  // namespace

BENCHMARK(BM_SearchPath)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReferenceSearchPath)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
  if (!SameResults()) return 1;
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
