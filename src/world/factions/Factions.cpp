// The faction manager's lifetime and turn.
#include "world/factions/Factions.h"

TFactionManager::~TFactionManager() {
  fActive = false;
  FactionData.clear();
  FactionList.clear();
}

void TFactionManager::DoTurn() {}

TLocalFaction* TFactionManager::GetFaction(std::string_view FactionID) const {
  for (const auto& faction : FactionList)
    if (faction && faction->ID == FactionID) return faction.get();
  return nullptr;
}
