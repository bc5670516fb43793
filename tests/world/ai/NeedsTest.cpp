// Needs and state choice: the per-turn needs, the state an NPC picks, and the guarded turn of a living NPC.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "base/Random.h"
#include "support/ItemRecords.h"
#include "support/RandomSeeds.h"
#include "support/WorldBuilder.h"
#include "world/ai/AISupport.h"

namespace {

// Runs single citizens through three layers of an NPC turn: UpdateNeeds applies one turn of
// upkeep, ChooseState turns needs, job and attacker into a state, and Live runs the whole turn
// with its guards. NeedsOf builds the needs in the order sleep, hunger, money, health, drug, fun,
// and the fixture places the citizen that gets them. The draws are checked as well as the results:
// SeedForDraws forces the leading ones, given as bound and result, and TRandomTrace records what
// was drawn. Seeding therefore comes after placing, with no draw between it and the call under
// test.
TNeeds NeedsOf(int sleep, int hunger, int money, int health = 0, int drug = 0, int fun = 0) {
  return TNeeds{static_cast<int16_t>(sleep), static_cast<int16_t>(hunger), static_cast<int16_t>(money),
                static_cast<int16_t>(health), static_cast<int16_t>(drug),  static_cast<int16_t>(fun)};
}

class NeedsTest : public ::testing::Test {
 protected:
  // Keeps the handle in cell too, because a call such as MakeDead takes the handle and not the
  // reference. Each call puts a new citizen on the same tile and overwrites cell, while references
  // from earlier calls stay in use.
  TCitizen& Place(TJobType job = jtUnemployed) { return *Deref(cell = b.PlaceCitizen(b.Map(0, 0), {5, 5}, job)); }

  TWorldBuilder b;
  pCreature cell;
};

TEST_F(NeedsTest, UpkeepByJob) {
  // One turn adds 1 to hunger and takes 1 from the alert level. A fighting citizen gets no
  // hungrier, a need already at 1000 stays there without a sleep draw, and a zombie is left as it
  // was.
  const struct {
    const char* what;
    TJobType job;
    bool fighting;
    int hunger, sleep;
    int16_t alert;
    int wantHunger;
    bool sleepDraw;
    int16_t wantAlert;
  } cases[] = {
      {"civilian", jtUnemployed, false, 10, 10, 3, 11, true, 2},
      {"fighting", jtUnemployed, true, 10, 10, 3, 10, true, 2},
      {"full needs", jtUnemployed, false, 1000, 1000, 0, 1000, false, 0},
      {"zombie", jtZombie, false, 10, 10, 3, 10, false, 3},
  };
  for (const auto& c : cases) {
    TCitizen& n = Place(c.job);
    n.Needs[nkHunger] = static_cast<int16_t>(c.hunger);
    n.Needs[nkSleep] = static_cast<int16_t>(c.sleep);
    n.AlertLevel = c.alert;
    if (c.fighting) {
      // The flight job in the order list is what marks this citizen as fighting; its current state
      // is not touched.
      TAIJob fight = TOrderManager::NewEmptyJob();
      fight.Order = aoFlee;
      n.Orders.AddJob(fight);
    }
    TRandomTrace trace;
    n.UpdateNeeds();
    EXPECT_EQ(n.Needs[nkHunger], c.wantHunger) << c.what;
    ASSERT_EQ(trace.Draws().size(), c.sleepDraw ? 1u : 0u) << c.what;
    // The draw is read back instead of forced: a result of 1 takes sleep from 10 to 11, any other
    // leaves it at 10.
    const int tired = c.sleepDraw && trace.Draws()[0].result == 1 ? 1 : 0;
    EXPECT_EQ(n.Needs[nkSleep], c.sleep + tired) << c.what;
    EXPECT_EQ(n.AlertLevel, c.wantAlert) << c.what << ": a zombie keeps its wanted level";
  }
}

TEST_F(NeedsTest, DerivedNeedsAndLimits) {
  TCitizen& n = Place();
  n.Statistics[stEndurance] = 15;  // maximum health 80
  n.Skills[skStealth] = 1200;
  n.AlertLevel = 6000;
  n.Money = 300;
  n.fAddict = true;
  n.Needs[nkDrug] = 5;
  // The need is 1000 less the share of health left: 60 of 80 gives 1000 - 750 = 250. Health 1
  // leaves 987.5 and health 3 leaves 962.5. Rounding halves up would give 963 for the second and
  // rounding them down 987 for the first, so the two rows together pin the rule.
  const struct {
    int16_t health;
    int16_t want;
  } healths[] = {{80, 0}, {60, 250}, {1, 988}, {3, 962}, {0, 1000}};  // 12.5 and 37.5 round to even
  for (const auto& h : healths) {
    n.fHealth = h.health;
    n.UpdateNeeds();
    EXPECT_EQ(n.Needs[nkHealth], h.want) << "health " << h.health;
  }
  EXPECT_EQ(n.Skills[skStealth], 1000);
  EXPECT_EQ(n.Score.MaxAlert, 5000) << "the limit applies before the record";
  EXPECT_EQ(n.Needs[nkMoney], 700);
  // The loop ran five turns, and an addict's need grows by 1 in each: 5 + 5 = 10.
  EXPECT_EQ(n.Needs[nkDrug], 10);

  // The money need is 1000 less the money held, so 300 gave 700. With 2000 the difference is
  // -1000, and the need has to stop at 0.
  n.Money = 2000;
  n.UpdateNeeds();
  EXPECT_EQ(n.Needs[nkMoney], 0);
  n.Job = jtBoss;
  n.UpdateNeeds();
  EXPECT_EQ(n.Needs[nkMoney], 1000) << "a boss always wants money";

  n.IsPlayer = true;
  // The player earns a point for a turn that starts above 100. The first turn starts at 101,
  // scores and lowers the level to 100, so the second adds nothing.
  n.AlertLevel = 101;
  const uint32_t score = n.Score.Score;
  n.UpdateNeeds();
  EXPECT_EQ(n.Score.Score, score + 1);
  n.UpdateNeeds();
  EXPECT_EQ(n.Score.Score, score + 1) << "at 100 no more points";
}

TEST_F(NeedsTest, ChooseStateWithoutAttacker) {
  using D = std::vector<std::pair<int32_t, int32_t>>;
  // A need of 650 is enough by itself. The need behind the saved state keeps that state at a lower
  // level: 300 holds it, 240 does not. Hunger above 550 goes before a larger need, so 551 beats
  // sleep at 900 while 550 loses to it.
  const struct {
    const char* what;
    TNeeds needs;
    TAIState saved;
    TJobType job;
    D forced;
    TAIState want;
    // In the rows that draw, the draw of 3 comes first, and 0 sends an NPC with a job to work. A
    // guard and a boss work on 1 or 2 as well. Cop, grocer, arms dealer, trader and courier then
    // make a second draw of their own, even when the first has settled the matter: the cop with 0
    // of 3 still draws from 2.
    std::vector<int32_t> bounds;
  } cases[] = {
      {"equal maxima: the first", NeedsOf(700, 0, 700), asIdling, jtUnemployed, {}, asSleepy, {}},
      {"hunger above 550 wins", NeedsOf(900, 551, 0), asIdling, jtUnemployed, {}, asHungry, {}},
      {"hunger at 550 does not", NeedsOf(900, 550, 0), asIdling, jtUnemployed, {}, asSleepy, {}},
      {"money need", NeedsOf(0, 0, 700), asIdling, jtUnemployed, {}, asWorking, {}},
      {"health need", NeedsOf(0, 0, 0, 650), asIdling, jtUnemployed, {}, asWounded, {}},
      {"addiction", NeedsOf(0, 0, 0, 0, 651), asIdling, jtUnemployed, {}, asAddicted, {}},
      {"served need keeps its state", NeedsOf(0, 300, 0), asHungry, jtUnemployed, {}, asHungry, {}},
      {"served sleep keeps its state", NeedsOf(300, 0, 0), asSleepy, jtUnemployed, {}, asSleepy, {}},
      {"served money keeps its state", NeedsOf(0, 0, 300), asWorking, jtUnemployed, {}, asWorking, {}},
      {"served health keeps its state", NeedsOf(0, 0, 0, 300), asWounded, jtUnemployed, {}, asWounded, {}},
      {"served addiction keeps its state", NeedsOf(0, 0, 0, 0, 300), asAddicted, jtUnemployed, {}, asAddicted, {}},
      {"unserved health below 650", NeedsOf(0, 0, 0, 300), asAddicted, jtUnemployed, {{3, 2}}, asIdling, {3}},
      {"served need below 250", NeedsOf(0, 240, 0), asHungry, jtUnemployed, {{3, 1}}, asIdling, {3}},
      {"unserved need below 650", NeedsOf(0, 300, 0), asSleepy, jtUnemployed, {{3, 2}}, asIdling, {3}},
      {"all needs 0", NeedsOf(0, 0, 0), asIdling, jtOfficeWorker, {{3, 1}}, asIdling, {3}},
      {"idle goes to work on 0", NeedsOf(0, 0, 0), asIdling, jtOfficeWorker, {{3, 0}}, asWorking, {3}},
      {"the sixth need idles", NeedsOf(0, 0, 0, 0, 0, 900), asIdling, jtUnemployed, {{3, 1}}, asIdling, {3}},
      {"guard", NeedsOf(0, 0, 0), asIdling, jtGuard, {{3, 1}}, asWorking, {3}},
      {"boss", NeedsOf(0, 0, 0), asIdling, jtBoss, {{3, 2}}, asWorking, {3}},
      {"cop works on 0", NeedsOf(0, 0, 0), asIdling, jtCop, {{3, 1}, {2, 0}}, asWorking, {3, 2}},
      {"cop idles on 1", NeedsOf(0, 0, 0), asIdling, jtCop, {{3, 1}, {2, 1}}, asIdling, {3, 2}},
      {"cop's draw after 0", NeedsOf(0, 0, 0), asIdling, jtCop, {{3, 0}, {2, 1}}, asWorking, {3, 2}},
      {"grocer idles on 0", NeedsOf(0, 0, 0), asIdling, jtGrocer, {{3, 1}, {4, 0}}, asIdling, {3, 4}},
      {"arms dealer works on 1", NeedsOf(0, 0, 0), asIdling, jtArmsDealer, {{3, 1}, {4, 1}}, asWorking, {3, 4}},
      {"trader works on 3", NeedsOf(0, 0, 0), asIdling, jtTrader, {{3, 1}, {4, 3}}, asWorking, {3, 4}},
      {"courier idles on 0", NeedsOf(0, 0, 0), asIdling, jtCourier, {{3, 2}, {3, 0}}, asIdling, {3, 3}},
      {"courier works on 1", NeedsOf(0, 0, 0), asIdling, jtCourier, {{3, 1}, {3, 1}}, asWorking, {3, 3}},
      {"courier works on 2", NeedsOf(0, 0, 0), asIdling, jtCourier, {{3, 2}, {3, 2}}, asWorking, {3, 3}},
  };
  for (const auto& c : cases) {
    TCitizen& n = Place(c.job);
    // ChooseState is called without UpdateNeeds, so it sees the table's exact values; a turn of
    // upkeep would turn hunger of 550 into 551 and change that row's answer.
    n.Needs = c.needs;
    n.SavedState = c.saved;
    SeedForDraws(c.forced);
    TRandomTrace trace;
    EXPECT_EQ(n.ChooseState(), c.want) << c.what;
    EXPECT_EQ(trace.Bounds(), c.bounds) << c.what;
  }
}

TEST_F(NeedsTest, AttackedFightsOrFlees) {
  // The arm limit is strict: 26 % fights and 25 % flees. A sound arm does not help without a
  // weapon, and a zombie fights whatever its arm and weapon.
  const struct {
    const char* what;
    bool armed;
    int percent;
    TJobType job;
    TAIState want;
  } cases[] = {
      {"armed at 26 %", true, 26, jtUnemployed, asFighting},
      {"armed at 25 %", true, 25, jtUnemployed, asFleeing},
      {"unarmed", false, 100, jtUnemployed, asFleeing},
      {"zombie", false, 5, jtZombie, asFighting},
  };
  for (const auto& c : cases) {
    TCitizen& n = Place(c.job);
    n.Equipped = c.armed ? 0 : -1;
    SetPercent(n, bpArm, c.percent);
    n.fAttacker = b.PlaceCitizen(b.Map(0, 0), {6, 6});
    TRandomTrace trace;
    EXPECT_EQ(n.ChooseState(), c.want) << c.what;
    EXPECT_TRUE(trace.Draws().empty()) << c.what << ": only the player hears a word";
  }
}

TEST_F(NeedsTest, AttackedByThePlayerSpeaks) {
  b.World().DB->dCombat = {"Die!", "You again?"};
  b.World().DB->dFlee = {"Help!"};
  const pCreature player = b.PlaceCitizen(b.Map(0, 0), {6, 6});
  Deref(player)->IsPlayer = true;
  // A combat word is spoken on entering the fight, not while it goes on, so the second row is
  // silent. A cry for help is heard when a fighter turns to flight; an idle NPC that flees says
  // nothing.
  const struct {
    TAIState last;
    bool armed;
    bool speaks;
    std::string words;
  } cases[] = {
      {asIdling, true, true, "Die!|You again?"},
      {asFighting, true, false, ""},
      {asFighting, false, true, "Help!"},
      {asIdling, false, false, ""},
  };
  for (const auto& c : cases) {
    TCitizen& n = Place();
    n.Name = "Ann";
    n.LastState = c.last;
    n.Equipped = c.armed ? 0 : -1;
    n.fAttacker = player;
    // The log belongs to the fixture and is shared by the rows, so lines of the previous row would
    // spoil the count.
    b.Log.Clear();
    TRandomTrace trace;
    static_cast<void>(n.ChooseState());
    ASSERT_EQ(b.Log.Lines().size(), c.speaks ? 1u : 0u) << "after " << static_cast<int>(c.last);
    if (!c.speaks) continue;
    const TLogLine& line = b.Log.Lines()[0];
    ASSERT_EQ(trace.Draws().size(), 1u);
    // With a single word there is no bar and find gives npos. The first substr then takes the
    // whole text, and npos + 1 wraps to 0, so the second does too: "Help!" is expected for either
    // result.
    const std::string drawn = c.words.substr(0, c.words.find('|'));
    const std::string word = trace.Draws()[0].result == 0 ? drawn : c.words.substr(c.words.find('|') + 1);
    EXPECT_EQ(line.Text(), "Ann said \"" + word + "\"");
    EXPECT_EQ(line.spans.back().colour, clSuccess);
  }
}

// Hunger of 650 or more, after the turn's upkeep, interrupts any pursuit but a fight or a flight: the
// hungry list replaces the state's own.
TEST_F(NeedsTest, HungerInterruptsAnyPursuitButAFight) {
  const TMiscItemDef& bread = AddMiscItem(*b.World().DB, "bread", mtFood, {iuReduceHunger});
  const struct {
    const char* what;
    TAIState state;
    TAIOrder order;
    int hunger;  // before the upkeep, which adds 1 unless the NPC fights
    TAIState goal;
  } cases[] = {
      {"sleeping at 649", asSleepy, aoIdling, 648, asSleepy},
      {"sleeping at 650", asSleepy, aoIdling, 649, asHungry},
      {"working at 650", asWorking, aoIdling, 649, asHungry},
      {"wounded at 900", asWounded, aoIdling, 899, asHungry},
      {"fighting at 900", asFighting, aoFight, 900, asFighting},
      {"fleeing at 900", asFleeing, aoFlee, 900, asFleeing},
  };
  for (const auto& k : cases) {
    TCitizen& n = Place();
    n.fAlive = true;
    n.Needs = NeedsOf(0, k.hunger, 0);
    // The money removes the money need, and the bread lets the hungry list be built at once.
    // Without food the build could fail and the goal would no longer show which list was picked.
    n.Money = 5000;
    ASSERT_TRUE(n.Inventory->AddItem(itMiscItem, &bread, 1));
    n.CurrentState = n.LastState = k.state;
    n.Orders.MainGoal = k.state;
    TAIJob own = JobOf(k.order, 30);
    own.DestPeople = b.PlaceCitizen(b.Map(0, 0), {9, 9});  // for the fight and the flight: far enough
    n.Orders.AddJob(own);
    n.Live();
    EXPECT_EQ(n.Orders.MainGoal, k.goal) << k.what;
  }
}

TEST_F(NeedsTest, StarvationOnlyAtAFullHungerNeed) {
  TCitizen& n = Place();
  // A home keeps the idle list from ending in the turn's guard when it draws the home option, as
  // it does for the homeless citizen in LiveGuards.
  n.HomeZone = b.AddZone(b.Map(0, 0), {0, 0}, {3, 3}, ztHousing);
  n.Needs = NeedsOf(0, 999, 0);
  n.Money = 0;
  // The part is copied out, changed and written back; changing the copy alone would leave the body
  // as it was.
  TBodyPartInfo body = n.MyBody->fGetPartInfo(bpBody);
  // Starving takes 2 a turn, so 4 lasts exactly two turns: 4 to 2, then 2 to 0 and death.
  body.Health = 4;
  n.MyBody->fSetPartInfo(bpBody, body);
  n.Live();
  EXPECT_EQ(n.Needs[nkHunger], 1000) << "the upkeep brings it to the full need";
  EXPECT_EQ(n.MyBody->fGetPartInfo(bpBody).Health, 2);
  EXPECT_TRUE(n.fAlive);
  n.Live();
  EXPECT_FALSE(n.fAlive);
  EXPECT_EQ(b.World().StarveCount, 1);
  EXPECT_TRUE(LogHas(b, "starved to death ["));

  TCitizen& m = Place();
  m.HomeZone = n.HomeZone;
  m.Needs = NeedsOf(0, 998, 0);
  TBodyPartInfo mb = m.MyBody->fGetPartInfo(bpBody);
  // One starving turn away from death, so a limit that is off by one shows at once. Upkeep takes
  // hunger from 998 to 999 here.
  mb.Health = 2;
  m.MyBody->fSetPartInfo(bpBody, mb);
  m.Live();
  EXPECT_EQ(m.MyBody->fGetPartInfo(bpBody).Health, 2) << "999 is not starving";

  // An effect may push hunger past the full need: only exactly 1000 starves.
  TCitizen& over = Place();
  over.HomeZone = n.HomeZone;
  over.Needs = NeedsOf(0, 1001, 0);
  TBodyPartInfo ob = over.MyBody->fGetPartInfo(bpBody);
  ob.Health = 2;
  over.MyBody->fSetPartInfo(bpBody, ob);
  over.Live();
  EXPECT_EQ(over.Needs[nkHunger], 1001);
  EXPECT_EQ(over.MyBody->fGetPartInfo(bpBody).Health, 2) << "1001 is not starving";
}

TEST_F(NeedsTest, LiveGuards) {
  // No list for the addicted state: the idle list instead.
  TCitizen& addict = Place();
  // A drug need of 800 picks the addicted state. BuildOrders has no list for it and returns false,
  // so Live logs the failure and builds the idle list, which also resets the main goal.
  addict.Needs = NeedsOf(0, 0, 0, 0, 800);
  addict.Money = 5000;  // no money need
  addict.CurrentState = asIdling;
  addict.Live();
  EXPECT_TRUE(LogHas(b, "Impossible to build order: is addicted"));
  EXPECT_EQ(addict.Orders.MainGoal, asIdling);
  EXPECT_FALSE(addict.Orders.Jobs.empty());

  // Attacked by someone already dead: flight has no list, and the idle list without a home that draws the
  // home option ends in the turn's guard.
  b.Log.Clear();
  TCitizen& homeless = Place();
  homeless.Needs = NeedsOf(0, 0, 0);
  homeless.fAttacker = b.PlaceCitizen(b.Map(0, 0), {1, 1});
  TWorldBuilder::MakeDead(homeless.fAttacker);
  // The order follows the turn: upkeep draws from 2, and 0 leaves sleep alone. Choosing flight
  // draws nothing, since the attacker is not the player. The idle list then draws from 3, and 1
  // takes the home option.
  SeedForDraws({{2, 0}, {3, 1}});  // sleep upkeep, home draw
  homeless.CurrentState = asIdling;
  homeless.Live();
  EXPECT_TRUE(LogHas(b, "Impossible to build order: is fleeing"));
  EXPECT_TRUE(LogHas(b, "Exception: walking - Main Order: is idling"));
  EXPECT_TRUE(homeless.Orders.Jobs.empty());
  EXPECT_EQ(homeless.Orders.AIResult.Result, reFailure);
  EXPECT_EQ(homeless.CurrentState, asNone);
  EXPECT_EQ(homeless.fAttacker, nullptr) << "cleared after the guard too";

  // Dead, dead in body only, or without a world: marked dead, nothing runs and the attacker stays.
  const pCreature attacker = b.PlaceCitizen(b.Map(0, 0), {2, 2});
  for (const char* what : {"flagged dead", "dead body", "no world"}) {
    TCitizen& n = Place();
    n.fAlive = std::string(what) != "flagged dead";
    if (std::string(what) == "dead body") {
      // MakeDead is followed by setting the flag back, so only the body is dead and Live has to
      // notice it without the flag.
      TWorldBuilder::MakeDead(cell);
      n.fAlive = true;
    }
    if (std::string(what) == "no world") n.World = nullptr;
    // These values would show a turn that ran: hunger would be 1 after upkeep, and the attacker
    // would be cleared as it was after the guard above. Only the state and the alive flag may
    // change.
    n.CurrentState = asWorking;
    n.fAttacker = attacker;
    n.Needs = NeedsOf(0, 0, 0);
    TRandomTrace trace;
    n.Live();
    EXPECT_FALSE(n.fAlive) << what;
    EXPECT_EQ(n.CurrentState, asNone) << what;
    EXPECT_EQ(n.fAttacker, attacker) << what;
    EXPECT_EQ(n.Needs[nkHunger], 0) << what << ": no upkeep";
    EXPECT_TRUE(trace.Draws().empty()) << what;
  }
}

}  // namespace
