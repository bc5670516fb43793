// Sight: the integer line between two tiles that every sight test walks.
#pragma once

#include "content/Types.h"

// The tiles of the straight line from one tile to another, both ends included: max(|dx|, |dy|) + 1 entries,
// the start first, every cost 0. The line from a to b may differ from the line from b to a.
[[nodiscard]] TPath GetLinePath(TPos from, TPos to);
