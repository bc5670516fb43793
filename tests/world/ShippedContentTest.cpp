// The content the game ships, loaded through the real loader: every record reads and every reference resolves.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string_view>
#include <string>
#include <vector>

#include "base/Files.h"
#include "base/Log.h"
#include "content/Database.h"
#include "support/ContentCheck.h"
#include "support/ShippedCity.h"
#include "support/TempFolder.h"
#include "world/World.h"

namespace fs = std::filesystem;

namespace {

// The program folder the build laid out: data/ from the content maker, gfx/ from the skin maker.
const fs::path kProgramFolder = VANTREL_PROGRAM_DIR;

std::string Listed(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += "\n  " + line;
  return text;
}

// Loads the content of `folder` the way a new game does: a world constructed on that program folder.
struct TLoaded {
  TRecordingLog log;
  std::vector<std::string> messages;
  std::unique_ptr<TWorld> world;

  explicit TLoaded(const fs::path& folder) {
    SetProgramFolder(folder);
    TGameSetup setup;
    setup.Skin = "Default";
    world = std::make_unique<TWorld>(setup, &log, nullptr,
                                     [this](std::string_view message) { messages.emplace_back(message); });
  }
};

TEST(ShippedContentTest, LoadsWholeAndEveryReferenceResolves) {
  TLoaded loaded(kProgramFolder);
  ASSERT_TRUE(loaded.world->DatabaseLoaded()) << loaded.world->LoadError();
  // A record file too short for its kind shows a message; a name in load.kep without its file a log line.
  EXPECT_TRUE(loaded.messages.empty()) << Listed(loaded.messages);
  for (const std::string& line : loaded.log.Texts()) EXPECT_EQ(line.find("File Missing"), std::string::npos) << line;

  const std::vector<std::string> problems = CheckContent(*loaded.world->DB, kProgramFolder);
  EXPECT_TRUE(problems.empty()) << problems.size() << " problems:" << Listed(problems);
}

// A content set without what a city is built from is refused, naming each folder that lacks it, instead of
// generating an empty city.
TEST(ShippedContentTest, ContentWithoutWhatACityNeedsIsRefused) {
  const std::vector<std::string> needed = {"tileset", "buildings", "npc", "factions", "bodies", "items", "effects"};
  const auto without = [](const TTempFolder& copy, const std::vector<std::string>& gone) {
    fs::create_directories(copy.Path() / "data");
    for (const auto& entry : fs::directory_iterator(kProgramFolder / "data")) {
      const std::string name = entry.path().filename().string();
      if (std::find(gone.begin(), gone.end(), name) == gone.end())
        fs::create_directory_symlink(entry.path(), copy.Path() / "data" / name);
    }
  };
  for (size_t i = 0; i < needed.size(); ++i) {
    SCOPED_TRACE(needed[i]);
    TTempFolder copy;
    without(copy, {needed[i]});
    if (i % 2 == 1) fs::create_directories(copy.Path() / "data" / needed[i]);  // there, but empty
    TLoaded loaded(copy.Path());
    EXPECT_FALSE(loaded.world->DatabaseLoaded());
    const std::string& error = loaded.world->LoadError();
    EXPECT_NE(error.find((copy.Path() / "data" / needed[i]).string()), std::string::npos) << error;
    EXPECT_EQ(loaded.world->DB, nullptr);
  }
  TTempFolder copy;
  without(copy, needed);
  TLoaded loaded(copy.Path());
  EXPECT_FALSE(loaded.world->DatabaseLoaded());
  for (const std::string& folder : needed)
    EXPECT_NE(loaded.world->LoadError().find("data/" + folder + "/"), std::string::npos) << folder;
}

// A faction file of an older layout is skipped with the same notice as the other record files, and the
// notice reaches the player through the world's message callback, not only the loading log.
TEST(ShippedContentTest, AnOutdatedFactionFileIsToldThroughTheMessageCallback) {
  TTempFolder copy;
  fs::create_directories(copy.Path() / "data");
  for (const auto& entry : fs::directory_iterator(kProgramFolder / "data")) {
    if (entry.path().filename() != "factions")
      fs::create_directory_symlink(entry.path(), copy.Path() / "data" / entry.path().filename());
  }
  fs::copy(kProgramFolder / "data/factions", copy.Path() / "data/factions");
  copy.Write("data/factions/old.kep", std::string(100, 'x'));
  SetProgramFolder(copy.Path());
  std::vector<std::string> messages;
  TWorld world(ShippedCitySetup(800422, 5, gmStandard, true, 2), nullptr, nullptr,
               [&messages](std::string_view message) { messages.emplace_back(message); });
  ASSERT_TRUE(world.DatabaseLoaded()) << world.LoadError();
  world.Initialize(&world);
  EXPECT_EQ(messages, std::vector<std::string>{"File Outdated: old.kep"});
}

// A copy of the shipped set with one file taken away must fail the check, naming what went missing.
TEST(ShippedContentTest, RemovedFileIsNamed) {
  struct TCase {
    fs::path removed;  // below the program folder
    std::string id;    // what a problem must name
  };
  const TCase cases[] = {
      {"data/effects/weap.smoke.kep", "\"weap.smoke\""}, {"data/buildings/GangHQ.kep", "\"GangHQ\""},
      {"data/factions/Military.kep", "\"Military\""},    {"data/bodies/Human.bod", "\"Human\""},
      {"data/items/medkit.kep", "\"medkit\""},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.removed.string());
    TTempFolder copy;
    fs::copy(kProgramFolder / "data", copy.Path() / "data", fs::copy_options::recursive);
    fs::copy(kProgramFolder / "gfx", copy.Path() / "gfx", fs::copy_options::recursive);
    ASSERT_TRUE(fs::remove(copy.Path() / c.removed));
    // Another body stays, so the set still holds what a city is built from and only the reference is broken.
    fs::copy_file(kProgramFolder / "data/bodies/Human.bod", copy.Path() / "data/bodies/Spare.bod");

    TLoaded loaded(copy.Path());
    ASSERT_TRUE(loaded.world->DatabaseLoaded()) << loaded.world->LoadError();
    const std::vector<std::string> problems = CheckContent(*loaded.world->DB, copy.Path());
    const bool named = std::any_of(problems.begin(), problems.end(),
                                   [&](const std::string& p) { return p.find(c.id) != std::string::npos; });
    EXPECT_TRUE(named) << "no problem names " << c.id << ":" << Listed(problems);
  }
  SetProgramFolder(kProgramFolder);
}

// The shipped set with one record changed in memory must fail the check once, saying what the change costs:
// only a city under 6 sectors both ways is all centre for definitions.
TEST(ShippedContentTest, ChangedRecordIsNamed) {
  struct TCase {
    std::string_view change;
    std::function<void(TDatabase&)> apply;
    std::string named;
  };
  auto noCentre = [](std::string id) {
    return [id](TDatabase& db) {
      for (const auto& b : db.Buildings)
        if (b->NameID == id) b->Density0 = 0;
    };
  };
  const TCase cases[] = {
      {"no factory in the centre", noCentre("Workshop"),
       "city of 5 x 5 sectors: Factory Worker has no work place: no Factory building"},
      {"no depot in the centre", noCentre("Depot"), "city of 5 x 5 sectors: Courier has no work place: no Depot"},
      {"no dungeon in the centre", noCentre("OldWarehouse"), "city of 5 x 5 sectors: no dungeon's building"},
      {"offices in the inner city only",
       [](TDatabase& db) {
         for (const auto& b : db.Buildings)
           if (b->Kind == ztOffice) b->Density0 = b->Density2 = 0;
       },
       "city of 5 x 5 sectors: Office Worker has no work place"},
      {"an outdoor metal wall",
       [](TDatabase& db) {
         for (const auto& n : db.Nodes)
           if (n->ID == "WallMetal1") n->Indoor = false;
       },
       "the outdoor wall \"WallMetal1\" lies next to an entrance"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.change));
    TLoaded copy(kProgramFolder);
    ASSERT_TRUE(copy.world->DatabaseLoaded()) << copy.world->LoadError();
    c.apply(*copy.world->DB);
    const std::vector<std::string> problems = CheckContent(*copy.world->DB, kProgramFolder);
    const auto named = std::count_if(problems.begin(), problems.end(),
                                     [&](const std::string& p) { return p.find(c.named) != std::string::npos; });
    EXPECT_EQ(named, 1) << "problems saying " << c.named << ":" << Listed(problems);
  }
}

// The template text files ship as the game's writers give them: every line ends in CR LF, so an editor that
// applies a template unchanged writes the bytes it read.
TEST(ShippedContentTest, TemplateTextFilesEndTheirLinesWithCrLf) {
  const std::pair<const char*, const char*> folders[] = {
      {"npc", ".kep"}, {"zones", ".kep"}, {"furnitures", ".kep"}, {"bodies", ".inf"}};
  for (const auto& [folder, extension] : folders) {
    const std::vector<std::string> names = ListFolder(kProgramFolder / "data" / folder, extension);
    EXPECT_FALSE(names.empty()) << folder;
    for (const std::string& name : names) {
      const auto bytes = ReadFileBytes(kProgramFolder / "data" / folder / name);
      ASSERT_TRUE(bytes) << folder << "/" << name;
      std::size_t bare = 0;
      for (std::size_t i = 0; i < bytes->size(); ++i)
        if ((*bytes)[i] == '\n' && (i == 0 || (*bytes)[i - 1] != '\r')) ++bare;
      EXPECT_EQ(bare, 0u) << folder << "/" << name << " has line feeds without a carriage return";
      EXPECT_TRUE(bytes->size() >= 2 && bytes->compare(bytes->size() - 2, 2, "\r\n") == 0)
          << folder << "/" << name << " does not end its last line";
    }
  }
}

}  // namespace
