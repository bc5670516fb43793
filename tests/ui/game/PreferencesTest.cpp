// The preferences file: a first start writes every key in order; reading keeps what the file lacks.
#include <gtest/gtest.h>

#include "base/Files.h"
#include "support/TempFolder.h"
#include "ui/game/Preferences.h"

namespace {

// Tests naming, saving and reading the preferences file, and fitting window placements to the
// screens. The save test compares the whole file as bytes, which fixes the order of keys, the CRLF
// line ends and the default values together. The reading tests load into records that already hold
// values, because a key that is absent or malformed must leave its field alone. FitPlacement is
// tested without a file: it gets a placement and a list of screen rectangles and returns the
// placement to use.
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
  // Each value set here differs from its default (cityX 12, seed 800422, factions 5), so a key
  // lost on the way shows up as a default. Factions = 0 also checks that a stored zero counts as a
  // value.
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
  // The saved file holds sectX=63, the default in written, so 99 can survive only if the key is
  // ignored on reading.
  EXPECT_EQ(read.SectX, 99);

  // The sections stand in another order than SavePreferences writes them, and the bad cityY comes
  // before a good seed: one malformed line must not stop the rest from being read.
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

// A placement read from the file is held to a screen: a size the screen cannot show, or a position off
// every screen, would paint nothing or hide the window.
TEST(PreferencesTest, PlacementsAreHeldToAScreen) {
  const std::vector<TScreenArea> one = {{0, 0, 1280, 1024}};
  // The second screen covers x from 1280 to 3199 and is 56 pixels taller than the first.
  const std::vector<TScreenArea> two = {{0, 0, 1280, 1024}, {1280, 0, 1920, 1080}};
  // With this value posX + Width would overflow a 32-bit int, so fitting must not rest on that
  // plain sum.
  const int big = 2147483647;
  const struct {
    const char* what;
    std::vector<TScreenArea> screens;
    TWindowPlacement read, used;
  } cases[] = {
      {"fits", one, {100, 50, 988, 680}, {100, 50, 988, 680}},
      {"largest integers", one, {big, big, big, big}, {0, 0, 1280, 1024}},
      {"too large", one, {10, 10, 60000, 60000}, {0, 0, 1280, 1024}},
      {"far right", one, {100000, 20, 400, 300}, {880, 20, 400, 300}},
      {"far above and left", one, {-100000, -70000, 400, 300}, {0, 0, 400, 300}},
      {"lowest integers", one, {-big - 1, -big - 1, 400, 300}, {0, 0, 400, 300}},
      {"half off the bottom", one, {100, 900, 400, 300}, {100, 724, 400, 300}},
      {"on the second screen", two, {2000, 100, 600, 400}, {2000, 100, 600, 400}},
      {"sized to the screen it is on", two, {1300, 0, 1900, 1200}, {1300, 0, 1900, 1080}},
      {"off both: onto the nearest", two, {5000, 200, 600, 400}, {2600, 200, 600, 400}},
      {"no size: the window keeps its own", one, {-9000, 5, 0, 300}, {-9000, 5, 0, 300}},
      {"no screen known", {}, {-9000, 5, 10, 300}, {-9000, 5, 10, 300}},
  };
  for (const auto& c : cases) {
    // The size is cut to the screen first, then the position is moved until the window fits. Far
    // right: 1280 - 400 gives x 880. Half off the bottom: 1024 - 300 gives y 724. Nearest of two:
    // 1280 + 1920 - 600 gives x 2600. A zero width or an empty screen list returns the placement
    // unchanged.
    const TWindowPlacement fit = FitPlacement(c.read, c.screens);
    EXPECT_EQ(fit.posX, c.used.posX) << c.what;
    EXPECT_EQ(fit.posY, c.used.posY) << c.what;
    EXPECT_EQ(fit.Width, c.used.Width) << c.what;
    EXPECT_EQ(fit.Height, c.used.Height) << c.what;
  }
}
