// Sector maps and building floors: tiles, zones, the plot layout, and the objects and buildings they own.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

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

// One tile. Every map holds thousands, so the small fields are packed together after the large ones, and the
// effect ID is an interned number: effect IDs are few.
struct TNode {
  const TNodeData* Data = nullptr;  // shared terrain definition, not owned
  pActivator Activator;             // the one object standing here, or nil
  int32_t HP = 0;
  TInternedString<128, uint16_t> EffectID = kNone;  // timed tile effect; "none" when there is none
  int16_t Effect = -1;              // mark sprite; -1 none
  int16_t EffectDuration = 0;       // counted down on the viewed map only
  int16_t SmokeLevel = 0;
  int16_t Heat = 0;
  bool BlockVision = false;
  bool BlockPath = false;
};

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
  TShortString<255> FactionID;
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
  TActivatorList Activators;  // owned
  TCreatureList NPCList;      // rebuilt at every world turn, dead ones included
  PBuildingAncestor BuildingOwner;  // nil for a street map
  std::vector<std::vector<TNode>> Nodes;  // [x][y]
  TAbstractDef AbsMap{};
  TZoneList Zones;
  TBuildingList Buildings;  // owned
  TCityRing Ring = crCenter;
  TShortString<255> FactionID;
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
  // The tile at (x, y), or nil off the map.
  TNode* NodeAt(int x, int y);
  const TNode* NodeAt(int x, int y) const;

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
