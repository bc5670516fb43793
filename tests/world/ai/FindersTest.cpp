// Target finders: nearest and ring searches, shops and beds, benches, containers, dirty tiles, people.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/Random.h"
#include "content/Templates.h"
#include "support/RandomSeeds.h"
#include "support/WorldBuilder.h"
#include "world/ai/AISupport.h"

namespace {

TEST(FindZoneTest, RangeCountsTheCurrentMapAsTheFirstRing) {
  const struct {
    int sector;
    int range;
    // A range of r reaches sectors up to r - 1 away: range 3 finds the hospital in sector 2 but
    // not in sector 3, and range 1 stays on the current map. Range 0 sets no such limit, so sector
    // 3 is found.
    bool found;
  } cases[] = {{2, 3, true}, {3, 3, false}, {3, 4, true}, {1, 1, false}, {0, 1, true}, {3, 0, true}};
  for (const auto& k : cases) {
    TWorldBuilder b{TestSetup(4, 1, 8, 8)};
    const pZone hospital = b.AddZone(b.Map(k.sector, 0), P(1, 1), P(3, 3), ztHospital);
    TCitizen& c = *Deref(b.PlaceCitizen(b.Map(0, 0), P(4, 4)));
    EXPECT_EQ(c.FindZone(ztHospital, false, k.range) == hospital, k.found)
        << "sector " << k.sector << ", range " << k.range;
  }
}

TEST(FindZoneTest, OwnOnlyIsNotAskedOnTheCurrentMap) {
  TWorldBuilder b{TestSetup(2, 1, 8, 8)};
  const pCreature doctor = b.PlaceCitizen(b.Map(0, 0), P(4, 4), jtDoctor);
  const pZone near = b.AddZone(b.Map(0, 0), P(1, 1), P(3, 3), ztHospital);
  const pZone far = b.AddZone(b.Map(1, 0), P(1, 1), P(3, 3), ztHospital);
  EXPECT_EQ(Deref(doctor)->FindZone(ztHospital, true, 0), near) << "owned by nobody, but on the current map";
  // Changing the type takes the near zone out of the search, which forces it on to the
  // neighbouring map, where ownership does count.
  near->ZoneType = ztPark;
  EXPECT_EQ(Deref(doctor)->FindZone(ztHospital, true, 0), nullptr) << "the ring's hospital is someone else's";
  // The same zone that was refused a line earlier is accepted once the doctor is among its owners.
  far->Owners.push_back(doctor);
  EXPECT_EQ(Deref(doctor)->FindZone(ztHospital, true, 0), far);
}

// On the current map the nearest wins and, among equally near ones, the first listed; objects of other
// kinds between them are passed over.
TEST(FindZoneTest, NearestOnTheMapIsTheFirstFoundAmongEquals) {
  TWorldBuilder b{TestSetup(1, 1, 12, 12)};
  const pMap map = b.Map(0, 0);
  TCitizen& c = *Deref(b.PlaceCitizen(map, P(6, 6)));
  const pZone east = b.AddZone(map, P(8, 5), P(10, 7), ztPark);  // centre 9,6: 3 away
  const pZone west = b.AddZone(map, P(2, 5), P(4, 7), ztPark);   // centre 3,6: 3 away
  // East and west tie at 3 tiles, and east was added first.
  EXPECT_EQ(c.GetNearestZone(ztPark), east);
  const pZone north = b.AddZone(map, P(5, 3), P(7, 5), ztPark);  // centre 6,4: 2 away
  EXPECT_EQ(c.GetNearestZone(ztPark), north);
  // The west zone matters just by existing as the losing half of the tie; the cast keeps the
  // compiler from warning about an unused variable.
  static_cast<void>(west);

  // Seen from 6,6, the beds at 9,9 and 3,3 are equally far, so the earlier one wins. The food
  // distributor at 7,7 is closer than both but of another kind.
  const pActivator first = b.PlaceObject(map, P(9, 9), std::make_unique<TBed>());
  b.PlaceObject(map, P(7, 7), std::make_unique<TFoodDistro>());
  b.PlaceObject(map, P(3, 3), std::make_unique<TBed>());
  EXPECT_EQ(c.GetNearestActivator(atSleep, false), first);
  const pActivator nearer = b.PlaceObject(map, P(8, 8), std::make_unique<TBed>());
  EXPECT_EQ(c.GetNearestActivator(atSleep, false), nearer);
}

TEST(FindActivatorTest, StopsWhereTheCityEnds) {
  TWorldBuilder b{TestSetup(2, 2, 8, 8)};
  TCitizen& c = *Deref(b.PlaceCitizen(b.Map(0, 0), P(4, 4)));
  // With no bed anywhere the search must end with null once the 2 by 2 city is used up.
  EXPECT_EQ(c.FindActivator(atSleep, false), nullptr);
  const pActivator bed = b.PlaceObject(b.Map(1, 1), P(2, 2), std::make_unique<TBed>());
  TRandomTrace trace;
  EXPECT_EQ(c.FindActivator(atSleep, false), bed);
  // The ring search draws among the beds it found, even when there is one candidate and the bound
  // is 1.
  EXPECT_EQ(trace.Bounds(), std::vector<int32_t>{1});
  EXPECT_EQ(c.FindActivator(atSleep, true), nullptr) << "not owned";

  // On the current map the nearest wins, the first of equals.
  const pActivator first = b.PlaceObject(b.Map(0, 0), P(6, 4), std::make_unique<TBed>());
  b.PlaceObject(b.Map(0, 0), P(2, 4), std::make_unique<TBed>());
  EXPECT_EQ(c.FindActivator(atSleep, false), first);
}

TEST(NearestOnTheMapTest, KindTypeAndOwner) {
  TWorldBuilder b{TestSetup(1, 1, 20, 20)};
  const pMap map = b.Map(0, 0);
  const pCreature cell = b.PlaceCitizen(map, P(10, 10));
  TCitizen& c = *Deref(cell);
  const auto item = [&](TPos pos, TWorkItemType type) {
    auto w = std::make_unique<TWorkItem>(b.World().DB.get());
    w->SetSubType(type);
    return b.PlaceObject(map, pos, std::move(w));
  };
  // The bench is nearer than the computer, so a search that ignored the work item's type would
  // return the bench for wiComputer.
  const pActivator bench = item(P(11, 11), wiWorkBench);
  const pActivator computer = item(P(15, 15), wiComputer);
  const pActivator bed = b.PlaceObject(map, P(18, 18), std::make_unique<TBed>());
  // Both beds are 8 tiles off on each axis from 10,10. Without the owner filter the first placed
  // one wins the tie; with it, the second is the sole match.
  const pActivator ownBed = b.PlaceObject(map, P(2, 2), std::make_unique<TBed>());
  Deref(ownBed)->AddOwner(cell);
  EXPECT_EQ(c.GetNearestActivator(atSleep, false), bed);
  EXPECT_EQ(c.GetNearestActivator(atSleep, true), ownBed);
  EXPECT_EQ(c.GetNearestActivator(atShop, false), nullptr);
  EXPECT_EQ(c.GetNearestWorkItem(wiComputer, false), computer);
  EXPECT_EQ(c.GetNearestWorkItem(wiWorkBench, false), bench);
  EXPECT_EQ(c.GetNearestWorkItem(wiComputer, true), nullptr);
}

TEST(FindFactoryBenchTest, SlotsKeepTheNearestInCacheOrder) {
  TWorldBuilder b{TestSetup(1, 1, 20, 20)};
  TCitizen& c = *Deref(b.PlaceCitizen(b.Map(0, 0), P(0, 0)));
  // The distances are deliberately out of order, so cache order and nearness give different
  // answers.
  for (int d : {10, 5, 7}) {
    auto bench = std::make_unique<TWorkItem>(b.World().DB.get());
    bench->SetSubType(wiWorkBench);
    b.World().DataCache.FactoryBench.push_back(b.PlaceObject(b.Map(0, 0), P(d, 0), std::move(bench)));
  }
  const auto& cache = b.World().DataCache.FactoryBench;
  // The benches at 5 and 7 tiles take slots 0 and 1, while the one at 10, first in the cache,
  // holds no slot. The other three slots are empty, and drawing one of them yields null.
  const pActivator want[] = {cache[1], cache[2], nullptr, nullptr, nullptr};
  for (int slot = 0; slot < 5; ++slot) {
    // Seeds the generator so that the next draw with bound 5 gives this slot, which lets the loop
    // visit all five outcomes.
    RandSeed = SeedForDraw(5, slot);
    EXPECT_EQ(c.FindFactoryBench(5), want[slot]) << "slot " << slot;
  }
}

TEST(FindContainerTest, OneOfTheTenNearest) {
  TWorldBuilder b{TestSetup(3, 1, 8, 8)};
  TCitizen& c = *Deref(b.PlaceCitizen(b.Map(0, 0), P(0, 0)));
  TActivatorList near;
  for (int i = 0; i < 25; ++i) {
    // Containers 0 to 14 go to sector 2 and 15 to 24 to the citizen's own sector, so exactly ten
    // are near. Taking the first ten of the cache would give far ones.
    const pMap map = b.Map(i < 15 ? 2 : 0, 0);  // the far ones first in the cache
    const pActivator cell = b.PlaceContainer(map, P(i % 8, i / 8));
    dynamic_cast<TContainer&>(*Deref(cell)).Category = i == 20 ? mtMedicine : mtFood;
    b.World().DataCache.ContainerIn.push_back(cell);
    if (i >= 15) near.push_back(cell);
  }
  for (int pick = 0; pick < 10; ++pick) {
    RandSeed = SeedForDraw(10, pick);
    // Distance here is counted in sectors, not tiles: container 15 at tile 7,1 comes before
    // container 16 at tile 0,2, though the latter is closer to the citizen at 0,0.
    EXPECT_EQ(c.FindShopContainer(mtAll), near[static_cast<size_t>(pick)]) << "equal distances keep cache order";
  }
  // The food ones: the nine near ones without the medicine container, then the far ones in cache order.
  TActivatorList foodByDistance = near;
  // Index 5 is container 20, the medicine one, because near starts at container 15. Nine remain,
  // and the first far container fills the tenth place.
  foodByDistance.erase(foodByDistance.begin() + 5);
  foodByDistance.push_back(b.World().DataCache.ContainerIn[0]);
  TRandomTrace trace;
  const pActivator food = c.FindShopContainer(mtFood);
  ASSERT_EQ(trace.Bounds(), std::vector<int32_t>{10});
  EXPECT_EQ(food, foodByDistance[static_cast<size_t>(trace.Draws()[0].result)]) << "the medicine container is left out";
  // The factory search reads ContainerOut, which this test leaves empty, so it returns null before
  // any draw and the trace still holds a single entry.
  EXPECT_EQ(c.FindFactoryContainer(mtFood), nullptr) << "an empty cache draws nothing";
  EXPECT_EQ(trace.Draws().size(), 1u);
}

// Near, middle and far containers interleaved in the cache: the ten drawn from are the nearest, and the cut
// falls inside the middle ones, which keep their cache order.
TEST(FindContainerTest, TenNearestCutInsideEqualDistances) {
  TWorldBuilder b{TestSetup(3, 1, 8, 8)};
  TCitizen& c = *Deref(b.PlaceCitizen(b.Map(0, 0), P(0, 0)));
  // Four containers are in sector 0, ten in sector 1 and four in sector 2. The ten nearest are
  // therefore all of sector 0 plus the first six of sector 1, at cache indices 1, 3, 5, 7, 8 and
  // 10; those at 12, 13, 15 and 17 are cut.
  const int sectors[] = {2, 1, 0, 1, 2, 1, 0, 1, 1, 2, 1, 0, 1, 1, 2, 1, 0, 1};
  std::vector<std::pair<int, pActivator>> byDistance;
  for (size_t i = 0; i < std::size(sectors); ++i) {
    const pActivator cell = b.PlaceContainer(b.Map(sectors[i], 0), P(static_cast<int>(i % 8), static_cast<int>(i / 8)));
    b.World().DataCache.ContainerOut.push_back(cell);
    byDistance.emplace_back(sectors[i], cell);
  }
  // The sort has to be stable: the expected order within a sector is the cache order, which
  // std::sort would not guarantee.
  std::stable_sort(byDistance.begin(), byDistance.end(),
                   [](const auto& x, const auto& y) { return x.first < y.first; });
  for (int pick = 0; pick < 10; ++pick) {
    RandSeed = SeedForDraw(10, pick);
    EXPECT_EQ(c.FindFactoryContainer(mtAll), byDistance[static_cast<size_t>(pick)].second) << "pick " << pick;
  }
}

TEST(FindDirtyNodeTest, ScansTheSquareInsideTheMap) {
  TWorldBuilder b{TestSetup(1, 1, 8, 8)};
  const pMap map = b.Map(0, 0);
  TCitizen& c = *Deref(b.PlaceCitizen(map, P(0, 0)));
  // Of the four dirty tiles set up here, 2,2 is the one left to find: 3,0 is out of reach, 1,0 is
  // under a blocking object and 0,1 is under water.
  map->NodeAt(2, 2)->Effect = 3;
  map->NodeAt(3, 0)->Effect = 3;  // outside the square
  map->NodeAt(1, 0)->Effect = 3;
  b.PlaceObject(map, P(1, 0), std::make_unique<TPlainThing>(atClutter, true));
  map->NodeAt(0, 1)->Effect = 3;
  b.Paint(map, {"", "~"});  // water blocks
  TPos found;
  TRandomTrace trace;
  c.FindDirtyNode(P(0, 0), 0, found, 2);
  EXPECT_EQ(found, P(2, 2));
  // A bound of 1 proves that the other three tiles were not candidates, which the returned
  // position alone would not show.
  EXPECT_EQ(trace.Bounds(), std::vector<int32_t>{1});
  map->NodeAt(2, 2)->Effect = -1;
  c.FindDirtyNode(P(0, 0), 0, found, 2);
  // When nothing is found, the position from the previous call is overwritten with -1,-1, so
  // callers can test for that value.
  EXPECT_EQ(found, P(-1, -1));
  map->NodeAt(7, 7)->Effect = 3;  // the far corner: the last column and row are inside the map
  // From 6,6 a reach of 2 would extend to 8, beyond the map's last index of 7, so the square has
  // to be clipped without losing column and row 7.
  c.FindDirtyNode(P(6, 6), 0, found, 2);
  EXPECT_EQ(found, P(7, 7));
}

TEST(FindShopTest, OwnShopsSometimesAndRestrictedSectorsForThePolice) {
  TWorldBuilder b{TestSetup(2, 1, 8, 8)};
  const auto shop = [&](pMap map, TPos pos) {
    auto s = std::make_unique<TShop>(b.World().DB.get(), shMisc);
    // Both shops sell food, so the medicine search in the loop must come back empty whoever asks.
    s->SubCat = mtFood;
    return b.PlaceObject(map, pos, std::move(s));
  };
  const pActivator own = shop(b.Map(0, 0), P(1, 1));
  const pActivator restricted = shop(b.Map(1, 0), P(1, 1));
  b.Map(1, 0)->Ring = crSpecial;
  // The citizen's own shop is left out of the cached list, so it can be returned through ownership
  // alone.
  b.World().DataCache.ShopList = {restricted};
  const pCreature cell = b.PlaceCitizen(b.Map(0, 0), P(4, 4));
  TCitizen& c = *Deref(cell);
  Deref(own)->AddOwner(cell);
  const struct {
    int32_t draw;
    bool police;
    pActivator want;
  } cases[] = {{90, false, own}, {89, false, nullptr}, {89, true, restricted}};
  for (const auto& k : cases) {
    c.FactionPtr = k.police ? AddFaction(b.World(), "police", true) : nullptr;
    RandSeed = SeedForDraw(101, k.draw);
    EXPECT_EQ(c.FindShop(mtFood), k.want) << "draw " << k.draw << (k.police ? ", police" : "");
    EXPECT_EQ(c.FindShop(mtMedicine) == nullptr, true);
  }
}

TEST(FindHospitalBedTest, OwnBedsSometimesAndCachedOnesWithinFiveSectors) {
  TWorldBuilder b{TestSetup(7, 1, 8, 8)};
  const auto hospitalBed = [&](int sector) {
    const pZone ward = b.AddZone(b.Map(sector, 0), P(1, 1), P(4, 4), ztHospital);
    return b.PlaceObject(b.Map(sector, 0), P(2, 2), std::make_unique<TBed>(), ward);
  };
  const pCreature cell = b.PlaceCitizen(b.Map(0, 0), P(4, 4));
  TCitizen& c = *Deref(cell);
  const pActivator own = hospitalBed(3);
  Deref(own)->AddOwner(cell);
  // The ownership is entered on both sides, in the bed's owners and in the citizen's own list. The
  // bed is in none of the caches below, so it cannot be found through them.
  c.MyActivators.push_back(own);
  const pActivator five = hospitalBed(5);
  const pActivator six = hospitalBed(6);
  const struct {
    const char* what;
    int32_t draw;
    TActivatorList cache;
    pActivator want;
  } cases[] = {
      {"own bed on 90", 90, {five}, own},
      {"cached bed five sectors off on 89", 89, {five}, five},
      {"cached bed six sectors off", 89, {six}, nullptr},
  };
  for (const auto& k : cases) {
    b.World().DataCache.HospitalBed = k.cache;
    RandSeed = SeedForDraw(101, k.draw);
    EXPECT_EQ(c.FindHospitalBed(), k.want) << k.what;
  }
}

TEST(FindTalkTargetTest, PatientsAndVictims) {
  TWorldBuilder b{TestSetup(1, 1, 40, 40)};
  const pMap map = b.Map(0, 0);
  TCitizen& doctor = *Deref(b.PlaceCitizen(map, P(5, 5), jtDoctor));
  TCitizen& thief = *Deref(b.PlaceCitizen(map, P(5, 5), jtPickpocket));
  const pCreature hurt = b.PlaceCitizen(map, P(25, 5));
  // A negative amount given to Heal does damage, which turns this person into a patient.
  Deref(hurt)->MyBody->Heal(bpArm, -5);
  const pCreature farHurt = b.PlaceCitizen(map, P(26, 5));
  Deref(farHurt)->MyBody->Heal(bpArm, -5);
  const pCreature civilian = b.PlaceCitizen(map, P(8, 8));
  const pCreature gangster = b.PlaceCitizen(map, P(6, 6));
  // The gangster stands closer to the thief than the civilian does, so it is the faction that
  // keeps him out of the victims, not the distance.
  Deref(gangster)->FactionID = "gang";
  // Refreshed after everyone is placed, hurt and assigned, so that the cached data the searches
  // may use matches this scene.
  static_cast<void>(b.World().RefreshCache());
  EXPECT_EQ(doctor.FindTalkTarget(), hurt) << "20 tiles is near enough, 21 is not";
  // Civilians within sight: the doctor, the thief itself and the civilian.
  TRandomTrace trace;
  const pCreature victim = thief.FindTalkTarget();
  EXPECT_EQ(trace.Bounds(), std::vector<int32_t>{3});
  // Listed in the order of World().People, since the drawn number is an index into the candidates
  // in that order.
  const TCreatureList candidates{b.World().People[0], b.World().People[1], civilian};
  EXPECT_EQ(victim, candidates[static_cast<size_t>(trace.Draws()[0].result)]);
}

TEST(ScanForEnemiesTest, ABossSeesTrespassersInItsPrivateZone) {
  TWorldBuilder b{TestSetup(1, 1, 16, 16)};
  const pMap map = b.Map(0, 0);
  TLocalFaction* gang = AddFaction(b.World(), "gang", false, false);
  AddFaction(b.World(), "civilian");
  TZoneDef hqDef;
  hqDef.IsPrivate = true;
  const pZone hq = b.AddZone(map, P(2, 2), P(8, 8), ztFactionHQ);
  hq->FactionPtr = gang;
  hq->DataPtr = &hqDef;
  TCitizen& boss = *Deref(b.PlaceCitizen(map, P(5, 5), jtBoss));
  Join(boss, gang);
  const pCreature inside = b.PlaceCitizen(map, P(6, 6));
  // Differs from the other citizen just by standing outside the zone, which ends at 8,8, so a
  // different result for the two comes from the zone.
  const pCreature outside = b.PlaceCitizen(map, P(10, 10));
  static_cast<void>(b.World().RefreshCache());
  const auto lists = [](const TCreatureList& list, const pCreature& who) {
    return std::find(list.begin(), list.end(), who) != list.end();
  };
  TCreatureList seen;
  boss.ScanForEnemies(seen);
  EXPECT_TRUE(lists(seen, inside));
  EXPECT_FALSE(lists(seen, outside));

  // The zone points at this definition, so the change takes effect on the next scan without
  // another cache refresh.
  hqDef.IsPrivate = false;
  // The same list is passed again without being cleared: the scan has to drop its earlier
  // contents, or the trespasser from the first call would still be in it.
  boss.ScanForEnemies(seen);
  EXPECT_FALSE(lists(seen, inside)) << "a public zone";
}

}  // namespace
