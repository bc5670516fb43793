// Whole cities generated from the shipped content: the same setup gives the same city, draw for draw.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "base/Files.h"
#include "base/Log.h"
#include "base/Random.h"
#include "content/DisplayTexts.h"
#include "citygen/Buildings.h"
#include "support/CityDigest.h"
#include "support/TempFolder.h"
#include "world/World.h"
#include "world/citizens/Citizen.h"
#include "world/factions/Factions.h"

namespace {

// Generates whole 5 by 5 cities from the program's own content and checks that they repeat exactly
// and hang together. TCity loads the content and runs the full Initialize with a recording log and
// gauge; the tests then compare digests, log lines, map links, owners and job counts. Many
// expected numbers are worked out from the finished city, since they depend on the seed. The last
// test runs BuildCityWorld alone to see the gauge before later stages reuse it.
const std::filesystem::path kProgramFolder = VANTREL_PROGRAM_DIR;

// Fixes the size and the gang settings, so two setups differ by seed and mode alone. The tests
// below repeat the 5 by 5 size as plain numbers in their loops and formulas.
TGameSetup CitySetup(uint32_t seed, TGameMode mode) {
  TGameSetup setup;
  setup.InitSeed = seed;
  setup.CityWidth = 5;
  setup.CityHeight = 5;
  setup.RegionWidth = 63;
  setup.RegionHeight = 63;
  setup.GameMode = mode;
  setup.AllowGangs = true;
  setup.GangCount = 2;
  setup.Skin = "Default";
  return setup;
}

// The log and the gauge are declared before the world, which is given pointers to them. Members
// are destroyed in reverse order, so both outlive the world.
struct TCity {
  TRecordingLog log;
  TRecordingGauge gauge;
  std::unique_ptr<TWorld> world;

  // The program folder is set first because the world loads its database while it is constructed.
  // If loading fails Initialize is skipped, so a test has to check the world's state before using
  // it.
  explicit TCity(const TGameSetup& setup) {
    SetProgramFolder(kProgramFolder);
    world = std::make_unique<TWorld>(setup, &log, &gauge);
    if (world->DatabaseLoaded()) world->Initialize(world.get());
  }
};

class PipelineModeTest : public testing::TestWithParam<TGameMode> {};

// Runs once per game mode. City a stays alive while b and c are generated, so state shared between
// worlds would also show up as a difference.
TEST_P(PipelineModeTest, SameSetupGivesTheSameCityAndAnotherSeedAnother) {
  TCity a(CitySetup(1234, GetParam()));
  ASSERT_TRUE(a.world->DatabaseLoaded()) << a.world->LoadError();
  ASSERT_TRUE(a.world->Initialized);
  EXPECT_FALSE(a.world->Error);
  EXPECT_FALSE(a.world->People.empty());
  const TMap& base = *a.world->SectorMap(a.world->MilitaryPos.X, a.world->MilitaryPos.Y);
  EXPECT_EQ(base.Ring, crSpecial);
  EXPECT_EQ(base.Buildings.size(), 5u);  // the shipped template: the main building and four barracks
  const std::string first = CityDigestText(*a.world);

  TCity b(CitySetup(1234, GetParam()));
  // Compares the full texts rather than the short digests, so a failure shows the first place
  // where the two cities part.
  EXPECT_EQ(FirstDifference(first, CityDigestText(*b.world)), "");

  TCity c(CitySetup(1235, GetParam()));
  EXPECT_NE(CityDigest(*c.world), CityDigest(*a.world));
}

// The value of the mode is used as an index, so the names must stand in the order of the TGameMode
// values. A further mode needs a further name here, or the index runs past the array.
std::string ModeName(const testing::TestParamInfo<TGameMode>& info) {
  static const char* const kNames[] = {"Standard", "Police", "Zombie", "GangWar"};
  return kNames[info.param];
}

INSTANTIATE_TEST_SUITE_P(Modes, PipelineModeTest, testing::Values(gmStandard, gmPolice, gmZombie, gmGangWar),
                         ModeName);

TEST(PipelineTest, LogLinksAndCounters) {
  TCity city(CitySetup(77, gmStandard));
  ASSERT_TRUE(city.world->Initialized);
  const TWorld& w = *city.world;
  // Dungeons come after the count of buildings: each counts once more.
  int dungeons = 0;
  for (const PBuildingAncestor& cell : w.GetAllBuildings()) {
    const TBuildingAncestor& b = *cell->Get();
    if (!b.IsDungeon) continue;
    ++dungeons;
    EXPECT_NE(std::find(b.MapPtr->Zones.begin(), b.MapPtr->Zones.end(), b.BaseZone), b.MapPtr->Zones.end())
        << "the dungeon's ground zone is listed in its sector";
  }
  EXPECT_GT(dungeons, 0);
  const std::vector<std::string> lines = city.log.Texts();
  // The log must hold these lines in this order with nothing in between. The region line names the
  // last sector, (4,4), and the person count is cut down to full tens, so 37 people would read 30.
  const std::vector<std::string> expected{"Building World",
                                          "- Initializing Regions",
                                          "- Setup Rings",
                                          "- Create Region [4,4] - Seed:" + std::to_string(w.SectorMap(4, 4)->Seed) +
                                              " Type:" + CityRingToString(w.SectorMap(4, 4)->Ring),
                                          "- Adding Building Content",
                                          "- Total Buildings : " + std::to_string(w.BCount - dungeons),
                                          "Initializing Factions",
                                          "Populating World",
                                          "- NPC Count : " + std::to_string(city.gauge.max / 10 * 10),
                                          "- Applying Jobs",
                                          "Managing Factions"};
  const std::vector<std::string> expectedTail{
      "- Adding Military Faction", "- Morphing Dungeons (max: " + std::to_string(w.VeryLargeBuildingCount) + ")",
      "Engine Ready !"};
  // Whatever was logged before the building started is left out of the comparison.
  const auto from = std::find(lines.begin(), lines.end(), "Building World");
  ASSERT_NE(from, lines.end());
  const auto managing = std::find(from, lines.end(), "Managing Factions");
  const auto military = std::find(managing, lines.end(), "- Adding Military Faction");
  ASSERT_NE(managing, lines.end());
  EXPECT_EQ(std::vector<std::string>(from, managing + 1), expected);
  EXPECT_EQ(std::vector<std::string>(military, lines.end()), expectedTail);
  // One line per faction placed, then, when one found no room, a last line saying so.
  int placedLines = 0;
  // Walks the lines between the two fixed parts, whose number depends on how many factions found a
  // place.
  for (auto line = managing + 1; line != military; ++line) {
    if (*line == "- City too small to handle this faction") {
      EXPECT_EQ(line + 1, military) << "placement goes on after a faction found no room";
      continue;
    }
    // Searching backwards from position 0 can match only at the start, so this tests the beginning
    // of the line.
    EXPECT_EQ(line->rfind("- Adding \"", 0), 0u) << *line;
    EXPECT_EQ(line->back(), ']') << *line;
    ++placedLines;
  }
  int placed = 0;
  for (int i = 0; i < w.Factions->GetFactionCount(); ++i) {
    const TLocalFaction& fac = *w.Factions->FactionList[static_cast<size_t>(i)];
    // A faction without headquarters gives null here and is skipped. "Military" is skipped too, as
    // its own log line was matched in the tail.
    const auto* hq = dynamic_cast<const TBuilding*>(Deref(w.Factions->FactionData[static_cast<size_t>(i)]->LocationHQ));
    if (!hq || fac.ID == "Military") continue;
    ++placed;
    const std::string id = fac.ID.str();
    EXPECT_EQ(hq->Category, ztFactionHQ) << id;
    EXPECT_EQ(hq->FactionID, id) << id;
    EXPECT_EQ(hq->MapPtr->FactionID, id) << id;
  }
  // Ties the log to the world: one "Adding" line for each faction that really has headquarters.
  EXPECT_EQ(placed, placedLines);
  EXPECT_GE(placed, 1);

  // The military base is never in the first two columns or rows.
  EXPECT_GE(w.MilitaryPos.X, 2);
  EXPECT_GE(w.MilitaryPos.Y, 2);
  // Border sectors are included: for x = 0 the west exit is compared with what SectorMap returns
  // for column -1.
  for (int x = 0; x < 5; ++x) {
    for (int y = 0; y < 5; ++y) {
      const TMap* m = w.SectorMap(x, y);
      EXPECT_EQ(m->ExitNorth, w.SectorMap(x, y - 1)) << x << "," << y;
      EXPECT_EQ(m->ExitSouth, w.SectorMap(x, y + 1)) << x << "," << y;
      EXPECT_EQ(m->ExitWest, w.SectorMap(x - 1, y)) << x << "," << y;
      EXPECT_EQ(m->ExitEast, w.SectorMap(x + 1, y)) << x << "," << y;
    }
  }
  // The jobs recruited from the office workers, and every building owned by the end.
  int shops = 0, factories = 0;
  for (const PBuildingAncestor& cell : w.GetAllBuildings()) {
    // The cast to a reference throws if an entry is not a TBuilding, so it also checks the type.
    const auto& b = dynamic_cast<const TBuilding&>(*cell->Get());
    // Relies on the shop categories being adjacent in the enumeration, from ztWeaponShop to
    // ztHospital.
    if (b.Category >= ztWeaponShop && b.Category <= ztHospital) ++shops;
    if (b.Category == ztFactory) ++factories;
    // The order of the cases matters: headquarters take their sector's faction first, then
    // buildings in the base's sector are military, and the rest are civilian.
    const std::string owner = b.Category == ztFactionHQ      ? b.MapPtr->FactionID
                              : b.MapPtr == w.SectorMap(w.MilitaryPos.X, w.MilitaryPos.Y) ? "Military"
                                                                                       : "civilian";
    EXPECT_EQ(b.FactionID, owner);
    EXPECT_EQ(b.BaseZone->FactionID, owner);
  }
  const auto withJob = [&w](TJobType job) {
    return std::count_if(w.People.begin(), w.People.end(), [job](const pCreature& p) { return p->Get()->Job == job; });
  };
  // Couriers, factory workers and sweepers in turn, each taking office workers until none is left.
  const long couriers = withJob(jtCourier);
  const long workers = withJob(jtFactoryWorker);
  const long sweepers = withJob(jtStreetSweeper);
  // Adds the recruits back to the office workers still left, which gives the number available
  // before the three rounds began.
  const long pool = couriers + workers + sweepers + withJob(jtOfficeWorker);
  EXPECT_GT(shops, 0);
  // Whole-number division rounds down: 5 shops ask for 7 couriers. The smaller of demand and
  // supply is expected, and each later round sees the pool less the earlier recruits.
  EXPECT_EQ(couriers, std::min<long>(shops * 3 / 2, pool));
  EXPECT_EQ(workers, std::min<long>(factories * 5 / 2, pool - couriers));
  // The demand follows the city's area: 5 * 5 * 2 / 3 gives 16 sweepers.
  EXPECT_EQ(sweepers, std::min<long>(5 * 5 * 2 / 3, pool - couriers - workers));

  // Population runs the gauge over the beds, one person each; guards and soldiers come after it.
  EXPECT_GT(city.gauge.max, 0);
  EXPECT_EQ(city.gauge.position, city.gauge.max);
}

// Each sector's seed is its own Random(65000), drawn sector by sector (x outer, y inner) and logged with it;
// the start sector is the two draws right after the sector pass; at the end every sector tile takes its hit
// points and flags from its terrain, with no smoke and no heat.
TEST(PipelineTest, SectorSeedsTheStartSectorAndTheTileReset) {
  SetProgramFolder(kProgramFolder);
  TRecordingLog log;
  TRecordingGauge gauge;
  TWorld world(CitySetup(77, gmStandard), &log, &gauge);
  ASSERT_TRUE(world.DatabaseLoaded());
  world.MyAddr = &world;
  // Streets are painted over the pavement by their tile alone: road tiles that differ from it in hit points
  // and sight show that the end of generation takes them from the tile.
  for (const auto& tile : world.DB->Nodes)
    if (tile->Terrain >= ntRoadLineV && tile->Terrain <= ntRoadBlockW) {
      tile->Health = static_cast<decltype(tile->Health)>(tile->Health + 7);
      tile->BlockView = !tile->BlockView;
    }
  TRandomTrace trace;
  world.BuildCityWorld();
  std::vector<int32_t> seeds;
  for (const TRandomDraw& d : trace.Draws())
    if (d.n == 65000) seeds.push_back(d.result);
  ASSERT_EQ(seeds.size(), 25u);
  std::vector<std::string> lines;
  for (int x = 0; x < 5; ++x)
    for (int y = 0; y < 5; ++y) {
      const int32_t seed = seeds[static_cast<size_t>(x * 5 + y)];
      EXPECT_EQ(world.SectorMap(x, y)->Seed, seed) << x << "," << y;
      lines.push_back("- Create Region [" + std::to_string(x) + "," + std::to_string(y) + "] - Seed:" +
                      std::to_string(seed));
    }
  const std::vector<std::string> texts = log.Texts();
  const auto logged = [&texts](const std::string& line) {
    return std::any_of(texts.begin(), texts.end(), [&line](const std::string& t) { return t.starts_with(line); });
  };
  EXPECT_TRUE(logged(lines.back())) << lines.back();
  for (int x = 0; x < 5; ++x)
    for (int y = 0; y < 5; ++y)
      for (const auto& column : world.SectorMap(x, y)->Nodes)
        for (const TNode& node : column) {
          ASSERT_NE(node.Data, nullptr);
          ASSERT_EQ(node.HP, node.Data->Health) << x << "," << y;
          ASSERT_EQ(node.BlockVision, node.Data->BlockView) << x << "," << y;
          ASSERT_EQ(node.BlockPath, node.Data->Block) << x << "," << y;
          ASSERT_EQ(node.SmokeLevel, 0);
          ASSERT_EQ(node.Heat, 0);
        }

  // The same city again, whole: its viewed sector is the one the two draws after the sector pass name.
  const int32_t cx = Random(5);
  const int32_t cy = Random(5);
  TCity city(CitySetup(77, gmStandard));
  ASSERT_TRUE(city.world->Initialized);
  const TMap* start = city.world->CurrentMap;
  ASSERT_NE(start, nullptr);
  EXPECT_EQ(start->PosX, cx);
  EXPECT_EQ(start->PosY, cy);
}

// The sector pass counts one per sector after a first step; each ring of building contents a sixth.
TEST(PipelineTest, GaugeOverTheSectorsAndRings) {
  SetProgramFolder(kProgramFolder);
  TRecordingLog log;
  TRecordingGauge gauge;
  // Built without TCity, whose Initialize would go on to the population and set the gauge anew.
  TWorld world(CitySetup(5, gmStandard), &log, &gauge);
  ASSERT_TRUE(world.DatabaseLoaded());
  world.BuildCityWorld();
  EXPECT_EQ(gauge.max, 5 * 5 * 2);
  // The first step and the 25 sectors give 26. Each of the three rings adds 25 / 3, rounded down
  // to 8, so the position ends at 26 + 24 = 50, exactly the maximum.
  EXPECT_EQ(gauge.position, 1 + 5 * 5 + 3 * ((5 * 5 * 2 / 2) / 3));
  EXPECT_NE(world.net, nullptr);
}

// A sector whose road pattern cannot be read or whose base template holds a line that is not a number ends
// its log line in " -> ERROR", followed by the reason naming the file; the world's Error flag is set and the
// rest of the city is still built.
TEST(PipelineTest, AFailedSectorEndsInErrorWithTheReason) {
  namespace fs = std::filesystem;
  const struct {
    const char* spoiled;
    const char* reason;
  } cases[] = {{"roadns", "roadns/broken.kep"}, {"mbase", "Base1.kep line 65: \"31x\" is not a number"}};
  for (const auto& k : cases) {
    TTempFolder folder;
    const fs::path data = kProgramFolder / "data";
    fs::create_directories(folder.Path() / "data/grammar");
    for (const auto& entry : fs::directory_iterator(data))
      if (entry.path().filename() != "grammar")
        fs::create_directory_symlink(entry.path(), folder.Path() / "data" / entry.path().filename());
    for (const auto& entry : fs::directory_iterator(data / "grammar"))
      if (entry.path().filename() != k.spoiled)
        fs::create_directory_symlink(entry.path(), folder.Path() / "data/grammar" / entry.path().filename());
    if (std::string(k.spoiled) == "roadns") {
      fs::create_directories(folder.Path() / "data/grammar/roadns");
      fs::create_symlink("/proc/self/mem", folder.Path() / "data/grammar/roadns/broken.kep");
    } else {
      std::vector<std::string> lines = *ReadLines(data / "grammar/mbase/Base1.kep");
      ASSERT_GT(lines.size(), 64u);
      lines[64] += "x";
      folder.Write("data/grammar/mbase/Base1.kep", JoinLines(lines));
    }
    SetProgramFolder(folder.Path());
    TRecordingLog log;
    TRecordingGauge gauge;
    TWorld world(CitySetup(5, gmStandard), &log, &gauge);
    ASSERT_TRUE(world.DatabaseLoaded()) << world.LoadError();
    world.BuildCityWorld();
    SetProgramFolder(kProgramFolder);
    EXPECT_TRUE(world.Error) << k.spoiled;
    const std::vector<std::string> lines = log.Texts();
    int failed = 0;
    for (size_t i = 0; i + 1 < lines.size(); ++i) {
      if (!lines[i].ends_with(" -> ERROR")) continue;
      ++failed;
      EXPECT_NE(lines[i + 1].find(k.reason), std::string::npos) << lines[i + 1];
    }
    EXPECT_GT(failed, 0) << k.spoiled;
    EXPECT_GT(world.BCount, 0);
  }
}

}  // namespace
