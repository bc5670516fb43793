// Job execution: the queue's turn, the per-order rules, the look-out for enemies and the fight turn.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/Random.h"
#include "support/ItemRecords.h"
#include "support/RandomSeeds.h"
#include "support/WorldBuilder.h"
#include "world/ai/AISupport.h"

namespace {

// Runs citizens' queued jobs one turn at a time through DoJob, or once through Live, and checks
// the returned order and result along with the queue, position, money, inventory and log. Tests
// needing sectors side by side or a local faction use the fixture's world; those that need a clean
// start per case build their own. Random behaviour is pinned in two steps: SeedForDraws sets the
// coming draws, then TRandomTrace records the bounds asked for, so an extra, missing or reordered
// draw fails a test. Seeding therefore comes right before the turn, and RefreshCache must follow
// the placements a look-out is to see.
class JobsTest : public ::testing::Test {
 protected:
  // Puts a citizen on the given map, or on sector (0, 0) when map is null, and keeps the handle in
  // last. Every call overwrites last, so a test that needs an earlier handle copies it first; the
  // returned reference stays in use after later calls.
  TCitizen& Place(TPos pos, TJobType job = jtUnemployed, pMap map = nullptr) {
    last = b.PlaceCitizen(map ? map : b.Map(0, 0), pos, job);
    return *Deref(last);
  }
  // Refreshes the creature lists the scans read.
  void Refresh() { static_cast<void>(b.World().RefreshCache()); }

  // Three sectors in a row give the distances the range rules tell apart: the same sector, the
  // adjacent one at (1, 0) and one two sectors off at (2, 0). Tiles run from 0 to 11 both ways.
  TWorldBuilder b{TestSetup(3, 1, 12, 12)};
  pCreature last;
};

// A job with Duration n reports reInProgress for n - 1 turns and reSuccess on turn n. With 15,
// turns 1 to 14 are in progress and the fifteenth finishes.
TEST_F(JobsTest, QueueTurn) {
  TCitizen& c = Place(P(5, 5));
  EXPECT_EQ(c.DoJob(), (TAIResult{aoNoOrder, reFailure})) << "an empty queue";

  TAIJob walk = JobOf(aoWalking);
  c.Orders.AddJob(walk);
  // The walk is marked as done by hand, so the turn has to pass over it and run the idling job
  // behind it.
  c.Orders.Jobs[0].Result.Result = reSuccess;
  c.Orders.AddJob(JobOf(aoIdling, 15));
  for (int turn = 1; turn < 15; ++turn) ASSERT_EQ(c.DoJob(), (TAIResult{aoIdling, reInProgress})) << turn;
  EXPECT_EQ(c.DoJob(), (TAIResult{aoIdling, reSuccess}));

  // An aborted job does not stop the later ones; the queue reports it until nothing is in progress.
  c.Orders.ClearJobList();
  c.Orders.AddJob(JobOf(aoFollow));
  c.Orders.AddJob(JobOf(aoIdling, 1));
  c.Orders.Jobs[0].Result.Result = reAborted;
  // The idling job has one turn and completes here, yet the result is reAborted: the order comes
  // from the job that ran, the outcome from the aborted one before it. The next call finds nothing
  // left to run and answers as for an empty queue.
  EXPECT_EQ(c.DoJob(), (TAIResult{aoIdling, reAborted}));
  EXPECT_EQ(c.DoJob(), (TAIResult{aoNoOrder, reFailure}));
}

TEST_F(JobsTest, UseShopAndUseItem) {
  TCitizen& c = Place(P(5, 5));
  auto thing = std::make_unique<TUsableThing>(atWorkItem);
  // Taken before the move below. Moving the unique_ptr hands over ownership without moving the
  // object, so bench still refers to the placed thing and can count its uses.
  TUsableThing& bench = *thing;
  TAIJob use = JobOf(aoUse, 2);
  use.DestObject = b.PlaceObject(b.Map(0, 0), P(6, 5), std::move(thing));
  c.Orders.AddJob(use);
  EXPECT_EQ(c.DoJob().Result, reInProgress);
  EXPECT_EQ(c.DoJob().Result, reSuccess) << "two uses";
  EXPECT_EQ(bench.uses, 2);

  // Each row breaks one condition only. The usable thing stands three tiles from the citizen at
  // (5, 5), while the plain thing at (4, 4) is diagonally adjacent and fails because it does not
  // accept the use.
  const struct {
    const char* what;
    TPos where;
    bool usable;
  } refused[] = {{"out of reach", P(8, 5), true}, {"refused", P(4, 4), false}};
  for (const auto& r : refused) {
    c.Orders.ClearJobList();
    std::unique_ptr<TActivator> object;
    if (r.usable)
      object = std::make_unique<TUsableThing>(atSleep);
    else
      object = std::make_unique<TPlainThing>();
    TAIJob job = JobOf(aoUse, 5);
    job.DestObject = b.PlaceObject(b.Map(0, 0), r.where, std::move(object));
    c.Orders.AddJob(job);
    EXPECT_EQ(c.DoJob(), (TAIResult{aoUse, reFailure})) << r.what;
  }

  // A purchase: the last of its turns succeeds, nothing affordable fails.
  const TMiscItemDef& bread = AddMiscItem(*b.World().DB, "bread", mtFood, {iuReduceHunger}, 30);
  auto counter = std::make_unique<TShop>(b.World().DB.get(), shMisc);
  ASSERT_TRUE(counter->ItemList->AddItem(itMiscItem, &bread, 5));
  const pActivator shop = b.PlaceObject(b.Map(0, 0), P(5, 6), std::move(counter));
  // The price depends on charisma, and 10 leaves the bread at its listed 30. That gives 100 - 30 =
  // 70 after a purchase, while 10 is too little and must stay untouched.
  c.Statistics[stCharisma] = 10;  // the base price
  for (const int32_t money : {100, 10}) {
    c.Orders.ClearJobList();
    c.Money = money;
    TAIJob buy = JobOf(aoShop, 1);
    buy.DestObject = shop;
    buy.NeededObj = iuReduceHunger;
    c.Orders.AddJob(buy);
    EXPECT_EQ(c.DoJob(), (TAIResult{aoShop, money == 100 ? reSuccess : reFailure})) << "money " << money;
    EXPECT_EQ(c.Money, money == 100 ? 70 : 10) << "money " << money;
  }
  // A shop two tiles off sells nothing.
  c.Orders.ClearJobList();
  c.Money = 100;
  c.Position = P(5, 8);
  TAIJob far = JobOf(aoShop, 1);
  far.DestObject = shop;
  far.NeededObj = iuReduceHunger;
  c.Orders.AddJob(far);
  EXPECT_EQ(c.DoJob(), (TAIResult{aoShop, reFailure})) << "out of reach";
  EXPECT_EQ(c.Money, 100);
  // Moves the citizen back beside the shop, so the item job below starts from the usual place.
  c.Position = P(5, 5);

  c.Orders.ClearJobList();
  TAIJob item = JobOf(aoUseItem, 1);
  item.NeededObj = iuHealing;
  c.Orders.AddJob(item);
  EXPECT_EQ(c.DoJob(), (TAIResult{aoUseItem, reFailure})) << "nothing to use";
}

// The object carries the type atShop but is a TPlainThing, so the shop job raises an exception.
// Live catches it, logs it with the main goal, empties the queue and resets the state to asNone,
// which keeps the broken job from running again next turn. DoJob is not called directly because
// the guard is checked through Live.
TEST_F(JobsTest, ShoppingAtSomethingThatIsNoShopEndsTheTurnInItsGuard) {
  TCitizen& c = Place(P(5, 5));
  c.HomeZone = b.AddZone(b.Map(0, 0), P(0, 0), P(2, 2), ztHousing);
  c.Money = 5000;
  c.CurrentState = c.LastState = asWorking;
  c.Orders.MainGoal = asWorking;
  TAIJob shop = JobOf(aoShop, 3);
  shop.DestObject = b.PlaceObject(b.Map(0, 0), P(5, 6), std::make_unique<TPlainThing>(atShop));
  c.Orders.AddJob(shop);
  c.Live();
  EXPECT_TRUE(LogHas(b, "Exception: walking - Main Order: is working"));
  EXPECT_TRUE(c.Orders.Jobs.empty());
  EXPECT_EQ(c.CurrentState, asNone);
}

// A suspect is spotted when AlertLevel is above half the stealth skill. With stealth 70 the test
// is 40 > 35 and the patrol job becomes a fight; with 80 it is 40 > 40 and the patrol goes on.
TEST_F(JobsTest, PatrolTurnsIntoAFightInPlace) {
  TLocalFaction* police = AddFaction(b.World(), "police", true);
  TCitizen& cop = Place(P(5, 5), jtCop);
  Join(cop, police);
  const pCreature copCell = last;
  TCitizen& crook = Place(P(7, 5));
  crook.AlertLevel = 40;
  crook.Skills[skStealth] = 70;
  const pCreature crookCell = last;
  // The look-out reads cached creature lists, so both citizens must be placed before this call or
  // the cop would see nobody.
  Refresh();

  TAIJob patrol = JobOf(aoPatrol, 60);
  cop.Orders.AddJob(patrol);
  cop.Orders.AddJob(JobOf(aoIdling, 5));
  cop.Money = 0;
  SeedForDraws({{101, 80}, {3, 1}});  // no idle step, then the look-out
  TRandomTrace trace;
  EXPECT_EQ(cop.DoJob(), (TAIResult{aoPatrol, reInProgress}));
  // The last bound is the pick among the suspects found. A bound of 1 means the list held just the
  // crook.
  EXPECT_EQ(trace.Bounds(), (std::vector<int32_t>{101, 3, 1}));
  // The patrol turn is paid although the job turned into a fight during it, and the result above
  // still names aoPatrol.
  EXPECT_EQ(cop.Money, 10);
  // The idling job behind must survive: two entries mean the fight took the patrol's slot and was
  // not added to the queue.
  ASSERT_EQ(cop.Orders.Jobs.size(), 2u) << "replaced in place";
  const TAIJob& fight = cop.Orders.Jobs[0];
  EXPECT_EQ(fight.Order, aoFight);
  EXPECT_EQ(fight.DestPeople, crookCell);
  EXPECT_EQ(fight.DestMap, b.Map(0, 0));
  EXPECT_EQ(fight.Duration, -1);
  EXPECT_EQ(fight.Result, (TAIResult{aoFight, reInProgress}));

  // Harder to spot: 40 is not above 80 div 2.
  crook.Skills[skStealth] = 80;
  cop.Orders.ClearJobList();
  cop.Orders.AddJob(patrol);
  SeedForDraws({{101, 80}, {3, 1}});
  static_cast<void>(cop.DoJob());
  EXPECT_EQ(cop.Orders.Jobs[0].Order, aoPatrol);
  // The local patrol still holds 60 turns because the queue works on its own copy, so one turn
  // without a sighting leaves 59.
  EXPECT_EQ(cop.Orders.Jobs[0].Duration, 59);
  static_cast<void>(copCell);
}

// Unlike a patrol, a walk with AllowScan keeps its place in the queue: the fight goes in front of
// it and the walk stays as the second entry. The walk still takes its step in the same turn, from
// (5, 5) to (4, 4), and the result names aoWalking.
TEST_F(JobsTest, LookOutInsertsAFightBeforeTheCurrentJob) {
  TLocalFaction* police = AddFaction(b.World(), "police", true);
  TCitizen& cop = Place(P(5, 5), jtCop);
  Join(cop, police);
  TCitizen& crook = Place(P(5, 8));
  crook.AlertLevel = 500;
  const pCreature crookCell = last;
  Refresh();
  b.View(nullptr);  // off the viewed map walks go straight
  TAIJob walk = JobOf(aoWalking);
  walk.DestMap = b.Map(0, 0);
  walk.DestPos = P(1, 1);
  walk.AllowScan = true;
  cop.Orders.AddJob(walk);
  SeedForDraws({{3, 1}});
  TRandomTrace trace;
  EXPECT_EQ(cop.DoJob(), (TAIResult{aoWalking, reInProgress}));
  EXPECT_EQ(trace.Bounds(), (std::vector<int32_t>{3, 1}));
  ASSERT_EQ(cop.Orders.Jobs.size(), 2u);
  EXPECT_EQ(cop.Orders.Jobs[0].Order, aoFight);
  EXPECT_EQ(cop.Orders.Jobs[0].DestPeople, crookCell);
  EXPECT_EQ(cop.Orders.Jobs[1].Order, aoWalking);
  EXPECT_EQ(cop.Position, P(4, 4));
}

// The first turn finds the dirty tile and puts a walk in front, the second walks there, the third
// cleans and pays 4, and the fourth finds nothing and ends the job early. Only the first and third
// turns count against the cleaning job, hence 25 - 2 = 23.
TEST_F(JobsTest, CleaningDetourEarnsFour) {
  TCitizen& sweeper = Place(P(2, 2), jtStreetSweeper);
  sweeper.Money = 0;
  b.Map(0, 0)->NodeAt(3, 2)->Effect = 5;
  TAIJob clean = JobOf(aoClean, 25);
  clean.DestMap = b.Map(0, 0);
  sweeper.Orders.AddJob(clean);

  TRandomTrace trace;
  EXPECT_EQ(sweeper.DoJob(), (TAIResult{aoClean, reInProgress}));
  EXPECT_EQ(trace.Bounds(), (std::vector<int32_t>{2, 1})) << "the unused draw, then the dirty tile";
  ASSERT_EQ(sweeper.Orders.Jobs.size(), 2u);
  EXPECT_EQ(sweeper.Orders.Jobs[0].Order, aoWalking);
  EXPECT_EQ(sweeper.Orders.Jobs[0].DestPos, P(3, 2));
  EXPECT_EQ(sweeper.DoJob(), (TAIResult{aoWalking, reInProgress}));
  EXPECT_EQ(sweeper.Position, P(3, 2));
  EXPECT_EQ(sweeper.DoJob(), (TAIResult{aoClean, reInProgress}));
  // Cleaning writes -1 to Effect, the value that stands for a tile with nothing to clean.
  EXPECT_EQ(b.Map(0, 0)->NodeAt(3, 2)->Effect, -1);
  EXPECT_EQ(sweeper.Money, 4);
  EXPECT_EQ(sweeper.Orders.Jobs[1].Duration, 23) << "the walk took a turn of its own";
  EXPECT_EQ(sweeper.DoJob(), (TAIResult{aoClean, reSuccess})) << "nothing dirty left";
}

// The sweeper looks for dirt within 8 tiles.
TEST_F(JobsTest, CleaningLooksEightTilesAround) {
  for (const int off : {8, 9}) {
    TCitizen& sweeper = Place(P(1, 1), jtStreetSweeper);
    b.Map(0, 0)->NodeAt(1 + off, 1)->Effect = 5;
    TAIJob clean = JobOf(aoClean, 25);
    clean.DestMap = b.Map(0, 0);
    sweeper.Orders.AddJob(clean);
    const TAIResult result = sweeper.DoJob();
    // Both passes share the map, so the dirt is removed before the next one. Left in place, the
    // tile 8 off would be found again in the pass for 9. The result is taken beforehand and
    // checked afterwards.
    b.Map(0, 0)->NodeAt(1 + off, 1)->Effect = -1;
    if (off == 8) {
      ASSERT_EQ(sweeper.Orders.Jobs.size(), 2u) << "dirt 8 tiles off";
      EXPECT_EQ(sweeper.Orders.Jobs[0].DestPos, P(9, 1));
      EXPECT_EQ(result.Result, reInProgress);
    } else {
      EXPECT_EQ(sweeper.Orders.Jobs.size(), 1u) << "dirt 9 tiles off is not seen";
      EXPECT_EQ(result, (TAIResult{aoClean, reSuccess}));
    }
  }
}

// A threat on another map ends the flight at once, whatever its coordinates there.
TEST_F(JobsTest, FleeEndsOutOfReach) {
  TCitizen& c = Place(P(5, 5));
  const struct {
    const char* what;
    TPos where;
    int sector;
    TAIResultType want;
  } cases[] = {
      {"near", P(6, 5), 0, reInProgress},
      {"other map", P(0, 0), 1, reSuccess},
  };
  for (const auto& k : cases) {
    Place(k.where, jtUnemployed, b.Map(k.sector, 0));
    c.Orders.ClearJobList();
    TAIJob flee = JobOf(aoFlee);
    // Place has just moved last on to the threat, so the citizen flees from the newcomer.
    flee.DestPeople = last;
    c.Orders.AddJob(flee);
    EXPECT_EQ(c.DoJob().Result, k.want) << k.what;
  }
  // Checked after both cases: the near threat at x 6 causes one step from 5 to 4, and the threat
  // on the other map must cause none.
  EXPECT_EQ(c.Position.X, 4) << "stepped away";
}

// A flight ends once the threat is more than 20 tiles off; a cornered NPC that cannot step away fails it.
TEST(FleeTest, EndsBeyondTwentyTilesAndFailsWhenCornered) {
  const struct {
    const char* what;
    int threatX;
    bool walled;
    TAIResultType want;
  } cases[] = {
      {"20 tiles off", 21, false, reInProgress},
      {"21 tiles off", 22, false, reSuccess},
      {"cornered", 5, true, reFailure},
  };
  for (const auto& k : cases) {
    TWorldBuilder w{TestSetup(1, 1, 30, 30)};
    // Walls on all eight neighbours of (1, 1) leave no tile to step to, though the threat is only
    // four tiles away.
    if (k.walled) w.Paint(w.Map(0, 0), {"###", "#.#", "###"});
    TCitizen& c = *Deref(w.PlaceCitizen(w.Map(0, 0), P(1, 1)));
    c.fAlive = true;
    TAIJob flee = JobOf(aoFlee);
    flee.DestPeople = w.PlaceCitizen(w.Map(0, 0), P(k.threatX, 1));
    c.Orders.AddJob(flee);
    EXPECT_EQ(c.DoJob().Result, k.want) << k.what;
    EXPECT_EQ(c.Position.X != 1, k.want == reInProgress) << k.what << ": a step away only while fleeing";
  }
}

// Moving to a zone walks until the NPC stands inside it; a zone without a tile to stand on fails the job.
TEST(MoveToZoneTest, WalksIntoTheZoneOrFails) {
  TWorldBuilder w{TestSetup(1, 1, 12, 12)};
  const pMap map = w.Map(0, 0);
  w.View(nullptr);  // off the viewed map walks go straight
  TCitizen& c = *Deref(w.PlaceCitizen(map, P(1, 1)));
  c.fAlive = true;
  const pZone park = w.AddZone(map, P(6, 6), P(9, 9), ztPark);
  TAIJob move = JobOf(aoMoveTo);
  move.DestZone = park;
  move.DestMap = map;
  c.Orders.AddJob(move);
  int turns = 0;
  TAIResult result{aoMoveTo, reInProgress};
  // The cap of 20 turns makes a walk that never arrives fail the checks below instead of hanging
  // the test.
  while (result.Result == reInProgress && turns < 20) {
    result = c.DoJob();
    ++turns;
  }
  EXPECT_EQ(result, (TAIResult{aoMoveTo, reSuccess}));
  EXPECT_TRUE(c.IsInZone(park));
  EXPECT_GT(turns, 1) << "a walk of several steps";

  // Walls cover x 4 to 8 of row 11, the last row of the map. The zone added next spans just that
  // width and its y 12 lies off the map, so it offers no tile to stand on.
  w.Paint(map, {"", "", "", "", "", "", "", "", "", "", "", "....#####"});
  const pZone walls = w.AddZone(map, P(4, 11), P(8, 12), ztPark);
  c.Orders.ClearJobList();
  move.DestZone = walls;
  c.Orders.AddJob(move);
  EXPECT_EQ(c.DoJob(), (TAIResult{aoMoveTo, reFailure})) << "nowhere to stand";
}

// A talk that reaches its target interacts on each of its turns and succeeds on the last; with no target
// given, the pickpocket picks a civilian in sight.
TEST(TalkTest, AnAdjacentTargetIsWorkedOnUntilTheTurnsAreUp) {
  TWorldBuilder w{TestSetup(1, 1, 12, 12)};
  const pMap map = w.Map(0, 0);
  TCitizen& thief = *Deref(w.PlaceCitizen(map, P(5, 5), jtPickpocket));
  thief.fAlive = true;
  thief.FactionID = "gang";
  thief.Statistics.fill(10);
  thief.Skills.fill(0);
  const pCreature mark = w.PlaceCitizen(map, P(6, 5));
  Deref(mark)->Statistics.fill(10);
  static_cast<void>(w.World().RefreshCache());
  TAIJob talk = JobOf(aoTalkTo, 2);
  thief.Orders.AddJob(talk);
  EXPECT_EQ(thief.DoJob(), (TAIResult{aoTalkTo, reInProgress}));
  EXPECT_EQ(thief.Orders.Jobs[0].DestPeople, mark) << "the one civilian in sight";
  // Skills start at 0 and an attempt trains stealth, so a rise shows that a turn tried a theft
  // without depending on whether it succeeded.
  const int16_t afterFirst = thief.Skills[skStealth];
  EXPECT_GT(afterFirst, 0) << "an attempt was made";
  EXPECT_EQ(thief.DoJob(), (TAIResult{aoTalkTo, reSuccess}));
  EXPECT_GT(thief.Skills[skStealth], afterFirst) << "a second attempt on the last turn";
}

// Talking and following need the same map: a building floor of the same sector is not next door, so the
// NPC follows, which fails here for want of a stair.
TEST_F(JobsTest, FollowAndTalkNeedTheSameMap) {
  const PBuildingAncestor building = b.AddBuilding(b.Map(0, 0), 1, 12, 12);
  const pMap floor = Deref(building)->LevelMap(0);
  TCitizen& c = Place(P(5, 5));
  const struct {
    const char* what;
    TAIOrder order;
    pMap map;
    TPos where;
    TAIResultType want;
  } cases[] = {
      {"follow next door", aoFollow, b.Map(0, 0), P(5, 6), reSuccess},
      {"follow upstairs", aoFollow, floor, P(5, 5), reFailure},
      {"follow two sectors off", aoFollow, b.Map(2, 0), P(5, 5), reAborted},
      {"talk upstairs", aoTalkTo, floor, P(5, 5), reFailure},
      {"talk two sectors off", aoTalkTo, b.Map(2, 0), P(5, 5), reAborted},
  };
  for (const auto& k : cases) {
    Place(k.where, jtUnemployed, k.map);
    // A follow may move the citizen, so position and map are set back before each case.
    c.Position = P(5, 5);
    c.CurrentMap = b.Map(0, 0);
    c.Orders.ClearJobList();
    // With a Duration of 0, reaching the target is enough to succeed on the first turn.
    TAIJob job = JobOf(k.order, 0);
    job.DestPeople = last;
    c.Orders.AddJob(job);
    EXPECT_EQ(c.DoJob().Result, k.want) << k.what;
  }
  // A follow of two turns next to its target succeeds on the second.
  Place(P(5, 6));
  c.Orders.ClearJobList();
  TAIJob follow = JobOf(aoFollow, 2);
  follow.DestPeople = last;
  c.Orders.AddJob(follow);
  EXPECT_EQ(c.DoJob().Result, reInProgress) << "one turn of two";
  EXPECT_EQ(c.DoJob().Result, reSuccess) << "the second turn";
  // Nobody to follow: the job fails and lets go of the dead.
  for (const TAIOrder order : {aoFollow, aoTalkTo}) {
    Place(P(5, 6));
    TWorldBuilder::MakeDead(last);
    c.Orders.ClearJobList();
    TAIJob job = JobOf(order, 0);
    job.DestPeople = last;
    c.Orders.AddJob(job);
    EXPECT_EQ(c.DoJob(), (TAIResult{order, reFailure})) << "order " << int{order};
    EXPECT_EQ(c.Orders.Jobs[0].DestPeople, nullptr) << "order " << int{order};
  }
}

// A target in the adjacent sector is still fought, one two sectors off aborts the job, and a dead
// one ends it with a reward of 50 plus a draw below 50, so 50 to 99.
TEST_F(JobsTest, FightRangeAndReward) {
  TCitizen& c = Place(P(5, 5));
  const struct {
    const char* what;
    int sector;
    TPos where;
    bool dead;
    TAIResultType want;
  } cases[] = {
      {"adjacent sector counts as 20", 1, P(5, 5), false, reInProgress},
      {"two sectors off", 2, P(5, 5), false, reAborted},
      {"dead target", 0, P(6, 6), true, reSuccess},
  };
  for (const auto& k : cases) {
    Place(k.where, jtUnemployed, b.Map(k.sector, 0));
    if (k.dead) TWorldBuilder::MakeDead(last);
    c.Position = P(5, 5);
    c.CurrentMap = b.Map(0, 0);
    c.Money = 0;
    c.Orders.ClearJobList();
    TAIJob fight = JobOf(aoFight);
    fight.DestPeople = last;
    c.Orders.AddJob(fight);
    TRandomTrace trace;
    EXPECT_EQ(c.DoJob().Result, k.want) << k.what;
    if (k.dead) {
      ASSERT_EQ(trace.Bounds(), std::vector<int32_t>{50});
      EXPECT_EQ(c.Money, 50 + trace.Draws()[0].result);
      EXPECT_EQ(c.Orders.Jobs[0].DestPeople, nullptr);
    }
  }
  // Each of the three fight turns is counted, including the aborted one and the one with a dead
  // target.
  EXPECT_EQ(b.World().FightCount, 3);
}

// Beyond its reach the NPC follows without an approach draw. Within reach, these rows make that
// draw only when the distance is above half the reach: 4 tiles at reach 6 draws, 3 does not, and 2
// tiles at reach 4 does not. A draw above 60 follows, anything else attacks. The leading draw of 4
// belongs to the healing check.
TEST_F(JobsTest, FightApproachByReach) {
  const struct {
    const char* what;
    uint8_t range;
    int distance;
    int32_t approach;  // the approach draw, when one is made
    std::vector<int32_t> firstDraws;
    bool follows;
  } cases[] = {
      {"melee out of reach follows", 1, 3, 10, {4}, true},
      {"melee two off steps next to it", 1, 2, 10, {4}, true},
      {"within reach beyond close-in draws", 6, 4, 10, {4, 100, 101}, false},
      {"an approach draw of 60 stays", 6, 4, 60, {4, 100, 101}, false},
      {"an approach draw of 61 follows", 6, 4, 61, {4, 100}, true},
      {"an approach draw of 61 from two off steps next to it", 3, 2, 61, {4, 100}, true},
      {"close in attacks", 6, 3, 10, {4, 101}, false},
      {"reach 4 closes in from 2", 4, 2, 10, {4, 101}, false},
  };
  for (const auto& k : cases) {
    TWorldBuilder w{TestSetup(1, 1, 12, 12)};
    auto gun = std::make_unique<TWeapon>();
    gun->Range = k.range;
    gun->NameID = "gun";
    w.World().DB->Weapons.push_back(std::move(gun));
    TCitizen& c = *Deref(w.PlaceCitizen(w.Map(0, 0), P(2, 2)));
    static_cast<void>(c.Inventory->AddItem(itWeapon, w.World().DB->Weapons.back().get(), 1));
    // Equipped is an index into the inventory list, and the gun is the first item added.
    c.Equipped = 0;
    const pCreature target = w.PlaceCitizen(w.Map(0, 0), P(2 + k.distance, 2));
    TAIJob fight = JobOf(aoFight);
    fight.DestPeople = target;
    c.Orders.AddJob(fight);
    SeedForDraws({{4, 0}, {100, k.approach}});  // no healing
    TRandomTrace trace;
    static_cast<void>(c.DoJob());
    const std::vector<int32_t> bounds = trace.Bounds();
    // A following turn makes no further draws, so the whole list is compared. An attack goes on
    // drawing, so only the beginning is compared below.
    if (k.follows) {
      EXPECT_EQ(bounds, k.firstDraws) << k.what << ": a follow in sight steps along the line";
    }
    // Must stop the test on a short trace, since the range built next would otherwise run past the
    // end of bounds.
    ASSERT_GE(bounds.size(), k.firstDraws.size()) << k.what;
    EXPECT_EQ(std::vector<int32_t>(bounds.begin(), bounds.begin() + static_cast<long>(k.firstDraws.size())),
              k.firstDraws)
        << k.what << (k.follows ? "" : ": the attack's aim comes next");
    EXPECT_EQ(c.Position.X != 2, k.follows) << k.what;
    if (k.follows) {
      EXPECT_EQ(c.Position.X, 3) << k.what << ": one step along the line";
    }
  }
}

// The draws of an attack at the body in which every shot hits and the spread has range 0, read from the
// trace at `at`: the aim (a limb draw when it is above 70), then per shot the two spread draws, the hit roll,
// the training draw and the next aim, then the blood.
std::vector<int32_t> AttackDraws(const std::vector<TRandomDraw>& draws, size_t at, int shots) {
  std::vector<int32_t> bounds;
  // Keeps at in step with the trace while the expected bounds are built. The size check covers a
  // trace shorter than expected: the list is still completed, and the comparison in the test then
  // reports the difference.
  const auto aim = [&] {
    bounds.push_back(101);
    if (at < draws.size() && draws[at++].result > 70) {
      bounds.push_back(5);
      ++at;
    }
  };
  aim();
  // With every aim at 70 or below, one shot gives 1 + 5 + 2 = 8 draws and a burst of three gives 1
  // + 15 + 2 = 18, so the length of the list alone tells the two apart.
  for (int shot = 0; shot < shots; ++shot) {
    bounds.insert(bounds.end(), {0, 0, 101, 3});
    at += 4;
    aim();
  }
  bounds.insert(bounds.end(), {9, 2});
  return bounds;
}

// A burst only when reach - 2 is above the distance or the target is adjacent, and then only on a draw of 1
// or 2: the whole draw list and the magazine tell how many shots went.
TEST_F(JobsTest, BurstByReachAndDraw) {
  const struct {
    const char* what;
    uint8_t range;
    int distance;
    bool approach;   // an approach draw is made (below the follow)
    bool drawn;      // the burst draw is made
    int32_t spray;   // and gives this
    int shots;
  } cases[] = {
      {"adjacent, spray draw 0", 6, 1, false, true, 0, 1},
      {"adjacent, spray draw 1", 6, 1, false, true, 1, 3},
      {"adjacent, spray draw 2", 6, 1, false, true, 2, 3},
      {"adjacent at reach 3", 3, 1, false, true, 1, 3},
      {"within reach - 2", 6, 3, false, true, 1, 3},
      {"at reach - 2", 5, 3, true, false, 1, 1},
      {"two off at reach 3", 3, 2, true, false, 1, 1},
  };
  for (const auto& k : cases) {
    TWorldBuilder w{TestSetup(1, 1, 12, 12)};
    TWeapon& gun = AddWeapon(*w.World().DB, "smg", 300, amSMG, 12);
    gun.Range = k.range;
    gun.BurstShot = true;
    TCitizen& c = *Deref(w.PlaceCitizen(w.Map(0, 0), P(2, 2)));
    ASSERT_TRUE(c.Inventory->AddItem(itWeapon, &gun, 1));
    c.Equipped = 0;
    c.Inventory->List[0].Magazine = 12;
    // AttackDraws describes hits only, so a miss would make the expected list wrong.
    c.Modifiers.Total.AccuracyChange = 100;  // every shot hits
    TAIJob fight = JobOf(aoFight);
    fight.DestPeople = w.PlaceCitizen(w.Map(0, 0), P(2 + k.distance, 2));
    c.Orders.AddJob(fight);
    std::vector<std::pair<int32_t, int32_t>> forced{{4, 0}};  // no healing
    std::vector<int32_t> expected{4};
    if (k.approach) {
      forced.push_back({100, 10});
      expected.push_back(100);
    }
    if (k.drawn) {
      forced.push_back({3, k.spray});
      expected.push_back(3);
    }
    SeedForDraws(forced);
    TRandomTrace trace;
    static_cast<void>(c.DoJob());
    // The attack begins after the fixed draws, so the current length of expected is also its start
    // in the trace.
    const std::vector<int32_t> attack = AttackDraws(trace.Draws(), expected.size(), k.shots);
    expected.insert(expected.end(), attack.begin(), attack.end());
    EXPECT_EQ(trace.Bounds(), expected) << k.what;
    EXPECT_EQ(c.Inventory->List[0].Magazine, 12 - k.shots) << k.what;
  }
}

// Healing comes first in a fight turn: on a draw of 1 to 3 of 4, below 40 % and with medicine carried, and
// it takes the turn.
TEST_F(JobsTest, FightHealsBelowFortyPercentOnThreeDrawsInFour) {
  const struct {
    const char* what;
    int percent;
    int32_t draw;
    bool medicine;
    bool heals;
  } cases[] = {
      {"39 % on 1", 39, 1, true, true},
      {"39 % on 3", 39, 3, true, true},
      {"39 % on 0", 39, 0, true, false},
      {"40 % on 1", 40, 1, true, false},
      {"39 % without medicine", 39, 1, false, false},
  };
  for (const auto& k : cases) {
    TWorldBuilder w{TestSetup(1, 1, 12, 12)};
    const TMiscItemDef& kit = AddMiscItem(*w.World().DB, "kit", mtMedicine, {iuHealing});
    TCitizen& c = *Deref(w.PlaceCitizen(w.Map(0, 0), P(2, 2)));
    c.fAlive = true;
    c.Name = "Medic";
    if (k.medicine) {
      ASSERT_TRUE(c.Inventory->AddItem(itMiscItem, &kit, 2));
    }
    SetPercent(c, bpArm, k.percent);
    TAIJob fight = JobOf(aoFight);
    fight.DestPeople = w.PlaceCitizen(w.Map(0, 0), P(6, 2));
    c.Orders.AddJob(fight);
    SeedForDraws({{4, k.draw}});
    w.Log.Clear();
    static_cast<void>(c.DoJob());
    EXPECT_FALSE(LogHas(w, "used a healing item")) << k.what << ": only the player is told";
    if (k.medicine) {
      EXPECT_EQ(c.Inventory->List[0].Quantity, k.heals ? 1 : 2) << k.what << ": a kit used or not";
    }
    EXPECT_EQ(c.Position.X, k.heals ? 2 : 3) << k.what << ": healing takes the turn, else the NPC closes in";
  }
}

// A player fought by an NPC that heals is told of it.
TEST(FightHealingLineTest, ThePlayerHearsOfIt) {
  TWorldBuilder w{TestSetup(1, 1, 12, 12)};
  const TMiscItemDef& kit = AddMiscItem(*w.World().DB, "kit", mtMedicine, {iuHealing});
  TCitizen& c = *Deref(w.PlaceCitizen(w.Map(0, 0), P(2, 2)));
  c.fAlive = true;
  c.Name = "Medic";
  ASSERT_TRUE(c.Inventory->AddItem(itMiscItem, &kit, 1));
  SetPercent(c, bpArm, 20);
  const pCreature player = w.PlaceCitizen(w.Map(0, 0), P(6, 2));
  Deref(player)->IsPlayer = true;
  TAIJob fight = JobOf(aoFight);
  fight.DestPeople = player;
  c.Orders.AddJob(fight);
  SeedForDraws({{4, 1}});
  w.Log.Clear();
  static_cast<void>(c.DoJob());
  ASSERT_EQ(w.Log.Lines().size(), 1u);
  EXPECT_EQ(w.Log.Lines()[0].Text(), "Medic used a healing item");
  EXPECT_EQ(w.Log.Lines()[0].spans[0].colour, clSuccess);
}

// A fight over several turns:// A fight over several turns: a wounded gunman with an empty magazine heals, then reloads, then kills, and
// the turn after the kill ends the job with the reward.
TEST_F(JobsTest, FightOverSeveralTurns) {
  TDatabase& db = *b.World().DB;
  TItemEffect& patch = AddEffect(db, "patch", 1);
  patch.AlterNeeds = true;
  // The kit must lift the leg from 30 % to at least 40 % in one use; otherwise the wound would
  // still be below the healing limit on turn 2.
  patch.NeedsModifier[nkHealth] = 1000;
  TMiscItemDef& kit = AddMiscItem(db, "kit", mtMedicine, {iuHealing});
  kit.EffectList[0] = "patch";
  TWeapon& pistol = AddWeapon(db, "pistol", 100, amGun, 6);
  pistol.Damage = 10000;
  TCitizen& c = Place(P(2, 2));
  c.fAlive = true;
  c.Money = 0;
  c.Modifiers.Total.AccuracyChange = 100;
  ASSERT_TRUE(c.Inventory->AddItem(itWeapon, &pistol, 1));
  c.Equipped = 0;
  // An empty magazine makes the gunman spend a turn on reloading before he can fire.
  c.Inventory->List[0].Magazine = 0;
  ASSERT_TRUE(c.Inventory->AddItem(itMiscItem, &kit, 1));
  SetPercent(c, bpLeg, 30);
  TCitizen& enemy = Place(P(5, 2));
  const pCreature enemyCell = last;
  for (TBodyPartInfo& part : enemy.MyBody->fInfoParts) part.Vital = true;  // any hit kills
  TAIJob fight = JobOf(aoFight);
  fight.DestPeople = enemyCell;
  c.Orders.AddJob(fight);

  SeedForDraws({{4, 1}});
  EXPECT_EQ(c.DoJob(), (TAIResult{aoFight, reInProgress}));
  EXPECT_FALSE(c.Inventory->HasItemType(mtMedicine)) << "turn 1: the kit is used";
  EXPECT_GE(c.MyBody->GetLowestPercent(), 40);
  EXPECT_EQ(c.Inventory->List[0].Magazine, 0) << "turn 1: healing took the turn";

  // The draw would allow healing again, but the wound is no longer below 40 % and the kit is gone,
  // so the turn passes on to the reload.
  SeedForDraws({{4, 1}});
  EXPECT_EQ(c.DoJob(), (TAIResult{aoFight, reInProgress}));
  EXPECT_EQ(c.Inventory->List[0].Magazine, 6) << "turn 2: the empty magazine is filled";
  EXPECT_TRUE(IsCreatureAlive(enemyCell)) << "turn 2: reloading took the turn";

  EXPECT_EQ(c.DoJob(), (TAIResult{aoFight, reInProgress}));
  EXPECT_FALSE(IsCreatureAlive(enemyCell)) << "turn 3: the shot kills";
  EXPECT_EQ(c.Inventory->List[0].Magazine, 5);
  // The kill clears the target but leaves the job in progress. The next turn finds no target, pays
  // the reward and reports success, so the money is still 0 here.
  EXPECT_EQ(c.Orders.Jobs[0].DestPeople, nullptr) << "the dead target is dropped at once";
  EXPECT_EQ(c.Money, 0) << "no reward yet";

  TRandomTrace trace;
  EXPECT_EQ(c.DoJob(), (TAIResult{aoFight, reSuccess}));
  ASSERT_EQ(trace.Bounds(), std::vector<int32_t>{50});
  EXPECT_EQ(c.Money, 50 + trace.Draws()[0].result) << "turn 4: the reward";
}

// Without a weapon in hand the NPC fights with bare hands: it walks up, then strikes.
TEST_F(JobsTest, UnarmedFightClosesInThenStrikes) {
  TCitizen& c = Place(P(2, 2));
  c.fAlive = true;
  ASSERT_EQ(c.Equipped, -1);
  ASSERT_EQ(c.GetWeapon(), b.World().DB->Weapons.front().get());
  ASSERT_EQ(c.GetWeapon()->Range, 1);
  TCitizen& enemy = Place(P(5, 2));
  TAIJob fight = JobOf(aoFight);
  fight.DestPeople = last;
  c.Orders.AddJob(fight);
  for (int turn = 1; turn <= 2; ++turn) {
    SeedForDraws({{4, 0}});
    static_cast<void>(c.DoJob());
    EXPECT_EQ(c.Position.X, 2 + turn) << "turn " << turn << ": a step closer";
    // fAttacker stays null until the enemy is attacked, so it separates the approach from the
    // strike.
    EXPECT_EQ(enemy.fAttacker, nullptr) << "turn " << turn;
  }
  SeedForDraws({{4, 0}});
  static_cast<void>(c.DoJob());
  EXPECT_EQ(c.Position.X, 4) << "adjacent: no more steps";
  EXPECT_EQ(Deref(enemy.fAttacker), &c) << "turn 3: struck";
}

}  // namespace
