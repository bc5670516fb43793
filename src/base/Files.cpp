// File services over std::filesystem; every listing is sorted before anyone draws from it.
#include "base/Files.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <system_error>

#if __has_include(<unistd.h>)
#include <fcntl.h>
#include <unistd.h>
#define VANTREL_HAS_FSYNC 1
#endif

#include "base/Text.h"

namespace fs = std::filesystem;

namespace {
fs::path& ProgramFolderStore() {
  static fs::path folder = fs::current_path();
  return folder;
}

fs::path TemporaryOf(const fs::path& file) {
  fs::path temp = file;
  temp += ".tmp";
  return temp;
}

// A file or link a killed write left at the temporary's name; anything else there is left to fail the write.
void RemoveLeftover(const fs::path& temp) {
  std::error_code ec;
  const fs::file_status status = fs::symlink_status(temp, ec);
  if (!ec && (fs::is_regular_file(status) || fs::is_symlink(status))) fs::remove(temp, ec);
}

// Writes the bytes and flushes them to the disk, so a rename after it never shows a file the system has
// not stored yet.
bool WriteToDisk(const fs::path& file, std::string_view bytes) {
  std::FILE* out = std::fopen(file.c_str(), "wb");
  if (!out) return false;
  bool ok = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
  ok = std::fflush(out) == 0 && ok;
#ifdef VANTREL_HAS_FSYNC
  ok = ok && ::fsync(::fileno(out)) == 0;
#endif
  ok = std::fclose(out) == 0 && ok;
  return ok;
}

// Stores the folder's new entries (the renames) on the disk; a folder that cannot be opened is no failure.
void SyncFolder([[maybe_unused]] const fs::path& folder) {
#ifdef VANTREL_HAS_FSYNC
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd < 0) return;
  (void)::fsync(fd);
  ::close(fd);
#endif
}

}  // namespace

const fs::path& ProgramFolder() { return ProgramFolderStore(); }

void SetProgramFolder(const fs::path& folder) { ProgramFolderStore() = folder; }

std::optional<std::string> ReadFileBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  // A failed open gives nullopt, while an empty file gives an empty string, so callers can tell
  // the two apart.
  if (!in) return std::nullopt;
  try {
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return bytes;
  } catch (const std::ios_base::failure&) {
    // A read that fails after the open succeeded: a folder, a failing device.
    return std::nullopt;
  }
}

std::vector<std::string> SplitLines(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) {
      lines.emplace_back(text.substr(start));
      break;
    }
    lines.emplace_back(text.substr(start, end - start));
    start = end + 1;
    if (text[end] == '\r' && start < text.size() && text[start] == '\n') ++start;
  }
  return lines;
}

std::optional<std::vector<std::string>> ReadLines(const fs::path& file) {
  auto bytes = ReadFileBytes(file);
  if (!bytes) return std::nullopt;
  return SplitLines(*bytes);
}

// SplitLines restores the same lines as long as none of them holds an LF of its own.
std::string JoinLines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) {
    text += line;
    text += "\r\n";
  }
  return text;
}

bool ReplaceFiles(const std::vector<TReplacement>& files, fs::path* failed) {
  std::error_code ec;
  const auto removeTemporaries = [&files] {
    for (const TReplacement& r : files) RemoveLeftover(TemporaryOf(r.File));
  };
  const auto fail = [&](const fs::path& file) {
    removeTemporaries();
    if (failed) *failed = file;
    return false;
  };
  removeTemporaries();
  for (const TReplacement& r : files) {
    const fs::path folder = r.File.parent_path();
    if (!folder.empty()) fs::create_directories(folder, ec);
    if (ec || !WriteToDisk(TemporaryOf(r.File), r.Bytes)) return fail(r.File);
  }
  // A folder where a file goes would fail its rename after the others were done: refuse before any.
  for (const TReplacement& r : files)
    if (fs::is_directory(fs::symlink_status(r.File, ec))) return fail(r.File);
  for (const TReplacement& r : files) {
    fs::rename(TemporaryOf(r.File), r.File, ec);
    if (ec) return fail(r.File);
    SyncFolder(r.File.parent_path());
  }
  return true;
}

bool ReplaceFile(const fs::path& file, std::string_view bytes) {
  return ReplaceFiles({{file, std::string(bytes)}});
}

bool ReplaceFileLines(const fs::path& file, const std::vector<std::string>& lines) {
  return ReplaceFile(file, JoinLines(lines));
}

std::vector<std::string> ListFolder(const fs::path& folder, std::string_view extension) {
  std::vector<std::string> names;
  std::error_code ec;
  const std::string wanted = AsciiLower(extension);
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    // The type check has its own error code: sharing ec would let one unreadable entry end the
    // loop, where now it is just skipped.
    std::error_code typeError;
    if (!it->is_regular_file(typeError)) continue;
    std::string name = it->path().filename().string();
    // Keeps the subtraction below from wrapping for names shorter than the extension.
    if (name.size() < wanted.size()) continue;
    if (AsciiLower(std::string_view(name).substr(name.size() - wanted.size())) != wanted) continue;
    names.push_back(std::move(name));
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::vector<std::string> ListSubFolders(const fs::path& folder) {
  std::vector<std::string> names;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code typeError;
    if (it->is_directory(typeError)) names.push_back(it->path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

bool IsSafeFileID(std::string_view id) {
  if (id.empty() || id.size() > kMaxFileIDLength) return false;
  if (id.find("..") != std::string_view::npos) return false;
  for (char c : id) {
    const auto b = static_cast<unsigned char>(c);
    if (c == '/' || c == '\\' || b < 0x20 || b == 0x7F) return false;
  }
  return true;
}
