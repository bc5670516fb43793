// A hand-built town lives for 2,000 turns: every NPC moves through its states, no turn ends in an error
// with well-formed content, and the same seed gives the same town turn by turn.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "base/Random.h"
#include "support/CityChecks.h"
#include "support/CityDigest.h"
#include "support/Town.h"
#include "support/WorldBuilder.h"

namespace {

constexpr int kTurns = 2000;

struct TRun {
  uint64_t digest = kFnvBasis;  // over every turn's digest
  std::vector<std::set<int>> states;
  std::vector<std::string> errors;
};

TRun Live(uint32_t seed) {
  TWorldBuilder b{TestSetup(1, 1, 40, 40)};
  RandSeed = seed;
  const TTown town = BuildTown(b, b.Map(0, 0));
  TRun run;
  run.states.resize(town.people.size());
  for (int turn = 0; turn < kTurns; ++turn) {
    b.World().ProtoLife(town.street);
    for (size_t i = 0; i < town.people.size(); ++i) {
      const TCitizen* c = Deref(town.people[i]);
      if (c && c->CurrentState != asNone) run.states[i].insert(c->CurrentState);
    }
    run.digest = Fnv1a(PeopleDigest(b.World()), run.digest);
  }
  for (const std::string& line : b.Log.Texts())
    if (IsFaultLine(line)) run.errors.push_back(line);
  return run;
}

TEST(TownTest, EveryoneLivesTwoThousandTurns) {
  const uint32_t seed = 20260101;
  const TRun run = Live(seed);
  for (size_t i = 0; i < run.states.size(); ++i)
    EXPECT_GE(run.states[i].size(), 2u) << "NPC " << i << " (job " << i << ") kept to one state";
  EXPECT_TRUE(run.errors.empty()) << run.errors.size() << " error lines, the first: "
                                  << (run.errors.empty() ? "" : run.errors.front());
  EXPECT_EQ(Live(seed).digest, run.digest) << "the same seed lives the same turns";
}

}  // namespace
