// Death, loot and respawn: the dead NPC's turn.
#include "world/citizens/Citizen.h"

void TCitizen::DeadTurn() {}
