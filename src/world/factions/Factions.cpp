// The faction manager: faction records and their runtime records, relations, blank and random factions.
#include "world/factions/Factions.h"

#include <algorithm>

#include "base/Files.h"
#include "base/Random.h"
#include "content/Database.h"
#include "content/RecordFiles.h"
#include "world/factions/FactionFiles.h"
#include "world/GameSetup.h"
#include "world/World.h"

namespace {

// Owns the faction records and answers lookups by ID. FactionList and FactionData run in parallel:
// entry i of one belongs to entry i of the other, so whatever adds or removes a faction must
// change both. Removed records move to the retired lists instead of being freed, because maps and
// citizens hold plain pointers to them. Relations are stored one way, in the source faction's
// slots, and writes to them go through ChangeRelation.
constexpr int kRelationLimit = 200;
constexpr int kSelfRelation = 100;

// Passing kNone finds a free slot, since unused slots carry that ID.
TFactionRelation* SlotFor(TLocalFaction& source, std::string_view id) {
  for (TFactionRelation& slot : source.Relations)
    if (slot.ID == id) return &slot;
  return nullptr;
}

// Changes source's slot toward target by `change` of its old value, or takes the first free slot for it.
template <typename Change>
void ChangeRelation(TFactionManager& manager, TLocalFaction* source, const TLocalFaction* target, Change change) {
  // Missing factions are ignored, so the overloads that take IDs can pass on failed lookups
  // unchecked.
  if (!source || !target || source == target) return;
  // Frees the slots whose value is 0 before the search. If the target's own slot goes this way,
  // the change starts again from 0, which is the value it had.
  manager.ClearRelations(source);
  if (TFactionRelation* slot = SlotFor(*source, target->ID)) {
    // The change is computed in 64 bits and then limited to -200..200: 180 plus 50 is stored as
    // 200, and a large value cannot overflow first.
    slot->Value = static_cast<int32_t>(std::clamp<int64_t>(change(slot->Value), -kRelationLimit, kRelationLimit));
    return;
  }
  // When every slot is taken by another faction, the change is dropped without notice.
  if (TFactionRelation* slot = SlotFor(*source, kNone)) {
    slot->ID = target->ID.str();
    slot->Value = static_cast<int32_t>(std::clamp<int64_t>(change(0), -kRelationLimit, kRelationLimit));
  }
}

}  // namespace

TFactionManager::~TFactionManager() {
  fActive = false;
  FactionData.clear();
  FactionList.clear();
}

// The result is not owned by the caller. Records sit on the heap, so the pointer survives growth
// of the list, and DelFaction keeps the object alive.
TLocalFaction* TFactionManager::GetFaction(std::string_view FactionID) const {
  for (const auto& faction : FactionList)
    if (faction->ID == FactionID) return faction.get();
  return nullptr;
}

TLocalData* TFactionManager::GetData(std::string_view factionID) const {
  for (size_t i = 0; i < FactionList.size(); ++i)
    if (FactionList[i]->ID == factionID) return FactionData[i].get();
  return nullptr;
}

// A faction's relation to itself is 100 and one without a slot is 0, so a stored 0 and no entry
// mean the same. Swapping the arguments can give another value.
int TFactionManager::GetRelation(const TLocalFaction* source, const TLocalFaction* target) const {
  if (!source || !target) return 0;
  if (source == target) return kSelfRelation;
  for (const TFactionRelation& slot : source->Relations)
    if (slot.ID == target->ID) return slot.Value;
  return 0;
}

int TFactionManager::GetRelation(std::string_view source, std::string_view target) const {
  const TLocalFaction* s = GetFaction(source);
  const TLocalFaction* t = GetFaction(target);
  return s && t ? GetRelation(s, t) : 0;
}

void TFactionManager::AddRelation(TLocalFaction* source, const TLocalFaction* target, int value) {
  ChangeRelation(*this, source, target, [value](int old) { return static_cast<int64_t>(old) + value; });
}

void TFactionManager::SetRelation(TLocalFaction* source, const TLocalFaction* target, int value) {
  ChangeRelation(*this, source, target, [value](int) { return static_cast<int64_t>(value); });
}

void TFactionManager::AddRelation(std::string_view source, std::string_view target, int value) {
  if (source == target) return;
  AddRelation(GetFaction(source), GetFaction(target), value);
}

void TFactionManager::SetRelation(std::string_view source, std::string_view target, int value) {
  if (source == target) return;
  SetRelation(GetFaction(source), GetFaction(target), value);
}

// A slot set to 0 stays occupied until this runs; ChangeRelation calls it before each change.
void TFactionManager::ClearRelations(TLocalFaction* fac) {
  if (!fac) return;
  for (TFactionRelation& slot : fac->Relations)
    if (slot.Value == 0) slot.ID = kNone;
}

void TFactionManager::ClearRelations(std::string_view fac) { ClearRelations(GetFaction(fac)); }

TLocalFaction TFactionManager::NewBlankFaction() {
  TLocalFaction f;
  f.Name = "New Faction";
  f.ID = "new-id";
  f.SpriteID = -1;
  f.Legal = true;
  f.EffectName = kNone;
  f.EffectID = -1;
  // Marks every slot as free; ChangeRelation can add a relation only where it finds this ID.
  for (TFactionRelation& slot : f.Relations) slot.ID = kNone;
  f.Jobs.fill(false);
  f.AttackJob = jtThug;
  f.IgnoreWarfare = false;
  return f;
}

// Adds only the runtime half of a faction. The caller must push the record onto FactionList right
// after, or the two lists no longer match by index.
void TFactionManager::AppendData(const TLocalFaction& faction) {
  auto data = std::make_unique<TLocalData>();
  data->Timer = 500 - faction.Aggression;
  FactionData.push_back(std::move(data));
}

bool TFactionManager::AddFaction(std::unique_ptr<TLocalFaction> Faction) {
  // The duplicate test comes before AppendData, so a refused faction leaves no runtime record
  // behind.
  if (!Faction || GetFaction(Faction->ID)) return false;
  AppendData(*Faction);
  FactionList.push_back(std::move(Faction));
  return true;
}

TLocalFaction* TFactionManager::AddBlankFaction() {
  // The counter advances even if the ID turns out to be taken, so a repeated call tries the next
  // number.
  ++fCounter;
  auto faction = std::make_unique<TLocalFaction>(NewBlankFaction());
  faction->ID = "generic-" + std::to_string(fCounter);
  // Taken before the move, which leaves the local pointer empty.
  TLocalFaction* added = faction.get();
  return AddFaction(std::move(faction)) ? added : nullptr;
}

TLocalFaction* TFactionManager::AddRandomFaction(bool legal) {
  std::vector<std::string> sprites;
  // The sprite list is read before a faction is added, so a failed read leaves the lists and the
  // counter as they were.
  if (!legal) {
    const auto path = ProgramFolder() / "gfx" / CurrentSkin / "items" / "gangID.kep";
    auto lines = ReadLines(path);
    if (!lines) {
      LastError = path.string() + ": the gang sprite list cannot be read";
      return nullptr;
    }
    sprites = std::move(*lines);
  }

  // A taken "generic-N" only skips its number; the counter always reaches a free one.
  TLocalFaction* rec = nullptr;
  while (!rec) rec = AddBlankFaction();
  rec->Legal = legal;

  const TDatabase* db = MyWorld ? MyWorld->DB.get() : nullptr;
  const TWordList empty;
  const TWordList& prefixes = db ? db->GangPrefix : empty;
  const TWordList& names = db ? db->GangName : empty;
  // Each draw has its own statement, which fixes the order in which random numbers are used; keep
  // that order if the same seed is to give the same faction.
  const int32_t p = Random(static_cast<int32_t>(prefixes.size()));
  const int32_t n = Random(static_cast<int32_t>(names.size()));
  const std::string prefix = prefixes.empty() ? std::string() : prefixes[static_cast<size_t>(p)];
  const std::string name = names.empty() ? std::string() : names[static_cast<size_t>(n)];
  rec->Name = prefix + " " + name;
  const int32_t color = Random(16777216);
  rec->Color = static_cast<uint32_t>(color);

  if (legal) {
    rec->Sprite = "faction.civ";
    for (TJobType job : {jtOfficeWorker, jtArmsDealer, jtGrocer, jtDoctor, jtTrader, jtFactoryWorker, jtCourier,
                         jtStreetSweeper})
      rec->Jobs[static_cast<size_t>(job)] = true;
  } else if (static_cast<size_t>(n) < sprites.size()) {
    rec->Sprite = sprites[static_cast<size_t>(n)];
  } else {
    // No sprite line for the drawn name: the first picture rather than none.
    rec->SpriteID = 0;
  }
  if (!legal) {
    rec->Jobs[jtThug] = true;
    rec->Jobs[jtPickpocket] = true;
    rec->IgnoreWarfare = false;
  }

  // The draws give ThugPercent 30 to 79, Kamikazes 30 to 89, Aggression 35 to 94 and PowerRating
  // 20 to 49, all within uint8_t. Funds run from 50000 to 1049999.
  const int32_t thugs = Random(50);
  rec->ThugPercent = static_cast<uint8_t>(30 + thugs);
  const int32_t kamikazes = Random(60);
  rec->Kamikazes = static_cast<uint8_t>(30 + kamikazes);
  const int32_t aggression = Random(60);
  rec->Aggression = static_cast<uint8_t>(35 + aggression);
  const int32_t power = Random(30);
  rec->PowerRating = static_cast<uint8_t>(20 + power);
  const int32_t funds = Random(1000000);
  rec->Funds = 50000 + funds;
  rec->EffectName = kNone;
  rec->ZoneID = "GangHQ";
  return rec;
}

bool TFactionManager::DelFaction(std::string_view FactionID) {
  for (size_t i = 0; i < FactionList.size(); ++i) {
    if (FactionList[i]->ID != FactionID) continue;
    // Both halves are retired before the emptied entries are erased at the same index, which keeps
    // the remaining pairs aligned.
    fRetired.push_back(std::move(FactionList[i]));
    fRetiredData.push_back(std::move(FactionData[i]));
    FactionList.erase(FactionList.begin() + static_cast<std::ptrdiff_t>(i));
    FactionData.erase(FactionData.begin() + static_cast<std::ptrdiff_t>(i));
    return true;
  }
  return false;
}

void TFactionManager::RemoveAllFactions() {
  for (auto& faction : FactionList) fRetired.push_back(std::move(faction));
  for (auto& data : FactionData) fRetiredData.push_back(std::move(data));
  FactionList.clear();
  FactionData.clear();
}

bool TFactionManager::SaveFactionToDisk(const TLocalFaction* Faction) const {
  return Faction && SaveFactionFile(*Faction);
}

// On failure the lists stay unchanged and `error` holds the reader's message.
TLocalFaction* TFactionManager::LoadFactionFromDisk(const std::filesystem::path& path, std::string& error) {
  auto faction = LoadFactionFile(path, error);
  if (!faction) return nullptr;
  AppendData(*faction);
  FactionList.push_back(std::move(faction));
  return FactionList.back().get();
}

bool TFactionManager::LoadAllFactions(std::string& error) {
  // The old factions are retired before any file is read, so a failed load does not bring them
  // back.
  RemoveAllFactions();
  Outdated.clear();
  for (const std::string& name : ListFactionFiles()) {
    const auto path = ProgramFolder() / kFactionFolder / name;
    const auto bytes = ReadFileBytes(path);
    // An unreadable file ends the load with the factions read so far still listed, while one that
    // reads but does not decode is only skipped. This separate read tells the two apart.
    if (!bytes) {
      error = path.string() + ": the faction file cannot be read";
      return false;
    }
    std::string fileError;
    if (LoadFactionFromDisk(path, fileError)) continue;
    // Shorter or longer than one record: an older layout, skipped like the other record files.
    const std::string message = std::string(kFileOutdated) + name;
    // The console line needs a world with debug output; Outdated keeps the message either way.
    if (MyWorld && MyWorld->DebugOut) MyWorld->DebugOut->StartColouredLine(message, clDebugGrey);
    Outdated.push_back(message);
  }
  return true;
}
