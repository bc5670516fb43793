// Citizens in bulk: 10,000 built from NPC templates with bodies and starting inventories, then one effects turn each.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "base/Files.h"
#include "support/ItemRecords.h"
#include "support/TempFolder.h"
#include "support/WorldBuilder.h"

namespace {

// Times two bulk jobs on one shared world: creating citizens from templates, and one effects turn
// for each of them. The creation benchmark fills the world inside the timing and empties it
// outside, reading resident memory before and after the fill. The effects benchmark fills it once,
// gives everybody the same effect and times just the turns. Both empty the world before they end,
// so the next run starts with none of their citizens.
constexpr int kCitizens = 10000;

// Resident set size in bytes, from /proc/self/statm.
double ResidentBytes() {
  // The first two fields count pages: total size, then resident size. The total is read only to
  // get past it. If the file cannot be read, the result is 0.
  std::ifstream statm("/proc/self/statm");
  long pages = 0;
  long resident = 0;
  statm >> pages >> resident;
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE));
}

// Freed memory goes back to the system, so the next measurement starts from the same footing.
void ReturnFreedMemory() {
#if defined(__GLIBC__)
  // glibc can keep freed blocks in its heap. Without this call, pages freed by Depopulate could
  // still count as resident, and the next fill would reuse them and show too little growth.
  malloc_trim(0);
#endif
}

// A world with three NPC templates (a cop, a grocer, a thug) and the "Human" body file they load.
struct TSetting {
  TSetting() {
    SetProgramFolder(folder.Path());
    TDatabase& db = *builder.World().DB;
    AddWeapon(db, "pistol", 300, amGun, 12);
    AddWeapon(db, "rifle", 900, amRifle, 30);
    AddWeapon(db, "knife", 20, amNone);
    AddArmor(db, "vest", 200, {bpBody});
    AddArmor(db, "helmet", 80, {bpHead});
    AddMiscItem(db, "bread", mtFood, {iuReduceHunger});
    AddMiscItem(db, "pills", mtMedicine, {iuHealing});
    TItemEffect& tired = AddEffect(db, "tired", -1, 100);
    tired.FatigueModifier = -1;
    tired.AlterNeeds = true;
    tired.NeedsModifier[nkSleep] = 1;

    TBodySet parts;
    for (TBodyPart part : {bpBody, bpHead, bpArm, bpLeg}) parts.Include(part);
    if (!TBodyClass(&db, parts, 100).SaveToFile("Human")) std::fprintf(stderr, "the body file was not written\n");

    // Only ID, job and inventory differ between templates. The order of the calls matters, since
    // Populate picks by index modulo 3: citizens 0, 3 and 6 are cops, 1, 4 and 7 grocers, 2, 5 and
    // 8 thugs.
    const auto define = [&](const char* id, TJobType job, TInventDef inventory) {
      TNPCDef def;
      def.ID = id;
      def.Job = job;
      def.sex = 2;
      def.BodyType = "Human";
      def.FactionID = "civilian";
      def.Statistics = {10, 10, 10, 10, 10};
      def.Skills = {40, 40, 40, 40, 40, 40, 40, 40};
      def.Inventory = std::move(inventory);
      def.SpriteIDs = {1, 2, 3};
      defs.push_back(def);
    };
    define("Cop", jtCop,
           {{itWeapon, amNone, "pistol", 1}, {itAmmo, amGun, "", 60}, {itArmor, amNone, "vest", 1},
            {itMiscItem, amNone, "pills", 2}});
    define("Grocer", jtGrocer, {{itMiscItem, amNone, "bread", 5}, {itMoney, amNone, "", 100}});
    define("Thug", jtThug,
           {{itWeapon, amNone, "knife", 1}, {itWeapon, amNone, "rifle", 1}, {itAmmo, amRifle, "", 90},
            {itArmor, amNone, "helmet", 1}});
  }

  void Populate() {
    TWorld& world = builder.World();
    const pMap map = builder.Map(0, 0);
    for (int i = 0; i < kCitizens; ++i) {
      // Fills the map row by row and starts again when it is full. On 63 x 63 tiles citizen 100
      // stands at (37, 1) and citizen 3969 is back at (0, 0), so tiles are shared.
      const TPos pos{static_cast<int16_t>(i % map->MaxX), static_cast<int16_t>(i / map->MaxX % map->MaxY), 0};
      const pCreature cell = world.BuildNPC(&world, 0, pos, map);
      cell->Get()->ApplyDefinition(&defs[static_cast<size_t>(i) % defs.size()]);
    }
  }

  void Depopulate() {
    TWorld& world = builder.World();
    // The list is the way to reach the cells, so each creature is freed before the list is
    // cleared.
    for (const pCreature& cell : world.People) cell->Free();
    world.People.clear();
  }

  // Declared first, so the folder is there before the builder is made and is destroyed after it.
  TTempFolder folder;
  TWorldBuilder builder{TestSetup(1, 1, 63, 63)};
  std::vector<TNPCDef> defs;
};

TSetting& Setting() {
  static TSetting setting;
  return setting;
}

void BM_CreateCitizens(benchmark::State& state) {
  TSetting& s = Setting();
  double bytes = 0;
  for (auto _ : state) {
    state.PauseTiming();
    ReturnFreedMemory();
    const double before = ResidentBytes();
    state.ResumeTiming();
    s.Populate();
    state.PauseTiming();
    bytes += ResidentBytes() - before;
    s.Depopulate();
    state.ResumeTiming();
  }
  // Inverting the rate gives seconds per citizen: an iteration of 50 ms comes out as 5
  // microseconds.
  state.counters["time_per_citizen"] =
      benchmark::Counter(kCitizens, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["rss_bytes_per_citizen"] = benchmark::Counter(bytes / kCitizens, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_CreateCitizens)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_ApplyModifiers(benchmark::State& state) {
  TSetting& s = Setting();
  s.Populate();
  std::vector<TCitizen*> people;
  for (const pCreature& cell : s.builder.World().People) {
    TCitizen* c = cell->Get();
    static_cast<void>(c->Modifiers.AddEffect("tired"));
    // The totals are worked out here, once, so the loop below times ApplyModifiers alone. Nothing
    // is restored between iterations; each one goes on from the state the last one left.
    c->Modifiers.CalculateTotal();
    people.push_back(c);
  }
  for (auto _ : state)
    for (TCitizen* c : people) c->ApplyModifiers();
  state.counters["time_per_citizen"] =
      benchmark::Counter(kCitizens, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  s.Depopulate();
}
BENCHMARK(BM_ApplyModifiers)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
