// Readers and writers of the body files.
#include "world/creatures/BodyFiles.h"

#include <filesystem>
#include <system_error>

#include "base/Files.h"
#include "content/RecordLayout.h"

namespace fs = std::filesystem;

namespace {

fs::path BodyFile(std::string_view id, std::string_view extension) {
  // The ID and extension are joined as one string first, because the path's own slash operator
  // would put a separator between them.
  return ProgramFolder() / kBodyFolder / (std::string(id) + std::string(extension));
}

bool HasLineBreak(std::string_view text) { return text.find_first_of("\r\n") != std::string_view::npos; }

}  // namespace

std::optional<TBodyInfo> LoadBodyInfoFile(std::string_view id) {
  // The ID becomes part of a path, so it is checked before any path is built from it.
  if (!IsSafeFileID(id)) return std::nullopt;
  const auto lines = ReadLines(BodyFile(id, kBodyInfoExtension));
  if (!lines) return std::nullopt;
  auto line = [&](std::size_t i) { return i < lines->size() ? (*lines)[i] : std::string(); };
  TBodyInfo info;
  info.NameID = line(0);
  info.Name = line(1);
  info.Description = line(2);
  return info;
}

bool SaveBodyInfoFile(std::string_view id, const TBodyInfo& info) {
  // A line break inside Name would push Description onto a later line, and the reader takes each
  // text by its line number. NameID needs no check because the ID itself is written in its place.
  if (!IsSafeFileID(id) || HasLineBreak(info.Name) || HasLineBreak(info.Description)) return false;
  return ReplaceFileLines(BodyFile(id, kBodyInfoExtension), {std::string(id), info.Name.str(), info.Description.str()});
}

std::optional<std::vector<TBodyPartInfo>> LoadBodyPartsFile(std::string_view id) {
  if (!IsSafeFileID(id)) return std::nullopt;
  const fs::path file = BodyFile(id, kBodyPartsExtension);
  std::error_code ec;
  // With the error code passed, a failed lookup counts as no file instead of throwing.
  if (!fs::is_regular_file(file, ec)) return std::nullopt;
  const auto bytes = ReadFileBytes(file);
  if (!bytes) return std::nullopt;
  const std::size_t size = LayoutOf<TBodyPartInfo>().Size();
  std::vector<TBodyPartInfo> parts;
  // Only whole records are taken: at 296 bytes each, a 600-byte file gives records at 0 and 296,
  // and the 8 bytes from 592 on are left.
  for (std::size_t at = 0; at + size <= bytes->size(); at += size) {
    TBodyPartInfo part;
    if (!DecodeRecord(std::string_view(*bytes).substr(at, size), part)) break;
    parts.push_back(part);
  }
  return parts;
}

bool SaveBodyPartsFile(std::string_view id, const std::vector<TBodyPartInfo>& parts) {
  if (!IsSafeFileID(id)) return false;
  std::string bytes;
  // No count or header is written, so the reader finds the number of records from the file's
  // length alone.
  for (const TBodyPartInfo& part : parts) bytes += EncodeRecord(part);
  return ReplaceFile(BodyFile(id, kBodyPartsExtension), bytes);
}
