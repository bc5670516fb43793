// The citizen: creation draws, NPC definitions, derived values, ownership queries and the wanted level.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/Files.h"
#include "base/Random.h"
#include "support/ItemRecords.h"
#include "support/TempFolder.h"
#include "support/WorldBuilder.h"
#include "world/factions/Factions.h"

namespace {

// Creates citizens, turns them into NPC types with ApplyDefinition and queries them, checking each
// random value against the draw that produced it. A test sets a seed or a definition, opens a
// TRandomTrace, runs the call and then reads the trace by position, so the order of the draws is
// part of what is tested. AddFaction creates the manager on first use and returns a faction owned
// through a pointer, so the reference outlasts later additions. Derived values such as health are
// worked out again from the citizen's own statistics instead of being written as constants.
TLocalFaction& AddFaction(TWorld& world, const std::string& id) {
  if (!world.Factions) world.Factions = std::make_unique<TFactionManager>(&world);
  auto faction = std::make_unique<TLocalFaction>();
  faction->ID = id;
  faction->EffectName = kNone;
  world.Factions->FactionList.push_back(std::move(faction));
  return *world.Factions->FactionList.back();
}

std::vector<int32_t> Repeat(int32_t bound, int times) {
  // The parentheses matter: they ask for that many copies of bound, where braces would build a
  // list of the two numbers.
  return std::vector<int32_t>(static_cast<size_t>(times), bound);
}

std::vector<int32_t> Concat(std::initializer_list<std::vector<int32_t>> parts) {
  std::vector<int32_t> all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

TEST(CitizenCreateTest, DrawsStatisticsSkillsSexNeedsAndMoneyInOrder) {
  TWorldBuilder b;
  // The faction has to exist before the citizen is constructed, because the constructor looks up
  // "civilian" and stores the pointer checked below.
  TLocalFaction& civilian = AddFaction(b.World(), "civilian");
  RandSeed = 7;
  TRandomTrace trace;
  const TCitizen c(&b.World());

  const auto& d = trace.Draws();
  // The 21 draws give the positions used below: 0 to 4 statistics, 5 to 12 skills, 13 sex, 14 to
  // 19 needs, 20 money. A statistic is thus 6 to 14, a skill 15 to 74 and the money 50 to 599.
  ASSERT_EQ(trace.Bounds(), Concat({Repeat(9, 5), Repeat(60, 8), {2}, Repeat(700, 6), {550}}));
  for (size_t i = 0; i < 5; ++i) EXPECT_EQ(c.Statistics[i], d[i].result + 6) << "statistic " << i;
  for (size_t i = 0; i < 8; ++i) EXPECT_EQ(c.Skills[i], d[5 + i].result + 15) << "skill " << i;
  EXPECT_EQ(c.fSex, d[13].result != 0);
  EXPECT_EQ(c.Orders.AIResult, (TAIResult{aoIdling, reSuccess})) << "a cleared job queue";
  for (size_t i = 0; i < 3; ++i) EXPECT_EQ(c.Needs[i], d[14 + i].result) << "need " << i;
  for (size_t i = 3; i < 6; ++i) EXPECT_EQ(c.Needs[i], 0) << "need " << i << " is drawn, then cleared";
  EXPECT_EQ(c.Money, d[20].result + 50);

  // With the drawn endurance between 6 and 14, health lies between 44 and 76.
  const int endurance = c.Statistics[stEndurance];
  EXPECT_EQ(c.fHealth, 4 * endurance + 20);
  EXPECT_EQ(c.MyBody->MaxHealth, 4 * endurance + 20);
  EXPECT_EQ(c.MyBody->fInfoParts.size(), 4u);
  EXPECT_EQ(c.MyBody->fGetPartInfo(bpBody).Health, 4 * endurance + 20) << "the body is reset to the new maximum";
  EXPECT_EQ(c.fStamina, 2 * c.Statistics[stStrength] + 20);
  EXPECT_EQ(c.Job, jtUnemployed);
  EXPECT_EQ(c.FactionID, "civilian");
  EXPECT_EQ(c.FactionPtr, &civilian);
  EXPECT_EQ(c.Inventory->Count, 50);
  EXPECT_EQ(c.Equipped, -1);
  for (int16_t slot : c.ArmorEquip) EXPECT_EQ(slot, -1);
  EXPECT_EQ(c.RespawnDelay, -1);
  EXPECT_TRUE(c.fAlive);
  EXPECT_EQ(c.Modifiers.DB, b.World().DB.get());
}

// A citizen on the builder's map, with the content an NPC definition refers to.
class ApplyDefinitionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Body files are saved and loaded below the program folder, so it is pointed at the temporary
    // one before a test writes a body.
    SetProgramFolder(tmp.Path());
    TDatabase& db = *b.World().DB;
    pistol = &AddWeapon(db, "pistol", 300, amGun, 12);
    rifle = &AddWeapon(db, "rifle", 900, amRifle, 30);
    helmet = &AddArmor(db, "helmet", 50, {bpHead});
    boots = &AddArmor(db, "boots", 50, {bpLeg});
    bread = &AddMiscItem(db, "bread", mtFood, {iuReduceHunger});
    AddEffect(db, "gangster", -1);
    gang = &AddFaction(b.World(), "gang");
    // The effect is named after it was added to the database; ApplyDefinition is expected to put
    // it on whoever takes this faction.
    gang->EffectName = "gangster";

    def.ID = "Thug";
    def.Job = jtThug;
    def.sex = 1;
    // No body file and no sprites by default, so the plain definition makes only the name,
    // statistic and skill draws, plus one for an open sex.
    def.BodyType = "none";
    def.FactionID = "gang";
    def.Statistics = {10, 12, 9, 10, 8};
    def.Skills = {100, 0, 50, 0, 0, 300, 0, 0};

    citizen = b.PlaceCitizen(b.Map(0, 0), {3, 3});
  }

  TCitizen& C() { return *citizen->Get(); }

  TTempFolder tmp;
  TWorldBuilder b;
  TNPCDef def;
  const TWeapon* pistol = nullptr;
  const TWeapon* rifle = nullptr;
  const TArmor* helmet = nullptr;
  const TArmor* boots = nullptr;
  const TMiscItemDef* bread = nullptr;
  TLocalFaction* gang = nullptr;
  pCreature citizen;
};

TEST_F(ApplyDefinitionTest, DrawsSexOnlyWhenTheDefinitionLeavesItOpen) {
  struct TCase {
    uint8_t sex;
    std::vector<int32_t> lead;  // the draws before the statistics
  };
  b.World().DB->fName_M = {"Al", "Bo"};
  b.World().DB->fName_F = {"Cy", "Di", "Ed"};
  // The list sizes differ, 2 male and 3 female names, so the bound of the first-name draw tells
  // which list was used.
  for (const TCase& k : {TCase{0, {3, 1}}, TCase{1, {2, 1}}, TCase{2, {2}}}) {
    SCOPED_TRACE("sex " + std::to_string(k.sex));
    def.sex = k.sex;
    TRandomTrace trace;
    C().ApplyDefinition(&def);
    std::vector<int32_t> lead = k.lead;
    // With an open sex the size of the name list depends on the sex just drawn, so this bound can
    // be filled in only after the call.
    if (k.sex == 2) lead.push_back(C().fSex ? 2 : 3);
    if (k.sex == 2) lead.push_back(1);
    ASSERT_EQ(trace.Bounds(), Concat({lead, Repeat(5, 5), Repeat(20, 8)}));
    const auto& d = trace.Draws();
    // A drawn sex moves the later draws by one. From nameAt come the first name, the last name,
    // five statistics and eight skills.
    const size_t nameAt = k.sex == 2 ? 1 : 0;
    if (k.sex == 2) {
      EXPECT_EQ(C().fSex, d[0].result != 0);
    }
    const auto& firstNames = C().fSex ? b.World().DB->fName_M : b.World().DB->fName_F;
    EXPECT_EQ(C().Name, firstNames[static_cast<size_t>(d[nameAt].result)] + " Doe");
    // A draw of 0 to 4 less 2 moves a statistic by -2 to +2: a defined 10 with a draw of 4 becomes
    // 12. Skills only gain, by 0 to 19.
    for (size_t i = 0; i < 5; ++i)
      EXPECT_EQ(C().Statistics[i], def.Statistics[i] + d[nameAt + 2 + i].result - 2) << "statistic " << i;
    for (size_t i = 0; i < 8; ++i)
      EXPECT_EQ(C().Skills[i], def.Skills[i] + d[nameAt + 7 + i].result) << "skill " << i;
  }
}

TEST_F(ApplyDefinitionTest, NameListsFollowTheSexAndTheBlankIsAlwaysThere) {
  struct TCase {
    uint8_t sex;
    std::vector<std::string> male, female, last;
    std::vector<int32_t> bounds;  // the two name draws: the list sizes tell which first-name list was used
  };
  const TCase cases[] = {
      {1, {"Al"}, {"Cy", "Di"}, {"Doe"}, {1, 1}},
      {0, {"Al"}, {"Cy", "Di"}, {"Doe"}, {2, 1}},
      {3, {"Al"}, {"Cy", "Di", "Ed"}, {"Doe"}, {3, 1}},  // only 1 is male
      {1, {}, {"Cy"}, {"Doe", "Fox"}, {0, 2}},
      {0, {"Al"}, {"Cy"}, {}, {1, 0}},
  };
  for (const TCase& k : cases) {
    SCOPED_TRACE("sex " + std::to_string(k.sex) + ", bounds " + std::to_string(k.bounds[0]) + " " +
                 std::to_string(k.bounds[1]));
    def.sex = k.sex;
    b.World().DB->fName_M = k.male;
    b.World().DB->fName_F = k.female;
    b.World().DB->LastName = k.last;
    TRandomTrace trace;
    C().ApplyDefinition(&def);
    const std::vector<int32_t> bounds = trace.Bounds();
    ASSERT_GE(bounds.size(), 2u);
    // Only the two name draws are compared; the statistic and skill draws follow them in the same
    // trace.
    EXPECT_EQ((std::vector<int32_t>(bounds.begin(), bounds.begin() + 2)), k.bounds);
    EXPECT_EQ(C().fSex, k.sex == 1);
    const auto& first = k.sex == 1 ? k.male : k.female;
    // An empty list still costs a draw, of bound 0, and gives an empty word. Without male names
    // the result is " Doe" or " Fox", with the blank in front.
    const auto word = [&](const std::vector<std::string>& list, size_t draw) {
      return list.empty() ? std::string() : list[static_cast<size_t>(trace.Draws()[draw].result)];
    };
    EXPECT_EQ(C().Name, word(first, 0) + " " + word(k.last, 1)) << "the blank always stands between";
  }
}

TEST_F(ApplyDefinitionTest, MoneyOfTheDefinitionIsTakenAsItStands) {
  // The entries are added in order from 0: -30, then +10, which leaves -20. A floor at 0 after the
  // first entry would have given 10.
  def.Inventory = {{itMoney, amNone, "", -30}, {itMoney, amNone, "", 10}};
  C().ApplyDefinition(&def);
  EXPECT_EQ(C().Money, -20) << "only spending keeps money from falling below 0";
}

TEST_F(ApplyDefinitionTest, TurnsTheCitizenIntoTheNpcType) {
  // These values differ from those of a fresh citizen, so the checks below can tell a field that
  // is reset from one that is kept.
  C().Money = 999;
  C().AlertLevel = 40;
  C().CurrentState = asWorking;
  C().Needs = {100, 200, 300, 400, 500, 600};
  // Money goes to the purse, and the itNone entry and the unknown gun are skipped. The other
  // entries take slots in order: helmet 0, pistol 1, ammunition 2, rifle 3, boots 4, bread 5.
  def.Inventory = {
      {itArmor, amNone, "helmet", 1}, {itMoney, amNone, "", 200},  {itWeapon, amNone, "pistol", 1},
      {itAmmo, amGun, "", 40},        {itWeapon, amNone, "rifle", 1}, {itArmor, amNone, "boots", 1},
      {itNone, amNone, "", 5},        {itMiscItem, amNone, "bread", 3}, {itWeapon, amNone, "no such gun", 1},
  };
  C().ApplyDefinition(&def);
  const TCitizen& c = C();

  EXPECT_EQ(c.Money, 200) << "money starts again from 0";
  EXPECT_EQ(c.Job, jtThug);
  EXPECT_EQ(c.FactionID, "gang");
  EXPECT_EQ(c.FactionPtr, gang);
  ASSERT_EQ(c.Modifiers.List.size(), 1u);
  EXPECT_EQ(c.Modifiers.List[0].EffectID, "gangster") << "the faction's effect";
  EXPECT_EQ(c.CurrentState, asNone);
  EXPECT_TRUE(c.Orders.Jobs.empty());
  EXPECT_EQ(c.Orders.AIResult.Result, reAborted);
  EXPECT_EQ(c.AlertLevel, 40) << "kept";
  EXPECT_EQ(c.Needs, (TNeeds{100, 200, 300, 400, 500, 600})) << "a thug keeps its needs";
  // The division drops the remainder: a perception of 7 to 11 gives 2 or 3, so the view reaches 8
  // or 9 tiles.
  EXPECT_EQ(c.fViewDistance, c.Statistics[stPerception] / 3 + 6);
  // With strength and endurance at 10 this is (10 + 15 + 10) x 10 = 350.
  EXPECT_EQ(c.fMaxCarry, (c.Statistics[stStrength] + 15 + c.Statistics[stEndurance]) * 10);
  EXPECT_EQ(c.fHealth, 4 * c.Statistics[stEndurance] + 20);
  EXPECT_EQ(c.SpriteID, -1) << "no sprite IDs";
  EXPECT_EQ(c.NpcID, "Thug");

  const TInventory& inv = *c.Inventory;
  EXPECT_EQ(inv.Count, 50);
  ASSERT_EQ(inv.GetUsedSlotCount(), 6) << "helmet, pistol, ammunition, rifle, boots, bread";
  EXPECT_EQ(inv.List[1].Weapon(), pistol);
  EXPECT_EQ(inv.List[2].Quantity, 40);
  EXPECT_EQ(inv.List[3].Weapon(), rifle);
  EXPECT_EQ(c.Equipped, 1) << "only the first weapon";
  // A reload that took its cartridges from the stack would leave 28 of the 40.
  EXPECT_EQ(inv.List[1].Magazine, 12) << "reloaded from nothing";
  EXPECT_EQ(inv.List[3].Magazine, 0);
  EXPECT_EQ(inv.List[2].Quantity, 40) << "an NPC's reload takes no ammunition";
  EXPECT_EQ(c.MyBody->GetArmor(bpHead), helmet);
  EXPECT_EQ(c.MyBody->GetArmor(bpLeg), boots);
}

TEST_F(ApplyDefinitionTest, StartingNeedsOfZombiesAndCouriers) {
  struct TCase {
    TJobType job;
    TNeeds needs;
  };
  for (const TCase& k : {TCase{jtZombie, {0, 0, 1000, 4, 5, 0}}, TCase{jtCourier, {900, 500, 0, 4, 5, 0}}}) {
    SCOPED_TRACE(int{k.job});
    // Six different values show which needs the job overwrites: numbers 3 and 4 come through as 4
    // and 5. They are set again in each pass because the citizen is the same.
    C().Needs = {1, 2, 3, 4, 5, 6};
    def.Job = k.job;
    C().ApplyDefinition(&def);
    EXPECT_EQ(C().Needs, k.needs);
  }
}

TEST_F(ApplyDefinitionTest, LoadsTheBodyAndSizesItToTheCitizen) {
  TBodySet parts;
  for (TBodyPart part : {bpBody, bpHead, bpTail}) parts.Include(part);
  const TBodyClass quad(nullptr, parts, 100);
  // If the save failed, the old body with four parts would stay, so the test stops here.
  ASSERT_TRUE(quad.SaveToFile("Quad"));
  def.BodyType = "Quad";
  def.SpriteIDs = {11, 12, 13};
  TRandomTrace trace;
  C().ApplyDefinition(&def);

  const TBodyClass& body = *C().MyBody;
  // An endurance of 10 gives 60, so the body drops from the file's 100 to 60 and the tail gets a
  // quarter, 15.
  const int max = 4 * C().Statistics[stEndurance] + 20;
  EXPECT_EQ(body.MaxHealth, max);
  ASSERT_EQ(body.fInfoParts.size(), 3u);
  EXPECT_TRUE(body.MySet.Has(bpTail));
  EXPECT_EQ(body.fGetPartInfo(bpBody).MaxHealth, max);
  EXPECT_EQ(body.fGetPartInfo(bpBody).Health, max) << "lowered from the file's 100";
  EXPECT_EQ(body.fGetPartInfo(bpTail).MaxHealth, max / 4);
  EXPECT_EQ(trace.Bounds().back(), 3) << "the sprite is drawn last";
  EXPECT_EQ(C().SpriteID, def.SpriteIDs[static_cast<size_t>(trace.Draws().back().result)]);
}

TEST_F(ApplyDefinitionTest, MissingBodyFileKeepsTheBody) {
  def.BodyType = "NoSuchBody";
  C().ApplyDefinition(&def);
  // A body file that cannot be found is no error: the four parts stay, and the maximum still
  // follows the new endurance.
  EXPECT_EQ(C().MyBody->fInfoParts.size(), 4u);
  EXPECT_EQ(C().MyBody->MaxHealth, 4 * C().Statistics[stEndurance] + 20);
}

TEST(CitizenValuesTest, MaxHealthAndStaminaWithEffects) {
  TWorldBuilder b;
  TCitizen& c = *b.PlaceCitizen(b.Map(0, 0), {1, 1})->Get();
  c.Statistics[stEndurance] = 10;
  c.Statistics[stStrength] = 10;
  // CalcMaxHealth also writes its result into the body, so it has to run after a change of
  // endurance and before the body's maximum is read.
  EXPECT_EQ(c.CalcMaxHealth(), 60);
  EXPECT_EQ(c.MyBody->MaxHealth, 60);
  EXPECT_EQ(c.GetMaxStamina(), 40);

  // The effect is added on reading only: 10 + 2 = 12 gives 4 x 12 + 20 = 68, while the stored
  // statistic stays 10.
  c.Modifiers.Total.StatsModifier[stEndurance] = 2;
  c.Modifiers.Total.SkillModifier[skMedic] = -7;
  c.Skills[skMedic] = 30;
  EXPECT_EQ(c.GetStats(stEndurance), 12);
  EXPECT_EQ(c.Statistics[stEndurance], 10);
  EXPECT_EQ(c.GetSkills(skMedic), 23);
  EXPECT_EQ(c.CalcMaxHealth(), 68);
  EXPECT_EQ(c.GetSkills(skHeavy), 0) << "no slot";

  c.Modifiers.Total.StatsModifier[stStrength] = -25;
  EXPECT_EQ(c.GetMaxStamina(), 0) << "2 x -15 + 20 does not wrap";
}

TEST(CitizenValuesTest, WeaponInHandOrBareHands) {
  TWorldBuilder b;
  TDatabase& db = *b.World().DB;
  const TWeapon& pistol = AddWeapon(db, "pistol", 300, amGun);
  const TArmor& vest = AddArmor(db, "vest", 10, {bpBody});
  TCitizen& c = *b.PlaceCitizen(b.Map(0, 0), {1, 1})->Get();
  ASSERT_TRUE(c.Inventory->AddItem(itWeapon, &pistol, 1));
  ASSERT_TRUE(c.Inventory->AddItem(itArmor, &vest, 1));
  // Bare hands are the first weapon of the database.
  const TWeapon* hands = db.Weapons[0].get();

  struct TCase {
    const char* name;
    int16_t equipped;
    const TWeapon* weapon;
    int16_t after;
  };
  for (const TCase& k : {TCase{"the pistol", 0, &pistol, 0}, TCase{"armour", 1, hands, -1},
                         TCase{"an empty slot", 2, hands, -1}, TCase{"beyond the inventory", 50, hands, -1},
                         TCase{"none", -1, hands, -1}, TCase{"negative", -3, hands, -1}}) {
    SCOPED_TRACE(k.name);
    c.Equipped = k.equipped;
    EXPECT_EQ(c.GetWeapon(), k.weapon);
    // GetWeapon also repairs the slot: an index that leads to no weapon is set to -1, so the call
    // can change the citizen.
    EXPECT_EQ(c.Equipped, k.after);
  }
}

TEST(CitizenOwnershipTest, OwnedObjectsAndZones) {
  TWorldBuilder b{TestSetup(2, 2, 10, 10)};
  const pCreature owner = b.PlaceCitizen(b.Map(0, 0), {1, 1});
  const pCreature other = b.PlaceCitizen(b.Map(0, 0), {2, 1});
  TCitizen& c = *owner->Get();

  const pActivator crate = b.PlaceContainer(b.Map(0, 0), {5, 5});
  const pActivator bed1 = b.PlaceObject(b.Map(0, 0), {6, 5}, std::make_unique<TBed>());
  const pActivator bed2 = b.PlaceObject(b.Map(0, 0), {7, 5}, std::make_unique<TBed>());
  // Adding an owner also lists the object with that owner. The order of the additions counts,
  // because the first match is the one returned.
  for (const pActivator& cell : {crate, bed1, bed2}) cell->Get()->AddOwner(owner);
  EXPECT_TRUE(c.IsMine(crate));
  EXPECT_FALSE(other->Get()->IsMine(crate));
  EXPECT_FALSE(c.IsMine(pActivator{}));
  EXPECT_EQ(c.GetMyActivator(atSleep), bed1) << "the first added";
  EXPECT_EQ(c.GetMyActivator(atShop), nullptr);
  EXPECT_EQ(&c.GetMyActivators(), &c.MyActivators) << "shared, not copied";
  ASSERT_TRUE(b.World().KillActivator(bed1));
  EXPECT_EQ(c.GetMyActivator(atSleep), bed2) << "an object gone is passed over";

  // Sector by sector, x outer and y inner; each sector's zones before its buildings' floors.
  const pZone far = b.AddZone(b.Map(1, 0), {0, 0}, {3, 3}, ztHousing);
  const pZone near = b.AddZone(b.Map(0, 1), {0, 0}, {3, 3}, ztHousing);
  const pZone notMine = b.AddZone(b.Map(0, 1), {4, 4}, {6, 6}, ztPark);
  const PBuildingAncestor building = b.AddBuilding(b.Map(0, 1), 2, 5, 5);
  std::vector<pZone> floors;
  for (int k = 0; k < 2; ++k) floors.push_back(b.AddZone(building->Get()->LevelMap(k), {0, 0}, {4, 4}, ztHousing));
  const pZone nearSecond = b.AddZone(b.Map(0, 1), {7, 7}, {8, 8}, ztHousing);
  // The owner is entered in another order than expected below, so the result shows the order of
  // the search. Sector (0, 1) comes before (1, 0), and nearSecond comes before the floor although
  // it was added after the building.
  for (const pZone& zone : {far, near, floors[1], nearSecond}) zone->Owners.push_back(owner);
  notMine->Owners.push_back(other);
  EXPECT_EQ(c.GetMyZones(), (TZoneList{near, nearSecond, floors[1], far}));
}

TEST(CitizenAlertTest, WantedLevelStaysInRangeAndPoliceHaveNone) {
  struct TCase {
    int start, change, level;
  };
  TWorldBuilder b;
  TLocalFaction& police = AddFaction(b.World(), "police");
  police.Police = true;
  TCitizen& c = *b.PlaceCitizen(b.Map(0, 0), {1, 1})->Get();
  for (const TCase& k : {TCase{4950, 100, 5000}, TCase{30, -100, 0}, TCase{10, 25, 35}}) {
    c.AlertLevel = static_cast<int16_t>(k.start);
    EXPECT_EQ(c.ChangeAlertLevel(k.change), k.level) << k.start << " + " << k.change;
    EXPECT_EQ(c.AlertLevel, k.level);
  }
  // Only the pointer changes and FactionID stays as it was, so the pointer decides who counts as
  // police.
  c.FactionPtr = &police;
  c.AlertLevel = 300;
  // For police the change is not added at all: the 300 already there is wiped as well.
  EXPECT_EQ(c.ChangeAlertLevel(100), 0);
  EXPECT_EQ(c.AlertLevel, 0);
}

}  // namespace
