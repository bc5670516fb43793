// Population: roles by game mode, the shuffle, residents and their homes, and the jobs recruited after.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "base/Random.h"
#include "citygen/Population.h"
#include "support/CityFixture.h"
#include "world/citizens/Citizen.h"

namespace {

// All 101 rolls are checked against the shares of one mode. Both bounds are inclusive: in standard
// mode with gangs, 0 to 11 gives a cop, 12 to 23 a gang member and 24 to 100 an office worker.
// Gang war ignores the gangs flag, so its two rows expect the same bounds.
TEST(RoleSharesTest, RolesByModeAndGangs) {
  const struct {
    TGameMode mode;
    bool gangs;
    int lastCop, lastGang;  // -1 for none
  } cases[] = {{gmStandard, true, 11, 23}, {gmZombie, true, 11, 23}, {gmStandard, false, 11, -1},
               {gmZombie, false, 11, -1},  {gmPolice, true, 24, 36}, {gmPolice, false, 24, -1},
               {gmGangWar, true, -1, 39},  {gmGangWar, false, -1, 39}};
  for (const auto& k : cases) {
    const TRoleShares shares = RoleShares(k.mode, k.gangs);
    for (int r = 0; r <= 100; ++r) {
      // The cop bound is tested first, so the gang range begins one above it. With lastCop at -1
      // no roll is a cop, and in gang war the gang range runs from 0 to 39.
      const TResidentRole expected = r <= k.lastCop                       ? rrCop
                                     : k.lastGang >= 0 && r <= k.lastGang ? rrGang
                                                                          : rrOfficeWorker;
      EXPECT_EQ(RoleFor(r, shares), expected) << "mode " << int{k.mode} << " gangs " << k.gangs << " r " << r;
    }
  }
}

TEST(ShufflePopulationTest, FewerThanTwoPeopleDrawNothing) {
  TCityFixture f;
  TWorld& w = f.World();
  TRandomTrace trace;
  TCreatureList none;
  w.ShufflePopulation(none);
  TCreatureList one{w.BuildNPC(&w, 0, TPos{1, 1, 0}, f.Sector())};
  // The trace is emptied after the person is built, so the final check counts draws of the
  // one-person shuffle alone.
  trace.Clear();
  w.ShufflePopulation(one);
  EXPECT_TRUE(trace.Draws().empty());
}

TEST(ShufflePopulationTest, NSwapsOfTwoDifferentEntries) {
  TCityFixture f;
  TWorld& w = f.World();
  TCreatureList people;
  for (int i = 0; i < 3; ++i) people.push_back(w.BuildNPC(&w, 0, TPos{1, 1, 0}, f.Sector()));
  TCreatureList shuffled = people;
  // The seed is set after the people are built; draws made while building them would otherwise
  // shift the sequence the shuffle sees.
  RandSeed = 42;
  TRandomTrace trace;
  w.ShufflePopulation(shuffled);
  // Replay: each swap draws a, then b until it differs from a.
  TCreatureList replay = people;
  const auto& draws = trace.Draws();
  size_t d = 0;
  // Three people mean three swaps. Draws of 1, 1, 2, for example, make one swap of entries 1 and
  // 2: the second 1 equals a and is thrown away. The size checks end the test before it reads past
  // the trace.
  for (int swap = 0; swap < 3; ++swap) {
    ASSERT_LT(d + 1, draws.size());
    const int a = draws[d++].result;
    int b = draws[d++].result;
    while (b == a) {
      ASSERT_LT(d, draws.size());
      b = draws[d++].result;
    }
    std::swap(replay[static_cast<size_t>(a)], replay[static_cast<size_t>(b)]);
  }
  // No draw may be left over, since an extra one would shift whatever is drawn next from the same
  // seed.
  EXPECT_EQ(d, draws.size());
  for (const TRandomDraw& draw : draws) EXPECT_EQ(draw.n, 3);
  EXPECT_EQ(shuffled, replay);
}

// A street of three sectors: homes in (0, 0), a shop beside them in (1, 0) and one two sectors off in (2, 0).
class PopulateWorldTest : public testing::Test {
 protected:
  PopulateWorldTest() : f(3, 1) {
    f.AddNpcDef("cop", jtCop, "police");
    // Keep this template second: the gang war test removes it by position, as NPCTypes.begin() +
    // 1.
    f.AddNpcDef("worker", jtOfficeWorker, "civilian");
    f.AddNpcDef("thug", jtThug, "gang");
    f.AddNpcDef("trader", jtTrader, "civilian");
    f.AddNpcDef("courier", jtCourier, "civilian");
    f.AddNpcDef("factory", jtFactoryWorker, "civilian");
    f.AddNpcDef("zombie", jtZombie, "zombie");
    // The 37 beds set the population that OnePersonPerBedLivingThere expects.
    f.AddZoneDef("flats", ztHousing, {{"Bed", 37, 37}});
    f.AddZoneDef("store", ztMiscShop, {{"Counter", 1, 1}});
    const TBuildingDef* homes = f.AddBuildingDef("homes", ztHousing, bsSmall, "flats");
    const TBuildingDef* store = f.AddBuildingDef("store", ztMiscShop, bsSmall, "store");
    TBuilding& home = f.AddBuilding(5, 5, 45, 45);
    f.Construct(home, homes);
    TBuilding& near = f.AddBuilding(10, 10, 20, 20, blSquare, f.Sector(1, 0));
    f.Construct(near, store);
    TBuilding& far = f.AddBuilding(10, 10, 20, 20, blSquare, f.Sector(2, 0));
    f.Construct(far, store);
    homeCell = home.MySelf;
    nearShop = &near;
    farShop = &far;
  }

  int WithJob(TJobType job) {
    return static_cast<int>(std::count_if(f.World().People.begin(), f.World().People.end(),
                                          [job](const pCreature& p) { return p->Get()->Job == job; }));
  }

  TCityFixture f;
  PBuildingAncestor homeCell;
  TBuilding* nearShop = nullptr;
  TBuilding* farShop = nullptr;
};

TEST_F(PopulateWorldTest, OnePersonPerBedLivingThere) {
  TWorld& w = f.World();
  w.Settings.AllowGangs = true;
  w.Settings.DebugOut = false;
  f.Log.AddLine("- NPC Count : 0");
  w.PopulateWorld(&w);
  ASSERT_EQ(w.People.size(), 37u);
  EXPECT_EQ(f.Gauge.max, 37);
  EXPECT_EQ(f.Gauge.position, 37);
  const std::vector<std::string> lines = f.Log.Texts();
  // The count line lags behind the gauge: with 37 people it stands at 30, while the gauge reaches
  // 37.
  EXPECT_EQ(lines[lines.size() - 2], "- NPC Count : 30");
  EXPECT_EQ(lines.back(), "- Applying Jobs");
  const auto& home = dynamic_cast<const TBuilding&>(*homeCell->Get());
  for (const pCreature& person : w.People) {
    const TCitizen& c = *person->Get();
    EXPECT_EQ(c.HomeBuilding, homeCell);
    EXPECT_EQ(c.HomeMap, f.Sector());
    EXPECT_EQ(c.HomeZone, home.BaseZone);
    EXPECT_EQ(c.CurrentMap, f.Sector());
    // Residents own a place in the building but start out of doors, so the tile under them must
    // not be an indoor one.
    EXPECT_FALSE(f.Sector()->NodeAt(c.Position.X, c.Position.Y)->Data->Indoor);
  }
  // Owners has one entry per resident, 37 in all, and the first resident must be among them.
  EXPECT_GE(std::count(home.Owners.begin(), home.Owners.end(), w.People.front()), 1);
  EXPECT_EQ(home.Owners.size(), 37u);
}

// The near shop gets a keeper, the far one none; both count for the couriers: 2 x 3 / 2 = 3.
TEST_F(PopulateWorldTest, ShopkeepersOnlyFromNearbyAndCouriersForEveryShop) {
  TWorld& w = f.World();
  w.PopulateWorld(&w);
  EXPECT_EQ(WithJob(jtTrader), 1);
  EXPECT_EQ(WithJob(jtCourier), 3);
  EXPECT_EQ(WithJob(jtFactoryWorker), 0) << "no factory";
  EXPECT_EQ(WithJob(jtThug), 0) << "no gangs allowed";
  // This has to be an ASSERT: calling front() on an empty list below would be undefined behaviour.
  ASSERT_EQ(nearShop->Owners.size(), 1u);
  const TCitizen& keeper = *nearShop->Owners.front()->Get();
  EXPECT_EQ(keeper.Job, jtTrader);
  EXPECT_EQ(keeper.WorkZone, nearShop->BaseZone);
  EXPECT_TRUE(farShop->Owners.empty());
}

TEST_F(PopulateWorldTest, GangWarHasNoCopsAndRecruitingStopsWithoutOfficeWorkers) {
  TWorld& w = f.World();
  w.Settings.GameMode = gmGangWar;
  // Gang war brings thugs even with this flag off, in line with its two equal rows in
  // RolesByModeAndGangs.
  w.Settings.AllowGangs = false;
  // Office workers would be needed for the keeper and the couriers: none exist without their template.
  w.DB->NPCTypes.erase(w.DB->NPCTypes.begin() + 1);
  w.PopulateWorld(&w);
  EXPECT_EQ(WithJob(jtCop), 0);
  EXPECT_GT(WithJob(jtThug), 0);
  EXPECT_EQ(WithJob(jtCourier), 0);
  EXPECT_EQ(WithJob(jtOfficeWorker), 0);
}

// (3 + 1) div 4 + 2 picks; a person may be hit twice. Each pick draws the zombie template (two here), then
// the person, who takes that template.
TEST_F(PopulateWorldTest, ZombieModeTurnsAFewPeople) {
  // The fixture already added "zombie", so this is the second zombie template: a template draw of
  // 0 means "zombie" and 1 means "ghoul".
  f.AddNpcDef("ghoul", jtZombie, "zombie");
  TWorld& w = f.World();
  w.Settings.GameMode = gmZombie;
  RandSeed = 9;
  TRandomTrace trace;
  w.PopulateWorld(&w);
  EXPECT_GE(WithJob(jtZombie), 1);
  EXPECT_LE(WithJob(jtZombie), 3);
  const std::vector<TRandomDraw>& d = trace.Draws();
  const auto people = static_cast<int32_t>(w.People.size());
  std::vector<std::pair<int32_t, int32_t>> picks;  // (template, person)
  // A pick shows in the trace as a draw below 2 followed directly by a draw below the population.
  // Writing i + 1 < size, not i < size - 1, keeps the unsigned arithmetic right for an empty
  // trace.
  for (size_t i = 0; i + 1 < d.size(); ++i)
    if (d[i].n == 2 && d[i + 1].n == people) picks.push_back({d[i].result, d[i + 1].result});
  ASSERT_EQ(picks.size(), 3u);
  for (size_t k = 0; k < picks.size(); ++k) {
    const auto [which, person] = picks[k];
    bool hitLater = false;
    // The last pick of a person decides the template. With picks on persons 5, 8 and 5, the first
    // is skipped and person 5 is compared with the third.
    for (size_t j = k + 1; j < picks.size(); ++j) hitLater = hitLater || picks[j].second == person;
    if (hitLater) continue;
    EXPECT_EQ(w.People[static_cast<size_t>(person)]->Get()->NpcID, which == 0 ? "zombie" : "ghoul") << k;
  }
}

}  // namespace
