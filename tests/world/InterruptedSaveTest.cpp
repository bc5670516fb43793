// A save killed in the middle of its write: the previous complete world.sav and player.sav are read back.
#include <gtest/gtest.h>

#include <csignal>
#include <memory>
#include <string>

#include "base/Files.h"
#include "support/KilledWrite.h"
#include "support/TempFolder.h"
#include "support/WorldBuilder.h"
#include "world/GameSetup.h"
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

}  // namespace
