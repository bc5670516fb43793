// The world's construction and teardown, its debug line, and the object registry's removal.
#include "world/World.h"

#include <string>

#include "base/Files.h"
#include "content/RecordFiles.h"
#include "content/Templates.h"
#include "world/creatures/BodyFiles.h"
#include "world/factions/FactionFiles.h"

#include "world/objects/Activator.h"
#include "world/Building.h"
#include "world/citizens/Citizen.h"
#include "world/factions/Factions.h"

namespace {

// What generation builds a city from: without any of it the city would come out empty without a word.
std::string MissingCityContent(const TDatabase& db) {
  // The record lists are tested in the loaded database, while faction and body files are looked up
  // on disk, as TDatabase is not asked for them here.
  const struct {
    bool present;
    std::string_view folder;
    std::string_view what;
  } needs[] = {
      {!db.Nodes.empty(), kNodeFolder, "tile records"},
      {!db.Buildings.empty(), kBuildingDefFolder, "building records"},
      {!db.NPCTypes.empty(), kNpcFolder, "NPC templates"},
      {!ListFactionFiles().empty(), kFactionFolder, "faction files"},
      {!ListFolder(ProgramFolder() / kBodyFolder, kBodyPartsExtension).empty(), kBodyFolder, "body files"},
      {!db.MiscItems.empty(), kMiscItemFolder, "misc item records"},
      {!db.Effects.empty(), kEffectFolder, "effect records"},
  };
  std::string missing;
  for (const auto& need : needs) {
    if (need.present) continue;
    // The separator goes before every entry but the first: two gaps read "X holds no tile records;
    // Y holds no effect records".
    if (!missing.empty()) missing += "; ";
    missing += (ProgramFolder() / need.folder).string() + " holds no " + std::string(need.what);
  }
  // An empty string means nothing is missing; LoadDatabase relies on that when it turns the
  // message into fDatabaseLoaded.
  return missing.empty() ? missing : "The content cannot make a city: " + missing + ".";
}

}  // namespace

TWorld::TWorld(const TGameSetup& Setup, TLogOutput* Debug, TGauge* progress, TMessageCallback message)
    : fMessage(std::move(message)) {
  if (!fMessage) fMessage = [](std::string_view) {};
  BeginCreate(Setup, Debug, progress);
  LoadDatabase();
  // A world whose content did not load is not used; the caller shows LoadError.
  if (!fDatabaseLoaded) return;
  EndCreate();
}

TWorld::TWorld(const TGameSetup& Setup, std::unique_ptr<TDatabase> database, TLogOutput* Debug, TGauge* progress)
    : fMessage([](std::string_view) {}) {
  BeginCreate(Setup, Debug, progress);
  // A nil database is replaced by an empty one, so DB is set either way. MissingCityContent is not
  // run on this path.
  DB = database ? std::move(database) : std::make_unique<TDatabase>();
  fDatabaseLoaded = true;
  EndCreate();
}

void TWorld::BeginCreate(const TGameSetup& Setup, TLogOutput* Debug, TGauge* progress) {
  Initialized = false;
  ShutDown = false;
  Settings = Setup;
  // The fallbacks are members of this world, so both pointers can be used without a test. A log
  // passed in must outlive the world, because the destructor still writes to it through FreeWorld.
  DebugOut = Debug ? Debug : &fNullLog;
  DebugProg = progress ? progress : &fNullGauge;
  DebugOut->AddLine("Loading DataBase");
  DebugOut->Repaint();
  DebugProg->SetMax(100);
  DebugProg->SetMin(0);
  DebugProg->SetPosition(0);
  AStarCount = 0;
  // BuildNPC and BuildActivator draw from this one counter, so people and objects share a single
  // number sequence.
  CurrentUID = 0;
  FurniCount = 0;
  StarveCount = 0;
  BCount = 0;
}

void TWorld::EndCreate() {
  DebugProg->AddPosition(100);
  // Index 0 is taken by a default effect, so the first effect appended later gets index 1.
  EffectList.assign(1, TEffect{});
  VeryLargeBuildingCount = 0;
}

void TWorld::LoadDatabase() {
  DB = std::make_unique<TDatabase>();
  fLoadError.clear();
  fDatabaseLoaded = LoadContent(*DB, *DebugOut, *DebugProg, fMessage, fLoadError);
  if (fDatabaseLoaded) {
    // Content that loads without error can still be too thin for a city. This second test
    // overwrites fLoadError, leaving it empty on success.
    fLoadError = MissingCityContent(*DB);
    fDatabaseLoaded = fLoadError.empty();
  }
  // No half-loaded content stays behind for generation to run on by mistake.
  if (!fDatabaseLoaded) {
    DB.reset();
    Error = true;
  }
}

TWorld::~TWorld() {
  ShutDown = true;
  // For a world that was never Initialized this returns at once and the lines below do the
  // freeing. After a full FreeWorld they find only empty lists and nil pointers.
  FreeWorld();
  // Cells of people and objects hold their objects; free them so nothing outlives the world.
  for (const pCreature& cell : People)
    if (cell) cell->Free();
  People.clear();
  DataCache = TWorldCache{};
  MapList.clear();
  Factions.reset();
  net.reset();
  DB.reset();
}

void TWorld::FreeWorld() {
  if (!Initialized) return;
  TLogOutput& log = *DebugOut;

  log.AddLine("Unloading People");
  log.AddLine("- Deleting [0]");
  int counter = 0;
  for (size_t i = 0; i < People.size(); ++i) {
    ++counter;
    // The copy keeps the cell alive while Free runs, whatever happens to the list entry meanwhile.
    const pCreature cell = People[i];
    if (!Deref(cell)) {
      // A creature already gone cannot be freed again.
      log.ReplaceLastLine("- Deleting [" + std::to_string(i) + "] : Error");
      log.AddLine("- Deleting [0]");
      if (counter == 100) counter = 0;
      continue;
    }
    cell->Free();
    // Progress shows once per hundred entries: with no errors the first update comes at index 99,
    // the next at 199. An error line is written at once, followed by a fresh line, so the next
    // update does not overwrite it.
    if (counter == 100) {
      log.ReplaceLastLine("- Deleting [" + std::to_string(i) + "] : Ok");
      counter = 0;
      log.Repaint();
    }
  }
  People.clear();

  log.AddLine("Unloading Data");
  if (DB) DB->Clear();
  log.AddLine("Unloading World");
  DB.reset();

  log.AddLine("- Delete Region [0]");
  for (int x = 0; x < Settings.CityWidth; ++x) {
    for (int y = 0; y < Settings.CityHeight; ++y) {
      const std::string region = std::to_string(x) + "," + std::to_string(y);
      // SectorMap checks the bounds against MapList itself, which makes the direct indexing below
      // valid even if the grid is smaller than Settings says.
      if (SectorMap(x, y)) {
        FreeMap(MapList[static_cast<size_t>(x)][static_cast<size_t>(y)]);
        log.ReplaceLastLine("- Delete Region [" + region + "] : Ok");
      } else {
        log.ReplaceLastLine("- Delete Region [" + region + "] : Error");
        log.AddLine("- Delete Region [x]");
      }
    }
  }
  MapList.clear();
  // These pointers do not own their maps and would dangle once MapList is cleared.
  CurrentMap = nullptr;
  LastMap = nullptr;

  DataCache = TWorldCache{};
  EffectList.clear();
  Factions.reset();
  net.reset();
  Initialized = false;
}

// Taking the owning pointer by reference leaves nil in the grid slot, so SectorMap then reports no
// map there.
void TWorld::FreeMap(std::unique_ptr<TMap>& dmap) { dmap.reset(); }

void TWorld::DebugMsg(std::string_view st) const {
  // Settings.DebugOut is the on/off switch from the setup; the DebugOut used below is the log
  // itself. On turn 12 the text "door open" is written as "12: door open".
  if (!Settings.DebugOut) return;
  DebugOut->StartColouredLine(std::to_string(Turn) + ": " + std::string(st), clDebugGrey);
}

bool TWorld::KillActivator(const pActivator& Activator) { return RemoveActivator(Activator); }

pMap TWorld::SectorMap(int x, int y) const {
  // The limits come from MapList, not from Settings, so before the grid is allocated every
  // coordinate gives nil. The returned pointer is borrowed and ends with FreeMap.
  if (x < 0 || y < 0 || static_cast<size_t>(x) >= MapList.size()) return nullptr;
  const auto& column = MapList[static_cast<size_t>(x)];
  if (static_cast<size_t>(y) >= column.size()) return nullptr;
  return column[static_cast<size_t>(y)].get();
}

TActivatorList TWorld::GetGlobalActivatorListFast() const {
  TActivatorList list;
  for (int x = 0; x < Settings.CityWidth; ++x) {
    for (int y = 0; y < Settings.CityHeight; ++y) {
      const TMap* map = SectorMap(x, y);
      if (!map) continue;
      // Whole object lists are copied without visiting tiles, so the cost follows the number of
      // objects, not the map area.
      list.insert(list.end(), map->Activators.begin(), map->Activators.end());
      ForEachUpperFloor(*map, [&list](const TMap& floor) {
        list.insert(list.end(), floor.Activators.begin(), floor.Activators.end());
      });
    }
  }
  return list;
}
