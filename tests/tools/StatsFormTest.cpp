// The engine monitor on a hand-built world: people per job, wealth, the stock in the sector maps'
// containers, the engine counters, objects, factions and buildings, its two timers, and no game.
#include "tools/StatsForm.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QTest>
#include <QtCharts/QLineSeries>
#include <QtCharts/QValueAxis>
#include <string>
#include <tuple>
#include <vector>

#include "citygen/Buildings.h"
#include "content/DisplayTexts.h"
#include "platform/QtText.h"
#include "platform/Timers.h"
#include "support/ItemRecords.h"
#include "support/QtTestApp.h"
#include "support/WorldBuilder.h"
#include "tools/ToolWindowDriver.h"
#include "tools/editors/EditorControls.h"
#include "ui/dialogs/InitForm.h"
#include "ui/game/MainWindow.h"
#include "world/factions/Factions.h"

namespace {

// Copies the points into a vector that can be compared with a literal list. A series number out of
// range throws from at() instead of reading past the end.
std::vector<QPointF> Points(const TTurnChart& chart, std::size_t series) {
  const QList<QPointF> points = chart.Series.at(series)->points();
  return {points.begin(), points.end()};
}

// Fixture with a small world of known people and stock. The constructor leaves the world with the
// builder, so a test can still add objects or set counters, then calls Start to hand it to the
// window. A test that skips Start sees the monitor without a game.
class StatsFormTest : public ::testing::Test {
 protected:
  StatsFormTest() {
    TWorld& w = b.World();
    TDatabase& db = *w.DB;
    // The position in this array is the item number used by the stock lists below: 0 is food, 1
    // medicine, 2 drugs, 3 tech, 4 luxury, 5 misc and 6 the item of type mtAll.
    const TMiscItemDef* items[] = {&AddMiscItem(db, "bread", mtFood, {}),       &AddMiscItem(db, "pills", mtMedicine, {}),
                                   &AddMiscItem(db, "weed", mtDrug, {}),       &AddMiscItem(db, "chip", mtTech, {}),
                                   &AddMiscItem(db, "ring", mtLuxury, {}),      &AddMiscItem(db, "junk", mtMisc, {}),
                                   &AddMiscItem(db, "anything", mtAll, {})};
    // Places one box on a tile and fills it from pairs of item number and quantity.
    auto stock = [&](pMap map, TPos pos, std::vector<std::pair<int, int>> contents) {
      const pActivator box = b.PlaceContainer(map, pos);
      Deref(box)->Name = "box";
      auto& inventory = *dynamic_cast<TContainer&>(*Deref(box)).ItemList;
      // Empties whatever the new container may hold, so that the expected sums come from the
      // listed quantities alone.
      inventory.ClearAllSlots();
      for (const auto& [item, quantity] : contents)
        EXPECT_TRUE(inventory.AddItem(itMiscItem, items[item], quantity));
      // Money in every box. It must show up neither in the wealth, which counts what people carry,
      // nor in the stock lines.
      EXPECT_TRUE(inventory.AddItem(itMoney, nullptr, 500));
      return box;
    };
    // With the next box this gives the expected stock: food 7 + 3 = 10, drugs 1, tech 9, and
    // others 4 + 2 = 6. Two maps are used so that a sum over the viewed map alone would fail.
    stock(b.Map(0, 0), {1, 1}, {{0, 7}, {2, 1}, {6, 4}});
    stock(b.Map(1, 1), {2, 2}, {{0, 3}, {5, 2}, {3, 9}});
    const PBuildingAncestor tower = b.AddBuilding(b.Map(1, 0), 1, 6, 6);
    stock(Deref(tower)->LevelMap(0), {1, 1}, {{0, 50}});  // an upper floor: not counted

    struct TPerson {
      TJobType job;
      int money;
      bool dead;
    };
    // The living hold 100 + 40 + 10 + 0 + 200 + 0 = 350. The sum is divided by all seven people,
    // giving 50; division by the six living would give 58. The person with jtAny is there for the
    // "other" row.
    for (const TPerson& p : {TPerson{jtCop, 100, false}, {jtCop, 40, false}, {jtCop, 1000, true},
                             {jtDoctor, 10, false}, {jtZombie, 0, false}, {jtAny, 200, false},
                             {jtUnemployed, 0, false}}) {
      const pCreature c = b.PlaceCitizen(b.Map(0, 0), {5, 5}, p.job);
      Deref(c)->Money = p.money;
      // Set before MakeDead, because the other order would bring the dead cop back to life.
      Deref(c)->fAlive = true;
      if (p.dead) TWorldBuilder::MakeDead(c);
    }
    w.StarveCount = 4;
    // Turn 7 is the horizontal position of the chart points that the tests expect.
    w.Turn = 7;
    // Stays usable after Release, which passes on the same object.
    world = &w;
  }

  // Hands the world to the game window, as a running game holds it.
  void Start() {
    window.InitForm = &init;
    window.WorldMap = b.Release();
    window.GameActive = true;
  }

  TTestAppFirst app;
  TWorldBuilder b{TestSetup(2, 2, 12, 12)};
  TInitForm init;
  TDisplayForm window;
  TStatsForm stats{window};
  TWorld* world = nullptr;
};

TEST_F(StatsFormTest, PeoplePerJobOnShow) {
  Start();
  // Showing the window is enough to fill the label and the job list; no button has been pressed
  // yet.
  stats.show();
  EXPECT_EQ(Text(stats.lbl_starve), "4");
  // One row for each job from 0 to jtThief, plus a last row for the rest: 17 + 1 = 18.
  ASSERT_EQ(stats.lv_job->RowCount(), 18);
  TRows expected;
  for (int job = 0; job <= jtThief; ++job) {
    int living = 0;
    // Counts independently from the world's people, leaving out the dead. The product of the two
    // tests adds 0 or 1.
    for (const pCreature& c : world->People) living += Deref(c)->fAlive && Deref(c)->Job == job;
    expected.push_back({JobTypeToString(static_cast<TJobType>(job)), std::to_string(living)});
  }
  // The one living person whose job falls outside the range up to jtThief, namely the one with
  // jtAny.
  expected.push_back({"other", "1"});
  EXPECT_EQ(Rows(stats.lv_job), expected);
  EXPECT_EQ(stats.lv_job->Cell(jtCop, 1), "2") << "the dead cop is not counted";
  EXPECT_EQ(stats.lv_job->Cell(jtZombie, 1), "1");
  EXPECT_EQ(stats.lv_job->Cell(jtUnemployed, 1), "1");

  // Changed behind the window's back, so the new number proves that the button reads the world
  // again.
  world->StarveCount = 5;
  QTest::mouseClick(stats.Button1, Qt::LeftButton);
  EXPECT_EQ(Text(stats.lbl_starve), "5");
  EXPECT_EQ(Rows(stats.lv_job), expected) << "the rows made again, not added";
}

TEST_F(StatsFormTest, WealthAndTheStockOfTheSectorMaps) {
  Start();
  stats.show();
  // Works out the wealth and adds one point to each of the six lines.
  QTest::mouseClick(stats.bt_eco, Qt::LeftButton);
  EXPECT_EQ(Text(stats.lbl_money), "350 dollars - avg: 50") << "the dead's 1000 left out, but the dead counted in 7";
  // Food 7 + 3 (the upper floor's 50 left out), medicine 0, drugs 1, tech 9, luxury 0, misc 2 + 4 of no type.
  const double stock[] = {10, 0, 1, 9, 0, 6};
  // Exactly one point per line, at turn 7. A second point would mean that showing the window or
  // the click sampled twice.
  for (std::size_t i = 0; i < 6; ++i) EXPECT_EQ(Points(stats.Chart1, i), (std::vector<QPointF>{{7, stock[i]}})) << i;

  // The timer adds points while the world stands still, each at the same turn.
  QTest::mouseClick(stats.ck_ecoref, Qt::LeftButton);
  ASSERT_TRUE(stats.TimerEco->Enabled());
  EXPECT_EQ(stats.TimerEco->Interval(), 250);
  // One point came from the button, so at least two more must come from the timer.
  ASSERT_TRUE(WaitFor([&] { return Points(stats.Chart1, 0).size() >= 3; }));
  EXPECT_EQ(Points(stats.Chart1, 0).back(), QPointF(7, 10));
  // Closing must both stop the timer and untick its box, or the box would claim a refresh that no
  // longer runs.
  stats.close();
  EXPECT_FALSE(stats.TimerEco->Enabled());
  EXPECT_FALSE(stats.ck_ecoref->isChecked());
}

TEST_F(StatsFormTest, EngineCountersAndReset) {
  // Larger than 2147483647, the greatest signed 32-bit value, so a signed conversion would show a
  // negative number.
  world->TimeCount = 4000000000u;
  world->AStarCount = 12;
  world->BrainCount = 30;
  world->FightCount = 2;
  Start();
  stats.show();
  // Puts one point on the economics chart, which the check after the reset needs.
  QTest::mouseClick(stats.bt_eco, Qt::LeftButton);
  // First sample, at turn 7 with 2 fights. The second follows at turn 8 with 3, so the labels show
  // the newer values while the chart keeps both.
  QTest::mouseClick(stats.bt_cpu, Qt::LeftButton);
  world->Turn = 8;
  world->FightCount = 3;
  QTest::mouseClick(stats.bt_cpu, Qt::LeftButton);
  EXPECT_EQ(Text(stats.lbl_cpu), "4000000000") << "unsigned";
  EXPECT_EQ(Text(stats.lbl_gpu), "0") << "no display engine";
  EXPECT_EQ(Text(stats.lbl_astar), "12");
  EXPECT_EQ(Text(stats.lbl_brain), "30");
  EXPECT_EQ(Text(stats.lbl_combat), "3");
  EXPECT_EQ(Points(stats.Chart2, 0), (std::vector<QPointF>{{7, 4e9}, {8, 4e9}}));
  EXPECT_EQ(Points(stats.Chart2, 4), (std::vector<QPointF>{{7, 2}, {8, 3}}));

  QTest::mouseClick(stats.cb_autocpu, Qt::LeftButton);
  EXPECT_TRUE(stats.TimerCPU->Enabled());
  EXPECT_EQ(stats.TimerCPU->Interval(), 1000);
  QTest::mouseClick(stats.cb_autocpu, Qt::LeftButton);
  // The box works as a switch: the second click stops the timer again.
  EXPECT_FALSE(stats.TimerCPU->Enabled());

  QTest::mouseClick(stats.Button2, Qt::LeftButton);
  // Covers all five lines of the engine chart.
  for (std::size_t i = 0; i < 5; ++i) EXPECT_TRUE(Points(stats.Chart2, i).empty());
  EXPECT_EQ(Points(stats.Chart1, 0).size(), 1u) << "Reset leaves the economics chart";
}

// The legend a developer reads the charts by: each line's name, colour and axis.
TEST_F(StatsFormTest, ChartLinesByNameColourAndAxis) {
  struct TLine {
    const char* name;
    QColor colour;
    bool right;
  };
  // ASSERT_EQ returns from this lambda alone, which is enough to keep a chart with too few lines
  // from being indexed past its end.
  const auto expect = [](const TTurnChart& chart, const std::vector<TLine>& lines) {
    ASSERT_EQ(chart.Series.size(), lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
      EXPECT_EQ(chart.Series[i]->name(), QString(lines[i].name)) << i;
      EXPECT_EQ(chart.Series[i]->color(), lines[i].colour) << lines[i].name;
      EXPECT_EQ(chart.OnRight[i], lines[i].right) << lines[i].name;
    }
  };
  // The order is checked too, because the other tests pick lines by number. There is no Start: the
  // lines exist before any game does.
  expect(stats.Chart1, {{"Food", Qt::darkGreen, false},
                        {"Health", QColor(255, 0, 128), false},
                        {"Drugs", QColor(64, 0, 0), false},
                        {"Tech", Qt::cyan, false},
                        {"Luxuries", Qt::yellow, false},
                        {"Others", Qt::blue, false}});
  // The first two lines use the right axis and the three counters the left one, so large times do
  // not flatten small counts.
  expect(stats.Chart2, {{"CPU Time", Qt::darkGreen, true},
                        {"GPU Tile", Qt::magenta, true},
                        {"A-Star", QColor(64, 0, 0), false},
                        {"Brain Activity", Qt::blue, false},
                        {"Fights", Qt::red, false}});
  // Must hold before the pointer is followed in the next checks.
  ASSERT_TRUE(stats.Chart2.AxisRight);
  EXPECT_EQ(stats.Chart2.AxisRight->min(), 0);
  EXPECT_EQ(stats.Chart2.AxisRight->max(), 300);
  EXPECT_EQ(stats.Chart2.AxisLeft->min(), 0);
}

TEST_F(StatsFormTest, ObjectsOfTheViewedMapFromTheListAndFromTheTiles) {
  pMap map = world->CurrentMap;
  // Covers the tile (8,0), so the crate has a zone to show while the other objects have none.
  const pZone shop = b.AddZone(map, {6, 0}, {11, 4}, ztMiscShop);
  const pActivator crate = b.PlaceContainer(map, {8, 0}, shop);
  Deref(crate)->Name = "Crate";
  const pActivator apple = b.PlaceContainer(map, {3, 9});
  Deref(apple)->Name = "apple";
  // A second object linked from the apple's tile, and one whose map was lost.
  const pActivator cover = b.PlaceContainer(map, {4, 9});
  Deref(cover)->Name = "Zebra";
  // Replaces the apple's link on this tile. The apple stays in the map's list but no tile points
  // to it, hence its "** NO **", while Zebra is now linked from (3,9) and (4,9).
  map->Nodes[3][9].Activator = cover;
  // With its map pointer gone the object shows "** UNDEF **", yet its tile still links to it, so
  // the column before last stays "Yes".
  Deref(cover)->CurrentMap = nullptr;
  const pActivator barrel = b.PlaceContainer(map, {0, 5});  // on the map's first column
  Deref(barrel)->Name = "Barrel";

  Start();
  stats.show();
  QTest::mouseClick(stats.bt_act, Qt::LeftButton);
  // The box from the constructor and the four objects placed here.
  EXPECT_EQ(Text(stats.lbl_datalist), "5");
  const std::string container = ActivatorTypeToString(atContainer);
  // A plain byte comparison would put "apple" and "box" after "Zebra", since capitals sort before
  // small letters.
  EXPECT_EQ(Rows(stats.lv_objects),
            (TRows{{"apple", "[3-9]", container, map->Name, "** NO **", "** NONE **"},
                   {"Barrel", "[0-5]", container, map->Name, "Yes", "** NONE **"},
                   {"box", "[1-1]", container, map->Name, "Yes", "** NONE **"},
                   {"Crate", "[8-0]", container, map->Name, "Yes", ZoneTypeToString(ztMiscShop)},
                   {"Zebra", "[4-9]", container, "** UNDEF **", "Yes", "** NONE **"}}))
      << "sorted by name whatever the case";

  // Collects the objects by walking the tiles instead of reading the map's list.
  QTest::mouseClick(stats.Button4, Qt::LeftButton);
  // Again five, but made up differently: the apple is missing because no tile links to it, and
  // Zebra counts twice.
  EXPECT_EQ(Text(stats.lbl_datamap), "5");
  EXPECT_EQ(stats.lv_objects->RowCount(), 5);
  std::vector<std::string> names;
  for (int row = 0; row < stats.lv_objects->RowCount(); ++row) names.push_back(stats.lv_objects->Cell(row, 0));
  // Makes the check independent of the order in which rows are listed. This sort is by byte value,
  // so "box" comes after the capitals.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"Barrel", "Crate", "Zebra", "Zebra", "box"}))
      << "the tile holding it twice lists it twice; the first column's tiles are visited";

  QTest::mouseClick(stats.Button5, Qt::LeftButton);
  // Expected sizes come from the world's own two list functions, so each label is tied to its
  // function without fixing a number here.
  EXPECT_EQ(Text(stats.lbl_actlistglobalslow), QString::number(world->GetGlobalActivatorListComplete().size()).toStdString());
  EXPECT_EQ(Text(stats.lbl_actlistglobalfast), QString::number(world->GetGlobalActivatorListFast().size()).toStdString());
}

TEST_F(StatsFormTest, FactionsAndBuildings) {
  // Creates the manager only when the world has none, and so keeps any factions already there.
  if (!world->Factions) world->Factions = std::make_unique<TFactionManager>(world);
  TFactionManager& factions = *world->Factions;
  for (const char* id : {"police", "gang"}) {
    auto record = std::make_unique<TLocalFaction>(TFactionManager::NewBlankFaction());
    record->ID = id;
    record->Name = std::string("The ").append(id);
    ASSERT_TRUE(factions.AddFaction(std::move(record)));
  }
  TLocalData& gang = *factions.GetData("gang");
  // Two members and one sector: different numbers, so swapped columns would show.
  gang.Members = {world->People[0], world->People[1]};
  gang.Sectors = {world->SectorMap(1, 1)};

  pMap map = world->CurrentMap;
  // Both buildings point to this one record, so their rows differ only in the fields set in the
  // loop.
  TBuildingDef def;
  def.Name = "Corner Shop";
  def.NameID = "cornershop";
  // Left edge, faction, dungeon flag and category. The left edges 5 and 1 show that rows keep the
  // order of map->Buildings and are not sorted by place.
  for (const auto& [left, faction, dungeon, category] :
       {std::tuple{5, "gang", false, 10}, {1, "civilian", true, 255}}) {
    auto building = std::make_unique<TBuilding>(world);
    // The place column shows left and top: {5, 2, 8, 6} becomes "5-2".
    building->Location = {left, 2, left + 3, 6};
    building->FactionID = faction;
    building->IsDungeon = dungeon;
    building->Category = static_cast<uint8_t>(category);
    building->Data = &def;
    building->MapPtr = map;
    const PBuildingAncestor cell = NewCell<TBuildingAncestor>(std::move(building));
    // The building keeps a handle to itself, which can be set only once the cell that owns it
    // exists.
    Deref(cell)->MySelf = cell;
    map->Buildings.push_back(cell);
  }

  Start();
  stats.show();
  QTest::mouseClick(stats.Button3, Qt::LeftButton);
  TRows expected;
  // FactionList and FactionData are read by the same index, so the two must stay in step.
  for (std::size_t i = 0; i < factions.FactionList.size(); ++i)
    expected.push_back({factions.FactionList[i]->Name, std::to_string(factions.FactionData[i]->Members.size()),
                        std::to_string(factions.FactionData[i]->Sectors.size())});
  EXPECT_EQ(Rows(stats.lv_fac), expected);
  EXPECT_EQ(expected.back(), (std::vector<std::string>{"The gang", "2", "1"}));

  QTest::mouseClick(stats.Button6, Qt::LeftButton);
  // The map's list shows both buildings; category 255 appears there with the text of ztNone.
  const TRows both = {{"Corner Shop", "cornershop", "5-2", "gang", "No", ZoneTypeToString(static_cast<TZoneType>(10))},
                      {"Corner Shop", "cornershop", "1-2", "civilian", "Yes", ZoneTypeToString(ztNone)}};
  EXPECT_EQ(Rows(stats.lv_buildings), both);
  QTest::mouseClick(stats.Button7, Qt::LeftButton);
  EXPECT_EQ(Rows(stats.lv_buildings), TRows{both.front()}) << "the city's list leaves out category 255";
}

TEST_F(StatsFormTest, NoGameStopsTheTimersAndEmptiesTheLists) {
  Start();
  stats.show();
  EXPECT_FALSE(stats.lbl_nogame->isVisible());
  // The lists of the world that goes do not outlive it: after a load they would show another world.
  QTest::mouseClick(stats.bt_act, Qt::LeftButton);
  QTest::mouseClick(stats.Button6, Qt::LeftButton);
  QTest::mouseClick(stats.Button7, Qt::LeftButton);
  // Makes sure there are rows to lose; otherwise the empty lists after closing would prove
  // nothing.
  ASSERT_GT(stats.lv_objects->RowCount(), 0);
  // Both timers run when the game is closed, so their stop comes from the closing.
  QTest::mouseClick(stats.ck_ecoref, Qt::LeftButton);
  QTest::mouseClick(stats.cb_autocpu, Qt::LeftButton);
  window.CloseGame1Click();
  EXPECT_FALSE(stats.TimerEco->Enabled());
  EXPECT_FALSE(stats.TimerCPU->Enabled());
  EXPECT_TRUE(stats.lbl_nogame->isVisible());
  for (const TReportList* list : {stats.lv_job, stats.lv_objects, stats.lv_fac, stats.lv_buildings})
    EXPECT_EQ(list->RowCount(), 0) << list->objectName().toStdString();
  // The count goes back to blank, not to "0".
  EXPECT_EQ(Text(stats.lbl_datalist), "");

  // A tick without a game reads nothing and switches its timer off.
  QTest::mouseClick(stats.ck_ecoref, Qt::LeftButton);
  // Ticking the box starts the timer even without a game; it is the tick that ends it.
  ASSERT_TRUE(stats.TimerEco->Enabled());
  EXPECT_EQ(stats.TimerEco->Interval(), 250);
  // Calls the handler directly, so the result does not depend on the 250 ms wait.
  stats.TimerEco->OnTimer();
  EXPECT_FALSE(stats.TimerEco->Enabled());
  EXPECT_FALSE(stats.ck_ecoref->isChecked());
  EXPECT_TRUE(Points(stats.Chart1, 0).empty());
  // Each of these must simply return without a world to read. The check after the loop shows that
  // bt_cpu added no point either.
  for (QPushButton* button : {stats.Button1, stats.bt_cpu, stats.bt_act, stats.Button4, stats.Button3, stats.Button5,
                              stats.Button6, stats.Button7})
    QTest::mouseClick(button, Qt::LeftButton);
  EXPECT_TRUE(Points(stats.Chart2, 0).empty());
}

}  // namespace
