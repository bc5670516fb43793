// Item records for hand-made test worlds: misc items, effects, weapons and armour added to a database.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>

#include "content/Database.h"

// Legal, durability 1, every effect slot "none".
inline TMiscItemDef& AddMiscItem(TDatabase& db, const std::string& id, TMiscItemType type,
                                 std::initializer_list<TItemUsage> usages, int32_t cost = 10) {
  auto item = std::make_unique<TMiscItemDef>();
  item->Name = id;
  item->ID = id;
  item->ItemType = type;
  for (TItemUsage usage : usages) item->EffectTypes[usage] = true;
  for (auto& effect : item->EffectList) effect = kNone;
  item->Effects = kNone;
  item->Durability = 1;
  item->Legal = true;
  item->Cost = cost;
  db.MiscItems.push_back(std::move(item));
  return *db.MiscItems.back();
}

// No modifiers, every cancel slot "none".
inline TItemEffect& AddEffect(TDatabase& db, const std::string& id, int32_t duration, uint16_t probability = 100) {
  auto effect = std::make_unique<TItemEffect>();
  effect->Name = id;
  effect->ID = id;
  effect->Duration = duration;
  effect->Probability = probability;
  for (auto& cancel : effect->CancelEffects) cancel = kNone;
  db.Effects.push_back(std::move(effect));
  return *db.Effects.back();
}

// Legal; a ranged weapon using that ammunition (amNone: a melee weapon without ammunition).
inline TWeapon& AddWeapon(TDatabase& db, const std::string& id, int32_t price, TAmmoType ammo,
                          uint16_t magazine = 12) {
  auto weapon = std::make_unique<TWeapon>();
  weapon->Name = id;
  weapon->NameID = id;
  weapon->price = price;
  weapon->AmmoType = ammo;
  weapon->UsesAmmo = ammo != amNone;
  weapon->Range = ammo == amNone ? 1 : 10;
  weapon->Magazine = magazine;
  weapon->Legal = true;
  for (auto& effect : weapon->EffectList) effect = kNone;
  db.Weapons.push_back(std::move(weapon));
  return *db.Weapons.back();
}

// Legal, worn on the parts given.
inline TArmor& AddArmor(TDatabase& db, const std::string& id, int32_t price, std::initializer_list<TBodyPart> parts) {
  auto armor = std::make_unique<TArmor>();
  armor->Name = id;
  armor->NameID = id;
  armor->price = price;
  armor->Legal = true;
  for (TBodyPart part : parts) armor->Parts.Include(part);
  for (auto& effect : armor->EffectList) effect = kNone;
  db.Armors.push_back(std::move(armor));
  return *db.Armors.back();
}
