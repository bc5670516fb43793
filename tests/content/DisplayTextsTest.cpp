// Display texts: named values, and unnamed ones shown as the type word and the signed or unsigned number.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "content/DisplayTexts.h"

namespace {

struct TTextCase {
  const char* routine;
  uint8_t stored;
  std::function<std::string(uint8_t)> show;
  std::string expected;
};

template <typename E>
std::function<std::string(uint8_t)> Shown(std::string (*routine)(E)) {
  return [routine](uint8_t stored) { return routine(FromByte<E>(stored)); };
}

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
    EXPECT_EQ(c.show(c.stored), c.expected) << c.routine << " of the stored byte " << int(c.stored);
  }
}

}  // namespace
