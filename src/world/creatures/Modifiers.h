// A creature's active effects and the sum of everything that acts on it this turn.
#pragma once

#include <string_view>
#include <vector>

#include "content/Items.h"
#include "content/Types.h"
#include "world/Cells.h"

struct TDatabase;

// The summed fields of an effect: the numbers and flags the rules read from the total, without the texts,
// duration, chance and sprite of a single effect, which mean nothing in a sum.
struct TEffectTotal {
  bool AlterSkills = false;
  TSkills SkillModifier{};
  bool AlterStats = false;
  TStats StatsModifier{};
  bool AlterNeeds = false;
  TNeeds NeedsModifier{};
  bool Addictive = false;
  bool TileEffect = false;
  bool Infection = false;
  TDamageType DamageType = dtPiercing;
  uint16_t Damage = 0;
  int32_t AddictStrength = 0;
  int32_t AlertModifier = 0;
  int32_t FatigueModifier = 0;
  int32_t AccuracyChange = 0;
  int32_t ViewModifier = 0;
};

// Total sums the effects that took hold at the last recomputation: the smoke and the timed effect on the
// owner's tile, its body's wound and armour effects and the active list, each passing its own chance draw.
class TModifiers {
 public:
  // DB, then ClearAll.
  explicit TModifiers(TDatabase* data = nullptr);

  TDatabase* DB = nullptr;  // not owned
  TEffectTotal Total{};
  pCreature MySelf;  // the owner's cell, for its tile and body; not owned
  std::vector<TUnderEffect> List;  // in the order added; an ID occurs at most once

  // Activates the effect with that ID, or renews its TimeLeft to the effect's Duration when it is already
  // active. False, with nothing added, when no effect has the ID.
  [[nodiscard]] bool AddEffect(std::string_view name);
  // Removes the entry at that index; False for an index outside the list.
  [[nodiscard]] bool DeleteEffect(int id);
  // Removes the first entry with that ID (exact, case-sensitive); False when there is none.
  [[nodiscard]] bool DeleteEffect(std::string_view id);
  // Empties the list and zeroes the summed fields of Total.
  void ClearAll();
  // The owner's body effects, then the ID of every active entry.
  [[nodiscard]] TQuickStringList GetAllFX() const;
  // Counts the list down (an entry at 0 leaves, -1 never runs out), applies the cancel lists of the
  // entries still counted, then CalculateTotal.
  void DoTurn();
  // Recomputes Total; every source found draws Random(101), in the order smoke, tile, body, active list.
  void CalculateTotal();

 private:
  // The entry's effect record; nil when it names none.
  const TItemEffect* EffectOf(const TUnderEffect& entry) const;
};
