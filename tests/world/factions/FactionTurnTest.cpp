// The faction turn: decision timers, member pay, settling and starting invasions, recruiting.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "base/Random.h"
#include "support/WorldBuilder.h"
#include "world/factions/Factions.h"

namespace {

class FactionTurnTest : public ::testing::Test {
 protected:
  // Mode and size are parameters because the world is built in the initialiser list, before a
  // derived fixture's constructor body could change them. The manager has to be in place before
  // factions are added, and the factions before sectors are given to them.
  explicit FactionTurnTest(TGameMode mode = gmStandard, int width = 3) : b(Setup(mode, width)) {
    TWorld& w = b.World();
    w.Factions = std::make_unique<TFactionManager>(&w);
    civilian = Faction("civilian", "Civilians", true);
    police = Faction("police", "Police", true);
    police->Police = true;
    gang = Faction("gang1", "Red Gang", false);
    gang->AttackJob = jtThug;
    gang->Aggression = 60;
    gang->Jobs[jtOfficeWorker] = true;
    for (int x = 0; x < width; ++x)
      for (int y = 0; y < 3; ++y) Own(x, y, civilian);
  }

  // Static because it runs while `b` is still being built, when the other members do not exist
  // yet.
  static TGameSetup Setup(TGameMode mode, int width) {
    TGameSetup setup = TestSetup(width, 3, 10, 10);
    setup.GameMode = mode;
    return setup;
  }

  TFactionManager& Manager() { return *b.World().Factions; }
  TLocalData& Data(const TLocalFaction* fac) { return *Manager().GetData(fac->ID); }

  // The raw pointer is taken before ownership moves to the manager, and stays usable as long as
  // the manager keeps the faction. EXPECT is used because ASSERT cannot appear in a function that
  // returns a value.
  TLocalFaction* Faction(const std::string& id, const std::string& name, bool legal) {
    auto faction = std::make_unique<TLocalFaction>();
    faction->ID = id;
    faction->Name = name;
    faction->Legal = legal;
    faction->EffectName = kNone;
    TLocalFaction* raw = faction.get();
    EXPECT_TRUE(Manager().AddFaction(std::move(faction)));
    return raw;
  }

  // ID and pointer name the same owner and must change together. The manager's own sector list is
  // not touched, so tests that call DecisionMaker directly run UpdateSectorList afterwards.
  void Own(int x, int y, TLocalFaction* fac) {
    b.Map(x, y)->FactionID = fac->ID.str();
    b.Map(x, y)->FactionPtr = fac;
    b.Map(x, y)->Name = "Sector " + std::to_string(x) + std::to_string(y);
  }

  // The sector given is both where the citizen stands and its home. The manager's member list is
  // not updated here; UpdateMemberList picks the citizen up later.
  TCitizen& Member(TLocalFaction* fac, TJobType job, int x = 0, int y = 0, TAIState state = asIdling) {
    TCitizen& c = *Deref(b.PlaceCitizen(b.Map(x, y), {2, 2}, job));
    c.fAlive = true;
    c.FactionID = fac->ID.str();
    c.FactionPtr = fac;
    c.CurrentState = state;
    c.HomeMap = b.Map(x, y);
    return c;
  }

  TWorldBuilder b;
  TLocalFaction* civilian = nullptr;
  TLocalFaction* police = nullptr;
  TLocalFaction* gang = nullptr;
};

TEST_F(FactionTurnTest, AggressionSixtyDecidesEvery440TurnsAndSendsAtMost31) {
  Own(0, 0, gang);
  // More than the limit, so that the cap of 31 shows: nine members keep empty orders.
  for (int i = 0; i < 40; ++i) Member(gang, jtThug);
  Manager().ResetAllTimers();
  EXPECT_EQ(Data(gang).Timer, 440);
  // 439 turns bring the timer close without a decision; the next call is the 440th, which decides
  // and starts the timer again at 440.
  for (int turn = 1; turn < 440; ++turn) Manager().DoTurn();
  EXPECT_EQ(Data(gang).Job, foIdle);
  Manager().DoTurn();
  EXPECT_EQ(Data(gang).Job, foInvade);
  EXPECT_EQ(Data(gang).Timer, 440);
  int sent = 0;
  for (const pCreature& cell : Data(gang).Members) {
    const TCitizen& m = *Deref(cell);
    if (m.Orders.Jobs.empty()) continue;
    ++sent;
    ASSERT_EQ(m.Orders.Jobs.size(), 8u);
    EXPECT_EQ(m.Orders.Jobs[0].Order, aoWalking);
    EXPECT_TRUE(m.Orders.Jobs[0].AllowScan);
    EXPECT_EQ(m.Orders.Jobs[0].DestMap, Data(gang).JobDest);
    EXPECT_EQ(m.Orders.Jobs[1].Order, aoPatrol);
    EXPECT_EQ(m.Orders.Jobs[1].Duration, 30);
    EXPECT_EQ(m.CurrentState, asWorking);
    EXPECT_EQ(m.Orders.AIResult, (TAIResult{aoWalking, reInProgress}));
  }
  EXPECT_EQ(sent, 31);
  EXPECT_EQ(Data(gang).JobTarget, police) << "a civilian sector is defended by the police";
  EXPECT_EQ(Manager().GetRelation(gang, police), -50);
}

TEST_F(FactionTurnTest, NoSectorsMeansNoTargetAndNoDraw) {
  Member(gang, jtThug);
  TRandomTrace trace;
  Manager().DecisionMaker("gang1");
  // A faction with nowhere to go must not use up random numbers, or it would shift every later
  // draw in the world.
  EXPECT_TRUE(trace.Draws().empty());
  EXPECT_EQ(Data(gang).Job, foIdle);
}

TEST_F(FactionTurnTest, NeighbourSectorsAreTheClippedBlocksAroundOwnSectors) {
  Own(2, 0, gang);
  Own(2, 1, gang);
  Manager().UpdateSectorList("gang1");
  const TMapPath found = Manager().GetNeighborSectors("gang1");
  // The 3x3 blocks around (2,0) and (2,1) are cut at the map's edge. Both cover (1,0) and (1,1),
  // yet each sector is listed once, and the gang's own two are left out.
  const TMapPath expected = {b.Map(1, 0), b.Map(1, 1), b.Map(1, 2), b.Map(2, 2)};
  EXPECT_EQ(found, expected);
}

TEST_F(FactionTurnTest, PoliceWinHandsTheSectorToTheCivilians) {
  Own(2, 2, gang);
  // The invasion is entered by hand as already under way, so DecisionMaker settles it instead of
  // choosing a target.
  TLocalData& data = Data(police);
  data.Job = foInvade;
  data.JobDest = b.Map(2, 2);
  data.JobTarget = gang;
  // Two police against one gang member. All three have the job jtCop, so only their faction tells
  // the sides apart.
  for (TLocalFaction* fac : {police, police, gang}) {
    TCitizen& c = Member(fac, jtCop, 2, 2);
    b.Map(2, 2)->NPCList.push_back(c.MySelf);
  }
  Manager().DecisionMaker("police");
  EXPECT_EQ(b.Map(2, 2)->FactionID, "civilian");
  EXPECT_EQ(b.Map(2, 2)->FactionPtr, civilian);
}

TEST_F(FactionTurnTest, BusyMembersAndThePlayerStayHome) {
  Own(0, 0, gang);
  TCitizen& fleeing = Member(gang, jtThug, 0, 0, asFleeing);
  TCitizen& player = Member(gang, jtThug);
  player.IsPlayer = true;
  TCitizen& idle = Member(gang, jtThug);
  // DecisionMaker is called directly here, so the sector and member lists are rebuilt first to
  // include what the test has just set up.
  Manager().UpdateSectorList("gang1");
  Manager().UpdateMemberList("gang1");
  b.Log.Clear();
  Manager().DecisionMaker("gang1");
  EXPECT_TRUE(fleeing.Orders.Jobs.empty());
  EXPECT_TRUE(player.Orders.Jobs.empty());
  EXPECT_EQ(idle.Orders.Jobs.size(), 8u);
  // Built after the decision, because the target is known only then. The number is that of members
  // sent, 1, not the gang's 3.
  const std::string line = "Red Gang invades " + Data(gang).JobDest->Name + " with 1 Thugs.";
  bool logged = false;
  for (const std::string& text : b.Log.Texts()) logged = logged || text.find(line) != std::string::npos;
  EXPECT_TRUE(logged) << line;
}

// A member sent to invade keeps its march on its next turn, whether it was idling, working or in no state.
TEST_F(FactionTurnTest, SentMemberKeepsItsMarchOnItsNextTurn) {
  Own(0, 0, gang);
  for (TAIState before : {asIdling, asWorking, asNone}) {
    TCitizen& m = Member(gang, jtThug, 0, 0, before);
    m.LastState = before;
    m.Needs.fill(0);
    TAIJob own = TOrderManager::NewEmptyJob();
    own.Order = aoIdling;
    own.Duration = 40;
    m.Orders.AddJob(own);  // dropped for the march
    // Repeated in each pass because the member is new. From the second pass on the gang still has
    // the previous invasion open, and one DecisionMaker call must be enough to send the new
    // member.
    Manager().UpdateSectorList("gang1");
    Manager().UpdateMemberList("gang1");
    Manager().DecisionMaker("gang1");
    ASSERT_EQ(m.Orders.Jobs.size(), 8u) << "state " << static_cast<int>(before);
    // Read anew in each pass, since each decision may choose another sector.
    const pMap target = Data(gang).JobDest;
    m.Live();
    ASSERT_EQ(m.Orders.Jobs.size(), 8u) << "state " << static_cast<int>(before);
    EXPECT_EQ(m.Orders.Jobs[0].Order, aoWalking) << "state " << static_cast<int>(before);
    EXPECT_EQ(m.Orders.Jobs[0].DestMap, target) << "state " << static_cast<int>(before);
    EXPECT_EQ(m.CurrentState, asWorking) << "state " << static_cast<int>(before);
    m.fAlive = false;  // not sent again in the next case
  }
}

TEST_F(FactionTurnTest, MembersEarnTenPerSectorAtEachRebuild) {
  Own(0, 0, gang);
  Own(1, 0, gang);
  Own(2, 0, gang);
  TCitizen& m = Member(gang, jtThug);
  m.Money = 5;
  TCitizen& dead = Member(gang, jtThug);
  TWorldBuilder::MakeDead(dead.MySelf);
  dead.Money = 5;
  // Has to come before the member list, whose rebuild pays by the number of sectors: 5 + 3 * 10 =
  // 35. Pay is a side effect of UpdateMemberList, so an extra call would pay again; the dead are
  // neither listed nor paid.
  Manager().UpdateSectorList("gang1");
  EXPECT_EQ(Manager().UpdateMemberList("gang1").size(), 1u);
  EXPECT_EQ(m.Money, 35);
  EXPECT_EQ(dead.Money, 5);
}

TEST_F(FactionTurnTest, RecruitsResidentsOfItsSectorsOnThreeDrawsInFour) {
  Own(1, 1, gang);
  TCitizen& worker = Member(civilian, jtOfficeWorker, 1, 1);
  // Has the right job and home, so only IsPlayer keeps it out; the cop below likewise fails only
  // by faction.
  TCitizen& player = Member(civilian, jtOfficeWorker, 1, 1);
  player.IsPlayer = true;
  TCitizen& cop = Member(police, jtOfficeWorker, 1, 1);
  TCitizen& doctor = Member(civilian, jtDoctor, 1, 1);  // not a job the gang takes
  TCitizen& anyJob = Member(civilian, jtAny, 1, 1);  // no job slot at all
  Manager().UpdateSectorList("gang1");
  // The seed whose first Random(4) is not 0: the worker's draw; nobody else draws.
  uint32_t seed = 1;
  // A draw of 0 refuses the recruit, while 1, 2 and 3 accept, hence three in four.
  for (;; ++seed) {
    RandSeed = seed;
    if (Random(4) != 0) break;
  }
  // The search has used up the draw, so the seed is set again for DecisionMaker to see it.
  RandSeed = seed;
  TRandomTrace trace;
  Manager().DecisionMaker("gang1");
  // At least one, not exactly one: the same decision may go on to draw for other things. Only the
  // first draw is the worker's.
  ASSERT_GE(trace.Bounds().size(), 1u);
  EXPECT_EQ(trace.Bounds()[0], 4);
  EXPECT_EQ(worker.FactionPtr, gang);
  EXPECT_EQ(worker.FactionID, "gang1");
  EXPECT_EQ(worker.CurrentState, asNone);
  EXPECT_EQ(player.FactionPtr, civilian);
  EXPECT_EQ(cop.FactionPtr, police);
  EXPECT_EQ(doctor.FactionPtr, civilian);
  EXPECT_EQ(anyJob.FactionPtr, civilian);
}

TEST_F(FactionTurnTest, ZoneListTakesOwnedBuildingsButNoBarracks) {
  TBuildingDef housing;
  housing.Kind = ztHousing;
  TBuildingDef barracks;
  barracks.Kind = ztBarracks;
  const PBuildingAncestor home = b.AddBuilding(b.Map(1, 1), 1, 6, 6, &housing);
  const PBuildingAncestor camp = b.AddBuilding(b.Map(1, 2), 1, 6, 6, &barracks);
  // Both buildings get the same ownership on the building, its base zone and its level zone, so
  // the kind is the only reason for the barracks to be left out.
  for (const PBuildingAncestor& cell : {home, camp}) {
    TBuildingAncestor& building = *Deref(cell);
    building.FactionID = "gang1";
    if (!building.BaseZone) building.BaseZone = b.AddZone(building.MapPtr ? building.MapPtr : b.Map(1, 1), {0, 0}, {3, 3}, ztHousing);
    building.BaseZone->FactionID = "gang1";
    // Gives level 0 a zone for LevelZone(0) to return; the assertion stops the test before a null
    // one is used.
    b.AddZone(building.LevelMap(0), {0, 0}, {5, 5}, ztHousing);
    ASSERT_TRUE(building.LevelZone(0));
    building.LevelZone(0)->FactionID = "gang1";
  }
  const TZoneList zones = Manager().UpdateZoneList("gang1");
  const TZoneList expected = {Deref(home)->BaseZone, Deref(home)->LevelZone(0)};
  EXPECT_EQ(zones, expected);
  EXPECT_TRUE(Manager().UpdateZoneList("nobody").empty()) << "a faction that is not there has no zones";
}

// The police see a sector as an enemy's when its owner's relation toward them is below -10, and never the
// sector of the owner's headquarters.
TEST_F(FactionTurnTest, EnemySectorsLieBelowMinusTen) {
  Own(1, 1, gang);
  Own(2, 2, gang);
  // Makes (2,2) the headquarters, so even at -11 only (1,1) is reported.
  Data(gang).LocationHQ = b.AddBuilding(b.Map(2, 2), 0, 6, 6);
  for (const int relation : {-10, -11}) {
    // The direction matters: it is the owner's relation toward the police that is read. At -10
    // nothing is listed, at -11 the sector is.
    Manager().SetRelation(gang, police, relation);
    const TMapPath expected = relation == -11 ? TMapPath{b.Map(1, 1)} : TMapPath{};
    EXPECT_EQ(Manager().GetEnemySectors(police), expected) << "relation " << relation;
  }
}

class WideFactionTurnTest : public FactionTurnTest {
 protected:
  // Six columns, because in the usual three no sector can lie three away from the target.
  WideFactionTurnTest() : FactionTurnTest(gmStandard, 6) {}
};

// Fighters are sent from fewer than 3 sectors off the target: the gang's neighbours all lie in column 2.
TEST_F(WideFactionTurnTest, MembersAreSentFromFewerThanThreeSectorsAway) {
  for (int x = 0; x < 2; ++x)
    for (int y = 0; y < 3; ++y) Own(x, y, gang);
  // Both stand in the middle row, so the target's row, whichever is chosen, is at most one off and
  // the columns decide: 4 - 2 = 2 is near enough, 5 - 2 = 3 is not.
  TCitizen& near = Member(gang, jtThug, 4, 1);
  TCitizen& far = Member(gang, jtThug, 5, 1);
  Manager().UpdateSectorList("gang1");
  Manager().UpdateMemberList("gang1");
  Manager().DecisionMaker("gang1");
  ASSERT_NE(Data(gang).JobDest, nullptr);
  EXPECT_EQ(Data(gang).JobDest->PosX, 2);
  EXPECT_EQ(near.Orders.Jobs.size(), 8u) << "two sectors off";
  EXPECT_TRUE(far.Orders.Jobs.empty()) << "three sectors off";
}

class GangWarFactionTurnTest : public FactionTurnTest {
 protected:
  GangWarFactionTurnTest() : FactionTurnTest(gmGangWar) {}
};

TEST_F(GangWarFactionTurnTest, PoliceTimerNeverRuns) {
  Manager().ResetAllTimers();
  const int before = Data(police).Timer;
  for (int turn = 0; turn < 10; ++turn) Manager().DoTurn();
  EXPECT_EQ(Data(police).Timer, before);
  // The gang's timer fell from 440 to 430, which shows that the turns did run and only the police
  // were held back.
  EXPECT_EQ(Data(gang).Timer, 440 - 10);
}

}  // namespace
