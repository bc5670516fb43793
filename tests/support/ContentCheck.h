// The cross-reference check of a content set: every ID a record, template, file or game rule names must exist.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

struct TDatabase;

// Checks `db`, loaded from `programFolder`, together with the files of that folder the database does not
// hold (bodies, factions, grammar, the skin's sprite lists of `skin`). Each problem names the ID that is
// missing or wrong and who names it; an empty list means the set is whole. Makes no random draw.
std::vector<std::string> CheckContent(const TDatabase& db, const std::filesystem::path& programFolder,
                                      std::string_view skin = "Default");
