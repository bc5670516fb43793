// Display texts: named values, and unnamed ones shown as the type word and the signed or unsigned number.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "content/DisplayTexts.h"

namespace {

// Checks the routines that turn a stored byte, read as an enum value, into display text. The
// routines take different enum types, so Shown wraps each one into the same byte-to-string
// signature and one table can hold them all. The first test compares hand-picked bytes with
// literal texts. The second runs every listed routine over all 256 bytes and works out the
// expected text from a list of names plus a fallback of word and number. The tests share no state
// and can run in any order.
struct TTextCase {
  const char* routine;
  // The raw byte, not the enum's number: a value of -1 is written here as 255.
  uint8_t stored;
  std::function<std::string(uint8_t)> show;
  std::string expected;
};

// E is deduced from the routine's parameter, so a table row passes just the function name.
template <typename E>
std::function<std::string(uint8_t)> Shown(std::string (*routine)(E)) {
  // The pointer is captured by value, so the returned function stays usable after Shown has
  // returned. FromByte makes the enum value from the byte, which lets rows pass bytes that have no
  // name.
  return [routine](uint8_t stored) { return routine(FromByte<E>(stored)); };
}

// Many rows sit on the edge of the named range: MatStrength 4 is still "Reinforced", 5 is already
// "MatStrength5". High bytes pin the sign of the number: 200 shows as 200 - 256 = -56 for
// MiscItemType and JobType, while 255 stays 255 for MatStrength. The word is not always the
// routine's name either, as "Armor4", "Part15" and "Node14" show.
TEST(DisplayTexts, NamedAndUnnamedValues) {
  const std::vector<TTextCase> cases = {
      {"MatStrength", 0, Shown(MatStrengthToString), "Fragile"},
      {"MatStrength", 4, Shown(MatStrengthToString), "Reinforced"},
      {"MatStrength", 5, Shown(MatStrengthToString), "MatStrength5"},
      {"MatStrength", 255, Shown(MatStrengthToString), "MatStrength255"},
      {"CityRing", 2, Shown(CityRingToString), "Suburbs"},
      {"CityRing", crSpecial, Shown(CityRingToString), "CityRing3"},
      {"MiscItemType", 255, Shown(MiscItemTypeToString), "All"},
      {"MiscItemType", 5, Shown(MiscItemTypeToString), "Misc"},
      {"MiscItemType", 6, Shown(MiscItemTypeToString), "MiscItemType6"},
      {"MiscItemType", 200, Shown(MiscItemTypeToString), "MiscItemType-56"},
      {"ArmorCategory", 3, Shown(ArmorCategoryToString), "Player Only"},
      {"ArmorCategory", 4, Shown(ArmorCategoryToString), "Armor4"},
      {"BodyPart", 14, Shown(BodyPartToString), "Back"},
      {"BodyPart", 7, Shown(BodyPartToString), "Lower Body"},
      {"BodyPart", 15, Shown(BodyPartToString), "Part15"},
      {"DamageType", 6, Shown(DamageTypeToString), "Chemical"},
      {"DamageType", 7, Shown(DamageTypeToString), "Damage7"},
      {"Usage", 6, Shown(UsageToString), "Steal stuff"},
      {"Usage", 9, Shown(UsageToString), "Usage9"},
      {"Usage", 255, Shown(UsageToString), "Usage-1"},
      {"AmmoType", amNone, Shown(AmmoTypeToString), "None"},
      {"AmmoType", amThrow, Shown(AmmoTypeToString), "Thrown"},
      {"AmmoType", 9, Shown(AmmoTypeToString), "AmmoType9"},
      {"NodeType", ntVoid, Shown(NodeTypeToString), "none"},
      {"NodeType", ntRoadBlockW, Shown(NodeTypeToString), "road stop (W)"},
      {"NodeType", ntSpecial, Shown(NodeTypeToString), "Special"},
      {"NodeType", 14, Shown(NodeTypeToString), "Node14"},
      {"ActivatorType", atClutter, Shown(ActivatorTypeToString), "Furnitures"},
      {"ActivatorType", atSpawnPoint, Shown(ActivatorTypeToString), "Spawning Point"},
      {"ActivatorType", 11, Shown(ActivatorTypeToString), "ActivatorType11"},
      {"ZoneType", ztDefault, Shown(ZoneTypeToString), "Default"},
      {"ZoneType", ztDisco, Shown(ZoneTypeToString), "Disco"},
      {"ZoneType", 19, Shown(ZoneTypeToString), "ZoneType19"},
      {"ZoneType", ztNone, Shown(ZoneTypeToString), "ZoneType-1"},
      {"ItemType", itNone, Shown(ItemTypeToString), "none"},
      {"ItemType", itMiscItem, Shown(ItemTypeToString), "Misc Item"},
      {"ItemType", 7, Shown(ItemTypeToString), "ItemType7"},
      {"JobType", 255, Shown(JobTypeToString), "Any"},
      {"JobType", 0, Shown(JobTypeToString), "Unemployed"},
      {"JobType", 16, Shown(JobTypeToString), "Thief"},
      {"JobType", 17, Shown(JobTypeToString), "JobType17"},
      {"JobType", 200, Shown(JobTypeToString), "JobType-56"},
      {"WorkItemType", wiWorkBench, Shown(WorkItemTypeToString), "Work Bench"},
      {"WorkItemType", 3, Shown(WorkItemTypeToString), "WorkItemType3"},
      {"AIState", 255, Shown(AIStateToString), "none"},
      {"AIState", 7, Shown(AIStateToString), "is fleeing"},
      {"AIState", 8, Shown(AIStateToString), "AIState8"},
      {"AIState", 254, Shown(AIStateToString), "AIState-2"},
      {"AIOrder", aoMoveTo, Shown(AIOrderToString), "moving to "},
      {"AIOrder", aoSell, Shown(AIOrderToString), "selling stuff"},
      {"AIOrder", 13, Shown(AIOrderToString), "AIOrder13"},
      {"AIOrder", aoNoOrder, Shown(AIOrderToString), "AIOrder-1"},
      {"AIResult", reAborted, Shown(AIResultToString), "Aborted"},
      {"AIResult", rePending, Shown(AIResultToString), "AIResult4"},
      {"AIResult", 255, Shown(AIResultToString), "AIResult255"},
  };
  for (const TTextCase& c : cases) {
    // The cast to int matters, because a uint8_t would be streamed as a character instead of a
    // number.
    EXPECT_EQ(c.show(c.stored), c.expected) << c.routine << " of the stored byte " << int(c.stored);
  }
}

// Every named value of every routine, exactly as the design's table gives it, and every other stored byte
// shown as the type word and its signed or unsigned number.
TEST(DisplayTexts, EveryTableEntryAndEveryOtherByte) {
  // Decides how the fallback number is printed: byte 200 gives -56 as kSigned and 200 as
  // kUnsigned. It has no part in finding a named text.
  enum TForm { kSigned, kUnsigned };
  struct TTable {
    const char* routine;
    std::function<std::string(uint8_t)> show;
    int first;  // the value of the first text
    // Put directly before the number when a byte has no text, with no space between them.
    std::string word;
    TForm form;
    // Consecutive values without gaps: texts[i] belongs to the value first + i, so inserting a
    // text shifts the meaning of all that follow it.
    std::vector<std::string> texts;
  };
  // Tables that start at -1 give byte 255 a text of its own, such as "Any" for JobType. Usage,
  // ZoneType and AIOrder are signed but start at 0, so their byte 255 falls through to the word
  // and -1. The trailing spaces in some AIOrder texts are part of the expected result.
  const std::vector<TTable> tables = {
      {"MatStrengthToString", Shown(MatStrengthToString), 0, "MatStrength", kUnsigned,
       {"Fragile", "Weak", "Normal", "Solid", "Reinforced"}},
      {"CityRingToString", Shown(CityRingToString), 0, "CityRing", kUnsigned,
       {"City Center", "Inner City", "Suburbs"}},
      {"MiscItemTypeToString", Shown(MiscItemTypeToString), -1, "MiscItemType", kSigned,
       {"All", "Food", "Medicine", "Drug", "Tech", "Luxury", "Misc"}},
      {"ArmorCategoryToString", Shown(ArmorCategoryToString), 0, "Armor", kUnsigned,
       {"Police Armor", "Combat Armor", "Clothes", "Player Only"}},
      {"BodyPartToString", Shown(BodyPartToString), 0, "Part", kUnsigned,
       {"Body", "Head", "Arm", "Leg", "Tail", "Neck", "Wings", "Lower Body", "Upper Body", "Heart", "Groin", "Hands",
        "Claws", "Beak", "Back"}},
      {"DamageTypeToString", Shown(DamageTypeToString), 0, "Damage", kUnsigned,
       {"Piercing", "Slashing", "Impact", "Explosive", "Fire", "Electrical", "Chemical"}},
      {"UsageToString", Shown(UsageToString), 0, "Usage", kSigned,
       {"Reduce Hunger", "Stay Awake", "Healing", "Drugs", "Have Fun", "Combat Boost", "Steal stuff", "Recover Stamina",
        "Player Only"}},
      {"AmmoTypeToString", Shown(AmmoTypeToString), 0, "AmmoType", kUnsigned,
       {"None", "Gun Ammo", "Shotgun Shell", "SMG Ammo", "Rifle Ammo", "Rocket", "Fuel", "Battery", "Thrown"}},
      {"NodeTypeToString", Shown(NodeTypeToString), 0, "Node", kUnsigned,
       {"none", "floor", "wall", "pavement", "road", "grass", "water", "road line (V)", "road line (H)",
        "road stop (N)", "road stop (E)", "road stop (S)", "road stop (W)", "Special"}},
      {"ActivatorTypeToString", Shown(ActivatorTypeToString), 0, "ActivatorType", kUnsigned,
       {"Dummy", "Door", "Container", "Stairs", "Furnitures", "Item", "Shop", "Work Item", "Bed", "Food Source",
        "Spawning Point"}},
      {"ZoneTypeToString", Shown(ZoneTypeToString), 0, "ZoneType", kSigned,
       {"Default", "Housing", "Park", "Weapon Shop", "Misc Shop", "Food Shop", "Hospital", "Police Station", "Factory",
        "Depot", "Restaurant", "Office", "Pawn Shop", "Faction HQ", "Barracks", "Military Base", "Dungeon", "Bank",
        "Disco"}},
      {"ItemTypeToString", Shown(ItemTypeToString), 0, "ItemType", kUnsigned,
       {"none", "Weapon", "Armor", "Ammo", "Money", "Misc Item", "Alloy"}},
      {"JobTypeToString", Shown(JobTypeToString), -1, "JobType", kSigned,
       {"Any", "Unemployed", "Cop", "Office Worker", "Thug", "Arms Dealer", "Grocer", "Doctor", "Trader",
        "Factory Worker", "Zombie", "Courier", "Pickpocket", "Guard", "Street Sweeper", "Patrol", "Boss", "Thief"}},
      {"WorkItemTypeToString", Shown(WorkItemTypeToString), 0, "WorkItemType", kUnsigned,
       {"Computer", "Laboratory", "Work Bench"}},
      {"AIStateToString", Shown(AIStateToString), -1, "AIState", kSigned,
       {"none", "is idling", "is hungry", "is sleepy", "is working", "is wounded", "is addicted", "is fighting",
        "is fleeing"}},
      {"AIOrderToString", Shown(AIOrderToString), 0, "AIOrder", kSigned,
       {"walking", "idling", "moving to ", "using ", "talking to ", "fighting with ", "patrolling", "fleeing",
        "shopping ", "using item ", "following ", "cleaning ", "selling stuff"}},
      {"AIResultToString", Shown(AIResultToString), 0, "AIResult", kUnsigned,
       {"In Progress", "Success", "Failure", "Aborted"}},
  };
  for (const TTable& t : tables) {
    // The counter is an int because a uint8_t would wrap from 255 to 0 and the loop would never
    // end.
    for (int stored = 0; stored < 256; ++stored) {
      // Only a table that starts below zero needs the signed reading to find its texts: with first
      // = -1, byte 255 becomes -1 and lands on index 0. For the other tables a high byte stays
      // large and falls past the end of the list.
      const int value = t.first < 0 ? int{static_cast<int8_t>(stored)} : stored;
      // For JobType, byte 16 gives index 17, the last of its 18 texts, and byte 17 gives index 18,
      // which is out of range and shows as "JobType17".
      const int index = value - t.first;
      // Worked out apart from the lookup value, since the two can differ: for Usage, byte 255 is
      // looked up as 255 but printed as -1.
      const int number = t.form == kSigned ? int{static_cast<int8_t>(stored)} : stored;
      // The lower bound must be tested before the cast to size_t, which would turn a negative
      // index into a huge one. JobType byte 200 has index -56 + 1 = -55 and so takes the fallback
      // "JobType-56".
      const std::string expected = index >= 0 && index < static_cast<int>(t.texts.size())
                                       ? t.texts[static_cast<std::size_t>(index)]
                                       : t.word + std::to_string(number);
      EXPECT_EQ(t.show(static_cast<uint8_t>(stored)), expected) << t.routine << " of the stored byte " << stored;
    }
  }
}

}  // namespace
