// Tests of the "Field = value" record text codec: every field kind both ways, and errors that name where they are.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "content/RecordText.h"
#include "support/RecordImage.h"

namespace {

// A record of kind R whose every field holds a value other than its blank one: integers and enumerations
// from a fixed sequence, Booleans set, texts of printable characters of various lengths.
template <typename R>
R Varied() {
  // The record is built as stored bytes from the text layout and then decoded, so one function
  // serves every kind and a field added to a layout is filled without a change here.
  std::string bytes(TextLayoutOf<R>().Size, '\0');
  // A fixed seed and wrapping 32-bit arithmetic give the same bytes on each run, so a failure can
  // be repeated.
  std::uint32_t state = 12345;
  auto next = [&state] {
    state = state * 1103515245u + 12345u;
    // The low bits of such a generator repeat after few steps, so the byte is taken from bits 16
    // to 23.
    return static_cast<std::uint8_t>(state >> 16);
  };
  // A lambda cannot name itself in its own initializer, so it receives itself as self to enter
  // nested records. The base is where the current record starts in bytes, since nested offsets
  // count from their own record.
  auto fill = [&](auto& self, const TTextLayout& layout, std::size_t base) -> void {
    for (const TTextField& f : layout.Fields) {
      // Size covers the whole array. Five texts of 129 bytes have a Size of 645, which gives 129
      // for each element.
      const std::size_t element = f.Size / f.Count;
      for (std::size_t i = 0; i < f.Count; ++i) {
        const std::size_t at = base + f.Offset + i * element;
        if (f.Kind == fkRecord) {
          self(self, *f.Nested, at);
        } else if (f.Kind == fkText) {
          // Gives 1 to 20 characters, or fewer where the capacity is below 20. It is never 0,
          // because an empty text would be a weaker test, and never above the capacity, where
          // decoding would cut it.
          const std::size_t length = 1 + next() % (f.Capacity < 20 ? f.Capacity : 20);
          bytes[at] = static_cast<char>(length);
          // Covers codes 32 to 126, so quotes, backslashes and # can turn up and the text form has
          // to escape or quote them.
          for (std::size_t c = 0; c < length; ++c) bytes[at + 1 + c] = static_cast<char>(' ' + next() % 95);
        } else if (f.Kind == fkBoolean) {
          // Has to be exactly 1: another non-zero byte reads as true too but is encoded as 1.
          bytes[at] = 1;
        } else if (f.Kind != fkReference) {
          // Setting the lowest bit keeps each byte from being 0. References are skipped and stay
          // zero, since the text form refuses them.
          for (std::size_t b = 0; b < element; ++b) bytes[at + b] = static_cast<char>(next() | 1);
        }
      }
    }
  };
  fill(fill, TextLayoutOf<R>(), 0);
  R record;
  EXPECT_TRUE(DecodeRecord(bytes, record));
  return record;
}

template <typename R>
void ExpectRoundTrip(const char* kind) {
  SCOPED_TRACE(kind);
  const R original = Varied<R>();
  // If the sample equalled the blank record, a parser that ignored every line would still pass, so
  // this is settled first.
  ASSERT_NE(FirstDifference(EncodeRecord(original), EncodeRecord(NoneFilledRecord<R>())), "");
  const std::string text = FormatRecordText(original);
  // Reading into a blank record makes a field that was lost from the text show up as a difference.
  R read = NoneFilledRecord<R>();
  std::string error;
  ASSERT_TRUE(ParseRecordText(text, "round.txt", read, error)) << error;
  EXPECT_EQ(FirstDifference(EncodeRecord(original), EncodeRecord(read)), "");
  // Against itself as base, nothing differs, so nothing is written.
  EXPECT_EQ(FormatRecordText(original, original), "");
}

TEST(RecordTextTest, EveryKindRoundTripsThroughItsText) {
  ExpectRoundTrip<TWeapon>("TWeapon");
  ExpectRoundTrip<TArmor>("TArmor");
  ExpectRoundTrip<TMiscItemDef>("TMiscItemDef");
  ExpectRoundTrip<TItemEffect>("TItemEffect");
  ExpectRoundTrip<TNodeData>("TNodeData");
  ExpectRoundTrip<TBuildingDef>("TBuildingDef");
  ExpectRoundTrip<TDungeonDef>("TDungeonDef");
  ExpectRoundTrip<TLocalFaction>("TLocalFaction");
  ExpectRoundTrip<TBodyPartInfo>("TBodyPartInfo");
}

// One text mixes the forms a value may take: quoted and bare texts, decimal, negative and
// hexadecimal numbers, flags as a word in capitals or as 1, and both line endings. A # starts a
// comment except inside quotes.
TEST(RecordTextTest, ReadsEachValueForm) {
  TWeapon w = NoneFilledRecord<TWeapon>();
  std::string error;
  const char* text =
      "# a comment line\n"
      "Name = \"A \\\"quoted\\\" gun # not a comment\"  # a comment\n"
      "Description = bare words # a comment\n"
      "Range = 8\n"
      "Damage = -3\n"
      "price = 0x10\n"
      "AmmoType = 8  # amThrow\n"
      "UsesAmmo = TRUE\n"
      "Legal = 1\n"
      "\r\n"
      "EffectList[2] = \"weap.smoke\"\r\n"
      "Sound = Caf\xC3\xA9\n";
  ASSERT_TRUE(ParseRecordText(text, "w.txt", w, error)) << error;
  EXPECT_EQ(w.Name.str(), "A \"quoted\" gun # not a comment");
  EXPECT_EQ(w.Description.str(), "bare words");
  EXPECT_EQ(w.Range, 8);
  EXPECT_EQ(w.Damage, -3);
  EXPECT_EQ(w.price, 16);
  EXPECT_EQ(w.AmmoType, amThrow);
  EXPECT_TRUE(w.UsesAmmo);
  EXPECT_TRUE(w.Legal);
  EXPECT_EQ(w.EffectList[1].str(), "none");
  // The index counts from 0 and sets that element alone; the one before it keeps its "none".
  EXPECT_EQ(w.EffectList[2].str(), "weap.smoke");
  EXPECT_EQ(w.Sound.str(), "Caf\xE9");  // stored in Windows-1252
  EXPECT_EQ(w.Magazine, 0);             // not named: kept

  TLocalFaction f = NoneFilledRecord<TLocalFaction>();
  ASSERT_TRUE(
      ParseRecordText("AttackJob = -1\nRelations[9].ID = \"police\"\nRelations[9].Value = -200\n", "f.txt", f, error))
      << error;
  // The text -1 stands for the stored byte 255, the same value that the record codec reads as
  // jtAny.
  EXPECT_EQ(f.AttackJob, jtAny);
  EXPECT_EQ(f.Relations[9].ID.str(), "police");
  EXPECT_EQ(f.Relations[9].Value, -200);

  TArmor a;
  ASSERT_TRUE(ParseRecordText("Parts = 0, 2\n", "a.txt", a, error)) << error;
  // Parts 0 and 2 set bits 0 and 2, which makes binary 101, or 5.
  EXPECT_EQ(a.Parts.bits, 0b101);
  // Read into the same record, which still holds two parts, so an empty value must clear the set
  // and not be passed over.
  ASSERT_TRUE(ParseRecordText("Parts =\n", "a.txt", a, error)) << error;
  EXPECT_EQ(a.Parts.bits, 0);
}

TEST(RecordTextTest, ErrorsNameFileLineAndFieldAndLeaveTheRecord) {
  struct TCase {
    const char* text;
    const char* expected;  // a part of the message
  };
  const TCase cases[] = {
      {"Range = 3\nRnage = 3\n", "w.txt:2: field \"Rnage\": TWeapon has no field \"Rnage\""},
      {"Range = 256\n", "w.txt:1: field \"Range\": 256 is outside 0 .. 255"},
      {"Damage = 40000\n", "field \"Damage\": 40000 is outside -32768 .. 32767"},
      {"Range = eight\n", "field \"Range\": \"eight\" is not an integer"},
      {"UsesAmmo = maybe\n", "field \"UsesAmmo\": \"maybe\" is not true or false"},
      {"AmmoType = 256\n", "field \"AmmoType\": \"256\" is not a stored value -1 .. 255"},
      {"EffectList = \"x\"\n", "field \"EffectList\": an array of 5: give an index, as EffectList[0]"},
      {"EffectList[5] = \"x\"\n", "field \"EffectList[5]\": index 5 is outside 0 .. 4"},
      {"Range[0] = 1\n", "field \"Range[0]\": not an array"},
      {"Name = \"unclosed\n", "field \"Name\": the quoted text has no closing quote"},
      {"Name = \"a\" b\n", "unexpected text after the closing quote"},
      {"Sprite = \"\\n\"\n", "only \\\" and \\\\ are escapes"},
      {"Range\n", "w.txt:1: expected \"Field = value\""},
      {"Range = 1\n\nRange = 2\n", "w.txt:3: field \"Range\": set twice (first on line 1)"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.text);
    TWeapon w = NoneFilledRecord<TWeapon>();
    // Several cases hold a good Range line before or after the bad one, such as Range = 3 followed
    // by Rnage = 3. Still finding 7 shows that nothing is stored until the whole text has been
    // accepted.
    w.Range = 7;
    std::string error;
    EXPECT_FALSE(ParseRecordText(c.text, "w.txt", w, error));
    EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    EXPECT_EQ(w.Range, 7) << "a failed read changed the record";
  }

  std::string error;
  TWeapon w;
  // One character more than the capacity. The text form refuses it, where the record codec would
  // cut it to fit.
  EXPECT_FALSE(ParseRecordText("Sprite = \"" + std::string(129, 'x') + "\"\n", "w.txt", w, error));
  EXPECT_NE(error.find("field \"Sprite\": a text of 129 characters is longer than its capacity 128"), std::string::npos)
      << error;

  TDungeonDef d;
  // LootTable is an array of records with indexes 0 to 100, so a value needs both an index and a
  // field name. An error inside an element names the nested type, TDungeonEntry, and not the
  // dungeon.
  EXPECT_FALSE(ParseRecordText("LootTable[0] = 1\n", "d.txt", d, error));
  EXPECT_NE(error.find("a record: name one of its fields, as LootTable[0].Field"), std::string::npos) << error;
  EXPECT_FALSE(ParseRecordText("LootTable[101].ID = \"x\"\n", "d.txt", d, error));
  EXPECT_NE(error.find("index 101 is outside 0 .. 100"), std::string::npos) << error;
  EXPECT_FALSE(ParseRecordText("LootTable[0].Name = \"x\"\n", "d.txt", d, error));
  EXPECT_NE(error.find("TDungeonEntry has no field \"Name\""), std::string::npos) << error;

  TBodyPartInfo p;
  // Even 0 is refused, because this field holds a pointer that has no meaning in a text.
  EXPECT_FALSE(ParseRecordText("ArmorPtr = 0\n", "b.txt", p, error));
  EXPECT_NE(error.find("field \"ArmorPtr\": a run-time reference"), std::string::npos) << error;

  TArmor a;
  EXPECT_FALSE(ParseRecordText("Parts = 0, 16\n", "a.txt", a, error));
  EXPECT_NE(error.find("\"16\" is not a body part 0 .. 15"), std::string::npos) << error;
}

TEST(RecordTextTest, FormatsOnlyWhatDiffersFromTheBase) {
  const TWeapon blank = NoneFilledRecord<TWeapon>();
  TWeapon w = blank;
  w.Name = "Fists \"bare\"";
  w.Range = 1;
  // Stored as 255 and written as -1, the form in which the parser takes it back.
  w.AmmoType = FromByte<TAmmoType>(255);
  w.EffectList[1] = "infection";
  w.Innate = true;
  EXPECT_EQ(FormatRecordText(w, blank),
            "Name = \"Fists \\\"bare\\\"\"\n"
            "Range = 1\n"
            "AmmoType = -1\n"
            "EffectList[1] = \"infection\"\n"
            "Innate = true\n");

  const TDungeonDef dungeonBlank = NoneFilledRecord<TDungeonDef>();
  TDungeonDef d = dungeonBlank;
  // A single changed member in the last of 101 elements gives one line, not the whole element or
  // table.
  d.EnemyTable[100].Max = 3;
  EXPECT_EQ(FormatRecordText(d, dungeonBlank), "EnemyTable[100].Max = 3\n");

  TArmor a;
  a.Parts.Include(bpBody);
  a.Parts.Include(bpLeg);
  EXPECT_NE(FormatRecordText(a).find("Parts = 0, 3\n"), std::string::npos);
}

TEST(RecordTextTest, NoneFilledRecordHoldsNoneInEveryText) {
  const TDungeonDef d = NoneFilledRecord<TDungeonDef>();
  EXPECT_EQ(d.Name.str(), "none");
  EXPECT_EQ(d.LootTable[0].ID.str(), "none");
  EXPECT_EQ(d.EnemyTable[100].ID.str(), "none");
  EXPECT_EQ(d.LockLevel, 0);
  const TWeapon w = NoneFilledRecord<TWeapon>();
  for (const auto& e : w.EffectList) EXPECT_EQ(e.str(), "none");
  EXPECT_EQ(w.price, 0);
  EXPECT_FALSE(w.Legal);
}

TEST(RecordTextTest, RecordListsReadSectionByHeader) {
  TBodyPartInfo blank = NoneFilledRecord<TBodyPartInfo>();
  // Sets the base record apart from a plain blank one, so that finding -1 in a part shows it was
  // started from the base handed in.
  blank.ItemIndex = -1;
  const char* text =
      "# two parts\n"
      "[Part]\n"
      "Part = 1\n"
      "Vital = true\n"
      "\n"
      "[Part]\n"
      "Part = 3\n";
  std::vector<TBodyPartInfo> parts;
  std::string error;
  ASSERT_TRUE(ParseRecordListText(text, "b.txt", "Part", blank, parts, error)) << error;
  ASSERT_EQ(parts.size(), 2u);
  EXPECT_EQ(parts[0].Part, bpHead);
  EXPECT_TRUE(parts[0].Vital);
  EXPECT_EQ(parts[0].ItemIndex, -1);
  EXPECT_EQ(parts[1].Part, bpLeg);
  // Vital was set in the first section only. Each header starts again from the blank, so nothing
  // carries over from the section before.
  EXPECT_FALSE(parts[1].Vital);

  // Formatted and read back, the list is the same.
  std::vector<TBodyPartInfo> again;
  // Only differences from the blank are written, so reading has to start from the same blank; with
  // another one the fields left out would come back different.
  ASSERT_TRUE(ParseRecordListText(FormatRecordListText(parts, "Part", &blank), "b.txt", "Part", blank, again, error))
      << error;
  ASSERT_EQ(again.size(), 2u);
  EXPECT_EQ(EncodeRecord(again[1]), EncodeRecord(parts[1]));

  const struct {
    const char* text;
    const char* expected;
  } bad[] = {
      {"Part = 1\n[Part]\n", "b.txt:1: a field line before the first [Part]"},
      {"[Part]\nPart = 1\n[Parts]\n", "b.txt:3: expected the section line [Part]"},
      {"[Part]\nPart = 1\n\n[Part]\nVital = perhaps\n", "b.txt:5: field \"Vital\""},
  };
  for (const auto& c : bad) {
    SCOPED_TRACE(c.text);
    std::vector<TBodyPartInfo> kept(1);
    EXPECT_FALSE(ParseRecordListText(c.text, "b.txt", "Part", blank, kept, error));
    EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    EXPECT_EQ(kept.size(), 1u);
  }
}

}  // namespace
