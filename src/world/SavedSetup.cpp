// The saved world setup: writing and reading saves/world.sav.
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "base/Files.h"
#include "base/LineReader.h"
#include "base/Text.h"
#include "world/GameSetup.h"
#include "world/World.h"

// Turns a world's settings into thirteen lines of text and back, one value per line, told apart by
// position. SaveLines checks the settings and builds the lines, which SaveToFile writes;
// LoadFromFile reads them into a local setup and hands it over once every field has passed. Both
// directions use kNumberFields and SkinProblem, so a limit changed there holds for saving and
// loading alike. A completed load also sets the global CurrentSkin.
std::string CurrentSkin = "Default";

std::filesystem::path WorldSaveFile() { return ProgramFolder() / "saves" / "world.sav"; }

namespace {

constexpr int kSetupLines = 12;  // the turn on line 13 is written but never read back

// A numeric field of the file: its line, its name and the range a setup must keep to be generated again.
// Saving and loading check the same table, so every file written reads back.
struct TNumberField {
  int line;
  std::string_view name;
  // Both ends are inclusive. The 64-bit type holds InitSeed's full range and lets a value be
  // compared before `set` narrows it; unchecked, 65537 would become 1 in a uint16_t field.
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

bool InRange(const TNumberField& field, int64_t value) { return value >= field.low && value <= field.high; }

// The skin names a folder below gfx/: it must stay inside it.
std::string SkinProblem(const std::string& skin) {
  return IsSafeFileID(skin) ? std::string() : QuotePrefix(skin) + " cannot name a skin folder";
}

}  // namespace

std::optional<std::vector<std::string>> TWorld::SaveLines() const {
  // Only what LoadFromFile accepts is written.
  for (const TNumberField& field : kNumberFields)
    if (!InRange(field, field.get(Settings))) return std::nullopt;
  if (!SkinProblem(Settings.Skin).empty()) return std::nullopt;
  return std::vector<std::string>{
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
}

bool TWorld::SaveToFile(const std::filesystem::path& path) const {
  const auto lines = SaveLines();
  // Settings that fail the check stop here, before the file is touched.
  return lines && ReplaceFileLines(path, *lines);
}

bool TWorld::LoadFromFile(const std::filesystem::path& path, TGameSetup& setup, std::string& error) {
  error.clear();
  std::error_code ec;
  const bool exists = std::filesystem::exists(path, ec);
  // `exists` also returns false on an error, so `ec` is tested first; otherwise a failed lookup
  // would pass for a missing file.
  if (ec) {
    error = path.string() + ": cannot tell whether the file exists (" + ec.message() + ")";
    return false;
  }
  // A missing file counts as success and leaves `setup` and CurrentSkin as they were.
  if (!exists) return true;
  const std::optional<std::vector<std::string>> lines = ReadLines(path);
  if (!lines) {
    error = path.string() + ": the file cannot be read";
    return false;
  }

  // Line 1 is the header; what it says does not matter. The lines are read in file order.
  TLineReader in(*lines, path.string());
  TGameSetup read;
  const auto number = [&](int line) {
    for (const TNumberField& field : kNumberFields) {
      if (field.line != line) continue;
      const int64_t value = in.Number(field.line, field.name, field.low, field.high);
      if (!in.Failed()) field.set(read, value);
    }
  };
  for (int line = 2; line <= 7; ++line) number(line);
  read.AllowGangs = in.Flag(8, "AllowGangs");
  read.DebugOut = in.Flag(9, "DebugOut");
  number(10);
  read.Skin = in.Text(kSkinLine, "Skin");
  // The skin is blamed only if nothing failed before it, so an earlier error is kept.
  if (const std::string problem = SkinProblem(read.Skin); !in.Failed() && !problem.empty())
    in.Fail(kSkinLine, "Skin", problem);
  read.AllowRespawn = in.Flag(kSetupLines, "AllowRespawn");
  if (in.Failed()) {
    error = in.Error();
    return false;
  }
  setup = read;
  CurrentSkin = read.Skin;
  return true;
}
