// The faction manager's lifetime and turn.
#include "world/Factions.h"

TFactionManager::~TFactionManager() {
  fActive = false;
  FactionData.clear();
  FactionList.clear();
}

void TFactionManager::DoTurn() {}
