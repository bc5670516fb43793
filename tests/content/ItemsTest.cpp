// Tests of the item record layouts against images written by hand from the documented offsets.
#include "content/Items.h"

#include <gtest/gtest.h>

#include "support/RecordCodecChecks.h"

namespace {

// Checks that four item records are read from and written to fixed byte positions. For each record
// a shape function gives the image's size, its gaps and its text fields. One test passes the
// shapes to a full coverage check. The others write chosen values at literal offsets and pass
// image and shape to a round trip check, whose lambda compares the decoded fields. A layout change
// has to be made in the shape and in the offsets of the matching test.
TImageShape WeaponShape() {
  TImageShape shape;
  shape.Size = 1860;
  // Each gap is an offset and a length. Bytes 661 to 663, for example, fill the space before the
  // 32-bit price at 664.
  shape.Gap(641, 1).Gap(661, 3).Gap(797, 3).Gap(933, 3).Gap(1069, 3).Gap(1853, 1).Gap(1857, 3);
  shape.Text(0, 255).Text(256, 128).Text(385, 255).Text(668, 128).Text(804, 128).Text(940, 128).Text(1076, 128);
  // The third argument repeats the text. A text of 128 takes 129 bytes, so the five slots run from
  // 1205 to 1205 + 5 * 129 = 1850, where the next field begins.
  shape.Text(1205, 128, 5);
  return shape;
}

TImageShape ArmorShape() {
  TImageShape shape;
  shape.Size = 1584;
  // The last gap pads the end: the weight takes 1580 and 1581, and 1582 + 2 gives the size of
  // 1584.
  shape.Gap(645, 3).Gap(781, 3).Gap(1582, 2);
  shape.Text(0, 255).Text(256, 128).Text(385, 255).Text(652, 128).Text(806, 128).Text(935, 128, 5);
  return shape;
}

TImageShape MiscItemShape() {
  TImageShape shape;
  shape.Size = 1580;
  shape.Gap(1425, 3).Gap(1433, 3).Gap(1571, 1).Gap(1578, 2);
  // The list of five ends at 780 + 5 * 129 = 1425, exactly where the first gap starts.
  shape.Text(0, 255).Text(256, 128).Text(385, 255).Text(651, 128).Text(780, 128, 5).Text(1442, 128);
  return shape;
}

TImageShape EffectShape() {
  TImageShape shape;
  shape.Size = 1892;
  shape.Gap(403, 1).Gap(415, 1).Gap(429, 3).Gap(438, 2).Gap(1873, 3).Gap(1891, 1);
  // Ten slots from 454 end at 454 + 10 * 129 = 1744, the offset of the text that follows.
  shape.Text(0, 255).Text(256, 128).Text(454, 128, 10).Text(1744, 128);
  return shape;
}

TEST(ItemsTest, EveryKindKeepsEachMeaningfulByteAndZeroesItsGaps) {
  {
    // Names the record in failure messages; the braces end each trace before the next record is
    // checked.
    SCOPED_TRACE("TWeapon");
    ExpectFullCoverage<TWeapon>(WeaponShape());
  }
  {
    SCOPED_TRACE("TArmor");
    ExpectFullCoverage<TArmor>(ArmorShape());
  }
  {
    SCOPED_TRACE("TMiscItemDef");
    ExpectFullCoverage<TMiscItemDef>(MiscItemShape());
  }
  {
    SCOPED_TRACE("TItemEffect");
    ExpectFullCoverage<TItemEffect>(EffectShape());
  }
}

// Fields not written into the image, such as IgnoreArmor and Legal, are expected to come back
// false or empty.
TEST(ItemsTest, WeaponFieldsSitAtTheirOffsets) {
  TRecordImage image(1860);
  image.Text(0, "Shotgun");
  image.Text(256, "shotgun");
  image.Text(385, "Loud.");
  image.I16(642, -12);
  image.Byte(645, 6);
  image.Byte(648, 1);
  // Above 32767, so reading the magazine as a signed 16-bit number would give a negative value and
  // fail.
  image.U16(654, 40000);
  image.Byte(657, amThrow);
  image.I32(664, -1);
  image.Text(668, "gun_sprite");
  image.I32(800, 77);
  image.Text(1076, "old");
  image.Text(1205, "burn");
  // The fifth slot, at 1205 + 516 = 1721. Leaving the slots between empty shows that texts do not
  // slide into a neighbour.
  image.Text(1205 + 4 * 129, "bleed");
  image.Byte(1850, 1);
  image.Byte(1852, dtFire);
  image.U16(1854, 35);
  image.Byte(1856, msReinforced);
  ExpectRoundTrip<TWeapon>(image, WeaponShape(), [](const TWeapon& w) {
    EXPECT_EQ(w.Name.str(), "Shotgun");
    EXPECT_EQ(w.NameID.str(), "shotgun");
    EXPECT_EQ(w.Description.str(), "Loud.");
    EXPECT_EQ(w.Damage, -12);
    EXPECT_EQ(w.Range, 6);
    EXPECT_TRUE(w.SplashDamage);
    EXPECT_FALSE(w.IgnoreArmor);
    EXPECT_EQ(w.Magazine, 40000);
    EXPECT_EQ(w.AmmoType, amThrow);
    EXPECT_EQ(w.price, -1);
    EXPECT_EQ(w.Sprite.str(), "gun_sprite");
    EXPECT_EQ(w.SpriteID, 77);
    EXPECT_EQ(w.Effects.str(), "old");
    EXPECT_EQ(w.EffectList[0].str(), "burn");
    EXPECT_EQ(w.EffectList[3].str(), "");
    EXPECT_EQ(w.EffectList[4].str(), "bleed");
    EXPECT_TRUE(w.Innate);
    EXPECT_FALSE(w.Legal);
    EXPECT_EQ(w.DamageType, dtFire);
    EXPECT_EQ(w.Weight, 35);
    EXPECT_EQ(w.PiercingStrengh, msReinforced);
  });
}

TEST(ItemsTest, ArmorFieldsSitAtTheirOffsets) {
  TRecordImage image(1584);
  image.Text(0, "Vest");
  image.Text(385, "Kevlar");
  image.Byte(641, acPlayerOnly);
  // Above 127, which a signed byte would turn negative.
  image.Byte(642, 250);
  // The parts are a bit set with one bit per body part, so two can be set at once and an unset one
  // can be checked.
  image.U16(643, (1u << bpBody) | (1u << bpArm));
  image.I32(648, 1500);
  image.Byte(789, 1);
  image.I16(790, 40);
  // Soaks are 16-bit and signed, two bytes per damage type, and may be negative.
  image.I16(790 + 2 * dtImpact, -5);
  // Offset 804 is 790 + 2 * 7, the slot with index 7.
  image.I16(804, 99);
  image.Text(935 + 129, "calm");
  image.U16(1580, 120);
  ExpectRoundTrip<TArmor>(image, ArmorShape(), [](const TArmor& a) {
    EXPECT_EQ(a.Name.str(), "Vest");
    EXPECT_EQ(a.Desc.str(), "Kevlar");
    EXPECT_EQ(a.Category, acPlayerOnly);
    EXPECT_EQ(a.Durability, 250);
    EXPECT_TRUE(a.Parts.Has(bpBody));
    EXPECT_TRUE(a.Parts.Has(bpArm));
    EXPECT_FALSE(a.Parts.Has(bpHead));
    EXPECT_EQ(a.price, 1500);
    EXPECT_FALSE(a.Innate);
    EXPECT_TRUE(a.Legal);
    EXPECT_EQ(a.Soaks[dtPiercing], 40);
    EXPECT_EQ(a.Soaks[dtImpact], -5);
    EXPECT_EQ(a.Soaks[7], 99) << "the eighth soak slot is carried";
    EXPECT_EQ(a.EffectList[1].str(), "calm");
    EXPECT_EQ(a.Weight, 120);
  });
}

TEST(ItemsTest, MiscItemFieldsSitAtTheirOffsets) {
  TRecordImage image(1580);
  image.Text(256, "medkit");
  // The stored byte 255 has to decode as mtAll.
  image.Byte(641, 255);
  // One byte per usage, indexed by the enum from 642 on, so several usages can be set
  // independently.
  image.Byte(642 + iuHealing, 1);
  image.Byte(642 + iuPlayerOnly, 1);
  image.Text(651, "heal");
  image.Text(780, "heal");
  image.I32(1428, -1);
  image.Byte(1432, 1);
  image.I32(1436, 250);
  image.Byte(1441, 1);
  image.Text(1442, "kit");
  // Negative on purpose, to show that the sprite number keeps its sign.
  image.I32(1572, -3);
  image.U16(1576, 5);
  ExpectRoundTrip<TMiscItemDef>(image, MiscItemShape(), [](const TMiscItemDef& m) {
    EXPECT_EQ(m.ID.str(), "medkit");
    EXPECT_EQ(m.ItemType, mtAll);
    EXPECT_TRUE(m.EffectTypes[iuHealing]);
    EXPECT_TRUE(m.EffectTypes[iuPlayerOnly]);
    EXPECT_FALSE(m.EffectTypes[iuDrugs]);
    EXPECT_EQ(m.Effects.str(), "heal");
    EXPECT_EQ(m.EffectList[0].str(), "heal");
    EXPECT_EQ(m.Durability, -1);
    EXPECT_TRUE(m.Legal);
    EXPECT_EQ(m.Cost, 250);
    EXPECT_FALSE(m.UseOnSelf);
    EXPECT_TRUE(m.UseOnTarget);
    EXPECT_EQ(m.Sprite.str(), "kit");
    EXPECT_EQ(m.SpriteID, -3);
    EXPECT_EQ(m.Weight, 5);
  });
}

TEST(ItemsTest, EffectFieldsSitAtTheirOffsets) {
  TRecordImage image(1892);
  image.Text(0, "Poison");
  image.Text(256, "poison");
  image.Byte(385, 1);
  image.I16(386 + 2 * skRifle, -4);
  // The switch for stats is left at zero while a modifier is set: the value must survive even when
  // its switch is off.
  image.I16(404 + 2 * stCharisma, 3);
  image.Byte(414, 1);
  image.I16(416 + 2 * nkHealth, -50);
  image.I32(432, 123456);
  image.Byte(437, 1);
  image.I32(440, -10);
  image.I32(448, -1);
  image.U16(452, 75);
  image.Text(454, "antidote");
  // The tenth and last slot, at 454 + 1161 = 1615; it ends right before the text at 1744.
  image.Text(454 + 9 * 129, "last");
  image.Text(1744, "green");
  image.I32(1880, -15);
  image.I32(1884, 2);
  image.U16(1888, 3);
  image.Byte(1890, 42);  // a damage kind without a name
  ExpectRoundTrip<TItemEffect>(image, EffectShape(), [](const TItemEffect& e) {
    EXPECT_EQ(e.Name.str(), "Poison");
    EXPECT_EQ(e.ID.str(), "poison");
    EXPECT_TRUE(e.AlterSkills);
    EXPECT_EQ(e.SkillModifier[skRifle], -4);
    EXPECT_FALSE(e.AlterStats);
    EXPECT_EQ(e.StatsModifier[stCharisma], 3);
    EXPECT_TRUE(e.AlterNeeds);
    EXPECT_EQ(e.NeedsModifier[nkHealth], -50);
    EXPECT_EQ(e.AddictStrength, 123456);
    EXPECT_FALSE(e.TileEffect);
    EXPECT_TRUE(e.Infection);
    EXPECT_EQ(e.AlertModifier, -10);
    EXPECT_EQ(e.Duration, -1);
    EXPECT_EQ(e.Probability, 75);
    EXPECT_EQ(e.CancelEffects[0].str(), "antidote");
    EXPECT_EQ(e.CancelEffects[9].str(), "last");
    EXPECT_EQ(e.Sprite.str(), "green");
    EXPECT_EQ(e.AccuracyChange, -15);
    EXPECT_EQ(e.ViewModifier, 2);
    EXPECT_EQ(e.Damage, 3);
    // Compared as a raw byte, because 42 has no enumerator and still has to be kept unchanged.
    EXPECT_EQ(ToByte(e.DamageType), 42);
  });
}

}  // namespace
