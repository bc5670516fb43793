// Building shells: definitions, ground plans, floors, rooms, windows, stairs, clearing and morphing.
#include "citygen/Buildings.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "base/Random.h"
#include "content/Database.h"
#include "world/World.h"
#include "world/citizens/Citizen.h"
#include "world/objects/Activator.h"
#include "world/objects/Doors.h"

namespace {

// Coordinates are narrowed to 16 bits, so callers must stay within the int16_t range.
TPos At(int x, int y, int cost = 0) {
  return TPos{static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(cost)};
}

// Asks the tile definition, not the node's BlockPath. While a shell is being drawn BlockPath still
// describes the earlier tile, until ApplyTerrainData copies the new values over.
bool Blocks(const TNode* node) { return node && node->Data && node->Data->Block; }
bool Indoor(const TNode* node) { return node && node->Data && node->Data->Indoor; }
bool HoldsObject(const TNode* node) { return node && Deref(node->Activator); }

// Kills the objects of a copy of a list (the kills take them out of the list itself), last to first; a kill
// that fails changes nothing and the clearing goes on.
void KillAll(TWorld& world, const TActivatorList objects) {
  for (auto it = objects.rbegin(); it != objects.rend(); ++it) (void)world.KillActivator(*it);
}

}  // namespace

// The first definition with the ID wins. The pointer returned belongs to the database, so it must
// not outlive it.
const TZoneDef* FindZoneDef(const TDatabase& db, std::string_view id) {
  for (const auto& def : db.ZoneTypes)
    if (def && def->ID == id) return def.get();
  return nullptr;
}

// Without a world MyDB stays null, which makes LoadData and ConstructBuilding return at once.
TBuilding::TBuilding(pWorld world) {
  WorldPtr = world;
  MyDB = world ? world->DB.get() : nullptr;
  if (world) ++world->BCount;
}

// The content goes first because ClearContent still reads the lists in BaseZone; the zone can be
// released only after that.
TBuilding::~TBuilding() {
  ClearContent();
  if (BaseZone && MapPtr) (void)MapPtr->ReleaseZone(BaseZone);
  BaseZone = nullptr;
}

// Both corners belong to the building, and pos1 must be the one with the smaller coordinates,
// since the loops run from it up to and including pos2. Left 10 and Right 20 make a building 11
// tiles wide.
void TBuilding::Init(pMap map, TPos pos1, TPos pos2, TBuildingLook look) {
  MapPtr = map;
  Location = TRect{pos1.X, pos1.Y, pos2.X, pos2.Y};
  Shape = look;
}

// Appends the upper floors to whatever is already there, so a building that is loaded again must
// pass through ClearContent first, as MorphBuilding does. Levels, LevelDef and LevelMaps grow
// together and must keep the same length.
void TBuilding::LoadData(const TBuildingDef* def) {
  if (!def || !MyDB) return;
  Data = def;
  Category = def->Kind;
  Size = def->Size;
  const auto tileFor = [this](const std::string& id, TNodeType terrain, const TNodeData* current) {
    if (id == "any") return static_cast<const TNodeData*>(GetRandomNodeData(*MyDB, terrain, true));
    const TNodeData* found = FindNodeData(*MyDB, id);
    // An unknown tile ID keeps the tile set before instead of clearing it.
    return found ? found : current;
  };
  Walls = tileFor(def->WallID, ntWall, Walls);
  Ground = tileFor(def->FloorID, ntFloor, Ground);
  if (const TZoneDef* zone = FindZoneDef(*MyDB, def->GroundLvl.str())) BaseZoneDef = zone;
  for (const auto& level : def->Levels) {
    // The first "none" ends the list of floors, even if further entries follow it.
    if (level == kNone) break;
    ++Levels;
    LevelDef.push_back(FindZoneDef(*MyDB, level.str()));
    // The slot stays null until MakeLevelZone creates the map of that floor.
    LevelMaps.push_back(nullptr);
  }
}

// Throughout the building code a negative level means the ground, which lies on the sector map and
// uses its coordinates. Levels from 0 up are upper floors, each with its own map and local
// coordinates.
pZone TBuilding::ZoneOf(int level) const { return level < 0 ? BaseZone : LevelZone(level); }

pMap TBuilding::MapOf(int level) const { return level < 0 ? MapPtr : LevelMap(level); }

void TBuilding::SetTile(pMap map, int x, int y, const TNodeData* tile, bool withHealth) {
  TNode* node = map ? map->NodeAt(x, y) : nullptr;
  // Cells off the map and missing tiles are skipped, so the drawing loops need no bounds checks of
  // their own.
  if (!node || !tile) return;
  node->Data = tile;
  if (withHealth) node->HP = tile->Health;
}

void TBuilding::FillRect(pMap map, TPos p1, TPos p2, const TNodeData* tile, bool withHealth) {
  for (int x = p1.X; x <= p2.X; ++x)
    for (int y = p1.Y; y <= p2.Y; ++y) SetTile(map, x, y, tile, withHealth);
}

void TBuilding::Border(pMap map, TPos p1, TPos p2, const TNodeData* tile, bool withHealth) {
  for (int x = p1.X; x <= p2.X; ++x) {
    SetTile(map, x, p1.Y, tile, withHealth);
    SetTile(map, x, p2.Y, tile, withHealth);
  }
  for (int y = p1.Y; y <= p2.Y; ++y) {
    SetTile(map, p1.X, y, tile, withHealth);
    SetTile(map, p2.X, y, tile, withHealth);
  }
}

// Gives the level a zone that covers the whole building, creating the floor's map when needed. The
// plan builders call it first and take their corners from it, which lets the same drawing code
// serve the sector map and the floor maps.
pZone TBuilding::MakeLevelZone(int level) {
  const auto kindOf = [](const TZoneDef* def) { return def ? def->Kind : ztDefault; };
  pZone zone = nullptr;
  if (level < 0) {
    // A morph keeps the existing zone object. ClearContent has emptied it but not released it, and
    // the destructor releases only the current BaseZone, so a new zone here would leave the old
    // one behind on the map.
    zone = Morphing && BaseZone ? BaseZone : MapPtr->NewZone();
    zone->Pos1 = At(Location.Left, Location.Top);
    zone->Pos2 = At(Location.Right, Location.Bottom);
    zone->CurrentMap = MapPtr;
    zone->ZoneType = kindOf(BaseZoneDef);
    BaseZone = zone;
  } else {
    if (!LevelMap(level)) CreateLevelMap(level);
    TMap& floor = *LevelMaps[static_cast<size_t>(level)];
    zone = floor.NewZone();
    // Floor coordinates start at 1, leaving row and column 0 outside the zone. A building from
    // Left 10 to Right 20 gets a zone from 1 to 11 on a map with MaxX 12.
    zone->Pos1 = At(1, 1);
    zone->Pos2 = At(Location.Right - Location.Left + 1, Location.Bottom - Location.Top + 1);
    zone->CurrentMap = &floor;
    zone->ZoneType = kindOf(LevelDef[static_cast<size_t>(level)]);
    zone->Entrance = nullptr;
    if (floor.Zones.empty())
      floor.Zones.push_back(zone);
    else
      floor.Zones.front() = zone;
  }
  zone->FactionID = kNone;
  zone->FactionPtr = nullptr;
  return zone;
}

void TBuilding::CreateLevelMap(int level) {
  auto floor = std::make_unique<TMap>();
  floor->PosX = MapPtr->PosX;
  floor->PosY = MapPtr->PosY;
  floor->Ring = MapPtr->Ring;
  floor->MaxX = static_cast<uint16_t>(Location.Right - Location.Left + 2);
  floor->MaxY = static_cast<uint16_t>(Location.Bottom - Location.Top + 2);
  floor->Name = "No Name";
  floor->FactionID = kNone;
  floor->BuildingOwner = MySelf;
  // One void tile is chosen for the whole floor. The plan then overwrites the cells of the zone,
  // and without a database the nodes keep no tile and 0 HP.
  const TNodeData* tile = MyDB ? GetRandomNodeOfTerrain(*MyDB, ntVoid) : nullptr;
  floor->ResizeNodes();
  for (auto& column : floor->Nodes) {
    for (TNode& node : column) {
      node.Data = tile;
      node.HP = tile ? tile->Health : 0;
    }
  }
  LevelMaps[static_cast<size_t>(level)] = std::move(floor);
}

// Turns the chosen wall cell into floor and puts the door on it. The tile has to change because
// ApplyTerrainData later derives BlockPath from it, and a wall left under the door would keep the
// way blocked.
void TBuilding::BuildEntrance(pZone zone, TPos cell) {
  SetTile(MapPtr, cell.X, cell.Y, Ground, false);
  const pActivator door = WorldPtr->BuildActivator(atDoor, cell, MapPtr);
  if (!door) {
    WorldPtr->DebugMsg("- No entrance door for " + (Data ? Data->Name.str() : std::string("a building")));
    return;
  }
  // The handle is kept in Entrance and not added to the zone's Activators here, which is why
  // ClearContent kills the entrance in a step of its own.
  zone->Entrance = door;
  Entrance = door;
  door->Get()->SetCurrentZone(zone);
  door->Get()->CurrentMap = MapPtr;
}

void TBuilding::BuildSquare(int level) {
  const pZone zone = MakeLevelZone(level);
  const pMap map = MapOf(level);
  const TPos p1 = zone->Pos1;
  const TPos p2 = zone->Pos2;
  FillRect(map, p1, p2, Ground, true);
  Border(map, p1, p2, Walls, true);
  // On the ground only dungeons get inner rooms. A side of 10 is enough to call MakeRooms, but
  // DivideRooms splits only from 16 up; between those sizes the result is a single room whose
  // walls match the border.
  if ((Location.Right - Location.Left >= 10 || Location.Bottom - Location.Top >= 10) && (level >= 0 || IsDungeon))
    (void)MakeRooms(level);
  if (level >= 0) return;

  const int32_t side = Random(4);
  TPos cell;
  if (side <= 1) {
    // The draw leaves out both corners, where a door would not lead inside. With Y from 5 to 10,
    // Random(4) gives 0 to 3 and the door lands on 6 to 9.
    const int32_t along = Random(p2.Y - p1.Y - 1);
    cell = At(side == 0 ? p1.X : p2.X, p1.Y + 1 + along);
  } else {
    const int32_t along = Random(p2.X - p1.X - 1);
    cell = At(p1.X + 1 + along, side == 2 ? p1.Y : p2.Y);
  }
  BuildEntrance(zone, cell);
}

// Draws a full rectangle, paves over one quarter of it and closes the cut with new walls. The
// corner names the quarter removed: 0 is north-west, 1 north-east, 2 south-west and 3 south-east.
void TBuilding::BuildLShape(int level, int corner) {
  const pZone zone = MakeLevelZone(level);
  const pMap map = MapOf(level);
  const TPos p1 = zone->Pos1;
  const TPos p2 = zone->Pos2;
  const int hw = (p2.X - p1.X) / 2;
  const int hh = (p2.Y - p1.Y) / 2;
  FillRect(map, p1, p2, Ground, false);
  Border(map, p1, p2, Walls, false);

  const bool east = corner == 1 || corner == 3;
  const bool south = corner == 2 || corner == 3;
  // The new wall lines run along the inner edge of the cut quarter, inside it. With X from 0 to
  // 10, hw is 5: a west cut covers 0 to 5 with its wall at 5, an east cut covers 6 to 10 with its
  // wall at 6.
  const int cx0 = east ? p1.X + hw + 1 : p1.X;
  const int cx1 = east ? p2.X : p1.X + hw;
  const int cy0 = south ? p1.Y + hh + 1 : p1.Y;
  const int cy1 = south ? p2.Y : p1.Y + hh;
  const int wx = east ? p1.X + hw + 1 : p1.X + hw;
  const int wy = south ? p1.Y + hh + 1 : p1.Y + hh;

  const TNodeData* pavement = GetRandomNodeData(*MyDB, ntPavement, false);
  for (int x = cx0; x <= cx1; ++x)
    for (int y = cy0; y <= cy1; ++y) SetTile(map, x, y, pavement, false);

  TPath candidates;
  for (int x = p1.X; x <= p2.X; ++x) {
    const TNode* node = map->NodeAt(x, wy);
    // The loop follows the line across the whole building. Skipping indoor tiles keeps it from
    // walling off the floor of the wings that remain.
    if (!node || Indoor(node)) continue;
    SetTile(map, x, wy, Walls, false);
    // The bend at wx and the outer ends are no door places, because a door there would sit in a
    // corner.
    if (x != wx && x != p1.X && x != p2.X) candidates.push_back(At(x, wy));
  }
  if (level >= 0) return;
  for (int y = p1.Y; y <= p2.Y; ++y) {
    const TNode* node = map->NodeAt(wx, y);
    if (!node || Indoor(node)) continue;
    SetTile(map, wx, y, Walls, false);
    if (y != wy && y != p1.Y && y != p2.Y) candidates.push_back(At(wx, y));
  }

  // Drawn before the empty check on purpose of order: Random(0) still advances the generator, so
  // the sequence moves by one draw whether or not a door place exists.
  const int32_t pick = Random(static_cast<int32_t>(candidates.size()));
  if (candidates.empty()) {
    WorldPtr->DebugMsg("- No door place in an L-shaped building");
    return;
  }
  BuildEntrance(zone, candidates[static_cast<size_t>(pick)]);
}

// The upper half is a bar over the full width, the lower half a stem over the middle. For X 0 to
// 12 and Y 0 to 8, hh is 4 and q is 3: the bar fills rows 0 to 4, the stem columns 3 to 9 down to
// row 8, and the door stands at 6, 8.
void TBuilding::BuildTShape(int level) {
  const pZone zone = MakeLevelZone(level);
  const pMap map = MapOf(level);
  const TPos p1 = zone->Pos1;
  const TPos p2 = zone->Pos2;
  const int hh = std::abs(p2.Y - p1.Y) / 2;
  const int q = std::abs(p2.X - p1.X) / 4;

  const int32_t paved = Random(2);
  const TNodeData* outside = GetRandomNodeData(*MyDB, paved == 1 ? ntPavement : ntGrass, false);
  FillRect(map, p1, p2, outside, false);

  for (int x = p1.X; x <= p2.X; ++x) {
    for (int y = p1.Y; y <= p1.Y + hh; ++y) {
      const bool wall = x == p1.X || x == p2.X || y == p1.Y || y == p1.Y + hh;
      SetTile(map, x, y, wall ? Walls : Ground, false);
    }
  }
  for (int x = p1.X + q; x <= p2.X - q; ++x) {
    for (int y = p1.Y + hh + 1; y <= p2.Y; ++y) {
      const bool wall = x == p1.X + q || x == p2.X - q || y == p2.Y;
      SetTile(map, x, y, wall ? Walls : Ground, false);
    }
  }
  // Opens the bar's lower wall between the stem's side walls; without this the two parts would be
  // separate rooms. In the example above, columns 4 to 8 of row 4 become floor.
  for (int x = p1.X + q + 1; x <= p2.X - q - 1; ++x) SetTile(map, x, p1.Y + hh, Ground, false);
  if (level >= 0) return;
  BuildEntrance(zone, At(p1.X + std::abs(p2.X - p1.X) / 2, p2.Y));
}

// Small and medium buildings choose between square and L, larger ones may also become a T. The
// corner is drawn only for an L, so the number of draws depends on the plan chosen.
void TBuilding::BuildRandomShape(int level) {
  if (Size == bsSmall || Size == bsMedium) {
    const int32_t plan = Random(2);
    if (plan == 0) {
      BuildSquare(level);
    } else {
      const int32_t corner = Random(4);
      BuildLShape(level, corner);
    }
    return;
  }
  const int32_t plan = Random(3);
  if (plan == 0) {
    BuildSquare(level);
  } else if (plan == 1) {
    const int32_t corner = Random(4);
    BuildLShape(level, corner);
  } else {
    BuildTShape(level);
  }
}

void TBuilding::BuildPark(int level) {
  const pZone zone = MakeLevelZone(level);
  const pMap map = MapOf(level);
  const TPos p1 = zone->Pos1;
  const TPos p2 = zone->Pos2;
  for (int x = p1.X; x <= p2.X; ++x) {
    for (int y = p1.Y; y <= p2.Y; ++y) {
      // Chosen anew for every cell, so the lawn can mix several grass tiles.
      const TNodeData* grass = GetRandomNodeOfTerrain(*MyDB, ntGrass);
      SetTile(map, x, y, grass, false);
    }
  }
  Border(map, p1, p2, Walls, false);
  // A fence that blocks gets a gap in the middle of each side, since a park has no door. For X
  // from 0 to 10 the upper and lower gaps are at 5.
  if (Walls && Walls->Block) {
    const TNodeData* gap = GetRandomNodeOfTerrain(*MyDB, ntGrass);
    const int mx = p1.X + (p2.X - p1.X) / 2;
    const int my = p1.Y + (p2.Y - p1.Y) / 2;
    SetTile(map, mx, p1.Y, gap, false);
    SetTile(map, mx, p2.Y, gap, false);
    SetTile(map, p1.X, my, gap, false);
    SetTile(map, p2.X, my, gap, false);
  }
  zone->Entrance = nullptr;
  // The zone shrinks by one cell on each side to leave the fence outside. The steps do not add up
  // over several morphs, because MakeLevelZone sets the corners from Location again.
  zone->Pos1 = At(p1.X + 1, p1.Y + 1);
  zone->Pos2 = At(p2.X - 1, p2.Y - 1);
  zone->ZoneType = ztPark;
}

// Splits every rectangle with a half side of 8 or more in two, then repeats on the result until a
// pass splits nothing. Both halves contain the dividing line, so neighbouring rooms share one
// wall.
TRoomDivider DivideRooms(const TRoomDivider& Rects) {
  constexpr int kMinHalfSide = 8;
  constexpr int kOffset = 5;
  constexpr int kSpread = 8;
  TRoomDivider out;
  for (const TRect& r : Rects) {
    const int hw = (r.Right - r.Left) / 2;
    const int hh = (r.Bottom - r.Top) / 2;
    if (hw < kMinHalfSide && hh < kMinHalfSide) {
      out.push_back(r);
      continue;
    }
    bool acrossHeight = hh >= kMinHalfSide;
    if (hw >= kMinHalfSide && hh >= kMinHalfSide) {
      const int32_t way = Random(2);
      acrossHeight = way != 0;
    }
    if (acrossHeight) {
      const int32_t spread = Random(kSpread);
      // The cut falls between 5 before and 2 after the middle. At the smallest splittable half
      // side, 8, that is 3 to 10 from the top, so no half becomes thinner than 3.
      const int c = hh - kOffset + spread;
      out.push_back(TRect{r.Left, r.Top, r.Right, r.Top + c});
      out.push_back(TRect{r.Left, r.Top + c, r.Right, r.Bottom});
    } else {
      const int32_t spread = Random(kSpread);
      const int c = hw - kOffset + spread;
      out.push_back(TRect{r.Left, r.Top, r.Left + c, r.Bottom});
      out.push_back(TRect{r.Left + c, r.Top, r.Right, r.Bottom});
    }
  }
  // More rectangles than before means that something was split and may still be too large. An
  // equal count means all were copied unchanged, which ends the recursion.
  if (out.size() > Rects.size()) return DivideRooms(out);
  return Rects;
}

// Walls each room in turn and adds a door to each side that lies inside the building. A wall
// shared by two rooms is visited from both, so it can receive more than one door.
bool TBuilding::MakeRooms(int level) {
  const pZone zone = ZoneOf(level);
  const pMap map = MapOf(level);
  if (!zone || !map) return false;
  const TRoomDivider rooms = DivideRooms({TRect{zone->Pos1.X, zone->Pos1.Y, zone->Pos2.X, zone->Pos2.Y}});

  const auto wall = [&](int x, int y) {
    // Cells with an object are left alone. Otherwise the neighbour's pass over a shared wall would
    // brick up the floor under a door already built.
    if (!HoldsObject(map->NodeAt(x, y))) SetTile(map, x, y, Walls, false);
  };
  const auto door = [&](int x, int y) {
    if (HoldsObject(map->NodeAt(x, y))) return;
    SetTile(map, x, y, Ground, false);
    const pActivator cell = WorldPtr->BuildActivator(atDoor, At(x, y), map);
    auto* built = dynamic_cast<TDoor*>(Deref(cell));
    if (!built) return;
    built->Indoor = true;
    built->CurrentMap = map;
    built->SetCurrentZone(zone);
    // Only ground doors are remembered, for ClearContent to kill; those on upper floors go with
    // their map.
    if (level < 0) fGroundDoors.push_back(cell);
  };

  for (const TRect& room : rooms) {
    for (int x = room.Left; x <= room.Right; ++x) wall(x, room.Top);
    // Strictly inside the zone means an inner wall. Sides on the building's outline get no door
    // here; the way in is BuildEntrance's task.
    if (zone->Pos1.Y < room.Top && room.Top < zone->Pos2.Y) {
      const int32_t along = Random(room.Right - room.Left - 1);
      door(room.Left + 1 + along, room.Top);
    }
    for (int x = room.Left; x <= room.Right; ++x) wall(x, room.Bottom);
    if (zone->Pos1.Y < room.Bottom && room.Bottom < zone->Pos2.Y) {
      const int32_t along = Random(room.Right - room.Left - 1);
      door(room.Left + 1 + along, room.Bottom);
    }
    for (int y = room.Top; y <= room.Bottom; ++y) wall(room.Left, y);
    if (zone->Pos1.X < room.Left && room.Left < zone->Pos2.X) {
      const int32_t along = Random(room.Bottom - room.Top - 1);
      door(room.Left, room.Top + 1 + along);
    }
    for (int y = room.Top; y <= room.Bottom; ++y) wall(room.Right, y);
    if (zone->Pos1.X < room.Right && room.Right < zone->Pos2.X) {
      const int32_t along = Random(room.Bottom - room.Top - 1);
      door(room.Right, room.Top + 1 + along);
    }
  }
  return false;
}

// Opens windows in blocking cells of the ground zone. The wanted count is drawn first, 1 to 2 for
// small, 2 to 5 for medium, 3 to 6 for large and 4 to 8 for other sizes, so a missing window
// template still uses up that draw.
void TBuilding::PlaceWindows() {
  int32_t n = 0;
  switch (Data->Size) {
    case bsSmall: n = 1 + Random(2); break;
    case bsMedium: n = 2 + Random(4); break;
    case bsLarge: n = 3 + Random(4); break;
    default: n = 4 + Random(5); break;
  }
  TFurniture window;
  if (!FindFurniture(*MyDB, Data->WindowID.str(), window)) {
    WorldPtr->DebugMsg("- Window not found: " + Data->WindowID.str());
    return;
  }
  const TPos p1 = BaseZone->Pos1;
  const TPos p2 = BaseZone->Pos2;
  // Keeps windows off doors and the four cells beside them. It is asked only while the candidates
  // are gathered, before any window stands, so it does not keep windows apart from each other.
  const auto objectNear = [this](int x, int y) {
    return HoldsObject(MapPtr->NodeAt(x, y)) || HoldsObject(MapPtr->NodeAt(x - 1, y)) ||
           HoldsObject(MapPtr->NodeAt(x + 1, y)) || HoldsObject(MapPtr->NodeAt(x, y - 1)) ||
           HoldsObject(MapPtr->NodeAt(x, y + 1));
  };
  TPath candidates;
  for (int x = p1.X; x <= p2.X; ++x) {
    for (int y = p1.Y; y <= p2.Y; ++y) {
      const bool corner = (x == p1.X || x == p2.X) && (y == p1.Y || y == p2.Y);
      if (corner || !Blocks(MapPtr->NodeAt(x, y)) || objectNear(x, y)) continue;
      candidates.push_back(At(x, y));
    }
  }
  // Taken candidates stay in the list so the draws are those of the plain rule; once every candidate holds
  // a window the placing stops.
  size_t free = candidates.size();
  while (n > 0 && free > 0) {
    const int32_t pick = Random(static_cast<int32_t>(candidates.size()));
    const TPos cell = candidates[static_cast<size_t>(pick)];
    if (HoldsObject(MapPtr->NodeAt(cell.X, cell.Y))) continue;
    // Counted before the build, so a failed build uses up a try as well and the loop is certain to
    // end.
    --free;
    const pActivator built = WorldPtr->BuildActivator(atClutter, cell, MapPtr);
    if (!built) continue;
    BaseZone->Activators.push_back(built);
    built->Get()->LoadData(window);
    built->Get()->SetCurrentZone(BaseZone);
    // The wall under the window becomes floor, which leaves blocking to the window object. This
    // must happen before ApplyTerrainData copies the tile's values to the node.
    SetTile(MapPtr, cell.X, cell.Y, Ground, false);
    --n;
  }
}

// Gathers the indoor, non-blocking cells of the zone that hold no object and draws one. The draw
// is made even for an empty list; then the result is false and pos stays untouched. On success the
// third field of pos carries the tile's weight.
bool TBuilding::GetRandomFreeSpot(pMap map, pZone zone, TPos& pos) {
  TPath candidates;
  if (map && zone) {
    for (int x = zone->Pos1.X; x <= zone->Pos2.X; ++x) {
      for (int y = zone->Pos1.Y; y <= zone->Pos2.Y; ++y) {
        const TNode* node = map->NodeAt(x, y);
        if (!node || !node->Data || node->Data->Block || !node->Data->Indoor || HoldsObject(node)) continue;
        candidates.push_back(At(x, y, node->Data->Weight));
      }
    }
  }
  const int32_t pick = Random(static_cast<int32_t>(candidates.size()));
  if (candidates.empty()) return false;
  pos = candidates[static_cast<size_t>(pick)];
  return true;
}

// Builds all stairs first and links them afterwards, since a link needs the position of the stair
// at its other end. With two upper floors the pairs are ground up with down 0, and up 0 with down
// 1; the top floor has no stair up.
void TBuilding::PlaceStairs() {
  if (Levels == 0) return;
  TFurniture up;
  TFurniture down;
  (void)FindFurniture(*MyDB, "StairsUp", up);      // a missing template leaves the defaults
  (void)FindFurniture(*MyDB, "StairsDown", down);

  const auto build = [this](pMap map, pZone zone, const TFurniture& look) -> TStair* {
    TPos spot;
    if (!GetRandomFreeSpot(map, zone, spot)) {
      WorldPtr->DebugMsg("- No stair place in " + (Data ? Data->Name.str() : std::string("a building")));
      return nullptr;
    }
    const pActivator cell = WorldPtr->BuildActivator(atStair, spot, map);
    auto* stair = dynamic_cast<TStair*>(Deref(cell));
    if (!stair) return nullptr;
    zone->Activators.push_back(cell);
    const int32_t sprite = Random(static_cast<int32_t>(look.SpriteIDs.size()));
    // A look without sprites falls back to sprite 0, though the draw above has still been made.
    stair->SpriteID = look.SpriteIDs.empty() ? 0 : look.SpriteIDs[static_cast<size_t>(sprite)];
    stair->Name = look.Name;
    stair->fBlock = look.Block;
    stair->fBlockView = look.BlockView;
    stair->SetCurrentZone(zone);
    stair->CurrentMap = map;
    return stair;
  };

  std::vector<TStair*> downs(Levels, nullptr);
  std::vector<TStair*> ups(Levels, nullptr);
  for (int k = Levels - 1; k >= 0; --k) {
    downs[static_cast<size_t>(k)] = build(LevelMap(k), LevelZone(k), down);
    if (downs[static_cast<size_t>(k)]) LevelMap(k)->exitDownStair = downs[static_cast<size_t>(k)]->MySelf;
  }
  for (int k = 0; k <= Levels - 2; ++k) {
    ups[static_cast<size_t>(k)] = build(LevelMap(k), LevelZone(k), up);
    if (ups[static_cast<size_t>(k)]) LevelMap(k)->ExitUpStair = ups[static_cast<size_t>(k)]->MySelf;
  }
  TStair* groundUp = build(MapPtr, BaseZone, up);

  // Level -1 is the ground; the up stair of each level below the top meets the down stair above it.
  const auto upOf = [&](int level) { return level < 0 ? groundUp : ups[static_cast<size_t>(level)]; };
  for (int level = -1; level <= Levels - 2; ++level) {
    TStair* from = upOf(level);
    TStair* to = downs[static_cast<size_t>(level + 1)];
    // A stair that found no place leaves its partner without a destination; the other pairs are
    // still linked.
    if (!from || !to) continue;
    from->fMapDest = to->CurrentMap;
    from->fPosDest = to->Position;
    MapOf(level)->ExitUp = to->CurrentMap;
  }
  for (int k = 0; k < Levels; ++k) {
    TStair* from = downs[static_cast<size_t>(k)];
    // For floor 0 this asks for level -1, which is the ground's up stair.
    TStair* to = upOf(k - 1);
    if (!from || !to) continue;
    from->fMapDest = to->CurrentMap;
    from->fPosDest = to->Position;
    LevelMap(k)->ExitDown = to->CurrentMap;
  }
}

// Copies health, vision and path blocking from each tile to its node and clears smoke and heat. It
// has to follow the last tile change of a level, or the nodes would go on behaving like the old
// tiles. On the ground it touches only the building's own area, on a floor the whole map.
void TBuilding::ApplyTerrainData(int level) {
  const pMap map = MapOf(level);
  if (!map) return;
  const bool ground = level < 0;
  const int x0 = ground ? Location.Left : 0;
  const int x1 = ground ? Location.Right : map->MaxX - 1;
  const int y0 = ground ? Location.Top : 0;
  const int y1 = ground ? Location.Bottom : map->MaxY - 1;
  for (int x = x0; x <= x1; ++x) {
    for (int y = y0; y <= y1; ++y) {
      TNode* node = map->NodeAt(x, y);
      if (!node || !node->Data) continue;
      node->HP = node->Data->Health;
      node->SmokeLevel = 0;
      node->Heat = 0;
      node->BlockVision = node->Data->BlockView;
      node->BlockPath = node->Data->Block;
    }
  }
}

// Builds the ground and then each floor upwards. The requested shape applies to the ground alone;
// upper floors are square, and parks bypass the shapes altogether.
void TBuilding::ConstructBuilding(TBuildingLook cat) {
  if (!Data || !MapPtr || !MyDB) return;
  for (int level = -1; level < Levels; ++level) {
    if (Category == ztPark) {
      BuildPark(level);
      ApplyTerrainData(level);
      continue;
    }
    // Drawn for every level that is not a park, though only blLshape uses it. Moving it into that
    // case would shift all later random results.
    const int32_t r = Random(4);
    if (level >= 0) {
      BuildSquare(level);
      ApplyTerrainData(level);
      continue;
    }
    switch (cat) {
      case blSquare: BuildSquare(level); break;
      case blLshape: BuildLShape(level, r); break;
      // The look names the corner where the two wings meet, while BuildLShape expects the quarter
      // to cut, which is the opposite one: north-west passes 3 and removes the south-east.
      case blLshapeNW: BuildLShape(level, 3); break;
      case blLshapeNE: BuildLShape(level, 2); break;
      case blLshapeSE: BuildLShape(level, 0); break;
      case blLshapeSW: BuildLShape(level, 1); break;
      case blTshape: BuildTShape(level); break;
      default: BuildRandomShape(level); break;
    }
    if (Data->WindowID != kNone) PlaceWindows();
    ApplyTerrainData(-1);
  }
  // Stairs need the finished plans of all levels, as each one connects two of them, and they take
  // their free cells before the furnishing runs.
  PlaceStairs();
  for (int level = -1; level < Levels; ++level) FurnishLevel(level);
}

// Empties the building but keeps BaseZone, Data and the tiles, so that it can be built again.
// During shutdown the lists are only cleared and nothing is killed.
void TBuilding::ClearContent() {
  TWorld* world = WorldPtr;
  // An upper floor's objects and zone go with its map.
  LevelMaps.clear();
  // While the world shuts down the sector map frees its objects in one pass right after its buildings.
  const bool kill = world && !world->ShutDown;
  if (kill && BaseZone) KillAll(*world, BaseZone->Activators);
  if (kill) KillAll(*world, fGroundDoors);
  fGroundDoors.clear();
  // Reset together with LevelMaps and LevelDef, because LoadData counts and appends from here.
  Levels = 0;
  LevelDef.clear();
  if (BaseZone) {
    BaseZone->Activators.clear();
    BaseZone->Owners.clear();
  }
  Owners.clear();
  OwnerCnt = 0;
  if (kill && Entrance) (void)world->KillActivator(Entrance);
  Entrance = nullptr;
}

// Rebuilds the building in place with its original shape. Morphing must stay set until
// construction ends, since MakeLevelZone reads it to reuse the ground zone. With a null def
// LoadData changes nothing, so the old definition is built again without upper floors.
void TBuilding::MorphBuilding(const TBuildingDef* def) {
  Morphing = true;
  ClearContent();
  LoadData(def);
  ConstructBuilding(Shape);
  Morphing = false;
  MoveOutOfTheWalls();
}

// Moves each citizen caught in a new wall or blocking object to the nearest walkable cell. It
// reads BlockPath, so it must run after ApplyTerrainData. A door counts as walkable even while it
// blocks.
void TBuilding::MoveOutOfTheWalls() {
  if (!WorldPtr || !MapPtr) return;
  const TMap& map = *MapPtr;
  const auto walkable = [&map](int x, int y) {
    const TNode* node = map.NodeAt(x, y);
    if (!node || !node->Data || node->BlockPath) return false;
    const TActivator* object = ObjectOn(*node);
    return !object || !object->fBlock || AsDoor(object) != nullptr;
  };
  // No cell of the map is farther away than its longer side, so the search covers everything
  // before it gives up and leaves the citizen in place.
  const int reach = std::max(map.MaxX, map.MaxY);
  for (const pCreature& cell : WorldPtr->People) {
    TCitizen* c = Deref(cell);
    if (!c || c->CurrentMap != MapPtr) continue;
    const TPos p = c->Position;
    if (p.X < Location.Left || p.X > Location.Right || p.Y < Location.Top || p.Y > Location.Bottom) continue;
    if (walkable(p.X, p.Y)) continue;
    bool moved = false;
    // Searches square rings of growing radius; the distance test skips the inside, which earlier
    // rounds covered. Radius 1 tests the 8 neighbours, radius 2 the 16 cells around them. Within a
    // ring the smallest x wins, then the smallest y.
    for (int r = 1; r <= reach && !moved; ++r)
      for (int x = p.X - r; x <= p.X + r && !moved; ++x)
        for (int y = p.Y - r; y <= p.Y + r && !moved; ++y)
          if (std::max(std::abs(x - p.X), std::abs(y - p.Y)) == r && walkable(x, y)) {
            c->Position = TPos{static_cast<int16_t>(x), static_cast<int16_t>(y), 0};
            moved = true;
          }
  }
}
