// A literal, slow transcription of the uniform-cost search, the yardstick the fast search is held to.
#pragma once

#include "content/Types.h"
#include "world/citizens/Citizen.h"

// Plans exactly as TCreature::SearchPath does, by linear scans of the open and closed lists and a back-walk
// that scans the whole closed list at every step.
[[nodiscard]] bool ReferenceSearchPath(TCreature& creature, pMap Map, TPos Dest);
