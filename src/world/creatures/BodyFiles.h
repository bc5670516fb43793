// The body files under data/bodies/: a three-line .inf text with the body's names and a .bod run of part records.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Text.h"
#include "content/WorldRecords.h"

inline constexpr std::string_view kBodyFolder = "data/bodies/";
inline constexpr std::string_view kBodyInfoExtension = ".inf";
inline constexpr std::string_view kBodyPartsExtension = ".bod";

// The .inf lines: the name the body was saved under, its display name and its description.
struct TBodyInfo {
  TShortString<128> NameID;
  TShortString<128> Name;
  TShortString<255> Description;
};

// Reads ProgramFolder()/data/bodies/<id>.inf; missing lines read as empty, further lines are ignored.
// Nothing (and `info` untouched) when the ID cannot name a file or the file is missing.
[[nodiscard]] std::optional<TBodyInfo> LoadBodyInfoFile(std::string_view id);
// Replaces <id>.inf with the three lines id, Name, Description (CR LF ends). False for an ID that cannot
// name a file safely, a text holding a line break, or a failed write.
[[nodiscard]] bool SaveBodyInfoFile(std::string_view id, const TBodyInfo& info);

// Reads <id>.bod: every whole 296-byte record from the start, trailing bytes that do not fill one ignored,
// armour references cleared. Nothing when the ID cannot name a file or the file cannot be read.
[[nodiscard]] std::optional<std::vector<TBodyPartInfo>> LoadBodyPartsFile(std::string_view id);
// Replaces <id>.bod with the records' images one after the other; armour references are written as zeros.
[[nodiscard]] bool SaveBodyPartsFile(std::string_view id, const std::vector<TBodyPartInfo>& parts);
