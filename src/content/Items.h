// The item records: weapons, armour, misc items and item effects, with their byte layouts.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "base/Text.h"
#include "content/RecordLayout.h"
#include "content/Types.h"

inline constexpr std::size_t kWeaponRecordSize = 1860;
inline constexpr std::size_t kArmorRecordSize = 1584;
inline constexpr std::size_t kMiscItemRecordSize = 1580;
inline constexpr std::size_t kItemEffectRecordSize = 1892;

// IDs of effects; the first "none" ends the list.
using TEffectIDList = std::array<TShortString<128>, 5>;

struct TWeapon {
  TShortString<255> Name;
  TShortString<128> NameID;  // rebuilt from the file name on read
  TShortString<255> Description;
  int16_t Damage = 0;
  uint8_t DamageLoss = 0;  // percent lost per tile past the first
  uint8_t Range = 0;       // 1 marks a melee weapon
  uint8_t Accuracy = 0;
  uint8_t AccuracyLoss = 0;  // percent lost per tile
  bool SplashDamage = false;
  uint8_t SplashDist = 0;
  uint8_t SplashRatio = 0;
  bool IgnoreArmor = false;
  bool Unique = false;
  bool UsesAmmo = false;
  uint16_t Magazine = 0;
  bool TwoHanded = false;
  TAmmoType AmmoType = amNone;  // amThrow marks a thrown weapon
  bool BurstShot = false;
  bool AimShot = false;
  bool SimpleShot = false;
  int32_t price = 0;  // -1: never stocked by shops
  TShortString<128> Sprite;
  int32_t SpriteID = 0;  // run-time sprite index
  TShortString<128> Sound;
  int32_t SoundID = 0;
  TShortString<128> FX;
  int32_t FXID = 0;
  TShortString<128> Effects;  // an older single-effect field, emptied on read
  TEffectIDList EffectList;
  bool Innate = false;
  bool Legal = false;
  TDamageType DamageType = dtPiercing;
  uint16_t Weight = 0;  // tenths of a kilogram
  TMaterialStrength PiercingStrengh = msWeakest;
};
using PWeapon = TWeapon*;

struct TArmor {
  TShortString<255> Name;
  TShortString<128> NameID;
  TShortString<255> Desc;
  TArmorCategory Category = acPolice;
  uint8_t Durability = 0;
  TBodySet Parts;
  int32_t price = 0;  // -1: never stocked by shops
  TShortString<128> Sprite;
  int32_t SpriteID = 0;
  bool Innate = false;
  bool Legal = false;
  TSoakList Soaks{};
  TShortString<128> Effects;
  TEffectIDList EffectList;
  uint16_t Weight = 0;
};
using PArmor = TArmor*;

struct TMiscItemDef {
  TShortString<255> Name;
  TShortString<128> ID;
  TShortString<255> Description;
  TMiscItemType ItemType = mtFood;
  std::array<bool, 9> EffectTypes{};  // by TItemUsage
  TShortString<128> Effects;          // a copy of the first EffectList entry; no rule reads it
  TEffectIDList EffectList;
  int32_t Durability = 0;  // uses per unit; -1 never used up
  bool Legal = false;
  int32_t Cost = 0;  // -1: containers never receive it at random
  bool UseOnSelf = false;
  bool UseOnTarget = false;
  TShortString<128> Sprite;
  int32_t SpriteID = 0;
  uint16_t Weight = 0;
};
using PMiscItemDef = TMiscItemDef*;

// The item carries that usage flag; False for a number past the flags (a job's byte may hold any value).
[[nodiscard]] inline bool HasUsage(const TMiscItemDef& item, unsigned usage) {
  return usage < item.EffectTypes.size() && item.EffectTypes[usage];
}

// Also the running sum of a creature's active effects.
struct TItemEffect {
  TShortString<255> Name;
  TShortString<128> ID;
  bool AlterSkills = false;
  TSkills SkillModifier{};
  bool AlterStats = false;
  TStats StatsModifier{};
  bool AlterNeeds = false;
  TNeeds NeedsModifier{};
  bool Addictive = false;
  int32_t AddictStrength = 0;
  bool TileEffect = false;
  bool Infection = false;
  int32_t AlertModifier = 0;
  int32_t FatigueModifier = 0;
  int32_t Duration = 0;  // 1 applied once; -1 until cancelled
  uint16_t Probability = 0;
  std::array<TShortString<128>, 10> CancelEffects;
  TShortString<128> Sprite;
  int32_t SpriteID = 0;
  int32_t AccuracyChange = 0;
  int32_t ViewModifier = 0;
  uint16_t Damage = 0;
  TDamageType DamageType = dtPiercing;
};
using PItemEffect = TItemEffect*;

template <>
const TRecordLayout<TWeapon>& LayoutOf<TWeapon>();
template <>
const TRecordLayout<TArmor>& LayoutOf<TArmor>();
template <>
const TRecordLayout<TMiscItemDef>& LayoutOf<TMiscItemDef>();
template <>
const TRecordLayout<TItemEffect>& LayoutOf<TItemEffect>();
