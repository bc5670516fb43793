// The faction files under data/factions/: one raw faction record per file, named after its ID.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "content/WorldRecords.h"

inline constexpr std::string_view kFactionFolder = "data/factions/";

// Replaces ProgramFolder()/data/factions/<ID>.kep with the record's 2188-byte image. False when the ID
// cannot name a file safely, is "load" (the index name), or the write failed.
[[nodiscard]] bool SaveFactionFile(const TLocalFaction& faction);

// Reads one faction file; its ID comes from the file name, whatever the record holds. Nothing, with `error`
// naming the file, when it is missing or shorter than one record.
[[nodiscard]] std::unique_ptr<TLocalFaction> LoadFactionFile(const std::filesystem::path& path, std::string& error);

// The names of the folder's "*.kep" files in listing order, without the index name "load.kep" (exactly
// that name: "Load.kep" is a faction).
std::vector<std::string> ListFactionFiles();
