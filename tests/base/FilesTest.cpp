// Line files, sorted listings, safe replacement and safe IDs.
#include "base/Files.h"

#include <gtest/gtest.h>

#include "support/TempFolder.h"

namespace fs = std::filesystem;

// The tests that touch the disk build their files in a TTempFolder of their own and check the
// outcome through ReadFileBytes or a listing; line splitting and ID checks run from tables in
// memory. Both replacement tests go in stages on the same files: a write that succeeds puts known
// contents in place, then a folder at the ".tmp" name makes the next one fail, so the old contents
// can be checked.
TEST(Lines, SplitsAtCrLfLfAndALoneCrAlikeAndWritesCrLf) {
  const struct {
    std::string text;
    std::vector<std::string> lines;
  } cases[] = {
      {"a\r\nb\nc", {"a", "b", "c"}},
      {"a\r\n\r\n", {"a", ""}},
      {"", {}},
      {"a\rb\rc\r", {"a", "b", "c"}},  // old-style line ends: no line keeps a CR
      {"a\r\rb", {"a", "", "b"}},
      {"a\n\rb", {"a", "", "b"}},       // LF then CR is two line ends, not one
      {"a\r\r\nb", {"a", "", "b"}},
      {"\r", {""}},
  };
  // A line end closes its line and opens no further one: "a\r\n\r\n" gives "a" and one empty line,
  // not two.
  for (const auto& c : cases) EXPECT_EQ(SplitLines(c.text), c.lines) << "text of " << c.text.size() << " bytes";
  EXPECT_EQ(JoinLines({"x", "y"}), "x\r\ny\r\n");
}

TEST(ListFolder, MatchesCaseInsensitivelyIncludesHiddenAndSortsByBytes) {
  TTempFolder tmp;
  // "A.KEP" and "a.kep" are two files only on a case-sensitive file system; elsewhere the second
  // write would land in the first file.
  for (const char* name : {"b.kep", "A.KEP", ".hidden.kep", "a.kep", "c.txt", "Z.Kep"}) tmp.Write(name, "x");
  fs::create_directories(tmp.Path() / "dir.kep");
  // In byte order '.' comes before capitals and capitals before small letters, so "Z.Kep" precedes
  // "a.kep". The folder dir.kep is left out although its name matches.
  EXPECT_EQ(ListFolder(tmp.Path(), ".kep"),
            (std::vector<std::string>{".hidden.kep", "A.KEP", "Z.Kep", "a.kep", "b.kep"}));
  EXPECT_TRUE(ListFolder(tmp.Path() / "absent", ".kep").empty());
}

TEST(ListFolder, OrderDoesNotDependOnCreationOrder) {
  TTempFolder first, second;
  const std::vector<std::string> names = {"m.kep", "b.kep", "x.kep", "a.kep"};
  for (const auto& n : names) first.Write(n, "x");
  for (auto it = names.rbegin(); it != names.rend(); ++it) second.Write(*it, "x");
  EXPECT_EQ(ListFolder(first.Path(), ".kep"), ListFolder(second.Path(), ".kep"));
}

TEST(ReadFile, AFolderReadsAsNoFile) {
  TTempFolder folder;
  std::filesystem::create_directories(folder.Path() / "world.sav");
  EXPECT_FALSE(ReadFileBytes(folder.Path() / "world.sav"));
  EXPECT_FALSE(ReadLines(folder.Path() / "world.sav"));
}

TEST(ReplaceFile, WritesThroughATemporaryAndKeepsTheOldFileOnFailure) {
  TTempFolder tmp;
  const fs::path file = tmp.Path() / "sub" / "f.txt";
  // The folder "sub" does not exist yet, so this also needs ReplaceFile to create the parent.
  ASSERT_TRUE(ReplaceFile(file, "one"));
  ASSERT_TRUE(ReplaceFileLines(file, {"two"}));
  EXPECT_EQ(ReadFileBytes(file), "two\r\n");
  EXPECT_FALSE(fs::exists(file.string() + ".tmp"));

  // A folder standing where the temporary must go makes the write fail; the old file stays.
  fs::create_directories(file.string() + ".tmp");
  EXPECT_FALSE(ReplaceFile(file, "three"));
  EXPECT_EQ(ReadFileBytes(file), "two\r\n");
}

TEST(ReplaceFiles, RenamesOnlyWhenEveryTemporaryWasWritten) {
  TTempFolder tmp;
  const fs::path first = tmp.Path() / "saves" / "world.sav";
  const fs::path second = tmp.Path() / "saves" / "player.sav";
  ASSERT_TRUE(ReplaceFiles({{first, "old world"}, {second, "old player"}}));

  // The second temporary cannot be written: neither file changes and no temporary stays.
  fs::create_directories(second.string() + ".tmp/inside");
  fs::path failed;
  // The folder at the second temporary's name holds another one, so a plain fs::remove cannot
  // clear it out of the way.
  EXPECT_FALSE(ReplaceFiles({{first, "new world"}, {second, "new player"}}, &failed));
  EXPECT_EQ(failed, second);
  EXPECT_EQ(ReadFileBytes(first), "old world");
  EXPECT_EQ(ReadFileBytes(second), "old player");
  EXPECT_FALSE(fs::exists(first.string() + ".tmp"));
  // The blocking folder has to go, or the next round would fail as well.
  fs::remove_all(second.string() + ".tmp");

  // Leftovers of a killed write, a file and a link that leads out of the folder, are removed, never
  // written through.
  tmp.Write("saves/world.sav.tmp", "torn");
  const fs::path outside = tmp.Write("outside.txt", "untouched");
  fs::create_symlink(outside, second.string() + ".tmp");
  ASSERT_TRUE(ReplaceFiles({{first, "new world"}, {second, "new player"}}));
  EXPECT_EQ(ReadFileBytes(first), "new world");
  EXPECT_EQ(ReadFileBytes(second), "new player");
  EXPECT_EQ(ReadFileBytes(outside), "untouched");
  // symlink_status looks at the link itself; a plain exists follows it and would miss a dangling
  // link.
  EXPECT_FALSE(fs::exists(fs::symlink_status(first.string() + ".tmp")));
  EXPECT_FALSE(fs::exists(fs::symlink_status(second.string() + ".tmp")));
}

TEST(SafeFileID, RefusesWhatCouldLeaveTheFolder) {
  const struct {
    std::string id;
    bool safe;
  } cases[] = {{"9mm", true},           {"Human", true},        {"", false},
               {std::string(124, 'a'), true}, {std::string(125, 'a'), false}, {"a/b", false},
               {"a\\b", false},         {"..", false},          {"x..y", false},
               {"tab\there", false},    {std::string("n\0l", 3), false}};
  // The ID with a NUL is built with its length, since a plain literal would end at "n".
  for (const auto& c : cases) EXPECT_EQ(IsSafeFileID(c.id), c.safe) << "ID \"" << c.id << "\"";
}
