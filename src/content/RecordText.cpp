// The "Field = value" text codec over record byte images, walking the layout tables.
#include "content/RecordText.h"

#include <charconv>
#include <cstdint>
#include <map>

#include "base/Text.h"

namespace record_text {

namespace {

// A carriage return is not counted as space: Lines drops the one before a line feed, and one found
// elsewhere stays part of its line.
constexpr std::string_view kSpace = " \t";

// Returns a view into `s`, not a copy; a blank text gives an empty view.
std::string_view Trim(std::string_view s) {
  const std::size_t b = s.find_first_not_of(kSpace);
  if (b == std::string_view::npos) return {};
  const std::size_t e = s.find_last_not_of(kSpace);
  return s.substr(b, e - b + 1);
}

// The lines of a text with their positions; a CR before the LF is dropped.
struct TLine {
  // An offset into the whole text, by which SplitSections cuts out the section bodies.
  std::size_t Begin = 0;
  std::size_t End = 0;  // past the last character kept
  std::string_view Text;
};

// An empty text has no lines, and a final line feed starts no further one: "a\r\nb\n" gives "a" at
// 0 and "b" at 3. Blank lines are kept, because the callers turn an index in this list into a line
// number for their messages.
std::vector<TLine> Lines(std::string_view text) {
  std::vector<TLine> lines;
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t end = text.find('\n', pos);
    const std::size_t next = end == std::string_view::npos ? text.size() : end + 1;
    if (end == std::string_view::npos) end = text.size();
    std::size_t keep = end;
    // The guard keeps an empty line from looking at the character before it, which belongs to the
    // previous line or, at position 0, does not exist.
    if (keep > pos && text[keep - 1] == '\r') --keep;
    lines.push_back({pos, keep, text.substr(pos, keep - pos)});
    pos = next;
  }
  return lines;
}

// Gives `file:line: field "key": what`; an empty `field`, used for faults of a whole line, leaves
// the middle part out.
std::string Located(std::string_view file, int line, std::string_view field, std::string_view what) {
  std::string message = std::string(file) + ":" + std::to_string(line) + ": ";
  if (!field.empty()) message += "field \"" + std::string(field) + "\": ";
  return message + std::string(what);
}

// Decimal with an optional sign, or 0x hexadecimal.
bool ParseInteger(std::string_view text, long long& value) {
  bool negative = false;
  if (!text.empty() && (text[0] == '-' || text[0] == '+')) {
    negative = text[0] == '-';
    text.remove_prefix(1);
  }
  int base = 10;
  // The length test demands something after the prefix: a bare "0x" stays decimal, stops at the
  // "x" and is refused below.
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    base = 16;
    text.remove_prefix(2);
  }
  if (text.empty()) return false;
  unsigned long long magnitude = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), magnitude, base);
  // from_chars stops at the first character that is no digit, so the end is compared as well:
  // "12a" is refused rather than read as 12. A second sign is refused too, since an unsigned
  // target accepts none.
  if (ec != std::errc() || end != text.data() + text.size()) return false;
  // Keeps the magnitude within long long, so that neither the conversion nor the negation below
  // can overflow.
  if (magnitude > 0x7FFFFFFFFFFFFFFFull) return false;
  value = negative ? -static_cast<long long>(magnitude) : static_cast<long long>(magnitude);
  return true;
}

// Stores the low `size` bytes, lowest first: -2 in two bytes becomes FE FF. Higher bits are
// dropped without notice, so WriteValue checks the range before it calls this.
void WriteInteger(std::string& bytes, std::size_t offset, std::size_t size, long long value) {
  const auto bits = static_cast<unsigned long long>(value);
  for (std::size_t i = 0; i < size; ++i) bytes[offset + i] = static_cast<char>((bits >> (8 * i)) & 0xFF);
}

unsigned long long ReadUnsigned(std::string_view bytes, std::size_t offset, std::size_t size) {
  unsigned long long bits = 0;
  // The step through uint8_t matters where char is signed: without it a byte above 127 would be
  // sign-extended and set the higher bits too.
  for (std::size_t i = 0; i < size; ++i)
    bits |= static_cast<unsigned long long>(static_cast<std::uint8_t>(bytes[offset + i])) << (8 * i);
  return bits;
}

// Extends the sign by subtracting twice the sign bit: FE FF in two bytes reads as 65534, has bit
// 32768 set and becomes 65534 - 65536 = -2.
long long ReadSigned(std::string_view bytes, std::size_t offset, std::size_t size) {
  const unsigned long long bits = ReadUnsigned(bytes, offset, size);
  // Eight bytes already fill the result, so there is no sign to extend.
  if (size >= 8) return static_cast<long long>(bits);
  const unsigned long long sign = 1ull << (8 * size - 1);
  return (bits & sign) ? static_cast<long long>(bits) - static_cast<long long>(sign << 1)
                       : static_cast<long long>(bits);
}

// The value after "=": a quoted text with its escapes, or everything up to a comment.
bool ReadValue(std::string_view raw, std::string& value, std::string& what) {
  // The result carries no mark of having been quoted, so "12" in quotes suits an integer field as
  // well as a bare 12. Quotes are needed to keep outer spaces, or a # that follows a space.
  raw = Trim(raw);
  value.clear();
  if (!raw.empty() && raw[0] == '"') {
    std::size_t i = 1;
    for (; i < raw.size() && raw[i] != '"'; ++i) {
      if (raw[i] == '\\') {
        if (i + 1 >= raw.size() || (raw[i + 1] != '"' && raw[i + 1] != '\\')) {
          what = "only \\\" and \\\\ are escapes in a quoted text";
          return false;
        }
        // Steps onto the escaped character, so that an escaped quote is added to the value instead
        // of ending the loop.
        ++i;
      }
      value += raw[i];
    }
    if (i >= raw.size()) {
      what = "the quoted text has no closing quote";
      return false;
    }
    const std::string_view rest = Trim(raw.substr(i + 1));
    if (!rest.empty() && rest[0] != '#') {
      what = "unexpected text after the closing quote";
      return false;
    }
    return true;
  }
  std::size_t comment = std::string_view::npos;
  for (std::size_t i = 0; i < raw.size(); ++i) {
    // A # opens a comment only at the start or after a space or tab: "5 # five" gives "5", while
    // "a#b" is kept whole.
    if (raw[i] == '#' && (i == 0 || raw[i - 1] == ' ' || raw[i - 1] == '\t')) {
      comment = i;
      break;
    }
  }
  value = std::string(Trim(raw.substr(0, comment)));
  return true;
}

// The inverse of ReadValue's unescaping and WriteValue's Utf8ToCp1252. Escaping after the
// conversion is sound because the bytes of a multi-byte UTF-8 character are all above 127 and
// cannot equal a quote or backslash.
std::string Quoted(std::string_view text) {
  std::string out = "\"";
  for (char c : Cp1252ToUtf8(text)) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

// Where one "Name[index].Sub" key lies in a layout.
struct TTarget {
  // Points into the layout's own table, so it is valid only while that layout lives.
  const TTextField* Field = nullptr;
  // Counted from the start of the whole image, with enclosing records and array indexes already
  // added.
  std::size_t Offset = 0;
  std::size_t ElementSize = 0;
  std::string Canonical;  // the key with its indexes as plain numbers, to spot a field set twice
};

// Handles the key up to its first dot and calls itself with the remainder for a nested record,
// `base` being where that record starts. `target.Canonical` grows across these calls, so the
// caller must pass a fresh target. Field, Offset and ElementSize are set only on success.
bool Resolve(const TTextLayout& layout, std::size_t base, std::string_view key, TTarget& target, std::string& what) {
  const std::size_t dot = key.find('.');
  std::string_view segment = Trim(key.substr(0, dot));
  std::string_view rest = dot == std::string_view::npos ? std::string_view() : key.substr(dot + 1);
  bool indexed = false;
  long long index = 0;
  const std::size_t open = segment.find('[');
  std::string_view name = Trim(segment.substr(0, open));
  if (open != std::string_view::npos) {
    // The closing bracket is tested first: for "A[" the length in the substr call would wrap below
    // zero. "A[]" passes that test but fails as an empty integer.
    if (segment.back() != ']' || !ParseInteger(Trim(segment.substr(open + 1, segment.size() - open - 2)), index)) {
      what = QuotePrefix(segment) + " is not \"Field[index]\"";
      return false;
    }
    indexed = true;
  }
  const TTextField* field = nullptr;
  for (const TTextField& f : layout.Fields)
    if (f.Name == name) field = &f;
  if (field == nullptr) {
    what = std::string(layout.RecordName) + " has no field " + QuotePrefix(name);
    return false;
  }
  // Size covers the whole array: 645 bytes with a Count of 5 make elements of 129 bytes, so index
  // 2 lies 258 bytes past the field's start.
  const std::size_t elementSize = field->Size / field->Count;
  std::size_t offset = base + field->Offset;
  target.Canonical += std::string(name);
  if (field->Count > 1) {
    if (!indexed) {
      what = "an array of " + std::to_string(field->Count) + ": give an index, as " + std::string(name) + "[0]";
      return false;
    }
    // Negative numbers are refused before the cast, which would turn them into huge unsigned ones.
    if (index < 0 || static_cast<unsigned long long>(index) >= field->Count) {
      what = "index " + std::to_string(index) + " is outside 0 .. " + std::to_string(field->Count - 1);
      return false;
    }
    offset += static_cast<std::size_t>(index) * elementSize;
    // Uses the parsed number, not the typed text, so A[0x1] and A[1] give the same canonical key
    // and count as one field.
    target.Canonical += "[" + std::to_string(index) + "]";
  } else if (indexed) {
    what = "not an array";
    return false;
  }
  if (field->Kind == fkRecord) {
    if (dot == std::string_view::npos) {
      what = "a record: name one of its fields, as " + target.Canonical + ".Field";
      return false;
    }
    target.Canonical += ".";
    // A field of kind fkRecord must have Nested set, since it is followed without a test here, in
    // Format and in FillNone.
    return Resolve(*field->Nested, offset, rest, target, what);
  }
  if (dot != std::string_view::npos) {
    what = "has no fields of its own";
    return false;
  }
  target.Field = field;
  target.Offset = offset;
  target.ElementSize = elementSize;
  return true;
}

// Changes `bytes` only once the value has passed its checks. The offset comes from Resolve and
// must lie within the image.
bool WriteValue(const TTarget& t, std::string_view value, std::string& bytes, std::string& what) {
  const std::size_t size = t.ElementSize;
  switch (t.Field->Kind) {
    case fkSigned:
    case fkUnsigned: {
      long long v = 0;
      if (!ParseInteger(value, v)) {
        what = QuotePrefix(value) + " is not an integer";
        return false;
      }
      long long low = 0;
      long long high = 0;
      if (t.Field->Kind == fkSigned) {
        // Two bytes give -32768 .. 32767. Eight bytes take the limits directly, because the shift
        // would reach the sign bit of long long.
        low = size >= 8 ? INT64_MIN : -(1ll << (8 * size - 1));
        high = size >= 8 ? INT64_MAX : (1ll << (8 * size - 1)) - 1;
      } else {
        high = size >= 8 ? INT64_MAX : static_cast<long long>((1ull << (8 * size)) - 1);
      }
      if (v < low || v > high) {
        what = std::to_string(v) + " is outside " + std::to_string(low) + " .. " + std::to_string(high);
        return false;
      }
      WriteInteger(bytes, t.Offset, size, v);
      return true;
    }
    case fkBoolean: {
      const std::string lower = AsciiLower(value);
      if (lower == "true" || lower == "1") {
        bytes[t.Offset] = 1;
      } else if (lower == "false" || lower == "0") {
        bytes[t.Offset] = 0;
      } else {
        what = QuotePrefix(value) + " is not true or false";
        return false;
      }
      return true;
    }
    case fkEnumeration: {
      long long v = 0;
      if (!ParseInteger(value, v) || v < -1 || v > 255) {
        what = QuotePrefix(value) + " is not a stored value -1 .. 255";
        return false;
      }
      // -1 and 255 are two spellings of the same stored byte; FormatValue writes it back as -1.
      bytes[t.Offset] = static_cast<char>(v < 0 ? 255 : v);
      return true;
    }
    case fkText: {
      const std::string stored = Utf8ToCp1252(value);
      // Measured after the conversion, in stored bytes: a character that takes two bytes in UTF-8
      // counts once here. An overlong text is refused, not cut.
      if (stored.size() > t.Field->Capacity) {
        what = "a text of " + std::to_string(stored.size()) + " characters is longer than its capacity " +
               std::to_string(t.Field->Capacity);
        return false;
      }
      bytes[t.Offset] = static_cast<char>(stored.size());
      // Also zeroes the tail, so nothing of a longer earlier text stays behind in the image.
      for (std::size_t i = 0; i < t.Field->Capacity; ++i)
        bytes[t.Offset + 1 + i] = i < stored.size() ? stored[i] : '\0';
      return true;
    }
    case fkBodySet: {
      unsigned bits = 0;
      std::string_view rest = value;
      // "0, 3" gives 1 | 8 = 9. A blank value is the empty set, a repeated part changes nothing
      // and a trailing comma is accepted, but an empty item before a comma is refused.
      while (!Trim(rest).empty()) {
        const std::size_t comma = rest.find(',');
        const std::string_view item = Trim(rest.substr(0, comma));
        long long part = 0;
        if (!ParseInteger(item, part) || part < 0 || part > 15) {
          what = QuotePrefix(item) + " is not a body part 0 .. 15";
          return false;
        }
        bits |= 1u << part;
        rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
      }
      WriteInteger(bytes, t.Offset, 2, bits);
      return true;
    }
    case fkReference:
      what = "a run-time reference, never read from a text";
      return false;
    case fkRecord:
      break;
  }
  what = "has no text form";
  return false;
}

std::string FormatValue(const TTextField& field, std::string_view bytes, std::size_t offset) {
  const std::size_t size = field.Size / field.Count;
  switch (field.Kind) {
    case fkSigned:
      return std::to_string(ReadSigned(bytes, offset, size));
    case fkUnsigned:
      return std::to_string(ReadUnsigned(bytes, offset, size));
    case fkBoolean:
      return bytes[offset] != 0 ? "true" : "false";
    case fkEnumeration: {
      const auto b = static_cast<std::uint8_t>(bytes[offset]);
      return b == 255 ? "-1" : std::to_string(b);
    }
    case fkText: {
      const auto stored = static_cast<std::uint8_t>(bytes[offset]);
      // A length byte beyond the capacity is cut to it, as the record codec does, so the read
      // stays inside the field.
      const std::size_t length = stored < field.Capacity ? stored : field.Capacity;
      return Quoted(bytes.substr(offset + 1, length));
    }
    case fkBodySet: {
      const unsigned long long bits = ReadUnsigned(bytes, offset, 2);
      std::string parts;
      for (unsigned p = 0; p < 16; ++p) {
        if (!((bits >> p) & 1u)) continue;
        if (!parts.empty()) parts += ", ";
        parts += std::to_string(p);
      }
      return parts;
    }
    case fkReference:
    case fkRecord:
      break;
  }
  return "";
}

// Walks nested records with a growing name prefix and offset. `base`, when given, must be an image
// of the same layout, as it is read at the same offsets.
void Format(const TTextLayout& layout, std::string_view bytes, const std::string* base, std::size_t offset,
            const std::string& prefix, std::string& out) {
  for (const TTextField& field : layout.Fields) {
    const std::size_t elementSize = field.Size / field.Count;
    for (std::size_t i = 0; i < field.Count; ++i) {
      const std::size_t at = offset + field.Offset + i * elementSize;
      std::string name = prefix + std::string(field.Name);
      if (field.Count > 1) name += "[" + std::to_string(i) + "]";
      if (field.Kind == fkRecord) {
        Format(*field.Nested, bytes, base, at, name + ".", out);
        continue;
      }
      // Left out because WriteValue refuses references, so a line for one could not be read back.
      if (field.Kind == fkReference) continue;
      const std::string value = FormatValue(field, bytes, at);
      // Compares the formatted values element by element, so one changed array entry gives one
      // line, and bytes that differ without showing, such as those past a text's length, give
      // none.
      if (base != nullptr && FormatValue(field, *base, at) == value) continue;
      out += name + " = " + value + "\n";
    }
  }
}

// Writes only the length and characters of kNone and leaves the tail alone, so it relies on the
// zeroed image NoneFilledImage hands it. Texts too short for kNone stay as they are.
void FillNone(const TTextLayout& layout, std::size_t offset, std::string& bytes) {
  for (const TTextField& field : layout.Fields) {
    const std::size_t elementSize = field.Size / field.Count;
    for (std::size_t i = 0; i < field.Count; ++i) {
      const std::size_t at = offset + field.Offset + i * elementSize;
      if (field.Kind == fkRecord) {
        FillNone(*field.Nested, at, bytes);
      } else if (field.Kind == fkText && field.Capacity >= kNone.size()) {
        bytes[at] = static_cast<char>(kNone.size());
        for (std::size_t c = 0; c < kNone.size(); ++c) bytes[at + 1 + c] = kNone[c];
      }
    }
  }
}

// Expects a trimmed line; one with a comment after the bracket is not taken for a header.
bool IsHeaderLine(std::string_view trimmed) {
  return trimmed.size() >= 2 && trimmed.front() == '[' && trimmed.back() == ']';
}

}  // namespace

// `bytes` must already hold a full image of the layout: the lines overwrite single fields in it,
// and fields not named keep their values. `firstLine` is the number of the text's first line
// within `file`, as SplitSections supplies it for a section.
bool ParseLines(const TTextLayout& layout, std::string_view text, int firstLine, std::string_view file,
                std::string& bytes, std::string& error) {
  // The work is done on a copy, so a fault in a late line leaves the caller's image as it was.
  std::string work = bytes;
  std::map<std::string, int> seen;
  const std::vector<TLine> lines = Lines(text);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const int number = firstLine + static_cast<int>(i);
    std::string_view line = lines[i].Text;
    // A UTF-8 byte order mark can stand only at the start; left in place, it would become part of
    // the first key or hide a comment's #.
    if (i == 0 && line.substr(0, 3) == "\xEF\xBB\xBF") line.remove_prefix(3);
    const std::string_view trimmed = Trim(line);
    if (trimmed.empty() || trimmed[0] == '#') continue;
    // The first "=" divides the line, so a value may contain more of them.
    const std::size_t eq = trimmed.find('=');
    if (eq == std::string_view::npos) {
      error = Located(file, number, "", "expected \"Field = value\"");
      return false;
    }
    const std::string_view key = Trim(trimmed.substr(0, eq));
    std::string what;
    TTarget target;
    if (!Resolve(layout, 0, key, target, what)) {
      error = Located(file, number, key, what);
      return false;
    }
    // When the key is already there, emplace keeps the old entry, whose line number the message
    // then names.
    const auto [it, fresh] = seen.emplace(target.Canonical, number);
    if (!fresh) {
      error = Located(file, number, key, "set twice (first on line " + std::to_string(it->second) + ")");
      return false;
    }
    std::string value;
    if (!ReadValue(trimmed.substr(eq + 1), value, what) || !WriteValue(target, value, work, what)) {
      error = Located(file, number, key, what);
      return false;
    }
  }
  bytes = std::move(work);
  return true;
}

// With `base` the result holds only the differences; parsing them over a copy of `base` restores
// the values shown.
std::string FormatLines(const TTextLayout& layout, std::string_view bytes, const std::string* base) {
  std::string out;
  Format(layout, bytes, base, 0, "", out);
  return out;
}

std::string NoneFilledImage(const TTextLayout& layout) {
  std::string bytes(layout.Size, '\0');
  FillNone(layout, 0, bytes);
  return bytes;
}

// The sections are views into `text`, which must outlive them. A text with only blank and comment
// lines succeeds with no sections; after a failure `sections` may still hold those closed earlier.
bool SplitSections(std::string_view text, std::string_view header, std::string_view file,
                   std::vector<TSection>& sections, std::string& error) {
  sections.clear();
  const std::vector<TLine> lines = Lines(text);
  const std::string expected = "[" + std::string(header) + "]";
  bool open = false;
  std::size_t begin = 0;
  int firstLine = 0;
  // Does nothing until a header has been met, so comments before the first one form no section.
  auto close = [&](std::size_t end) {
    if (open) sections.push_back({firstLine, text.substr(begin, end - begin)});
  };
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const int number = static_cast<int>(i) + 1;
    std::string_view line = lines[i].Text;
    if (i == 0 && line.substr(0, 3) == "\xEF\xBB\xBF") line.remove_prefix(3);
    const std::string_view trimmed = Trim(line);
    if (IsHeaderLine(trimmed)) {
      // The whole line is compared, case included, so a misspelt header is reported rather than
      // read as a field.
      if (trimmed != expected) {
        error = Located(file, number, "", "expected the section line " + expected);
        return false;
      }
      close(lines[i].Begin);
      open = true;
      // A header on the last line gives an empty section instead of reading past the list.
      begin = i + 1 < lines.size() ? lines[i + 1].Begin : text.size();
      firstLine = number + 1;
      continue;
    }
    if (!open && !trimmed.empty() && trimmed[0] != '#') {
      error = Located(file, number, "", "a field line before the first " + expected);
      return false;
    }
  }
  // The last section has no following header to end it, so the end of the text does.
  close(text.size());
  return true;
}

}  // namespace record_text
