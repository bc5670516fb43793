// Furnishing a building's levels from their zone templates, and the civilian claim on unowned buildings.
#include <algorithm>
#include <string>
#include <utility>

#include "base/Random.h"
#include "citygen/Buildings.h"
#include "content/Database.h"
#include "world/World.h"
#include "world/factions/Factions.h"
#include "world/objects/Activator.h"

namespace {

// Bounds the draws for one item: when all 100 fail, that item is dropped without a message and the
// next one is tried.
constexpr int kFurnitureTries = 100;

// Keeps the low 8 bits, so a sum above 255 would wrap. The largest sum SecureContainer makes is
// 159, as with 60 + 99 for a weapon shop's lock.
uint8_t Byte(int32_t value) { return static_cast<uint8_t>(value); }

// Lock, security and stock of a container by the kind of zone it stands in; R(n) drawn in the order written.
void SecureContainer(TContainer& c, TZoneType kind) {
  // The lock is drawn before the security, and a zero security spread makes no second draw. The
  // number of draws thus depends on the zone kind, and changing it shifts every later random
  // result of the same seed.
  const auto lockAndSecurity = [&c](int lockBase, int lockSpread, int secBase, int secSpread) {
    const int32_t lock = Random(lockSpread);
    c.LockStrength = Byte(lockBase + lock);
    if (secSpread == 0) {
      c.Security = Byte(secBase);
      return;
    }
    const int32_t security = Random(secSpread);
    c.Security = Byte(secBase + security);
  };
  switch (kind) {
    // Lock 0 to 19, no security, and locked in 2 cases of 10. The locked draw is made even when
    // the lock came out 0; the check after the switch then opens the container again.
    case ztHousing: {
      const int32_t lock = Random(20);
      c.LockStrength = Byte(lock);
      c.Security = 0;
      const int32_t locked = Random(10);
      c.fLocked = locked < 2;
      c.AddRandomItems();
      break;
    }
    case ztWeaponShop: lockAndSecurity(60, 100, 30, 50); break;
    case ztMiscShop: lockAndSecurity(60, 60, 25, 25); break;
    case ztFoodShop: lockAndSecurity(30, 60, 10, 30); break;
    case ztHospital: lockAndSecurity(80, 80, 40, 40); break;
    case ztFactory: lockAndSecurity(55, 55, 40, 60); break;
    case ztDepot: lockAndSecurity(80, 40, 40, 60); break;
    case ztRestaurant: lockAndSecurity(15, 25, 10, 15); break;
    case ztFactionHQ: lockAndSecurity(50, 80, 0, 0); break;
    case ztBank: {
      lockAndSecurity(60, 80, 30, 50);
      c.fLocked = true;
      // Steps of 10 from 2000 up to 2000 + 10 * 799 = 9990. The draw is made even if there is no
      // item list to put the money in.
      const int32_t steps = Random(800);
      if (c.ItemList) (void)c.ItemList->AddItem(itMoney, nullptr, 2000 + 10 * steps);
      break;
    }
    // Other kinds make no draw and keep the lock and security the container already had.
    default: break;
  }
  // A container without lock strength cannot stay locked. The shop, bank and other lockAndSecurity
  // kinds start at 15 or more, so among the listed kinds this touches housing alone.
  if (c.LockStrength == 0) c.fLocked = false;
}

// The furniture spots of a level kept current without a full recount. Whether a tile is a spot depends
// only on its own terrain and the objects around it, so each recount looks again, as they stand now, at the
// tiles around the objects placed since the last recount and the one placed just before it (loaded after
// that recount, it may block or stop blocking). Spots come back as well as go; the list stays in the order
// ZoneToPathDeco gives (x outer, y inner) and equals it.
class TSpotList {
 public:
  // Makes the one full count; later changes go through Placed and Recount. World, map and zone are
  // held by reference and must outlive the list.
  TSpotList(const TWorld& world, const pMap& map, const pZone& zone, bool indoor)
      : fWorld(world), fMap(*map), fZone(*zone), fIndoor(indoor), fSpots(world.ZoneToPathDeco(map, zone, indoor)) {}

  const TPath& Spots() const { return fSpots; }
  // Only queues the object: Spots stays as it was until the next Recount.
  void Placed(const pActivator& object) { fRecent.push_back(object); }

  // Asks again about the eight neighbours of each queued object. For one at (5,7) these are X 4..6
  // and Y 6..8 without (5,7) itself. A tile near two queued objects is looked at twice, which does
  // no harm because Update only acts on a difference.
  void Recount() {
    for (const pActivator& cell : fRecent) {
      const TActivator* object = Deref(cell);
      if (!object) continue;
      const TPos p = object->Position;
      for (int x = p.X - 1; x <= p.X + 1; ++x)
        for (int y = p.Y - 1; y <= p.Y + 1; ++y)
          if ((x != p.X || y != p.Y) && InZone(x, y)) Update(x, y);
    }
    // The newest object stays queued, because FurnishLevel loads its data only after this recount
    // and the next one must look around it again.
    if (fRecent.size() > 1) fRecent.erase(fRecent.begin(), fRecent.end() - 1);
  }

 private:
  // Pos2 is exclusive: with Pos1.X 3 and Pos2.X 10, the columns 3 to 9 belong to the zone.
  bool InZone(int x, int y) const {
    return x >= fZone.Pos1.X && x <= fZone.Pos2.X - 1 && y >= fZone.Pos1.Y && y <= fZone.Pos2.Y - 1;
  }

  void Update(int x, int y) {
    // The binary search relies on the list being sorted by X, then Y. It yields either the entry
    // itself or the place where a new one keeps that order, so the same iterator serves both erase
    // and insert.
    const auto at = std::lower_bound(fSpots.begin(), fSpots.end(), std::pair{x, y}, [](const TPos& s, auto key) {
      return s.X < key.first || (s.X == key.first && s.Y < key.second);
    });
    const bool listed = at != fSpots.end() && at->X == x && at->Y == y;
    const bool spot = fWorld.IsDecoSpot(fMap, x, y, fIndoor);
    if (listed && !spot) fSpots.erase(at);
    if (!listed && spot) {
      // The third field carries the tile's weight, so that an inserted entry matches one from the
      // full count.
      const int16_t cost = static_cast<int16_t>(fMap.NodeAt(x, y)->Data->Weight);
      fSpots.insert(at, TPos{static_cast<int16_t>(x), static_cast<int16_t>(y), cost});
    }
  }

  const TWorld& fWorld;
  const TMap& fMap;
  const TZone& fZone;
  bool fIndoor;
  TPath fSpots;
  // Objects whose surroundings are still to be looked at; a Recount leaves at most one here.
  TActivatorList fRecent;
};

// The first in the zone's list order, or null. The kind is tested besides the cast, so a type
// derived from TContainer but of another kind is passed over.
TContainer* FirstContainer(const TZone& zone) {
  for (const pActivator& cell : zone.Activators)
    if (auto* c = dynamic_cast<TContainer*>(Deref(cell)); c && c->kind() == atContainer) return c;
  return nullptr;
}

}  // namespace

// Level -1 stands for the ground zone with BaseZoneDef, levels from 0 up index LevelDef and must
// lie within it. The sign goes up first, then the template's furniture in its listed order, and
// last the shops and work benches are tied to a container, which needs all objects in place. A
// level without zone, map, template or free spot returns early.
void TBuilding::FurnishLevel(int level) {
  const pZone zone = ZoneOf(level);
  const pMap map = MapOf(level);
  if (!zone || !map) return;
  const TZoneDef* templ = level < 0 ? BaseZoneDef : LevelDef[static_cast<size_t>(level)];
  if (level >= 0 && templ) map->Name = templ->Name;
  zone->OwnerCnt = 0;
  zone->DataPtr = templ;
  if (!templ) return;
  TWorld& world = *WorldPtr;
  const bool indoor = zone->ZoneType != ztPark;
  TSpotList spots(world, map, zone, indoor);
  if (spots.Spots().empty()) return;

  if (Data && !Data->SignID.str().empty() && Data->SignID != kNone && Deref(zone->Entrance)) {
    const TPos door = zone->Entrance->Get()->Position;
    const auto blocks = [map](int x, int y) {
      const TNode* node = map->NodeAt(x, y);
      return node && node->Data && node->Data->Block;
    };
    // North, south, west, east, in order of preference: the first blocking tile next to the door
    // takes the sign, and without one no sign is built.
    const TPos around[4] = {{door.X, static_cast<int16_t>(door.Y - 1), 0},
                            {door.X, static_cast<int16_t>(door.Y + 1), 0},
                            {static_cast<int16_t>(door.X - 1), door.Y, 0},
                            {static_cast<int16_t>(door.X + 1), door.Y, 0}};
    const TPos* place = nullptr;
    for (const TPos& p : around)
      if (!place && blocks(p.X, p.Y)) place = &p;
    TFurniture sign;
    if (place && !FindFurniture(*MyDB, Data->SignID.str(), sign)) {
      world.DebugMsg("- Furniture not found: " + Data->SignID.str());
    } else if (place) {
      if (const pActivator cell = world.BuildActivator(sign.Category, *place, map)) {
        // Queued before its data is loaded; the Recount that opens the furniture loop then sees it
        // loaded.
        spots.Placed(cell);
        cell->Get()->LoadData(sign);
        cell->Get()->SetCurrentZone(zone);
        zone->Activators.push_back(cell);
      }
    }
  }

  for (const TFurnitureProb& entry : templ->Furnitures) {
    // The last object of the previous entry has been loaded since the last recount and may now
    // block differently.
    spots.Recount();
    // MinQuant 2 and MaxQuant 5 give spread 4, extra 0 to 3 and so 2 to 5 items. With MaxQuant
    // below MinQuant the spread is not positive: the draw is still made, but the count is
    // MinQuant.
    const int32_t spread = static_cast<int32_t>(entry.MaxQuant) + 1 - static_cast<int32_t>(entry.MinQuant);
    const int32_t extra = Random(spread);
    const int count = entry.MinQuant + (spread > 0 ? extra : 0);
    TFurniture furniture;
    if (!FindFurniture(*MyDB, entry.ID, furniture)) {
      world.DebugMsg("- Furniture not found: " + entry.ID);
      continue;
    }
    for (int item = 0; item < count; ++item) {
      pActivator placed;
      for (int attempt = 0; attempt < kFurnitureTries && !placed; ++attempt) {
        // The last spot is never chosen while the list holds two or more.
        const TPath& list = spots.Spots();
        const int32_t pick = Random(static_cast<int32_t>(list.size()) - 1);
        if (furniture.Category == atSleep) ++zone->OwnerCnt;
        // Guards the empty list, for which the bound of the draw is negative; such an attempt is
        // spent without building.
        if (pick < 0 || static_cast<size_t>(pick) >= list.size()) continue;
        placed = world.BuildActivator(furniture.Category, list[static_cast<size_t>(pick)], map);
      }
      if (!placed) continue;
      spots.Placed(placed);
      // Brings the spots up to date for the next item, while this object is built but not yet
      // loaded.
      spots.Recount();
      zone->Activators.push_back(placed);
      TActivator& object = *placed->Get();
      if (auto* container = dynamic_cast<TContainer*>(&object); container && furniture.Category == atContainer) {
        container->Category = furniture.subCatShop2;
        SecureContainer(*container, templ->Kind);
      } else if (auto* shop = dynamic_cast<TShop*>(&object)) {
        shop->Category = furniture.SubCatShop;
        shop->SubCat = furniture.subCatShop2;
        if (templ->Kind == ztFactionHQ) shop->AllowIllegal = true;
        // A pawn shop starts in pawn mode without stock; the other shops are stocked once category
        // and subcategory are set.
        if (shop->Category == shPawn)
          shop->PawnMode = true;
        else
          shop->AddItems();
      } else if (auto* work = dynamic_cast<TWorkItem*>(&object)) {
        work->SetSubType(furniture.SubCatWork);
        work->product = furniture.subCatShop2;
      }
      object.LoadData(furniture);
      object.SetCurrentZone(zone);
    }
  }

  if (zone->ZoneType == ztMiscShop || zone->ZoneType == ztFoodShop || zone->ZoneType == ztHospital) {
    if (TContainer* stock = FirstContainer(*zone)) {
      for (const pActivator& cell : zone->Activators) {
        auto* shop = dynamic_cast<TShop*>(Deref(cell));
        if (!shop || shop->kind() != atShop) continue;
        shop->Container = stock->MySelf;
        // Container and shop now hold the same list, so goods taken from one are gone from the
        // other; Shared marks that it has two holders.
        stock->ItemList = shop->ItemList;
        if (stock->ItemList) stock->ItemList->Shared = true;
      }
    }
  }
  // Work benches put their Container on the zone's first container, or on null when there is none.
  // Other work items are left alone.
  if (zone->ZoneType == ztFactory) {
    TContainer* bin = FirstContainer(*zone);
    for (const pActivator& cell : zone->Activators) {
      auto* work = dynamic_cast<TWorkItem*>(Deref(cell));
      if (work && work->kind() == atWorkItem && work->SubType() == wiWorkBench)
        work->Container = bin ? bin->MySelf : nullptr;
    }
  }
}

// Must run after the other factions have made their claims, since it takes every building that
// still has neither a faction ID nor a faction pointer.
void TWorld::SetupBuildingOwnership() {
  TLocalFaction* civilian = Factions ? Factions->GetFaction("civilian") : nullptr;
  if (!civilian) {
    DebugOut->AddLine("- No faction \"civilian\": unclaimed buildings stay without owner");
    return;
  }
  for (const PBuildingAncestor& cell : GetAllBuildings()) {
    TBuildingAncestor* building = Deref(cell);
    if (building && building->FactionID == kNone && !building->FactionPtr) building->FactionClaim(civilian);
  }
}
