// The street graph over the sector grid, the sector plot layouts it chooses, and the road painters' geometry.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "world/Map.h"
#include "world/RoadNet.h"

struct TRoadCell {
  TExitList exits{};
};

// [x][y].
using TRoadNetwork = std::vector<std::vector<TRoadCell>>;

class TzRoadClass : public TzRoadBase {
 public:
  // Every exit closed.
  TzRoadClass(int w, int h);

  int32_t Width = 0;
  int32_t Height = 0;
  TRoadNetwork Grid;

  // Fills the grid from the global generator: open borders, random closures, then repairs until every link
  // is two-sided and every interior cell has two exits. False when the repairs did not settle within their
  // cap (the grid then keeps the last pass).
  [[nodiscard]] bool GenerateNetwork();
  // Open exits of the cell, 0..4.
  [[nodiscard]] int CountExits(int x, int y) const;
  // Open exits of the diagonal neighbours; column and row 9 do not reach 10.
  [[nodiscard]] int CountNeighbourExits(int x, int y) const;

  // Passes of the repair step the generation may take before it gives up.
  static constexpr int kRepairPassCap = 10000;
};

// Every plot reset (building plot, blRandom, not linked, exNorth, not done).
void ResetSectorLayout(TAbstractDef& def);
// Road plots at the centre and along each open side's arm.
void MakeDefaultSectorLayout(const TExitList& exits, TAbstractDef& def);
// The pattern folder for straight roads, bends and crossings ("roadns" ...), or nil for any other exit set.
[[nodiscard]] const char* SectorPatternFolder(const TExitList& exits);
// The layout for a sector with these exits: a pattern of grammarFolder/<folder>/ chosen with one draw over
// the sorted "*.kep" listing, or the built-in layout for other exit sets. False when the folder held no
// pattern: the draw was made and the built-in layout stands in. A chosen file that cannot be read throws
// std::runtime_error naming it.
[[nodiscard]] bool LoadSectorLayout(const TExitList& exits, TAbstractDef& def,
                                    const std::filesystem::path& grammarFolder);
// Reads pattern lines 1 to 7 into the plots: "1" makes a road plot.
void ApplySectorPattern(const std::vector<std::string>& lines, TAbstractDef& def);
