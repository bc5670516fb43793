// The factions of a game: their records, one runtime record each, and the faction turn.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "content/Types.h"
#include "content/WorldRecords.h"
#include "world/Cells.h"

// The runtime record of one faction, at the same index as its faction record.
struct TLocalData {
  PBuildingAncestor LocationHQ;  // nil until placed
  TPtrList Members;              // living members
  TPtrList Sectors;              // sector maps owned
  TPtrList Zones;                // zones owned
  TFactionOrder Job = foIdle;
  pMap JobDest = nullptr;
  TLocalFaction* JobTarget = nullptr;
  int32_t Timer = 0;
};

class TFactionManager {
 public:
  explicit TFactionManager(pWorld WorldPtr) : MyWorld(WorldPtr) {}
  virtual ~TFactionManager();
  TFactionManager(const TFactionManager&) = delete;
  TFactionManager& operator=(const TFactionManager&) = delete;

  pWorld MyWorld = nullptr;
  bool fActive = true;
  int32_t fCounter = 0;
  int32_t fLoop = 0;
  std::vector<std::unique_ptr<TLocalFaction>> FactionList;  // owned, in load order
  std::vector<std::unique_ptr<TLocalData>> FactionData;     // owned, same index as FactionList

  // The first faction with that ID, nil when none.
  [[nodiscard]] TLocalFaction* GetFaction(std::string_view FactionID) const;

  // The faction AI's turn comes with the faction turn rules; it does nothing until then.
  void DoTurn();
};
