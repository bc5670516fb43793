// The fourteen record file routines, all one reader and one writer over the kinds' layouts.
#include "content/RecordFiles.h"

#include <optional>
#include <system_error>

#include "base/Files.h"

namespace fs = std::filesystem;

namespace {

// Where a kind lives and which field its file name fills.
template <typename R>
struct TRecordFileKind {
  // Only SaveRecord uses the folder, joined to ProgramFolder(); LoadRecord takes the complete path
  // from its caller.
  std::string_view Folder;
  // A pointer to member lets one template fill NameID in some kinds and ID in others; the member
  // has to be a TShortString<128>.
  TShortString<128> R::*IDField;
};

// The template argument ties the constant to its record type: LoadRecord and SaveRecord deduce R
// from both kind and record, so a mismatched pair does not compile.
constexpr TRecordFileKind<TWeapon> kWeaponFile{kWeaponFolder, &TWeapon::NameID};
constexpr TRecordFileKind<TArmor> kArmorFile{kArmorFolder, &TArmor::NameID};
constexpr TRecordFileKind<TItemEffect> kEffectFile{kEffectFolder, &TItemEffect::ID};
constexpr TRecordFileKind<TMiscItemDef> kMiscItemFile{kMiscItemFolder, &TMiscItemDef::ID};
constexpr TRecordFileKind<TNodeData> kNodeFile{kNodeFolder, &TNodeData::ID};
constexpr TRecordFileKind<TBuildingDef> kBuildingDefFile{kBuildingDefFolder, &TBuildingDef::NameID};
constexpr TRecordFileKind<TDungeonDef> kDungeonDefFile{kDungeonDefFolder, &TDungeonDef::NameID};

// Reads in steps that must keep their order: mark the record, test the path, read the bytes,
// decode them, then set the ID.
template <typename R>
bool LoadRecord(const TRecordFileKind<R>& kind, const fs::path& path, R& record, const TMessageCallback& message) {
  // DecodeRecord leaves the record untouched on failure, so this text also stays in Name after an
  // unreadable or outdated file.
  record.Name = kFileNotFound;
  // With an error_code, fs::status reports a failure here instead of throwing.
  std::error_code ec;
  const fs::file_status status = fs::status(path, ec);
  // A missing file returns without a message, which is why its type is tested before ec is looked
  // at.
  if (status.type() == fs::file_type::not_found) return false;
  // Something is there but cannot be read: the author is told which file, as for an outdated one.
  const std::optional<std::string> bytes =
      !ec && fs::is_regular_file(status) ? ReadFileBytes(path) : std::optional<std::string>();
  // Empty after a status error and for something that is not a regular file, such as a folder.
  if (!bytes) {
    // Calling an empty std::function would throw, so the callback is tested first.
    if (message) message(std::string(kFileUnreadable) + path.filename().string());
    return false;
  }
  // A file of an older, smaller layout: the caller drops it and goes on.
  if (!DecodeRecord(*bytes, record)) {
    if (message) message(std::string(kFileOutdated) + path.filename().string());
    return false;
  }
  // This has to follow DecodeRecord, which fills the same field from the file; a renamed file
  // thereby gives its record the new ID.
  record.*kind.IDField = RecordIDFromFileName(path);
  return true;
}

template <typename R>
bool SaveRecord(const TRecordFileKind<R>& kind, const R& record, std::string_view id) {
  // The id becomes part of a path, so it is checked before the path is built.
  if (!IsSafeFileID(id)) return false;
  // A weapon with the id "knife" goes to data/weapon/knife.kep below the program folder.
  const fs::path file = ProgramFolder() / kind.Folder / (std::string(id) + std::string(kRecordFileExtension));
  return ReplaceFile(file, EncodeRecord(record));
}

}  // namespace

std::string RecordIDFromFileName(const fs::path& path) {
  const std::string name = path.filename().string();
  // The last four characters go whatever they are: "knife.kep" gives "knife", and a name of three
  // characters gives an empty ID.
  const std::size_t length = name.size() >= 4 ? name.size() - 4 : 0;
  // A name of 130 characters leaves 126, cut here to 124, which fits the 128-character ID fields.
  return name.substr(0, length < 124 ? length : 124);
}

bool LoadWeaponFromFile(const fs::path& path, TWeapon& weapon, const TMessageCallback& message) {
  // After a failed read only Name has changed, and Effects keeps its old text.
  if (!LoadRecord(kWeaponFile, path, weapon, message)) return false;
  // Older files carried their one effect here; EffectList replaced it.
  weapon.Effects = "";
  return true;
}

bool LoadArmorFromFile(const fs::path& path, TArmor& armor, const TMessageCallback& message) {
  return LoadRecord(kArmorFile, path, armor, message);
}

bool LoadEffectFromFile(const fs::path& path, TItemEffect& effect, const TMessageCallback& message) {
  return LoadRecord(kEffectFile, path, effect, message);
}

bool LoadMiscItemFromFile(const fs::path& path, TMiscItemDef& item, const TMessageCallback& message) {
  return LoadRecord(kMiscItemFile, path, item, message);
}

bool LoadNodeFromFile(const fs::path& path, TNodeData& node, const TMessageCallback& message) {
  return LoadRecord(kNodeFile, path, node, message);
}

bool LoadBuildingDefFromFile(const fs::path& path, TBuildingDef& building, const TMessageCallback& message) {
  return LoadRecord(kBuildingDefFile, path, building, message);
}

bool LoadDungeonDefFromFile(const fs::path& path, TDungeonDef& dungeon, const TMessageCallback& message) {
  return LoadRecord(kDungeonDefFile, path, dungeon, message);
}

bool SaveWeaponToFile(const TWeapon& weapon) { return SaveRecord(kWeaponFile, weapon, weapon.NameID); }
// The image still stores the weapon's own NameID: saving "sword" under "axe" writes axe.kep with
// "sword" inside, and loading that file yields "axe".
bool SaveWeaponToFile(const TWeapon& weapon, std::string_view id) { return SaveRecord(kWeaponFile, weapon, id); }
bool SaveArmorToFile(const TArmor& armor) { return SaveRecord(kArmorFile, armor, armor.NameID); }
bool SaveArmorToFile(const TArmor& armor, std::string_view id) { return SaveRecord(kArmorFile, armor, id); }
bool SaveEffectToFile(const TItemEffect& effect) { return SaveRecord(kEffectFile, effect, effect.ID); }
bool SaveEffectToFile(const TItemEffect& effect, std::string_view id) { return SaveRecord(kEffectFile, effect, id); }
bool SaveMiscItemToFile(const TMiscItemDef& item) { return SaveRecord(kMiscItemFile, item, item.ID); }
bool SaveMiscItemToFile(const TMiscItemDef& item, std::string_view id) { return SaveRecord(kMiscItemFile, item, id); }
bool SaveNodeToFile(const TNodeData& node) { return SaveRecord(kNodeFile, node, node.ID); }
bool SaveNodeToFile(const TNodeData& node, std::string_view id) { return SaveRecord(kNodeFile, node, id); }
bool SaveBuildingDefToFile(const TBuildingDef& building) {
  return SaveRecord(kBuildingDefFile, building, building.NameID);
}
bool SaveBuildingDefToFile(const TBuildingDef& building, std::string_view id) {
  return SaveRecord(kBuildingDefFile, building, id);
}
bool SaveDungeonDefToFile(const TDungeonDef& dungeon) { return SaveRecord(kDungeonDefFile, dungeon, dungeon.NameID); }
bool SaveDungeonDefToFile(const TDungeonDef& dungeon, std::string_view id) {
  return SaveRecord(kDungeonDefFile, dungeon, id);
}
