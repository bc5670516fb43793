// Needs and the choice of state: the living NPC's turn.
#include <algorithm>
#include <cstdint>
#include <exception>
#include <string>

#include "base/Log.h"
#include "base/Random.h"
#include "base/Rounding.h"
#include "content/Database.h"
#include "content/DisplayTexts.h"
#include "world/citizens/Citizen.h"
#include "world/World.h"

namespace {

// Runs a living citizen's turn and decides what it wants. Live updates the needs, chooses a state
// when the old one is finished or an attack came in, has the jobs built when the state changed,
// runs one job turn and turns its result into the state for the next. CurrentState, LastState and
// SavedState carry the decision from turn to turn, so the order of steps in Live matters. Needs
// rise with urgency, and ChooseState weighs them against each other.
constexpr int kMaxSkill = 1000;
constexpr int kMaxAlert = 5000;
constexpr int kNeedMax = 1000;

}  // namespace

void TCitizen::Live() {
  // The body decides: a kill that set no flag (a melee blow calls no OnHit) still dies here, so the next
  // world turn runs the dead turn for it.
  if (!fAlive || !IsCreatureAlive(MySelf) || !World) {
    CurrentState = asNone;
    fAlive = false;
    return;
  }

  TAIOrder order = aoWalking;  // the job turn's order, once it has run
  try {
    if (MyBody) MyBody->Refresh();
    // Asked again after the refresh, so that a citizen found dead by it neither acts nor plans.
    if (!fAlive || !IsCreatureAlive(MySelf)) return;

    // A failing modifier costs only this step and the turn goes on, whereas the outer handler
    // throws away the job list.
    try {
      Modifiers.DoTurn();
      ApplyModifiers();
    } catch (const std::exception&) {
      DebugMsg("Modifier Error - " + AIOrderToString(aoWalking) + " - Main Order: " +
               AIStateToString(Orders.MainGoal));
    }

    UpdateNeeds();

    // A state under way is kept; only an attack, or hunger of 650 outside fight and flight, breaks
    // into it.
    if (CurrentState == asIdling || CurrentState == asNone || Deref(fAttacker)) {
      CurrentState = ChooseState();
    } else if (Needs[nkHunger] >= 650 && CurrentState != asFighting && CurrentState != asFleeing) {
      CurrentState = asHungry;
    }

    if (CurrentState != LastState || Orders.Jobs.empty()) {
      if (!BuildOrders()) {
        DebugMsg("Impossible to build order: " + AIStateToString(CurrentState));
        // Idling is the fallback for a state whose jobs cannot be built, for example sleep without
        // a bed.
        CurrentState = asIdling;
        static_cast<void>(BuildOrders());
      }
    }

    const TAIResult result = DoJob();
    order = result.Order;
    if (result.Result == reSuccess) {
      // Lets ChooseState carry on with the same need at its lower threshold.
      SavedState = CurrentState;
      CurrentState = asNone;
    } else if (result.Result == reFailure) {
      SavedState = CurrentState;
      Orders.ClearJobList();
      CurrentState = asNone;
    }

    // Taken after the result is handled: a finished job leaves asNone here, which ChooseState does
    // not return, so the next turn sees a change and builds new jobs.
    LastState = CurrentState;

    // Equality is enough because UpdateNeeds stops hunger at this value. From then on each turn
    // takes 2 from the body until food brings hunger down.
    if (Needs[nkHunger] == kNeedMax && MyBody) {
      MyBody->Heal(bpBody, -2);
      if (MyBody->GetLowestHealth() <= 0) {
        fAlive = false;
        DebugMsg("starved to death [" + AIOrderToString(Orders.GetCurrentOrder()) + " " +
                 AIStateToString(CurrentState) + "]");
        ++World->StarveCount;
      }
    }
  } catch (const std::exception&) {
    DebugMsg("Exception: " + AIOrderToString(order) + " - Main Order: " + AIStateToString(Orders.MainGoal));
    Orders.ClearJobList();
    Orders.AIResult.Result = reFailure;
    CurrentState = asNone;
  }
  // An attack counts for one turn only; fighting or fleeing is chosen again only if a new attacker
  // is recorded.
  fAttacker.reset();
}

void TCitizen::UpdateNeeds() {
  for (int16_t& skill : Skills)
    if (skill > kMaxSkill) skill = kMaxSkill;
  // Capped before it is copied, so the cast to uint16_t below cannot cut anything off.
  if (AlertLevel > kMaxAlert) AlertLevel = kMaxAlert;
  if (AlertLevel > Score.MaxAlert) Score.MaxAlert = static_cast<uint16_t>(AlertLevel);

  const TAIOrder current = Orders.GetCurrentOrder();
  const bool fighting = current == aoFight || current == aoFlee;

  if (IsPlayer && AlertLevel > 100) ++Score.Score;

  if (Job != jtZombie) {
    // Hunger stands still during fight and flight, while tiredness goes on rising, by one every
    // second turn on average.
    if (Needs[nkHunger] < kNeedMax && !fighting) ++Needs[nkHunger];
    if (Needs[nkSleep] < kNeedMax) {
      const int32_t tired = Random(2);
      if (tired == 1) ++Needs[nkSleep];
    }
    if (AlertLevel > 0) --AlertLevel;
  }

  // A body whose maximum has fallen to nothing cannot be any healthier.
  const int maxHealth = CalcMaxHealth();
  // Lost health in thousandths: 60 of 80 gives 1000 - 750 = 250.
  Needs[nkHealth] = maxHealth > 0
                        ? static_cast<int16_t>(kNeedMax - Round(static_cast<double>(fHealth) / maxHealth * kNeedMax))
                        : static_cast<int16_t>(kNeedMax);
  // Money of 300 gives a need of 700, 1000 or more gives 0, and debts push it above 1000: -500
  // gives 1500. The 64-bit sum and the clamp keep it within int16_t.
  Needs[nkMoney] = static_cast<int16_t>(std::clamp<int64_t>(int64_t{kNeedMax} - Money, 0, INT16_MAX));
  if (fAddict && Needs[nkDrug] < kNeedMax) ++Needs[nkDrug];
  // Has to follow the line that derives the need from money, or it would be overwritten.
  if (Job == jtBoss) Needs[nkMoney] = kNeedMax;
}

TAIState TCitizen::ChooseState() {
  if (const TCitizen* attacker = Deref(fAttacker)) {
    // Fighting takes an equipped item and no body part at 25 percent or below; zombies fight
    // regardless.
    const bool fight = (Equipped != -1 && MyBody && MyBody->GetLowestPercent() > 25) || Job == jtZombie;
    const TAIState state = fight ? asFighting : asFleeing;
    if (attacker->IsPlayer && World && World->DB) {
      if (state == asFighting && LastState != asFighting)
        SayToPlayer(World->DB->dCombat, "");
      else if (state == asFleeing && LastState == asFighting)
        SayToPlayer(World->DB->dFlee, "");
    }
    return state;
  }

  int top = nkMoney;
  int value = 0;
  for (int i = 0; i < static_cast<int>(Needs.size()); ++i) {
    // Strictly greater, so the lower index wins a tie. If no need is above 0, value stays 0 and
    // the choice falls to idling.
    if (Needs[static_cast<size_t>(i)] > value) {
      top = i;
      value = Needs[static_cast<size_t>(i)];
    }
  }

  // A need being served keeps its state until it falls below the lower threshold.
  const bool served = (SavedState == asHungry && top == nkHunger) || (SavedState == asSleepy && top == nkSleep) ||
                      (SavedState == asWorking && top == nkMoney) || (SavedState == asWounded && top == nkHealth) ||
                      (SavedState == asAddicted && top == nkDrug);
  // Hunger of 400 keeps a citizen eating that was already at it, but does not start anyone else on
  // it.
  const int threshold = served ? 250 : 650;

  // Indexed by need, so its order must follow the nk constants.
  static constexpr TAIState kStateOfNeed[] = {asSleepy, asHungry, asWorking, asWounded, asAddicted, asIdling};
  TAIState candidate = kStateOfNeed[top];
  if (value < threshold) candidate = asIdling;
  // Hunger above 550 goes before a stronger need: sleep at 900 with hunger at 560 still gives
  // asHungry.
  if (Needs[nkHunger] > 550) candidate = asHungry;
  if (candidate != asIdling) return candidate;

  // With no pressing need one turn in three goes to work; the job's own draw adds to that,
  // bringing a cop to two in three.
  const int32_t work = Random(3);
  if (work == 0) candidate = asWorking;
  switch (Job) {
    case jtCop: {
      const int32_t draw = Random(2);
      if (draw == 0) candidate = asWorking;
      break;
    }
    case jtArmsDealer:
    case jtGrocer:
    case jtTrader: {
      const int32_t draw = Random(4);
      if (draw >= 1) candidate = asWorking;
      break;
    }
    case jtCourier: {
      const int32_t draw = Random(3);
      if (draw >= 1) candidate = asWorking;
      break;
    }
    case jtGuard:
    case jtPatrol:
    case jtBoss:
      candidate = asWorking;
      break;
    default:
      break;
  }
  return candidate;
}

void TCitizen::SayToPlayer(const std::vector<std::string>& lines, std::string_view suffix) {
  // Drawn before the list is tested, so a missing line still costs its draw.
  const int32_t pick = Random(static_cast<int32_t>(lines.size()));
  if (lines.empty() || !World) return;
  World->DebugOut->StartColouredLine(Name + " said \"" + lines[static_cast<size_t>(pick)] + "\"" +
                                         std::string(suffix),
                                     clSuccess);
}
