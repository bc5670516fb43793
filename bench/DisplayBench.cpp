// Display redraws, offscreen: the full and the quick redraw on the busiest sector of a generated 12 x 12 city
// and on a hand-built busy sector (walls, doors, furniture, a crowd, smoke), and the six-layer view copy
// beside the same blend done by QPainter.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPainter>
#include <cstdio>
#include <map>
#include <memory>

#include "base/Files.h"
#include "base/Random.h"
#include "support/WorldBuilder.h"
#include "ui/game/DisplayEngine.h"

namespace {

// Wall lines fall on multiples of 8, so the last ones stand at 56; the final block covers 57 to 62
// and has no wall on its outer edge.
constexpr int kMapSize = 63;

TPos At(int x, int y) { return TPos{static_cast<int16_t>(x), static_cast<int16_t>(y), 0}; }

// Sprites like the skin's: a coloured figure on a see-through ground, with a soft edge.
void FillList(TBitmapList& list, int count, uint32_t hue, bool masked) {
  for (int id = 0; id < count; ++id) {
    TBitmap32 sprite(kTileSize, kTileSize);
    for (int y = 0; y < kTileSize; ++y)
      for (int x = 0; x < kTileSize; ++x) {
        const int dx = x - 16, dy = y - 16;
        const int d = dx * dx + dy * dy;
        // The figure is a disc around (16, 16), judged by squared distance: solid inside radius
        // 10, half clear up to 12, clear beyond. At (26, 16), dx is 10 and d is 100, so alpha is
        // 128. Unmasked sprites are solid everywhere.
        const uint32_t alpha = !masked ? 255 : d < 100 ? 255 : d < 144 ? 128 : 0;
        // The shift binds tighter than the ORs. The id term makes sprites of one list differ; from
        // id 29 on it passes 255 (29 * 9 = 261) and also sets bits in the next higher byte.
        sprite.SetPixel(x, y, alpha << 24 | hue | static_cast<uint32_t>(id * 9 + x + y));
      }
    list.push_back(std::move(sprite));
  }
}

// A sector of 8 x 8 blocks: walled rooms with a door each, furniture on a third of the floor, 300 people,
// a smoke cloud around the player and some timed effects.
struct TBusySector {
  // Builds the whole scene and draws it once, so no benchmark times the first draw. The sprite
  // lists are filled first because the random sprite numbers below are chosen to fit their
  // lengths.
  TBusySector() : builder(TestSetup(1, 1, kMapSize, kMapSize)) {
    view.resize(988, 609);
    minimap.resize(141, 120);
    engine = std::make_unique<TDisplayEngine>(&view, &minimap);
    FillList(engine->BitTileList, 20, 0x00806040, false);
    FillList(engine->BitObjectList, 40, 0x00A07030, true);
    FillList(engine->BitNPCList, 40, 0x003050A0, true);
    FillList(engine->BitItemList, 40, 0x00C0C000, true);
    FillList(engine->BitEffectList, 6, 0x00E06010, true);
    FillList(engine->BitUIList, 8, 0x0040E0F0, true);
    FillList(engine->BitSmokeList, 5, 0x00C8C8C8, true);

    // A fixed seed gives the same sector on every run. Adding, removing or reordering a Random
    // call below changes everything placed after it, and so makes timings incomparable with
    // earlier ones.
    RandSeed = 99;
    map = builder.Map(0, 0);
    builder.View(map);
    std::vector<std::string> rows(kMapSize, std::string(kMapSize, ','));
    for (int y = 0; y < kMapSize; ++y)
      for (int x = 0; x < kMapSize; ++x)
        if (x % 8 == 0 || y % 8 == 0) rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] = '#';
    builder.Paint(map, rows);
    TDatabase& db = *builder.World().DB;
    for (auto& tile : db.Nodes) {
      tile->SpriteID = Random(20);
      tile->Destroyable = true;
      tile->SpriteDamID = Random(20);
      tile->SpriteDesID = Random(20);
    }
    // Doors go in the vertical walls only, halfway between two horizontal ones: x is 8 to 56 and y
    // is 4 to 60, 56 doors in all. Rooms therefore connect east to west, not north to south.
    for (int y = 4; y < kMapSize; y += 8)
      for (int x = 8; x < kMapSize; x += 8) {
        TNode& door = *map->NodeAt(x, y);
        // This cell was painted as wall, so it gets the floor tile and both blocking flags are
        // cleared by hand.
        door.Data = builder.Tile(',');
        door.BlockPath = door.BlockVision = false;
        auto object = std::make_unique<TClutter>("door", Random(40));
        object->SetKind(atDoor);
        builder.PlaceObject(map, At(x, y), std::move(object));
      }
    for (int x = 1; x < kMapSize; ++x)
      for (int y = 1; y < kMapSize; ++y) {
        TNode& node = *map->NodeAt(x, y);
        // Door cells no longer block, so it takes the Activator test to keep furniture off them.
        if (node.BlockPath || node.Activator) continue;
        node.HP = Random(101);
        if (Random(3) == 0) {
          const int sprite = Random(40);
          builder.PlaceObject(map, At(x, y), std::make_unique<TClutter>("furniture", sprite));
        }
        if (Random(20) == 0) node.Effect = static_cast<int16_t>(Random(6));
      }
    // Positions run from 1 to 61 and are not checked against walls, furniture or each other.
    for (int i = 0; i < 300; ++i) {
      const int x = 1 + Random(kMapSize - 2);
      const int y = 1 + Random(kMapSize - 2);
      TCitizen& c = *Deref(builder.PlaceCitizen(map, At(x, y)));
      c.fAlive = true;
      c.SpriteID = static_cast<int16_t>(Random(44));  // a few past the list: the fallback
    }
    player = builder.PlaceCitizen(map, At(30, 30), jtUnemployed, "Player");
    Deref(player)->IsPlayer = true;
    Deref(player)->fAlive = true;
    // A 17 x 17 square centred on the player at (30, 30), with uneven smoke levels from 0 to 199.
    for (int x = 22; x <= 38; ++x)
      for (int y = 22; y <= 38; ++y) map->NodeAt(x, y)->SmokeLevel = static_cast<int16_t>(Random(200));
    engine->GameEngine = &builder.World();
    engine->Player = player;
    engine->Selected = builder.World().People.front();
    engine->CursorPos = At(31, 29);
    // Runs after the world, player and cursor are set and before the first redraw; the generated
    // sector below keeps the same order.
    engine->EvaluateRegions();
    engine->BuildFullDisplay(true);
  }

  // The engine holds pointers to both images, so they are declared before it and outlive it.
  TImage32 view, minimap;
  TWorldBuilder builder;
  std::unique_ptr<TDisplayEngine> engine;
  pMap map = nullptr;
  pCreature player;
};

// Built on first use and shared by the four benchmarks on this sector, so changes a redraw makes
// carry over to the next one. It is never deleted, so no destructor runs after the QApplication in
// main is gone.
TBusySector& Sector() {
  static TBusySector* sector = new TBusySector;
  return *sector;
}

void BM_BuildFullDisplay(benchmark::State& state) {
  // Fetched before the loop, so building the sector is not timed.
  TBusySector& s = Sector();
  for (auto _ : state) s.engine->BuildFullDisplay(true);
}
BENCHMARK(BM_BuildFullDisplay)->Unit(benchmark::kMillisecond);

void BM_BuildQuickDisplay(benchmark::State& state) {
  TBusySector& s = Sector();
  for (auto _ : state) s.engine->BuildQuickDisplay(true);
}
BENCHMARK(BM_BuildQuickDisplay)->Unit(benchmark::kMillisecond);

// The view step alone: six 672 x 672 windows, the first copied, the others blended.
void BM_MapToGame(benchmark::State& state) {
  TBusySector& s = Sector();
  for (auto _ : state) s.engine->MapToGame();
}
BENCHMARK(BM_MapToGame)->Unit(benchmark::kMillisecond);

// The same six windows by QPainter, each into its own emptied bitmap, from premultiplied copies of the map
// layers (the conversion is left out of the timing, which favours QPainter).
void BM_MapToGameQPainter(benchmark::State& state) {
  TBusySector& s = Sector();
  const TIntRect r = s.engine->RegionRect;
  // The window starts at the engine's own region corner, so both versions copy the same part of
  // the map.
  const QRect window(r.Left, r.Top, kViewSize, kViewSize);
  std::vector<QImage> layers, views;
  for (const TLayerPair& pair : s.engine->LayerList) {
    layers.push_back(pair.MapLayer->Bitmap.Image().convertToFormat(QImage::Format_ARGB32_Premultiplied));
    views.emplace_back(kViewSize, kViewSize, QImage::Format_ARGB32_Premultiplied);
  }
  for (auto _ : state) {
    for (std::size_t i = 0; i < layers.size(); ++i) {
      // Without clearing, the blended layers would pile up on the result of the previous
      // iteration.
      views[i].fill(0);
      QPainter painter(&views[i]);
      painter.setCompositionMode(i == 0 ? QPainter::CompositionMode_Source : QPainter::CompositionMode_SourceOver);
      painter.drawImage(QPoint(0, 0), layers[i], window);
    }
    benchmark::DoNotOptimize(views.back().constBits());
  }
}
BENCHMARK(BM_MapToGameQPainter)->Unit(benchmark::kMillisecond);


// --- A generated 12 x 12 city on the shipped content and skin: the sector map with the most living people.

struct TGeneratedSector {
  // The order matters here: sprites load before the database is linked, linking comes before
  // Initialize, and FinalizeLinks follows once the city exists.
  TGeneratedSector() {
    SetProgramFolder(VANTREL_PROGRAM_DIR);
    CurrentSkin = "Default";
    TGameSetup setup;
    setup.InitSeed = 20261221;
    setup.CityWidth = setup.CityHeight = 12;
    setup.RegionWidth = setup.RegionHeight = 63;
    setup.GameMode = gmStandard;
    setup.AllowGangs = true;
    setup.GangCount = 2;
    setup.Skin = "Default";
    view.resize(988, 609);
    minimap.resize(141, 120);
    engine = std::make_unique<TDisplayEngine>(&view, &minimap);
    // A skipped sprite is only reported and the run goes on, while a database that fails to load
    // ends the program.
    if (!engine->LoadGraphics()) std::fprintf(stderr, "display bench: a listed sprite was skipped\n");
    world = std::make_unique<TWorld>(setup, nullptr, nullptr);
    if (!world->DatabaseLoaded()) {
      std::fprintf(stderr, "display bench: %s\n", world->LoadError().c_str());
      std::exit(1);
    }
    engine->LinkDatabase(world.get());
    world->Initialize(world.get());
    engine->FinalizeLinks(world.get());
    // Counts the living by the map they are on. People on a map that is not a sector map get their
    // own entry, which the search below never looks up.
    std::map<pMap, int> living;
    for (const pCreature& cell : world->People)
      if (IsCreatureAlive(cell)) ++living[Deref(cell)->CurrentMap];
    pMap busiest = nullptr;
    for (int x = 0; x < setup.CityWidth; ++x)
      for (int y = 0; y < setup.CityHeight; ++y) {
        const pMap sector = world->SectorMap(x, y);
        // A sector without living people is entered as 0 by the lookup. The strict comparison
        // keeps the first of equals: counts of 5, 9, 9 pick the second sector.
        if (busiest == nullptr || living[sector] > living[busiest]) busiest = sector;
      }
    busiest->NodeAt(31, 31)->SmokeLevel = 200;  // a cloud that spreads at every redraw
    world->CurrentMap = busiest;
    const TPos start = world->GetRandomPosRND(busiest);
    // Added after the count, so the number printed below leaves the player out.
    player = world->BuildNPC(world.get(), 0, start, busiest);
    Deref(player)->IsPlayer = true;
    engine->Player = player;
    engine->CursorPos = start;
    engine->EvaluateRegions();
    // Goes to stderr, apart from the benchmark table on stdout.
    std::fprintf(stderr, "display bench: sector [%d,%d] with %d living people, player at (%d, %d)\n", busiest->PosX,
                 busiest->PosY, living[busiest], start.X, start.Y);
    engine->BuildFullDisplay(true);
  }

  TImage32 view, minimap;
  std::unique_ptr<TDisplayEngine> engine;
  std::unique_ptr<TWorld> world;
  pCreature player;
};

// Generated on first use, so a run filtered to the hand-built sector does not pay for a city.
TGeneratedSector& City() {
  static TGeneratedSector* city = new TGeneratedSector;
  return *city;
}

void BM_CityBuildFullDisplay(benchmark::State& state) {
  TGeneratedSector& c = City();
  for (auto _ : state) c.engine->BuildFullDisplay(true);
}
BENCHMARK(BM_CityBuildFullDisplay)->Unit(benchmark::kMillisecond);

void BM_CityBuildQuickDisplay(benchmark::State& state) {
  TGeneratedSector& c = City();
  for (auto _ : state) c.engine->BuildQuickDisplay(true);
}
BENCHMARK(BM_CityBuildQuickDisplay)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // Must precede the QApplication, which picks its platform plugin when constructed; offscreen
  // needs no display.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
