// Combat: sides, strength, hit chances, attacks on creatures and tiles with their draws, and the victim's side.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "base/Random.h"
#include "support/ItemRecords.h"
#include "support/WorldBuilder.h"
#include "world/factions/Factions.h"

namespace {

// Sets two citizens side by side on a 20 x 20 map, with flat statistics and full health, and
// changes one factor at a time to check sides, hit chances, damage and the consequences of a hit.
// Random steps are checked by replay: a test seeds RandSeed, opens a TRandomTrace, attacks, and
// then reads the recorded draws in the order the attack made them. For an attack on a creature
// that order is the aim, the spread up and down, the hit roll, the training, and last the blood. A
// bound that differs or a draw left over shows that the order of steps has changed, even if the
// damage still agrees.
TPos P(int x, int y) { return TPos{static_cast<int16_t>(x), static_cast<int16_t>(y), 0}; }

// Walks a draw trace in order, so a test can say which draw comes next and read its value.
class TDrawReader {
 public:
  // Keeps a reference and no copy, so the vector has to outlive the reader.
  explicit TDrawReader(const std::vector<TRandomDraw>& draws) : fDraws(draws) {}
  // A missing draw or a wrong bound is recorded as a failure but does not stop the test. Past the
  // end it returns 0 instead of reading outside the vector, so the values after the first failure
  // mean little.
  int32_t Next(int32_t bound) {
    EXPECT_LT(fAt, fDraws.size()) << "missing a draw of bound " << bound;
    if (fAt >= fDraws.size()) return 0;
    const TRandomDraw d = fDraws[fAt++];
    EXPECT_EQ(d.n, bound) << "draw " << fAt - 1;
    return d.result;
  }
  // The aim at bpBody: Random(101), and Random(5) above 70.
  TBodyPart Part() {
    // The values 0 to 70 are the body and take no second draw, so the number of draws depends on
    // the value. A 71 leads to a second draw, where 0 is the head, 1 and 2 the arm, 3 and 4 the
    // leg.
    if (Next(101) <= 70) return bpBody;
    const int32_t limb = Next(5);
    return limb == 0 ? bpHead : limb <= 2 ? bpArm : bpLeg;
  }
  // Next can't notice draws that nobody asked for, so tests end with this check to catch extra
  // ones.
  bool Done() const { return fAt == fDraws.size(); }

 private:
  const std::vector<TRandomDraw>& fDraws;
  size_t fAt = 0;
};

// The shooter stands at (2, 2) and the target at (3, 2), so they are at distance 1, where neither
// damage loss nor reach matters. The second map serves as a place out of sight or as the viewed
// map, which makes the first one unviewed.
class CombatTest : public ::testing::Test {
 protected:
  CombatTest() : b(TestSetup(2, 1, 20, 20)) {
    map = b.Map(0, 0);
    w().Factions = std::make_unique<TFactionManager>(&w());
    shooter = Place(P(2, 2), "Shooter");
    target = Place(P(3, 2), "Target");
  }

  TWorld& w() { return b.World(); }
  TDatabase& DB() { return *w().DB; }
  TCitizen& S() { return *shooter->Get(); }
  TCitizen& T() { return *target->Get(); }

  // Stats 10, skills 0, no needs, full health, in the map's creature list.
  pCreature Place(TPos pos, const std::string& name, pMap on = nullptr) {
    const pMap m = on ? on : map;
    const pCreature cell = b.PlaceCitizen(m, pos, jtUnemployed, name);
    TCitizen& c = *cell->Get();
    c.Statistics.fill(10);
    c.Skills.fill(0);
    c.Needs.fill(0);
    c.fAlive = true;
    c.fViewDistance = 20;
    // The maximum health follows from the endurance, so the statistics have to be filled before
    // this line. A test that changes the endurance later has to set fHealth again itself.
    c.fHealth = static_cast<int16_t>(c.CalcMaxHealth());
    c.MyBody->MaxHeal();
    // The order of this list is the order in which a blast treats its victims: the shooter, the
    // target, then whoever a test places after them.
    m->NPCList.push_back(cell);
    return cell;
  }

  TLocalFaction& Faction(const std::string& id, bool legal, bool police = false) {
    auto f = std::make_unique<TLocalFaction>(TFactionManager::NewBlankFaction());
    f->ID = id;
    f->Legal = legal;
    f->Police = police;
    // Taken before the move, which leaves f empty. The manager owns the faction from then on, and
    // the returned reference is good as long as the manager keeps it.
    TLocalFaction* raw = f.get();
    EXPECT_TRUE(w().Factions->AddFaction(std::move(f)));
    return *raw;
  }
  // Sets the id and the pointer together. Tests that need them to differ, or need no faction at
  // all, write the two fields themselves.
  static void Join(TCitizen& c, TLocalFaction& f) {
    c.FactionID = f.ID.str();
    c.FactionPtr = &f;
  }

  // A pistol of the worked example: damage 20, loss 10, accuracy 60, loss 5, range 15.
  TWeapon& Pistol() {
    // The caller gets the record itself, and the inventory slot refers to the same one. A change
    // of range or damage made after Arm therefore works on the weapon already in the hand.
    TWeapon& p = AddWeapon(DB(), "pistol", 100, amGun, 12);
    p.Damage = 20;
    p.DamageLoss = 10;
    p.Accuracy = 60;
    p.AccuracyLoss = 5;
    p.Range = 15;
    return p;
  }
  // Puts the weapon in the citizen's hand with that many cartridges loaded.
  static void Arm(TCitizen& c, const TWeapon& weapon, int loaded, int quantity = 1) {
    // Emptying the inventory first puts the weapon in slot 0, which the magazine and Equipped
    // below rely on. A failed ASSERT in the next line leaves Arm only, not the test that called
    // it.
    c.Inventory->ClearAllSlots();
    ASSERT_TRUE(c.Inventory->AddItem(itWeapon, &weapon, quantity));
    c.Inventory->List[0].Magazine = static_cast<uint16_t>(loaded);
    c.Equipped = 0;
  }

  TWorldBuilder b;
  pMap map = nullptr;
  pCreature shooter;
  pCreature target;
};

TEST_F(CombatTest, SidesByFactionZombieAndAttacker) {
  TLocalFaction& a = Faction("a", true);
  TLocalFaction& c = Faction("c", true);
  struct TCase {
    const char* what;
    int relation;  // a toward c
    TJobType shooterJob, targetJob;
    bool attacker;  // the target is the shooter's current attacker
    bool sameFaction;
    bool friend_, foe;
  };
  // Above 25 is a friend and below -25 a foe; 25 and -25 themselves are neither. An attacker is a
  // foe even at a relation of 50, except that two zombies stay friends. The two answers are
  // independent of each other: the first and the last row expect both to be true.
  const TCase cases[] = {
      {"same faction", -100, jtUnemployed, jtUnemployed, true, true, true, true},
      {"relation 26", 26, jtUnemployed, jtUnemployed, false, false, true, false},
      {"relation 25", 25, jtUnemployed, jtUnemployed, false, false, false, false},
      {"relation -25", -25, jtUnemployed, jtUnemployed, false, false, false, false},
      {"relation -26", -26, jtUnemployed, jtUnemployed, false, false, false, true},
      {"attacker of a friendly faction", 50, jtUnemployed, jtUnemployed, true, false, false, true},
      {"both zombies", -100, jtZombie, jtZombie, true, false, true, false},
      {"zombie against the living", 100, jtZombie, jtUnemployed, false, false, false, true},
      {"the living against a zombie: only the relation", 100, jtUnemployed, jtZombie, false, false, true, true},
  };
  for (const TCase& k : cases) {
    Join(S(), a);
    Join(T(), k.sameFaction ? a : c);
    // Sets the shooter's view of the other side only. In the first row both belong to a, so the
    // -100 toward c has no bearing on them.
    w().Factions->SetRelation(&a, &c, k.relation);
    S().Job = k.shooterJob;
    T().Job = k.targetJob;
    S().fAttacker = k.attacker ? target : nullptr;
    EXPECT_EQ(S().IsFriend(target), k.friend_) << k.what;
    EXPECT_EQ(S().IsFoe(target), k.foe) << k.what;
  }
  EXPECT_FALSE(S().IsFriend(nullptr));
  EXPECT_FALSE(S().IsFoe(nullptr));
}

TEST_F(CombatTest, LawfulnessAndStrength) {
  TLocalFaction& gang = Faction("gang", false);
  S().FactionPtr = nullptr;
  EXPECT_TRUE(S().IsLegit()) << "no faction";
  Join(S(), gang);
  EXPECT_FALSE(S().IsLegit());
  // FactionPtr points at this very object, so the change counts at once. A zombie, below, is
  // unlawful even in a legal faction.
  gang.Legal = true;
  EXPECT_TRUE(S().IsLegit());
  S().Job = jtZombie;
  EXPECT_FALSE(S().IsLegit());
  S().Job = jtUnemployed;

  TWeapon& pistol = Pistol();
  Arm(S(), pistol, 12);
  S().Statistics = {7, 9, 11, 10, 10};  // strength, agility, perception, endurance
  // Full health: endurance 10 + strength 7 + agility 9 + Round(20 x 60 / 100) = 38.
  S().fHealth = static_cast<int16_t>(S().CalcMaxHealth());
  EXPECT_EQ(S().GetCombatStrength(), 38);
  // The strength is scaled by the share of health left: 38 x 1/2 = 19.
  S().fHealth = static_cast<int16_t>(S().CalcMaxHealth() / 2);
  EXPECT_EQ(S().GetCombatStrength(), 19);
  pistol.Range = 2;
  S().fHealth = static_cast<int16_t>(S().CalcMaxHealth());
  EXPECT_EQ(S().GetCombatStrength(), 38) << "a range of 2 is ranged";
  pistol.Range = 1;  // melee: endurance + perception + 12
  S().fHealth = static_cast<int16_t>(S().CalcMaxHealth());
  EXPECT_EQ(S().GetCombatStrength(), 33);
  // The weapon's part is damage x accuracy / 100, here 100 x 100 / 100 = 100 in place of the 12
  // that 20 x 60 / 100 gave.
  pistol.Damage = 100;
  pistol.Accuracy = 100;
  EXPECT_EQ(S().GetCombatStrength(), 10 + 11 + 100);
  pistol.Damage = 20;
  pistol.Accuracy = 60;
  // No health to share (4 x endurance + 20 <= 0) divides by 1.
  S().Statistics[stEndurance] = -5;
  // With an endurance of -5 the maximum is 4 x -5 + 20 = 0. Dividing by 1 instead leaves the
  // health of 3 as the factor: 3 x (-5 + 11 + 12) = 54.
  S().fHealth = 3;
  EXPECT_EQ(S().GetCombatStrength(), 3 * (-5 + 11 + 12));
}

TEST_F(CombatTest, HitChanceOfThePistolExample) {
  TWeapon& pistol = Pistol();
  Arm(S(), pistol, 12);
  S().Statistics[stPerception] = 10;
  S().Skills[skHandgun] = 100;
  struct TCase {
    const char* what;
    int sleep;
    bool burst, running;
    TBodyPart part;
    int chance;
  };
  // The base is perception 10 + accuracy 60 - loss 60 x 5 x 1 / 100 = 3 + skill 100 x 20 / 1000 =
  // 2, so 69. A burst keeps 75 % of it and running 65 %. Sleep above 750 takes a tenth of the
  // excess in whole points: 900 takes 15, and 759 takes 0. The head gives 69 x 0.7 = 48.3, so 48,
  // and the arm 58.65, so 59.
  const TCase cases[] = {
      {"10 + 60 - 3 + 2", 0, false, false, bpBody, 69},
      {"burst 51.75", 0, true, false, bpBody, 52},
      {"running 44.85", 0, false, true, bpBody, 45},
      {"sleep 900 takes 15", 900, false, false, bpBody, 54},
      {"sleep 750 takes nothing", 750, false, false, bpBody, 69},
      {"sleep 759 takes nothing either", 759, false, false, bpBody, 69},
      {"head keeps 70 %", 0, false, false, bpHead, 48},
      {"arm keeps 85 %", 0, false, false, bpArm, 59},
      {"leg keeps 85 %", 0, false, false, bpLeg, 59},
      {"neck keeps 40 %", 0, false, false, bpNeck, 28},
      {"tail unchanged", 0, false, false, bpTail, 69},
  };
  for (const TCase& k : cases) {
    S().Needs[0] = static_cast<int16_t>(k.sleep);
    S().IsRunning = k.running;
    EXPECT_EQ(S().GetHitChance(target, k.burst, k.part), k.chance) << k.what;
  }
  S().Needs[0] = 0;
  S().IsRunning = false;

  // The cap at 100 comes before the burst's share; the effects' change comes after it, capped again.
  S().Statistics[stPerception] = 60;
  EXPECT_EQ(S().GetHitChance(target, true, bpBody), 75);
  for (const auto& [part, chance] : {std::pair{bpHead, 70}, std::pair{bpArm, 85}, std::pair{bpNeck, 40}})
    EXPECT_EQ(S().GetHitChance(target, false, part), chance) << "part " << part << " of a chance of 100";
  // 100 + 40 is cut to 100 again, while 100 - 150 stays at -50. Callers therefore have to cope
  // with a negative chance, which no roll can meet.
  S().Modifiers.Total.AccuracyChange = 40;
  EXPECT_EQ(S().GetHitChance(target, false, bpBody), 100);
  S().Modifiers.Total.AccuracyChange = -150;
  EXPECT_EQ(S().GetHitChance(target, false, bpBody), -50) << "no lower bound";
  S().Modifiers.Total.AccuracyChange = 0;

  // A chance of 30 on a limb: 25.5, rounded to even.
  S().Statistics[stPerception] = -29;
  EXPECT_EQ(S().GetHitChance(target, false, bpLeg), 26);
  EXPECT_EQ(S().GetHitChance(target, false, bpArm), 26);
  S().IsRunning = true;
  EXPECT_EQ(S().GetHitChance(target, false, bpBody), 20) << "running: 30 - 10.5";
  S().IsRunning = false;

  // A far shot: 10 + 100 - 100 x 10 x 10 / 100 + 2.
  S().Statistics[stPerception] = 10;
  pistol.Accuracy = 100;
  pistol.AccuracyLoss = 10;
  T().Position = P(12, 2);
  EXPECT_EQ(S().GetHitChance(target, false, bpBody), 12);
  EXPECT_EQ(S().GetHitChanceLoc(P(12, 2), false), 12);
  T().Position = P(3, 2);
  pistol.Accuracy = 60;
  pistol.AccuracyLoss = 5;

  // The tile chance: the same steps, no part; -1 off sight or range.
  EXPECT_EQ(S().GetHitChanceLoc(P(3, 2), false), 69);
  EXPECT_EQ(S().GetHitChanceLoc(P(3, 2), true), 52);
  pistol.Range = 1;  // melee: agility + accuracy, the handgun bonus still by the ammunition
  // Melee has no loss by distance: 10 + 60 + 2 = 72. Against a creature, in the next line, another
  // 10 comes off for the target.
  EXPECT_EQ(S().GetHitChanceLoc(P(3, 2), false), 72);
  EXPECT_EQ(S().GetHitChance(target, false, bpBody), 62) << "10 - 10 + 60 + 2";
  EXPECT_EQ(S().GetHitChanceLoc(P(5, 5), false), -1) << "out of range";
  pistol.Range = 15;
  // The fourteenth row is y = 13, so the wall lies between (2, 2) and (2, 14). That tile is 12
  // away and within the range of 15, which leaves the wall as the one reason for -1.
  b.Paint(map, {"", "", "", "", "", "", "", "", "", "", "", "", "", "###"});
  EXPECT_EQ(S().GetHitChanceLoc(P(2, 14), false), -1) << "behind a wall";

  T().Position = P(18, 2);
  // For a creature out of reach the chance is 0, while the tile version above returns -1. The next
  // case puts the target back in range by position but on another map.
  EXPECT_EQ(S().GetHitChance(target, false, bpBody), 0) << "16 tiles: out of range";
  T().Position = P(3, 2);
  T().CurrentMap = b.Map(1, 0);
  EXPECT_EQ(S().GetHitChance(target, false, bpBody), 0) << "another map";
}

TEST_F(CombatTest, SkillBonusByAmmunition) {
  TWeapon& gun = Pistol();
  // Without a loss by distance the base is exactly perception + 60, so 68 or 67, which the
  // half-point trick needs.
  gun.AccuracyLoss = 0;
  Arm(S(), gun, 12);
  // A bonus of exactly 1.5 on 68 gives 69.5 and on 67 gives 68.5: both round to the even neighbour, so a
  // bonus a hair too small or too large shows.
  struct TCase {
    TAmmoType ammo;
    TAgentSkills skill;
    int level;  // 75 x 20 / 1000 = 100 x 15 / 1000 = 1.5
    bool bonus;
  };
  // The level makes up for the factor: shotgun and SMG ammunition count 15 per 1000 and need 100,
  // the others with a bonus count 20 and need 75. SMG and rifle ammunition share the rifle skill.
  // The last three rows give a skill of 100 that must change nothing.
  const TCase cases[] = {
      {amNone, skHandToHand, 75, true}, {amGun, skHandgun, 75, true},    {amBattery, skHandgun, 75, true},
      {amShotGun, skShotgun, 100, true}, {amSMG, skRifle, 100, true},     {amRifle, skRifle, 75, true},
      {amRocket, skRifle, 100, false},   {amFuel, skHandgun, 100, false}, {amThrow, skHandToHand, 100, false},
  };
  for (const TCase& k : cases)
    for (const auto& [perception, withBonus, without] : {std::tuple{8, 70, 68}, std::tuple{7, 68, 67}}) {
      S().Statistics[stPerception] = static_cast<int16_t>(perception);
      gun.AmmoType = k.ammo;
      // Clears the skill of the previous row, so just the one set next can supply the bonus.
      S().Skills.fill(0);
      S().Skills[k.skill] = static_cast<int16_t>(k.level);
      const int chance = k.bonus ? withBonus : without;
      EXPECT_EQ(S().GetHitChance(target, false, bpBody), chance) << "ammunition " << int{k.ammo} << " base " << perception + 60;
      EXPECT_EQ(S().GetHitChanceLoc(P(3, 2), false), chance) << "ammunition " << int{k.ammo} << " base " << perception + 60;
    }
}

TEST_F(CombatTest, DamageOfOneShotWithItsSpread) {
  TWeapon& pistol = Pistol();
  pistol.Accuracy = 100;
  pistol.AccuracyLoss = 0;
  Arm(S(), pistol, 12);
  S().Modifiers.Total.AccuracyChange = 100;  // every roll hits, whatever the part
  struct TCase {
    const char* what;
    int damage, range, dist;
    int spread;  // the bound of both spread draws
    int base;
  };
  // Each tile beyond the first takes 10 % of the damage. At 3 that is 20 - 20 x 10 x 2 / 100 = 16,
  // and at 14 the loss of 26 exceeds the damage, so 0 is left. The spread is 15 % of what remains,
  // rounded: 16 gives 2, 20 gives 3, 200 gives 30.
  const TCase cases[] = {
      {"20 with loss 10 at 3 gives 16, spread Round(2.4)", 20, 15, 3, 2, 16},
      {"at distance 1 no loss", 20, 15, 1, 3, 20},
      {"200 at distance 1, spread 30", 200, 15, 1, 30, 200},
      {"at 14 the loss uses the damage up", 20, 15, 14, 0, 0},
  };
  for (const TCase& k : cases) {
    pistol.Damage = static_cast<int16_t>(k.damage);
    pistol.Range = static_cast<uint8_t>(k.range);
    const int skill = S().Skills[skHandgun];
    T().Position = P(2 + k.dist, 2);
    // Healed anew for each row, since wounds add up and the 200 of one row would otherwise weigh
    // on the next.
    T().MyBody->MaxHeal();
    RandSeed = 77;
    TRandomTrace trace;
    const int total = S().Attack(target, false, bpHead);
    TDrawReader r(trace.Draws());
    // Both draws run from 0 to spread - 1, and one is added and the other subtracted. At 16 with
    // spread 2 the result is 15, 16 or 17. With spread 0 the two draws are still made, with bound
    // 0.
    const int up = r.Next(k.spread);
    const int down = r.Next(k.spread);
    EXPECT_LE(r.Next(101), 100);
    const int train = r.Next(3);
    // The side on which the blood lands and then its sprite; they close the sequence of an attack
    // on a creature.
    r.Next(9);
    r.Next(2);
    EXPECT_TRUE(r.Done()) << k.what;
    EXPECT_EQ(total, std::max(k.base + up - down, 0)) << k.what;
    const int trained = (train == 0 ? 1 : 0) + (T().MyBody->IsDead() ? 5 : 0);
    EXPECT_EQ(S().Skills[skHandgun], skill + trained) << k.what << ": a third of the hits train, a kill by 5";
    // With a spread of 0 the lower limit would be base + 1, which a total equal to the base can't
    // meet, so the limits apply above 0 only.
    if (k.spread > 0) {
      EXPECT_GE(total, k.base - k.spread + 1) << k.what;
      EXPECT_LE(total, k.base + k.spread - 1) << k.what;
    }
  }

  // Off the viewed map: the full damage, no spread draws, and the weapon's own accuracy as the chance.
  pistol.Damage = 20;
  T().MyBody->MaxHeal();
  b.View(b.Map(1, 0));
  // The distance is 3, where a viewed fight would deal 16. The expected 20 therefore shows that
  // the loss is skipped as well as the spread.
  T().Position = P(5, 2);
  RandSeed = 5;
  TRandomTrace trace;
  EXPECT_EQ(S().Attack(target, false, bpHead), 20);
  EXPECT_EQ(trace.Bounds(), (std::vector<int32_t>{101, 3, 9, 2}));
}

TEST_F(CombatTest, MeleeDealsHalfTheStrengthPlusDamage) {
  TWeapon& knife = AddWeapon(DB(), "knife", 10, amNone);
  knife.Damage = 5;
  knife.Accuracy = 100;
  Arm(S(), knife, 0);
  // Half of the odd 7 counts as 3, so the knife deals 3 + 5 = 8.
  S().Statistics[stStrength] = 7;
  S().Modifiers.Total.AccuracyChange = 100;
  T().MyBody->MaxHeal();
  RandSeed = 3;
  TRandomTrace trace;
  EXPECT_EQ(S().Attack(target, false, bpHead), 8);
  EXPECT_EQ(trace.Bounds(), (std::vector<int32_t>{101, 3, 9, 2})) << "no spread for melee";
  EXPECT_EQ(T().fAttacker, shooter);
  EXPECT_EQ(T().AlertLevel, 0);
  EXPECT_EQ(S().AlertLevel, 5) << "one shot at a lawful target; melee never calls OnHit";

  // Two tiles are beyond the knife's reach. That returns 0, unlike the -1 for an empty magazine or
  // a target out of sight.
  T().Position = P(4, 2);
  EXPECT_EQ(S().Attack(target, false, bpHead), 0) << "out of range";
}

TEST_F(CombatTest, BurstUsesWhatIsLeftThenFails) {
  TWeapon& pistol = Pistol();
  Arm(S(), pistol, 2);
  // A kill would add to the alert level and to the skill, and both would spoil the sums below.
  T().Statistics[stEndurance] = 100;  // survives
  T().fHealth = static_cast<int16_t>(T().CalcMaxHealth());
  T().MyBody->MaxHeal();
  TRandomTrace trace;
  EXPECT_GE(S().Attack(target, true, bpHead), 0);
  EXPECT_EQ(S().Inventory->List[0].Magazine, 0);
  EXPECT_EQ(S().AlertLevel, 2 * 5 + 15) << "two shots at a lawful target, then its OnHit";
  TDrawReader r(trace.Draws());
  for (int shot = 0; shot < 2; ++shot) {
    r.Next(3);
    r.Next(3);
    // The chance is worked out again after the attack. Training may have raised the skill by 1 or
    // 2, but a point adds just 0.02 to the sum, too little to move the rounded result. A training
    // draw exists only for a roll that hit.
    if (r.Next(101) <= S().GetHitChance(target, true, bpHead)) r.Next(3);
  }
  // The blood is drawn once for the whole burst and not once per shot.
  r.Next(9);
  r.Next(2);
  EXPECT_TRUE(r.Done());

  trace.Clear();
  EXPECT_EQ(S().Attack(target, true, bpHead), -1);
  EXPECT_EQ(S().Attack(target, false, bpHead), -1);
  EXPECT_TRUE(trace.Draws().empty());

  // On a tile: a burst fires what is left, all at once; an empty magazine or an unseen tile does nothing.
  Arm(S(), pistol, 2);
  // AttackLoc returns -1 here although both cartridges were fired, and -1 again two lines on with
  // nothing loaded. The result doesn't tell the two apart, so the tests look at the magazine and
  // the draws.
  EXPECT_EQ(S().AttackLoc(P(6, 6), true, bpBody), -1);
  EXPECT_EQ(S().Inventory->List[0].Magazine, 0);
  trace.Clear();
  EXPECT_EQ(S().AttackLoc(P(6, 6), false, bpBody), -1);
  Arm(S(), pistol, 5);
  EXPECT_EQ(S().AttackLoc(P(19, 19), false, bpBody), -1) << "out of range";
  EXPECT_EQ(S().Inventory->List[0].Magazine, 5);
  EXPECT_TRUE(trace.Draws().empty());

  // A thrown weapon uses up its stack; the last one leaves the hand empty.
  TWeapon& knives = AddWeapon(DB(), "knives", 10, amThrow);
  knives.Accuracy = 100;
  knives.Damage = 1;
  Arm(S(), knives, 0, 2);
  EXPECT_EQ(S().Attack(target, true, bpHead), 0) << "a burst counts the empty magazine: no shot";
  EXPECT_EQ(S().Inventory->List[0].Quantity, 2);
  EXPECT_GE(S().Attack(target, false, bpHead), 0);
  EXPECT_EQ(S().Inventory->List[0].Quantity, 1);
  EXPECT_EQ(S().Equipped, 0);
  // Throwing the last knife empties the slot and sets Equipped to -1. The index would otherwise
  // point at an empty slot.
  EXPECT_GE(S().Attack(target, false, bpHead), 0);
  EXPECT_EQ(S().Equipped, -1);
  EXPECT_TRUE(S().Inventory->List[0].IsEmpty());

  // Thrown on a tile: a burst throws what is left, at once.
  Arm(S(), knives, 0, 2);
  static_cast<void>(S().AttackLoc(P(5, 5), true, bpBody));
  EXPECT_EQ(S().Equipped, -1);
  EXPECT_TRUE(S().Inventory->List[0].IsEmpty());
}

TEST_F(CombatTest, HitRollEqualToTheChanceHits) {
  TWeapon& knife = AddWeapon(DB(), "knife", 10, amNone);
  knife.Damage = 5;
  knife.Accuracy = 50;
  Arm(S(), knife, 0);
  S().Statistics[stStrength] = 7;
  // The first draw after seeding is read here, and the same seed is set again before each attack.
  // This works because melee aimed at the head draws nothing before its hit roll, so the attack
  // meets the same value.
  RandSeed = 11;
  const int32_t roll = Random(101);
  // Melee at the head: 10 - 10 + 50, 70 % of it = 35; the effects' change brings it to the roll.
  S().Modifiers.Total.AccuracyChange = roll - 35;
  ASSERT_EQ(S().GetHitChance(target, false, bpHead), roll);
  RandSeed = 11;
  EXPECT_EQ(S().Attack(target, false, bpHead), 8);
  // One point less puts the chance at roll - 1, so the same roll now misses.
  S().Modifiers.Total.AccuracyChange = roll - 36;
  RandSeed = 11;
  TRandomTrace trace;
  EXPECT_EQ(S().Attack(target, false, bpHead), 0);
  EXPECT_EQ(trace.Bounds(), (std::vector<int32_t>{101, 9, 2})) << "a miss draws no training";
}

TEST_F(CombatTest, AimAtTheBodyHitsADrawnPart) {
  TWeapon& knife = AddWeapon(DB(), "knife", 10, amNone);
  knife.Damage = 1;
  Arm(S(), knife, 0);
  S().Modifiers.Total.AccuracyChange = 100;
  std::vector<TBodyPart> seen;
  // Sixty seeds are enough to bring up all four parts, which the count after the loop confirms.
  for (uint32_t seed = 0; seed < 60; ++seed) {
    T().MyBody->MaxHeal();
    RandSeed = seed;
    TRandomTrace trace;
    ASSERT_GT(S().Attack(target, false, bpBody), 0);
    TDrawReader r(trace.Draws());
    const TBodyPart part = r.Part();  // above 70: 0 head, 1 and 2 arm, 3 and 4 leg
    // Checks both ways: the drawn part has lost health and the three others are still whole.
    for (TBodyPart p : {bpBody, bpHead, bpArm, bpLeg}) {
      const TBodyPartInfo info = T().MyBody->fGetPartInfo(p);
      EXPECT_EQ(info.Health < info.MaxHealth, p == part) << "seed " << seed << " part " << int{p};
    }
    if (std::find(seen.begin(), seen.end(), part) == seen.end()) seen.push_back(part);
  }
  EXPECT_EQ(seen.size(), 4u);
  EXPECT_TRUE(T().OnWeaponHit(nullptr)) << "no weapon: only the blood";
}

TEST_F(CombatTest, BloodLandsOnTheDrawnNeighbour) {
  TWeapon& knife = AddWeapon(DB(), "knife", 10, amNone);
  Arm(S(), knife, 0);
  S().Modifiers.Total.AccuracyChange = 100;
  // The target has to survive every attack of the three positions. A kill would raise the skill by
  // 5 and break the count of trainings at the end.
  T().Statistics[stEndurance] = 1000;
  T().fHealth = static_cast<int16_t>(T().CalcMaxHealth());
  T().MyBody->MaxHeal();
  int trainings = 0;
  // Indexed by the draw of bound 9: 0 to 3 are left, right, up and down, 4 to 7 the diagonals, and
  // 8 the target's own tile.
  const int dx[9] = {-1, 1, 0, 0, -1, -1, 1, 1, 0};
  const int dy[9] = {0, 0, -1, 1, -1, 1, -1, 1, 0};
  for (const TPos at : {P(5, 5), P(0, 0), P(19, 19)}) {
    T().Position = at;
    // Keeps the shooter on the map and in melee reach: up and to the left of the target, or at (1,
    // 1) when the target is in the corner (0, 0).
    S().Position = P(at.X == 0 ? 1 : at.X - 1, at.Y == 0 ? 1 : at.Y - 1);
    std::vector<bool> seen(9, false);
    for (uint32_t seed = 0; seed < 80; ++seed) {
      // The sprite is 0 or 1, so -1 wipes what earlier seeds left. An old stain could otherwise
      // pass for the new one.
      for (auto& column : map->Nodes)
        for (TNode& node : column) node.Effect = -1;
      T().MyBody->MaxHeal();
      RandSeed = seed;
      TRandomTrace trace;
      ASSERT_GE(S().Attack(target, false, bpHead), 0);
      const auto& d = trace.Draws();
      ASSERT_GE(d.size(), 2u);
      if (d[1].result == 0) ++trainings;  // the roll, the training draw, then the blood
      // The last two draws are the side and the sprite, so both are read from the end of the
      // trace.
      const int side = d[d.size() - 2].result;
      const int sprite = d.back().result;
      seen[static_cast<size_t>(side)] = true;
      // At an edge the blood stays on the map: at (0, 0) the side 0 points to x = -1 and lands on
      // x = 0 instead.
      const int x = std::clamp(at.X + dx[side], 0, 19);
      const int y = std::clamp(at.Y + dy[side], 0, 19);
      EXPECT_EQ(map->NodeAt(x, y)->Effect, sprite) << "side " << side << " of " << at.X << "," << at.Y;
    }
    EXPECT_EQ(std::count(seen.begin(), seen.end(), true), 9);
  }
  EXPECT_EQ(S().Skills[skHandToHand], trainings) << "one point for each training draw of 0";
}

TEST_F(CombatTest, SmokeWeaponRaisesTheSmoke) {
  TWeapon& smoke = Pistol();
  smoke.AccuracyLoss = 0;
  smoke.Accuracy = 100;
  smoke.EffectList[0] = "weap.smoke";
  // The weapon pierces even reinforced material, so the unchanged tile health below is due to the
  // tile and not to a weak weapon.
  smoke.PiercingStrengh = msReinforced;
  AddEffect(DB(), "weap.smoke", 1).TileEffect = true;
  Arm(S(), smoke, 12);
  map->NodeAt(6, 6)->SmokeLevel = 10;
  RandSeed = 2;
  TRandomTrace trace;
  static_cast<void>(S().AttackLoc(P(6, 6), false, bpBody));
  // No scatter draws follow the roll, since a chance of 100 always hits. The second draw adds 0 to
  // 49, so the level goes from 10 to between 160 and 209; smoke adds to what is there and leaves
  // no effect id on the tile.
  ASSERT_EQ(trace.Bounds(), (std::vector<int32_t>{101, 50}));
  EXPECT_EQ(map->NodeAt(6, 6)->SmokeLevel, 10 + 150 + trace.Draws()[1].result);
  EXPECT_EQ(map->NodeAt(6, 6)->EffectID.str(), kNone);
  EXPECT_EQ(map->NodeAt(6, 6)->HP, 100) << "a tile that cannot be destroyed keeps its health";

  // Off the viewed map the weapon's accuracy is the chance within range; beyond it nothing happens.
  b.View(b.Map(1, 0));
  trace.Clear();
  static_cast<void>(S().AttackLoc(P(6, 6), false, bpBody));
  EXPECT_EQ(trace.Bounds(), (std::vector<int32_t>{101, 50}));
  trace.Clear();
  EXPECT_EQ(S().AttackLoc(P(19, 19), false, bpBody), -1);
  EXPECT_TRUE(trace.Draws().empty());
}

TEST_F(CombatTest, AttackOnTheGoneOrUnseenMisses) {
  Arm(S(), Pistol(), 12);
  T().IsPlayer = true;
  T().Position = P(2, 5);
  b.Paint(map, {"", "", "", "", "..#"});  // (2, 4) hides (2, 5)
  // Clearing the log first makes sure that the line read below comes from this attack. The attack
  // is refused before any draw, yet the attacked player is still told of it.
  b.Log.Clear();
  TRandomTrace trace;
  EXPECT_EQ(S().Attack(target, false, bpBody), -1);
  EXPECT_TRUE(trace.Draws().empty());
  ASSERT_FALSE(b.Log.Lines().empty());
  const TLogLine& line = b.Log.Lines().back();
  EXPECT_EQ(line.Text(), "- Shooter attacked you and missed. You are in perfect shape. ");
  EXPECT_EQ(line.spans[0].colour, clPlayerAttack);

  EXPECT_EQ(S().Attack(nullptr, false, bpBody), -1);
  TWorldBuilder::MakeDead(target);
  // Brings the target back into plain sight, so its death is what refuses the attack.
  T().Position = P(3, 2);
  EXPECT_EQ(S().Attack(target, false, bpBody), -1);
}

TEST_F(CombatTest, AttackDrawsInOrderWithSplashEffectsAndBlood) {
  TWeapon& launcher = Pistol();
  launcher.SplashDamage = true;
  launcher.SplashDist = 1;
  launcher.SplashRatio = 50;
  launcher.EffectList[0] = "burn";
  launcher.EffectList[1] = "fire";
  // No record of this name is added to the database. It has to be passed over without a draw, or
  // the count at the end would not come out.
  launcher.EffectList[2] = "unknown";
  TItemEffect& burn = AddEffect(DB(), "burn", 10);
  TItemEffect& fire = AddEffect(DB(), "fire", 5);
  fire.TileEffect = true;
  fire.SpriteID = 7;
  static_cast<void>(burn);
  Arm(S(), launcher, 12);
  S().Skills[skHandgun] = 0;
  const pCreature near = Place(P(4, 3), "Near");
  const pCreature far = Place(P(6, 2), "Far");
  // High endurance keeps the three in the blast alive through all four bursts, since a death would
  // change who is hit. Far stays outside and needs none.
  for (const pCreature& c : {shooter, target, near}) {
    c->Get()->Statistics[stEndurance] = 200;
    c->Get()->fHealth = static_cast<int16_t>(c->Get()->CalcMaxHealth());
    c->Get()->MyBody->MaxHeal();
  }
  S().IsPlayer = true;

  // Four seeds of three shots use exactly the 12 cartridges loaded. A further seed would need the
  // magazine filled again.
  for (uint32_t seed : {1u, 2u, 3u, 4u}) {
    RandSeed = seed;
    TRandomTrace trace;
    b.Log.Clear();
    const int total = S().Attack(target, true, bpBody);
    TDrawReader r(trace.Draws());
    TBodyPart part = r.Part();
    // Worked out once, from the first aim. Later shots draw a new part to wound but are still
    // rolled against this chance.
    const int chance = S().GetHitChance(target, true, part);
    int expected = 0;
    int hits = 0;
    for (int shot = 0; shot < 3; ++shot) {
      const int up = r.Next(3);
      const int down = r.Next(3);
      const int d = 20 + up - down;  // distance 1: no loss, spread Round(3.0)
      if (r.Next(101) <= chance) {
        ++hits;
        r.Next(3);
        expected += d;
        // Splash: the shooter, the target and Near (within 1 of the target), in the map's list order.
        const int half = d / 2 + (d % 2 == 1 && (d / 2) % 2 == 1 ? 1 : 0);  // Round(d x 50 / 100)
        // The half is rounded to the even neighbour: 19 gives 9.5 and so 10, and 21 gives 10.5 and
        // also 10. The target takes the splash on top of the direct hit, so a hit of 20 adds 20 +
        // 3 x 10 = 50 to the total. Each splash victim brings its own training draw.
        for (int v = 0; v < 3; ++v) {
          r.Next(3);
          expected += half;
        }
      }
      // A new aim follows each shot, the last one too, so a burst of three draws four aims.
      part = r.Part();
    }
    // The tile effect on the 3 x 3 square round the target (x outer, y inner): the duration's spread, two
    // draws a tile.
    int firstDuration = 0;
    for (int tile = 0; tile < 9; ++tile) {
      const int up = r.Next(2);
      const int down = r.Next(2);
      // Tile 0 is the corner (2, 1) of the square round (3, 2), the one compared below. Both draws
      // are 0 or 1, so the duration is 4, 5 or 6.
      if (tile == 0) firstDuration = 5 + up - down;
    }
    EXPECT_EQ(map->NodeAt(2, 1)->EffectDuration, firstDuration) << "seed " << seed;
    r.Next(9);
    r.Next(2);
    EXPECT_TRUE(r.Done()) << "seed " << seed;
    EXPECT_EQ(total, expected) << "seed " << seed;
    EXPECT_EQ(map->NodeAt(4, 3)->EffectID.str(), "fire");
    EXPECT_EQ(map->NodeAt(4, 3)->Effect, 7);
    EXPECT_GE(map->NodeAt(2, 1)->EffectDuration, 4);
    EXPECT_LE(map->NodeAt(2, 1)->EffectDuration, 6);
    EXPECT_EQ(map->NodeAt(5, 2)->EffectID.str(), kNone) << "outside the square";
    ASSERT_FALSE(b.Log.Lines().empty());
    const std::string text = b.Log.Lines().back().Text();
    // Finding the text at position 0 makes this a test of how the line starts; the rest depends on
    // which shots hit.
    EXPECT_EQ(text.rfind("- You sprayed bullets at Target with your pistol.", 0), 0u) << text;
    if (hits > 0) {
      EXPECT_LT(near->Get()->fHealth, near->Get()->CalcMaxHealth()) << "the splash wounds";
      EXPECT_NE(text.find(" near is hit by the blast,"), std::string::npos) << text;
      EXPECT_NE(text.find(" you are hit by the blast,"), std::string::npos) << text;
    }
  }
  const auto& active = T().Modifiers.List;
  EXPECT_TRUE(std::any_of(active.begin(), active.end(), [](const TUnderEffect& e) { return e.EffectID == "burn"; }))
      << "the lasting effect joins the target";
  EXPECT_TRUE(far->Get()->MyBody->IsHealthy()) << "two tiles from the target: out of the splash";
}

// A player caught in the blast of an attack between two others gets a line of its own, in the colour of
// attacks on the player, instead of a clause on whatever line the log happened to end with.
TEST_F(CombatTest, BystanderPlayerHitByTheBlastGetsItsOwnLine) {
  TWeapon& launcher = Pistol();
  launcher.SplashDamage = true;
  launcher.SplashDist = 1;
  launcher.SplashRatio = 10;
  Arm(S(), launcher, 12);
  S().Modifiers.Total.AccuracyChange = 100;  // every shot hits
  const pCreature bystander = Place(P(4, 3), "Bystander");
  bystander->Get()->IsPlayer = true;
  b.Log.Clear();
  // Neither the shooter nor the target is the player, so this unrelated line is the last one when
  // the blast comes. It shows whether a clause gets attached to the wrong line.
  b.Log.StartColouredLine("- You walk.", clSuccess);
  RandSeed = 5;
  ASSERT_GT(S().Attack(target, true, bpBody), 0);
  ASSERT_EQ(b.Log.Lines().size(), 2u);
  EXPECT_EQ(b.Log.Lines()[0].Text(), "- You walk.") << "the earlier line is left alone";
  EXPECT_EQ(b.Log.Lines()[1].Text(),
            "- you are hit by the blast, you are hit by the blast, you are hit by the blast,")
      << "one clause per shot on the player's own line";
  for (const auto& span : b.Log.Lines()[1].spans) EXPECT_EQ(span.colour, clAttackOnPlayer);
}

// Off the viewed map an area attack has the weapon's accuracy as far as its range reaches, and nothing beyond.
TEST_F(CombatTest, AreaAttackOffTheViewedMapReachesItsRange) {
  TWeapon& pistol = Pistol();  // range 15
  b.View(b.Map(1, 0));
  S().Position = P(2, 2);
  // The last tile within the range of 15 and the first one beyond it. Both attacks return -1, so a
  // cartridge spent and a roll drawn are what tell them apart.
  for (const int off : {15, 16}) {
    Arm(S(), pistol, 5);
    TRandomTrace trace;
    EXPECT_EQ(S().AttackLoc(P(2 + off, 2), false, bpBody), -1);
    EXPECT_EQ(S().Inventory->List[0].Magazine, off == 15 ? 4 : 5) << off << " tiles off";
    EXPECT_EQ(trace.Draws().empty(), off == 16) << off << " tiles off";
  }
}

TEST_F(CombatTest, AreaMissLandsNearAndSplashRollsAgainst90) {
  TWeapon& grenade = Pistol();
  grenade.Accuracy = 0;  // perception 10 + 0: chance 10
  grenade.AccuracyLoss = 0;
  grenade.EffectList[0] = "fire";
  TItemEffect& fire = AddEffect(DB(), "fire", 5);
  fire.TileEffect = true;
  Arm(S(), grenade, 12);
  S().Position = P(5, 5);
  T().Position = P(15, 15);  // out of every blast
  const TPos aim = P(10, 10);
  std::vector<int> seenX, seenY;
  for (uint32_t seed = 0; seed < 60; ++seed) {
    for (auto& column : map->Nodes)
      for (TNode& node : column) node.EffectID = kNone;
    // Sixty single shots need more than the 12 cartridges loaded, so the magazine is filled for
    // each seed.
    S().Inventory->List[0].Magazine = 12;
    RandSeed = seed;
    TRandomTrace trace;
    EXPECT_EQ(S().AttackLoc(aim, false, bpBody), -1);
    const auto& d = trace.Draws();
    ASSERT_GE(d.size(), 1u);
    // The roll may equal the chance, so 0 to 10 hit the aim and draw no scatter.
    if (d[0].result <= 10) {
      EXPECT_EQ(map->NodeAt(10, 10)->EffectID.str(), "fire") << "a hit lands on the aim";
      continue;
    }
    ASSERT_GE(d.size(), 3u);
    // Each scatter draw has bound 4, so the offset is -2 to 1 and never 2: from 10 the shot lands
    // on 8, 9, 10 or 11. The limits after the loop check exactly this.
    const int x = 10 - 2 + d[1].result;
    const int y = 10 - 2 + d[2].result;
    EXPECT_EQ(map->NodeAt(x, y)->EffectID.str(), "fire") << "seed " << seed;
    seenX.push_back(x - 10);
    seenY.push_back(y - 10);
  }
  ASSERT_FALSE(seenX.empty());
  EXPECT_EQ(*std::min_element(seenX.begin(), seenX.end()), -2);
  EXPECT_EQ(*std::max_element(seenX.begin(), seenX.end()), 1);
  EXPECT_EQ(*std::min_element(seenY.begin(), seenY.end()), -2);
  EXPECT_EQ(*std::max_element(seenY.begin(), seenY.end()), 1);

  // A splash weapon: everybody in the radius, the attacker too, rolls against 90, whatever the chance.
  grenade.EffectList[0] = kNone;
  grenade.SplashDamage = true;
  grenade.SplashDist = 3;
  grenade.Damage = 1;
  // Shooter and target are so close to the aim that the radius of 3 covers both even when the shot
  // scatters by two tiles. Both therefore roll for every seed.
  S().Position = P(4, 4);
  T().Position = P(5, 4);
  S().IsPlayer = true;
  int hitsOver10 = 0;
  bool saw90 = false;
  for (uint32_t seed = 0; seed < 400; ++seed) {
    S().Inventory->List[0].Magazine = 12;
    for (const pCreature& c : {shooter, target}) c->Get()->MyBody->MaxHeal();
    S().Skills.fill(0);  // training would lift the chance of 10
    RandSeed = seed;
    TRandomTrace trace;
    b.Log.Clear();
    static_cast<void>(S().AttackLoc(P(5, 4), false, bpHead));
    TDrawReader r(trace.Draws());
    // This first roll only decides where the blast lands. A miss here costs the two scatter draws,
    // but the victims are rolled for all the same.
    if (r.Next(101) > 10) {
      r.Next(4);
      r.Next(4);
    }
    std::string expected = "- You attacked with your pistol.";
    for (const char* name : {"Shooter", "Target"}) {  // the map's list order
      r.Next(0);  // damage 1: spread Round(0.15) = 0
      r.Next(0);
      const int roll = r.Next(101);
      saw90 = saw90 || roll == 90;
      // A victim who avoids the blast draws nothing more, while one who is hit adds the training,
      // the side and the sprite before the next victim's turn.
      if (roll > 90) {
        expected += std::string(" ") + name + " avoid being hit.";
        continue;
      }
      ++hitsOver10;
      expected += std::string(" ") + name + " is hit in the head.";
      r.Next(3);
      r.Next(9);
      r.Next(2);
    }
    EXPECT_TRUE(r.Done()) << "seed " << seed;
    EXPECT_EQ(b.Log.Lines().back().Text(), expected) << "seed " << seed;
  }
  // There are 800 victim rolls. A chance of 10 would hit on 11 of 101 values, about 87 times, and
  // 90 hits on 91 of 101, about 720 times.
  EXPECT_GT(hitsOver10, 400) << "far more hits than a chance of 10 would give";
  EXPECT_TRUE(saw90) << "a roll of exactly 90 hits";
}

TEST_F(CombatTest, DestructibleTilesAndObjects) {
  TNodeData wall;
  wall.Terrain = ntWall;
  wall.Destroyable = true;
  wall.Strength = msWeak;
  wall.Health = 100;
  wall.Block = true;
  wall.BlockView = true;
  TNode& node = *map->NodeAt(6, 2);
  // The record holds the material and its strength, while the health and the two block flags in
  // use belong to the tile, so they are set separately.
  node.Data = &wall;
  node.HP = 100;
  node.BlockPath = true;
  node.BlockVision = true;
  TWeapon& gun = Pistol();
  gun.Damage = 25;
  gun.Accuracy = 100;
  gun.AccuracyLoss = 0;
  gun.PiercingStrengh = msNormal;
  Arm(S(), gun, 12);
  auto box = std::make_unique<TClutter>("Box", 1);
  box->fDestructible = true;
  // 51 is chosen so that two hits of 25 leave exactly 1: the box must stand at 1 and fall at 0.
  // The third hit stops at 0 instead of -24.
  box->Health = 51;
  const pActivator object = b.PlaceObject(map, P(6, 2), std::move(box));
  T().Position = P(3, 3);

  struct TStep {
    int hp;
    bool vision, path;
    int box;  // 51 -> 26 -> 1 (still standing) -> 0
  };
  // 100 -> 75 -> 50 (half of 100 lost: sight passes) -> 25 -> 0 (the way is open).
  for (const TStep& k : {TStep{75, true, true, 26}, TStep{50, false, true, 1}, TStep{25, false, true, 0},
                         TStep{0, false, false, 0}}) {
    // Reset before each shot, so the flag checked below was raised by that shot.
    w().ForceRedraw = false;
    static_cast<void>(S().AttackLoc(P(6, 2), false, bpBody));
    // The tile loses exactly 25 each time: the spread that varies the damage to creatures has no
    // part here.
    EXPECT_EQ(node.HP, k.hp);
    EXPECT_EQ(node.BlockVision, k.vision) << "hp " << k.hp;
    EXPECT_EQ(node.BlockPath, k.path) << "hp " << k.hp;
    EXPECT_TRUE(w().ForceRedraw);
    EXPECT_EQ(object->Get()->Health, k.box);
    EXPECT_EQ(object->Get()->fDestroyed, k.box == 0) << "box health " << k.box;
  }
  EXPECT_EQ(object->Get()->Health, 0);
  EXPECT_TRUE(object->Get()->fDestroyed);

  // A weapon that does not pierce the material (equal is not enough) leaves the tile whole.
  node.HP = 100;
  node.BlockVision = true;
  gun.PiercingStrengh = msWeak;
  static_cast<void>(S().AttackLoc(P(6, 2), true, bpBody));
  EXPECT_EQ(node.HP, 100);
  EXPECT_TRUE(node.BlockVision);
  EXPECT_EQ(S().Inventory->List[0].Magazine, 12 - 4 - 3) << "a burst uses three at once";

  // A weapon without ammunition bursts three times whatever its slot's magazine holds.
  TWeapon& hammer = AddWeapon(DB(), "hammer", 10, amNone);
  hammer.Damage = 10;
  hammer.PiercingStrengh = msNormal;
  Arm(S(), hammer, 0);
  // The hammer is a melee weapon, so the shooter has to stand next to the tile.
  S().Position = P(5, 2);
  S().Modifiers.Total.AccuracyChange = 100;
  node.HP = 100;
  static_cast<void>(S().AttackLoc(P(6, 2), true, bpBody));
  EXPECT_EQ(node.HP, 70);
}

TEST_F(CombatTest, AreaAttackKillsOnce) {
  TWeapon& grenade = Pistol();
  grenade.SplashDamage = true;
  grenade.SplashDist = 2;
  grenade.Damage = 500;
  grenade.DamageLoss = 0;
  Arm(S(), grenade, 12);
  S().Position = P(2, 2);
  T().Position = P(8, 8);
  int kills = 0;
  for (uint32_t seed = 0; seed < 10; ++seed) {
    // Everything the previous seed changed is put back: magazine, body, life, score and alert
    // level. The expected sums hold only for a fresh start.
    S().Inventory->List[0].Magazine = 12;
    T().Position = P(8, 8);
    T().MyBody->MaxHeal();
    T().fAlive = true;
    S().Score = TScore{};
    S().AlertLevel = 0;
    RandSeed = seed;
    static_cast<void>(S().AttackLoc(P(8, 8), true, bpHead));
    if (T().fAlive) continue;  // every roll missed
    ++kills;
    // A burst sets off three blasts of 500 each. Those that reach the body after the first deadly
    // one must not count the kill again or raise the alert further: 15 for the hit and 50 for the
    // kill, once.
    EXPECT_EQ(S().Score.KillCivi, 1) << "seed " << seed;
    EXPECT_EQ(S().Score.Score, 20u) << "seed " << seed;
    EXPECT_EQ(S().AlertLevel, 15 + 50) << "seed " << seed;
  }
  EXPECT_GE(kills, 5) << "three shots against 90 each: nearly every seed kills";
}

TEST_F(CombatTest, OnHitScoresTheKillByFaction) {
  struct TCase {
    const char* faction;
    bool legal, police, zombie;
    // A pointer to a member, so each row names the counter that has to go up. It is read below
    // with the .* operator on the shooter's score.
    uint16_t TScore::*counter;
    uint32_t score;
    int wanted;
  };
  // Being wanted depends on the law and the score on the kind of victim. An outlawed police
  // faction still counts as cops but costs no alert, and a zombie of a legal faction brings the
  // highest score without any.
  const TCase cases[] = {
      {"police", true, true, false, &TScore::KillCops, 100, 15 + 50},
      {"police", false, true, false, &TScore::KillCops, 100, 0},
      {"Military", true, false, false, &TScore::KillCops, 150, 65},
      {"civilian", true, false, true, &TScore::KillZomb, 200, 0},
      {"civilian", true, false, false, &TScore::KillCivi, 20, 65},
      {"traders", false, false, false, &TScore::KillGang, 100, 0},
  };
  for (const TCase& k : cases) {
    // The same id occurs in several rows, so the old factions go before a new one is added. The
    // target joins the new one at once, because its pointer would refer to a removed faction.
    w().Factions->RemoveAllFactions();
    TLocalFaction& f = Faction(k.faction, k.legal, k.police);
    Join(T(), f);
    T().Job = k.zombie ? jtZombie : jtUnemployed;
    S().Score = TScore{};
    S().AlertLevel = 0;
    S().FactionPtr = nullptr;
    S().FactionID = "player";
    T().MyBody->MaxHeal();
    TWorldBuilder::MakeDead(target);
    // The body is beyond living while the flag still says alive. OnHit has to notice this, clear
    // the flag and credit the shooter.
    T().fAlive = true;
    EXPECT_FALSE(T().OnHit(shooter)) << "nobody sees it";
    EXPECT_FALSE(T().fAlive);
    EXPECT_EQ(S().Score.*k.counter, 1) << k.faction;
    EXPECT_EQ(S().Score.Score, k.score) << k.faction;
    EXPECT_EQ(S().AlertLevel, k.wanted) << k.faction;
    T().MyBody->fInfoParts.pop_back();
  }
}

TEST_F(CombatTest, OnHitCallsWitnessesAndSpoilsRelations) {
  TLocalFaction& traders = Faction("traders", true);
  TLocalFaction& police = Faction("police", true, true);
  TLocalFaction& gang = Faction("gang", false);
  Join(T(), traders);
  Join(S(), gang);
  // Three onlookers for three cases: one of the victim's faction, one of the police and one with
  // no faction at all.
  const pCreature mate = Place(P(5, 5), "Mate");
  const pCreature cop = Place(P(6, 5), "Cop");
  const pCreature stranger = Place(P(7, 5), "Stranger");
  Join(*mate->Get(), traders);
  Join(*cop->Get(), police);

  EXPECT_TRUE(T().OnHit(shooter));
  EXPECT_EQ(T().fAttacker, shooter);
  EXPECT_EQ(mate->Get()->fAttacker, shooter);
  EXPECT_EQ(cop->Get()->fAttacker, shooter) << "the police defend the lawful";
  EXPECT_EQ(stranger->Get()->fAttacker, nullptr);
  EXPECT_EQ(w().Factions->GetRelation(&traders, &gang), -2);
  EXPECT_EQ(w().Factions->GetRelation(&gang, &traders), 0) << "only the victim's side changes";
  EXPECT_EQ(S().AlertLevel, 15);

  // The police shooting a lawful citizen draws no other officer; a built-in faction keeps its relations.
  cop->Get()->fAttacker = nullptr;
  // The mate would take up the case as a member of the faction, so it is sent to the other map.
  // That leaves the officer as the only one who might, and he must not.
  mate->Get()->CurrentMap = b.Map(1, 0);
  Join(S(), police);
  EXPECT_FALSE(T().OnHit(shooter));
  EXPECT_EQ(cop->Get()->fAttacker, nullptr);

  // Off the viewed map somebody always takes it up; only a faction not built in holds a grudge.
  Join(S(), gang);
  b.View(b.Map(1, 0));
  for (const char* id : {"civilian", "gang", "player", "police", "Military", "traders"}) {
    // Only the id changes, on the faction and on the victim, while the faction object stays the
    // same. The different outcome for traders therefore rests on the id alone.
    traders.ID = id;
    T().FactionID = id;
    // Starting from 0 each time makes the -2 the effect of a single hit.
    w().Factions->SetRelation(&traders, &gang, 0);
    EXPECT_TRUE(T().OnHit(shooter)) << id;
    EXPECT_EQ(w().Factions->GetRelation(&traders, &gang), std::string(id) == "traders" ? -2 : 0) << id;
  }
}

}  // namespace
