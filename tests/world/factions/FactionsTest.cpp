// The faction manager: runtime lists of cells, relations, blank, random and removed factions, the files.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "base/Files.h"
#include "base/Random.h"
#include "support/TempFolder.h"
#include "support/WorldBuilder.h"
#include "world/factions/FactionFiles.h"
#include "world/factions/Factions.h"

namespace fs = std::filesystem;

namespace {

// Both coordinates are narrowed by explicit casts, because brace initialization rejects a
// non-constant int going into a 16-bit field. The third coordinate stays 0.
TPos P(int x, int y) { return TPos{static_cast<int16_t>(x), static_cast<int16_t>(y), 0}; }

// Starts from the blank record and changes the ID alone. Two untouched blanks would both be called
// "new-id", and AddFaction refuses an ID that is already in the list.
std::unique_ptr<TLocalFaction> Faction(const std::string& id) {
  auto f = std::make_unique<TLocalFaction>(TFactionManager::NewBlankFaction());
  f->ID = id;
  return f;
}

// Copies the IDs in list order, so a comparison checks the order of the factions as well as which
// ones are there.
std::vector<std::string> IDs(const TFactionManager& m) {
  std::vector<std::string> ids;
  for (const auto& f : m.FactionList) ids.push_back(f->ID.str());
  return ids;
}

TEST(FactionsTest, MemberListsReadARemovedMemberAsGone) {
  TWorldBuilder b;
  TWorld& w = b.World();
  TFactionManager factions(&w);
  ASSERT_TRUE(factions.AddFaction(Faction("gang")));
  // The manager keeps a second record for each faction, with members, timer and job, and this is
  // looked up by the same ID as the faction itself.
  TLocalData* data = factions.GetData("gang");
  ASSERT_NE(data, nullptr);
  {
    pCreature member = b.PlaceCitizen(b.Map(0, 0), P(1, 1));
    data->Members.push_back(member);
    ASSERT_TRUE(w.KillNPC(member));
  }  // the world and the test no longer hold it; only the faction's list does
  // Killing a member does not shorten the list: the entry stays and reads as null. Code that walks
  // Members therefore has to go through Deref or IsCreatureAlive and cannot take the size as a
  // head count.
  ASSERT_EQ(data->Members.size(), 1u);
  EXPECT_EQ(Deref(data->Members[0]), nullptr);
  EXPECT_FALSE(IsCreatureAlive(data->Members[0]));
}

TEST(FactionsTest, RelationsOneWayWithinBoundsAndSlots) {
  TFactionManager m(nullptr);
  for (const char* id : {"a", "b", "c"}) ASSERT_TRUE(m.AddFaction(Faction(id)));
  TLocalFaction* a = m.GetFaction("a");
  TLocalFaction* b = m.GetFaction("b");
  TLocalFaction* c = m.GetFaction("c");

  EXPECT_EQ(m.GetRelation(a, a), 100);
  EXPECT_EQ(m.GetRelation(a, b), 0) << "never met";
  EXPECT_EQ(m.GetRelation("a", "nobody"), 0);
  // From 0 the change would give -250, but the stored value stops at -200. That is why adding 200
  // below lands on exactly 0; without the limit it would end at -50.
  m.AddRelation(a, b, -250);
  EXPECT_EQ(m.GetRelation(a, b), -200);
  EXPECT_EQ(m.GetRelation(b, a), 0) << "a relation runs one way";
  m.AddRelation(a, b, 200);
  EXPECT_EQ(m.GetRelation(a, b), 0);
  EXPECT_EQ(a->Relations[0].ID.str(), "b") << "a slot at 0 stays until the next change";
  // The value is cut at the upper limit, 300 to 200. The slot for "b" reached 0 above, which marks
  // it as free, so "c" overwrites it at index 0 instead of taking index 1.
  m.SetRelation("a", "c", 300);
  EXPECT_EQ(m.GetRelation("a", "c"), 200);
  EXPECT_EQ(a->Relations[0].ID.str(), "c") << "the freed slot is taken again";
  // A faction's relation to itself is fixed at 100, so neither adding nor setting changes it, and
  // an unknown target is ignored without an error.
  m.AddRelation("b", "b", 50);
  m.SetRelation("a", "a", 50);
  m.AddRelation("a", "nobody", 50);
  EXPECT_EQ(m.GetRelation(b, b), 100);
  EXPECT_EQ(b->Relations[0].ID.str(), kNone) << "no slot toward itself";
  // The pointer and the ID forms work on the same slot, so the two calls add up to 60.
  m.AddRelation(c, b, 30);
  m.AddRelation("c", "b", 30);
  EXPECT_EQ(m.GetRelation(c, b), 60);

  // Ten slots taken by relations other than 0: an eleventh is not kept.
  for (int i = 0; i < 10; ++i) {
    ASSERT_TRUE(m.AddFaction(Faction("f" + std::to_string(i))));
    // The value is i + 1 so that none of the ten is 0. A relation of 0 would count as a free slot,
    // and the eleventh entry would then find room.
    m.SetRelation(b, m.GetFaction("f" + std::to_string(i)), i + 1);
  }
  m.AddRelation(b, c, -40);
  // The change is dropped silently: the new relation reads as 0, like a faction never met, and the
  // ten stored ones keep their values.
  EXPECT_EQ(m.GetRelation(b, c), 0);
  EXPECT_EQ(m.GetRelation("b", "f9"), 10);
}

TEST(FactionsTest, BlankFactionsAndTheirRuntimeRecords) {
  TFactionManager m(nullptr);
  const TLocalFaction blank = TFactionManager::NewBlankFaction();
  EXPECT_EQ(blank.Name.str(), "New Faction");
  EXPECT_EQ(blank.ID.str(), "new-id");
  EXPECT_EQ(blank.SpriteID, -1);
  EXPECT_TRUE(blank.Legal);
  EXPECT_EQ(blank.EffectName.str(), kNone);
  EXPECT_EQ(blank.EffectID, -1);
  EXPECT_EQ(blank.AttackJob, jtThug);
  for (const auto& slot : blank.Relations) EXPECT_EQ(slot.ID.str(), kNone);

  // This ID is taken ahead of time so that the numbering of AddBlankFaction runs into it below.
  auto aggressive = Faction("generic-2");
  aggressive->Aggression = 120;
  ASSERT_TRUE(m.AddFaction(std::move(aggressive)));
  // The start value falls with the aggression: 500 at 0, and 500 - 120 = 380 here. It is worked
  // out when the faction is added, so Aggression has to be set before AddFaction.
  EXPECT_EQ(m.GetData("generic-2")->Timer, 380);
  EXPECT_EQ(m.GetData("generic-2")->Job, foIdle);
  EXPECT_FALSE(m.AddFaction(Faction("generic-2"))) << "an ID that exists";
  const TLocalFaction* first = m.AddBlankFaction();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->ID.str(), "generic-1");
  // A clash uses up the number: this call fails on generic-2, and the next one goes on to
  // generic-3 instead of trying generic-2 again. Callers must expect null from a single call.
  EXPECT_EQ(m.AddBlankFaction(), nullptr) << "generic-2 exists";
  EXPECT_EQ(m.AddBlankFaction()->ID.str(), "generic-3");
  EXPECT_EQ(m.GetFactionCount(), 3);
  EXPECT_EQ(m.GetData("generic-3")->Timer, 500);
  EXPECT_EQ(m.GetData("nobody"), nullptr);
}

// Sets up a temporary program folder and short word lists, so that the bounds of the name draws
// are known: two prefixes and three names.
class RandomFactionTest : public ::testing::Test {
 protected:
  RandomFactionTest() {
    SetProgramFolder(tmp.Path());
    CurrentSkin = "Default";
    b.World().DB->GangPrefix = {"Red", "Blue"};
    b.World().DB->GangName = {"Fangs", "Jaws", "Claws"};
    tmp.Write("gfx/Default/items/gangID.kep", "gang.fangs\r\ngang.jaws\r\n");  // no line for "Claws"
  }
  TTempFolder tmp;
  TWorldBuilder b;
  // Holds a pointer to the world inside b, so it has to be declared after b: members are built in
  // this order and destroyed in reverse.
  TFactionManager m{&b.World()};
};

TEST_F(RandomFactionTest, GangFromTheWordListsInDrawOrder) {
  bool sawMissingSprite = false, sawSprite = false;
  // The seeds give different names, and the two flags checked after the loop prove that both the
  // case with a sprite and the case without one came up.
  for (uint32_t seed = 0; seed < 30; ++seed) {
    RandSeed = seed;
    TRandomTrace trace;
    const TLocalFaction* g = m.AddRandomFaction(false);
    ASSERT_NE(g, nullptr);
    // The order of the draws is part of the contract: prefix, name, colour, then the five numbers.
    // Swapping two of them would give a different gang for the same seed. Results stay below their
    // bound, so ThugPercent runs from 30 to 79 and Funds from 50000 to 1049999.
    ASSERT_EQ(trace.Bounds(), (std::vector<int32_t>{2, 3, 16777216, 50, 60, 60, 30, 1000000}));
    const auto& d = trace.Draws();
    const std::vector<std::string> names = {"Fangs", "Jaws", "Claws"};
    EXPECT_EQ(g->Name.str(), std::string(d[0].result ? "Blue" : "Red") + " " + names[static_cast<size_t>(d[1].result)]);
    EXPECT_EQ(g->Color, static_cast<uint32_t>(d[2].result));
    EXPECT_EQ(g->ThugPercent, 30 + d[3].result);
    EXPECT_EQ(g->Kamikazes, 30 + d[4].result);
    EXPECT_EQ(g->Aggression, 35 + d[5].result);
    EXPECT_EQ(g->PowerRating, 20 + d[6].result);
    EXPECT_EQ(g->Funds, 50000 + d[7].result);
    // Name 2 is "Claws", which has no line in the sprite list. The gang is still made, with an
    // empty sprite name and SpriteID 0, while a name that is found leaves SpriteID at -1.
    if (d[1].result == 2) {
      sawMissingSprite = true;
      EXPECT_EQ(g->Sprite.str(), "");
      EXPECT_EQ(g->SpriteID, 0);
    } else {
      sawSprite = true;
      EXPECT_EQ(g->Sprite.str(), d[1].result == 0 ? "gang.fangs" : "gang.jaws");
      EXPECT_EQ(g->SpriteID, -1);
    }
    EXPECT_FALSE(g->Legal);
    EXPECT_FALSE(g->Police);
    EXPECT_TRUE(g->Jobs[jtThug]);
    EXPECT_TRUE(g->Jobs[jtPickpocket]);
    EXPECT_FALSE(g->Jobs[jtGrocer]);
    EXPECT_EQ(g->ZoneID.str(), "GangHQ");
    EXPECT_EQ(g->EffectName.str(), kNone);
    EXPECT_EQ(g->AttackJob, jtThug);
    // The drawn aggression is at least 35, so a timer worked out afterwards would be 465 or less.
    EXPECT_EQ(m.GetData(g->ID)->Timer, 500) << "set while the aggression was 0";
  }
  EXPECT_TRUE(sawMissingSprite);
  EXPECT_TRUE(sawSprite);
}

TEST_F(RandomFactionTest, CivilFactionTakesTheNextFreeNumber) {
  ASSERT_TRUE(m.AddFaction(Faction("generic-1")));
  const TLocalFaction* civil = m.AddRandomFaction(true);
  ASSERT_NE(civil, nullptr);
  // The number in use is skipped, unlike in AddBlankFaction, which returns null when it meets one.
  EXPECT_EQ(civil->ID.str(), "generic-2");
  EXPECT_TRUE(civil->Legal);
  EXPECT_EQ(civil->Sprite.str(), "faction.civ");
  std::vector<TJobType> jobs;
  // Collects the jobs by rising index, so the expected list below has to follow the order of the
  // enum.
  for (int j = 0; j < 17; ++j)
    if (civil->Jobs[static_cast<size_t>(j)]) jobs.push_back(static_cast<TJobType>(j));
  EXPECT_EQ(jobs, (std::vector<TJobType>{jtOfficeWorker, jtArmsDealer, jtGrocer, jtDoctor, jtTrader, jtFactoryWorker,
                                         jtCourier, jtStreetSweeper}));

  // Without the gang sprite list a gang cannot be made: nothing is drawn or added.
  fs::remove(tmp.Path() / "gfx/Default/items/gangID.kep");
  // The trace starts after the civil faction was made, so its draws do not count here.
  TRandomTrace trace;
  EXPECT_EQ(m.AddRandomFaction(false), nullptr);
  EXPECT_TRUE(trace.Draws().empty());
  EXPECT_EQ(m.GetFactionCount(), 2);
  EXPECT_NE(m.LastError.find("gangID.kep"), std::string::npos) << m.LastError;
}

TEST(FactionsTest, RemovedFactionsKeepOrderAndStayReadable) {
  TWorldBuilder b;
  TFactionManager m(&b.World());
  for (const char* id : {"a", "b", "c"}) ASSERT_TRUE(m.AddFaction(Faction(id)));
  // Different timers mark the two records, so the checks below would notice if removing "b" paired
  // a faction with the wrong data.
  m.GetData("a")->Timer = 1;
  m.GetData("c")->Timer = 3;
  TLocalFaction* removed = m.GetFaction("b");
  TCitizen& member = *b.PlaceCitizen(b.Map(0, 0), P(1, 1))->Get();
  member.FactionID = "b";
  // The citizen and the job target both hold plain pointers to the faction. They stay usable
  // because DelFaction takes the record out of the list without freeing it.
  member.FactionPtr = removed;
  m.GetData("a")->JobTarget = removed;

  EXPECT_TRUE(m.DelFaction("b"));
  EXPECT_FALSE(m.DelFaction("b"));
  EXPECT_EQ(IDs(m), (std::vector<std::string>{"a", "c"}));
  EXPECT_EQ(m.GetData("a")->Timer, 1);
  EXPECT_EQ(m.GetData("c")->Timer, 3);
  EXPECT_EQ(m.GetFaction("b"), nullptr);
  // The holders still read the record (the sanitizer would report freed memory here).
  EXPECT_EQ(member.FactionPtr->ID.str(), "b");
  EXPECT_TRUE(member.IsLegit());
  EXPECT_EQ(m.GetData("a")->JobTarget->Name.str(), "New Faction");

  m.RemoveAllFactions();
  EXPECT_EQ(m.GetFactionCount(), 0);
  // Clearing the list keeps even the records that were removed earlier, so an old FactionPtr
  // outlives both calls.
  EXPECT_EQ(member.FactionPtr->ID.str(), "b");
}

TEST(FactionsTest, FactionFilesRoundTripAndLoad) {
  TTempFolder tmp;
  SetProgramFolder(tmp.Path());
  TFactionManager m(nullptr);
  ASSERT_TRUE(m.AddFaction(Faction("gang")));
  TLocalFaction* gang = m.GetFaction("gang");
  gang->Name = "Red Fangs";
  gang->Color = 0x1020C0;
  gang->Funds = 123456;
  // Slot 3 is filled while slots 0 to 2 stay empty, so the file has to keep the position of a
  // relation and not just its content.
  gang->Relations[3].ID = "police";
  gang->Relations[3].Value = -150;
  gang->Jobs[jtThug] = true;
  ASSERT_TRUE(m.SaveFactionToDisk(gang));
  const fs::path file = tmp.Path() / "data/factions/gang.kep";
  // These bytes are the reference for the second save, made from the loaded faction further down.
  const auto first = ReadFileBytes(file);
  ASSERT_TRUE(first);

  // The folder: the index skipped, "Load.kep" a faction, a short file reported and skipped.
  tmp.Write("data/factions/load.kep", "gang\r\n");
  // The copy holds the gang's own data yet is listed as "Load", so a loaded faction takes its ID
  // from the file name. The test needs a file system that tells "Load.kep" from "load.kep".
  ASSERT_TRUE(fs::copy_file(file, tmp.Path() / "data/factions/Load.kep"));
  tmp.Write("data/factions/old.kep", std::string(2000, '\0'));
  std::string error;
  // The second pass shows that loading replaces the factions and the Outdated messages instead of
  // adding to them.
  for (int twice = 0; twice < 2; ++twice) {
    ASSERT_TRUE(m.LoadAllFactions(error)) << error;
    EXPECT_EQ(IDs(m), (std::vector<std::string>{"Load", "gang"}));
    EXPECT_EQ(m.Outdated, (std::vector<std::string>{"File Outdated: old.kep"}));
  }
  ASSERT_NE(m.GetData("gang"), nullptr);

  // The file is deleted first, so the comparison cannot pass on the bytes of the earlier save. The
  // gang is looked up again because loading has replaced the list that the first pointer came
  // from.
  fs::remove(file);
  ASSERT_TRUE(m.SaveFactionToDisk(m.GetFaction("gang")));
  EXPECT_EQ(ReadFileBytes(file), first) << "byte for byte";
  EXPECT_EQ(m.GetFaction("gang")->Relations[3].Value, -150);

  TLocalFaction index = *m.GetFaction("gang");
  // Saving under this ID would overwrite load.kep, the index of the folder, so the save is refused
  // and the index keeps its content.
  index.ID = "load";
  EXPECT_FALSE(m.SaveFactionToDisk(&index)) << "the folder's index name";
  EXPECT_EQ(*ReadFileBytes(tmp.Path() / "data/factions/load.kep"), "gang\r\n");
  EXPECT_FALSE(m.SaveFactionToDisk(nullptr));
  EXPECT_EQ(m.LoadFactionFromDisk(tmp.Path() / "data/factions/missing.kep", error), nullptr);
  EXPECT_NE(error.find("missing.kep"), std::string::npos);
}

}  // namespace
