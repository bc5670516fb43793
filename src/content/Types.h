// The shared enumerations and small records of the game model; ordinals are stored and must never move.
#pragma once

#include <algorithm>
#include <array>
#include <type_traits>
#include <cstdint>
#include <vector>

#include "base/Compact.h"
#include "base/Text.h"

// Every enumeration occupies one byte holding its ordinal; a value without a name is still kept.

enum TMaterialStrength : uint8_t { msWeakest, msWeak, msNormal, msSolid, msReinforced };

enum TStairType : uint8_t { stGoUp, stGoDown };

enum TNodeType : uint8_t {
  ntVoid,
  ntFloor,
  ntWall,
  ntPavement,
  ntRoad,
  ntGrass,
  ntWater,
  ntRoadLineV,
  ntRoadLineH,
  ntRoadBlockN,
  ntRoadBlockE,
  ntRoadBlockS,
  ntRoadBlockW,
  ntSpecial
};

enum TCityRing : uint8_t { crCenter, crMedium, crOuter, crSpecial };

enum TExitName : uint8_t { exNorth, exEast, exSouth, exWest, exSquare, exLarge };

enum TBuildingLook : uint8_t {
  blSquare,
  blLshape,
  blRandom,
  blLshapeNW,
  blLshapeNE,
  blLshapeSE,
  blLshapeSW,
  blTshape
};

enum TBuildingSize : uint8_t { bsSmall, bsMedium, bsLarge, bsVeryLarge };

enum TActivatorType : uint8_t {
  atDummy,
  atDoor,
  atContainer,
  atStair,
  atClutter,
  atItem,
  atShop,
  atWorkItem,
  atSleep,
  atFoodDistro,
  atSpawnPoint
};

enum TAgentStats : uint8_t { stStrength, stAgility, stPerception, stEndurance, stCharisma };

enum TAgentSkills : uint8_t {
  skHandToHand,
  skLockPick,
  skStealth,
  skMedic,
  skTrade,
  skHandgun,
  skShotgun,
  skRifle,
  skHeavy
};

enum TAmmoType : uint8_t { amNone, amGun, amShotGun, amSMG, amRifle, amRocket, amFuel, amBattery, amThrow };

enum TItemType : uint8_t { itNone, itWeapon, itArmor, itAmmo, itMoney, itMiscItem, itAlloy };

enum TShopCategory : uint8_t { shNone, shWeapon, shMisc, shPawn };

enum TWorkItemType : uint8_t { wiComputer, wiLab, wiWorkBench };

enum TFactionOrder : uint8_t { foIdle, foInvade, foDefend, foKillEnemies };

enum TAIResultType : uint8_t { reInProgress, reSuccess, reFailure, reAborted, rePending };

enum TPlayerAction : uint8_t {
  paIdle,
  paReload,
  paSingleFire,
  paMove,
  paInteract,
  paSelectMode,
  paNone,
  paBurstShot,
  paUseItem,
  paExamineMode,
  paAttackLoc
};

enum TGameMode : uint8_t { gmStandard, gmPolice, gmZombie, gmGangWar };

enum TBodyPart : uint8_t {
  bpBody,
  bpHead,
  bpArm,
  bpLeg,
  bpTail,
  bpNeck,
  bpWings,
  bpLowerBody,
  bpUpperBody,
  bpHeart,
  bpGroin,
  bpHands,
  bpClaws,
  bpBeak,
  bpBack
};

enum TDamageType : uint8_t { dtPiercing, dtSlashing, dtImpact, dtExplosive, dtFire, dtElectrical, dtChemical };

enum TArmorCategory : uint8_t { acPolice, acCombat, acCausual, acPlayerOnly };

// Signed-byte kinds: the stored byte 255 reads as -1, the "any" value.
enum TJobType : int8_t {
  jtAny = -1,
  jtUnemployed = 0,
  jtCop = 1,
  jtOfficeWorker = 2,
  jtThug = 3,
  jtArmsDealer = 4,
  jtGrocer = 5,
  jtDoctor = 6,
  jtTrader = 7,
  jtFactoryWorker = 8,
  jtZombie = 9,
  jtCourier = 10,
  jtPickpocket = 11,
  jtGuard = 12,
  jtStreetSweeper = 13,
  jtPatrol = 14,
  jtBoss = 15,
  jtThief = 16
};

enum TAIState : int8_t {
  asNone = -1,
  asIdling = 0,
  asHungry = 1,
  asSleepy = 2,
  asWorking = 3,
  asWounded = 4,
  asAddicted = 5,
  asFighting = 6,
  asFleeing = 7
};

enum TMiscItemType : int8_t {
  mtAll = -1,
  mtFood = 0,
  mtMedicine = 1,
  mtDrug = 2,
  mtTech = 3,
  mtLuxury = 4,
  mtMisc = 5
};

// Unsigned-byte kinds; ztNone (255) is written and shown as -1.
enum TZoneType : uint8_t {
  ztDefault = 0,
  ztHousing = 1,
  ztPark = 2,
  ztWeaponShop = 3,
  ztMiscShop = 4,
  ztFoodShop = 5,
  ztHospital = 6,
  ztPoliceStation = 7,
  ztFactory = 8,
  ztDepot = 9,
  ztRestaurant = 10,
  ztOffice = 11,
  ztPawnShop = 12,
  ztFactionHQ = 13,
  ztBarracks = 14,
  ztMilitaryBase = 15,
  ztDungeon = 16,
  ztBank = 17,
  ztDisco = 18,
  ztNone = 255
};

// 255 stands for no order.
enum TAIOrder : uint8_t {
  aoWalking = 0,
  aoIdling = 1,
  aoMoveTo = 2,
  aoUse = 3,
  aoTalkTo = 4,
  aoFight = 5,
  aoPatrol = 6,
  aoFlee = 7,
  aoShop = 8,
  aoUseItem = 9,
  aoFollow = 10,
  aoClean = 11,
  aoSell = 12,
  aoNoOrder = 255
};

enum TItemUsage : uint8_t {
  iuReduceHunger = 0,
  iuStayAwake = 1,
  iuHealing = 2,
  iuDrugs = 3,
  iuHaveFun = 4,
  iuCombatBoost = 5,
  iuStealStuff = 6,
  iuRecoverStamina = 7,
  iuPlayerOnly = 8
};

// Reads a stored byte as an enumeration, keeping values that have no name.
template <typename E>
constexpr E FromByte(uint8_t b) {
  return static_cast<E>(static_cast<std::underlying_type_t<E>>(b));
}

template <typename E>
constexpr uint8_t ToByte(E value) {
  return static_cast<uint8_t>(value);
}

// A tile position with the accumulated cost path finding writes.
struct TPos {
  int16_t X = 0;
  int16_t Y = 0;
  int16_t Cost = 0;
  bool operator==(const TPos&) const = default;
};

// Chebyshev distance: the larger of the two axis distances.
constexpr int Chebyshev(int dx, int dy) { return std::max(dx < 0 ? -dx : dx, dy < 0 ? -dy : dy); }
constexpr int Chebyshev(TPos a, TPos b) { return Chebyshev(a.X - b.X, a.Y - b.Y); }

// Destination first; the last element is the next step.
using TPath = std::vector<TPos>;

struct TMap;
using pMap = TMap*;
// The sector maps to cross.
using TMapPath = std::vector<pMap>;

using TStats = std::array<int16_t, 5>;    // by TAgentStats
using TSkills = std::array<int16_t, 8>;   // skHandToHand .. skRifle; skHeavy has no slot
using TNeeds = std::array<int16_t, 6>;    // sleep, hunger, money, health, drug, fun
using TSoakList = std::array<int16_t, 8>; // by TDamageType; the eighth slot is carried, never read

// Need slots of TNeeds.
enum TNeedKind : uint8_t { nkSleep, nkHunger, nkMoney, nkHealth, nkDrug, nkFun };

// A set of body parts in 16 bits: bit n stands for the part of ordinal n.
struct TBodySet {
  uint16_t bits = 0;
  constexpr bool Has(TBodyPart part) const { return part < 16 && (bits >> part) & 1u; }
  constexpr void Include(TBodyPart part) {
    if (part < 16) bits = static_cast<uint16_t>(bits | (1u << part));
  }
  constexpr void Exclude(TBodyPart part) {
    if (part < 16) bits = static_cast<uint16_t>(bits & ~(1u << part));
  }
  bool operator==(const TBodySet&) const = default;
};

struct TWeapon;
struct TArmor;
struct TMiscItemDef;

// One inventory slot; Data refers to the content record (weapon, armour or misc item), not owned. Every
// citizen carries 50 and every container 20, so the record is held as a number and the slot takes 16 bytes.
struct TInventorySlot {
  TInventorySlot() = default;
  // The fields in their stored order.
  TInventorySlot(TItemType category, const void* data, TAmmoType ammo, int16_t quantity, int16_t durability,
                 uint16_t magazine, bool owned)
      : Data(data), Quantity(quantity), Durability(durability), Magazine(magazine), Category(category), Ammo(ammo),
        Owned(owned) {}

  TCompactPtr<const void> Data;
  int16_t Quantity = 0;
  int16_t Durability = 0;
  uint16_t Magazine = 0;
  TItemType Category = itNone;
  TAmmoType Ammo = amNone;
  bool Owned = false;

  bool IsEmpty() const { return Category == itNone; }
  const TWeapon* Weapon() const { return Category == itWeapon ? static_cast<const TWeapon*>(Data.get()) : nullptr; }
  const TArmor* Armor() const { return Category == itArmor ? static_cast<const TArmor*>(Data.get()) : nullptr; }
  const TMiscItemDef* Item() const {
    return Category == itMiscItem ? static_cast<const TMiscItemDef*>(Data.get()) : nullptr;
  }
};
static_assert(sizeof(TInventorySlot) <= 16, "an inventory slot stays within 16 bytes");

struct TItemEffect;

// One active effect of a creature.
struct TUnderEffect {
  TShortString<128> EffectID;
  int32_t EffectNum = -1;  // index in the database's effect list
  int32_t TimeLeft = 0;    // -1 never runs out
  // The record EffectID named when the entry was made, so the turn need not look it up; an entry made
  // without one is looked up by its ID.
  const TItemEffect* Effect = nullptr;
};

using TQuickStringList = std::vector<TShortString<128>>;
