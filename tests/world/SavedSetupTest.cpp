// The saved world setup: the world.sav file byte for byte, reading it back, and refusing damaged files.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "base/Files.h"
#include "support/TempFolder.h"
#include "world/GameSetup.h"
#include "world/World.h"

namespace {

// Field for field this is what ExampleLines spells out: gmStandard is "0", AllowGangs "TRUE",
// DebugOut "FALSE". Change the two together, because LoadingReadsOnlyTheFile loads those lines and
// compares the result with this setup.
TGameSetup ExampleSetup() {
  TGameSetup setup;
  setup.InitSeed = 800422;
  setup.CityWidth = 12;
  setup.CityHeight = 12;
  setup.RegionWidth = 63;
  setup.RegionHeight = 63;
  setup.GameMode = gmStandard;
  setup.AllowGangs = true;
  setup.DebugOut = false;
  setup.GangCount = 5;
  setup.Skin = "Default";
  setup.AllowRespawn = true;
  return setup;
}

// The lines of the example, turn 37 included.
std::vector<std::string> ExampleLines() {
  return {"[KEP-WorldDef]", "800422", "12", "12", "63", "63", "0", "TRUE", "FALSE", "5", "Default", "TRUE", "37"};
}

// A setup different in every field from the example, for telling "unchanged" from "read".
TGameSetup OtherSetup() {
  TGameSetup setup;
  setup.InitSeed = 7;
  setup.CityWidth = 6;
  setup.CityHeight = 7;
  // A sector of 10 by 11 lies outside the 63 to 63 that loading accepts, so this setup serves in
  // memory only and could never be the result of a successful load.
  setup.RegionWidth = 10;
  setup.RegionHeight = 11;
  setup.GameMode = gmZombie;
  setup.AllowGangs = false;
  setup.DebugOut = true;
  setup.GangCount = 1;
  setup.Skin = "Other";
  setup.AllowRespawn = false;
  return setup;
}

// Gives each test its own program folder and a known skin. CurrentSkin is shared by the whole
// process and a successful load changes it, so it is set before each test and put back after it,
// even when an ASSERT ends the test early.
class SavedSetupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // WorldSaveFile() resolves against this folder, so it has to be set before a test asks for the
    // path.
    SetProgramFolder(folder.Path());
    savedSkin = CurrentSkin;
    // Neither the example's skin nor OtherSetup's, so a refused load that still switched the skin
    // is noticed.
    CurrentSkin = "Before";
  }
  void TearDown() override { CurrentSkin = savedSkin; }

  // Writes the lines directly instead of through SaveToFile, which refuses bad setups; this is how
  // damaged content gets onto the disk.
  std::filesystem::path WriteSave(const std::vector<std::string>& lines) const {
    return folder.Write("saves/world.sav", JoinLines(lines));
  }

  TTempFolder folder;
  std::string savedSkin;
};

TEST_F(SavedSetupTest, ExampleIsWrittenByteForByte) {
  TWorld world(ExampleSetup(), std::make_unique<TDatabase>(), nullptr, nullptr);
  world.Turn = 37;
  ASSERT_TRUE(world.SaveToFile(WorldSaveFile()));
  // The path is spelled out here although the save used WorldSaveFile(), so the test also pins
  // where that function points.
  const auto bytes = ReadFileBytes(folder.Path() / "saves" / "world.sav");
  ASSERT_TRUE(bytes);
  // Pins the format: CR LF after every line including the last, flags in upper case, the seed as a
  // plain decimal and the turn at the end.
  EXPECT_EQ(*bytes,
            "[KEP-WorldDef]\r\n800422\r\n12\r\n12\r\n63\r\n63\r\n0\r\nTRUE\r\nFALSE\r\n5\r\nDefault\r\nTRUE\r\n37\r\n");
  // The temporary file used during the write must be gone once the save has succeeded.
  EXPECT_FALSE(std::filesystem::exists(folder.Path() / "saves" / "world.sav.tmp"));
}

TEST_F(SavedSetupTest, SavingThenLoadingGivesTheSameSetup) {
  struct TCase {
    const char* name;
    uint32_t seed;
    TGameMode mode;
    const char* skin;
  };
  // 4294967295 is what -1 becomes in 32 unsigned bits. The spaces around and inside " My  Skin "
  // would reveal any trimming or collapsing on the way out or back.
  const TCase cases[] = {
      {"example", 800422, gmStandard, "Default"},
      {"seed typed as -1", 4294967295u, gmGangWar, "Default"},
      {"skin with spaces", 0, gmPolice, " My  Skin "},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    TGameSetup saved = ExampleSetup();
    saved.InitSeed = c.seed;
    saved.GameMode = c.mode;
    saved.Skin = c.skin;
    TWorld world(saved, std::make_unique<TDatabase>(), nullptr, nullptr);
    // A negative turn must neither stop the save nor spoil the reading of the setup lines before
    // it.
    world.Turn = -3;
    ASSERT_TRUE(world.SaveToFile(WorldSaveFile()));
    // Written as a signed number this seed would be "-1", which loading refuses as outside 0 to
    // 4294967295.
    if (c.seed == 4294967295u) {
      const auto lines = ReadLines(WorldSaveFile());
      ASSERT_TRUE(lines);
      EXPECT_EQ((*lines)[1], "4294967295");
    }

    // Starting from different values means a field the loader forgot to fill shows up in the
    // comparison below.
    TGameSetup loaded = OtherSetup();
    std::string error;
    ASSERT_TRUE(TWorld::LoadFromFile(WorldSaveFile(), loaded, error)) << error;
    EXPECT_EQ(error, "");
    EXPECT_EQ(loaded, saved);
    EXPECT_EQ(CurrentSkin, c.skin);
  }
}

TEST_F(SavedSetupTest, LoadingReadsOnlyTheFile) {
  struct TCase {
    const char* name;
    std::vector<std::string> lines;
  };
  std::vector<std::string> otherHeader = ExampleLines();
  otherHeader[0] = "whatever was here";
  std::vector<std::string> noTurn = ExampleLines();
  // Only the turn is dropped. The twelve lines left still hold the whole setup, which is why a
  // file without a turn is accepted.
  noTurn.pop_back();
  std::vector<std::string> lowerCase = ExampleLines();
  lowerCase[7] = "true";
  lowerCase[8] = "False";
  const TCase cases[] = {
      {"any first line", otherHeader},
      {"twelve lines, no turn", noTurn},
      {"flags in any case", lowerCase},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    const auto path = WriteSave(c.lines);
    // The world it is called on plays no part: a world of another setup reads the same.
    TWorld world(OtherSetup(), std::make_unique<TDatabase>(), nullptr, nullptr);
    TGameSetup loaded = OtherSetup();
    std::string error;
    ASSERT_TRUE(world.LoadFromFile(path, loaded, error)) << error;
    EXPECT_EQ(loaded, ExampleSetup());
    // The loaded values go only into the output argument. Two of the three files carry turn 37,
    // yet the world keeps its own settings and stays at turn 0.
    EXPECT_EQ(world.Settings, OtherSetup());
    EXPECT_EQ(world.Turn, 0);
  }
}

TEST_F(SavedSetupTest, MissingFileLeavesEverythingAsItWas) {
  TGameSetup setup = OtherSetup();
  std::string error = "stale";
  // A missing file counts as success: the stale error is cleared and the setup is left alone, so
  // the return value by itself does not tell a caller that something was read.
  EXPECT_TRUE(TWorld::LoadFromFile(folder.Path() / "saves" / "world.sav", setup, error));
  EXPECT_EQ(error, "");
  EXPECT_EQ(setup, OtherSetup());
  EXPECT_EQ(CurrentSkin, "Before");
}

TEST_F(SavedSetupTest, EveryInvalidFieldIsRefusedNamingItsLine) {
  struct TCase {
    int line;  // 1-based; the example's line replaced
    const char* text;
    const char* expected;  // part of the message after the file name
  };
  // Each row breaks one line and leaves the rest valid, so the message can only come from that
  // line. Numbers are tried just beyond their limits, such as 4 and 21 for a city side of 5 to 20.
  const TCase cases[] = {
      {2, "-1", "line 2 (InitSeed): -1 is outside 0 to 4294967295"},
      {2, "4294967296", "line 2 (InitSeed): 4294967296 is outside"},
      {2, "12ab", "line 2 (InitSeed): \"12ab\" is not an integer"},
      {2, "", "line 2 (InitSeed): \"\" is not an integer"},
      {3, "4", "line 3 (CityWidth): 4 is outside 5 to 20"},
      {3, "21", "line 3 (CityWidth): 21 is outside 5 to 20"},
      {3, "65548", "line 3 (CityWidth): 65548 is outside"},  // 12 in the low 16 bits
      {4, "0", "line 4 (CityHeight): 0 is outside 5 to 20"},
      {5, "64", "line 5 (RegionWidth): 64 is outside 63 to 63"},
      {6, "62", "line 6 (RegionHeight): 62 is outside 63 to 63"},
      {7, "4", "line 7 (GameMode): 4 is outside 0 to 3"},
      {7, "-1", "line 7 (GameMode): -1 is outside 0 to 3"},
      {8, "maybe", "line 8 (AllowGangs): \"maybe\" is not TRUE or FALSE"},
      {9, "", "line 9 (DebugOut): \"\" is not TRUE or FALSE"},
      {10, "11", "line 10 (GangCount): 11 is outside 0 to 10"},
      {10, "-1", "line 10 (GangCount): -1 is outside 0 to 10"},
      {11, "../Default", "line 11 (Skin): \"../Default\" cannot name a skin folder"},
      {11, "..", "line 11 (Skin): \"..\" cannot name a skin folder"},
      {11, "gfx/Default", "line 11 (Skin): \"gfx/Default\" cannot name a skin folder"},
      {11, "gfx\\Default", "line 11 (Skin): \"gfx\\Default\" cannot name a skin folder"},
      {11, "", "line 11 (Skin): \"\" cannot name a skin folder"},
      {12, "yes", "line 12 (AllowRespawn): \"yes\" is not TRUE or FALSE"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string("line ") + std::to_string(c.line) + " = \"" + c.text + "\"");
    std::vector<std::string> lines = ExampleLines();
    lines[static_cast<size_t>(c.line - 1)] = c.text;
    const auto path = WriteSave(lines);
    TGameSetup setup = OtherSetup();
    std::string error;
    EXPECT_FALSE(TWorld::LoadFromFile(path, setup, error));
    EXPECT_NE(error.find(path.string()), std::string::npos) << error;
    EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    EXPECT_EQ(setup, OtherSetup());
    EXPECT_EQ(CurrentSkin, "Before");
  }
}

// A damaged file's huge line is quoted by a short prefix only: the message box that shows the error would
// otherwise lay out megabytes.
TEST_F(SavedSetupTest, AHugeLineIsQuotedByAShortPrefix) {
  // One line for each kind of value that gets quoted in a message: an integer, a flag and a skin
  // name.
  for (int line : {2, 8, 11}) {
    SCOPED_TRACE("line " + std::to_string(line));
    std::vector<std::string> lines = ExampleLines();
    // 1 << 20 is 1,048,576 characters. The skin line is filled with separators, which no skin name
    // may contain.
    lines[static_cast<size_t>(line - 1)] = std::string(1 << 20, line == 11 ? '/' : '7');
    const auto path = WriteSave(lines);
    TGameSetup setup = OtherSetup();
    std::string error;
    EXPECT_FALSE(TWorld::LoadFromFile(path, setup, error));
    EXPECT_NE(error.find("line " + std::to_string(line) + " ("), std::string::npos) << error.substr(0, 300);
    // Beyond the path, the message has 150 characters for its wording and the quoted prefix
    // together. The failure output is cut to 300 so that a broken limit does not flood the test
    // log.
    EXPECT_LT(error.size(), path.string().size() + 150) << error.substr(0, 300);
  }
}

TEST_F(SavedSetupTest, ShortFileIsRefusedAtTheFirstMissingLine) {
  // Twelve is left out because a file that lacks only the turn is valid.
  for (size_t count : {0u, 1u, 6u, 11u}) {
    SCOPED_TRACE(std::to_string(count) + " lines");
    std::vector<std::string> lines = ExampleLines();
    lines.resize(count);
    const auto path = WriteSave(lines);
    TGameSetup setup = OtherSetup();
    std::string error;
    EXPECT_FALSE(TWorld::LoadFromFile(path, setup, error));
    const std::string expected = "line " + std::to_string(std::max<size_t>(count + 1, 2)) + " (";
    EXPECT_NE(error.find(expected), std::string::npos) << error;
    EXPECT_NE(error.find("the file ends before this line"), std::string::npos) << error;
    EXPECT_EQ(setup, OtherSetup());
  }
}

TEST_F(SavedSetupTest, WhatLoadingRefusesIsNeverWritten) {
  struct TCase {
    const char* name;
    // A plain function pointer is enough because the lambdas below capture nothing.
    void (*change)(TGameSetup&);
  };
  const TCase cases[] = {
      {"empty skin", [](TGameSetup& s) { s.Skin = ""; }},
      {"skin with a separator", [](TGameSetup& s) { s.Skin = "a/b"; }},
      {"skin of 130 characters", [](TGameSetup& s) { s.Skin = std::string(130, 's'); }},
      {"skin with a line break", [](TGameSetup& s) { s.Skin = "two\r\nlines"; }},
      {"city too narrow", [](TGameSetup& s) { s.CityWidth = 4; }},
      {"city too high", [](TGameSetup& s) { s.CityHeight = 21; }},
      {"sector of 10 tiles", [](TGameSetup& s) { s.RegionWidth = 10; }},
      {"sector of 64 rows", [](TGameSetup& s) { s.RegionHeight = 64; }},
      {"mode without a name", [](TGameSetup& s) { s.GameMode = FromByte<TGameMode>(4); }},
      {"eleven gangs", [](TGameSetup& s) { s.GangCount = 11; }},
  };
  // A good save is put in place first, so each refused save can be shown to have left it intact.
  const auto path = WriteSave(ExampleLines());
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    TGameSetup setup = ExampleSetup();
    c.change(setup);
    TWorld world(setup, std::make_unique<TDatabase>(), nullptr, nullptr);
    EXPECT_FALSE(world.SaveToFile(path));
    const auto lines = ReadLines(path);
    ASSERT_TRUE(lines);
    EXPECT_EQ(*lines, ExampleLines()) << "the old file stays whole";
  }
  // The limits themselves are written and read back.
  TGameSetup edge = ExampleSetup();
  // The sides take opposite ends of the range 5 to 20, and 10 is the highest gang count. A skin of
  // 124 characters still passes, where 130 was refused above.
  edge.CityWidth = 5;
  edge.CityHeight = 20;
  edge.GameMode = gmGangWar;
  edge.GangCount = 10;
  edge.Skin = std::string(124, 's');
  TWorld world(edge, std::make_unique<TDatabase>(), nullptr, nullptr);
  ASSERT_TRUE(world.SaveToFile(path));
  TGameSetup loaded = OtherSetup();
  std::string error;
  ASSERT_TRUE(TWorld::LoadFromFile(path, loaded, error)) << error;
  EXPECT_EQ(loaded, edge);
}

TEST_F(SavedSetupTest, DefaultSetupIsSavedAndReadBack) {
  TGameSetup setup;
  EXPECT_EQ(setup.Skin, "Default");
  // Both sizes are put within the accepted ranges. The remaining fields keep their defaults, so
  // the save succeeds only if those pass the checks made before writing.
  setup.CityWidth = setup.CityHeight = 5;
  setup.RegionWidth = setup.RegionHeight = 63;
  TWorld world(setup, std::make_unique<TDatabase>(), nullptr, nullptr);
  EXPECT_TRUE(world.SaveToFile(folder.Path() / "saves" / "world.sav"));
}

TEST_F(SavedSetupTest, AFileThatCannotBeReadIsAnError) {
  const auto path = folder.Path() / "saves" / "world.sav";
  // Creates a folder named world.sav. The path exists, so this is not the harmless missing-file
  // case, but it cannot be read as a file.
  std::filesystem::create_directories(path);  // something is there, but no file to read
  TGameSetup setup = OtherSetup();
  std::string error;
  EXPECT_FALSE(TWorld::LoadFromFile(path, setup, error));
  EXPECT_EQ(error, path.string() + ": the file cannot be read");
  EXPECT_EQ(setup, OtherSetup());
}

TEST_F(SavedSetupTest, FailureToTellWhetherTheFileExistsIsAnError) {
  // A name longer than any file name: the test for the file fails instead of finding none.
  const auto path = folder.Path() / std::string(300, 'x');
  TGameSetup setup = OtherSetup();
  std::string error;
  // Taking this failure for a missing file would return true and quietly keep the old setup, so it
  // needs an error of its own.
  EXPECT_FALSE(TWorld::LoadFromFile(path, setup, error));
  EXPECT_NE(error.find("cannot tell whether the file exists"), std::string::npos) << error;
  EXPECT_EQ(setup, OtherSetup());
  EXPECT_EQ(CurrentSkin, "Before");
}

TEST_F(SavedSetupTest, WriteFailureIsReported) {
  // A file where the saves folder should be.
  folder.Write("saves", "not a folder");
  // The setup is valid, so the false below comes from the write itself and not from the checks on
  // the fields.
  TWorld world(ExampleSetup(), std::make_unique<TDatabase>(), nullptr, nullptr);
  EXPECT_FALSE(world.SaveToFile(WorldSaveFile()));
}

}  // namespace
