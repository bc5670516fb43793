// Crime: pickpocketing, alarms, and the calls that send an officer or a gang member to the spot.
#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "base/Log.h"
#include "base/Random.h"
#include "base/Rounding.h"
#include "content/WorldRecords.h"
#include "world/citizens/Citizen.h"
#include "world/factions/Factions.h"
#include "world/objects/Activator.h"
#include "world/World.h"

namespace {

// Resolves a pickpocket's attempt on a creature within one step, and answers a tripped alarm by
// redirecting a single citizen. Interact sets two random scores against each other, moves money if
// the thief's is higher, then rolls separately for detection, so a successful theft can still be
// noticed. OnTriggerAlarm chooses by the object's faction between CallACop and CallAThug. Both end
// in SendResponder, which replaces the chosen citizen's orders.
constexpr int64_t kMaxTheft = 250;

// Random(n) for a bound that may come out below 0 (weak statistics, negative effects): the draw is made so
// the sequence stays the same, and a negative bound draws nothing useful, so it counts as 0.
int32_t DrawBelow(int64_t n) {
  // Clamping comes before the cast, because a bound beyond 32 bits could otherwise wrap to the
  // opposite sign.
  const int32_t bound = static_cast<int32_t>(std::clamp<int64_t>(n, std::numeric_limits<int32_t>::min(),
                                                                 std::numeric_limits<int32_t>::max()));
  const int32_t drawn = Random(bound);
  return bound > 0 ? drawn : 0;
}

// Adds in 64 bits and clamps to the field's own range, so a 16-bit field at 32766 given 4 stops at
// 32767 instead of wrapping negative.
template <typename T>
void AddCapped(T& field, int64_t by) {
  field = static_cast<T>(std::clamp<int64_t>(int64_t{field} + by, std::numeric_limits<T>::min(),
                                             std::numeric_limits<T>::max()));
}

void Say(const TCitizen& c, const std::string& text, TColor colour) {
  if (c.World && c.World->DebugOut) c.World->DebugOut->StartColouredLine(text, colour);
}

}  // namespace

bool TCitizen::Interact(const pCreature& targetRef) {
  if (Job != jtPickpocket) return false;
  const pCreature target = targetRef;
  TCitizen* t = Deref(target);
  // The order matters: t is read only once IsCreatureAlive has passed.
  if (!IsCreatureAlive(target) || !CurrentMap || t->CurrentMap != CurrentMap) return false;
  if (GetDistanceTo(target) > 1) return false;

  // Thief's score: agility 14 and stealth 40 give s = 20 + 4 = 24, so a is 12 plus a draw of 0 to
  // 11.
  const int64_t s = (int64_t{GetStats(stAgility)} - 10) * 5 + Div(GetSkills(skStealth), 10);
  const int64_t a = DrawBelow(Div(s, 2)) + RoundFraction(s, 2);

  // Victim's score, drawn twice: perception 12 gives p = 60 and d1 from 20 to 59. With d1 = 30, an
  // NPC ends between 10 and 29, a player between 15 and 74.
  const int64_t p = int64_t{t->GetStats(stPerception)} * 5;
  const int64_t d1 = DrawBelow(RoundFraction(2 * p, 3)) + RoundFraction(p, 3);
  // One draw either way.
  const int64_t d = t->IsPlayer ? DrawBelow(2 * d1) + RoundFraction(d1, 2)
                                : DrawBelow(RoundFraction(2 * d1, 3)) + RoundFraction(d1, 3);

  // A tie goes to the victim. Failure still teaches one point of stealth, against four for
  // success.
  if (a <= d) {
    AddCapped(Skills[skStealth], 1);
    if (IsPlayer) Say(*this, "You were not able to steal his money.", clFailure);
    if (t->IsPlayer) Say(*this, "Someone failed at stealing your money!", clSuccess);
  } else {
    const int32_t share = Random(30);
    // Takes 20 to 49 percent of the victim's money: share 10 of 300 gives 90, while share 20 of
    // 1000 gives 400, cut to 250. The lower limit keeps a negative balance from reversing the
    // transfer.
    const int64_t amount = std::clamp<int64_t>((int64_t{share} + 20) * t->Money / 100, 0, kMaxTheft);
    AddCapped(Score.StolenFund, amount);
    AddCapped(Money, amount);
    AddCapped(t->Money, -amount);
    AddCapped(Skills[skStealth], 4);
    if (IsPlayer) Say(*this, "You stole some money.", clSuccess);
  }

  // Rolled after the stealth gain above. With stealth of 80 or less the draw stays under 80, so
  // the thief is noticed without fail; at 200 the chance is 40 percent.
  const int32_t noticed = DrawBelow(GetSkills(skStealth));
  if (noticed < 80) {
    const int32_t rise = Random(25);
    ChangeAlertLevel(rise + 25);
    // DeadTurn reads fAttacker to find the killer's job, so a noticed thief can count there until
    // another attacker replaces it.
    t->fAttacker = MySelf;
    if (IsPlayer) Say(*this, "You have been detected!", clFailure);
    if (t->IsPlayer) Say(*this, Name + " tried to steal your money!", clSuccess);
  }
  return true;
}

bool TCitizen::OnTriggerAlarm(const pActivator& ref) {
  TActivator* object = Deref(ref);
  if (object && (object->kind() == atDoor || object->kind() == atContainer) && World) {
    if (!object->FactionPtr && World->Factions) {
      object->FactionPtr = World->Factions->GetFaction("civilian");
      if (object->FactionPtr) object->FactionID = "civilian";
    }
    if (object->FactionPtr && object->FactionPtr->Legal)
      static_cast<void>(World->CallACop(MySelf));
    else
      static_cast<void>(World->CallAThug(MySelf, object->FactionPtr));
  }
  if (IsPlayer) Say(*this, "You have triggered an alarm !", clFailure);
  return true;
}

namespace {

// Of the candidates, those alive, of the job, working or idling and within one sector of the target's map;
// one of them drops its plan and walks to the target, then patrols there.
pCreature SendResponder(const TCreatureList& candidates, TJobType job, const TCitizen& target,
                        const pCreature& targetCell) {
  TCreatureList fit;
  for (const pCreature& cell : candidates) {
    const TCitizen* c = Deref(cell);
    if (c && c->fAlive && c->Job == job && (c->CurrentState == asWorking || c->CurrentState == asIdling) &&
        c->GetDistanceTo(target.CurrentMap) < 2)
      fit.push_back(cell);
  }
  if (fit.empty()) return nullptr;
  const int32_t pick = Random(static_cast<int32_t>(fit.size()));
  const pCreature responder = fit[static_cast<size_t>(pick)];
  TCitizen& r = *responder->Get();

  const pZone zone = target.GetZoneAt(target.Position);
  r.Orders.ClearJobList();
  TAIJob walk = TOrderManager::NewEmptyJob();
  walk.Order = aoWalking;
  walk.DestPeople = targetCell;
  walk.DestMap = target.CurrentMap;
  walk.DestZone = zone;
  walk.DestPos = target.Position;
  walk.Duration = -1;
  walk.AllowScan = true;
  r.Orders.AddJob(walk);
  TAIJob patrol = TOrderManager::NewEmptyJob();
  patrol.Order = aoPatrol;
  patrol.DestZone = zone;
  patrol.DestPos = target.Position;
  patrol.Duration = 50;
  patrol.AllowScan = true;
  r.Orders.AddJob(patrol);
  r.Orders.AIResult = TAIResult{aoWalking, reInProgress};
  // The state given with the jobs is the state they serve: its next turn must not rebuild them.
  r.CurrentState = asWorking;
  r.LastState = asWorking;
  return responder;
}

}  // namespace

// Considers everyone in People; null means that the target is gone or no cop fits.
pCreature TWorld::CallACop(const pCreature& target) {
  const pCreature held = target;
  const TCitizen* t = Deref(held);
  if (!t) return nullptr;
  return SendResponder(People, jtCop, *t, held);
}

// Only the faction's own members are considered, and the job wanted is its AttackJob rather than a
// fixed one.
pCreature TWorld::CallAThug(const pCreature& target, TLocalFaction* fact) {
  const pCreature held = target;
  const TCitizen* t = Deref(held);
  if (!fact || !t || !Factions) return nullptr;
  const TLocalData* data = Factions->GetData(fact->ID);
  if (!data) return nullptr;
  // A copy: the responder's new plan must not meet a list changed under it.
  const TCreatureList members = data->Members;
  return SendResponder(members, fact->AttackJob, *t, held);
}
