// File services: the program folder, line files, sorted folder listings and safe replacement.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The folder data/, gfx/ and saves/ live in: the executable's folder in the game, a temporary one in tests.
const std::filesystem::path& ProgramFolder();
void SetProgramFolder(const std::filesystem::path& folder);

// Reads a whole file as bytes; nullopt when it cannot be opened.
std::optional<std::string> ReadFileBytes(const std::filesystem::path& file);

// Splits text into lines at LF, dropping a CR before it; a last line without an end is kept.
std::vector<std::string> SplitLines(std::string_view text);

// Reads a text file as lines (CR LF or LF); nullopt when it cannot be opened.
std::optional<std::vector<std::string>> ReadLines(const std::filesystem::path& file);

// Joins lines, each ended with CR LF, as the game writes its text files.
std::string JoinLines(const std::vector<std::string>& lines);

// Replaces a file through a temporary file in the same folder and a rename, so a failed write leaves the
// old file whole. Creates missing folders. False when anything failed.
[[nodiscard]] bool ReplaceFile(const std::filesystem::path& file, std::string_view bytes);
[[nodiscard]] bool ReplaceFileLines(const std::filesystem::path& file, const std::vector<std::string>& lines);

// Names of the regular files in a folder whose name ends in `extension` (compared case-insensitively,
// e.g. ".kep"), hidden files included, in byte-wise ascending order so the order never depends on the
// file system. An absent folder lists nothing.
std::vector<std::string> ListFolder(const std::filesystem::path& folder, std::string_view extension);

// Names of the sub-folders of a folder, byte-wise ascending.
std::vector<std::string> ListSubFolders(const std::filesystem::path& folder);

// True when an ID can safely name a file inside its folder: not empty, at most 124 bytes, and holding no
// path separator, "..", or control character.
[[nodiscard]] bool IsSafeFileID(std::string_view id);
