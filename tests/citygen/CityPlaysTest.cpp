// Every city plays: each size, game mode and gang setting of the shipped content is generated and lives 300
// world turns without a fault line or a broken invariant, and the same setup gives the same city again.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "base/Files.h"
#include "support/CityChecks.h"
#include "support/CityDigest.h"
#include "support/CityFixture.h"
#include "support/ShippedCity.h"
#include "support/WorldBuilder.h"
#include "world/World.h"

namespace {

// Plays generated cities and gathers what goes wrong as text, so one run can report many faults
// instead of stopping at the first. Play turns a case into a TPlayed record of digests, zombie
// counts and faults; the parameterised test calls it twice from the same seed and compares the
// records. The CityChecksTest cases then try the checkers on small worlds, where each expected
// fault is planted by hand and the untouched world must first come out with none.
constexpr int kTurns = 300;
constexpr uint32_t kSeed = 314159;

struct TPlayCase {
  int Size;
  TGameMode Mode;
  bool Gangs;
};

// GoogleTest finds this by argument-dependent lookup and uses it to print a parameter, which would
// otherwise appear as raw bytes. The gang flag is left out here; the test's name from CaseName
// carries it.
void PrintTo(const TPlayCase& c, std::ostream* out) { *out << c.Size << "x" << c.Size << " mode " << int{c.Mode}; }

// Two sizes, four modes and two gang settings give 16 cases, each of which generates and plays its
// city twice.
std::vector<TPlayCase> AllCases() {
  std::vector<TPlayCase> cases;
  for (const int size : {5, 8})
    for (const TGameMode mode : {gmStandard, gmPolice, gmZombie, gmGangWar})
      for (const bool gangs : {false, true}) cases.push_back({size, mode, gangs});
  return cases;
}

// The mode's value indexes kModes, so the names must stay in the enum's order and a new mode needs
// an entry. Size 8 with mode value 2 and gangs gives "Zombie8Gangs". GoogleTest accepts only
// unique names of letters, digits and underscores, hence no separators such as spaces or dashes.
std::string CaseName(const TPlayCase& c) {
  static const char* const kModes[] = {"Standard", "Police", "Zombie", "GangWar"};
  return std::string(kModes[c.Mode]).append(std::to_string(c.Size)).append(c.Gangs ? "Gangs" : "NoGangs");
}

struct TPlayed {
  std::string generated;  // digest texts
  std::string lived;
  std::vector<std::string> faults;
  long zombiesGenerated = 0;  // living zombies
  long zombiesLived = 0;
};

// The list can hold the dead as well, so its size would not do. The alive test comes first, and
// the job is read only from a cell that passed it.
long LivingZombies(const TWorld& world) {
  return std::count_if(world.People.begin(), world.People.end(), [](const pCreature& cell) {
    return IsCreatureAlive(cell) && cell->Get()->Job == jtZombie;
  });
}

void Report(std::vector<std::string>& into, const std::string& when, const std::vector<std::string>& found) {
  for (const std::string& fault : found) into.push_back(when + ": " + fault);
}

// Everything a run uses is built afresh here, so two calls with the same case can be compared. The
// log is declared before the world that is given its address, and is therefore destroyed after it.
TPlayed Play(const TPlayCase& c) {
  TPlayed played;
  TFaultLog log;
  TGameSetup setup = ShippedCitySetup(kSeed, c.Size, c.Mode, c.Gangs, c.Gangs ? 3 : 0);
  setup.DebugOut = true;
  std::string error;
  const std::unique_ptr<TWorld> world = GenerateShippedCity(setup, &log, nullptr, error);
  // With no world the digests stay empty and the counts zero. Two such runs would compare equal,
  // so it is this fault entry that makes the test fail.
  if (!world) {
    played.faults.push_back("content: " + error);
    return played;
  }
  if (!world->Initialized) played.faults.push_back("generation did not finish");
  // Nobody is born during play; the list only shrinks by the rules.
  const size_t generatedPeople = world->People.size();
  Report(played.faults, "after generation", CityFaults(*world, generatedPeople));
  Report(played.faults, "after generation", UnplayableCityFaults(*world));
  played.generated = CityDigestText(*world);
  played.zombiesGenerated = LivingZombies(*world);
  for (int turn = 1; turn <= kTurns; ++turn) {
    world->ProtoLife(world->CurrentMap);
    // Checks fall after turns 100, 200 and 300. If kTurns were not a multiple of 100, the turns
    // after the last check would go without one.
    if (turn % 100 == 0)
      Report(played.faults, std::string("turn ").append(std::to_string(turn)), CityFaults(*world, generatedPeople));
  }
  played.lived = CityDigestText(*world);
  played.zombiesLived = LivingZombies(*world);
  // The log is read once at the end, so lines from generation and from play share one prefix and
  // stand last in the list.
  Report(played.faults, "log", log.Faults);
  return played;
}

class CityPlaysTest : public testing::TestWithParam<TPlayCase> {};

TEST_P(CityPlaysTest, LivesThreeHundredTurnsSoundlyAndTheSameTwice) {
  SetProgramFolder(VANTREL_PROGRAM_DIR);
  const TPlayed first = Play(GetParam());
  // Limits the separate failures: with 57 faults, 20 are printed and the expectation below still
  // gives the total of 57.
  const size_t shown = std::min<size_t>(first.faults.size(), 20);
  for (size_t i = 0; i < shown; ++i) ADD_FAILURE() << first.faults[i];
  EXPECT_TRUE(first.faults.empty()) << first.faults.size() << " faults, the first " << shown << " shown";
  // Only Zombie Mode unleashes zombies; no other mode makes or raises one.
  if (GetParam().Mode == gmZombie) {
    // Only the count after generation is required here; how many zombies are left after the turns
    // is not checked.
    EXPECT_GT(first.zombiesGenerated, 0);
  } else {
    EXPECT_EQ(first.zombiesGenerated, 0) << "after generation";
    EXPECT_EQ(first.zombiesLived, 0) << "after " << kTurns << " turns";
  }

  // Only the digests of the second run are used. An empty result from FirstDifference means the
  // texts are equal.
  const TPlayed second = Play(GetParam());
  EXPECT_EQ(FirstDifference(first.generated, second.generated), "") << "after generation";
  EXPECT_EQ(FirstDifference(first.lived, second.lived), "") << "after " << kTurns << " turns";
}

// The checks themselves: a sound hand-built world passes, and each planted fault is named.
TEST(CityChecksTest, NameEachPlantedFault) {
  // Fault is a part of the expected message, not the whole of it. Plant breaks one thing in a
  // world that holds a citizen at 3,3 and a container at 5,5, both on map 0,0.
  struct TPlant {
    const char* Fault;
    std::function<void(TWorldBuilder&, TCitizen&, const pActivator&)> Plant;
  };
  // A map that belongs to no world. The lambdas hold it by reference, so it has to outlive the
  // table and every builder made in the loop.
  TMap elsewhere;
  const TPlant plants[] = {
      {"is alive off", [](TWorldBuilder&, TCitizen& c, const pActivator&) { c.Position.X = 40; }},
      {"on a map that is not the world's",
       [&elsewhere](TWorldBuilder&, TCitizen& c, const pActivator&) { c.CurrentMap = &elsewhere; }},
      {"job refers to a map that is not the world's",
       [&elsewhere](TWorldBuilder&, TCitizen& c, const pActivator&) {
         TAIJob job = TOrderManager::NewEmptyJob();
         job.DestMap = &elsewhere;
         c.Orders.AddJob(job);
       }},
      {"money -5", [](TWorldBuilder&, TCitizen& c, const pActivator&) { c.Money = -5; }},
      {"slot 0 quantity -1",
       [](TWorldBuilder&, TCitizen& c, const pActivator&) {
         c.Inventory->List[0].Category = itAmmo;
         c.Inventory->List[0].Quantity = -1;
       }},
      {"is listed twice", [](TWorldBuilder& b, TCitizen&, const pActivator&) {
         // The world has one person, so this makes two entries for the same cell; the check after
         // planting allows for two people because of it.
         b.World().People.push_back(b.World().People.front());
       }},
      {"is gone but still listed", [](TWorldBuilder& b, TCitizen&, const pActivator&) {
         b.World().People.front()->Free();
       }},
      {"which its map does not list", [](TWorldBuilder& b, TCitizen&, const pActivator& box) {
         // The container stays on map 0,0 while a node of the neighbouring map points to it.
         b.Map(1, 0)->NodeAt(5, 5)->Activator = box;
       }},
      {"standing at 6,5", [](TWorldBuilder&, TCitizen&, const pActivator& box) { box->Get()->Position.X = 6; }},
      {"lists an object gone", [](TWorldBuilder&, TCitizen&, const pActivator& box) { box->Free(); }},
      {"map [0,0] holds object",
       [&elsewhere](TWorldBuilder& b, TCitizen&, const pActivator& box) {
         b.Map(0, 0)->ExitUpStair = box;
         box->Get()->CurrentMap = &elsewhere;
       }},
      {"zone 1,1 holds object",
       [&elsewhere](TWorldBuilder& b, TCitizen&, const pActivator& box) {
         b.AddZone(b.Map(0, 0), TPos{1, 1, 0}, TPos{8, 8, 0}, ztPark)->Activators.push_back(box);
         box->Get()->CurrentMap = &elsewhere;
       }},
      {"building nil refers to a map that is not the world's",
       [&elsewhere](TWorldBuilder& b, TCitizen&, const pActivator&) {
         Deref(b.AddBuilding(b.Map(0, 0), 0, 4, 4))->MapPtr = &elsewhere;
       }},
  };
  for (const TPlant& plant : plants) {
    // A fresh world for each plant keeps one fault from showing up in the next case. The setup is
    // two maps wide because one plant needs map 1,0.
    TWorldBuilder b{TestSetup(2, 1, 20, 20)};
    const pCreature citizen = b.PlaceCitizen(b.Map(0, 0), TPos{3, 3, 0});
    const pActivator box = b.PlaceContainer(b.Map(0, 0), TPos{5, 5, 0});
    ASSERT_EQ(CityFaults(b.World(), 1), std::vector<std::string>{}) << "the sound world";
    plant.Plant(b, *citizen->Get(), box);
    const std::vector<std::string> faults = CityFaults(b.World(), 2);
    // One matching message is enough, since a single plant may upset several checks at once.
    const bool named = std::any_of(faults.begin(), faults.end(), [&plant](const std::string& fault) {
      return fault.find(plant.Fault) != std::string::npos;
    });
    EXPECT_TRUE(named) << "planted: " << plant.Fault << "; found: "
                       << (faults.empty() ? std::string("nothing") : faults.front());
  }
}

// A new city's playability: a sound building with a street passes; a person in a wall, and an entrance and
// a stair walled off from the street, are named.
TEST(CityChecksTest, NameWhatMakesANewCityUnplayable) {
  TCityFixture f;
  auto road = std::make_unique<TNodeData>(*f.Tile("pave"));
  road->ID = "road";
  road->Terrain = ntRoad;
  // The plain pointer is taken before the move empties road. It stays valid afterwards, because
  // moving a unique_ptr does not move the tile it owns.
  const TNodeData* street = road.get();
  f.DB().Nodes.push_back(std::move(road));
  for (int x = 0; x < 63; ++x) f.Sector()->NodeAt(x, 5)->Data = street;
  f.AddZoneDef("hall", ztOffice);
  TBuilding& b = f.AddBuilding(10, 10, 19, 17);
  f.Construct(b, f.AddBuildingDef("office", ztOffice, bsSmall, "hall", {"hall"}));
  TWorld& w = f.World();
  const pCreature walker = w.BuildNPC(&w, 0, TPos{30, 30, 0}, f.Sector());
  walker->Get()->fAlive = true;
  ASSERT_EQ(UnplayableCityFaults(w), std::vector<std::string>{}) << "the sound city";

  // Column 10 is the building's left edge and row 12 lies between its top 10 and bottom 17, so the
  // walker now stands in the west wall.
  walker->Get()->Position = TPos{10, 12, 0};
  // A hedge all round the building, a cell off its walls.
  const auto hedge = [&f](int x, int y) {
    f.Sector()->NodeAt(x, y)->Data = f.Tile("hedge");
    // The flag belongs to the node, so changing the tile data alone would not set it.
    f.Sector()->NodeAt(x, y)->BlockPath = true;
  };
  // The building covers 10..19 by 10..17 and the hedge runs along columns 8 and 21 and rows 8 and
  // 19. That leaves a free ring one cell wide, so the entrance itself is not covered, only cut off
  // from the street on row 5. The corners are set by both loops, which does no harm.
  for (int i = 8; i <= 21; ++i) {
    hedge(i, 8);
    hedge(i, 19);
  }
  for (int i = 8; i <= 19; ++i) {
    hedge(8, i);
    hedge(21, i);
  }
  const std::vector<std::string> faults = UnplayableCityFaults(w);
  // Counts matches instead of looking for one, so a missing or repeated message fails too.
  const auto named = [&faults](const std::string& part) {
    return std::count_if(faults.begin(), faults.end(),
                         [&part](const std::string& fault) { return fault.find(part) != std::string::npos; });
  };
  EXPECT_EQ(named("stands on a tile it cannot walk on [0,0] at 10,12"), 1);
  EXPECT_EQ(named("cannot be reached from the street"), 2) << "the entrance and the stair";
}

// The log keeps the fault lines only: one turned into a fault by replacing, one completed by appending.
TEST(CityChecksTest, FaultLogKeepsOnlyFaultLines) {
  TFaultLog log;
  log.AddLine("- Create Region [1,1]");
  log.ReplaceLastLine("- Create Region [1,1] -> ERROR");
  log.AddLine("- Adding Building Content");
  // The line is completed by the append below, and the log must keep the joined text, not just
  // this first half.
  log.StartColouredLine("3: Cop - Ann : Exception: ", clDebugGrey);
  log.AppendColoured("Walking - Main Order: is working", clDebugGrey);
  log.StartColouredLine("4: Cop - Ann : Impossible to build order: is fighting", clDebugGrey);
  EXPECT_EQ(log.Faults, (std::vector<std::string>{"- Create Region [1,1] -> ERROR",
                                                  "3: Cop - Ann : Exception: Walking - Main Order: is working"}));
  // Two added and two started lines make four; replacing and appending change a line without
  // adding to the count.
  EXPECT_EQ(log.LineCount, 4);
}

// Which lines count as faults: the rules' own fallbacks to the idle list do not, for those jobs only.
TEST(CityChecksTest, FaultLinesAndTheRulesOwnFallbacks) {
  // Whether an order that could not be built counts depends on both the order and the job: "is
  // working" is excused for Unemployed and Factory Worker but not for Cop, while "is hungry"
  // counts even for Unemployed.
  const std::pair<const char*, bool> lines[] = {
      {"9: M[1,1]P[2,2] Cop - Ann : Exception: Walking - Main Order: is working", true},
      {"- Create Region [1,1] - Seed:7 Type:Downtown -> ERROR", true},
      {"9: M[1,1]P[2,2] Cop - Ann : Impossible to build order: is working", true},
      {"9: M[1,1]P[2,2] Cop - Ann : Impossible to build order: is hungry", true},
      {"9: M[1,1]P[2,2] Unemployed - Ann : Impossible to build order: is hungry", true},
      {"9: M[1,1]P[2,2] Unemployed - Ann : Impossible to build order: is working", false},
      {"9: M[1,1]P[2,2] Factory Worker - Ann : Impossible to build order: is working", false},
      {"9: M[1,1]P[2,2] Cop - Ann : Impossible to build order: is fighting", false},
      {"9: M[1,1]P[2,2] Cop - Ann : Impossible to build order: is fleeing", false},
      {"9: M[1,1]P[2,2] Cop - Ann : Impossible to build order: is addicted", false},
      {"9: M[1,1]P[2,2] Cop - Ann : Hungry - AdjacentNode Error", false},
  };
  for (const auto& [line, fault] : lines) EXPECT_EQ(IsFaultLine(line), fault) << line;
}

INSTANTIATE_TEST_SUITE_P(Cities, CityPlaysTest, testing::ValuesIn(AllCases()),
                         [](const auto& info) { return CaseName(info.param); });

}  // namespace
