// Job execution: one turn of the current job by its order, the look-out for enemies, and the fight turn.
#include <string>

#include "base/Log.h"
#include "base/Random.h"
#include "content/Database.h"
#include "content/Items.h"
#include "world/citizens/Citizen.h"
#include "world/objects/Activator.h"
#include "world/World.h"

namespace {

// The job at that place, or nil when a rule run during the turn has shortened the queue.
TAIJob* JobIn(TOrderManager& orders, int id) {
  // The id is tested for being negative before the cast, which would otherwise make it huge.
  // Callers ask again by id after any call that may change the queue, rather than hold on to an
  // older pointer.
  return id >= 0 && static_cast<size_t>(id) < orders.Jobs.size() ? &orders.Jobs[static_cast<size_t>(id)] : nullptr;
}

void Finish(TAIJob* job, TAIResultType result) {
  // Nil is accepted so that the result of JobIn can be passed straight in.
  if (job) job->Result.Result = result;
}

// One use or purchase counted: a refusal fails the job, the last of its turns succeeds it.
void CountDown(TAIJob* job, bool accepted) {
  if (!job) return;
  // The turn is counted even when refused. A Duration of 3 with three accepted uses goes 2, 1, 0
  // and succeeds on the third; in between the result is left as it is.
  --job->Duration;
  if (!accepted)
    Finish(job, reFailure);
  else if (job->Duration <= 0)
    Finish(job, reSuccess);
}

bool SameTile(TPos a, TPos b) { return a.X == b.X && a.Y == b.Y; }

// Talking and following need the other on the same map, next to the citizen.
bool Adjacent(const TCitizen& c, const pCreature& other) {
  const TCitizen* o = Deref(other);
  return o && o->CurrentMap == c.CurrentMap && c.GetDistanceTo(other) <= 1;
}

// On another map more than one sector away.
bool OutOfReach(const TCitizen& c, const TCitizen& other) {
  // A neighbouring sector still counts as within reach, so a target that has just crossed a border
  // is followed.
  return other.CurrentMap != c.CurrentMap && c.GetDistanceTo(other.CurrentMap) > 1;
}

// A fight job against a random entry of the list; the player hears a battle cry.
TAIJob FightOneOf(TCitizen& c, const TCreatureList& enemies) {
  // The list must not be empty. Entries from ScanForEnemies have passed the test for being alive,
  // which is why they are read here without another one.
  const int32_t pick = Random(static_cast<int32_t>(enemies.size()));
  const pCreature& enemy = enemies[static_cast<size_t>(pick)];
  TAIJob fight = TOrderManager::NewEmptyJob();
  fight.Order = aoFight;
  // No countdown: DoFight ends the job by the target's death or distance and does not look at
  // Duration.
  fight.Duration = -1;
  fight.DestPeople = enemy;
  fight.DestMap = enemy->Get()->CurrentMap;
  fight.Result = TAIResult{aoFight, reInProgress};
  if (enemy->Get()->IsPlayer && c.World && c.World->DB) c.SayToPlayer(c.World->DB->dCombat, " to you");
  return fight;
}

void Idle(TCitizen& c, pZone zone) {
  if (zone)
    c.MoveIdle(zone);
  else
    c.MoveIdle();
}

void Walk(TCitizen& c, int id) {
  // A copy, because the job is still needed for the arrival test after a move that may have
  // changed the queue.
  const TAIJob job = c.Orders.Jobs[static_cast<size_t>(id)];
  const bool moved = c.MoveToComplete(job.DestPos, job.DestMap);
  TAIJob* j = JobIn(c.Orders, id);
  if (!moved) {
    Finish(j, reFailure);
    c.CalculatedPath.clear();
  }
  // Tested last, so that arrival outweighs a failed move: a citizen already standing on the tile
  // succeeds.
  if (SameTile(c.Position, job.DestPos) && c.CurrentMap == job.DestMap) Finish(j, reSuccess);
}

void Use(TCitizen& c, int id) {
  const pActivator object = c.Orders.Jobs[static_cast<size_t>(id)].DestObject;
  // Use does no walking itself. The builders put a walk in front, and if the citizen is still more
  // than a tile away the job fails.
  if (c.GetDistanceTo(object) > 1) {
    Finish(JobIn(c.Orders, id), reFailure);
    return;
  }
  const bool used = object->Get()->Use(c.MySelf);
  CountDown(JobIn(c.Orders, id), used);
}

void TalkTo(TCitizen& c, int id) {
  TAIJob& job = c.Orders.Jobs[static_cast<size_t>(id)];
  // A job without a partner looks for one; the choice is stored in the job below, so later turns
  // keep to the same person.
  const pCreature target = job.DestPeople ? job.DestPeople : c.FindTalkTarget();
  if (!IsCreatureAlive(target)) {
    job.Result.Result = reFailure;
    job.DestPeople.reset();
    return;
  }
  job.DestPeople = target;
  job.DestMap = target->Get()->CurrentMap;
  // Turns spent walking after the partner count as well. The countdown stops at 0, and the first
  // talk made side by side then completes the job.
  if (job.Duration > 0) --job.Duration;
  // Kept in a local because following or talking may change the queue, after which `job` can no
  // longer be relied on.
  const int16_t left = job.Duration;
  if (OutOfReach(c, *target->Get())) {
    // Live clears the job list on reFailure but not on reAborted.
    job.Result.Result = reAborted;
  } else if (!Adjacent(c, target)) {
    if (!c.MoveFollow(target, 1)) Finish(JobIn(c.Orders, id), reFailure);
  } else {
    static_cast<void>(c.Interact(target));
    if (left <= 0) Finish(JobIn(c.Orders, id), reSuccess);
  }
}

void Patrol(TCitizen& c, int id) {
  // Every patrol turn pays 10, except for zombies.
  if (c.Job != jtZombie) c.Money += 10;
  Idle(c, c.Orders.Jobs[static_cast<size_t>(id)].DestZone);
  // One turn in three includes a look-out.
  const int32_t look = Random(3);
  TCreatureList enemies;
  if (look == 1) c.ScanForEnemies(enemies);
  TAIJob* j = JobIn(c.Orders, id);
  if (!j) return;
  // The fight overwrites the patrol job in place, so the remaining patrol turns are dropped.
  if (!enemies.empty()) {
    *j = FightOneOf(c, enemies);
    return;
  }
  --j->Duration;
  if (j->Duration <= 0) Finish(j, reSuccess);
}

void Flee(TCitizen& c, int id) {
  const pCreature threat = c.Orders.Jobs[static_cast<size_t>(id)].DestPeople;
  // A flight succeeds once the threat is dead, more than 20 tiles off or on another map.
  if (!IsCreatureAlive(threat) || c.GetDistanceTo(threat) > 20 || threat->Get()->CurrentMap != c.CurrentMap) {
    Finish(JobIn(c.Orders, id), reSuccess);
    return;
  }
  if (!c.MoveFlee(threat)) Finish(JobIn(c.Orders, id), reFailure);
}

void Shop(TCitizen& c, int id) {
  const TAIJob job = c.Orders.Jobs[static_cast<size_t>(id)];
  if (c.GetDistanceTo(job.DestObject) > 1) {
    Finish(JobIn(c.Orders, id), reFailure);
    return;
  }
  auto* shop = ObjectAs<TShop>(job.DestObject->Get());
  // The exception leaves DoJob and is caught in Live, which drops the whole job list.
  if (!shop) throw TAIError("a shopping job on an object that is no shop");
  const bool bought = shop->Buy(c.MySelf, static_cast<TItemUsage>(job.NeededObj));
  CountDown(JobIn(c.Orders, id), bought);
}

void Follow(TCitizen& c, int id) {
  TAIJob& job = c.Orders.Jobs[static_cast<size_t>(id)];
  if (job.Duration > 0) --job.Duration;
  // Read before MoveFollow, which may change the queue. A job whose Duration is 0 or less is done
  // as soon as the two stand side by side.
  const int16_t left = job.Duration;
  const pCreature target = job.DestPeople;
  if (!IsCreatureAlive(target)) {
    job.DestPeople.reset();
    job.Result.Result = reFailure;
  } else if (OutOfReach(c, *target->Get())) {
    job.Result.Result = reAborted;
  } else if (!Adjacent(c, target)) {
    if (!c.MoveFollow(target, 1)) Finish(JobIn(c.Orders, id), reFailure);
  } else if (left <= 0) {
    job.Result.Result = reSuccess;
  }
}

void Clean(TCitizen& c, int id) {
  TAIJob& job = c.Orders.Jobs[static_cast<size_t>(id)];
  --job.Duration;
  if (job.Duration <= 0) job.Result.Result = reSuccess;
  TNode* here = c.CurrentMap ? c.CurrentMap->NodeAt(c.Position.X, c.Position.Y) : nullptr;
  // The tile underfoot comes first: cleaning it pays 4 and uses up the turn. Only on a clean tile
  // is another one looked for.
  if (here && here->Effect != -1) {
    here->Effect = -1;
    c.Money += 4;
    return;
  }
  const int32_t unused = Random(2);
  TPos dirty;
  c.FindDirtyNode(c.Position, unused, dirty, 8);
  // Nothing dirty within 8 tiles ends the job early, whatever is left of its Duration.
  if (dirty.X == -1) {
    job.Result.Result = reSuccess;
    return;
  }
  TAIJob walk = TOrderManager::NewEmptyJob();
  walk.Order = aoWalking;
  walk.DestMap = c.CurrentMap;
  walk.DestPos = dirty;
  // Nothing may touch `job` after this, since the insertion can move the entries of the queue.
  static_cast<void>(c.Orders.InsertJob(walk, id));
}

}  // namespace

// Runs one turn of the current job, then perhaps a look-out, then sums up the queue for Live. The
// order returned is the one the turn began with, even if a walk or a fight has been inserted
// since.
TAIResult TCitizen::DoJob() {
  const int id = Orders.GetCurrentJobID();
  if (id < 0) return TAIResult{aoNoOrder, reFailure};
  const TAIOrder order = Orders.Jobs[static_cast<size_t>(id)].Order;

  switch (order) {
    case aoWalking:
      Walk(*this, id);
      break;
    case aoIdling: {
      TAIJob& job = Orders.Jobs[static_cast<size_t>(id)];
      Idle(*this, job.DestZone);
      --job.Duration;
      if (job.Duration <= 0) job.Result.Result = reSuccess;
      break;
    }
    case aoMoveTo: {
      const pZone zone = Orders.Jobs[static_cast<size_t>(id)].DestZone;
      // Arrival is noticed at the start of a turn, so the turn that steps into the zone does not
      // finish the job yet; the next one does.
      if (IsInZone(zone))
        Finish(JobIn(Orders, id), reSuccess);
      else if (!MoveToComplete(zone))
        Finish(JobIn(Orders, id), reFailure);
      break;
    }
    case aoUse:
      Use(*this, id);
      break;
    case aoTalkTo:
      TalkTo(*this, id);
      break;
    case aoFight:
      DoFight();
      break;
    case aoPatrol:
      Patrol(*this, id);
      break;
    case aoFlee:
      Flee(*this, id);
      break;
    case aoShop:
      Shop(*this, id);
      break;
    case aoUseItem: {
      const bool used = UseItem(static_cast<TItemUsage>(Orders.Jobs[static_cast<size_t>(id)].NeededObj));
      Finish(JobIn(Orders, id), used ? reSuccess : reFailure);
      break;
    }
    case aoFollow:
      Follow(*this, id);
      break;
    case aoClean:
      Clean(*this, id);
      break;
    default:
      break;
  }

  // Asked again because the turn may have finished its job or inserted another. A job found here
  // that allows scanning gets a look-out in one turn of three.
  const int current = Orders.GetCurrentJobID();
  if (current >= 0 && Orders.Jobs[static_cast<size_t>(current)].AllowScan) {
    const int32_t look = Random(3);
    if (look == 1) {
      TCreatureList enemies;
      ScanForEnemies(enemies);
      if (!enemies.empty()) static_cast<void>(Orders.InsertJob(FightOneOf(*this, enemies), current));
    }
  }

  // The first job that has not succeeded decides: a finished walk followed by a use in progress
  // reports in progress. Success needs every job done, and an empty queue counts as success.
  for (const TAIJob& job : Orders.Jobs)
    if (job.Result.Result != reSuccess) return TAIResult{order, job.Result.Result};
  return TAIResult{order, reSuccess};
}

// Each turn takes one action and returns: collect the reward, give up, heal, reload, close in or
// attack. The order of the tests is therefore their priority.
void TCitizen::DoFight() {
  if (World) ++World->FightCount;
  const int id = Orders.GetCurrentJobID();
  if (id < 0) return;
  const pCreature target = Orders.Jobs[static_cast<size_t>(id)].DestPeople;

  if (!IsCreatureAlive(target)) {
    TAIJob& job = Orders.Jobs[static_cast<size_t>(id)];
    job.DestPeople.reset();
    job.Result.Result = reSuccess;
    if (Job != jtZombie) {
      // Between 50 and 99 for a target no longer alive.
      const int32_t bonus = Random(50);
      Money += 50 + bonus;
    }
    return;
  }

  const TCitizen& enemy = *target->Get();
  int d = 0;
  if (enemy.CurrentMap == CurrentMap)
    d = GetDistanceTo(target);
  else
    d = GetDistanceTo(enemy.CurrentMap) <= 1 ? 20 : 50;
  if (d > 20) {
    Finish(JobIn(Orders, id), reAborted);
    return;
  }

  const TWeapon* w = GetWeapon();
  if (!w) throw TAIError("no weapon, not even bare hands");
  const int reach = w->Range;
  // The distance the fighter likes to get down to: a reach of 10 gives 5, a reach of 4 gives 2,
  // anything shorter gives 1.
  const int closeIn = reach >= 4 ? reach / 2 : 1;

  const int32_t heal = Random(4);
  if (heal >= 1 && MyBody && MyBody->GetLowestPercent() < 40 && Inventory && Inventory->HasItemType(mtMedicine)) {
    if (UseItem(Inventory->GetSlot(mtMedicine)) && enemy.IsPlayer)
      World->DebugOut->StartColouredLine(Name + " used a healing item", clSuccess);
    // The turn is spent even if the item could not be used.
    return;
  }

  // A thrown weapon has no magazine to fill: it is thrown as long as any is left.
  if (Equipped != -1 && w->UsesAmmo && w->AmmoType != amThrow &&
      Inventory->List[static_cast<size_t>(Equipped)].Magazine == 0) {
    static_cast<void>(ReloadWeapon());
    return;
  }

  if (reach < d) {
    static_cast<void>(MoveFollow(target, 1));
    return;
  }
  if (d > closeIn) {
    const int32_t close = Random(100);
    // Within reach but beyond the preferred distance, 39 turns in 100 go to moving closer instead
    // of attacking.
    if (close > 60) {
      static_cast<void>(MoveFollow(target, 1));
      return;
    }
  }

  bool burst = false;
  // Bursts need either a margin of range or a target right beside: with a reach of 10 that is any
  // distance up to 7. Two such turns in three then fire one.
  if (w->BurstShot && (reach - 2 > d || d < 2)) {
    const int32_t spray = Random(3);
    burst = spray == 1 || spray == 2;
  }
  static_cast<void>(Attack(target, burst, bpBody));

  // Looked up afresh, since the attack may have removed the target; `enemy` must not be used from
  // here on.
  const TCitizen* hit = Deref(target);
  if (hit && hit->MyBody && hit->MyBody->IsDead())
    if (TAIJob* job = JobIn(Orders, id)) job->DestPeople.reset();
}
