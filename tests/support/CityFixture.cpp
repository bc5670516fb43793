// The small content set and one-sector world of the generation tests.
#include "support/CityFixture.h"

#include "world/objects/Activator.h"

namespace {

// Builds a small world by hand, without running the city generator, and offers steps to put
// buildings into it. The constructor fills a database with tile and furniture records, hands it to
// a new TWorld and then lays out the grid of sectors. Tests add zone, building and NPC templates
// to the database the world now owns, plan a building with AddBuilding and finish it with
// Construct. Templates that a building definition names should be added before Construct. Picture
// then turns the resulting tiles and objects into text a test can compare.
std::unique_ptr<TNodeData> MakeTile(const char* id, TNodeType terrain, bool indoor, bool block) {
  auto tile = std::make_unique<TNodeData>();
  tile->Name = id;
  tile->ID = id;
  tile->Terrain = terrain;
  tile->Indoor = indoor;
  tile->Block = block;
  // Sight and movement go together in these tiles: one that blocks the way also blocks the view.
  tile->BlockView = block;
  tile->Health = block ? 200 : 50;
  tile->Weight = 1;
  return tile;
}

// Sets only what all furniture shares; the constructor adds the shop, work and item categories to
// the pieces that need them.
TFurniture MakeFurniture(const char* id, TActivatorType kind) {
  TFurniture f;
  f.Name = std::string(id) + " name";
  f.ShortName = id;
  f.Category = kind;
  f.SpriteIDs = {7, 8};
  return f;
}

}  // namespace

TCityFixture::TCityFixture(int cityWidth, int cityHeight, int mapSize) {
  // Held locally until the world takes it over; after that move the records are reached through
  // fWorld->DB.
  auto db = std::make_unique<TDatabase>();
  db->Nodes.push_back(MakeTile("pave", ntPavement, false, false));
  db->Nodes.push_back(MakeTile("grass", ntGrass, false, false));
  db->Nodes.push_back(MakeTile("wall", ntWall, true, true));
  db->Nodes.push_back(MakeTile("hedge", ntWall, false, true));
  db->Nodes.push_back(MakeTile("fence", ntWall, false, false));
  db->Nodes.push_back(MakeTile("floor", ntFloor, true, false));
  db->Nodes.push_back(MakeTile("void", ntVoid, false, true));

  db->Furnitures.push_back(MakeFurniture("StairsUp", atStair));
  db->Furnitures.push_back(MakeFurniture("StairsDown", atStair));
  db->Furnitures.push_back(MakeFurniture("Window", atClutter));
  db->Furnitures.push_back(MakeFurniture("Sign", atClutter));
  db->Furnitures.push_back(MakeFurniture("Bed", atSleep));
  TFurniture chest = MakeFurniture("Chest", atContainer);
  // Set before push_back, which stores a copy; a later change to the local record would not reach
  // the database.
  chest.subCatShop2 = mtAll;
  db->Furnitures.push_back(chest);
  TFurniture counter = MakeFurniture("Counter", atShop);
  counter.SubCatShop = shMisc;
  counter.subCatShop2 = mtMisc;
  db->Furnitures.push_back(counter);
  TFurniture pawn = MakeFurniture("Pawn", atShop);
  pawn.SubCatShop = shPawn;
  db->Furnitures.push_back(pawn);
  TFurniture bench = MakeFurniture("Bench", atWorkItem);
  bench.SubCatWork = wiWorkBench;
  bench.subCatShop2 = mtFood;
  db->Furnitures.push_back(bench);
  TFurniture desk = MakeFurniture("Desk", atWorkItem);
  desk.SubCatWork = wiComputer;
  db->Furnitures.push_back(desk);

  auto hands = std::make_unique<TWeapon>();
  hands->Name = "Bare Hands";
  hands->NameID = "default";
  db->Weapons.push_back(std::move(hands));
  db->fName_M.push_back("John");
  db->fName_F.push_back("Jane");
  db->LastName.push_back("Doe");
  db->Locations.push_back("Elm");

  TGameSetup setup;
  setup.InitSeed = 1;
  setup.CityWidth = static_cast<uint16_t>(cityWidth);
  setup.CityHeight = static_cast<uint16_t>(cityHeight);
  setup.RegionWidth = static_cast<uint16_t>(mapSize);
  setup.RegionHeight = static_cast<uint16_t>(mapSize);
  setup.DebugOut = true;
  setup.Skin = "Default";
  // The world is given the addresses of Log and Gauge. Both are declared before fWorld, so they
  // are built before it and destroyed after it.
  fWorld = std::make_unique<TWorld>(setup, std::move(db), &Log, &Gauge);
  TWorld& w = *fWorld;
  w.MyAddr = &w;
  w.MapList.resize(static_cast<size_t>(cityWidth));
  for (int x = 0; x < cityWidth; ++x) {
    for (int y = 0; y < cityHeight; ++y) {
      // Appending in rising y makes the inner index equal y, so the sector at 2,1 is
      // MapList[2][1].
      w.MapList[static_cast<size_t>(x)].push_back(std::make_unique<TMap>());
      TMap& map = *w.MapList[static_cast<size_t>(x)].back();
      map.PosX = static_cast<uint16_t>(x);
      map.PosY = static_cast<uint16_t>(y);
      map.Name = "Sector " + std::to_string(x) + "," + std::to_string(y);
      w.InitMap(map, mapSize, mapSize);
    }
  }
  // No real map: no sector is the military one.
  w.MilitaryPos = TPos{-1, -1, 0};
  w.Initialized = true;
  // Sector() reads the map grid, so this has to follow the loops.
  w.CurrentMap = Sector();
}

const TNodeData* TCityFixture::Tile(const std::string& id) const { return FindNodeData(*fWorld->DB, id); }

// Every kind but ztPark counts as indoor. The pointer returned is to the record itself and not to
// its slot in the list, so adding more templates leaves it valid.
const TZoneDef* TCityFixture::AddZoneDef(const std::string& id, TZoneType kind, std::vector<TFurnitureProb> furniture) {
  auto def = std::make_unique<TZoneDef>();
  def->ID = id;
  def->Name = id + " room";
  def->Kind = kind;
  def->Indoor = kind != ztPark;
  def->Furnitures = std::move(furniture);
  fWorld->DB->ZoneTypes.push_back(std::move(def));
  return fWorld->DB->ZoneTypes.back().get();
}

// The definition comes back writable, so a test can adjust it before Construct loads it.
TBuildingDef* TCityFixture::AddBuildingDef(const std::string& id, TZoneType kind, TBuildingSize size,
                                           const std::string& ground, std::vector<std::string> levels,
                                           const std::string& window, const std::string& wall) {
  auto def = std::make_unique<TBuildingDef>();
  def->Name = id + " building";
  def->NameID = id;
  def->Kind = kind;
  def->Size = size;
  def->Density0 = def->Density1 = def->Density2 = 1;
  def->SignID = "none";
  def->WallID = wall;
  def->FloorID = "floor";
  def->WindowID = window;
  def->DoorID = "none";
  def->GroundLvl = ground;
  // All floors start as "none" and the given names then replace the lowest ones: one name sets
  // Levels[0] and leaves the rest "none". Names beyond the size of Levels are ignored.
  for (auto& level : def->Levels) level = "none";
  for (size_t k = 0; k < levels.size() && k < def->Levels.size(); ++k) def->Levels[k] = levels[k];
  fWorld->DB->Buildings.push_back(std::move(def));
  return fWorld->DB->Buildings.back().get();
}

void TCityFixture::AddNpcDef(const std::string& id, TJobType job, const std::string& faction) {
  auto def = std::make_unique<TNPCDef>();
  def->ID = id;
  def->Name = id;
  def->Job = job;
  def->FactionID = faction;
  def->BodyType = "none";
  fWorld->DB->NPCTypes.push_back(std::move(def));
}

// Without a sector the building goes on sector 0,0. Coordinates are narrowed to 16 bits.
TBuilding& TCityFixture::AddBuilding(int x1, int y1, int x2, int y2, TBuildingLook look, pMap sector) {
  if (!sector) sector = Sector();
  auto owned = std::make_unique<TBuilding>(fWorld.get());
  // Taken before the move, which leaves owned empty; the building itself stays where it is in
  // memory.
  TBuilding& building = *owned;
  const PBuildingAncestor cell = NewCell<TBuildingAncestor>(std::move(owned));
  building.MySelf = cell;
  building.Init(sector, TPos{static_cast<int16_t>(x1), static_cast<int16_t>(y1), 0},
                TPos{static_cast<int16_t>(x2), static_cast<int16_t>(y2), 0}, look);
  sector->Buildings.push_back(cell);
  return building;
}

// Expects a building from AddBuilding. The definition is loaded before construction, which uses
// the shape the building already has. Each call lists the base zone again, so call it once per
// building.
void TCityFixture::Construct(TBuilding& building, const TBuildingDef* def) {
  building.LoadData(def);
  building.ConstructBuilding(building.Shape);
  building.MapPtr->Zones.push_back(building.BaseZone);
}

// Both corners are included: 0,0 to 2,1 gives two rows of three characters, the first for y 0. A
// place with no object and no tile data shows '?'.
std::vector<std::string> TCityFixture::Picture(const TMap& map, int x1, int y1, int x2, int y2) const {
  std::vector<std::string> rows;
  for (int y = y1; y <= y2; ++y) {
    std::string row;
    for (int x = x1; x <= x2; ++x) {
      const TNode* node = map.NodeAt(x, y);
      const TActivator* object = node ? Deref(node->Activator) : nullptr;
      char c = '?';
      // An object hides the tile under it, so a window set in a wall shows 'W' and not '#'.
      if (object)
        c = object->kind() == atDoor ? 'D' : object->kind() == atStair ? 'S' : object->NameID == "Window" ? 'W' : 'o';
      else if (node && node->Data)
        c = node->Data->Block ? '#' : node->Data->Indoor ? '.' : ',';
      row += c;
    }
    rows.push_back(row);
  }
  return rows;
}
