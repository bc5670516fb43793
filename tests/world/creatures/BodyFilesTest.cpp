// Tests of the body files: the .inf lines, the .bod run of 296-byte part records, and refused names.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/Files.h"
#include "content/Items.h"
#include "support/RecordImage.h"
#include "support/TempFolder.h"
#include "world/creatures/BodyFiles.h"

namespace fs = std::filesystem;

namespace {

// Writes creature bodies into a temporary program folder, then checks both the raw bytes and the
// values read back. Each test points the program folder at its own TTempFolder before the first
// save or load, because the file functions take just an id and find data/bodies under that folder
// themselves. The helper below fills a part record with fixed values apart from kind, health and
// wound effect, so the records differ in those three.
TBodyPartInfo Part(TBodyPart kind, int16_t health, std::string_view wounded) {
  TBodyPartInfo p;
  p.Part = kind;
  p.ItemIndex = -1;
  p.Health = health;
  p.MaxHealth = 100;
  p.Accuracy = 75;
  p.WoundedFX = wounded;
  p.CriticalFX = "none";
  p.Vital = true;
  p.InnateSoak[dtImpact] = 20;
  return p;
}

TEST(BodyFilesTest, PartsAreWrittenOneImageAfterTheOtherAndReadBackWithoutArmour) {
  TTempFolder tmp;
  SetProgramFolder(tmp.Path());
  const TArmor vest;
  std::vector<TBodyPartInfo> parts = {Part(bpBody, 90, "BodWndTorso"), Part(bpHead, 40, "BodWndHead"),
                                      Part(bpTail, 10, "none")};
  // Record 0 gets a real address, so the four zero bytes checked below show that the pointer is
  // left out of the file.
  parts[0].ArmorPtr = &vest;
  ASSERT_TRUE(SaveBodyPartsFile("Lizard", parts));

  const auto bytes = ReadFileBytes(tmp.Path() / "data/bodies/Lizard.bod");
  ASSERT_TRUE(bytes);
  ASSERT_EQ(bytes->size(), 3u * 296u);
  // Record k starts at 296 k: its part byte, its health at 12, and zeros where the armour reference was.
  EXPECT_EQ(static_cast<uint8_t>((*bytes)[296 * 2]), bpTail);
  EXPECT_EQ(static_cast<uint8_t>((*bytes)[296 + 12]), 40);
  EXPECT_EQ(bytes->substr(8, 4), std::string(4, '\0'));

  // Trailing bytes that do not fill a record are not read.
  ASSERT_TRUE(ReplaceFile(tmp.Path() / "data/bodies/Lizard.bod", *bytes + std::string(100, '\x07')));
  // The file now has 988 bytes: three whole records of 296 and 100 bytes left over.
  const auto read = LoadBodyPartsFile("Lizard");
  ASSERT_TRUE(read);
  ASSERT_EQ(read->size(), 3u);
  EXPECT_EQ((*read)[0].ArmorPtr, nullptr);
  EXPECT_EQ((*read)[1].Health, 40);
  EXPECT_EQ((*read)[1].WoundedFX.str(), "BodWndHead");
  EXPECT_EQ((*read)[2].Part, bpTail);
  EXPECT_EQ((*read)[2].InnateSoak[dtImpact], 20);
}

TEST(BodyFilesTest, InfoFileHoldsThreeLines) {
  TTempFolder tmp;
  SetProgramFolder(tmp.Path());
  TBodyInfo info;
  info.Name = "Lizard Man";
  info.Description = "Scales and a tail.";
  ASSERT_TRUE(SaveBodyInfoFile("Lizard", info));
  // The first line comes from the id argument, since info.NameID was not set here.
  EXPECT_EQ(ReadFileBytes(tmp.Path() / "data/bodies/Lizard.inf"), "Lizard\r\nLizard Man\r\nScales and a tail.\r\n");

  const auto read = LoadBodyInfoFile("Lizard");
  ASSERT_TRUE(read);
  EXPECT_EQ(read->NameID.str(), "Lizard");
  EXPECT_EQ(read->Name.str(), "Lizard Man");
  EXPECT_EQ(read->Description.str(), "Scales and a tail.");

  // Short files read their missing lines as empty; long names keep their first 128 characters.
  tmp.Write("data/bodies/Short.inf", std::string(200, 'n') + "\n");
  // A lone line feed ends a line too, not just the CR LF that saving writes.
  const auto shortInfo = LoadBodyInfoFile("Short");
  ASSERT_TRUE(shortInfo);
  EXPECT_EQ(shortInfo->NameID.str(), std::string(128, 'n'));
  EXPECT_EQ(shortInfo->Name.str(), "");
  EXPECT_EQ(shortInfo->Description.str(), "");
}

TEST(BodyFilesTest, MissingFilesAndUnsafeNamesAreRefused) {
  TTempFolder tmp;
  SetProgramFolder(tmp.Path());
  EXPECT_FALSE(LoadBodyPartsFile("Nobody"));
  EXPECT_FALSE(LoadBodyInfoFile("Nobody"));
  TBodyInfo info;
  for (std::string_view id : {"", "../Human", "a/b"}) {
    SCOPED_TRACE(std::string(id));
    EXPECT_FALSE(SaveBodyPartsFile(id, {Part(bpBody, 1, "none")}));
    EXPECT_FALSE(SaveBodyInfoFile(id, info));
    EXPECT_FALSE(LoadBodyPartsFile(id));
  }
  // The .inf file gives each value one line, so a break inside the name would push the description
  // down a line.
  info.Name = "two\nlines";
  EXPECT_FALSE(SaveBodyInfoFile("Human", info));
  // The refusals come before folders are made: not even data exists after the failed saves.
  EXPECT_FALSE(fs::exists(tmp.Path() / "data"));
}

}  // namespace
