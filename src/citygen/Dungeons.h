// Dungeons: buildings rebuilt from their dungeon definition with rooms on every floor, enemies, loot and locks.
#pragma once

#include <cstdint>
#include <vector>

#include "citygen/Buildings.h"
#include "content/Templates.h"
#include "content/WorldRecords.h"
#include "world/citizens/Inventory.h"

// One row of a dungeon's loot or enemy list. Level 0 is the ground, k the floor k - 1.
struct TDungeonItem {
  TItemDef ItemPtr;                // loot: the weapon, armour or misc item; nil when not found
  const TNPCDef* NpcPtr = nullptr;  // enemies: the NPC template; nil when not found
  TItemType cat = itNone;           // loot rows only
  int32_t Min = 0;
  int32_t Max = 0;
  int32_t Level = 0;
};

class TDungeon : public TBuilding {
 public:
  explicit TDungeon(pWorld world);

  std::vector<TDungeonItem> LootList;
  std::vector<TDungeonItem> EnemyList;
  const TDungeonDef* DungeonData = nullptr;

  // Takes the dungeon's rows, then the building definition the dungeon names.
  void LoadData(const TDungeonDef* def);
  // The building's construction (the ground divided into rooms too), then enemies, loot and locks.
  void ConstructBuilding(TBuildingLook cat);

 private:
  // The map and zone of a row's level; False, with a debug line, for a level the building does not have.
  [[nodiscard]] bool LevelOf(const TDungeonItem& row, const char* what, pMap& map, pZone& zone) const;
  void SpawnEnemies();
  void PlaceLoot();
  void SetLockLevels();
};

// The lock strength around which a dungeon's containers lie, by the definition's LockLevel (0 .. 6).
[[nodiscard]] int DungeonLockBase(int lockLevel);
