// The active effects' rules: adding, renewing and cancelling effects, the turn count-down and the total.
#include "world/creatures/Modifiers.h"

#include <algorithm>
#include <string>

#include "base/Rounding.h"
#include "base/Random.h"
#include "content/Database.h"
#include "world/citizens/Citizen.h"
#include "world/Map.h"

namespace {

// Smoke thresholds, thickest first; the first level the tile's smoke is above decides.
struct TSmokeStep {
  // Exclusive bound: a level of exactly 160 falls through to the 120 step.
  int16_t above;
  const char* effect;
};
// The order matters, since CalculateTotal stops at the first match. A level of 100 passes over 160
// and 120 and gets "smoke.60"; at 20 or below no step applies.
constexpr TSmokeStep kSmokeSteps[] = {
    {160, "smoke.100"}, {120, "smoke.80"}, {80, "smoke.60"}, {40, "smoke.40"}, {20, "smoke.20"},
};

template <typename A>
void AddEach(A& sum, const A& add) {
  for (size_t i = 0; i < sum.size(); ++i) AddSaturated(sum[i], add[i]);
}

// The three arrays count only when the effect raises their flag, whereas the single numbers are
// added from every effect.
void AddToTotal(TEffectTotal& total, const TItemEffect& e) {
  if (e.AlterStats) {
    AddEach(total.StatsModifier, e.StatsModifier);
    total.AlterStats = true;
  }
  if (e.AlterSkills) {
    AddEach(total.SkillModifier, e.SkillModifier);
    total.AlterSkills = true;
  }
  if (e.AlterNeeds) {
    AddEach(total.NeedsModifier, e.NeedsModifier);
    total.AlterNeeds = true;
  }
  AddSaturated(total.FatigueModifier, e.FatigueModifier);
  AddSaturated(total.AlertModifier, e.AlertModifier);
  AddSaturated(total.ViewModifier, e.ViewModifier);
  AddSaturated(total.AccuracyChange, e.AccuracyChange);
  AddSaturated(total.Damage, e.Damage);
  if (e.TileEffect) total.TileEffect = true;
  if (e.Infection) total.Infection = true;
  // Not a sum: the last effect added decides, so the order in which CalculateTotal visits its
  // sources matters.
  total.DamageType = e.DamageType;
}

// Everything the recomputation sums starts again from nothing; DamageType is left to the caller.
void ResetSums(TEffectTotal& total) {
  total.StatsModifier.fill(0);
  total.SkillModifier.fill(0);
  total.NeedsModifier.fill(0);
  total.AlterSkills = false;
  total.AlterStats = false;
  total.AlterNeeds = false;
  total.Addictive = false;
  total.TileEffect = false;
  total.Infection = false;
  total.AlertModifier = 0;
  total.AddictStrength = 0;
  total.FatigueModifier = 0;
  total.AccuracyChange = 0;
  total.ViewModifier = 0;
  total.Damage = 0;
}

// Smoke and tile effects take hold below their Probability, body and active effects at or below it.
bool TakesHold(const TItemEffect& e, bool atOrBelow) {
  // The draw runs from 0 to 100. At Probability 0 the strict test never passes, but the other
  // still does for a draw of 0; at 100 the strict test fails for a draw of 100 and the other
  // always passes.
  const int draw = Random(101);
  return atOrBelow ? draw <= e.Probability : draw < e.Probability;
}

}  // namespace

// The record stored in the entry wins; the lookup by ID serves entries that carry only their ID.
const TItemEffect* TModifiers::EffectOf(const TUnderEffect& entry) const {
  if (entry.Effect) return entry.Effect;
  return DB ? FindEffect(*DB, entry.EffectID) : nullptr;
}

TModifiers::TModifiers(TDatabase* data) : DB(data) { ClearAll(); }

bool TModifiers::AddEffect(std::string_view name) {
  const TItemEffect* effect = DB ? FindEffect(*DB, name) : nullptr;
  if (!effect) return false;
  for (TUnderEffect& entry : List) {
    if (entry.EffectID.str() == name) {
      // Renewal restarts the count and doesn't add to the time left; the entry keeps its place in
      // the list.
      entry.TimeLeft = effect->Duration;
      entry.Effect = effect;
      return true;
    }
  }
  TUnderEffect entry;
  entry.EffectID = name;
  entry.EffectNum = EffectIndexOf(*DB, name);
  entry.TimeLeft = effect->Duration;
  entry.Effect = effect;
  List.push_back(entry);
  return true;
}

bool TModifiers::DeleteEffect(int id) {
  // The sign is tested first because a negative id would turn into a huge size_t.
  if (id < 0 || static_cast<size_t>(id) >= List.size()) return false;
  List.erase(List.begin() + id);
  return true;
}

bool TModifiers::DeleteEffect(std::string_view id) {
  const auto it = std::find_if(List.begin(), List.end(), [&](const TUnderEffect& e) { return e.EffectID.str() == id; });
  if (it == List.end()) return false;
  List.erase(it);
  return true;
}

void TModifiers::ClearAll() {
  List.clear();
  ResetSums(Total);
  // ResetSums leaves the damage type alone, so it is set here.
  Total.DamageType = dtPiercing;
}

TQuickStringList TModifiers::GetAllFX() const {
  TQuickStringList fx;
  const TCitizen* owner = Deref(MySelf);
  if (owner && owner->MyBody) fx = owner->MyBody->GetEffects();
  // No check for duplicates: an ID that is both a body effect and an active entry is listed twice.
  for (const TUnderEffect& entry : List) fx.push_back(entry.EffectID);
  return fx;
}

void TModifiers::DoTurn() {
  std::vector<std::string> cancels;
  // Runs backwards so that erasing entry i shifts only entries already handled.
  for (int i = static_cast<int>(List.size()) - 1; i >= 0; --i) {
    TUnderEffect& entry = List[i];
    // Tested before the count-down, so a Duration of 2 goes to 1, then 0, and leaves on the third
    // turn, having been open to two totals.
    if (entry.TimeLeft == 0) {
      static_cast<void>(DeleteEffect(i));
      continue;
    }
    if (entry.TimeLeft != -1) --entry.TimeLeft;
    const TItemEffect* effect = EffectOf(entry);
    if (!effect) continue;
    // Every slot counts, also after a "none".
    for (const TShortString<128>& cancel : effect->CancelEffects)
      if (cancel.str() != kNone) cancels.push_back(cancel.str());
  }
  // An ID that is not active is simply not there to remove.
  for (const std::string& id : cancels) static_cast<void>(DeleteEffect(std::string_view(id)));
  // Comes last so that expired and cancelled effects no longer count.
  CalculateTotal();
}

void TModifiers::CalculateTotal() {
  // The damage type survives from the previous total when nothing takes hold.
  ResetSums(Total);
  if (!DB) return;
  const TCitizen* owner = Deref(MySelf);
  const TNode* tile = owner && owner->CurrentMap ? owner->CurrentMap->NodeAt(owner->Position.X, owner->Position.Y)
                                                 : nullptr;
  if (tile) {
    for (const TSmokeStep& step : kSmokeSteps) {
      if (tile->SmokeLevel <= step.above) continue;
      const TItemEffect* smoke = FindEffect(*DB, step.effect);
      // The draw comes last in the condition, so a missing or "none" effect uses up no random
      // number.
      if (smoke && smoke->Name.str() != kNone && TakesHold(*smoke, false)) AddToTotal(Total, *smoke);
      // Leaves even when the effect is missing or its draw fails; a thinner step is never tried
      // instead.
      break;
    }
    if (tile->EffectID.str() != kNone) {
      const TItemEffect* effect = FindEffect(*DB, tile->EffectID);
      if (effect && effect->Name.str() != kNone && TakesHold(*effect, false)) AddToTotal(Total, *effect);
    }
  }
  if (owner && owner->MyBody) {
    for (const TShortString<128>& id : owner->MyBody->GetEffects()) {
      const TItemEffect* effect = FindEffect(*DB, id);
      if (effect && TakesHold(*effect, true)) AddToTotal(Total, *effect);
    }
  }
  for (const TUnderEffect& entry : List) {
    const TItemEffect* effect = EffectOf(entry);
    // Each recomputation draws anew, so an entry that fails now stays listed and may act next
    // turn.
    if (effect && TakesHold(*effect, true)) AddToTotal(Total, *effect);
  }
}
