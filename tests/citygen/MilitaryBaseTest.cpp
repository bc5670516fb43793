// The military base sector drawn from its template: tiles, buildings, doors, the sign and the furniture walk;
// then manned by the faction "Military".
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/Files.h"
#include "base/Random.h"
#include "citygen/MilitaryBase.h"
#include "support/CityFixture.h"
#include "support/TempFolder.h"
#include "world/citizens/Citizen.h"
#include "world/factions/Factions.h"
#include "world/objects/Activator.h"
#include "world/objects/Doors.h"

namespace {

// Draws a military base from small template files in a temporary folder and checks the resulting
// sector, then puts soldiers and a commander into it. TBaseWorld prepares a city of one sector
// with its definitions and templates. TMannedBase builds on it, adds the faction and runs
// MakeMilitaryBase, which leaves AddMilitaries for the tests to call. The random state is shared,
// so a test that looks at draws sets RandSeed after the set-up and just before the call, and
// TRandomTrace records from there. The program folder must point at the templates before a base is
// made.
constexpr int kSize = 20;

// Row 0 is short; the main building spans (2,2)..(14,10) with its entrance at (8,10) and stair at (8,6); 'D' on
// the east wall (or a wall there) and in the first column, 'd' inside.
std::string Template(bool eastDoor = true) {
  std::vector<std::string> rows(kSize, std::string(kSize, '0'));
  rows[0] = "0G";
  rows[5][14] = eastDoor ? 'D' : 'W';
  rows[7][5] = 'd';
  rows[12][0] = 'D';
  std::string text;
  for (const std::string& r : rows) text += r + "\n";
  text += "-\n8\n10\n8\n6\nBase\n2\n2\n14\n10\n";
  return text;
}

struct TBaseWorld {
  TCityFixture f{1, 1, kSize};
  TTempFolder folder;
  const TBuildingDef* def = nullptr;

  // Two files with the same content make the template pick a real draw between two, while the base
  // comes out of the same text whichever one is picked.
  TBaseWorld() {
    f.AddZoneDef("z", ztMilitaryBase, {{"Bed", 6, 6}, {"Chest", 4, 4}});
    TBuildingDef* d = f.AddBuildingDef("Base", ztMilitaryBase, bsVeryLarge, "z", {"z"});
    // Gives the building the one sign that the furniture test counts.
    d->SignID = "Sign";
    def = d;
    folder.Write("data/grammar/mbase/a.kep", Template());
    folder.Write("data/grammar/mbase/b.kep", Template());
    SetProgramFolder(folder.Path());
  }
};

// Takes the first building of the sector, so the list must not be empty. The template holds one
// building record, which makes the first entry the "Base" building.
TBuilding& MainBuilding(TMap& map) { return *static_cast<TBuilding*>(Deref(map.Buildings.front())); }

TEST(MilitaryBaseTest, FirstDrawsAreTheTilePicksThenTheTemplatePick) {
  TBaseWorld w;
  RandSeed = 5;
  TRandomTrace trace;
  w.f.World().MakeMilitaryBase(w.f.Sector());
  const std::vector<int32_t> bounds = trace.Bounds();
  // Keeps the copy of the first four bounds below from reading past the end of a shorter trace.
  ASSERT_GE(bounds.size(), 4u);
  // Three draws with a bound of 1 come first, then one with a bound of 2 for the two files a.kep
  // and b.kep. An extra or moved draw would shift every later draw of the same seed.
  EXPECT_EQ(std::vector<int32_t>(bounds.begin(), bounds.begin() + 4), (std::vector<int32_t>{1, 1, 1, 2}));
}

TEST(MilitaryBaseTest, BuildsTheTemplatesTilesBuildingsAndIndestructibleDoors) {
  for (uint32_t seed = 1; seed <= 6; ++seed) {
    TBaseWorld w;
    TMap& map = *w.f.Sector();
    map.Nodes[5][0].Data = w.f.Tile("hedge");
    w.f.AddBuilding(15, 12, 18, 18);  // the sector's own plan gives way to the template's
    RandSeed = seed;
    w.f.World().MakeMilitaryBase(&map);

    EXPECT_EQ(map.Ring, crSpecial);
    EXPECT_EQ(map.Name, "Restricted Area");
    ASSERT_EQ(map.Buildings.size(), 1u);
    TBuilding& main = MainBuilding(map);
    EXPECT_EQ(main.Data, w.def);
    ASSERT_EQ(map.Zones.size(), 1u);
    EXPECT_EQ(map.Zones.front(), main.BaseZone);

    // A short line leaves the rest of its row alone.
    EXPECT_EQ(map.Nodes[0][0].Data, w.f.Tile("pave"));
    EXPECT_EQ(map.Nodes[1][0].Data, w.f.Tile("grass"));
    EXPECT_EQ(map.Nodes[5][0].Data, w.f.Tile("hedge"));

    for (const auto& [pos, indoor] :
         {std::pair{TPos{14, 5, 0}, false}, std::pair{TPos{5, 7, 0}, true}, std::pair{TPos{0, 12, 0}, false}}) {
      TActivator* object = ObjectOn(map.Nodes[static_cast<size_t>(pos.X)][static_cast<size_t>(pos.Y)]);
      const TDoor* door = AsDoor(object);
      ASSERT_NE(door, nullptr) << "seed " << seed << " at " << pos.X << "," << pos.Y;
      EXPECT_FALSE(door->fDestructible);
      EXPECT_FALSE(door->fDestroyed);
      EXPECT_EQ(door->Indoor, indoor);
      EXPECT_EQ(door->CurrentZone(), main.BaseZone);
      EXPECT_EQ(map.Nodes[static_cast<size_t>(pos.X)][static_cast<size_t>(pos.Y)].Data, w.f.Tile("floor"));
    }

    const TPos entrance = Deref(main.Entrance)->Position;
    EXPECT_EQ(entrance.X, 8);
    EXPECT_EQ(entrance.Y, 10);
    const TActivator* stair = Deref(main.GetStairUp(-1));
    ASSERT_NE(stair, nullptr);
    EXPECT_EQ(stair->Position.X, 8);
    EXPECT_EQ(stair->Position.Y, 6);
    const auto* down = dynamic_cast<const TStair*>(Deref(main.LevelMap(0)->exitDownStair));
    ASSERT_NE(down, nullptr);
    EXPECT_EQ(down->fPosDest.X, 8);
    EXPECT_EQ(down->fPosDest.Y, 6);
  }
}

// Every object but the sign walks to a cell of its own, never the entrance's or the stair's cell (P1, P2),
// and the entrance and the stair end linked from their tiles; a sign standing there walks too. (Without the
// east door, which removes a sign standing on its cell.)
TEST(MilitaryBaseTest, FurnitureOfTheMainBuildingEndsOnFreeCellsAndTheSignStays) {
  for (uint32_t seed = 1; seed <= 40; ++seed) {
    TBaseWorld w;
    w.folder.Write("data/grammar/mbase/a.kep", Template(false));
    w.folder.Write("data/grammar/mbase/b.kep", Template(false));
    TMap& map = *w.f.Sector();
    RandSeed = seed;
    w.f.World().MakeMilitaryBase(&map);
    TBuilding& main = MainBuilding(map);
    int signs = 0;
    for (const pActivator& cell : main.BaseZone->Activators) {
      const TActivator* object = Deref(cell);
      if (!object || object->kind() == atDoor || object->kind() == atStair) continue;
      const TNode& node = map.Nodes[static_cast<size_t>(object->Position.X)][static_cast<size_t>(object->Position.Y)];
      EXPECT_EQ(ObjectOn(node), object) << "seed " << seed << ": " << object->NameID.str() << " at "
                                        << object->Position.X << "," << object->Position.Y;
      if (object->NameID.str() == "Sign") {
        ++signs;
        continue;
      }
      EXPECT_FALSE(node.Data && node.Data->Block) << "seed " << seed << ": " << object->NameID.str();
    }
    EXPECT_EQ(signs, 1) << "seed " << seed;
    EXPECT_EQ(ObjectOn(map.Nodes[8][10]), Deref(main.Entrance)) << "seed " << seed;
    EXPECT_EQ(ObjectOn(map.Nodes[8][6]), Deref(main.GetStairUp(-1))) << "seed " << seed;
  }
}

// One step from an object's cell onto free pavement: x by -1..+1, then y by -2..+2, each pushed back off the
// rectangle's edges; a rectangle without a free cell gives up after the bound.
TEST(MilitaryBaseTest, FurnitureWalkStepsAndEdges) {
  const TRect inside{2, 2, 14, 10};
  // The starts cover the cells just inside two opposite corners, those corners themselves and the
  // middle, so that the push back from all four edges comes into play.
  for (const TPos start : {TPos{3, 3, 0}, TPos{13, 9, 0}, TPos{2, 2, 0}, TPos{14, 10, 0}, TPos{8, 6, 0}}) {
    for (uint32_t seed = 1; seed <= 12; ++seed) {
      TCityFixture f(1, 1, kSize);
      // An object on the start cell makes it occupied, so a walk that returns there has to take
      // another step.
      ASSERT_TRUE(f.World().BuildActivator(atSleep, start, f.Sector()));
      RandSeed = seed;
      TRandomTrace trace;
      // The last argument is the bound on the number of steps.
      const std::optional<TPos> end = WalkToFreeCell(*f.Sector(), inside, start, 5);
      ASSERT_TRUE(end);
      // Replayed step by step; a step back onto the start cell walks on.
      const std::vector<TRandomDraw>& draws = trace.Draws();
      int x = start.X, y = start.Y;
      size_t d = 0;
      // Takes two draws per step, x before y. From (3,3) with draws 0 and 0, x becomes 2, which is
      // the left edge, and is pushed back to 3; y becomes 1, above the top edge, and is pushed to
      // 2. The step ends on (3,2), so an edge row can still be reached when the step went beyond
      // it.
      do {
        ASSERT_LT(d + 1, draws.size());
        ASSERT_EQ(draws[d].n, 3);
        ASSERT_EQ(draws[d + 1].n, 5);
        x = x - 1 + draws[d].result;
        x += x <= inside.Left ? 1 : x >= inside.Right ? -1 : 0;
        y = y - 2 + draws[d + 1].result;
        y += y <= inside.Top ? 1 : y >= inside.Bottom ? -1 : 0;
        d += 2;
      } while (x == start.X && y == start.Y);
      // No draw may be left over: the walk has to stop at the first free cell it reaches.
      EXPECT_EQ(d, draws.size());
      EXPECT_EQ(end->X, x) << start.X << "," << start.Y << " seed " << seed;
      EXPECT_EQ(end->Y, y) << start.X << "," << start.Y << " seed " << seed;
    }
  }
  TCityFixture f(1, 1, kSize);
  // Walls on the whole sector leave no cell to stop on, so the walk can end only through its
  // bound.
  for (int x = 0; x < kSize; ++x)
    for (int y = 0; y < kSize; ++y)
      f.Sector()->Nodes[static_cast<size_t>(x)][static_cast<size_t>(y)].Data = f.Tile("wall");
  TRandomTrace trace;
  EXPECT_FALSE(WalkToFreeCell(*f.Sector(), inside, TPos{8, 6, 0}, 5));
  // Five steps of two draws each make ten. The bound is what keeps a full rectangle from looping
  // without end.
  EXPECT_EQ(trace.Draws().size(), 10u);
}

// A number line holds an optional minus and decimal digits, nothing else; the error names the file and line.
TEST(MilitaryBaseTest, TemplateWithATextWhereANumberStandsFails) {
  const struct {
    const char* line;
    bool number;
  } cases[] = {{"8", true},     {"08", true},  {"x", false},  {"8x", false}, {"8.5", false}, {"+8", false},
               {" 8", false},   {"8 ", false}, {"0x8", false}, {"", false},   {"-", false},    {"99999999999", false}};
  for (const auto& k : cases) {
    TBaseWorld w;
    std::string text = Template();
    text.replace(text.find("-\n8\n"), 4, std::string("-\n") + k.line + "\n");
    w.folder.Write("data/grammar/mbase/a.kep", text);
    w.folder.Write("data/grammar/mbase/b.kep", text);
    RandSeed = 3;
    if (k.number) {
      EXPECT_NO_THROW(w.f.World().MakeMilitaryBase(w.f.Sector())) << '"' << k.line << '"';
      continue;
    }
    try {
      w.f.World().MakeMilitaryBase(w.f.Sector());
      ADD_FAILURE() << '"' << k.line << "\" read as a number";
    } catch (const std::runtime_error& e) {
      const std::string what = e.what();
      EXPECT_NE(what.find(".kep line " + std::to_string(kSize + 2)), std::string::npos) << what;
    }
  }
}

// A building record whose rectangle leaves the map or has its corners reversed fails before anything is
// built for it.
TEST(MilitaryBaseTest, TemplatePlacingABuildingOffTheMapFails) {
  // The first four cases break one side each: left -1, top -3, right 20 and bottom 25, where the
  // valid indexes run from 0 to 19. The last two swap left with right and top with bottom.
  for (const char* corners : {"-1\n2\n14\n10\n", "2\n-3\n14\n10\n", "2\n2\n20\n10\n", "2\n2\n14\n25\n",
                              "14\n2\n2\n10\n", "2\n10\n14\n2\n"}) {
    TBaseWorld w;
    std::string text = Template();
    // The offset of 5 skips "Base" and its line break, so the four corner numbers up to the end of
    // the text are replaced and the name stays.
    text.replace(text.find("Base\n") + 5, std::string::npos, corners);
    w.folder.Write("data/grammar/mbase/a.kep", text);
    w.folder.Write("data/grammar/mbase/b.kep", text);
    RandSeed = 3;
    EXPECT_THROW(w.f.World().MakeMilitaryBase(w.f.Sector()), std::runtime_error) << corners;
    EXPECT_TRUE(w.f.Sector()->Buildings.empty()) << corners;
  }
}

// The base built on the fixture's one sector, with the faction "Military" and its two templates.
struct TMannedBase : TBaseWorld {
  // Points at the record owned by the faction manager, and stays null when the fixture is built
  // without the faction.
  TLocalFaction* mil = nullptr;

  // Each flag takes away one ingredient: the upper floor, the two person templates or the faction.
  // The changes to the database must come before MakeMilitaryBase at the end, which constructs the
  // building from them.
  explicit TMannedBase(bool floors = true, bool templates = true, bool faction = true) {
    if (!floors) w().DB->Buildings.back()->Levels[0] = "none";
    if (templates) {
      f.AddNpcDef("soldier", jtPatrol, "Military");
      f.AddNpcDef("commander", jtBoss, "Military");
    }
    w().Factions = std::make_unique<TFactionManager>(&w());
    if (faction) {
      auto record = std::make_unique<TLocalFaction>(TFactionManager::NewBlankFaction());
      record->ID = "Military";
      // The pointer is taken before the record is moved into the manager, because the local
      // unique_ptr is empty afterwards.
      mil = record.get();
      EXPECT_TRUE(w().Factions->AddFaction(std::move(record)));
    }
    w().MilitaryPos = TPos{0, 0, 0};
    w().MakeMilitaryBase(f.Sector());
  }
  TWorld& w() { return f.World(); }
};

TEST(AddMilitariesTest, FirstDrawsAreThePositionTriesThenTheSprite) {
  TMannedBase b;
  // Seeding comes after the fixture is built, since making the base draws numbers too.
  RandSeed = 8;
  TRandomTrace trace;
  b.w().AddMilitaries();
  const std::vector<int32_t> bounds = trace.Bounds();
  // Steps over the leading pairs of position tries, each drawn with a bound of 18 for x and for y.
  // A soldier may need several tries, so the number of pairs is not fixed.
  size_t at = 0;
  while (at + 1 < bounds.size() && bounds[at] == kSize - 2 && bounds[at + 1] == kSize - 2) at += 2;
  ASSERT_GE(at, 2u) << "a soldier's position is drawn first";
  ASSERT_LT(at, bounds.size());
  EXPECT_EQ(bounds[at], 12) << "then the sprite";
  // One sprite per bed and one for the commander (kept on the ground, where no position try draws 12).
  TMannedBase ground(false);
  RandSeed = 8;
  TRandomTrace groundTrace;
  ground.w().AddMilitaries();
  const std::vector<int32_t> groundBounds = groundTrace.Bounds();
  EXPECT_EQ(std::count(groundBounds.begin(), groundBounds.end(), 12),
            static_cast<long>(MainBuilding(*ground.f.Sector()).GetActivatorList(atSleep).size()) + 1);
}

// Without templates the jobs and the commander's faction still come from the rules.
TEST(AddMilitariesTest, SoldierPerBedAndTheCommanderOnTheTopFloor) {
  const struct {
    bool floors, templates;
  } cases[] = {{true, true}, {false, true}, {true, false}};
  for (const auto& [floors, templates] : cases) {
    for (uint32_t seed = 1; seed <= 3; ++seed) {
      TMannedBase b(floors, templates);
      TMap& base = *b.f.Sector();
      RandSeed = seed;
      b.w().AddMilitaries();
      const std::string what = std::string(floors ? "floors" : "no floors") + (templates ? "" : ", no templates") +
                               ", seed " + std::to_string(seed);
      TBuilding& main = MainBuilding(base);
      EXPECT_EQ(base.FactionID, "Military");
      EXPECT_EQ(base.FactionPtr, b.mil);
      EXPECT_EQ(main.FactionPtr, b.mil);
      EXPECT_EQ(Deref(b.w().Factions->GetData("Military")->LocationHQ), &main);

      const TActivatorList beds = main.GetActivatorList(atSleep);
      ASSERT_EQ(b.w().People.size(), beds.size() + 1) << what;
      for (size_t i = 0; i < beds.size(); ++i) {
        const TCitizen& s = *b.w().People[i]->Get();
        EXPECT_EQ(s.Job, jtPatrol) << what;
        if (templates) {
          EXPECT_EQ(s.FactionID, "Military") << what;
        }
        EXPECT_EQ(s.CurrentMap, &base) << what;
        EXPECT_EQ(s.HomeMap, &base);
        EXPECT_EQ(s.HomeZone, Deref(beds[i])->CurrentZone());
        EXPECT_EQ(s.HomeBuilding, main.MySelf);
      }
      const TCitizen& boss = *b.w().People.back()->Get();
      EXPECT_EQ(boss.Job, jtBoss) << what;
      EXPECT_EQ(boss.FactionPtr, b.mil) << what;
      EXPECT_EQ(boss.HomeBuilding, main.MySelf);
      EXPECT_NE(std::find(main.Owners.begin(), main.Owners.end(), b.w().People.back()), main.Owners.end());
      if (floors) {
        ASSERT_EQ(main.Levels, 1);
        EXPECT_EQ(boss.CurrentMap, main.LevelMap(0)) << what;
        EXPECT_EQ(boss.HomeMap, main.LevelMap(0));
        EXPECT_EQ(boss.HomeZone, main.LevelZone(0));
      } else {
        EXPECT_EQ(boss.CurrentMap, &base) << what;
        EXPECT_EQ(boss.HomeZone, main.BaseZone);
        EXPECT_TRUE(main.BaseZone->Holds(boss.Position.X, boss.Position.Y)) << what;
      }
      if (templates) {
        EXPECT_EQ(b.w().Factions->GetData("Military")->Members.size(), beds.size() + 1) << what;
      }
    }
  }
}

// The base itself is still built; AddMilitaries then creates nobody and reports the reason as its
// last log line.
TEST(AddMilitariesTest, WithoutTheFactionTheBaseStaysUnmanned) {
  TMannedBase b(true, true, false);
  b.w().AddMilitaries();
  EXPECT_TRUE(b.w().People.empty());
  EXPECT_EQ(b.f.Log.Texts().back(), "- No military base or faction \"Military\": the base stays unmanned");
}

}  // namespace
