// The engine monitor.
#include "tools/StatsForm.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QtCharts/QChart>
#include <QtCharts/QChartView>
#include <QtCharts/QLineSeries>
#include <QtCharts/QValueAxis>
#include <algorithm>
#include <string>

#include "citygen/Buildings.h"
#include "content/DisplayTexts.h"
#include "content/WorldRecords.h"
#include "platform/QtText.h"
#include "platform/Timers.h"
#include "tools/editors/EditorControls.h"
#include "ui/game/DisplayEngine.h"
#include "ui/game/MainWindow.h"
#include "world/Building.h"
#include "world/Map.h"
#include "world/World.h"
#include "world/citizens/Citizen.h"
#include "world/factions/Factions.h"
#include "world/objects/Activator.h"

namespace {

// The count is the last kind plus one, which relies on the enum running without gaps from 0. With
// jtThief at 16 there are 17 kinds.
constexpr int kJobKinds = jtThief + 1;      // 0 .. 16
constexpr int kMiscTypes = mtMisc + 1;      // 0 .. 5
// Top of the right-hand axis. It is fixed: FitAxes rescales only the left axis, so higher values
// run out of the picture.
constexpr double kCpuAxisTop = 300;

QLabel* NewLabel(const char* name, const char* text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(name);
  return label;
}

// The page is added as the next tab, so the order of the calls in the constructor is the order of
// the tabs.
QWidget* NewPage(QTabWidget* tabs, const char* name, const char* caption) {
  auto* page = new QWidget(tabs);
  page->setObjectName(name);
  tabs->addTab(page, caption);
  return page;
}

// One line of a chart: its legend name, colour, and whether it reads against the right-hand axis.
struct TSeriesLine {
  const char* name;
  QColor colour;
  bool right;
};

// Fills the given chart structure and returns the view that displays it. It appends to Series and
// OnRight together, so both share one index, the one AddPoint takes. Call it once per structure; a
// second call would append to the old series.
QChartView* NewChart(TTurnChart& chart, const char* name, const std::vector<TSeriesLine>& series, QWidget* parent) {
  chart.Chart = new QChart;
  chart.Chart->legend()->setAlignment(Qt::AlignBottom);
  chart.AxisX = new QValueAxis(chart.Chart);
  chart.AxisX->setLabelFormat("%d");
  chart.AxisLeft = new QValueAxis(chart.Chart);
  chart.AxisLeft->setLabelFormat("%d");
  chart.Chart->addAxis(chart.AxisX, Qt::AlignBottom);
  chart.Chart->addAxis(chart.AxisLeft, Qt::AlignLeft);
  for (const TSeriesLine& wanted : series) {
    // The right axis is made when the first series asks for it, so a chart whose series all read
    // on the left has none and its AxisRight stays nil.
    if (wanted.right && !chart.AxisRight) {
      chart.AxisRight = new QValueAxis(chart.Chart);
      chart.AxisRight->setLabelFormat("%d");
      chart.AxisRight->setRange(0, kCpuAxisTop);
      chart.Chart->addAxis(chart.AxisRight, Qt::AlignRight);
    }
    auto* line = new QLineSeries(chart.Chart);
    line->setName(wanted.name);
    line->setColor(wanted.colour);
    // A series can be attached only to an axis of the chart it belongs to, so the axes and the
    // series are added to the chart before attachAxis.
    chart.Chart->addSeries(line);
    line->attachAxis(chart.AxisX);
    line->attachAxis(wanted.right ? chart.AxisRight : chart.AxisLeft);
    chart.Series.push_back(line);
    chart.OnRight.push_back(wanted.right);
  }
  // Gives the empty chart its starting ranges, 0 to 1 on both the turn axis and the left axis.
  chart.Clear();
  // The view takes ownership of the chart, and the chart owns its axes and lines. The pointers in
  // the structure are valid only while the view lives.
  auto* view = new QChartView(chart.Chart, parent);
  view->setObjectName(name);
  view->setMinimumSize(400, 250);
  return view;
}

// Rows sorted by their first column's text, ignoring case, equal ones in the order given.
void AddSortedRows(TReportList* list, std::vector<std::vector<std::string>> rows) {
  // Each row needs at least one column, because the comparison reads the first one.
  std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) {
    return QString::compare(ToQString(a.front()), ToQString(b.front()), Qt::CaseInsensitive) < 0;
  });
  for (const auto& row : rows) list->AddRow(row);
}

// Takes a long long so that ints, money totals and container sizes all go through one function.
std::string Num(long long value) { return std::to_string(value); }

}  // namespace

void TTurnChart::AddPoint(std::size_t series, double x, double y) {
  // at() throws for an unknown series before any range has changed. The plain index into OnRight
  // below relies on this check.
  Series.at(series)->append(x, y);
  // The first point sets both ends of the turn range. Without the flag the range would start at 0,
  // and a game watched from turn 5000 would be squeezed against the right edge.
  fMinX = fAny ? std::min(fMinX, x) : x;
  fMaxX = fAny ? std::max(fMaxX, x) : x;
  fAny = true;
  // Values read on the right are left out, or a large CPU time would flatten the lines on the left
  // axis.
  if (!OnRight[series]) fMaxLeft = std::max(fMaxLeft, y);
  FitAxes();
}

void TTurnChart::Clear() {
  // Removes the points but keeps the series and their axes, so the indices used by AddPoint stay
  // valid.
  for (QLineSeries* line : Series) line->clear();
  fAny = false;
  fMinX = fMaxX = fMaxLeft = 0;
  FitAxes();
}

// The turn axis spans the points; the left axis runs from 0 to the highest point on it.
void TTurnChart::FitAxes() {
  // The range is kept at least one turn wide: with points only at turn 120 it runs from 120 to
  // 121. The left axis likewise reaches at least 1 when all values are 0.
  AxisX->setRange(fMinX, std::max(fMaxX, fMinX + 1));
  AxisLeft->setRange(0, std::max(fMaxLeft, 1.0));
}

TStatsForm::TStatsForm(TDisplayForm& DisplayForm) : fDisplay(DisplayForm) {
  setObjectName("StatsForm");
  setWindowTitle("Vantrel [SDK] - Engine Monitor");
  auto* layout = new QVBoxLayout(this);
  // Starts hidden; from then on World() shows or hides it each time a handler asks for the world.
  lbl_nogame = NewLabel("lbl_nogame", "no game", this);
  lbl_nogame->hide();
  layout->addWidget(lbl_nogame);
  PageControl = new QTabWidget(this);
  PageControl->setObjectName("PageControl");
  layout->addWidget(PageControl);

  {
    QWidget* page = NewPage(PageControl, "TabPeople", "People");
    auto* grid = new QGridLayout(page);
    grid->addWidget(new QLabel("Starve To Death :", page), 0, 0);
    lbl_starve = NewLabel("lbl_starve", "0", page);
    grid->addWidget(lbl_starve, 0, 1);
    lv_job = new TReportList("lv_job", {"Job", "Quant"}, page);
    lv_job->setColumnWidth(0, 200);
    grid->addWidget(lv_job, 1, 0, 1, 2);
    Button1 = NewButton("Button1", "Refresh Stats", page);
    grid->addWidget(Button1, 2, 0, 1, 2);
  }
  {
    QWidget* page = NewPage(PageControl, "TabEconomics", "Economics");
    auto* grid = new QGridLayout(page);
    grid->addWidget(new QLabel("Total Wealth :", page), 0, 0);
    lbl_money = NewLabel("lbl_money", "", page);
    grid->addWidget(lbl_money, 0, 1);
    bt_eco = NewButton("bt_eco", "Show Total Counts", page);
    grid->addWidget(bt_eco, 0, 2);
    ck_ecoref = NewCheck("ck_ecoref", "Auto Refresh", page);
    grid->addWidget(ck_ecoref, 0, 3);
    // The order of the series is the index order of the stock totals in bt_ecoClick: total i goes
    // to series i. The last series also takes the items of unlisted types.
    grid->addWidget(NewChart(Chart1, "Chart1",
                             {{"Food", Qt::darkGreen, false},
                              {"Health", QColor(255, 0, 128), false},
                              {"Drugs", QColor(64, 0, 0), false},
                              {"Tech", Qt::cyan, false},
                              {"Luxuries", Qt::yellow, false},
                              {"Others", Qt::blue, false}},
                             page),
                    1, 0, 1, 4);
  }
  {
    QWidget* page = NewPage(PageControl, "TabCPU", "CPU");
    auto* grid = new QGridLayout(page);
    lbl_cpu = NewLabel("lbl_cpu", "", page);
    lbl_gpu = NewLabel("lbl_gpu", "", page);
    lbl_astar = NewLabel("lbl_astar", "", page);
    lbl_brain = NewLabel("lbl_brain", "", page);
    lbl_combat = NewLabel("lbl_combat", "", page);
    int column = 0;
    for (QLabel* label : {lbl_cpu, lbl_gpu, lbl_astar, lbl_brain, lbl_combat}) grid->addWidget(label, 0, column++);
    // The order must match the values and labels arrays in bt_cpuClick. The first two series read
    // against the fixed right axis, the three counters against the growing left one.
    grid->addWidget(NewChart(Chart2, "Chart2",
                             {{"CPU Time", Qt::darkGreen, true},
                              {"GPU Tile", Qt::magenta, true},
                              {"A-Star", QColor(64, 0, 0), false},
                              {"Brain Activity", Qt::blue, false},
                              {"Fights", Qt::red, false}},
                             page),
                    1, 0, 1, 5);
    cb_autocpu = NewCheck("cb_autocpu", "Auto Refresh", page);
    bt_cpu = NewButton("bt_cpu", "Show Current Values", page);
    Button2 = NewButton("Button2", "Reset", page);
    grid->addWidget(cb_autocpu, 2, 0);
    grid->addWidget(bt_cpu, 2, 1);
    grid->addWidget(Button2, 2, 2);
  }
  {
    QWidget* page = NewPage(PageControl, "TabObjects", "Local Objects");
    auto* grid = new QGridLayout(page);
    lbl_datalist = NewLabel("lbl_datalist", "", page);
    lbl_datamap = NewLabel("lbl_datamap", "", page);
    grid->addWidget(lbl_datalist, 0, 0);
    grid->addWidget(lbl_datamap, 0, 1);
    lv_objects = new TReportList("lv_objects", {"Activator", "Location", "Type", "CurrentMap", "Referenced", "Zone"}, page);
    int column = 0;
    // One width per column, in the order of the captions above; a new column needs an entry in
    // both lists.
    for (int width : {125, 100, 80, 100, 75, 80}) lv_objects->setColumnWidth(column++, width);
    grid->addWidget(lv_objects, 1, 0, 1, 2);
    bt_act = NewButton("bt_act", "Retrieve from DataList", page);
    Button4 = NewButton("Button4", "Retrieve from Map", page);
    grid->addWidget(bt_act, 2, 0);
    grid->addWidget(Button4, 2, 1);
  }
  {
    QWidget* page = NewPage(PageControl, "TabFactions", "Factions");
    auto* box = new QVBoxLayout(page);
    Button3 = NewButton("Button3", "Refresh", page);
    box->addWidget(Button3);
    lv_fac = new TReportList("lv_fac", {"Name", "Members", "Sectors"}, page);
    int column = 0;
    for (int width : {300, 100, 100}) lv_fac->setColumnWidth(column++, width);
    box->addWidget(lv_fac);
  }
  {
    QWidget* page = NewPage(PageControl, "TabIntegrity", "Integrity");
    auto* grid = new QGridLayout(page);
    grid->addWidget(new QLabel("Method : Tile by Tile -> Result :", page), 0, 0);
    lbl_actlistglobalslow = NewLabel("lbl_actlistglobalslow", "000", page);
    grid->addWidget(lbl_actlistglobalslow, 0, 1);
    grid->addWidget(new QLabel("Method : From Lists -> Result :", page), 1, 0);
    lbl_actlistglobalfast = NewLabel("lbl_actlistglobalfast", "000", page);
    grid->addWidget(lbl_actlistglobalfast, 1, 1);
    Button5 = NewButton("Button5", "Check Game Objects", page);
    grid->addWidget(Button5, 2, 0, 1, 2);
    grid->setRowStretch(3, 1);
  }
  {
    QWidget* page = NewPage(PageControl, "TabBuildings", "Local Buildings");
    auto* grid = new QGridLayout(page);
    lv_buildings = new TReportList("lv_buildings", {"Building", "Data ID", "Pos", "Owner", "Is Dungeon", "Category"},
                                   page);
    int column = 0;
    for (int width : {150, 100, 60, 80, 70, 100}) lv_buildings->setColumnWidth(column++, width);
    grid->addWidget(lv_buildings, 0, 0, 1, 2);
    Button6 = NewButton("Button6", "Retrieve from Map", page);
    Button7 = NewButton("Button7", "Retrieve from Globals", page);
    grid->addWidget(Button6, 1, 0);
    grid->addWidget(Button7, 1, 1);
  }

  TimerEco = new TTimer(this);
  TimerEco->SetInterval(250);
  // The timer runs the same handler as the button, so an automatic refresh also adds a point to
  // the chart each time.
  TimerEco->OnTimer = [this] { bt_ecoClick(); };
  TimerCPU = new TTimer(this);
  TimerCPU->SetInterval(1000);
  TimerCPU->OnTimer = [this] { bt_cpuClick(); };

  connect(Button1, &QPushButton::clicked, this, [this] { dzClick(); });
  connect(bt_eco, &QPushButton::clicked, this, [this] { bt_ecoClick(); });
  connect(ck_ecoref, &QCheckBox::clicked, this, [this] { ck_ecorefClick(); });
  connect(bt_cpu, &QPushButton::clicked, this, [this] { bt_cpuClick(); });
  connect(cb_autocpu, &QCheckBox::clicked, this, [this] { cb_autocpuClick(); });
  connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
  connect(bt_act, &QPushButton::clicked, this, [this] { bt_actClick(); });
  connect(Button4, &QPushButton::clicked, this, [this] { Button4Click(); });
  connect(Button3, &QPushButton::clicked, this, [this] { Button3Click(); });
  connect(Button5, &QPushButton::clicked, this, [this] { Button5Click(); });
  connect(Button6, &QPushButton::clicked, this, [this] { Button6Click(); });
  connect(Button7, &QPushButton::clicked, this, [this] { Button7Click(); });
  // The label is shown directly instead of through World(), so the result does not depend on
  // whether the game still counts as active at this moment. The charts keep their points.
  connect(&fDisplay, &TDisplayForm::GameClosing, this, [this] {
    StopTimers();
    lbl_nogame->show();
    // The lists describe the world that goes; the next game's are built on request.
    for (TReportList* list : {lv_job, lv_objects, lv_fac, lv_buildings}) list->ClearRows();
    lbl_datalist->clear();
  });
}

// More than a getter: it updates the "no game" label and, without a game, stops both timers. The
// handlers that read the world call it first, so a timer tick after the game has ended switches
// its own timer off.
TWorld* TStatsForm::World() {
  TWorld* world = fDisplay.GameActive ? fDisplay.WorldMap.get() : nullptr;
  lbl_nogame->setVisible(world == nullptr);
  if (!world) StopTimers();
  return world;
}

void TStatsForm::StopTimers() {
  TimerEco->SetEnabled(false);
  TimerCPU->SetEnabled(false);
  // setChecked does not emit clicked, so unticking the boxes does not call their handlers again.
  // The boxes must follow the timers, or they would show a refresh that is not running.
  ck_ecoref->setChecked(false);
  cb_autocpu->setChecked(false);
}

void TStatsForm::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Only the People page is filled on showing; the other pages wait for their buttons or timers.
  dzClick();
}

void TStatsForm::closeEvent(QCloseEvent* event) {
  // A closed window would otherwise go on scanning the world at each tick.
  StopTimers();
  QWidget::closeEvent(event);
}

void TStatsForm::dzClick() {
  const TWorld* world = World();
  if (!world) return;
  lbl_starve->setText(QString::number(world->StarveCount));
  RefreshJob();
}

// Jobs outside the named kinds (a template's "Any") are counted in a last row of their own.
void TStatsForm::RefreshJob() {
  const TWorld* world = World();
  if (!world) return;
  // One slot more than there are kinds: 0 to 16 for the named jobs and 17 for everything else.
  std::array<int, kJobKinds + 1> counts{};
  for (const pCreature& cell : world->People) {
    const TCitizen* c = Deref(cell);
    // Empty cells and dead creatures are left out, so the rows add up to the living population.
    if (!c || !c->fAlive) continue;
    const int job = c->Job;
    // Job 16 goes to slot 16, while -1 or 17 both go to slot 17. The range test comes before the
    // cast, since a negative job would become a huge index.
    ++counts[static_cast<std::size_t>(job >= 0 && job < kJobKinds ? job : kJobKinds)];
  }
  lv_job->ClearRows();
  for (int job = 0; job < kJobKinds; ++job)
    lv_job->AddRow({JobTypeToString(static_cast<TJobType>(job)), Num(counts[static_cast<std::size_t>(job)])});
  lv_job->AddRow({"other", Num(counts[kJobKinds])});
}

// Misc items of a type outside the named ones count with "Others".
void TStatsForm::bt_ecoClick() {
  const TWorld* world = World();
  if (!world) return;
  long long total = 0;
  for (const pCreature& cell : world->People)
    if (IsCreatureAlive(cell)) total += Deref(cell)->Money;
  // An empty population gives 0 instead of a division by zero. The division drops the fraction.
  const long long average = world->People.empty() ? 0 : total / static_cast<long long>(world->People.size());
  lbl_money->setText(ToQString(Num(total).append(" dollars - avg: ").append(Num(average))));

  std::array<long long, kMiscTypes> stock{};
  // Visits every sector of the city and adds up what lies in containers; goods carried by
  // creatures are not counted. Sectors without a map are skipped.
  for (int x = 0; x < world->Settings.CityWidth; ++x) {
    for (int y = 0; y < world->Settings.CityHeight; ++y) {
      const TMap* map = world->SectorMap(x, y);
      if (!map) continue;
      for (const pActivator& cell : map->Activators) {
        const auto* box = dynamic_cast<const TContainer*>(Deref(cell));
        // The cast gives nil for empty cells and for other classes. The kind is tested as well,
        // because an object can be of the container class, or derived from it, and still report
        // another kind.
        if (!box || box->kind() != atContainer || !box->ItemList) continue;
        for (const TInventorySlot& slot : box->ItemList->List) {
          const TMiscItemDef* item = slot.Item();
          if (!item) continue;
          const int type = item->ItemType;
          // Adds the quantity, not the slot: a slot holding 12 of an item counts as 12. Types
          // outside 0 to 5 fall to mtMisc, the last index.
          stock[static_cast<std::size_t>(type >= 0 && type < kMiscTypes ? type : mtMisc)] += slot.Quantity;
        }
      }
    }
  }
  // Every series gets a point at the current turn, even for a total of 0, so the lines stay in
  // step. Refreshing again within one turn adds further points at the same x.
  for (std::size_t i = 0; i < stock.size(); ++i) Chart1.AddPoint(i, world->Turn, static_cast<double>(stock[i]));
}

void TStatsForm::ck_ecorefClick() { TimerEco->SetEnabled(ck_ecoref->isChecked()); }

void TStatsForm::bt_cpuClick() {
  const TWorld* world = World();
  if (!world) return;
  // The display engine may not exist, in which case its time counts as 0.
  const long long values[] = {world->TimeCount, fDisplay.zDisplay ? fDisplay.zDisplay->GameTimer : 0,
                              world->AStarCount, world->BrainCount, world->FightCount};
  QLabel* labels[] = {lbl_cpu, lbl_gpu, lbl_astar, lbl_brain, lbl_combat};
  // One index runs through the values, the labels and the series of the chart; the bound 5 is the
  // length of all three.
  for (std::size_t i = 0; i < 5; ++i) {
    Chart2.AddPoint(i, world->Turn, static_cast<double>(values[i]));
    labels[i]->setText(QString::number(values[i]));
  }
}

void TStatsForm::cb_autocpuClick() { TimerCPU->SetEnabled(cb_autocpu->isChecked()); }

// A running refresh is not stopped; its next point starts the turn range afresh.
void TStatsForm::Button2Click() { Chart2.Clear(); }

// Shared by both ways of collecting objects, so their rows can be compared directly. The world is
// used without a test: callers must have checked it.
void TStatsForm::AddObjectRows(const std::vector<TActivator*>& objects) {
  const TWorld* world = fDisplay.WorldMap.get();
  std::vector<std::vector<std::string>> rows;
  for (const TActivator* o : objects) {
    // Looks up the tile at the object's own position on the current map. The "Referenced" column
    // says "Yes" only if that tile holds this very object; a missing tile or a different object on
    // it gives "** NO **".
    const TNode* node = world->CurrentMap ? world->CurrentMap->NodeAt(o->Position.X, o->Position.Y) : nullptr;
    rows.push_back({o->Name,
                    std::string("[").append(Num(o->Position.X)).append("-").append(Num(o->Position.Y)).append("]"),
                    ActivatorTypeToString(o->kind()), o->CurrentMap ? o->CurrentMap->Name : "** UNDEF **",
                    node && ObjectOn(*node) == o ? "Yes" : "** NO **",
                    o->CurrentZone() ? ZoneTypeToString(o->CurrentZone()->ZoneType) : "** NONE **"});
  }
  AddSortedRows(lv_objects, std::move(rows));
}

void TStatsForm::bt_actClick() {
  const TWorld* world = World();
  if (!world || !world->CurrentMap) return;
  lv_objects->ClearRows();
  // Counts all cells of the list, including empty ones, which get no row: 12 cells of which 2 are
  // empty show 12 here and 10 rows below.
  lbl_datalist->setText(QString::number(world->CurrentMap->Activators.size()));
  std::vector<TActivator*> objects;
  for (const pActivator& cell : world->CurrentMap->Activators)
    if (TActivator* o = Deref(cell)) objects.push_back(o);
  AddObjectRows(objects);
}

// Collects from the tiles instead of the map's object list, so an object that a tile holds but the
// list lacks shows up here. An object held by two tiles gets two rows and counts twice.
void TStatsForm::Button4Click() {
  const TWorld* world = World();
  if (!world || !world->CurrentMap) return;
  lv_objects->ClearRows();
  const TMap& map = *world->CurrentMap;
  std::vector<TActivator*> objects;
  // The coordinates stay below MaxX and MaxY, which is why the result of NodeAt is used here
  // without a nil test.
  for (int x = 0; x < map.MaxX; ++x)
    for (int y = 0; y < map.MaxY; ++y)
      if (TActivator* o = ObjectOn(*map.NodeAt(x, y))) objects.push_back(o);
  lbl_datamap->setText(QString::number(objects.size()));
  AddObjectRows(objects);
}

void TStatsForm::Button3Click() {
  const TWorld* world = World();
  if (!world) return;
  lv_fac->ClearRows();
  if (!world->Factions) return;
  const TFactionManager& factions = *world->Factions;
  for (std::size_t i = 0; i < factions.FactionList.size(); ++i) {
    // FactionData runs parallel to FactionList by index. It may be shorter or hold empty entries;
    // such a faction is still listed, with 0 members and 0 sectors.
    const TLocalData* data = i < factions.FactionData.size() ? factions.FactionData[i].get() : nullptr;
    lv_fac->AddRow({factions.FactionList[i]->Name, Num(data ? static_cast<long long>(data->Members.size()) : 0),
                    Num(data ? static_cast<long long>(data->Sectors.size()) : 0)});
  }
}

// Counts the objects of the whole world in two ways and shows both numbers. Different numbers mean
// the tiles and the lists disagree; equal ones do not prove that they hold the same objects.
void TStatsForm::Button5Click() {
  const TWorld* world = World();
  if (!world) return;
  lbl_actlistglobalslow->setText(QString::number(world->GetGlobalActivatorListComplete().size()));
  lbl_actlistglobalfast->setText(QString::number(world->GetGlobalActivatorListFast().size()));
}

// Callers pass no nil pointers, but a building without a data record is accepted and gets an empty
// name, which sorts to the top.
void TStatsForm::AddBuildingRows(const std::vector<const TBuildingAncestor*>& buildings) {
  std::vector<std::vector<std::string>> rows;
  for (const TBuildingAncestor* b : buildings) {
    // Position and category exist only in TBuilding; for other descendants of the ancestor class
    // the cast gives nil and those two columns stay blank.
    const auto* built = dynamic_cast<const TBuilding*>(b);
    rows.push_back({b->Data ? b->Data->Name.str() : std::string(), b->Data ? b->Data->NameID.str() : std::string(),
                    built ? Num(built->Location.Left).append("-").append(Num(built->Location.Top)) : std::string(),
                    b->FactionID, b->IsDungeon ? "Yes" : "No",
                    built ? ZoneTypeToString(static_cast<TZoneType>(built->Category)) : std::string()});
  }
  AddSortedRows(lv_buildings, std::move(rows));
}

void TStatsForm::Button6Click() {
  const TWorld* world = World();
  if (!world || !world->CurrentMap) return;
  // Cleared only after the tests above, so without a current map the earlier rows stay.
  lv_buildings->ClearRows();
  std::vector<const TBuildingAncestor*> buildings;
  for (const PBuildingAncestor& cell : world->CurrentMap->Buildings)
    if (const TBuildingAncestor* b = Deref(cell)) buildings.push_back(b);
  AddBuildingRows(buildings);
}

// Takes the world's full building list and keeps those whose map is the current one. Compared with
// the map's own list from Button6Click, it shows buildings that one of the two lists lacks.
void TStatsForm::Button7Click() {
  const TWorld* world = World();
  if (!world || !world->CurrentMap) return;
  lv_buildings->ClearRows();
  std::vector<const TBuildingAncestor*> buildings;
  for (const PBuildingAncestor& cell : world->GetAllBuildings())
    if (const TBuildingAncestor* b = Deref(cell); b && b->MapPtr == world->CurrentMap) buildings.push_back(b);
  AddBuildingRows(buildings);
}
