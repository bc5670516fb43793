// The root of a running game: setup, content, sector maps, people, factions, the per-turn cache and counters.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Log.h"
#include "content/Database.h"
#include "content/Messages.h"
#include "content/Types.h"
#include "world/Cells.h"
#include "world/GameSetup.h"
#include "world/Map.h"
#include "world/RoadNet.h"

class TFactionManager;
struct TLocalFaction;

// The per-turn object lists the NPC finders read; rebuilt at the start of every world turn. They hold cells
// and own nothing; objects removed during the turn may still stand in them until the next refresh.
struct TWorldCache {
  TActivatorList HospitalBed;   // beds in hospital zones
  TActivatorList FactoryBench;  // work benches
  TActivatorList ShopList;      // shops
  TZoneList ZonesParks;         // park zones of the sector maps
  TActivatorList ContainerOut;  // factory and depot containers holding more than 10
  TActivatorList ContainerIn;   // shop, hospital and restaurant containers with a free slot
};

class TWorld {
 public:
  // Copies the setup, binds the log and gauge (nil gives silent ones) and loads the content database from
  // the program folder. A load failure is recorded (DatabaseLoaded, LoadError) for the caller to show; such
  // a world holds no database and cannot be generated.
  TWorld(const TGameSetup& Setup, TLogOutput* Debug, TGauge* progress, TMessageCallback message = {});
  // The same with a database already built, for tests and tools.
  TWorld(const TGameSetup& Setup, std::unique_ptr<TDatabase> database, TLogOutput* Debug, TGauge* progress);
  // ShutDown, then FreeWorld; whatever a world that was never generated holds is freed without log lines.
  ~TWorld();
  TWorld(const TWorld&) = delete;
  TWorld& operator=(const TWorld&) = delete;

  TGameSetup Settings;
  std::unique_ptr<TDatabase> DB;
  TWorldCache DataCache;
  pMap LastMap = nullptr;     // the viewed map at the previous world turn
  pMap CurrentMap = nullptr;  // the viewed map: the player's map, the one the display shows
  bool Error = false;
  pWorld MyAddr = nullptr;
  std::vector<std::vector<std::unique_ptr<TMap>>> MapList;  // [x][y]
  TEffectList EffectList;
  TCreatureList People;  // every creature, the player and the dead included, in creation order
  std::unique_ptr<TFactionManager> Factions;
  std::unique_ptr<TzRoadBase> net;
  TPos MilitaryPos;
  bool Initialized = false;
  int32_t Turn = 0;
  int32_t CurrentUID = 0;
  bool ShutDown = false;
  bool ForceRedraw = false;
  int32_t AStarCount = 0;
  int32_t BrainCount = 0;
  int32_t FurniCount = 0;
  uint32_t TimeCount = 0;  // milliseconds of the last world turn
  int32_t FightCount = 0;
  TLogOutput* DebugOut = nullptr;  // never nil
  TGauge* DebugProg = nullptr;     // never nil
  int32_t BCount = 0;
  int32_t StarveCount = 0;
  int32_t VeryLargeBuildingCount = 0;

  // Allocates DB and fills it from the program folder, logging each step. After a failed load, or one
  // lacking what a city is built from (tiles, buildings, NPC templates, factions, bodies, misc items,
  // effects), DB is nil and Error set: nothing can be generated from the content.
  void LoadDatabase();
  [[nodiscard]] bool DatabaseLoaded() const { return fDatabaseLoaded; }
  // The message naming the file (and line) that stopped the load; empty after a good load.
  const std::string& LoadError() const { return fLoadError; }

  // Frees everything the world owns, with progress lines; nothing unless Initialized.
  void FreeWorld();
  // Frees one sector map with everything on it.
  void FreeMap(std::unique_ptr<TMap>& dmap);

  // "turn: st" in grey, only while debug output is on.
  void DebugMsg(std::string_view st) const;

  // One world turn. The argument is not used; callers pass the viewed map.
  void ProtoLife(pMap dmap);
  // Moves NPCs that walk through other people's zones of a newly viewed street map out to the entrance.
  void PlaceCitizenIS();
  // Rebuilds the creature lists of all maps, runs object lifetimes down and gives the new cache lists;
  // nothing when the refresh failed (the turn then keeps the previous lists).
  [[nodiscard]] std::optional<TWorldCache> RefreshCache();

  // Removes and frees a world object (see RemoveActivator).
  [[nodiscard]] bool KillActivator(const pActivator& Activator);
  // Every object: sector by sector (x outer, y inner), each sector's own objects, then its buildings'
  // upper floors from the lowest up.
  [[nodiscard]] TActivatorList GetGlobalActivatorListFast() const;

  // The sector map at (x, y), or nil outside the grid.
  [[nodiscard]] pMap SectorMap(int x, int y) const;

  // Writes Settings and Turn to saves/world.sav's 13 lines through a temporary file; False, with the old file
  // kept, when the write failed or Settings hold anything LoadFromFile would refuse.
  [[nodiscard]] bool SaveToFile(const std::filesystem::path& path) const;
  // The 13 lines SaveToFile writes; nothing when Settings hold anything LoadFromFile would refuse.
  [[nodiscard]] std::optional<std::vector<std::string>> SaveLines() const;
  // Reads a saved setup into `setup` and sets CurrentSkin; touches no world. A missing file is no error and
  // leaves both unchanged; failing to tell whether it exists is one. False, with `error` naming the file and line, for a line that does not convert or
  // lies outside what can be generated; `setup` and CurrentSkin are then unchanged.
  [[nodiscard]] static bool LoadFromFile(const std::filesystem::path& path, TGameSetup& setup, std::string& error);

  // Free tiles: BlockPath not set and no object; creatures are not looked at. "No position" is (-1, -1).
  // Every free tile of the map, x outer, y inner: one draw when there is one.
  [[nodiscard]] TPos GetRandomPos(pMap dmap);
  // The same over the tiles strictly inside the zone, on its map.
  [[nodiscard]] TPos GetRandomPos(pZone dzone);
  // Up to 500 tries at a free outdoor tile off the border (cost: weight, +2 with a timed effect), then
  // GetRandomPos of the map.
  [[nodiscard]] TPos GetRandomPosRND(pMap dmap);
  // Sets the tile's mark sprite; the timed effect is not touched, so the mark never runs out.
  void AddEffect(int32_t id, TPos pos, pMap Map);
  // Tiles where furniture may stand: the zone less its last column and row, non-blocking terrain (indoor when
  // asked), no door orthogonally next to it and no blocking object around it. Cost: the terrain's weight.
  [[nodiscard]] TPath ZoneToPathDeco(pMap dmap, pZone Zone, bool Indoor) const;
  // Whether one tile passes that test as the map's tiles and objects stand now (the zone's bounds aside).
  [[nodiscard]] bool IsDecoSpot(const TMap& dmap, int x, int y, bool Indoor) const;
  // Walkable tiles of the whole zone, edges included (indoor when asked); empty for a nil map or zone.
  [[nodiscard]] TPath ZoneToPathWalkable(pMap dmap, pZone Zone, bool Indoor) const;
  // The sector maps outside the special ring at exactly that grid distance, each preceded by its buildings'
  // upper floors.
  [[nodiscard]] TMapPath GetMapsAccordingToDistance(pMap center, int range) const;
  // Frees a creature of People; the last entry takes its place. False when it is not there.
  [[nodiscard]] bool KillNPC(const pCreature& npc);
  // A new citizen in People: its own draws, then a first and a last name.
  pCreature BuildNPC(pWorld World, int gfx, TPos pos, pMap dmap);
  // The living creatures of the NPC's map list (as of the last refresh) that it sees, itself left out.
  [[nodiscard]] TCreatureList GetVisibleNPCList(const pCreature& npc) const;
  // --- Calls for help (world/citizens/Crime.cpp).

  // Sends a working or idling police officer within one sector of the target's map to it; its cell or nil.
  pCreature CallACop(const pCreature& target);
  // The same with a member of the faction whose job is the faction's AttackJob; nil for no faction.
  pCreature CallAThug(const pCreature& target, TLocalFaction* fact);

  // A new world object of that kind on a free tile of the map, or nil (occupied tile, a kind that builds
  // nothing, a tile off the map). Every call counts in FurniCount.
  pActivator BuildActivator(TActivatorType kind, TPos pos, pMap dmap);
  // Every object in the order of GetGlobalActivatorListFast, read from the tiles' links.
  [[nodiscard]] TActivatorList GetGlobalActivatorListComplete() const;

  // --- City generation (src/citygen/). The same setup and content give the same city, draw for draw.

  // The whole pipeline: city, factions, population, ownership; Initialized at the end.
  void Initialize(pWorld PointWorld);
  // Street graph, sector maps, rings, roads, plots, building shells and contents, sector links, tile flags.
  void BuildCityWorld();
  // Resets an allocated sector map: size, plot grid, one pavement tile everywhere, empty lists, no exits.
  void InitMap(TMap& dmap, int SectorX, int SectorY);
  // Lays out the sector's plot grid for its street exits and paints its road plots. A road pattern that
  // cannot be read throws std::runtime_error naming it, after the built-in layout is painted instead.
  void BuildRoadNet(pMap map, const TExitList& exits);
  // Paints plot (X, Y) as road with the given open sides.
  void DrawRoad(pMap map, int X, int Y, const TExitList& exits);
  // Sets every sector's ring, with the random re-draws of the interior.
  void DefineCityRings();
  // Names the sector and plans its buildings (shells, not yet constructed) from its plot grid.
  void MakeBuildingList(pMap map, TCityRing cat);
  // Gives every plot building its definition and constructs it, ring by ring and size by size.
  void DefineBuildings();
  // Buildings of one size in the sectors of one ring, the ring computed with integer band widths.
  [[nodiscard]] TBuildingList GetGlobalBuildingList(TBuildingSize size, TCityRing ring) const;
  // Every building of every sector map whose Category is not 255.
  [[nodiscard]] TBuildingList GetAllBuildings() const;
  // Every building no faction claimed goes to "civilian".
  void SetupBuildingOwnership();
  // Generation claims owners one at a time; the owner lists then give back the room they grew for more.
  void TrimOwnerLists();
  // One person per housing bed, shuffled, then shopkeepers, couriers, factory workers, sweepers, zombies.
  void PopulateWorld(pWorld World);
  // Swaps random pairs in place; a list of fewer than two people is left alone without a draw.
  void ShufflePopulation(TCreatureList& mylist);
  // The military base sector from one of the base templates.
  void MakeMilitaryBase(pMap dmap);
  // The random gangs, then a headquarters with guards for every faction that takes one (a faction that
  // finds no place is removed and ends the placement), the illegal factions' recruits, every sector's owner.
  void AddFactions();
  // The sector's first building whose Category is Faction HQ; nil when there is none.
  [[nodiscard]] PBuildingAncestor GetFactionHQ(pMap map) const;
  // Soldiers on the base's beds and the commander on the main building's top floor.
  void AddMilitaries();
  // Rebuilds every building that has a dungeon definition as a dungeon in the same list cell (citygen/Dungeons).
  void DefineDungeons();

 private:
  void BeginCreate(const TGameSetup& Setup, TLogOutput* Debug, TGauge* progress);
  void EndCreate();

  TNullLog fNullLog;
  TNullGauge fNullGauge;
  TMessageCallback fMessage;
  bool fDatabaseLoaded = false;
  std::string fLoadError;
  size_t fMapCount = 0;  // maps the last refresh walked
};
