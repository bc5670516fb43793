// Tests of the layout-driven record codec on a small record that uses every kind of stored field.
#include "content/RecordLayout.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "support/RecordImage.h"

namespace {

// Seven bytes when stored: A in bytes 0 and 1, an unused byte 2, then Tag in bytes 3 to 6 as a
// length byte and three characters.
struct TToyInner {
  int16_t A = 0;
  TShortString<3> Tag;
};

struct TToy {
  int8_t Small = 0;
  uint32_t Big = 0;
  int16_t Signed = 0;
  bool Flag = false;
  TAmmoType Ammo = amNone;
  TJobType Job = jtUnemployed;
  TShortString<5> Label;
  std::array<int16_t, 3> Triple{};
  std::array<TToyInner, 2> Inner;
  TBodySet Set;
  // Takes four bytes in the stored record whatever the size of a pointer in memory. Reading sets
  // it to null and writing stores zeros.
  const TToy* Ref = nullptr;
};

}  // namespace

// A specialization has to be declared in a namespace that encloses the primary template and before
// its first use, so the unnamed namespace is closed around these two.
template <>
const TRecordLayout<TToyInner>& LayoutOf<TToyInner>() {
  // Built on the first call and shared afterwards. The constructor checks the table, so a wrong
  // one throws std::logic_error here, not when a record is decoded. The numbers are offset and
  // size in bytes.
  static const TRecordLayout<TToyInner> layout("TToyInner", 7, {
      LayoutField<&TToyInner::A>(0, 2, "A"),
      LayoutField<&TToyInner::Tag>(3, 4, "Tag"),
  });
  return layout;
}

template <>
const TRecordLayout<TToy>& LayoutOf<TToy>() {
  // Inner holds two records of 7 bytes, at 24 and 31. Bytes 1, 17, 44 and 45 belong to no field.
  static const TRecordLayout<TToy> layout("TToy", 46, {
      LayoutField<&TToy::Small>(0, 1, "Small"),
      LayoutField<&TToy::Big>(2, 4, "Big"),
      LayoutField<&TToy::Signed>(6, 2, "Signed"),
      LayoutField<&TToy::Flag>(8, 1, "Flag"),
      LayoutField<&TToy::Ammo>(9, 1, "Ammo"),
      LayoutField<&TToy::Job>(10, 1, "Job"),
      LayoutField<&TToy::Label>(11, 6, "Label"),
      LayoutField<&TToy::Triple>(18, 6, "Triple"),
      LayoutField<&TToy::Inner>(24, 14, "Inner"),
      LayoutField<&TToy::Set>(38, 2, "Set"),
      LayoutField<&TToy::Ref>(40, 4, "Ref"),
  });
  return layout;
}

namespace {

TImageShape ToyShape() {
  TImageShape shape;
  shape.Size = 46;
  // Besides the toy's own gaps this lists the unused byte of each inner record, at 24 + 2 = 26 and
  // 31 + 2 = 33, and the four bytes of Ref, which carry no value either. It must be kept in step
  // with the two tables above.
  shape.Gap(1, 1).Gap(17, 1).Gap(26, 1).Gap(33, 1).Gap(40, 4).Gap(44, 2);
  shape.Text(11, 5).Text(27, 3).Text(34, 3);
  return shape;
}

// The toy's image written by hand from the offsets above.
TRecordImage ToyImage() {
  TRecordImage image(46);
  image.Byte(0, 0x80);  // -128
  image.U32(2, 0xDEADBEEF);
  image.I16(6, -2);
  image.Byte(8, 1);
  image.Byte(9, 200);  // an ammo kind without a name
  image.Byte(10, 255);
  image.Text(11, "Caf\xE9");
  image.I16(18, 1);
  image.I16(20, -300);
  image.I16(22, 32767);
  image.I16(24, 7);
  image.Text(27, "abc");
  image.I16(31, -7);
  image.Text(34, "x");
  // 0x4003 has bits 0, 1 and 14 set, which read back as bpBody, bpHead and bpBack.
  image.U16(38, 0x4003);
  return image;
}

TEST(RecordLayoutTest, ReadsEveryKindOfFieldAndWritesTheSameBytes) {
  const TRecordImage clean = ToyImage();
  TToy toy;
  const TToy other;
  // Starts non-null, so the null found after decoding must have been put there by the decoder.
  toy.Ref = &other;
  ASSERT_TRUE(DecodeRecord(Soiled(clean.Bytes, ToyShape()), toy));

  EXPECT_EQ(toy.Small, -128);
  EXPECT_EQ(toy.Big, 0xDEADBEEFu);
  EXPECT_EQ(toy.Signed, -2);
  EXPECT_TRUE(toy.Flag);
  EXPECT_EQ(ToByte(toy.Ammo), 200);
  EXPECT_EQ(toy.Job, jtAny);
  EXPECT_EQ(toy.Label.str(), "Caf\xE9");
  EXPECT_EQ(toy.Triple, (std::array<int16_t, 3>{1, -300, 32767}));
  EXPECT_EQ(toy.Inner[0].A, 7);
  EXPECT_EQ(toy.Inner[0].Tag.str(), "abc");
  EXPECT_EQ(toy.Inner[1].A, -7);
  EXPECT_EQ(toy.Inner[1].Tag.str(), "x");
  EXPECT_TRUE(toy.Set.Has(bpBody));
  EXPECT_TRUE(toy.Set.Has(bpHead));
  EXPECT_TRUE(toy.Set.Has(bpBack));
  EXPECT_FALSE(toy.Set.Has(bpArm));
  EXPECT_EQ(toy.Ref, nullptr) << "a reference is never taken from the bytes";

  // Compared with the clean image, not the soiled one. The unnamed ammo kind 200 must also come
  // back unchanged, so enumerations are not checked against their named values.
  EXPECT_EQ(FirstDifference(clean.Bytes, EncodeRecord(toy)), "");
}

// Works from the shape alone, without hand-picked values, and so reaches bytes that the toy image
// leaves at zero.
TEST(RecordLayoutTest, EveryMeaningfulByteSurvivesAndEveryGapIsZeroed) {
  auto [input, expected] = FullCoverageImages(ToyShape());
  TToy toy;
  ASSERT_TRUE(DecodeRecord(input, toy));
  EXPECT_EQ(FirstDifference(expected, EncodeRecord(toy)), "");
}

// Flags are the one kind here whose bytes may change on the way: a stored 0x80 reads as true and
// is written back as 1.
TEST(RecordLayoutTest, AnyNonZeroByteIsTrueAndTrueIsWrittenAsOne) {
  for (int stored : {1, 2, 0x80, 0xFF}) {
    TRecordImage image = ToyImage();
    image.Byte(8, static_cast<uint8_t>(stored));
    TToy toy;
    ASSERT_TRUE(DecodeRecord(image.Bytes, toy));
    EXPECT_TRUE(toy.Flag) << "stored byte " << stored;
    EXPECT_EQ(static_cast<uint8_t>(EncodeRecord(toy)[8]), 1) << "stored byte " << stored;
  }
  TRecordImage image = ToyImage();
  image.Byte(8, 0);
  TToy toy;
  ASSERT_TRUE(DecodeRecord(image.Bytes, toy));
  EXPECT_FALSE(toy.Flag);
}

TEST(RecordLayoutTest, TextsStayWithinTheirCapacity) {
  // A length byte beyond the capacity reads the whole capacity, never the bytes of the next field.
  TRecordImage image = ToyImage();
  image.Byte(11, 250);
  // Fills the five characters of Label, bytes 12 to 16. Byte 17 is a gap and Triple starts at 18,
  // so a longer read would show something other than q.
  image.Fill(12, 5, 'q');
  TToy toy;
  ASSERT_TRUE(DecodeRecord(image.Bytes, toy));
  EXPECT_EQ(toy.Label.str(), "qqqqq");

  toy.Label = "truncated";
  const std::string bytes = EncodeRecord(toy);
  EXPECT_EQ(static_cast<uint8_t>(bytes[11]), 5);
  EXPECT_EQ(bytes.substr(12, 5), "trunc");
  EXPECT_EQ(bytes[17], '\0');

  // Follows a label of five characters, so the six zero bytes show that clearing a text leaves
  // none of its old characters in the image.
  toy.Label = "";
  EXPECT_EQ(EncodeRecord(toy).substr(11, 6), std::string(6, '\0'));
}

TEST(RecordLayoutTest, ReadsTheFirstRecordOfLongerBytesAndRefusesShorterOnes) {
  const TRecordImage clean = ToyImage();
  TToy toy;
  ASSERT_TRUE(DecodeRecord(clean.Bytes + "trailing bytes", toy));
  EXPECT_EQ(FirstDifference(clean.Bytes, EncodeRecord(toy)), "");

  TToy untouched;
  untouched.Big = 5;
  // One byte short of 46. The length is checked before any field is stored, so Big keeps its 5.
  EXPECT_FALSE(DecodeRecord(std::string_view(clean.Bytes).substr(0, 45), untouched));
  EXPECT_EQ(untouched.Big, 5u);
  EXPECT_EQ(untouched.Small, 0);
}

TEST(RecordLayoutTest, TheTableDescribesEachFieldForEditors) {
  const TRecordLayout<TToy>& layout = LayoutOf<TToy>();
  EXPECT_EQ(layout.Size(), 46u);
  ASSERT_EQ(layout.Fields().size(), 11u);
  struct TCase {
    std::string_view name;
    TFieldKind kind;
    std::size_t count;
    std::size_t capacity;
  };
  // Count is the number of array elements, 1 for a plain field. Capacity is the most characters a
  // text holds and stays 0 for the other kinds listed.
  for (const TCase& c : {TCase{"Small", fkSigned, 1, 0}, TCase{"Big", fkUnsigned, 1, 0},
                         TCase{"Flag", fkBoolean, 1, 0}, TCase{"Job", fkEnumeration, 1, 0},
                         TCase{"Label", fkText, 1, 5}, TCase{"Triple", fkSigned, 3, 0},
                         TCase{"Inner", fkRecord, 2, 0}, TCase{"Set", fkBodySet, 1, 0},
                         TCase{"Ref", fkReference, 1, 0}}) {
    const TLayoutField<TToy>* field = layout.FindField(c.name);
    ASSERT_NE(field, nullptr) << c.name;
    EXPECT_EQ(field->Kind, c.kind) << c.name;
    EXPECT_EQ(field->Count, c.count) << c.name;
    EXPECT_EQ(field->Capacity, c.capacity) << c.name;
  }
  EXPECT_EQ(layout.FindField("Missing"), nullptr);
}

TEST(RecordLayoutTest, AMalformedTableIsRefusedWhenBuilt) {
  struct TCase {
    std::string_view what;
    std::size_t recordSize;
    std::size_t bigOffset;
    std::size_t bigSize;
  };
  // Small takes byte 0. Big at 0 overlaps it; Big given 2 bytes does not match its 4; Big at 2
  // ends at byte 6, beyond a record of 5.
  for (const TCase& c : {TCase{"overlap", 8, 0, 4}, TCase{"wrong size", 8, 2, 2}, TCase{"past the end", 5, 2, 4}}) {
    EXPECT_THROW((TRecordLayout<TToy>("TToy", c.recordSize,
                                      {LayoutField<&TToy::Small>(0, 1, "Small"),
                                       LayoutField<&TToy::Big>(c.bigOffset, c.bigSize, "Big")})),
                 std::logic_error)
        << c.what;
  }
  // The same two fields fit a record of 6 exactly. The gap at byte 1 is allowed, and so is a table
  // that leaves out other members of TToy.
  EXPECT_NO_THROW((TRecordLayout<TToy>("TToy", 6, {LayoutField<&TToy::Small>(0, 1, "Small"),
                                                   LayoutField<&TToy::Big>(2, 4, "Big")})));
}

}  // namespace
