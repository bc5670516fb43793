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

// Splits text into lines at CR LF, LF or a lone CR alike; a last line without an end is kept.
std::vector<std::string> SplitLines(std::string_view text);

// Reads a text file as lines (CR LF, LF or CR); nullopt when it cannot be opened.
std::optional<std::vector<std::string>> ReadLines(const std::filesystem::path& file);

// Joins lines, each ended with CR LF, as the game writes its text files.
std::string JoinLines(const std::vector<std::string>& lines);

// One file of a replacement and the bytes it is to hold.
struct TReplacement {
  std::filesystem::path File;
  std::string Bytes;
};

// Replaces files as one: each is written to "<file>.tmp" beside it and flushed to the disk, and only when
// every temporary was written are they renamed over their files, in order; so a failed write leaves every
// old file whole. Temporaries a killed earlier write left behind are removed first, and those of a failed
// write after it. Creates missing folders. False when anything failed, with `failed` (when given) set to
// the file whose write or rename failed.
[[nodiscard]] bool ReplaceFiles(const std::vector<TReplacement>& files, std::filesystem::path* failed = nullptr);
// The same for one file.
[[nodiscard]] bool ReplaceFile(const std::filesystem::path& file, std::string_view bytes);
[[nodiscard]] bool ReplaceFileLines(const std::filesystem::path& file, const std::vector<std::string>& lines);

// Names of the regular files in a folder whose name ends in `extension` (compared case-insensitively,
// e.g. ".kep"), hidden files included, in byte-wise ascending order so the order never depends on the
// file system. An absent folder lists nothing.
std::vector<std::string> ListFolder(const std::filesystem::path& folder, std::string_view extension);

// Names of the sub-folders of a folder, byte-wise ascending.
std::vector<std::string> ListSubFolders(const std::filesystem::path& folder);

// The longest ID a file name is built from.
inline constexpr std::size_t kMaxFileIDLength = 124;

// True when an ID can safely name a file inside its folder: not empty, at most 124 bytes, and holding no
// path separator, "..", or control character.
[[nodiscard]] bool IsSafeFileID(std::string_view id);
