// Build-time program: lays out the program folder's data/ from the content sources, with the game's own writers.
//
// Usage: vantrel_contentmaker CONTENT_FOLDER PROGRAM_FOLDER
// CONTENT_FOLDER/data/** is copied to PROGRAM_FOLDER/data/, the template text files with CR LF line ends; every CONTENT_FOLDER/records/<kind>/<ID>.txt
// ("Field = value" lines, see content/RecordText.h) becomes the binary file the game reads. A source that does
// not read stops the program with its file, line and field; the same sources always give the same bytes.
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "base/Files.h"
#include "content/RecordFiles.h"
#include "content/RecordText.h"
#include "world/creatures/BodyFiles.h"
#include "world/factions/FactionFiles.h"

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kSourceExtension = ".txt";

// Turns one source text into its file below the program folder; false with `error` set when it cannot.
using TMaker =
    std::function<bool(std::string_view id, std::string_view text, const std::string& file, std::string& error)>;

struct TKind {
  std::string_view Folder;  // below records/
  TMaker Make;
};

// A record kind written by one of the record file writers.
template <typename R>
TMaker RecordMaker(TShortString<128> R::*idField, bool (*save)(const R&, std::string_view)) {
  return [idField, save](std::string_view id, std::string_view text, const std::string& file, std::string& error) {
    R record = NoneFilledRecord<R>();
    if (!ParseRecordText(text, file, record, error)) return false;
    // The file name is the ID, as the readers rebuild it.
    record.*idField = id;
    if (!save(record, id)) {
      error = file + ": the record file could not be written";
      return false;
    }
    return true;
  };
}

bool MakeFaction(std::string_view id, std::string_view text, const std::string& file, std::string& error) {
  TLocalFaction faction = NoneFilledRecord<TLocalFaction>();
  if (!ParseRecordText(text, file, faction, error)) return false;
  faction.ID = id;
  if (!SaveFactionFile(faction)) {
    error = file + ": the faction file could not be written";
    return false;
  }
  return true;
}

// A body's .bod: one "[Part]" section per part record.
bool MakeBodyParts(std::string_view id, std::string_view text, const std::string& file, std::string& error) {
  TBodyPartInfo blank = NoneFilledRecord<TBodyPartInfo>();
  blank.ItemIndex = -1;
  std::vector<TBodyPartInfo> parts;
  if (!ParseRecordListText(text, file, "Part", blank, parts, error)) return false;
  if (parts.empty()) {
    error = file + ": a body needs at least one [Part]";
    return false;
  }
  if (!SaveBodyPartsFile(id, parts)) {
    error = file + ": the body file could not be written";
    return false;
  }
  return true;
}

const std::vector<TKind>& Kinds() {
  static const std::vector<TKind> kinds = {
      {"weapon", RecordMaker<TWeapon>(&TWeapon::NameID, &SaveWeaponToFile)},
      {"armor", RecordMaker<TArmor>(&TArmor::NameID, &SaveArmorToFile)},
      {"effects", RecordMaker<TItemEffect>(&TItemEffect::ID, &SaveEffectToFile)},
      {"items", RecordMaker<TMiscItemDef>(&TMiscItemDef::ID, &SaveMiscItemToFile)},
      {"tileset", RecordMaker<TNodeData>(&TNodeData::ID, &SaveNodeToFile)},
      {"buildings", RecordMaker<TBuildingDef>(&TBuildingDef::NameID, &SaveBuildingDefToFile)},
      {"dungeons", RecordMaker<TDungeonDef>(&TDungeonDef::NameID, &SaveDungeonDefToFile)},
      {"factions", MakeFaction},
      {"bodies", MakeBodyParts},
  };
  return kinds;
}

[[noreturn]] void Fail(const std::string& what) {
  std::fprintf(stderr, "%s\n", what.c_str());
  std::exit(1);
}

void CopyData(const fs::path& from, const fs::path& to) {
  std::error_code ec;
  if (!fs::is_directory(from, ec)) return;
  fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::overwrite_existing, ec);
  if (ec) Fail(from.string() + ": copying to " + to.string() + " failed: " + ec.message());
}

// The template text files are CR LF text, as the game's writers give them, so the sources may hold either.
constexpr std::pair<std::string_view, std::string_view> kTemplateFiles[] = {
    {"npc", ".kep"}, {"zones", ".kep"}, {"furnitures", ".kep"}, {"bodies", ".inf"}};

void WriteTemplatesWithCrLf(const fs::path& data) {
  for (const auto& [folder, extension] : kTemplateFiles)
    for (const std::string& name : ListFolder(data / folder, extension)) {
      const fs::path file = data / folder / name;
      const auto text = ReadFileBytes(file);
      if (!text) Fail(file.string() + ": cannot be read");
      if (!ReplaceFile(file, JoinLines(SplitLines(*text)))) Fail(file.string() + ": cannot be written");
    }
}

void MakeRecords(const fs::path& records) {
  std::error_code ec;
  if (!fs::is_directory(records, ec)) return;
  for (const std::string& folder : ListSubFolders(records)) {
    const TKind* kind = nullptr;
    for (const TKind& k : Kinds())
      if (k.Folder == folder) kind = &k;
    if (kind == nullptr) Fail((records / folder).string() + ": not a record kind folder");
    for (const fs::directory_entry& entry : fs::directory_iterator(records / folder)) {
      const std::string name = entry.path().filename().string();
      const std::string file = entry.path().string();
      if (!entry.is_regular_file() || name.size() <= kSourceExtension.size() ||
          name.substr(name.size() - kSourceExtension.size()) != kSourceExtension)
        Fail(file + ": not a record source (<ID>.txt)");
      const std::string id = name.substr(0, name.size() - kSourceExtension.size());
      if (!IsSafeFileID(id)) Fail(file + ": \"" + id + "\" cannot name a record file");
      const auto text = ReadFileBytes(entry.path());
      if (!text) Fail(file + ": cannot be read");
      std::string error;
      if (!kind->Make(id, *text, file, error)) Fail(error);
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) Fail("usage: vantrel_contentmaker CONTENT_FOLDER PROGRAM_FOLDER");
  const fs::path content = argv[1];
  const fs::path program = argv[2];
  // A fresh data/ folder, so a source removed from the content leaves no file behind.
  std::error_code ec;
  fs::remove_all(program / "data", ec);
  if (ec) Fail((program / "data").string() + ": cannot be cleared: " + ec.message());
  fs::create_directories(program / "data", ec);
  CopyData(content / "data", program / "data");
  WriteTemplatesWithCrLf(program / "data");
  SetProgramFolder(program);
  MakeRecords(content / "records");
  return 0;
}
