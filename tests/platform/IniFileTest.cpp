// Ini files: reading by section and key, defaults for what is missing or malformed, rewriting in place.
#include <gtest/gtest.h>

#include "base/Files.h"
#include "platform/IniFile.h"
#include "support/TempFolder.h"

namespace {

// Writes small ini files to a temporary folder and checks how they are read and rewritten. Reads
// are checked against values and given defaults; writes are followed by an update, then the file
// is compared byte for byte and read again through a new object.
TEST(IniFileTest, ReadsKeysWithoutRegardToCaseAndFallsBackToTheDefault) {
  TTempFolder folder;
  const auto file = folder.Write("game.ini", "; made by hand\r\n[Display]\r\n Skin = Night \r\nsize=12\r\n"
                                             "bad=12a\r\nflag=7\r\nempty=\r\n[other]\r\nsize=3\r\n");
  const TIniFile ini(file);
  EXPECT_TRUE(ini.Exists());
  EXPECT_EQ(ini.ReadString("display", "skin", "Default"), "Night");
  EXPECT_EQ(ini.ReadInteger("DISPLAY", "SIZE", 0), 12);
  EXPECT_EQ(ini.ReadInteger("other", "size", 0), 3) << "keys belong to their section";
  EXPECT_EQ(ini.ReadInteger("display", "bad", 5), 5) << "not a number reads as the default";
  EXPECT_EQ(ini.ReadInteger("display", "empty", 5), 5);
  EXPECT_EQ(ini.ReadInteger("display", "missing", 5), 5);
  EXPECT_EQ(ini.ReadInteger("nosection", "size", 5), 5);
  EXPECT_TRUE(ini.ReadBool("display", "flag", false)) << "any integer but 0 is True";
  // The two reads of the malformed value differ only in the default, which proves that the default
  // is returned and not a fixed False.
  EXPECT_FALSE(ini.ReadBool("display", "bad", false));
  EXPECT_TRUE(ini.ReadBool("display", "bad", true));
  EXPECT_FALSE(TIniFile(folder.Path() / "none.ini").Exists());
}

TEST(IniFileTest, RewritesKeysInPlaceAndKeepsWhatItDoesNotKnow) {
  TTempFolder folder;
  const auto file = folder.Write("game.ini", "; note\r\n[display]\r\nskin=Night\r\nextra=1\r\n");
  TIniFile ini(file);
  // Each line break character in the value becomes a space, hence the two spaces in the result;
  // otherwise "mode=3" would turn into a key of its own. The key takes the new spelling while the
  // section header keeps the old one.
  ini.WriteString("Display", "SKIN", "Day\r\nmode=3");
  ini.WriteBool("display", "aspectratio", false);
  ini.WriteInteger("gameinit", "cityX", -7);
  ASSERT_TRUE(ini.UpdateFile());
  EXPECT_EQ(ReadFileBytes(file),
            "; note\r\n[display]\r\nSKIN=Day  mode=3\r\nextra=1\r\naspectratio=0\r\n[gameinit]\r\ncityX=-7\r\n");
  EXPECT_EQ(TIniFile(file).ReadInteger("gameinit", "cityX", 0), -7);
}

}  // namespace
