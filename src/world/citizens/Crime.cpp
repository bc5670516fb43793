// Crime: pickpocketing, alarms, and the calls that send an officer or a gang member to the spot.
#include "world/citizens/Citizen.h"
#include "world/World.h"

bool TCitizen::Interact(const pCreature&) { return false; }
bool TCitizen::OnTriggerAlarm(const pActivator&) { return true; }
pCreature TWorld::CallACop(const pCreature&) { return nullptr; }
pCreature TWorld::CallAThug(const pCreature&, TLocalFaction*) { return nullptr; }
