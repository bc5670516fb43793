// The saved world setup: writing and reading saves/world.sav.
#include <charconv>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "base/Files.h"
#include "base/Text.h"
#include "world/GameSetup.h"
#include "world/World.h"

std::string CurrentSkin = "Default";

std::filesystem::path WorldSaveFile() { return ProgramFolder() / "saves" / "world.sav"; }

namespace {

constexpr int kSetupLines = 12;  // the turn on line 13 is written but never read back

std::string Trimmed(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return std::string(text);
}

// A decimal number with an optional sign, within the 64-bit range.
std::optional<int64_t> ParseNumber(std::string_view line) {
  const std::string text = Trimmed(line);
  std::string_view digits = text;
  if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
  if (digits.empty() || digits.front() == '+') return std::nullopt;
  int64_t value = 0;
  const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (ec != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  return value;
}

std::optional<bool> ParseFlag(std::string_view line) {
  const std::string text = AsciiLower(Trimmed(line));
  if (text == "true") return true;
  if (text == "false") return false;
  if (const auto number = ParseNumber(text)) return *number != 0;
  return std::nullopt;
}

const char* FlagText(bool value) { return value ? "TRUE" : "FALSE"; }

// A numeric field of the file: its line, its name and the range a setup must keep to be generated again.
// Saving and loading check the same table, so every file written reads back.
struct TNumberField {
  int line;
  std::string_view name;
  int64_t low, high;
  int64_t (*get)(const TGameSetup&);
  void (*set)(TGameSetup&, int64_t);
};

constexpr TNumberField kNumberFields[] = {
    {2, "InitSeed", 0, std::numeric_limits<uint32_t>::max(), [](const TGameSetup& s) -> int64_t { return s.InitSeed; },
     [](TGameSetup& s, int64_t v) { s.InitSeed = static_cast<uint32_t>(v); }},
    {3, "CityWidth", kMinCitySectors, kMaxCitySectors, [](const TGameSetup& s) -> int64_t { return s.CityWidth; },
     [](TGameSetup& s, int64_t v) { s.CityWidth = static_cast<uint16_t>(v); }},
    {4, "CityHeight", kMinCitySectors, kMaxCitySectors, [](const TGameSetup& s) -> int64_t { return s.CityHeight; },
     [](TGameSetup& s, int64_t v) { s.CityHeight = static_cast<uint16_t>(v); }},
    {5, "RegionWidth", kSectorTiles, kSectorTiles, [](const TGameSetup& s) -> int64_t { return s.RegionWidth; },
     [](TGameSetup& s, int64_t v) { s.RegionWidth = static_cast<uint16_t>(v); }},
    {6, "RegionHeight", kSectorTiles, kSectorTiles, [](const TGameSetup& s) -> int64_t { return s.RegionHeight; },
     [](TGameSetup& s, int64_t v) { s.RegionHeight = static_cast<uint16_t>(v); }},
    {7, "GameMode", gmStandard, gmGangWar, [](const TGameSetup& s) -> int64_t { return ToByte(s.GameMode); },
     [](TGameSetup& s, int64_t v) { s.GameMode = FromByte<TGameMode>(static_cast<uint8_t>(v)); }},
    {10, "GangCount", 0, kMaxGangCount, [](const TGameSetup& s) -> int64_t { return s.GangCount; },
     [](TGameSetup& s, int64_t v) { s.GangCount = static_cast<uint16_t>(v); }},
};

constexpr int kSkinLine = 11;

// Why the value cannot be kept; empty when it can.
std::string RangeProblem(const TNumberField& field, int64_t value) {
  if (value >= field.low && value <= field.high) return {};
  return std::to_string(value) + " is outside " + std::to_string(field.low) + " to " + std::to_string(field.high);
}

// The skin names a folder below gfx/: it must stay inside it.
std::string SkinProblem(const std::string& skin) {
  return IsSafeFileID(skin) ? std::string() : "\"" + skin + "\" cannot name a skin folder";
}

// Reads the setup lines in order; the first failure is kept with its file, line and field.
class TSetupReader {
 public:
  TSetupReader(const std::vector<std::string>& lines, std::string file) : lines(lines), file(std::move(file)) {}

  bool Failed() const { return !error.empty(); }
  const std::string& Error() const { return error; }

  void Number(const TNumberField& field, TGameSetup& setup) {
    if (Failed()) return;
    const std::string* line = Line(field.line, field.name);
    if (!line) return;
    const auto value = ParseNumber(*line);
    if (!value) return Fail(field.line, field.name, "\"" + *line + "\" is not an integer");
    if (const std::string problem = RangeProblem(field, *value); !problem.empty())
      return Fail(field.line, field.name, problem);
    field.set(setup, *value);
  }

  bool Flag(int number, std::string_view field) {
    if (Failed()) return false;
    const std::string* line = Line(number, field);
    if (!line) return false;
    const auto value = ParseFlag(*line);
    if (!value) {
      Fail(number, field, "\"" + *line + "\" is not TRUE or FALSE");
      return false;
    }
    return *value;
  }

  std::string SkinName(int number, std::string_view field) {
    if (Failed()) return {};
    const std::string* line = Line(number, field);
    if (!line) return {};
    if (const std::string problem = SkinProblem(*line); !problem.empty()) {
      Fail(number, field, problem);
      return {};
    }
    return *line;
  }

 private:
  const std::string* Line(int number, std::string_view field) {
    if (static_cast<size_t>(number) > lines.size()) {
      Fail(number, field, "the file ends before this line");
      return nullptr;
    }
    return &lines[static_cast<size_t>(number - 1)];
  }

  void Fail(int number, std::string_view field, const std::string& what) {
    error = file + " line " + std::to_string(number) + " (" + std::string(field) + "): " + what;
  }

  const std::vector<std::string>& lines;
  std::string file;
  std::string error;
};

}  // namespace

bool TWorld::SaveToFile(const std::filesystem::path& path) const {
  // Only what LoadFromFile accepts is written.
  for (const TNumberField& field : kNumberFields)
    if (!RangeProblem(field, field.get(Settings)).empty()) return false;
  if (!SkinProblem(Settings.Skin).empty()) return false;
  const std::vector<std::string> lines = {
      std::string(kWorldDefHeader),
      std::to_string(Settings.InitSeed),
      std::to_string(Settings.CityWidth),
      std::to_string(Settings.CityHeight),
      std::to_string(Settings.RegionWidth),
      std::to_string(Settings.RegionHeight),
      std::to_string(ToByte(Settings.GameMode)),
      FlagText(Settings.AllowGangs),
      FlagText(Settings.DebugOut),
      std::to_string(Settings.GangCount),
      Settings.Skin,
      FlagText(Settings.AllowRespawn),
      std::to_string(Turn),
  };
  return ReplaceFileLines(path, lines);
}

bool TWorld::LoadFromFile(const std::filesystem::path& path, TGameSetup& setup, std::string& error) {
  error.clear();
  std::error_code ec;
  const bool exists = std::filesystem::exists(path, ec);
  if (ec) {
    error = path.string() + ": cannot tell whether the file exists (" + ec.message() + ")";
    return false;
  }
  if (!exists) return true;
  const std::optional<std::vector<std::string>> lines = ReadLines(path);
  if (!lines) {
    error = path.string() + ": the file cannot be read";
    return false;
  }

  // Line 1 is the header; what it says does not matter. The lines are read in file order.
  TSetupReader in(*lines, path.string());
  TGameSetup read;
  const auto number = [&](int line) {
    for (const TNumberField& field : kNumberFields)
      if (field.line == line) in.Number(field, read);
  };
  for (int line = 2; line <= 7; ++line) number(line);
  read.AllowGangs = in.Flag(8, "AllowGangs");
  read.DebugOut = in.Flag(9, "DebugOut");
  number(10);
  read.Skin = in.SkinName(kSkinLine, "Skin");
  read.AllowRespawn = in.Flag(kSetupLines, "AllowRespawn");
  if (in.Failed()) {
    error = in.Error();
    return false;
  }
  setup = read;
  CurrentSkin = read.Skin;
  return true;
}
