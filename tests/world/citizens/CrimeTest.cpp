// Crime: pickpocketing with its draws, the alarms of locks, and the calls that send an officer or a thug.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/Random.h"
#include "base/Rounding.h"
#include "support/WorldBuilder.h"
#include "world/factions/Factions.h"

namespace {

// Tests theft, lock alarms and calls for responders on a world of three sectors in a row. The
// fixture puts a pickpocket and a mark on adjoining tiles with fixed statistics, and the theft
// tests set the remaining values, seed the global generator and call Interact. A TRandomTrace
// records the bounds and results drawn, from which the tests work out the outcome again and
// compare it with money, skill, alert level and attacker. The call and alarm tests place officers
// and gang members, then look at who was chosen and which jobs it holds. State carries over from
// one table row to the next, so values a try changes have to be reset before the next one.
TPos P(int x, int y) { return TPos{static_cast<int16_t>(x), static_cast<int16_t>(y), 0}; }

class CrimeTest : public ::testing::Test {
 protected:
  // The mark stands one tile east of the thief on the same map, so a theft is within reach unless
  // a test moves one of them.
  CrimeTest() : b(TestSetup(3, 1, 10, 10)) {
    w().Factions = std::make_unique<TFactionManager>(&w());
    thief = Place(b.Map(0, 0), P(2, 2), jtPickpocket, "Thief");
    mark = Place(b.Map(0, 0), P(3, 2), jtUnemployed, "Mark");
  }

  TWorld& w() { return b.World(); }
  TCitizen& Th() { return *thief->Get(); }
  TCitizen& M() { return *mark->Get(); }

  // Overwrites what the placed citizen came with, so the outcome depends on known numbers:
  // statistics of 10, no skills, no money, alive and idling. Statistics of 10 add nothing to the
  // attack, whose formula subtracts 10 from the agility.
  pCreature Place(pMap map, TPos pos, TJobType job, const std::string& name) {
    const pCreature cell = b.PlaceCitizen(map, pos, job, name);
    TCitizen& c = *cell->Get();
    c.Statistics.fill(10);
    c.Skills.fill(0);
    c.Money = 0;
    c.fAlive = true;
    c.CurrentState = asIdling;
    map->NPCList.push_back(cell);
    return cell;
  }

  // The manager takes ownership, so the raw pointer is taken before the move empties f. The
  // returned reference holds only while the manager keeps the faction.
  TLocalFaction& Faction(const std::string& id, bool legal) {
    auto f = std::make_unique<TLocalFaction>(TFactionManager::NewBlankFaction());
    f->ID = id;
    f->Legal = legal;
    TLocalFaction* raw = f.get();
    EXPECT_TRUE(w().Factions->AddFaction(std::move(f)));
    return *raw;
  }

  TWorldBuilder b;
  pCreature thief;
  pCreature mark;
};

TEST_F(CrimeTest, OnlyAPickpocketNextToALivingMarkTries) {
  // Each row breaks one condition of a theft and leaves the others met. The row on the other map
  // uses the thief's own coordinates, so comparing positions without maps would let it through.
  struct TCase {
    const char* what;
    TJobType job;
    TPos markPos;
    bool otherMap, dead;
  };
  const TCase cases[] = {
      {"not a pickpocket", jtThief, P(3, 2), false, false},
      {"two tiles away", jtPickpocket, P(4, 2), false, false},
      {"same tile on another map", jtPickpocket, P(2, 2), true, false},
      {"dead", jtPickpocket, P(3, 2), false, true},
  };
  for (const TCase& k : cases) {
    Th().Job = k.job;
    M().Position = k.markPos;
    M().CurrentMap = k.otherMap ? b.Map(1, 0) : b.Map(0, 0);
    // Nothing revives the mark afterwards, so the dead row has to stay last.
    if (k.dead) TWorldBuilder::MakeDead(mark);
    M().Money = 500;
    // Started after the setup, the trace covers Interact alone. An empty trace shows that the
    // refusal comes before any draw, so a refused try leaves the random sequence where it was.
    TRandomTrace trace;
    EXPECT_FALSE(Th().Interact(mark)) << k.what;
    EXPECT_TRUE(trace.Draws().empty()) << k.what;
    EXPECT_EQ(M().Money, 500) << k.what;
    EXPECT_EQ(Th().Money, 0) << k.what;
  }
  EXPECT_FALSE(Th().Interact(nullptr));
}

// The attack and defence values from the draws as the rules give them, against what the theft did.
TEST_F(CrimeTest, TheftDrawsDecideAndCapTheAmount) {
  struct TCase {
    int agility, stealth, perception;
    bool markIsPlayer;
    int32_t money;
  };
  const TCase cases[] = {
      {10, 100, 10, false, 2000},  // S = 10: a = Random(5) + 5; the take is always capped at 250
      {14, 100, 4, false, 100},    // S = 30; a take of 20 .. 49
      {12, 150, 6, true, 1000},    // against the player: D = Random(2 D1) + Round(D1 / 2)
  };
  // Counted so that the test fails if the seeds never reach one of the two branches below, whose
  // checks would otherwise pass without having run.
  int successes = 0, failures = 0;
  for (const TCase& k : cases) {
    for (uint32_t seed = 0; seed < 40; ++seed) {
      Th().Statistics[stAgility] = static_cast<int16_t>(k.agility);
      Th().Skills[skStealth] = static_cast<int16_t>(k.stealth);
      // Thief and mark serve all 120 tries, and a try changes money, stolen fund, alert level,
      // skill and attacker. Without the reset the exact comparisons below would see sums over
      // several tries.
      Th().Money = 0;
      Th().Score.StolenFund = 0;
      Th().AlertLevel = 0;
      M().Statistics[stPerception] = static_cast<int16_t>(k.perception);
      M().IsPlayer = k.markIsPlayer;
      M().Money = k.money;
      M().fAttacker = nullptr;
      RandSeed = seed;
      TRandomTrace trace;
      ASSERT_TRUE(Th().Interact(mark));
      const auto& d = trace.Draws();
      size_t i = 0;
      // Hands out the recorded draws in order and checks the bound of each, so a draw added,
      // dropped or moved in the theft shows up at its index and seed.
      const auto next = [&](int32_t bound) {
        EXPECT_LT(i, d.size());
        EXPECT_EQ(d[i].n, bound) << "draw " << i << " seed " << seed;
        return d[i++].result;
      };
      // With agility 14 and stealth 100, s = 4 * 5 + 10 = 30, and the attack is Random(15) + 15,
      // so 15 to 29.
      const int s = (k.agility - 10) * 5 + k.stealth / 10;
      const int a = next(s / 2) + static_cast<int>(RoundFraction(s, 2));
      const int p = k.perception * 5;
      // With perception 4, p is 20: the draw has the bound 13 (40 / 3) and 7 (20 / 3) is added, so
      // d1 runs from 7 to 19.
      const int d1 = next(static_cast<int>(RoundFraction(2 * p, 3))) + static_cast<int>(RoundFraction(p, 3));
      int def = 0;
      // A player defends better than an NPC with the same d1. For d1 = 12 the player gets
      // Random(24) + 6, so 6 to 29, and an NPC gets Random(8) + 4, so 4 to 11.
      if (k.markIsPlayer) {
        def = next(2 * d1);
        def += static_cast<int>(RoundFraction(d1, 2));
      } else {
        def = next(static_cast<int>(RoundFraction(2 * d1, 3)));
        def += static_cast<int>(RoundFraction(d1, 3));
      }
      int stealth = k.stealth;
      // The comparison is strict, so a tie goes to the mark. The amount is drawn only on success,
      // which makes a failed try one draw shorter.
      if (a > def) {
        ++successes;
        const int share = next(30) + 20;
        // The share is 20 to 49 percent, and the division drops the fraction. Of 2000 even the
        // smallest share is 400 and is cut to 250; of 1000 the cap takes effect above 25 percent;
        // of 100 the amount equals the share.
        const int amount = std::min(share * k.money / 100, 250);
        if (k.money == 2000) {
          EXPECT_EQ(amount, 250);
        }
        if (k.money == 100) {
          EXPECT_TRUE(amount >= 20 && amount <= 49);
        }
        EXPECT_EQ(Th().Money, amount) << "seed " << seed;
        EXPECT_EQ(Th().Score.StolenFund, static_cast<uint32_t>(amount));
        EXPECT_EQ(M().Money, k.money - amount);
        // A success trains stealth by 4 and a failure by 1. The local copy has to follow, as it is
        // the bound of the detection draw.
        stealth += 4;
      } else {
        ++failures;
        EXPECT_EQ(Th().Money, 0) << "seed " << seed;
        EXPECT_EQ(M().Money, k.money);
        stealth += 1;
      }
      EXPECT_EQ(Th().Skills[skStealth], stealth);
      // Detection draws against the stealth as it stands after the training.
      if (next(stealth) < 80) {
        // The alert level was set to 0 before the try, so it must now equal the rise itself, 25 to
        // 49.
        const int rise = next(25) + 25;
        EXPECT_EQ(Th().AlertLevel, rise) << "seed " << seed;
        EXPECT_EQ(M().fAttacker, thief);
      } else {
        EXPECT_EQ(Th().AlertLevel, 0);
        EXPECT_EQ(M().fAttacker, nullptr);
      }
      // Every recorded draw must have been used up; a left-over one would mean that the theft drew
      // something the rules here don't account for.
      EXPECT_EQ(i, d.size()) << "seed " << seed;
    }
  }
  EXPECT_GT(successes, 0);
  EXPECT_GT(failures, 0);
}

TEST_F(CrimeTest, DetectionByStealth) {
  M().Statistics[stPerception] = 0;  // D = 0: every try succeeds, training the stealth by 4
  M().Money = 0;
  struct TCase {
    int stealth;  // before the try
    int minDetected, maxDetected;  // of 100 tries
  };
  // After the training the draws are Random(80) and Random(160). The first is below 80 for any
  // seed, so all 100 tries are detected; the second is below 80 about half the time, and 30 to 70
  // leaves room for chance.
  for (const TCase& k : {TCase{76, 100, 100}, TCase{156, 30, 70}}) {
    int detected = 0;
    for (uint32_t seed = 0; seed < 100; ++seed) {
      Th().Skills[skStealth] = static_cast<int16_t>(k.stealth);
      Th().AlertLevel = 0;
      RandSeed = seed;
      ASSERT_TRUE(Th().Interact(mark));
      if (Th().AlertLevel > 0) ++detected;
      EXPECT_TRUE(Th().AlertLevel == 0 || (Th().AlertLevel >= 25 && Th().AlertLevel <= 49));
    }
    EXPECT_GE(detected, k.minDetected) << "stealth " << k.stealth + 4 << " at the draw";
    EXPECT_LE(detected, k.maxDetected) << "stealth " << k.stealth + 4 << " at the draw";
  }

  // The edge: a detection draw of 79 detects, one of 80 does not.
  bool saw79 = false, saw80 = false;
  // Each of the two results turns up about once in 160 seeds, so 5000 seeds are ample, and the
  // loop ends as soon as both were seen.
  for (uint32_t seed = 0; seed < 5000 && !(saw79 && saw80); ++seed) {
    // Set again for each seed, since the try before has trained it to 160 and the bound would
    // otherwise grow past the 160 asserted below.
    Th().Skills[skStealth] = 156;
    Th().AlertLevel = 0;
    RandSeed = seed;
    TRandomTrace trace;
    ASSERT_TRUE(Th().Interact(mark));
    ASSERT_GE(trace.Draws().size(), 5u);
    const TRandomDraw detection = trace.Draws()[4];  // attack, two defence draws, the amount, detection
    ASSERT_EQ(detection.n, 160);
    if (detection.result == 79 || detection.result == 80) {
      (detection.result == 79 ? saw79 : saw80) = true;
      EXPECT_EQ(Th().AlertLevel > 0, detection.result == 79) << "draw " << detection.result;
    }
  }
  EXPECT_TRUE(saw79 && saw80);
}

TEST_F(CrimeTest, TheftMessages) {
  struct TCase {
    bool thiefIsPlayer;
    int perception;  // 0: defence 0, success; 100: defence above 160, failure
    int stealth;     // 0: detected
    std::vector<std::string> lines;
  };
  const TCase cases[] = {
      {true, 0, 0, {"You stole some money.", "You have been detected!"}},
      {true, 100, 0, {"You were not able to steal his money.", "You have been detected!"}},
      {false, 100, 0, {"Someone failed at stealing your money!", "Thief tried to steal your money!"}},
      {false, 0, 0, {"Thief tried to steal your money!"}},
  };
  for (const TCase& k : cases) {
    // Exactly one of the two is the player in each row, so the log shows the messages of one side.
    // A player who is robbed learns of it through the detection line alone, as the last row shows.
    Th().IsPlayer = k.thiefIsPlayer;
    M().IsPlayer = !k.thiefIsPlayer;
    M().Statistics[stPerception] = static_cast<int16_t>(k.perception);
    Th().Statistics[stAgility] = 12;  // S = 10: an attack of 5 .. 9
    Th().Skills[skStealth] = static_cast<int16_t>(k.stealth);
    M().Money = 100;
    b.Log.Clear();
    // The seed doesn't decide the outcome. Perception 0 gives a defence of 0 against an attack of
    // at least 5, and stealth 0 becomes 4 or 1, so the detection draw is below 80 in every row.
    RandSeed = 1;
    ASSERT_TRUE(Th().Interact(mark));
    EXPECT_EQ(b.Log.Texts(), k.lines);
  }
}

TEST_F(CrimeTest, CallACopPicksAnIdleOrWorkingOfficerNearby) {
  const pCreature target = thief;
  const pCreature far = Place(b.Map(2, 0), P(1, 1), jtCop, "Far");
  TRandomTrace trace;
  EXPECT_EQ(w().CallACop(target), nullptr) << "two sectors away";
  EXPECT_TRUE(trace.Draws().empty());

  // These four stand in the target's own sector, so distance can't be why they are passed over;
  // state, death or job must be.
  const pCreature fighting = Place(b.Map(0, 0), P(5, 5), jtCop, "Fighting");
  fighting->Get()->CurrentState = asFighting;
  const pCreature fleeing = Place(b.Map(0, 0), P(6, 5), jtCop, "Fleeing");
  fleeing->Get()->CurrentState = asFleeing;
  const pCreature deadCop = Place(b.Map(0, 0), P(7, 5), jtCop, "Dead");
  deadCop->Get()->fAlive = false;
  const pCreature guard = Place(b.Map(0, 0), P(8, 5), jtGuard, "Guard");
  EXPECT_EQ(w().CallACop(target), nullptr) << "fighting, fleeing, dead or not an officer";

  // Placed before the idling officer, so it is the first candidate, the one a draw of 0 picks. It
  // stands one sector away, which is still near enough.
  const pCreature working = Place(b.Map(1, 0), P(1, 1), jtCop, "Working");
  working->Get()->CurrentState = asWorking;
  const pCreature idling = Place(b.Map(0, 0), P(9, 9), jtCop, "Idling");
  // Three old jobs each, so that the two jobs counted below prove that the call replaces the list
  // instead of adding to it.
  for (const pCreature& cop : {working, idling})
    for (int k = 0; k < 3; ++k) cop->Get()->Orders.AddJob(TOrderManager::NewEmptyJob());
  // The zone covers the target's tile (2, 2), which is why both jobs of the call must name it.
  const pZone zone = b.AddZone(b.Map(0, 0), P(0, 0), P(4, 4), ztPark);

  trace.Clear();
  RandSeed = 4;
  const pCreature called = w().CallACop(target);
  // One draw with the bound 2: only the working and the idling officer were candidates, and the
  // five others were left out before the draw.
  ASSERT_EQ(trace.Bounds(), (std::vector<int32_t>{2}));
  EXPECT_EQ(called, trace.Draws()[0].result == 0 ? working : idling) << "People order";
  TCitizen& r = *called->Get();
  EXPECT_EQ(r.CurrentState, asWorking);
  ASSERT_EQ(r.Orders.Jobs.size(), 2u);
  const TAIJob& walk = r.Orders.Jobs[0];
  EXPECT_EQ(walk.Order, aoWalking);
  EXPECT_EQ(walk.DestPeople, target);
  EXPECT_EQ(walk.DestMap, b.Map(0, 0));
  EXPECT_EQ(walk.DestZone, zone);
  EXPECT_EQ(walk.DestPos.X, 2);
  EXPECT_EQ(walk.DestPos.Y, 2);
  EXPECT_EQ(walk.Duration, -1);
  EXPECT_TRUE(walk.AllowScan);
  const TAIJob& patrol = r.Orders.Jobs[1];
  EXPECT_EQ(patrol.Order, aoPatrol);
  EXPECT_EQ(patrol.DestZone, zone);
  EXPECT_EQ(patrol.DestPos.X, 2);
  EXPECT_EQ(patrol.DestMap, nullptr);
  EXPECT_EQ(patrol.DestPeople, nullptr);
  EXPECT_EQ(patrol.Duration, 50);
  EXPECT_TRUE(patrol.AllowScan);
  EXPECT_EQ(r.Orders.AIResult, (TAIResult{aoWalking, reInProgress}));

  // A target on an upper floor: only officers of that sector.
  const PBuildingAncestor house = b.AddBuilding(b.Map(1, 0), 1, 6, 6);
  // The house stands in sector (1, 0), where the working officer is. The idling one in (0, 0)
  // would be near enough for a target out of doors but is no candidate here, so the bound falls to
  // 1.
  Th().CurrentMap = house->Get()->LevelMaps[0].get();
  working->Get()->CurrentState = asIdling;
  idling->Get()->CurrentState = asIdling;
  trace.Clear();
  EXPECT_EQ(w().CallACop(target), working);
  EXPECT_EQ(trace.Bounds(), (std::vector<int32_t>{1}));
  EXPECT_EQ(working->Get()->CurrentState, asWorking);
  EXPECT_EQ(w().CallACop(nullptr), nullptr);
}

// The two jobs of a call survive the responder's next turn, whatever it was doing before.
TEST_F(CrimeTest, CalledResponderKeepsItsCallOnItsNextTurn) {
  TLocalFaction& gang = Faction("gang1", false);
  gang.AttackJob = jtThug;
  struct TCase {
    const char* what;
    TJobType job;
    TAIState before;
  };
  const TCase cases[] = {
      {"an idling officer", jtCop, asIdling},
      {"a working officer", jtCop, asWorking},
      {"an idling thug", jtThug, asIdling},
  };
  for (const TCase& k : cases) {
    const pCreature responder = Place(b.Map(0, 0), P(7, 7), k.job, k.what);
    TCitizen& r = *responder->Get();
    r.CurrentState = k.before;
    r.LastState = k.before;
    r.Needs.fill(0);
    TAIJob own = TOrderManager::NewEmptyJob();
    own.Order = aoIdling;
    own.Duration = 40;
    r.Orders.AddJob(own);
    // An officer is called directly, but a thug must first belong to the gang. The member list is
    // replaced by this responder alone, and its job matches the gang's AttackJob, which makes it
    // the one candidate.
    const pCreature called = k.job == jtCop ? w().CallACop(thief) : [&] {
      r.FactionID = "gang1";
      r.FactionPtr = &gang;
      w().Factions->GetData("gang1")->Members = {responder};
      return w().CallAThug(thief, &gang);
    }();
    ASSERT_EQ(called, responder) << k.what;
    // One turn of the responder itself. It starts five tiles from the thief on both axes, so the
    // walk can't be over yet and the patrol must still be waiting behind it.
    r.Live();
    ASSERT_EQ(r.Orders.Jobs.size(), 2u) << k.what;
    EXPECT_EQ(r.Orders.GetCurrentJobID(), 0) << k.what << ": still walking to the call";
    EXPECT_EQ(r.Orders.Jobs[0].Order, aoWalking) << k.what;
    EXPECT_EQ(r.Orders.Jobs[0].DestPeople, thief) << k.what;
    EXPECT_EQ(r.Orders.Jobs[1].Order, aoPatrol) << k.what;
    EXPECT_EQ(r.CurrentState, asWorking) << k.what;
    r.fAlive = false;  // out of the next case's candidates
  }
}

TEST_F(CrimeTest, AlarmOfAnOwnerlessLock) {
  const pActivator box = b.PlaceContainer(b.Map(0, 0), P(5, 5));
  TActivator& c = *box->Get();
  // Without an owner the alarm has to find one: it gives the box to the faction with the ID
  // "civilian", and that faction's Legal flag then decides who comes.
  c.FactionPtr = nullptr;
  TLocalFaction& civilian = Faction("civilian", false);
  civilian.AttackJob = jtThug;
  const pCreature thug = Place(b.Map(0, 0), P(8, 8), jtThug, "Thug");
  const pCreature grocer = Place(b.Map(0, 0), P(8, 7), jtGrocer, "Grocer");
  const pCreature cop = Place(b.Map(0, 0), P(8, 6), jtCop, "Cop");
  TLocalData& data = *w().Factions->GetData("civilian");
  // The grocer comes first in the list, so sending simply the first member would fail; the job has
  // to match AttackJob.
  data.Members = {grocer, thug};
  Th().IsPlayer = true;
  b.Log.Clear();

  EXPECT_TRUE(Th().OnTriggerAlarm(box));
  EXPECT_EQ(c.FactionPtr, &civilian);
  EXPECT_EQ(c.FactionID.str(), "civilian");
  EXPECT_EQ(thug->Get()->Orders.Jobs.size(), 2u) << "an unlawful owner sends its attackers";
  EXPECT_TRUE(cop->Get()->Orders.Jobs.empty());
  EXPECT_TRUE(grocer->Get()->Orders.Jobs.empty());
  EXPECT_EQ(b.Log.Texts().back(), "You have triggered an alarm !");
  EXPECT_EQ(b.Log.Lines().back().spans[0].colour, clFailure);

  // The faction stays; a lawful one calls the police.
  thug->Get()->Orders.ClearJobList();
  thug->Get()->CurrentState = asIdling;
  civilian.Legal = true;
  EXPECT_TRUE(Th().OnTriggerAlarm(box));
  EXPECT_EQ(c.FactionPtr, &civilian);
  EXPECT_EQ(cop->Get()->Orders.Jobs.size(), 2u);
  EXPECT_TRUE(thug->Get()->Orders.Jobs.empty());

  // Only doors and containers raise an alarm.
  cop->Get()->Orders.ClearJobList();
  cop->Get()->CurrentState = asIdling;
  // The call still returns true for a chair, so the return value doesn't tell whether an alarm
  // went off. The owner that stays null and the officer without jobs do.
  const pActivator chair = b.PlaceObject(b.Map(0, 0), P(6, 6), std::make_unique<TClutter>("Chair", 1));
  chair->Get()->FactionPtr = nullptr;
  EXPECT_TRUE(Th().OnTriggerAlarm(chair));
  EXPECT_EQ(chair->Get()->FactionPtr, nullptr);
  EXPECT_TRUE(cop->Get()->Orders.Jobs.empty());

  EXPECT_EQ(w().CallAThug(thief, nullptr), nullptr);
  TLocalFaction stray = TFactionManager::NewBlankFaction();
  EXPECT_EQ(w().CallAThug(thief, &stray), nullptr) << "not a faction of the manager";
  // This destroys the factions the manager owns, so civilian and data must not be used after it.
  // The stray faction is a local and outlives the manager.
  w().Factions.reset();
  EXPECT_EQ(w().CallAThug(thief, &stray), nullptr) << "no faction manager";
}

}  // namespace
