// Readers and writers of the record files: one file per definition under data/, holding the record's byte image.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "content/Items.h"
#include "content/Messages.h"
#include "content/WorldRecords.h"

// Folders below the program folder, shared by the loader and the editors.
inline constexpr std::string_view kWeaponFolder = "data/weapon/";
inline constexpr std::string_view kArmorFolder = "data/armor/";
inline constexpr std::string_view kEffectFolder = "data/effects/";
inline constexpr std::string_view kMiscItemFolder = "data/items/";
inline constexpr std::string_view kNodeFolder = "data/tileset/";
inline constexpr std::string_view kBuildingDefFolder = "data/buildings/";
inline constexpr std::string_view kDungeonDefFolder = "data/dungeons/";

inline constexpr std::string_view kRecordFileExtension = ".kep";
inline constexpr std::string_view kFileNotFound = "File Not Found";
inline constexpr std::string_view kFileOutdated = "File Outdated: ";
inline constexpr std::string_view kFileUnreadable = "File Unreadable: ";

// The ID a file gives its record: its name without folder and without its last four characters (".kep"),
// cut to 124 characters.
std::string RecordIDFromFileName(const std::filesystem::path& path);

// Readers. `Name` is set to "File Not Found" first and stays so when no file is at `path`. A file shorter
// than one record reports "File Outdated: " and the file name through `message` (which may be empty);
// something at `path` that cannot be read reports "File Unreadable: " and the file name the same way.
// True only when a whole record was read; the ID then comes from the file name, whatever the file stores.
[[nodiscard]] bool LoadWeaponFromFile(const std::filesystem::path& path, TWeapon& weapon,
                                      const TMessageCallback& message);  // also empties Effects
[[nodiscard]] bool LoadArmorFromFile(const std::filesystem::path& path, TArmor& armor,
                                     const TMessageCallback& message);
[[nodiscard]] bool LoadEffectFromFile(const std::filesystem::path& path, TItemEffect& effect,
                                      const TMessageCallback& message);
[[nodiscard]] bool LoadMiscItemFromFile(const std::filesystem::path& path, TMiscItemDef& item,
                                        const TMessageCallback& message);
[[nodiscard]] bool LoadNodeFromFile(const std::filesystem::path& path, TNodeData& node,
                                    const TMessageCallback& message);
[[nodiscard]] bool LoadBuildingDefFromFile(const std::filesystem::path& path, TBuildingDef& building,
                                           const TMessageCallback& message);
[[nodiscard]] bool LoadDungeonDefFromFile(const std::filesystem::path& path, TDungeonDef& dungeon,
                                          const TMessageCallback& message);

// Writers: the record's byte image to ProgramFolder() + the kind's folder + id + ".kep", replaced through a
// temporary file. Without `id` the record's own ID names the file. False when the ID cannot safely name a
// file or the write failed.
[[nodiscard]] bool SaveWeaponToFile(const TWeapon& weapon);
[[nodiscard]] bool SaveWeaponToFile(const TWeapon& weapon, std::string_view id);
[[nodiscard]] bool SaveArmorToFile(const TArmor& armor);
[[nodiscard]] bool SaveArmorToFile(const TArmor& armor, std::string_view id);
[[nodiscard]] bool SaveEffectToFile(const TItemEffect& effect);
[[nodiscard]] bool SaveEffectToFile(const TItemEffect& effect, std::string_view id);
[[nodiscard]] bool SaveMiscItemToFile(const TMiscItemDef& item);
[[nodiscard]] bool SaveMiscItemToFile(const TMiscItemDef& item, std::string_view id);
[[nodiscard]] bool SaveNodeToFile(const TNodeData& node);
[[nodiscard]] bool SaveNodeToFile(const TNodeData& node, std::string_view id);
[[nodiscard]] bool SaveBuildingDefToFile(const TBuildingDef& building);
[[nodiscard]] bool SaveBuildingDefToFile(const TBuildingDef& building, std::string_view id);
[[nodiscard]] bool SaveDungeonDefToFile(const TDungeonDef& dungeon);
[[nodiscard]] bool SaveDungeonDefToFile(const TDungeonDef& dungeon, std::string_view id);
