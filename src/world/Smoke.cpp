// Smoke spreading.
#include "world/Smoke.h"

#include "base/Random.h"
#include "base/Rounding.h"
#include "content/WorldRecords.h"
#include "world/Map.h"

namespace {

constexpr int kSmokeCap = 200;
constexpr int kThinning = 2;

// A tile without terrain data counts as a wall, so smoke never enters it.
bool IsWall(const TNode& node) { return !node.Data || node.Data->Terrain == ntWall; }

}  // namespace

TSmokeHandler::TSmokeHandler(pMap map) : fMapPtr(map) {
  if (map != nullptr) SmokeArray.assign(map->MaxX, std::vector<int16_t>(map->MaxY, 0));
}

void TSmokeHandler::CalculateSmoke() {
  TMap* map = fMapPtr;
  if (!map || map->MaxX < 3 || map->MaxY < 3) return;
  // The map may have been resized since the handler was made.
  if (SmokeArray.size() != map->MaxX || (!SmokeArray.empty() && SmokeArray[0].size() != map->MaxY)) {
    SmokeArray.assign(map->MaxX, std::vector<int16_t>(map->MaxY, 0));
  }
  // Border tiles are skipped so the 3 x 3 scan stays inside the grid; they can still receive
  // smoke. Nodes must already be sized to MaxX x MaxY.
  for (int x = 1; x <= map->MaxX - 2; ++x) {
    for (int y = 1; y <= map->MaxY - 2; ++y) {
      TNode& tile = map->Nodes[static_cast<size_t>(x)][static_cast<size_t>(y)];
      if (tile.BlockPath) tile.SmokeLevel = 0;
      // Levels change in place, so this records the level before the tile spreads, including smoke
      // that tiles visited earlier in this pass pushed here.
      SmokeArray[static_cast<size_t>(x)][static_cast<size_t>(y)] = tile.SmokeLevel;
      if (tile.SmokeLevel == 0) continue;
      for (;;) {
        const int s = tile.SmokeLevel;
        int low = s;
        TNode* target = nullptr;
        for (int nx = x - 1; nx <= x + 1; ++nx) {
          for (int ny = y - 1; ny <= y + 1; ++ny) {
            TNode& next = map->Nodes[static_cast<size_t>(nx)][static_cast<size_t>(ny)];
            // The strict comparison rules out the tile itself and gives ties to the first
            // neighbour scanned.
            if (next.SmokeLevel < low && !IsWall(next)) {
              target = &next;
              low = next.SmokeLevel;
            }
          }
        }
        if (s <= low || !target) break;
        // With s = 100 and low = 0, h is 50 and f is 25, so 25 plus the draw moves.
        const int h = (s - low) / 2;
        const double f = h / 2.0;
        const int32_t drawn = Random(static_cast<int32_t>(Round(f)));
        const int amount = static_cast<int>(Round(drawn + f));
        target->SmokeLevel = static_cast<int16_t>(target->SmokeLevel + amount);
        tile.SmokeLevel = static_cast<int16_t>(s - amount);
        const int32_t stop = Random(3);
        if (stop == 1) break;
      }
      // Capping replaces thinning: 250 becomes 200, while 200 becomes 198. Levels of 2 or less
      // clear to 0.
      const int s = tile.SmokeLevel;
      if (s > kSmokeCap) {
        tile.SmokeLevel = kSmokeCap;
      } else if (s > kThinning) {
        tile.SmokeLevel = static_cast<int16_t>(s - kThinning);
      } else {
        tile.SmokeLevel = 0;
      }
    }
  }
}
