// A citizen's body: its parts with their health, soak, armour and wound effects.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/Text.h"
#include "content/Items.h"
#include "content/Types.h"
#include "content/WorldRecords.h"

struct TDatabase;

// Lookups by part take the first record of that part; a part the body lacks (not in MySet) falls back to
// the bpBody record. A body without a bpBody record answers nothing for the parts it lacks: damage, healing
// and record writes do nothing there, resistance is 0 and no armour is worn.
class TBodyClass {
 public:
  // MySet, DB and MaxHealth, then ResetBody.
  TBodyClass(TDatabase* MyDB, TBodySet BodySet, int16_t Max);

  TDatabase* DB = nullptr;  // not owned; the body's own rules never read it
  std::vector<TBodyPartInfo> fInfoParts;
  // Interned: every citizen's body carries the texts of one of a few body files.
  TInternedString<128> Name;
  TInternedString<255> Description;
  TInternedString<128> NameID;
  TInternedString<128> Sprite;  // not kept in the body files
  int32_t SpriteID = 0;
  TBodySet MySet;
  int32_t MaxHealth = 0;  // the whole body's maximum; every part's maximum is a share of it

  // Rebuilds the part list from MySet: fresh records at full health.
  void ResetBody();
  // Recomputes every part's maximum and sets its health to it.
  void MaxHeal();
  // Recomputes every part's maximum and lowers a health above it; a health below is never raised.
  void Refresh();

  // Reads data/bodies/<bodyname>.inf (names, skipped when missing) and .bod (the parts). False, with the
  // parts, MySet and MaxHealth unchanged, when the .bod file is missing, unreadable or refused (a part
  // byte above 14); `error` then names the file. Names read from the .inf file stay read.
  [[nodiscard]] bool LoadFromFile(std::string_view bodyname, std::string* error = nullptr);
  // Replaces data/bodies/<bodyname>.inf and .bod; armour references are not written. False with `error`
  // naming the file, and nothing written, when the name is not a safe file ID, Name or Description holds a
  // line break, or a record would be refused on reading; False also when a file could not be written.
  [[nodiscard]] bool SaveToFile(std::string_view bodyname, std::string* error = nullptr) const;

  // The lowest part health; 10000 for a body without parts.
  [[nodiscard]] int16_t GetLowestHealth() const;
  // The lowest part health in percent of its maximum, rounded half to even; 10000 for a body without parts.
  [[nodiscard]] int16_t GetLowestPercent() const;
  // The part of the first record at exactly 0 health; bpBody when none.
  [[nodiscard]] TBodyPart GetDeadLimb() const;
  // Every part is at its maximum or above.
  [[nodiscard]] bool IsHealthy() const;
  // Some vital part has health 0 or below; False for a body without parts.
  [[nodiscard]] bool IsDead() const;

  // The part's innate soak plus its armour's soak of that damage type, at most 100 (no lower bound).
  [[nodiscard]] int GetResistance(TBodyPart select, TDamageType dtype) const;
  // The armour worn on the part, nil when none.
  [[nodiscard]] const TArmor* GetArmor(TBodyPart select) const;
  // Damages the part through its resistance; health stops at 0. Returns the damage dealt.
  int Damage(TBodyPart select, TDamageType dtype, int strength);
  // Adds strength (negative hurts) and clamps the health to 0 .. the part's maximum.
  void Heal(TBodyPart select, int strength);

  // The effect IDs of worn armour and of wounded or critical parts, each once, in first-seen order.
  [[nodiscard]] TQuickStringList GetEffects() const;
  // "life has ended", "in perfect shape", or the worst part's condition ("Arm is badly wounded").
  [[nodiscard]] std::string ConvertToString() const;

  // Puts the armour on every part it covers; an armour it displaces leaves the whole body. True when any
  // record changed; False for nil.
  [[nodiscard]] bool AddArmor(const TArmor* ArmorID);
  // No part wears that armour afterwards.
  void RemoveArmor(const TArmor* ArmorID);

  // A copy of the part's record; a default record when the body has none to answer with.
  [[nodiscard]] TBodyPartInfo fGetPartInfo(TBodyPart select) const;
  // Overwrites the part's record; nothing when the body has none to answer with.
  void fSetPartInfo(TBodyPart select, const TBodyPartInfo& value);
  // Index in fInfoParts of the record a lookup of `select` uses, or -1.
  [[nodiscard]] int PartIndex(TBodyPart select) const;
};

// The citizen's cell holding its body.
using PBodyClass = std::unique_ptr<TBodyClass>;
