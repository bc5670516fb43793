// Faction placement: random gangs, one headquarters per sector with its guards and locks, the police and ring
// rules, the recruits of an illegal faction, and the owner of every sector.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "base/Files.h"
#include "base/Random.h"
#include "content/DisplayTexts.h"
#include "support/CityFixture.h"
#include "support/TempFolder.h"
#include "world/citizens/Citizen.h"
#include "world/factions/Factions.h"
#include "world/objects/Activator.h"

namespace {

// Sector edge in cells: the house plot 4..12 and the second plot 14..18 used by one test both fit
// inside it without touching.
constexpr int kSize = 20;

// A street of sectors; a small house (a headquarters site) in each sector listed, the gang headquarters definition
// with two beds and a chest, the factions "civilian" and "gang", and the gang word lists.
struct TStreet {
  TCityFixture f;
  // Has to live as long as the street: the sprite list written here is read during AddFactions,
  // after the constructor has returned.
  TTempFolder folder;
  const TBuildingDef* house = nullptr;
  const TBuildingDef* hideout = nullptr;

  // The definitions go in before anything that refers to them by name, and the faction manager
  // exists before the first AddFaction. A sector left out of sitesAt gets no building and so
  // offers no site, which lets a test pin a headquarters to one sector.
  explicit TStreet(int width, std::vector<int> sitesAt) : f(width, 1, kSize) {
    f.AddZoneDef("flat", ztHousing);
    f.AddZoneDef("den", ztFactionHQ, {{"Bed", 2, 2}, {"Chest", 1, 1}});
    house = f.AddBuildingDef("House", ztHousing, bsSmall, "flat");
    hideout = f.AddBuildingDef("GangHQ", ztFactionHQ, bsSmall, "den");
    f.AddNpcDef("thug", jtThug, "gang");
    f.AddNpcDef("worker", jtOfficeWorker, "civilian");
    f.AddNpcDef("courier", jtCourier, "civilian");
    TWorld& w = f.World();
    w.DB->GangPrefix = {"Red", "Blue"};
    w.DB->GangName = {"Fangs", "Jaws", "Claws"};
    // Three sprite lines, one per entry of GangName. The folder and skin set below are global
    // state and not part of the world, so each street sets them again for itself.
    folder.Write("gfx/Default/items/gangID.kep", "gang.fangs\r\ngang.jaws\r\ngang.claws\r\n");
    SetProgramFolder(folder.Path());
    CurrentSkin = "Default";
    // No random gangs unless a test asks for them, which keeps their draws out of the traces and
    // their headquarters out of the sectors.
    w.Settings.GangCount = 0;
    w.Factions = std::make_unique<TFactionManager>(&w);
    // The built-in roles name a headquarters they must never take.
    for (const char* id : {"civilian", "gang", "zombie", "player", "Military"})
      AddFaction(id, id != std::string("gang"), "GangHQ");
    for (int x : sitesAt) {
      TBuilding& b = f.AddBuilding(4, 4, 12, 12, blSquare, f.Sector(x));
      f.Construct(b, house);
    }
  }

  // Registers a faction and returns a borrowed pointer; the manager owns the object, and placement
  // may remove a faction it cannot house. The order of calls matters, because placement works from
  // the latest addition back to the earliest.
  TLocalFaction* AddFaction(const std::string& id, bool legal, const std::string& zone) {
    auto fac = std::make_unique<TLocalFaction>(TFactionManager::NewBlankFaction());
    fac->ID = id;
    fac->Name = id + " name";
    fac->Legal = legal;
    fac->Police = id == "police";
    fac->ZoneID = zone;
    // Taken before the move, since fac is empty afterwards.
    TLocalFaction* added = fac.get();
    EXPECT_TRUE(f.World().Factions->AddFaction(std::move(fac)));
    return added;
  }

  TFactionManager& Manager() { return *f.World().Factions; }
  // Null covers both a faction the manager has no data for and one that has no building as its
  // headquarters, so tests that need to tell these apart also ask GetFaction.
  const TBuilding* HQ(const std::string& id) {
    const TLocalData* data = Manager().GetData(id);
    return data ? dynamic_cast<const TBuilding*>(Deref(data->LocationHQ)) : nullptr;
  }
  // A resident standing in sector x.
  TCitizen& Resident(int x, TJobType job, const std::string& faction) {
    TWorld& w = f.World();
    const pCreature cell = w.BuildNPC(&w, 0, TPos{1, 1, 0}, f.Sector(x));
    TCitizen& c = *cell->Get();
    // Job, faction ID and home are overwritten after building, so the template does not decide
    // them. FactionPtr is left as BuildNPC set it; the recruiting test relies on it not being the
    // new faction yet.
    c.Job = job;
    c.FactionID = faction;
    c.HomeMap = f.Sector(x);
    return c;
  }
};

// The placement's own log lines, without the debug lines of the rebuilds.
std::vector<std::string> PlacementLines(const TRecordingLog& log) {
  std::vector<std::string> lines;
  // Matches by prefix and keeps the log's order, so tests can read the result by index as the
  // sequence of placement attempts.
  for (const std::string& line : log.Texts())
    if (line.starts_with("- Adding \"") || line.starts_with("- City too small")) lines.push_back(line);
  return lines;
}

// Three gangs share four sites, so exactly one sector must stay civilian, whichever sectors the
// seed picks.
TEST(FactionPlacementTest, RandomGangsTakeOneSectorEachAndCiviliansTheRest) {
  for (uint32_t seed = 1; seed <= 4; ++seed) {
    TStreet s(4, {0, 1, 2, 3});
    TWorld& w = s.f.World();
    w.Settings.GangCount = 3;
    // Seeded after the street is built, so the draws spent on constructing the houses do not shift
    // those of the placement.
    RandSeed = seed;
    w.AddFactions();

    std::set<const TMap*> taken;
    for (const char* id : {"generic-1", "generic-2", "generic-3"}) {
      const TLocalFaction* gang = s.Manager().GetFaction(id);
      ASSERT_NE(gang, nullptr) << "seed " << seed << ": " << id;
      const std::string name = gang->Name.str();
      const std::string prefix = name.substr(0, name.find(' '));
      EXPECT_TRUE(prefix == "Red" || prefix == "Blue") << name;
      EXPECT_TRUE(name.ends_with(" Fangs") || name.ends_with(" Jaws") || name.ends_with(" Claws")) << name;
      const TBuilding* hq = s.HQ(id);
      ASSERT_NE(hq, nullptr) << "seed " << seed << ": " << id;
      EXPECT_EQ(hq->Data, s.hideout);
      EXPECT_EQ(hq->Category, ztFactionHQ);
      // The building and its sector must both point at the very object the manager holds; the
      // sector carries the ID as well.
      EXPECT_EQ(hq->FactionPtr, gang);
      EXPECT_EQ(hq->MapPtr->FactionPtr, gang);
      EXPECT_EQ(hq->MapPtr->FactionID, id);
      // insert reports false for a sector that is already in the set, which would mean two gangs
      // share it.
      EXPECT_TRUE(taken.insert(hq->MapPtr).second) << "seed " << seed << ": two headquarters in one sector";
      EXPECT_EQ(w.GetFactionHQ(hq->MapPtr), hq->MySelf);
    }
    // These factions name GangHQ too, yet they must survive the placement without a building, even
    // though one sector is still free.
    for (const char* id : {"civilian", "gang", "zombie", "player", "Military"}) {
      EXPECT_NE(s.Manager().GetFaction(id), nullptr) << id;
      EXPECT_EQ(s.HQ(id), nullptr) << id;
    }
    for (int x = 0; x < 4; ++x) {
      const TMap* sector = s.f.Sector(x);
      if (taken.contains(sector)) continue;
      EXPECT_EQ(sector->FactionID, "civilian");
      EXPECT_EQ(sector->FactionPtr, s.Manager().GetFaction("civilian"));
      EXPECT_EQ(w.GetFactionHQ(s.f.Sector(x)), nullptr);
    }
  }
}

TEST(FactionPlacementTest, FirstDrawsAreTheGangsThenTheSearch) {
  TStreet s(1, {0});
  TWorld& w = s.f.World();
  w.Settings.GangCount = 1;
  RandSeed = 9;
  // Starts after the houses are built, so index 0 of the trace is the first draw of AddFactions.
  TRandomTrace trace;
  w.AddFactions();
  const std::vector<int32_t> bounds = trace.Bounds();
  // The gang: prefix, name, colour, thug share, kamikazes, aggression, power, funds; then the ring of the
  // first try. A one-sector city lies in the centre: a try of another ring finds nothing and draws again.
  const std::vector<int32_t> gang{2, 3, 16777216, 50, 60, 60, 30, 1000000, 3};
  // Guards the slice below, which would run past the end of a shorter trace.
  ASSERT_GT(bounds.size(), gang.size());
  EXPECT_EQ(std::vector<int32_t>(bounds.begin(), bounds.begin() + static_cast<long>(gang.size())), gang);
  // Starts at the ring draw, index 8, and skips tries until one drew 0, the centre. With ring
  // results 2, 1, 0 at indexes 8, 9 and 10, the house pick is expected at index 11.
  size_t at = gang.size() - 1;
  while (trace.Draws()[at].result != 0) {
    ++at;
    ASSERT_LT(at, bounds.size());
    EXPECT_EQ(bounds[at], 3);
  }
  ASSERT_LT(at + 1, bounds.size());
  EXPECT_EQ(bounds[at + 1], 1) << "the pick among the one house of the centre";
}

// Two sectors for four factions: "c" and "b" take them, "a" finds none and is removed, and the
// placement stops there, so "last" is never tried.
TEST(FactionPlacementTest, FactionWithoutRoomEndsThePlacement) {
  TStreet s(2, {0, 1});
  TWorld& w = s.f.World();
  s.AddFaction("last", false, "GangHQ");  // reached last: never placed, never removed
  s.AddFaction("a", false, "GangHQ");
  s.AddFaction("b", false, "GangHQ");
  s.AddFaction("c", false, "GangHQ");
  RandSeed = 3;
  w.AddFactions();
  EXPECT_NE(s.HQ("c"), nullptr);
  EXPECT_NE(s.HQ("b"), nullptr);
  EXPECT_NE(s.HQ("c")->MapPtr, s.HQ("b")->MapPtr);
  EXPECT_EQ(s.Manager().GetFaction("a"), nullptr);
  // Surviving without a headquarters shows that "last" was not tried; a failed try would have
  // removed it as it did "a".
  ASSERT_NE(s.Manager().GetFaction("last"), nullptr);
  EXPECT_EQ(s.HQ("last"), nullptr);
  const std::vector<std::string> lines = PlacementLines(s.f.Log);
  // Exactly three lines: a try for "last" would have added a fourth.
  ASSERT_EQ(lines.size(), 3u);
  // The second coordinate is 0 because the street is one sector high.
  EXPECT_EQ(lines[0], "- Adding \"c name\": [" + std::to_string(s.HQ("c")->MapPtr->PosX) + ",0]");
  EXPECT_EQ(lines[1], "- Adding \"b name\": [" + std::to_string(s.HQ("b")->MapPtr->PosX) + ",0]");
  EXPECT_EQ(lines[2], "- City too small to handle this faction");
}

TEST(FactionPlacementTest, FactionWithoutHeadquartersDefinitionIsDroppedAndTheRestPlaced) {
  TStreet s(2, {0, 1});
  TWorld& w = s.f.World();
  // The first faction of the list is placed like any other.
  ASSERT_TRUE(s.Manager().DelFaction("civilian"));
  ASSERT_TRUE(s.Manager().DelFaction("gang"));
  s.AddFaction("placed", false, "GangHQ");
  // Added after "placed" and therefore handled before it. The failure logs the same line as a lack
  // of room, but here the placement goes on with the next faction.
  s.AddFaction("homeless", false, "NoSuchBuilding");
  RandSeed = 3;
  TRandomTrace trace;
  w.AddFactions();
  EXPECT_EQ(s.Manager().GetFaction("homeless"), nullptr);
  EXPECT_NE(s.HQ("placed"), nullptr);
  const std::vector<std::string> lines = PlacementLines(s.f.Log);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "- City too small to handle this faction");
  // rfind from position 0 tests for a prefix; the coordinates are left open because either sector
  // may be drawn.
  EXPECT_EQ(lines[1].rfind("- Adding \"placed name\": [", 0), 0u) << lines[1];
  // The first bound is 3, the ring draw made for "placed".
  EXPECT_EQ(trace.Bounds().front(), 3) << "the dropped faction draws nothing";
}

// A search that finds only sectors holding a headquarters already gives up after 101 tries.
TEST(FactionPlacementTest, SearchGivesUpAfter101Tries) {
  TStreet s(1, {0});
  TWorld& w = s.f.World();
  // The sector now holds a headquarters next to its free house, so the house is a candidate that
  // gets rejected on each try.
  s.f.Construct(s.f.AddBuilding(14, 14, 18, 18), s.hideout);
  s.AddFaction("late", false, "GangHQ");
  RandSeed = 6;
  TRandomTrace trace;
  w.AddFactions();
  const std::vector<int32_t> bounds = trace.Bounds();
  // Each try draws a ring with bound 3, so these draws count the tries. GangCount must stay 0
  // here, as picking one of three gang names also uses bound 3.
  EXPECT_EQ(std::count(bounds.begin(), bounds.end(), 3), 101);
  EXPECT_EQ(s.Manager().GetFaction("late"), nullptr);
}

TEST(FactionPlacementTest, MissingGangSpriteListIsLoggedAndNoGangMade) {
  TStreet s(1, {0});
  TWorld& w = s.f.World();
  w.Settings.GangCount = 2;
  // Must follow the street's constructor, which writes the file.
  std::filesystem::remove(s.folder.Path() / "gfx/Default/items/gangID.kep");
  w.AddFactions();
  EXPECT_EQ(s.Manager().GetFaction("generic-1"), nullptr);
  const std::vector<std::string> lines = s.f.Log.Texts();
  // Two gangs were asked for but one line is logged, so the failure is reported once and not per
  // gang.
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                          [](const std::string& line) { return line.find("gangID.kep") != std::string::npos; }),
            1);
}

// The police stand only in the centre and sit out gang war; the firefighters keep out of the suburbs; the
// military sector is never taken.
TEST(FactionPlacementTest, RingAndModeRules) {
  const struct {
    const char* id;
    TGameMode mode;
    // With allowed sectors, the union over the twelve seeds must equal this set: nothing outside
    // it is taken, and each sector in it is reached at least once.
    std::set<int> allowed;  // sectors; empty: not placed and kept
  } cases[] = {{"police", gmStandard, {2}},
               {"police", gmGangWar, {}},
               {"firefighters", gmStandard, {1, 2}},
               {"crew", gmGangWar, {0, 1, 2}}};
  for (const auto& k : cases) {
    std::set<int> taken;
    for (uint32_t seed = 1; seed <= 12; ++seed) {
      TStreet s(4, {0, 1, 2, 3});
      TWorld& w = s.f.World();
      w.Settings.GameMode = k.mode;
      // Sector 3 is also given the centre ring below, so police and firefighters would land there
      // on some seeds if the military rule did not hold.
      w.MilitaryPos = TPos{3, 0, 0};
      s.f.Sector(0)->Ring = crOuter;
      s.f.Sector(1)->Ring = crMedium;
      s.f.Sector(2)->Ring = crCenter;
      s.f.Sector(3)->Ring = crCenter;
      s.AddFaction(k.id, k.id != std::string("crew"), "GangHQ");
      RandSeed = seed;
      TRandomTrace trace;
      w.AddFactions();
      const std::string what = std::string(k.id) + " seed " + std::to_string(seed);
      ASSERT_NE(s.Manager().GetFaction(k.id), nullptr) << what;
      const TBuilding* hq = s.HQ(k.id);
      if (k.allowed.empty()) {
        EXPECT_EQ(hq, nullptr) << what;
        // No draw at all: the police are passed over before any search starts, and the built-in
        // factions draw nothing either.
        EXPECT_TRUE(trace.Draws().empty()) << what;
        continue;
      }
      ASSERT_NE(hq, nullptr) << what;
      taken.insert(hq->MapPtr->PosX);
    }
    if (!k.allowed.empty()) {
      EXPECT_EQ(taken, k.allowed) << k.id;
    }
  }
}

TEST(FactionPlacementTest, HeadquartersRebuiltLockedAndGuarded) {
  const struct {
    bool legal;
    bool guardTemplate;
    bool male;  // the guard template is male, every other template female
  } cases[] = {{false, true, true}, {false, false, false}, {true, true, true}, {true, false, false}};
  // Without a guard template the guards come from the faction's other template, the female
  // courier, but are still given the guard's job. Sex therefore reveals which template was used.
  for (const auto& k : cases) {
    TStreet s(1, {0});
    TWorld& w = s.f.World();
    if (k.guardTemplate) {
      s.f.AddNpcDef("guard", jtGuard, "crew");
      // back() is the guard only until the next AddNpcDef, so this has to stay ahead of the
      // "member" line.
      w.DB->NPCTypes.back()->sex = 1;
    }
    s.f.AddNpcDef("member", jtCourier, "crew");
    TLocalFaction* crew = s.AddFaction("crew", k.legal, "GangHQ");
    // Power 0 recruits nobody, so People holds just the guards afterwards.
    crew->PowerRating = 0;
    auto& house = dynamic_cast<TBuilding&>(*s.f.Sector()->Buildings.front()->Get());
    const pCreature tenant = w.BuildNPC(&w, 0, TPos{1, 1, 0}, s.f.Sector());
    // The tenant is tied to the house from both sides, by claim and by home, as a real resident
    // would be; the rebuild must remove the citizen.
    house.PeopleClaim(tenant);
    tenant->Get()->HomeBuilding = house.MySelf;

    RandSeed = 2;
    TRandomTrace trace;
    w.AddFactions();
    const std::vector<int32_t> bounds = trace.Bounds();
    EXPECT_EQ(std::count(bounds.begin(), bounds.end(), 12), 2) << "one sprite per guard";
    const std::string what = std::string(k.legal ? "legal" : "illegal") + (k.guardTemplate ? " with guard" : "");
    // The same object as before: the house is rebuilt in place, so the reference taken above stays
    // good.
    ASSERT_EQ(s.HQ("crew"), &house) << what;
    EXPECT_EQ(house.Data, s.hideout);
    EXPECT_EQ(std::find(w.People.begin(), w.People.end(), tenant), w.People.end()) << what << ": tenant kept";
    // The handle outlives the citizen; its cell is emptied.
    EXPECT_EQ(tenant->Get(), nullptr);

    const TLockable* door = dynamic_cast<const TLockable*>(Deref(house.BaseZone->Entrance));
    ASSERT_NE(door, nullptr);
    EXPECT_EQ(door->LockStrength, 0);
    EXPECT_EQ(door->Security, 0);
    int chests = 0;
    for (const pActivator& cell : house.GetActivatorList(atContainer)) {
      const auto* chest = dynamic_cast<const TLockable*>(Deref(cell));
      ASSERT_NE(chest, nullptr);
      EXPECT_EQ(chest->LockStrength, 100);
      EXPECT_EQ(chest->Security, 0);
      ++chests;
    }
    EXPECT_EQ(chests, 1);

    const TActivatorList beds = house.GetActivatorList(atSleep);
    ASSERT_EQ(beds.size(), 2u);
    ASSERT_EQ(w.People.size(), 2u) << what;
    // Guards are created in the order of the bed list, so guard i belongs to bed i.
    for (size_t i = 0; i < beds.size(); ++i) {
      const TCitizen& g = *w.People[i]->Get();
      const TActivator& bed = *Deref(beds[i]);
      EXPECT_EQ(g.Position.X, bed.Position.X) << what;
      EXPECT_EQ(g.Position.Y, bed.Position.Y) << what;
      EXPECT_EQ(g.CurrentMap, bed.CurrentMap);
      EXPECT_EQ(g.Job, jtGuard) << what;
      EXPECT_EQ(g.FactionPtr, crew) << what;
      EXPECT_EQ(g.FactionID, "crew") << what;
      EXPECT_EQ(g.fSex, k.male) << what;
      EXPECT_EQ(g.HomeBuilding, house.MySelf);
      EXPECT_EQ(g.HomeMap, s.f.Sector());
      EXPECT_EQ(g.HomeZone, bed.CurrentZone());
      EXPECT_EQ(g.WorkZone, house.BaseZone);
      EXPECT_NE(std::find(house.Owners.begin(), house.Owners.end(), w.People[i]), house.Owners.end());
    }
  }
  // A headquarters whose definition is of the dungeon kind (16) is rebuilt but neither guarded nor locked.
  TStreet s(1, {0});
  TWorld& w = s.f.World();
  s.f.AddNpcDef("guard", jtGuard, "crew");
  s.AddFaction("crew", false, "GangHQ")->PowerRating = 0;
  // The definition is changed through the database because hideout points to const. The house
  // already stands, so only the rebuild sees the new kind.
  for (const auto& def : w.DB->Buildings)
    if (def->NameID == "GangHQ") def->Kind = ztDungeon;
  RandSeed = 2;
  w.AddFactions();
  const auto& house = dynamic_cast<const TBuilding&>(*s.f.Sector()->Buildings.front()->Get());
  ASSERT_EQ(house.Data, s.hideout);
  EXPECT_EQ(house.Category, ztDungeon);
  EXPECT_TRUE(w.People.empty()) << "no guard";
  // Furnishing may give a chest a lock of its own, so the check rules out the 100 of a guarded
  // headquarters and not any lock.
  for (const pActivator& cell : house.GetActivatorList(atContainer))
    EXPECT_LT(dynamic_cast<const TLockable&>(*cell->Get()).LockStrength, 100);
}

// Twelve residents one sector off, a stranger two off and a cop: power 40 takes Trunc(4.8) = 4 of the twelve,
// thug share 50 makes at most 2 thugs (only office workers and gang members qualify) and lets at most 2 join.
// Residents by letter: U unemployed, W office worker, C courier (all civilian), P a gang pickpocket; lower case
// the same job in the faction, T one of its thugs.
TEST(FactionPlacementTest, IllegalFactionRecruitsByPowerAndThugShare) {
  const struct {
    bool takesCivilJobs;
    const char* before;
    const char* after;
    int thugLines, joinLines;
    // The quota takes the first residents in order, whether or not they qualify. In "CCCCWWWWWWWW"
    // the four couriers use it up and no office worker is reached. In the second case U and the
    // first W join, reaching the limit of 2, and the next two W become thugs: 2 + 2 = 4.
    int power = 40;
  } cases[] = {{false, "UWWWWWWWWWWW", "UTTWWWWWWWWW", 2, 0},
               {true, "UWWWWWWWWWWW", "uwTTWWWWWWWW", 2, 2},
               {false, "CCCCWWWWWWWW", "CCCCWWWWWWWW", 0, 0},
               {false, "CPPPWWWWWWWW", "CTTPWWWWWWWW", 2, 0},
               // Power 250 takes no more than the twelve there are: six thugs.
               {false, "UWWWWWWWWWWW", "UTTTTTTWWWWW", 6, 0, 250}};
  const auto jobOf = [](char c) {
    switch (std::toupper(c)) {
      case 'U': return jtUnemployed;
      case 'C': return jtCourier;
      case 'P': return jtPickpocket;
      case 'T': return jtThug;
      default: return jtOfficeWorker;
    }
  };
  for (const auto& k : cases) {
    // The one site is in sector 1, so the headquarters must land there; sector 0 is then one off
    // and sector 3 two off.
    TStreet s(4, {1});
    TWorld& w = s.f.World();
    TLocalFaction* crew = s.AddFaction("crew", false, "GangHQ");
    crew->PowerRating = static_cast<uint8_t>(k.power);
    crew->ThugPercent = 50;
    for (TJobType job : {jtUnemployed, jtOfficeWorker, jtCourier}) crew->Jobs[job] = k.takesCivilJobs;
    s.f.AddNpcDef("crewthug", jtThug, "crew");
    TCitizen& stranger = s.Resident(3, jtOfficeWorker, "civilian");
    // Lives among the twelve but must not be counted: thirteen would give Trunc(5.2) = 5 recruits.
    TCitizen& cop = s.Resident(0, jtOfficeWorker, "police");
    std::vector<TCitizen*> residents;
    for (const char* c = k.before; *c; ++c)
      residents.push_back(&s.Resident(0, jobOf(*c), *c == 'P' ? "gang" : "civilian"));
    for (size_t i = 0; i < residents.size(); ++i) residents[i]->Name = "Resident " + std::to_string(i);

    RandSeed = 4;
    // Drops the lines logged while building the city, so the counts below cover AddFactions alone.
    s.f.Log.Clear();
    w.AddFactions();
    ASSERT_NE(s.HQ("crew"), nullptr);
    for (size_t i = 0; i < residents.size(); ++i) {
      const char want = k.after[i];
      // T is upper case but means a member of the crew, so it needs its own test beside the
      // lower-case letters.
      const char* faction = want == 'T' || std::islower(want) ? "crew" : want == 'P' ? "gang" : "civilian";
      EXPECT_EQ(residents[i]->Job, jobOf(want)) << k.before << ", resident " << i;
      EXPECT_EQ(residents[i]->FactionID, faction) << k.before << ", resident " << i;
      // Pointer and ID must agree: the pointer is the crew exactly when the ID says so.
      EXPECT_EQ(residents[i]->FactionPtr == crew, faction == std::string("crew")) << k.before << ", resident " << i;
    }
    EXPECT_EQ(stranger.FactionID, "civilian");
    EXPECT_EQ(cop.FactionID, "police");

    const std::vector<std::string> lines = s.f.Log.Texts();
    const auto count = [&lines](const char* part) {
      return std::count_if(lines.begin(), lines.end(),
                           [part](const std::string& line) { return line.find(part) != std::string::npos; });
    };
    EXPECT_EQ(count(") thugified "), k.thugLines) << k.before;
    EXPECT_EQ(count(") converted to "), k.joinLines) << k.before;
    // Picks out the first case, where resident 1 is the first to qualify. The log names the job
    // held before the change, hence office worker and not thug.
    if (std::string(k.after) == "UTTWWWWWWWWW") {
      const std::string thugified =
          "0: crew name: Resident 1(" + JobTypeToString(jtOfficeWorker) + ") thugified ";
      EXPECT_EQ(count(thugified.c_str()), 1) << thugified;
    }
  }
}

}  // namespace
