// The readable text form of the fixed-size records: "Field = value" lines, read and written through the layouts.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "content/Items.h"
#include "content/RecordLayout.h"
#include "content/WorldRecords.h"

// Syntax, one field per line ("#" starts a comment line, or a comment after whitespace):
//   Name = "9mm Pistol"          texts, quoted (\" and \\ escape) or bare; UTF-8 in the text, Windows-1252 stored
//   Range = 8                    integers in decimal, or 0x hexadecimal
//   UsesAmmo = true              Booleans: true, false, 1, 0
//   AmmoType = 1  # amGun        enumerations by number; -1 stands for the byte 255
//   Parts = 0, 2                 body sets: the ordinals of the parts, comma separated; empty for none
//   EffectList[0] = "infection"  one element of a fixed array
//   LootTable[2].ID = "medkit"   a field of a nested record
// Fields a text does not name keep the value of the record it is read into. Run-time references have no text.

struct TTextLayout;

// One field of a record kind as the text codec walks it.
struct TTextField {
  std::string_view Name;
  std::size_t Offset = 0;
  std::size_t Size = 0;  // every element together
  TFieldKind Kind = fkRecord;
  std::size_t Count = 1;
  std::size_t Capacity = 0;
  const TTextLayout* Nested = nullptr;  // the element's layout, for fkRecord
};

struct TTextLayout {
  std::string_view RecordName;
  std::size_t Size = 0;
  std::vector<TTextField> Fields;
};

// The nested record kinds a record kind holds, so that their fields can be named.
template <typename R>
struct TNestedRecords {
  using Types = std::tuple<>;
};
template <>
struct TNestedRecords<TDungeonDef> {
  using Types = std::tuple<TDungeonEntry>;
};
template <>
struct TNestedRecords<TLocalFaction> {
  using Types = std::tuple<TFactionRelation>;
};

template <typename R>
const TTextLayout& TextLayoutOf();

namespace record_text {

template <typename... T>
const TTextLayout* FindNested([[maybe_unused]] std::size_t stride, const std::tuple<T...>*) {
  const TTextLayout* found = nullptr;
  ((found = (found == nullptr && LayoutOf<T>().Size() == stride) ? &TextLayoutOf<T>() : found), ...);
  return found;
}

template <typename R>
TTextLayout Build() {
  const TRecordLayout<R>& layout = LayoutOf<R>();
  TTextLayout text;
  text.RecordName = layout.RecordName();
  text.Size = layout.Size();
  for (const TLayoutField<R>& field : layout.Fields()) {
    TTextField entry{field.Name, field.Offset, field.Size, field.Kind, field.Count, field.Capacity, nullptr};
    if (field.Kind == fkRecord) {
      entry.Nested =
          FindNested(field.Size / field.Count, static_cast<const typename TNestedRecords<R>::Types*>(nullptr));
      // A table naming a nested record that TNestedRecords does not list is a fault of the program itself.
      if (entry.Nested == nullptr)
        throw std::logic_error(std::string(text.RecordName) + "." + std::string(field.Name) +
                               ": its nested record kind is not listed in TNestedRecords");
    }
    text.Fields.push_back(entry);
  }
  return text;
}

// The codec proper, on byte images. `firstLine` numbers the first line of `text` in its file.
[[nodiscard]] bool ParseLines(const TTextLayout& layout, std::string_view text, int firstLine, std::string_view file,
                              std::string& bytes, std::string& error);
// Every field's lines; with `base` (an image of the same kind) only the fields whose value differs from it.
std::string FormatLines(const TTextLayout& layout, std::string_view bytes, const std::string* base);
// Every text field, nested ones included, set to "none" in a zero image.
std::string NoneFilledImage(const TTextLayout& layout);

struct TSection {
  int FirstLine = 0;  // of the section's first line after its header
  std::string_view Text;
};
// Splits a text at its "[header]" lines; text before the first header may hold only comments.
[[nodiscard]] bool SplitSections(std::string_view text, std::string_view header, std::string_view file,
                                 std::vector<TSection>& sections, std::string& error);

}  // namespace record_text

template <typename R>
const TTextLayout& TextLayoutOf() {
  static const TTextLayout layout = record_text::Build<R>();
  return layout;
}

// Reads "Field = value" lines into `record`, over the values it holds. False, with the record untouched and
// `error` naming the file, the line and the field, when a line does not read.
template <typename R>
[[nodiscard]] bool ParseRecordText(std::string_view text, std::string_view file, R& record, std::string& error) {
  std::string bytes = EncodeRecord(record);
  if (!record_text::ParseLines(TextLayoutOf<R>(), text, 1, file, bytes, error)) return false;
  return DecodeRecord(bytes, record);
}

// One line per field in table order (arrays element by element); with `base`, only the fields that differ
// from it, so a source lists what sets a record apart from the blank one.
template <typename R>
std::string FormatRecordText(const R& record) {
  return record_text::FormatLines(TextLayoutOf<R>(), EncodeRecord(record), nullptr);
}
template <typename R>
std::string FormatRecordText(const R& record, const R& base) {
  const std::string baseBytes = EncodeRecord(base);
  return record_text::FormatLines(TextLayoutOf<R>(), EncodeRecord(record), &baseBytes);
}

// A record whose every text (array entries and nested records included) is "none", the empty value of an
// ID, and every other field zero: the blank that content sources start from.
template <typename R>
R NoneFilledRecord() {
  R record;
  const bool whole = DecodeRecord(record_text::NoneFilledImage(TextLayoutOf<R>()), record);
  (void)whole;  // the image has the record's size
  return record;
}

// A run of records, each starting at a "[header]" line and read over a copy of `blank`. False, with
// `records` untouched, when a section does not read.
template <typename R>
[[nodiscard]] bool ParseRecordListText(std::string_view text, std::string_view file, std::string_view header,
                                       const R& blank, std::vector<R>& records, std::string& error) {
  std::vector<record_text::TSection> sections;
  if (!record_text::SplitSections(text, header, file, sections, error)) return false;
  std::vector<R> parsed;
  for (const record_text::TSection& section : sections) {
    std::string bytes = EncodeRecord(blank);
    if (!record_text::ParseLines(TextLayoutOf<R>(), section.Text, section.FirstLine, file, bytes, error)) return false;
    R record = blank;
    if (!DecodeRecord(bytes, record)) return false;
    parsed.push_back(record);
  }
  records = std::move(parsed);
  return true;
}

// Each record as a "[header]" line and its fields (with `base`, only those that differ from it).
template <typename R>
std::string FormatRecordListText(const std::vector<R>& records, std::string_view header, const R* base = nullptr) {
  std::string text;
  const std::string baseBytes = base ? EncodeRecord(*base) : std::string();
  for (const R& record : records) {
    if (!text.empty()) text += "\n";
    text += "[" + std::string(header) + "]\n";
    text += record_text::FormatLines(TextLayoutOf<R>(), EncodeRecord(record), base ? &baseBytes : nullptr);
  }
  return text;
}
