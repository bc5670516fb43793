// Content database speed: loading a 2,000-record content folder, and a million lookups by ID.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "base/Files.h"
#include "base/Log.h"
#include "content/Database.h"
#include "content/RecordFiles.h"
#include "content/Templates.h"

namespace fs = std::filesystem;

namespace {

// Writes a content folder with the program's own writers, then times loading it and finding
// records by ID. The order in main matters: the temporary folder becomes the program folder, the
// content is written, the shared database is loaded, and then the benchmarks run. The load
// benchmark fills a new database in each iteration, while the lookup benchmark only reads the
// shared one. Writing and lookup both build IDs with Id, so their prefixes and counts have to
// agree.
constexpr int kLookups = 1'000'000;

// How many records of each kind the folder holds; 2,000 in all.
constexpr int kWeapons = 400, kArmors = 300, kEffects = 300, kItems = 300, kTiles = 300, kBuildings = 200,
              kDungeons = 50, kNpcs = 100, kFurnitures = 50;
// Guards the 2000 that BM_LoadContent reports as items per load; a changed count must keep this
// sum or change that number too.
static_assert(kWeapons + kArmors + kEffects + kItems + kTiles + kBuildings + kDungeons + kNpcs + kFurnitures == 2000);

std::string Id(const char* kind, int i) { return std::string(kind) + "_" + std::to_string(i); }

// Ends the process at the first failed write, so nothing is measured on a half-written folder.
void Require(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "content bench: cannot write %s\n", what);
    std::exit(1);
  }
}

// Writes the content folder through the record and template writers.
void WriteContent() {
  // This record takes the place of weapon_0, which is why the loop starts at 1 and the weapons
  // still number 400.
  Require(SaveWeaponToFile(TWeapon(), "default"), "a weapon");
  for (int i = 1; i < kWeapons; ++i) Require(SaveWeaponToFile(TWeapon(), Id("weapon", i)), "a weapon");
  for (int i = 0; i < kArmors; ++i) Require(SaveArmorToFile(TArmor(), Id("armor", i)), "an armour");
  for (int i = 0; i < kEffects; ++i) Require(SaveEffectToFile(TItemEffect(), Id("effect", i)), "an effect");
  for (int i = 0; i < kItems; ++i) Require(SaveMiscItemToFile(TMiscItemDef(), Id("item", i)), "an item");
  for (int i = 0; i < kTiles; ++i) Require(SaveNodeToFile(TNodeData(), Id("tile", i)), "a tile");
  for (int i = 0; i < kBuildings; ++i) Require(SaveBuildingDefToFile(TBuildingDef(), Id("building", i)), "a building");
  for (int i = 0; i < kDungeons; ++i) Require(SaveDungeonDefToFile(TDungeonDef(), Id("dungeon", i)), "a dungeon");
  TNPCDef npc;
  npc.Sprites = {"a", "b"};
  // Refers to a weapon that the loop above has already written.
  npc.Inventory = {{itWeapon, amGun, "weapon_1", 1}};
  for (int i = 0; i < kNpcs; ++i) Require(SaveNpcDefToFile(npc, Id("npc", i)), "an NPC template");
  TFurniture furniture;
  furniture.Sprites = {"a"};
  std::vector<std::string> furnitureIndex;
  for (int i = 0; i < kFurnitures; ++i) {
    Require(SaveFurnitureToFile(furniture, Id("furniture", i)), "a furniture template");
    furnitureIndex.push_back(Id("furniture", i));
  }
  const fs::path data = ProgramFolder() / "data";
  Require(ReplaceFileLines(data / "furnitures/load.kep", furnitureIndex), "the furniture index");
  Require(ReplaceFileLines(data / "zones/load.kep", {}), "the zone index");
  for (const char* words : {"locations.txt", "fname_m.txt", "fname_f.txt", "names.txt", "detected.txt",
                            "attacked_flee.txt", "attacked_combat.txt", "gang1.txt", "gang2.txt"}) {
    Require(ReplaceFileLines(data / "txt" / words, {"one", "two", "three"}), words);
  }
}

TDatabase& LoadedDatabase() {
  // Empty until main loads it, once, before any benchmark runs.
  static TDatabase db;
  return db;
}

bool Load(TDatabase& db) {
  TNullLog log;
  TNullGauge gauge;
  std::string error;
  const bool ok = LoadContent(db, log, gauge, nullptr, error);
  if (!ok) std::fprintf(stderr, "content bench: load failed: %s\n", error.c_str());
  return ok;
}

void BM_LoadContent(benchmark::State& state) {
  for (auto _ : state) {
    // Made and destroyed inside the loop, so the time includes freeing the records as well as
    // loading them.
    TDatabase db;
    if (!Load(db)) {
      state.SkipWithError("load failed");
      return;
    }
    benchmark::DoNotOptimize(db.Weapons.data());
  }
  state.SetItemsProcessed(state.iterations() * 2000);
}
BENCHMARK(BM_LoadContent)->Unit(benchmark::kMillisecond);

// A million lookups spread over five kinds, one in ten of them a miss.
void BM_LookupByID(benchmark::State& state) {
  const TDatabase& db = LoadedDatabase();
  struct TKind {
    const char* prefix;
    int count;
  };
  // The order must match the cases of the switch below. Weapons count one less because one of them
  // is called "default".
  const TKind kinds[] = {
      {"weapon", kWeapons - 1}, {"armor", kArmors}, {"item", kItems}, {"tile", kTiles}, {"npc", kNpcs}};
  std::vector<std::string> ids;
  for (int i = 0; i < 1000; ++i) {
    const TKind& kind = kinds[i % 5];
    const int n = (i / 5) % kind.count;
    // Five IDs in every 50 are misses. Index 5 gives weapon_2, because weapons start at 1; index
    // 12 gives item_2; index 45 gives absent_45, which no writer makes.
    ids.push_back((i / 5) % 10 == 9 ? Id("absent", i) : Id(kind.prefix, kind.prefix[0] == 'w' ? n + 1 : n));
  }
  int64_t found = 0;
  for (auto _ : state) {
    found = 0;
    for (int i = 0; i < kLookups; ++i) {
      // 1000 is a multiple of 5, so i % 1000 and i % 5 stay in step and each ID reaches the finder
      // for its own kind.
      const std::string& id = ids[static_cast<std::size_t>(i % 1000)];
      switch (i % 5) {
        case 0:
          found += FindWeapon(db, id) != nullptr;
          break;
        case 1:
          found += FindArmor(db, id) != nullptr;
          break;
        case 2:
          found += FindMiscItem(db, id) != nullptr;
          break;
        case 3:
          found += FindNodeData(db, id) != nullptr;
          break;
        default:
          found += FindNpcDef(db, id) != nullptr;
          break;
      }
    }
    benchmark::DoNotOptimize(found);
  }
  // found is reset in each iteration, so it holds the hits of the last one: 900,000 of the million
  // lookups.
  if (found != kLookups / 10 * 9) state.SkipWithError("lookups missed records that exist");
  state.SetItemsProcessed(state.iterations() * kLookups);
}
BENCHMARK(BM_LookupByID)->Unit(benchmark::kMillisecond);

// The content lives in a folder of its own for the run and is removed afterwards.
class TBenchFolder {
 public:
  TBenchFolder() {
    // The clock reading sets the folder's name apart from those of other runs.
    const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    path = fs::temp_directory_path() / ("vantrel-content-bench-" + std::to_string(stamp));
    fs::create_directories(path);
    SetProgramFolder(path);
  }
  ~TBenchFolder() {
    // With an error code, a failed removal is ignored; the other form could throw from the
    // destructor.
    std::error_code ec;
    fs::remove_all(path, ec);
  }

 private:
  fs::path path;
};

}  // namespace

int main(int argc, char** argv) {
  // Declared before everything that uses the folder, so it is removed last, also when main returns
  // early.
  TBenchFolder folder;
  WriteContent();
  if (!Load(LoadedDatabase())) return 1;
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
