// The seed catalogue: the digest of four generated cities after generation and after 100 world turns. A change
// that moves any draw moves a digest; a deliberate one updates the table in the same commit, saying why.
#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>

#include "base/Files.h"
#include "base/Log.h"
#include "support/CityDigest.h"
#include "support/ShippedCity.h"
#include "support/TempFolder.h"
#include "world/World.h"

namespace {

struct TCatalogueEntry {
  const char* Name;
  uint16_t Width;
  TGameMode Mode;
  uint16_t Gangs;
  uint64_t Generated;  // the digest once the city is generated
  uint64_t After100;   // and after 100 world turns
};

const TCatalogueEntry kCatalogue[] = {
    {"Standard5x5", 5, gmStandard, 2, 0x436fe11f2a6edaf3, 0x3221a286f40567ba},
    {"Police8x8", 8, gmPolice, 2, 0x1b2703c2442b98de, 0xe81f20d1aa6d6ee3},
    {"Zombie8x8", 8, gmZombie, 2, 0xe0fd9d9a4919a0ec, 0xaa49985a8ba4ef3e},
    {"GangWar12x12", 12, gmGangWar, 3, 0xcefa433ff4aff4cc, 0x6f47c995f0b1d368},
};

void PrintTo(const TCatalogueEntry& entry, std::ostream* out) { *out << entry.Name; }

TGameSetup CatalogueSetup(const TCatalogueEntry& entry) {
  return ShippedCitySetup(800422, entry.Width, entry.Mode, true, entry.Gangs);
}

std::string Hex(uint64_t value) {
  char text[32];
  std::snprintf(text, sizeof text, "0x%016" PRIx64, value);
  return text;
}

class SeedCatalogueTest : public testing::TestWithParam<TCatalogueEntry> {};

TEST_P(SeedCatalogueTest, DigestsMatchTheCatalogue) {
  const TCatalogueEntry& entry = GetParam();
  SetProgramFolder(VANTREL_PROGRAM_DIR);
  TRecordingLog log;
  TRecordingGauge gauge;
  auto world = std::make_unique<TWorld>(CatalogueSetup(entry), &log, &gauge);
  ASSERT_TRUE(world->DatabaseLoaded()) << world->LoadError();
  world->Initialize(world.get());
  ASSERT_TRUE(world->Initialized);
  EXPECT_EQ(Hex(CityDigest(*world)), Hex(entry.Generated)) << entry.Name << ", after generation";
  for (int turn = 0; turn < 100; ++turn) world->ProtoLife(world->SectorMap(0, 0));
  EXPECT_EQ(Hex(CityDigest(*world)), Hex(entry.After100)) << entry.Name << ", after 100 world turns";
}

// The loaded game regenerates its city from world.sav: the same city as the one that was saved.
TEST(SavedCitySetupTest, LoadingTheSaveRegeneratesTheSameCity) {
  SetProgramFolder(VANTREL_PROGRAM_DIR);
  TTempFolder folder;
  const auto file = folder.Path() / "world.sav";
  TRecordingLog log;
  TRecordingGauge gauge;
  auto saved = std::make_unique<TWorld>(CatalogueSetup(kCatalogue[0]), &log, &gauge);
  ASSERT_TRUE(saved->DatabaseLoaded()) << saved->LoadError();
  saved->Initialize(saved.get());
  ASSERT_TRUE(saved->SaveToFile(file));
  const uint64_t generated = CityDigest(*saved);
  saved.reset();

  TGameSetup setup;
  std::string error;
  ASSERT_TRUE(TWorld::LoadFromFile(file, setup, error)) << error;
  auto loaded = std::make_unique<TWorld>(setup, &log, &gauge);
  ASSERT_TRUE(loaded->DatabaseLoaded()) << loaded->LoadError();
  loaded->Initialize(loaded.get());
  EXPECT_EQ(Hex(CityDigest(*loaded)), Hex(generated));
}

INSTANTIATE_TEST_SUITE_P(Setups, SeedCatalogueTest, testing::ValuesIn(kCatalogue),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
