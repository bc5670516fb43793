// Display texts of the shared enumerations; a value without a name shows as its type word and number.
#pragma once

#include <string>

#include "content/Types.h"

std::string MatStrengthToString(TMaterialStrength value);
std::string CityRingToString(TCityRing value);
std::string MiscItemTypeToString(TMiscItemType value);
std::string ArmorCategoryToString(TArmorCategory value);
std::string BodyPartToString(TBodyPart value);
std::string DamageTypeToString(TDamageType value);
std::string UsageToString(TItemUsage value);
std::string AmmoTypeToString(TAmmoType value);
std::string NodeTypeToString(TNodeType value);
std::string ActivatorTypeToString(TActivatorType value);
std::string ZoneTypeToString(TZoneType value);
std::string ItemTypeToString(TItemType value);
std::string JobTypeToString(TJobType value);
std::string WorkItemTypeToString(TWorkItemType value);
std::string AIStateToString(TAIState value);
// Several order texts end in a space: callers append the target's name directly.
std::string AIOrderToString(TAIOrder value);
std::string AIResultToString(TAIResultType value);
