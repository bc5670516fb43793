// Tests of the record file readers and writers: folders, IDs from file names, short files and safe writes.
#include "content/RecordFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "base/Files.h"
#include "support/RecordImage.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

// The routines of one record kind, with its folder and size as documented.
template <typename R>
struct TKind {
  // Goes into SCOPED_TRACE, so a failure inside a visit names the kind it happened on.
  std::string_view Label;
  // Relative to the program folder. Tests also join it to the temporary folder to look at what was
  // written.
  std::string_view Folder;
  // Exact length in bytes of a written file. It is also the least a reader accepts: a file of Size
  // - 1 bytes is refused.
  std::size_t Size;
  // Takes the full path of a file, while the two writers get at most an ID and work out the folder
  // themselves.
  bool (*Load)(const fs::path&, R&, const TMessageCallback&);
  bool (*SaveAs)(const R&, std::string_view);
  bool (*SaveOwn)(const R&);
  // A pointer to member, because the kinds name this field differently: NameID in weapons, armor,
  // buildings and dungeons, ID in the others.
  TShortString<128> R::*ID;
};

// Each writer name is overloaded, with and without an ID. Converting to this exact pointer type
// picks the overload, which a bare &SaveWeaponToFile inside the braces would leave less plain to
// the reader.
template <typename R>
using TSaveAs = bool (*)(const R&, std::string_view);
template <typename R>
using TSaveOwn = bool (*)(const R&);

// Every call passes a different TKind<R>, so the visitor must be generic; the tests use lambdas
// with a template parameter R. An ASSERT inside such a lambda returns from that visit only, and
// the remaining kinds still run. A new record kind needs one more visit here to be covered by all
// the tests that loop over kinds.
template <typename Visit>
void ForEachKind(Visit visit) {
  visit(TKind<TWeapon>{"weapon", "data/weapon/", 1860, &LoadWeaponFromFile, TSaveAs<TWeapon>(&SaveWeaponToFile),
                       TSaveOwn<TWeapon>(&SaveWeaponToFile), &TWeapon::NameID});
  visit(TKind<TArmor>{"armor", "data/armor/", 1584, &LoadArmorFromFile, TSaveAs<TArmor>(&SaveArmorToFile),
                      TSaveOwn<TArmor>(&SaveArmorToFile), &TArmor::NameID});
  visit(TKind<TItemEffect>{"effect", "data/effects/", 1892, &LoadEffectFromFile,
                           TSaveAs<TItemEffect>(&SaveEffectToFile), TSaveOwn<TItemEffect>(&SaveEffectToFile),
                           &TItemEffect::ID});
  visit(TKind<TMiscItemDef>{"misc item", "data/items/", 1580, &LoadMiscItemFromFile,
                            TSaveAs<TMiscItemDef>(&SaveMiscItemToFile), TSaveOwn<TMiscItemDef>(&SaveMiscItemToFile),
                            &TMiscItemDef::ID});
  visit(TKind<TNodeData>{"tile", "data/tileset/", 680, &LoadNodeFromFile, TSaveAs<TNodeData>(&SaveNodeToFile),
                         TSaveOwn<TNodeData>(&SaveNodeToFile), &TNodeData::ID});
  visit(TKind<TBuildingDef>{"building", "data/buildings/", 2722, &LoadBuildingDefFromFile,
                            TSaveAs<TBuildingDef>(&SaveBuildingDefToFile),
                            TSaveOwn<TBuildingDef>(&SaveBuildingDefToFile), &TBuildingDef::NameID});
  visit(TKind<TDungeonDef>{"dungeon", "data/dungeons/", 29936, &LoadDungeonDefFromFile,
                           TSaveAs<TDungeonDef>(&SaveDungeonDefToFile), TSaveOwn<TDungeonDef>(&SaveDungeonDefToFile),
                           &TDungeonDef::NameID});
}

// GoogleTest builds a new fixture for each test, so each begins with its own folder and no
// messages. Within one test the kinds share both, which is why tests that compare messages exactly
// clear them first.
class RecordFilesTest : public ::testing::Test {
 protected:
  // The writers are told an ID and no path, so the program folder must point at the temporary one
  // before the first save.
  void SetUp() override { SetProgramFolder(tmp.Path()); }

  // The callback holds this fixture by pointer and may not outlive the test. Each view is copied
  // into a string, so the message stays readable after the reader returns.
  TMessageCallback Collect() {
    return [this](std::string_view message) { messages.emplace_back(message); };
  }

  // Passing ec keeps a missing folder from throwing: the iterator is then at its end and the list
  // is empty. Directory order is unspecified, so callers compare lists of one name or none.
  std::vector<std::string> FilesIn(std::string_view folder) const {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(tmp.Path() / folder, ec))
      names.push_back(entry.path().filename().string());
    return names;
  }

  TTempFolder tmp;
  std::vector<std::string> messages;
};

// The record holds the ID "stored" but is saved as "sample". Reading back "sample" therefore shows
// that the reader replaced the stored ID with the file's name.
TEST_F(RecordFilesTest, EachWriterStoresTheImageInItsFolderAndItsReaderTakesTheIDFromTheFileName) {
  ForEachKind([&]<typename R>(const TKind<R>& kind) {
    SCOPED_TRACE(kind.Label);
    R record;
    record.Name = "Sample";
    record.*kind.ID = "stored";
    ASSERT_TRUE(kind.SaveAs(record, "sample"));
    const auto bytes = ReadFileBytes(tmp.Path() / kind.Folder / "sample.kep");
    ASSERT_TRUE(bytes.has_value());
    EXPECT_EQ(bytes->size(), kind.Size);
    // The expected image is encoded from the record unchanged, so the file still holds "stored":
    // the ID given to the writer names the file and does not enter the bytes.
    EXPECT_EQ(FirstDifference(EncodeRecord(record), *bytes), "");
    EXPECT_EQ(FilesIn(kind.Folder), std::vector<std::string>{"sample.kep"}) << "no temporary file is left";

    R back;
    ASSERT_TRUE(kind.Load(tmp.Path() / kind.Folder / "sample.kep", back, Collect()));
    EXPECT_EQ(back.Name.str(), "Sample");
    EXPECT_EQ((back.*kind.ID).str(), "sample");

    // Comes after the folder listing above, which expects a single file; this save adds a second
    // one, stored.kep.
    ASSERT_TRUE(kind.SaveOwn(record));
    EXPECT_TRUE(fs::exists(tmp.Path() / kind.Folder / "stored.kep")) << "the record's own ID names the file";
  });
  EXPECT_TRUE(messages.empty());
}

// The long name has 130 characters and must come back as its first 124, although the ID field
// could hold 128. The four characters of ".kep" would make up the difference.
TEST_F(RecordFilesTest, IDsComeFromFileNamesCutTo124Characters) {
  const std::string longName(130, 'n');
  ForEachKind([&]<typename R>(const TKind<R>& kind) {
    SCOPED_TRACE(kind.Label);
    R stored;
    stored.*kind.ID = "something else";
    const std::string bytes = EncodeRecord(stored);
    struct TCase {
      std::string fileName;
      std::string id;
    };
    // The last case has its extension in capitals: it is still taken off, and the letters of the
    // name keep their case.
    for (const TCase& c : {TCase{"default.kep", "default"}, TCase{longName + ".kep", longName.substr(0, 124)},
                           TCase{"UPPER.KEP", "UPPER"}}) {
      R record;
      ASSERT_TRUE(kind.Load(tmp.Write(fs::path(kind.Folder) / c.fileName, bytes), record, Collect())) << c.fileName;
      EXPECT_EQ((record.*kind.ID).str(), c.id) << c.fileName;
    }
  });
  EXPECT_TRUE(messages.empty());
}

// Offsets are written out here instead of taken from the layout table, so a wrong offset in the
// table cannot cancel itself out between reading and writing.
TEST_F(RecordFilesTest, AHandWrittenWeaponFileReadsWithEffectsEmptiedAndWritesBackByteForByte) {
  TRecordImage file(1860);
  file.Text(0, "Club");
  file.Text(256, "other");
  file.I16(642, 8);
  file.Byte(645, 1);
  // A text of capacity 128 takes 129 bytes, its length byte included, so 1076 + 129 = 1205 is
  // where the next one starts. The first is Effects, which the reader empties; the second is
  // EffectList[0], which it keeps.
  file.Text(1076, "stun");
  file.Text(1205, "bruise");
  file.U16(1854, 20);
  TImageShape textTails;
  textTails.Text(0, 255).Text(256, 128).Text(1076, 128).Text(1205, 128).Gap(641, 1).Gap(1857, 3);
  tmp.Write("data/weapon/default.kep", Soiled(file.Bytes, textTails));

  TWeapon weapon;
  ASSERT_TRUE(LoadWeaponFromFile(tmp.Path() / "data/weapon/default.kep", weapon, Collect()));
  EXPECT_EQ(weapon.Name.str(), "Club");
  EXPECT_EQ(weapon.NameID.str(), "default");
  EXPECT_EQ(weapon.Effects.str(), "");
  EXPECT_EQ(weapon.EffectList[0].str(), "bruise");
  EXPECT_EQ(weapon.Damage, 8);
  EXPECT_EQ(weapon.Range, 1);
  EXPECT_EQ(weapon.Weight, 20);

  // NameID became "default" on reading, so this save replaces the very file that was read.
  ASSERT_TRUE(SaveWeaponToFile(weapon));
  // Starts from the bytes as they were before Soiled, so the rewritten file must have zeros in the
  // gaps and text tails. Only two fields differ: the ID, now the file's name, and Effects, now
  // empty.
  TRecordImage expected = file;
  expected.Fill(256, 129, 0);
  expected.Text(256, "default");
  expected.Fill(1076, 129, 0);
  EXPECT_EQ(FirstDifference(expected.Bytes, *ReadFileBytes(tmp.Path() / "data/weapon/default.kep")), "");
}

TEST_F(RecordFilesTest, AFileLongerThanOneRecordReadsItsFirstRecord) {
  TWeapon club;
  club.Name = "Club";
  club.Damage = 8;
  TWeapon weapon;
  ASSERT_TRUE(LoadWeaponFromFile(tmp.Write("data/weapon/club.kep", EncodeRecord(club) + "x"), weapon, Collect()));
  EXPECT_EQ(weapon.Name.str(), "Club");
  EXPECT_EQ(weapon.NameID.str(), "club");
  EXPECT_EQ(weapon.Damage, 8);
  EXPECT_TRUE(messages.empty());
}

// The sizes are an empty file, a partial one and one byte too few. For a weapon of 1860 bytes they
// are 0, 1000 and 1859; for a tile of 680 the minimum gives 679, so that size runs twice.
TEST_F(RecordFilesTest, AShortFileOfAnyKindIsReportedOutdatedOnceAndNotRead) {
  ForEachKind([&]<typename R>(const TKind<R>& kind) {
    SCOPED_TRACE(kind.Label);
    for (std::size_t size : {std::size_t{0}, std::min<std::size_t>(1000, kind.Size - 1), kind.Size - 1}) {
      messages.clear();
      R record;
      record.*kind.ID = "kept";
      // Filled with 7 and not 0, so that a text decoded from these bytes would be seven characters
      // long and could not pass for an untouched field.
      const fs::path path = tmp.Write(fs::path(kind.Folder) / "old.kep", std::string(size, '\x07'));
      EXPECT_FALSE(kind.Load(path, record, Collect())) << size << " bytes";
      EXPECT_EQ(messages, std::vector<std::string>{"File Outdated: old.kep"}) << size << " bytes";
      EXPECT_EQ(record.Name.str(), "File Not Found") << size << " bytes";
      EXPECT_EQ((record.*kind.ID).str(), "kept") << "no ID is set; " << size << " bytes";
    }
    // The last loop pass left old.kep with Size - 1 bytes. The reader has to fail in the same way
    // when there is nobody to tell.
    R record;
    EXPECT_FALSE(kind.Load(tmp.Path() / kind.Folder / "old.kep", record, nullptr)) << "without a callback";
  });
}

// Unlike a short or unreadable file, a missing one is not reported through the callback; the
// return value and the Name are the only signs.
TEST_F(RecordFilesTest, AMissingFileLeavesNameFileNotFoundAndTheOtherFieldsAsTheyWere) {
  ForEachKind([&]<typename R>(const TKind<R>& kind) {
    SCOPED_TRACE(kind.Label);
    R record;
    record.Name = "before";
    record.*kind.ID = "kept";
    EXPECT_FALSE(kind.Load(tmp.Path() / kind.Folder / "absent.kep", record, Collect()));
    EXPECT_EQ(record.Name.str(), "File Not Found");
    EXPECT_EQ((record.*kind.ID).str(), "kept");
  });
  TWeapon weapon;
  weapon.Damage = 5;
  EXPECT_FALSE(LoadWeaponFromFile(tmp.Path() / "data/weapon/default.kep", weapon, Collect()));
  EXPECT_EQ(weapon.Damage, 5);
  EXPECT_TRUE(messages.empty());
}

TEST_F(RecordFilesTest, ARecordFileThatCannotBeReadIsReportedByName) {
  ForEachKind([&]<typename R>(const TKind<R>& kind) {
    SCOPED_TRACE(kind.Label);
    messages.clear();
    // Something stands at the record's path that no read can open.
    const fs::path path = tmp.Path() / kind.Folder / "broken.kep";
    // A folder under the file's name exists and yet cannot be read as a file, which tells this
    // case apart from a missing one.
    fs::create_directories(path);
    R record;
    record.*kind.ID = "kept";
    EXPECT_FALSE(kind.Load(path, record, Collect()));
    EXPECT_EQ(messages, std::vector<std::string>{"File Unreadable: broken.kep"});
    EXPECT_EQ(record.Name.str(), "File Not Found");
    EXPECT_EQ((record.*kind.ID).str(), "kept");
  });
}

TEST_F(RecordFilesTest, WritersRefuseIDsThatCannotSafelyNameAFile) {
  ForEachKind([&]<typename R>(const TKind<R>& kind) {
    SCOPED_TRACE(kind.Label);
    R record;
    for (std::string_view id : {"../x", "", "a/b", "a\\b", ".."}) EXPECT_FALSE(kind.SaveAs(record, id)) << id;
    record.*kind.ID = "";
    EXPECT_FALSE(kind.SaveOwn(record)) << "an empty own ID";
    record.*kind.ID = "../escape";
    EXPECT_FALSE(kind.SaveOwn(record)) << "../escape";
    EXPECT_TRUE(FilesIn(kind.Folder).empty());
  });
  // From data/weapon/ and its siblings, "../x" would land in data/, so that is where an escaped
  // file would show up.
  EXPECT_FALSE(fs::exists(tmp.Path() / "data/x.kep"));
  EXPECT_FALSE(fs::exists(tmp.Path() / "data/escape.kep"));
}

TEST_F(RecordFilesTest, AWriteReplacesTheOldFileWholeOrNotAtAll) {
  // Longer than the 1860 bytes of a weapon, so a write over the old file in place could leave old
  // bytes at its end.
  tmp.Write("data/weapon/club.kep", std::string(5000, 'o'));
  TWeapon club;
  club.Name = "Club";

  // The temporary file cannot be made: the old file stays as it was.
  fs::create_directories(tmp.Path() / "data/weapon/club.kep.tmp");
  EXPECT_FALSE(SaveWeaponToFile(club, "club"));
  EXPECT_EQ(*ReadFileBytes(tmp.Path() / "data/weapon/club.kep"), std::string(5000, 'o'));

  // With the blocking folder gone the same save goes through, and the listing below shows that it
  // leaves no .tmp file behind.
  fs::remove(tmp.Path() / "data/weapon/club.kep.tmp");
  ASSERT_TRUE(SaveWeaponToFile(club, "club"));
  EXPECT_EQ(FirstDifference(EncodeRecord(club), *ReadFileBytes(tmp.Path() / "data/weapon/club.kep")), "");
  EXPECT_EQ(FilesIn("data/weapon/"), std::vector<std::string>{"club.kep"});
}

}  // namespace
