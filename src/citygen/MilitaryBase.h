// The military base's furniture walk, which moves the main building's objects off each other and the walls.
#pragma once

#include <optional>
#include <vector>

#include "citygen/Buildings.h"

// Steps from `from` while its tile blocks or an object stands there (the start always holds its own): x by
// -1..+1, then y by -2..+2, each drawn and pushed back one cell off the rectangle's edges; the `taken` cells
// count as held. The cell reached, or nothing after `bound` steps.
[[nodiscard]] std::optional<TPos> WalkToFreeCell(const TMap& map, const TRect& inside, TPos from, int bound,
                                                 const std::vector<TPos>& taken = {});
