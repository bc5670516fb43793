// Order building: the job lists of each state, the idle, hungry and wounded options and their draws.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "base/Random.h"
#include "support/ItemRecords.h"
#include "support/RandomSeeds.h"
#include "support/WorldBuilder.h"
#include "world/ai/AISupport.h"

namespace {

// Builds job lists with BuildOrders for citizens in a chosen state and compares the orders,
// targets and durations with what the state should give. OrdersOf reduces a list to its order
// kinds, so that a test can check the shape before it indexes single jobs. The tests set
// CurrentState by hand and do not run a turn, which leaves needs and state choice out of the
// picture. Money, carried items, zones and forced draws decide which option of a list is taken.
// The recorded bounds show which options were tried and in what order, including those that
// failed.
std::vector<TAIOrder> OrdersOf(const TCitizen& c) {
  std::vector<TAIOrder> orders;
  for (const TAIJob& job : c.Orders.Jobs) orders.push_back(job.Order);
  return orders;
}

class OrderBuildingTest : public ::testing::Test {
 protected:
  // The handle in last is that of the newest citizen, so AddOwner(last) has to come before the
  // next Place.
  TCitizen& Place(TPos pos, TJobType job = jtUnemployed) {
    last = b.PlaceCitizen(map, pos, job);
    return *Deref(last);
  }
  // Without a zone the shop stands free on the map. The tests that use such a shop call Refresh
  // after placing it; the shopping trips to shops inside zones work without it.
  pActivator PlaceShop(TPos pos, TShopCategory cat, TMiscItemType sub, pZone zone = nullptr) {
    auto shop = std::make_unique<TShop>(b.World().DB.get(), cat);
    shop->SubCat = sub;
    return b.PlaceObject(map, pos, std::move(shop), zone);
  }
  void Refresh() { b.World().DataCache = *b.World().RefreshCache(); }

  // Has to be declared before map, whose initialiser reads it: members are initialised in the
  // order of declaration.
  TWorldBuilder b{TestSetup(1, 1, 16, 16)};
  pMap map = b.Map(0, 0);
  pCreature last;
};

TEST_F(OrderBuildingTest, StatesWithFixedLists) {
  TCitizen& c = Place(P(5, 5));
  const pCreature enemy = b.PlaceCitizen(map, P(9, 9));

  c.CurrentState = asNone;
  ASSERT_TRUE(c.BuildOrders());
  ASSERT_EQ(OrdersOf(c), std::vector<TAIOrder>{aoIdling});
  EXPECT_EQ(c.Orders.Jobs[0].DestPos, P(5, 5));
  EXPECT_EQ(c.Orders.Jobs[0].DestMap, nullptr);
  EXPECT_EQ(c.Orders.Jobs[0].Duration, 15);
  EXPECT_EQ(c.Orders.AIResult, (TAIResult{aoIdling, reInProgress}));

  // Both states give one job aimed at the attacker and depend on having one; after the reset the
  // same state builds nothing.
  for (const TAIState state : {asFighting, asFleeing}) {
    c.CurrentState = state;
    c.fAttacker = enemy;
    ASSERT_TRUE(c.BuildOrders());
    ASSERT_EQ(c.Orders.Jobs.size(), 1u);
    EXPECT_EQ(c.Orders.Jobs[0].Order, state == asFighting ? aoFight : aoFlee);
    EXPECT_EQ(c.Orders.Jobs[0].DestPeople, enemy);
    EXPECT_EQ(c.Orders.Jobs[0].DestMap, map);
    EXPECT_EQ(c.Orders.MainGoal, state);
    c.fAttacker.reset();
    EXPECT_FALSE(c.BuildOrders()) << "no attacker";
  }
  c.CurrentState = asAddicted;
  EXPECT_FALSE(c.BuildOrders());
  c.CurrentState = static_cast<TAIState>(9);
  EXPECT_FALSE(c.BuildOrders());
  // Failed builds count too: one for no state, two each for fighting and fleeing, one for the
  // addicted state and one for the value 9 make 7.
  EXPECT_EQ(b.World().BrainCount, 7);
}

TEST_F(OrderBuildingTest, SleepyWalksOntoAFreeBedOrNextToABlockingOne) {
  TCitizen& c = Place(P(5, 5));
  c.CurrentState = asSleepy;
  EXPECT_FALSE(c.BuildOrders()) << "no bed";

  const pActivator bed = b.PlaceObject(map, P(2, 2), std::make_unique<TBed>());
  // Ownership makes the bed count for this sleeper.
  Deref(bed)->AddOwner(last);
  TRandomTrace trace;
  ASSERT_TRUE(c.BuildOrders());
  ASSERT_EQ(OrdersOf(c), (std::vector<TAIOrder>{aoWalking, aoUse}));
  EXPECT_EQ(c.Orders.Jobs[0].DestPos, P(2, 2));
  EXPECT_EQ(trace.Bounds(), std::vector<int32_t>{40});
  // The draw from 40 gives 0 to 39, so a night in the NPC's own bed lasts 140 to 179 turns.
  EXPECT_EQ(c.Orders.Jobs[1].Duration, 140 + trace.Draws()[0].result);
  EXPECT_EQ(c.Orders.Jobs[1].DestObject, bed);

  Deref(bed)->fBlock = true;
  trace.Clear();
  ASSERT_TRUE(c.BuildOrders());
  // A blocking bed cannot be walked onto, so one of its 8 free neighbours is drawn first and the
  // length of the sleep after it.
  EXPECT_EQ(trace.Bounds(), (std::vector<int32_t>{8, 40}));
  // The larger of the two distances is 1 for each of the eight neighbours, diagonal ones included,
  // and 0 for the bed's own tile.
  EXPECT_EQ(std::max(std::abs(c.Orders.Jobs[0].DestPos.X - 2), std::abs(c.Orders.Jobs[0].DestPos.Y - 2)), 1);
}

TEST_F(OrderBuildingTest, IdleDraws) {
  TCitizen& c = Place(P(5, 5));
  c.HomeZone = b.AddZone(map, P(10, 10), P(14, 14), ztHousing);
  // Below the amounts for the shopping trip and for buying food, so neither of their draws appears
  // in the bounds.
  c.Money = 100;
  c.CurrentState = asIdling;

  // Home: the goods draw still comes last.
  SeedForDraws({{3, 1}});
  TRandomTrace trace;
  ASSERT_TRUE(c.BuildOrders());
  EXPECT_EQ(trace.Bounds(), (std::vector<int32_t>{3, 30, 2}));
  ASSERT_EQ(OrdersOf(c), (std::vector<TAIOrder>{aoMoveTo, aoIdling}));
  EXPECT_EQ(c.Orders.Jobs[0].DestZone, c.HomeZone);
  EXPECT_EQ(c.Orders.Jobs[1].Duration, 45 + trace.Draws()[1].result);
  // The result starts as walking although the first job is aoMoveTo.
  EXPECT_EQ(c.Orders.AIResult, (TAIResult{aoWalking, reInProgress}));

  // A park found and taken: no home draw.
  const pZone park = b.AddZone(map, P(0, 10), P(4, 14), ztPark);
  // The first draw picks among the parks found, here just one, and the second decides whether to
  // go: 1 goes, 0 moves on to the home draw.
  SeedForDraws({{1, 0}, {2, 1}});
  trace.Clear();
  ASSERT_TRUE(c.BuildOrders());
  EXPECT_EQ(trace.Bounds(), (std::vector<int32_t>{1, 2, 30, 2}));
  EXPECT_EQ(c.Orders.Jobs[0].DestZone, park);

  // Neither: a stroll on the current map.
  SeedForDraws({{1, 0}, {2, 0}, {3, 2}});
  trace.Clear();
  ASSERT_TRUE(c.BuildOrders());
  const std::vector<int32_t> bounds = trace.Bounds();
  // The number of draws for the stroll's tile is left open. Only the four option draws at the
  // front and the idle turns at the end are fixed.
  ASSERT_GE(bounds.size(), 5u);
  EXPECT_EQ(std::vector<int32_t>(bounds.begin(), bounds.begin() + 4), (std::vector<int32_t>{1, 2, 3, 2}));
  EXPECT_EQ(bounds.back(), 30);
  ASSERT_EQ(OrdersOf(c), (std::vector<TAIOrder>{aoWalking, aoIdling}));
  EXPECT_EQ(c.Orders.Jobs[0].DestMap, map);
  EXPECT_EQ(c.Orders.Jobs[1].Duration, 40 + trace.Draws().back().result);
}

TEST_F(OrderBuildingTest, IdleBuysFoodForHome) {
  const pZone home = b.AddZone(map, P(10, 10), P(14, 14), ztHousing);
  const pActivator shop = PlaceShop(P(3, 3), shMisc, mtFood);
  Refresh();
  TCitizen& c = Place(P(7, 7));
  c.HomeZone = home;
  // Above 300, which buying food needs, but not above 350, so the shopping trip adds no draw of
  // its own.
  c.Money = 340;
  c.CurrentState = asIdling;
  const pActivator fridge = b.PlaceContainer(map, P(12, 12), home);
  Deref(fridge)->AddOwner(last);
  // The category makes this container a store for food. The cast to a reference throws if the
  // placed object is not a container.
  dynamic_cast<TContainer&>(*Deref(fridge)).Category = mtFood;
  SeedForDraws({{3, 0}, {2, 0}, {2, 1}});  // no home, goods, buying
  TRandomTrace trace;
  ASSERT_TRUE(c.BuildOrders());
  EXPECT_EQ(trace.Bounds(), (std::vector<int32_t>{3, 2, 2, 101, 1, 8, 8, 8, 8}));
  ASSERT_EQ(OrdersOf(c), (std::vector<TAIOrder>{aoWalking, aoShop, aoWalking, aoUse}));
  EXPECT_EQ(c.Orders.Jobs[1].DestObject, shop);
  // Draws 5 and 6 are the tiles, so index 7 is the time in the shop: 3 plus 0 to 7 turns.
  EXPECT_EQ(c.Orders.Jobs[1].Duration, 3 + trace.Draws()[7].result) << "drawn after the two tiles";
  const TAIJob& store = c.Orders.Jobs[3];
  EXPECT_EQ(store.DestObject, fridge);
  EXPECT_TRUE(store.Deposit);
  EXPECT_EQ(store.Duration, 5);
  EXPECT_EQ(store.NeededObj, iuReduceHunger);
  // The walk home carries the same need as the shopping and the storing, so the jobs agree on what
  // is being brought.
  EXPECT_EQ(c.Orders.Jobs[2].NeededObj, iuReduceHunger);
}

TEST(OrderBuildingShopTripTest, ShopsOfTheNextSectorCount) {
  // Reach is counted in sectors, so this test needs three in a row and builds its own world
  // instead of using the fixture's single one.
  TWorldBuilder b{TestSetup(3, 1, 12, 12)};
  const pZone food = b.AddZone(b.Map(1, 0), P(2, 2), P(6, 6), ztFoodShop);
  auto counter = std::make_unique<TShop>(b.World().DB.get(), shMisc);
  const pActivator shop = b.PlaceObject(b.Map(1, 0), P(4, 4), std::move(counter), food);
  TCitizen& c = *Deref(b.PlaceCitizen(b.Map(0, 0), P(5, 5)));
  c.HomeZone = b.AddZone(b.Map(0, 0), P(0, 0), P(2, 2), ztHousing);
  c.Money = 500;
  c.CurrentState = asIdling;
  // A 0 of 3 declines going home and a 1 of 4 takes the shopping trip, which 500 money allows.
  SeedForDraws({{3, 0}, {4, 1}});
  ASSERT_TRUE(c.BuildOrders());
  ASSERT_EQ(OrdersOf(c), (std::vector<TAIOrder>{aoWalking, aoUse}));
  EXPECT_EQ(c.Orders.Jobs[0].DestObject, shop);

  // A zone is known in two places, its own CurrentMap and the Zones list of the map. Both are
  // changed, or the zone would claim one sector and be listed in another.
  food->CurrentMap = b.Map(2, 0);  // two sectors off: out of reach
  b.Map(1, 0)->Zones.clear();
  b.Map(2, 0)->Zones.push_back(food);
  // The same draws as before, so the different outcome comes from the distance alone.
  SeedForDraws({{3, 0}, {4, 1}});
  ASSERT_TRUE(c.BuildOrders());
  EXPECT_EQ(OrdersOf(c), (std::vector<TAIOrder>{aoWalking, aoIdling})) << "no shop in reach: a stroll at home";
  EXPECT_EQ(c.Orders.Jobs[0].DestMap, b.Map(0, 0));
  EXPECT_EQ(c.Orders.Jobs[0].DestObject, nullptr);
}

TEST_F(OrderBuildingTest, ShoppingTripLooksForAWeaponShopFirstOnlyForTheArmedSides) {
  const pZone weapons = b.AddZone(map, P(0, 0), P(4, 4), ztWeaponShop);
  const pActivator gunShop = PlaceShop(P(2, 2), shWeapon, mtMisc, weapons);
  const pZone misc = b.AddZone(map, P(10, 10), P(14, 14), ztMiscShop);
  const pActivator miscShop = PlaceShop(P(12, 12), shMisc, mtMisc, misc);
  // The weapon shop needs both the faction and more than 1000 money. With exactly 1000 a gang
  // member falls back to the misc shop, as a civilian does with 1500. A duration of 0 means that
  // it is not checked.
  const struct {
    const char* faction;
    int money;
    pActivator want;
    int16_t duration;
  } cases[] = {
      {"gang", 1500, gunShop, 1}, {"civilian", 1500, miscShop, 0}, {"gang", 1001, gunShop, 1}, {"gang", 1000, miscShop, 0}};
  for (const auto& k : cases) {
    TCitizen& c = Place(P(7, 7));
    c.FactionID = k.faction;
    c.Money = k.money;
    c.HomeZone = misc;
    c.CurrentState = asIdling;
    SeedForDraws({{3, 0}, {4, 1}});
    ASSERT_TRUE(c.BuildOrders()) << k.faction << " with " << k.money;
    ASSERT_EQ(OrdersOf(c), (std::vector<TAIOrder>{aoWalking, aoUse})) << k.faction << " with " << k.money;
    EXPECT_EQ(c.Orders.Jobs[0].DestObject, k.want) << k.faction << " with " << k.money;
    if (k.duration) {
      EXPECT_EQ(c.Orders.Jobs[1].Duration, k.duration) << "a weapon shop takes one turn";
    }
  }
}

// Each money test of the idle and hungry lists is strict: the option's draw is made only above its amount.
TEST_F(OrderBuildingTest, MoneyThresholdsAreStrict) {
  using D = std::vector<std::pair<int32_t, int32_t>>;
  const std::vector<int32_t> stroll{14, 14, 30};  // a free tile of the 16 x 16 map, then the idle turns
  const auto then = [](std::vector<int32_t> head, const std::vector<int32_t>& tail) {
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
  };
  // The failing result differs by option: the restaurant is refused on 1, the others on 0. Each
  // pair of amounts sits on both sides of a limit, so the lower row lacks one bound. The idle rows
  // keep a draw from 2 at every amount, the one for goods, which does not depend on money.
  const struct {
    const char* what;
    TAIState state;
    int money;
    D forced;  // every option's draw fails
    std::vector<int32_t> bounds;
  } cases[] = {
      {"hungry, 301: the food shop's draw", asHungry, 301, {{3, 0}, {2, 1}}, {3, 2}},
      {"hungry, 300: none", asHungry, 300, {{2, 1}}, {2}},
      {"hungry, 201: the restaurant's draw", asHungry, 201, {{2, 1}}, {2}},
      {"hungry, 200: none", asHungry, 200, {}, {}},
      {"idle, 351: the shopping trip's draw", asIdling, 351, {{3, 0}, {4, 0}, {2, 0}, {2, 0}}, then({3, 4, 2, 2}, stroll)},
      {"idle, 350: none", asIdling, 350, {{3, 0}, {2, 0}, {2, 0}}, then({3, 2, 2}, stroll)},
      {"idle, 301: buying food for home", asIdling, 301, {{3, 0}, {2, 0}, {2, 0}}, then({3, 2, 2}, stroll)},
      {"idle, 300: none", asIdling, 300, {{3, 0}, {2, 0}}, then({3, 2}, stroll)},
  };
  for (const auto& k : cases) {
    TCitizen& c = Place(P(5, 5));
    c.HomeZone = b.AddZone(map, P(10, 10), P(14, 14), ztHousing);
    c.Money = k.money;
    c.CurrentState = k.state;
    SeedForDraws(k.forced);
    TRandomTrace trace;
    // The result is ignored because it differs by state: an idle NPC ends with a stroll, while a
    // hungry one whose options all fail may have no list. The draws are the same evidence in both.
    static_cast<void>(c.BuildOrders());
    EXPECT_EQ(trace.Bounds(), k.bounds) << k.what;
  }
}

TEST_F(OrderBuildingTest, HungryOptions) {
  TDatabase& db = *b.World().DB;
  const TMiscItemDef& bread = AddMiscItem(db, "bread", mtFood, {iuReduceHunger});
  const pZone pub = b.AddZone(map, P(8, 8), P(13, 13), ztRestaurant);
  // The clutter and the plain shop object come before the bar in the zone, so taking the zone's
  // first object would send the guest to the wrong thing.
  b.PlaceObject(map, P(9, 9), std::make_unique<TPlainThing>(atClutter), pub);
  b.PlaceObject(map, P(10, 9), std::make_unique<TPlainThing>(atShop), pub);
  const pActivator bar = b.PlaceObject(map, P(11, 11), std::make_unique<TFoodDistro>(), pub);
  PlaceShop(P(3, 12), shMisc, mtFood);
  Refresh();

  // Carrying food: eat it, whatever else there is.
  TCitizen& fed = Place(P(5, 5));
  ASSERT_TRUE(fed.Inventory->AddItem(itMiscItem, &bread, 1));
  fed.CurrentState = asHungry;
  TRandomTrace trace;
  ASSERT_TRUE(fed.BuildOrders());
  EXPECT_TRUE(trace.Draws().empty());
  ASSERT_EQ(OrdersOf(fed), std::vector<TAIOrder>{aoUseItem});
  EXPECT_EQ(fed.Orders.Jobs[0].NeededObj, iuReduceHunger);
  EXPECT_EQ(fed.Orders.AIResult, (TAIResult{aoUseItem, reInProgress}));

  // 250 money: no shop draw, but the restaurant, whose food source comes after other objects.
  TCitizen& c = Place(P(5, 5), jtPatrol);
  c.Money = 250;
  c.CurrentState = asHungry;
  // For the restaurant 0 means yes, unlike the food shop's draw, which is taken on 1.
  SeedForDraws({{2, 0}});
  trace.Clear();
  ASSERT_TRUE(c.BuildOrders());
  EXPECT_EQ(trace.Bounds().front(), 2);
  EXPECT_EQ(trace.Bounds().back(), 11);
  ASSERT_EQ(OrdersOf(c), (std::vector<TAIOrder>{aoWalking, aoUse}));
  EXPECT_EQ(c.Orders.Jobs[0].DestObject, bar);
  EXPECT_TRUE(c.Orders.Jobs[0].AllowScan) << "a patrol looks out on the way";
  // The last draw, from 11, sets the length of the meal: 35 to 45 turns.
  EXPECT_EQ(c.Orders.Jobs[1].Duration, 35 + trace.Draws().back().result);

  // A food shop: more than 300 money and a draw of 1.
  TCitizen& buyer = Place(P(5, 5), jtPatrol);
  buyer.Money = 400;
  buyer.CurrentState = asHungry;
  SeedForDraws({{3, 1}});
  trace.Clear();
  ASSERT_TRUE(buyer.BuildOrders());
  EXPECT_EQ(trace.Bounds(), (std::vector<int32_t>{3, 101, 1, 8, 8}));
  ASSERT_EQ(OrdersOf(buyer), (std::vector<TAIOrder>{aoWalking, aoShop}));
  EXPECT_TRUE(buyer.Orders.Jobs[0].AllowScan);
  EXPECT_EQ(buyer.Orders.Jobs[1].NeededObj, iuReduceHunger);
  // Buying to eat takes a fixed 3 turns, while buying for home adds a draw to the same 3.
  EXPECT_EQ(buyer.Orders.Jobs[1].Duration, 3);

  // No money: the restaurant's food source itself, next to it since it blocks.
  TCitizen& broke = Place(P(5, 5));
  broke.Money = 0;
  broke.CurrentState = asHungry;
  trace.Clear();
  ASSERT_TRUE(broke.BuildOrders());
  // Neither a 3 nor a 2 is drawn: without money the shop and the restaurant are passed over, and
  // the food source is used directly.
  EXPECT_EQ(trace.Bounds(), (std::vector<int32_t>{8, 11})) << "a tile, then the meal's length";
  ASSERT_EQ(OrdersOf(broke), (std::vector<TAIOrder>{aoWalking, aoUse}));
  EXPECT_EQ(broke.Orders.Jobs[1].DestObject, bar);
  EXPECT_EQ(broke.Orders.Jobs[1].Duration, 35 + trace.Draws()[1].result);
  EXPECT_EQ(broke.Orders.Jobs[1].NeededObj, 255);

  // Nothing to eat anywhere.
  Deref(bar)->SetKind(atClutter);
  c.Money = 0;
  EXPECT_FALSE(c.BuildOrders());
}

TEST_F(OrderBuildingTest, AnObjectWithoutFreeNeighboursEndsTheBuild) {
  // The empty strings only fill up the rows above. Rows 9 to 11 wall in the single open tile (1,
  // 10), where the food source will stand, so none of its neighbours can be walked on.
  b.Paint(map, {"", "", "", "", "", "", "", "", "", "###", "#.#", "###"});
  const pActivator fridge = b.PlaceObject(map, P(1, 10), std::make_unique<TFoodDistro>());
  TCitizen& c = Place(P(5, 5));
  Deref(fridge)->AddOwner(last);
  c.Money = 0;
  c.CurrentState = asHungry;
  TRandomTrace trace;
  EXPECT_THROW(static_cast<void>(c.BuildOrders()), TAIError);
  // No draw for money options comes before it, and the bound of 0 is the count of free neighbours.
  // The exception follows the draw, so the draw has already moved the random sequence on.
  EXPECT_EQ(trace.Bounds(), std::vector<int32_t>{0}) << "the draw from the empty list is made";
}

TEST_F(OrderBuildingTest, WoundedUsesACarriedHealingItemFirst) {
  TDatabase& db = *b.World().DB;
  const TMiscItemDef& bandage = AddMiscItem(db, "bandage", mtMedicine, {iuHealing});
  PlaceShop(P(3, 12), shMisc, mtMedicine);
  const pZone hospital = b.AddZone(map, P(8, 8), P(13, 13), ztHospital);
  const pActivator bed = b.PlaceObject(map, P(10, 10), std::make_unique<TBed>(), hospital);
  Refresh();

  TCitizen& c = Place(P(5, 5));
  // Enough for the medicine shop, and a hospital stands ready too, so the bandage wins by order
  // and not for want of another choice.
  c.Money = 5000;
  c.CurrentState = asWounded;
  ASSERT_TRUE(c.Inventory->AddItem(itMiscItem, &bandage, 1));
  ASSERT_TRUE(c.BuildOrders());
  EXPECT_EQ(OrdersOf(c), std::vector<TAIOrder>{aoUseItem});

  // Without one and with little money: the hospital bed, walked onto.
  TCitizen& poor = Place(P(5, 5));
  poor.Money = 500;  // more than 500 is needed for the shop
  poor.CurrentState = asWounded;
  TRandomTrace trace;
  ASSERT_TRUE(poor.BuildOrders());
  // There is no tile draw, because the bed does not block and is itself the target of the walk.
  EXPECT_EQ(trace.Bounds(), (std::vector<int32_t>{101, 1}));
  ASSERT_EQ(OrdersOf(poor), (std::vector<TAIOrder>{aoWalking, aoUse}));
  EXPECT_EQ(poor.Orders.Jobs[0].DestPos, P(10, 10));
  EXPECT_EQ(poor.Orders.Jobs[1].DestObject, bed);
  // A stay in the hospital is a fixed 120 turns, without the draw that the NPC's own bed adds.
  EXPECT_EQ(poor.Orders.Jobs[1].Duration, 120);
}

}  // namespace
