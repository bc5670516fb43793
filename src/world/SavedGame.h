// A saved game as one save: the world's setup and the player's character, both files or neither.
#pragma once

#include <filesystem>
#include <string>

class TWorld;
class TCitizen;

// Writes saves/world.sav and saves/player.sav (or the two files given) as one replacement: both temporary
// files are written and flushed first and renamed only when both were, so a failed save leaves the previous
// pair whole. False, with `error` saying which file and why, when either could not be written; nothing is
// then changed on the disk.
[[nodiscard]] bool SaveGame(const TWorld& world, const TCitizen& player, std::string& error);
[[nodiscard]] bool SaveGame(const TWorld& world, const TCitizen& player, const std::filesystem::path& worldFile,
                            const std::filesystem::path& playerFile, std::string& error);
