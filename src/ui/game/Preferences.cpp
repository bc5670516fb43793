// The player's preferences in the ini file beside the executable.
#include "ui/game/Preferences.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "base/Files.h"
#include "platform/IniFile.h"

namespace {

// Moves the preferences between a TPreferences and the ini file, and fits a stored window
// placement to the screens present. LoadPreferences overwrites a struct that already holds
// defaults, and SavePreferences writes the same sections and keys, so a key renamed in one must be
// renamed in the other. The four window placements go through a shared pair of helpers. Loading
// takes their numbers as they stand; FitPlacement is the separate step that makes them usable.
void ReadPlacement(const TIniFile& ini, const char* section, TWindowPlacement& at) {
  at.posX = ini.ReadInteger(section, "posX", at.posX);
  at.posY = ini.ReadInteger(section, "posY", at.posY);
  at.Width = ini.ReadInteger(section, "Width", at.Width);
  at.Height = ini.ReadInteger(section, "Height", at.Height);
}

void WritePlacement(TIniFile& ini, const char* section, const TWindowPlacement& at) {
  ini.WriteInteger(section, "posX", at.posX);
  ini.WriteInteger(section, "posY", at.posY);
  ini.WriteInteger(section, "Width", at.Width);
  ini.WriteInteger(section, "Height", at.Height);
}

}  // namespace

// Scores each screen by the area it shares with the window, then by its distance, and afterwards
// shrinks and shifts the window into the winner.
TWindowPlacement FitPlacement(const TWindowPlacement& at, const std::vector<TScreenArea>& screens) {
  if (at.Width <= 0 || at.Height <= 0 || screens.empty()) return at;
  // 64-bit: a position or size near the integer limits must not wrap.
  const int64_t left = at.posX, top = at.posY;
  const int64_t right = left + at.Width, bottom = top + at.Height;
  const TScreenArea* best = nullptr;
  // The overlap starts at -1 so that even a screen sharing nothing (0) beats it. With a non-empty
  // list, best is therefore set after the first pass.
  int64_t bestOverlap = -1, bestDistance = std::numeric_limits<int64_t>::max();
  for (const TScreenArea& s : screens) {
    const int64_t w = std::min<int64_t>(right, int64_t{s.x} + s.Width) - std::max<int64_t>(left, s.x);
    const int64_t h = std::min<int64_t>(bottom, int64_t{s.y} + s.Height) - std::max<int64_t>(top, s.y);
    // Both sides must be positive: for a window off to the left and above, two negative lengths
    // would multiply into a false positive area.
    const int64_t overlap = w > 0 && h > 0 ? w * h : 0;
    // The gap along each axis, 0 where the spans touch or overlap.
    const int64_t dx = std::max<int64_t>({int64_t{s.x} - right, left - (int64_t{s.x} + s.Width), 0});
    const int64_t dy = std::max<int64_t>({int64_t{s.y} - bottom, top - (int64_t{s.y} + s.Height), 0});
    // The larger gap counts, not the diagonal: 300 across and 400 down gives 400.
    const int64_t distance = std::max(dx, dy);
    // Both comparisons are strict, so on a full tie the earlier screen in the list stays.
    if (overlap > bestOverlap || (overlap == bestOverlap && distance < bestDistance)) {
      best = &s;
      bestOverlap = overlap;
      bestDistance = distance;
    }
  }
  TWindowPlacement fit;
  // The size is settled before the position, because std::clamp needs its lower bound not above
  // its upper one, and that holds only once the window is no larger than the screen. Example: an
  // 800x600 window at 1800,100 with two 1920x1080 screens side by side shares 120x600 with the
  // first and 680x600 with the second. The second wins, posX is clamped to 1920..3040 and becomes
  // 1920, and posY stays 100.
  fit.Width = std::min(at.Width, best->Width);
  fit.Height = std::min(at.Height, best->Height);
  fit.posX = static_cast<int>(std::clamp<int64_t>(left, best->x, int64_t{best->x} + best->Width - fit.Width));
  fit.posY = static_cast<int>(std::clamp<int64_t>(top, best->y, int64_t{best->y} + best->Height - fit.Height));
  return fit;
}

std::filesystem::path PreferencesFile(const std::filesystem::path& executable) {
  std::filesystem::path file = executable;
  file.replace_extension(".ini");
  return file;
}

void LoadPreferences(const std::filesystem::path& file, TPreferences& prefs) {
  const TIniFile ini(file);
  if (!ini.Exists()) return;
  prefs.AspectRatio = ini.ReadBool("display", "aspectratio", prefs.AspectRatio);
  prefs.ResizeMode = ini.ReadBool("display", "resizemode", prefs.ResizeMode);
  prefs.HideMouse = ini.ReadBool("display", "hidemouse", prefs.HideMouse);
  prefs.HideCursor = ini.ReadBool("display", "hidecursor", prefs.HideCursor);
  // The skin names a folder below gfx/: one that would leave it is not taken.
  const std::string skin = ini.ReadString("display", "skin", prefs.Skin);
  if (IsSafeFileID(skin)) prefs.Skin = skin;
  prefs.CityX = ini.ReadInteger("gameinit", "cityX", prefs.CityX);
  prefs.CityY = ini.ReadInteger("gameinit", "cityY", prefs.CityY);
  prefs.Seed = ini.ReadInteger("gameinit", "seed", prefs.Seed);
  prefs.Gangs = ini.ReadBool("gameinit", "gangs", prefs.Gangs);
  prefs.Factions = ini.ReadInteger("gameinit", "factions", prefs.Factions);
  prefs.Respawn = ini.ReadBool("gameinit", "respawn", prefs.Respawn);
  prefs.Mode = ini.ReadInteger("gameinit", "mode", prefs.Mode);
  ReadPlacement(ini, "inventory", prefs.Inventory);
  ReadPlacement(ini, "map", prefs.Map);
  ReadPlacement(ini, "journal", prefs.Journal);
  ReadPlacement(ini, "mainform", prefs.MainForm);
}

bool SavePreferences(const std::filesystem::path& file, const TPreferences& prefs) {
  TIniFile ini(file);
  ini.WriteBool("display", "aspectratio", prefs.AspectRatio);
  ini.WriteBool("display", "resizemode", prefs.ResizeMode);
  ini.WriteBool("display", "hidemouse", prefs.HideMouse);
  ini.WriteBool("display", "hidecursor", prefs.HideCursor);
  ini.WriteString("display", "skin", prefs.Skin);
  ini.WriteInteger("gameinit", "cityX", prefs.CityX);
  ini.WriteInteger("gameinit", "cityY", prefs.CityY);
  ini.WriteInteger("gameinit", "sectX", prefs.SectX);
  ini.WriteInteger("gameinit", "sectY", prefs.SectY);
  ini.WriteInteger("gameinit", "seed", prefs.Seed);
  ini.WriteInteger("gameinit", "mode", prefs.Mode);
  ini.WriteInteger("gameinit", "factions", prefs.Factions);
  ini.WriteBool("gameinit", "gangs", prefs.Gangs);
  ini.WriteBool("gameinit", "respawn", prefs.Respawn);
  WritePlacement(ini, "mainform", prefs.MainForm);
  WritePlacement(ini, "inventory", prefs.Inventory);
  WritePlacement(ini, "map", prefs.Map);
  WritePlacement(ini, "journal", prefs.Journal);
  // Success is judged by this call alone; no result is taken from the writes above.
  return ini.UpdateFile();
}
