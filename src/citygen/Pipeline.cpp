// The generation pipeline: from the world's setup to a whole city with its factions and people.
#include <exception>
#include <string>

#include "base/Random.h"
#include "citygen/RoadNet.h"
#include "content/Database.h"
#include "content/DisplayTexts.h"
#include "world/Building.h"
#include "world/World.h"
#include "world/citizens/Citizen.h"
#include "world/factions/Factions.h"
#include "world/objects/Activator.h"


// Builds the whole world in an order where each step uses the one before: sectors and buildings,
// factions, people, faction claims, dungeons, then the civilian claim on what is left. Problems
// with faction data are logged and shown but do not stop the run. Initialized turns true only at
// the end.
void TWorld::Initialize(pWorld PointWorld) {
  MyAddr = PointWorld;
  DebugOut->AddLine("Building World");
  BuildCityWorld();

  const int32_t cx = Random(Settings.CityWidth);
  const int32_t cy = Random(Settings.CityHeight);
  // Can be chosen only now, because BuildCityWorld fills the sector list.
  CurrentMap = SectorMap(cx, cy);

  DebugOut->AddLine("Initializing Factions");
  DebugOut->Repaint();
  Factions = std::make_unique<TFactionManager>(MyAddr);
  std::string factionError;
  if (!Factions->LoadAllFactions(factionError)) {
    DebugOut->AddLine("- " + factionError);
    fMessage(factionError);
  }
  for (const std::string& outdated : Factions->Outdated) {
    DebugOut->AddLine("- " + outdated);
    fMessage(outdated);
  }

  DebugOut->AddLine("Populating World");
  DebugOut->AddLine("- NPC Count : 0");
  PopulateWorld(MyAddr);

  DebugOut->AddLine("Managing Factions");
  DebugOut->Repaint();
  AddFactions();
  DebugOut->AddLine("- Adding Military Faction");
  AddMilitaries();
  DebugOut->AddLine("- Morphing Dungeons (max: " + std::to_string(VeryLargeBuildingCount) + ")");
  DefineDungeons();
  // Comes after AddFactions and AddMilitaries, so that civilians do not take a building those
  // would claim.
  SetupBuildingOwnership();
  TrimOwnerLists();
  DebugOut->AddLine("Engine Ready !");
  Initialized = true;
}

// Gives back spare capacity left from growth and changes no contents, so it belongs after the
// steps that add owners. Covers the objects of each sector and its upper floors, then each
// citizen's own list.
void TWorld::TrimOwnerLists() {
  const auto trim = [](const TMap& map) {
    for (const pActivator& cell : map.Activators)
      if (TActivator* object = Deref(cell)) object->Owner.shrink_to_fit();
  };
  for (int x = 0; x < Settings.CityWidth; ++x) {
    for (int y = 0; y < Settings.CityHeight; ++y) {
      const TMap* sector = SectorMap(x, y);
      if (!sector) continue;
      trim(*sector);
      ForEachUpperFloor(*sector, trim);
    }
  }
  for (const pCreature& cell : People)
    if (TCitizen* citizen = Deref(cell)) citizen->MyActivators.shrink_to_fit();
}

// SectorX and SectorY are the map's size in tiles, not its place in the city. They must be stored
// before ResizeNodes is called. The map ends up empty, paved with a single tile and without exits.
void TWorld::InitMap(TMap& dmap, int SectorX, int SectorY) {
  dmap.MaxX = static_cast<uint16_t>(SectorX);
  dmap.MaxY = static_cast<uint16_t>(SectorY);
  dmap.Seed = 0;
  dmap.Population = 0;
  for (auto& column : dmap.AbsMap)
    for (TAbstractBlock& plot : column) plot = TAbstractBlock{};
  const TNodeData* tile = GetRandomNodeOfTerrain(*DB, ntPavement);
  dmap.ResizeNodes();
  for (auto& column : dmap.Nodes) {
    for (TNode& node : column) {
      // Clears whatever the node held before. If no pavement was found, the tile stays null with
      // no health and blocks nothing.
      node = TNode{};
      node.Data = tile;
      node.HP = tile ? tile->Health : 0;
      node.BlockVision = tile && tile->BlockView;
      node.BlockPath = tile && tile->Block;
    }
  }
  dmap.Activators.Clear();
  dmap.Zones.clear();
  dmap.Buildings.clear();
  dmap.ExitNorth = dmap.ExitSouth = dmap.ExitWest = dmap.ExitEast = dmap.ExitUp = dmap.ExitDown = nullptr;
  dmap.ExitUpStair = nullptr;
  dmap.exitDownStair = nullptr;
  dmap.BuildingOwner = nullptr;
}

// Sectors are all created before rings, roads and buildings are laid out, and exits are linked
// once that is done. A sector that fails is reported and marked in Error, and the rest of the city
// is still built.
void TWorld::BuildCityWorld() {
  const int W = Settings.CityWidth;
  const int H = Settings.CityHeight;
  Turn = 0;
  // Set before the first draw. The same seed gives the same city only while the draws keep their
  // number and order, so an added or moved Random call changes everything after it.
  RandSeed = Settings.InitSeed;
  Error = false;

  const int32_t mx = Random(W - 2);
  // For a width of 10 the draw is 0 to 7 and the column 2 to 9: the base never lies in the first
  // two columns, nor by the same sum in the first two rows. Both sizes must be above 2.
  MilitaryPos.X = static_cast<int16_t>(mx + 2);
  const int32_t my = Random(H - 2);
  MilitaryPos.Y = static_cast<int16_t>(my + 2);

  auto roads = std::make_unique<TzRoadClass>(W, H);
  if (!roads->GenerateNetwork())
    DebugOut->AddLine("- Road network not settled after " + std::to_string(TzRoadClass::kRepairPassCap) +
                      " passes");
  // Stays valid after the move below, which hands over ownership without moving the object.
  const TzRoadClass& grid = *roads;
  net = std::move(roads);

  MapList.clear();
  MapList.resize(static_cast<size_t>(W));
  DebugOut->AddLine("- Initializing Regions");
  DebugOut->Repaint();
  for (int x = 0; x < W; ++x) {
    for (int y = 0; y < H; ++y) {
      MapList[static_cast<size_t>(x)].push_back(std::make_unique<TMap>());
      TMap& map = *MapList[static_cast<size_t>(x)].back();
      map.PosX = static_cast<uint16_t>(x);
      map.PosY = static_cast<uint16_t>(y);
      InitMap(map, Settings.RegionWidth, Settings.RegionHeight);
    }
  }

  DebugOut->AddLine("- Setup Rings");
  DebugOut->Repaint();
  DefineCityRings();

  DebugProg->SetPosition(0);
  // This loop advances the bar by one per sector, so it fills about half: 100 of 200 for a 10 by
  // 10 city.
  DebugProg->SetMax(W * H * 2);
  DebugProg->AddPosition(1);
  DebugOut->AddLine("- Create Region");
  for (int x = 0; x < W; ++x) {
    for (int y = 0; y < H; ++y) {
      const pMap map = SectorMap(x, y);
      // A road pattern that cannot be read leaves the sector its built-in layout and fails it like the rest.
      std::string failure;
      try {
        BuildRoadNet(map, grid.Grid[static_cast<size_t>(x)][static_cast<size_t>(y)].exits);
      } catch (const std::exception& e) {
        failure = e.what();
      }
      // Drawn after the roads and before the buildings, even if the road pattern failed.
      map->Seed = Random(65000);
      const std::string line = "- Create Region [" + std::to_string(x) + "," + std::to_string(y) +
                               "] - Seed:" + std::to_string(map->Seed) + " Type:" + CityRingToString(map->Ring);
      DebugOut->ReplaceLastLine(line);
      DebugOut->Repaint();
      try {
        if (x == MilitaryPos.X && y == MilitaryPos.Y)
          MakeMilitaryBase(map);
        else
          MakeBuildingList(map, map->Ring);
      } catch (const std::exception& e) {
        // The first failure is the one reported; a road error is not replaced by a later building
        // error.
        if (failure.empty()) failure = e.what();
      }
      if (!failure.empty()) {
        DebugOut->ReplaceLastLine(line + " -> ERROR");
        DebugOut->AddLine("- " + failure);
        // Adds a fresh line for the next sector's ReplaceLastLine to overwrite, which keeps the
        // error message in the log.
        DebugOut->AddLine("- Create Region");
        Error = true;
      }
      DebugProg->AddPosition(1);
      DebugProg->Repaint();
    }
  }

  DebugOut->AddLine("- Adding Building Content");
  DefineBuildings();

  for (int x = 0; x < W; ++x) {
    for (int y = 0; y < H; ++y) {
      TMap& map = *SectorMap(x, y);
      // Neighbours are linked by plain pointers and the city does not wrap: sectors on the border
      // have null on that side.
      map.ExitNorth = y > 0 ? SectorMap(x, y - 1) : nullptr;
      map.ExitSouth = y < H - 1 ? SectorMap(x, y + 1) : nullptr;
      map.ExitWest = x > 0 ? SectorMap(x - 1, y) : nullptr;
      map.ExitEast = x < W - 1 ? SectorMap(x + 1, y) : nullptr;
    }
  }

  for (int x = 0; x < W; ++x) {
    for (int y = 0; y < H; ++y) {
      TMap& map = *SectorMap(x, y);
      for (const pZone& zone : map.Zones)
        if (zone) zone->CurrentMap = &map;
      for (auto& column : map.Nodes) {
        for (TNode& node : column) {
          if (!node.Data) continue;
          // Buildings and roads have changed tiles since InitMap, so each node takes its health
          // and blocking from its present tile again and starts undamaged, without smoke or heat.
          node.HP = node.Data->Health;
          node.BlockVision = node.Data->BlockView;
          node.BlockPath = node.Data->Block;
          node.SmokeLevel = 0;
          node.Heat = 0;
        }
      }
    }
  }
  DebugOut->AddLine("- Total Buildings : " + std::to_string(BCount));
}
