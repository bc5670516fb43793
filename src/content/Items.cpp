// Byte layouts of the item records.
#include "content/Items.h"

// Maps the members of four item structs to fixed places in a binary record, so the structs in
// memory need not share the record's byte arrangement. Each LayoutOf specialisation lists its
// fields as offset, size in bytes and name, builds its table on the first call and returns the
// same table from then on. The numbers define the stored format: changing one makes existing
// records read differently, and a member without an entry has no place in the record.
template <>
const TRecordLayout<TWeapon>& LayoutOf<TWeapon>() {
  using R = TWeapon;
  // Offsets are written out because fields do not always touch. Sprite ends at 668 + 129 = 797
  // while SpriteID starts at 800, as four-byte fields here sit on multiples of four and two-byte
  // ones on even offsets. Do not close such gaps when editing.
  static const TRecordLayout<R> layout("TWeapon", kWeaponRecordSize, {
      LayoutField<&R::Name>(0, 256, "Name"),
      LayoutField<&R::NameID>(256, 129, "NameID"),
      LayoutField<&R::Description>(385, 256, "Description"),
      LayoutField<&R::Damage>(642, 2, "Damage"),
      LayoutField<&R::DamageLoss>(644, 1, "DamageLoss"),
      LayoutField<&R::Range>(645, 1, "Range"),
      LayoutField<&R::Accuracy>(646, 1, "Accuracy"),
      LayoutField<&R::AccuracyLoss>(647, 1, "AccuracyLoss"),
      LayoutField<&R::SplashDamage>(648, 1, "SplashDamage"),
      LayoutField<&R::SplashDist>(649, 1, "SplashDist"),
      LayoutField<&R::SplashRatio>(650, 1, "SplashRatio"),
      LayoutField<&R::IgnoreArmor>(651, 1, "IgnoreArmor"),
      LayoutField<&R::Unique>(652, 1, "Unique"),
      LayoutField<&R::UsesAmmo>(653, 1, "UsesAmmo"),
      LayoutField<&R::Magazine>(654, 2, "Magazine"),
      LayoutField<&R::TwoHanded>(656, 1, "TwoHanded"),
      LayoutField<&R::AmmoType>(657, 1, "AmmoType"),
      LayoutField<&R::BurstShot>(658, 1, "BurstShot"),
      LayoutField<&R::AimShot>(659, 1, "AimShot"),
      LayoutField<&R::SimpleShot>(660, 1, "SimpleShot"),
      LayoutField<&R::price>(664, 4, "price"),
      LayoutField<&R::Sprite>(668, 129, "Sprite"),
      LayoutField<&R::SpriteID>(800, 4, "SpriteID"),
      LayoutField<&R::Sound>(804, 129, "Sound"),
      LayoutField<&R::SoundID>(936, 4, "SoundID"),
      LayoutField<&R::FX>(940, 129, "FX"),
      LayoutField<&R::FXID>(1072, 4, "FXID"),
      LayoutField<&R::Effects>(1076, 129, "Effects"),
      LayoutField<&R::EffectList>(1205, 645, "EffectList"),
      LayoutField<&R::Innate>(1850, 1, "Innate"),
      LayoutField<&R::Legal>(1851, 1, "Legal"),
      LayoutField<&R::DamageType>(1852, 1, "DamageType"),
      LayoutField<&R::Weight>(1854, 2, "Weight"),
      LayoutField<&R::PiercingStrengh>(1856, 1, "PiercingStrengh"),
  });
  // The table is a static local, so the reference stays valid after the call and the table is
  // built once even if several threads ask first.
  return layout;
}

template <>
const TRecordLayout<TArmor>& LayoutOf<TArmor>() {
  using R = TArmor;
  // Parts takes two bytes at the odd offset 643, right behind Durability, so offsets cannot be
  // worked out from field sizes alone. Bytes 645 to 647 then stay uncovered before price at 648.
  static const TRecordLayout<R> layout("TArmor", kArmorRecordSize, {
      LayoutField<&R::Name>(0, 256, "Name"),
      LayoutField<&R::NameID>(256, 129, "NameID"),
      LayoutField<&R::Desc>(385, 256, "Desc"),
      LayoutField<&R::Category>(641, 1, "Category"),
      LayoutField<&R::Durability>(642, 1, "Durability"),
      LayoutField<&R::Parts>(643, 2, "Parts"),
      LayoutField<&R::price>(648, 4, "price"),
      LayoutField<&R::Sprite>(652, 129, "Sprite"),
      LayoutField<&R::SpriteID>(784, 4, "SpriteID"),
      LayoutField<&R::Innate>(788, 1, "Innate"),
      LayoutField<&R::Legal>(789, 1, "Legal"),
      LayoutField<&R::Soaks>(790, 16, "Soaks"),
      LayoutField<&R::Effects>(806, 129, "Effects"),
      LayoutField<&R::EffectList>(935, 645, "EffectList"),
      LayoutField<&R::Weight>(1580, 2, "Weight"),
  });
  return layout;
}

template <>
const TRecordLayout<TMiscItemDef>& LayoutOf<TMiscItemDef>() {
  using R = TMiscItemDef;
  // EffectTypes fills 642 to 650, so Effects follows at 651 without a gap. EffectList ends at 780
  // + 645 = 1425, and Durability waits until 1428, the next multiple of four.
  static const TRecordLayout<R> layout("TMiscItemDef", kMiscItemRecordSize, {
      LayoutField<&R::Name>(0, 256, "Name"),
      LayoutField<&R::ID>(256, 129, "ID"),
      LayoutField<&R::Description>(385, 256, "Description"),
      LayoutField<&R::ItemType>(641, 1, "ItemType"),
      LayoutField<&R::EffectTypes>(642, 9, "EffectTypes"),
      LayoutField<&R::Effects>(651, 129, "Effects"),
      LayoutField<&R::EffectList>(780, 645, "EffectList"),
      LayoutField<&R::Durability>(1428, 4, "Durability"),
      LayoutField<&R::Legal>(1432, 1, "Legal"),
      LayoutField<&R::Cost>(1436, 4, "Cost"),
      LayoutField<&R::UseOnSelf>(1440, 1, "UseOnSelf"),
      LayoutField<&R::UseOnTarget>(1441, 1, "UseOnTarget"),
      LayoutField<&R::Sprite>(1442, 129, "Sprite"),
      LayoutField<&R::SpriteID>(1572, 4, "SpriteID"),
      LayoutField<&R::Weight>(1576, 2, "Weight"),
  });
  return layout;
}

template <>
const TRecordLayout<TItemEffect>& LayoutOf<TItemEffect>() {
  using R = TItemEffect;
  // CancelEffects takes 1290 bytes, twice the 645 of EffectList in the other item records, and
  // ends exactly where Sprite starts: 454 + 1290 = 1744. Resizing it would move the fields from
  // Sprite to DamageType. Byte 403 stays uncovered so that StatsModifier starts at the even 404.
  static const TRecordLayout<R> layout("TItemEffect", kItemEffectRecordSize, {
      LayoutField<&R::Name>(0, 256, "Name"),
      LayoutField<&R::ID>(256, 129, "ID"),
      LayoutField<&R::AlterSkills>(385, 1, "AlterSkills"),
      LayoutField<&R::SkillModifier>(386, 16, "SkillModifier"),
      LayoutField<&R::AlterStats>(402, 1, "AlterStats"),
      LayoutField<&R::StatsModifier>(404, 10, "StatsModifier"),
      LayoutField<&R::AlterNeeds>(414, 1, "AlterNeeds"),
      LayoutField<&R::NeedsModifier>(416, 12, "NeedsModifier"),
      LayoutField<&R::Addictive>(428, 1, "Addictive"),
      LayoutField<&R::AddictStrength>(432, 4, "AddictStrength"),
      LayoutField<&R::TileEffect>(436, 1, "TileEffect"),
      LayoutField<&R::Infection>(437, 1, "Infection"),
      LayoutField<&R::AlertModifier>(440, 4, "AlertModifier"),
      LayoutField<&R::FatigueModifier>(444, 4, "FatigueModifier"),
      LayoutField<&R::Duration>(448, 4, "Duration"),
      LayoutField<&R::Probability>(452, 2, "Probability"),
      LayoutField<&R::CancelEffects>(454, 1290, "CancelEffects"),
      LayoutField<&R::Sprite>(1744, 129, "Sprite"),
      LayoutField<&R::SpriteID>(1876, 4, "SpriteID"),
      LayoutField<&R::AccuracyChange>(1880, 4, "AccuracyChange"),
      LayoutField<&R::ViewModifier>(1884, 4, "ViewModifier"),
      LayoutField<&R::Damage>(1888, 2, "Damage"),
      LayoutField<&R::DamageType>(1890, 1, "DamageType"),
  });
  return layout;
}
