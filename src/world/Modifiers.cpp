// The active effects' turn.
#include "world/Modifiers.h"

void TModifiers::DoTurn() {}
