// Tests of the world record layouts against images written by hand from the documented offsets.
#include "content/WorldRecords.h"

#include <gtest/gtest.h>

#include "content/Items.h"
#include "support/RecordCodecChecks.h"

namespace {

// Gap takes an offset and a length, Text an offset and a capacity. A text field takes one byte
// more than its capacity, so the name at 0 with 128 characters ends where the ID starts, at 129.
// The gaps mostly bring the next number to an even or four-byte offset: the text at 404 ends at
// 533, and three bytes of padding lead to 536.
TImageShape NodeShape() {
  TImageShape shape;
  shape.Size = 680;
  shape.Gap(265, 1).Gap(533, 3).Gap(669, 3).Gap(677, 3);
  shape.Text(0, 128).Text(129, 128).Text(271, 128).Text(404, 128).Text(540, 128);
  return shape;
}

// The third argument of Text repeats the field without padding between the copies. Five texts from
// 656 take 5 * 129 = 645 bytes and end at 1301, where the Outside flag sits; ten levels from 1431
// end at 2721, leaving one byte of padding before the size of 2722.
TImageShape BuildingShape() {
  TImageShape shape;
  shape.Size = 2722;
  shape.Gap(643, 1).Gap(2721, 1);
  shape.Text(0, 255).Text(256, 128).Text(385, 255).Text(656, 128, 5).Text(1302, 128).Text(1431, 128, 10);
  return shape;
}

TImageShape DungeonShape() {
  TImageShape shape;
  shape.Size = 29936;
  shape.Gap(841, 1).Gap(29935, 1);
  shape.Text(0, 128).Text(129, 255).Text(385, 255).Text(641, 66).Text(712, 128);
  // The loot table and the enemy table share one row layout. Each has 101 rows of 144 bytes, 14544
  // in all, so the first runs from 844 to 15388 and the second from there to 29932, where the
  // level count follows.
  for (std::size_t table : {844u, 15388u}) {
    for (std::size_t row = 0; row < 101; ++row) {
      // Within a row the kind is byte 0 and the ID starts at byte 1. The ID ends at 130, and two
      // bytes of padding put the three 32-bit numbers at 132, 136 and 140.
      shape.Text(table + 144 * row + 1, 128);
      shape.Gap(table + 144 * row + 130, 2);
    }
  }
  return shape;
}

TImageShape FactionShape() {
  TImageShape shape;
  shape.Size = 2188;
  shape.Gap(385, 3).Gap(521, 3).Gap(534, 2).Gap(669, 3).Gap(805, 3).Gap(2187, 1);
  shape.Text(0, 255).Text(256, 128).Text(392, 128).Text(540, 128).Text(676, 128);
  // Ten relations of 136 bytes each: a text of 129 bytes, three of padding and a 32-bit value at
  // 132. They end at 808 + 1360 = 2168, where the job flags begin.
  for (std::size_t slot = 0; slot < 10; ++slot) {
    shape.Text(808 + 136 * slot, 128);
    shape.Gap(808 + 136 * slot + 129, 3);
  }
  return shape;
}

TImageShape BodyPartShape() {
  TImageShape shape;
  shape.Size = 296;
  shape.Gap(1, 3).Gap(8, 4).Gap(277, 1).Gap(294, 2);  // the reference slot at 8 is always written as zeros
  shape.Text(18, 128).Text(147, 128);
  return shape;
}

// Works from the shapes alone, while the tests below check named fields at chosen offsets. The
// trace names the record kind, since the five checks share one test.
TEST(WorldRecordsTest, EveryKindKeepsEachMeaningfulByteAndZeroesItsGaps) {
  {
    SCOPED_TRACE("TNodeData");
    ExpectFullCoverage<TNodeData>(NodeShape());
  }
  {
    SCOPED_TRACE("TBuildingDef");
    ExpectFullCoverage<TBuildingDef>(BuildingShape());
  }
  {
    SCOPED_TRACE("TDungeonDef");
    ExpectFullCoverage<TDungeonDef>(DungeonShape());
  }
  {
    SCOPED_TRACE("TLocalFaction");
    ExpectFullCoverage<TLocalFaction>(FactionShape());
  }
  {
    SCOPED_TRACE("TBodyPartInfo");
    ExpectFullCoverage<TBodyPartInfo>(BodyPartShape());
  }
}

TEST(WorldRecordsTest, NodeFieldsSitAtTheirOffsets) {
  TRecordImage image(680);
  image.Text(0, "Brick wall");
  image.Text(129, "brick");
  // Of the flags, only those at 258 and 260 are set. BlockView is expected to stay false between
  // two true neighbours, so a flag read one byte off would show.
  image.Byte(258, 1);
  image.Byte(260, 1);
  // A negative value shows that the field is read as signed; as an unsigned 16-bit number it would
  // come back as 65336.
  image.I16(262, -200);
  image.I16(266, 15);
  image.Byte(270, ntWall);
  image.Text(271, "brick_ok");
  image.I32(400, 9);
  image.Text(404, "brick_dam");
  image.Text(540, "brick_des");
  image.I32(672, -1);
  image.Byte(676, msSolid);
  ExpectRoundTrip<TNodeData>(image, NodeShape(), [](const TNodeData& n) {
    EXPECT_EQ(n.Name.str(), "Brick wall");
    EXPECT_EQ(n.ID.str(), "brick");
    EXPECT_TRUE(n.Block);
    EXPECT_FALSE(n.BlockView);
    EXPECT_TRUE(n.Indoor);
    EXPECT_EQ(n.Health, -200);
    EXPECT_EQ(n.Weight, 15);
    EXPECT_EQ(n.Terrain, ntWall);
    EXPECT_EQ(n.Sprite.str(), "brick_ok");
    EXPECT_EQ(n.SpriteID, 9);
    EXPECT_EQ(n.SpriteDam.str(), "brick_dam");
    EXPECT_EQ(n.SpriteDes.str(), "brick_des");
    EXPECT_EQ(n.SpriteDesID, -1);
    EXPECT_EQ(n.Strength, msSolid);
  });
}

TEST(WorldRecordsTest, BuildingFieldsSitAtTheirOffsets) {
  TRecordImage image(2722);
  image.Text(256, "police_hq");
  image.Byte(641, ztNone);
  image.Byte(642, bsVeryLarge);
  image.U16(644, 10);
  // The largest 16-bit value, which a signed field would return as -1.
  image.U16(648, 65535);
  image.U16(654, 200);
  image.Text(656, "sign");
  image.Text(785, "any");
  image.Text(1172, "none");
  image.Byte(1301, 1);
  image.Text(1302, "lobby");
  image.Text(1431, "none");
  // The last of the ten levels: 1431 + 9 * 129 = 2592. Checking the first and the last slot
  // catches a wrong stride between them.
  image.Text(1431 + 9 * 129, "roof");
  ExpectRoundTrip<TBuildingDef>(image, BuildingShape(), [](const TBuildingDef& b) {
    EXPECT_EQ(b.NameID.str(), "police_hq");
    EXPECT_EQ(b.Kind, ztNone);
    EXPECT_EQ(b.Size, bsVeryLarge);
    EXPECT_EQ(b.Density0, 10);
    EXPECT_EQ(b.Density2, 65535);
    EXPECT_EQ(b.SecCont, 200);
    EXPECT_EQ(b.SignID.str(), "sign");
    EXPECT_EQ(b.WallID.str(), "any");
    EXPECT_EQ(b.DoorID.str(), "none");
    EXPECT_TRUE(b.Outside);
    EXPECT_EQ(b.GroundLvl.str(), "lobby");
    EXPECT_EQ(b.Levels[0].str(), "none");
    EXPECT_EQ(b.Levels[9].str(), "roof");
  });
}

TEST(WorldRecordsTest, DungeonFieldsAndTableRowsSitAtTheirOffsets) {
  TRecordImage image(29936);
  image.Text(0, "crypt");
  image.Text(129, "Crypt");
  // Fills the sprite text to its capacity of 66, so losing the last character or running into the
  // number at 708 would fail the test.
  image.Text(641, std::string(66, 's'));
  image.I32(708, -1);
  image.Text(712, "church");
  image.I16(842, 6);
  // Row 1 of the loot table, at 988. Row 0 stays blank and must read as an empty ID, so a table
  // read one row early or late is noticed.
  const std::size_t loot1 = 844 + 144;
  image.Byte(loot1, itMiscItem);
  image.Text(loot1 + 1, "gold");
  image.I32(loot1 + 132, 1);
  image.I32(loot1 + 136, 1000000);
  image.I32(loot1 + 140, 2);
  // Row 100 is the last one, at 29788. Its end at 29932 meets the level count.
  const std::size_t enemyLast = 15388 + 144 * 100;
  image.Text(enemyLast + 1, "ghoul");
  image.I32(enemyLast + 132, -5);
  image.I16(29932, 3);
  image.Byte(29934, 1);
  ExpectRoundTrip<TDungeonDef>(image, DungeonShape(), [](const TDungeonDef& d) {
    EXPECT_EQ(d.NameID.str(), "crypt");
    EXPECT_EQ(d.Name.str(), "Crypt");
    EXPECT_EQ(d.Sprite.str(), std::string(66, 's'));
    EXPECT_EQ(d.SpriteID, -1);
    EXPECT_EQ(d.BuildingID.str(), "church");
    EXPECT_EQ(d.LockLevel, 6);
    EXPECT_EQ(d.LootTable[0].ID.str(), "");
    EXPECT_EQ(d.LootTable[1].Kind, itMiscItem);
    EXPECT_EQ(d.LootTable[1].ID.str(), "gold");
    EXPECT_EQ(d.LootTable[1].Min, 1);
    EXPECT_EQ(d.LootTable[1].Max, 1000000);
    EXPECT_EQ(d.LootTable[1].Level, 2);
    EXPECT_EQ(d.EnemyTable[100].ID.str(), "ghoul");
    EXPECT_EQ(d.EnemyTable[100].Min, -5);
    EXPECT_EQ(d.LevelCount, 3);
    EXPECT_TRUE(d.GenericLoot);
  });
}

TEST(WorldRecordsTest, FactionFieldsAndRelationsSitAtTheirOffsets) {
  TRecordImage image(2188);
  image.Text(0, "Red Fists");
  image.Text(256, "redfists");
  // The lowest byte of the 32-bit colour comes first, so 0x11, 0x22, 0x33 and 0 read as
  // 0x00332211.
  image.Byte(388, 0x11);  // red, green, blue, 0
  image.Byte(389, 0x22);
  image.Byte(390, 0x33);
  image.Text(392, "fist");
  image.Byte(529, 1);
  image.Byte(530, 100);
  image.Byte(533, 55);
  image.I32(536, 5000000);
  image.Text(540, "rage");
  image.Text(676, "hq_zone");
  image.Text(808 + 136 * 9, "police");
  image.I32(808 + 136 * 9 + 132, -200);
  // One flag for each job, indexed by its ordinal: jtThug sets 2171 and jtThief, the last with
  // ordinal 16, sets 2184. Renumbering TJobType would therefore shift the meaning of stored flags.
  image.Byte(2168 + jtThug, 1);
  image.Byte(2168 + jtThief, 1);
  // The byte after the job flags holds a job itself, and 255 reads as jtAny because that kind is
  // signed.
  image.Byte(2185, 255);
  image.Byte(2186, 1);
  ExpectRoundTrip<TLocalFaction>(image, FactionShape(), [](const TLocalFaction& f) {
    EXPECT_EQ(f.Name.str(), "Red Fists");
    EXPECT_EQ(f.ID.str(), "redfists");
    EXPECT_EQ(f.Color, 0x00332211u);
    EXPECT_EQ(f.Sprite.str(), "fist");
    EXPECT_FALSE(f.Legal);
    EXPECT_TRUE(f.Police);
    EXPECT_EQ(f.ThugPercent, 100);
    EXPECT_EQ(f.PowerRating, 55);
    EXPECT_EQ(f.Funds, 5000000);
    EXPECT_EQ(f.EffectName.str(), "rage");
    EXPECT_EQ(f.ZoneID.str(), "hq_zone");
    EXPECT_EQ(f.Relations[9].ID.str(), "police");
    EXPECT_EQ(f.Relations[9].Value, -200);
    EXPECT_TRUE(f.Jobs[jtThug]);
    EXPECT_TRUE(f.Jobs[jtThief]);
    EXPECT_FALSE(f.Jobs[jtCop]);
    EXPECT_EQ(f.AttackJob, jtAny);
    EXPECT_TRUE(f.IgnoreWarfare);
  });
}

TEST(WorldRecordsTest, BodyPartFieldsSitAtTheirOffsetsAndArmourIsNeverStored) {
  TRecordImage image(296);
  image.Byte(0, bpHeart);
  image.I32(4, -1);
  image.I16(12, 45);
  image.I16(14, 60);
  image.I16(16, 100);
  image.Text(18, "limp");
  image.Text(147, "coma");
  image.Byte(276, 1);
  // The soak values are 16-bit numbers indexed by damage type, so dtChemical with ordinal 6 lies
  // at 278 + 12 = 290.
  image.I16(278 + 2 * dtChemical, 25);
  ExpectRoundTrip<TBodyPartInfo>(image, BodyPartShape(), [](const TBodyPartInfo& p) {
    EXPECT_EQ(p.Part, bpHeart);
    EXPECT_EQ(p.ItemIndex, -1);
    EXPECT_EQ(p.ArmorPtr, nullptr);
    EXPECT_EQ(p.Health, 45);
    EXPECT_EQ(p.MaxHealth, 60);
    EXPECT_EQ(p.Accuracy, 100);
    EXPECT_EQ(p.WoundedFX.str(), "limp");
    EXPECT_EQ(p.CriticalFX.str(), "coma");
    EXPECT_TRUE(p.Vital);
    EXPECT_EQ(p.InnateSoak[dtChemical], 25);
  });

  // Written while armour is worn, read back without it.
  const TArmor vest;
  TBodyPartInfo worn;
  worn.ArmorPtr = &vest;
  const std::string bytes = EncodeRecord(worn);
  // The pointer's slot must hold zeros even while armour is worn, as a memory address would mean
  // nothing to a later run.
  EXPECT_EQ(bytes.substr(8, 4), std::string(4, '\0'));
  TBodyPartInfo back;
  // Set beforehand so that the null found afterwards proves that decoding clears the pointer; a
  // fresh record could pass without that.
  back.ArmorPtr = &vest;
  ASSERT_TRUE(DecodeRecord(bytes, back));
  EXPECT_EQ(back.ArmorPtr, nullptr);
}

}  // namespace
