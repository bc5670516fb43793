// The shared enumerations keep their stored ordinals, each in one byte; the signed kinds read 255 as -1.
#include "content/Types.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// An enumerator's stored byte and the ordinal the record files hold for it.
struct TOrdinal {
  // Comes from ToByte, so a signed kind is held here as its byte: jtAny gives 255 and not -1.
  int stored;
  int expected;
};

// Deduces E from the enumerator, so one table can mix kinds and each entry still passes the size
// check for its own type. O(jtThief, 16) gives {16, 16}; if the enumerator moved to 17, the pair
// would be {17, 16} and the comparison below would report it.
template <typename E>
TOrdinal O(E value, int expected) {
  // Checked while compiling, for the type of each enumerator listed, so a kind that grows past one
  // byte stops the build before any test runs. The world record images give such a value a single
  // byte, and a wider type would not fit there.
  static_assert(sizeof(E) == 1, "every enumeration is stored in one byte");
  return {ToByte(value), expected};
}

// One enumeration with its listed values. TOrdinal holds plain ints and no longer knows the
// enumerator's type, which lets rows of different enumerations share one vector.
struct TEnumCase {
  // Text for the failure message only. Nothing ties it to the enumerators beside it, so it has to
  // be kept right by hand.
  std::string type;
  // The position in this list need not equal the ordinal: TJobType starts with jtAny, so its
  // position 1 is jtUnemployed with ordinal 0.
  std::vector<TOrdinal> values;
};

// The expected numbers are written out by hand, because files already stored hold these bytes. A
// new enumerator placed before skMedic would turn it from 3 into 4, and old records would then
// name another skill. An enumerator missing from the table is not noticed, so a new one needs its
// own entry here.
TEST(Enumerations, EveryValueKeepsItsStoredOrdinal) {
  // The value 255 occurs four times, for jtAny, asNone, mtAll and ztNone. The first three belong
  // to signed kinds, ztNone to an unsigned one, but ToByte has to give the same byte for all four.
  const std::vector<TEnumCase> cases = {
      {"TMaterialStrength",
       {O(msWeakest, 0), O(msWeak, 1), O(msNormal, 2), O(msSolid, 3), O(msReinforced, 4)}},
      {"TStairType",
       {O(stGoUp, 0), O(stGoDown, 1)}},
      {"TNodeType",
       {O(ntVoid, 0), O(ntFloor, 1), O(ntWall, 2), O(ntPavement, 3), O(ntRoad, 4), O(ntGrass, 5), O(ntWater, 6),
        O(ntRoadLineV, 7), O(ntRoadLineH, 8), O(ntRoadBlockN, 9), O(ntRoadBlockE, 10), O(ntRoadBlockS, 11),
        O(ntRoadBlockW, 12), O(ntSpecial, 13)}},
      {"TCityRing",
       {O(crCenter, 0), O(crMedium, 1), O(crOuter, 2), O(crSpecial, 3)}},
      {"TExitName",
       {O(exNorth, 0), O(exEast, 1), O(exSouth, 2), O(exWest, 3), O(exSquare, 4), O(exLarge, 5)}},
      {"TBuildingLook",
       {O(blSquare, 0), O(blLshape, 1), O(blRandom, 2), O(blLshapeNW, 3), O(blLshapeNE, 4), O(blLshapeSE, 5),
        O(blLshapeSW, 6), O(blTshape, 7)}},
      {"TBuildingSize",
       {O(bsSmall, 0), O(bsMedium, 1), O(bsLarge, 2), O(bsVeryLarge, 3)}},
      {"TActivatorType",
       {O(atDummy, 0), O(atDoor, 1), O(atContainer, 2), O(atStair, 3), O(atClutter, 4), O(atItem, 5), O(atShop, 6),
        O(atWorkItem, 7), O(atSleep, 8), O(atFoodDistro, 9), O(atSpawnPoint, 10)}},
      {"TAgentStats",
       {O(stStrength, 0), O(stAgility, 1), O(stPerception, 2), O(stEndurance, 3), O(stCharisma, 4)}},
      {"TAgentSkills",
       {O(skHandToHand, 0), O(skLockPick, 1), O(skStealth, 2), O(skMedic, 3), O(skTrade, 4), O(skHandgun, 5),
        O(skShotgun, 6), O(skRifle, 7), O(skHeavy, 8)}},
      {"TAmmoType",
       {O(amNone, 0), O(amGun, 1), O(amShotGun, 2), O(amSMG, 3), O(amRifle, 4), O(amRocket, 5), O(amFuel, 6),
        O(amBattery, 7), O(amThrow, 8)}},
      {"TItemType",
       {O(itNone, 0), O(itWeapon, 1), O(itArmor, 2), O(itAmmo, 3), O(itMoney, 4), O(itMiscItem, 5), O(itAlloy, 6)}},
      {"TShopCategory",
       {O(shNone, 0), O(shWeapon, 1), O(shMisc, 2), O(shPawn, 3)}},
      {"TWorkItemType",
       {O(wiComputer, 0), O(wiLab, 1), O(wiWorkBench, 2)}},
      {"TFactionOrder",
       {O(foIdle, 0), O(foInvade, 1), O(foDefend, 2), O(foKillEnemies, 3)}},
      {"TAIResultType",
       {O(reInProgress, 0), O(reSuccess, 1), O(reFailure, 2), O(reAborted, 3), O(rePending, 4)}},
      {"TPlayerAction",
       {O(paIdle, 0), O(paReload, 1), O(paSingleFire, 2), O(paMove, 3), O(paInteract, 4), O(paSelectMode, 5),
        O(paNone, 6), O(paBurstShot, 7), O(paUseItem, 8), O(paExamineMode, 9), O(paAttackLoc, 10)}},
      {"TGameMode",
       {O(gmStandard, 0), O(gmPolice, 1), O(gmZombie, 2), O(gmGangWar, 3)}},
      {"TBodyPart",
       {O(bpBody, 0), O(bpHead, 1), O(bpArm, 2), O(bpLeg, 3), O(bpTail, 4), O(bpNeck, 5), O(bpWings, 6),
        O(bpLowerBody, 7), O(bpUpperBody, 8), O(bpHeart, 9), O(bpGroin, 10), O(bpHands, 11), O(bpClaws, 12),
        O(bpBeak, 13), O(bpBack, 14)}},
      {"TDamageType",
       {O(dtPiercing, 0), O(dtSlashing, 1), O(dtImpact, 2), O(dtExplosive, 3), O(dtFire, 4), O(dtElectrical, 5),
        O(dtChemical, 6)}},
      {"TArmorCategory",
       {O(acPolice, 0), O(acCombat, 1), O(acCausual, 2), O(acPlayerOnly, 3)}},
      {"TJobType",
       {O(jtAny, 255), O(jtUnemployed, 0), O(jtCop, 1), O(jtOfficeWorker, 2), O(jtThug, 3), O(jtArmsDealer, 4),
        O(jtGrocer, 5), O(jtDoctor, 6), O(jtTrader, 7), O(jtFactoryWorker, 8), O(jtZombie, 9), O(jtCourier, 10),
        O(jtPickpocket, 11), O(jtGuard, 12), O(jtStreetSweeper, 13), O(jtPatrol, 14), O(jtBoss, 15), O(jtThief, 16)}},
      {"TAIState",
       {O(asNone, 255), O(asIdling, 0), O(asHungry, 1), O(asSleepy, 2), O(asWorking, 3), O(asWounded, 4),
        O(asAddicted, 5), O(asFighting, 6), O(asFleeing, 7)}},
      {"TMiscItemType",
       {O(mtAll, 255), O(mtFood, 0), O(mtMedicine, 1), O(mtDrug, 2), O(mtTech, 3), O(mtLuxury, 4), O(mtMisc, 5)}},
      {"TZoneType",
       {O(ztDefault, 0), O(ztHousing, 1), O(ztPark, 2), O(ztWeaponShop, 3), O(ztMiscShop, 4), O(ztFoodShop, 5),
        O(ztHospital, 6), O(ztPoliceStation, 7), O(ztFactory, 8), O(ztDepot, 9), O(ztRestaurant, 10), O(ztOffice, 11),
        O(ztPawnShop, 12), O(ztFactionHQ, 13), O(ztBarracks, 14), O(ztMilitaryBase, 15), O(ztDungeon, 16),
        O(ztBank, 17), O(ztDisco, 18), O(ztNone, 255)}},
      {"TAIOrder",
       {O(aoWalking, 0), O(aoIdling, 1), O(aoMoveTo, 2), O(aoUse, 3), O(aoTalkTo, 4), O(aoFight, 5), O(aoPatrol, 6),
        O(aoFlee, 7), O(aoShop, 8), O(aoUseItem, 9), O(aoFollow, 10), O(aoClean, 11), O(aoSell, 12)}},
      {"TItemUsage",
       {O(iuReduceHunger, 0), O(iuStayAwake, 1), O(iuHealing, 2), O(iuDrugs, 3), O(iuHaveFun, 4), O(iuCombatBoost, 5),
        O(iuStealStuff, 6), O(iuRecoverStamina, 7), O(iuPlayerOnly, 8)}},
  };
  for (const TEnumCase& c : cases) {
    // EXPECT_EQ lets the loop go on after a mismatch, so one run lists all the ordinals that
    // moved. The position printed counts from 0.
    for (std::size_t i = 0; i < c.values.size(); ++i)
      EXPECT_EQ(c.values[i].stored, c.values[i].expected) << c.type << " value " << i << " in the listed order";
  }
}

// Covers the way back from byte to enumerator, which the table above does not exercise.
TEST(Enumerations, SignedKindsReadTheByte255AsAny) {
  EXPECT_EQ(FromByte<TJobType>(255), jtAny);
  EXPECT_EQ(FromByte<TAIState>(255), asNone);
  EXPECT_EQ(FromByte<TMiscItemType>(255), mtAll);
  EXPECT_EQ(FromByte<TZoneType>(255), ztNone);
  EXPECT_EQ(int{FromByte<TZoneType>(255)}, 255) << "the zone kinds are unsigned";
  // A byte without a name survives the round trip.
  EXPECT_EQ(ToByte(FromByte<TJobType>(200)), 200);
  // As a signed byte, 200 reads as 200 - 256 = -56.
  EXPECT_EQ(int{FromByte<TJobType>(200)}, -56);
}

}  // namespace
