// The fuzzed readers: the bytes become a file of a temporary program folder, then the game's reader runs.
#include "fuzz/FuzzReaders.h"

#include <QImage>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <system_error>
#include <unistd.h>

#include "base/Files.h"
#include "base/Log.h"
#include "base/Random.h"
#include "citygen/RoadNet.h"
#include "content/Database.h"
#include "content/RecordFiles.h"
#include "content/Templates.h"
#include "platform/Bitmap32.h"
#include "support/WorldBuilder.h"
#include "ui/game/Preferences.h"
#include "world/World.h"
#include "world/creatures/Body.h"
#include "world/factions/FactionFiles.h"

namespace fs = std::filesystem;

namespace {

fs::path& Folder() {
  static fs::path folder;
  return folder;
}

const fs::path& Root() {
  if (Folder().empty()) {
    std::error_code ec;
    Folder() = fs::temp_directory_path() / ("vantrel-fuzz-" + std::to_string(::getpid()));
    fs::create_directories(Folder() / "data", ec);
    SetProgramFolder(Folder());
    std::atexit([] {
      std::error_code ignored;
      fs::remove_all(Folder(), ignored);
    });
  }
  return Folder();
}

std::string Bytes(const uint8_t* data, size_t size) { return std::string(reinterpret_cast<const char*>(data), size); }

void WriteBytes(const fs::path& file, std::string_view bytes) {
  std::error_code ec;
  fs::create_directories(file.parent_path(), ec);
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Writes the bytes as `relative` below the program folder and returns its full path.
fs::path Place(std::string_view relative, const uint8_t* data, size_t size) {
  const fs::path file = Root() / fs::path(relative);
  WriteBytes(file, Bytes(data, size));
  return file;
}

// Puts the shipped file back after a reader that takes the whole folder has seen the fuzzed one.
class TSwap {
 public:
  TSwap(std::string_view relative, const uint8_t* data, size_t size) : file(Root() / fs::path(relative)) {
    std::ifstream in(file, std::ios::binary);
    had = static_cast<bool>(in);
    if (had) old.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    WriteBytes(file, Bytes(data, size));
  }
  ~TSwap() {
    std::error_code ec;
    if (had)
      WriteBytes(file, old);
    else
      fs::remove(file, ec);
  }
  TSwap(const TSwap&) = delete;
  TSwap& operator=(const TSwap&) = delete;

 private:
  fs::path file;
  bool had = false;
  std::string old;
};

// Every message and log line a reader makes is short, whatever the file holds: a huge line quoted whole
// would make the message box or the rich log lay it out (seconds per megabyte), so a long one is a fault.
constexpr size_t kLongestMessage = 1000;

void CheckShort(std::string_view text) {
  if (text.size() > kLongestMessage) std::abort();
}

const TMessageCallback kQuiet = [](std::string_view message) { CheckShort(message); };

// The log a reader writes into, checked line by line.
class TCheckedLog final : public TLogOutput {
 public:
  void AddLine(std::string_view line) override { CheckShort(line); }
  void ReplaceLastLine(std::string_view line) override { CheckShort(line); }
  void StartColouredLine(std::string_view line, TColor) override { CheckShort(line); }
  void AppendColoured(std::string_view text, TColor) override { CheckShort(text); }
  void Repaint() override {}
};

template <typename R, bool (*Load)(const fs::path&, R&, const TMessageCallback&)>
void FeedRecord(std::string_view folder, const uint8_t* data, size_t size) {
  auto record = std::make_unique<R>();
  (void)Load(Place(std::string(folder) + "fuzzed.kep", data, size), *record, kQuiet);
}

template <typename R, bool (*Load)(const fs::path&, R&, std::string&)>
void FeedTemplate(std::string_view folder, const uint8_t* data, size_t size) {
  R record;
  std::string error;
  (void)Load(Place(std::string(folder) + "fuzzed.kep", data, size), record, error);
  CheckShort(error);
}

// The whole content load with one shipped file replaced: the folder indexes and word lists are read only
// there. The first byte picks the file.
void FeedContent(const uint8_t* data, size_t size) {
  static constexpr std::string_view kFiles[] = {
      "data/txt/detected.txt",   "data/zones/load.kep",    "data/furnitures/load.kep", "data/txt/names.txt",
      "data/txt/fname_m.txt",    "data/txt/locations.txt", "data/txt/gang1.txt",       "data/txt/gang2.txt"};
  if (size == 0) return;
  const std::string_view file = kFiles[data[0] % std::size(kFiles)];
  TSwap swap(file, data + 1, size - 1);
  TDatabase db;
  TCheckedLog log;
  TNullGauge gauge;
  std::string error;
  (void)LoadContent(db, log, gauge, kQuiet, error);
  CheckShort(error);
}

void FeedBody(const uint8_t* data, size_t size) {
  // The first byte picks the file: the part records (.bod) or the names (.inf), the other the shipped one.
  if (size == 0) return;
  TSwap swap(data[0] % 2 == 0 ? "data/bodies/Human.bod" : "data/bodies/Human.inf", data + 1, size - 1);
  TBodyClass body(nullptr, TBodySet{}, 100);
  std::string error;
  (void)body.LoadFromFile("Human", &error);
}

void FeedFaction(const uint8_t* data, size_t size) {
  std::string error;
  (void)LoadFactionFile(Place("data/factions/fuzzed.kep", data, size), error);
}

void FeedRoadPattern(const uint8_t* data, size_t size) {
  const fs::path grammar = Root() / "fuzzgrammar";
  WriteBytes(grammar / "roadns" / "fuzzed.kep", Bytes(data, size));
  RandSeed = 1;
  TAbstractDef def;
  (void)LoadSectorLayout({true, false, true, false}, def, grammar);
}

void FeedWorldSave(const uint8_t* data, size_t size) {
  TGameSetup setup;
  std::string error;
  (void)TWorld::LoadFromFile(Place("saves/world.sav", data, size), setup, error);
  CheckShort(error);
}

// The saved character loads onto a citizen of a small hand-built world, as the game loads it onto the player.
void FeedPlayerSave(const uint8_t* data, size_t size) {
  static TWorldBuilder builder(TestSetup(2, 1, 10, 10));
  static const pCreature player = builder.PlaceCitizen(builder.Map(0, 0), {1, 1}, jtCop, "Player");
  std::string error;
  (void)Deref(player)->LoadFromFile(Place("saves/player.sav", data, size), &error);
  CheckShort(error);
}

// The military base template is read while its sector is drawn: a fresh sector of a world holding the
// shipped content, with the fuzzed file as the one template. A refused template throws, as generation expects.
void FeedMilitaryBase(const uint8_t* data, size_t size) {
  static TNullLog log;
  static TNullGauge gauge;
  static TWorld world(TGameSetup{}, &log, &gauge);
  if (!world.DatabaseLoaded()) std::abort();
  TSwap swap("data/grammar/mbase/Base1.kep", data, size);
  TMap map;
  world.InitMap(map, kSectorTiles, kSectorTiles);
  RandSeed = 1;
  try {
    world.MakeMilitaryBase(&map);
  } catch (const std::exception&) {
  }
}

void FeedPreferences(const uint8_t* data, size_t size) {
  TPreferences prefs;
  LoadPreferences(Place("vantrel.ini", data, size), prefs);
}

void FeedBmp(const uint8_t* data, size_t size) {
  QImage image;
  std::string error;
  (void)ReadBmpFile(Place("gfx/Fuzz/fuzzed.bmp", data, size), image, error);
}

void CopyTree(const fs::path& from, const fs::path& to) {
  std::error_code ec;
  fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::overwrite_existing, ec);
}

}  // namespace

const std::vector<TFuzzReader>& FuzzReaders() {
  static const std::vector<TFuzzReader> readers = {
      {"weapon", [](const uint8_t* d, size_t s) { FeedRecord<TWeapon, LoadWeaponFromFile>(kWeaponFolder, d, s); }},
      {"armor", [](const uint8_t* d, size_t s) { FeedRecord<TArmor, LoadArmorFromFile>(kArmorFolder, d, s); }},
      {"effect",
       [](const uint8_t* d, size_t s) { FeedRecord<TItemEffect, LoadEffectFromFile>(kEffectFolder, d, s); }},
      {"item",
       [](const uint8_t* d, size_t s) { FeedRecord<TMiscItemDef, LoadMiscItemFromFile>(kMiscItemFolder, d, s); }},
      {"tile", [](const uint8_t* d, size_t s) { FeedRecord<TNodeData, LoadNodeFromFile>(kNodeFolder, d, s); }},
      {"building",
       [](const uint8_t* d, size_t s) {
         FeedRecord<TBuildingDef, LoadBuildingDefFromFile>(kBuildingDefFolder, d, s);
       }},
      {"dungeon",
       [](const uint8_t* d, size_t s) {
         FeedRecord<TDungeonDef, LoadDungeonDefFromFile>(kDungeonDefFolder, d, s);
       }},
      {"npc", [](const uint8_t* d, size_t s) { FeedTemplate<TNPCDef, LoadNpcDefFromFile>(kNpcFolder, d, s); }},
      {"zone", [](const uint8_t* d, size_t s) { FeedTemplate<TZoneDef, LoadZoneDefFromFile>(kZoneFolder, d, s); }},
      {"furniture",
       [](const uint8_t* d, size_t s) {
         FeedTemplate<TFurniture, LoadFurnitureFromFile>(kFurnitureFolder, d, s);
       }},
      {"content", FeedContent},
      {"body", FeedBody},
      {"faction", FeedFaction},
      {"roadpattern", FeedRoadPattern},
      {"mbase", FeedMilitaryBase},
      {"worldsave", FeedWorldSave},
      {"playersave", FeedPlayerSave},
      {"preferences", FeedPreferences},
      {"bmp", FeedBmp},
  };
  return readers;
}

const TFuzzReader* FindFuzzReader(std::string_view name) {
  for (const auto& reader : FuzzReaders())
    if (reader.Name == name) return &reader;
  return nullptr;
}

void PrepareFuzzProgramFolder(const fs::path& shipped) {
  CopyTree(shipped / "data", Root() / "data");
  CopyTree(shipped / "gfx", Root() / "gfx");
}
