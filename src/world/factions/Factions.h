// The factions of a game: their records, one runtime record each, relations, and the faction turn.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "content/Types.h"
#include "content/WorldRecords.h"
#include "world/Cells.h"

// The runtime record of one faction, at the same index as its faction record. Its lists hold cells, so a
// member or object removed from the world reads as gone.
struct TLocalData {
  PBuildingAncestor LocationHQ;  // nil until placed
  TCreatureList Members;         // living members
  TMapPath Sectors;              // sector maps owned
  TZoneList Zones;               // zones owned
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

  [[nodiscard]] int GetFactionCount() const { return static_cast<int>(FactionList.size()); }
  // The first faction with that ID, nil when none.
  [[nodiscard]] TLocalFaction* GetFaction(std::string_view FactionID) const;
  // The runtime record at that faction's index, nil when none.
  [[nodiscard]] TLocalData* GetData(std::string_view factionID) const;

  // Source's relation toward target: 100 for the same record, the slot's value, 0 without a slot (and 0
  // for nil).
  [[nodiscard]] int GetRelation(const TLocalFaction* source, const TLocalFaction* target) const;
  // By ID: 0 when either is not found.
  [[nodiscard]] int GetRelation(std::string_view source, std::string_view target) const;
  // Adds to source's relation toward target, within -200 .. 200, after freeing source's zero slots;
  // nothing for the same record or with no free slot.
  void AddRelation(TLocalFaction* source, const TLocalFaction* target, int value);
  // By ID: nothing for equal IDs or a faction not found.
  void AddRelation(std::string_view source, std::string_view target, int value);
  // As AddRelation, setting the value.
  void SetRelation(TLocalFaction* source, const TLocalFaction* target, int value);
  void SetRelation(std::string_view source, std::string_view target, int value);
  // Every slot whose value is 0 becomes free.
  static void ClearRelations(TLocalFaction* fac);
  void ClearRelations(std::string_view fac);

  // A record with the blank defaults.
  [[nodiscard]] static TLocalFaction NewBlankFaction();
  // Appends the record with a fresh runtime record; False, freeing it, when its ID exists.
  [[nodiscard]] bool AddFaction(std::unique_ptr<TLocalFaction> Faction);
  // A blank faction "generic-N" with the next counter value; nil when that ID exists.
  TLocalFaction* AddBlankFaction();
  // A random civil faction or gang named from the gang word lists (draws: prefix, name, colour, then the
  // numbers); nil when the gang sprite list cannot be read.
  TLocalFaction* AddRandomFaction(bool legal);
  // Takes the faction and its runtime record out of both lists, keeping the order of the rest. The records
  // are retired, not freed: citizens, objects, maps and other factions may still point at them, and they
  // stay valid until the manager is destroyed. False when not found.
  bool DelFaction(std::string_view FactionID);
  // Empties both lists (the records are retired as by DelFaction).
  void RemoveAllFactions();

  // Replaces data/factions/<ID>.kep; False for an ID that cannot name a file or a failed write.
  [[nodiscard]] bool SaveFactionToDisk(const TLocalFaction* Faction) const;
  // RemoveAllFactions, then every faction file in listing order; a file shorter than its record is reported
  // ("File Outdated: ") and skipped. False, with `error` naming the file, when one cannot be read at all.
  [[nodiscard]] bool LoadAllFactions(std::string& error);
  // Reads one file and appends it (without the test for an existing ID); nil, with `error`, when it is
  // missing or not one whole record.
  TLocalFaction* LoadFactionFromDisk(const std::filesystem::path& path, std::string& error);

  // Why the last AddRandomFaction gave nil (the file it could not read).
  std::string LastError;
  // The "File Outdated: " lines of the last LoadAllFactions, one per skipped file.
  std::vector<std::string> Outdated;

  // --- The faction turn (FactionTurn.cpp).

  // Once per world turn: every active faction counts its timer down and decides when it runs out.
  void DoTurn();
  // Every faction's sector and member lists rebuilt and its timer set to 500 - Aggression.
  void ResetAllTimers();
  // One decision: settle the invasion, recruit, pick a target sector and send fighters there.
  void DecisionMaker(std::string_view factionID);
  // Rebuild one list of the faction's runtime record and return it; an empty list for an unknown ID. The
  // member list pays every member 10 per owned sector.
  TMapPath UpdateSectorList(std::string_view factionID);
  TCreatureList UpdateMemberList(std::string_view factionID);
  TZoneList UpdateZoneList(std::string_view factionID);
  // Sectors of factions with a headquarters elsewhere whose relation toward MyFaction is below -10.
  [[nodiscard]] TMapPath GetEnemySectors(const TLocalFaction* MyFaction) const;
  // Sectors next to the faction's own (3 x 3 blocks) that it does not own, each once, in the order found.
  [[nodiscard]] TMapPath GetNeighborSectors(std::string_view factionID) const;

 private:
  // The runtime record of a newly appended faction.
  void AppendData(const TLocalFaction& faction);
  void RecruitInSectors(TLocalFaction* fac);
  void RecruitInSector(TLocalFaction* fac, pMap sector);

  std::vector<std::unique_ptr<TLocalFaction>> fRetired;  // removed records, kept for their holders
  std::vector<std::unique_ptr<TLocalData>> fRetiredData;
};
