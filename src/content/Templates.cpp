// Template text files: each kind's line layout is described once and drives both its reader and its writer.
#include "content/Templates.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <optional>
#include <type_traits>

#include "base/Files.h"
#include "base/Text.h"
#include "content/RecordFiles.h"

namespace fs = std::filesystem;

namespace {

// How a number line shows the stored bits: the game writes job, zone kind and shop subtype as signed numbers.
enum class TForm { Signed, Unsigned };

// A count line and where it stood, so a list that cannot fit can name it.
struct TCountLine {
  int32_t value = 0;
  // Counted from 1: the reader stores `next` after taking the line, and that zero-based index of
  // the following line is this line's own number.
  int line = 0;
  std::string field;
};

// One pass over a template's lines, either reading them into a record or writing the record's lines.
class TLineCodec {
 public:
  virtual ~TLineCodec() = default;
  // The describe functions branch on this to size their lists before the entry loops, so the same
  // loop over the container's size serves both directions.
  virtual bool Reading() const = 0;
  // Stays true once set. The reader's methods then return without touching their arguments, so a
  // describe function need not test it after every line.
  bool Failed() const { return failed; }

  // The header line: written as given, skipped on reading without a check.
  virtual void Header(std::string_view header) = 0;
  // A line that carries nothing: written empty, skipped on reading.
  virtual void Blank() = 0;
  // `value` is not const because the same call fills it when reading and takes the line from it
  // when writing.
  virtual void Text(std::string_view field, std::string& value) = 0;
  // `fallback` is what a line that is not an integer gives; none makes such a line fail the read.
  virtual void Number(std::string_view field, int64_t& value, std::optional<int64_t> fallback) = 0;
  virtual void Flag(std::string_view field, bool& value, std::optional<bool> fallback) = 0;
  // `size` is what the writer puts on the line. The reader ignores it and returns the number found
  // in the file, or 0 after a failure.
  virtual TCountLine Count(std::string_view field, std::size_t size) = 0;
  // Whether `count` entries of `linesPerEntry` lines can follow; a list longer than the file fails the read.
  virtual bool Fits(const TCountLine& count, int linesPerEntry) = 0;
  // Every line left, to the end of the file.
  virtual void Rest(std::vector<std::string>& lines) = 0;

 protected:
  bool failed = false;
};

std::string Trimmed(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return std::string(text);
}

// Decimal only, within the 32-bit signed range, with spaces and tabs around it ignored. "+5" gives
// 5, while an empty line, "12a" and 2147483648 give nothing.
std::optional<int64_t> ParseInteger(std::string_view line) {
  std::string text = Trimmed(line);
  std::string_view digits = text;
  // std::from_chars accepts a minus but no plus, so the plus is removed here. The second sign test
  // is needed because "+-5" would otherwise pass as -5.
  if (!digits.empty() && digits.front() == '+') {
    digits.remove_prefix(1);
    if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) return std::nullopt;
  }
  if (digits.empty()) return std::nullopt;
  int64_t value = 0;
  const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  // std::from_chars stops quietly at the first character that is not a digit, so the end pointer
  // must be compared too, or "12abc" would read as 12.
  if (ec != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max()) return std::nullopt;
  return value;
}

// "TRUE"/"FALSE" in any case, or a number (0 is False).
std::optional<bool> ParseBoolean(std::string_view line) {
  const std::string text = AsciiLower(Trimmed(line));
  if (text == "true") return true;
  if (text == "false") return false;
  if (const auto number = ParseInteger(text)) return *number != 0;
  return std::nullopt;
}

// Walks the lines with one index. The first failure freezes the position and the error text, so
// the message names the line that first went wrong.
class TLineReader final : public TLineCodec {
 public:
  // `lines` is kept by reference, so the caller's vector must outlive the reader; `file` is used
  // only in error messages.
  TLineReader(const std::vector<std::string>& lines, std::string file) : lines(lines), file(std::move(file)) {}

  bool Reading() const override { return true; }
  const std::string& Error() const { return error; }

  void Header(std::string_view) override { Skip(); }
  void Blank() override { Skip(); }

  void Text(std::string_view, std::string& value) override {
    if (failed) return;
    value = Take();
  }

  void Number(std::string_view field, int64_t& value, std::optional<int64_t> fallback) override {
    if (failed) return;
    // Tested before Take, which moves `next` on even past the end.
    const bool pastEnd = next >= lines.size();
    const std::string& line = Take();
    if (const auto number = ParseInteger(line)) {
      value = *number;
    } else if (fallback) {
      // Also reached past the end of the file, where Take gives an empty text: a field missing
      // from a short file gets its fallback instead of an error.
      value = *fallback;
    } else {
      Fail(field, pastEnd, QuotePrefix(line) + " is not an integer");
    }
  }

  void Flag(std::string_view field, bool& value, std::optional<bool> fallback) override {
    if (failed) return;
    const bool pastEnd = next >= lines.size();
    const std::string& line = Take();
    if (const auto flag = ParseBoolean(line)) {
      value = *flag;
    } else if (fallback) {
      value = *fallback;
    } else {
      Fail(field, pastEnd, QuotePrefix(line) + " is not TRUE or FALSE");
    }
  }

  TCountLine Count(std::string_view field, std::size_t) override {
    int64_t value = 0;
    // A count has no fallback, since a guessed length would misplace every line after it.
    Number(field, value, std::nullopt);
    TCountLine count{0, static_cast<int>(next), std::string(field)};
    if (failed) return count;
    if (value < 0) {
      Fail(field, false, std::to_string(value) + " is not a count");
      return count;
    }
    // Loses nothing: ParseInteger has already limited the value to 32 bits, and negative numbers
    // were turned away above.
    count.value = static_cast<int32_t>(value);
    return count;
  }

  // Called before a list is resized, so a huge count in a damaged file fails here instead of
  // allocating memory. Both factors are widened to 64 bits so that their product cannot wrap.
  bool Fits(const TCountLine& count, int linesPerEntry) override {
    if (failed) return false;
    // `next` can lie beyond the last line after fallbacks, texts and blanks read past the end.
    // Without the min the unsigned subtraction would wrap to an enormous number of lines left.
    const std::size_t left = lines.size() - std::min(next, lines.size());
    if (static_cast<uint64_t>(count.value) * static_cast<uint64_t>(linesPerEntry) <= left) return true;
    // Set directly, not through Fail, because Fail reports the line last taken and the count may
    // stand several lines earlier.
    failed = true;
    error = file + " line " + std::to_string(count.line) + " (" + count.field + "): " + std::to_string(count.value) +
            " entries of " + std::to_string(linesPerEntry) + " lines do not fit in the " + std::to_string(left) +
            " lines that follow";
    return false;
  }

  void Rest(std::vector<std::string>& rest) override {
    if (failed) return;
    rest.clear();
    while (next < lines.size()) rest.push_back(Take());
  }

 private:
  // The next line, or an empty text past the end of the file; counts the line either way.
  const std::string& Take() {
    // Static, so the reference returned past the end stays valid after the call.
    static const std::string kEmpty;
    const std::size_t index = next++;
    return index < lines.size() ? lines[index] : kEmpty;
  }

  void Skip() {
    if (!failed) Take();
  }

  // Must follow the Take of the offending line, as `next` then equals its number counted from 1.
  // Past the end, `what` would only quote an empty text, so it is replaced.
  void Fail(std::string_view field, bool pastEnd, const std::string& what) {
    failed = true;
    const std::string where = file + " line " + std::to_string(next) + " (" + std::string(field) + "): ";
    error = where + (pastEnd ? std::string("the file ends before this line") : what);
  }

  const std::vector<std::string>& lines;
  std::string file;
  std::string error;
  std::size_t next = 0;
};

// Collects the lines in memory and touches no file. A failure does not stop it; WriteTemplate
// tests Failed once at the end and drops the lines.
class TLineWriter final : public TLineCodec {
 public:
  bool Reading() const override { return false; }
  const std::vector<std::string>& Lines() const { return lines; }

  void Header(std::string_view header) override { lines.emplace_back(header); }
  void Blank() override { lines.emplace_back(); }
  void Text(std::string_view, std::string& value) override { Put(value); }
  void Number(std::string_view, int64_t& value, std::optional<int64_t>) override {
    lines.push_back(std::to_string(value));
  }
  void Flag(std::string_view, bool& value, std::optional<bool>) override {
    lines.emplace_back(value ? "TRUE" : "FALSE");
  }
  // The returned field name stays empty because this class's Fits accepts every list and reports
  // nothing.
  TCountLine Count(std::string_view, std::size_t size) override {
    lines.push_back(std::to_string(size));
    return TCountLine{static_cast<int32_t>(size), static_cast<int>(lines.size()), {}};
  }
  bool Fits(const TCountLine&, int) override { return true; }
  void Rest(std::vector<std::string>& rest) override {
    for (const std::string& line : rest) Put(line);
  }

 private:
  // A line break inside a text would shift every later line of the file.
  void Put(const std::string& text) {
    if (text.find_first_of("\r\n") != std::string::npos) failed = true;
    lines.push_back(text);
  }

  std::vector<std::string> lines;
};

// The plain integer type behind T: T itself, or an enumeration's underlying type.
// std::make_unsigned_t in the conversions below is then given an integer type for both.
template <typename T, bool = std::is_enum_v<T>>
struct TStorage {
  using type = T;
};
template <typename T>
struct TStorage<T, true> {
  using type = std::underlying_type_t<T>;
};

template <typename T>
constexpr TForm NaturalForm() {
  return std::is_signed_v<typename TStorage<T>::type> ? TForm::Signed : TForm::Unsigned;
}

// Shows the stored bits in the chosen form: a byte holding 255 becomes 255 as Unsigned and -1 as
// Signed.
template <typename T>
int64_t ToNumber(T value, TForm form) {
  using Stored = typename TStorage<T>::type;
  using Bits = std::make_unsigned_t<Stored>;
  // Going through the unsigned type first makes the widening below fill with zeros, whatever the
  // sign of the stored type.
  const auto bits = static_cast<Bits>(static_cast<Stored>(value));
  if (form == TForm::Signed) return static_cast<int64_t>(static_cast<std::make_signed_t<Bits>>(bits));
  return static_cast<int64_t>(bits);
}

// Keeps the low bytes, as a number assigned to a byte field does; unnamed values stay stored.
template <typename T>
T FromNumber(int64_t number) {
  using Stored = typename TStorage<T>::type;
  using Bits = std::make_unsigned_t<Stored>;
  // For a byte field -1 and 255 both store 255, so either form of ToNumber reads back to the same
  // bits; 300 would store 44.
  return static_cast<T>(static_cast<Stored>(static_cast<Bits>(static_cast<uint64_t>(number))));
}

// Carries a field of any integer or enumeration type through int64_t, since the virtual Number
// cannot be a template. On a failed read the target keeps its value.
template <typename T>
void Integer(TLineCodec& io, std::string_view field, T& target, std::optional<int64_t> fallback = std::nullopt,
             TForm form = NaturalForm<T>()) {
  int64_t value = ToNumber(target, form);
  io.Number(field, value, fallback);
  if (io.Reading() && !io.Failed()) target = FromNumber<T>(value);
}

// Builds names such as "Skills[3]" for the reader's error messages; the writer ignores them.
std::string Indexed(std::string_view field, std::size_t index) {
  return std::string(field) + "[" + std::to_string(index) + "]";
}

// The order of the calls is the file format. Adding, removing or moving one shifts every later
// line for reader and writer alike.
void DescribeNpcDef(TLineCodec& io, TNPCDef& d) {
  io.Header(kNpcDefHeader);
  io.Text("Name", d.Name);
  Integer(io, "Job", d.Job);
  io.Text("FactionID", d.FactionID);
  Integer(io, "sex", d.sex, 0);
  io.Text("BodyType", d.BodyType);
  io.Flag("PlayerClass", d.PlayerClass, false);
  io.Flag("DoNotUse", d.DoNotUse, false);
  io.Blank();
  // No count line precedes these two lists, so the reader takes as many lines as the record's
  // containers already hold.
  for (std::size_t i = 0; i < d.Statistics.size(); ++i) Integer(io, Indexed("Statistics", i), d.Statistics[i]);
  for (std::size_t i = 0; i < d.Skills.size(); ++i) Integer(io, Indexed("Skills", i), d.Skills[i]);

  const TCountLine sprites = io.Count("sprite count", d.Sprites.size());
  if (!io.Fits(sprites, 1)) return;
  if (io.Reading()) {
    d.Sprites.assign(static_cast<std::size_t>(sprites.value), std::string());
    // Kept as long as Sprites, with -1 in every slot, because the text carries names only.
    d.SpriteIDs.assign(static_cast<std::size_t>(sprites.value), -1);
  }
  for (std::size_t i = 0; i < d.Sprites.size(); ++i) io.Text(Indexed("Sprites", i), d.Sprites[i]);

  const TCountLine items = io.Count("item count", d.Inventory.size());
  // The 4 must match the number of lines the loop below handles for each item.
  if (!io.Fits(items, 4)) return;
  if (io.Reading()) d.Inventory.resize(static_cast<std::size_t>(items.value));
  for (std::size_t i = 0; i < d.Inventory.size(); ++i) {
    TInventDefItem& item = d.Inventory[i];
    Integer(io, Indexed("ItemKind", i), item.ItemKind);
    Integer(io, Indexed("AmmoType", i), item.AmmoType);
    io.Text(Indexed("ShortCut", i), item.ShortCut);
    Integer(io, Indexed("Quantity", i), item.Quantity);
  }
}

void DescribeZoneDef(TLineCodec& io, TZoneDef& d) {
  io.Header(kZoneDefHeader);
  io.Text("Name", d.Name);
  io.Flag("Indoor", d.Indoor, std::nullopt);
  Integer(io, "Kind", d.Kind, std::nullopt, TForm::Signed);
  // Only the number is taken here. Five more lines come before the entries, so the check has to
  // wait until they are consumed.
  const TCountLine entries = io.Count("furniture count", d.Furnitures.size());
  io.Text("Sign", d.Sign);
  io.Flag("IsPrivate", d.IsPrivate, false);
  io.Blank();
  io.Blank();
  io.Blank();
  if (!io.Fits(entries, 3)) return;
  if (io.Reading()) d.Furnitures.resize(static_cast<std::size_t>(entries.value));
  for (std::size_t i = 0; i < d.Furnitures.size(); ++i) {
    TFurnitureProb& entry = d.Furnitures[i];
    io.Text(Indexed("Furnitures.ID", i), entry.ID);
    Integer(io, Indexed("Furnitures.MinQuant", i), entry.MinQuant);
    Integer(io, Indexed("Furnitures.MaxQuant", i), entry.MaxQuant);
  }
}

void DescribeFurniture(TLineCodec& io, TFurniture& d) {
  io.Header(kFurnitureHeader);
  io.Text("Name", d.Name);
  io.Flag("Block", d.Block, std::nullopt);
  io.Flag("BlockView", d.BlockView, std::nullopt);
  io.Flag("Destructible", d.Destructible, std::nullopt);
  Integer(io, "MaxHealth", d.MaxHealth, 0);
  Integer(io, "Cover", d.Cover, 0);
  Integer(io, "Category", d.Category, atClutter);
  // Uses the category just read or about to be written. Each branch handles exactly one line, so
  // the fields below stay in place; on reading, a subcategory not chosen keeps the value it had.
  if (d.Category == atShop) {
    Integer(io, "SubCatShop", d.SubCatShop, 0);
  } else if (d.Category == atWorkItem) {
    Integer(io, "SubCatWork", d.SubCatWork, 0);
  } else {
    io.Blank();
  }
  io.Flag("AlwaysVis", d.AlwaysVis, false);
  Integer(io, "subCatShop2", d.subCatShop2, -1);
  Integer(io, "SubCatStair", d.SubCatStair, -1);
  io.Text("DestSprite", d.DestSprite);
  // Has to be the last call: sprites have no count line, and on reading this consumes everything
  // to the end of the file, empty lines included.
  io.Rest(d.Sprites);
  if (io.Reading() && !io.Failed()) {
    d.DestSpriteID = -1;
    d.SpriteIDs.assign(d.Sprites.size(), -1);
  }
}

// `id` is set from the file name before any line is parsed. After a false return the record may be
// partly filled, up to the line that failed.
template <typename R>
bool ReadTemplate(const fs::path& path, R& record, std::string& id, void (*describe)(TLineCodec&, R&),
                  std::string& error) {
  // With an error_code the test does not throw on a file system error; such a path is reported as
  // not found.
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) {
    error = path.string() + ": file not found";
    return false;
  }
  id = RecordIDFromFileName(path);
  const auto lines = ReadLines(path);
  if (!lines) {
    error = path.string() + ": cannot be read";
    return false;
  }
  TLineReader reader(*lines, path.string());
  describe(reader, record);
  if (reader.Failed()) {
    error = reader.Error();
    return false;
  }
  return true;
}

// Takes the record by value because the describe functions need a modifiable one, while the Save
// functions hold theirs as const.
template <typename R>
bool WriteTemplate(R record, std::string_view folder, std::string_view id, void (*describe)(TLineCodec&, R&)) {
  // Tested before `id` becomes part of a path.
  if (!IsSafeFileID(id)) return false;
  TLineWriter writer;
  describe(writer, record);
  // Leaves before the file is replaced, so a text with a line break in it costs nothing already on
  // disk.
  if (writer.Failed()) return false;
  return ReplaceFileLines(ProgramFolder() / fs::path(folder) / (std::string(id) + ".kep"), writer.Lines());
}

}  // namespace

// The placeholder name remains when the file is missing or cannot be read; otherwise the Name line
// replaces it, even if a later line fails.
bool LoadNpcDefFromFile(const fs::path& path, TNPCDef& def, std::string& error) {
  def.Name = "File Not Found";
  def.Sprites.clear();
  def.SpriteIDs.clear();
  return ReadTemplate(path, def, def.ID, DescribeNpcDef, error);
}

bool LoadZoneDefFromFile(const fs::path& path, TZoneDef& def, std::string& error) {
  def.Name = "File Not Found";
  def.Furnitures.clear();
  return ReadTemplate(path, def, def.ID, DescribeZoneDef, error);
}

// For furniture the ID taken from the file name goes into ShortName, where the other two kinds use
// ID.
bool LoadFurnitureFromFile(const fs::path& path, TFurniture& def, std::string& error) {
  def.Name = "File Not Found";
  def.Sprites.clear();
  def.SpriteIDs.clear();
  return ReadTemplate(path, def, def.ShortName, DescribeFurniture, error);
}

// The file is named after `id`, not def.ID, so a record can be stored under another name. False
// when the ID is refused, a text holds a line break or the file cannot be replaced.
bool SaveNpcDefToFile(const TNPCDef& def, std::string_view id) {
  return WriteTemplate(def, kNpcFolder, id, DescribeNpcDef);
}

bool SaveZoneDefToFile(const TZoneDef& def, std::string_view id) {
  return WriteTemplate(def, kZoneFolder, id, DescribeZoneDef);
}

bool SaveFurnitureToFile(const TFurniture& def, std::string_view id) {
  return WriteTemplate(def, kFurnitureFolder, id, DescribeFurniture);
}
