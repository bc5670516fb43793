// The content database: its loader, lookups by ID, filtered random picks and the weighted building list.
#include "content/Database.h"

#include <system_error>

#include "base/Files.h"
#include "base/Random.h"
#include "base/Text.h"
#include "content/RecordFiles.h"

namespace fs = std::filesystem;

namespace {

// Loads the game's content into the lists of a TDatabase and answers lookups and random picks over
// them. LoadContent empties the database, runs LoadAll through the content kinds one after
// another, and empties it again if that fails. Failures are handled in two ways: record folders
// drop an unreadable file and go on, while word lists, NPC types, furnitures and zone types end
// the whole load with an error text. Searches go through IndexOfID and the KeyOf overloads, random
// choices through PickRandom. Most records are owned by unique_ptr in their list, so the pointers
// handed out stay valid only until the record is removed, as Clear does.
template <typename T>
const T& Element(const std::unique_ptr<T>& entry) {
  return *entry;
}
// Furnitures are stored by value, the other lists searched here by unique_ptr; this overload lets
// IndexOfID treat both alike.
const TFurniture& Element(const TFurniture& entry) { return entry; }

// IndexOfID picks the key field through this overload set, so a new record type needs its own
// KeyOf before it can be searched.
std::string_view KeyOf(const TWeapon& r) { return r.NameID; }
std::string_view KeyOf(const TArmor& r) { return r.NameID; }
std::string_view KeyOf(const TItemEffect& r) { return r.ID; }
std::string_view KeyOf(const TMiscItemDef& r) { return r.ID; }
std::string_view KeyOf(const TNodeData& r) { return r.ID; }
std::string_view KeyOf(const TBuildingDef& r) { return r.NameID; }
std::string_view KeyOf(const TNPCDef& r) { return r.ID; }
std::string_view KeyOf(const TFurniture& r) { return r.ShortName; }
// Dungeons are looked up by the building template they belong to.
std::string_view KeyOf(const TDungeonDef& r) { return r.BuildingID; }

// Linear search with an exact, case-sensitive match. If two records share an ID, the earlier one
// wins; -1 means not found.
template <typename List>
int32_t IndexOfID(const List& list, std::string_view id) {
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (KeyOf(Element(list[i])) == id) return static_cast<int32_t>(i);
  }
  return -1;
}

// Returns a borrowed pointer into the list, or null when the ID is unknown.
template <typename T>
T* RecordOfID(const std::vector<std::unique_ptr<T>>& list, std::string_view id) {
  const int32_t i = IndexOfID(list, id);
  return i < 0 ? nullptr : list[static_cast<std::size_t>(i)].get();
}

// One draw among the records that pass, in list order; none and no draw when nothing passes.
template <typename T, typename Keep>
T* PickRandom(const std::vector<std::unique_ptr<T>>& list, Keep keep) {
  // The list is walked twice, first to count and then to find, so keep must give the same answers
  // both times. If entries 1, 4 and 6 pass, count is 3, and a pick of 1 skips entry 1 and returns
  // entry 4.
  int32_t count = 0;
  for (const auto& entry : list) {
    if (keep(*entry)) ++count;
  }
  if (count == 0) return nullptr;
  int32_t pick = Random(count);
  for (const auto& entry : list) {
    if (!keep(*entry)) continue;
    if (pick == 0) return entry.get();
    --pick;
  }
  return nullptr;
}

// "load.kep" indexes a template folder; in a record folder it is never a record.
bool IsFolderIndex(std::string_view name) { return AsciiLower(name) == "load.kep"; }

// LoadAll calls this before each kind, so the log already names the step while its files are being
// read.
void Step(TLogOutput& log, std::string_view line) {
  log.AddLine(line);
  log.Repaint();
}

template <typename R>
using TRecordReader = bool (*)(const fs::path&, R&, const TMessageCallback&);

// Every "*.kep" of the folder in listing order; a file that does not read whole is left out.
template <typename R>
void LoadRecordFolder(std::vector<std::unique_ptr<R>>& list, std::string_view folder, TRecordReader<R> read,
                      const TMessageCallback& message, std::string_view except = {}) {
  const fs::path dir = ProgramFolder() / folder;
  for (const std::string& name : ListFolder(dir, kRecordFileExtension)) {
    if (IsFolderIndex(name) || name == except) continue;
    auto record = std::make_unique<R>();
    // A failed record is dropped together with its unique_ptr, so positions in the list need not
    // match positions in the folder listing.
    if (read(dir / name, *record, message)) list.push_back(std::move(record));
  }
}

void LoadWeapons(TDatabase& db, const TMessageCallback& message) {
  // Entry 0 is the default weapon whatever happens to its file, so an unreadable one leaves a placeholder.
  auto fallback = std::make_unique<TWeapon>();
  // A failed read may have filled some fields, so the placeholder starts again from a fresh
  // TWeapon and gets kFileNotFound as its name.
  if (!LoadWeaponFromFile(ProgramFolder() / kWeaponFolder / "default.kep", *fallback, message)) {
    *fallback = TWeapon();
    fallback->Name = kFileNotFound;
  }
  db.Weapons.push_back(std::move(fallback));
  // default.kep already sits at entry 0; leaving it out here keeps it from being listed twice.
  LoadRecordFolder(db.Weapons, kWeaponFolder, LoadWeaponFromFile, message, "default.kep");
}

// Ties a file name to the database member it fills. LoadWordLists and TDatabase::Clear both walk
// the table of these, so a new row is loaded and cleared without further code.
struct TWordFile {
  std::string_view file;
  TWordList TDatabase::*list;
};

constexpr TWordFile kWordFiles[] = {
    {"locations.txt", &TDatabase::Locations},     {"fname_m.txt", &TDatabase::fName_M},
    {"fname_f.txt", &TDatabase::fName_F},         {"names.txt", &TDatabase::LastName},
    {"detected.txt", &TDatabase::dDetected},      {"attacked_flee.txt", &TDatabase::dFlee},
    {"attacked_combat.txt", &TDatabase::dCombat}, {"gang1.txt", &TDatabase::GangPrefix},
    {"gang2.txt", &TDatabase::GangName},
};

// The rules draw an entry from every word list, so each must hold one.
bool LoadWordLists(TDatabase& db, std::string& error) {
  // Lists filled before a failing file stay filled; LoadContent clears them when the error reaches
  // it.
  for (const TWordFile& word : kWordFiles) {
    const fs::path file = ProgramFolder() / "data/txt" / word.file;
    auto lines = ReadLines(file);
    if (!lines) {
      error = file.string() + ": the word list is missing";
      return false;
    }
    if (lines->empty()) {
      error = file.string() + " line 1: the word list is empty";
      return false;
    }
    for (std::size_t i = 0; i < lines->size(); ++i) {
      // This is the length in bytes, so an accented letter in UTF-8 counts as more than one
      // towards the limit.
      const std::size_t length = (*lines)[i].size();
      if (length <= kMaxWordLength) continue;
      error = file.string() + " line " + std::to_string(i + 1) + ": an entry of " + std::to_string(length) +
              " characters, more than the " + std::to_string(kMaxWordLength) + " a name or a spoken line can hold";
      return false;
    }
    db.*word.list = std::move(*lines);
  }
  return true;
}

// Unlike the folders read by LoadRecordFolder, one unreadable file here fails the entire load.
bool LoadNpcTypes(TDatabase& db, std::string& error) {
  const fs::path dir = ProgramFolder() / kNpcFolder;
  for (const std::string& name : ListFolder(dir, ".kep")) {
    if (IsFolderIndex(name)) continue;
    auto def = std::make_unique<TNPCDef>();
    if (!LoadNpcDefFromFile(dir / name, *def, error)) return false;
    db.NPCTypes.push_back(std::move(def));
  }
  return true;
}

// The templates named in the folder's "load.kep", in its order; a name without its file is logged and skipped.
template <typename Add>
bool LoadIndexedFolder(std::string_view folder, TLogOutput& log, std::string& error, Add add) {
  const fs::path dir = ProgramFolder() / folder;
  const fs::path index = dir / "load.kep";
  const auto names = ReadLines(index);
  if (!names) {
    error = index.string() + ": the template index is missing";
    return false;
  }
  for (std::size_t i = 0; i < names->size(); ++i) {
    const std::string& name = (*names)[i];
    // A longer name names no file, and would reach the log whole.
    if (name.size() > kMaxFileIDLength) {
      error = index.string() + " line " + std::to_string(i + 1) + ": a name of " + std::to_string(name.size()) +
              " characters, more than the " + std::to_string(kMaxFileIDLength) + " a file ID can hold";
      return false;
    }
    std::error_code ec;
    // IsSafeFileID comes first, so a name it rejects is not looked up on disk. The error_code form
    // makes a failed lookup count as absent instead of throwing, and both cases end in the same
    // log line.
    const bool present = IsSafeFileID(name) && fs::is_regular_file(dir / (name + ".kep"), ec);
    if (!present) {
      log.AddLine("- - File Missing: " + name);
      continue;
    }
    // A file that exists but does not load ends the load, whereas a missing one is only logged.
    if (!add(dir / (name + ".kep"), error)) return false;
  }
  return true;
}

// On false, error holds the reason and db is left partly filled, which LoadContent cleans up.
// Steps without a check report their problems through message and cannot fail the load.
bool LoadAll(TDatabase& db, TLogOutput& log, const TMessageCallback& message, std::string& error) {
  Step(log, "* Loading Weapons...");
  LoadWeapons(db, message);
  Step(log, "* Loading Armors...");
  LoadRecordFolder(db.Armors, kArmorFolder, LoadArmorFromFile, message);
  Step(log, "* Loading Texts...");
  if (!LoadWordLists(db, error)) return false;
  Step(log, "* Loading NPC Types...");
  if (!LoadNpcTypes(db, error)) return false;
  Step(log, "* Loading Furnitures...");
  // The record is read into a local first, so a file that fails adds nothing to the list.
  const bool furnitures = LoadIndexedFolder(kFurnitureFolder, log, error, [&db](const fs::path& file, std::string& e) {
    TFurniture f;
    if (!LoadFurnitureFromFile(file, f, e)) return false;
    db.Furnitures.push_back(std::move(f));
    return true;
  });
  if (!furnitures) return false;
  Step(log, "* Loading Zone Types...");
  const bool zones = LoadIndexedFolder(kZoneFolder, log, error, [&db](const fs::path& file, std::string& e) {
    auto zone = std::make_unique<TZoneDef>();
    if (!LoadZoneDefFromFile(file, *zone, e)) return false;
    db.ZoneTypes.push_back(std::move(zone));
    return true;
  });
  if (!zones) return false;
  Step(log, "* Loading Effects...");
  LoadRecordFolder(db.Effects, kEffectFolder, LoadEffectFromFile, message);
  Step(log, "* Loading Items...");
  LoadRecordFolder(db.MiscItems, kMiscItemFolder, LoadMiscItemFromFile, message);
  Step(log, "* Loading Tileset...");
  LoadRecordFolder(db.Nodes, kNodeFolder, LoadNodeFromFile, message);
  Step(log, "* Loading Buildings...");
  LoadRecordFolder(db.Buildings, kBuildingDefFolder, LoadBuildingDefFromFile, message);
  Step(log, "* Loading Dungeons...");
  LoadRecordFolder(db.Dungeons, kDungeonDefFolder, LoadDungeonDefFromFile, message);
  return true;
}

}  // namespace

// Destroys the records themselves, so pointers obtained earlier from the Find and GetRandom
// functions dangle afterwards.
void TDatabase::Clear() {
  for (const TWordFile& word : kWordFiles) (this->*word.list).clear();
  Furnitures.clear();
  Effects.clear();
  ZoneTypes.clear();
  Nodes.clear();
  Buildings.clear();
  Dungeons.clear();
  MiscItems.clear();
  Weapons.clear();
  Armors.clear();
  NPCTypes.clear();
}


PWeapon FindWeapon(const TDatabase& DB, std::string_view ID) { return RecordOfID(DB.Weapons, ID); }
int32_t WeaponIndexOf(const TDatabase& DB, std::string_view ID) { return IndexOfID(DB.Weapons, ID); }
PArmor FindArmor(const TDatabase& DB, std::string_view ID) { return RecordOfID(DB.Armors, ID); }
int32_t ArmorIndexOf(const TDatabase& DB, std::string_view ID) { return IndexOfID(DB.Armors, ID); }

PMiscItemDef FindMiscItem(const TDatabase& DB, std::string_view ID) {
  return RecordOfID(DB.MiscItems, ID);
}

int32_t MiscItemIndexOf(const TDatabase& DB, std::string_view ID) {
  return IndexOfID(DB.MiscItems, ID);
}

PItemEffect FindEffect(const TDatabase& DB, std::string_view ID) {
  return RecordOfID(DB.Effects, ID);
}
int32_t EffectIndexOf(const TDatabase& DB, std::string_view ID) { return IndexOfID(DB.Effects, ID); }
PNodeData FindNodeData(const TDatabase& DB, std::string_view ID) { return RecordOfID(DB.Nodes, ID); }

PBuildingDef FindBuildingDef(const TDatabase& DB, std::string_view ID) {
  return RecordOfID(DB.Buildings, ID);
}

PNPCDef FindNpcDef(const TDatabase& DB, std::string_view ID) { return RecordOfID(DB.NPCTypes, ID); }

// Works because KeyOf for a dungeon is its BuildingID: the result is the first dungeon whose
// BuildingID equals Def.NameID, or null.
PDungeonDef FindDungeonDefForBuilding(const TDatabase& DB, const TBuildingDef& Def) {
  return RecordOfID(DB.Dungeons, Def.NameID);
}

bool FindFurniture(const TDatabase& DB, std::string_view ShortName, TFurniture& F) {
  // Set before the search, so on a miss F keeps its other fields but carries kNone as its name. A
  // hit overwrites F with a copy that does not depend on the database afterwards.
  F.Name = kNone;
  const int32_t i = IndexOfID(DB.Furnitures, ShortName);
  if (i < 0) return false;
  F = DB.Furnitures[static_cast<std::size_t>(i)];
  return true;
}

PBuildingDef GetRandomBuildingDef(const TDatabase& DB, TZoneType Kind, TBuildingSize Size) {
  return PickRandom(DB.Buildings, [&](const TBuildingDef& b) { return b.Kind == Kind && b.Size == Size; });
}

// mtAll acts as a wildcard and lets every item type through.
PMiscItemDef GetRandomMiscItem(const TDatabase& DB, TMiscItemType ItemType) {
  return PickRandom(DB.MiscItems, [&](const TMiscItemDef& m) { return ItemType == mtAll || m.ItemType == ItemType; });
}

// ntVoid accepts any terrain here, but Indoor must still match.
PNodeData GetRandomNodeData(const TDatabase& DB, TNodeType Terrain, bool Indoor) {
  return PickRandom(
      DB.Nodes, [&](const TNodeData& n) { return n.Indoor == Indoor && (Terrain == ntVoid || n.Terrain == Terrain); });
}

// No wildcard in this one: ntVoid matches only nodes of that terrain, and Indoor is not looked at.
PNodeData GetRandomNodeOfTerrain(const TDatabase& DB, TNodeType Terrain) {
  return PickRandom(DB.Nodes, [&](const TNodeData& n) { return n.Terrain == Terrain; });
}

// Templates marked DoNotUse are left out of the three random NPC picks, yet FindNpcDef still
// returns them by ID.
PNPCDef GetRandomNpcDefOfFaction(const TDatabase& DB, std::string_view FactionID) {
  return PickRandom(DB.NPCTypes, [&](const TNPCDef& d) { return !d.DoNotUse && d.FactionID == FactionID; });
}

PNPCDef GetRandomNpcDefOfJobAndFaction(const TDatabase& DB, TJobType Job, std::string_view FactionID) {
  return PickRandom(DB.NPCTypes,
                    [&](const TNPCDef& d) { return !d.DoNotUse && d.Job == Job && d.FactionID == FactionID; });
}

PNPCDef GetRandomNpcDefOfJob(const TDatabase& DB, TJobType Job) {
  return PickRandom(DB.NPCTypes, [&](const TNPCDef& d) { return !d.DoNotUse && d.Job == Job; });
}

// Each template appears as often as its density for the ring, so an even draw over the result is a
// weighted one. Densities 3 and 1 give four entries and a chance of three in four for the first;
// density 0 leaves a template out.
std::vector<PBuildingDef> GetWeightedBuildingDefs(const TDatabase& DB, TBuildingSize Size, TCityRing Ring) {
  std::vector<PBuildingDef> weighted;
  for (const auto& b : DB.Buildings) {
    if (b->Size != Size || b->Kind == ztDungeon) continue;
    uint16_t density = 0;
    if (Ring == crCenter) density = b->Density0;
    if (Ring == crMedium) density = b->Density1;
    if (Ring == crOuter) density = b->Density2;
    weighted.insert(weighted.end(), density, b.get());
  }
  return weighted;
}

bool LoadContent(TDatabase& db, TLogOutput& log, TGauge&, const TMessageCallback& message, std::string& error) {
  // Loading only appends, so without this a second load would double every record list.
  db.Clear();
  if (!LoadAll(db, log, message, error)) {
    db.Clear();
    return false;
  }
  return true;
}
