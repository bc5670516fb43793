// The saved character: the round trip slot for slot, where it lands, and files that cannot load.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "base/Files.h"
#include "support/ItemRecords.h"
#include "support/TempFolder.h"
#include "support/WorldBuilder.h"

namespace {

// Each test writes one citizen to a file and loads it onto another in the same world. The two
// start in different sectors with different names and jobs, so a value that was not loaded, or was
// loaded by a refused file, shows up on the second one.
class SavedCharacterTest : public ::testing::Test {
 protected:
  // Two sectors side by side, 10 by 10 tiles each, which is what the bad coordinates below are
  // measured against. The "saves" folder is not created here, so the first save has to make it.
  SavedCharacterTest() : b(TestSetup(2, 1, 10, 10)) {
    TDatabase& db = *b.World().DB;
    pistol = &AddWeapon(db, "pistol", 100, amGun);
    vest = &AddArmor(db, "vest", 50, {bpBody, bpArm});
    bread = &AddMiscItem(db, "bread", mtFood, {iuReduceHunger});
    file = folder.Path() / "saves" / "player.sav";
  }

  TCitizen& Saved() {
    // Placed on the first call and returned again on later ones, so a change made through one call
    // is still there at the next.
    if (!saved) saved = b.PlaceCitizen(b.Map(1, 0), {4, 7}, jtCop, "Ann Lee");
    return *Deref(saved);
  }
  // A fresh player creature, as the game builds it before loading onto it.
  TCitizen& Fresh() {
    // Also placed only once. After a refused load, Fresh() therefore gives the very creature that
    // was loaded onto, not a new one with the expected name.
    if (!fresh) fresh = b.PlaceCitizen(b.Map(0, 0), {1, 1}, jtUnemployed, "Fresh");
    return *Deref(fresh);
  }

  // A citizen with something in every saved field.
  void Fill(TCitizen& c) {
    // Neighbouring fields get different values, so that lines read in the wrong order cannot pass
    // unnoticed.
    c.fStamina = 33;
    c.fSex = true;
    c.fAddict = true;
    // Both large numbers are above 2147483647 and below 4294967296: they fit an unsigned 32-bit
    // field and would turn negative in a signed one.
    c.Score = {3000000000u, 1, 2, 3, 4, 5, 4000000000u};
    for (size_t i = 0; i < c.Statistics.size(); ++i) c.Statistics[i] = static_cast<int16_t>(8 + i);
    for (size_t i = 0; i < c.Skills.size(); ++i) c.Skills[i] = static_cast<int16_t>(20 + i);
    for (size_t i = 0; i < c.Needs.size(); ++i) c.Needs[i] = static_cast<int16_t>(100 * i);
    c.AlertLevel = 45;
    c.CurrentState = asFighting;
    c.SavedState = asNone;
    c.LastState = asHungry;
    // Slot 0 stays empty; the pistol in slot 1 is the one in hand.
    c.Inventory->List[1] = {itWeapon, pistol, amGun, 1, 90, 7, true};
    // The one item not owned, so the flag is saved and read back in both states.
    c.Inventory->List[2] = {itArmor, vest, amNone, 1, 40, 0, false};
    c.Inventory->List[3] = {itMiscItem, bread, amNone, 3, 1, 0, true};
    c.Inventory->List[4] = {itAmmo, nullptr, amGun, 24, 0, 0, true};
    c.Inventory->List[5] = {itMoney, nullptr, amNone, 75, 0, 0, true};
    c.Equipped = 1;
    c.SpriteID = 12;
    c.fViewDistance = 9;
    c.Money = 1234;
    c.Job = jtCop;
    // The body is sized from the new statistics and reset first. Armour and wounds follow, because
    // a reset after them would undo them.
    c.MyBody->MaxHealth = c.CalcMaxHealth();
    c.MyBody->ResetBody();
    ASSERT_TRUE(c.MyBody->AddArmor(vest));
    // Healing by a negative amount wounds the part. Two different wounds show whether each part
    // gets its own health back.
    c.MyBody->Heal(bpArm, -5);
    c.MyBody->Heal(bpLeg, -9);
    c.fHealth = 999;  // disagrees with the parts: the lowest part health wins on loading
  }

  TWorldBuilder b;
  TTempFolder folder;
  std::filesystem::path file;
  // These point at records held by the world's database. Loading must lead back to the same
  // records, so the tests compare addresses and not contents.
  const TWeapon* pistol = nullptr;
  const TArmor* vest = nullptr;
  const TMiscItemDef* bread = nullptr;
  pCreature saved, fresh;
};

TEST_F(SavedCharacterTest, RoundTripGivesBackEverySavedValue) {
  TCitizen& a = Saved();
  Fill(a);
  std::string error;
  ASSERT_TRUE(a.SaveToFile(file, &error)) << error;
  const auto lines = ReadLines(file);
  ASSERT_TRUE(lines);
  ASSERT_EQ(lines->size(), 405u + 3 + 50) << "the character's 405 lines, then the links";
  EXPECT_EQ((*lines)[0], "[KEP-Citizen]");
  EXPECT_EQ((*lines)[7], "3000000000") << "the score is written unsigned";
  EXPECT_EQ((*lines)[47], std::to_string(WeaponIndexOf(*b.World().DB, "pistol"))) << "slot 1 by its index";
  EXPECT_EQ((*lines)[401], "vest");
  EXPECT_EQ((*lines)[404], "none");
  const TGameSetup& setup = b.World().Settings;
  EXPECT_EQ((*lines)[405], std::to_string(setup.InitSeed));
  EXPECT_EQ((*lines)[406], std::to_string(setup.CityWidth));
  EXPECT_EQ((*lines)[407], std::to_string(setup.CityHeight));
  EXPECT_EQ((*lines)[408], "none") << "slot 0 is empty";
  EXPECT_EQ((*lines)[409], "pistol");
  EXPECT_EQ((*lines)[410], "vest");
  EXPECT_EQ((*lines)[411], "bread");
  EXPECT_EQ((*lines)[412], "none") << "ammunition has no definition";

  TCitizen& c = Fresh();
  // A wrong size on purpose: the load has to replace it with one worked out from the loaded
  // endurance.
  c.MyBody->MaxHealth = 1;
  ASSERT_TRUE(c.LoadFromFile(file, &error)) << error;
  EXPECT_EQ(c.MyBody->MaxHealth, 4 * a.Statistics[stEndurance] + 20) << "the body is sized by the loaded statistics";
  EXPECT_EQ(c.Name, "Ann Lee");
  EXPECT_EQ(c.fStamina, 33);
  EXPECT_TRUE(c.fSex);
  EXPECT_TRUE(c.fAddict);
  EXPECT_FALSE(c.fLooted);
  EXPECT_EQ(c.Score.Score, 3000000000u);
  EXPECT_EQ(c.Score.KillGang, 5);
  EXPECT_EQ(c.Score.StolenFund, 4000000000u);
  EXPECT_EQ(c.Statistics, a.Statistics);
  EXPECT_EQ(c.Skills, a.Skills);
  EXPECT_EQ(c.Needs, a.Needs);
  EXPECT_EQ(c.AlertLevel, 45);
  EXPECT_EQ(c.CurrentState, asFighting);
  EXPECT_EQ(c.SavedState, asNone);
  EXPECT_EQ(c.LastState, asHungry);
  EXPECT_EQ(c.Equipped, 1);
  EXPECT_EQ(c.GetWeapon(), pistol);
  for (size_t i = 0; i < a.Inventory->List.size(); ++i) {
    const TInventorySlot& x = a.Inventory->List[i];
    const TInventorySlot& y = c.Inventory->List[i];
    // Comparing Data as a pointer proves that the index in the file was turned back into the
    // record itself. Slots that were empty have to come back empty too.
    EXPECT_TRUE(x.Category == y.Category && x.Data == y.Data && x.Ammo == y.Ammo && x.Quantity == y.Quantity &&
                x.Durability == y.Durability && x.Magazine == y.Magazine && x.Owned == y.Owned)
        << "slot " << i;
  }
  EXPECT_EQ(c.SpriteID, 12);
  EXPECT_EQ(c.CurrentMap, b.Map(1, 0));
  EXPECT_EQ(c.Position.X, 4);
  EXPECT_EQ(c.Position.Y, 7);
  EXPECT_EQ(c.fViewDistance, 9);
  EXPECT_EQ(c.Money, 1234);
  EXPECT_EQ(c.Job, jtCop);
  for (TBodyPart part : {bpBody, bpHead, bpArm, bpLeg}) {
    EXPECT_EQ(c.MyBody->fGetPartInfo(part).Health, a.MyBody->fGetPartInfo(part).Health) << "part " << int(part);
  }
  // The file was written with 999 in fHealth, so this passes only if the value is taken from the
  // loaded parts.
  EXPECT_EQ(c.fHealth, a.MyBody->GetLowestHealth());
  EXPECT_EQ(c.MyBody->GetArmor(bpBody), vest);
  EXPECT_EQ(c.MyBody->GetArmor(bpArm), vest);
  EXPECT_EQ(c.MyBody->GetArmor(bpHead), nullptr);
  // The load limit is expected to follow from the loaded statistics, so it cannot remain at the
  // value the fresh citizen had.
  EXPECT_EQ(c.fMaxCarry, (a.Statistics[stStrength] + 15 + a.Statistics[stEndurance]) * 10);
}

// A citizen saved on a building's level comes back on the sector that holds the building. The tile
// numbers are taken over unchanged: 3,2 indoors becomes 3,2 outdoors.
TEST_F(SavedCharacterTest, InsideABuildingLoadsOntoItsSectorAtTheSameTile) {
  const PBuildingAncestor building = b.AddBuilding(b.Map(1, 0), 1, 8, 8);
  TCitizen& a = Saved();
  ASSERT_NE(Deref(building)->LevelMap(0), nullptr);
  a.CurrentMap = Deref(building)->LevelMap(0);
  a.Position = {3, 2};
  ASSERT_TRUE(a.SaveToFile(file));
  TCitizen& c = Fresh();
  ASSERT_TRUE(c.LoadFromFile(file));
  EXPECT_EQ(c.CurrentMap, b.Map(1, 0));
  EXPECT_EQ(c.Position.X, 3);
  EXPECT_EQ(c.Position.Y, 2);
}

// The header line is written but not checked on loading, so its text must not be relied on to
// recognise a file.
TEST_F(SavedCharacterTest, AnyFirstLineLoads) {
  ASSERT_TRUE(Saved().SaveToFile(file));
  auto lines = *ReadLines(file);
  lines[0] = "whatever";
  ASSERT_TRUE(ReplaceFileLines(file, lines));
  EXPECT_TRUE(Fresh().LoadFromFile(file));
  EXPECT_EQ(Fresh().Name, "Ann Lee");
}

struct TBadFile {
  const char* name;
  int line;              // 1-based line to change; 0 cuts the file instead
  const char* value;     // the new line, or the number of lines kept
  const char* expected;  // part of the message
};

// gtest finds this by its name and argument type and uses it to print the parameter. Without it a
// failure would show the struct as raw bytes.
void PrintTo(const TBadFile& bad, std::ostream* os) { *os << bad.name; }

// The fixture already derives from Test, so only the parameter interface is added. Deriving from
// TestWithParam would bring in Test a second time.
class SavedCharacterBadFileTest : public SavedCharacterTest, public ::testing::WithParamInterface<TBadFile> {};

TEST_P(SavedCharacterBadFileTest, RefusedNamingTheLineAndChangesNothing) {
  Fill(Saved());
  ASSERT_TRUE(Saved().SaveToFile(file));
  auto lines = *ReadLines(file);
  const TBadFile& bad = GetParam();
  if (bad.line == 0) {
    lines.resize(static_cast<size_t>(std::stoi(bad.value)));
  } else {
    lines[static_cast<size_t>(bad.line - 1)] = bad.value;
  }
  ASSERT_TRUE(ReplaceFileLines(file, lines));

  TCitizen& c = Fresh();
  // Marks that the saved file does not contain: it has 1234 as money and an empty slot 0. If
  // either mark is gone, a part of the file was applied.
  c.Money = 77;
  c.Inventory->List[0] = {itMoney, nullptr, amNone, 5, 0, 0, true};
  const int16_t health = c.MyBody->fGetPartInfo(bpArm).Health;
  std::string error;
  EXPECT_FALSE(c.LoadFromFile(file, &error));
  EXPECT_NE(error.find(file.string()), std::string::npos) << error;
  EXPECT_NE(error.find(bad.expected), std::string::npos) << error;
  EXPECT_EQ(c.Name, "Fresh");
  EXPECT_EQ(c.Money, 77);
  EXPECT_EQ(c.Inventory->List[0].Quantity, 5);
  // The file has the pistol in this slot, so it would be filled if the inventory had been loaded
  // before the error was met.
  EXPECT_EQ(c.Inventory->List[1].Category, itNone);
  EXPECT_EQ(c.MyBody->fGetPartInfo(bpArm).Health, health);
  EXPECT_EQ(c.CurrentMap, b.Map(0, 0));
}

// Most values lie just outside their range. Tiles run from 0 to 9, so 10 is the first off the map.
// Slots run from 0 to 49, so 50 is the first past the end, and -2 is one below the -1 that means
// none.
INSTANTIATE_TEST_SUITE_P(
    Cases, SavedCharacterBadFileTest,
    ::testing::Values(TBadFile{"statistic_not_a_number", 15, "strong", "line 15 (Statistics)"},
                      TBadFile{"flag_not_a_word", 5, "maybe", "line 5 (fSex)"},
                      TBadFile{"ends_early", 0, "200", "ends before this line"},
                      TBadFile{"weapon_index_past_the_list", 48, "99", "line 48 (Definition)"},
                      TBadFile{"index_below_none", 41, "-2", "line 41 (Definition)"},
                      TBadFile{"sector_outside_the_city", 393, "5", "no sector 5,0"},
                      TBadFile{"tile_off_the_map", 391, "10", "off the sector map"},
                      TBadFile{"equipped_outside_the_slots", 38, "50", "line 38 (Equipped)"},
                      TBadFile{"equipped_below_none", 38, "-2", "line 38 (Equipped)"},
                      TBadFile{"negative_score", 8, "-1", "line 8 (Score)"}),
    [](const auto& info) { return std::string(info.param.name); });

// A file written before the links were added ends at line 405 and still loads by its indexes.
TEST_F(SavedCharacterTest, AFileWithoutTheLinksLoadsByIndex) {
  Fill(Saved());
  ASSERT_TRUE(Saved().SaveToFile(file));
  auto lines = *ReadLines(file);
  // Cuts exactly at the end of the character's own lines. Only a file with no links at all is
  // accepted this way: one that ends among the links is refused.
  lines.resize(405);
  ASSERT_TRUE(ReplaceFileLines(file, lines));
  std::string error;
  ASSERT_TRUE(Fresh().LoadFromFile(file, &error)) << error;
  EXPECT_EQ(Fresh().Inventory->List[1].Data, pistol);
  EXPECT_EQ(Fresh().Name, "Ann Lee");
}

// A record dropped since the save (an emptied file is left out of its list) moves every later record up by
// one: the slot's index now names another weapon, which the character must not silently hold.
TEST_F(SavedCharacterTest, ASlotWhoseIndexNowNamesAnotherRecordIsRefused) {
  TDatabase& db = *b.World().DB;
  Fill(Saved());
  // Added after the pistol and before saving, so that it moves into the pistol's index when that
  // record is erased.
  AddWeapon(db, "magnum", 200, amGun);
  ASSERT_TRUE(Saved().SaveToFile(file));
  const int32_t index = WeaponIndexOf(db, "pistol");
  db.Weapons.erase(db.Weapons.begin() + index);
  // Guards the premise: the saved index is still valid and now leads to the magnum. A check of the
  // range alone would let the file through.
  ASSERT_EQ(db.Weapons[static_cast<size_t>(index)]->NameID, "magnum");
  std::string error;
  EXPECT_FALSE(Fresh().LoadFromFile(file, &error));
  EXPECT_NE(error.find(file.string() + " line 410 (Slot ID)"), std::string::npos) << error;
  EXPECT_NE(error.find("\"pistol\""), std::string::npos) << error;
  EXPECT_NE(error.find("\"magnum\""), std::string::npos) << error;
  EXPECT_EQ(Fresh().Inventory->List[1].Category, itNone);
  EXPECT_EQ(Fresh().Name, "Fresh");
}

// Links that do not read refuse the file like any other line.
TEST_F(SavedCharacterTest, DamagedLinksAreRefused) {
  const struct {
    int line;
    const char* value;
    const char* expected;
  } cases[] = {
      {406, "12x", "line 406 (InitSeed)"},
      {406, "987654", "different saves"},
      {407, "7", "different saves"},
      {408, "3", "different saves"},
      {409, "knife", "line 409 (Slot ID)"},
      {0, "430", "line 431 (Slot ID): the file ends"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.line) + " = " + c.value);
    // Writes a whole file again, so that each case has only its own damage in it.
    ASSERT_TRUE(Saved().SaveToFile(file));
    auto lines = *ReadLines(file);
    if (c.line == 0) {
      lines.resize(static_cast<size_t>(std::stoi(c.value)));
    } else {
      lines[static_cast<size_t>(c.line - 1)] = c.value;
    }
    ASSERT_TRUE(ReplaceFileLines(file, lines));
    std::string error;
    EXPECT_FALSE(Fresh().LoadFromFile(file, &error));
    EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    EXPECT_EQ(Fresh().Name, "Fresh");
  }
}

TEST_F(SavedCharacterTest, InventoryOfAnotherSizeIsRefused) {
  ASSERT_TRUE(Saved().SaveToFile(file));
  TCitizen& c = Fresh();
  // The file holds 50 slots and this inventory has 20. The load must refuse it and not drop the
  // slots that do not fit.
  c.Inventory = std::make_shared<TInventory>(b.World().DB.get(), 20);
  std::string error;
  EXPECT_FALSE(c.LoadFromFile(file, &error));
  EXPECT_NE(error.find("inventory slots"), std::string::npos) << error;
  EXPECT_EQ(c.Name, "Fresh");
}

TEST_F(SavedCharacterTest, MissingFileIsFalse) {
  // The error argument is left out here, so the refusal also has to work with nowhere to put a
  // message.
  EXPECT_FALSE(Fresh().LoadFromFile(folder.Path() / "nothing.sav"));
  EXPECT_EQ(Fresh().Name, "Fresh");
}

// The name takes up one line of the file, so a break inside it would push every later line out of
// place. A carriage return counts as a break too, even at the very end of the name.
TEST_F(SavedCharacterTest, NameWithALineBreakIsNeverWritten) {
  for (const char* name : {"Ann\nLee", "Ann\rLee", "Ann Lee\r"}) {
    // A good save first gives the old file that the refused one must leave byte for byte as it
    // was.
    ASSERT_TRUE(Saved().SaveToFile(file));
    const auto before = ReadFileBytes(file);
    Saved().Name = name;
    std::string error;
    EXPECT_FALSE(Saved().SaveToFile(file, &error));
    EXPECT_NE(error.find("line break"), std::string::npos);
    EXPECT_EQ(ReadFileBytes(file), before) << "the old file stays whole";
    // The same citizen is saved at the start of the next round, which would fail with the broken
    // name still set.
    Saved().Name = "Ann Lee";
  }
}

// A name with a lone CR (from a word list with old-style line ends, or an edited file) is refused on
// loading as on saving: no character is loaded that could never be saved again.
TEST_F(SavedCharacterTest, NameWithALoneCrIsNeverLoaded) {
  ASSERT_TRUE(Saved().SaveToFile(file));
  auto bytes = *ReadFileBytes(file);
  // Changed in the raw bytes and not in a list of lines, so that the lone CR reaches the file just
  // as it is. The replacement is also seven characters, so nothing else moves.
  bytes.replace(bytes.find("Ann Lee"), 7, "Ann\rLee");
  ASSERT_TRUE(ReplaceFile(file, bytes));
  std::string error;
  EXPECT_FALSE(Fresh().LoadFromFile(file, &error));
  EXPECT_EQ(Fresh().Name, "Fresh");
}

}  // namespace
