// Work orders: the working list of each job, its draws, its fallbacks and its guard conditions.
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

// Places a citizen with a given job on a small map, has it build its order list and checks the
// orders, their targets and their durations. Where a choice is random, the test seeds the
// generator so that a draw of a given bound gives the wanted result, opens a TRandomTrace and then
// builds. The recorded bounds show which choices were made and in what order. Seed, trace and
// build have to follow one another in that order, since a draw in between would shift the
// sequence. Destinations are either zones, containers placed by hand or tiles, and some tests also
// read the log.
std::vector<TAIOrder> OrdersOf(const TCitizen& c) {
  std::vector<TAIOrder> orders;
  for (const TAIJob& job : c.Orders.Jobs) orders.push_back(job.Order);
  return orders;
}

// The fixture owns one world with a single map, and every test starts with no zones, containers or
// citizens of its own on it.
class WorkOrdersTest : public ::testing::Test {
 protected:
  // Overwrites last on each call, so a test with several citizens keeps the returned references
  // instead. The state is set to asWorking before the caller builds, because the working list is
  // what these tests are about.
  TCitizen& Place(TPos pos, TJobType job, pMap on = nullptr) {
    last = b.PlaceCitizen(on ? on : map, pos, job);
    Deref(last)->CurrentState = asWorking;
    return *Deref(last);
  }
  // The cast is to a reference, so a placed object that is no TContainer throws std::bad_cast here
  // instead of leaving the category unset.
  pActivator Container(pMap on, TPos pos, pZone zone, TMiscItemType category) {
    const pActivator cell = b.PlaceContainer(on, pos, zone);
    dynamic_cast<TContainer&>(*Deref(cell)).Category = category;
    return cell;
  }

  // Has to stay above map: members are initialised in the order of their declaration, and map asks
  // b for its value.
  TWorldBuilder b{TestSetup(1, 1, 16, 16)};
  pMap map = b.Map(0, 0);
  pCreature last;
};

TEST_F(WorkOrdersTest, CopPatrolsABankOnBothLastDraws) {
  const pZone bank = b.AddZone(map, P(10, 10), P(14, 14), ztBank);
  // A draw of bound 7 yields 0 to 6, and both 5 and 6 have to lead to the bank. Each pass places a
  // new cop, so no orders are left over from the pass before.
  for (int32_t kind : {5, 6}) {
    TCitizen& cop = Place(P(5, 5), jtCop);
    SeedForDraws({{7, kind}, {2, 0}});
    TRandomTrace trace;
    ASSERT_TRUE(cop.BuildOrders());
    // The last draw has bound 1 and can only give 0, yet it is still made and recorded. Skipping
    // it for a single candidate would change the trace and the later draws.
    EXPECT_EQ(trace.Bounds(), (std::vector<int32_t>{7, 2, 1}));
    ASSERT_EQ(OrdersOf(cop), (std::vector<TAIOrder>{aoMoveTo, aoPatrol}));
    EXPECT_EQ(cop.Orders.Jobs[0].DestZone, bank) << "kind draw " << kind;
    EXPECT_TRUE(cop.Orders.Jobs[0].AllowScan);
    EXPECT_EQ(cop.Orders.Jobs[1].DestMap, map);
    EXPECT_EQ(cop.Orders.Jobs[1].Duration, 60);
    EXPECT_EQ(cop.Orders.MainGoal, asWorking);
    EXPECT_EQ(cop.Orders.AIResult, (TAIResult{aoMoveTo, reInProgress}));
  }
}

TEST_F(WorkOrdersTest, ThugOnOneWalksWithoutAZoneDraw) {
  // The park is there on purpose: with a zone on the map, the missing zone draw comes from the
  // thug's choice and not from a lack of zones.
  b.AddZone(map, P(10, 10), P(14, 14), ztPark);
  TCitizen& thug = Place(P(5, 5), jtThug);
  SeedForDraws({{2, 1}});
  TRandomTrace trace;
  ASSERT_TRUE(thug.BuildOrders());
  ASSERT_EQ(OrdersOf(thug), (std::vector<TAIOrder>{aoWalking, aoPatrol}));
  EXPECT_EQ(trace.Bounds()[0], 2);
  EXPECT_EQ(trace.Bounds()[1], 14) << "the random tile's first draw, no zone kind";
  EXPECT_FALSE(thug.Orders.Jobs[0].AllowScan);
}

// A doctor with a work zone goes there even though another hospital exists, and without one falls
// back to a hospital of the map. A grocer with no shop to go to gets false, not an exception.
TEST_F(WorkOrdersTest, ShopkeepersAndDoctors) {
  const pZone otherHospital = b.AddZone(map, P(10, 10), P(14, 14), ztHospital);
  const pZone ward = b.AddZone(map, P(0, 10), P(4, 14), ztHospital);
  TCitizen& doctor = Place(P(5, 5), jtDoctor);
  doctor.WorkZone = ward;
  TRandomTrace trace;
  ASSERT_TRUE(doctor.BuildOrders());
  // The work zone settles the destination without a draw, so the one draw left is the idling time:
  // 80 plus 0 to 30, that is 80 to 110 turns.
  EXPECT_EQ(trace.Bounds(), std::vector<int32_t>{31});
  ASSERT_EQ(OrdersOf(doctor), (std::vector<TAIOrder>{aoMoveTo, aoIdling}));
  EXPECT_EQ(doctor.Orders.Jobs[0].DestZone, ward);
  EXPECT_EQ(doctor.Orders.Jobs[1].DestZone, ward);
  EXPECT_EQ(doctor.Orders.Jobs[1].Duration, 80 + trace.Draws()[0].result);

  doctor.WorkZone = nullptr;
  doctor.Position = P(11, 11);
  ASSERT_TRUE(doctor.BuildOrders());
  EXPECT_EQ(doctor.Orders.Jobs[0].DestZone, otherHospital) << "the current map's nearest, whoever owns it";

  TCitizen& grocer = Place(P(5, 5), jtGrocer);
  EXPECT_FALSE(grocer.BuildOrders()) << "no food shop anywhere";
}

TEST_F(WorkOrdersTest, WorkItems) {
  TCitizen& worker = Place(P(5, 5), jtFactoryWorker);
  EXPECT_FALSE(worker.BuildOrders()) << "no bench";
  TCitizen& clerk = Place(P(5, 5), jtOfficeWorker);
  EXPECT_FALSE(clerk.BuildOrders()) << "no computer";

  auto computer = std::make_unique<TWorkItem>(b.World().DB.get());
  computer->SetSubType(wiComputer);
  // The computer blocks its own tile, so the clerk can't stand on it. The first draw below, of
  // bound 8, picks among the neighbouring tiles, and the walk carries no DestObject; the desk
  // appears in the aoUse order that follows.
  computer->fBlock = true;
  const pActivator desk = b.PlaceObject(map, P(8, 8), std::move(computer));
  TRandomTrace trace;
  ASSERT_TRUE(clerk.BuildOrders());
  EXPECT_EQ(trace.Bounds(), (std::vector<int32_t>{8, 40}));
  ASSERT_EQ(OrdersOf(clerk), (std::vector<TAIOrder>{aoWalking, aoUse}));
  EXPECT_EQ(clerk.Orders.Jobs[0].DestObject, nullptr);
  EXPECT_EQ(clerk.Orders.Jobs[1].DestObject, desk);
  // The second draw has bound 40, so the work lasts 60 to 99 turns.
  EXPECT_EQ(clerk.Orders.Jobs[1].Duration, 60 + trace.Draws()[1].result);
}

TEST_F(WorkOrdersTest, CourierWithoutBuyerFallsBackToIdling) {
  TDatabase& db = *b.World().DB;
  const TMiscItemDef& bread = AddMiscItem(db, "bread", mtFood, {iuReduceHunger});
  const pZone factory = b.AddZone(map, P(8, 8), P(14, 14), ztFactory);
  const pActivator crate = Container(map, P(10, 10), factory, mtFood);
  // The courier finds its stock through this cache and not by scanning the map. Further down the
  // list is cleared while the crate still stands in the factory, and the search then fails.
  // ContainerIn plays the same part for deliveries.
  b.World().DataCache.ContainerOut = {crate};
  TCitizen& courier = Place(P(5, 5), jtCourier);
  courier.HomeZone = factory;
  SeedForDraws({{3, 0}});  // food
  // Calls the working list directly, so the failed attempt can be seen as it was left: false is
  // returned, but the two pick-up orders are still in the list.
  ASSERT_FALSE(courier.BuildOrdersWork(jtCourier));
  EXPECT_TRUE(LogHas(b, "No Shop found for Food"));
  EXPECT_EQ(OrdersOf(courier), (std::vector<TAIOrder>{aoWalking, aoUse})) << "the pick-up stays until Live rebuilds";

  // Carrying goods that are not its own and no buyer.
  ASSERT_TRUE(courier.Inventory->AddItem(itMiscItem, &bread, 1));
  courier.Inventory->List[0].Owned = false;
  SeedForDraws({{3, 0}});
  EXPECT_FALSE(courier.BuildOrders());
  EXPECT_TRUE(LogHas(b, "Impossible to find buyer for Food"));

  // With a buyer: walk there and deliver.
  const pZone shop = b.AddZone(map, P(0, 0), P(4, 4), ztFoodShop);
  const pActivator counter = Container(map, P(2, 2), shop, mtFood);
  b.World().DataCache.ContainerIn = {counter};
  SeedForDraws({{3, 0}});
  TRandomTrace trace;
  ASSERT_TRUE(courier.BuildOrders());
  EXPECT_EQ(trace.Bounds(), (std::vector<int32_t>{3, 1, 8})) << "category, buyer, tile; a delivery takes one turn";
  ASSERT_EQ(OrdersOf(courier), (std::vector<TAIOrder>{aoWalking, aoUse}));
  EXPECT_EQ(courier.Orders.Jobs[1].DestObject, counter);

  // Nothing carried: pick up at the factory, then deliver.
  courier.Inventory->ClearAllSlots();
  SeedForDraws({{3, 0}});
  ASSERT_TRUE(courier.BuildOrders());
  // The first pair fetches from the crate and the second pair delivers to the counter, so the
  // indices 1 and 3 hold the two containers.
  ASSERT_EQ(OrdersOf(courier), (std::vector<TAIOrder>{aoWalking, aoUse, aoWalking, aoUse}));
  EXPECT_EQ(courier.Orders.Jobs[1].DestObject, crate);
  EXPECT_EQ(courier.Orders.Jobs[3].DestObject, counter);
  EXPECT_EQ(courier.Orders.Jobs[3].Duration, 1);

  // Nothing to carry and no factory stock: the idle list.
  b.World().DataCache.ContainerOut.clear();
  courier.Inventory->ClearAllSlots();
  // The draw of bound 3 is the category: 0 was food above, 1 is medicine here, as the log line
  // confirms.
  SeedForDraws({{3, 1}});
  ASSERT_TRUE(courier.BuildOrders());
  EXPECT_TRUE(LogHas(b, "No Factory Container found for Medicine"));
  EXPECT_EQ(courier.Orders.MainGoal, asIdling);
}

TEST_F(WorkOrdersTest, ThiefWalksOutOfABuilding) {
  const PBuildingAncestor building = b.AddBuilding(map, 1, 10, 10);
  const pMap floor = Deref(building)->LevelMap(0);
  // The same chest and thief are set up once on a building's floor and once on the street. Only
  // the floor adds a third order, the walk back to the outer map.
  for (const bool upstairs : {true, false}) {
    const pMap where = upstairs ? floor : map;
    const pActivator chest = Container(where, P(4, 4), nullptr, mtAll);
    ASSERT_TRUE(dynamic_cast<TContainer&>(*Deref(chest)).ItemList->AddItem(itMoney, nullptr, 50));
    TCitizen& thief = Place(P(2, 2), jtThief, where);
    ASSERT_TRUE(thief.BuildOrders());
    const std::vector<TAIOrder> want = upstairs ? std::vector<TAIOrder>{aoWalking, aoUse, aoWalking}
                                                : std::vector<TAIOrder>{aoWalking, aoUse};
    ASSERT_EQ(OrdersOf(thief), want) << (upstairs ? "upstairs" : "on the street");
    EXPECT_EQ(thief.Orders.Jobs[1].DestObject, chest);
    EXPECT_EQ(thief.Orders.Jobs[1].Duration, 2);
    if (upstairs) {
      EXPECT_EQ(thief.Orders.Jobs[2].DestMap, map);
    }
    // Without this the chest of the first pass would still be in the world and could be chosen in
    // the second.
    ASSERT_TRUE(RemoveActivator(chest));
  }
}

TEST_F(WorkOrdersTest, SweeperNextToADirtyTileCleansThereFor25Turns) {
  // The dirty tile touches the sweeper's own. Both the walk and the cleaning name that tile
  // itself, not a neighbour of it.
  map->NodeAt(6, 5)->Effect = 2;
  TCitizen& sweeper = Place(P(5, 5), jtStreetSweeper);
  ASSERT_TRUE(sweeper.BuildOrders());
  ASSERT_EQ(OrdersOf(sweeper), (std::vector<TAIOrder>{aoWalking, aoClean}));
  EXPECT_EQ(sweeper.Orders.Jobs[0].DestPos, P(6, 5));
  EXPECT_EQ(sweeper.Orders.Jobs[1].DestPos, P(6, 5));
  EXPECT_EQ(sweeper.Orders.Jobs[1].DestMap, map);
  EXPECT_EQ(sweeper.Orders.Jobs[1].Duration, 25);
}

TEST_F(WorkOrdersTest, ListsThatCannotBeBuilt) {
  TLocalFaction* gang = AddFaction(b.World(), "gang", false, false);
  const struct {
    const char* what;
    TJobType job;
    // The bounds drawn before the exception. The patrol draws once with bound 0, the size of its
    // empty zone list, and throws after that; the guard and the boss throw before any draw.
    std::vector<int32_t> draws;
  } cases[] = {
      {"guard without headquarters", jtGuard, {}},
      {"patrol without zones", jtPatrol, {0}},
      {"boss without home", jtBoss, {}},
  };
  for (const auto& k : cases) {
    TCitizen& c = Place(P(5, 5), k.job);
    Join(c, gang);
    TRandomTrace trace;
    EXPECT_THROW(static_cast<void>(c.BuildOrdersWork(k.job)), TAIError) << k.what;
    EXPECT_EQ(trace.Bounds(), k.draws) << k.what;
  }
  // A job without a working list is no error: the build returns false, while the cases above throw
  // TAIError.
  TCitizen& idle = Place(P(5, 5), jtUnemployed);
  EXPECT_FALSE(idle.BuildOrders());
  EXPECT_FALSE(idle.BuildOrdersWork(static_cast<TJobType>(17)));

  // A guard with headquarters moves into its ground zone and patrols that map.
  const PBuildingAncestor hq = b.AddBuilding(map, 0, 1, 1);
  b.World().Factions->GetData("gang")->LocationHQ = hq;
  TCitizen& guard = Place(P(5, 5), jtGuard);
  Join(guard, gang);
  ASSERT_TRUE(guard.BuildOrders());
  ASSERT_EQ(OrdersOf(guard), (std::vector<TAIOrder>{aoMoveTo, aoPatrol}));
  EXPECT_EQ(guard.Orders.Jobs[0].DestZone, Deref(hq)->BaseZone);
  EXPECT_EQ(guard.Orders.Jobs[1].DestMap, map);
  EXPECT_EQ(guard.Orders.Jobs[1].Duration, 60);

  // With zones: a walk into one of them and a long patrol.
  const pZone turf = b.AddZone(map, P(8, 8), P(12, 12), ztDefault);
  b.World().Factions->GetData("gang")->Zones = {turf};
  TCitizen& patrol = Place(P(5, 5), jtPatrol);
  Join(patrol, gang);
  ASSERT_TRUE(patrol.BuildOrders());
  ASSERT_EQ(OrdersOf(patrol), (std::vector<TAIOrder>{aoWalking, aoPatrol}));
  EXPECT_EQ(patrol.Orders.Jobs[0].DestZone, turf);
  EXPECT_TRUE(patrol.Orders.Jobs[0].AllowScan);
  // The patrol's target is a tile somewhere inside the zone, so the test checks that the zone
  // holds it and not one fixed position.
  EXPECT_TRUE(turf->Holds(patrol.Orders.Jobs[0].DestPos.X, patrol.Orders.Jobs[0].DestPos.Y));
  EXPECT_EQ(patrol.Orders.Jobs[1].Duration, 100);
}

}  // namespace
