// A preferences save killed in the middle of its write: the previous complete file is read back.
#include <gtest/gtest.h>

#include <csignal>
#include <string>

#include "base/Files.h"
#include "support/KilledWrite.h"
#include "support/TempFolder.h"
#include "ui/game/Preferences.h"

namespace {

// The new settings are first saved whole to a scratch file, only to learn their length, from which
// the stopping points are taken.
TEST(InterruptedPreferencesTest, KilledMidWriteLeavesThePreviousFileReadable) {
  TTempFolder folder;
  const auto file = folder.Path() / "vantrel.ini";
  TPreferences before;
  before.Seed = 17;
  before.Mode = 2;
  TPreferences after;
  after.Seed = 99999;
  after.Mode = 3;
  after.Factions = 2;
  ASSERT_TRUE(SavePreferences(folder.Path() / "scratch.ini", after));
  const size_t newSize = ReadFileBytes(folder.Path() / "scratch.ini")->size();
  ASSERT_TRUE(SavePreferences(file, before));
  const auto complete = ReadFileBytes(file);

  // Every pass saves over the same file, so each kill must leave it whole for the next one too.
  for (size_t stop : StopPoints(newSize)) {
    SCOPED_TRACE("stopped after " + std::to_string(stop) + " of " + std::to_string(newSize) + " bytes");
    // SIGXFSZ is what a process gets for writing past its file size limit. A child that ended
    // otherwise would make the comparison below prove nothing, so this check is fatal.
    ASSERT_EQ(RunSaveKilledAfter(stop, [&] { (void)SavePreferences(file, after); }), SIGXFSZ)
        << "the child was not stopped in its write";
    EXPECT_EQ(ReadFileBytes(file), complete);
    TPreferences loaded;
    LoadPreferences(file, loaded);
    EXPECT_EQ(loaded.Seed, 17);
    EXPECT_EQ(loaded.Mode, 2);
    EXPECT_EQ(loaded.Factions, before.Factions);
  }
}

}  // namespace
