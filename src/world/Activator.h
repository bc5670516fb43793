// World objects: the common object state with its one polymorphic use rule, and the kinds the world lists.
#pragma once

#include <cstdint>

#include "base/Text.h"
#include "content/Types.h"
#include "world/Cells.h"
#include "world/Inventory.h"
#include "world/ObjectClass.h"

struct TDatabase;
struct TLocalFaction;

class TActivator : public TzObjectClass {
 public:
  // The object defaults: "dummy", atDummy, "civilian", health 100, TTL -1, free access.
  TActivator();
  virtual ~TActivator();

  // The creature acts on the object: True when the use took place, False when it was refused and nothing
  // changed.
  virtual bool Use(const pCreature& creature) = 0;

  bool fBlock = false;
  bool fBlockView = false;
  bool fDestructible = false;
  bool fDestroyed = false;
  bool fVisible = false;  // drawn also outside the player's view
  TShortString<128> NameID;
  int32_t SpriteID = 0;
  int32_t DestID = 0;
  int32_t TTL = -1;  // turns left before the world removes it; negative never
  TActivatorType kind = atDummy;
  pZone CurrentZone = nullptr;
  pActivator MySelf;
  TCreatureList Owner;
  TShortString<255> FactionID = "civilian";
  TLocalFaction* FactionPtr = nullptr;
  bool FreeAccess = true;
  bool BeingUsed = false;
  int16_t MaxHealth = 100;
  int16_t Health = 100;
  int16_t Cover = 0;
};

// A lockable object; never made on its own.
class TLockable : public TActivator {
 public:
  // Draws the lock strength, then the security.
  explicit TLockable(TDatabase* mydb);

  TDatabase* DB = nullptr;
  bool fOpen = false;
  bool fLocked = false;
  uint8_t LockStrength = 0;
  uint8_t Security = 0;
};

class TContainer : public TLockable {
 public:
  // Four draws: the lockable's two, then its own lock strength and security.
  explicit TContainer(TDatabase* mydb);

  // The container rules for owners, thieves and couriers come with the container rules; refused until then.
  bool Use(const pCreature& creature) override;

  PInventory ItemList;  // 20 slots; may be the shared stock of the zone's shops
  bool IsLoot = false;
  TMiscItemType Category = mtAll;
};

class TShop : public TActivator {
 public:
  // Draws the seed, then the cash.
  TShop(TDatabase* mydb, TShopCategory cat);

  // The shopping trip comes with the shop rules; refused until then.
  bool Use(const pCreature& creature) override;

  int32_t Seed = 0;
  TDatabase* DB = nullptr;
  PInventory ItemList;  // own stock, 10 slots
  pActivator Container;  // the container whose inventory serves as the stock; not owned
  bool PawnMode = false;
  TShopCategory Category = shNone;
  TMiscItemType SubCat = mtMisc;
  bool AllowLegal = true;
  bool AllowIllegal = false;
  int32_t Cash = 0;
  int32_t ItemWanted = -1;
  int32_t QuantWanted = 0;
};

class TWorkItem : public TActivator {
 public:
  explicit TWorkItem(TDatabase* MyDB);

  // Working comes with the work item rules; refused until then.
  bool Use(const pCreature& creature) override;

  uint8_t progress = 0;
  TDatabase* db = nullptr;
  TWorkItemType SubType = wiComputer;
  TMiscItemType product = mtMisc;
  pActivator Container;  // receives a work bench's products; not owned
};

class TBed : public TActivator {
 public:
  TBed();

  // Sleeping and treatment come with the bed rules; refused until then.
  bool Use(const pCreature& creature) override;
};

// Removes a world object from the world: its tile's link, its map's list and its zone's list, keeping the
// order of the others, then frees it and clears its cell. False for a nil or cleared cell, or when the cell
// was in neither list. Other holders keep the cleared cell and see it as gone.
[[nodiscard]] bool RemoveActivator(const pActivator& Activator);
