// City rings and the plot planner's geometry: band widths, the ring of a sector, the tiles of a plot building.
#pragma once

#include "content/Types.h"
#include "world/Map.h"

// size / 6 to the nearest integer, halves to even, and at least 1.
[[nodiscard]] int RingBandWidth(int size);
// The ring of sector (x, y) in a W x H city with band widths w6 and h6, before any re-draw.
[[nodiscard]] TCityRing RingOfSector(int x, int y, int W, int H, int w6, int h6);

// The tile rectangle of a one-plot building on plot (x, y), plots lw x lh tiles, before any L-shape.
struct TPlotRect {
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  bool operator==(const TPlotRect&) const = default;
};
[[nodiscard]] TPlotRect OnePlotRect(const TAbstractDef& plots, int x, int y, int lw, int lh);
// The tile rectangle of the multi-plot building whose first plot is (x, y), by its shape, on a map of
// maxX x maxY tiles.
[[nodiscard]] TPlotRect MultiPlotRect(const TAbstractDef& plots, int x, int y, int shape, int lw, int lh, int maxX,
                                      int maxY);
