// The body rules: part shares, damage and healing, wound and armour effects, the state text and body files.
#include "world/creatures/Body.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <optional>
#include <system_error>

#include "base/Files.h"
#include "base/Rounding.h"
#include "content/DisplayTexts.h"
#include "world/creatures/BodyFiles.h"

namespace {

// What a fresh part of each kind gets, and the share of the body's maximum that MaxHeal and Refresh give
// it later; the two shares differ for some parts on purpose.
struct TPartTemplate {
  // The share used by ResetBody only. With a maximum of 60 a neck starts at 60 * 1 / 5 = 12, while
  // the refresh share below later makes it 60 * 1 / 3 = 20.
  int resetNum, resetDen;
  int16_t accuracy;
  // A vital part at 0 health kills the body; a tail or wings at 0 do not.
  bool vital;
  // "none" here silences the critical effect too, because GetEffects tests only this field before
  // choosing between them.
  const char* wounded;
  const char* critical;
  int refreshNum, refreshDen;
};

// Looked up with the part's enum value as index, so the rows must stay in TBodyPart order and
// reach up to kLastPart.
constexpr std::array<TPartTemplate, 15> kPartTemplates = {{
    {1, 1, 100, true, "BodWndTorso", "BodCritTorso", 1, 1},  // bpBody
    {1, 2, 50, true, "BodWndHead", "BodCritHead", 1, 2},     // bpHead
    {2, 3, 75, true, "BodWndArm", "bodCritArm", 2, 3},       // bpArm
    {2, 3, 75, true, "BodWndLegs", "BodCritLegs", 2, 3},     // bpLeg
    {1, 4, 33, false, "none", "none", 1, 4},                 // bpTail
    {1, 5, 10, true, "none", "none", 1, 3},                  // bpNeck
    {1, 2, 75, false, "none", "none", 1, 2},                 // bpWings
    {1, 1, 100, true, "BodWndTorso", "BodCritTorso", 1, 1},  // bpLowerBody
    {1, 1, 100, true, "BodWndTorso", "BodCritTorso", 1, 1},  // bpUpperBody
    {1, 1, 100, true, "BodWndTorso", "BodCritTorso", 1, 4},  // bpHeart
    {1, 1, 100, true, "BodWndTorso", "BodCritTorso", 1, 3},  // bpGroin
    {1, 1, 100, true, "BodWndTorso", "BodCritTorso", 1, 4},  // bpHands
    {1, 1, 100, true, "BodWndTorso", "BodCritTorso", 1, 3},  // bpClaws
    {1, 1, 100, true, "BodWndTorso", "BodCritTorso", 1, 4},  // bpBeak
    {1, 1, 100, true, "BodWndTorso", "BodCritTorso", 1, 1},  // bpBack
}};

constexpr int kLastPart = bpBack;

// Multiplies before dividing, in 64 bits: 60 at 2/3 is 120 / 3 = 40. Dividing first would lose the
// remainder, and a result too large for int16_t stops at its limit.
int16_t Share(int64_t full, int num, int den) { return SaturateCast<int16_t>(Div(full * num, den)); }

// A part of unknown kind keeps the whole body's maximum.
int16_t RefreshShare(TBodyPart part, int32_t full) {
  // Also guards the table, as a larger part byte would index past its last row.
  if (part > kLastPart) return SaturateCast<int16_t>(full);
  const TPartTemplate& t = kPartTemplates[part];
  return Share(full, t.refreshNum, t.refreshDen);
}

// A maximum of 0 or less counts as 1, so a broken record never divides by zero.
int64_t SafeMax(const TBodyPartInfo& part) { return part.MaxHealth > 0 ? part.MaxHealth : 1; }

int64_t RoundedPercent(const TBodyPartInfo& part) { return RoundFraction(int64_t{part.Health} * 100, SafeMax(part)); }

// Health / MaxHealth * 100 < limit, unrounded.
bool PercentBelow(const TBodyPartInfo& part, int64_t limit) {
  // Compares by multiplying across, so nothing is rounded: 99 of 400 is 24.75 percent and counts
  // as below 25 (9900 < 10000), though it would round to 25.
  return int64_t{part.Health} * 100 < limit * SafeMax(part);
}

// Serves the messages and the test for a missing file; the reading and writing functions are given
// the body name itself.
std::string BodyFilePath(std::string_view bodyname, std::string_view extension) {
  return (ProgramFolder() / kBodyFolder / (std::string(bodyname) + std::string(extension))).string();
}

void AddOnce(TQuickStringList& list, const TShortString<128>& id) {
  // Compares by text, so two parts with the same wound effect add it once, at the place where it
  // first came up.
  if (std::find_if(list.begin(), list.end(), [&](const TShortString<128>& s) { return s.str() == id.str(); }) ==
      list.end())
    list.push_back(id);
}

// Why the records cannot stand in a body file; empty when they can. A part byte past the last part has no
// share of the health and no bit in the body set.
std::string PartsProblem(const std::vector<TBodyPartInfo>& parts) {
  for (size_t k = 0; k < parts.size(); ++k)
    if (parts[k].Part > kLastPart)
      return "record " + std::to_string(k) + " names body part " + std::to_string(int{parts[k].Part}) + ", above " +
             std::to_string(kLastPart);
  return {};
}

}  // namespace

TBodyClass::TBodyClass(TDatabase* MyDB, TBodySet BodySet, int16_t Max) : DB(MyDB), MySet(BodySet), MaxHealth(Max) {
  ResetBody();
}

// Builds new records for the parts in MySet, in enum order. Worn armour, innate soaks and wounds
// are gone afterwards, so a caller that wants to keep them must put them back.
void TBodyClass::ResetBody() {
  fInfoParts.clear();
  for (int p = bpBody; p <= kLastPart; ++p) {
    const TBodyPart part = static_cast<TBodyPart>(p);
    if (!MySet.Has(part)) continue;
    const TPartTemplate& t = kPartTemplates[part];
    TBodyPartInfo info;
    info.Part = part;
    info.ItemIndex = -1;
    info.ArmorPtr = nullptr;
    info.MaxHealth = Share(MaxHealth, t.resetNum, t.resetDen);
    info.Accuracy = t.accuracy;
    info.Vital = t.vital;
    info.WoundedFX = t.wounded;
    info.CriticalFX = t.critical;
    info.InnateSoak.fill(0);
    info.Health = info.MaxHealth;
    fInfoParts.push_back(info);
  }
}

// Uses the refresh shares, not those of ResetBody, so a part's maximum can change here: at a
// maximum of 60 a heart goes from 60 to 15.
void TBodyClass::MaxHeal() {
  for (TBodyPartInfo& part : fInfoParts) {
    if (!MySet.Has(part.Part)) continue;
    part.MaxHealth = RefreshShare(part.Part, MaxHealth);
    part.Health = part.MaxHealth;
  }
}

void TBodyClass::Refresh() {
  for (TBodyPartInfo& part : fInfoParts) {
    if (!MySet.Has(part.Part)) continue;
    part.MaxHealth = RefreshShare(part.Part, MaxHealth);
    // Lowers health that no longer fits but never raises it, so a larger maximum does not heal a
    // wound.
    if (part.Health > part.MaxHealth) part.Health = part.MaxHealth;
  }
}

bool TBodyClass::LoadFromFile(std::string_view bodyname, std::string* error) {
  auto fail = [&](const std::string& message) {
    if (error) *error = message;
    return false;
  };
  // Comes first because the name becomes part of a file path.
  if (!IsSafeFileID(bodyname)) return fail("body name \"" + std::string(bodyname) + "\" cannot name a file");
  // The .inf file is optional: without it the current ID, name and description stay. Only the
  // parts file is required.
  if (const std::optional<TBodyInfo> info = LoadBodyInfoFile(bodyname)) {
    NameID = info->NameID;
    Name = info->Name;
    Description = info->Description;
  }
  const std::string file = BodyFilePath(bodyname, kBodyPartsExtension);
  const std::optional<std::vector<TBodyPartInfo>> parts = LoadBodyPartsFile(bodyname);
  if (!parts) {
    std::error_code ec;
    return fail(std::filesystem::exists(file, ec) ? file + ": the body file cannot be read"
                                                  : file + ": no such body file");
  }
  // Checked before the old parts are cleared, because a part byte that is too high has no place in
  // MySet.
  if (const std::string problem = PartsProblem(*parts); !problem.empty()) return fail(file + ": " + problem);
  MySet = TBodySet{};
  fInfoParts.clear();
  for (TBodyPartInfo part : *parts) {
    // A pointer means nothing in a file, so a loaded body starts without armour.
    part.ArmorPtr = nullptr;
    // The set is rebuilt from the records themselves, which keeps MySet and fInfoParts in
    // agreement; PartIndex relies on that.
    MySet.Include(part.Part);
    fInfoParts.push_back(part);
  }
  // Replaces each part's stored maximum with its share of this body's MaxHealth and trims health
  // that exceeds it.
  Refresh();
  if (error) error->clear();
  return true;
}

bool TBodyClass::SaveToFile(std::string_view bodyname, std::string* error) const {
  auto fail = [&](const std::string& message) {
    if (error) *error = message;
    return false;
  };
  // This and the two content checks run before the first write, so a refused body leaves both of
  // its files as they were.
  if (!IsSafeFileID(bodyname)) return fail("body name \"" + std::string(bodyname) + "\" cannot name a file");
  const std::string infoFile = BodyFilePath(bodyname, kBodyInfoExtension);
  // Each text is one line of the .inf file.
  for (const std::string_view text : {std::string_view(Name), std::string_view(Description)})
    if (text.find_first_of("\r\n") != std::string_view::npos)
      return fail(infoFile + ": the body's name or description holds a line break");
  // Only what LoadFromFile reads back is written.
  if (const std::string problem = PartsProblem(fInfoParts); !problem.empty())
    return fail(BodyFilePath(bodyname, kBodyPartsExtension) + ": " + problem);
  if (!SaveBodyInfoFile(bodyname, TBodyInfo{NameID, Name, Description}))
    return fail(infoFile + ": the body file could not be written");
  if (!SaveBodyPartsFile(bodyname, fInfoParts))
    return fail(BodyFilePath(bodyname, kBodyPartsExtension) + ": the body file could not be written");
  if (error) error->clear();
  return true;
}

int16_t TBodyClass::GetLowestHealth() const {
  // Both the answer for a body without parts and the highest value that can be returned.
  int16_t lowest = 10000;
  for (const TBodyPartInfo& part : fInfoParts) lowest = std::min(lowest, part.Health);
  return lowest;
}

int16_t TBodyClass::GetLowestPercent() const {
  int64_t lowest = 10000;
  // A rounded value can be 0 while the part still lives: 1 of 300 gives 0.
  for (const TBodyPartInfo& part : fInfoParts) lowest = std::min(lowest, RoundedPercent(part));
  return SaturateCast<int16_t>(lowest);
}

TBodyPart TBodyClass::GetDeadLimb() const {
  for (const TBodyPartInfo& part : fInfoParts)
    if (part.Health == 0) return part.Part;
  // The same answer as for a dead torso, so the result alone does not show whether any limb is
  // dead.
  return bpBody;
}

bool TBodyClass::IsHealthy() const {
  return std::all_of(fInfoParts.begin(), fInfoParts.end(),
                     [](const TBodyPartInfo& part) { return part.Health >= part.MaxHealth; });
}

bool TBodyClass::IsDead() const {
  return std::any_of(fInfoParts.begin(), fInfoParts.end(),
                     // Health first: it shares its cache line with the start of the record, Vital does not.
                     [](const TBodyPartInfo& part) { return part.Health <= 0 && part.Vital; });
}

int TBodyClass::PartIndex(TBodyPart select) const {
  // A part the body lacks is redirected to the torso, so a blow to the tail of a tailless body
  // lands on bpBody. The result is -1 when there is no torso record either, and callers must test
  // for it.
  const TBodyPart wanted = MySet.Has(select) ? select : bpBody;
  for (size_t i = 0; i < fInfoParts.size(); ++i)
    if (fInfoParts[i].Part == wanted) return static_cast<int>(i);
  return -1;
}

int TBodyClass::GetResistance(TBodyPart select, TDamageType dtype) const {
  const int index = PartIndex(select);
  if (index < 0) return 0;
  const TBodyPartInfo& part = fInfoParts[index];
  // A damage type without a soak slot (a byte from a damaged file) meets no soak.
  if (dtype >= part.InnateSoak.size()) return 0;
  int resistance = part.InnateSoak[dtype];
  if (part.ArmorPtr) resistance += part.ArmorPtr->Soaks[dtype];
  // Capped at 100 so that strong armour can cancel a blow but not turn it into healing.
  return std::min(resistance, 100);
}

const TArmor* TBodyClass::GetArmor(TBodyPart select) const {
  const int index = PartIndex(select);
  return index < 0 ? nullptr : fInfoParts[index].ArmorPtr;
}

int TBodyClass::Damage(TBodyPart select, TDamageType dtype, int strength) {
  const int index = PartIndex(select);
  if (index < 0) return 0;
  const int64_t resistance = GetResistance(select, dtype);
  // Strength 30 against resistance 20 deals 30 - 6 = 24.
  const int64_t dealt = strength - RoundFraction(int64_t{strength} * resistance, 100);
  TBodyPartInfo& part = fInfoParts[index];
  part.Health = SaturateCast<int16_t>(std::max<int64_t>(part.Health - dealt, 0));
  // Returns the damage after soak, not the health lost: 24 dealt to a part with 10 health leaves 0
  // and still returns 24.
  return static_cast<int>(dealt);
}

void TBodyClass::Heal(TBodyPart select, int strength) {
  const int index = PartIndex(select);
  if (index < 0) return;
  TBodyPartInfo& part = fInfoParts[index];
  // Adds in 64 bits and stops at the part's maximum: 50 of 60 healed by 20 gives 60. The next line
  // keeps a negative strength from going below 0.
  const int64_t health = std::min<int64_t>(int64_t{part.Health} + strength, part.MaxHealth);
  part.Health = SaturateCast<int16_t>(std::max<int64_t>(health, 0));
}

TQuickStringList TBodyClass::GetEffects() const {
  TQuickStringList effects;
  for (const TBodyPartInfo& part : fInfoParts) {
    // Armour effects are gathered before the wound test, so they also count on parts that have no
    // wound effects.
    if (part.ArmorPtr)
      for (const TShortString<128>& id : part.ArmorPtr->EffectList)
        if (id.str() != kNone) AddOnce(effects, id);
    if (part.WoundedFX.str() == kNone) continue;
    // The lower limit has to be tested first, as a part under 25 percent is also under 50. Exactly
    // 50 percent gives no effect.
    if (PercentBelow(part, 25))
      AddOnce(effects, part.CriticalFX);
    else if (PercentBelow(part, 50))
      AddOnce(effects, part.WoundedFX);
  }
  return effects;
}

std::string TBodyClass::ConvertToString() const {
  if (IsDead()) return "life has ended";
  if (IsHealthy()) return "in perfect shape";
  const TBodyPartInfo* worst = nullptr;
  // Starts at 100, so only a part that rounds to less is picked, and on a tie the earlier part
  // stays.
  int64_t worstPercent = 100;
  for (const TBodyPartInfo& part : fInfoParts) {
    const int64_t percent = RoundedPercent(part);
    if (percent < worstPercent) {
      worst = &part;
      worstPercent = percent;
    }
  }
  // Reached when a part is slightly hurt but still rounds to 100 percent, such as 299 of 300: not
  // healthy, yet no part to name.
  if (!worst) return "";
  // These limits apply to the rounded percent and are separate from those in GetEffects: 32 is
  // critical, 33 badly wounded, 66 lightly wounded and 80 bruised.
  const char* condition = worstPercent < 33   ? "in critical condition"
                          : worstPercent < 66 ? "badly wounded"
                          : worstPercent < 80 ? "lightly wounded"
                                              : "bruised";
  return BodyPartToString(worst->Part) + " is " + condition;
}

bool TBodyClass::AddArmor(const TArmor* ArmorID) {
  if (!ArmorID) return false;
  // Armour is worn whole or not at all. A vest for the torso put over a jacket for torso and arms
  // also takes the jacket off the arms.
  std::vector<const TArmor*> displaced;
  bool changed = false;
  for (TBodyPartInfo& part : fInfoParts) {
    if (!ArmorID->Parts.Has(part.Part) || part.ArmorPtr == ArmorID) continue;
    if (part.ArmorPtr) displaced.push_back(part.ArmorPtr);
    part.ArmorPtr = ArmorID;
    changed = true;
  }
  // The new armour already stands on its parts, and RemoveArmor clears only parts still pointing
  // at the old one. A piece listed twice is simply not found the second time.
  for (const TArmor* old : displaced) RemoveArmor(old);
  // False when the body has none of the armour's parts or already wears it on all of them.
  return changed;
}

void TBodyClass::RemoveArmor(const TArmor* ArmorID) {
  if (!ArmorID) return;
  for (TBodyPartInfo& part : fInfoParts)
    if (part.ArmorPtr == ArmorID) part.ArmorPtr = nullptr;
}

TBodyPartInfo TBodyClass::fGetPartInfo(TBodyPart select) const {
  const int index = PartIndex(select);
  // Hands out a copy, so a change takes effect only when it is passed back through fSetPartInfo.
  return index < 0 ? TBodyPartInfo{} : fInfoParts[index];
}

void TBodyClass::fSetPartInfo(TBodyPart select, const TBodyPartInfo& value) {
  const int index = PartIndex(select);
  // Replaces the whole record, Part included. The value should come from fGetPartInfo for the same
  // part, since a different Part would change which lookups find this record.
  if (index >= 0) fInfoParts[index] = value;
}
