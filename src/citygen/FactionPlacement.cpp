// Faction placement: the random gangs, each faction's headquarters with its guards, the recruits of the
// illegal factions, and the faction of every sector.
#include <algorithm>
#include <string>
#include <string_view>

#include "base/Random.h"
#include "citygen/Buildings.h"
#include "content/Database.h"
#include "content/DisplayTexts.h"
#include "world/World.h"
#include "world/citizens/Citizen.h"
#include "world/factions/Factions.h"
#include "world/objects/Activator.h"

namespace {

// Attempts per faction, including those that draw an empty list or an unsuitable building.
constexpr int kSearchTries = 101;
// An exclusive limit: candidates must be less than this far from the headquarters' sector.
constexpr int kRecruitRange = 2;  // sectors

// Built-in roles hold no headquarters; in gang war the police stay out of the city.
bool NeverPlaced(std::string_view id, TGameMode mode) {
  return id == "civilian" || id == "zombie" || id == "player" || id == "Military" || id == "gang" ||
         (id == "police" && mode == gmGangWar);
}

// Police go only to the centre and firefighters anywhere but the outer ring; other factions may
// take any ring.
bool RingAllowed(std::string_view id, TCityRing ring) {
  if (id == "police") return ring == crCenter;
  if (id == "firefighters") return ring != crOuter;
  return true;
}

std::string AddingLine(const TLocalFaction& fac) {
  return std::string("- Adding \"").append(fac.Name.str()).append("\": ");
}

// The job serves as an index into the faction's table; a negative job or one past its end counts
// as not held.
bool HasJob(const TLocalFaction& fac, TJobType job) {
  return job >= 0 && static_cast<size_t>(job) < fac.Jobs.size() && fac.Jobs[static_cast<size_t>(job)];
}

// Each attempt draws a ring and then, if that ring has buildings of the wanted size, one of them.
// The military sector, a ring closed to the faction and a sector that already has a headquarters
// all cost an attempt. Returns nil when the attempts run out.
TBuilding* FindHeadquartersSite(const TWorld& world, const TLocalFaction& fac, TBuildingSize size) {
  for (int attempt = 0; attempt < kSearchTries; ++attempt) {
    const int32_t r = Random(3);
    const TBuildingList list = world.GetGlobalBuildingList(size, static_cast<TCityRing>(r));
    if (list.empty()) continue;
    const int32_t pick = Random(static_cast<int32_t>(list.size()));
    auto* b = dynamic_cast<TBuilding*>(Deref(list[static_cast<size_t>(pick)]));
    if (!b || !b->MapPtr) continue;
    const pMap sector = b->MapPtr;
    if (sector->PosX == world.MilitaryPos.X && sector->PosY == world.MilitaryPos.Y) continue;
    if (RingAllowed(fac.ID, sector->Ring) && !world.GetFactionHQ(sector)) return b;
  }
  return nullptr;
}

// Goes through the building's objects once: containers get full lock strength, and each sleeping
// place gets one guard, who lives in that place's zone and works in the ground zone.
void StaffHeadquarters(TWorld& world, TLocalFaction& fac, TBuilding& hq) {
  for (const pActivator& cell : hq.GetActivatorList(atDummy)) {
    TActivator* object = Deref(cell);
    if (!object) continue;
    if (object->kind() == atContainer) {
      if (auto* box = dynamic_cast<TLockable*>(object)) {
        box->Security = 0;
        box->LockStrength = 100;
      }
      continue;
    }
    if (object->kind() != atSleep) continue;
    const int32_t sprite = Random(12);
    const pCreature guard = world.BuildNPC(world.MyAddr, sprite, object->Position, object->CurrentMap);
    TCitizen& g = *guard->Get();
    g.HomeMap = hq.MapPtr;
    g.HomeZone = object->CurrentZone();
    g.HomeBuilding = hq.MySelf;
    g.WorkZone = hq.BaseZone;
    // Templates are tried from the closest match outwards: the faction's own guard, then any
    // template of the faction if it is legal, or a gang thug if it is not.
    const TNPCDef* def = GetRandomNpcDefOfJobAndFaction(*world.DB, jtGuard, fac.ID);
    if (!def && fac.Legal) def = GetRandomNpcDefOfFaction(*world.DB, fac.ID);
    if (!def && !fac.Legal) def = GetRandomNpcDefOfJobAndFaction(*world.DB, jtThug, "gang");
    g.ApplyDefinition(def);
    // Set after the definition so that a borrowed template, such as a gang thug, still ends up as
    // a guard of this faction.
    g.Job = jtGuard;
    g.FactionID = fac.ID.str();
    g.FactionPtr = &fac;
    hq.PeopleClaim(guard);
  }
}

// Turns nearby civilians and gang members into members of the faction. Two quotas, thugs and
// others, are used up in the order of the People list, without any draw deciding who is
// considered.
void RecruitAround(TWorld& world, TLocalFaction& fac, const TBuilding& hq) {
  TCreatureList candidates;
  for (const pCreature& cell : world.People) {
    const TCitizen* c = Deref(cell);
    if (!c || (c->FactionID != "civilian" && c->FactionID != "gang")) continue;
    if (c->GetDistanceTo(hq.MapPtr) < kRecruitRange) candidates.push_back(cell);
  }
  // PowerRating is the percentage of candidates considered, capped at all of them. With 40
  // candidates, a rating of 30 and a ThugPercent of 25, n is 12, of which 3 are thugs and 9
  // others.
  const size_t n = std::min(candidates.size() * fac.PowerRating / 100, candidates.size());
  candidates.resize(n);
  int thugs = static_cast<int>(fac.ThugPercent * n / 100);
  int others = static_cast<int>(n) - thugs;

  const std::string who = fac.Name.str() + ": ";
  for (const pCreature& cell : candidates) {
    TCitizen* c = Deref(cell);
    if (!c) continue;
    // Kept from before the definition is applied, because the log line below reports both the old
    // and the new job.
    const TJobType job = c->Job;
    // People whose job the faction has keep that job while the other quota lasts. The rest can
    // only become thugs, and only if they are gang members or office workers; anyone else is
    // skipped, so fewer than n may join.
    if (!HasJob(fac, job) || others < 1) {
      if (c->FactionID != "gang" && job != jtOfficeWorker) continue;
      if (thugs <= 0) continue;
      world.DebugMsg(who + c->Name + "(" + JobTypeToString(job) + ") thugified ");
      const TNPCDef* def = GetRandomNpcDefOfJobAndFaction(*world.DB, jtThug, fac.ID);
      if (!def) def = GetRandomNpcDefOfJobAndFaction(*world.DB, jtThug, "gang");
      c->ApplyDefinition(def);
      c->FactionID = fac.ID.str();
      c->FactionPtr = &fac;
      --thugs;
    } else {
      const TNPCDef* def = GetRandomNpcDefOfJobAndFaction(*world.DB, job, fac.ID);
      // A template from elsewhere is good enough, since the faction is overwritten just below.
      if (!def) def = GetRandomNpcDefOfJob(*world.DB, job);
      c->ApplyDefinition(def);
      world.DebugMsg(who + c->Name + "(" + JobTypeToString(job) + ") converted to " + JobTypeToString(c->Job));
      c->FactionID = fac.ID.str();
      c->FactionPtr = &fac;
      --others;
    }
  }
}

}  // namespace

// Returns the first matching building of the sector, or nil, also for a nil map. The test is on
// Category, which comes from the building's definition, so a site counts once it has been rebuilt
// as a headquarters.
PBuildingAncestor TWorld::GetFactionHQ(pMap map) const {
  if (!map) return nullptr;
  for (const PBuildingAncestor& cell : map->Buildings)
    if (const auto* b = dynamic_cast<const TBuilding*>(Deref(cell)); b && b->Category == ztFactionHQ) return cell;
  return nullptr;
}

void TWorld::AddFactions() {
  TFactionManager& manager = *Factions;
  for (int k = 0; k < Settings.GangCount; ++k) {
    if (manager.AddRandomFaction(false)) continue;
    // The gang sprite list is missing: every further gang would fail the same way.
    DebugOut->AddLine("- " + manager.LastError);
    break;
  }
  manager.ResetAllTimers();

  // Runs from the end because DelFaction may remove the current entry; the indices still to come
  // stay valid.
  for (int i = manager.GetFactionCount() - 1; i >= 0; --i) {
    TLocalFaction& fac = *manager.FactionList[static_cast<size_t>(i)];
    if (NeverPlaced(fac.ID, Settings.GameMode)) continue;
    DebugOut->AddLine(AddingLine(fac));
    const TBuildingDef* hqdef = FindBuildingDef(*DB, fac.ZoneID);
    DebugOut->Repaint();
    // Without a headquarters definition there is no size to search with: that faction alone is dropped.
    TBuilding* hq = hqdef ? FindHeadquartersSite(*this, fac, hqdef->Size) : nullptr;
    if (!hq) {
      DebugOut->ReplaceLastLine("- City too small to handle this faction");
      // A copy, since the faction that owns the ID is the one being deleted.
      const std::string id = fac.ID.str();
      (void)manager.DelFaction(id);
      // With a definition at hand the failure means no site was found, and placement ends for the
      // remaining factions as well; they stay in the list. A missing definition concerns this
      // faction alone, so the loop goes on.
      if (hqdef) break;
      continue;
    }
    DebugOut->ReplaceLastLine(AddingLine(fac) + "[" + std::to_string(hq->MapPtr->PosX) + "," +
                              std::to_string(hq->MapPtr->PosY) + "]");
    DebugOut->Repaint();

    // Works on a copy of the owner list, so the kills cannot disturb the loop, and does so before
    // the rebuild replaces the building's content.
    const TCreatureList residents = hq->Owners;
    for (size_t k = residents.size(); k-- > 0;) (void)KillNPC(residents[k]);
    hq->MorphBuilding(hqdef);
    hq->FactionClaim(&fac);
    if (TLocalData* data = manager.GetData(fac.ID)) data->LocationHQ = hq->MySelf;
    // The front door is left without lock strength, unlike the containers inside. A building
    // without a ground zone or a lockable entrance is simply passed over.
    if (auto* door = dynamic_cast<TLockable*>(hq->BaseZone ? Deref(hq->BaseZone->Entrance) : nullptr)) {
      door->LockStrength = 0;
      door->Security = 0;
    }
    if (hq->Category != ztDungeon) StaffHeadquarters(*this, fac, *hq);
    // Runs after the staffing, when the new guards already carry the faction's ID and so are not
    // picked as recruits.
    if (!fac.Legal) RecruitAround(*this, fac, *hq);
  }

  // Sectors are assigned last, when all headquarters stand: a sector with one takes that
  // building's faction, and every other existing sector becomes civilian.
  TLocalFaction* civilian = manager.GetFaction("civilian");
  for (int x = 0; x < Settings.CityWidth; ++x) {
    for (int y = 0; y < Settings.CityHeight; ++y) {
      const pMap sector = SectorMap(x, y);
      if (!sector) continue;
      if (const TBuildingAncestor* hq = Deref(GetFactionHQ(sector))) {
        sector->FactionID = hq->FactionID.str();
        sector->FactionPtr = hq->FactionPtr;
      } else {
        sector->FactionID = "civilian";
        sector->FactionPtr = civilian;
      }
    }
  }
}
