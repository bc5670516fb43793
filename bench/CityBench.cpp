// Whole cities on the shipped content: generating 12 x 12 and 20 x 20 cities (time and peak resident memory),
// the world turn of the populated 12 x 12 city and 1001 of them in a row, and how many entrances and floor
// stairs no walk reaches.
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <queue>
#include <vector>

#include "base/Files.h"
#include "base/Log.h"
#include "citygen/Buildings.h"
#include "support/ShippedCity.h"
#include "world/World.h"
#include "world/objects/Activator.h"

namespace {

// A world with its content loaded, not yet generated.
std::unique_ptr<TWorld> Loaded(int size) {
  SetProgramFolder(VANTREL_PROGRAM_DIR);
  auto world = std::make_unique<TWorld>(ShippedCitySetup(20261221, size, gmStandard, true, 2), nullptr, nullptr);
  if (!world->DatabaseLoaded()) {
    std::fprintf(stderr, "city bench: %s\n", world->LoadError().c_str());
    std::exit(1);
  }
  return world;
}

std::unique_ptr<TWorld> Generate(int size) {
  std::unique_ptr<TWorld> world = Loaded(size);
  world->Initialize(world.get());
  return world;
}

// Initialize alone: the content is loaded before and the world freed after the timed part.
void BM_Initialize(benchmark::State& state) {
  const int size = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    std::unique_ptr<TWorld> world = Loaded(size);
    state.ResumeTiming();
    world->Initialize(world.get());
    state.PauseTiming();
    world.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_Initialize)->Arg(12)->Arg(20)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);

void BM_WorldTurn12(benchmark::State& state) {
  static std::unique_ptr<TWorld> world = Generate(12);
  for (auto _ : state) world->ProtoLife(world->CurrentMap);
}
BENCHMARK(BM_WorldTurn12)->Unit(benchmark::kMillisecond)->Iterations(100)->Repetitions(5);

// The debug menu's "Pass 1000 turns" on a freshly generated 12 x 12 city: 1001 world turns on the viewed map.
void BM_Pass1000Turns12(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    std::unique_ptr<TWorld> world = Generate(12);
    state.ResumeTiming();
    for (int turn = 0; turn < 1001; ++turn) world->ProtoLife(world->CurrentMap);
    state.PauseTiming();
    world.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_Pass1000Turns12)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

// Peak resident memory of generating one city, in a child process of its own so sizes do not mix.
long PeakResidentMiB(int size) {
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) return -1;
  const pid_t child = fork();
  if (child == 0) {
    close(pipeEnds[0]);
    std::unique_ptr<TWorld> world = Generate(size);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const long kib = usage.ru_maxrss;
    (void)!write(pipeEnds[1], &kib, sizeof kib);
    _exit(0);
  }
  close(pipeEnds[1]);
  long kib = -1024;
  if (read(pipeEnds[0], &kib, sizeof kib) != static_cast<ssize_t>(sizeof kib)) kib = -1024;
  close(pipeEnds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  return kib / 1024;
}

bool Walkable(const TNode& node) {
  const TActivator* object = Deref(node.Activator);
  if (object && object->kind() == atDoor) return true;
  return !node.BlockPath && !(object && object->fBlock);
}

// Cells reached by eight-way steps over walkable tiles (doors count as walkable) from the start cells.
std::vector<std::vector<bool>> Reached(const TMap& map, const std::vector<TPos>& starts) {
  std::vector<std::vector<bool>> seen(map.MaxX, std::vector<bool>(map.MaxY, false));
  std::queue<TPos> open;
  for (const TPos& p : starts) {
    if (!map.OnMap(p.X, p.Y) || seen[p.X][p.Y]) continue;
    seen[p.X][p.Y] = true;
    open.push(p);
  }
  while (!open.empty()) {
    const TPos p = open.front();
    open.pop();
    for (int dx = -1; dx <= 1; ++dx) {
      for (int dy = -1; dy <= 1; ++dy) {
        const int x = p.X + dx;
        const int y = p.Y + dy;
        if (!map.OnMap(x, y) || seen[x][y] || !Walkable(*map.NodeAt(x, y))) continue;
        seen[x][y] = true;
        open.push(TPos{static_cast<int16_t>(x), static_cast<int16_t>(y), 0});
      }
    }
  }
  return seen;
}

struct TReach {
  int entrances = 0, unreachedEntrances = 0, stairs = 0, unreachedStairs = 0;
};

// From the street (every road tile of a sector) to each entrance and ground stair; on each floor from its
// down stair to its up stair.
TReach CountUnreached(const TWorld& w) {
  TReach r;
  for (int x = 0; x < w.Settings.CityWidth; ++x) {
    for (int y = 0; y < w.Settings.CityHeight; ++y) {
      const TMap& sector = *w.SectorMap(x, y);
      std::vector<TPos> street;
      for (int i = 0; i < sector.MaxX; ++i)
        for (int j = 0; j < sector.MaxY; ++j) {
          const TNodeData* d = sector.NodeAt(i, j)->Data;
          if (d && d->Terrain >= ntRoad && d->Terrain != ntGrass && d->Terrain != ntWater && d->Terrain != ntSpecial)
            street.push_back(TPos{static_cast<int16_t>(i), static_cast<int16_t>(j), 0});
        }
      const auto seen = Reached(sector, street);
      for (const PBuildingAncestor& cell : sector.Buildings) {
        const auto* b = dynamic_cast<const TBuilding*>(Deref(cell));
        if (!b) continue;
        if (const TActivator* door = Deref(b->Entrance)) {
          ++r.entrances;
          if (!seen[door->Position.X][door->Position.Y]) ++r.unreachedEntrances;
        }
        if (const TActivator* stair = Deref(b->GetStairUp(-1))) {
          ++r.stairs;
          if (!seen[stair->Position.X][stair->Position.Y]) ++r.unreachedStairs;
        }
        for (int k = 0; k + 1 < b->Levels; ++k) {
          const TMap* floor = b->LevelMap(k);
          const TActivator* down = floor ? Deref(floor->exitDownStair) : nullptr;
          const TActivator* up = floor ? Deref(floor->ExitUpStair) : nullptr;
          if (!up) continue;
          ++r.stairs;
          const auto inside = Reached(*floor, down ? std::vector<TPos>{down->Position} : std::vector<TPos>{});
          if (!inside[up->Position.X][up->Position.Y]) ++r.unreachedStairs;
        }
      }
    }
  }
  return r;
}

}  // namespace

int main(int argc, char** argv) {
  for (const int size : {12, 20})
    std::printf("peak resident memory, %d x %d city: %ld MiB\n", size, size, PeakResidentMiB(size));
  {
    const std::unique_ptr<TWorld> world = Generate(12);
    const TReach r = CountUnreached(*world);
    std::printf("12 x 12 city: %zu people; %d of %d entrances and %d of %d stairs not reached by a walk from the "
                "street\n",
                world->People.size(), r.unreachedEntrances, r.entrances, r.unreachedStairs, r.stairs);
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
