// The debug editor sandbox.
#include "tools/DebugEditor.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QSlider>
#include <QSpinBox>
#include <QStatusBar>
#include <QVBoxLayout>
#include <QLabel>

#include "base/Random.h"
#include "content/Database.h"
#include "platform/PaintBox32.h"
#include "platform/QtText.h"
#include "platform/Timers.h"
#include "ui/game/DisplayEngine.h"
#include "ui/game/MainWindow.h"
#include "world/Map.h"
#include "world/Smoke.h"
#include "world/World.h"
#include "world/citizens/Citizen.h"
#include "world/objects/Activator.h"

namespace {

// JbRect colours are pixel values $RRGGBB; JbEllipse colours $00BBGGRR.
constexpr uint32_t kWhite = 0xFFFFFF, kBlack = 0x000000, kFoV = 0xFF0000;
constexpr uint32_t kDoor = 0xFFFF00, kStairPen = 0xCC00CC, kStairBrush = 0xFF00FF, kFurniture = 0x00CCCC;
// The same number reads differently in the two orders: 0xFF0000 is the red kFoV for JbRect and
// clBlue for JbEllipse.
constexpr uint32_t clRed = 0x0000FF, clOrange = 0x00CCFF, clBlue = 0xFF0000;

// The colour of a walkable tile's terrain kind; false for kinds that are not drawn.
bool TerrainColour(TNodeType kind, uint32_t& colour) {
  // A false return leaves colour as the caller set it, so DrawMap must look at the result before
  // it uses the colour.
  switch (kind) {
    case ntVoid: colour = 0x000000; return true;
    case ntFloor: colour = 0x662211; return true;
    case ntPavement: colour = 0x666666; return true;
    case ntRoad: colour = 0x111111; return true;
    case ntGrass: colour = 0x00CC00; return true;
    case ntWater: colour = 0x000066; return true;
    default: return false;
  }
}

// The time since the start as timing lines write it: the seconds part x 1000 plus the milliseconds part.
std::string Ms(const QElapsedTimer& clock) { return std::to_string(clock.elapsed() % 60000); }

std::string Pair(int x, int y) { return std::to_string(x).append(":").append(std::to_string(y)); }

class TRedrawEvent : public QEvent {
 public:
  TRedrawEvent() : QEvent(static_cast<QEvent::Type>(TMainForm::kRedrawMessage)) {}
};

}  // namespace

// Builds the widgets in code and gives each a Qt parent, which frees it. The slider gets its start
// value before it is connected, so construction runs no handler. The form keeps a reference to the
// display form, which must outlive it.
TMainForm::TMainForm(TDisplayForm& DisplayForm) : fDisplay(DisplayForm) {
  setObjectName("MainForm");
  setWindowTitle("Vantrel SDK [Debug Editor]");
  resize(900, 700);
  auto* layout = new QVBoxLayout(this);
  auto* tools = new QHBoxLayout;
  layout->addLayout(tools);
  auto button = [this, tools](const char* name, const char* caption, void (TMainForm::*handler)()) {
    auto* b = new QPushButton(caption, this);
    b->setObjectName(name);
    tools->addWidget(b);
    connect(b, &QPushButton::clicked, this, [this, handler] { (this->*handler)(); });
    return b;
  };
  bt_stepto = button("bt_stepto", "Step To", &TMainForm::StepToClick);
  bt_idle = button("bt_idle", "Idle", &TMainForm::IdleClick);
  bt_follow = button("bt_follow", "Follow", &TMainForm::FollowClick);
  bt_showfov = button("bt_showfov", "Show FoV", &TMainForm::ShowFoVClick);
  bt_zones = button("bt_zones", "Zones", &TMainForm::ZonesClick);
  bt_clearmap = button("bt_clearmap", "Clear Map", &TMainForm::ClearMapClick);
  bt_maze = button("bt_maze", "Maze", &TMainForm::MazeClick);
  bt_suburbs = button("bt_suburbs", "Suburbs", &TMainForm::SuburbsClick);
  bt_roadnetwork = button("bt_roadnetwork", "RoadNetwok", &TMainForm::RoadNetworkClick);
  bt_initsmoke = button("bt_initsmoke", "Init Smoke", &TMainForm::InitSmokeClick);
  bt_smoketurn = button("bt_smoketurn", "Smoke Turn", &TMainForm::SmokeTurnClick);

  auto* body = new QHBoxLayout;
  layout->addLayout(body, 1);
  viewer = new TPaintBox32(this);
  viewer->setObjectName("viewer");
  body->addWidget(viewer, 1);
  auto* side = new QVBoxLayout;
  body->addLayout(side);
  side->addWidget(new QLabel("Maze Settings", this));
  side->addWidget(new QLabel("Density", this));
  uddensity = new QSpinBox(this);
  uddensity->setObjectName("uddensity");
  uddensity->setRange(0, 90);
  uddensity->setValue(50);
  if (auto* ed_density = uddensity->findChild<QLineEdit*>()) {
    ed_density->setObjectName("ed_density");
    ed_density->setReadOnly(true);  // the arrows change it, typing does not
  }
  side->addWidget(uddensity);
  lb_npc = new QListWidget(this);
  lb_npc->setObjectName("lb_npc");
  side->addWidget(lb_npc, 1);
  cbFoV = new QCheckBox("View FoV", this);
  cbFoV->setObjectName("cbFoV");
  side->addWidget(cbFoV);
  tbViewDist = new QSlider(Qt::Horizontal, this);
  tbViewDist->setObjectName("tbViewDist");
  tbViewDist->setRange(5, 25);
  tbViewDist->setValue(5);
  side->addWidget(tbViewDist);
  bt_npc = new QPushButton("Add NPC", this);
  bt_npc->setObjectName("bt_npc");
  side->addWidget(bt_npc);
  debug = new QPlainTextEdit(this);
  debug->setObjectName("debug");
  debug->setReadOnly(true);
  debug->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  debug->setMaximumHeight(120);
  layout->addWidget(debug);
  StatusBar1 = new QStatusBar(this);
  StatusBar1->setObjectName("StatusBar1");
  StatusBar1->setSizeGripEnabled(false);
  layout->addWidget(StatusBar1);

  connect(bt_npc, &QPushButton::clicked, this, [this] { bt_npcClick(); });
  connect(cbFoV, &QCheckBox::clicked, this, [this] { cbFoVClick(); });
  connect(tbViewDist, &QSlider::valueChanged, this, [this] { tbViewDistChange(); });
  connect(viewer, &TPaintBox32::MouseMove, this,
          [this](Qt::MouseButtons buttons, Qt::KeyboardModifiers shift, int x, int y) {
            viewerMouseMove(buttons, shift, x, y);
          });
  connect(&fDisplay, &TDisplayForm::GameClosing, this, [this] { GameClosing(); });
}

TMainForm::~TMainForm() = default;

// The gate for handlers that touch the game: null unless a game runs, the remembered world is
// still the display form's, it has a current map and the graph exists. WorldMap is compared before
// it is dereferenced, so a pointer to a replaced world is not read. Once closeEvent has dropped
// Display, the handlers that ask here do nothing until the next show.
TWorld* TMainForm::World() const {
  return WorldMap && fDisplay.GameActive && WorldMap == fDisplay.WorldMap.get() && WorldMap->CurrentMap && Display
             ? WorldMap
             : nullptr;
}

void TMainForm::LogLine(const std::string& line) { debug->appendPlainText(ToQString(line)); }

// Runs at each show, and each time takes the world afresh, makes a graph of the map's size and
// builds another NPC2 at a random tile. Without a running game it returns early, and World() keeps
// the handlers idle.
void TMainForm::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (!fDisplay.GameActive || !fDisplay.WorldMap || !fDisplay.WorldMap->CurrentMap) return;
  WorldMap = fDisplay.WorldMap.get();
  pMap map = WorldMap->CurrentMap;
  Display = std::make_unique<TJbGraphTool>(map->MaxX, map->MaxY);
  NPC = fDisplay.Player;
  const int x = Random(map->MaxX);
  const int y = Random(map->MaxY);
  NPC2 = WorldMap->BuildNPC(WorldMap, 1, TPos{static_cast<int16_t>(x), static_cast<int16_t>(y)}, map);
  Deref(NPC2)->ApplyDefinition(GetRandomNpcDefOfJob(*WorldMap->DB, jtDoctor));
  RefreshNpcList();
  itemlist.clear();
  DrawMap();
  debug->clear();
  LogLine("WARNING: Using this editor may break the current game");
}

// The markers point at items of Display, so they are cleared with it. The game goes on: WorldMap,
// NPC and NPC2 keep their values, and the game's own display is rebuilt in full after the editor's
// changes.
void TMainForm::closeEvent(QCloseEvent* event) {
  Display.reset();
  GfxNPC = GfxNPC2 = GfxDest = nullptr;
  if (fDisplay.GameActive && fDisplay.zDisplay) fDisplay.zDisplay->BuildFullDisplay(true);
  QWidget::closeEvent(event);
}

// Unlike closing the window, this also lets go of the world and both creatures, since the game
// they belong to is ending.
void TMainForm::GameClosing() {
  Display.reset();
  GfxNPC = GfxNPC2 = GfxDest = nullptr;
  WorldMap = nullptr;
  NPC.reset();
  NPC2.reset();
  lb_npc->clear();
}

void TMainForm::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  PostRedraw();
}

// Queues the draw until control is back in the event loop. Qt takes ownership of the event and
// deletes it after delivery.
void TMainForm::PostRedraw() { QCoreApplication::postEvent(this, new TRedrawEvent); }

// True tells Qt the event is handled. Other events must go on to QWidget, which hands shows,
// resizes and closes to their handlers.
bool TMainForm::event(QEvent* event) {
  if (event->type() == static_cast<QEvent::Type>(kRedrawMessage)) {
    WMRedraw();
    return true;
  }
  return QWidget::event(event);
}

void TMainForm::WMRedraw() {
  // Display may have gone between posting and delivery. The world is not needed, as only items
  // already in the graph are drawn.
  if (Display) Display->Draw32(*viewer);
}

void TMainForm::RefreshNpcList() {
  lb_npc->clear();
  if (!World()) return;
  for (const pCreature& cell : WorldMap->People)
    if (const TCitizen* c = Deref(cell)) lb_npc->addItem(ToQString(c->Name));
}

void TMainForm::Draw() {
  if (World()) Display->Draw32(*viewer);
}

void TMainForm::MoveMarker(PJbGraphItem marker, const pCreature& creature) const {
  const TCitizen* c = Deref(creature);
  if (marker && c) marker->Position = {c->Position.X, c->Position.Y};
}

// Rebuilds the whole graph from the world: tiles with their smoke, then objects, then the two
// creatures and the destination. Items added elsewhere, such as the tiles of ZonesClick, are gone
// afterwards, and marker pointers held from before are replaced.
void TMainForm::DrawMap() {
  TWorld* world = World();
  if (!world) return;
  const TMap& map = *world->CurrentMap;
  Display->Clear();
  for (int x = 0; x < map.MaxX; ++x) {
    for (int y = 0; y < map.MaxY; ++y) {
      const TNode& node = *map.NodeAt(x, y);
      uint32_t colour = kWhite;
      // BlockPath is tested first, so a blocked tile stays white whatever its terrain. An
      // unblocked tile without data, or of a kind TerrainColour does not know, adds no item here.
      if (node.BlockPath || (node.Data && TerrainColour(node.Data->Terrain, colour)))
        static_cast<void>(Display->AddItem(JbRect, colour, colour, x, y));
      if (node.SmokeLevel > 0) {
        const uint32_t grey = static_cast<uint32_t>(node.SmokeLevel) & 0xFF;
        // The level goes into all three bytes, so the grey is the same in either colour order: 200
        // gives 0xC8C8C8.
        const uint32_t smoke = grey | grey << 8 | grey << 16;
        static_cast<void>(Display->AddItem(JbEllipse, smoke, smoke, x, y));
      }
    }
  }
  for (const pActivator& cell : map.Activators) {
    const TActivator* o = Deref(cell);
    if (!o) continue;
    switch (o->kind()) {
      case atDoor:
        static_cast<void>(Display->AddItem(JbRect, kDoor, kDoor, o->Position.X, o->Position.Y));
        break;
      case atStair:
        static_cast<void>(Display->AddItem(JbRect, kStairPen, kStairBrush, o->Position.X, o->Position.Y));
        break;
      case atDummy:
      case atSpawnPoint:
        break;
      default:
        static_cast<void>(Display->AddItem(JbRect, kFurniture, kFurniture, o->Position.X, o->Position.Y));
    }
  }
  // A creature that is gone leaves its marker null, which MoveMarker and the mouse handler check
  // for.
  GfxNPC = GfxNPC2 = GfxDest = nullptr;
  if (const TCitizen* c = Deref(NPC)) {
    GfxNPC = Display->RetrieveItem(Display->AddItem(JbEllipse, clRed, clRed, c->Position.X, c->Position.Y));
  }
  if (const TCitizen* c = Deref(NPC2)) {
    GfxNPC2 = Display->RetrieveItem(Display->AddItem(JbEllipse, clOrange, clOrange, c->Position.X, c->Position.Y));
  }
  if (const TCitizen* c = Deref(NPC)) {
    GfxDest = Display->RetrieveItem(Display->AddItem(JbEllipse, clBlue, clBlue, c->Destination.X, c->Destination.Y));
  }
  Display->Draw32(*viewer);
}

// Shows the tile under the pointer in the status bar, then edits NPC: dragging with the left
// button moves it, with the right one sets its destination. A held modifier key or a tile off the
// grid ends the work after the status text.
void TMainForm::viewerMouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers shift, int x, int y) {
  if (!Display) return;
  const TJbGraphPos cell = Display->GetGridPosition(*viewer, x, y);
  StatusBar1->showMessage(ToQString(std::string("(")
                                        .append(std::to_string(cell.X))
                                        .append(",")
                                        .append(std::to_string(cell.Y))
                                        .append(")")));
  TCitizen* c = World() ? Deref(NPC) : nullptr;
  const bool inside = cell.X >= 0 && cell.Y >= 0 && cell.X < Display->Width() && cell.Y < Display->Height();
  if (!c || !inside || shift != Qt::NoModifier) return;
  const TPos pos{static_cast<int16_t>(cell.X), static_cast<int16_t>(cell.Y)};
  // The whole set of held buttons is compared, so left and right together do neither.
  if (buttons == Qt::LeftButton) {
    c->Position = pos;
    if (GfxNPC) GfxNPC->Position = cell;
  } else if (buttons == Qt::RightButton) {
    c->Destination = pos;
    if (GfxDest) GfxDest->Position = cell;
  } else {
    return;
  }
  DrawMap();
}

// Makes one MoveTo call towards the destination and logs how long it took. The first pair logged
// is read after the call, so it is where the creature ended up.
void TMainForm::StepToClick() {
  TCitizen* c = World() ? Deref(NPC) : nullptr;
  if (!c) return;
  QElapsedTimer clock;
  clock.start();
  const bool moved = c->MoveTo(c->Destination);
  LogLine(std::string("MoveTo: (")
              .append(Pair(c->Position.X, c->Position.Y))
              .append(")->(")
              .append(Pair(c->Destination.X, c->Destination.Y))
              .append(") = ")
              .append(moved ? "Success! [" : "Failed! [")
              .append(Ms(clock))
              .append("ms]"));
  MoveMarker(GfxNPC, NPC);
  FoVOrDraw();
}

void TMainForm::IdleClick() {
  TCitizen* c = World() ? Deref(NPC) : nullptr;
  if (!c) return;
  c->MoveIdle();
  MoveMarker(GfxNPC, NPC);
  FoVOrDraw();
}

// ShowFoVClick draws the graph itself, so each branch draws once. Neither rebuilds the map's
// items, which is why the callers move their marker first.
void TMainForm::FoVOrDraw() {
  if (cbFoV->isChecked()) {
    ShowFoVClick();
  } else {
    Draw();
  }
}

void TMainForm::FollowClick() {
  TCitizen* follower = World() ? Deref(NPC2) : nullptr;
  const TCitizen* leader = Deref(NPC);
  if (!follower || !leader) return;
  QElapsedTimer clock;
  clock.start();
  const bool moved = follower->MoveFollow(NPC, 2);
  LogLine(std::string("Follow: (")
              .append(Pair(follower->Position.X, follower->Position.Y))
              .append(")->(")
              .append(Pair(leader->Position.X, leader->Position.Y))
              .append(") = ")
              .append(moved ? "Success! [" : "Failed! [")
              .append(Ms(clock))
              .append("ms]"));
  // NPC2 does the moving and NPC is only its target, so one marker needs updating.
  MoveMarker(GfxNPC2, NPC2);
  Draw();
}

// The field of view is in the graph for one draw only: its tiles are added, drawn and taken out
// again, with itemlist holding their ids in between. They stay visible until the next draw, which
// no longer includes them.
void TMainForm::ShowFoVClick() {
  const TCitizen* c = World() ? Deref(NPC) : nullptr;
  if (!c) return;
  QElapsedTimer clock;
  clock.start();
  const TPath fov = c->GetFoV();
  LogLine(std::string("Show FoV [").append(Ms(clock)).append("ms]"));
  for (const TPos& pos : fov) {
    if (pos.X == c->Position.X && pos.Y == c->Position.Y) continue;
    const int32_t uid = Display->AddItem(JbRect, kBlack, kFoV, pos.X, pos.Y);
    if (uid >= 0) itemlist.push_back(uid);
  }
  Display->Draw32(*viewer);
  Display->RemoveItems(itemlist);
  itemlist.clear();
}

void TMainForm::cbFoVClick() {
  if (cbFoV->isChecked()) ShowFoVClick();
}

// Changes NPC at once and shows the result whether or not the box is ticked. The slider's range of
// 5 to 25 fits the uint8_t.
void TMainForm::tbViewDistChange() {
  TCitizen* c = World() ? Deref(NPC) : nullptr;
  if (!c) return;
  c->fViewDistance = static_cast<uint8_t>(tbViewDist->value());
  ShowFoVClick();
}

void TMainForm::ZonesClick() {
  TWorld* world = World();
  if (!world) return;
  for (const pZone& zone : world->CurrentMap->Zones) {
    if (!zone) continue;
    // Both corners belong to the zone: (2, 3) to (4, 5) gives 3 x 3 = 9 tiles. Unlike the field of
    // view, these items stay in the graph until it is cleared.
    for (int x = zone->Pos1.X; x <= zone->Pos2.X; ++x)
      for (int y = zone->Pos1.Y; y <= zone->Pos2.Y; ++y)
        static_cast<void>(Display->AddItem(JbRect, kBlack, kFoV, x, y));
  }
  Draw();
}

// The objects go through the world's own removal, so every other holder reads them as gone; the zone records
// are freed by their map, so every holder of a zone (homes, work places, objects, factions) reads nil.
void TMainForm::ReleaseMapContent() {
  // WorldMap is used unchecked, so callers must first have had a world from World().
  TMap& map = *WorldMap->CurrentMap;
  // Walks a copy, so the loop holds even if a removal changes the map's own list; the zones below
  // are copied likewise.
  const TActivatorList objects = map.Activators;
  for (auto it = objects.rbegin(); it != objects.rend(); ++it) static_cast<void>(WorldMap->KillActivator(*it));
  const TZoneList zones = map.Zones;
  for (const pZone& zone : zones) static_cast<void>(map.ReleaseZone(zone));
  map.Activators.Clear();
  map.Zones.clear();
}

void TMainForm::ClearMapClick() {
  if (!World()) return;
  ReleaseMapContent();
  DrawMap();
}

void TMainForm::MazeClick() {
  TWorld* world = World();
  if (!world) return;
  const TNodeData* wall = GetRandomNodeOfTerrain(*world->DB, ntWall);
  const TNodeData* floor = GetRandomNodeOfTerrain(*world->DB, ntFloor);
  QElapsedTimer clock;
  clock.start();
  TMap& map = *world->CurrentMap;
  const int density = uddensity->value();
  for (int x = 0; x < map.MaxX; ++x) {
    for (int y = 0; y < map.MaxY; ++y) {
      // Density is the percentage of walls: at 50 a draw of 49 makes a wall and 50 a floor, and at
      // 0 no tile becomes a wall.
      const bool isWall = Random(100) < density;
      // Only the tile's Data changes; BlockPath, smoke, objects and zones are left alone.
      map.NodeAt(x, y)->Data = isWall ? wall : floor;
    }
  }
  DrawMap();
  LogLine(std::string("New Map Generated [").append(Ms(clock)).append("ms]"));
}

void TMainForm::SuburbsClick() {
  if (!World()) return;
  QElapsedTimer clock;
  clock.start();
  ReleaseMapContent();
  PostRedraw();
  RandSeed = GetTickCount();
  const TCitizen* c = Deref(NPC);
  // Built once for both log lines, with empty brackets when the creature is gone.
  const std::string places = std::string("(")
                                 .append(c ? Pair(c->Position.X, c->Position.Y) : std::string())
                                 .append(")->(")
                                 .append(c ? Pair(c->Destination.X, c->Destination.Y) : std::string())
                                 .append(") [");
  LogLine(std::string("Build Map: ").append(places).append(Ms(clock)).append("ms]"));
  clock.restart();
  DrawMap();
  LogLine(std::string("Refresh Map: ").append(places).append(Ms(clock)).append("ms]"));
}

void TMainForm::RoadNetworkClick() { fDisplay.Windows.Show("RoadGenForm"); }

void TMainForm::InitSmokeClick() {
  TWorld* world = World();
  if (!world) return;
  TMap& map = *world->CurrentMap;
  // Both ranges include their ends: 6 x 26 = 156 tiles. They are fixed whatever the map's size,
  // hence the null test on each node.
  for (int x = 40; x <= 45; ++x)
    for (int y = 47; y <= 72; ++y)
      if (TNode* node = map.NodeAt(x, y)) node->SmokeLevel = 200;
  SmokeTurnClick();
  DrawMap();
}

void TMainForm::SmokeTurnClick() {
  TWorld* world = World();
  if (!world) return;
  RandSeed = GetTickCount();
  TSmokeHandler smoke(world->CurrentMap);
  smoke.CalculateSmoke();
  DrawMap();
}

// Adds a creature at a random tile with a sprite from 1 to 14 and lists it. DrawMap marks only NPC
// and NPC2, so the new one shows in the list, not in the graph.
void TMainForm::bt_npcClick() {
  TWorld* world = World();
  if (!world) return;
  pMap map = world->CurrentMap;
  const int x = Random(map->MaxX);
  const int y = Random(map->MaxY);
  const int sprite = Random(14) + 1;
  const pCreature added =
      world->BuildNPC(world, sprite, TPos{static_cast<int16_t>(x), static_cast<int16_t>(y)}, map);
  Deref(added)->fViewDistance = 5;
  RefreshNpcList();
}
