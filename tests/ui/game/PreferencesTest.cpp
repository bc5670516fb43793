// The preferences file: a first start writes every key in order; reading keeps what the file lacks.
#include <gtest/gtest.h>

#include "base/Files.h"
#include "support/TempFolder.h"
#include "ui/game/Preferences.h"

namespace {

TEST(PreferencesTest, FileIsNamedAfterTheExecutable) {
  EXPECT_EQ(PreferencesFile("/opt/game/vantrel"), "/opt/game/vantrel.ini");
  EXPECT_EQ(PreferencesFile("/opt/game/vantrel.bin"), "/opt/game/vantrel.ini");
}

TEST(PreferencesTest, FirstStartWritesEveryKeyInOrder) {
  TTempFolder folder;
  const auto file = folder.Path() / "vantrel.ini";
  TPreferences prefs;
  LoadPreferences(file, prefs);  // no file: the design values stay
  prefs.MainForm = {10, 20, 988, 680};
  ASSERT_TRUE(SavePreferences(file, prefs));
  EXPECT_EQ(ReadFileBytes(file),
            "[display]\r\naspectratio=1\r\nresizemode=0\r\nhidemouse=0\r\nhidecursor=0\r\nskin=Default\r\n"
            "[gameinit]\r\ncityX=12\r\ncityY=12\r\nsectX=63\r\nsectY=63\r\nseed=800422\r\nmode=0\r\n"
            "factions=5\r\ngangs=1\r\nrespawn=1\r\n"
            "[mainform]\r\nposX=10\r\nposY=20\r\nWidth=988\r\nHeight=680\r\n"
            "[inventory]\r\nposX=0\r\nposY=0\r\nWidth=0\r\nHeight=0\r\n"
            "[map]\r\nposX=0\r\nposY=0\r\nWidth=0\r\nHeight=0\r\n"
            "[journal]\r\nposX=0\r\nposY=0\r\nWidth=0\r\nHeight=0\r\n");
}

TEST(PreferencesTest, RoundTripAndMissingOrMalformedKeysKeepTheCurrentValues) {
  TTempFolder folder;
  TPreferences written;
  written.AspectRatio = false;
  written.HideCursor = true;
  written.Skin = "Night";
  written.CityX = 7;
  written.Seed = 42;
  written.Mode = 3;
  written.Factions = 0;
  written.Respawn = false;
  written.Journal = {1, 2, 3, 4};
  const auto file = folder.Path() / "vantrel.ini";
  ASSERT_TRUE(SavePreferences(file, written));
  TPreferences read;
  read.SectX = 99;  // never read back
  LoadPreferences(file, read);
  EXPECT_FALSE(read.AspectRatio);
  EXPECT_TRUE(read.HideCursor);
  EXPECT_EQ(read.Skin, "Night");
  EXPECT_EQ(read.CityX, 7);
  EXPECT_EQ(read.Seed, 42);
  EXPECT_EQ(read.Mode, 3);
  EXPECT_EQ(read.Factions, 0);
  EXPECT_FALSE(read.Respawn);
  EXPECT_EQ(read.Journal.posX, 1);
  EXPECT_EQ(read.Journal.posY, 2);
  EXPECT_EQ(read.Journal.Width, 3);
  EXPECT_EQ(read.Journal.Height, 4);
  EXPECT_EQ(read.SectX, 99);

  const auto partial = folder.Write("partial.ini", "[gameinit]\r\ncityY=x\r\nseed=17\r\n[display]\r\nskin=../../etc\r\n");
  TPreferences kept;
  kept.CityY = 9;
  LoadPreferences(partial, kept);
  EXPECT_EQ(kept.CityY, 9) << "not a number keeps the current value";
  EXPECT_EQ(kept.Seed, 17);
  EXPECT_EQ(kept.Skin, "Default") << "a skin that leaves gfx/ is not taken";
  EXPECT_TRUE(kept.Gangs);
}

}  // namespace
