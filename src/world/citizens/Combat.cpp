// Combat: sides, hit chances, attacks on creatures and tiles, and what a hit does to its victim.
#include "world/citizens/Citizen.h"

bool TCitizen::IsFriend(const pCreature&) const { return false; }
bool TCitizen::IsFoe(const pCreature&) const { return false; }
bool TCitizen::IsLegit() const { return true; }
int TCitizen::GetCombatStrength() { return 0; }
int TCitizen::GetHitChance(const pCreature&, bool, TBodyPart) { return 0; }
int TCitizen::GetHitChanceLoc(TPos, bool) { return -1; }
int TCitizen::Attack(const pCreature&, bool, TBodyPart) { return -1; }
int TCitizen::AttackLoc(TPos, bool, TBodyPart) { return -1; }
bool TCitizen::OnHit(const pCreature&) { return false; }
bool TCitizen::OnWeaponHit(const TWeapon*) { return true; }
