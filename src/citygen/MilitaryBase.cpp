// The military base: one sector drawn from a hand-made template of tiles, buildings and doors, manned by the
// faction "Military".
#include <algorithm>
#include <charconv>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/Files.h"
#include "base/Text.h"
#include "base/Random.h"
#include "citygen/Buildings.h"
#include "citygen/MilitaryBase.h"
#include "content/Database.h"
#include "world/World.h"
#include "world/citizens/Citizen.h"
#include "world/factions/Factions.h"
#include "world/objects/Doors.h"

namespace {

constexpr uint8_t kMilitaryKind = 15;
// Steps of the furniture walk before an object is left where it stands.
constexpr int kWalkBound = 1000;

// A decimal integer filling the whole line: an optional minus and digits, nothing else.
int ParseNumber(const std::vector<std::string>& lines, size_t& at, const std::filesystem::path& file) {
  // Built before the position advances, so messages give the line counted from 1.
  const std::string where = file.string() + " line " + std::to_string(at + 1);
  if (at >= lines.size()) throw std::runtime_error(where + ": the military base template ends early");
  const std::string& line = lines[at++];
  int value = 0;
  const char* end = line.data() + line.size();
  // from_chars accepts no leading space or plus sign and reports overflow through ec. For "12a" it
  // reads 12 but stops at the "a", and stop != end rejects the line.
  const auto [stop, ec] = std::from_chars(line.data(), end, value);
  if (line.empty() || ec != std::errc() || stop != end)
    throw std::runtime_error(where + ": " + QuotePrefix(line) + " is not a number");
  return value;
}

// Narrows without a check: the value has to fit 16 bits.
int16_t Coord(int v) { return static_cast<int16_t>(v); }

// Compares X and Y only; the third field of a TPos plays no part.
bool SameCell(TPos a, TPos b) { return a.X == b.X && a.Y == b.Y; }

// Besides the tile, the node holds its own copies of health, sight and path blocking, which must
// change together with it. A null tile or a cell off the map changes nothing, so a tile definition
// that was not found leaves the ground as it was.
void SetTile(TMap& map, int x, int y, const TNodeData* tile) {
  if (!tile || x < 0 || y < 0 || x >= map.MaxX || y >= map.MaxY) return;
  TNode& node = map.Nodes[static_cast<size_t>(x)][static_cast<size_t>(y)];
  node.Data = tile;
  node.HP = tile->Health;
  node.BlockVision = tile->BlockView;
  node.BlockPath = tile->Block;
}

// A cell off the map counts as taken: the walk never leaves the map.
bool CellTaken(const TMap& map, int x, int y) {
  const TNode* node = map.NodeAt(x, y);
  return !node || (node->Data && node->Data->Block) || ObjectOn(*node) != nullptr;
}

}  // namespace

// The start is tested before any draw, so a free start comes back unchanged. Off-map cells count
// as taken, which lets the walk step out but never end there.
std::optional<TPos> WalkToFreeCell(const TMap& map, const TRect& inside, TPos from, int bound,
                                   const std::vector<TPos>& taken) {
  int x = from.X, y = from.Y;
  const auto held = [&](int cx, int cy) {
    return CellTaken(map, cx, cy) ||
           std::any_of(taken.begin(), taken.end(), [cx, cy](TPos p) { return SameCell(p, TPos{Coord(cx), Coord(cy), 0}); });
  };
  for (int steps = 0; held(x, y); ++steps) {
    // Up to `bound` steps are made and the cell after the last one is still tested before giving
    // up.
    if (steps == bound) return std::nullopt;
    const int32_t dx = Random(3);
    x = x - 1 + dx;
    // One cell back, not a clamp. With Left 10, a step from 11 to 10 returns to 11.
    if (x <= inside.Left) x = x + 1;
    if (x >= inside.Right) x = x - 1;
    const int32_t dy = Random(5);
    y = y - 2 + dy;
    // A y step can be two cells, so the push may end on the edge row itself: with Top 10, a step
    // from 11 to 9 returns to 10. Whether the walk may end there is left to the test for held
    // cells.
    if (y <= inside.Top) y = y + 1;
    if (y >= inside.Bottom) y = y - 1;
  }
  // Copied from the start so that its third field is kept.
  TPos reached = from;
  reached.X = Coord(x);
  reached.Y = Coord(y);
  return reached;
}

// The order matters: buildings are constructed first, the template's tiles are then laid over
// them, the main building's objects walk off the new walls, doors replace whatever stands on their
// cells, and finally entrances and stairs move to P1 and P2. A missing or malformed template
// throws, which BuildCityWorld catches and reports for this sector.
void TWorld::MakeMilitaryBase(pMap dmap) {
  TMap& map = *dmap;
  // Pavement, wall and floor are drawn once and shared by the whole base, unlike grass and road
  // blocks, which are drawn anew for each cell.
  const TNodeData* pavement = GetRandomNodeData(*DB, ntPavement, false);
  const TNodeData* metal = FindNodeData(*DB, "WallMetal1");
  const TNodeData* barracks = FindNodeData(*DB, "FloorBarracks");
  const TNodeData* wall = GetRandomNodeData(*DB, ntWall, true);
  const TNodeData* floor = GetRandomNodeData(*DB, ntFloor, true);
  const TNodeData* fence = FindNodeData(*DB, "WallFence");

  map.Ring = crSpecial;
  map.Name = "Restricted Area";

  const std::filesystem::path folder = ProgramFolder() / "data/grammar/mbase";
  const std::vector<std::string> files = ListFolder(folder, ".kep");
  const int32_t pick = Random(static_cast<int32_t>(files.size()));
  if (files.empty()) throw std::runtime_error("no military base template");
  const std::filesystem::path file = folder / files[static_cast<size_t>(pick)];
  const auto read = ReadLines(file);
  if (!read) throw std::runtime_error("Military base template cannot be read: " + file.string());
  const std::vector<std::string>& lines = *read;

  const size_t rows = map.MaxY;
  // The template opens with one line per map row, then a line that is skipped, then the numbers.
  // With 60 rows, indexes 0 to 59 are tiles, 60 is skipped and 61 holds P1's X.
  size_t at = rows + 1;
  TPos p1{}, p2{};
  p1.X = Coord(ParseNumber(lines, at, file));
  p1.Y = Coord(ParseNumber(lines, at, file));
  p2.X = Coord(ParseNumber(lines, at, file));
  p2.Y = Coord(ParseNumber(lines, at, file));

  // A building already listed would otherwise be dropped without being freed (it holds its own cell).
  for (const PBuildingAncestor& cell : TBuildingList(map.Buildings))
    if (cell) cell->Free();
  map.Buildings.clear();
  map.Zones.clear();
  while (at < lines.size()) {
    if (lines[at].empty() && at + 1 == lines.size()) break;  // a trailing empty line
    // Each building takes five lines: its definition's ID, then x1, y1, x2 and y2.
    const std::string id = lines[at++];
    const int x1 = ParseNumber(lines, at, file);
    const int y1 = ParseNumber(lines, at, file);
    const int x2 = ParseNumber(lines, at, file);
    const int y2 = ParseNumber(lines, at, file);
    const TBuildingDef* def = FindBuildingDef(*DB, id);
    if (!def) throw std::runtime_error("military base template names no building definition " + QuotePrefix(id));
    // The floors are sized from the rectangle: one off the map or with its corners reversed cannot be built.
    if (!map.OnMap(x1, y1) || !map.OnMap(x2, y2) || x1 > x2 || y1 > y2)
      throw std::runtime_error("military base template gives building " + QuotePrefix(id) + " a rectangle off the map");
    auto owned = std::make_unique<TBuilding>(this);
    // The raw pointer is taken before the owner is moved into the cell; the cell keeps the
    // building alive from then on.
    TBuilding* building = owned.get();
    const PBuildingAncestor cell = NewCell<TBuildingAncestor>(std::move(owned));
    building->MySelf = cell;
    building->Init(dmap, TPos{Coord(x1), Coord(y1), 0}, TPos{Coord(x2), Coord(y2), 0}, blSquare);
    building->Size = bsVeryLarge;
    building->Category = kMilitaryKind;
    map.Buildings.push_back(cell);
    building->LoadData(def);
    building->ConstructBuilding(blSquare);
    // Zones are listed in the same order as their buildings, the main building's first.
    map.Zones.push_back(building->BaseZone);
  }

  // Rows shorter than the map, or missing ones, leave the remaining cells as the buildings made
  // them, and so does a character without a case.
  for (size_t y = 0; y < rows && y < lines.size(); ++y) {
    const std::string& row = lines[y];
    for (size_t x = 0; x < map.MaxX && x < row.size(); ++x) {
      const int cx = static_cast<int>(x), cy = static_cast<int>(y);
      switch (row[x]) {
        case ' ': SetTile(map, cx, cy, barracks); break;
        // Door cells get plain floor here; the doors themselves are built in a later pass, once
        // the objects have been moved.
        case '.': case '>': case 'D': case 'd': SetTile(map, cx, cy, floor); break;
        case 'B': SetTile(map, cx, cy, metal); break;
        case 'X': SetTile(map, cx, cy, fence); break;
        case 'W': SetTile(map, cx, cy, wall); break;
        case '0': SetTile(map, cx, cy, pavement); break;
        case 'G': {
          const TNodeData* grass = GetRandomNodeData(*DB, ntGrass, false);
          SetTile(map, cx, cy, grass);
          break;
        }
        case 'r': {
          const TNodeData* block = GetRandomNodeOfTerrain(*DB, ntRoadBlockN);
          SetTile(map, cx, cy, block);
          break;
        }
        default: break;
      }
    }
  }

  // The template's first building is the main one. The static cast holds because the list was
  // cleared and then filled only with TBuilding objects.
  TBuilding* main = map.Buildings.empty() ? nullptr : static_cast<TBuilding*>(Deref(map.Buildings.front()));
  if (main && main->BaseZone) {
    // A copy, so that the loop does not depend on changes to the zone's own list while objects
    // move.
    const TActivatorList objects = main->BaseZone->Activators;
    for (size_t i = objects.size(); i-- > 0;) {
      TActivator* object = Deref(objects[i]);
      if (!object) continue;
      // The entrance and the ground stair move onto P1 and P2 afterwards: nothing may end there, and a sign
      // standing there walks like the rest.
      const bool underDoorOrStair = SameCell(object->Position, p1) || SameCell(object->Position, p2);
      // The building's sign stays on its wall, where the walk would otherwise take it away because
      // that tile blocks.
      if (main->Data && object->NameID.str() == main->Data->SignID.str() && !underDoorOrStair) continue;
      const std::optional<TPos> target = WalkToFreeCell(map, main->Location, object->Position, kWalkBound, {p1, p2});
      if (!target) {
        DebugMsg("- No free cell for " + object->NameID.str() + " in the military base: left where it stands");
        continue;
      }
      (void)object->MoveTo(*target);
    }
  }

  for (size_t y = 0; y < rows && y < lines.size(); ++y) {
    const std::string& row = lines[y];
    for (size_t x = 0; x < map.MaxX && x < row.size(); ++x) {
      const char c = row[x];
      if (c != 'D' && c != 'd') continue;
      const TPos pos{Coord(static_cast<int>(x)), Coord(static_cast<int>(y)), 0};
      TNode& node = map.Nodes[x][y];
      // Remembers whose entrance the old object was. This has to be found out before
      // KillActivator, as the comparison needs the object alive.
      TBuilding* entranceOf = nullptr;
      if (const pActivator old = node.Activator; Deref(old)) {
        for (const PBuildingAncestor& cell : map.Buildings) {
          auto* b = static_cast<TBuilding*>(Deref(cell));
          if (b && Deref(b->Entrance) == Deref(old)) entranceOf = b;
        }
        (void)KillActivator(old);
      }
      const pActivator door = BuildActivator(atDoor, pos, dmap);
      TActivator* object = Deref(door);
      if (!object) continue;
      object->fDestructible = false;
      object->fDestroyed = false;
      // Every template door belongs to the main building's zone, even one that serves as another
      // building's entrance.
      object->SetCurrentZone(main ? main->BaseZone : nullptr);
      // Capital D and small d differ only in this flag.
      if (c == 'd')
        if (TDoor* d = AsDoor(object)) d->Indoor = true;
      // The building and its zone each keep a reference to the entrance; both must pass to the new
      // door, since the old one is gone.
      if (entranceOf) {
        entranceOf->Entrance = door;
        if (entranceOf->BaseZone) entranceOf->BaseZone->Entrance = door;
      }
    }
  }

  for (const PBuildingAncestor& cell : map.Buildings) {
    auto* b = static_cast<TBuilding*>(Deref(cell));
    if (!b) continue;
    if (b->Category == kMilitaryKind) {
      if (TActivator* entrance = Deref(b->Entrance)) (void)entrance->MoveTo(p1);
      if (TActivator* stair = Deref(b->GetStairUp(-1))) (void)stair->MoveTo(p2);
      // The stair down from the first upper floor must lead to the ground stair's new place at P2,
      // not to where it was built.
      if (const pMap first = b->LevelMap(0))
        if (auto* down = dynamic_cast<TStair*>(Deref(first->exitDownStair))) down->fPosDest = p2;
    } else if (TActivator* entrance = Deref(b->Entrance)) {
      // Puts the building's own ground under its entrance, in place of the tile the template laid
      // there.
      SetTile(map, entrance->Position.X, entrance->Position.Y, b->Ground);
    }
  }
}

// Needs the base built and the factions loaded. Each building is claimed and gets one patrol
// soldier per bed, then the main building gets a commander. Without base or faction nobody is
// placed and generation goes on.
void TWorld::AddMilitaries() {
  const pMap base = SectorMap(MilitaryPos.X, MilitaryPos.Y);
  TLocalFaction* mil = Factions ? Factions->GetFaction("Military") : nullptr;
  if (!base || !mil) {
    DebugOut->AddLine("- No military base or faction \"Military\": the base stays unmanned");
    return;
  }
  auto* main = base->Buildings.empty() ? nullptr : dynamic_cast<TBuilding*>(Deref(base->Buildings.front()));
  if (TLocalData* data = Factions->GetData(mil->ID)) data->LocationHQ = main ? main->MySelf : nullptr;
  base->FactionID = mil->ID.str();
  base->FactionPtr = mil;

  // Walks a copy of the list, so claims cannot disturb the loop.
  for (const PBuildingAncestor& cell : TBuildingList(base->Buildings)) {
    TBuildingAncestor* building = Deref(cell);
    if (!building) continue;
    building->FactionClaim(mil);
    for (const pActivator& bed : building->GetActivatorList(atSleep)) {
      // Soldiers start somewhere on the base's ground map, not at their beds; the bed only decides
      // the home zone.
      const TPos pos = GetRandomPosRND(base);
      const int32_t sprite = Random(12);
      const pCreature soldier = BuildNPC(MyAddr, sprite, pos, base);
      building->PeopleClaim(soldier);
      TCitizen& s = *soldier->Get();
      s.HomeBuilding = cell;
      s.HomeMap = base;
      s.HomeZone = Deref(bed) ? bed->Get()->CurrentZone() : nullptr;
      s.ApplyDefinition(GetRandomNpcDefOfJobAndFaction(*DB, jtPatrol, "Military"));
      // Set after the definition is applied, so the job is jtPatrol whatever the definition
      // brought.
      s.Job = jtPatrol;
    }
  }

  if (main) {
    // Without upper floors the commander keeps to the main building's ground floor.
    const bool floors = main->Levels > 0 && main->LevelMap(main->Levels - 1);
    // With three floors this is LevelMap(2), the highest. The position is drawn over that whole
    // map, while on the ground it is drawn within the main building's zone.
    const pMap top = floors ? main->LevelMap(main->Levels - 1) : base;
    const pZone zone = floors ? main->LevelZone(main->Levels - 1) : main->BaseZone;
    const TPos pos = floors ? GetRandomPosRND(top) : GetRandomPos(zone);
    const int32_t sprite = Random(12);
    const pCreature commander = BuildNPC(MyAddr, sprite, pos, top);
    main->PeopleClaim(commander);
    TCitizen& c = *commander->Get();
    c.HomeBuilding = main->MySelf;
    c.HomeMap = top;
    c.HomeZone = zone;
    c.ApplyDefinition(GetRandomNpcDefOfJobAndFaction(*DB, jtBoss, "Military"));
    // Faction and job come after ApplyDefinition, so these values are the ones that stand.
    c.FactionID = mil->ID.str();
    c.FactionPtr = mil;
    c.Job = jtBoss;
  }

  const std::string id = mil->ID.str();
  // The faction's lists are brought up to date last, when buildings are claimed and people placed.
  Factions->UpdateSectorList(id);
  Factions->UpdateMemberList(id);
  Factions->UpdateZoneList(id);
}
