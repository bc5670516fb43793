// A save killed or out of disk in the middle of its write, and a save torn between its two files: the previous
// complete world.sav and player.sav are read back, never one game's world with another's character.
#include <gtest/gtest.h>

#include <csignal>
#include <memory>
#include <optional>
#include <string>

#include "base/Files.h"
#include "support/KilledWrite.h"
#include "support/TempFolder.h"
#include "support/WorldBuilder.h"
#include "world/GameSetup.h"
#include "world/SavedGame.h"
#include "world/World.h"

namespace {

namespace fs = std::filesystem;

// Only the seed and the mode vary between two setups made here; everything else is fixed inside
// the limits that saving accepts, such as a region of 63 x 63.
TGameSetup SavedSetup(uint32_t seed, TGameMode mode) {
  TGameSetup setup;
  setup.InitSeed = seed;
  setup.CityWidth = 12;
  setup.CityHeight = 12;
  setup.RegionWidth = 63;
  setup.RegionHeight = 63;
  setup.GameMode = mode;
  setup.AllowGangs = true;
  setup.GangCount = 5;
  setup.AllowRespawn = true;
  return setup;
}

class InterruptedWorldSaveTest : public ::testing::Test {
 protected:
  // The save path follows the program folder, so it is pointed at the temporary folder first.
  // Loading a save also sets the global CurrentSkin, so its value is kept here for TearDown to put
  // back.
  void SetUp() override {
    SetProgramFolder(folder.Path());
    savedSkin = CurrentSkin;
  }
  void TearDown() override { CurrentSkin = savedSkin; }

  TTempFolder folder;
  std::string savedSkin;
};

TEST_F(InterruptedWorldSaveTest, KilledMidWriteLeavesThePreviousSaveReadable) {
  const fs::path file = WorldSaveFile();
  TWorld before(SavedSetup(800422, gmStandard), std::make_unique<TDatabase>(), nullptr, nullptr);
  TWorld after(SavedSetup(4242, gmZombie), std::make_unique<TDatabase>(), nullptr, nullptr);
  before.Turn = 37;
  after.Turn = 9000;
  // The newer world is saved first just to learn its length in bytes. The older world must be
  // saved last, because its file is the one that each killed write has to leave intact.
  ASSERT_TRUE(after.SaveToFile(file));
  const size_t newSize = ReadFileBytes(file)->size();
  ASSERT_TRUE(before.SaveToFile(file));
  const auto complete = ReadFileBytes(file);

  for (size_t stop : StopPoints(newSize)) {
    SCOPED_TRACE("stopped after " + std::to_string(stop) + " of " + std::to_string(newSize) + " bytes");
    // SIGXFSZ is the signal for exceeding the file size limit; getting it proves that the write
    // was cut short, not finished or failed for another reason.
    ASSERT_EQ(RunSaveKilledAfter(stop, [&] { (void)after.SaveToFile(file); }), SIGXFSZ)
        << "the child was not stopped in its write";
    EXPECT_EQ(ReadFileBytes(file), complete);
    TGameSetup loaded;
    std::string error;
    ASSERT_TRUE(TWorld::LoadFromFile(file, loaded, error)) << error;
    EXPECT_EQ(loaded, before.Settings);
  }
  // The torn temporary file left behind does not stand in the way of the next save.
  ASSERT_TRUE(after.SaveToFile(file));
  TGameSetup loaded;
  std::string error;
  ASSERT_TRUE(TWorld::LoadFromFile(file, loaded, error)) << error;
  EXPECT_EQ(loaded, after.Settings);
}

TEST(InterruptedCharacterSaveTest, KilledMidWriteLeavesThePreviousSaveReadable) {
  TWorldBuilder b(TestSetup(2, 1, 10, 10));
  TTempFolder folder;
  const fs::path file = folder.Path() / "saves" / "player.sav";
  TCitizen& saved = *Deref(b.PlaceCitizen(b.Map(1, 0), {4, 7}, jtCop, "Ann Lee"));
  saved.Money = 1234;
  ASSERT_TRUE(saved.SaveToFile(file));
  const auto complete = ReadFileBytes(file);
  // From here the citizen in memory differs from the file, so a killed save that reached the
  // target would show up as other bytes.
  saved.Name = "Bo Renamed";
  saved.Money = 99;
  TCitizen& fresh = *Deref(b.PlaceCitizen(b.Map(0, 0), {1, 1}, jtUnemployed, "Fresh"));
  // The length of the new save is measured on a separate file, so the target keeps the old
  // content.
  const fs::path scratch = folder.Path() / "scratch.sav";
  ASSERT_TRUE(saved.SaveToFile(scratch));
  const size_t newSize = ReadFileBytes(scratch)->size();

  for (size_t stop : StopPoints(newSize)) {
    SCOPED_TRACE("stopped after " + std::to_string(stop) + " of " + std::to_string(newSize) + " bytes");
    ASSERT_EQ(RunSaveKilledAfter(stop, [&] { (void)saved.SaveToFile(file); }), SIGXFSZ)
        << "the child was not stopped in its write";
    EXPECT_EQ(ReadFileBytes(file), complete);
    std::string error;
    ASSERT_TRUE(fresh.LoadFromFile(file, &error)) << error;
    EXPECT_EQ(fresh.Name, "Ann Lee");
    EXPECT_EQ(fresh.Money, 1234);
  }
}

// The two halves of a game: the setup's world, and the player on a small hand-built world carrying the same
// setup (the character file links the two by the setup's seed and size).
class SavedGamePairTest : public ::testing::Test {
 protected:
  SavedGamePairTest() : b(TestSetup(2, 1, 10, 10)) {
    SetProgramFolder(folder.Path());
    savedSkin = CurrentSkin;
    player = &*Deref(b.PlaceCitizen(b.Map(1, 0), {4, 7}, jtCop, "Ann Lee"));
    fresh = &*Deref(b.PlaceCitizen(b.Map(0, 0), {1, 1}, jtUnemployed, "Fresh"));
  }
  ~SavedGamePairTest() override { CurrentSkin = savedSkin; }

  // Game A is on the disk; game B is what the next save writes.
  void SaveGameA() {
    b.World().Settings = gameA.Settings;
    player->Money = 1234;
    std::string error;
    ASSERT_TRUE(SaveGame(gameA, *player, error)) << error;
    worldA = ReadFileBytes(WorldSaveFile());
    playerA = ReadFileBytes(PlayerSaveFile());
    b.World().Settings = gameB.Settings;
    player->Name = "Bo Other";
    player->Money = 99;
  }
  bool SaveGameB() {
    b.World().Settings = gameB.Settings;
    std::string error;
    return SaveGame(gameB, *player, error);
  }
  // Loads as the game does: the setup, then the character onto a player of the city built from it.
  bool LoadPair(std::string& error) {
    TGameSetup setup;
    if (!TWorld::LoadFromFile(WorldSaveFile(), setup, error)) return false;
    b.World().Settings = setup;
    return fresh->LoadFromFile(PlayerSaveFile(), &error);
  }
  void ExpectGameAWhole() {
    EXPECT_EQ(ReadFileBytes(WorldSaveFile()), worldA);
    EXPECT_EQ(ReadFileBytes(PlayerSaveFile()), playerA);
    std::string error;
    ASSERT_TRUE(LoadPair(error)) << error;
    EXPECT_EQ(b.World().Settings, gameA.Settings);
    EXPECT_EQ(fresh->Name, "Ann Lee");
    EXPECT_EQ(fresh->Money, 1234);
  }

  TWorldBuilder b;
  TTempFolder folder;
  std::string savedSkin;
  TWorld gameA{SavedSetup(800422, gmStandard), std::make_unique<TDatabase>(), nullptr, nullptr};
  TWorld gameB{SavedSetup(4242, gmZombie), std::make_unique<TDatabase>(), nullptr, nullptr};
  TCitizen* player = nullptr;
  TCitizen* fresh = nullptr;
  std::optional<std::string> worldA, playerA;
};

TEST_F(SavedGamePairTest, DiskFullOrAKillBetweenTheTwoFilesKeepsTheOldPair) {
  SaveGameA();
  // Room for the whole world file, not for the character file.
  const size_t room = JoinLines(*gameB.SaveLines()).size() + 1;
  ASSERT_LT(room, JoinLines(*player->SaveLines(PlayerSaveFile())).size());

  EXPECT_EQ(RunSaveOnFullDiskAfter(room, [&] { return SaveGameB(); }), 0) << "the failed save is told";
  ExpectGameAWhole();
  EXPECT_FALSE(fs::exists(WorldSaveFile().string() + ".tmp"));
  EXPECT_FALSE(fs::exists(PlayerSaveFile().string() + ".tmp"));

  ASSERT_EQ(RunSaveKilledAfter(room, [&] { (void)SaveGameB(); }), SIGXFSZ);
  ExpectGameAWhole();

  // The next save clears what the killed one left and writes the new pair; a good save leaves no error.
  b.World().Settings = gameB.Settings;
  std::string error = "from before";
  ASSERT_TRUE(SaveGame(gameB, *player, error)) << error;
  EXPECT_EQ(error, "");
  EXPECT_FALSE(fs::exists(WorldSaveFile().string() + ".tmp"));
  EXPECT_FALSE(fs::exists(PlayerSaveFile().string() + ".tmp"));
  ASSERT_TRUE(LoadPair(error)) << error;
  EXPECT_EQ(b.World().Settings, gameB.Settings);
  EXPECT_EQ(fresh->Name, "Bo Other");
}

// A kill between the two renames leaves one new file beside one old one, whichever was renamed first.
TEST_F(SavedGamePairTest, ATornPairIsRefusedNotMixed) {
  for (bool worldRenamedFirst : {true, false}) {
    SCOPED_TRACE(worldRenamedFirst ? "B's world beside A's character" : "A's world beside B's character");
    SaveGameA();
    if (worldRenamedFirst) {
      ASSERT_TRUE(gameB.SaveToFile(WorldSaveFile()));
    } else {
      ASSERT_TRUE(player->SaveToFile(PlayerSaveFile()));
    }
    std::string error;
    EXPECT_FALSE(LoadPair(error));
    EXPECT_NE(error.find(PlayerSaveFile().string() + " line 406"), std::string::npos) << error;
    EXPECT_NE(error.find("different saves"), std::string::npos) << error;
    EXPECT_EQ(fresh->Name, "Fresh") << "nothing of the other game's character is taken";
    player->Name = "Ann Lee";
  }
}

}  // namespace
