// Active effects: adding and renewing, the turn count-down, cancelling, and the total with its chance draws.
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "base/Random.h"
#include "content/Database.h"
#include "support/WorldBuilder.h"
#include "world/creatures/Modifiers.h"

namespace {

// A seed from which the next `count` draws of Random(101) each satisfy `wanted(index, draw)`.
uint32_t SeedFor(const std::function<bool(int, int)>& wanted, int count) {
  // Seeds are tried upward from 1 and each trial stops at its first unwanted draw. Nothing bounds
  // the search, so a condition that no sequence of draws can meet never returns.
  for (uint32_t seed = 1;; ++seed) {
    RandSeed = seed;
    bool ok = true;
    for (int i = 0; i < count && ok; ++i) {
      const int draw = Random(101);
      ok = wanted(i, draw);
    }
    // The trial draws have already moved RandSeed on, so the caller must assign the returned seed
    // to RandSeed right before the code that is to see those draws.
    if (ok) return seed;
  }
}

// `value` has to lie in 0..100, the range of Random(101); for 101 the search would not end.
uint32_t SeedForDraw(int value) {
  return SeedFor([value](int, int draw) { return draw == value; }, 1);
}

std::vector<std::string> Ids(const TQuickStringList& list) {
  std::vector<std::string> ids;
  for (const auto& s : list) ids.push_back(s.str());
  return ids;
}

class ModifiersTest : public ::testing::Test {
 protected:
  // Declared first because `map` and `owner` are built from it, and members initialise in
  // declaration order.
  TWorldBuilder b;
  pMap map = b.Map(0, 0);
  pCreature owner = b.PlaceCitizen(map, {2, 2});

  TCitizen& Owner() { return *Deref(owner); }
  TModifiers& M() { return Owner().Modifiers; }
  // The tile the owner stands on, so smoke or an effect set here reaches the owner's total.
  TNode& Tile() { return *map->NodeAt(2, 2); }

  // Puts an effect into the database without making it active. The default probability of 100
  // holds on any draw for active and body effects, which need a draw at or below it, but smoke and
  // tile effects need a draw below it and fail on 100; tests that want those certain pass 101. A
  // duration of -1 never runs out. The returned reference outlives later calls, since the list
  // holds pointers and the effect itself stays put when the list grows.
  TItemEffect& Effect(const std::string& id, uint16_t probability = 100, int32_t duration = -1) {
    auto e = std::make_unique<TItemEffect>();
    e->Name = id;
    e->ID = id;
    e->Probability = probability;
    e->Duration = duration;
    for (auto& cancel : e->CancelEffects) cancel = "none";
    b.World().DB->Effects.push_back(std::move(e));
    return *b.World().DB->Effects.back();
  }

  // The owner's arm at a third of its maximum: it carries "BodWndArm".
  void WoundArm() {
    // `arm` is a local copy: the wound exists only once fSetPartInfo has written it back.
    TBodyPartInfo arm = Owner().MyBody->fGetPartInfo(bpArm);
    arm.Health = static_cast<int16_t>(arm.MaxHealth / 3);
    Owner().MyBody->fSetPartInfo(bpArm, arm);
  }

  // Returns void because ASSERT_TRUE needs that. A failure here ends only this helper, and the
  // calling test runs on with the effect missing.
  void Add(const std::string& id) { ASSERT_TRUE(M().AddEffect(id)) << id; }
};

TEST_F(ModifiersTest, AddingAgainRenewsTheOneEntry) {
  // Takes index 0, so the EffectNum of 1 expected below cannot be a mere default of zero.
  Effect("other");
  Effect("focus", 100, 3);
  Add("focus");
  ASSERT_EQ(M().List.size(), 1u);
  EXPECT_EQ(M().List[0].EffectNum, 1) << "index in the database's effect list";
  EXPECT_EQ(M().List[0].TimeLeft, 3);
  M().DoTurn();
  EXPECT_EQ(M().List[0].TimeLeft, 2);
  // Renewing sets the time back to the full duration: 2 becomes 3, not 2 + 3, and no second entry
  // appears.
  Add("focus");
  ASSERT_EQ(M().List.size(), 1u);
  EXPECT_EQ(M().List[0].TimeLeft, 3);
}

TEST_F(ModifiersTest, AnUnknownEffectIsRefused) {
  Effect("focus");
  EXPECT_FALSE(M().AddEffect("Focus")) << "IDs compare case-sensitively";
  EXPECT_FALSE(M().AddEffect("nothing"));
  EXPECT_TRUE(M().List.empty());
  // Built without a database, it has nowhere to look an ID up, so adding is refused instead of
  // failing on the missing pointer.
  TModifiers noDatabase;
  EXPECT_FALSE(noDatabase.AddEffect("focus"));
}

// The count drops before the total is made, and an entry leaves only when its turn starts at 0.
// Duration 3 therefore goes 3 to 2, 2 to 1 and 1 to 0, acting each time, and the fourth turn
// removes it before any chance is drawn.
TEST_F(ModifiersTest, DurationThreeActsThreeTurnsThenLeaves) {
  Effect("focus", 100, 3).AccuracyChange = 5;
  Add("focus");
  for (int turn = 1; turn <= 3; ++turn) {
    // A fresh trace in each pass keeps the bounds to this one turn: a single Random(101) for the
    // single entry.
    TRandomTrace trace;
    M().DoTurn();
    ASSERT_EQ(M().List.size(), 1u) << "turn " << turn;
    EXPECT_EQ(M().List[0].TimeLeft, 3 - turn) << "turn " << turn;
    EXPECT_EQ(M().Total.AccuracyChange, 5) << "turn " << turn;
    EXPECT_EQ(trace.Bounds(), std::vector<int32_t>{101}) << "turn " << turn;
  }
  TRandomTrace trace;
  M().DoTurn();
  EXPECT_TRUE(M().List.empty());
  EXPECT_EQ(M().Total.AccuracyChange, 0);
  EXPECT_TRUE(trace.Draws().empty());
}

TEST_F(ModifiersTest, PermanentAndZeroDurations) {
  Effect("curse", 100, -1).ViewModifier = -2;
  Effect("blink", 100, 0).ViewModifier = 7;
  Add("curse");
  Add("blink");
  M().DoTurn();
  ASSERT_EQ(M().List.size(), 1u) << "duration 0 leaves before it ever acts";
  // A total of 5 would mean that "blink" had still been summed: -2 + 7.
  EXPECT_EQ(M().Total.ViewModifier, -2);
  // Six turns in all, and TimeLeft is still -1: a negative duration is not counted down.
  for (int turn = 0; turn < 5; ++turn) M().DoTurn();
  ASSERT_EQ(M().List.size(), 1u);
  EXPECT_EQ(M().List[0].EffectID.str(), "curse");
  EXPECT_EQ(M().List[0].TimeLeft, -1);
}

TEST_F(ModifiersTest, TotalStopsAtEachFieldsLimits) {
  // Content can hold any value; two strong effects must not wrap their sum around.
  for (const char* id : {"rage", "fury"}) {
    TItemEffect& e = Effect(id);
    e.AlterStats = e.AlterSkills = e.AlterNeeds = true;
    e.StatsModifier.fill(30000);
    e.SkillModifier.fill(-30000);
    e.NeedsModifier.fill(20000);
    e.FatigueModifier = std::numeric_limits<int32_t>::max();
    e.AlertModifier = std::numeric_limits<int32_t>::min();
    e.ViewModifier = 2'000'000'000;
    e.AccuracyChange = -2'000'000'000;
    e.Damage = 60000;
    Add(id);
  }
  M().CalculateTotal();
  // A reference to the live total, so the checks after the second CalculateTotal read the new
  // values through it.
  const TEffectTotal& t = M().Total;
  // Each sum is cut to the range of its field: 30000 + 30000 = 60000 stops at 32767, the mirrored
  // skill sum at -32768, and 60000 + 60000 damage at 65535. The 32-bit fields stop the same way,
  // as 4,000,000,000 does for the view.
  EXPECT_EQ(t.StatsModifier[stStrength], 32767);
  EXPECT_EQ(t.SkillModifier[skRifle], -32768);
  EXPECT_EQ(t.NeedsModifier[nkHunger], 32767);
  EXPECT_EQ(t.FatigueModifier, std::numeric_limits<int32_t>::max());
  EXPECT_EQ(t.AlertModifier, std::numeric_limits<int32_t>::min());
  EXPECT_EQ(t.ViewModifier, std::numeric_limits<int32_t>::max());
  EXPECT_EQ(t.AccuracyChange, std::numeric_limits<int32_t>::min());
  EXPECT_EQ(t.Damage, 65535);

  // Without them the next total starts from nothing again.
  ASSERT_TRUE(M().DeleteEffect(std::string_view("rage")));
  ASSERT_TRUE(M().DeleteEffect(std::string_view("fury")));
  M().CalculateTotal();
  EXPECT_FALSE(t.AlterStats || t.AlterSkills || t.AlterNeeds);
  EXPECT_EQ(t.StatsModifier[stStrength], 0);
  EXPECT_EQ(t.Damage, 0);
}

// Walking last to first, removing an entry never makes its neighbour skip a count or count twice.
TEST_F(ModifiersTest, ExpiringEntriesLeaveTheOthersCountedOnce) {
  // Each expiring entry stands right before a lasting one. Walking forward, removing index 0 would
  // move "slow" into its place and the next step would pass it by, leaving its TimeLeft at 3
  // instead of 2.
  Effect("gone", 100, 0);
  Effect("slow", 100, 3);
  Effect("also gone", 100, 0);
  Effect("fast", 100, 2);
  for (const char* id : {"gone", "slow", "also gone", "fast"}) Add(id);
  TRandomTrace trace;
  M().DoTurn();
  ASSERT_EQ(M().List.size(), 2u);
  EXPECT_EQ(M().List[0].EffectID.str(), "slow");
  EXPECT_EQ(M().List[0].TimeLeft, 2);
  EXPECT_EQ(M().List[1].EffectID.str(), "fast");
  EXPECT_EQ(M().List[1].TimeLeft, 1);
  EXPECT_EQ(trace.Bounds(), (std::vector<int32_t>{101, 101})) << "one chance draw per entry left";
}

// Each recomputation starts from nothing: a lasting effect counts once however often the total is made, and
// nothing of it stays once it is gone.
TEST_F(ModifiersTest, EveryRecomputationStartsFromZero) {
  TItemEffect& e = Effect("steady");
  e.AlterStats = e.AlterSkills = e.AlterNeeds = e.Addictive = e.Infection = true;
  e.StatsModifier.fill(2);
  e.SkillModifier.fill(3);
  e.NeedsModifier.fill(4);
  e.AlertModifier = 5;
  e.AddictStrength = 6;
  e.FatigueModifier = 7;
  e.AccuracyChange = 8;
  e.ViewModifier = 9;
  e.Damage = 10;
  Add("steady");
  // If sums carried over, the three calls would give 6 for the stats instead of 2.
  for (int turn = 0; turn < 3; ++turn) M().CalculateTotal();
  const TEffectTotal& t = M().Total;
  EXPECT_EQ(t.StatsModifier[stCharisma], 2);
  EXPECT_EQ(t.SkillModifier[skRifle], 3);
  EXPECT_EQ(t.NeedsModifier[nkFun], 4);
  EXPECT_EQ(t.AlertModifier, 5);
  EXPECT_EQ(t.AddictStrength, 0) << "cleared, never summed";
  EXPECT_FALSE(t.Addictive) << "cleared, never summed";
  EXPECT_EQ(t.FatigueModifier, 7);
  EXPECT_EQ(t.AccuracyChange, 8);
  EXPECT_EQ(t.ViewModifier, 9);
  EXPECT_EQ(t.Damage, 10);
  ASSERT_TRUE(M().DeleteEffect(std::string_view("steady")));
  M().CalculateTotal();
  EXPECT_FALSE(t.AlterStats || t.AlterSkills || t.AlterNeeds || t.Addictive || t.Infection);
  // One sum is enough here: the values of "steady" are all positive, so leftovers could not cancel
  // each other out.
  EXPECT_EQ(t.AlertModifier + t.AddictStrength + t.FatigueModifier + t.AccuracyChange + t.ViewModifier, 0);
}

// Cancelling happens while the turn is counted, ahead of the total. On the first turn the bandage
// goes from 1 to 0, still counts and removes the bleeding, so no damage is summed. On the second
// it starts at 0 and leaves, and its cancel list is not applied.
TEST_F(ModifiersTest, ACancelListRemovesItsTargetsEveryTurnItIsCounted) {
  Effect("bleeding", 100, -1).Damage = 2;
  TItemEffect& bandage = Effect("bandage", 100, 1);
  bandage.CancelEffects[3] = "bleeding";  // after "none" entries: every slot counts
  bandage.CancelEffects[5] = "poison";    // not active: nothing to remove
  Add("bleeding");
  Add("bandage");
  M().DoTurn();  // the bandage's last counted turn
  ASSERT_EQ(M().List.size(), 1u);
  EXPECT_EQ(M().List[0].EffectID.str(), "bandage");
  EXPECT_EQ(M().Total.Damage, 0) << "cancelled before the total";
  // Being cancelled gives no lasting immunity: the effect can be added again at once, and only
  // another counted turn of the bandage would remove it.
  Add("bleeding");
  M().DoTurn();  // the bandage leaves without cancelling
  ASSERT_EQ(M().List.size(), 1u);
  EXPECT_EQ(M().List[0].EffectID.str(), "bleeding");
  EXPECT_EQ(M().Total.Damage, 2);
}

TEST_F(ModifiersTest, DeleteByIndexAndById) {
  Effect("a");
  Effect("b");
  Effect("c");
  Add("a");
  Add("b");
  Add("c");
  // An index outside the list or an unknown ID returns false and leaves the list alone; IDs are
  // compared case-sensitively here too.
  EXPECT_FALSE(M().DeleteEffect(-1));
  EXPECT_FALSE(M().DeleteEffect(3)) << "one past the end";
  EXPECT_FALSE(M().DeleteEffect("d"));
  EXPECT_FALSE(M().DeleteEffect("B"));
  EXPECT_EQ(M().List.size(), 3u);
  // Removing "b" shifts "c" from index 2 to 1, so an index kept from before a deletion may name
  // another entry afterwards.
  EXPECT_TRUE(M().DeleteEffect(1));
  ASSERT_EQ(M().List.size(), 2u);
  EXPECT_EQ(M().List[1].EffectID.str(), "c") << "later entries move forward";
  EXPECT_TRUE(M().DeleteEffect("a"));
  ASSERT_EQ(M().List.size(), 1u);
  EXPECT_EQ(M().List[0].EffectID.str(), "c");
}

struct TSmokeCase {
  int16_t level;
  const char* effect;  // nullptr: none
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter, so it has to stay
// in the namespace of the struct.
void PrintTo(const TSmokeCase& c, std::ostream* os) { *os << "smoke " << c.level; }

class SmokeTest : public ModifiersTest, public ::testing::WithParamInterface<TSmokeCase> {};

TEST_P(SmokeTest, ThicknessPicksOneSmokeEffect) {
  const char* ids[] = {"smoke.20", "smoke.40", "smoke.60", "smoke.80", "smoke.100"};
  int view = 1;
  // The effects get the view values 1 to 5 in order, so the total tells which one was picked.
  for (const char* id : ids) Effect(id, 101).ViewModifier = view++;  // 101: any draw is below
  Tile().SmokeLevel = GetParam().level;
  TRandomTrace trace;
  M().CalculateTotal();
  if (!GetParam().effect) {
    // With no smoke effect to test there is no draw either, so clean air leaves the random
    // sequence untouched.
    EXPECT_TRUE(trace.Draws().empty());
    EXPECT_EQ(M().Total.ViewModifier, 0);
    return;
  }
  // Exactly one draw also rules out two effects adding up to the expected value, such as 1 + 2
  // passing for the 3 of "smoke.60".
  EXPECT_EQ(trace.Bounds(), std::vector<int32_t>{101});
  EXPECT_EQ(M().Total.ViewModifier, FindEffect(*b.World().DB, GetParam().effect)->ViewModifier)
      << "expected " << GetParam().effect;
}

// The pairs sit on either side of the steps, and the number in an ID is not the upper end of its
// range: 20 still gives nothing, 21 and 40 give "smoke.20", and 120 gives only "smoke.60".
INSTANTIATE_TEST_SUITE_P(Levels, SmokeTest,
                         ::testing::Values(TSmokeCase{0, nullptr}, TSmokeCase{20, nullptr},
                                           TSmokeCase{21, "smoke.20"}, TSmokeCase{40, "smoke.20"},
                                           TSmokeCase{41, "smoke.40"}, TSmokeCase{81, "smoke.60"},
                                           TSmokeCase{120, "smoke.60"}, TSmokeCase{121, "smoke.80"},
                                           TSmokeCase{160, "smoke.80"}, TSmokeCase{161, "smoke.100"},
                                           TSmokeCase{1000, "smoke.100"}));

TEST_F(ModifiersTest, MissingOrNamelessSourcesDrawNothing) {
  Tile().SmokeLevel = 200;  // "smoke.100" is not in the database
  Tile().EffectID = "gas";
  // The ID still matches, so the lookup succeeds; it is the name "none" that makes the effect
  // count as no effect.
  Effect("gas").Name = "none";
  WoundArm();  // "BodWndArm" is not in the database
  TRandomTrace trace;
  M().CalculateTotal();
  EXPECT_TRUE(trace.Draws().empty());
  // Now the smoke effect is found as well, but being nameless it is skipped before its draw, just
  // as the missing one was.
  Effect("smoke.100").Name = "none";
  M().CalculateTotal();
  EXPECT_TRUE(trace.Draws().empty());
}

// The values index the `ids` array in the chance test, so the two must keep the same order.
enum TSource { srSmoke, srTile, srBody, srActive };

// Each source alone, with Probability 50 unless given.
struct TDrawCase {
  const char* name;
  TSource source;
  uint16_t probability;
  int draw;
  bool holds;
};

void PrintTo(const TDrawCase& c, std::ostream* os) { *os << c.name; }

class ChanceTest : public ModifiersTest, public ::testing::WithParamInterface<TDrawCase> {};

// The comparison differs by source: smoke and tile hold when draw < Probability, body and active
// when draw <= Probability. With 50, a draw of 50 fails for the first two and holds for the
// others. At the ends, smoke with 100 can still fail, and an active effect with 0 can still hold
// on a draw of 0.
TEST_P(ChanceTest, SmokeAndTileNeedBelowBodyAndActiveAtOrBelow) {
  const TDrawCase& c = GetParam();
  const char* ids[] = {"smoke.20", "gas", "BodWndArm", "drug"};
  Effect(ids[c.source], c.probability).AlertModifier = 1;
  switch (c.source) {
    case srSmoke: Tile().SmokeLevel = 30; break;
    case srTile: Tile().EffectID = "gas"; break;
    case srBody: WoundArm(); break;
    case srActive: Add("drug"); break;
  }
  // Seeded last, after the setup, so that the chosen draw is the one CalculateTotal makes.
  RandSeed = SeedForDraw(c.draw);
  TRandomTrace trace;
  M().CalculateTotal();
  ASSERT_EQ(trace.Draws().size(), 1u);
  EXPECT_EQ(trace.Draws()[0].result, c.draw);
  EXPECT_EQ(M().Total.AlertModifier, c.holds ? 1 : 0) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Draws, ChanceTest,
                         ::testing::Values(TDrawCase{"smoke 49 of 50", srSmoke, 50, 49, true},
                                           TDrawCase{"smoke 50 of 50", srSmoke, 50, 50, false},
                                           TDrawCase{"smoke 100 of 100", srSmoke, 100, 100, false},
                                           TDrawCase{"tile 49 of 50", srTile, 50, 49, true},
                                           TDrawCase{"tile 50 of 50", srTile, 50, 50, false},
                                           TDrawCase{"tile 0 of 0", srTile, 0, 0, false},
                                           TDrawCase{"body 50 of 50", srBody, 50, 50, true},
                                           TDrawCase{"body 51 of 50", srBody, 50, 51, false},
                                           TDrawCase{"active 50 of 50", srActive, 50, 50, true},
                                           TDrawCase{"active 51 of 50", srActive, 50, 51, false},
                                           TDrawCase{"active 100 of 100", srActive, 100, 100, true},
                                           TDrawCase{"active 0 of 0", srActive, 0, 0, true}));

class DrawOrderTest : public ModifiersTest, public ::testing::WithParamInterface<int> {};

// All four sources at once; only the draw at position k holds, so the total names the source drawn k-th.
TEST_P(DrawOrderTest, SmokeThenTileThenBodyThenActive) {
  const int k = GetParam();
  // Powers of two, so every combination of effects gives a different total; for k = 2 only the
  // wound holds and the total is 4.
  Effect("smoke.20", 50).ViewModifier = 1;
  Effect("gas", 50).ViewModifier = 2;
  Effect("BodWndArm", 50).ViewModifier = 4;
  Effect("drug", 50).ViewModifier = 8;
  Tile().SmokeLevel = 30;
  Tile().EffectID = "gas";
  WoundArm();
  Add("drug");
  // A draw of exactly 50 is avoided, because it would hold for body and active but not for smoke
  // and tile. Below 50 holds and above 50 fails under both comparisons.
  RandSeed = SeedFor([k](int i, int draw) { return i == k ? draw < 50 : draw > 50; }, 4);
  TRandomTrace trace;
  M().CalculateTotal();
  // All four chances are drawn although three fail: one source's result does not stop the next
  // from being tried.
  EXPECT_EQ(trace.Bounds(), (std::vector<int32_t>{101, 101, 101, 101}));
  EXPECT_EQ(M().Total.ViewModifier, 1 << k) << "only draw " << k << " held";
}

INSTANTIATE_TEST_SUITE_P(Positions, DrawOrderTest, ::testing::Values(0, 1, 2, 3));

TEST_F(ModifiersTest, SumsOfWhatTakesHold) {
  TItemEffect& a = Effect("a");
  a.AccuracyChange = -10;
  a.Damage = 3;
  a.DamageType = dtFire;
  a.AlterNeeds = true;
  a.NeedsModifier[nkSleep] = -2;
  a.NeedsModifier[nkFun] = 1;
  a.StatsModifier[stStrength] = 4;  // AlterStats is off: not summed
  a.Addictive = true;
  a.AddictStrength = 9;
  TItemEffect& c = Effect("c");
  c.AccuracyChange = -5;
  c.Damage = 4;
  c.DamageType = dtChemical;
  c.AlterStats = true;
  c.StatsModifier[stStrength] = 2;
  c.Infection = true;
  Add("a");
  Add("c");
  M().CalculateTotal();
  const TEffectTotal& t = M().Total;
  EXPECT_EQ(t.AccuracyChange, -15);
  EXPECT_EQ(t.Damage, 7);
  EXPECT_EQ(t.DamageType, dtChemical) << "the last summed decides";
  EXPECT_TRUE(t.AlterNeeds);
  // Sleep is the first need and fun the last. Only "a" has AlterNeeds set, so these are its values
  // alone.
  EXPECT_EQ(t.NeedsModifier, (TNeeds{-2, 0, 0, 0, 0, 1}));
  EXPECT_TRUE(t.AlterStats);
  EXPECT_EQ(t.StatsModifier, (TStats{2, 0, 0, 0, 0}));
  EXPECT_FALSE(t.AlterSkills);
  EXPECT_TRUE(t.Infection);
  EXPECT_FALSE(t.TileEffect);
  EXPECT_FALSE(t.Addictive) << "never summed";
  EXPECT_EQ(t.AddictStrength, 0);

  // Only the first takes hold: its values alone, and its damage type.
  c.Probability = 0;
  // Draws follow the list order, "a" first. The second must be above 0, because "c" with
  // probability 0 would still hold on a draw of 0. The changed probability counts without adding
  // "c" again, as each total reads the effect from the database.
  RandSeed = SeedFor([](int i, int draw) { return i == 0 || draw > 0; }, 2);
  M().CalculateTotal();
  EXPECT_EQ(t.AccuracyChange, -10);
  EXPECT_EQ(t.DamageType, dtFire);
  EXPECT_EQ(t.StatsModifier, (TStats{0, 0, 0, 0, 0}));

  // Nothing takes hold: the damage type stays as it was.
  ASSERT_TRUE(M().DeleteEffect("a"));
  // With "a" gone, the first draw belongs to "c".
  RandSeed = SeedFor([](int, int draw) { return draw > 0; }, 1);
  M().CalculateTotal();
  EXPECT_EQ(t.Damage, 0);
  EXPECT_EQ(t.DamageType, dtFire);

  // Empties the list and resets the total in one go, with no CalculateTotal needed; unlike a new
  // total, it also resets the damage type.
  M().ClearAll();
  EXPECT_TRUE(M().List.empty());
  EXPECT_EQ(t.DamageType, dtPiercing);
  EXPECT_EQ(t.AccuracyChange, 0);
  EXPECT_FALSE(t.Infection);
}

TEST_F(ModifiersTest, AllEffectsShowTheBodyFirst) {
  // Only "drug" enters the database. "BodWndArm" is listed all the same, so the list names a
  // wound's effect even when there is no entry for it.
  Effect("drug");
  WoundArm();
  Add("drug");
  EXPECT_EQ(Ids(M().GetAllFX()), (std::vector<std::string>{"BodWndArm", "drug"}));
}

TEST_F(ModifiersTest, AnOwnerThatIsGoneLeavesOnlyTheActiveList) {
  Effect("smoke.20", 101).ViewModifier = 1;
  Effect("BodWndArm").ViewModifier = 4;
  Effect("drug").ViewModifier = 8;
  Tile().SmokeLevel = 30;
  WoundArm();
  // Separate from the citizen's own Modifiers, so it can still be used after the owner is freed.
  TModifiers detached(b.World().DB.get());
  detached.MySelf = owner;
  ASSERT_TRUE(detached.AddEffect("drug"));
  owner->Free();  // a stale reference reads as gone
  TRandomTrace trace;
  detached.CalculateTotal();
  // Smoke at 101 would hold on any draw, so a single draw and a total of 8 show that tile and body
  // are not consulted without an owner.
  EXPECT_EQ(trace.Bounds(), std::vector<int32_t>{101});
  EXPECT_EQ(detached.Total.ViewModifier, 8);
  EXPECT_EQ(Ids(detached.GetAllFX()), std::vector<std::string>{"drug"});
}

}  // namespace
