// The faction turn: timers, member pay, invasions settled and started, recruiting in owned sectors.
#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "base/Random.h"
#include "content/DisplayTexts.h"
#include "world/Building.h"
#include "world/Map.h"
#include "world/World.h"
#include "world/citizens/Citizen.h"
#include "world/factions/Factions.h"

namespace {

// Timers count world turns: an Aggression of 100 gives 500 - 100 = 400 turns between decisions.
constexpr int kDecisionBase = 500;
constexpr int kSendRange = 3;  // sectors
constexpr int kPayPerSector = 10;
constexpr int kMarches = 4;
constexpr int kPatrolTurns = 30;
// Lower than kEnemyRelation on purpose of the test in GetEnemySectors: an invader set to -50
// toward the police passes "below -10", so its sectors become police targets.
constexpr int kInvasionRelation = -50;
constexpr int kEnemyRelation = -10;

int DecisionInterval(const TLocalFaction& fac) { return kDecisionBase - fac.Aggression; }

// Sector maps, x outer, y inner.
template <typename Visit>
void ForEachSector(const TWorld& world, Visit visit) {
  for (const auto& column : world.MapList)
    for (const auto& map : column)
      if (map) visit(map.get());
}

}  // namespace

// A skipped faction's timer stands still. The others decide on the call that brings the timer to
// 0, so a timer of 400 runs out on the 400th call, and a new record, starting at 0, decides on its
// first.
void TFactionManager::DoTurn() {
  if (!MyWorld) return;
  for (size_t i = 0; i < FactionList.size(); ++i) {
    TLocalFaction& fac = *FactionList[i];
    TLocalData& data = *FactionData[i];
    if (fac.IgnoreWarfare) continue;
    if (fac.ID == "police" && MyWorld->Settings.GameMode == gmGangWar) continue;
    --data.Timer;
    if (data.Timer >= 1) continue;
    // The faction's own ID: the decision may retire nothing, but keep a copy against list changes.
    const std::string id = fac.ID.str();
    // Sectors come before members, because the pay handed out by UpdateMemberList is worked out
    // from the sector list.
    UpdateSectorList(id);
    UpdateMemberList(id);
    DecisionMaker(id);
    data.Timer = DecisionInterval(fac);
  }
}

// Rebuilding the member lists also pays the members, so each call hands out one round of pay.
void TFactionManager::ResetAllTimers() {
  for (size_t i = 0; i < FactionList.size(); ++i) {
    const std::string id = FactionList[i]->ID.str();
    UpdateSectorList(id);
    UpdateMemberList(id);
    FactionData[i]->Timer = DecisionInterval(*FactionList[i]);
  }
}

// Ownership is read from the map's FactionID text, not its FactionPtr. The caller gets the list by
// value, while the record keeps its own for pay, recruiting and the neighbour search.
TMapPath TFactionManager::UpdateSectorList(std::string_view factionID) {
  TLocalData* data = GetData(factionID);
  if (!data || !MyWorld) return {};
  data->Sectors.clear();
  ForEachSector(*MyWorld, [&](TMap* map) {
    if (map->FactionID == factionID) data->Sectors.push_back(map);
  });
  return data->Sectors;
}

TCreatureList TFactionManager::UpdateMemberList(std::string_view factionID) {
  TLocalData* data = GetData(factionID);
  if (!data || !MyWorld) return {};
  data->Members.clear();
  // Uses the sector list as last built: 3 sectors give each living member 30.
  const int64_t pay = int64_t{kPayPerSector} * static_cast<int64_t>(data->Sectors.size());
  for (const pCreature& cell : MyWorld->People) {
    TCitizen* person = Deref(cell);
    if (!person || !IsCreatureAlive(cell) || person->FactionID != factionID) continue;
    data->Members.push_back(cell);
    // The sum is made in 64 bits and capped, so a full purse stays at the int32 maximum instead of
    // wrapping negative.
    person->Money = static_cast<int32_t>(std::min<int64_t>(person->Money + pay, std::numeric_limits<int32_t>::max()));
  }
  return data->Members;
}

TZoneList TFactionManager::UpdateZoneList(std::string_view factionID) {
  TLocalData* data = GetData(factionID);
  if (!data || !MyWorld) return {};
  data->Zones.clear();
  ForEachSector(*MyWorld, [&](TMap* map) {
    for (const PBuildingAncestor& cell : map->Buildings) {
      const TBuildingAncestor* building = Deref(cell);
      // Barracks are left out with all their levels; a building without Data still counts.
      if (!building || (building->Data && building->Data->Kind == ztBarracks)) continue;
      // The base zone follows the building's owner, while each level zone below is matched by its
      // own FactionID, so one building can give zones to several factions.
      if (building->FactionID == factionID && building->BaseZone) data->Zones.push_back(building->BaseZone);
      for (int k = 0; k < building->Levels; ++k) {
        const pZone zone = building->LevelZone(k);
        if (zone && zone->FactionID == factionID) data->Zones.push_back(zone);
      }
    }
  });
  return data->Zones;
}

// Starts from the stored sector list, so UpdateSectorList must have run since ownership last
// changed.
TMapPath TFactionManager::GetNeighborSectors(std::string_view factionID) const {
  TMapPath found;
  const TLocalData* data = GetData(factionID);
  if (!data || !MyWorld) return found;
  const int width = static_cast<int>(MyWorld->MapList.size());
  for (const pMap own : data->Sectors) {
    for (int x = own->PosX - 1; x <= own->PosX + 1; ++x) {
      for (int y = own->PosY - 1; y <= own->PosY + 1; ++y) {
        if (x < 0 || x >= width) continue;
        const pMap next = MyWorld->SectorMap(x, y);
        if (!next || next->FactionID == factionID) continue;
        // The blocks around adjoining sectors overlap, so a neighbour can turn up more than once;
        // a duplicate would raise its odds in the random pick.
        if (std::find(found.begin(), found.end(), next) == found.end()) found.push_back(next);
      }
    }
  }
  return found;
}

TMapPath TFactionManager::GetEnemySectors(const TLocalFaction* MyFaction) const {
  TMapPath found;
  if (!MyWorld) return found;
  ForEachSector(*MyWorld, [&](TMap* map) {
    TLocalFaction* owner = map->FactionPtr;
    if (!owner) return;
    const TLocalData* data = GetData(owner->ID);
    const TBuildingAncestor* hq = data ? Deref(data->LocationHQ) : nullptr;
    // The sector holding the headquarters is never a target, nor is any sector of a faction whose
    // headquarters is not placed or is gone.
    if (!hq || hq->MapPtr == map) return;
    // The owner's feeling toward MyFaction counts, not the reverse. Exactly -10 is not enough, and
    // MyFaction's own sectors drop out because a record's relation to itself is 100.
    if (GetRelation(owner, MyFaction) < kEnemyRelation) found.push_back(map);
  });
  return found;
}

void TFactionManager::RecruitInSectors(TLocalFaction* fac) {
  const TLocalData* data = GetData(fac->ID);
  if (!data) return;
  const TMapPath sectors = data->Sectors;
  for (const pMap sector : sectors) RecruitInSector(fac, sector);
}

// Goes by where a person lives, not where they stand, and takes members of other factions too.
// Recruits enter the Members list only at its next rebuild, so they are not sent out in the same
// decision.
void TFactionManager::RecruitInSector(TLocalFaction* fac, pMap sector) {
  for (const pCreature& cell : MyWorld->People) {
    TCitizen* p = Deref(cell);
    // The player's character is never recruited.
    if (!p || p->IsPlayer || !IsCreatureAlive(cell)) continue;
    if (p->HomeMap != sector || p->FactionPtr == fac || p->FactionID == "police") continue;
    if (p->Job < 0 || static_cast<size_t>(p->Job) >= fac->Jobs.size() || !fac->Jobs[static_cast<size_t>(p->Job)]) continue;
    // One draw for each candidate who passed the tests: 0 refuses, 1 to 3 join, a chance of 3 in
    // 4.
    const int32_t chance = Random(4);
    if (chance == 0) continue;
    p->Orders.ClearJobList();
    p->CurrentState = asNone;
    // The ID and the pointer must change together: member lists match the ID, invasion counts
    // match the pointer.
    p->FactionID = fac->ID.str();
    p->FactionPtr = fac;
  }
}

void TFactionManager::DecisionMaker(std::string_view factionID) {
  TLocalFaction* fac = GetFaction(factionID);
  TLocalData* data = GetData(factionID);
  if (!fac || !data || !MyWorld || fac->ID == "Military") return;

  if (data->Job == foInvade && data->JobDest) {
    int own = 0;
    int defenders = 0;
    for (const pCreature& cell : data->JobDest->NPCList) {
      const TCitizen* c = Deref(cell);
      if (!c || !IsCreatureAlive(cell)) continue;
      if (c->FactionPtr == fac) ++own;
      else if (data->JobTarget && c->FactionPtr == data->JobTarget) ++defenders;
    }
    // A tie leaves the sector with its owner. Without a JobTarget no defenders are counted, so a
    // single living attacker there wins.
    if (own > defenders) {
      // A police win goes back to the civilians; without a "civilian" faction the sector stays as it is.
      TLocalFaction* winner = fac->Police ? GetFaction("civilian") : fac;
      if (winner) {
        data->JobDest->FactionID = winner->ID.str();
        data->JobDest->FactionPtr = winner;
      }
      // Lets the recruiting and the neighbour search below already include a sector just won.
      UpdateSectorList(factionID);
    }
  }

  if (fac->ID != "police") RecruitInSectors(fac);

  const TMapPath targets = fac->Police ? GetEnemySectors(fac) : GetNeighborSectors(factionID);
  // The previous invasion order stays in place here and is settled again at the next decision.
  if (targets.empty()) return;
  const int32_t pick = Random(static_cast<int32_t>(targets.size()));
  const pMap t = targets[static_cast<size_t>(pick)];
  data->Job = foInvade;
  data->JobDest = t;
  data->JobTarget = t->FactionPtr;
  // Civilian sectors are contested with the police, or with the gang when the police attack; those
  // are the defenders counted at settlement.
  if (t->FactionID == "civilian") data->JobTarget = GetFaction(fac->Police ? "gang" : "police");
  if (data->JobTarget) SetRelation(fac, data->JobTarget, kInvasionRelation);

  const TJobType aj = fac->AttackJob;
  int sent = 0;
  const TCreatureList members = data->Members;
  for (const pCreature& cell : members) {
    TCitizen* m = Deref(cell);
    // The player's character is never sent.
    if (!m || m->IsPlayer || m->GetDistanceTo(t) >= kSendRange || m->Job != aj) continue;
    if (m->CurrentState != asIdling && m->CurrentState != asWorking && m->CurrentState != asNone) continue;
    m->Orders.ClearJobList();
    m->CalculatedPath.clear();
    // Working with these jobs already: its next turn keeps the march instead of rebuilding its work list.
    m->CurrentState = asWorking;
    m->LastState = asWorking;
    // Four walks to random spots, each followed by a 30-turn patrol, give every fighter eight
    // jobs.
    for (int i = 0; i < kMarches; ++i) {
      TAIJob walk = TOrderManager::NewEmptyJob();
      walk.Order = aoWalking;
      walk.DestMap = t;
      walk.DestPos = MyWorld->GetRandomPosRND(t);
      walk.Duration = -1;
      walk.AllowScan = true;
      m->Orders.AddJob(walk);
      TAIJob patrol = TOrderManager::NewEmptyJob();
      patrol.Order = aoPatrol;
      patrol.DestMap = t;
      patrol.Duration = kPatrolTurns;
      m->Orders.AddJob(patrol);
    }
    // Relies on the jobs just added, since front() needs a list that is not empty.
    m->Orders.AIResult = TAIResult{m->Orders.Jobs.front().Order, reInProgress};
    ++sent;
    // Tested after counting, so the most sent is half the Aggression plus one: 50 sends up to 26,
    // and 0 still sends one.
    if (sent > fac->Aggression / 2) break;
  }
  const std::string job = JobTypeToString(aj);
  // The invasion order stands even with nobody sent, so members who are in the target sector at
  // the next decision can still win it.
  if (sent == 0) {
    MyWorld->DebugMsg(fac->Name.str() + " has no available " + job + "s to invade " + t->Name);
  } else {
    MyWorld->DebugMsg(fac->Name.str() + " invades " + t->Name + " with " + std::to_string(sent) + " " + job + "s.");
  }
}
