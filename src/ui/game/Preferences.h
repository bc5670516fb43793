// The player's preferences: display options, the last new-game settings and four window placements.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

// A window's left, top, width and height.
struct TWindowPlacement {
  int posX = 0;
  int posY = 0;
  int Width = 0;
  int Height = 0;
};

// The design values are the defaults of a first start.
struct TPreferences {
  bool AspectRatio = true;  // "Keep Aspect Ratio"
  bool ResizeMode = false;  // "Standard 1:1"
  bool HideMouse = false;
  bool HideCursor = false;
  std::string Skin = "Default";  // the new-game dialog's skin box; read into CurrentSkin
  int CityX = 12;
  int CityY = 12;
  int SectX = 63;  // written, never read
  int SectY = 63;
  int Seed = 800422;
  int Mode = 0;  // "Standard", "Police State", "Zombie Mode", "Gang War"
  int Factions = 5;
  bool Gangs = true;
  bool Respawn = true;
  TWindowPlacement MainForm, Inventory, Map, Journal;
};

// The area of one screen windows may use.
struct TScreenArea {
  int x = 0;
  int y = 0;
  int Width = 0;
  int Height = 0;
};

// A placement read from the file made fit to show: its size held to the screen it lands on (the one it
// overlaps most, else the nearest) and its position moved so the whole window lies on that screen. A
// placement without a size, or no screen, is returned as it is (the window keeps its own placement).
[[nodiscard]] TWindowPlacement FitPlacement(const TWindowPlacement& at, const std::vector<TScreenArea>& screens);

// The executable's path with its extension replaced by ".ini".
[[nodiscard]] std::filesystem::path PreferencesFile(const std::filesystem::path& executable);

// Reads every key with the current value as its default, so a missing key or a value that is not a number
// leaves its field unchanged; a missing file changes nothing. A skin that cannot name a folder below gfx/
// is ignored. Reads display, gameinit, then inventory, map, journal and mainform, the game window last.
void LoadPreferences(const std::filesystem::path& file, TPreferences& prefs);
// Writes every key in the file's order: display, gameinit (sectX and sectY included), mainform, inventory,
// map, journal. False when the file could not be written.
[[nodiscard]] bool SavePreferences(const std::filesystem::path& file, const TPreferences& prefs);
