// Hand-made test worlds.
#include "support/WorldBuilder.h"

#include <stdexcept>

// The seed is a constant, so setups differ only by the four sizes. Sizes are cut to 16 bits and
// must fit in them.
TGameSetup TestSetup(int cityWidth, int cityHeight, int mapWidth, int mapHeight) {
  TGameSetup setup;
  setup.InitSeed = 1;
  setup.CityWidth = static_cast<uint16_t>(cityWidth);
  setup.CityHeight = static_cast<uint16_t>(cityHeight);
  setup.RegionWidth = static_cast<uint16_t>(mapWidth);
  setup.RegionHeight = static_cast<uint16_t>(mapHeight);
  setup.GameMode = gmStandard;
  setup.DebugOut = true;
  setup.Skin = "Default";
  return setup;
}

namespace {

std::unique_ptr<TNodeData> MakeTile(const char* id, TNodeType terrain, bool indoor, bool block, bool blockView) {
  auto tile = std::make_unique<TNodeData>();
  tile->Name = id;
  tile->ID = id;
  tile->Terrain = terrain;
  tile->Indoor = indoor;
  tile->Block = block;
  tile->BlockView = blockView;
  tile->Health = 100;
  tile->Weight = 1;
  return tile;
}

// Copies what can change per tile and links the shared record, which must outlive the node; the
// world's database owns it.
void SetTerrain(TNode& node, const TNodeData* tile) {
  node.Data = tile;
  node.HP = tile->Health;
  node.BlockVision = tile->BlockView;
  node.BlockPath = tile->Block;
}

void FillMap(TMap& map, int width, int height, const TNodeData* tile) {
  map.MaxX = static_cast<uint16_t>(width);
  map.MaxY = static_cast<uint16_t>(height);
  // ResizeNodes takes no arguments, so MaxX and MaxY have to be set before it, and the terrain can
  // be filled in only after it.
  map.ResizeNodes();
  for (auto& column : map.Nodes)
    for (TNode& node : column) SetTerrain(node, tile);
}

}  // namespace

TWorldBuilder::TWorldBuilder(const TGameSetup& setup) {
  const struct {
    char terrain;
    const char* id;
    TNodeType kind;
    bool indoor, block, blockView;
  } tiles[] = {
      {'.', "floor", ntFloor, false, false, false},   {'#', "wall", ntWall, true, true, true},
      {'=', "road", ntRoad, false, false, false},     {',', "indoorfloor", ntFloor, true, false, false},
      {'~', "water", ntWater, false, true, false},
  };
  auto db = std::make_unique<TDatabase>();
  for (const auto& t : tiles) {
    db->Nodes.push_back(MakeTile(t.id, t.kind, t.indoor, t.block, t.blockView));
    // The pointer leads to the record on the heap, so it stays good while Nodes grows and when the
    // database moves into the world. fTiles and fTileChars run in step: one index serves both.
    fTiles.push_back(db->Nodes.back().get());
    fTileChars.push_back(t.terrain);
  }
  // Must be the first weapon added: BuildTown adjusts the bare hands through Weapons.front().
  auto hands = std::make_unique<TWeapon>();
  hands->Name = "Bare Hands";
  hands->NameID = "default";
  hands->Range = 1;
  db->Weapons.push_back(std::move(hands));
  db->fName_M.push_back("John");
  db->fName_F.push_back("Jane");
  db->LastName.push_back("Doe");

  // The database belongs to the world from here on, and the local pointer is empty. The world
  // keeps the addresses of Log and Gauge, members of this builder.
  fWorld = std::make_unique<TWorld>(setup, std::move(db), &Log, &Gauge);
  TWorld& world = *fWorld;
  world.MyAddr = &world;
  world.MapList.resize(setup.CityWidth);
  for (int x = 0; x < setup.CityWidth; ++x) {
    world.MapList[x].resize(setup.CityHeight);
    for (int y = 0; y < setup.CityHeight; ++y) {
      auto map = std::make_unique<TMap>();
      map->PosX = static_cast<uint16_t>(x);
      map->PosY = static_cast<uint16_t>(y);
      map->Name = "Sector " + std::to_string(x) + "," + std::to_string(y);
      FillMap(*map, setup.RegionWidth, setup.RegionHeight, Tile('.'));
      world.MapList[x][y] = std::move(map);
    }
  }
  // A second pass, because a map's eastern and southern neighbours do not exist yet when the map
  // itself is made. In a city of 2 x 1, sector (0, 0) gets only ExitEast and (1, 0) only ExitWest;
  // exits over the city's edge keep their initial value.
  for (int x = 0; x < setup.CityWidth; ++x) {
    for (int y = 0; y < setup.CityHeight; ++y) {
      TMap* map = world.MapList[x][y].get();
      if (y > 0) map->ExitNorth = world.MapList[x][y - 1].get();
      if (y < setup.CityHeight - 1) map->ExitSouth = world.MapList[x][y + 1].get();
      if (x > 0) map->ExitWest = world.MapList[x - 1][y].get();
      if (x < setup.CityWidth - 1) map->ExitEast = world.MapList[x + 1][y].get();
    }
  }
  world.CurrentMap = world.SectorMap(0, 0);
  world.Turn = 0;
  world.Initialized = true;
}

// Members are destroyed in reverse order of declaration, so the world goes first and can still
// write its teardown lines to Log.
TWorldBuilder::~TWorldBuilder() = default;

// Throws instead of returning null, so tests can use the result unchecked. The builder must still
// hold the world: not after Release or DestroyWorld.
pMap TWorldBuilder::Map(int x, int y) {
  pMap map = fWorld->SectorMap(x, y);
  if (!map) throw std::out_of_range("no sector map at " + std::to_string(x) + "," + std::to_string(y));
  return map;
}

// An unknown character throws, so a typing slip in a painted map stops the test. The record
// returned lives only as long as the world's database.
const TNodeData* TWorldBuilder::Tile(char terrain) const {
  for (size_t i = 0; i < fTileChars.size(); ++i)
    if (fTileChars[i] == terrain) return fTiles[i];
  throw std::invalid_argument(std::string("no test tile for '") + terrain + "'");
}

// Rows may differ in length: {"..#", "~"} makes (2, 0) wall and (0, 1) water and leaves the rest
// of row 1 alone. Tiles painted before a throw stay painted.
void TWorldBuilder::Paint(pMap map, const std::vector<std::string>& rows) {
  for (size_t y = 0; y < rows.size(); ++y)
    for (size_t x = 0; x < rows[y].size(); ++x) {
      TNode* node = map->NodeAt(static_cast<int>(x), static_cast<int>(y));
      if (!node) throw std::out_of_range("painted tile " + std::to_string(x) + "," + std::to_string(y) + " off the map");
      SetTerrain(*node, Tile(rows[y][x]));
    }
}

pZone TWorldBuilder::AddZone(pMap map, TPos pos1, TPos pos2, TZoneType kind) {
  const pZone zone = map->NewZone();
  zone->Pos1 = pos1;
  zone->Pos2 = pos2;
  zone->ZoneType = kind;
  zone->FactionID = kNone;
  zone->CurrentMap = map;
  // NewZone alone does not list the zone; AddBuilding leaves this step out for its ground zone.
  map->Zones.push_back(zone);
  return zone;
}

PBuildingAncestor TWorldBuilder::AddBuilding(pMap sector, int floors, int floorWidth, int floorHeight,
                                             const TBuildingDef* def) {
  const PBuildingAncestor cell = NewCell<TBuildingAncestor>(std::make_unique<TBuildingAncestor>());
  TBuildingAncestor& building = *cell->Get();
  building.MyDB = fWorld->DB.get();
  building.WorldPtr = fWorld.get();
  // The building holds its own cell, so code that has only the object can hand out a reference to
  // it.
  building.MySelf = cell;
  building.Data = def;
  building.Levels = static_cast<uint16_t>(floors);
  building.MapPtr = sector;
  building.BaseZone = sector->NewZone();
  building.BaseZone->CurrentMap = sector;
  // With no floors LevelMaps stays empty and the building is just its ground zone.
  for (int k = 0; k < floors; ++k) {
    auto floor = std::make_unique<TMap>();
    floor->PosX = sector->PosX;
    floor->PosY = sector->PosY;
    floor->BuildingOwner = cell;
    FillMap(*floor, floorWidth, floorHeight, Tile('.'));
    building.LevelMaps.push_back(std::move(floor));
  }
  sector->Buildings.push_back(cell);
  ++fWorld->BCount;
  return cell;
}

// The tile gets no link to the citizen, unlike with PlaceObject, so several can share one tile and
// an off-map position is not noticed.
pCreature TWorldBuilder::PlaceCitizen(pMap map, TPos pos, TJobType job, const std::string& name) {
  TWorld& world = *fWorld;
  const pCreature cell = NewCell<TCitizen>(std::make_unique<TCitizen>(&world));
  world.People.push_back(cell);
  TCitizen& c = *cell->Get();
  c.Position = pos;
  c.LastPosition = pos;
  c.CurrentMap = map;
  c.LastMap = map;
  // Citizens and objects draw from one counter, so their IDs do not clash until it passes 65535,
  // where the 16-bit ID starts again at 0.
  c.UniqueID = static_cast<uint16_t>(world.CurrentUID);
  ++world.CurrentUID;
  c.Name = name;
  c.Job = job;
  c.MySelf = cell;
  c.Modifiers.MySelf = cell;
  c.FactionID = "civilian";
  return cell;
}

// Adds a destroyed vital part and clears the flag, so code that goes by either sees a dead
// citizen. The body's other parts stay as they were.
void TWorldBuilder::MakeDead(const pCreature& citizen) {
  TCitizen* c = Deref(citizen);
  if (!c) throw std::invalid_argument("MakeDead of a creature that is gone");
  TBodyPartInfo heart;
  heart.Part = bpBody;
  heart.Vital = true;
  heart.Health = 0;
  heart.MaxHealth = 100;
  c->MyBody->fInfoParts.push_back(heart);
  c->fAlive = false;
}

pActivator TWorldBuilder::PlaceObject(pMap map, TPos pos, std::unique_ptr<TActivator> object, pZone zone) {
  // Checked before anything is registered, so a bad position leaves the world unchanged.
  TNode* node = map->NodeAt(pos.X, pos.Y);
  if (!node) throw std::out_of_range("object placed off the map at " + std::to_string(pos.X) + "," +
                                     std::to_string(pos.Y));
  TWorld& world = *fWorld;
  const pActivator cell = NewCell<TActivator>(std::move(object));
  TActivator& a = *cell->Get();
  map->Activators.Add(cell);
  a.CurrentMap = map;
  a.Position = pos;
  a.MySelf = cell;
  a.UniqueID = static_cast<uint16_t>(world.CurrentUID);
  ++world.CurrentUID;
  // A tile links one object: a second one placed here takes over the link, while both stay in the
  // map's list.
  node->Activator = cell;
  if (zone) {
    a.SetCurrentZone(zone);
    zone->Activators.push_back(cell);
  }
  return cell;
}

pActivator TWorldBuilder::PlaceContainer(pMap map, TPos pos, pZone zone) {
  return PlaceObject(map, pos, std::make_unique<TContainer>(fWorld->DB.get()), zone);
}
