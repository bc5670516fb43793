// World objects: the common object state with its one polymorphic use rule, and the kinds the world lists.
#pragma once

#include <cstdint>
#include <string>

#include "base/Text.h"
#include "content/Types.h"
#include "world/Cells.h"
#include "world/Map.h"
#include "world/citizens/Inventory.h"
#include "world/ObjectClass.h"

struct TDatabase;
struct TFurniture;
struct TLocalFaction;

// The class an object was made as, for the hot paths that would otherwise ask the runtime: a template's
// kind may stand on an object of another class, so the kind does not tell.
enum class TObjectClass : uint8_t { Other, Door, Container, Shop, WorkItem, Bed, FoodDistro, Clutter, Stair, ItemDrop };

class TActivator : public TzObjectClass {
 public:
  // The object defaults: "dummy", atDummy, "civilian", health 100, TTL -1, free access.
  TActivator();
  virtual ~TActivator();

  // The creature acts on the object: True when the use took place, False when it was refused and nothing
  // changed.
  virtual bool Use(const pCreature& creature) = 0;

  // Moves the object to another tile of its map, relinking both tiles; a tile holding another object links
  // this one from then on. False, with nothing changed, when the object has no map or cell, or the target is
  // off the map.
  [[nodiscard]] bool MoveTo(TPos newpos);
  // Copies a furniture template; one draw picks the sprite among the template's sprite IDs (sprite 0 when it
  // has none). Kind-specific sub-categories are left to the generator.
  void LoadData(const TFurniture& furdata);

  [[nodiscard]] bool IsOwner(const pCreature& citizen) const;
  // Lists the citizen as an owner, closes free access and gives the citizen this object; nothing when it is
  // already an owner or the cell is empty.
  void AddOwner(const pCreature& citizen);
  // Takes the first occurrence out of Owner; free access opens again once nobody owns it. The citizen's own
  // list is not touched.
  [[nodiscard]] bool RemoveOwner(const pCreature& citizen);

  // The kind, the timer and the zone decide which of its map's lists hold the object, so they change only
  // through these.
  TActivatorType kind() const noexcept { return fKind; }
  void SetKind(TActivatorType value);
  int32_t TTL() const noexcept { return fTTL; }  // turns left before the world removes it; negative never
  void SetTTL(int32_t value);
  const pZone& CurrentZone() const noexcept { return fCurrentZone; }
  void SetCurrentZone(pZone zone);
  TObjectClass ObjectClass() const noexcept { return fClass; }

  bool fBlock = false;
  bool fBlockView = false;
  bool fDestructible = false;
  bool fDestroyed = false;
  bool fVisible = false;  // drawn also outside the player's view
  TInternedString<128> NameID;
  int32_t SpriteID = 0;
  int32_t DestID = 0;
  pActivator MySelf;
  TCreatureList Owner;
  TInternedString<255> FactionID = "civilian";
  TLocalFaction* FactionPtr = nullptr;
  bool FreeAccess = true;
  bool BeingUsed = false;
  int16_t MaxHealth = 100;
  int16_t Health = 100;
  int16_t Cover = 0;

 protected:
  // Brings the map's lists up to date after a field they depend on changed.
  void Relist();

  TObjectClass fClass = TObjectClass::Other;  // set by the constructor of each class below

 private:
  friend class TMapObjects;

  TActivatorType fKind = atDummy;
  int32_t fTTL = -1;
  pZone fCurrentZone = nullptr;
  TMapObjects* fListedOn = nullptr;  // the map list holding it
  uint64_t fListSeq = 0;             // its place there
  TCacheRole fRole = crNone;
};

// A lockable object; never made on its own. The lock rules live with the doors.
class TLockable : public TActivator {
 public:
  // Draws the lock strength, then the security.
  explicit TLockable(TDatabase* mydb);

  // The lock's difficulty for that picker, from "Impossible" to "Trivial"; "Unlocked" when it is not locked.
  [[nodiscard]] std::string GetRelativeDifficulty(const pCreature& creature) const;
  // One picking attempt, with its training, alarm and witness. True when the lock is unlocked afterwards.
  [[nodiscard]] bool Unlock(const pCreature& Creature);

  TDatabase* DB = nullptr;
  bool fOpen = false;
  bool fLocked = false;
  uint8_t LockStrength = 0;
  uint8_t Security = 0;
};

// A lockable object with an inventory (Containers.cpp).
class TContainer : public TLockable {
 public:
  static constexpr TObjectClass kClass = TObjectClass::Container;

  // Four draws: the lockable's two, then its own lock strength and security. Starts locked.
  explicit TContainer(TDatabase* mydb);

  // Household stock by the city ring of the container's map: a chance of a money slot, then a few stacks of
  // legal misc items of the container's category that are sold somewhere (any but food for mtAll). Without
  // a map nothing is drawn or added.
  void AddRandomItems();

  // An owner moves one stack in or out as its current job says, a thief empties the money and misc items
  // (after picking the lock), a courier picks up at a factory or depot and delivers elsewhere, earning 50
  // and locking the container. Anyone else is refused.
  bool Use(const pCreature& creature) override;

  // Loot is in no stock list.
  bool IsLoot() const noexcept { return fIsLoot; }
  void SetLoot(bool value);

  PInventory ItemList;  // 20 slots; may be the shared stock of the zone's shops
  TMiscItemType Category = mtAll;

 private:
  bool fIsLoot = false;
};

// A counter with a stock of items (Shops.cpp).
class TShop : public TActivator {
 public:
  static constexpr TObjectClass kClass = TObjectClass::Shop;

  // Draws the seed, then the cash.
  TShop(TDatabase* mydb, TShopCategory cat);

  // The price a buyer of that charisma pays for a base price: base - Round((charisma - 10) x base / 100).
  [[nodiscard]] static int32_t PriceFor(int32_t base, int charisma);
  // What a pawn shop pays a seller of that charisma: Round((charisma - 10) x base / 100) + base div 2.
  [[nodiscard]] static int32_t PawnPriceFor(int32_t base, int charisma);
  // Sales to the player take units out of the own stock: not in a weapon shop, nor without a container.
  [[nodiscard]] bool StockRunsDown() const;

  enum class TSale : uint8_t { Sold, SoldOut, TooExpensive, InventoryFull };
  // The player buys the goods for the cost: a copy made from the own stock's slot `stockSlot`, or with -1 a
  // pack that is not stock. Refused, with nothing changed, when that slot no longer holds the goods' item,
  // when the cost is above the buyer's money, or by the buyer's inventory. A sale charges the cost, takes
  // the goods' quantity out of a stock that runs down (the slot is emptied below 1 unit) and, for stock,
  // gives each owner a tenth of the cost, at most 1000.
  [[nodiscard]] TSale SellToPlayer(TCitizen& buyer, const TInventorySlot& goods, int stockSlot, int32_t cost);
  // The stock sales draw from: the linked container's inventory, else the shop's own.
  [[nodiscard]] TInventory* Stock() const;

  // Empties the own stock and fills it by category: weapons (with ammunition) and armour, or misc items of
  // the sub-category; a pawn shop or a shop without category stays empty.
  void AddItems();
  // The creature buys one random affordable misc item with the usage. False, with nothing changed, when
  // there is none or its inventory refuses.
  [[nodiscard]] bool Buy(const pCreature& creature, TItemUsage usage);
  // Shopping trip: one random affordable item the creature's job and needs call for.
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

 private:
  // Takes one unit of the sold stock slot (only when the stock is a container's), charges the buyer the
  // price of the base and pays the owners their share.
  void Sell(TCitizen& buyer, int stockSlot, int32_t base);
};

// Work items, beds and food sources (Furniture.cpp).
class TWorkItem : public TActivator {
 public:
  static constexpr TObjectClass kClass = TObjectClass::WorkItem;

  explicit TWorkItem(TDatabase* MyDB);

  // An office worker earns at a computer; a factory worker earns at a work bench, and every fifth use puts
  // a random product into the linked container and locks it. Anyone else, and any laboratory, is refused.
  bool Use(const pCreature& creature) override;

  // Work benches are listed for the factory workers.
  TWorkItemType SubType() const noexcept { return fSubType; }
  void SetSubType(TWorkItemType value);

  uint8_t progress = 0;
  TDatabase* db = nullptr;
  TMiscItemType product = mtMisc;
  pActivator Container;  // receives a work bench's products; not owned

 private:
  TWorkItemType fSubType = wiComputer;
};

class TBed : public TActivator {
 public:
  static constexpr TObjectClass kClass = TObjectClass::Bed;

  TBed();

  // Sleeping (a sleep need of 5 or more), or treatment in a hospital (a health need of 3 or more), for a
  // fee the sleeper can pay.
  bool Use(const pCreature& creature) override;
};

class TFoodDistro : public TActivator {
 public:
  static constexpr TObjectClass kClass = TObjectClass::FoodDistro;

  TFoodDistro();

  // Eating, when hungry at all; the fee is charged only when it can be paid.
  bool Use(const pCreature& creature) override;
};

// Furniture that only stands there.
class TClutter : public TActivator {
 public:
  static constexpr TObjectClass kClass = TObjectClass::Clutter;

  TClutter(const std::string& NewName, int32_t SID);

  // Always refused.
  bool Use(const pCreature& creature) override;
};

class TStair : public TActivator {
 public:
  static constexpr TObjectClass kClass = TObjectClass::Stair;

  TStair(pMap mDest, TPos pDest);

  // Puts the creature on the destination tile and map; distance and occupancy are the callers' to check.
  bool Use(const pCreature& creature) override;

  pMap fMapDest = nullptr;
  TPos fPosDest;
};

// Items lying on a tile.
class TItemDrop : public TActivator {
 public:
  static constexpr TObjectClass kClass = TObjectClass::ItemDrop;

  // Lies 300 turns.
  explicit TItemDrop(const TInventorySlot& itemtype);

  // Money goes to the creature's purse, anything else into its inventory; once picked up it refuses.
  bool Use(const pCreature& creature) override;

  TInventorySlot ItemRef;
  bool destroyme = false;  // picked up
};

// Removes a world object from the world: its tile's link, its map's list and its zone's list, keeping the
// order of the others, then frees it and clears its cell. False for a nil or cleared cell, or when the cell
// was in neither list. Other holders keep the cleared cell and see it as gone.
[[nodiscard]] bool RemoveActivator(const pActivator& Activator);

// The object as one of the classes above (or a class derived from one), or nil when it was made as another.
template <class T>
T* ObjectAs(TActivator* object) noexcept {
  return object && object->ObjectClass() == T::kClass ? static_cast<T*>(object) : nullptr;
}
template <class T>
const T* ObjectAs(const TActivator* object) noexcept {
  return object && object->ObjectClass() == T::kClass ? static_cast<const T*>(object) : nullptr;
}
