// The loaded content database: one list per record kind plus the word lists, its lookups, picks and loader.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/Log.h"
#include "content/Items.h"
#include "content/Messages.h"
#include "content/Templates.h"
#include "content/WorldRecords.h"

// Every record is allocated on its own and owned by its list, so references to it stay valid while the
// database lives.
using PWeaponList = std::vector<std::unique_ptr<TWeapon>>;
using PArmorList = std::vector<std::unique_ptr<TArmor>>;
using PItemEffectList = std::vector<std::unique_ptr<TItemEffect>>;
using TFurnitureList = std::vector<TFurniture>;  // held by value; FindFurniture copies
using PZoneDefList = std::vector<std::unique_ptr<TZoneDef>>;
using PNpcDefList = std::vector<std::unique_ptr<TNPCDef>>;
using PMiscItemList = std::vector<std::unique_ptr<TMiscItemDef>>;
using PNodeDataList = std::vector<std::unique_ptr<TNodeData>>;
using PBuildingDefList = std::vector<std::unique_ptr<TBuildingDef>>;
using PDungeonDefList = std::vector<std::unique_ptr<TDungeonDef>>;
using TWordList = std::vector<std::string>;

// The longest word-list entry: a name or a spoken line as a short string holds it, which the HUD and the log
// show whole.
inline constexpr std::size_t kMaxWordLength = 255;

struct TDatabase {
  PWeaponList Weapons;  // entry 0 is the default weapon
  PArmorList Armors;
  PItemEffectList Effects;
  TFurnitureList Furnitures;
  PZoneDefList ZoneTypes;
  PNpcDefList NPCTypes;
  PMiscItemList MiscItems;
  PNodeDataList Nodes;
  PBuildingDefList Buildings;
  PDungeonDefList Dungeons;

  TWordList Locations;
  TWordList fName_M;
  TWordList fName_F;
  TWordList LastName;
  TWordList dDetected;
  TWordList dFlee;
  TWordList dCombat;
  TWordList GangPrefix;
  TWordList GangName;

  // Frees every record, in the teardown order of the world.
  void Clear();
};
using PDatabase = TDatabase*;

// Lookups: the whole ID, compared exactly and case-sensitively; the first match in list order. They scan the
// list as it stands, so records added, moved or renamed at any time are found where they are now.
[[nodiscard]] PWeapon FindWeapon(const TDatabase& DB, std::string_view ID);
[[nodiscard]] int32_t WeaponIndexOf(const TDatabase& DB, std::string_view ID);  // -1 when absent
[[nodiscard]] PArmor FindArmor(const TDatabase& DB, std::string_view ID);
[[nodiscard]] int32_t ArmorIndexOf(const TDatabase& DB, std::string_view ID);
[[nodiscard]] PMiscItemDef FindMiscItem(const TDatabase& DB, std::string_view ID);
[[nodiscard]] int32_t MiscItemIndexOf(const TDatabase& DB, std::string_view ID);
[[nodiscard]] PItemEffect FindEffect(const TDatabase& DB, std::string_view ID);
[[nodiscard]] int32_t EffectIndexOf(const TDatabase& DB, std::string_view ID);
[[nodiscard]] PNodeData FindNodeData(const TDatabase& DB, std::string_view ID);
[[nodiscard]] PBuildingDef FindBuildingDef(const TDatabase& DB, std::string_view ID);
[[nodiscard]] PNPCDef FindNpcDef(const TDatabase& DB, std::string_view ID);
// The first dungeon definition whose BuildingID is the template's NameID.
[[nodiscard]] PDungeonDef FindDungeonDefForBuilding(const TDatabase& DB, const TBuildingDef& Def);
// Sets F.Name to "none" (the rest of F kept), then copies the first match into F. True when found.
[[nodiscard]] bool FindFurniture(const TDatabase& DB, std::string_view ShortName, TFurniture& F);

// Random picks: candidates in list order, one Random(count) only when there is a candidate; nullptr and no
// draw when there is none.
[[nodiscard]] PBuildingDef GetRandomBuildingDef(const TDatabase& DB, TZoneType Kind, TBuildingSize Size);
// mtAll takes every misc item.
[[nodiscard]] PMiscItemDef GetRandomMiscItem(const TDatabase& DB, TMiscItemType ItemType);
// Tiles with that Indoor flag and that Terrain; ntVoid takes every terrain.
[[nodiscard]] PNodeData GetRandomNodeData(const TDatabase& DB, TNodeType Terrain, bool Indoor);
// Tiles of exactly that Terrain, indoor or not.
[[nodiscard]] PNodeData GetRandomNodeOfTerrain(const TDatabase& DB, TNodeType Terrain);
// NPC templates not marked DoNotUse; jobs and factions compared exactly (jtAny matches only Job -1).
[[nodiscard]] PNPCDef GetRandomNpcDefOfFaction(const TDatabase& DB, std::string_view FactionID);
[[nodiscard]] PNPCDef GetRandomNpcDefOfJobAndFaction(const TDatabase& DB, TJobType Job, std::string_view FactionID);
[[nodiscard]] PNPCDef GetRandomNpcDefOfJob(const TDatabase& DB, TJobType Job);

// Every building template of that Size whose Kind is not ztDungeon, in list order, repeated as often as its
// density for the ring (none for crSpecial). The caller owns the list, not the records. No draw.
[[nodiscard]] std::vector<PBuildingDef> GetWeightedBuildingDefs(const TDatabase& DB, TBuildingSize Size,
                                                                TCityRing Ring);

// Loads every content list from the program folder in the fixed order, logging each step. False with
// `error` naming the file (and line) when the world cannot be created from this content; the database is
// then left empty.
[[nodiscard]] bool LoadContent(TDatabase& db, TLogOutput& log, TGauge& gauge, const TMessageCallback& message,
                               std::string& error);
