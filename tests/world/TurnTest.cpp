// The world turn: counters, object lifetimes, tile effects, the per-turn cache and re-placing NPCs.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/Files.h"
#include "base/Random.h"
#include "content/DisplayTexts.h"
#include "support/ItemRecords.h"
#include "support/ShippedCity.h"
#include "support/WorldBuilder.h"
#include "world/Building.h"
#include "world/World.h"

namespace {

// A plain object standing for doors, tables and the like.
class TThing : public TActivator {
 public:
  bool Use(const pCreature&) override { return false; }
};

bool Lists(const TActivatorList& list, const pActivator& cell) {
  return std::find(list.begin(), list.end(), cell) != list.end();
}

// The counters are filled again before each of three turns, so a reset that ran only on the first
// turn would fail on the second. The Turn check also fixes the start: a new world stands at 0 and
// reads 1 after its first turn.
TEST(TurnTest, TurnCountsAndCountersReset) {
  TWorldBuilder b;
  TWorld& w = b.World();
  for (int turn = 1; turn <= 3; ++turn) {
    w.AStarCount = 5;
    w.BrainCount = 6;
    w.FightCount = 7;
    w.StarveCount = 8;
    w.FurniCount = 9;
    w.ForceRedraw = true;
    w.ProtoLife(w.CurrentMap);
    EXPECT_EQ(w.Turn, turn);
    EXPECT_EQ(w.AStarCount, 0);
    EXPECT_EQ(w.BrainCount, 0);
    EXPECT_EQ(w.FightCount, 0);
    EXPECT_EQ(w.StarveCount, 8) << "never reset";
    EXPECT_EQ(w.FurniCount, 9) << "never reset";
    EXPECT_FALSE(w.ForceRedraw);
    EXPECT_EQ(w.LastMap, w.CurrentMap);
  }
}

struct TTtlCase {
  const char* name;
  int32_t ttl;
  TGameMode mode;
  int turns;
  bool gone;
  int32_t ttlLeft;  // when not gone
};

// GoogleTest finds this overload by argument-dependent lookup when it prints a parameter. Without
// it a failing case would be shown as the raw bytes of the struct.
void PrintTo(const TTtlCase& c, std::ostream* os) { *os << c.name; }

class TtlTest : public ::testing::TestWithParam<TTtlCase> {};

// Each turn takes one off a positive timer and removes the object once the timer reads 0. A timer
// of 300 therefore reads 1 after 299 turns and the object goes on turn 300. Zombie mode stops the
// countdown but not the removal, so 300 stays 300 while a timer set to 0 still ends the object on
// the next turn. A negative timer is left as it is.
TEST_P(TtlTest, ObjectLifetime) {
  const TTtlCase& c = GetParam();
  TGameSetup setup = TestSetup(1, 1, 5, 5);
  setup.GameMode = c.mode;
  TWorldBuilder b(setup);
  pMap map = b.Map(0, 0);
  const pActivator object = b.PlaceObject(map, {2, 2}, std::make_unique<TThing>());
  Deref(object)->SetTTL(c.ttl);
  for (int i = 0; i < c.turns; ++i) b.World().ProtoLife(map);

  // The cell outlives the object it held, so the kept reference can still be asked whether it is
  // empty. The timer may be read only in the branch where the object is still there.
  EXPECT_EQ(object->Empty(), c.gone) << c.name;
  if (c.gone) {
    EXPECT_TRUE(map->Activators.empty());
    // Removal has two parts: the map's object list and the link from the tile. A link left behind
    // would keep the tile taken by an object that no longer exists.
    EXPECT_EQ(map->Nodes[2][2].Activator, nullptr);
  } else {
    EXPECT_EQ(Deref(object)->TTL(), c.ttlLeft) << c.name;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TtlTest,
    ::testing::Values(TTtlCase{"one turn", 1, gmStandard, 1, true, 0},
                      TTtlCase{"300 before its end", 300, gmStandard, 299, false, 1},
                      TTtlCase{"300 at its end", 300, gmStandard, 300, true, 0},
                      TTtlCase{"zombie mode keeps 300", 300, gmZombie, 300, false, 300},
                      TTtlCase{"zero goes even in zombie mode", 0, gmZombie, 1, true, 0},
                      TTtlCase{"negative never runs out", -1, gmStandard, 5, false, -1}),
    [](const auto& info) {
      // GoogleTest accepts only letters, digits and underscores in a parameter name, so "300 at
      // its end" becomes "300_at_its_end". Case names must still differ after this replacement.
      // The cast is needed because std::isalnum is undefined for a negative char.
      std::string name = info.param.name;
      std::replace_if(name.begin(), name.end(), [](char ch) { return !std::isalnum(static_cast<unsigned char>(ch)); }, '_');
      return name;
    });

TEST(TurnTest, TileEffectsRunDownOnTheViewedMapOnly) {
  TWorldBuilder b(TestSetup(2, 1, 5, 5));
  TWorld& w = b.World();
  // Both sectors get the same effects, so whatever differs after the turn comes from which map is
  // viewed. The effect with duration 1 ends in this turn, and those with duration 3 must drop to
  // 2.
  for (pMap map : {b.Map(0, 0), b.Map(1, 0)}) {
    TNode& ending = map->Nodes[1][1];
    ending.Effect = 3;
    ending.EffectID = "Fire";
    ending.EffectDuration = 1;
    // On a 5 x 5 map (0,0) and (4,4) are the outermost tiles. They catch a countdown loop that
    // starts one tile late or stops one early, which the middle tile (2,2) would not show.
    for (TNode* lasting : {&map->Nodes[2][2], &map->Nodes[0][0], &map->Nodes[4][4]}) {
      lasting->Effect = 4;
      lasting->EffectID = "Gas";
      lasting->EffectDuration = 3;
    }
  }
  b.View(b.Map(0, 0));
  w.ProtoLife(w.CurrentMap);
  EXPECT_EQ(b.Map(0, 0)->Nodes[0][0].EffectDuration, 2) << "the first column and row count down too";
  EXPECT_EQ(b.Map(0, 0)->Nodes[4][4].EffectDuration, 2) << "the last column and row count down too";

  // When the duration runs out, the mark and the id are cleared together: Effect goes back to -1
  // and EffectID to kNone. Clearing just one would leave a mark without a cause or a cause without
  // a mark.
  const TNode& ended = b.Map(0, 0)->Nodes[1][1];
  EXPECT_EQ(ended.Effect, -1);
  EXPECT_EQ(ended.EffectID, kNone);
  EXPECT_EQ(b.Map(0, 0)->Nodes[2][2].EffectDuration, 2);
  EXPECT_EQ(b.Map(0, 0)->Nodes[2][2].Effect, 4);

  const TNode& elsewhere = b.Map(1, 0)->Nodes[1][1];
  EXPECT_EQ(elsewhere.Effect, 3);
  EXPECT_EQ(elsewhere.EffectID, "Fire");
  EXPECT_EQ(elsewhere.EffectDuration, 1);
}

// Only the mark is set here, with no effect id and no duration. The countdown must not take such a
// tile for one whose timed effect has just ended, or it would reset the mark to -1.
TEST(TurnTest, MarkWithoutTimedEffectStays) {
  TWorldBuilder b;
  b.Map(0, 0)->Nodes[3][3].Effect = 0;  // blood
  b.World().ProtoLife(b.World().CurrentMap);
  EXPECT_EQ(b.Map(0, 0)->Nodes[3][3].Effect, 0);
}

// Within a turn: the tile effects run down before anyone acts, and creatures act from the last created.
TEST(TurnTest, TileEffectsRunDownThenCreaturesActLastFirst) {
  TWorldBuilder b;
  TDatabase& db = *b.World().DB;
  const pMap map = b.Map(0, 0);
  // Both effects change accuracy by 3, so a creature's total tells whether an effect took hold: 3
  // if it did, 0 if not. The change is written through the reference AddEffect returns, so it
  // reaches the database record itself.
  auto effect = [&](const std::string& id, uint16_t probability) -> TItemEffect& {
    TItemEffect& e = AddEffect(db, id, -1, probability);
    e.AccuracyChange = 3;
    return e;
  };
  effect("puddle", 100);
  effect("focus", 50);
  // The first player stands on this tile. If creatures acted before the countdown, the puddle
  // would still be there for that player and its chance would add a draw to the traced sequence.
  TNode& wet = *map->NodeAt(2, 2);
  wet.EffectID = "puddle";
  wet.Effect = 0;
  wet.EffectDuration = 1;  // its last turn
  std::vector<pCreature> players;
  for (int16_t x : {2, 5}) {
    players.push_back(b.PlaceCitizen(map, {x, 2}));
    TCitizen& p = *Deref(players.back());
    p.IsPlayer = true;
    ASSERT_TRUE(p.Modifiers.AddEffect("focus"));
  }
  // Each player draws its effect's chance, then its needs' Random(2): the first chance takes hold (at most
  // 50), the second does not.
  uint32_t seed = 1;
  // The search replays the turn's draws in order: a chance, a needs draw, a chance. The Random(2)
  // in the middle has to be made although its result is ignored, because it moves the generator on
  // and so decides what the second chance will be.
  for (;; ++seed) {
    RandSeed = seed;
    const int32_t first = Random(101);
    Random(2);
    const int32_t second = Random(101);
    if (first <= 50 && second > 50) break;
  }
  // The search has used up draws from the seed it found, so the seed is set again to make the turn
  // see the same numbers. The trace starts only after that and holds the turn's draws alone.
  RandSeed = seed;
  TRandomTrace trace;
  b.World().ProtoLife(map);
  EXPECT_EQ(wet.EffectID.str(), "none");
  EXPECT_EQ(trace.Bounds(), (std::vector<int32_t>{101, 2, 101, 2})) << "no draw for the puddle that dried up first";
  // The first draw is the one that succeeds, so whoever holds the bonus acted first. If the order
  // were turned round, the 3 and the 0 would change places.
  EXPECT_EQ(Deref(players[1])->Modifiers.Total.AccuracyChange, 3) << "the last created acts first";
  EXPECT_EQ(Deref(players[0])->Modifiers.Total.AccuracyChange, 0);
}

class CacheTest : public ::testing::Test {
 protected:
  TWorldBuilder b{TestSetup(1, 1, 20, 20)};
  pMap map = b.Map(0, 0);

  // Puts a container with the given stock at the next free column of row 1. The zone covers only
  // tile (0,0), so the container belongs to it because it is handed over, not because of where it
  // stands. With fill, every slot gets a category and none is free; the quantity in slot 0 stays
  // as given.
  pActivator Container(TZoneType kind, int quantity, bool fill = false, bool loot = false) {
    const pZone zone = b.AddZone(map, {0, 0}, {0, 0}, kind);
    const pActivator cell = b.PlaceContainer(map, {next++, 1}, zone);
    auto* container = static_cast<TContainer*>(Deref(cell));
    container->SetLoot(loot);
    TInventory& stock = *container->ItemList;
    stock.List[0] = TInventorySlot{itMoney, nullptr, amNone, static_cast<int16_t>(quantity), 0, 0, true};
    if (fill)
      for (TInventorySlot& slot : stock.List) slot.Category = itAlloy;
    return cell;
  }

  // A failed refresh is recorded with ADD_FAILURE and an empty cache is returned, because
  // GoogleTest's ASSERT macros can be used only in functions that return void. The test then goes
  // on and its own checks fail as well.
  TWorldCache Refresh() {
    std::optional<TWorldCache> cache = b.World().RefreshCache();
    if (!cache) ADD_FAILURE() << "the refresh failed";
    return cache.value_or(TWorldCache{});
  }

  // Column of the next container. Each one needs its own tile, and the map is 20 wide, so a test
  // can place at most 20.
  int16_t next = 0;
};

// Each container that must be absent misses one condition: no free slot, marked as loot, a zone
// kind that trades nothing, too little weight, or no zone at all. The two depots fix the limit for
// giving goods out: a stock of 10 is not enough, 11 is.
TEST_F(CacheTest, ContainerLists) {
  const pActivator restaurant = Container(ztRestaurant, 1);
  const pActivator fullRestaurant = Container(ztRestaurant, 1, true);
  const pActivator lootInShop = Container(ztFoodShop, 1, false, true);
  const pActivator housing = Container(ztHousing, 1);
  const pActivator depot10 = Container(ztDepot, 10);
  const pActivator depot11 = Container(ztDepot, 11);
  const pActivator factoryLoot = Container(ztFactory, 50, false, true);
  const pActivator noZone = b.PlaceContainer(map, {next++, 1});

  const TWorldCache cache = Refresh();
  EXPECT_EQ(cache.ContainerIn, TActivatorList{restaurant});
  EXPECT_EQ(cache.ContainerOut, TActivatorList{depot11});
  for (const pActivator& absent : {fullRestaurant, lootInShop, housing, depot10, factoryLoot, noZone}) {
    EXPECT_FALSE(Lists(cache.ContainerIn, absent));
    EXPECT_FALSE(Lists(cache.ContainerOut, absent));
  }
}

// Every zone kind: the five shop-like kinds take goods in, factories and depots give them out.
TEST_F(CacheTest, ContainerListsByEveryZoneKind) {
  // Every container holds 11 units in one slot, which is heavy enough to give out and leaves slots
  // free to take in. The zone's kind is then the only thing that decides the list. The loop needs
  // the zone kinds to be numbered without gaps from ztDefault to ztDisco.
  std::vector<std::pair<TZoneType, pActivator>> placed;
  for (int kind = ztDefault; kind <= ztDisco; ++kind)
    placed.emplace_back(static_cast<TZoneType>(kind), Container(static_cast<TZoneType>(kind), 11));
  const TWorldCache cache = Refresh();
  for (const auto& [kind, cell] : placed) {
    const bool in = kind == ztWeaponShop || kind == ztMiscShop || kind == ztFoodShop || kind == ztHospital ||
                    kind == ztRestaurant;
    const bool out = kind == ztFactory || kind == ztDepot;
    EXPECT_EQ(Lists(cache.ContainerIn, cell), in) << ZoneTypeToString(kind);
    EXPECT_EQ(Lists(cache.ContainerOut, cell), out) << ZoneTypeToString(kind);
  }
}

TEST_F(CacheTest, ShopsBenchesBedsAndParks) {
  const pZone hospital = b.AddZone(map, {0, 5}, {4, 9}, ztHospital);
  const pZone housing = b.AddZone(map, {5, 5}, {9, 9}, ztHousing);
  const pZone park = b.AddZone(map, {10, 5}, {14, 9}, ztPark);
  const pActivator shopA = b.PlaceObject(map, {1, 1}, std::make_unique<TShop>(nullptr, shNone));
  const pActivator shopB = b.PlaceObject(map, {2, 1}, std::make_unique<TShop>(nullptr, shNone));
  auto bench = std::make_unique<TWorkItem>(nullptr);
  bench->SetSubType(wiWorkBench);
  const pActivator benchCell = b.PlaceObject(map, {3, 1}, std::move(bench));
  // This work item keeps the subtype it was built with. It differs from the bench only in that, so
  // its absence from FactoryBench shows that the class and the kind alone are not enough.
  const pActivator computer = b.PlaceObject(map, {4, 1}, std::make_unique<TWorkItem>(nullptr));
  const pActivator hospitalBed = b.PlaceObject(map, {1, 6}, std::make_unique<TBed>(), hospital);
  // Both beds are of the same class, and only the zone they were given differs. A bed in a housing
  // zone must not be offered as a hospital bed.
  const pActivator homeBed = b.PlaceObject(map, {6, 6}, std::make_unique<TBed>(), housing);
  auto fakeShop = std::make_unique<TThing>();
  fakeShop->SetKind(atShop);  // a template's kind on an object of another class
  const pActivator notAShop = b.PlaceObject(map, {5, 1}, std::move(fakeShop));

  const TWorldCache cache = Refresh();
  EXPECT_EQ(cache.ShopList, (TActivatorList{shopB, shopA})) << "the reverse of the global order";
  EXPECT_EQ(cache.FactoryBench, TActivatorList{benchCell});
  EXPECT_EQ(cache.HospitalBed, TActivatorList{hospitalBed});
  EXPECT_EQ(cache.ZonesParks, TZoneList{park});
  EXPECT_FALSE(Lists(cache.FactoryBench, computer));
  EXPECT_FALSE(Lists(cache.HospitalBed, homeBed));
  EXPECT_FALSE(Lists(cache.ShopList, notAShop));
}

// The shop upstairs is placed first, yet it also comes first in a list that runs in reverse. The
// order therefore follows the maps, a sector before its floors, and not the time of placement. The
// park on the floor has no such entry, because only the zones of the sectors themselves are looked
// at.
TEST_F(CacheTest, UpperFloorsAreScannedForObjectsButNotForParks) {
  const PBuildingAncestor building = b.AddBuilding(map, 2, 6, 6);
  pMap floor = Deref(building)->LevelMap(1);
  const pActivator shop = b.PlaceObject(floor, {1, 1}, std::make_unique<TShop>(nullptr, shNone));
  b.AddZone(floor, {0, 0}, {5, 5}, ztPark);
  const pActivator ground = b.PlaceObject(map, {1, 1}, std::make_unique<TShop>(nullptr, shNone));

  const TWorldCache cache = Refresh();
  EXPECT_EQ(cache.ShopList, (TActivatorList{shop, ground}));
  EXPECT_TRUE(cache.ZonesParks.empty());
}

// Both lists already hold a creature before the refresh. If the refresh added to them without
// emptying them first, the living citizen and the one upstairs would be listed twice. The dead one
// stays listed, so users of NPCList must check for the dead themselves.
TEST_F(CacheTest, CreatureListsHoldTheDeadAndTheUpperFloors) {
  const PBuildingAncestor building = b.AddBuilding(map, 1, 6, 6);
  pMap floor = Deref(building)->LevelMap(0);
  const pCreature living = b.PlaceCitizen(map, {1, 1});
  const pCreature dead = b.PlaceCitizen(map, {2, 1});
  const pCreature upstairs = b.PlaceCitizen(floor, {1, 1});
  TWorldBuilder::MakeDead(dead);
  map->NPCList.push_back(living);  // left over from an earlier turn
  floor->NPCList.push_back(upstairs);

  static_cast<void>(Refresh());
  EXPECT_EQ(map->NPCList, (TCreatureList{living, dead}));
  EXPECT_EQ(floor->NPCList, TCreatureList{upstairs});
}

// The creature without a map is the second of three, so the one after it shows that the loop goes
// on past the error. The number at the end of the message matches its place among the creatures,
// counted from 0.
TEST_F(CacheTest, CreatureWithoutMapIsLeftOutAlone) {
  const pCreature first = b.PlaceCitizen(map, {1, 1});
  const pCreature lost = b.PlaceCitizen(map, {2, 1});
  const pCreature last = b.PlaceCitizen(map, {3, 1});
  Deref(lost)->CurrentMap = nullptr;
  b.Log.Clear();

  static_cast<void>(Refresh());
  EXPECT_EQ(map->NPCList, (TCreatureList{first, last}));
  EXPECT_EQ(b.Log.Texts(), std::vector<std::string>{"0: Data Cache Error : 1"});
}

// The first turn fills DataCache with good lists. Free() then empties a cell that its map still
// lists, and the next refresh meets it and gives no result. The turn must keep the lists it had
// rather than take over half-built ones.
TEST_F(CacheTest, StaleObjectFailsTheRefreshAndTheTurnKeepsTheOldLists) {
  const pActivator shop = b.PlaceObject(map, {1, 1}, std::make_unique<TShop>(nullptr, shNone));
  b.World().ProtoLife(map);
  ASSERT_EQ(b.World().DataCache.ShopList, TActivatorList{shop});

  // An object freed behind the registry's back.
  b.PlaceObject(map, {2, 1}, std::make_unique<TThing>())->Free();
  b.Log.Clear();
  b.World().ProtoLife(map);
  EXPECT_EQ(b.World().DataCache.ShopList, TActivatorList{shop});
  EXPECT_EQ(b.Log.Texts(), std::vector<std::string>{"2: Error while refreshing data cache"});
}

// The building was made with two floors and then loses the last entry of LevelMaps. The refresh
// logs the building's name and goes on: Refresh() would add a failure if no cache came back.
TEST_F(CacheTest, FloorMissingBehindItsBuildingIsReported) {
  TBuildingDef def;
  def.Name = "Tower";
  const PBuildingAncestor building = b.AddBuilding(map, 2, 6, 6, &def);
  Deref(building)->LevelMaps.pop_back();
  b.Log.Clear();
  static_cast<void>(Refresh());
  EXPECT_EQ(b.Log.Texts(), std::vector<std::string>{"0: Tower"});
}

// A field that decides a list, changed after the object was placed, moves it between the lists.
TEST_F(CacheTest, FieldsChangedAfterPlacementMoveTheObject) {
  const pZone hospital = b.AddZone(map, {0, 5}, {4, 9}, ztHospital);
  const pZone restaurant = b.AddZone(map, {5, 5}, {9, 9}, ztRestaurant);
  // The bed stands on a tile of the hospital's area but is given no zone. It is missing from
  // HospitalBed at first, which shows that membership comes from the object's own zone and not
  // from its position.
  const pActivator bed = b.PlaceObject(map, {1, 6}, std::make_unique<TBed>());
  const pActivator bench = b.PlaceObject(map, {2, 6}, std::make_unique<TWorkItem>(nullptr));
  const pActivator box = b.PlaceContainer(map, {6, 6}, restaurant);
  const pActivator counter = b.PlaceObject(map, {7, 6}, std::make_unique<TShop>(nullptr, shNone));
  const pActivator thing = b.PlaceObject(map, {8, 6}, std::make_unique<TThing>());
  TWorldCache cache = Refresh();
  ASSERT_EQ(cache.HospitalBed, TActivatorList{});
  ASSERT_EQ(cache.FactoryBench, TActivatorList{});
  ASSERT_EQ(cache.ContainerIn, TActivatorList{box});
  ASSERT_EQ(cache.ShopList, TActivatorList{counter});

  // Each line changes one field through its setter. The counter is still a TShop after SetKind, so
  // the kind alone takes it out of the list. The timer of 1 is used up by the refresh itself,
  // since no turn is run in this test.
  Deref(bed)->SetCurrentZone(hospital);
  static_cast<TWorkItem*>(Deref(bench))->SetSubType(wiWorkBench);
  static_cast<TContainer*>(Deref(box))->SetLoot(true);
  Deref(counter)->SetKind(atClutter);
  Deref(thing)->SetTTL(1);
  cache = Refresh();
  EXPECT_EQ(cache.HospitalBed, TActivatorList{bed});
  EXPECT_EQ(cache.FactoryBench, TActivatorList{bench});
  EXPECT_EQ(cache.ContainerIn, TActivatorList{});
  EXPECT_EQ(cache.ShopList, TActivatorList{});
  EXPECT_TRUE(thing->Empty()) << "a timer set after placement runs";

  // The way back is tested too: the bed leaves the hospital for another zone, while the box and
  // the counter return to the lists they had left. An index that could only add or only remove
  // would fail one half of the test.
  Deref(bed)->SetCurrentZone(restaurant);
  static_cast<TContainer*>(Deref(box))->SetLoot(false);
  Deref(counter)->SetKind(atShop);
  cache = Refresh();
  EXPECT_EQ(cache.HospitalBed, TActivatorList{});
  EXPECT_EQ(cache.ContainerIn, TActivatorList{box});
  EXPECT_EQ(cache.ShopList, TActivatorList{counter});
}

// A zone freed under a bed or a container takes it out of the lists, although no setter ran.
TEST_F(CacheTest, ZoneFreedUnderAnObjectTakesItOut) {
  const pZone hospital = b.AddZone(map, {0, 5}, {4, 9}, ztHospital);
  const pZone shop = b.AddZone(map, {5, 5}, {9, 9}, ztFoodShop);
  b.PlaceObject(map, {1, 6}, std::make_unique<TBed>(), hospital);
  b.PlaceContainer(map, {6, 6}, shop);
  // The first refresh shows that the bed was listed while its zone existed, so the empty list
  // later is due to the release. The lists have to look at the zone when they are built, since no
  // call on the bed or the container announces the change.
  ASSERT_EQ(Refresh().HospitalBed.size(), 1u);
  ASSERT_TRUE(map->ReleaseZone(hospital));
  ASSERT_TRUE(map->ReleaseZone(shop));
  const TWorldCache cache = Refresh();
  EXPECT_TRUE(cache.HospitalBed.empty());
  EXPECT_TRUE(cache.ContainerIn.empty());
}

// The lists a walk over every object of the world makes, with nothing changed: the objects the next refresh
// removes are left out and named.
struct TFullWalk {
  TWorldCache cache;
  TActivatorList removed;
  // Creatures by map, in the order of People, which is the order NPCList must have too. A map that
  // nobody is on has no entry.
  std::vector<std::pair<const TMap*, TCreatureList>> people;
};

// Works out what the next turn's refresh should give and changes nothing in the world. It must run
// before that turn, and every entry of People must still hold a creature, because the cell is read
// without a check.
TFullWalk WalkEverything(const TWorld& w) {
  TFullWalk walk;
  const TActivatorList all = w.GetGlobalActivatorListFast();
  // The walk runs backwards because the cache lists hold the reverse of the global order. The
  // comparison is entry by entry, so the same objects in another order would count as a
  // difference.
  for (auto it = all.rbegin(); it != all.rend(); ++it) {
    const TActivator* a = Deref(*it);
    if (!a) continue;
    // The countdown is done on a copy. A timer of 1 becomes 0 here and the object is left out,
    // just as the refresh will remove it; a timer of 0 is left out in every game mode, and -1
    // passes both tests unchanged.
    int32_t ttl = a->TTL();
    if (ttl > 0 && w.Settings.GameMode != gmZombie) --ttl;
    if (ttl == 0) {
      walk.removed.push_back(*it);
      continue;
    }
    const TZone* zone = a->CurrentZone().get();
    if (const auto* box = dynamic_cast<const TContainer*>(a); box && a->kind() == atContainer && !box->IsLoot() && zone) {
      const TZoneType k = zone->ZoneType;
      if (k == ztFactory || k == ztDepot) {
        // Goods are given out only above a weight of 10, while the shop-like zones below need a
        // free slot instead. A container can be in one of the two lists at most, because a zone
        // has a single kind.
        if (box->ItemList && box->ItemList->GetWeight() > 10) walk.cache.ContainerOut.push_back(*it);
      } else if ((k == ztWeaponShop || k == ztMiscShop || k == ztFoodShop || k == ztHospital || k == ztRestaurant) &&
                 box->ItemList && box->ItemList->HasFreeSlot()) {
        walk.cache.ContainerIn.push_back(*it);
      }
    }
    if (a->kind() == atShop && dynamic_cast<const TShop*>(a)) walk.cache.ShopList.push_back(*it);
    if (const auto* item = dynamic_cast<const TWorkItem*>(a);
        item && a->kind() == atWorkItem && item->SubType() == wiWorkBench)
      walk.cache.FactoryBench.push_back(*it);
    if (a->kind() == atSleep && zone && zone->ZoneType == ztHospital) walk.cache.HospitalBed.push_back(*it);
  }
  // Parks are collected from the sectors alone, with x outside and y inside, and not from upper
  // floors. That loop order is also the order ZonesParks must have.
  for (int x = 0; x < w.Settings.CityWidth; ++x)
    for (int y = 0; y < w.Settings.CityHeight; ++y)
      for (const pZone& zone : w.SectorMap(x, y)->Zones)
        if (zone && zone->ZoneType == ztPark) walk.cache.ZonesParks.push_back(zone);
  for (const pCreature& cell : w.People) {
    const TMap* map = Deref(cell)->CurrentMap;
    auto found = std::find_if(walk.people.begin(), walk.people.end(), [map](const auto& e) { return e.first == map; });
    if (found == walk.people.end()) found = walk.people.insert(walk.people.end(), {map, {}});
    found->second.push_back(cell);
  }
  return walk;
}

// Each map's kind and timer indexes against its object list; "" when they agree.
std::string IndexFault(const TMap& map) {
  // The indexes must keep the order of the object list and not just its members, because the cache
  // lists are compared in order later. The loop needs the kinds to be numbered without gaps from
  // atDummy to atSpawnPoint.
  for (int kind = atDummy; kind <= atSpawnPoint; ++kind) {
    TActivatorList expected, indexed;
    for (const pActivator& cell : map.Activators)
      if (Deref(cell)->kind() == kind) expected.push_back(cell);
    for (const TListedObject& entry : map.Activators.OfKind(static_cast<TActivatorType>(kind)))
      indexed.push_back(entry.Cell);
    if (indexed != expected) return "kind " + std::to_string(kind);
  }
  // An object counts as timed from 0 upwards. A timer of 0 has to be in the index, as such an
  // object is removed at the next refresh; a negative one never runs out and stays outside.
  TActivatorList expected, indexed;
  for (const pActivator& cell : map.Activators)
    if (Deref(cell)->TTL() >= 0) expected.push_back(cell);
  for (const TListedObject& entry : map.Activators.Timed()) indexed.push_back(entry.Cell);
  return indexed == expected ? "" : "timed objects";
}

// The lists kept up to date as objects come, go and change give what a walk over every object gives, turn
// after turn of a generated city where people die, drop loot, pick up and move goods.
TEST(IncrementalCacheTest, MatchesAFullWalkEveryTurnOfAGeneratedCity) {
  SetProgramFolder(VANTREL_PROGRAM_DIR);
  std::string error;
  const std::unique_ptr<TWorld> world =
      GenerateShippedCity(ShippedCitySetup(314159, 5, gmGangWar, true, 3), nullptr, nullptr, error);
  ASSERT_TRUE(world) << error;
  TWorld& w = *world;
  // Loot and dropped items last longer than the run: timers on some of the city's objects, of every kind,
  // make removals come from every list.
  const TActivatorList all = w.GetGlobalActivatorListFast();
  // Every 37th object gets a timer from 0 to 289, for example 0, 37 and 74 for the first three.
  // All lie below the 300 turns of the run and the mode is not zombie mode, so each timer set here
  // has time to run out.
  for (size_t i = 0; i < all.size(); i += 37) Deref(all[i])->SetTTL(static_cast<int32_t>(i % 290));
  size_t removed = 0;
  for (int turn = 1; turn <= 300; ++turn) {
    // The walk comes before the turn because the refresh sees the world as the turn found it.
    // Taken afterwards, it would include the loot, the moved goods and the deaths of the same turn
    // and could not match.
    const TFullWalk walk = WalkEverything(w);
    w.ProtoLife(w.CurrentMap);
    SCOPED_TRACE("turn " + std::to_string(turn));
    ASSERT_EQ(w.DataCache.ContainerOut, walk.cache.ContainerOut);
    ASSERT_EQ(w.DataCache.ContainerIn, walk.cache.ContainerIn);
    ASSERT_EQ(w.DataCache.ShopList, walk.cache.ShopList);
    ASSERT_EQ(w.DataCache.FactoryBench, walk.cache.FactoryBench);
    ASSERT_EQ(w.DataCache.HospitalBed, walk.cache.HospitalBed);
    ASSERT_EQ(w.DataCache.ZonesParks, walk.cache.ZonesParks);
    for (const pActivator& cell : walk.removed) ASSERT_TRUE(cell->Empty());
    removed += walk.removed.size();
    for (const auto& [map, people] : walk.people) ASSERT_EQ(map->NPCList, people);
    for (int x = 0; x < w.Settings.CityWidth; ++x) {
      for (int y = 0; y < w.Settings.CityHeight; ++y) {
        const TMap& sector = *w.SectorMap(x, y);
        ASSERT_EQ(IndexFault(sector), "") << sector.Name;
        // An ASSERT inside the lambda leaves only the lambda. A faulty floor is recorded as a
        // failure, but the remaining floors and turns are still checked.
        ForEachUpperFloor(sector, [](const TMap& floor) { ASSERT_EQ(IndexFault(floor), "") << floor.Name; });
      }
    }
  }
  EXPECT_GT(removed, 0u) << "no object ran out: the timers went untested";
}

// A street map with a house: walls are indoor tiles, the entrance is a door in the north wall at (5, 3).
class PlaceCitizenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    b.Paint(street, {
                        "..........",
                        "..........",
                        "..........",
                        "...#####..",
                        "...#,,,#..",
                        "...#,,,#..",
                        "...#####..",
                        "..........",
                    });
    house = b.AddZone(street, {3, 3}, {7, 6}, ztHousing);
    // The entrance is an object on the wall tile (5,3), and placement searches the tiles round it.
    // The owner stands outside at (8,8), so the house has an owner while everyone else is a
    // stranger in it.
    house->Entrance = b.PlaceObject(street, {5, 3}, std::make_unique<TThing>(), house);
    owner = b.PlaceCitizen(street, {8, 8});
    house->Owners.push_back(owner);
  }

  // By default the walker starts at (5,5), on an indoor tile of the house. The order is the one
  // thing that varies between most callers.
  pCreature Walker(TAIOrder order, TPos pos = {5, 5}) {
    const pCreature cell = b.PlaceCitizen(street, pos);
    TAIJob job = TOrderManager::NewEmptyJob();
    job.Order = order;
    Deref(cell)->Orders.AddJob(job);
    return cell;
  }

  // Fills the creature lists, then arrives on the street.
  void Arrive() {
    // The refresh has to come first: PlaceCitizenIS goes through the map's creature list, and with
    // an empty list it would move nobody.
    static_cast<void>(b.World().RefreshCache());
    b.World().PlaceCitizenIS();
  }

  // The builder must be declared before the street, because members are initialised in the order
  // of declaration and the street is taken from it.
  TWorldBuilder b{TestSetup(1, 1, 10, 10)};
  pMap street = b.Map(0, 0);
  pZone house = nullptr;
  pCreature owner;
};

TEST_F(PlaceCitizenTest, PatrollingStrangerIsMovedOutsideTheEntrance) {
  const pCreature patrol = Walker(aoPatrol);
  Deref(patrol)->Position.Cost = 7;
  TRandomTrace trace;
  Arrive();

  // The outdoor tiles of the 3 x 3 square round (5, 3), x outer and y inner: only row 2 is outdoors.
  const std::vector<TPos> candidates = {{4, 2}, {5, 2}, {6, 2}};
  ASSERT_EQ(trace.Draws().size(), 1u);
  EXPECT_EQ(trace.Draws()[0].n, 3);
  // The expected tile is looked up with the traced draw, so the test holds for any seed. It does
  // depend on the order of the candidates: a result of 0 means (4,2) and 2 means (6,2).
  const TPos expected = candidates[static_cast<size_t>(trace.Draws()[0].result)];
  const TCitizen& c = *Deref(patrol);
  EXPECT_EQ(c.Position.X, expected.X);
  EXPECT_EQ(c.Position.Y, expected.Y);
  EXPECT_EQ(c.Position.Cost, 7) << "only X and Y change";
  // LastPosition names the tile inside the house, not the new one. Its cost is 0, not the 7 that
  // was set on Position.
  EXPECT_EQ(c.LastPosition, (TPos{5, 5, 0}));
}

// Each of the five stays for a different reason. The idler and the one without a job have no order
// to be on the move, the home walker owns the house, the dead one cannot walk, and the last stands
// in no zone.
TEST_F(PlaceCitizenTest, WhoStaysWhereHeIs) {
  struct TCase {
    const char* who;
    pCreature cell;
  };
  const pCreature idler = Walker(aoIdling);
  const pCreature noJob = b.PlaceCitizen(street, {5, 4});
  const pCreature homeWalker = Walker(aoWalking, {4, 4});
  house->Owners.push_back(homeWalker);
  const pCreature deadWalker = Walker(aoFlee, {6, 4});
  TWorldBuilder::MakeDead(deadWalker);
  const pCreature outside = Walker(aoMoveTo, {1, 1});
  const TCase cases[] = {{"idling", idler}, {"no job", noJob}, {"own zone", homeWalker},
                         {"dead", deadWalker}, {"in no zone", outside}};
  std::vector<TPos> before;
  for (const TCase& c : cases) before.push_back(Deref(c.cell)->Position);

  TRandomTrace trace;
  Arrive();
  EXPECT_TRUE(trace.Draws().empty());
  for (size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(Deref(cases[i].cell)->Position, before[i]) << cases[i].who;
}

TEST_F(PlaceCitizenTest, NoOutdoorTileNoDraw) {
  // The empty strings name no tile, so only row 2 changes. Its tiles 4 to 6 become walls, which
  // were the only outdoor tiles round the entrance. With no candidate left there is no draw and
  // the walker stays inside.
  b.Paint(street, {"", "", "....###"});
  const pCreature walker = Walker(aoWalking);
  TRandomTrace trace;
  Arrive();
  EXPECT_TRUE(trace.Draws().empty());
  EXPECT_EQ(Deref(walker)->Position, (TPos{5, 5, 0}));
}

// The two halves share one trace, so the check at the end covers both arrivals. First the entrance
// object is gone while the zone still refers to its cell. Then the entrance is back, and only
// BuildingOwner makes the street count as an upper floor.
TEST_F(PlaceCitizenTest, EntranceGoneOrUpperFloorMovesNobody) {
  const pCreature walker = Walker(aoWalking);
  ASSERT_TRUE(b.World().KillActivator(house->Entrance));
  TRandomTrace trace;
  Arrive();
  EXPECT_EQ(Deref(walker)->Position, (TPos{5, 5, 0}));

  house->Entrance = b.PlaceObject(street, {5, 3}, std::make_unique<TThing>(), house);
  street->BuildingOwner = b.AddBuilding(street, 0, 1, 1);
  Arrive();
  EXPECT_EQ(Deref(walker)->Position, (TPos{5, 5, 0}));
  EXPECT_TRUE(trace.Draws().empty());
  street->BuildingOwner.reset();
}

TEST_F(PlaceCitizenTest, TurnPlacesOnArrivalOnly) {
  const pCreature patrol = Walker(aoPatrol);
  // A working NPC keeps its patrol through the first turn.
  Deref(patrol)->Orders.Jobs[0].Duration = 10;
  Deref(patrol)->CurrentState = Deref(patrol)->LastState = asWorking;
  // A turn with no viewed map fills the street's creature list and leaves LastMap empty. Viewing
  // the street afterwards makes the next turn an arrival with a full list, which is what placement
  // needs.
  b.View(nullptr);
  b.World().ProtoLife(nullptr);  // the lists fill while the player is elsewhere
  b.View(street);
  TRandomTrace trace;
  b.World().ProtoLife(street);
  // The placement is the turn's first draw; the patrol's own turn may then take one step.
  ASSERT_FALSE(trace.Draws().empty());
  EXPECT_EQ(trace.Draws()[0].n, 3);
  // Placement puts the patrol on row 2, and one step of its own can take it no further than row 3.
  // Had it stayed in the house, one step from row 5 would leave it on row 4 at least.
  EXPECT_LE(Deref(patrol)->Position.Y, 3);

  TCitizen& c = *Deref(patrol);
  // The patrol is put back in the house with a fresh job, so the second turn starts like the
  // first. The one difference is that LastMap is already the street, and so no placement takes
  // place.
  c.Position = {5, 5, 0};
  c.Orders.ClearJobList();
  TAIJob job = TOrderManager::NewEmptyJob();
  job.Order = aoPatrol;
  job.Duration = 10;
  c.Orders.AddJob(job);
  b.World().ProtoLife(street);
  EXPECT_GE(c.Position.Y, 4) << "the viewed map did not change: still in the house";
}

// A new game's first turn: the player arrives on the start map before any refresh filled its lists, so
// nobody is moved out of a house yet; the refresh comes after and the arrival is not repeated.
TEST_F(PlaceCitizenTest, TheFirstTurnOfANewGameMovesNobody) {
  const pCreature patrol = Walker(aoPatrol);
  ASSERT_EQ(b.World().LastMap, nullptr);
  ASSERT_TRUE(street->NPCList.empty());
  // Moved out, it would stand on row 2 or, after its own step, on rows 1 to 3; its own turn alone keeps it
  // inside, on rows 4 and 5.
  b.World().ProtoLife(street);
  EXPECT_GE(Deref(patrol)->Position.Y, 4);
  // The two are the patrol and the owner from SetUp. The list was empty before the turn, so it was
  // filled during it.
  EXPECT_EQ(street->NPCList.size(), 2u) << "the refresh ran after the arrival";
  // The list is full now, but LastMap already names the street. The second turn is no arrival, and
  // the patrol still has to leave the house by its own steps.
  b.World().ProtoLife(street);
  EXPECT_GE(Deref(patrol)->Position.Y, 4);
}

}  // namespace
