// Cities of the shipped content, set up the way the new-game dialog sets them up.
#include "support/ShippedCity.h"

#include "world/World.h"

// Fills a setup record for a square city and builds a world from such a record in two steps: the
// constructor loads the content, then Initialize generates the city.
TGameSetup ShippedCitySetup(uint32_t seed, int size, TGameMode mode, bool allowGangs, int gangCount) {
  TGameSetup setup;
  setup.InitSeed = seed;
  setup.CityWidth = static_cast<uint16_t>(size);
  setup.CityHeight = static_cast<uint16_t>(size);
  setup.RegionWidth = kSectorTiles;
  setup.RegionHeight = kSectorTiles;
  setup.GameMode = mode;
  setup.AllowGangs = allowGangs;
  setup.GangCount = static_cast<uint16_t>(gangCount);
  setup.Skin = "Default";
  return setup;
}

std::unique_ptr<TWorld> GenerateShippedCity(const TGameSetup& setup, TLogOutput* log, TGauge* gauge,
                                            std::string& error) {
  auto world = std::make_unique<TWorld>(setup, log, gauge);
  // Must come before Initialize; on failure the half-made world is freed here, and on success
  // `error` stays untouched.
  if (!world->DatabaseLoaded()) {
    error = world->LoadError();
    return nullptr;
  }
  world->Initialize(world.get());
  return world;
}
