// Readers and writers of the faction files.
#include "world/factions/FactionFiles.h"

#include <system_error>

#include "base/Files.h"
#include "content/RecordFiles.h"
#include "content/RecordLayout.h"

namespace fs = std::filesystem;

// Writes a faction record to its own file and reads it back; the listing supplies the names to
// load. The ID is tested first because it becomes part of the path.
bool SaveFactionFile(const TLocalFaction& faction) {
  // "load.kep" is the folder's index, never a faction.
  if (!IsSafeFileID(faction.ID) || faction.ID == "load") return false;
  const fs::path file = ProgramFolder() / kFactionFolder / (faction.ID.str() + std::string(kRecordFileExtension));
  return ReplaceFile(file, EncodeRecord(faction));
}

std::unique_ptr<TLocalFaction> LoadFactionFile(const fs::path& path, std::string& error) {
  std::error_code ec;
  // With the error code, a failed lookup counts as no regular file instead of throwing, so a
  // missing path or a folder ends in the message below.
  const auto bytes = fs::is_regular_file(path, ec) ? ReadFileBytes(path) : std::nullopt;
  if (!bytes) {
    error = path.string() + ": the faction file cannot be read";
    return nullptr;
  }
  auto faction = std::make_unique<TLocalFaction>();
  if (!DecodeRecord(*bytes, *faction)) {
    error = path.string() + ": the faction file holds " + std::to_string(bytes->size()) + " bytes, not one " +
            std::to_string(LayoutOf<TLocalFaction>().Size()) + "-byte record";
    return nullptr;
  }
  // Must follow the decode, which fills the record; the ID stored in the file is overwritten here.
  faction->ID = RecordIDFromFileName(path);
  return faction;
}

std::vector<std::string> ListFactionFiles() {
  std::vector<std::string> names = ListFolder(ProgramFolder() / kFactionFolder, kRecordFileExtension);
  std::erase(names, std::string("load.kep"));
  return names;
}
