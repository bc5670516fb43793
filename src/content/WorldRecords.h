// The world content records: tiles, building and dungeon templates, factions and body parts, with their byte layouts.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "base/Text.h"
#include "content/RecordLayout.h"
#include "content/Types.h"

inline constexpr std::size_t kNodeDataRecordSize = 680;
inline constexpr std::size_t kBuildingDefRecordSize = 2722;
inline constexpr std::size_t kDungeonDefRecordSize = 29936;
inline constexpr std::size_t kDungeonEntryRecordSize = 144;
inline constexpr std::size_t kLocalFactionRecordSize = 2188;
inline constexpr std::size_t kFactionRelationRecordSize = 136;
inline constexpr std::size_t kBodyPartInfoRecordSize = 296;

inline constexpr std::size_t kDungeonTableLength = 101;
inline constexpr std::size_t kFactionRelationSlots = 10;
inline constexpr std::size_t kBuildingLevelSlots = 10;

// A terrain tile template.
struct TNodeData {
  TShortString<128> Name;
  TShortString<128> ID;
  bool Block = false;
  bool BlockView = false;
  bool Indoor = false;
  bool CanBurn = false;
  int16_t Health = 0;
  bool Destroyable = false;
  int16_t Weight = 0;  // added to the path cost of a step onto the tile
  int16_t Sound = 0;
  TNodeType Terrain = ntVoid;
  TShortString<128> Sprite;
  int32_t SpriteID = 0;
  TShortString<128> SpriteDam;
  int32_t SpriteDamID = 0;
  TShortString<128> SpriteDes;
  int32_t SpriteDesID = 0;
  TMaterialStrength Strength = msWeakest;
};
using PNodeData = TNodeData*;

// A building template for the generator.
struct TBuildingDef {
  TShortString<255> Name;
  TShortString<128> NameID;
  TShortString<255> Desc;
  TZoneType Kind = ztDefault;
  TBuildingSize Size = bsSmall;
  uint16_t Density0 = 0;  // weight in the centre ring
  uint16_t Density1 = 0;  // inner ring
  uint16_t Density2 = 0;  // outer ring
  uint16_t GoodValue = 0;
  uint16_t SecDoors = 0;
  uint16_t SecCont = 0;
  TShortString<128> SignID;
  TShortString<128> WallID;   // "any": a random indoor wall tile
  TShortString<128> FloorID;  // "any": a random indoor floor tile
  TShortString<128> WindowID;
  TShortString<128> DoorID;
  bool Outside = false;
  TShortString<128> GroundLvl;
  std::array<TShortString<128>, kBuildingLevelSlots> Levels;  // lowest first; the first "none" ends the list
};
using PBuildingDef = TBuildingDef*;

// One row of a dungeon's loot or enemy table; an ID of "none" ends the table.
struct TDungeonEntry {
  TItemType Kind = itNone;  // loot rows only
  TShortString<128> ID;     // item ID (loot) or NPC template ID (enemy)
  int32_t Min = 0;
  int32_t Max = 0;
  int32_t Level = 0;  // 0 the ground, k floor k - 1
};

// An underground complex bound to a building template.
struct TDungeonDef {
  TShortString<128> NameID;
  TShortString<255> Name;
  TShortString<255> Description;
  TShortString<66> Sprite;
  int32_t SpriteID = 0;
  TShortString<128> BuildingID;
  int16_t LockLevel = 0;
  std::array<TDungeonEntry, kDungeonTableLength> LootTable;
  std::array<TDungeonEntry, kDungeonTableLength> EnemyTable;
  int16_t LevelCount = 0;
  bool GenericLoot = false;
};
using PDungeonDef = TDungeonDef*;

// One relation slot of a faction; ID "none" marks a free slot.
struct TFactionRelation {
  TShortString<128> ID;
  int32_t Value = 0;  // -200 .. 200
};

// A faction definition.
struct TLocalFaction {
  TShortString<255> Name;
  TShortString<128> ID;
  uint32_t Color = 0;  // 0x00BBGGRR
  TShortString<128> Sprite;
  int32_t SpriteID = 0;
  bool Legal = false;
  bool Police = false;
  uint8_t ThugPercent = 0;
  uint8_t Kamikazes = 0;
  uint8_t Aggression = 0;
  uint8_t PowerRating = 0;
  int32_t Funds = 0;
  TShortString<128> EffectName;
  int32_t EffectID = 0;  // run-time index of that effect
  TShortString<128> ZoneID;
  std::array<TFactionRelation, kFactionRelationSlots> Relations;
  std::array<bool, 17> Jobs{};  // by TJobType 0 .. 16
  TJobType AttackJob = jtUnemployed;
  bool IgnoreWarfare = false;
};
using PLocalFaction = TLocalFaction*;

// One body part; a body file is a run of these records.
struct TBodyPartInfo {
  TBodyPart Part = bpBody;
  int32_t ItemIndex = 0;
  const TArmor* ArmorPtr = nullptr;  // worn armour, not owned; never taken from a file
  int16_t Health = 0;
  int16_t MaxHealth = 0;
  int16_t Accuracy = 0;
  // Effect IDs, interned: every citizen's body repeats the same few.
  TInternedString<128> WoundedFX;
  TInternedString<128> CriticalFX;
  bool Vital = false;
  TSoakList InnateSoak{};
};

template <>
const TRecordLayout<TNodeData>& LayoutOf<TNodeData>();
template <>
const TRecordLayout<TBuildingDef>& LayoutOf<TBuildingDef>();
template <>
const TRecordLayout<TDungeonEntry>& LayoutOf<TDungeonEntry>();
template <>
const TRecordLayout<TDungeonDef>& LayoutOf<TDungeonDef>();
template <>
const TRecordLayout<TFactionRelation>& LayoutOf<TFactionRelation>();
template <>
const TRecordLayout<TLocalFaction>& LayoutOf<TLocalFaction>();
template <>
const TRecordLayout<TBodyPartInfo>& LayoutOf<TBodyPartInfo>();
