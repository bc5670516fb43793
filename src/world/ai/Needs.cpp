// Needs and the choice of state: the living NPC's turn.
#include "world/citizens/Citizen.h"

void TCitizen::Live() {}

void TCitizen::UpdateNeeds() {}
