// Work orders: the job list of the working state, by the NPC's job.
#include <string>
#include <vector>

#include "base/Random.h"
#include "content/DisplayTexts.h"
#include "world/ai/JobLists.h"
#include "world/Building.h"
#include "world/factions/Factions.h"
#include "world/World.h"

namespace {

// Fills a citizen's job queue when it goes to work. BuildOrdersWork sets the main goal, then picks
// a recipe by job kind; the recipes append jobs in the order they are to be carried out, mostly
// through the helpers here. True means the queue was filled and AIResult names an order in
// progress, false means no work was found. A TAIError is thrown where a needed headquarters, home
// or faction zone is missing. Targets come from random draws.
const std::vector<TZoneType> kCopZones{ztPark, ztWeaponShop, ztHospital, ztFactory, ztMiscShop, ztBank, ztBank};
const std::vector<TZoneType> kThugZones{ztPark, ztFoodShop, ztMiscShop, ztHousing};
const std::vector<TZoneType> kZombieZones{ztPark, ztFoodShop, ztMiscShop, ztHousing, ztHospital, ztFactory};
// The park is listed twice, so it comes up in 2 of 6 draws, and each other kind in 1 of 6. The
// bank has the same double weight in the cop table, 2 of 7.
const std::vector<TZoneType> kStrollZones{ztPark, ztWeaponShop, ztMiscShop, ztFoodShop, ztPark, ztRestaurant};

// A walk to a random free outdoor tile of the current map.
TAIJob Stroll(TCitizen& c) {
  // Without a world the target is -1,-1, so building the job does not itself need one.
  return JobAt(aoWalking, c.CurrentMap, c.World ? c.World->GetRandomPosRND(c.CurrentMap) : TPos{-1, -1, 0});
}

// The zone must not be null: its map is read at once. The position stays blank because the zone is
// the target.
TAIJob MoveInto(pZone zone) {
  TAIJob job = JobAt(aoMoveTo, zone->CurrentMap, TPos{});
  job.DestZone = zone;
  return job;
}

// A zone kind drawn from the table, then a search drawn between the current map and the nearest ring: a
// move into the zone found, else a stroll.
TAIJob ZonePick(TCitizen& c, const std::vector<TZoneType>& kinds) {
  // Kind and search are drawn in separate statements to fix their order. Both draws happen even if
  // no zone turns up; the stroll comes on top of them. In the cop table a draw of 5 or 6 gives a
  // bank.
  const int32_t which = Random(static_cast<int32_t>(kinds.size()));
  const TZoneType kind = kinds[static_cast<size_t>(which)];
  const int32_t search = Random(2);
  const pZone zone = search == 0 ? c.GetRandomZone(kind) : c.FindZone(kind, false, 3);
  return zone ? MoveInto(zone) : Stroll(c);
}

// The first job, then a patrol on its map.
void PatrolAfter(TCitizen& c, const TAIJob& first, int16_t duration) {
  // The first job must go in before the patrol, as the earliest job still in progress is the
  // current one. The patrol takes over its map but neither its zone nor its tile.
  c.Orders.AddJob(first);
  TAIJob patrol = JobAt(aoPatrol, first.DestMap, TPos{});
  patrol.Duration = duration;
  c.Orders.AddJob(patrol);
}

// A walk to a random tile inside the zone, looking out for enemies, then a patrol there.
void PatrolZone(TCitizen& c, pZone zone, int16_t duration) {
  // The zone must not be null. Only the walk gets AllowScan; the patrol keeps the default, false.
  TAIJob walk = JobAt(aoWalking, zone->CurrentMap, c.World ? c.World->GetRandomPos(zone) : TPos{-1, -1, 0});
  walk.DestZone = zone;
  walk.AllowScan = true;
  c.Orders.AddJob(walk);
  TAIJob patrol = JobAt(aoPatrol, zone->CurrentMap, TPos{});
  patrol.DestZone = zone;
  patrol.Duration = duration;
  c.Orders.AddJob(patrol);
}

// Walk next to the object, then use it.
void WalkNextToAndUse(TCitizen& c, const pActivator& object, const char* errorLine, int base, int spread = 0) {
  WalkThenUse(c, object, DrawTile(NeighboursOf(c, object, errorLine)), false, base, spread);
}

// Shopkeepers and doctors mind their work zone, else the nearest such zone or one of their own.
bool MindZone(TCitizen& c, TZoneType kind) {
  // A set WorkZone wins whatever its kind; the kind matters only for the search. With no zone at
  // all the queue is left as it was and the caller gets false.
  const pZone zone = c.WorkZone ? c.WorkZone : c.FindZone(kind, true, 0);
  if (!zone) return false;
  c.Orders.AddJob(MoveInto(zone));
  TAIJob stay = JobAt(aoIdling, zone->CurrentMap, TPos{});
  stay.DestZone = zone;
  stay.Duration = Turns(80, 31);
  c.Orders.AddJob(stay);
  c.Orders.AIResult = TAIResult{aoMoveTo, reInProgress};
  return true;
}

// Null when the world, its faction manager or the faction's data is missing, so callers test the
// result before reading it.
TLocalData* FactionDataOf(const TCitizen& c) {
  return c.World && c.World->Factions ? c.World->Factions->GetData(c.FactionID) : nullptr;
}

}  // namespace

// Expects an empty queue: jobs are appended, and the result is taken from the front job, so
// leftovers would run first and be reported instead of the new work.
bool TCitizen::BuildOrdersWork(TJobType job) {
  Orders.MainGoal = asWorking;
  // Runs after the jobs are added, because it copies the order of the front job into AIResult. An
  // empty queue gives aoNoOrder.
  const auto started = [this] {
    Orders.AIResult = TAIResult{Orders.Jobs.empty() ? aoNoOrder : Orders.Jobs.front().Order, reInProgress};
    return true;
  };

  switch (job) {
    case jtCop: {
      TAIJob first = ZonePick(*this, kCopZones);
      // Set before the job is queued: AddJob stores a copy, so a later change to this variable
      // would not reach the queue.
      first.AllowScan = true;
      PatrolAfter(*this, first, 60);
      return started();
    }
    case jtThug: {
      // Half the draws ask for a zone. The share of strolls can still exceed one half, since
      // ZonePick also strolls when it finds no zone.
      const int32_t anywhere = Random(2);
      PatrolAfter(*this, anywhere == 0 ? ZonePick(*this, kThugZones) : Stroll(*this), 60);
      return started();
    }
    case jtZombie: {
      const int32_t anywhere = Random(2);
      TAIJob first = anywhere == 0 ? ZonePick(*this, kZombieZones) : Stroll(*this);
      first.AllowScan = true;
      PatrolAfter(*this, first, 60);
      return started();
    }
    case jtPickpocket: {
      Orders.AddJob(ZonePick(*this, kStrollZones));
      // The talk job is queued with no map and no person named.
      Orders.AddJob(JobAt(aoTalkTo, nullptr, TPos{}));
      return started();
    }
    case jtStreetSweeper: {
      TPos dirty;
      FindDirtyNode(Position, 0, dirty, 20);
      // An X of -1 after the search counts as no dirty tile found, and the sweeper then goes to a
      // drawn zone instead.
      const TAIJob first = dirty.X != -1 ? JobAt(aoWalking, CurrentMap, dirty) : ZonePick(*this, kStrollZones);
      Orders.AddJob(first);
      // The cleaning copies map and tile from the first job: with a dirty tile at 12,7 both the
      // walk and the cleaning aim at 12,7.
      TAIJob clean = JobAt(aoClean, first.DestMap, first.DestPos);
      clean.Duration = 25;
      Orders.AddJob(clean);
      return started();
    }
    case jtGuard: {
      const TLocalData* data = FactionDataOf(*this);
      const TBuildingAncestor* hq = data ? Deref(data->LocationHQ) : nullptr;
      // Tested before anything is queued, so the throw leaves no half-built list behind.
      if (!hq || !hq->BaseZone) throw TAIError("a guard without headquarters");
      const TAIJob first = MoveInto(hq->BaseZone);
      PatrolAfter(*this, first, 60);
      return started();
    }
    case jtPatrol: {
      const TLocalData* data = FactionDataOf(*this);
      if (!data) throw TAIError("a patrol without faction data");
      const int32_t pick = Random(static_cast<int32_t>(data->Zones.size()));
      // The draw above is made even for an empty zone list. The emptiness test has to stand first
      // here, as it keeps the index from being used on an empty vector.
      if (data->Zones.empty() || !data->Zones[static_cast<size_t>(pick)])
        throw TAIError("a patrol whose faction has no zones");
      PatrolZone(*this, data->Zones[static_cast<size_t>(pick)], 100);
      return started();
    }
    case jtBoss:
      if (!HomeZone) throw TAIError("a boss without home");
      PatrolZone(*this, HomeZone, 200);
      return started();
    case jtDoctor:
      return MindZone(*this, ztHospital);
    case jtGrocer:
      return MindZone(*this, ztFoodShop);
    case jtTrader:
      return MindZone(*this, ztMiscShop);
    case jtArmsDealer:
      return MindZone(*this, ztWeaponShop);
    case jtFactoryWorker: {
      const pActivator bench = FindFactoryBench(5);
      if (!bench) return false;
      WalkNextToAndUse(*this, bench, nullptr, 60, 31);
      Orders.AIResult = TAIResult{aoWalking, reInProgress};
      return true;
    }
    case jtOfficeWorker: {
      const pActivator computer = FindWorkItem(wiComputer, false);
      if (!computer) return false;
      WalkNextToAndUse(*this, computer, "Office Worker - AdjacentNode Error", 60, 40);
      Orders.AIResult = TAIResult{aoWalking, reInProgress};
      return true;
    }
    case jtCourier: {
      const int32_t which = Random(3);
      // 0 gives food, 1 medicine and 2 all kinds. The category then steers the stock check, the
      // factory search and the shop search alike.
      const TMiscItemType category = which == 0 ? mtFood : which == 1 ? mtMedicine : mtAll;
      // A courier already carrying matching goods skips the factory and only visits a buyer.
      if (Inventory && Inventory->HasItemTypeToRemove(category)) {
        const pActivator buyer = FindShopContainer(category);
        if (!buyer) {
          DebugMsg("Impossible to find buyer for " + MiscItemTypeToString(category));
          return false;
        }
        WalkNextToAndUse(*this, buyer, nullptr, 1);
        return started();
      }
      const pActivator source = FindFactoryContainer(category);
      if (!source) {
        DebugMsg("No Factory Container found for " + MiscItemTypeToString(category));
        return BuildOrdersIdle();
      }
      // Collecting is queued ahead of delivery, since the queue is worked from front to back.
      WalkNextToAndUse(*this, source, nullptr, 1);
      const pActivator buyer = FindShopContainer(category);
      if (!buyer) {
        DebugMsg("No Shop found for " + MiscItemTypeToString(category));
        return false;
      }
      WalkNextToAndUse(*this, buyer, nullptr, 1);
      return started();
    }
    case jtThief: {
      const pActivator target = FindActivator(atContainer, false);
      if (!target) return BuildOrdersIdle();
      const auto* container = ObjectAs<TContainer>(target->Get());
      if (!container) throw TAIError("a container object that is no container");
      const TInventory* stock = container->ItemList.get();
      // A container without an item list counts as empty. Only money or a misc item makes the
      // theft worthwhile; otherwise the thief idles.
      if (!stock || !(stock->HasItemType(itMoney) || stock->HasItemType(itMiscItem))) return BuildOrdersIdle();
      Orders.AddJob(JobAt(aoWalking, MapOf(target), DrawTile(NeighboursOf(*this, target, nullptr))));
      // The tool job is optional and goes between the walk and the theft, so it is used once the
      // thief has arrived.
      if (Inventory && Inventory->HasItemType(iuStealStuff)) {
        TAIJob tool = JobAt(aoUseItem, MapOf(target), TPos{});
        tool.NeededObj = iuStealStuff;
        tool.DestPeople = MySelf;
        tool.Duration = 1;
        Orders.AddJob(tool);
      }
      TAIJob steal = JobAt(aoUse, MapOf(target), TPos{});
      steal.DestObject = target;
      steal.Duration = 2;
      Orders.AddJob(steal);
      // Looks at the map the thief stands on now, while the list is being built. Outside a
      // building there is no owner, and the list ends with the theft.
      if (const TBuildingAncestor* building = CurrentMap ? Deref(CurrentMap->BuildingOwner) : nullptr) {
        const pMap street = building->MapPtr;
        Orders.AddJob(JobAt(aoWalking, street, World ? World->GetRandomPosRND(street) : TPos{-1, -1, 0}));
      }
      Orders.AIResult = TAIResult{aoWalking, reInProgress};
      return true;
    }
    // Job kinds without a recipe queue nothing and report false.
    default:
      return false;
  }
}
