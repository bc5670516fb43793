// Order building: the job lists of the idle, hungry, sleepy, wounded, fighting, fleeing and no-state NPC.
#include <string>

#include "base/Random.h"
#include "world/ai/JobLists.h"
#include "world/World.h"

// Turns a citizen's state into a queue of jobs for DoJob to work through. BuildOrders empties the
// queue and hands over to the builder for the state, which tries its options in a fixed order and
// queues the first that works, typically a walk followed by an act on an object. The builders also
// set Orders.MainGoal and Orders.AIResult. A return of false means that no option was left, and
// Live then falls back on idling; exceptions end up in Live too and cost the whole list.
TAIJob JobAt(TAIOrder order, pMap map, TPos pos) {
  TAIJob job = TOrderManager::NewEmptyJob();
  job.Order = order;
  job.DestMap = map;
  job.DestPos = pos;
  return job;
}

TPath NeighboursOf(const TCitizen& c, const pActivator& object, const char* errorLine) {
  const TActivator* a = Deref(object);
  if (!a || !a->CurrentMap) {
    if (!errorLine) throw TAIError("neighbours of an object without a map");
    c.DebugMsg(errorLine);
    // The empty list makes a following DrawTile throw, so with an error line the build ends as
    // well, only with the line logged first.
    return {};
  }
  return c.AdjacentNodes(a->Position, a->CurrentMap);
}

TPos DrawTile(const TPath& list) {
  // The pick for an empty list is never used as an index, because the test comes right after.
  const int32_t pick = Random(static_cast<int32_t>(list.size()));
  if (list.empty()) throw TAIError("no free tile next to the target");
  return list[static_cast<size_t>(pick)];
}

TPos TileOrNeighbour(const TCitizen& c, const pActivator& object, const char* errorLine) {
  const TActivator* a = Deref(object);
  // An object that does not block is stood upon. One that is gone takes the path below, where
  // NeighboursOf reports it.
  if (a && !a->fBlock) return a->Position;
  return DrawTile(NeighboursOf(c, object, errorLine));
}

pMap MapOf(const pActivator& object) {
  const TActivator* a = Deref(object);
  return a ? a->CurrentMap : nullptr;
}

int16_t Turns(int base, int spread) {
  if (spread == 0) return static_cast<int16_t>(base);
  // A base of 45 with a spread of 30 gives 45 to 74 turns.
  const int32_t extra = Random(spread);
  return static_cast<int16_t>(base + extra);
}

void WalkThenUse(TCitizen& c, const pActivator& object, TPos tile, bool scan, int base, int spread) {
  TAIJob walk = JobAt(aoWalking, MapOf(object), tile);
  walk.AllowScan = scan;
  c.Orders.AddJob(walk);
  // The use needs no tile, because it goes by DestObject and only checks that the citizen is close
  // enough.
  TAIJob use = JobAt(aoUse, MapOf(object), TPos{});
  use.DestObject = object;
  use.Duration = Turns(base, spread);
  c.Orders.AddJob(use);
  c.Orders.AIResult = TAIResult{aoWalking, reInProgress};
}

namespace {

// Walk next to the object (one drawn neighbour), then act on it from a second drawn neighbour for
// Turns(base, spread), drawn after the tiles.
void WalkAndAct(TCitizen& c, const pActivator& object, const char* errorLine, TAIOrder act, uint8_t needed,
                bool scan, int base, int spread = 0) {
  const TPath around = NeighboursOf(c, object, errorLine);
  TAIJob walk = JobAt(aoWalking, MapOf(object), DrawTile(around));
  walk.NeededObj = needed;
  walk.DestObject = object;
  walk.AllowScan = scan;
  c.Orders.AddJob(walk);
  // A second, independent draw that may name another tile than the walk's. Use and Shop go by
  // DestObject, so the citizen acts from where the walk ended.
  TAIJob use = JobAt(act, MapOf(object), DrawTile(around));
  use.NeededObj = needed;
  use.DestObject = object;
  use.Duration = Turns(base, spread);
  c.Orders.AddJob(use);
  c.Orders.AIResult = TAIResult{aoWalking, reInProgress};
}

// The first owned container of the goods category standing in a housing zone.
pActivator HomeContainer(const TCitizen& c, TMiscItemType category) {
  // The first in the order of the citizen's list, not the nearest. The category must match
  // exactly: unlike in NearestContainer, mtAll stands for itself here and not for any category.
  for (const pActivator& cell : c.MyActivators) {
    const auto* container = ObjectAs<TContainer>(Deref(cell));
    if (container && container->kind() == atContainer && container->Category == category && container->CurrentZone() &&
        container->CurrentZone()->ZoneType == ztHousing)
      return cell;
  }
  return nullptr;
}

// Goods carried home: a walk to the tile next to the container, then five turns putting them in.
void StoreIn(TCitizen& c, const pActivator& container, TPos tile, uint8_t usage, bool walkNamesContainer) {
  TAIJob walk = JobAt(aoWalking, MapOf(container), tile);
  if (walkNamesContainer) walk.DestObject = container;
  walk.NeededObj = usage;
  // Orders.AIResult is left to the caller; BuildOrdersIdle sets it before any option is tried.
  c.Orders.AddJob(walk);
  TAIJob store = JobAt(aoUse, MapOf(container), TPos{});
  store.DestObject = container;
  store.NeededObj = usage;
  store.Deposit = true;
  store.Duration = 5;
  c.Orders.AddJob(store);
}

// A job on the creature's own tile and map.
TAIJob UseCarried(const TCitizen& c, TItemUsage usage) {
  TAIJob job = JobAt(aoUseItem, c.CurrentMap, c.Position);
  job.NeededObj = usage;
  job.Duration = 1;
  return job;
}

}  // namespace

bool TCitizen::BuildOrders() {
  if (World) ++World->BrainCount;
  // Cleared before anything is tried, so jobs of the previous state cannot mix with the new ones.
  Orders.ClearJobList();
  switch (CurrentState) {
    case asNone: {
      Orders.MainGoal = asNone;
      TAIJob job = JobAt(aoIdling, nullptr, Position);
      job.Duration = 15;
      Orders.AddJob(job);
      Orders.AIResult = TAIResult{aoIdling, reInProgress};
      return true;
    }
    case asIdling:
      return BuildOrdersIdle();
    case asHungry:
      return BuildOrdersHungry();
    case asSleepy: {
      Orders.MainGoal = asSleepy;
      pActivator bed = GetMyActivator(atSleep);
      // Only beds of the citizen's own are searched for; without one the build fails.
      if (!bed) bed = FindActivator(atSleep, true);
      if (!bed) return false;
      // The stay lasts 140 to 179 turns. With no error line, a bed that is gone or has no map
      // throws instead of logging.
      WalkThenUse(*this, bed, TileOrNeighbour(*this, bed, nullptr), false, 140, 40);
      return true;
    }
    case asWorking:
      return BuildOrdersWork(Job);
    case asWounded:
      return BuildOrdersWounded();
    case asFighting:
    case asFleeing: {
      // Live forgets the attacker at the end of each turn, so this list has to be built in the
      // same turn in which the state was chosen.
      if (!IsCreatureAlive(fAttacker)) return false;
      const TAIOrder order = CurrentState == asFighting ? aoFight : aoFlee;
      Orders.MainGoal = CurrentState;
      // No tile is given because both orders follow DestPeople, wherever it moves.
      TAIJob job = JobAt(order, fAttacker->Get()->CurrentMap, TPos{});
      job.DestPeople = fAttacker;
      Orders.AddJob(job);
      Orders.AIResult = TAIResult{order, reInProgress};
      return true;
    }
    default:
      return false;
  }
}

// Tries the options from the closest at hand to the farthest: a carried item, the stock at home, a
// shop, a hospital bed. Only without a bed does it fail.
bool TCitizen::BuildOrdersWounded() {
  Orders.MainGoal = asWounded;
  static constexpr char kLine[] = "Wounded - AdjacentNode Error";

  if (HasItem(iuHealing)) {
    Orders.AddJob(UseCarried(*this, iuHealing));
    Orders.AIResult = TAIResult{aoUseItem, reInProgress};
    return true;
  }
  // Home stock counts only while the citizen is already in its home zone, and it needs a free slot
  // to take the item into.
  if (IsInZone(HomeZone) && Inventory && Inventory->HasFreeSlot()) {
    if (const pActivator stock = CheckContainers(iuHealing)) {
      WalkAndAct(*this, stock, kLine, aoUse, iuHealing, false, 3);
      return true;
    }
  }
  if (Money > 500) {
    // Drawn only by those who can pay, and half of them still go to the hospital.
    const int32_t go = Random(2);
    if (go == 1) {
      if (const pActivator shop = FindShop(mtMedicine)) {
        WalkAndAct(*this, shop, kLine, aoShop, iuHealing, false, 2);
        return true;
      }
    }
  }
  const pActivator bed = FindHospitalBed();
  if (!bed) return false;
  // Always 120 turns, as a spread of 0 makes no draw.
  WalkThenUse(*this, bed, TileOrNeighbour(*this, bed, kLine), false, 120, 0);
  return true;
}

bool TCitizen::BuildOrdersHungry() {
  Orders.MainGoal = asHungry;
  // A patrolling citizen keeps looking out for enemies on its way to the food; the flag goes on
  // the walk, not on the meal.
  const bool scan = Job == jtPatrol;

  if (HasItem(iuReduceHunger)) {
    Orders.AddJob(UseCarried(*this, iuReduceHunger));
    Orders.AIResult = TAIResult{aoUseItem, reInProgress};
    return true;
  }
  if (IsInZone(HomeZone) && Inventory && Inventory->HasFreeSlot()) {
    if (const pActivator stock = CheckContainers(iuReduceHunger)) {
      WalkAndAct(*this, stock, "Hungry - AdjacentNode Error", aoUse, iuReduceHunger, scan, 3);
      return true;
    }
  }
  if (Money > 300) {
    const int32_t go = Random(3);
    if (go == 1) {
      if (const pActivator shop = FindShop(mtFood)) {
        WalkAndAct(*this, shop, "Hungry Shop - AdjacentNode Error", aoShop, iuReduceHunger, scan, 3);
        return true;
      }
    }
  }
  if (Money > 200) {
    const int32_t go = Random(2);
    if (go == 0) {
      // A range of 3 covers the citizen's own map and the two rings around it.
      if (const pZone restaurant = FindZone(ztRestaurant, false, 3)) {
        pActivator food;
        for (const pActivator& cell : restaurant->Activators) {
          const TActivator* object = Deref(cell);
          if (object && object->kind() == atFoodDistro) {
            food = cell;
            break;
          }
        }
        // A restaurant without a food distributor is no failure: the search below takes over.
        if (food) {
          // The meal takes 35 to 45 turns, the same as at the distributors below.
          WalkAndAct(*this, food, "Hungry Pub - AdjacentNode Error", aoUse, iuReduceHunger, scan, 35, 11);
          return true;
        }
      }
    }
  }
  // A distributor of the citizen's own goes first, even if a strange one is nearer.
  pActivator food = FindActivator(atFoodDistro, true);
  if (!food) food = FindActivator(atFoodDistro, false);
  if (!food) return false;
  WalkThenUse(*this, food, TileOrNeighbour(*this, food, "Hungry Fridge - AdjacentNode Error"), scan, 35, 11);
  return true;
}

// Runs down a list of pastimes, each with its own chance: a park, home, a shop visit, storing
// goods, buying food for home, and at last a stroll. `built` makes the first one taken shut out
// the rest. There is no false return, since the stroll needs nothing found beforehand.
bool TCitizen::BuildOrdersIdle() {
  Orders.MainGoal = asIdling;
  Orders.AIResult = TAIResult{aoWalking, reInProgress};
  bool built = false;

  // A stay in a zone: move there, then idle on its map.
  const auto stayIn = [this](pZone zone) {
    TAIJob move = JobAt(aoMoveTo, zone->CurrentMap, TPos{});
    move.DestZone = zone;
    Orders.AddJob(move);
    TAIJob idle = JobAt(aoIdling, zone->CurrentMap, TPos{});
    idle.Duration = Turns(45, 30);
    Orders.AddJob(idle);
  };

  if (const pZone park = GetRandomZone(ztPark)) {
    const int32_t go = Random(2);
    if (go == 1) {
      stayIn(park);
      built = true;
    }
  }
  if (!built) {
    const int32_t go = Random(3);
    if (go == 1) {
      // Raised only when the draw has chosen home, so a citizen without one can still spend its
      // time in other ways.
      if (!HomeZone) throw TAIError("no home zone");
      stayIn(HomeZone);
      built = true;
    }
  }
  if (!built && Money > 350) {
    const int32_t go = Random(4);
    if (go == 1) {
      std::vector<TZoneType> kinds{ztHospital, ztMiscShop, ztFoodShop};
      if (Money > 1000 && FactionID != "police" && FactionID != "civilian") kinds.push_back(ztWeaponShop);
      pZone zone = nullptr;
      // Searched from the back, so the kind added last goes first: the weapon shop if allowed,
      // then food, misc and hospital. The loop stops at the first zone found, on the citizen's own
      // map or the ring next to it.
      for (auto it = kinds.rbegin(); it != kinds.rend() && !zone; ++it) zone = FindZone(*it, false, 2);
      pActivator shop;
      if (zone) {
        for (const pActivator& cell : zone->Activators) {
          const TActivator* object = Deref(cell);
          if (object && object->kind() == atShop) {
            shop = cell;
            break;
          }
        }
      }
      if (shop) {
        const auto* counter = ObjectAs<TShop>(shop->Get());
        if (!counter) throw TAIError("a shop object that is no shop");
        const TPath around = NeighboursOf(*this, shop, "Idle - AdjacentNode Error");
        TAIJob walk = JobAt(aoWalking, MapOf(shop), DrawTile(around));
        walk.DestObject = shop;
        Orders.AddJob(walk);
        TAIJob browse = JobAt(aoUse, MapOf(shop), DrawTile(around));
        browse.DestObject = shop;
        // One turn without a draw at a weapon shop, one or two turns elsewhere.
        browse.Duration = counter->Category == shWeapon ? 1 : Turns(1, 2);
        Orders.AddJob(browse);
        built = true;
      }
    }
  }

  // Drawn even if a pastime is already settled.
  const int32_t food = Random(2);
  const TMiscItemType goods = food == 0 ? mtAll : mtFood;
  const uint8_t usage = goods == mtFood ? uint8_t{iuReduceHunger} : uint8_t{255};

  if (!built && Inventory && Inventory->HasItemType(goods)) {
    const int32_t go = Random(3);
    if (go == 1) {
      const pActivator container = HomeContainer(*this, goods);
      // Home may be at most two sectors away; otherwise the goods stay with the citizen and the
      // next option is tried.
      if (container && GetDistanceTo(MapOf(container)) < 3) {
        StoreIn(*this, container, DrawTile(NeighboursOf(*this, container, "IdleFridge- AdjacentNode Error")), usage,
                true);
        built = true;
      }
    }
  }
  if (!built && Money > 300) {
    const int32_t go = Random(2);
    if (go == 1) {
      const pActivator container = HomeContainer(*this, mtFood);
      const pActivator shop = FindShop(mtFood);
      // Container and shop must both be known before the first job is queued, so that nobody buys
      // food without a place to put it. The list then has four jobs: walk, buy for 3 to 10 turns,
      // walk home, store.
      if (container && shop && GetDistanceTo(MapOf(container)) < 3) {
        const TPath around = NeighboursOf(*this, shop, "IdleShop - AdjacentNode Error");
        TAIJob walk = JobAt(aoWalking, MapOf(shop), DrawTile(around));
        walk.NeededObj = iuReduceHunger;
        Orders.AddJob(walk);
        TAIJob buy = JobAt(aoShop, MapOf(shop), DrawTile(around));
        buy.DestObject = shop;
        buy.NeededObj = iuReduceHunger;
        buy.Duration = Turns(3, 8);
        Orders.AddJob(buy);
        StoreIn(*this, container, DrawTile(NeighboursOf(*this, container, nullptr)), iuReduceHunger, false);
        built = true;
      }
    }
  }
  if (!built) {
    // The stroll goes to a random tile of the current map, followed by 40 to 69 turns of idling
    // there.
    Orders.AddJob(JobAt(aoWalking, CurrentMap, World ? World->GetRandomPosRND(CurrentMap) : TPos{-1, -1, 0}));
    TAIJob idle = JobAt(aoIdling, CurrentMap, TPos{});
    idle.Duration = Turns(40, 30);
    Orders.AddJob(idle);
  }
  return true;
}
