// The content database: load order and log lines, dropped and failing content, lookups and random picks.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "base/Files.h"
#include "base/Random.h"
#include "content/Database.h"
#include "content/RecordFiles.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

// The word lists are required: a load fails on a missing names.txt and on an empty gang2.txt, as
// the bad content test shows. The folder below therefore writes all nine with two entries each.
const std::vector<std::string> kWordFileNames = {"locations.txt",       "fname_m.txt",  "fname_f.txt",
                                                 "names.txt",           "detected.txt", "attacked_flee.txt",
                                                 "attacked_combat.txt", "gang1.txt",    "gang2.txt"};

// A content folder made through the record and template writers, under a temporary program folder.
class TContentFolder {
 public:
  // Leaves a minimal folder that loads: filled word lists and two empty index files. Records are
  // optional, even the default weapon. Tests add to this or spoil parts of it.
  TContentFolder() {
    // This comes first because the save functions used below receive no folder, just an ID, and
    // place their files under the program folder.
    SetProgramFolder(tmp.Path());
    for (const std::string& file : kWordFileNames) Write("data/txt/" + file, JoinLines({file + " one", file + " two"}));
    // An empty index is accepted and gives an empty list, while a missing one fails the load.
    Write("data/furnitures/load.kep", "");
    Write("data/zones/load.kep", "");
  }

  const TTempFolder& Tmp() const { return tmp; }
  void Write(const std::string& relative, std::string_view bytes) const { tmp.Write(relative, bytes); }
  void Remove(const std::string& relative) const { fs::remove(tmp.Path() / relative); }

  void Weapon(const std::string& id, const std::string& name = "w") const {
    TWeapon r;
    r.Name = name;
    // A loaded record takes its ID from the file name. If the stored text were used, the tests
    // would find it in place of "knife".
    r.NameID = "stored-id-is-ignored";
    // A failed ASSERT returns from this helper alone; the test that called it goes on.
    ASSERT_TRUE(SaveWeaponToFile(r, id));
  }
  void Armor(const std::string& id) const {
    TArmor r;
    ASSERT_TRUE(SaveArmorToFile(r, id));
  }
  void Effect(const std::string& id) const {
    TItemEffect r;
    ASSERT_TRUE(SaveEffectToFile(r, id));
  }
  void Item(const std::string& id) const {
    TMiscItemDef r;
    ASSERT_TRUE(SaveMiscItemToFile(r, id));
  }
  void Tile(const std::string& id) const {
    TNodeData r;
    ASSERT_TRUE(SaveNodeToFile(r, id));
  }
  void Building(const std::string& id) const {
    TBuildingDef r;
    ASSERT_TRUE(SaveBuildingDefToFile(r, id));
  }
  void Dungeon(const std::string& id) const {
    TDungeonDef r;
    ASSERT_TRUE(SaveDungeonDefToFile(r, id));
  }
  void Npc(const std::string& id) const {
    TNPCDef r;
    r.Name = id;
    ASSERT_TRUE(SaveNpcDefToFile(r, id));
  }
  // Saving the file is half of the work: the loaded list follows data/furnitures/load.kep, so a
  // test that wants this record also names it there. The same goes for Zone and its own index.
  void Furniture(const std::string& id) const {
    TFurniture r;
    r.Name = id;
    ASSERT_TRUE(SaveFurnitureToFile(r, id));
  }
  void Zone(const std::string& id) const {
    TZoneDef r;
    r.Name = id;
    ASSERT_TRUE(SaveZoneDefToFile(r, id));
  }

 private:
  TTempFolder tmp;
};

// What one load produced. The log has the progress lines, messages the texts sent to the message
// callback, such as outdated files, and error the reason when ok is false.
struct TLoad {
  bool ok = false;
  std::string error;
  std::vector<std::string> messages;
  TRecordingLog log;
};

TLoad Load(TDatabase& db) {
  TLoad load;
  TRecordingGauge gauge;
  // The callback copies each text into a string, since a string_view is valid only as long as the
  // characters it refers to.
  load.ok = LoadContent(
      db, load.log, gauge, [&load](std::string_view m) { load.messages.emplace_back(m); }, load.error);
  return load;
}

// The lists differ in what they hold (Furnitures has values, the others pointers) and in the name
// of the ID field, so the caller passes a function that reads the ID from one entry.
template <typename List, typename Key>
std::vector<std::string> IDs(const List& list, Key key) {
  std::vector<std::string> ids;
  for (const auto& entry : list) ids.emplace_back(key(entry));
  return ids;
}

std::vector<std::string> WeaponIDs(const TDatabase& db) {
  return IDs(db.Weapons, [](const auto& r) { return r->NameID.str(); });
}

// Every list of a database, one ID per entry, to compare two loads.
std::vector<std::vector<std::string>> AllIDs(const TDatabase& db) {
  // The expected tables in the tests are written in this order, weapons first and dungeons last,
  // so moving a line here means moving the matching row in each of them.
  return {WeaponIDs(db),
          IDs(db.Armors, [](const auto& r) { return r->NameID.str(); }),
          IDs(db.NPCTypes, [](const auto& r) { return r->ID; }),
          IDs(db.Furnitures, [](const auto& r) { return r.ShortName; }),
          IDs(db.ZoneTypes, [](const auto& r) { return r->ID; }),
          IDs(db.Effects, [](const auto& r) { return r->ID.str(); }),
          IDs(db.MiscItems, [](const auto& r) { return r->ID.str(); }),
          IDs(db.Nodes, [](const auto& r) { return r->ID.str(); }),
          IDs(db.Buildings, [](const auto& r) { return r->NameID.str(); }),
          IDs(db.Dungeons, [](const auto& r) { return r->NameID.str(); })};
}

using Names = std::vector<std::string>;

TEST(LoadContent, FillsEveryListInItsFixedOrderWithItsLogLines) {
  TContentFolder c;
  c.Weapon("default", "Fists");
  c.Weapon("knife");
  c.Weapon("axe");
  c.Armor("vest");
  c.Npc("cop");
  c.Npc("bum");
  c.Furniture("table");
  c.Furniture("chair");
  // "ghost" has no file: it is logged and passed over, and the load goes on. "table" stays before
  // "chair" because these lists keep the order of their index, while kinds read from a folder
  // listing come out sorted.
  c.Write("data/furnitures/load.kep", JoinLines({"table", "ghost", "chair"}));
  c.Zone("room");
  c.Zone("hall");
  c.Write("data/zones/load.kep", JoinLines({"room", "hall"}));
  c.Effect("burn");
  c.Item("soda");
  c.Tile("floor");
  c.Building("house");
  c.Dungeon("cave");
  // A folder's index file is never read as a record or a template.
  for (const char* folder : {"weapon", "armor", "effects", "items", "tileset", "buildings", "dungeons", "npc"}) {
    c.Write(std::string("data/") + folder + "/load.kep", "x\r\n");
  }

  TDatabase db;
  TLoad load = Load(db);
  ASSERT_TRUE(load.ok) << load.error;
  EXPECT_EQ(load.log.Texts(), (Names{"* Loading Weapons...", "* Loading Armors...", "* Loading Texts...",
                                     "* Loading NPC Types...", "* Loading Furnitures...", "- - File Missing: ghost",
                                     "* Loading Zone Types...", "* Loading Effects...", "* Loading Items...",
                                     "* Loading Tileset...", "* Loading Buildings...", "* Loading Dungeons..."}));
  // Eleven steps announce themselves, the twelfth log line being the missing file, and there must
  // be at least one repaint for each step.
  EXPECT_GE(load.log.RepaintCount(), 11);
  // The streamed text is evaluated only when the check fails, so front() is not called on an empty
  // list.
  EXPECT_TRUE(load.messages.empty()) << load.messages.front();

  // The default weapon leads its list although "axe" sorts before it; the other weapons follow by
  // name. The templates were saved as cop, bum and come back as bum, cop.
  EXPECT_EQ(AllIDs(db), (std::vector<Names>{{"default", "axe", "knife"},
                                            {"vest"},
                                            {"bum", "cop"},
                                            {"table", "chair"},
                                            {"room", "hall"},
                                            {"burn"},
                                            {"soda"},
                                            {"floor"},
                                            {"house"},
                                            {"cave"}}));
  EXPECT_EQ(db.Weapons[0]->Name, "Fists");
  EXPECT_EQ(db.Locations, (Names{"locations.txt one", "locations.txt two"}));
  EXPECT_EQ(db.fName_M, (Names{"fname_m.txt one", "fname_m.txt two"}));
  EXPECT_EQ(db.fName_F.front(), "fname_f.txt one");
  EXPECT_EQ(db.LastName.front(), "names.txt one");
  EXPECT_EQ(db.dDetected.front(), "detected.txt one");
  EXPECT_EQ(db.dFlee.front(), "attacked_flee.txt one");
  EXPECT_EQ(db.dCombat.front(), "attacked_combat.txt one");
  EXPECT_EQ(db.GangPrefix.front(), "gang1.txt one");
  EXPECT_EQ(db.GangName.back(), "gang2.txt two");

  db.Clear();
  // AllIDs covers the ten record lists. The word lists are separate members, so two of them are
  // checked on the next line.
  for (const Names& list : AllIDs(db)) EXPECT_TRUE(list.empty());
  EXPECT_TRUE(db.Locations.empty() && db.GangName.empty());
  EXPECT_EQ(FindWeapon(db, "default"), nullptr) << "the index must go with the records";
}

TEST(LoadContent, OutdatedRecordsAreReportedAndDroppedInEveryKind) {
  TContentFolder c;
  const std::string old(500, '\x01');  // shorter than every layout
  for (const char* folder : {"weapon", "armor", "effects", "items", "tileset", "buildings", "dungeons"}) {
    c.Write(std::string("data/") + folder + "/old.kep", old);
  }
  // The default weapon is spoiled as well. It is loaded ahead of the other weapons, so its message
  // comes before that of old.kep.
  c.Write("data/weapon/default.kep", old);
  // The intact records stand beside outdated ones in the same folders: dropping one must not cost
  // the other.
  c.Weapon("knife");
  c.Effect("burn");
  c.Tile("floor");
  c.Dungeon("cave");

  TDatabase db;
  TLoad load = Load(db);
  ASSERT_TRUE(load.ok) << load.error;
  // Eight messages: one for default.kep and one old.kep for each of the seven folders.
  EXPECT_EQ(load.messages, (Names{"File Outdated: default.kep", "File Outdated: old.kep", "File Outdated: old.kep",
                                  "File Outdated: old.kep", "File Outdated: old.kep", "File Outdated: old.kep",
                                  "File Outdated: old.kep", "File Outdated: old.kep"}));
  EXPECT_EQ(AllIDs(db), (std::vector<Names>{{"", "knife"}, {}, {}, {}, {}, {"burn"}, {}, {"floor"}, {}, {"cave"}}));
  // The default weapon keeps its place even when its file cannot be read.
  EXPECT_EQ(db.Weapons[0]->Name, "File Not Found");
}

// The longest entry and index name that still load, and word lists written with old-style CR line ends.
TEST(LoadContent, EntriesAtTheirLimitsAndLoneCrLineEndsLoad) {
  TContentFolder c;
  const std::string longestWord(kMaxWordLength, 'w');
  // An index name may have up to 124 characters. The bad content test has one of 125, which ends
  // the load.
  const std::string longestID(124, 'i');
  // A lone CR ends a line just as other line ends do, and the last CR does not add an empty fourth
  // entry.
  c.Write("data/txt/names.txt", "Lee\rKim\r" + longestWord + "\r");
  c.Write("data/furnitures/load.kep", JoinLines({longestID}));
  TDatabase db;
  TLoad load = Load(db);
  ASSERT_TRUE(load.ok) << load.error.substr(0, 300);
  EXPECT_EQ(db.LastName, (Names{"Lee", "Kim", longestWord})) << "no entry keeps a CR";
  // Entries 0 to 4 of the log are the steps for weapons, armors, texts, NPC types and furnitures,
  // so the missing file is entry 5.
  EXPECT_EQ(load.log.Texts()[5], "- - File Missing: " + longestID);
}

TEST(LoadContent, MissingDefaultWeaponStillHasEntryZero) {
  TContentFolder c;
  TDatabase db;
  TLoad load = Load(db);
  ASSERT_TRUE(load.ok) << load.error;
  // After a successful load Weapons[0] exists, with or without its file. A missing default gives
  // the same "File Not Found" entry as an outdated one but sends no message.
  ASSERT_EQ(db.Weapons.size(), 1u);
  EXPECT_EQ(db.Weapons[0]->Name, "File Not Found");
  EXPECT_EQ(db.Weapons[0]->NameID, "");
  EXPECT_TRUE(load.messages.empty());
}

TEST(LoadContent, CreationOrderOfTheFilesDoesNotChangeTheLists) {
  // "B" and "b" are two different files, so the test needs a file system that tells case apart.
  // Sorting goes by character value, which puts "B" before "a".
  const Names ids = {"m", "b", "x", "a", "B", "default"};
  // Each run gets a folder of its own and writes the same files in one of two orders, so a list
  // that followed the directory's order could differ between the runs.
  auto make = [&ids](bool reversed) {
    TContentFolder c;
    Names order = ids;
    if (reversed) std::reverse(order.begin(), order.end());
    for (const std::string& id : order) {
      c.Weapon(id);
      c.Armor(id);
      c.Npc(id);
      c.Effect(id);
      c.Item(id);
      c.Tile(id);
      c.Building(id);
      c.Dungeon(id);
    }
    TDatabase db;
    TLoad load = Load(db);
    EXPECT_TRUE(load.ok) << load.error;
    // AllIDs copies the IDs into strings, so the result remains valid after db and the folder are
    // gone.
    return AllIDs(db);
  };
  const auto forward = make(false);
  EXPECT_EQ(forward, make(true));
  EXPECT_EQ(forward[0], (Names{"default", "B", "a", "b", "m", "x"}));
}

// Each case starts from a folder that would load, spoils one thing and expects the load to fail.
// The message must name the file, and the line where there is one; the log must end at the step
// that failed, and the database must come back empty.
TEST(LoadContent, BadContentFailsNamingTheFileAndLine) {
  struct TCase {
    const char* what;
    std::function<void(const TContentFolder&)> spoil;
    // Searched for as a part of the message, because the whole text can also contain the path of
    // the temporary folder, which differs from run to run.
    std::string expected;  // the part of the message that places the fault
    std::string lastLog;   // the step the load stopped in
  };
  const std::vector<TCase> cases = {
      {"NPC job not a number",
       [](const TContentFolder& c) {
         c.Npc("cop");
         auto lines = *ReadLines(c.Tmp().Path() / "data/npc/cop.kep");
         lines[2] = "cop";
         c.Write("data/npc/cop.kep", JoinLines(lines));
       },
       "data/npc/cop.kep line 3 (Job)", "* Loading NPC Types..."},
      {"zone Indoor not a Boolean",
       [](const TContentFolder& c) {
         // The third line holds Indoor, and "perhaps" is not a Boolean. The zone must also be
         // named in the index, or its file would not be read.
         c.Write("data/zones/room.kep", JoinLines({"[KEP-Zones]", "Room", "perhaps"}));
         c.Write("data/zones/load.kep", JoinLines({"room"}));
       },
       "data/zones/room.kep line 3 (Indoor)", "* Loading Zone Types..."},
      {"furniture ends too early",
       [](const TContentFolder& c) {
         c.Write("data/furnitures/bed.kep", JoinLines({"[KEP-Activators]", "Bed", "TRUE"}));
         c.Write("data/furnitures/load.kep", JoinLines({"bed"}));
       },
       "data/furnitures/bed.kep line 4 (BlockView)", "* Loading Furnitures..."},
      {"missing word list", [](const TContentFolder& c) { c.Remove("data/txt/names.txt"); }, "data/txt/names.txt",
       "* Loading Texts..."},
      {"empty word list", [](const TContentFolder& c) { c.Write("data/txt/gang2.txt", ""); },
       "data/txt/gang2.txt line 1", "* Loading Texts..."},
      {"missing furniture index", [](const TContentFolder& c) { c.Remove("data/furnitures/load.kep"); },
       "data/furnitures/load.kep", "* Loading Furnitures..."},
      {"missing zone index", [](const TContentFolder& c) { c.Remove("data/zones/load.kep"); }, "data/zones/load.kep",
       "* Loading Zone Types..."},
      // Longer than any name or spoken line is shown; each citizen would carry a copy.
      {"word-list entry too long",
       [](const TContentFolder& c) { c.Write("data/txt/names.txt", JoinLines({"Lee", std::string(256, 'x')})); },
       "data/txt/names.txt line 2: an entry of 256 characters", "* Loading Texts..."},
      {"word-list entry of a megabyte",
       [](const TContentFolder& c) { c.Write("data/txt/detected.txt", std::string(1 << 20, 'x')); },
       "data/txt/detected.txt line 1", "* Loading Texts..."},
      // No file ID is that long, and the whole name would reach the log.
      {"index name of a megabyte",
       [](const TContentFolder& c) { c.Write("data/zones/load.kep", JoinLines({std::string(1 << 20, 'z')})); },
       "data/zones/load.kep line 1: a name of 1048576 characters", "* Loading Zone Types..."},
      {"index name one past a file ID",
       [](const TContentFolder& c) { c.Write("data/furnitures/load.kep", JoinLines({"", std::string(125, 'f')})); },
       "data/furnitures/load.kep line 2", "- - File Missing: "},
      {"NPC job a megabyte long",
       [](const TContentFolder& c) {
         c.Npc("cop");
         auto lines = *ReadLines(c.Tmp().Path() / "data/npc/cop.kep");
         // 1 << 20 characters, a megabyte. The length check further down fails if the message
         // quotes the whole value.
         lines[2] = std::string(1 << 20, 'j');
         c.Write("data/npc/cop.kep", JoinLines(lines));
       },
       "data/npc/cop.kep line 3 (Job)", "* Loading NPC Types..."},
  };
  for (const TCase& tc : cases) {
    TContentFolder c;
    // Weapons and armors are loaded before any of the steps that fail here, so both lists have
    // entries that the failed load must clear again.
    c.Weapon("default");
    c.Armor("vest");
    tc.spoil(c);
    TDatabase db;
    TLoad load = Load(db);
    EXPECT_FALSE(load.ok) << tc.what;
    EXPECT_NE(load.error.find(tc.expected), std::string::npos) << tc.what << ": \"" << load.error.substr(0, 300) << "\"";
    // A bad line is quoted by a short prefix: the message box would otherwise lay out all of it.
    EXPECT_LT(load.error.size(), tc.expected.size() + c.Tmp().Path().string().size() + 150) << tc.what;
    for (const std::string& line : load.log.Texts()) EXPECT_LT(line.size(), 200u) << tc.what;
    // back() on an empty log would be undefined, hence the ASSERT.
    ASSERT_FALSE(load.log.Texts().empty());
    EXPECT_EQ(load.log.Texts().back(), tc.lastLog) << tc.what;
    EXPECT_TRUE(db.Weapons.empty() && db.Armors.empty()) << tc.what << ": a failed load leaves nothing behind";
  }
}

// A database made by hand, as the world's tests make one.
template <typename T>
T* Add(std::vector<std::unique_ptr<T>>& list) {
  // The record is owned by a unique_ptr, so the returned pointer stays valid when the vector
  // grows. The tests rely on this when they keep pointers while adding further records.
  list.push_back(std::make_unique<T>());
  return list.back().get();
}

TEST(Lookups, FirstExactCaseSensitiveMatch) {
  TDatabase db;
  // Index 1 is the answer for "knife": entry 0 differs in case and entry 2 is a duplicate that
  // comes later.
  for (const char* id : {"Knife", "knife", "knife"}) Add(db.Weapons)->NameID = id;
  for (const char* id : {"vest", "vest"}) Add(db.Armors)->NameID = id;
  for (const char* id : {"soda", "Soda"}) Add(db.MiscItems)->ID = id;
  for (const char* id : {"burn", "burn2"}) Add(db.Effects)->ID = id;
  for (const char* id : {"floor", "floor"}) Add(db.Nodes)->ID = id;
  for (const char* id : {"house", "shop"}) Add(db.Buildings)->NameID = id;
  for (const char* id : {"cop", "cop"}) Add(db.NPCTypes)->ID = id;
  // A dungeon names its building by that building's NameID. Buildings[0] is "house", and the first
  // dungeon with that BuildingID is entry 1.
  for (const char* id : {"shop", "house", "house"}) Add(db.Dungeons)->BuildingID = id;

  auto check = [&](const char* stage) {
    EXPECT_EQ(WeaponIndexOf(db, "knife"), 1) << stage;
    EXPECT_EQ(FindWeapon(db, "knife"), db.Weapons[1].get()) << stage;
    EXPECT_EQ(FindWeapon(db, "KNIFE"), nullptr) << stage;
    // Part of an ID must not match.
    EXPECT_EQ(FindWeapon(db, "knif"), nullptr) << stage;
    EXPECT_EQ(ArmorIndexOf(db, "vest"), 0) << stage;
    EXPECT_EQ(FindArmor(db, "vest"), db.Armors[0].get()) << stage;
    EXPECT_EQ(MiscItemIndexOf(db, "Soda"), 1) << stage;
    EXPECT_EQ(FindMiscItem(db, "soda"), db.MiscItems[0].get()) << stage;
    EXPECT_EQ(EffectIndexOf(db, "burn2"), 1) << stage;
    EXPECT_EQ(EffectIndexOf(db, "burn3"), -1) << stage;
    EXPECT_EQ(FindEffect(db, "burn"), db.Effects[0].get()) << stage;
    EXPECT_EQ(FindNodeData(db, "floor"), db.Nodes[0].get()) << stage;
    EXPECT_EQ(FindBuildingDef(db, "shop"), db.Buildings[1].get()) << stage;
    EXPECT_EQ(FindNpcDef(db, "cop"), db.NPCTypes[0].get()) << stage;
    EXPECT_EQ(FindDungeonDefForBuilding(db, *db.Buildings[0]), db.Dungeons[1].get()) << stage;
    // No dungeon names "tower", so the lookup gives null instead of some default.
    TBuildingDef other;
    other.NameID = "tower";
    EXPECT_EQ(FindDungeonDefForBuilding(db, other), nullptr) << stage;
  };
  check("as loaded");
  // A record added after the first lookups must be found too, at index 3, and the earlier indexes
  // must not move.
  Add(db.Weapons)->NameID = "axe";
  EXPECT_EQ(WeaponIndexOf(db, "axe"), 3);
  EXPECT_EQ(WeaponIndexOf(db, "knife"), 1);
}

TEST(Lookups, SeeRecordsSwappedOrRenamedAfterEarlierLookups) {
  // The editors reorder and rename records of a loaded list; the size stays the same.
  TDatabase db;
  for (const char* id : {"pistol", "rifle", "knife"}) Add(db.Weapons)->NameID = id;
  // This lookup has to come before the changes. Anything the lookups remember from it is out of
  // date after the swap, and the list's size, still 3, does not give that away.
  ASSERT_EQ(WeaponIndexOf(db, "rifle"), 1);
  std::swap(db.Weapons[0], db.Weapons[1]);
  EXPECT_EQ(WeaponIndexOf(db, "rifle"), 0) << "after a swap";
  EXPECT_EQ(FindWeapon(db, "pistol"), db.Weapons[1].get()) << "after a swap";
  db.Weapons[2]->NameID = "axe";
  // The old ID must stop matching as well as the new one start; a remembered position for "knife"
  // would still lead to this record.
  EXPECT_EQ(WeaponIndexOf(db, "knife"), -1) << "the old ID of a renamed record";
  EXPECT_EQ(WeaponIndexOf(db, "axe"), 2) << "the new ID of a renamed record";
  db.Weapons[2]->NameID = "rifle";
  // The list has gone from rifle, pistol, rifle to shotgun, pistol, rifle, so the first match for
  // "rifle" moves from entry 0 to entry 2.
  db.Weapons[0]->NameID = "shotgun";
  EXPECT_EQ(FindWeapon(db, "rifle"), db.Weapons[2].get()) << "a rename that moves the first match";
}

TEST(Lookups, FindFurnitureReportsAMissAndKeepsTheRestOfTheRecord) {
  TDatabase db;
  TFurniture chair;
  chair.ShortName = "chair";
  chair.Name = "Chair";
  chair.Category = atClutter;
  db.Furnitures = {chair, chair};
  // Both entries have the short name "chair" and differ in Name, which shows that a hit returns
  // the first one.
  db.Furnitures[1].Name = "Second Chair";
  TFurniture f;
  f.Name = "Previous";
  f.Category = atDoor;
  // The search goes by ShortName and is case-sensitive, so the display name "Chair" finds nothing.
  EXPECT_FALSE(FindFurniture(db, "Chair", f));
  // Callers can tell a miss by the return value or by this name. The rest of f still belongs to
  // the previous record and must not be read as a result.
  EXPECT_EQ(f.Name, "none");
  EXPECT_EQ(f.Category, atDoor) << "a miss keeps the other fields";
  ASSERT_TRUE(FindFurniture(db, "chair", f));
  EXPECT_EQ(f.Name, "Chair");
  EXPECT_EQ(f.Category, atClutter);
}

// One pick: the candidates it must choose among, in list order.
struct TPickCase {
  const char* what;
  // Returns a plain address, so that tiles, items, buildings and templates fit into one table. The
  // check compares addresses and never reads the record.
  std::function<const void*()> pick;
  std::vector<const void*> candidates;
};

// Runs every pick with four seeds and derives the expected record from the traced draw, so no
// result has to be written down: with candidates a, b, c and a draw of 2, the pick must be c.
void CheckPicks(const std::vector<TPickCase>& cases) {
  for (const TPickCase& c : cases) {
    for (uint32_t seed : {1u, 77u, 123456u, 0xDEADBEEFu}) {
      RandSeed = seed;
      // A new trace for each pick, so that one entry means one draw by this pick.
      TRandomTrace trace;
      const void* picked = c.pick();
      if (c.candidates.empty()) {
        EXPECT_EQ(picked, nullptr) << c.what;
        // Without candidates a pick gives null and leaves both the trace and RandSeed untouched,
        // so an empty result does not shift later draws.
        EXPECT_TRUE(trace.Draws().empty()) << c.what << ": no candidate, yet a draw was made";
        EXPECT_EQ(RandSeed, seed) << c.what;
        continue;
      }
      ASSERT_EQ(trace.Draws().size(), 1u) << c.what;
      const TRandomDraw draw = trace.Draws()[0];
      // The bound shows how many records were considered. A candidate too many or too few is
      // caught here even if the picked record happens to be right.
      EXPECT_EQ(draw.n, static_cast<int32_t>(c.candidates.size())) << c.what;
      ASSERT_GE(draw.result, 0);
      // The range is asserted because the draw is used as an index on the next line.
      ASSERT_LT(draw.result, draw.n);
      EXPECT_EQ(picked, c.candidates[static_cast<std::size_t>(draw.result)]) << c.what << ", seed " << seed;
    }
  }
}

TEST(RandomPicks, DrawOnceAmongTheCandidatesInListOrder) {
  TDatabase db;
  auto tile = [&db](TNodeType terrain, bool indoor) {
    TNodeData* n = Add(db.Nodes);
    n->Terrain = terrain;
    n->Indoor = indoor;
    return n;
  };
  TNodeData* floorIn = tile(ntFloor, true);
  // ntVoid has two meanings. To GetRandomNodeData it means any terrain, so this tile is one of
  // four indoor candidates; to GetRandomNodeOfTerrain it is a terrain like the others and matches
  // the two void tiles alone.
  TNodeData* voidIn = tile(ntVoid, true);
  TNodeData* grassOut = tile(ntGrass, false);
  TNodeData* wallIn = tile(ntWall, true);
  TNodeData* floorOut = tile(ntFloor, false);
  TNodeData* voidOut = tile(ntVoid, false);
  TNodeData* floorIn2 = tile(ntFloor, true);

  auto item = [&db](TMiscItemType type) {
    TMiscItemDef* m = Add(db.MiscItems);
    m->ItemType = type;
    return m;
  };
  TMiscItemDef* food = item(mtFood);
  TMiscItemDef* drug = item(mtDrug);
  TMiscItemDef* drug2 = item(mtDrug);
  // In the cases below this item turns up under mtAll alone, which takes every item whatever its
  // type.
  TMiscItemDef* odd = item(FromByte<TMiscItemType>(9));

  auto building = [&db](TZoneType kind, TBuildingSize size) {
    TBuildingDef* b = Add(db.Buildings);
    b->Kind = kind;
    b->Size = size;
    return b;
  };
  TBuildingDef* house = building(ztHousing, bsSmall);
  // The large house stands between the two small ones and the bank follows them. Neither is a
  // candidate in any case, one because of its size and the other because of its kind.
  building(ztHousing, bsLarge);
  TBuildingDef* house2 = building(ztHousing, bsSmall);
  building(ztBank, bsSmall);

  auto npc = [&db](const char* id, TJobType job, const char* faction, bool doNotUse) {
    TNPCDef* d = Add(db.NPCTypes);
    d->ID = id;
    d->Job = job;
    d->FactionID = faction;
    d->DoNotUse = doNotUse;
    return d;
  };
  TNPCDef* cop = npc("cop", jtCop, "police", false);
  TNPCDef* hidden = npc("hidden", jtCop, "police", true);
  // A template with the job jtAny is no wildcard: it is picked by its faction or by asking for
  // jtAny, but not when cops are wanted.
  TNPCDef* anyPolice = npc("anyone", jtAny, "police", false);
  TNPCDef* thug = npc("thug", jtThug, "gang", false);
  // Faction names are case-sensitive: this one counts as a cop by job but does not belong to
  // "police".
  TNPCDef* cop2 = npc("cop2", jtCop, "Police", false);
  // The one guard and the one member of "Military" is marked DoNotUse, so both picks that would
  // reach it have no candidate and must not draw.
  npc("secret", jtGuard, "Military", true);

  EXPECT_EQ(FindNpcDef(db, "hidden"), hidden) << "DoNotUse templates are still found by ID";

  // Candidates stand in list order, since the draw is an index into them: for small housing 0 must
  // give house and 1 house2. DoNotUse templates are left out before the draw, which keeps them out
  // of its bound as well.
  CheckPicks({
      {"indoor, any terrain", [&] { return GetRandomNodeData(db, ntVoid, true); }, {floorIn, voidIn, wallIn, floorIn2}},
      {"outdoor, any terrain", [&] { return GetRandomNodeData(db, ntVoid, false); }, {grassOut, floorOut, voidOut}},
      {"indoor floors", [&] { return GetRandomNodeData(db, ntFloor, true); }, {floorIn, floorIn2}},
      {"indoor water", [&] { return GetRandomNodeData(db, ntWater, true); }, {}},
      {"terrain void only", [&] { return GetRandomNodeOfTerrain(db, ntVoid); }, {voidIn, voidOut}},
      {"floors anywhere", [&] { return GetRandomNodeOfTerrain(db, ntFloor); }, {floorIn, floorOut, floorIn2}},
      {"roads", [&] { return GetRandomNodeOfTerrain(db, ntRoad); }, {}},
      {"all misc items", [&] { return GetRandomMiscItem(db, mtAll); }, {food, drug, drug2, odd}},
      {"drugs", [&] { return GetRandomMiscItem(db, mtDrug); }, {drug, drug2}},
      {"tech", [&] { return GetRandomMiscItem(db, mtTech); }, {}},
      {"small housing", [&] { return GetRandomBuildingDef(db, ztHousing, bsSmall); }, {house, house2}},
      {"medium housing", [&] { return GetRandomBuildingDef(db, ztHousing, bsMedium); }, {}},
      {"police faction", [&] { return GetRandomNpcDefOfFaction(db, "police"); }, {cop, anyPolice}},
      {"Military faction, all DoNotUse", [&] { return GetRandomNpcDefOfFaction(db, "Military"); }, {}},
      {"cops", [&] { return GetRandomNpcDefOfJob(db, jtCop); }, {cop, cop2}},
      {"job any matches only job -1", [&] { return GetRandomNpcDefOfJob(db, jtAny); }, {anyPolice}},
      {"guards, all DoNotUse", [&] { return GetRandomNpcDefOfJob(db, jtGuard); }, {}},
      {"police cops", [&] { return GetRandomNpcDefOfJobAndFaction(db, jtCop, "police"); }, {cop}},
      {"gang thugs", [&] { return GetRandomNpcDefOfJobAndFaction(db, jtThug, "gang"); }, {thug}},
      {"gang cops", [&] { return GetRandomNpcDefOfJobAndFaction(db, jtCop, "gang"); }, {}},
  });

  // Even mtAll and the any-terrain ntVoid give null without a draw when their list is empty.
  TDatabase empty;
  CheckPicks({
      {"no misc items at all", [&] { return GetRandomMiscItem(empty, mtAll); }, {}},
      {"no tiles at all", [&] { return GetRandomNodeData(empty, ntVoid, true); }, {}},
      {"no templates at all", [&] { return GetRandomNpcDefOfJob(empty, jtAny); }, {}},
  });
}

TEST(WeightedBuildingDefs, RepeatsEachTemplateByItsRingDensity) {
  TDatabase db;
  auto building = [&db](TZoneType kind, TBuildingSize size, uint16_t d0, uint16_t d1, uint16_t d2) {
    TBuildingDef* b = Add(db.Buildings);
    b->Kind = kind;
    b->Size = size;
    b->Density0 = d0;
    b->Density1 = d1;
    b->Density2 = d2;
    return b;
  };
  TBuildingDef* house = building(ztHousing, bsSmall, 2, 0, 1);
  // Its densities are 3 in all three rings, yet the dungeon appears in none of the lists: its kind
  // keeps it out.
  building(ztDungeon, bsSmall, 3, 3, 3);
  building(ztOffice, bsMedium, 1, 1, 1);
  TBuildingDef* shop = building(ztWeaponShop, bsSmall, 1, 2, 0);

  TRandomTrace trace;
  // The centre reads Density0: house twice and shop once, in list order, so an even draw over the
  // result would give the house two times in three. The office has density 1 but the wrong size.
  EXPECT_EQ(GetWeightedBuildingDefs(db, bsSmall, crCenter), (std::vector<PBuildingDef>{house, house, shop}));
  // The medium ring reads Density1, where the house has 0 and drops out, and the outer ring reads
  // Density2, where the shop does.
  EXPECT_EQ(GetWeightedBuildingDefs(db, bsSmall, crMedium), (std::vector<PBuildingDef>{shop, shop}));
  EXPECT_EQ(GetWeightedBuildingDefs(db, bsSmall, crOuter), (std::vector<PBuildingDef>{house}));
  // The special ring matches none of the three densities, so its list is empty and a caller has to
  // allow for that.
  EXPECT_TRUE(GetWeightedBuildingDefs(db, bsSmall, crSpecial).empty());
  EXPECT_TRUE(GetWeightedBuildingDefs(db, bsLarge, crCenter).empty());
  // Making the list costs no random number; drawing from it is left to the caller.
  EXPECT_TRUE(trace.Draws().empty());
}

}  // namespace
