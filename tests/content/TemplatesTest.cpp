// Template text files: line layouts, the conversions that fall back or fail, and round trips.
#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "base/Files.h"
#include "content/Templates.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

// Line N of a template is element N - 1 of the list passed here. Both the expected bytes and the
// typed-in input files are built this way, so the line numbers in the tests can be counted off the
// lists.
std::string Lines(const std::vector<std::string>& lines) { return JoinLines(lines); }

// ID is left unset because the file does not carry it; the reader takes it from the file name. The
// values are chosen to show mix-ups: a negative statistic, eight skills that differ, and two items
// whose four fields are not all alike.
TNPCDef SampleNpc() {
  TNPCDef d;
  d.Name = "Street Cop";
  d.Job = jtAny;
  d.sex = 2;
  d.BodyType = "Human";
  d.FactionID = "police";
  d.Statistics = {10, 11, 12, 13, -4};
  d.Skills = {1, 2, 3, 4, 5, 6, 7, 80};
  d.PlayerClass = true;
  d.DoNotUse = false;
  d.Sprites = {"cop1", "cop2"};
  d.SpriteIDs = {-1, -1};
  d.Inventory = {{itWeapon, amGun, "pistol", 1}, {itAmmo, amGun, "none", 24}};
  return d;
}

TEST(NpcDefFile, WritesTheLineLayoutWithCrLf) {
  TTempFolder tmp;
  // The savers take only an ID and write below the program folder, so this must come before the
  // save. The loaders take a full path, which is why tests that only read can skip it.
  SetProgramFolder(tmp.Path());
  ASSERT_TRUE(SaveNpcDefToFile(SampleNpc(), "cop"));
  const auto bytes = ReadFileBytes(tmp.Path() / "data/npc/cop.kep");
  ASSERT_TRUE(bytes);
  EXPECT_EQ(
      *bytes,
      Lines(
          {"[KEP-NpcDef]", "Street Cop", "-1", "police", "2",      "Human", "TRUE", "FALSE", "",     "10", "11", "12",
           "13",           "-4",         "1",  "2",      "3",      "4",     "5",    "6",     "7",    "80", "2",  "cop1",
           "cop2",         "2",          "1",  "1",      "pistol", "1",     "3",    "1",     "none", "24"}));
}

TEST(NpcDefFile, RoundTripKeepsEveryField) {
  TTempFolder tmp;
  SetProgramFolder(tmp.Path());
  const TNPCDef written = SampleNpc();
  ASSERT_TRUE(SaveNpcDefToFile(written, "cop"));
  TNPCDef read;
  std::string error;
  ASSERT_TRUE(LoadNpcDefFromFile(tmp.Path() / "data/npc/cop.kep", read, error)) << error;
  EXPECT_EQ(read.ID, "cop");
  EXPECT_EQ(read.Name, written.Name);
  EXPECT_EQ(read.Job, jtAny);
  EXPECT_EQ(read.sex, 2) << "sex 2 stays 2: drawn when the template is applied";
  EXPECT_EQ(read.BodyType, written.BodyType);
  EXPECT_EQ(read.FactionID, written.FactionID);
  EXPECT_EQ(read.Statistics, written.Statistics);
  EXPECT_EQ(read.Skills, written.Skills);
  EXPECT_EQ(read.PlayerClass, true);
  EXPECT_EQ(read.DoNotUse, false);
  EXPECT_EQ(read.Sprites, written.Sprites);
  // The file holds no sprite IDs; the reader makes one entry of -1 per sprite, which keeps this
  // list as long as Sprites.
  EXPECT_EQ(read.SpriteIDs, (std::vector<int32_t>{-1, -1}));
  ASSERT_EQ(read.Inventory.size(), 2u);
  EXPECT_EQ(read.Inventory[1].ItemKind, itAmmo);
  EXPECT_EQ(read.Inventory[1].AmmoType, amGun);
  EXPECT_EQ(read.Inventory[1].ShortCut, "none");
  EXPECT_EQ(read.Inventory[1].Quantity, 24);
}

TEST(NpcDefFile, LenientLinesFallBackAndLfLinesRead) {
  TTempFolder tmp;
  // LF line ends; sex and both flags unreadable; header not checked.
  const fs::path file = tmp.Write("data/npc/thug.kep",
                                  "whatever\nThug\n3\ngang\nmale\nHuman\nyes\n1\n\n"
                                  "1\n2\n3\n4\n5\n1\n2\n3\n4\n5\n6\n7\n8\n0\n0\n");
  TNPCDef d;
  // Preset to a value other than the expected 0, so the check below proves that the unreadable
  // "male" was turned into 0 and did not merely leave the field alone.
  d.sex = 1;
  std::string error;
  ASSERT_TRUE(LoadNpcDefFromFile(file, d, error)) << error;
  EXPECT_EQ(d.ID, "thug");
  EXPECT_EQ(d.Job, jtThug);
  EXPECT_EQ(d.sex, 0);
  EXPECT_FALSE(d.PlayerClass);
  EXPECT_TRUE(d.DoNotUse) << "a number reads as a Boolean";
  EXPECT_TRUE(d.Sprites.empty());
  EXPECT_TRUE(d.Inventory.empty());
}

// A failed open still changes the record: the name is replaced and the sprite list emptied, while
// ID and Job stay. A caller that needs the old record after a failure must keep its own copy.
TEST(NpcDefFile, MissingFileKeepsTheRecordButNamesItNotFound) {
  TTempFolder tmp;
  TNPCDef d;
  d.ID = "kept";
  d.Job = jtCop;
  d.Sprites = {"old"};
  std::string error;
  EXPECT_FALSE(LoadNpcDefFromFile(tmp.Path() / "absent.kep", d, error));
  EXPECT_EQ(d.Name, "File Not Found");
  EXPECT_EQ(d.ID, "kept");
  EXPECT_EQ(d.Job, jtCop);
  EXPECT_TRUE(d.Sprites.empty());
  EXPECT_NE(error.find("absent.kep"), std::string::npos) << error;
}

TEST(ZoneDefFile, KindMinusOneIsNoneAndIsWrittenBackAsMinusOne) {
  TTempFolder tmp;
  SetProgramFolder(tmp.Path());
  const fs::path file =
      tmp.Write("data/zones/yard.kep", Lines({"[KEP-Zones]", "Yard", "false", "-1", "2", "none", "TRUE", "", "", "",
                                              "bench", "1", "3", "lamp", "0", "50"}));
  TZoneDef d;
  std::string error;
  ASSERT_TRUE(LoadZoneDefFromFile(file, d, error)) << error;
  EXPECT_EQ(d.ID, "yard");
  EXPECT_EQ(d.Kind, ztNone);
  EXPECT_FALSE(d.Indoor);
  EXPECT_TRUE(d.IsPrivate);
  ASSERT_EQ(d.Furnitures.size(), 2u);
  EXPECT_EQ(d.Furnitures[1].ID, "lamp");
  EXPECT_EQ(d.Furnitures[1].MaxQuant, 50);

  // Saving under a second ID leaves the source file alone. The name comes from the argument, not
  // from d.ID, which is still "yard". The flag read as "false" comes back as "FALSE", so the
  // writer normalises case.
  ASSERT_TRUE(SaveZoneDefToFile(d, "yard2"));
  EXPECT_EQ(ReadFileBytes(tmp.Path() / "data/zones/yard2.kep"),
            Lines({"[KEP-Zones]", "Yard", "FALSE", "-1", "2", "none", "TRUE", "", "", "", "bench", "1", "3", "lamp",
                   "0", "50"}));
}

TEST(FurnitureFile, CategoryDecidesWhatLineNineHolds) {
  struct TCase {
    const char* line8;
    const char* line9;
    TActivatorType category;
    TShopCategory shop;
    TWorkItemType work;
  };
  const std::vector<TCase> cases = {
      {"2", "3", atContainer, shNone, wiComputer},  // line 9 ignored: fresh values stay
      {"x", "2", atClutter, shNone, wiComputer},    // an unreadable category is clutter
      {"6", "3", atShop, shPawn, wiComputer},
      {"6", "junk", atShop, shNone, wiComputer},
      {"7", "2", atWorkItem, shNone, wiWorkBench},
      {"40", "1", static_cast<TActivatorType>(40), shNone, wiComputer},  // unnamed kinds are kept
  };
  for (const TCase& c : cases) {
    TTempFolder tmp;
    const fs::path file =
        tmp.Write("data/furnitures/f.kep", Lines({"[KEP-Activators]", "Thing", "TRUE", "false", "True", "30", "40",
                                                  c.line8, c.line9, "FALSE", "2", "1", "broken"}));
    // A new record for each case, since the expected shNone and wiComputer are also what an
    // untouched field holds; a shared record would carry a subcategory over from the case before.
    TFurniture d;
    std::string error;
    ASSERT_TRUE(LoadFurnitureFromFile(file, d, error)) << c.line8 << ": " << error;
    EXPECT_EQ(d.Category, c.category) << "line 8 " << c.line8;
    EXPECT_EQ(d.SubCatShop, c.shop) << "line 8 " << c.line8 << ", line 9 " << c.line9;
    EXPECT_EQ(d.SubCatWork, c.work) << "line 8 " << c.line8 << ", line 9 " << c.line9;
  }
}

TEST(FurnitureFile, FileEndingAfterLineThirteenHasNoSpritesAndDefaultsApply) {
  TTempFolder tmp;
  const fs::path ends13 =
      tmp.Write("data/furnitures/sign.kep",
                Lines({"[KEP-Activators]", "Sign", "FALSE", "FALSE", "FALSE", "", "", "", "", "", "", "", "signdead"}));
  TFurniture d;
  // Filled beforehand to show that loading replaces the list instead of appending to it.
  d.Sprites = {"stale"};
  std::string error;
  ASSERT_TRUE(LoadFurnitureFromFile(ends13, d, error)) << error;
  EXPECT_EQ(d.ShortName, "sign");
  EXPECT_TRUE(d.Sprites.empty());
  EXPECT_TRUE(d.SpriteIDs.empty());
  EXPECT_EQ(d.Category, atClutter);
  EXPECT_EQ(d.subCatShop2, mtAll);
  EXPECT_EQ(ToByte(d.SubCatStair), 255);
  EXPECT_EQ(d.DestSprite, "signdead");
  EXPECT_EQ(d.DestSpriteID, -1);

  // Every line after 13 is a sprite, empty ones included.
  const fs::path more =
      tmp.Write("data/furnitures/lamp.kep", Lines({"[KEP-Activators]", "Lamp", "1", "0", "0", "5", "0", "4", "", "TRUE",
                                                   "3", "1", "", "lamp1", "", "lamp2"}));
  // The record from the first file is reused without a reset, so these checks also show that its
  // values are overwritten.
  ASSERT_TRUE(LoadFurnitureFromFile(more, d, error)) << error;
  // The empty sprite keeps its place. Dropping it would move "lamp2" from index 2 to index 1 and
  // leave the ID list out of step.
  EXPECT_EQ(d.Sprites, (std::vector<std::string>{"lamp1", "", "lamp2"}));
  EXPECT_EQ(d.SpriteIDs, (std::vector<int32_t>{-1, -1, -1}));
  EXPECT_EQ(d.SubCatStair, stGoDown);
  EXPECT_EQ(d.subCatShop2, mtTech);
}

TEST(FurnitureFile, RoundTripKeepsEveryWrittenField) {
  TTempFolder tmp;
  SetProgramFolder(tmp.Path());
  TFurniture f;
  f.Name = "Gun Shop Counter";
  f.Category = atShop;
  f.SubCatShop = shWeapon;
  f.subCatShop2 = mtAll;
  // No stair is stored as the byte 255 and written as "255", whereas mtAll on the line before it
  // is written as "-1"; the two lines do not share a convention.
  f.SubCatStair = FromByte<TStairType>(255);
  f.Block = true;
  f.Destructible = true;
  f.AlwaysVis = true;
  // The largest unsigned 16-bit value; passing it through a signed 16-bit type would bring it back
  // as -1.
  f.MaxHealth = 65535;
  f.Cover = 75;
  f.DestSprite = "counter_d";
  // The last sprite is empty on purpose: a reader that discards a final empty line would return
  // one sprite instead of two.
  f.Sprites = {"counter", ""};
  ASSERT_TRUE(SaveFurnitureToFile(f, "counter"));
  EXPECT_EQ(ReadFileBytes(tmp.Path() / "data/furnitures/counter.kep"),
            Lines({"[KEP-Activators]", "Gun Shop Counter", "TRUE", "FALSE", "TRUE", "65535", "75", "6", "1", "TRUE",
                   "-1", "255", "counter_d", "counter", ""}));
  TFurniture r;
  std::string error;
  ASSERT_TRUE(LoadFurnitureFromFile(tmp.Path() / "data/furnitures/counter.kep", r, error)) << error;
  EXPECT_EQ(r.ShortName, "counter");
  EXPECT_EQ(r.Name, f.Name);
  EXPECT_EQ(r.Category, f.Category);
  EXPECT_EQ(r.SubCatShop, f.SubCatShop);
  EXPECT_EQ(r.subCatShop2, f.subCatShop2);
  EXPECT_EQ(r.SubCatStair, f.SubCatStair);
  EXPECT_EQ(r.Block, f.Block);
  EXPECT_EQ(r.BlockView, f.BlockView);
  EXPECT_EQ(r.Destructible, f.Destructible);
  EXPECT_EQ(r.AlwaysVis, f.AlwaysVis);
  EXPECT_EQ(r.MaxHealth, f.MaxHealth);
  EXPECT_EQ(r.Cover, f.Cover);
  EXPECT_EQ(r.DestSprite, f.DestSprite);
  EXPECT_EQ(r.Sprites, f.Sprites);
}

// Lines where a conversion must succeed fail the read and name the file, the line and the field.
TEST(TemplateFiles, UnconvertibleLinesFailNamingFileAndLine) {
  const std::vector<std::string> npcHead = {"[KEP-NpcDef]", "Cop", "1", "police", "0", "Human", "FALSE", "FALSE", ""};
  const std::vector<std::string> stats = {"1", "2", "3", "4", "5", "1", "2", "3", "4", "5", "6", "7", "8"};
  auto npc = [&](std::vector<std::string> tail, std::size_t replaceAt = 0, std::string with = {}) {
    std::vector<std::string> lines = npcHead;
    lines.insert(lines.end(), stats.begin(), stats.end());
    lines.insert(lines.end(), tail.begin(), tail.end());
    if (replaceAt) lines[replaceAt - 1] = with;
    return Lines(lines);
  };
  struct TCase {
    const char* kind;
    std::string text;
    const char* expected;  // the part of the message that places the fault
  };
  const std::vector<TCase> cases = {
      {"npc", npc({"0", "0"}, 3, "cop"), "line 3 (Job)"},
      {"npc", npc({"0", "0"}, 14, "1.5"), "line 14 (Statistics[4])"},
      {"npc", npc({"0", "0"}, 22, ""), "line 22 (Skills[7])"},
      {"npc", npc({"1", "s", "x"}), "line 25 (item count)"},
      {"npc", npc({"0", "1", "1", "two", "pistol", "1"}), "line 26 (AmmoType[0])"},
      {"npc", npc({"0", "1", "1", "1", "pistol"}), "line 24 (item count)"},
      {"npc", npc({"99999", "1"}), "line 23 (sprite count)"},
      {"npc", npc({"-2"}), "line 23 (sprite count)"},
      {"npc", npc({"0", "0"}, 22, "2147483648"), "line 22 (Skills[7])"},
      {"npc", Lines({"[KEP-NpcDef]", "Cop", "1"}), "line 10 (Statistics[0]): the file ends"},
      {"zone", Lines({"[KEP-Zones]", "Room", "maybe", "1", "0", "none", "FALSE"}), "line 3 (Indoor)"},
      {"zone", Lines({"[KEP-Zones]", "Room", "TRUE", "kind", "0", "none", "FALSE"}), "line 4 (Kind)"},
      {"zone", Lines({"[KEP-Zones]", "Room", "TRUE", "1", "1", "none", "FALSE", "", "", "", "bed", "1", "x"}),
       "line 13 (Furnitures.MaxQuant[0])"},
      {"furniture", Lines({"[KEP-Activators]", "Bed", "TRUE", "no", "FALSE"}), "line 4 (BlockView)"},
      {"furniture", Lines({"[KEP-Activators]", "Bed"}), "line 3 (Block): the file ends"},
  };
  for (const TCase& c : cases) {
    TTempFolder tmp;
    const fs::path file = tmp.Write("broken.kep", c.text);
    std::string error;
    bool read = true;
    // The conversion to std::string makes this compare the text; two const char pointers would
    // compare addresses.
    if (std::string(c.kind) == "npc") {
      TNPCDef d;
      read = LoadNpcDefFromFile(file, d, error);
    } else if (std::string(c.kind) == "zone") {
      TZoneDef d;
      read = LoadZoneDefFromFile(file, d, error);
    } else {
      TFurniture d;
      read = LoadFurnitureFromFile(file, d, error);
    }
    EXPECT_FALSE(read) << c.kind << " expected to fail at " << c.expected;
    EXPECT_NE(error.find(file.string()), std::string::npos) << "message lacks the file: " << error;
    EXPECT_NE(error.find(c.expected), std::string::npos) << "expected \"" << c.expected << "\" in: " << error;
  }
}

TEST(TemplateFiles, WritersRefuseUnsafeIDsAndLineBreaks) {
  TTempFolder tmp;
  SetProgramFolder(tmp.Path());
  TZoneDef zone;
  zone.Name = "Room";
  // Each ID becomes a file name, so an empty one and those with a slash or backslash are refused.
  for (const char* id : {"", "../escape", "a/b", "a\\b"}) EXPECT_FALSE(SaveZoneDefToFile(zone, id)) << id;
  TFurniture broken;
  broken.Name = "Two\r\nLines";
  EXPECT_FALSE(SaveFurnitureToFile(broken, "broken"));
  EXPECT_FALSE(fs::exists(tmp.Path() / "data/furnitures/broken.kep"));
  TNPCDef npc = SampleNpc();
  // A lone LF counts as a line break too. With three sprites announced, the reader would take "a"
  // as the third and then "b" as the item count.
  npc.Sprites.push_back("a\nb");
  EXPECT_FALSE(SaveNpcDefToFile(npc, "npc"));
  // From data/zones, "../escape" would resolve to data/escape.kep; the folder above is checked as
  // well.
  EXPECT_FALSE(fs::exists(tmp.Path() / "escape.kep"));
  EXPECT_FALSE(fs::exists(tmp.Path() / "data/escape.kep"));
}

// The shipped templates are CR LF text; a template an author saved with LF line ends reads the same.
TEST(TemplateFiles, LfAndCrLfLineEndsReadAlike) {
  TZoneDef zone;
  zone.Name = "Yard";
  zone.Kind = ztPark;
  zone.Sign = "none";
  zone.Furnitures = {{"bench", 1, 3}};
  TFurniture furniture;
  furniture.Name = "Lamp";
  furniture.Category = atWorkItem;
  furniture.SubCatWork = wiWorkBench;
  furniture.DestSprite = "lamp_d";
  // The empty middle sprite is a bare CR LF in one file and a bare LF in the other, and must count
  // as a line in both.
  furniture.Sprites = {"lamp1", "", "lamp2"};
  struct TCase {
    const char* kind;
    const char* folder;
    // Writes the sample as "crlf"; reads `file` and writes what it read as `id`.
    std::function<bool()> save;
    // Returns false if either the read or the write fails.
    std::function<bool(const fs::path& file, const std::string& id)> copy;
  };
  // The saves are stored as functions because they write to the program folder in force when
  // called, and the loop sets a new one for each kind. Zone and furniture are captured by
  // reference, so they must outlive this table.
  const TCase cases[] = {
      {"npc", "npc", [] { return SaveNpcDefToFile(SampleNpc(), "crlf"); },
       [](const fs::path& file, const std::string& id) {
         TNPCDef d;
         std::string error;
         return LoadNpcDefFromFile(file, d, error) && SaveNpcDefToFile(d, id);
       }},
      {"zone", "zones", [&] { return SaveZoneDefToFile(zone, "crlf"); },
       [](const fs::path& file, const std::string& id) {
         TZoneDef d;
         std::string error;
         return LoadZoneDefFromFile(file, d, error) && SaveZoneDefToFile(d, id);
       }},
      {"furniture", "furnitures", [&] { return SaveFurnitureToFile(furniture, "crlf"); },
       [](const fs::path& file, const std::string& id) {
         TFurniture d;
         std::string error;
         return LoadFurnitureFromFile(file, d, error) && SaveFurnitureToFile(d, id);
       }},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.kind);
    TTempFolder tmp;
    SetProgramFolder(tmp.Path());
    const fs::path folder = tmp.Path() / "data" / c.folder;
    ASSERT_TRUE(c.save());
    const std::optional<std::string> crlf = ReadFileBytes(folder / "crlf.kep");
    ASSERT_TRUE(crlf);
    std::string lf;
    for (char ch : *crlf)
      if (ch != '\r') lf += ch;
    // Guards the test itself: had the writer produced no CR, both inputs would be identical and
    // the comparison would prove nothing.
    ASSERT_NE(lf, *crlf);
    tmp.Write("data/" + std::string(c.folder) + "/lf.kep", lf);
    ASSERT_TRUE(c.copy(folder / "crlf.kep", "fromcrlf"));
    ASSERT_TRUE(c.copy(folder / "lf.kep", "fromlf"));
    // Both copies are compared with the first file, not with each other, so a field lost by both
    // reads would still show. A file that cannot be read gives an empty optional, which does not
    // equal crlf.
    EXPECT_EQ(ReadFileBytes(folder / "fromcrlf.kep"), crlf) << "CR LF read and written back";
    EXPECT_EQ(ReadFileBytes(folder / "fromlf.kep"), crlf) << "LF read and written back";
  }
}

}  // namespace
