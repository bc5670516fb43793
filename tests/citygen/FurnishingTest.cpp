// Furnishing: quantities and spots, container locks and stock by zone kind, shared shop stock, work
// benches, residents and faction claims.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/Random.h"
#include "citygen/Buildings.h"
#include "support/CityFixture.h"
#include "world/citizens/Citizen.h"
#include "world/factions/Factions.h"
#include "world/objects/Activator.h"

namespace {

// Constructs small buildings from short furniture lists and checks what ends up inside and who
// owns it. Furnished defines the zone and the building and constructs it; Furniture then picks the
// objects with one NameID out of a zone, in the zone's own order, so the first chest found is the
// first in the zone. Construction draws random numbers, so tests that depend on them set RandSeed,
// and open any trace, before building. The last two tests cover ownership: residents and factions
// claiming a building, and the civilians taking what is left.
std::vector<const TActivator*> Furniture(const TZone& zone, const char* id) {
  std::vector<const TActivator*> found;
  for (const pActivator& cell : zone.Activators)
    if (const TActivator* a = Deref(cell); a && a->NameID == id) found.push_back(a);
  return found;
}

// One building of the zone kind with these furniture entries on a 10 x 8 plot.
TBuilding& Furnished(TCityFixture& f, TZoneType kind, std::vector<TFurnitureProb> entries, int x2 = 19,
                     int y2 = 17) {
  // The zone definition must exist before the building definition that names it. Both names are
  // fixed, and every caller starts from a new fixture, so they do not meet twice.
  f.AddZoneDef("z", kind, std::move(entries));
  TBuilding& b = f.AddBuilding(10, 10, x2, y2);
  f.Construct(b, f.AddBuildingDef("b", kind, bsSmall, "z"));
  return b;
}

TEST(FurnishLevelTest, QuantitiesStayWithinTheEntry) {
  for (uint32_t seed = 1; seed <= 12; ++seed) {
    TCityFixture f;
    RandSeed = seed;
    // Nothing is asserted about "Missing"; it is in the list so that the desks and chests are
    // checked with such an entry behind them.
    TBuilding& b = Furnished(f, ztOffice, {{"Desk", 2, 2}, {"Chest", 0, 3}, {"Missing", 1, 1}});
    EXPECT_EQ(Furniture(*b.BaseZone, "Desk").size(), 2u) << seed;
    EXPECT_LE(Furniture(*b.BaseZone, "Chest").size(), 3u) << seed;
    EXPECT_EQ(b.BaseZone->DataPtr, FindZoneDef(f.DB(), "z"));
  }
}

// The last spot of the list is never drawn while it holds two or more (a desk leaves the list as it was).
TEST(FurnishLevelTest, TheLastSpotIsNeverTaken) {
  for (uint32_t seed = 1; seed <= 40; ++seed) {
    TCityFixture f;
    RandSeed = seed;
    // A plot from 10 to 13 leaves two by two cells inside the walls. With so few spots, forty
    // seeds would almost surely hit the last one if it could be drawn.
    TBuilding& b = Furnished(f, ztOffice, {{"Desk", 1, 1}}, 13, 13);
    const auto desks = Furniture(*b.BaseZone, "Desk");
    // Read after the desk was placed. This works only because a desk does not change the list, so
    // its last entry is still the one the draw saw.
    const TPath spots = f.World().ZoneToPathDeco(f.Sector(), b.BaseZone, true);
    ASSERT_EQ(desks.size(), 1u) << seed;
    ASSERT_GE(spots.size(), 2u) << seed;
    EXPECT_FALSE(desks[0]->Position.X == spots.back().X && desks[0]->Position.Y == spots.back().Y) << seed;
  }
}

// The spots are recounted as the objects now stand: a desk whose template does not block blocks only from
// its construction to its loading, so each later entry draws over the whole list again, the one the finished
// level gives. A bed whose template blocks takes its spots away from the next entry on.
TEST(FurnishLevelTest, SpotsComeBackWhenAnObjectStopsBlocking) {
  const struct {
    const char* id;
    bool blocks;
  } cases[] = {{"Desk", false}, {"Bed", true}};
  for (const auto& k : cases) {
    for (uint32_t seed = 1; seed <= 4; ++seed) {
      TCityFixture f;
      for (TFurniture& furniture : f.DB().Furnitures)
        if (furniture.ShortName == k.id) furniture.Block = k.blocks;
      RandSeed = seed;
      TRandomTrace trace;
      TBuilding& b = Furnished(f, ztOffice, {{k.id, 1, 1}, {k.id, 1, 1}, {k.id, 1, 1}});
      ASSERT_EQ(Furniture(*b.BaseZone, k.id).size(), 3u);
      // Per entry: the count (n 1), the spot tries, the look (n 2).
      std::vector<int32_t> firstTries;
      const std::vector<TRandomDraw>& d = trace.Draws();
      for (size_t i = 1; i < d.size(); ++i)
        if (d[i - 1].n == 1 && d[i].n > 2) firstTries.push_back(d[i].n);
      ASSERT_EQ(firstTries.size(), 3u) << k.id;
      const auto full = static_cast<int32_t>(f.World().ZoneToPathDeco(f.Sector(), b.BaseZone, true).size());
      if (!k.blocks) {
        EXPECT_EQ(firstTries, (std::vector<int32_t>(3, full - 1))) << k.id << " seed " << seed;
      } else {
        EXPECT_GT(firstTries[0], firstTries[1]) << k.id << " seed " << seed;
        EXPECT_GT(firstTries[1], firstTries[2]) << k.id << " seed " << seed;
      }
    }
  }
}

// Each container's lock and security are its zone kind's bases plus two draws made right after each other
// (housing: the lock, then the one-in-five lock chance; a bank's money follows its security).
TEST(FurnishLevelTest, ContainerLocksByZoneKind) {
  const struct {
    TZoneType kind;
    int lockBase, lockSpread, secBase, secSpread;
  } cases[] = {{ztWeaponShop, 60, 100, 30, 50}, {ztMiscShop, 60, 60, 25, 25},   {ztFoodShop, 30, 60, 10, 30},
               {ztHospital, 80, 80, 40, 40},     {ztFactory, 55, 55, 40, 60},    {ztDepot, 80, 40, 40, 60},
               {ztRestaurant, 15, 25, 10, 15},   {ztFactionHQ, 50, 80, 0, 0},    {ztBank, 60, 80, 30, 50},
               {ztHousing, 0, 20, 0, 0}};
  for (const auto& k : cases) {
    for (uint32_t seed = 1; seed <= 3; ++seed) {
      TCityFixture f;
      RandSeed = seed;
      TRandomTrace trace;
      TBuilding& b = Furnished(f, k.kind, {{"Chest", 2, 2}});
      const std::vector<TRandomDraw>& d = trace.Draws();
      const auto chests = Furniture(*b.BaseZone, "Chest");
      ASSERT_EQ(chests.size(), 2u);
      for (const TActivator* a : chests) {
        const auto& c = dynamic_cast<const TContainer&>(*a);
        EXPECT_EQ(c.Category, mtAll);
        // A draw of 0 for housing gives strength 0, and such a chest must not be locked.
        if (c.LockStrength == 0) { EXPECT_FALSE(c.fLocked); }
        bool found = false;
        // Past the end this returns a draw that cannot match, so the checks may look one or two
        // draws ahead without testing the size.
        const auto at = [&d](size_t i) { return i < d.size() ? d[i] : TRandomDraw{-1, -1}; };
        // Looks for the draw that explains this chest. A weapon shop chest of strength 97 needs a
        // draw of 37 out of 100, followed at once by one out of 50 equal to its security minus 30.
        // An unrelated draw may match the first half by chance, so the search goes on until the
        // pair fits.
        for (size_t i = 0; i < d.size() && !found; ++i) {
          if (d[i] != TRandomDraw{k.lockSpread, c.LockStrength - k.lockBase}) continue;
          if (k.kind == ztHousing) {
            // Housing draws no security. The draw after the strength has the bound 10, and 0 or 1
            // locks the chest, which is the one in five, provided the strength is not 0.
            found = c.Security == 0 && at(i + 1).n == 10 &&
                    c.fLocked == (c.LockStrength != 0 && at(i + 1).result < 2);
          } else if (k.secSpread == 0) {
            found = c.Security == 0;
          } else {
            found = at(i + 1) == TRandomDraw{k.secSpread, c.Security - k.secBase};
          }
          if (found && k.kind == ztBank) {
            ASSERT_NE(c.ItemList, nullptr);
            const TInventorySlot& money = c.ItemList->List.front();
            EXPECT_TRUE(c.fLocked);
            EXPECT_EQ(money.Category, itMoney);
            // The amount is 2000 plus ten times a draw below 800, so a draw of 125 gives 3250 and
            // the range is 2000 to 9990. The division would hide a remainder, hence the check for
            // whole tens after it.
            EXPECT_EQ(at(i + 2), (TRandomDraw{800, (money.Quantity - 2000) / 10}));
            EXPECT_EQ(money.Quantity % 10, 0);
          }
        }
        EXPECT_TRUE(found) << "kind " << int{k.kind} << " seed " << seed << " lock " << int{c.LockStrength}
                           << " security " << int{c.Security};
      }
    }
  }
}

// The first container serves every shop of the zone; with several shops it ends with the last one's stock
// and each shop keeps its own.
TEST(FurnishLevelTest, ShopsShareTheFirstContainersStock) {
  for (const bool withPawnShop : {false, true}) {
    TCityFixture f;
    // The second chest stands behind the counter to show that only the first one is tied to the
    // shop.
    std::vector<TFurnitureProb> entries{{"Chest", 1, 1}, {"Counter", 1, 1}, {"Chest", 1, 1}};
    if (withPawnShop) entries.push_back({"Pawn", 1, 1});
    TBuilding& b = Furnished(f, ztMiscShop, entries);
    const auto chests = Furniture(*b.BaseZone, "Chest");
    const auto counters = Furniture(*b.BaseZone, "Counter");
    ASSERT_EQ(chests.size(), 2u);
    ASSERT_EQ(counters.size(), 1u);
    const auto& stock = dynamic_cast<const TContainer&>(*chests[0]);
    const auto& shop = dynamic_cast<const TShop&>(*counters[0]);
    EXPECT_EQ(Deref(shop.Container), chests[0]);
    EXPECT_FALSE(shop.PawnMode);
    EXPECT_TRUE(stock.ItemList->Shared);
    EXPECT_NE(dynamic_cast<const TContainer&>(*chests[1]).ItemList, shop.ItemList);
    if (!withPawnShop) {
      EXPECT_EQ(stock.ItemList, shop.ItemList);
      continue;
    }
    const auto pawns = Furniture(*b.BaseZone, "Pawn");
    ASSERT_EQ(pawns.size(), 1u);
    const auto& pawn = dynamic_cast<const TShop&>(*pawns[0]);
    EXPECT_TRUE(pawn.PawnMode);
    EXPECT_EQ(Deref(pawn.Container), chests[0]);
    // The pawn shop is last in the list, so its stock is what the chest holds in the end. The
    // counter still names that chest as its container but keeps a different item list, so the two
    // must not be taken as equal when a zone has several shops.
    EXPECT_EQ(stock.ItemList, pawn.ItemList);
    EXPECT_NE(shop.ItemList, pawn.ItemList);
  }
}

TEST(FurnishLevelTest, FactoryBenchesTakeTheFirstContainerOrNone) {
  for (const bool withChest : {true, false}) {
    TCityFixture f;
    std::vector<TFurnitureProb> entries{{"Bench", 2, 2}, {"Desk", 1, 1}};
    if (withChest) entries.push_back({"Chest", 1, 1});
    TBuilding& b = Furnished(f, ztFactory, entries);
    const auto chests = Furniture(*b.BaseZone, "Chest");
    for (const TActivator* a : Furniture(*b.BaseZone, "Bench")) {
      const auto& bench = dynamic_cast<const TWorkItem&>(*a);
      EXPECT_EQ(bench.SubType(), wiWorkBench);
      EXPECT_EQ(bench.product, mtFood);
      EXPECT_EQ(Deref(bench.Container), withChest ? chests.front() : nullptr);
    }
    for (const TActivator* a : Furniture(*b.BaseZone, "Desk"))
      EXPECT_EQ(dynamic_cast<const TWorkItem&>(*a).Container, nullptr);
  }
}

// The sign takes the first blocking cell north, south, west, east of the door: north of a door in a side
// wall, west of one in the front or back wall (outside the north cell is street, inside the south is floor).
TEST(FurnishLevelTest, BedTriesCountOwnerPlacesAndASignGoesBesideTheDoor) {
  for (uint32_t seed = 1; seed <= 12; ++seed) {
    TCityFixture f;
    f.AddZoneDef("z", ztHousing, {{"Bed", 3, 3}});
    TBuildingDef* def = f.AddBuildingDef("b", ztHousing, bsSmall, "z");
    def->SignID = "Sign";
    TBuilding& b = f.AddBuilding(10, 10, 19, 17);
    RandSeed = seed;
    f.Construct(b, def);
    EXPECT_EQ(Furniture(*b.BaseZone, "Bed").size(), 3u);
    EXPECT_GE(b.BaseZone->OwnerCnt, 3);
    const auto signs = Furniture(*b.BaseZone, "Sign");
    ASSERT_EQ(signs.size(), 1u);
    const TPos door = b.Entrance->Get()->Position;
    const bool sideWall = door.X == 10 || door.X == 19;
    const TPos expected = sideWall ? TPos{door.X, static_cast<int16_t>(door.Y - 1), 0}
                                   : TPos{static_cast<int16_t>(door.X - 1), door.Y, 0};
    EXPECT_EQ(signs[0]->Position, expected) << seed << " door " << door.X << "," << door.Y;
  }
  // A room of one or two spots: the first bed takes the first, every try of the other two fails on it, and
  // each try counts, 1 + 100 + 100.
  for (uint32_t seed = 1; seed <= 4; ++seed) {
    TCityFixture f;
    RandSeed = seed;
    TBuilding& b = Furnished(f, ztHousing, {{"Bed", 3, 3}}, 13, 12);
    EXPECT_EQ(Furniture(*b.BaseZone, "Bed").size(), 1u) << seed;
    EXPECT_EQ(b.BaseZone->OwnerCnt, 201) << seed;
  }
}

TEST(OwnershipTest, ResidentsClaimAndGiveUpAndFactionsClaimEveryLevel) {
  TCityFixture f;
  f.AddZoneDef("z", ztHousing, {{"Bed", 1, 1}, {"Chest", 1, 1}});
  TBuilding& b = f.AddBuilding(10, 10, 19, 17);
  f.Construct(b, f.AddBuildingDef("b", ztHousing, bsSmall, "z", {"z", "z"}));
  TWorld& w = f.World();
  const pCreature resident = w.BuildNPC(&w, 0, TPos{1, 1, 0}, f.Sector());
  TCitizen& c = *resident->Get();
  b.PeopleClaim(resident);
  c.HomeBuilding = b.MySelf;
  // Beds and chests on three levels; doors, windows and stairs stay unowned.
  EXPECT_EQ(c.MyActivators.size(), 6u);
  for (const pActivator& cell : b.GetActivatorList(atDummy)) {
    const TActivator& a = *cell->Get();
    EXPECT_EQ(a.IsOwner(resident), a.kind() == atSleep || a.kind() == atContainer) << a.NameID.str();
  }
  EXPECT_EQ(b.Owners, TCreatureList{resident});
  EXPECT_EQ(b.LevelZone(1)->Owners, TCreatureList{resident});

  TLocalFaction gang;
  gang.ID = "gang";
  b.FactionClaim(&gang);
  for (const pZone& zone : {b.BaseZone, b.LevelZone(0), b.LevelZone(1)}) {
    EXPECT_EQ(zone->FactionID, "gang");
    EXPECT_EQ(zone->FactionPtr, &gang);
  }
  EXPECT_EQ(b.FactionID, "gang");
  EXPECT_NE(f.Sector()->FactionID, "gang") << "the sector keeps its faction";

  const pCreature stranger = w.BuildNPC(&w, 0, TPos{2, 2, 0}, f.Sector());
  b.PeopleUnclaim(stranger);
  EXPECT_EQ(b.Owners.size(), 1u);

  // A resident that is removed gives up its claim.
  ASSERT_TRUE(w.KillNPC(resident));
  EXPECT_TRUE(b.Owners.empty());
  EXPECT_TRUE(b.BaseZone->Owners.empty());
  EXPECT_TRUE(b.LevelZone(0)->Owners.empty());
  for (const pActivator& cell : b.GetActivatorList(atDummy)) EXPECT_TRUE(cell->Get()->Owner.empty());
}

TEST(OwnershipTest, UnclaimedBuildingsGoToTheCivilians) {
  TCityFixture f;
  f.AddZoneDef("z", ztHousing);
  const TBuildingDef* def = f.AddBuildingDef("b", ztHousing, bsSmall, "z");
  TBuilding& mine = f.AddBuilding(10, 10, 19, 17);
  TBuilding& theirs = f.AddBuilding(30, 30, 39, 37);
  TBuilding& nobodys = f.AddBuilding(10, 30, 19, 37);
  f.Construct(mine, def);
  f.Construct(theirs, def);
  f.Construct(nobodys, def);
  nobodys.Category = 255;  // a building of no kind is no building to own
  TWorld& w = f.World();
  // Run first without a faction manager: it must log the missing civilians and leave the buildings
  // unowned, so that the second run starts from the same state.
  w.SetupBuildingOwnership();
  EXPECT_EQ(mine.FactionID, kNone) << "no faction manager";
  EXPECT_NE(f.Log.Texts().back().find("civilian"), std::string::npos);

  w.Factions = std::make_unique<TFactionManager>(&w);
  auto civilian = std::make_unique<TLocalFaction>(TFactionManager::NewBlankFaction());
  civilian->ID = "civilian";
  ASSERT_TRUE(w.Factions->AddFaction(std::move(civilian)));
  TLocalFaction gang;
  gang.ID = "gang";
  // Claimed before the second run, which must leave it alone: only buildings without a faction go
  // to the civilians.
  theirs.FactionClaim(&gang);
  w.SetupBuildingOwnership();
  EXPECT_EQ(mine.FactionID, "civilian");
  EXPECT_EQ(mine.BaseZone->FactionID, "civilian");
  EXPECT_EQ(theirs.FactionID, "gang");
  EXPECT_EQ(nobodys.FactionID, kNone);
}

}  // namespace
