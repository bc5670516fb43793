// File services over std::filesystem; every listing is sorted before anyone draws from it.
#include "base/Files.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <system_error>

#include "base/Text.h"

namespace fs = std::filesystem;

namespace {
// Keeps the folder in a function-local static, set on first use to the working directory of that
// moment. SetProgramFolder assigns through the same reference, so references handed out earlier by
// ProgramFolder show the new folder too.
fs::path& ProgramFolderStore() {
  static fs::path folder = fs::current_path();
  return folder;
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
  // Empty text gives no lines, and a final LF adds no empty one: "a\r\n\r\nb" gives "a", "" and
  // "b", while "a\n" gives just "a".
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    const bool last = end == std::string_view::npos;
    if (last) end = text.size();
    std::string_view line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.emplace_back(line);
    start = last ? text.size() : end + 1;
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

bool ReplaceFile(const fs::path& file, std::string_view bytes) {
  std::error_code ec;
  const fs::path folder = file.parent_path();
  // A bare file name has an empty parent path, so there is no folder to create.
  if (!folder.empty()) fs::create_directories(folder, ec);
  if (ec) return false;
  fs::path temp = file;
  // Appends to the whole name instead of replacing the extension, so "a.kep" is written through
  // "a.kep.tmp".
  temp += ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Forces buffered bytes out so that a write error shows in the stream state before the rename;
    // the destructor would not report it.
    out.flush();
    if (!out) {
      // Closed before the removal because Windows can refuse to delete a file that is still open.
      out.close();
      fs::remove(temp, ec);
      return false;
    }
  }
  fs::rename(temp, file, ec);
  if (ec) {
    std::error_code ignored;
    fs::remove(temp, ignored);
    return false;
  }
  return true;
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
  if (id.empty() || id.size() > 124) return false;
  if (id.find("..") != std::string_view::npos) return false;
  for (char c : id) {
    // Where char is signed, bytes from 0x80 up would be negative and count as below 0x20, refusing
    // non-ASCII names.
    const auto b = static_cast<unsigned char>(c);
    if (c == '/' || c == '\\' || b < 0x20 || b == 0x7F) return false;
  }
  return true;
}
