// Combat: sides, hit chances, attacks on creatures and tiles, and what a hit does to its victim.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "base/Log.h"
#include "base/Random.h"
#include "base/Rounding.h"
#include "base/Text.h"
#include "content/Database.h"
#include "content/DisplayTexts.h"
#include "content/Items.h"
#include "content/WorldRecords.h"
#include "world/citizens/Citizen.h"
#include "world/factions/Factions.h"
#include "world/Map.h"
#include "world/objects/Activator.h"
#include "world/World.h"

namespace {

// The cap is applied to the base chance, again after skill and sleep, and again after the effects.
// A surplus is therefore lost before the later penalties: a base of 130 counts as 100, and a burst
// then leaves 75. There is no lower cap.
constexpr int kMaxChance = 100;
constexpr int kBurstShots = 3;
// Replaces the tile's own chance for each victim of a splash weapon in AttackLoc; a roll of 0 to
// 100 hits up to and including 90.
constexpr int kSplashChance = 90;

// Stops at the type's bounds where a plain cast would wrap: 40000 becomes 32767.
int16_t Saturated16(int64_t value) {
  return static_cast<int16_t>(
      std::clamp<int64_t>(value, std::numeric_limits<int16_t>::min(), std::numeric_limits<int16_t>::max()));
}

// Adds in 64 bits and clamps to the field's own type, so a 16-bit unsigned counter at 65535 stays
// there and does not restart from 0.
template <typename T>
void AddCapped(T& field, int64_t by) {
  field = static_cast<T>(std::clamp<int64_t>(int64_t{field} + by, std::numeric_limits<T>::min(),
                                             std::numeric_limits<T>::max()));
}

// The slot in hand; GetWeapon has already dropped an Equipped that names no weapon slot.
TInventorySlot* EquippedSlot(TCitizen& c) {
  // The returned pointer aims into the inventory's own list, so it must not be used once Delete
  // has been called for that slot.
  if (c.Equipped < 0 || !c.Inventory || static_cast<size_t>(c.Equipped) >= c.Inventory->List.size()) return nullptr;
  return &c.Inventory->List[static_cast<size_t>(c.Equipped)];
}

// The map is the one the player views (where ranged damage falls off and tiles take effects).
bool IsViewed(const TCitizen& c, pMap map) { return map && c.World && map == c.World->CurrentMap; }

// Decided by range alone, not by ammunition; damage, base chance and the victim's reaction in
// Attack all branch on it.
bool IsMelee(const TWeapon& w) { return w.Range == 1; }
// Thrown weapons are their own ammunition: a use lowers the slot's Quantity, and the magazine
// checks skip them.
bool IsThrown(const TWeapon& w) { return w.AmmoType == amThrow; }

// The skill a weapon trains, by its ammunition; none for rockets, fuel and thrown weapons.
std::optional<TAgentSkills> TrainedSkill(const TWeapon& w) {
  // The same pairing of ammunition and skill stands in TChanceSteps::SkillAndState; change both
  // together, or a weapon trains one skill and aims with another.
  switch (w.AmmoType) {
    case amNone: return skHandToHand;
    case amGun:
    case amBattery: return skHandgun;
    case amShotGun: return skShotgun;
    case amSMG:
    case amRifle: return skRifle;
    default: return std::nullopt;
  }
}

// The next shot's part: an aimed part stays; the body is drawn again (above 70 of 101 a limb or the head).
TBodyPart DrawPart(TBodyPart location) {
  // The second draw is made only for a roll of 71 or more. Of its five values 0 is the head, 1 and
  // 2 an arm, 3 and 4 a leg, so about 6% of body shots go to the head and 12% each to arms and
  // legs.
  if (location != bpBody) return location;
  const int32_t roll = Random(101);
  if (roll <= 70) return bpBody;
  const int32_t limb = Random(5);
  if (limb == 0) return bpHead;
  return limb <= 2 ? bpArm : bpLeg;
}

// Single-precision steps: each one is computed, then stored as a float.
float Store(double value) { return static_cast<float>(value); }

bool IsNone(std::string_view id) { return id == kNone; }

TLogOutput* LogOf(const TCitizen& c) { return c.World ? c.World->DebugOut : nullptr; }

void StartLine(const TCitizen& c, const std::string& text, TColor colour) {
  if (TLogOutput* log = LogOf(c)) log->StartColouredLine(text, colour);
}

// Extends the line opened by StartLine, so an attack must start its line before it appends hits to
// it. Without a world or a log both do nothing.
void Append(const TCitizen& c, const std::string& text, TColor colour) {
  if (TLogOutput* log = LogOf(c)) log->AppendColoured(text, colour);
}

// Blood next to a creature: the neighbour by Random(9), clamped to the map, then the sprite by Random(2).
void Bleed(TWorld* world, TPos at, pMap map) {
  const int32_t side = Random(9);
  // Read as pairs: side 0 is (-1, 0), and side 8 is (0, 0), the creature's own tile.
  static constexpr int kDX[9] = {-1, 1, 0, 0, -1, -1, 1, 1, 0};
  static constexpr int kDY[9] = {0, 0, -1, 1, -1, 1, -1, 1, 0};
  // The upper bound is kept at 0 or more because std::clamp is undefined when its high bound is
  // below its low one. A null map puts the blood at (0, 0).
  const int maxX = map ? std::max(map->MaxX - 1, 0) : 0;
  const int maxY = map ? std::max(map->MaxY - 1, 0) : 0;
  TPos pos = at;
  pos.X = static_cast<int16_t>(std::clamp(at.X + kDX[side], 0, maxX));
  pos.Y = static_cast<int16_t>(std::clamp(at.Y + kDY[side], 0, maxY));
  const int32_t sprite = Random(2);
  if (world) world->AddEffect(sprite, pos, map);
}

// A tile effect of a weapon on one tile; `spread` draws the duration's two-sided spread.
void ApplyTileEffect(TNode& node, const TItemEffect& effect, std::string_view id, bool spread) {
  // Smoke builds up: each call adds 150 to 199 to the tile's level and leaves its other effect in
  // place. Any other effect replaces the one the tile had.
  if (id == "weap.smoke") {
    const int32_t extra = Random(50);
    node.SmokeLevel = Saturated16(int64_t{node.SmokeLevel} + 150 + extra);
    return;
  }
  node.EffectID = id;
  int64_t duration = effect.Duration;
  // A duration of 10 becomes 9, 10 or 11, with 10 in half the cases. The draws are separate
  // statements because C++ does not fix the order of two calls within one subtraction.
  if (spread) {
    const int32_t up = Random(2);
    const int32_t down = Random(2);
    duration += up - down;
  }
  node.EffectDuration = Saturated16(duration);
  node.Effect = Saturated16(effect.SpriteID);
}

const TLocalFaction* FactionOf(const TCitizen* c) { return c ? c->FactionPtr : nullptr; }

}  // namespace

// --- Sides.

bool TCitizen::IsFriend(const pCreature& target) const {
  const TCitizen* t = Deref(target);
  if (!t) return false;
  // Tested before the attacker, so a member of the same faction stays a friend even while
  // attacking. IsFriend and IsFoe are not opposites: relations from -25 to 25 alone give neither.
  if (t->FactionID == FactionID.str()) return true;
  if (Job == jtZombie) return t->Job == jtZombie;
  if (target == fAttacker) return false;
  const TFactionManager* factions = World ? World->Factions.get() : nullptr;
  return factions && factions->GetRelation(FactionPtr, t->FactionPtr) >= 26;
}

bool TCitizen::IsFoe(const pCreature& target) const {
  const TCitizen* t = Deref(target);
  if (!t) return false;
  const bool zombie = Job == jtZombie;
  const bool targetZombie = t->Job == jtZombie;
  // Past this test both are zombies or neither is, so the next line needs to look at one side
  // only.
  if (zombie != targetZombie) return true;
  if (zombie) return false;
  if (target == fAttacker) return true;
  const TFactionManager* factions = World ? World->Factions.get() : nullptr;
  return factions && factions->GetRelation(FactionPtr, t->FactionPtr) < -25;
}

bool TCitizen::IsLegit() const {
  // Comes before the faction test, so a zombie that still belongs to a legal faction is no crime
  // to harm.
  if (Job == jtZombie) return false;
  return !FactionPtr || FactionPtr->Legal;
}

int TCitizen::GetCombatStrength() {
  const TWeapon* w = GetWeapon();
  int64_t s = GetStats(stEndurance);
  if (w && w->Range > 1)
    s += GetStats(stStrength) + GetStats(stAgility);
  else if (w)
    s += GetStats(stPerception);
  if (w) s += RoundFraction(int64_t{w->Damage} * w->Accuracy, 100);
  // A body without health to share divides by 1.
  const int64_t maxHealth = std::max(CalcMaxHealth(), 1);
  // The health share scales the whole sum, weapon part included: endurance 15 gives a maximum of
  // 80, so at health 40 a sum of 50 counts as 25.
  return static_cast<int>(RoundFraction(int64_t{fHealth} * s, maxHealth));
}

// --- Hit chance.

namespace {

// Steps shared by both chances from the skill bonus to the running penalty, then the effects' change after
// `part` (nullopt for a tile).
// A ranged weapon's base chance: perception and accuracy, less the accuracy lost over the distance.
float RangedBase(const TCitizen& c, const TWeapon& w, int dist) {
  // AccuracyLoss is a percentage of the accuracy lost per tile of distance. With perception 30,
  // accuracy 80, loss 5 and distance 6 the loss is 80 x 5 x 6 / 100 = 24, and the base is 86.
  return Store(c.GetStats(stPerception) + w.Accuracy - (static_cast<double>(w.Accuracy) * w.AccuracyLoss * dist) / 100);
}

// Holds references only, so it must not outlive the call that builds it. SkillAndState comes
// first, then any penalty for the body part, then Finish.
struct TChanceSteps {
  TCitizen& attacker;
  const TWeapon& w;

  float SkillAndState(float c, bool burst) const {
    // A skill of 500 adds 10 points with the factor 20 and 7.5 with the factor 15. Ammunition
    // outside these cases gets no bonus.
    switch (w.AmmoType) {
      case amNone: c = Store(c + attacker.GetSkills(skHandToHand) * 20.0 / 1000); break;
      case amGun:
      case amBattery: c = Store(c + attacker.GetSkills(skHandgun) * 20.0 / 1000); break;
      case amShotGun: c = Store(c + attacker.GetSkills(skShotgun) * 15.0 / 1000); break;
      case amSMG: c = Store(c + attacker.GetSkills(skRifle) * 15.0 / 1000); break;
      case amRifle: c = Store(c + attacker.GetSkills(skRifle) * 20.0 / 1000); break;
      default: break;
    }
    const int sleep = attacker.Needs[0];
    // Sleep up to 750 costs nothing; at 850 it takes (850 - 750) / 10 = 10 points.
    if (sleep > 750) c = Store(c - Div(sleep - 750, 10));
    if (c > kMaxChance) c = kMaxChance;
    // Burst and running take percentages of what is left, one after the other: 80 falls to 60 for
    // a burst, then to 39 when also running.
    if (burst) c = Store(c - double{c} / 100 * 25);
    if (attacker.IsRunning) c = Store(c - double{c} / 100 * 35);
    return c;
  }

  int Finish(float c) const {
    // The effects' change is a flat number of points added after all percentages, so neither
    // burst, running nor body part scales it.
    c = Store(attacker.Modifiers.Total.AccuracyChange + double{c});
    if (c > kMaxChance) c = kMaxChance;
    return static_cast<int>(RoundSingle(c));
  }
};

}  // namespace

int TCitizen::GetHitChance(const pCreature& target, bool burst, TBodyPart part) {
  const TCitizen* t = Deref(target);
  if (!t || !IsVisible(target)) return 0;
  const int dist = GetDistanceTo(t->Position);
  const TWeapon* w = GetWeapon();
  if (!w || w->Range < dist) return 0;

  // Only in melee does the target's agility count against the attacker: agility 30 against 20 with
  // accuracy 70 gives 80.
  float c = IsMelee(*w) ? Store(GetStats(stAgility) - t->GetStats(stAgility) + w->Accuracy) : RangedBase(*this, *w, dist);
  if (c > kMaxChance) c = kMaxChance;
  const TChanceSteps steps{*this, *w};
  c = steps.SkillAndState(c, burst);
  // The penalties are shares of the remaining chance, not points: 80 becomes 56 for the head, 68
  // for an arm or leg and 32 for the neck.
  switch (part) {
    case bpHead: c = Store(c - double{c} * 30 / 100); break;
    case bpArm:
    case bpLeg: c = Store(c - double{c} * 15 / 100); break;
    case bpNeck: c = Store(c - double{c} * 60 / 100); break;
    default: break;
  }
  return steps.Finish(c);
}

int TCitizen::GetHitChanceLoc(TPos tgpos, bool burst) {
  const TWeapon* w = GetWeapon();
  if (!w || !IsVisible(tgpos)) return -1;
  const int dist = GetDistanceTo(tgpos);
  if (dist > w->Range) return -1;

  // A tile cannot dodge and has no parts, so the melee base subtracts no agility and no part
  // penalty follows.
  float c = IsMelee(*w) ? Store(GetStats(stAgility) + w->Accuracy) : RangedBase(*this, *w, dist);
  if (c > kMaxChance) c = kMaxChance;
  const TChanceSteps steps{*this, *w};
  return steps.Finish(steps.SkillAndState(c, burst));
}

// --- Attacks.

namespace {

// The damage of one shot at that distance; the spread's two draws only for a ranged weapon on the viewed map.
int ShotDamage(TCitizen& attacker, const TWeapon& w, int dist) {
  int64_t d = 0;
  if (IsMelee(w)) {
    d = Div(attacker.GetStats(stStrength), 2) + w.Damage;
  } else if (IsViewed(attacker, attacker.CurrentMap)) {
    // Full damage at distance 1, then DamageLoss percent less per further tile. Damage 40 with
    // loss 5 at distance 5 gives 32; 15% of that rounds to 5, so the two draws of 0 to 4 spread
    // the result over 28 to 36.
    d = RoundFraction(int64_t{w.Damage} * 100 - int64_t{w.Damage} * w.DamageLoss * (dist - 1), 100);
    if (d < 0) d = 0;
    const int64_t r = RoundFraction(d * 15, 100);
    const int32_t up = Random(static_cast<int32_t>(r));
    const int32_t down = Random(static_cast<int32_t>(r));
    d = d + up - down;
  } else {
    // Off the viewed map a ranged shot deals its plain damage, without falloff or draws.
    d = w.Damage;
  }
  return static_cast<int>(std::max<int64_t>(d, 0));
}

void Train(TCitizen& attacker, const TWeapon& w, int by) {
  if (const auto skill = TrainedSkill(w)) AddCapped(attacker.Skills[*skill], by);
}

// One training draw: a third of the time the weapon's skill rises by 1.
void TrainDraw(TCitizen& attacker, const TWeapon& w) {
  // The draw is made even when the weapon trains no skill; Train then does nothing.
  const int32_t roll = Random(3);
  if (roll == 0) Train(attacker, w, 1);
}

// Every living creature of the map's list within `radius` of the position, in list order.
TCreatureList CreaturesAround(pMap map, TPos at, int radius) {
  // Returns a separate list, so later changes to the map's list do not disturb a running attack.
  // Whoever stands at the position itself is included, and so is the attacker when within the
  // radius.
  TCreatureList found;
  if (!map) return found;
  for (const pCreature& cell : map->NPCList) {
    const TCitizen* c = Deref(cell);
    if (IsCreatureAlive(cell) && c->CurrentMap == map && c->GetDistanceTo(at) <= radius)
      found.push_back(cell);
  }
  return found;
}

// The victim's body takes the damage at the part; its health follows the weakest part.
void Wound(TCitizen& victim, TBodyPart part, const TWeapon& w, int d) {
  // Health is derived from the body and must not be lowered on its own. fAlive is not touched
  // here: OnHit clears it when it finds the body dead.
  if (!victim.MyBody) return;
  static_cast<void>(victim.MyBody->Damage(part, w.DamageType, d));
  victim.fHealth = victim.MyBody->GetLowestHealth();
}

}  // namespace

int TCitizen::Attack(const pCreature& targetRef, bool Burst, TBodyPart location) {
  // Held here: the caller's reference may live in a list the attack changes.
  const pCreature target = targetRef;
  TCitizen* t = Deref(target);
  if (!IsCreatureAlive(target) || !IsVisible(target)) {
    if (t && t->IsPlayer) StartLine(*this, "- " + Name + " attacked you and missed. " + t->DescShort(), clPlayerAttack);
    return -1;
  }
  const TWeapon* w = GetWeapon();
  if (!w) return -1;
  TInventorySlot* slot = EquippedSlot(*this);
  if (w->UsesAmmo && !IsThrown(*w) && (!slot || slot->Magazine == 0)) return -1;
  const int dist = GetDistanceTo(target);
  // Leaves before anything has changed: no ammunition is spent, and the target does not learn of
  // an attacker.
  if (w->Range < dist) return 0;

  t->fAttacker = MySelf;
  const pMap targetMap = t->CurrentMap;
  // Collected once before the first shot, so each hit of a burst reaches the same creatures, the
  // target among them.
  const TCreatureList splash = w->SplashDamage ? CreaturesAround(targetMap, t->Position, w->SplashDist) : TCreatureList{};
  TBodyPart part = DrawPart(location);
  const bool viewed = IsViewed(*this, CurrentMap);
  // Computed once for the whole attack from the first part drawn. Off the viewed map the weapon's
  // accuracy stands in for the full calculation.
  const int chance = viewed ? GetHitChance(target, Burst, part) : w->Accuracy;

  const bool toPlayer = t->IsPlayer;
  const bool fromPlayer = IsPlayer;
  const TColor colour = toPlayer ? clAttackOnPlayer : clPlayerAttack;
  if (toPlayer)
    StartLine(*this, Burst ? "- " + Name + " sprayed at you with " + w->Name + "." : "- " + Name + " attacked you with " + w->Name + ".",
              clAttackOnPlayer);
  if (fromPlayer)
    StartLine(*this,
              Burst ? "- You sprayed bullets at " + t->Name + " with your " + w->Name + "."
                    : "- You attacked " + t->Name + " with your " + w->Name + ".",
              clPlayerAttack);

  int shots = 1;
  if (Burst) shots = slot && slot->Magazine < kBurstShots ? slot->Magazine : kBurstShots;
  // Charged per shot fired, before any roll, so misses count: a burst of three adds 15.
  if (t->IsLegit()) ChangeAlertLevel(shots * 5);

  int64_t total = 0;
  bool bystanderLine = false;
  for (int shot = 0; shot < shots; ++shot) {
    const int d = ShotDamage(*this, *w, dist);
    if (w->UsesAmmo && slot) {
      if (!IsThrown(*w)) {
        if (slot->Magazine > 0) --slot->Magazine;
      } else if (slot->Quantity > 0) {
        --slot->Quantity;
        if (slot->Quantity == 0) {
          // Delete needs the index, so Equipped is reset after it. Clearing slot then keeps the
          // remaining shots of the loop from touching the removed entry.
          static_cast<void>(Inventory->Delete(Equipped));
          Equipped = -1;
          slot = nullptr;
        }
      }
    }
    const int32_t roll = Random(101);
    // The roll runs from 0 to 100, so a chance of 100 cannot miss and a negative one cannot hit.
    if (roll <= chance) {
      Wound(*t, part, *w, d);
      TrainDraw(*this, *w);
      total += d;
      if (toPlayer) Append(*this, AsciiLower(" you are hit in the " + BodyPartToString(part)) + ",", colour);
      if (fromPlayer)
        Append(*this, AsciiLower(std::string(" ").append(t->SexToString()).append(" is hit in the ").append(BodyPartToString(part))) + ",", colour);
      // The blast follows only from a direct hit and deals SplashRatio percent of its damage to
      // the body: a ratio of 50 and a hit of 30 give 15 to each creature.
      for (const pCreature& cell : splash) {
        TCitizen* v = Deref(cell);
        if (!v) continue;
        const int s = static_cast<int>(RoundFraction(int64_t{w->SplashRatio} * d, 100));
        Wound(*v, bpBody, *w, s);
        TrainDraw(*this, *w);
        total += s;
        if (v->IsPlayer && !toPlayer && !fromPlayer) {
          // A bystander has no line of this attack to add to: the first blast starts its own.
          if (bystanderLine)
            Append(*this, " you are hit by the blast,", clAttackOnPlayer);
          else
            StartLine(*this, "- you are hit by the blast,", clAttackOnPlayer);
          bystanderLine = true;
        } else if (v->IsPlayer) {
          Append(*this, " you are hit by the blast,", colour);
        } else if (fromPlayer)
          Append(*this, AsciiLower(" " + v->Name + " is hit by the blast") + ",", colour);
      }
    }
    part = DrawPart(location);
  }

  const TDatabase* db = World ? World->DB.get() : nullptr;
  for (const auto& id : w->EffectList) {
    if (IsNone(id) || !db) continue;
    const TItemEffect* effect = FindEffect(*db, id);
    if (!effect) continue;
    // Applied once per attack, not per shot. Effects on creatures go to the target; tile effects
    // cover a square around it, 25 tiles for a SplashDist of 2, less those off the map.
    if (!effect->TileEffect) {
      static_cast<void>(t->Modifiers.AddEffect(id));
    } else if (IsViewed(*this, targetMap)) {
      const int r = w->SplashDist;
      for (int x = t->Position.X - r; x <= t->Position.X + r; ++x)
        for (int y = t->Position.Y - r; y <= t->Position.Y + r; ++y)
          if (TNode* node = targetMap->NodeAt(x, y)) ApplyTileEffect(*node, *effect, id, true);
    }
  }

  if (!IsMelee(*w)) t->OnHit(MySelf);
  if (t->MyBody && t->MyBody->IsDead()) Train(*this, *w, 5);
  if (toPlayer || fromPlayer) Append(*this, " and " + AsciiLower(t->DescShort()), colour);
  Bleed(World, t->Position, CurrentMap);
  return static_cast<int>(std::min<int64_t>(total, std::numeric_limits<int>::max()));
}

int TCitizen::AttackLoc(TPos tgloc, bool Burst, TBodyPart location) {
  const TWeapon* w = GetWeapon();
  if (!w) return -1;
  TInventorySlot* slot = EquippedSlot(*this);
  if (w->UsesAmmo && !IsThrown(*w) && (!slot || slot->Magazine == 0)) return -1;

  const bool viewed = IsViewed(*this, CurrentMap);
  int chance = -1;
  if (viewed)
    chance = GetHitChanceLoc(tgloc, Burst);
  else if (GetDistanceTo(tgloc) <= w->Range)
    chance = w->Accuracy;
  if (IsPlayer)
    StartLine(*this, Burst ? "- You sprayed bullets with your " + w->Name + "." : "- You attacked with your " + w->Name + ".",
              clPlayerAttack);
  // The player's line is already written, but no ammunition has been spent.
  if (chance == -1) return -1;

  TPos impact = tgloc;
  const int32_t roll = Random(101);
  // Each axis shifts by -2 to +1, so a shot at X 10 lands on 8 to 11 and may still strike the
  // intended tile. The impact is drawn once and shared by all shots of a burst.
  if (roll > chance) {
    const int32_t dx = Random(4);
    impact.X = static_cast<int16_t>(tgloc.X - 2 + dx);
    const int32_t dy = Random(4);
    impact.Y = static_cast<int16_t>(tgloc.Y - 2 + dy);
  }
  const int radius = w->SplashDamage ? w->SplashDist : 0;

  const pMap map = CurrentMap;
  const TCreatureList victims = CreaturesAround(map, impact, radius);
  std::vector<TNode*> square;
  TActivatorList objects;
  if (map)
    for (int x = impact.X - radius; x <= impact.X + radius; ++x)
      for (int y = impact.Y - radius; y <= impact.Y + radius; ++y)
        if (TNode* node = map->NodeAt(x, y)) {
          square.push_back(node);
          const TActivator* object = Deref(node->Activator);
          if (object && object->fDestructible) objects.push_back(node->Activator);
        }

  int shots = 1;
  if (Burst) {
    shots = kBurstShots;
    if (w->UsesAmmo && slot) {
      const int left = IsThrown(*w) ? slot->Quantity : slot->Magazine;
      if (left < shots) shots = std::max(left, 0);
    }
  }
  // The ammunition of all shots is paid here in advance, unlike in Attack, which pays shot by
  // shot. The slot pointer is not used again after a Delete.
  if (w->UsesAmmo && slot) {
    if (IsThrown(*w)) {
      if (slot->Quantity > 0) {
        slot->Quantity = static_cast<int16_t>(std::max(slot->Quantity - shots, 0));
        if (slot->Quantity == 0) {
          static_cast<void>(Inventory->Delete(Equipped));
          Equipped = -1;
        }
      }
    } else {
      slot->Magazine = static_cast<uint16_t>(std::max(int{slot->Magazine} - shots, 0));
    }
  }

  const TDatabase* db = World ? World->DB.get() : nullptr;
  int rollChance = chance;
  for (int shot = 0; shot < shots; ++shot) {
    for (const pActivator& cell : objects) {
      TActivator* object = Deref(cell);
      if (!object) continue;
      // Objects take no roll: each shot deals the weapon's full damage to every one in the square.
      object->Health = Saturated16(int64_t{object->Health} - w->Damage);
      if (object->Health < 1) {
        object->Health = 0;
        object->fDestroyed = true;
      }
      // World needs no check of its own, since viewed is true only when there is one.
      if (viewed) World->ForceRedraw = true;
    }

    for (TNode* node : square) {
      const TNodeData* data = node->Data;
      // Piercing must exceed the strength; an equal value leaves the tile untouched.
      if (data && data->Destroyable && w->PiercingStrengh > data->Strength) {
        node->HP = static_cast<int32_t>(
            std::clamp<int64_t>(int64_t{node->HP} - w->Damage, 0, std::numeric_limits<int32_t>::max()));
        if (viewed) World->ForceRedraw = true;
        // Cover opens in two stages: with a Health of 100 the tile stops blocking sight at 50 HP
        // and stops blocking the way at 0.
        if (node->HP <= Div(data->Health, 2)) node->BlockVision = false;
        if (node->HP == 0) node->BlockPath = false;
      }
      for (const auto& id : w->EffectList) {
        if (IsNone(id) || !db) continue;
        const TItemEffect* effect = FindEffect(*db, id);
        // Runs for each shot, so smoke thickens through a burst while other effects just restart
        // at their fixed duration.
        if (effect && effect->TileEffect) ApplyTileEffect(*node, *effect, id, false);
      }
    }

    for (const pCreature& cell : victims) {
      TCitizen* v = Deref(cell);
      if (!v) continue;
      const int d = ShotDamage(*this, *w, GetDistanceTo(cell));
      const TBodyPart part = DrawPart(location);
      if (w->SplashDamage) rollChance = kSplashChance;
      const int32_t hit = Random(101);
      if (hit > rollChance) {
        if (IsPlayer) Append(*this, " " + v->Name + " avoid being hit.", clPlayerAttack);
        continue;
      }
      // A corpse hit again by a later shot is not killed twice.
      const bool wasDead = v->MyBody && v->MyBody->IsDead();
      Wound(*v, part, *w, d);
      // Must follow Wound, because OnHit reads the body's state to decide on death and score.
      if (!wasDead) v->OnHit(MySelf);
      if (IsPlayer)
        Append(*this,
               " " + v->Name + " is hit in the " + AsciiLower(BodyPartToString(part)) +
                   (v->MyBody && v->MyBody->IsDead() ? " and died." : "."),
               clPlayerAttack);
      TrainDraw(*this, *w);
      v->OnWeaponHit(w);
    }
  }
  return -1;
}

// --- The victim's side.

bool TCitizen::OnHit(const pCreature& shooterRef) {
  const pCreature shooter = shooterRef;
  TCitizen* s = Deref(shooter);
  fAttacker = shooter;
  bool called = false;
  if (!IsViewed(*this, CurrentMap)) {
    // Off the viewed map no witnesses are looked for; the hit counts as answered, so the relation
    // below still falls.
    called = true;
  } else {
    const TLocalFaction* shooterFaction = FactionOf(s);
    const bool shooterPolice = shooterFaction && shooterFaction->Police;
    const bool lawfulVictim = FactionPtr && FactionPtr->Legal;
    for (const pCreature& cell : World->GetVisibleNPCList(MySelf)) {
      TCitizen* w = Deref(cell);
      if (!w) continue;
      if (w->FactionID == FactionID.str()) {
        w->fAttacker = shooter;
        // Witnesses of the victim's own faction turn on the shooter. Police of another faction
        // join only for a victim of a legal faction, and not against a shooter who is police.
        called = true;
      } else if (w->FactionPtr && w->FactionPtr->Police && lawfulVictim && !shooterPolice) {
        w->fAttacker = shooter;
        called = true;
      }
    }
  }

  static constexpr std::string_view kBuiltIn[] = {"civilian", "gang", "player", "police", "Military"};
  const bool builtIn = std::find(std::begin(kBuiltIn), std::end(kBuiltIn), FactionID.str()) != std::end(kBuiltIn);
  // The five built-in factions keep their relations however often they are hit. The comparison is
  // case-sensitive, so "Military" needs its capital.
  if (called && !builtIn && s && World && World->Factions)
    World->Factions->AddRelation(FactionID.str(), s->FactionID.str(), -2);

  const bool lawful = IsLegit();
  if (lawful && s) s->ChangeAlertLevel(15);

  if (MyBody && MyBody->IsDead()) {
    fAlive = false;
    if (s) {
      TScore& score = s->Score;
      const std::string& id = FactionID.str();
      // The order decides the category: a zombie of the police faction scores as a cop, and
      // whatever matches no earlier test counts as gang.
      if (id == "police") {
        AddCapped(score.KillCops, 1);
        AddCapped(score.Score, 100);
      } else if (id == "Military") {
        AddCapped(score.KillCops, 1);
        AddCapped(score.Score, 150);
      } else if (Job == jtZombie) {
        AddCapped(score.KillZomb, 1);
        AddCapped(score.Score, 200);
      } else if (id == "civilian") {
        AddCapped(score.KillCivi, 1);
        AddCapped(score.Score, 20);
      } else {
        AddCapped(score.KillGang, 1);
        AddCapped(score.Score, 100);
      }
      // Comes on top of the 15 for the hit. With the 5 per shot from Attack, one deadly ranged
      // shot at a lawful victim adds 5 + 15 + 50 = 70.
      if (lawful) s->ChangeAlertLevel(50);
    }
  }
  return called;
}

bool TCitizen::OnWeaponHit(const TWeapon* weapon) {
  const TDatabase* db = World ? World->DB.get() : nullptr;
  if (weapon && db)
    for (const auto& id : weapon->EffectList) {
      if (IsNone(id)) continue;
      const TItemEffect* effect = FindEffect(*db, id);
      // Tile effects are skipped because AttackLoc has already laid them on the square.
      if (effect && !effect->TileEffect) static_cast<void>(Modifiers.AddEffect(id));
    }
  Bleed(World, Position, CurrentMap);
  return true;
}
