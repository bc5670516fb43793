// Path search and sight speed on 63 x 63 maps: our search and field of view beside libtcod's Dijkstra flood, A*
// and shadow casting on the same maps, and the search beside its plain-list reference on long paths.
#include <benchmark/benchmark.h>
#include <libtcod/fov.h>
#include <libtcod/path.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/Random.h"
#include "support/WorldBuilder.h"
#include "world/creatures/PathFindingReference.h"

namespace {

constexpr int kSize = 63;
constexpr int kViewDistance = 10;
constexpr float kDiagonalCost = 1.41f;

TNodeData& LightFloor() {
  static TNodeData tile = [] {
    TNodeData t;
    t.ID = "light";
    t.Weight = 0;
    return t;
  }();
  return tile;
}

// A map of the builder's world with the creature that plans on it.
struct TScenario {
  std::unique_ptr<TWorldBuilder> builder;
  TCitizen* creature = nullptr;
  pMap map = nullptr;
  TPos dest;
};

TScenario BlankScenario() {
  TScenario s;
  s.builder = std::make_unique<TWorldBuilder>(TestSetup(1, 1, kSize, kSize));
  s.map = s.builder->Map(0, 0);
  for (int x = 0; x < kSize; ++x)
    for (int y = 0; y < kSize; ++y) s.map->NodeAt(x, y)->Data = &LightFloor();
  s.creature = Deref(s.builder->PlaceCitizen(s.map, TPos{0, 0, 0}));
  s.dest = TPos{kSize - 1, kSize - 1, 0};
  return s;
}

// --- Long paths against the reference

// 0: open ground corner to corner; 1: a comb of walls, one gap per wall at alternating ends (about 500
// steps); 2: the destination walled in, so the search spends its whole cost limit.
TScenario MakeScenario(int kind) {
  TScenario s = BlankScenario();
  if (kind == 1) {
    for (int k = 0, x = 8; x < kSize - 1; ++k, x += 8)
      for (int y = 0; y < kSize; ++y) s.map->NodeAt(x, y)->BlockPath = y != (k % 2 == 0 ? kSize - 1 : 0);
  } else if (kind == 2) {
    for (int x = kSize - 3; x < kSize; ++x) s.map->NodeAt(x, kSize - 3)->BlockPath = true;
    for (int y = kSize - 3; y < kSize; ++y) s.map->NodeAt(kSize - 3, y)->BlockPath = true;
  }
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

// --- Maps with 25 % walls, ours and libtcod's built from the same tiles

constexpr int kWalledMaps = 8;

struct TWalledMap {
  TScenario s;
  TCOD_Map* tcod = nullptr;
  std::vector<TPos> viewers;  // open tiles the field of view is taken from
};

// Walls block both movement and sight; the corners are kept open and every map has a corner-to-corner path.
TWalledMap MakeWalledMap(uint32_t seed) {
  for (;;) {
    TWalledMap w;
    w.s = BlankScenario();
    RandSeed = seed++;
    for (int x = 0; x < kSize; ++x) {
      for (int y = 0; y < kSize; ++y) {
        const int32_t roll = Random(100);
        TNode& node = *w.s.map->NodeAt(x, y);
        node.BlockPath = node.BlockVision = roll < 25;
      }
    }
    w.s.map->NodeAt(0, 0)->BlockPath = w.s.map->NodeAt(0, 0)->BlockVision = false;
    w.s.map->NodeAt(kSize - 1, kSize - 1)->BlockPath = w.s.map->NodeAt(kSize - 1, kSize - 1)->BlockVision = false;
    if (!ReferenceSearchPath(*w.s.creature, w.s.map, w.s.dest)) continue;
    w.tcod = TCOD_map_new(kSize, kSize);
    for (int x = 0; x < kSize; ++x)
      for (int y = 0; y < kSize; ++y) {
        const bool wall = w.s.map->NodeAt(x, y)->BlockPath;
        TCOD_map_set_properties(w.tcod, x, y, !wall, !wall);
      }
    for (int k = 0; w.viewers.size() < 8; ++k) {
      const int32_t x = Random(kSize);
      const int32_t y = Random(kSize);
      if (!w.s.map->NodeAt(x, y)->BlockVision)
        w.viewers.push_back(TPos{static_cast<int16_t>(x), static_cast<int16_t>(y), 0});
    }
    return w;
  }
}

std::vector<TWalledMap>& WalledMaps() {
  static std::vector<TWalledMap> maps = [] {
    std::vector<TWalledMap> all;
    for (int k = 0; k < kWalledMaps; ++k) all.push_back(MakeWalledMap(1000u * static_cast<uint32_t>(k + 1)));
    return all;
  }();
  return maps;
}

// One iteration searches corner to corner on every walled map.
void BM_WalledSearchPath(benchmark::State& state) {
  auto& maps = WalledMaps();
  for (auto _ : state)
    for (TWalledMap& w : maps) {
      benchmark::DoNotOptimize(w.s.creature->SearchPath(w.s.map, w.s.dest));
      benchmark::DoNotOptimize(w.s.creature->CalculatedPath.data());
    }
}

void BM_TcodDijkstra(benchmark::State& state) {
  auto& maps = WalledMaps();
  std::vector<TCOD_dijkstra_t> flood;
  for (TWalledMap& w : maps) flood.push_back(TCOD_dijkstra_new(w.tcod, kDiagonalCost));
  for (auto _ : state)
    for (TCOD_dijkstra_t d : flood) {
      TCOD_dijkstra_compute(d, 0, 0);
      benchmark::DoNotOptimize(TCOD_dijkstra_path_set(d, kSize - 1, kSize - 1));
    }
  for (TCOD_dijkstra_t d : flood) TCOD_dijkstra_delete(d);
}

void BM_TcodAStar(benchmark::State& state) {
  auto& maps = WalledMaps();
  std::vector<TCOD_path_t> paths;
  for (TWalledMap& w : maps) paths.push_back(TCOD_path_new_using_map(w.tcod, kDiagonalCost));
  for (auto _ : state)
    for (TCOD_path_t p : paths) benchmark::DoNotOptimize(TCOD_path_compute(p, 0, 0, kSize - 1, kSize - 1));
  for (TCOD_path_t p : paths) TCOD_path_delete(p);
}

// One iteration takes the field of view from every viewer of every walled map.
void BM_GetFoV(benchmark::State& state) {
  auto& maps = WalledMaps();
  size_t tiles = 0;
  for (auto _ : state)
    for (TWalledMap& w : maps)
      for (const TPos& at : w.viewers) {
        w.s.creature->Position = at;
        const TPath fov = w.s.creature->GetFoV();
        tiles += fov.size();
        benchmark::DoNotOptimize(fov.data());
      }
  benchmark::DoNotOptimize(tiles);
}

void BM_TcodShadowFoV(benchmark::State& state) {
  auto& maps = WalledMaps();
  for (auto _ : state)
    for (TWalledMap& w : maps)
      for (const TPos& at : w.viewers) {
        TCOD_map_compute_fov(w.tcod, at.X, at.Y, kViewDistance, true, FOV_SHADOW);
        benchmark::DoNotOptimize(w.tcod);
      }
}

// The searches must agree before their times mean anything.
bool SameResults() {
  const auto agree = [](TScenario& s, const char* what) {
    const bool fast = s.creature->SearchPath(s.map, s.dest);
    const TPath path = s.creature->CalculatedPath;
    const bool slow = ReferenceSearchPath(*s.creature, s.map, s.dest);
    if (fast == slow && path == s.creature->CalculatedPath) return true;
    std::fprintf(stderr, "path bench: %s differs from the reference\n", what);
    return false;
  };
  for (int k = 0; k < 3; ++k)
    if (!agree(Scenario(k), "a long-path scenario")) return false;
  for (TWalledMap& w : WalledMaps()) {
    if (!agree(w.s, "a walled map")) return false;
    w.s.creature->Position = TPos{0, 0, 0};
  }
  return true;
}

// Keeps the median of each benchmark so the ratios to the peer can be printed after the table.
class TRatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name != "median") continue;
      // Without repetitions the single run stands for the median.
      fMedians[run.run_name.function_name] = run.GetAdjustedRealTime();
    }
  }

  void PrintRatios() const {
    const auto ratio = [this](const char* ours, const char* peer, double goal) {
      const auto a = fMedians.find(ours);
      const auto b = fMedians.find(peer);
      if (a == fMedians.end() || b == fMedians.end() || b->second <= 0) return;
      std::printf("%-20s / %-18s = %5.2f   (goal at most %.1f)\n", ours, peer, a->second / b->second, goal);
    };
    std::printf("\nMedian ratios on %d walled maps of %d x %d:\n", kWalledMaps, kSize, kSize);
    ratio("BM_WalledSearchPath", "BM_TcodDijkstra", 0.6);
    ratio("BM_WalledSearchPath", "BM_TcodAStar", 1.0);
    ratio("BM_GetFoV", "BM_TcodShadowFoV", 0.7);
  }

 private:
  std::map<std::string, double> fMedians;
};

}  // namespace

BENCHMARK(BM_SearchPath)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReferenceSearchPath)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WalledSearchPath)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TcodDijkstra)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TcodAStar)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GetFoV)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TcodShadowFoV)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
  if (!SameResults()) return 1;
  benchmark::Initialize(&argc, argv);
  TRatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatios();
  benchmark::Shutdown();
  return 0;
}
