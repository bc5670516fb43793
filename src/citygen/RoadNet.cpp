// The street graph, the sector layouts it chooses and the road painters.
#include "citygen/RoadNet.h"

#include <algorithm>
#include <set>
#include <stdexcept>
#include <string>
#include <tuple>

#include "base/Files.h"
#include "base/Random.h"
#include "content/Database.h"
#include "world/World.h"

namespace {

// Generates the street graph, turns a cell's exits into a 7 by 7 plot layout, and paints that
// layout with road tiles. GenerateNetwork fills Grid with four exit flags per cell. BuildRoadNet
// takes one such set of flags, lets LoadSectorLayout mark road plots with Kind 255 in the sector's
// AbsMap, from a pattern file or the built-in cross, and calls DrawRoad for each marked plot. The
// side order north, east, south, west is shared by these offset tables, Facing and the brace lists
// in GenerateNetwork, so it must change in all of them together.
constexpr int kDx[4] = {0, 1, 0, -1};  // by TExitName: north, east, south, west
constexpr int kDy[4] = {-1, 0, 1, 0};

// The opposite side lies two steps further round: east 1 gives west 3, and west 3 gives 5 % 4 = 1,
// east.
constexpr TExitName Facing(int side) { return static_cast<TExitName>((side + 2) % 4); }

}  // namespace

TzRoadClass::TzRoadClass(int w, int h) : Width(w), Height(h) {
  // A negative size gives an empty Grid while Width and Height keep the value; GenerateNetwork
  // returns early for such sizes.
  Grid.assign(static_cast<size_t>(std::max(w, 0)), std::vector<TRoadCell>(static_cast<size_t>(std::max(h, 0))));
}

int TzRoadClass::CountExits(int x, int y) const {
  const TExitList& e = Grid[static_cast<size_t>(x)][static_cast<size_t>(y)].exits;
  return static_cast<int>(std::count(e.begin(), e.end(), true));
}

// Sums the exits of up to four diagonal cells, 16 at most. Cells in the same row or column are
// left out, and the loop bounds trim the area at the grid's edge.
int TzRoadClass::CountNeighbourExits(int x, int y) const {
  const int x0 = std::max(x - 1, 0);
  const int y0 = std::max(y - 1, 0);
  const int x1 = x == 9 ? 9 : x + 1;
  const int y1 = y == 9 ? 9 : y + 1;
  int sum = 0;
  for (int i = x0; i <= x1 && i < Width; ++i)
    for (int j = y0; j <= y1 && j < Height; ++j)
      if (i != x && j != y) sum += CountExits(i, j);
  return sum;
}

bool TzRoadClass::GenerateNetwork() {
  const int W = Width;
  const int H = Height;
  if (W <= 0 || H <= 0) return true;
  const auto exits = [this](int x, int y) -> TExitList& {
    return Grid[static_cast<size_t>(x)][static_cast<size_t>(y)].exits;
  };
  const auto interior = [W, H](int x, int y) { return x >= 1 && x <= W - 2 && y >= 1 && y <= H - 2; };

  // Border cells start with just their outward side closed. Later loops overwrite the corners: (0,
  // 0) ends with the left column's value, so its north exit is open until the end of this method.
  for (int x = 0; x < W; ++x) exits(x, 0) = {false, true, true, true};
  for (int x = 0; x < W; ++x) exits(x, H - 1) = {true, true, false, true};
  for (int y = 0; y < H; ++y) exits(0, y) = {true, true, true, false};
  for (int y = 0; y < H; ++y) exits(W - 1, y) = {true, false, true, true};
  for (int x = 1; x <= W - 2; ++x)
    for (int y = 1; y <= H - 2; ++y) exits(x, y) = {true, true, true, true};

  for (int x = 1; x <= W - 2; ++x) {
    for (int y = 1; y <= H - 2; ++y) {
      const int32_t closed = Random(4);
      exits(x, y)[static_cast<size_t>(closed)] = false;
      // Example in a large grid: at (1, 1) the diagonals hold 3 + 3 + 3 + 4 = 13 exits, so a
      // second side is drawn. It can be the side already closed, which leaves the cell with three
      // exits instead of two.
      if (CountNeighbourExits(x, y) > 12) {
        const int32_t again = Random(4);
        exits(x, y)[static_cast<size_t>(again)] = false;
      }
    }
  }

  // The far sides of exits that lead out of the grid; nothing outside is stored in the graph itself.
  std::set<std::tuple<int, int, int>> openOutside;
  // Corner cells start with exits that lead out of the grid, so the far side of such a link needs
  // an answer too. Without the openOutside record a kept outward exit would look one-sided again
  // in every pass.
  const auto facingOpen = [&](int x, int y, int side) {
    const int nx = x + kDx[side];
    const int ny = y + kDy[side];
    if (nx < 0 || ny < 0 || nx >= W || ny >= H) return openOutside.count({x, y, side}) > 0;
    return exits(nx, ny)[Facing(side)];
  };
  const auto openFacing = [&](int x, int y, int side) {
    const int nx = x + kDx[side];
    const int ny = y + kDy[side];
    if (nx < 0 || ny < 0 || nx >= W || ny >= H)
      openOutside.insert({x, y, side});
    else
      exits(nx, ny)[Facing(side)] = true;
  };

  bool settled = false;
  // Each pass mends one-sided links first and then tops up interior cells. Either step can undo
  // the other's result, so passes repeat until one changes nothing or the cap is reached.
  for (int pass = 0; pass < kRepairPassCap && !settled; ++pass) {
    bool changed = false;
    for (int x = 0; x < W; ++x) {
      for (int y = 0; y < H; ++y) {
        for (const int side : {exNorth, exWest, exSouth, exEast}) {
          if (!exits(x, y)[static_cast<size_t>(side)] || facingOpen(x, y, side)) continue;
          // An even draw decides whether the link becomes two-sided or disappears.
          const int32_t keep = Random(2);
          if (keep == 1)
            openFacing(x, y, side);
          else
            exits(x, y)[static_cast<size_t>(side)] = false;
          changed = true;
        }
      }
    }
    for (int x = 0; x < W; ++x) {
      for (int y = 0; y < H; ++y) {
        if (!interior(x, y) || CountExits(x, y) >= 2) continue;
        // Opens one side per pass and may hit a side that is already open. It still counts as a
        // change, so the next pass looks at the cell again and also mends the new link if its far
        // side is closed.
        const int32_t opened = Random(4);
        exits(x, y)[static_cast<size_t>(opened)] = true;
        changed = true;
      }
    }
    settled = !changed;
  }

  // The corners lose their outward exits only after the repairs. Nothing inside the grid faces
  // these sides, so no two-sided link is broken.
  exits(0, 0)[exNorth] = false;
  exits(0, 0)[exWest] = false;
  exits(0, H - 1)[exSouth] = false;
  exits(0, H - 1)[exWest] = false;
  exits(W - 1, 0)[exNorth] = false;
  exits(W - 1, 0)[exEast] = false;
  exits(W - 1, H - 1)[exSouth] = false;
  exits(W - 1, H - 1)[exEast] = false;
  return settled;
}

void ResetSectorLayout(TAbstractDef& def) {
  for (auto& column : def)
    for (TAbstractBlock& plot : column) plot = TAbstractBlock{};
}

namespace {

// Looks only at Kind, so it has to run after the road plots are set; both layout builders call it
// last.
void MarkRoadPlotsTaken(TAbstractDef& def) {
  for (auto& column : def)
    for (TAbstractBlock& plot : column)
      if (plot.Kind == 255) {
        plot.Linked = true;
        plot.Done = true;
      }
}

}  // namespace

void MakeDefaultSectorLayout(const TExitList& exits, TAbstractDef& def) {
  ResetSectorLayout(def);
  def[3][3].Kind = 255;
  // The centre is plot 3, so k covers plots 0 to 2 on one side and 4 to 6 on the other. The first
  // index is the column, the second the row: north and east open give def[3][0..2], the centre and
  // def[4..6][3].
  for (int k = 0; k < 3; ++k) {
    if (exits[exNorth]) def[3][static_cast<size_t>(k)].Kind = 255;
    if (exits[exEast]) def[static_cast<size_t>(4 + k)][3].Kind = 255;
    if (exits[exSouth]) def[3][static_cast<size_t>(4 + k)].Kind = 255;
    if (exits[exWest]) def[static_cast<size_t>(k)][3].Kind = 255;
  }
  MarkRoadPlotsTaken(def);
}

// Every test checks all four sides, so at most one can match and their order is free. Dead ends,
// three-way junctions and closed cells have no folder.
const char* SectorPatternFolder(const TExitList& exits) {
  const bool n = exits[exNorth], e = exits[exEast], s = exits[exSouth], w = exits[exWest];
  if (n && s && !e && !w) return "roadns";
  if (e && w && !n && !s) return "roadew";
  if (n && e && s && w) return "roadcross";
  if (n && e && !s && !w) return "roadne";
  if (n && w && !s && !e) return "roadnw";
  if (s && w && !n && !e) return "roadsw";
  if (s && e && !n && !w) return "roadse";
  return nullptr;
}

// A text line is a row and a character a column, hence the swapped indices: "1" as the fourth
// character of the first line marks def[3][0], the outer end of the north arm. Short input leaves
// the remaining plots alone, so def must be reset beforehand.
void ApplySectorPattern(const std::vector<std::string>& lines, TAbstractDef& def) {
  for (size_t r = 0; r < 7 && r < lines.size(); ++r)
    for (size_t c = 0; c < 7 && c < lines[r].size(); ++c)
      if (lines[r][c] == '1') def[c][r].Kind = 255;
  MarkRoadPlotsTaken(def);
}

bool LoadSectorLayout(const TExitList& exits, TAbstractDef& def, const std::filesystem::path& grammarFolder) {
  ResetSectorLayout(def);
  const char* folder = SectorPatternFolder(exits);
  if (!folder) {
    MakeDefaultSectorLayout(exits, def);
    return true;
  }
  const std::filesystem::path path = grammarFolder / folder;
  const std::vector<std::string> files = ListFolder(path, ".kep");
  const int32_t pick = Random(static_cast<int32_t>(files.size()));
  if (files.empty()) {
    MakeDefaultSectorLayout(exits, def);
    return false;
  }
  const std::filesystem::path file = path / files[static_cast<size_t>(pick)];
  const auto lines = ReadLines(file);
  // At this point def is already reset but holds no roads; BuildRoadNet's handler fills it with
  // the built-in layout.
  if (!lines) throw std::runtime_error("Road pattern file cannot be read: " + file.string());
  ApplySectorPattern(*lines, def);
  return true;
}

void TWorld::BuildRoadNet(pMap map, const TExitList& exits) {
  if (!map) return;
  std::string failure;
  try {
    if (!LoadSectorLayout(exits, map->AbsMap, ProgramFolder() / "data/grammar")) {
      const char* folder = SectorPatternFolder(exits);
      DebugMsg(std::string("- No road pattern in data/grammar/") + (folder ? folder : "") +
               ": built-in layout used");
    }
  } catch (const std::runtime_error& e) {
    // The sector still gets its streets; the caller learns of the file.
    MakeDefaultSectorLayout(exits, map->AbsMap);
    // The message is kept and thrown again after painting, so a bad pattern file does not cost the
    // sector its streets. File system exceptions derive from std::runtime_error and take this path
    // too.
    failure = e.what();
  }
  const TAbstractDef& plots = map->AbsMap;
  const auto road = [&plots](int x, int y) { return plots[static_cast<size_t>(x)][static_cast<size_t>(y)].Kind == 255; };
  for (int X = 0; X < 7; ++X) {
    for (int Y = 0; Y < 7; ++Y) {
      if (!road(X, Y)) continue;
      TExitList sides{};
      // A plot on the sector's rim counts its outer side as open, so the street runs up to the
      // border. Plot (3, 0) with road below it gets north and south and is drawn as a straight
      // road.
      sides[exNorth] = Y == 0 || road(X, Y - 1);
      sides[exSouth] = Y == 6 || road(X, Y + 1);
      sides[exWest] = X == 0 || road(X - 1, Y);
      sides[exEast] = X == 6 || road(X + 1, Y);
      DrawRoad(map, X, Y, sides);
    }
  }
  if (!failure.empty()) throw std::runtime_error(failure);
}

void TWorld::DrawRoad(pMap map, int X, int Y, const TExitList& exits) {
  const TDatabase& db = *DB;
  // Seven picks for every road plot, used or not.
  const TNodeData* roadTile = GetRandomNodeOfTerrain(db, ntRoad);
  const TNodeData* lineV = GetRandomNodeOfTerrain(db, ntRoadLineV);
  const TNodeData* lineH = GetRandomNodeOfTerrain(db, ntRoadLineH);
  const TNodeData* blockN = GetRandomNodeOfTerrain(db, ntRoadBlockN);
  const TNodeData* blockS = GetRandomNodeOfTerrain(db, ntRoadBlockS);
  const TNodeData* blockE = GetRandomNodeOfTerrain(db, ntRoadBlockE);
  const TNodeData* blockW = GetRandomNodeOfTerrain(db, ntRoadBlockW);
  if (!map) return;

  // Size of one plot in map cells. A MaxX of 63 gives 9, so plot column 3 starts at cell 27; any
  // remainder of the division stays unpainted at the far edge.
  const int lw = map->MaxX / 7;
  const int lh = map->MaxY / 7;
  const int x0 = lw * X;
  const int y0 = lh * Y;
  // Content without a tile of that terrain leaves the cell as it was.
  const auto set = [&](int i, int j, const TNodeData* tile) {
    if (!tile) return;
    if (TNode* node = map->NodeAt(x0 + i, y0 + j)) node->Data = tile;
  };
  const auto fill = [&](int i0, int i1, int j0, int j1, const TNodeData* tile) {
    for (int i = i0; i <= i1; ++i)
      for (int j = j0; j <= j1; ++j) set(i, j, tile);
  };

  const bool n = exits[exNorth], s = exits[exSouth], w = exits[exWest], e = exits[exEast];
  const int open = n + s + w + e;
  // Straight roads use fixed offsets 2 to 6 with the line at 4, while junctions and bends span 2
  // to lw - 3. The two meet exactly when a plot is 9 cells wide; the same holds for lh in the
  // other direction.
  if (n && s && !w && !e) {
    for (int j = 0; j < lh; ++j) {
      set(2, j, roadTile);
      set(3, j, roadTile);
      set(4, j, lineV);
      set(5, j, roadTile);
      set(6, j, roadTile);
    }
    return;
  }
  if (e && w && !n && !s) {
    for (int i = 0; i < lw; ++i) {
      set(i, 2, roadTile);
      set(i, 3, roadTile);
      set(i, 4, lineH);
      set(i, 5, roadTile);
      set(i, 6, roadTile);
    }
    return;
  }

  // Each write replaces the cell's tile, so the road surface goes down first, then each arm, then
  // its markings.
  fill(2, lw - 3, 2, lh - 3, roadTile);
  // Opposite pairs have returned above, so two open sides here are always adjacent. A bend carries
  // its centre line inward; other shapes get a strip of block tiles across each arm and one line
  // tile at the plot's edge.
  const bool bend = open == 2;
  if (n) {
    fill(2, lw - 3, 0, 2, roadTile);
    if (bend) {
      fill(4, 4, 0, 3, lineV);
    } else {
      fill(2, lw - 3, 1, 1, blockS);
      set(4, 0, lineV);
    }
  }
  if (s) {
    fill(2, lw - 3, lh - 3, lh - 1, roadTile);
    if (bend) {
      fill(4, 4, 5, lh - 1, lineV);
    } else {
      fill(2, lw - 3, lh - 2, lh - 2, blockN);
      set(4, lh - 1, lineV);
    }
  }
  if (w) {
    fill(0, 2, 2, lh - 3, roadTile);
    if (bend) {
      fill(0, 3, 4, 4, lineH);
    } else {
      fill(1, 1, 2, lh - 3, blockE);
      set(0, 4, lineH);
    }
  }
  if (e) {
    fill(lw - 3, lw - 1, 2, lh - 3, roadTile);
    if (bend) {
      fill(5, lw - 1, 4, 4, lineH);
    } else {
      fill(lw - 2, lw - 2, 2, lh - 3, blockW);
      set(lw - 1, 4, lineH);
    }
  }
}
