// City rings, sector names, the plot planner and the construction of every plot building.
#include "citygen/CityPlan.h"

#include <exception>
#include <string>

#include "base/Random.h"
#include "base/Rounding.h"
#include "citygen/Buildings.h"
#include "content/Database.h"
#include "world/World.h"

namespace {

// Rejected draws count as tries too, so a sector with little free room ends with fewer multi-plot
// buildings than wanted instead of looping on.
constexpr int kMultiPlotTries = 250;

// The Kind value 255 marks a road plot. Neither this nor Plot checks its indices, so callers must
// stay within 0 to 6.
bool IsRoad(const TAbstractDef& plots, int x, int y) {
  return plots[static_cast<size_t>(x)][static_cast<size_t>(y)].Kind == 255;
}

TAbstractBlock& Plot(TAbstractDef& plots, int x, int y) {
  return plots[static_cast<size_t>(x)][static_cast<size_t>(y)];
}

// Plots of a multi-plot shape from its first plot.
void ShapeSpan(int shape, int& w, int& h) {
  // A shape outside 0 to 5 keeps the span of a single plot.
  w = 1;
  h = 1;
  if (shape == 0 || shape == 2) h = 2;
  if (shape == 1 || shape == 3) w = 2;
  if (shape == 4) w = h = 2;
  if (shape == 5) w = h = 3;
}

// A plot between roads on both sides of its row or column reaches over to them.
void ReachRoads(const TAbstractDef& plots, int x, int y, TPlotRect& r) {
  // The fixed neighbours 2 and 4 are read for the middle row or column alone, so the lookups stay
  // inside the grid.
  if (y == 3 && IsRoad(plots, x, 2) && IsRoad(plots, x, 4)) {
    --r.y1;
    ++r.y2;
  }
  if (x == 3 && IsRoad(plots, 2, y) && IsRoad(plots, 4, y)) {
    --r.x1;
    ++r.x2;
  }
}

}  // namespace

// The minimum of 1 keeps an outer band even in a very small city.
int RingBandWidth(int size) {
  const int64_t w = RoundFraction(size, 6);
  return w == 0 ? 1 : static_cast<int>(w);
}

// A sector must lie inside the band on both axes to count as further in. With W and H of 12 and
// bands of 2, the centre is 4 to 7 and the medium ring reaches from 2 to 9. Sector (8, 5) is
// medium, because its x has left the centre.
TCityRing RingOfSector(int x, int y, int W, int H, int w6, int h6) {
  if (2 * w6 <= x && x < W - 2 * w6 && 2 * h6 <= y && y < H - 2 * h6) return crCenter;
  if (w6 <= x && x < W - w6 && h6 <= y && y < H - h6) return crMedium;
  return crOuter;
}

// Leaves one free tile between neighbouring plots. With plots 10 tiles wide, columns 0 and 1 give
// 1 to 9 and 11 to 19, and columns 4 and 5 give 40 to 48 and 50 to 58. The middle column loses a
// tile on both sides, 31 to 38, unless ReachRoads gives them back.
TPlotRect OnePlotRect(const TAbstractDef& plots, int x, int y, int lw, int lh) {
  TPlotRect r{x * lw, y * lh, x * lw + lw - 1, y * lh + lh - 1};
  if (x < 3)
    ++r.x1;
  else
    --r.x2;
  if (y < 3)
    ++r.y1;
  else
    --r.y2;
  if (y == 3) ++r.y1;
  if (x == 3) ++r.x1;
  ReachRoads(plots, x, y, r);
  return r;
}

// Shapes 4 and 5 start one tile in on every side. Then the edges that face away from the map's
// middle move in by one more. On a map 70 wide with plots of 10, a shape 4 at column 1 spans 11 to
// 28, and its left edge then moves to 12.
TPlotRect MultiPlotRect(const TAbstractDef& plots, int x, int y, int shape, int lw, int lh, int maxX, int maxY) {
  TPlotRect r;
  if (shape == 0 || shape == 2)
    r = {x * lw, y * lh, x * lw + lw - 1, y * lh + 2 * lh - 1};
  else if (shape == 1 || shape == 3)
    r = {x * lw, y * lh, x * lw + 2 * lw - 1, y * lh + lh - 1};
  else if (shape == 4)
    r = {x * lw + 1, y * lh + 1, x * lw + 2 * lw - 2, y * lh + 2 * lh - 2};
  else
    r = {x * lw + 1, y * lh + 1, x * lw + 3 * lw - 2, y * lh + 3 * lh - 2};
  const int hx = maxX / 2;
  const int hy = maxY / 2;
  if (hx > r.x1) ++r.x1;
  if (hy > r.y1) ++r.y1;
  if (hx < r.x2) --r.x2;
  if (hy < r.y2) --r.y2;
  ReachRoads(plots, x, y, r);
  return r;
}

// Lays out regular rings, then roughens their borders by random redraws weighted by the
// neighbours. The outermost rows and columns keep their ring, so the nine cells around a redrawn
// sector exist.
void TWorld::DefineCityRings() {
  const int W = Settings.CityWidth;
  const int H = Settings.CityHeight;
  const int w6 = RingBandWidth(W);
  const int h6 = RingBandWidth(H);
  std::vector<std::vector<TCityRing>> rings(static_cast<size_t>(W), std::vector<TCityRing>(static_cast<size_t>(H)));
  for (int x = 0; x < W; ++x)
    for (int y = 0; y < H; ++y) rings[x][y] = RingOfSector(x, y, W, H, w6, h6);

  // The redraw reads the untouched rings and writes into this copy; otherwise a changed sector
  // would influence the ones visited after it.
  std::vector<std::vector<TCityRing>> redrawn = rings;
  for (int x = 1; x <= W - 2; ++x) {
    for (int y = 1; y <= H - 2; ++y) {
      if (rings[x][y] == crCenter) continue;
      const int32_t change = Random(3);
      if (change == 0) continue;
      // Indexed by ring, with three extra votes for the medium one. The nine sectors around and
      // including this one bring the sum to 12. With 5 medium and 4 outer sectors the counts are
      // 0, 8 and 4, so the sector becomes medium in 8 of 12 draws.
      int count[3] = {0, 3, 0};
      for (int i = x - 1; i <= x + 1; ++i)
        for (int j = y - 1; j <= y + 1; ++j) ++count[rings[i][j]];
      const int32_t r = Random(count[0] + count[1] + count[2]);
      redrawn[x][y] = r < count[0] ? crCenter : r < count[0] + count[1] ? crMedium : crOuter;
    }
  }
  for (int x = 0; x < W; ++x)
    for (int y = 0; y < H; ++y)
      if (pMap map = SectorMap(x, y)) map->Ring = redrawn[x][y];
}

// Names the sector, joins some plots into larger ones and creates an empty building shell for each
// free or joined plot. The road plots must already be marked in AbsMap. The shells get their
// definitions and tiles later, in DefineBuildings.
void TWorld::MakeBuildingList(pMap map, TCityRing cat) {
  if (!map) return;
  std::string suffix;
  if (cat == crCenter) {
    static const char* const kNames[3] = {"Plaza", "Center", "Junction"};
    const int32_t pick = Random(3);
    suffix = kNames[pick];
  } else if (cat == crMedium) {
    static const char* const kNames[2] = {"Street", "Block"};
    const int32_t pick = Random(2);
    suffix = kNames[pick];
  } else {
    static const char* const kNames[2] = {"Zone", "Area"};
    const int32_t pick = Random(2);
    suffix = kNames[pick];
  }
  const int32_t location = Random(static_cast<int32_t>(DB->Locations.size()));
  map->Name = (DB->Locations.empty() ? std::string() : DB->Locations[static_cast<size_t>(location)]) + " " + suffix;

  int32_t wanted = 0;
  if (cat == crCenter) {
    const int32_t more = Random(2);
    wanted = 2 + more;
  } else if (cat == crMedium) {
    const int32_t more = Random(3);
    wanted = 3 + more;
  } else {
    const int32_t more = Random(3);
    wanted = 4 + more;
  }

  TAbstractDef& plots = map->AbsMap;
  const auto freePlot = [&plots](int x, int y) { return !IsRoad(plots, x, y) && !Plot(plots, x, y).Linked; };
  for (int tries = 0; wanted > 0 && tries < kMultiPlotTries; ++tries) {
    // First plots come from 1 to 5, so a shape cannot start in the outermost plots, though it can
    // reach into row or column 6. A span of 3 fits from plot 4 and is rejected from plot 5.
    const int32_t a0 = Random(5);
    const int32_t b0 = Random(5);
    const int a = a0 + 1;
    const int b = b0 + 1;
    if (!freePlot(a, b)) continue;
    const int32_t shape = Random(6);
    int w = 1, h = 1;
    ShapeSpan(shape, w, h);
    if (a + w - 1 >= 7 || b + h - 1 >= 7) continue;
    bool free = true;
    for (int i = a; i < a + w; ++i)
      for (int j = b; j < b + h; ++j)
        if ((i != a || j != b) && !freePlot(i, j)) free = false;
    if (!free) continue;
    for (int i = a; i < a + w; ++i)
      for (int j = b; j < b + h; ++j) Plot(plots, i, j).Linked = true;
    // The first plot stores the shape, while the second one of a pair stores the direction back to
    // it. The placing loop below reads LinkTo as a shape, which works because it meets the first
    // plot before the others and marks those as done.
    Plot(plots, a, b).LinkTo = static_cast<TExitName>(shape);
    if (shape == 0 || shape == 2) Plot(plots, a, b + 1).LinkTo = exNorth;
    if (shape == 1 || shape == 3) Plot(plots, a + 1, b).LinkTo = exWest;
    --wanted;
  }

  // Rounded down: a map 72 wide has plots of 10, and its last two columns belong to no plot.
  const int lw = map->MaxX / 7;
  const int lh = map->MaxY / 7;
  map->Buildings.clear();
  const auto place = [&](const TPlotRect& r, TBuildingLook look, TBuildingSize size) -> TBuilding& {
    auto owned = std::make_unique<TBuilding>(this);
    TBuilding* building = owned.get();
    const PBuildingAncestor cell = NewCell<TBuildingAncestor>(std::move(owned));
    // Must be set before any construction, as upper floors record this cell as their owner.
    building->MySelf = cell;
    building->Init(map, TPos{static_cast<int16_t>(r.x1), static_cast<int16_t>(r.y1), 0},
                   TPos{static_cast<int16_t>(r.x2), static_cast<int16_t>(r.y2), 0}, look);
    building->Size = size;
    map->Buildings.push_back(cell);
    return *building;
  };

  for (int x = 0; x < 7; ++x) {
    for (int y = 0; y < 7; ++y) {
      TAbstractBlock& plot = Plot(plots, x, y);
      if (plot.Kind == 255 || plot.Done) continue;
      if (plot.Linked) {
        const int shape = plot.LinkTo;
        int w = 1, h = 1;
        ShapeSpan(shape, w, h);
        const TBuildingSize size = shape == 5 ? bsVeryLarge : shape == 4 ? bsLarge : bsMedium;
        const TBuildingLook others = shape == 4 ? blRandom : blSquare;
        for (int i = x; i < x + w && i < 7; ++i) {
          for (int j = y; j < y + h && j < 7; ++j) {
            // The first plot of a shape 4 keeps its own look, which is then passed to the
            // building. For the other shapes the loop has already set it to blSquare.
            if (i == x && j == y && shape == 4) continue;
            Plot(plots, i, j).Done = true;
            Plot(plots, i, j).Look = others;
          }
        }
        if (shape == 5) ++VeryLargeBuildingCount;
        const TPlotRect r = MultiPlotRect(plots, x, y, shape, lw, lh, map->MaxX, map->MaxY);
        TBuilding& building = place(r, plot.Look, size);
        // One joined plot in four becomes a park; single plots do not.
        const int32_t park = Random(4);
        building.Category = park == 1 ? ztPark : ztDefault;
      } else {
        const TPlotRect r = OnePlotRect(plots, x, y, lw, lh);
        if (x < 6 && y < 6) {
          const auto quartet = [&plots](int i, int j) {
            return !Plot(plots, i, j).Linked && Plot(plots, i, j).Look == blRandom;
          };
          // Four single plots can form a group around a common court, with a chance of one in
          // four. This must happen before place, which reads the look just set. The three
          // neighbours come later in the scan and pick up their looks then.
          if (quartet(x + 1, y) && quartet(x, y + 1) && quartet(x + 1, y + 1)) {
            const int32_t l = Random(4);
            if (l == 2) {
              plot.Look = blLshapeNW;
              Plot(plots, x + 1, y).Look = blLshapeNE;
              Plot(plots, x, y + 1).Look = blLshapeSW;
              Plot(plots, x + 1, y + 1).Look = blLshapeSE;
            }
          }
        }
        TBuilding& building = place(r, plot.Look, bsSmall);
        building.Category = ztDefault;
      }
      plot.Done = true;
    }
  }
}

// The ring is worked out from the sector's position and not read from map->Ring, so the redraws of
// DefineCityRings do not move a building to another list. Category 255 is left out.
TBuildingList TWorld::GetGlobalBuildingList(TBuildingSize size, TCityRing ring) const {
  TBuildingList list;
  const int W = Settings.CityWidth;
  const int H = Settings.CityHeight;
  const int w6 = W / 6;
  const int h6 = H / 6;
  for (int x = 0; x < W; ++x) {
    for (int y = 0; y < H; ++y) {
      const TMap* map = SectorMap(x, y);
      if (!map || RingOfSector(x, y, W, H, w6, h6) != ring) continue;
      for (const PBuildingAncestor& cell : map->Buildings) {
        const auto* building = dynamic_cast<const TBuilding*>(Deref(cell));
        if (building && building->Size == size && building->Category != 255) list.push_back(cell);
      }
    }
  }
  return list;
}

TBuildingList TWorld::GetAllBuildings() const {
  TBuildingList list;
  for (int x = 0; x < Settings.CityWidth; ++x) {
    for (int y = 0; y < Settings.CityHeight; ++y) {
      const TMap* map = SectorMap(x, y);
      if (!map) continue;
      for (const PBuildingAncestor& cell : map->Buildings) {
        const auto* building = dynamic_cast<const TBuilding*>(Deref(cell));
        if (building && building->Category != 255) list.push_back(cell);
      }
    }
  }
  return list;
}

// Gives the shells of MakeBuildingList a definition and constructs them, ring by ring and size by
// size, so that one weighted list of definitions serves a whole group.
void TWorld::DefineBuildings() {
  const int32_t step = (Settings.CityWidth * Settings.CityHeight * 2 / 2) / 3;
  for (int ring = crCenter; ring <= crOuter; ++ring) {
    for (int size = bsSmall; size <= bsVeryLarge; ++size) {
      const TBuildingList list = GetGlobalBuildingList(static_cast<TBuildingSize>(size), static_cast<TCityRing>(ring));
      const std::vector<PBuildingDef> defs =
          GetWeightedBuildingDefs(*DB, static_cast<TBuildingSize>(size), static_cast<TCityRing>(ring));
      for (const PBuildingAncestor& cell : list) {
        auto* building = dynamic_cast<TBuilding*>(Deref(cell));
        if (!building || !building->MapPtr) continue;
        // Shells in the sector at MilitaryPos get no definition here and stay unbuilt.
        if (building->MapPtr->PosX == MilitaryPos.X && building->MapPtr->PosY == MilitaryPos.Y) continue;
        const TBuildingDef* def = nullptr;
        // Parks are chosen by kind and size, without regard to the ring.
        if (building->Category == ztPark) {
          def = GetRandomBuildingDef(*DB, ztPark, building->Size);
        } else {
          const int32_t pick = Random(static_cast<int32_t>(defs.size()));
          if (!defs.empty()) def = defs[static_cast<size_t>(pick)];
        }
        if (!def) {
          DebugMsg("- No building definition of size " + std::to_string(size) + " for ring " + std::to_string(ring));
          continue;
        }
        building->LoadData(def);
        try {
          building->ConstructBuilding(building->Shape);
          // The zone is listed once the construction has succeeded. An exception skips this step,
          // is reported, and the loop goes on with the next building.
          building->MapPtr->Zones.push_back(building->BaseZone);
        } catch (const std::exception&) {
          DebugOut->AddLine("- Error Constructing Building: " + def->Name.str());
          DebugOut->Repaint();
        }
      }
    }
    DebugProg->AddPosition(step);
    DebugProg->Repaint();
  }
}
