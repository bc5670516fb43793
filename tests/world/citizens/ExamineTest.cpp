// Examine texts: the sentences built from build, looks, job, the job in progress, belongings and the body.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "support/ItemRecords.h"
#include "support/WorldBuilder.h"

namespace {

// Each test sets up one citizen and compares the generated sentences, either whole or by their
// start, end or a fragment. DescriptionFull() opens with the name and Description() leaves it out;
// for the player both the wording and the way others refer to him change.
class ExamineTest : public ::testing::Test {
 protected:
  ExamineTest() {
    TDatabase& db = *b.World().DB;
    auto cop = std::make_unique<TNPCDef>();
    cop->Name = "Cop";
    cop->ID = "cop";
    cop->Job = jtCop;
    db.NPCTypes.push_back(std::move(cop));
    pistol = &AddWeapon(db, "Pistol", 100, amGun);
    helmet = &AddArmor(db, "Helmet", 50, {bpHead});
    player = b.PlaceCitizen(b.Map(0, 0), {1, 1}, jtUnemployed, "Max");
    // This flag makes texts say "You" in place of the name Max.
    Deref(player)->IsPlayer = true;
  }

  // A living citizen with average build and looks, at full health.
  TCitizen& Person(const std::string& name, bool male, TJobType job = jtCop) {
    const pCreature cell = b.PlaceCitizen(b.Map(0, 0), {3, 3}, job, name);
    TCitizen& c = *Deref(cell);
    c.fSex = male;
    c.fAlive = true;
    // The same definition is used for every job, so a text such as "unemployed female" has to
    // follow the citizen's own Job field.
    c.NpcID = "cop";
    c.Statistics.fill(10);
    // The order matters: the maximum is calculated from the statistics, the reset body takes its
    // limbs from that maximum, and health is then read from the weakest limb.
    c.MyBody->MaxHealth = c.CalcMaxHealth();
    c.MyBody->ResetBody();
    c.fHealth = c.MyBody->GetLowestHealth();
    return c;
  }

  void Doing(TCitizen& c, TAIOrder order, const pCreature& target = {}, const pActivator& object = {}) {
    TAIJob job = TOrderManager::NewEmptyJob();
    job.Order = order;
    job.DestPeople = target;
    job.DestObject = object;
    c.Orders.AddJob(job);
  }

  static bool StartsWith(const std::string& text, const std::string& start) { return text.rfind(start, 0) == 0; }
  static bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
  }

  TWorldBuilder b;
  const TWeapon* pistol = nullptr;
  const TArmor* helmet = nullptr;
  pCreature player;
};

TEST_F(ExamineTest, StrongCopOnPatrolWithPistolAndHelmet) {
  TCitizen& n = Person("N", true);
  // Statistics of 10 add no adjective; 15 is enough for "strong", and charisma stays unmentioned.
  n.Statistics[stStrength] = 15;
  n.Inventory->List[0] = {itWeapon, pistol, amGun, 1, 100, 12, true};
  // Equipped is an index into the inventory list, and -1 means that no weapon is in hand.
  n.Equipped = 0;
  ASSERT_TRUE(n.MyBody->AddArmor(helmet));
  Doing(n, aoPatrol);
  EXPECT_EQ(n.DescriptionFull(),
            "N is a strong male cop. He is patrolling. He is wearing a(n) pistol, a helmet and he is in perfect shape.");
  n.Equipped = -1;
  EXPECT_EQ(n.DescriptionFull(), "N is a strong male cop. He is patrolling. , a helmet and he is in perfect shape.")
      << "without a weapon the armour and \" and \" follow the order directly";
}

TEST_F(ExamineTest, BuildAndLooks) {
  TCitizen& woman = Person("N", false, jtUnemployed);
  woman.Statistics[stCharisma] = 14;
  // The job comes before the sex when it reads as an adjective, "unemployed female", but after it
  // as a noun, "male cop".
  EXPECT_TRUE(StartsWith(woman.DescriptionFull(), "N is a good looking unemployed female. "));
  TCitizen& man = Person("M", true);
  // Both values lie below average, so the two adjectives are joined with "and".
  man.Statistics[stStrength] = 7;
  man.Statistics[stCharisma] = 7;
  EXPECT_TRUE(StartsWith(man.DescriptionFull(), "M is a weak and repulsive male cop. ")) << man.DescriptionFull();
  EXPECT_TRUE(StartsWith(man.Description(), "a weak and repulsive male cop. ")) << man.Description();
}

TEST_F(ExamineTest, JobInProgress) {
  TCitizen& fleeing = Person("F", true);
  Doing(fleeing, aoFlee, player);
  // When fleeing, only the full text names the pursuer; when fighting, both texts name the
  // opponent.
  EXPECT_NE(fleeing.DescriptionFull().find("He is fleeing from Max. "), std::string::npos) << fleeing.DescriptionFull();
  EXPECT_NE(fleeing.Description().find("He is fleeing. "), std::string::npos) << fleeing.Description();

  TCitizen& fighting = Person("G", true);
  Doing(fighting, aoFight, player);
  EXPECT_NE(fighting.DescriptionFull().find("He is fighting with You. "), std::string::npos);
  EXPECT_NE(fighting.Description().find("He is fighting with You. "), std::string::npos);

  TCitizen& working = Person("W", false);
  const pActivator computer = b.PlaceObject(b.Map(0, 0), {5, 5}, std::make_unique<TWorkItem>(b.World().DB.get()));
  Doing(working, aoUse, {}, computer);
  EXPECT_NE(working.DescriptionFull().find("She is using a(n) computer. "), std::string::npos);

  // A dead target is not named, and nothing follows the order.
  TWorldBuilder::MakeDead(player);
  EXPECT_NE(fighting.DescriptionFull().find("He is fighting with  and "), std::string::npos)
      << fighting.DescriptionFull();
}

TEST_F(ExamineTest, DeadManWhoseHeadWasDestroyed) {
  TCitizen& man = Person("D", true);
  // A huge negative heal acts as damage and destroys the head. The alive flag is cleared by hand
  // on the next line, as the limb and the flag are set up separately here.
  man.MyBody->Heal(bpHead, -10000);
  man.fAlive = false;
  ASSERT_EQ(man.MyBody->GetDeadLimb(), bpHead);
  EXPECT_TRUE(EndsWith(man.Description(), "His head exploded.")) << man.Description();
  EXPECT_EQ(man.DescShort(), "His head exploded. ");
  // The full text reports just the death, without the limb that caused it.
  EXPECT_TRUE(EndsWith(man.DescriptionFull(), " and he is dead."));
}

TEST_F(ExamineTest, PlayersOwnHealth) {
  TCitizen& me = *Deref(player);
  me.fAlive = true;
  me.Statistics[stEndurance] = 20;  // a maximum of 100: the health is the percentage
  const int max = me.CalcMaxHealth();
  ASSERT_EQ(max, 100);
  // Each band is tested at its edges: 100, then 85 to 99, 55 to 84, 35 to 54 and 0 to 34. Below 0
  // no health phrase is added while the player still counts as alive.
  struct {
    int health;
    const char* text;
  } cases[] = {{100, "You ! You are is perfect shape."},  {99, "You ! You are are healthy. "},
               {85, "You ! You are are healthy. "},      {84, "You ! You are are wounded. "},
               {55, "You ! You are are wounded. "},      {54, "You ! You are are heavily wounded. "},
               {35, "You ! You are are heavily wounded. "}, {34, "You ! You are are looking pale. "},
               {0, "You ! You are are looking pale. "},  {-5, "You ! You are "}};
  for (const auto& c : cases) {
    me.fHealth = static_cast<int16_t>(c.health);
    EXPECT_EQ(me.Description(), c.text) << "health " << c.health << " of " << max;
  }
  // Health is still -5 from the last case, so the new text comes from the alive flag alone.
  me.fAlive = false;
  EXPECT_EQ(me.Description(), "You ! You are Dead !");
  EXPECT_EQ(me.DescShort(), "You died!");
}

}  // namespace
