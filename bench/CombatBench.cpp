// Combat in bulk: single attacks and bursts between armed citizens on one map, and IsFoe over every pair of
// 1,000 citizens of 10 factions.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "base/Random.h"
#include "support/ItemRecords.h"
#include "support/WorldBuilder.h"
#include "world/factions/Factions.h"

namespace {

// Times single attacks, bursts and the foe test, each run on a world of its own. RunAttacks goes
// round a list of attacker and target pairs that TArena prepares, then heals and reloads everybody
// outside the timing, so wounds and spent ammunition do not carry over to the next round. Fixed
// random seeds make the attack draws and the faction relations start from the same point in each
// run.
constexpr int kAttacks = 1000;
// Both the grid step and the distance at which pairs are matched, so it has to stay within the
// pistol's range of 12.
constexpr int kSpacing = 4;

// 225 citizens on a 63 x 63 street map, one every 4 tiles, each with a pistol; each attacks its east
// neighbour (4 tiles away, in sight and range).
struct TArena {
  TArena() : builder(TestSetup(1, 1, 63, 63)) {
    TWorld& w = builder.World();
    w.Settings.DebugOut = false;
    w.Factions = std::make_unique<TFactionManager>(&w);
    TWeapon& pistol = AddWeapon(*w.DB, "pistol", 300, amGun, 30000);
    pistol.Damage = 2;
    pistol.DamageLoss = 10;
    pistol.Accuracy = 70;
    pistol.AccuracyLoss = 5;
    pistol.Range = 12;
    const pMap map = builder.Map(0, 0);
    // Both coordinates take the 16 values 1, 5, ... 61, which gives 256 citizens.
    for (int x = 1; x < 63; x += kSpacing)
      for (int y = 1; y < 63; y += kSpacing) {
        const pCreature cell = builder.PlaceCitizen(map, TPos{static_cast<int16_t>(x), static_cast<int16_t>(y), 0});
        TCitizen& c = *cell->Get();
        c.fAlive = true;
        c.Statistics[stEndurance] = 5000;  // many hits before a death
        c.Needs.fill(0);
        // Taken after endurance is raised, so that the maximum can reflect it. The result is
        // narrowed to 16 bits and has to fit.
        c.fHealth = static_cast<int16_t>(c.CalcMaxHealth());
        c.MyBody->MaxHeal();
        static_cast<void>(c.Inventory->AddItem(itWeapon, &pistol, 1));
        // The pistol must be in the inventory before its slot can be looked up. Restore later uses
        // this slot as an index into the inventory list.
        c.Equipped = static_cast<int16_t>(c.Inventory->GetSlot(itWeapon, &pistol));
        map->NPCList.push_back(cell);
        people.push_back(cell);
      }
    for (size_t i = 0; i < people.size(); ++i) {
      const TCitizen& a = *people[i]->Get();
      // The column at x = 61 finds nobody at 65, so its citizens are targets only. That leaves 15
      // x 16 = 240 pairs.
      for (const pCreature& other : people)
        if (other->Get()->Position.X == a.Position.X + kSpacing && other->Get()->Position.Y == a.Position.Y)
          pairs.push_back({people[i], other});
    }
  }

  // Full health and a full magazine again, outside the timing.
  void Restore() {
    // Anyone killed in a round is made alive again here, so the pairs stay usable for the whole
    // run.
    for (const pCreature& cell : people) {
      TCitizen& c = *cell->Get();
      c.MyBody->MaxHeal();
      c.fHealth = static_cast<int16_t>(c.CalcMaxHealth());
      c.fAlive = true;
      c.AlertLevel = 0;
      c.Inventory->List[static_cast<size_t>(c.Equipped)].Magazine = 30000;
    }
  }

  TWorldBuilder builder;
  TCreatureList people;
  std::vector<std::pair<pCreature, pCreature>> pairs;
};

void RunAttacks(benchmark::State& state, bool burst) {
  TArena arena;
  // Seeded after the arena is built, so draws made during the build cannot shift the sequence the
  // attacks see.
  RandSeed = 1;
  int64_t dealt = 0;
  for (auto _ : state) {
    for (int i = 0; i < kAttacks; ++i) {
      // The index wraps: 1000 attacks over 240 pairs are four full passes and 40 more, so no
      // attacker fires more than five times before Restore.
      const auto& [attacker, target] = arena.pairs[static_cast<size_t>(i) % arena.pairs.size()];
      dealt += attacker->Get()->Attack(target, burst, bpBody);
    }
    state.PauseTiming();
    arena.Restore();
    state.ResumeTiming();
  }
  benchmark::DoNotOptimize(dealt);
  state.counters["per_attack"] =
      benchmark::Counter(kAttacks, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_SingleAttacks(benchmark::State& state) { RunAttacks(state, false); }
void BM_Bursts(benchmark::State& state) { RunAttacks(state, true); }

// 1,000 citizens spread over 10 factions with random relations; every ordered pair asks IsFoe.
void BM_IsFoeAllPairs(benchmark::State& state) {
  TWorldBuilder builder(TestSetup(1, 1, 63, 63));
  TWorld& w = builder.World();
  w.Factions = std::make_unique<TFactionManager>(&w);
  TFactionManager& factions = *w.Factions;
  for (int f = 0; f < 10; ++f) {
    auto faction = std::make_unique<TLocalFaction>(TFactionManager::NewBlankFaction());
    faction->ID = "faction-" + std::to_string(f);
    static_cast<void>(factions.AddFaction(std::move(faction)));
  }
  RandSeed = 7;
  for (int f = 0; f < 10; ++f)
    for (int g = 0; g < 10; ++g) {
      // A draw from 0 to 200 less 100 gives a relation from -100 to 100. Each ordered pair gets
      // its own draw, as does a faction with itself.
      const int32_t value = Random(201);
      factions.SetRelation(factions.FactionList[static_cast<size_t>(f)].get(),
                           factions.FactionList[static_cast<size_t>(g)].get(), value - 100);
    }
  TCreatureList people;
  for (int i = 0; i < 1000; ++i) {
    const pCreature cell = builder.PlaceCitizen(builder.Map(0, 0), TPos{static_cast<int16_t>(i % 63),
                                                                       static_cast<int16_t>(i / 63), 0});
    TCitizen& c = *cell->Get();
    const TLocalFaction* faction = factions.FactionList[static_cast<size_t>(i % 10)].get();
    c.FactionID = faction->ID.str();
    // The ID and the pointer must name the same faction, so both come from index i % 10.
    c.FactionPtr = factions.FactionList[static_cast<size_t>(i % 10)].get();
    // Makes 11 zombies: citizens 0, 97, 194 and so on up to 970.
    if (i % 97 == 0) c.Job = jtZombie;
    people.push_back(cell);
  }
  int64_t foes = 0;
  for (auto _ : state) {
    for (const pCreature& a : people) {
      const TCitizen& c = *a->Get();
      // A citizen is also asked about itself, so one iteration makes 1000 x 1000 calls, the same
      // number per_pair divides by.
      for (const pCreature& b : people) foes += c.IsFoe(b) ? 1 : 0;
    }
  }
  benchmark::DoNotOptimize(foes);
  state.counters["per_pair"] = benchmark::Counter(static_cast<double>(people.size() * people.size()),
                                                  benchmark::Counter::kIsIterationInvariantRate |
                                                      benchmark::Counter::kInvert);
}

BENCHMARK(BM_SingleAttacks)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Bursts)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IsFoeAllPairs)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
