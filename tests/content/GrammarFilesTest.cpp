// The shipped road patterns and military base templates, read by the rules the city generator reads them with.
#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <queue>
#include <string>
#include <vector>

#include "base/Files.h"

namespace fs = std::filesystem;

namespace {

// The source tree's files, which are what ships.
fs::path GrammarFolder() { return fs::path(VANTREL_SOURCE_DIR) / "content/data/grammar"; }

// [x][y]; true marks a road plot.
using TPlotGrid = std::array<std::array<bool, 7>, 7>;

// Lines 1 to 7; character c of line r describes plot [c - 1][r - 1]: "1" is road, anything else, or a
// missing character or line, a building plot.
TPlotGrid ReadPattern(const std::vector<std::string>& lines) {
  // The empty braces set every plot to false, so whatever the file leaves out stays a building
  // plot.
  TPlotGrid grid{};
  // Both loops stop at the grid's size and at the file's, so extra lines or characters are
  // ignored. A first line of "0001" sets only grid[3][0].
  for (std::size_t y = 0; y < 7 && y < lines.size(); ++y)
    for (std::size_t x = 0; x < 7 && x < lines[y].size(); ++x) grid[x][y] = lines[y][x] == '1';
  return grid;
}

// The edges at which the patterns of one folder must have a road.
struct TExitSet {
  const char* folder;
  bool north, east, south, west;
};

// The flags are positional: north, east, south, west. Every row opens at least two edges, and the
// choice of a start plot in the reachability test builds on that.
constexpr TExitSet kPatternFolders[] = {
    {"roadns", true, false, true, false},  {"roadew", false, true, false, true}, {"roadcross", true, true, true, true},
    {"roadne", true, true, false, false},  {"roadnw", true, false, false, true}, {"roadsw", false, false, true, true},
    {"roadse", false, true, true, false},
};

std::string Plot(int x, int y) { return "plot (" + std::to_string(x) + ", " + std::to_string(y) + ")"; }

struct TPatternFile {
  std::string name;  // folder/file, for messages
  TExitSet exits;
  TPlotGrid grid;
};

// A file that cannot be read fails the calling test but does not stop it, and the readable
// patterns are still returned. An empty folder adds nothing here and raises no failure.
std::vector<TPatternFile> ShippedPatterns() {
  std::vector<TPatternFile> patterns;
  for (const TExitSet& exits : kPatternFolders) {
    const fs::path folder = GrammarFolder() / exits.folder;
    for (const std::string& file : ListFolder(folder, ".kep")) {
      const auto lines = ReadLines(folder / file);
      // Tested before the dereference below, since the result holds no lines when reading failed.
      if (!lines) {
        ADD_FAILURE() << exits.folder << "/" << file << " cannot be read";
        continue;
      }
      patterns.push_back({std::string(exits.folder) + "/" + file, exits, ReadPattern(*lines)});
    }
  }
  return patterns;
}

// The other road tests loop over the patterns they find, so an empty folder would pass them
// unnoticed. This test closes that gap.
TEST(RoadPatterns, EveryExitSetHasAPattern) {
  for (const TExitSet& exits : kPatternFolders)
    EXPECT_FALSE(ListFolder(GrammarFolder() / exits.folder, ".kep").empty())
        << "no pattern in " << (GrammarFolder() / exits.folder).string();
}

// The neighbour sector's road arrives at the middle plot of the shared edge; any other road plot on an edge
// would be painted as a road running off the map into the neighbour's buildings.
TEST(RoadPatterns, RoadsLeaveOnlyByTheMiddleOfOpenEdges) {
  for (const TPatternFile& p : ShippedPatterns()) {
    // k walks along all four edges at once. Each corner is visited twice, for both edges it
    // belongs to, and must never be road.
    for (int k = 0; k < 7; ++k) {
      const struct {
        const char* side;
        bool open;
        int x, y;
      } edges[] = {{"north", p.exits.north, k, 0},
                   {"south", p.exits.south, k, 6},
                   {"west", p.exits.west, 0, k},
                   {"east", p.exits.east, 6, k}};
      for (const auto& edge : edges) {
        // For roadns this is true only at (3, 0) and (3, 6), and every other border plot must be a
        // building plot.
        const bool wanted = edge.open && k == 3;
        EXPECT_EQ(p.grid[edge.x][edge.y], wanted)
            << p.name << ": " << Plot(edge.x, edge.y) << " on the " << (edge.open ? "open " : "closed ") << edge.side
            << " edge should " << (wanted ? "" : "not ") << "be road";
      }
    }
  }
}

// Fills outward from one exit and then compares with the whole grid. One start is enough, because
// steps work in both directions: if all road hangs together, it can be reached from every exit.
TEST(RoadPatterns, EveryRoadPlotIsReachableFromEveryExit) {
  for (const TPatternFile& p : ShippedPatterns()) {
    std::array<std::array<bool, 7>, 7> seen{};
    std::queue<std::pair<int, int>> open;
    // Picks the middle plot of the first open edge in the order north, south, west, east. For
    // roadew neither north nor south is open, so the start is (0, 3); for roadse it is (3, 6).
    const int startX = p.exits.north || p.exits.south ? 3 : (p.exits.west ? 0 : 6);
    const int startY = p.exits.north ? 0 : (p.exits.south ? 6 : 3);
    // Stops the test, because a fill begun on a building plot would report misleading results.
    ASSERT_TRUE(p.grid[startX][startY]) << p.name << ": no road at the first open exit " << Plot(startX, startY);
    seen[startX][startY] = true;
    open.push({startX, startY});
    while (!open.empty()) {
      const auto [x, y] = open.front();
      open.pop();
      // Only straight steps count, so road plots that touch at a corner are not connected.
      const int steps[4][2] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};
      for (const auto& step : steps) {
        const int nx = x + step[0], ny = y + step[1];
        // The range checks come first so that the arrays are never read outside 0 to 6.
        if (nx < 0 || ny < 0 || nx > 6 || ny > 6 || seen[nx][ny] || !p.grid[nx][ny]) continue;
        // Marked when queued, not when taken out, so that no plot enters the queue twice.
        seen[nx][ny] = true;
        open.push({nx, ny});
      }
    }
    for (int x = 0; x < 7; ++x)
      for (int y = 0; y < 7; ++y)
        EXPECT_EQ(seen[x][y], p.grid[x][y]) << p.name << ": road " << Plot(x, y) << " is cut off from the exits";
  }
}

// The reading rules of a base template for a sector of maxX x maxY tiles: the map lines, a separator, the
// main building's entrance P1 and ground stair P2, then building records of five lines to the end.
struct TBaseBuilding {
  std::string id;
  // Opposite corners, both part of the building.
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

struct TBaseTemplate {
  // One string per row, so a tile is map[y][x], the reverse of the road grid's [x][y].
  std::vector<std::string> map;
  int p1x = 0, p1y = 0, p2x = 0, p2y = 0;
  std::vector<TBaseBuilding> buildings;
};

// Accepts a line only if the number uses all of it: "12x" stops after two of three characters and
// is refused. Leading blanks pass, because std::stoi skips them.
std::optional<int> Integer(const std::string& line) {
  if (line.empty()) return std::nullopt;
  std::size_t used = 0;
  try {
    const int value = std::stoi(line, &used);
    if (used != line.size()) return std::nullopt;
    return value;
  } catch (...) {
    // std::stoi throws both for text without a number and for a value too large for int; either
    // way the line counts as no number.
    return std::nullopt;
  }
}

bool ReadBaseTemplate(const std::vector<std::string>& lines, int maxY, TBaseTemplate& base, std::string& error) {
  std::size_t next = 0;
  const auto take = [&]() {
    // Advances even past the end, where lines read as empty. A file that is cut short therefore
    // fails as a missing number instead of reading out of range.
    const std::size_t line = next++;
    return line < lines.size() ? lines[line] : std::string();
  };
  const auto number = [&](int& value) {
    const std::string line = take();
    const auto parsed = Integer(line);
    if (!parsed) {
      // take has already moved next on, so its value is the rejected line's number counted from 1.
      error = "line " + std::to_string(next) + " \"" + line + "\" is not a number";
      return false;
    }
    value = *parsed;
    return true;
  };
  for (int y = 0; y < maxY; ++y) base.map.push_back(take());
  take();
  if (!number(base.p1x) || !number(base.p1y) || !number(base.p2x) || !number(base.p2y)) return false;
  // Any line left over starts a new record, so a stray line at the end makes the file fail when
  // its numbers are missing.
  while (next < lines.size()) {
    TBaseBuilding b;
    b.id = take();
    if (!number(b.x1) || !number(b.y1) || !number(b.x2) || !number(b.y2)) return false;
    base.buildings.push_back(b);
  }
  return true;
}

constexpr int kSector = 63;
// Characters the base reader gives a tile; '~' (any character outside the table) keeps what the street left.
const std::string kMapCharacters = " .>DdBXW0Gr~";
// The map characters that cannot be walked on; all others, including '~', count as open.
const std::string kBlocking = "BXW";

struct TShippedBase {
  std::string name;
  TBaseTemplate base;
};

std::vector<TShippedBase> ShippedBases() {
  std::vector<TShippedBase> bases;
  const fs::path folder = GrammarFolder() / "mbase";
  for (const std::string& file : ListFolder(folder, ".kep")) {
    const auto lines = ReadLines(folder / file);
    TShippedBase shipped{"mbase/" + file, {}};
    std::string error;
    // The order matters: lines is dereferenced only once it is known to hold something.
    if (!lines || !ReadBaseTemplate(*lines, kSector, shipped.base, error)) {
      ADD_FAILURE() << shipped.name << ": " << (lines ? error : "cannot be read");
      continue;
    }
    bases.push_back(shipped);
  }
  return bases;
}

bool Inside(int x, int y) { return x >= 0 && y >= 0 && x < kSector && y < kSector; }

TEST(MilitaryBaseTemplates, FitASectorOf63By63) {
  EXPECT_FALSE(ListFolder(GrammarFolder() / "mbase", ".kep").empty()) << "no template in mbase";
  for (const TShippedBase& s : ShippedBases()) {
    const TBaseTemplate& b = s.base;
    // The reader always stores 63 rows, with empty strings for missing ones, so map[y] exists even
    // in a short file.
    for (int y = 0; y < kSector; ++y) {
      EXPECT_EQ(b.map[y].size(), static_cast<std::size_t>(kSector)) << s.name << ": map line " << y + 1;
      for (std::size_t x = 0; x < b.map[y].size(); ++x)
        EXPECT_NE(kMapCharacters.find(b.map[y][x]), std::string::npos)
            << s.name << ": unexpected '" << b.map[y][x] << "' at (" << x << ", " << y << ")";
    }
    ASSERT_FALSE(b.buildings.empty()) << s.name << ": no building record";
    for (const TBaseBuilding& r : b.buildings) {
      EXPECT_FALSE(r.id.empty() || r.id == "none") << s.name << ": a building record without definition";
      EXPECT_TRUE(Inside(r.x1, r.y1) && Inside(r.x2, r.y2)) << s.name << ": " << r.id << " leaves the sector";
      // A difference of 4 means five tiles, as both ends count: 10 to 14 leaves three between the
      // walls. Swapped corners give a negative difference and fail too.
      EXPECT_GE(r.x2 - r.x1, 4) << s.name << ": " << r.id << " is too narrow for rooms";
      EXPECT_GE(r.y2 - r.y1, 4) << s.name << ": " << r.id << " is too short for rooms";
    }
    for (std::size_t i = 0; i < b.buildings.size(); ++i)
      for (std::size_t j = i + 1; j < b.buildings.size(); ++j) {
        const TBaseBuilding& p = b.buildings[i];
        const TBaseBuilding& q = b.buildings[j];
        // The comparisons are strict because the corners belong to the buildings: one ending at
        // column 10 and one starting at 10 share a wall and overlap, while 10 and 11 are apart.
        const bool apart = p.x2 < q.x1 || q.x2 < p.x1 || p.y2 < q.y1 || q.y2 < p.y1;
        EXPECT_TRUE(apart) << s.name << ": buildings " << i + 1 << " and " << j + 1 << " overlap";
      }
  }
}

TEST(MilitaryBaseTemplates, MainEntranceIsInItsWallAndTheStairInside) {
  for (const TShippedBase& s : ShippedBases()) {
    const TBaseTemplate& b = s.base;
    ASSERT_FALSE(b.buildings.empty());
    // The first record is the main building, the one P1 and P2 refer to.
    const TBaseBuilding& main = b.buildings.front();
    // Being level with a side is not enough, hence the span check. For a building from (10, 10) to
    // (20, 20), (15, 10) passes, (10, 30) is outside the span, and (10, 10) is refused as a
    // corner.
    const bool onSide = b.p1x == main.x1 || b.p1x == main.x2 || b.p1y == main.y1 || b.p1y == main.y2;
    const bool inSpan = b.p1x >= main.x1 && b.p1x <= main.x2 && b.p1y >= main.y1 && b.p1y <= main.y2;
    const bool corner = (b.p1x == main.x1 || b.p1x == main.x2) && (b.p1y == main.y1 || b.p1y == main.y2);
    EXPECT_TRUE(onSide && inSpan && !corner) << s.name << ": the entrance P1 is not in the main building's wall";
    EXPECT_TRUE(b.p2x > main.x1 && b.p2x < main.x2 && b.p2y > main.y1 && b.p2y < main.y2)
        << s.name << ": the stair P2 is not inside the main building";
    // The checks above let the test run on, so this one must end it before bad coordinates are
    // used to index the map.
    ASSERT_TRUE(Inside(b.p1x, b.p1y) && Inside(b.p2x, b.p2y));
    // A door character at P1 would build a second door under the moved entrance.
    EXPECT_NE(std::string(" .>0").find(b.map[b.p1y][b.p1x]), std::string::npos)
        << s.name << ": P1 must be a plain walkable cell, not '" << b.map[b.p1y][b.p1x] << "'";
    EXPECT_EQ(kBlocking.find(b.map[b.p2y][b.p2x]), std::string::npos) << s.name << ": P2 lies in a wall";
  }
}

// Soldiers reach the base from the street on every side, and the stair from the entrance.
TEST(MilitaryBaseTemplates, StreetsReachTheEntranceAndTheStair) {
  for (const TShippedBase& s : ShippedBases()) {
    const TBaseTemplate& b = s.base;
    std::vector<std::vector<bool>> seen(kSector, std::vector<bool>(kSector, false));
    std::queue<std::pair<int, int>> open;
    // Inside is evaluated first and guards the map lookup.
    const auto walkable = [&](int x, int y) {
      return Inside(x, y) && kBlocking.find(b.map[y][x]) == std::string::npos;
    };
    // 63 / 2 is 31, so the fill starts at (31, 0) and the other three street tiles are (31, 62),
    // (0, 31) and (62, 31).
    const int mid = kSector / 2;
    const int starts[4][2] = {{mid, 0}, {mid, kSector - 1}, {0, mid}, {kSector - 1, mid}};
    ASSERT_TRUE(walkable(starts[0][0], starts[0][1]));
    seen[starts[0][1]][starts[0][0]] = true;
    open.push({starts[0][0], starts[0][1]});
    while (!open.empty()) {
      const auto [x, y] = open.front();
      open.pop();
      const int steps[4][2] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};
      for (const auto& step : steps) {
        const int nx = x + step[0], ny = y + step[1];
        if (!walkable(nx, ny) || seen[ny][nx]) continue;
        seen[ny][nx] = true;
        open.push({nx, ny});
      }
    }
    for (const auto& start : starts)
      EXPECT_TRUE(seen[start[1]][start[0]])
          << s.name << ": the street at (" << start[0] << ", " << start[1] << ") does not reach the north gate";
    EXPECT_TRUE(seen[b.p1y][b.p1x]) << s.name << ": the entrance P1 cannot be reached from the street";
    // The same fill, begun on the street, must also cover the stair, so the way in has to be open
    // on the map itself.
    EXPECT_TRUE(seen[b.p2y][b.p2x]) << s.name << ": the stair P2 cannot be reached from the entrance";
  }
}

}  // namespace
