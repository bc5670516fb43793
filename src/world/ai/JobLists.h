// What the job-list builders share: blank jobs aimed at a tile, and tiles drawn next to world objects.
#pragma once

#include "world/citizens/Citizen.h"
#include "world/objects/Activator.h"

// A blank job of the order aimed at the tile of the map.
[[nodiscard]] TAIJob JobAt(TAIOrder order, pMap map, TPos pos);
// The object's free neighbour tiles. An object that is gone or has no map fails the search: with an error
// line that line is written and the list stays empty; without one the build cannot go on.
[[nodiscard]] TPath NeighboursOf(const TCitizen& c, const pActivator& object, const char* errorLine);
// A tile drawn from the list; the draw is made even for an empty list, which then ends the build.
[[nodiscard]] TPos DrawTile(const TPath& list);
// The object's own tile, or a drawn neighbour when the object blocks it.
[[nodiscard]] TPos TileOrNeighbour(const TCitizen& c, const pActivator& object, const char* errorLine);
// The object's map; nil for an object gone.
[[nodiscard]] pMap MapOf(const pActivator& object);
// base + Random(spread) turns; just base, without a draw, for a spread of 0.
[[nodiscard]] int16_t Turns(int base, int spread);
// A walk to the tile on the object's map, then a use of the object for Turns(base, spread), drawn after the
// tile; the list starts walking.
void WalkThenUse(TCitizen& c, const pActivator& object, TPos tile, bool scan, int base, int spread);
