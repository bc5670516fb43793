// Bodies: part shares, refresh, damage through resistance, death, wound and armour effects, the state text.
#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/Files.h"
#include "content/Items.h"
#include "support/TempFolder.h"
#include "world/creatures/Body.h"

namespace {

// Builds bodies from a set of parts and a maximum health, changes their part records directly or
// through the body's methods, and checks the answers. The set decides which records the
// constructor makes, and the maximum decides their shares; later changes to the maximum reach the
// records through Refresh. Damage, effects and the state text then work from the health, soak and
// armour kept in those records. The file tests save a body as a .inf and a .bod file in a
// temporary folder and load it into a second body, whose own maximum governs the loaded parts.
TBodySet SetOf(std::initializer_list<TBodyPart> parts) {
  TBodySet set;
  for (TBodyPart p : parts) set.Include(p);
  return set;
}

TBodySet Human() { return SetOf({bpBody, bpHead, bpArm, bpLeg}); }

// Unlike fGetPartInfo, this does not fall back to the body record, so a test cannot change the
// wrong part unnoticed. The reference points into fInfoParts and is lost if that vector
// reallocates, so fetch it again after adding records or loading. It throws because the fatal
// gtest assertions work only in functions returning void.
TBodyPartInfo& PartOf(TBodyClass& body, TBodyPart part) {
  const int index = body.PartIndex(part);
  if (index < 0) throw std::out_of_range("no record for part " + std::to_string(part));
  return body.fInfoParts[index];
}

std::vector<std::string> Ids(const TQuickStringList& list) {
  std::vector<std::string> ids;
  for (const auto& s : list) ids.push_back(s.str());
  return ids;
}

// GetEffects skips entries that read "none", so armour made here adds no effects until a test
// names some.
TArmor MakeArmor(const char* id, std::initializer_list<TBodyPart> parts) {
  TArmor armor;
  armor.NameID = id;
  armor.Parts = SetOf(parts);
  for (auto& fx : armor.EffectList) fx = "none";
  return armor;
}

// The two maxima are separate because construction and Refresh use different shares for some
// parts: a neck of a body of 60 starts at 12 and is refreshed to 20.
struct TPartCase {
  TBodyPart part;
  int16_t resetMax, refreshMax, accuracy;
  bool vital;
  const char* wounded;
  const char* critical;
};

void PrintTo(const TPartCase& c, std::ostream* os) { *os << "part " << int{c.part}; }

class BodyPartTableTest : public ::testing::TestWithParam<TPartCase> {};

// A body of maximum 60: full 60, 1/2 30, 2/3 40, 1/3 20, 1/4 15, 1/5 12.
TEST_P(BodyPartTableTest, FreshPartAndItsRefreshedMaximum) {
  const TPartCase& c = GetParam();
  // 60 divides evenly by 2, 3, 4 and 5, so no expected share depends on rounding.
  TBodyClass body(nullptr, SetOf({bpBody, c.part}), 60);
  TBodyPartInfo& p = PartOf(body, c.part);
  EXPECT_EQ(p.Part, c.part);
  EXPECT_EQ(p.MaxHealth, c.resetMax);
  EXPECT_EQ(p.Health, c.resetMax);
  EXPECT_EQ(p.Accuracy, c.accuracy);
  EXPECT_EQ(p.Vital, c.vital);
  EXPECT_EQ(p.WoundedFX.str(), c.wounded);
  EXPECT_EQ(p.CriticalFX.str(), c.critical);
  EXPECT_EQ(p.ItemIndex, -1);
  EXPECT_EQ(p.ArmorPtr, nullptr);
  for (int16_t soak : p.InnateSoak) EXPECT_EQ(soak, 0);

  body.Refresh();
  EXPECT_EQ(p.MaxHealth, c.refreshMax);
  // A heart falls from 60 to 15 along with its maximum, while a neck stays at 12 although its
  // maximum rises to 20.
  EXPECT_EQ(p.Health, std::min(c.resetMax, c.refreshMax)) << "Refresh lowers, never raises";
  // MaxHeal closes the gap Refresh leaves: the neck goes from 12 to 20.
  body.MaxHeal();
  EXPECT_EQ(p.MaxHealth, c.refreshMax);
  EXPECT_EQ(p.Health, c.refreshMax);
}

// The heart, groin, hands, claws and beak start with the full 60 and get their smaller share only
// from Refresh. Effect names are compared exactly, including the small first letter of bodCritArm.
INSTANTIATE_TEST_SUITE_P(
    AllParts, BodyPartTableTest,
    ::testing::Values(TPartCase{bpBody, 60, 60, 100, true, "BodWndTorso", "BodCritTorso"},
                      TPartCase{bpHead, 30, 30, 50, true, "BodWndHead", "BodCritHead"},
                      TPartCase{bpArm, 40, 40, 75, true, "BodWndArm", "bodCritArm"},
                      TPartCase{bpLeg, 40, 40, 75, true, "BodWndLegs", "BodCritLegs"},
                      TPartCase{bpTail, 15, 15, 33, false, "none", "none"},
                      TPartCase{bpNeck, 12, 20, 10, true, "none", "none"},
                      TPartCase{bpWings, 30, 30, 75, false, "none", "none"},
                      TPartCase{bpLowerBody, 60, 60, 100, true, "BodWndTorso", "BodCritTorso"},
                      TPartCase{bpUpperBody, 60, 60, 100, true, "BodWndTorso", "BodCritTorso"},
                      TPartCase{bpHeart, 60, 15, 100, true, "BodWndTorso", "BodCritTorso"},
                      TPartCase{bpGroin, 60, 20, 100, true, "BodWndTorso", "BodCritTorso"},
                      TPartCase{bpHands, 60, 15, 100, true, "BodWndTorso", "BodCritTorso"},
                      TPartCase{bpClaws, 60, 20, 100, true, "BodWndTorso", "BodCritTorso"},
                      TPartCase{bpBeak, 60, 15, 100, true, "BodWndTorso", "BodCritTorso"},
                      TPartCase{bpBack, 60, 60, 100, true, "BodWndTorso", "BodCritTorso"}));

TEST(BodyTest, CreateBuildsPartsInPartOrder) {
  // The set is a set: the list follows part order, not the order the parts were named in.
  TBodyClass body(nullptr, SetOf({bpLeg, bpHead, bpBody, bpArm}), 60);
  ASSERT_EQ(body.fInfoParts.size(), 4u);
  const TBodyPart order[] = {bpBody, bpHead, bpArm, bpLeg};
  const int16_t maxima[] = {60, 30, 40, 40};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(body.fInfoParts[i].Part, order[i]) << "record " << i;
    EXPECT_EQ(body.fInfoParts[i].MaxHealth, maxima[i]) << "record " << i;
  }
  EXPECT_TRUE(body.IsHealthy());
  EXPECT_EQ(body.ConvertToString(), "in perfect shape");
}

// Lowering the maximum from 100 to 60 pulls maxima and health down together; raising it to 90 then
// lifts the maxima alone.
TEST(BodyTest, RefreshFollowsANewBodyMaximumAndSkipsPartsOutsideTheSet) {
  TBodyClass body(nullptr, Human(), 100);
  TBodyPartInfo stray = body.fInfoParts[0];
  stray.Part = bpTail;  // a record the set does not name
  stray.MaxHealth = 7;
  stray.Health = 7;
  // This may move the records in memory, so the checks below look the parts up again instead of
  // holding references.
  body.fInfoParts.push_back(stray);
  body.MaxHealth = 60;
  body.Refresh();
  EXPECT_EQ(PartOf(body, bpBody).MaxHealth, 60);
  EXPECT_EQ(PartOf(body, bpBody).Health, 60);
  EXPECT_EQ(PartOf(body, bpArm).MaxHealth, 40);
  EXPECT_EQ(PartOf(body, bpArm).Health, 40);
  // A tail's share of 60 would be 15; the 7 shows that Refresh goes by the set and not just by the
  // records.
  EXPECT_EQ(body.fInfoParts.back().MaxHealth, 7);
  body.MaxHealth = 90;
  body.Refresh();
  EXPECT_EQ(PartOf(body, bpArm).MaxHealth, 60);
  EXPECT_EQ(PartOf(body, bpArm).Health, 40) << "Refresh never raises health";
}

// Resistance is the percentage of the strength held back, and dealt is what remains after it.
struct TDamageCase {
  const char* name;
  int16_t innate;
  int16_t armour;  // -1: no armour worn
  int strength;
  int resistance;
  int dealt;
};

void PrintTo(const TDamageCase& c, std::ostream* os) { *os << c.name; }

class BodyDamageTest : public ::testing::TestWithParam<TDamageCase> {};

// The arm of a body of 60 has 40 health, which is the starting point for the last check.
TEST_P(BodyDamageTest, DamageThroughResistance) {
  const TDamageCase& c = GetParam();
  TBodyClass body(nullptr, Human(), 60);
  TArmor armor = MakeArmor("vest", {bpArm});
  // For the cases without armour this stores -1, which has no effect because the vest is not put
  // on.
  armor.Soaks[dtImpact] = c.armour;
  TBodyPartInfo& arm = PartOf(body, bpArm);
  arm.InnateSoak[dtImpact] = c.innate;
  if (c.armour >= 0) {
    ASSERT_TRUE(body.AddArmor(&armor));
  }
  EXPECT_EQ(body.GetResistance(bpArm, dtImpact), c.resistance);
  EXPECT_EQ(body.GetResistance(bpArm, dtFire), 0) << "other damage types meet no soak";
  EXPECT_EQ(body.Damage(bpArm, dtImpact, c.strength), c.dealt);
  // Damage returns the strength left after resistance, not the health lost: a blow of 100 on an
  // arm of 40 returns 100 and leaves 0.
  EXPECT_EQ(arm.Health, std::max(40 - c.dealt, 0));
}

// The soaked amount is rounded to a whole number, and halves go to the even neighbour: 2.5 becomes
// 2 and leaves 8 of 10, while 3.5 becomes 4 and leaves 6. Innate 80 plus armour 40 is 120, cut to
// 100, so nothing gets through. A soak of -50 gives -5, which adds 5 to the blow.
INSTANTIATE_TEST_SUITE_P(
    Cases, BodyDamageTest,
    ::testing::Values(TDamageCase{"no soak", 0, -1, 10, 0, 10},
                      TDamageCase{"2.5 rounds down to 2", 25, -1, 10, 25, 8},
                      TDamageCase{"3.5 rounds up to 4", 35, -1, 10, 35, 6},
                      TDamageCase{"innate and armour add up", 15, 20, 10, 35, 6},
                      TDamageCase{"capped at 100", 80, 40, 10, 100, 0},
                      TDamageCase{"negative soak hurts more", -50, -1, 10, -50, 15},
                      TDamageCase{"health stops at 0", 0, -1, 100, 0, 100}));

// A human has no tail, so the blow aimed at it lands on the body record and takes that from 60 to
// 55.
TEST(BodyTest, LookupsOfAMissingPartUseTheBodyRecord) {
  TBodyClass body(nullptr, Human(), 60);
  EXPECT_EQ(body.fGetPartInfo(bpTail).Part, bpBody);
  EXPECT_EQ(body.fGetPartInfo(bpTail).MaxHealth, 60);
  EXPECT_EQ(body.Damage(bpTail, dtPiercing, 5), 5);
  EXPECT_EQ(PartOf(body, bpBody).Health, 55);
  TBodyPartInfo head = body.fGetPartInfo(bpHead);
  head.Accuracy = 12;
  // The change was made to a copy, so it reaches the body only when the record is set back.
  body.fSetPartInfo(bpHead, head);
  EXPECT_EQ(PartOf(body, bpHead).Accuracy, 12);
}

// The fallback for a missing part is the body record, not the first record. With neither present,
// each call must return a neutral answer and change nothing.
TEST(BodyTest, BodyWithoutABodyRecordAnswersNothingForPartsItLacks) {
  TBodyClass body(nullptr, SetOf({bpHead}), 60);
  EXPECT_EQ(body.PartIndex(bpTail), -1);
  EXPECT_EQ(body.Damage(bpTail, dtPiercing, 5), 0);
  // A negative amount would show up as lost health if the call reached the head by mistake.
  body.Heal(bpTail, -5);
  EXPECT_EQ(body.GetResistance(bpTail, dtPiercing), 0);
  EXPECT_EQ(body.GetArmor(bpTail), nullptr);
  body.fSetPartInfo(bpTail, TBodyPartInfo{});
  // The head started at half of 60.
  EXPECT_EQ(PartOf(body, bpHead).Health, 30) << "the head is untouched";
}

TEST(BodyTest, HealClampsToZeroAndTheMaximum) {
  TBodyClass body(nullptr, Human(), 60);
  TBodyPartInfo& arm = PartOf(body, bpArm);
  arm.Health = 10;
  body.Heal(bpArm, 100);
  EXPECT_EQ(arm.Health, 40);
  body.Heal(bpArm, -1000);
  EXPECT_EQ(arm.Health, 0);
  // Cut to 16 bits first, 40000 would turn into -25536 and leave the arm at 0, so the sum has to
  // be clamped before it is narrowed.
  body.Heal(bpArm, 40000);  // past 16 bits
  EXPECT_EQ(arm.Health, 40);
}

TEST(BodyTest, OnlyAVitalPartAtZeroKills) {
  TBodyClass body(nullptr, SetOf({bpBody, bpArm, bpTail}), 60);
  EXPECT_FALSE(body.IsDead());
  // The answer bpBody is ambiguous: it is given when no part is at 0, so it does not by itself
  // mean that the body part is dead.
  EXPECT_EQ(body.GetDeadLimb(), bpBody) << "none dead";
  PartOf(body, bpTail).Health = 0;
  EXPECT_FALSE(body.IsDead()) << "a tail is not vital";
  // GetDeadLimb looks at health alone, so it can name a part whose loss does not kill.
  EXPECT_EQ(body.GetDeadLimb(), bpTail);
  PartOf(body, bpArm).Health = 0;
  EXPECT_TRUE(body.IsDead()) << "a fresh arm is vital";
  // The arm's record comes before the tail's, although the tail reached 0 first.
  EXPECT_EQ(body.GetDeadLimb(), bpArm) << "the first record at 0";
  EXPECT_EQ(body.ConvertToString(), "life has ended");

  TBodyClass empty(nullptr, TBodySet{}, 60);
  EXPECT_TRUE(empty.fInfoParts.empty());
  EXPECT_FALSE(empty.IsDead());
  // With no records to compare, both minimum searches return 10000, a value callers must not take
  // for a real health or percentage.
  EXPECT_EQ(empty.GetLowestHealth(), 10000);
  EXPECT_EQ(empty.GetLowestPercent(), 10000);
}

// The two minima are found separately and may come from different parts. Percentages round to the
// nearest whole number with halves going to the even one, so 5 of 40, or 12.5, gives 12.
TEST(BodyTest, LowestHealthAndPercent) {
  TBodyClass body(nullptr, Human(), 80);  // maxima 80, 40, 53, 53
  PartOf(body, bpHead).Health = 5;        // 12.5 % rounds to 12
  PartOf(body, bpLeg).Health = 4;         // 7.5 % rounds to 8
  EXPECT_EQ(body.GetLowestHealth(), 4);
  EXPECT_EQ(body.GetLowestPercent(), 8);
  // With the leg full again, the head has the lowest percentage.
  PartOf(body, bpLeg).Health = 53;
  EXPECT_EQ(body.GetLowestPercent(), 12);
}

// A maximum of 0 or less cannot be divided by, so the percentage then depends on health: 0 counts
// as 0 % and brings the critical effect, while 1 counts as 100 % and reads as unhurt.
TEST(BodyTest, PartWithoutMaximumNeverDividesByZero) {
  TBodyClass body(nullptr, Human(), 60);
  TBodyPartInfo& arm = PartOf(body, bpArm);
  arm.MaxHealth = 0;
  arm.Health = 0;
  EXPECT_EQ(body.GetLowestPercent(), 0);
  EXPECT_EQ(Ids(body.GetEffects()), std::vector<std::string>{"bodCritArm"});
  arm.MaxHealth = -3;
  arm.Health = 1;
  EXPECT_EQ(body.GetLowestPercent(), 100);
  EXPECT_EQ(body.ConvertToString(), "in perfect shape");
}

struct TWoundCase {
  int16_t health;  // of the arm, maximum 40
  std::vector<std::string> effects;
};

class BodyWoundTest : public ::testing::TestWithParam<TWoundCase> {};

// A part gets at most one wound effect. Below 50 % it is the wounded one, and below 25 % the
// critical one takes its place.
TEST_P(BodyWoundTest, WoundEffectsByShareOfHealth) {
  TBodyClass body(nullptr, Human(), 60);
  PartOf(body, bpArm).Health = GetParam().health;
  EXPECT_EQ(Ids(body.GetEffects()), GetParam().effects) << "arm at " << GetParam().health << " of 40";
}

// The pairs 20 and 19, and 10 and 9, sit on either side of the two limits: exactly 50 % has no
// effect yet, and exactly 25 % still counts as wounded.
INSTANTIATE_TEST_SUITE_P(
    Shares, BodyWoundTest,
    ::testing::Values(TWoundCase{20, {}},                 // 50 %
                      TWoundCase{19, {"BodWndArm"}},      // 47.5 %
                      TWoundCase{16, {"BodWndArm"}},      // 40 %
                      TWoundCase{10, {"BodWndArm"}},      // 25 %
                      TWoundCase{9, {"bodCritArm"}},      // 22.5 %
                      TWoundCase{8, {"bodCritArm"}},      // 20 %
                      TWoundCase{0, {"bodCritArm"}}));

// WoundedFX works as the switch for both effects: while it is "none", a critical effect is ignored
// even at 0 health. A new tail starts with "none" in both.
TEST(BodyTest, WoundedNoneMeansNoWoundEffectsEvenWhenCritical) {
  TBodyClass body(nullptr, SetOf({bpBody, bpTail}), 60);
  TBodyPartInfo& tail = PartOf(body, bpTail);
  tail.CriticalFX = "TailGone";
  tail.Health = 0;
  EXPECT_TRUE(body.GetEffects().empty());
  tail.WoundedFX = "TailHurt";
  EXPECT_EQ(Ids(body.GetEffects()), std::vector<std::string>{"TailGone"});
}

// Three parts wear the suit, yet its two effects appear once. The order is checked as well, with
// the body's wound ahead of the head's because its record comes first.
TEST(BodyTest, ArmourEffectsAreListedOnceBeforeLaterWounds) {
  TBodyClass body(nullptr, Human(), 60);
  TArmor armor = MakeArmor("suit", {bpBody, bpArm, bpLeg});
  armor.EffectList[0] = "Heavy";
  armor.EffectList[2] = "Hot";  // after a "none": every entry is looked at
  ASSERT_TRUE(body.AddArmor(&armor));
  PartOf(body, bpBody).Health = 20;  // 33 %: wounded
  PartOf(body, bpHead).Health = 5;   // 17 %: critical
  EXPECT_EQ(Ids(body.GetEffects()), (std::vector<std::string>{"Heavy", "Hot", "BodWndTorso", "BodCritHead"}));
  PartOf(body, bpLeg).Health = 10;  // 25 %: wounded, with the torso's wound: listed once
  // The leg takes the torso's effect name so that two wounded parts give the same text, which
  // tests duplicates among wounds as well as among armour effects.
  PartOf(body, bpLeg).WoundedFX = "BodWndTorso";
  EXPECT_EQ(Ids(body.GetEffects()), (std::vector<std::string>{"Heavy", "Hot", "BodWndTorso", "BodCritHead"}));
}

// Armour is worn whole or not at all. The jacket needs just the body and the arms, but taking them
// from the suit must clear the legs too, or the suit would go on protecting a part after being
// replaced.
TEST(BodyTest, ArmourDisplacedFromOnePartLeavesTheWholeBody) {
  TBodyClass body(nullptr, Human(), 60);
  TArmor suit = MakeArmor("suit", {bpBody, bpArm, bpLeg});
  TArmor jacket = MakeArmor("jacket", {bpBody, bpArm});
  TArmor helmet = MakeArmor("helmet", {bpHead});
  EXPECT_FALSE(body.AddArmor(nullptr));
  EXPECT_TRUE(body.AddArmor(&suit));
  EXPECT_TRUE(body.AddArmor(&helmet));
  // AddArmor reports whether something changed, so putting on the same suit again returns false.
  EXPECT_FALSE(body.AddArmor(&suit)) << "already worn on all its parts";
  EXPECT_TRUE(body.AddArmor(&jacket));
  EXPECT_EQ(body.GetArmor(bpBody), &jacket);
  EXPECT_EQ(body.GetArmor(bpArm), &jacket);
  EXPECT_EQ(body.GetArmor(bpLeg), nullptr) << "the suit leaves the legs too";
  EXPECT_EQ(body.GetArmor(bpHead), &helmet);
  // One call clears each part that wears the jacket and leaves other armour in place.
  body.RemoveArmor(&jacket);
  EXPECT_EQ(body.GetArmor(bpBody), nullptr);
  EXPECT_EQ(body.GetArmor(bpArm), nullptr);
  EXPECT_EQ(body.GetArmor(bpHead), &helmet);
}

struct TTextCase {
  int16_t head;  // of 100 on a body of maximum 200
  int16_t arm;   // of 133
  const char* text;
};

class BodyTextTest : public ::testing::TestWithParam<TTextCase> {};

// The text names the part with the lowest percentage, not the lowest health: with the head at 50
// of 100 and the arm at 65 of 133, the arm is named.
TEST_P(BodyTextTest, WorstPartCondition) {
  TBodyClass body(nullptr, Human(), 200);
  PartOf(body, bpHead).Health = GetParam().head;
  PartOf(body, bpArm).Health = GetParam().arm;
  EXPECT_EQ(body.ConvertToString(), GetParam().text);
}

// The limits are 33, 66, 80 and 100 %, and a part exactly on a limit gets the milder text.
// Percentages are rounded before they are compared: 66 of 133 is 49.6 and becomes 50, which ties
// with the head at 50, and the earlier record wins.
INSTANTIATE_TEST_SUITE_P(Conditions, BodyTextTest,
                         ::testing::Values(TTextCase{100, 133, "in perfect shape"},
                                           TTextCase{32, 133, "Head is in critical condition"},
                                           TTextCase{33, 133, "Head is badly wounded"},
                                           TTextCase{65, 133, "Head is badly wounded"},
                                           TTextCase{66, 133, "Head is lightly wounded"},
                                           TTextCase{79, 133, "Head is lightly wounded"},
                                           TTextCase{80, 133, "Head is bruised"},
                                           TTextCase{99, 133, "Head is bruised"},
                                           TTextCase{50, 66, "Head is badly wounded"},  // both 50 %: first
                                           TTextCase{50, 65, "Arm is badly wounded"},   // 48.9 %
                                           TTextCase{100, 132, "Arm is bruised"}));     // 99.2 %

// 199 of 200 is 99.5 %, which rounds to 100, so the text finds no part to describe. IsHealthy
// compares the points themselves and still sees the missing one.
TEST(BodyTest, OnePointOffAPartOf200IsNotHealthyYetHasNoText) {
  TBodyClass body(nullptr, SetOf({bpBody}), 200);
  PartOf(body, bpBody).Health = 199;
  EXPECT_FALSE(body.IsHealthy());
  EXPECT_EQ(body.ConvertToString(), "");
}

class BodyFileTest : public ::testing::Test {
 protected:
  TTempFolder tmp;
  // Runs before each test that uses this fixture, so that saving and loading stay inside the
  // temporary folder.
  void SetUp() override { SetProgramFolder(tmp.Path()); }
  std::filesystem::path File(const std::string& name) const { return tmp.Path() / "data" / "bodies" / name; }

  // A saved three-part dog whose records can then be changed byte by byte.
  std::string SavedDog() {
    // The saved health values are 40 for the body, 20 for the head and 10 for the tail. Both Dog
    // files stay on disk afterwards, and several tests below rely on that.
    TBodyClass dog(nullptr, SetOf({bpBody, bpHead, bpTail}), 40);
    std::string error;
    if (!dog.SaveToFile("Dog", &error)) throw std::runtime_error(error);
    return *ReadFileBytes(File("Dog.bod"));
  }
};

// Values are moved away from what the constructor gives, so a field that was not stored would show
// up as a default after loading.
TEST_F(BodyFileTest, RoundTripKeepsEveryRecordButTheArmour) {
  TBodyClass saved(nullptr, SetOf({bpBody, bpHead, bpArm, bpLeg, bpNeck}), 60);
  saved.Name = "Human being";
  saved.Description = "Two arms, two legs.";
  TArmor vest = MakeArmor("vest", {bpBody});
  ASSERT_TRUE(saved.AddArmor(&vest));
  TBodyPartInfo& arm = PartOf(saved, bpArm);
  arm.Health = 21;
  arm.InnateSoak[dtFire] = 15;
  arm.WoundedFX = "Singed";
  arm.Vital = false;
  std::string error;
  ASSERT_TRUE(saved.SaveToFile("Human", &error)) << error;

  EXPECT_EQ(ReadFileBytes(File("Human.inf")), "Human\r\nHuman being\r\nTwo arms, two legs.\r\n");
  EXPECT_EQ(ReadFileBytes(File("Human.bod"))->size(), 5 * kBodyPartInfoRecordSize);

  // This starts with a body part alone, so the matching set and record count must come from the
  // file. Its maximum equals the saved one, which keeps the shares comparable.
  TBodyClass loaded(nullptr, SetOf({bpBody}), 60);
  ASSERT_TRUE(loaded.LoadFromFile("Human", &error)) << error;
  EXPECT_EQ(loaded.NameID.str(), "Human");
  EXPECT_EQ(loaded.Name.str(), "Human being");
  EXPECT_EQ(loaded.Description.str(), "Two arms, two legs.");
  EXPECT_EQ(loaded.MySet, saved.MySet);
  ASSERT_EQ(loaded.fInfoParts.size(), saved.fInfoParts.size());
  // MaxHealth is left out of the comparison because loading refreshes it: the neck was saved with
  // 12 and comes back with 20.
  for (size_t i = 0; i < saved.fInfoParts.size(); ++i) {
    const TBodyPartInfo& a = saved.fInfoParts[i];
    const TBodyPartInfo& b = loaded.fInfoParts[i];
    EXPECT_EQ(b.Part, a.Part) << "record " << i;
    EXPECT_EQ(b.ItemIndex, a.ItemIndex) << "record " << i;
    EXPECT_EQ(b.ArmorPtr, nullptr) << "record " << i;
    EXPECT_EQ(b.Health, a.Health) << "record " << i;
    EXPECT_EQ(b.Accuracy, a.Accuracy) << "record " << i;
    EXPECT_EQ(b.WoundedFX.str(), a.WoundedFX.str()) << "record " << i;
    EXPECT_EQ(b.CriticalFX.str(), a.CriticalFX.str()) << "record " << i;
    EXPECT_EQ(b.Vital, a.Vital) << "record " << i;
    EXPECT_EQ(b.InnateSoak, a.InnateSoak) << "record " << i;
  }
  EXPECT_EQ(PartOf(loaded, bpNeck).MaxHealth, 20) << "brought in line by Refresh";
  EXPECT_EQ(PartOf(loaded, bpNeck).Health, 12);
}

TEST_F(BodyFileTest, ThreeRecordsMakeThreePartsAndTrailingBytesAreIgnored) {
  tmp.Write("data/bodies/Dog.bod", SavedDog() + std::string(100, '\x07'));
  // SavedDog wrote this file as well; without it, loading has to manage with the parts alone.
  std::filesystem::remove(File("Dog.inf"));
  TBodyClass body(nullptr, Human(), 100);
  body.Name = "kept";
  ASSERT_TRUE(body.LoadFromFile("Dog"));
  EXPECT_EQ(body.MySet, SetOf({bpBody, bpHead, bpTail}));
  ASSERT_EQ(body.fInfoParts.size(), 3u);
  EXPECT_EQ(body.fInfoParts[2].Part, bpTail);
  EXPECT_EQ(body.Name.str(), "kept") << "a missing .inf is skipped";
  EXPECT_EQ(body.MaxHealth, 100);
  EXPECT_EQ(PartOf(body, bpBody).MaxHealth, 100) << "shares of the loading body's maximum";
  // The dog was saved with a maximum of 40, so its body part now has 40 of 100.
  EXPECT_EQ(PartOf(body, bpBody).Health, 40) << "stored health never raised";
}

// The .inf is applied before the .bod is looked for, so a failed load can still change the names.
// The parts and the set are replaced only once the records have been read.
TEST_F(BodyFileTest, AMissingPartsFileChangesNoPart) {
  tmp.Write("data/bodies/Ghost.inf", "Ghost\r\nA ghost\r\nSee-through.\r\nignored\r\n");
  TBodyClass body(nullptr, Human(), 60);
  std::string error;
  EXPECT_FALSE(body.LoadFromFile("Ghost", &error));
  EXPECT_NE(error.find("Ghost.bod"), std::string::npos) << error;
  EXPECT_EQ(body.Name.str(), "A ghost") << "names read stay read";
  EXPECT_EQ(body.Description.str(), "See-through.");
  EXPECT_EQ(body.fInfoParts.size(), 4u);
  EXPECT_EQ(body.MySet, Human());
}

struct TBadBodCase {
  const char* name;
  size_t offset;  // byte changed in the saved dog
  char value;
  const char* message;
};

void PrintTo(const TBadBodCase& c, std::ostream* os) { *os << c.name; }

// BodyFileTest already derives from testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would add a second Test base.
class BadBodyFileTest : public BodyFileTest, public ::testing::WithParamInterface<TBadBodCase> {};

TEST_P(BadBodyFileTest, IsRefusedNamingTheFile) {
  std::string bytes = SavedDog();
  bytes[GetParam().offset] = GetParam().value;
  tmp.Write("data/bodies/Dog.bod", bytes);
  TBodyClass body(nullptr, Human(), 60);
  std::string error;
  EXPECT_FALSE(body.LoadFromFile("Dog", &error));
  EXPECT_NE(error.find("Dog.bod"), std::string::npos) << error;
  EXPECT_NE(error.find(GetParam().message), std::string::npos) << error;
  // The first two records are good, yet neither is taken over: one bad record refuses the whole
  // file.
  EXPECT_EQ(body.fInfoParts.size(), 4u) << "the parts stay as they were";
  EXPECT_EQ(body.MySet, Human());
}

// The part byte is the first of its record, so twice the record size is the offset of the third
// record's part. The message counts records from 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadBodyFileTest,
    ::testing::Values(TBadBodCase{"part byte 15", kBodyPartInfoRecordSize * 2, 15, "record 2 names body part 15"}));

TEST_F(BodyFileTest, BodyWithoutABodyPartLoadsAndAnswersForWhatItLacks) {
  // The body editor can make one: a snake of a head and a tail.
  TBodyClass snake(nullptr, SetOf({bpHead, bpTail}), 50);
  ASSERT_TRUE(snake.SaveToFile("Snake"));
  TBodyClass body(nullptr, Human(), 60);
  std::string error;
  ASSERT_TRUE(body.LoadFromFile("Snake", &error)) << error;
  EXPECT_EQ(body.MySet, SetOf({bpHead, bpTail}));
  ASSERT_EQ(body.fInfoParts.size(), 2u);
  EXPECT_EQ(body.PartIndex(bpArm), -1);
  EXPECT_EQ(body.Damage(bpArm, dtPiercing, 30), 0);
  EXPECT_EQ(body.GetResistance(bpLeg, dtFire), 0);
  EXPECT_EQ(body.GetArmor(bpBody), nullptr);
  body.Heal(bpArm, 10);
  // With neither the arm nor a body record to return, the answer is a default record.
  EXPECT_EQ(body.fGetPartInfo(bpArm).Part, TBodyPartInfo{}.Part);
  EXPECT_FALSE(body.IsDead());
  body.fInfoParts[0].InnateSoak[dtFire] = 20;
  // The head is at index 0, which must count as found; only a negative index means missing.
  EXPECT_EQ(body.GetResistance(bpHead, dtFire), 20) << "its own parts still answer, the first record too";
  EXPECT_EQ(body.Damage(bpHead, dtPiercing, 5), 5);
}

TEST_F(BodyFileTest, PartsThatCannotBeReadBackAreNotWritten) {
  const std::string before = SavedDog();
  TBodyClass dog(nullptr, SetOf({bpBody, bpHead}), 40);
  // The cast forces in a part value that loading refuses, so saving has to refuse it too.
  dog.fInfoParts[1].Part = static_cast<TBodyPart>(15);
  std::string error;
  EXPECT_FALSE(dog.SaveToFile("Dog", &error));
  EXPECT_NE(error.find("Dog.bod"), std::string::npos) << error;
  // The refused dog has two records and the old file three, so even a partial write would show
  // here.
  EXPECT_EQ(*ReadFileBytes(File("Dog.bod")), before) << "the old file stays whole";
}

TEST_F(BodyFileTest, NamesThatCannotNameAFileAreRefused) {
  TBodyClass body(nullptr, Human(), 60);
  std::string error;
  EXPECT_FALSE(body.SaveToFile("../Dog", &error));
  EXPECT_NE(error.find("../Dog"), std::string::npos) << error;
  EXPECT_FALSE(body.LoadFromFile("../Dog", &error));
  EXPECT_FALSE(body.LoadFromFile("", &error));
  // Seen from data/bodies, "../Dog" would have ended up here, one folder too high.
  EXPECT_FALSE(std::filesystem::exists(tmp.Path() / "data" / "Dog.bod"));
  // The description must fit on one line of the .inf, so the error names that file and not the
  // .bod.
  body.Description = "two\r\nlines";
  EXPECT_FALSE(body.SaveToFile("Dog", &error));
  EXPECT_NE(error.find("Dog.inf"), std::string::npos) << error;
}

}  // namespace
