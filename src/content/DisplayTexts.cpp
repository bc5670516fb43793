// Display texts of the shared enumerations, one table of names per type.
#include "content/DisplayTexts.h"

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace {

// How the stored byte of an unnamed value is printed: signed shows 255 as -1.
enum class TNumberForm { Signed, Unsigned };

// Each public function builds one of these as a temporary for TextOf. It only views the names and
// the word, so both must outlive the call, as the constexpr arrays and literals do.
struct TTextTable {
  int first;  // the value of names[0]: -1 for the signed kinds that start at "any"
  // names[i] belongs to the value first + i, so the order must follow the enumeration without
  // gaps; a name inserted in the middle shifts the texts after it.
  std::span<const std::string_view> names;
  std::string_view word;
  TNumberForm form;
};

// Turns the byte into a table slot and falls back to the word plus a number when the slot lies
// outside, so any byte yields a text and none reads past the array.
std::string TextOf(const TTextTable& table, uint8_t stored) {
  // A table starting at -1 needs the byte read as signed: 255 becomes -1, and -1 - (-1) gives slot
  // 0, which is "All" for kMiscItemType. In a table starting at 0, 255 stays 255 and finds no
  // name.
  const int value = table.first < 0 ? static_cast<int>(static_cast<int8_t>(stored)) : static_cast<int>(stored);
  const int index = value - table.first;
  // The sign is tested before the cast, as 254 in a table starting at -1 gives index -1, which
  // would become a huge unsigned number.
  if (index >= 0 && static_cast<std::size_t>(index) < table.names.size()) {
    return std::string(table.names[static_cast<std::size_t>(index)]);
  }
  // Chosen apart from the lookup above, because a table can start at 0 and still print signed: an
  // unnamed 255 shows as "Usage-1" but as "Node255".
  const int shown =
      table.form == TNumberForm::Signed ? static_cast<int>(static_cast<int8_t>(stored)) : static_cast<int>(stored);
  return std::string(table.word) + std::to_string(shown);
}

// The sizes are written out, so one name too many does not compile, but one too few leaves an
// empty text in the last slot, and TextOf returns that instead of the fallback.
constexpr std::array<std::string_view, 5> kMatStrength = {"Fragile", "Weak", "Normal", "Solid", "Reinforced"};
constexpr std::array<std::string_view, 3> kCityRing = {"City Center", "Inner City", "Suburbs"};
// Slot 0 is the value -1, so "Food" is 0 and "Misc" is 5; a 6 shows as "MiscItemType6".
constexpr std::array<std::string_view, 7> kMiscItemType = {"All", "Food", "Medicine", "Drug", "Tech", "Luxury", "Misc"};
constexpr std::array<std::string_view, 4> kArmorCategory = {"Police Armor", "Combat Armor", "Clothes", "Player Only"};
constexpr std::array<std::string_view, 15> kBodyPart = {"Body",  "Head",  "Arm",        "Leg",        "Tail",
                                                        "Neck",  "Wings", "Lower Body", "Upper Body", "Heart",
                                                        "Groin", "Hands", "Claws",      "Beak",       "Back"};
constexpr std::array<std::string_view, 7> kDamageType = {"Piercing", "Slashing",   "Impact",  "Explosive",
                                                         "Fire",     "Electrical", "Chemical"};
constexpr std::array<std::string_view, 9> kUsage = {"Reduce Hunger", "Stay Awake",      "Healing",
                                                    "Drugs",         "Have Fun",        "Combat Boost",
                                                    "Steal stuff",   "Recover Stamina", "Player Only"};
constexpr std::array<std::string_view, 9> kAmmoType = {"None",   "Gun Ammo", "Shotgun Shell", "SMG Ammo", "Rifle Ammo",
                                                       "Rocket", "Fuel",     "Battery",       "Thrown"};
constexpr std::array<std::string_view, 14> kNodeType = {
    "none",          "floor",         "wall",          "pavement",      "road",          "grass",         "water",
    "road line (V)", "road line (H)", "road stop (N)", "road stop (E)", "road stop (S)", "road stop (W)", "Special"};
constexpr std::array<std::string_view, 11> kActivatorType = {"Dummy",      "Door",        "Container",     "Stairs",
                                                             "Furnitures", "Item",        "Shop",          "Work Item",
                                                             "Bed",        "Food Source", "Spawning Point"};
// Starts at 0, so "Default" is 0 and "Disco" is 18.
constexpr std::array<std::string_view, 19> kZoneType = {
    "Default",        "Housing",       "Park",    "Weapon Shop", "Misc Shop", "Food Shop", "Hospital",
    "Police Station", "Factory",       "Depot",   "Restaurant",  "Office",    "Pawn Shop", "Faction HQ",
    "Barracks",       "Military Base", "Dungeon", "Bank",        "Disco"};
constexpr std::array<std::string_view, 7> kItemType = {"none",  "Weapon",    "Armor", "Ammo",
                                                       "Money", "Misc Item", "Alloy"};
// "Any" is -1, which makes "Unemployed" 0 and "Thief" 16.
constexpr std::array<std::string_view, 18> kJobType = {
    "Any",    "Unemployed",     "Cop",    "Office Worker", "Thug",       "Arms Dealer", "Grocer",         "Doctor",
    "Trader", "Factory Worker", "Zombie", "Courier",       "Pickpocket", "Guard",       "Street Sweeper", "Patrol",
    "Boss",   "Thief"};
constexpr std::array<std::string_view, 3> kWorkItemType = {"Computer", "Laboratory", "Work Bench"};
constexpr std::array<std::string_view, 9> kAIState = {"none",        "is idling",   "is hungry",
                                                      "is sleepy",   "is working",  "is wounded",
                                                      "is addicted", "is fighting", "is fleeing"};
// The trailing spaces are part of the texts: without the one in "moving to ", an appended "Bed"
// would read "moving toBed".
constexpr std::array<std::string_view, 13> kAIOrder = {
    "walking", "idling",    "moving to ",  "using ",     "talking to ", "fighting with ", "patrolling",
    "fleeing", "shopping ", "using item ", "following ", "cleaning ",   "selling stuff"};
constexpr std::array<std::string_view, 4> kAIResult = {"In Progress", "Success", "Failure", "Aborted"};

}  // namespace

// The public functions differ only in the table they pass. ToByte supplies the stored byte TextOf
// works on, and the caller gets a string of its own.
std::string MatStrengthToString(TMaterialStrength value) {
  return TextOf({0, kMatStrength, "MatStrength", TNumberForm::Unsigned}, ToByte(value));
}

std::string CityRingToString(TCityRing value) {
  return TextOf({0, kCityRing, "CityRing", TNumberForm::Unsigned}, ToByte(value));
}

std::string MiscItemTypeToString(TMiscItemType value) {
  return TextOf({-1, kMiscItemType, "MiscItemType", TNumberForm::Signed}, ToByte(value));
}

// The fallback word is shorter than the type's name here, so 4 shows as "Armor4".
std::string ArmorCategoryToString(TArmorCategory value) {
  return TextOf({0, kArmorCategory, "Armor", TNumberForm::Unsigned}, ToByte(value));
}

std::string BodyPartToString(TBodyPart value) {
  return TextOf({0, kBodyPart, "Part", TNumberForm::Unsigned}, ToByte(value));
}

std::string DamageTypeToString(TDamageType value) {
  return TextOf({0, kDamageType, "Damage", TNumberForm::Unsigned}, ToByte(value));
}

std::string UsageToString(TItemUsage value) { return TextOf({0, kUsage, "Usage", TNumberForm::Signed}, ToByte(value)); }

std::string AmmoTypeToString(TAmmoType value) {
  return TextOf({0, kAmmoType, "AmmoType", TNumberForm::Unsigned}, ToByte(value));
}

std::string NodeTypeToString(TNodeType value) {
  return TextOf({0, kNodeType, "Node", TNumberForm::Unsigned}, ToByte(value));
}

std::string ActivatorTypeToString(TActivatorType value) {
  return TextOf({0, kActivatorType, "ActivatorType", TNumberForm::Unsigned}, ToByte(value));
}

std::string ZoneTypeToString(TZoneType value) {
  return TextOf({0, kZoneType, "ZoneType", TNumberForm::Signed}, ToByte(value));
}

std::string ItemTypeToString(TItemType value) {
  return TextOf({0, kItemType, "ItemType", TNumberForm::Unsigned}, ToByte(value));
}

// The -1 must match the "Any" at the head of kJobType; with 0 the names would shift by one and an
// unemployed value would read "Any".
std::string JobTypeToString(TJobType value) {
  return TextOf({-1, kJobType, "JobType", TNumberForm::Signed}, ToByte(value));
}

std::string WorkItemTypeToString(TWorkItemType value) {
  return TextOf({0, kWorkItemType, "WorkItemType", TNumberForm::Unsigned}, ToByte(value));
}

// The names cover -1 to 7, so 8 shows as "AIState8" and a stored 254 as "AIState-2".
std::string AIStateToString(TAIState value) {
  return TextOf({-1, kAIState, "AIState", TNumberForm::Signed}, ToByte(value));
}

// There is no name for -1 in this table, so a stored 255 shows as "AIOrder-1".
std::string AIOrderToString(TAIOrder value) {
  return TextOf({0, kAIOrder, "AIOrder", TNumberForm::Signed}, ToByte(value));
}

std::string AIResultToString(TAIResultType value) {
  return TextOf({0, kAIResult, "AIResult", TNumberForm::Unsigned}, ToByte(value));
}
