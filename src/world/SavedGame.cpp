// A saved game as one save: the two files are replaced together.
#include "world/SavedGame.h"

#include <optional>
#include <vector>

#include "base/Files.h"
#include "world/World.h"
#include "world/citizens/Citizen.h"

// Both files' lines are built in memory before anything is written, then go to a single
// ReplaceFiles call, so a world or character that yields no lines ends the save with the disk
// untouched.
bool SaveGame(const TWorld& world, const TCitizen& player, std::string& error) {
  return SaveGame(world, player, WorldSaveFile(), PlayerSaveFile(), error);
}

bool SaveGame(const TWorld& world, const TCitizen& player, const std::filesystem::path& worldFile,
              const std::filesystem::path& playerFile, std::string& error) {
  error.clear();
  const auto worldNotSaved = [&] {
    error = "The world could not be saved to " + worldFile.string() + ".";
    return false;
  };
  const auto setup = world.SaveLines();
  if (!setup) return worldNotSaved();
  const auto character = player.SaveLines(playerFile, &error);
  if (!character) return false;
  std::filesystem::path failed;
  if (ReplaceFiles({{worldFile, JoinLines(*setup)}, {playerFile, JoinLines(*character)}}, &failed)) return true;
  // The path in `failed` picks the message: the world's path gives the world text, and anything
  // else is put down to the character file.
  if (failed == worldFile) return worldNotSaved();
  error = "The character could not be saved to " + playerFile.string() + ".";
  return false;
}
