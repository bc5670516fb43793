// Work items, beds and food sources: fees, refusals, healing draws and a work bench's products.
#include <gtest/gtest.h>

#include <limits>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/Random.h"
#include "support/ItemRecords.h"
#include "support/RandomSeeds.h"
#include "support/WorldBuilder.h"

namespace {

// A housing zone and a hospital on one map; the citizen lives in neither unless a case says so.
class FurnitureTest : public ::testing::Test {
 protected:
  // The user's tile (4, 5) lies past the housing zone in y and short of the hospital in x, so
  // nothing is owed to location. Needs and money start at zero, which lets a case set just the
  // values it is about.
  void SetUp() override {
    map = b.Map(0, 0);
    home = b.AddZone(map, {0, 0}, {4, 4}, ztHousing);
    hospital = b.AddZone(map, {5, 5}, {9, 9}, ztHospital);
    user = b.PlaceCitizen(map, {4, 5});
    C().Needs.fill(0);
    C().Money = 0;
  }

  // Follows the handle anew on each call, so it is usable only once SetUp has placed the citizen.
  TCitizen& C() { return *user->Get(); }

  // Declared first and therefore destroyed last, after the user handle and the handles a derived
  // fixture adds.
  TWorldBuilder b;
  pMap map = nullptr;
  pZone home = nullptr;
  pZone hospital = nullptr;
  pCreature user;
};

// A meal takes 20 off hunger and stops at zero, so 15 becomes 0 and 300 becomes 280. A stranger
// pays 4, while the owner of the food source or a resident of its zone pays 2. Being short of
// money does not refuse the meal: with 3 in hand hunger still falls from 50 to 30 and the 3 is
// kept. Only a hunger of zero refuses, and then nothing is charged.
TEST_F(FurnitureTest, EatingFeesAndHunger) {
  struct TCase {
    const char* name;
    int hunger;
    int money;
    const char* who;  // "owner", "resident" or "stranger"
    bool eats;
    int hungerAfter, moneyAfter;
  };
  const TCase cases[] = {
      {"a light meal", 15, 10, "stranger", true, 0, 6},
      {"a full meal", 300, 10, "stranger", true, 280, 6},
      {"not hungry", 0, 10, "stranger", false, 0, 10},
      {"cannot pay", 50, 3, "stranger", true, 30, 3},
      {"the owner", 50, 10, "owner", true, 30, 8},
      {"a resident", 50, 10, "resident", true, 30, 8},
  };
  for (const TCase& k : cases) {
    SCOPED_TRACE(k.name);
    const pActivator fridge = b.PlaceObject(map, {2, 2}, std::make_unique<TFoodDistro>(), home);
    const std::string who = k.who;
    // Ownership sits on the object and residence on the zone, so the two lower fees are reached by
    // separate routes.
    if (who == "owner") fridge->Get()->AddOwner(user);
    if (who == "resident") home->Owners.push_back(user);
    C().Needs[nkHunger] = static_cast<int16_t>(k.hunger);
    C().Money = k.money;
    EXPECT_EQ(fridge->Get()->Use(user), k.eats);
    EXPECT_EQ(C().Needs[nkHunger], k.hungerAfter);
    EXPECT_EQ(C().Money, k.moneyAfter);
    ASSERT_TRUE(b.World().KillActivator(fridge));
    home->Owners.clear();
  }
}

// Outside the hospital a bed needs a sleep need of at least 5, takes 5 off and costs a stranger 2;
// the player, the bed's owner and a resident sleep free. In the hospital the health need decides
// instead, 2 being refused and 3 accepted. The fee there is 4 even for the player, and sleep may
// drop below zero, as in 2 to -3. Unlike a meal, a bed that can't be paid for is refused.
TEST_F(FurnitureTest, SleepingFeesAndRefusals) {
  struct TCase {
    const char* name;
    pZone* zone;  // where the bed stands; nil for no zone
    const char* who;  // "owner", "resident", "player" or "stranger"
    int sleep, health, money;
    bool sleeps;
    int sleepAfter, moneyAfter;
  };
  pZone none = nullptr;
  const TCase cases[] = {
      {"too little sleep need", &home, "stranger", 4, 0, 10, false, 4, 10},
      {"one sleep", &home, "stranger", 5, 0, 10, true, 0, 8},
      {"cannot pay", &home, "stranger", 50, 0, 1, false, 50, 1},
      {"own bed", &home, "owner", 50, 0, 0, true, 45, 0},
      {"own home", &home, "resident", 50, 0, 0, true, 45, 0},
      {"the player", &home, "player", 50, 0, 0, true, 45, 0},
      {"no zone, player", &none, "player", 50, 0, 0, true, 45, 0},
      {"no zone, stranger", &none, "stranger", 50, 0, 10, true, 45, 8},
      {"hospital, healthy", &hospital, "stranger", 50, 2, 10, false, 50, 10},
      {"hospital patient", &hospital, "stranger", 2, 3, 10, true, -3, 6},
      {"hospital, player", &hospital, "player", 2, 3, 10, true, -3, 6},
      {"hospital, player cannot pay", &hospital, "player", 2, 3, 3, false, 2, 3},
      {"hospital, own bed", &hospital, "owner", 2, 3, 0, true, -3, 0},
  };
  for (const TCase& k : cases) {
    SCOPED_TRACE(k.name);
    const pZone zone = *k.zone;
    // Tile (4, 9) is outside both zones, which suits the cases whose zone is null.
    const TPos at = zone == home ? TPos{2, 2} : zone == hospital ? TPos{6, 6} : TPos{4, 9};
    const pActivator bed = b.PlaceObject(map, at, std::make_unique<TBed>(), zone);
    const std::string who = k.who;
    if (who == "owner") bed->Get()->AddOwner(user);
    if (who == "resident") home->Owners.push_back(user);
    // Assigned in each case rather than only set, so a player case does not leak into the stranger
    // case after it.
    C().IsPlayer = who == "player";
    C().Needs[nkSleep] = static_cast<int16_t>(k.sleep);
    C().Needs[nkHealth] = static_cast<int16_t>(k.health);
    C().Money = k.money;
    EXPECT_EQ(bed->Get()->Use(user), k.sleeps);
    EXPECT_EQ(C().Needs[nkSleep], k.sleepAfter);
    EXPECT_EQ(C().Money, k.moneyAfter);
    ASSERT_TRUE(b.World().KillActivator(bed));
    // The zone outlives the bed. Without this, the cases after "own home" would still find the
    // user among the residents and sleep free.
    home->Owners.clear();
  }
}

// Owning the bed keeps the empty purse from causing a refusal, and a sleep need of 100 covers the
// three uses at 5 each.
TEST_F(FurnitureTest, SleepHealsAWoundedBodyOnADrawOfOne) {
  const pActivator bed = b.PlaceObject(map, {2, 2}, std::make_unique<TBed>(), home);
  bed->Get()->AddOwner(user);
  TBodyClass& body = *C().MyBody;
  C().Needs[nkSleep] = 100;
  {
    TRandomTrace trace;
    ASSERT_TRUE(bed->Get()->Use(user));
    EXPECT_TRUE(trace.Draws().empty()) << "a healthy sleeper draws nothing";
  }
  // The wounds are set once, before the loop, so the order of the pairs matters: the draw of 0
  // must leave 10 for the draw of 1 to raise to 11.
  for (TBodyPartInfo& part : body.fInfoParts) part.Health = 10;
  for (const auto& [draw, health] : {std::pair{0, 10}, std::pair{1, 11}}) {
    RandSeed = SeedForDraw(2, draw);
    TRandomTrace trace;
    ASSERT_TRUE(bed->Get()->Use(user));
    // One bound of 2 for the whole sleep shows that a single draw decides for all parts together,
    // not one draw per part.
    EXPECT_EQ(trace.Bounds(), (std::vector<int32_t>{2}));
    for (const TBodyPartInfo& part : body.fInfoParts)
      EXPECT_EQ(part.Health, health) << "draw " << draw << ", part " << int{part.Part};
    EXPECT_EQ(C().fHealth, health) << "draw " << draw;
  }
}

// Treatment adds a fixed amount per part: 1 to the head, 3 to the body, 2 to arm and leg. The
// sleep need stays at zero from SetUp, so the health need alone admits the patient, and the 4 in
// hand is exactly the fee.
TEST_F(FurnitureTest, HospitalBedTreatsWithoutADraw) {
  const pActivator bed = b.PlaceObject(map, {6, 6}, std::make_unique<TBed>(), hospital);
  TBodyClass& body = *C().MyBody;
  for (TBodyPartInfo& part : body.fInfoParts) part.Health = 10;
  C().Needs[nkHealth] = 50;
  C().Money = 4;
  TRandomTrace trace;
  ASSERT_TRUE(bed->Get()->Use(user));
  EXPECT_TRUE(trace.Draws().empty());
  EXPECT_EQ(body.fGetPartInfo(bpHead).Health, 11);
  EXPECT_EQ(body.fGetPartInfo(bpBody).Health, 13);
  EXPECT_EQ(body.fGetPartInfo(bpArm).Health, 12);
  EXPECT_EQ(body.fGetPartInfo(bpLeg).Health, 12);
  // 11 is the head's value and also the lowest of the four parts checked, so this case can't tell
  // which of the two sets the overall figure.
  EXPECT_EQ(C().fHealth, 11);
  EXPECT_EQ(C().Money, 0);
}

TEST_F(FurnitureTest, ComputersPayOfficeWorkersOnly) {
  // No subtype is set here, so this covers the work item as constructed.
  const pActivator computer = b.PlaceObject(map, {2, 2}, std::make_unique<TWorkItem>(b.World().DB.get()), home);
  for (TJobType job : {jtCourier, jtCop, jtFactoryWorker}) {
    C().Job = job;
    TRandomTrace trace;
    EXPECT_FALSE(computer->Get()->Use(user)) << "job " << int{job};
    EXPECT_TRUE(trace.Draws().empty());
  }
  C().Job = jtOfficeWorker;
  C().Money = 10;
  TRandomTrace trace;
  EXPECT_TRUE(computer->Get()->Use(user));
  // Asserted rather than expected, because the next line indexes the first draw. The pay is that
  // draw itself, so a draw of 0 pays nothing.
  ASSERT_EQ(trace.Bounds(), (std::vector<int32_t>{5}));
  EXPECT_EQ(C().Money, 10 + trace.Draws()[0].result);

  auto lab = std::make_unique<TWorkItem>(b.World().DB.get());
  lab->SetSubType(wiLab);
  const pActivator labCell = b.PlaceObject(map, {3, 3}, std::move(lab), home);
  for (TJobType job : {jtOfficeWorker, jtFactoryWorker, jtDoctor}) {
    C().Job = job;
    EXPECT_FALSE(labCell->Get()->Use(user)) << "job " << int{job};
  }
}

// A factory work bench wired to a crate, and a factory worker.
class WorkBenchTest : public FurnitureTest {
 protected:
  void SetUp() override {
    // Must run first, since the crate, the bench and the job below need its map, zone and citizen.
    FurnitureTest::SetUp();
    TDatabase& db = *b.World().DB;
    // One item per type leaves the widget as the sole mtMisc candidate, which is why the product
    // draw has a bound of 1.
    AddMiscItem(db, "bolt", mtTech, {});
    // The address is kept while another item is added, and the slot lookups depend on it staying
    // valid.
    widget = &AddMiscItem(db, "widget", mtMisc, {});
    AddMiscItem(db, "bread", mtFood, {});
    crateCell = b.PlaceContainer(map, {1, 1}, home);
    crate = static_cast<TContainer*>(crateCell->Get());
    // Starts unlocked so that a test can see the bench lock it.
    crate->fLocked = false;
    auto item = std::make_unique<TWorkItem>(&db);
    item->SetSubType(wiWorkBench);
    item->product = mtMisc;
    item->Container = crateCell;
    benchCell = b.PlaceObject(map, {2, 2}, std::move(item), home);
    bench = static_cast<TWorkItem*>(benchCell->Get());
    C().Job = jtFactoryWorker;
  }

  const TMiscItemDef* widget = nullptr;
  pActivator crateCell;
  // Borrowed from the object in crateCell, so it must not be used once that cell is killed.
  TContainer* crate = nullptr;
  pActivator benchCell;
  TWorkItem* bench = nullptr;
};

// Each use adds 20 to the counter. The fifth reaches 100, which puts the widget in slot 0, locks
// the crate and returns the counter to 0. Pay is 1 plus the first draw, so it must be drawn before
// the product.
TEST_F(WorkBenchTest, TheFifthUseProducesIntoTheLockedCrate) {
  for (int use = 1; use <= 5; ++use) {
    SCOPED_TRACE("use " + std::to_string(use));
    const int money = C().Money;
    TRandomTrace trace;
    ASSERT_TRUE(bench->Use(user));
    const std::vector<int32_t> draws = use < 5 ? std::vector<int32_t>{3} : std::vector<int32_t>{3, 1};
    ASSERT_EQ(trace.Bounds(), draws)
        << "the pay, then on the fifth use the product among the one mtMisc item";
    EXPECT_EQ(C().Money, money + 1 + trace.Draws()[0].result);
    EXPECT_EQ(bench->progress, use < 5 ? 20 * use : 0);
    EXPECT_EQ(crate->ItemList->GetSlot(itMiscItem, widget), use < 5 ? -1 : 0);
    EXPECT_EQ(crate->fLocked, use == 5);
  }
}

TEST_F(WorkBenchTest, AFullCrateLosesTheProductButIsLocked) {
  // The crate counts as full only if each add takes a slot of its own.
  for (int i = 0; i < crate->ItemList->Count; ++i) ASSERT_TRUE(crate->ItemList->AddItem(itMoney, nullptr, 1));
  // One use short of a product: 80 plus 20 makes 100.
  bench->progress = 80;
  ASSERT_TRUE(bench->Use(user));
  EXPECT_EQ(crate->ItemList->GetSlot(itMiscItem, widget), -1);
  EXPECT_TRUE(crate->fLocked);
  EXPECT_EQ(bench->progress, 0);
}

// None of the items added in SetUp is an mtDrug, so the cycle ends with the crate still unlocked
// and empty.
TEST_F(WorkBenchTest, NoProductOfTheTypeResetsTheCounterOnly) {
  bench->product = mtDrug;
  bench->progress = 80;
  TRandomTrace trace;
  ASSERT_TRUE(bench->Use(user));
  EXPECT_EQ(trace.Bounds(), (std::vector<int32_t>{3})) << "no candidate, no draw";
  EXPECT_EQ(bench->progress, 0);
  EXPECT_FALSE(crate->fLocked);
  EXPECT_EQ(crate->ItemList->GetUsedSlotCount(), 0);
}

// Pay is at least 1, so any plain addition here would overflow; the sum has to stop at the limit.
TEST_F(WorkBenchTest, PayStopsAtTheMoneyLimit) {
  C().Money = std::numeric_limits<int32_t>::max();
  ASSERT_TRUE(bench->Use(user));
  EXPECT_EQ(C().Money, std::numeric_limits<int32_t>::max());
}

TEST_F(WorkBenchTest, WithoutACrateItPaysAndItsCounterWraps) {
  ASSERT_TRUE(b.World().KillActivator(crateCell));  // the link now reads as gone
  // With no crate the counter is not reset at 100. It reaches 240 after twelve uses, and the
  // thirteenth makes 260, which wraps to 260 - 256 = 4.
  for (int use = 0; use < 13; ++use) ASSERT_TRUE(bench->Use(user));
  EXPECT_EQ(bench->progress, 4) << "260 in eight bits";
  // A lower bound is enough, as each of the 13 uses pays at least 1 whatever is drawn.
  EXPECT_GE(C().Money, 13);

  for (TJobType job : {jtCourier, jtCop, jtOfficeWorker}) {
    C().Job = job;
    EXPECT_FALSE(bench->Use(user)) << "job " << int{job};
  }
}

}  // namespace
