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

// Reads the setup lines in order; the first failure is kept with its file, line and field.
class TSetupReader {
 public:
  TSetupReader(const std::vector<std::string>& lines, std::string file) : lines(lines), file(std::move(file)) {}

  bool Failed() const { return !error.empty(); }
  const std::string& Error() const { return error; }

  // Line `number` (1-based) as an integer within [low, high].
  int64_t Number(int number, std::string_view field, int64_t low, int64_t high) {
    if (Failed()) return low;
    const std::string* line = Line(number, field);
    if (!line) return low;
    const auto value = ParseNumber(*line);
    if (!value) {
      Fail(number, field, "\"" + *line + "\" is not an integer");
      return low;
    }
    if (*value < low || *value > high) {
      Fail(number, field, std::to_string(*value) + " is outside " + std::to_string(low) + " to " +
                              std::to_string(high));
      return low;
    }
    return *value;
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
    // The skin names a folder below gfx/: it must stay inside it.
    if (!IsSafeFileID(*line)) {
      Fail(number, field, "\"" + *line + "\" cannot name a skin folder");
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
  // A line break in the skin would shift every later line of the file.
  if (Settings.Skin.find_first_of("\r\n") != std::string::npos) return false;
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
  if (!std::filesystem::exists(path, ec)) return true;
  const std::optional<std::vector<std::string>> lines = ReadLines(path);
  if (!lines) {
    error = path.string() + ": the file cannot be read";
    return false;
  }

  // Line 1 is the header; what it says does not matter.
  TSetupReader in(*lines, path.string());
  TGameSetup read;
  read.InitSeed = static_cast<uint32_t>(in.Number(2, "InitSeed", 0, std::numeric_limits<uint32_t>::max()));
  read.CityWidth = static_cast<uint16_t>(in.Number(3, "CityWidth", kMinCitySectors, kMaxCitySectors));
  read.CityHeight = static_cast<uint16_t>(in.Number(4, "CityHeight", kMinCitySectors, kMaxCitySectors));
  read.RegionWidth = static_cast<uint16_t>(in.Number(5, "RegionWidth", kSectorTiles, kSectorTiles));
  read.RegionHeight = static_cast<uint16_t>(in.Number(6, "RegionHeight", kSectorTiles, kSectorTiles));
  read.GameMode = FromByte<TGameMode>(static_cast<uint8_t>(in.Number(7, "GameMode", gmStandard, gmGangWar)));
  read.AllowGangs = in.Flag(8, "AllowGangs");
  read.DebugOut = in.Flag(9, "DebugOut");
  read.GangCount = static_cast<uint16_t>(in.Number(10, "GangCount", 0, kMaxGangCount));
  read.Skin = in.SkinName(11, "Skin");
  read.AllowRespawn = in.Flag(kSetupLines, "AllowRespawn");
  if (in.Failed()) {
    error = in.Error();
    return false;
  }
  setup = read;
  CurrentSkin = read.Skin;
  return true;
}
