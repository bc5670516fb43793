// The saved character: writing and reading saves/player.sav, one value a line.
#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "base/Files.h"
#include "base/LineReader.h"
#include "base/Text.h"
#include "content/Database.h"
#include "world/Map.h"
#include "world/World.h"
#include "world/citizens/Citizen.h"
#include "world/factions/Factions.h"

// Turns a citizen into numbered text lines and back. Saving builds the whole list in memory and
// hands it to the file writer only if no text in it holds a line break. Loading goes the other way
// through a staging record: values are read by line number, range-checked and resolved against the
// loaded database and city, and the citizen is changed only after the reader reports no failure.
// Writer and reader share no table of fields, so a line added, dropped or moved in one must be
// matched in the other and in the line constants.
std::filesystem::path PlayerSaveFile() { return ProgramFolder() / "saves" / "player.sav"; }

namespace {

// Category, definition index, ammo, quantity, durability, magazine and owned flag, in the order
// SaveLines writes them.
constexpr int kSlotLines = 7;
constexpr int kInventorySlots = 50;
// The lines the game has always written end here; the links below follow them, where that reader never looks.
constexpr int kCharacterLines = 405;
// The setup of the city the character was saved in (seed, city width, city height), so a character never
// lands in another game's city when a save was torn between its two files.
constexpr int kLinkFirstLine = kCharacterLines + 1;
// Then the ID of each slot's definition ("none" for a slot without one), so a slot whose index now names
// another record is refused instead of silently becoming that record.
constexpr int kSlotIDFirstLine = kLinkFirstLine + 3;
// The order is part of the file format: the four health lines carry no part name, so PartHealth[i]
// belongs to kHealthParts[i].
constexpr std::array<TBodyPart, 4> kHealthParts = {bpBody, bpHead, bpArm, bpLeg};
// Not the order of the health lines: here the head comes last. Swapping the two arrays would write
// armour under the wrong part.
constexpr std::array<TBodyPart, 4> kArmorParts = {bpBody, bpArm, bpLeg, bpHead};

// Both limits are widened to int64_t so that one signed range check serves each field type; the
// top of uint32_t, 4294967295, still fits.
template <typename T>
constexpr int64_t Low() { return std::numeric_limits<T>::min(); }
template <typename T>
constexpr int64_t High() { return std::numeric_limits<T>::max(); }

// A value is found by its line number alone, so one break inside a text would push the values
// after it onto wrong lines.
bool HoldsLineBreak(std::string_view text) { return text.find_first_of("\r\n") != std::string_view::npos; }

// The definition a slot holds, for its link line.
std::string SlotDefinitionID(const TInventorySlot& slot) {
  if (const TWeapon* weapon = slot.Weapon()) return weapon->NameID;
  if (const TArmor* armor = slot.Armor()) return armor->NameID;
  if (const TMiscItemDef* item = slot.Item()) return item->ID;
  return std::string(kNone);
}

// The ID of the database entry a slot's definition points at.
std::string EntryID(TItemType category, const void* data) {
  // The pointer carries no type of its own, so the category must be the one it was looked up with;
  // a mismatch would cast to the wrong record type.
  switch (category) {
    case itWeapon: return static_cast<const TWeapon*>(data)->NameID;
    case itArmor: return static_cast<const TArmor*>(data)->NameID;
    case itMiscItem: return static_cast<const TMiscItemDef*>(data)->ID;
    default: return std::string(kNone);
  }
}

// One inventory slot as the file holds it: the definition by its index in the database's list.
struct TSavedSlot {
  TItemType Category = itNone;
  int32_t Index = -1;
  TAmmoType Ammo = amNone;
  int16_t Quantity = 0;
  int16_t Durability = 0;
  uint16_t Magazine = 0;
  bool Owned = false;
};

// Everything the file holds, read and checked before any of it reaches the citizen.
struct TSavedCharacter {
  std::string Name;
  int32_t Stamina = 0;
  bool Sex = false, Addict = false, Looted = false;
  TScore Score;
  TStats Statistics{};
  TSkills Skills{};
  TNeeds Needs{};
  int16_t AlertLevel = 0;
  TAIState CurrentState = asIdling, SavedState = asIdling, LastState = asIdling;
  int16_t Equipped = -1;
  std::string FactionID;
  // The Data pointers are already resolved here, so ReadLinks can compare IDs and the final copy
  // needs no further lookup.
  std::vector<TInventorySlot> Slots;
  int16_t SpriteID = 0;
  TPos Position;
  pMap Map = nullptr;
  uint8_t ViewDistance = 0;
  int32_t Money = 0;
  TJobType Job = jtUnemployed;
  std::array<int16_t, 4> PartHealth{};
  // In kArmorParts order, with kNone for a bare part. Armour covering several parts appears once
  // for each of them.
  std::array<std::string, 4> ArmorIDs;
};

// The definition a slot's index names in the loaded content; nil with the reason when it names none.
const void* SlotDefinition(const TDatabase& DB, TItemType category, int32_t index, std::string* why) {
  // Returns a raw pointer into the database's list. The slot only borrows the record, so the
  // database has to outlive the inventory.
  const auto pick = [&](const auto& list, const char* what) -> const void* {
    if (index >= 0 && static_cast<size_t>(index) < list.size()) return list[static_cast<size_t>(index)].get();
    *why = std::to_string(index) + " is no entry of the " + what + " list (" + std::to_string(list.size()) +
           " entries)";
    return nullptr;
  };
  switch (category) {
    case itWeapon: return pick(DB.Weapons, "weapon");
    case itArmor: return pick(DB.Armors, "armour");
    case itMiscItem: return pick(DB.MiscItems, "misc item");
    // Leaves the reason unset, so callers should ask only for the three categories above, as
    // LoadFromFile does.
    default: return nullptr;
  }
}

// Refuses a character saved in another city (the other half of a torn save) and a slot whose index now
// names another record than the one saved.
void ReadLinks(TLineReader& in, const TGameSetup& setup, const std::vector<TInventorySlot>& slots) {
  const int64_t seed = in.Number(kLinkFirstLine, "InitSeed", 0, High<uint32_t>());
  const int64_t width = in.Number(kLinkFirstLine + 1, "CityWidth", 0, High<uint16_t>());
  const int64_t height = in.Number(kLinkFirstLine + 2, "CityHeight", 0, High<uint16_t>());
  // Stops before the comparison, so an unreadable number is reported as such and not as a
  // character from a different city.
  if (in.Failed()) return;
  // All three values must match, because one seed with a different width or height still describes
  // another city.
  if (seed != setup.InitSeed || width != setup.CityWidth || height != setup.CityHeight) {
    const auto city = [](int64_t s, int64_t w, int64_t h) {
      return "seed " + std::to_string(s) + " (" + std::to_string(w) + " x " + std::to_string(h) + " sectors)";
    };
    in.Fail(kLinkFirstLine, "InitSeed",
            "the character was saved in the city of " + city(seed, width, height) + ", the world file holds " +
                city(setup.InitSeed, setup.CityWidth, setup.CityHeight) +
                ": the two files are of different saves");
    return;
  }
  for (size_t i = 0; i < slots.size() && !in.Failed(); ++i) {
    const int number = kSlotIDFirstLine + static_cast<int>(i);
    const std::string id = in.Text(number, "Slot ID");
    // Must give the same text as SlotDefinitionID did when saving, including kNone for a slot
    // without a definition. If the two drifted apart, unchanged saves would be refused.
    const std::string held = slots[i].Data ? EntryID(slots[i].Category, slots[i].Data) : std::string(kNone);
    // Example: a slot saved with index 12 finds a different record there once an entry has been
    // inserted earlier in the list. The index is still in range, and only this ID comparison
    // notices.
    if (!in.Failed() && id != held) {
      in.Fail(number, "Slot ID", "slot " + std::to_string(i) + " was saved holding " + QuotePrefix(id) +
                                     ", its index now names " + QuotePrefix(held) +
                                     ": the content changed since the save");
    }
  }
}

int32_t SlotIndex(const TDatabase* DB, const TInventorySlot& slot) {
  // Without a database no index can be looked up, and -1 is also what a slot without a definition
  // gets.
  if (!DB) return -1;
  if (const TWeapon* weapon = slot.Weapon()) return WeaponIndexOf(*DB, weapon->NameID);
  if (const TArmor* armor = slot.Armor()) return ArmorIndexOf(*DB, armor->NameID);
  if (const TMiscItemDef* item = slot.Item()) return MiscItemIndexOf(*DB, item->ID);
  return -1;
}

}  // namespace

// Builds the lines in file order without touching the disk. An empty result means the character
// was refused, with the reason in error if the caller passed one.
std::optional<std::vector<std::string>> TCitizen::SaveLines(const std::filesystem::path& filename,
                                                            std::string* error) const {
  const auto fail = [&](const std::string& what) {
    if (error) *error = filename.string() + ": " + what;
    return std::nullopt;
  };
  // The name and faction ID are tested first to get messages of their own; the sweep over the
  // finished lines at the end can only blame an item ID.
  if (HoldsLineBreak(Name)) return fail("the name holds a line break");
  if (HoldsLineBreak(FactionID)) return fail("the faction ID holds a line break");
  const TDatabase* DB = World ? World->DB.get() : nullptr;

  std::vector<std::string> lines;
  const auto add = [&lines](int64_t value) { lines.push_back(std::to_string(value)); };
  lines.push_back("[KEP-Citizen]");
  lines.push_back(Name);
  add(fHealth);
  add(fStamina);
  lines.push_back(FlagText(fSex));
  lines.push_back(FlagText(fAddict));
  lines.push_back(FlagText(fLooted));
  add(Score.Score);
  add(Score.KillCops);
  add(Score.KillCivi);
  add(Score.MaxAlert);
  add(Score.KillZomb);
  add(Score.KillGang);
  add(Score.StolenFund);
  for (int16_t value : Statistics) add(value);
  for (int16_t value : Skills) add(value);
  for (int16_t value : Needs) add(value);
  add(AlertLevel);
  add(CurrentState);
  add(SavedState);
  add(LastState);
  add(Equipped);
  lines.push_back(FactionID);
  if (Inventory) {
    for (const TInventorySlot& slot : Inventory->List) {
      add(slot.Category);
      // Indexes depend on the order of the loaded content, so the definition's ID is written again
      // among the link lines as a cross-check.
      add(SlotIndex(DB, slot));
      add(slot.Ammo);
      add(slot.Quantity);
      add(slot.Durability);
      add(slot.Magazine);
      lines.push_back(FlagText(slot.Owned));
    }
  }
  add(SpriteID);
  add(Position.X);
  add(Position.Y);
  // A citizen on no map is written as standing in sector 0,0.
  add(CurrentMap ? CurrentMap->PosX : 0);
  add(CurrentMap ? CurrentMap->PosY : 0);
  add(fViewDistance);
  add(Money);
  add(Job);
  // A body lacking one of these parts answers with its bpBody record, so that line repeats the
  // torso's health. Loading resolves the part the same way and puts the number back on the same
  // record.
  for (TBodyPart part : kHealthParts) add(MyBody ? MyBody->fGetPartInfo(part).Health : 0);
  for (TBodyPart part : kArmorParts) {
    const TArmor* armor = MyBody ? MyBody->fGetPartInfo(part).ArmorPtr : nullptr;
    lines.push_back(armor ? armor->NameID.str() : std::string(kNone));
  }
  // Without a world the default setup is written, and loading then accepts the file only in a city
  // with those same values.
  const TGameSetup setup = World ? World->Settings : TGameSetup{};
  add(setup.InitSeed);
  add(setup.CityWidth);
  add(setup.CityHeight);
  if (Inventory) {
    // A second pass over the same list in the same order, so the n-th ID belongs to the n-th block
    // of seven lines.
    for (const TInventorySlot& slot : Inventory->List) lines.push_back(SlotDefinitionID(slot));
  }
  // IDs come from file names, which may hold anything.
  for (const std::string& line : lines)
    if (HoldsLineBreak(line)) return fail("an item ID holds a line break");
  return lines;
}

bool TCitizen::SaveToFile(const std::filesystem::path& filename, std::string* error) const {
  const auto lines = SaveLines(filename, error);
  // SaveLines has already filled in the reason, and the file on disk has not been touched at this
  // point.
  if (!lines) return false;
  if (!ReplaceFileLines(filename, *lines)) {
    if (error) *error = "The character could not be saved to " + filename.string() + ".";
    return false;
  }
  return true;
}

bool TCitizen::LoadFromFile(const std::filesystem::path& filename, std::string* error) {
  std::error_code ec;
  if (!std::filesystem::exists(filename, ec)) {
    // A file that simply does not exist returns false with error left as it was, so the caller can
    // tell "no save yet" from a failed lookup.
    if (ec && error) *error = filename.string() + ": " + ec.message();
    return false;
  }
  const auto text = ReadLines(filename);
  if (!text) {
    if (error) *error = filename.string() + ": the file cannot be read";
    return false;
  }
  // The later steps use these four without further tests: the database for slots and armour, the
  // city for the map, the inventory and body as targets.
  if (!World || !World->DB || !Inventory || !MyBody) {
    if (error) *error = filename.string() + ": the character has no world, inventory or body to load onto";
    return false;
  }
  TLineReader in(*text, filename.string());
  TSavedCharacter saved;
  int line = 2;
  saved.Name = in.Text(line++, "Name");
  in.Number(line++, "fHealth", Low<int16_t>(), High<int16_t>(), true);  // replaced by the body's health
  saved.Stamina = static_cast<int32_t>(in.Number(line++, "fStamina", Low<int32_t>(), High<int32_t>(), true));
  saved.Sex = in.Flag(line++, "fSex");
  saved.Addict = in.Flag(line++, "fAddict");
  saved.Looted = in.Flag(line++, "fLooted");
  saved.Score.Score = static_cast<uint32_t>(in.Number(line++, "Score", 0, High<uint32_t>()));
  saved.Score.KillCops = static_cast<uint16_t>(in.Number(line++, "KillCops", 0, High<uint16_t>()));
  saved.Score.KillCivi = static_cast<uint16_t>(in.Number(line++, "KillCivi", 0, High<uint16_t>()));
  saved.Score.MaxAlert = static_cast<uint16_t>(in.Number(line++, "MaxAlert", 0, High<uint16_t>()));
  saved.Score.KillZomb = static_cast<uint16_t>(in.Number(line++, "KillZomb", 0, High<uint16_t>()));
  saved.Score.KillGang = static_cast<uint16_t>(in.Number(line++, "KillGang", 0, High<uint16_t>()));
  saved.Score.StolenFund = static_cast<uint32_t>(in.Number(line++, "StolenFund", 0, High<uint32_t>()));
  for (int16_t& value : saved.Statistics) value = static_cast<int16_t>(in.Number(line++, "Statistics", Low<int16_t>(), High<int16_t>()));
  for (int16_t& value : saved.Skills) value = static_cast<int16_t>(in.Number(line++, "Skills", Low<int16_t>(), High<int16_t>()));
  for (int16_t& value : saved.Needs) value = static_cast<int16_t>(in.Number(line++, "Needs", Low<int16_t>(), High<int16_t>()));
  saved.AlertLevel = static_cast<int16_t>(in.Number(line++, "AlertLevel", Low<int16_t>(), High<int16_t>()));
  saved.CurrentState = static_cast<TAIState>(in.Number(line++, "CurrentState", Low<int8_t>(), High<int8_t>()));
  saved.SavedState = static_cast<TAIState>(in.Number(line++, "SavedState", Low<int8_t>(), High<int8_t>()));
  saved.LastState = static_cast<TAIState>(in.Number(line++, "LastState", Low<int8_t>(), High<int8_t>()));
  // The slot in hand must be one of the slots read below.
  saved.Equipped = static_cast<int16_t>(in.Number(line++, "Equipped", -1, kInventorySlots - 1));
  saved.FactionID = in.Text(line++, "FactionID");

  // The slot lines are only as long as the inventory the file was written from: 50 slots.
  if (Inventory->List.size() != static_cast<size_t>(kInventorySlots)) {
    in.Fail(line, "Inventory", "the character has " + std::to_string(Inventory->List.size()) +
                                   " inventory slots, the file " + std::to_string(kInventorySlots));
  }
  for (int i = 0; i < kInventorySlots && !in.Failed(); ++i) {
    TInventorySlot slot;
    const int first = line;
    slot.Category = static_cast<TItemType>(in.Number(line++, "Category", itNone, itAlloy));
    const auto index = static_cast<int32_t>(in.Number(line++, "Definition", -1, High<int32_t>()));
    slot.Ammo = static_cast<TAmmoType>(in.Number(line++, "Ammo", 0, High<uint8_t>()));
    slot.Quantity = static_cast<int16_t>(in.Number(line++, "Quantity", Low<int16_t>(), High<int16_t>()));
    slot.Durability = static_cast<int16_t>(in.Number(line++, "Durability", Low<int16_t>(), High<int16_t>()));
    slot.Magazine = static_cast<uint16_t>(in.Number(line++, "Magazine", 0, High<uint16_t>()));
    slot.Owned = in.Flag(line++, "Owned");
    if (in.Failed()) break;
    // Other categories have no list in the database. Their index line is read to keep the count
    // right, but its value is not used.
    if (slot.Category == itWeapon || slot.Category == itArmor || slot.Category == itMiscItem) {
      std::string why;
      slot.Data = SlotDefinition(*World->DB, slot.Category, index, &why);
      if (!slot.Data) in.Fail(first + 1, "Definition", why);
    }
    saved.Slots.push_back(slot);
  }
  line = 40 + kSlotLines * kInventorySlots;
  saved.SpriteID = static_cast<int16_t>(in.Number(line++, "SpriteID", Low<int16_t>(), High<int16_t>()));
  saved.Position.X = static_cast<int16_t>(in.Number(line++, "Position.X", Low<int16_t>(), High<int16_t>()));
  saved.Position.Y = static_cast<int16_t>(in.Number(line++, "Position.Y", Low<int16_t>(), High<int16_t>()));
  const auto mapX = static_cast<int>(in.Number(line++, "PosX", 0, High<uint16_t>()));
  const auto mapY = static_cast<int>(in.Number(line++, "PosY", 0, High<uint16_t>()));
  if (!in.Failed()) {
    // A map pointer cannot be stored, so the sector is looked up from its coordinates. The tile is
    // checked against that map, which therefore has to be found first.
    saved.Map = World->SectorMap(mapX, mapY);
    if (!saved.Map) {
      in.Fail(line - 1, "PosY", "the city has no sector " + std::to_string(mapX) + "," + std::to_string(mapY));
    } else if (!saved.Map->OnMap(saved.Position.X, saved.Position.Y)) {
      in.Fail(line - 3, "Position.X", "the tile " + std::to_string(saved.Position.X) + "," +
                                          std::to_string(saved.Position.Y) + " is off the sector map");
    }
  }
  saved.ViewDistance = static_cast<uint8_t>(in.Number(line++, "fViewDistance", 0, High<uint8_t>()));
  saved.Money = static_cast<int32_t>(in.Number(line++, "Money", Low<int32_t>(), High<int32_t>()));
  saved.Job = static_cast<TJobType>(in.Number(line++, "Job", Low<int8_t>(), High<int8_t>()));
  for (int16_t& health : saved.PartHealth) health = static_cast<int16_t>(in.Number(line++, "Health", Low<int16_t>(), High<int16_t>()));
  for (std::string& id : saved.ArmorIDs) id = in.Text(line++, "Armor");
  // A file written before the links ends here and loads by its indexes alone.
  if (!in.Failed() && text->size() > static_cast<size_t>(kCharacterLines)) ReadLinks(in, World->Settings, saved.Slots);
  if (in.Failed()) {
    if (error) *error = in.Error();
    return false;
  }

  // From here on nothing returns false. A new check belongs above this point, or a refused file
  // would leave the citizen half changed.
  Name = saved.Name;
  fStamina = saved.Stamina;
  fSex = saved.Sex;
  fAddict = saved.Addict;
  fLooted = saved.Looted;
  Score = saved.Score;
  Statistics = saved.Statistics;
  Skills = saved.Skills;
  Needs = saved.Needs;
  AlertLevel = saved.AlertLevel;
  CurrentState = saved.CurrentState;
  SavedState = saved.SavedState;
  LastState = saved.LastState;
  Equipped = saved.Equipped;
  FactionID = saved.FactionID;
  // Only the ID is in the file; the pointer is looked up again so that it belongs to the current
  // world.
  FactionPtr = World->Factions ? World->Factions->GetFaction(FactionID) : nullptr;
  for (size_t i = 0; i < saved.Slots.size(); ++i) Inventory->List[i] = saved.Slots[i];
  SpriteID = saved.SpriteID;
  Position = saved.Position;
  CurrentMap = saved.Map;
  fViewDistance = saved.ViewDistance;
  Money = saved.Money;
  Job = saved.Job;
  // Has to come before ResetBody, which sizes each part from it. The reset also takes off armour
  // worn before the load, so only the saved pieces end up on the body.
  MyBody->MaxHealth = CalcMaxHealth();
  MyBody->ResetBody();
  for (size_t i = 0; i < kHealthParts.size(); ++i) {
    // Works on a copy of the record and changes just the health, so the maximum, accuracy and
    // effects set by ResetBody survive.
    TBodyPartInfo info = MyBody->fGetPartInfo(kHealthParts[i]);
    info.Health = saved.PartHealth[i];
    MyBody->fSetPartInfo(kHealthParts[i], info);
  }
  // The health line in the file was read only to be checked; the value in use comes from the
  // restored parts, so the two cannot disagree.
  fHealth = MyBody->GetLowestHealth();
  // Armour over body and arms is listed twice, and the second AddArmor finds it already worn and
  // changes nothing.
  for (const std::string& id : saved.ArmorIDs) {
    if (id != kNone) static_cast<void>(MyBody->AddArmor(FindArmor(*World->DB, id)));
  }
  // Strength 5 and endurance 4 give (5 + 15 + 4) * 10 = 240. Extreme statistics reach 655490, more
  // than uint16_t holds, and negative ones could go below 0, hence the clamp before the cast.
  fMaxCarry = static_cast<uint16_t>(
      std::clamp<int64_t>((int64_t{Statistics[stStrength]} + 15 + Statistics[stEndurance]) * 10, 0, High<uint16_t>()));
  return true;
}
