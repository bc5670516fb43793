// Tests of the faction files: one raw record per file, the ID from the file name, and the folder listing.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "base/Files.h"
#include "support/TempFolder.h"
#include "world/factions/FactionFiles.h"

namespace fs = std::filesystem;

namespace {

// Saves one sample faction into a temporary program folder and checks what comes back from
// loading, listing and refusing files. SetProgramFolder has to run before the first save, because
// SaveFactionFile and ListFactionFiles are given no folder.
TLocalFaction Gang() {
  TLocalFaction f;
  f.Name = "Red Fangs";
  f.ID = "gang1";
  f.Color = 0x1010C0;
  f.Relations[0].ID = "police";
  f.Relations[0].Value = -100;
  f.Jobs[jtThug] = true;
  f.AttackJob = jtThug;
  return f;
}

TEST(FactionFilesTest, RecordIsTheWholeFileAndTheFileNameIsTheID) {
  TTempFolder tmp;
  SetProgramFolder(tmp.Path());
  ASSERT_TRUE(SaveFactionFile(Gang()));
  const fs::path file = tmp.Path() / "data/factions/gang1.kep";
  const auto bytes = ReadFileBytes(file);
  ASSERT_TRUE(bytes);
  // Records have one fixed size, whatever the length of the names in them.
  EXPECT_EQ(bytes->size(), 2188u);

  // The same image under another name is another faction.
  fs::copy_file(file, tmp.Path() / "data/factions/other.kep");
  std::string error;
  const auto other = LoadFactionFile(tmp.Path() / "data/factions/other.kep", error);
  ASSERT_TRUE(other) << error;
  // Both files hold the same bytes, so the new ID can only come from the file name; the name,
  // relations and jobs come from the record.
  EXPECT_EQ(other->ID.str(), "other");
  EXPECT_EQ(other->Name.str(), "Red Fangs");
  EXPECT_EQ(other->Relations[0].Value, -100);
  EXPECT_TRUE(other->Jobs[jtThug]);
}

TEST(FactionFilesTest, FolderSkipsOnlyTheIndex) {
  TTempFolder tmp;
  SetProgramFolder(tmp.Path());
  TLocalFaction f = Gang();
  ASSERT_TRUE(SaveFactionFile(f));
  f.ID = "Load";  // not the index name: "load.kep" only, exactly
  ASSERT_TRUE(SaveFactionFile(f));
  tmp.Write("data/factions/load.kep", "gang1\n");
  // Capital letters sort before small ones, hence "Load.kep" first.
  EXPECT_EQ(ListFactionFiles(), (std::vector<std::string>{"Load.kep", "gang1.kep"}));

  // One byte short of the 2188 a record needs. The load must fail, and the message must give both
  // the file and the size found.
  tmp.Write("data/factions/broken.kep", std::string(2187, '\0'));
  std::string error;
  EXPECT_FALSE(LoadFactionFile(tmp.Path() / "data/factions/broken.kep", error));
  EXPECT_NE(error.find("broken.kep"), std::string::npos) << error;
  EXPECT_NE(error.find("2187 bytes"), std::string::npos) << error;
}

TEST(FactionFilesTest, UnsafeIDIsRefused) {
  TTempFolder tmp;
  SetProgramFolder(tmp.Path());
  TLocalFaction f = Gang();
  // An ID becomes part of a path, so one that climbs out of the folder must make the save fail.
  f.ID = "../gang";
  EXPECT_FALSE(SaveFactionFile(f));
  EXPECT_FALSE(fs::exists(tmp.Path() / "gang.kep"));
  std::string error;
  // A file that doesn't exist is reported through the same error text, with its name.
  EXPECT_FALSE(LoadFactionFile(tmp.Path() / "data/factions/none.kep", error));
  EXPECT_NE(error.find("none.kep"), std::string::npos);
}

}  // namespace
