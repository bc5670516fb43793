// Sector maps and building floors: tiles, zones, the plot layout, and the objects and buildings they own.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "base/Compact.h"
#include "base/Text.h"
#include "content/Types.h"
#include "content/WorldRecords.h"
#include "world/Cells.h"

struct TZoneDef;
struct TLocalFaction;

// A tile effect record of the world's EffectList.
struct TEffect {
  int32_t Index = 0;
  TPos pos;
  pMap Map = nullptr;
};

using TEffectList = std::vector<TEffect>;

// A tile's link to the object standing on it in four bytes: a number into a process-wide table of cell
// references, where the link's reference is held for as long as the link holds it. Reads, compares and
// converts as a pActivator; a nil link has number 0 and takes no entry.
class TTileLink {
 public:
  TTileLink() = default;
  TTileLink(const pActivator& cell) { Set(cell); }
  TTileLink(const TTileLink& other) { Set(other.Get()); }
  TTileLink(TTileLink&& other) noexcept : fSlot(other.fSlot) { other.fSlot = 0; }
  TTileLink& operator=(const TTileLink& other) {
    if (this != &other) Set(other.Get());
    return *this;
  }
  TTileLink& operator=(TTileLink&& other) noexcept {
    if (this != &other) {
      reset();
      fSlot = other.fSlot;
      other.fSlot = 0;
    }
    return *this;
  }
  TTileLink& operator=(const pActivator& cell) {
    Set(cell);
    return *this;
  }
  ~TTileLink() { reset(); }

  // The entry stays where it is while the link holds it: the table never moves its entries.
  const pActivator& Get() const { return Table()[fSlot]; }
  operator const pActivator&() const { return Get(); }
  explicit operator bool() const { return static_cast<bool>(Get()); }
  void reset() noexcept;
  friend bool operator==(const TTileLink& a, const pActivator& b) { return a.Get() == b; }

 private:
  void Set(const pActivator& cell);
  // Entry 0 stays nil. Never destroyed: tiles freed at program exit still release their entries.
  static std::deque<pActivator>& Table() {
    static auto* table = new std::deque<pActivator>(1);
    return *table;
  }
  static std::vector<uint32_t>& FreeSlots() {
    static auto* freeSlots = new std::vector<uint32_t>;
    return *freeSlots;
  }
  uint32_t fSlot = 0;
};

inline TActivator* Deref(const TTileLink& link) { return Deref(link.Get()); }

// One tile. Every map holds thousands (a 20 x 20 city over two million), so each field is as small as its
// values allow: the terrain and the object are numbers into tables, the effect ID an interned number.
struct TNode {
  int32_t HP = 0;
  TCompactPtr<const TNodeData> Data;  // shared terrain definition, not owned
  TTileLink Activator;       // the one object standing here, or nil
  int16_t Effect = -1;       // mark sprite; -1 none
  int16_t EffectDuration = 0;  // counted down on the viewed map only
  int16_t SmokeLevel = 0;
  int16_t Heat = 0;
  TInternedString<128, uint16_t> EffectID = kNone;  // timed tile effect; "none" when there is none
  bool BlockVision = false;
  bool BlockPath = false;
};
static_assert(sizeof(TNode) <= 24, "a tile stays within 24 bytes");

// The object standing on the tile; nil when there is none or it is gone.
inline TActivator* ObjectOn(const TNode& node) { return Deref(node.Activator); }
// The tile's terrain is indoor; False without terrain.
inline bool IsIndoorTile(const TNode& node) { return node.Data && node.Data->Indoor; }

// A rectangular zone of a map: a room or an open area with a kind and owners.
struct TZone {
  const TZoneDef* DataPtr = nullptr;
  TPos Pos1;  // upper-left, inclusive
  TPos Pos2;  // lower-right, inclusive
  TZoneType ZoneType = ztDefault;
  TInternedString<255> FactionID;
  TLocalFaction* FactionPtr = nullptr;
  pMap CurrentMap = nullptr;
  TCreatureList Owners;
  int16_t OwnerCnt = 0;
  TActivatorList Activators;  // not owned: the map owns its objects
  pActivator Entrance;
  TBuildingSize Size = bsSmall;
  bool IsPrivate = false;

  bool Holds(int x, int y) const { return Pos1.X <= x && x <= Pos2.X && Pos1.Y <= y && y <= Pos2.Y; }
};

// One plot of a sector's 7 x 7 plot grid.
struct TAbstractBlock {
  uint8_t Kind = 0;  // 0 building plot, 255 road plot
  TBuildingLook Look = blRandom;
  bool Linked = false;
  TExitName LinkTo = exNorth;
  bool Done = false;
};

// Indexed [x][y].
using TAbstractDef = std::array<std::array<TAbstractBlock, 7>, 7>;

// The lists the world turn's cache is made from: each object joins at most one, by its kind, class, zone
// and the fields below; the turn still tests what may have changed since (stock, a zone gone).
enum TCacheRole : uint8_t {
  crNone,
  crShop,           // a shop object
  crBench,          // a work bench
  crHospitalBed,    // a bed in a hospital zone
  crStockContainer, // a container, not loot, in a factory, depot or one of the five shop-like zones
  crRoleCount
};

// An object in one of a map's indexes; `Seq` is its place in the map's list.
struct TListedObject {
  uint64_t Seq = 0;
  pActivator Cell;
};
using TListedObjects = std::vector<TListedObject>;

// A map's objects in the order they came (a removal keeps the order of the others), read like a vector and
// changed only through Add, Remove and Clear. Beside the list it keeps, in the same order, the objects of each
// kind for the finders, the timed ones (TTL 0 or more) and the cache candidates for the world turn; an
// object's setters of the fields these depend on keep them up to date.
class TMapObjects {
 public:
  TMapObjects() = default;
  TMapObjects(const TMapObjects&) = delete;
  TMapObjects& operator=(const TMapObjects&) = delete;
  // Objects still listed when the list goes stay alive in their cells but leave the map.
  ~TMapObjects() { Clear(); }

  using const_iterator = TActivatorList::const_iterator;
  const_iterator begin() const noexcept { return fList.begin(); }
  const_iterator end() const noexcept { return fList.end(); }
  auto rbegin() const noexcept { return fList.rbegin(); }
  auto rend() const noexcept { return fList.rend(); }
  size_t size() const noexcept { return fList.size(); }
  bool empty() const noexcept { return fList.empty(); }
  const pActivator& operator[](size_t i) const noexcept { return fList[i]; }
  const pActivator& front() const noexcept { return fList.front(); }
  const pActivator& back() const noexcept { return fList.back(); }
  operator const TActivatorList&() const noexcept { return fList; }
  const TActivatorList& List() const noexcept { return fList; }
  friend bool operator==(const TMapObjects& objects, const TActivatorList& list) { return objects.fList == list; }

  // Appends the object of the cell; nothing for a nil or cleared cell or one already on a list.
  void Add(const pActivator& cell);
  // Takes the cell out, keeping the order of the others. False when it is not listed here.
  bool Remove(const pActivator& cell);
  // Empties the list; the objects leave the map and live on while their cells are held.
  void Clear();
  // Empties the list and hands its cells over, the objects already out of the map's care.
  [[nodiscard]] TActivatorList TakeAll();

  // The objects of a kind; every kind without a name shares one list, which the caller filters.
  const TListedObjects& OfKind(TActivatorType kind) const noexcept;
  const TListedObjects& Timed() const noexcept { return fTimed; }
  const TListedObjects& Candidates(TCacheRole role) const noexcept { return fRoles[role]; }
  // How many listed objects were freed without leaving the list first; any makes the list unreliable.
  int Lost() const noexcept { return fLost; }

  // Called by the object when a field an index depends on changed, and when it is freed while listed.
  void Relist(TActivator& object);
  void NoteLost() noexcept { ++fLost; }

 private:
  static constexpr size_t kKindLists = atSpawnPoint + 2;  // the last one for kinds without a name
  static size_t KindList(TActivatorType kind) noexcept {
    return kind <= atSpawnPoint ? static_cast<size_t>(kind) : kKindLists - 1;
  }

  TActivatorList fList;
  std::array<TListedObjects, kKindLists> fByKind;
  TListedObjects fTimed;
  std::array<TListedObjects, crRoleCount> fRoles;
  uint64_t fNextSeq = 0;
  int fLost = 0;
};

// A sector map, or an upper floor of a building (the ground floor is part of its sector map). The map owns
// its objects, its buildings and every zone record made for it; destroying it frees them all, and
// references to its zones held elsewhere read as nil from then on.
struct TMap {
  TMap() = default;
  ~TMap();
  TMap(const TMap&) = delete;
  TMap& operator=(const TMap&) = delete;

  int32_t Seed = 0;
  std::string Name;
  uint16_t MaxX = 0;
  uint16_t MaxY = 0;
  uint16_t PosX = 0;
  uint16_t PosY = 0;
  uint16_t Population = 0;
  TMapObjects Activators;  // owned
  TCreatureList NPCList;      // rebuilt at every world turn, dead ones included
  PBuildingAncestor BuildingOwner;  // nil for a street map
  std::vector<std::vector<TNode>> Nodes;  // [x][y]
  TAbstractDef AbsMap{};
  TZoneList Zones;
  TBuildingList Buildings;  // owned
  TCityRing Ring = crCenter;
  TInternedString<255> FactionID;
  TLocalFaction* FactionPtr = nullptr;
  pMap ExitNorth = nullptr;
  pMap ExitSouth = nullptr;
  pMap ExitWest = nullptr;
  pMap ExitEast = nullptr;
  pMap ExitUp = nullptr;
  pMap ExitDown = nullptr;
  pActivator ExitUpStair;
  pActivator exitDownStair;

  bool OnMap(int x, int y) const { return x >= 0 && y >= 0 && x < MaxX && y < MaxY; }
  // The tile at (x, y), or nil off the map; inline, as the walks over neighbours and squares call it per tile.
  TNode* NodeAt(int x, int y) { return const_cast<TNode*>(static_cast<const TMap*>(this)->NodeAt(x, y)); }
  const TNode* NodeAt(int x, int y) const {
    if (!OnMap(x, y) || static_cast<size_t>(x) >= Nodes.size() || static_cast<size_t>(y) >= Nodes[x].size())
      return nullptr;
    return &Nodes[x][y];
  }

  // Sizes the tile grid to MaxX x MaxY fresh tiles.
  void ResizeNodes();

  // A new zero-filled zone record owned by this map; the caller lists it where it belongs (Zones, a
  // building's base zone).
  [[nodiscard]] pZone NewZone();
  // Frees a zone record of this map and takes it out of Zones; every other holder then reads it as nil.
  // False for a zone that is not a record of this map.
  [[nodiscard]] bool ReleaseZone(const pZone& zone);

 private:
  std::vector<TCellRef<TZone>> fZoneRecords;
};
