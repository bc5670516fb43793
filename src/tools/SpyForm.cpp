// The NPC inspector.
#include "tools/SpyForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "content/DisplayTexts.h"
#include "platform/QtText.h"
#include "platform/Timers.h"
#include "tools/editors/BodyEditor.h"
#include "tools/editors/EditorControls.h"
#include "ui/dialogs/CharaForm.h"
#include "ui/dialogs/ContainerForm.h"
#include "ui/game/DisplayEngine.h"
#include "ui/game/MainWindow.h"
#include "world/Map.h"
#include "world/World.h"
#include "world/citizens/Citizen.h"
#include "world/objects/Activator.h"

namespace {

// The object name repeats the member's name, which lets the label be found by name among the
// children; the parent owns it.
QLabel* NewValueLabel(const char* name, const char* text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(name);
  return label;
}

}  // namespace

// Every widget is parented to the window or to a box inside it, so Qt deletes them together with
// the window. The connections come last, when all the controls they use exist.
TSpyForm::TSpyForm(TDisplayForm& DisplayForm) : fDisplay(DisplayForm) {
  setObjectName("SpyForm");
  setWindowTitle("a-Life Spy");
  auto* layout = new QVBoxLayout(this);

  auto* select = new QHBoxLayout;
  layout->addLayout(select);
  select->addWidget(new QLabel("Selected :", this));
  cb_npc = NewCombo("cb_npc", this);
  cb_npc->setMinimumContentsLength(20);
  select->addWidget(cb_npc, 1);
  sp_id = new TSpinEdit("sp_id", 0, 0, 0, this);
  select->addWidget(sp_id);
  bt_selid = NewButton("bt_selid", "Select ID", this);
  select->addWidget(bt_selid);
  ed_byname = NewEdit("ed_byname", this);
  select->addWidget(ed_byname);
  bt_searchname = NewButton("bt_searchname", "Select Name", this);
  select->addWidget(bt_searchname);
  ck_is = NewCheck("ck_is", "In sector only", this);
  ck_is->setChecked(true);
  select->addWidget(ck_is);
  CheckBox1 = NewCheck("CheckBox1", "Auto Refresh", this);
  select->addWidget(CheckBox1);
  Button1 = NewButton("Button1", "Reload List", this);
  select->addWidget(Button1);

  auto* state = new QGridLayout;
  layout->addLayout(state);
  lbl_location = NewValueLabel("lbl_location", "Current Location", this);
  lbl_order = NewValueLabel("lbl_order", "Current Order Stack", this);
  lbl_oldstate = NewValueLabel("lbl_oldstate", "- - -", this);
  lbl_cstate = NewValueLabel("lbl_cstate", "- - -", this);
  lbl_faction = NewValueLabel("lbl_faction", "- - -", this);
  lbl_wanted = NewValueLabel("lbl_wanted", "- - -", this);
  lbl_job = NewValueLabel("lbl_job", "- - -", this);
  lbl_home = NewValueLabel("lbl_home", "HomeMap, HomeZone", this);
  state->addWidget(lbl_location, 0, 0, 1, 2);
  const std::pair<const char*, QLabel*> rows[] = {{"Current Stack :", lbl_order}, {"Last State : ", lbl_oldstate},
                                                  {"Current State : ", lbl_cstate}, {"Faction : ", lbl_faction},
                                                  {"Wanted  : ", lbl_wanted},      {"Job :", lbl_job}};
  // Row 0 holds the location, so the six captions take rows 1 to 6 and the loop leaves row at 7
  // for the home line. The boxes to the right then span row + 1 = 8 rows, the full height of the
  // block; a new caption adjusts both by itself.
  int row = 1;
  for (const auto& [caption, label] : rows) {
    state->addWidget(new QLabel(caption, this), row, 0);
    state->addWidget(label, row++, 1);
  }
  state->addWidget(lbl_home, row, 0, 1, 2);

  auto* properties = new QGroupBox("Properties", this);
  auto* props = new QGridLayout(properties);
  lbl_money = NewValueLabel("lbl_money", "- - -", properties);
  lbl_combat = NewValueLabel("lbl_combat", "- - -", properties);
  props->addWidget(new QLabel("Money :", properties), 0, 0);
  props->addWidget(lbl_money, 0, 1);
  props->addWidget(new QLabel("Combat Rating :", properties), 1, 0);
  props->addWidget(lbl_combat, 1, 1);
  state->addWidget(properties, 0, 2, row + 1, 1);

  val_needs = new TValueGrid("val_needs", "Needs", "Value", this);
  // The row order is the index order of the creature's Needs: NPCToDisplay writes need i into row
  // i, for i from 0 to 5. Adding a row here means raising the loop bound there.
  val_needs->SetRows({"Sleep", "Eat", "Work", "Heal", "Drug", "Fun"}, QString());
  // Values typed here would never reach the creature.
  val_needs->setEditTriggers(QAbstractItemView::NoEditTriggers);
  state->addWidget(val_needs, 0, 3, row + 1, 1);

  lv_orders = new TReportList("lv_orders", {"Order", "DestMap", "DestPos", "NPC", "Obj", "Zone", "Duration", "Result"},
                              this);
  layout->addWidget(lv_orders, 2);
  auto* assets = new QHBoxLayout;
  layout->addLayout(assets, 1);
  lv_objassets = new TReportList("lv_objassets", {"Object", "Map", "Position", "Location"}, this);
  assets->addWidget(lv_objassets);
  lv_zoneasset = new TReportList("lv_zoneasset", {"Zone", "Map", "Position"}, this);
  assets->addWidget(lv_zoneasset);

  auto* actions = new QHBoxLayout;
  layout->addLayout(actions);
  Button2 = NewButton("Button2", "Inventory", this);
  Button3 = NewButton("Button3", "Character", this);
  Button4 = NewButton("Button4", "Body", this);
  Button5 = NewButton("Button5", "Teleport To", this);
  for (QPushButton* b : {Button2, Button3, Button4, Button5}) actions->addWidget(b);

  TimerRefresh = new TTimer(this);
  TimerRefresh->SetInterval(50);
  TimerRefresh->OnTimer = [this] { TimerRefreshTimer(); };

  // The activated and clicked signals fire on user action, not on setCurrentIndex or setChecked.
  // Code that changes a control therefore does not run its handler and must call it where the
  // effect is wanted.
  connect(cb_npc, &QComboBox::activated, this, [this] { cb_npcChange(); });
  connect(bt_selid, &QPushButton::clicked, this, [this] { bt_selidClick(); });
  connect(bt_searchname, &QPushButton::clicked, this, [this] { bt_searchnameClick(); });
  connect(ck_is, &QCheckBox::clicked, this, [this] { ck_isClick(); });
  connect(CheckBox1, &QCheckBox::clicked, this, [this] { CheckBox1Click(); });
  connect(Button1, &QPushButton::clicked, this, [this] { LoadNpcList(); });
  connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
  connect(Button3, &QPushButton::clicked, this, [this] { Button3Click(); });
  connect(Button4, &QPushButton::clicked, this, [this] { Button4Click(); });
  connect(Button5, &QPushButton::clicked, this, [this] { Button5Click(); });
  // Passing this as the context drops the connection when the window is destroyed, so the captured
  // pointer cannot be used afterwards.
  connect(&fDisplay, &TDisplayForm::GameClosing, this, [this] { GameClosing(); });
}

// X 3 and Y 7 give "(3,7)".
std::string TSpyForm::PosToString(TPos pos) {
  return std::string("(").append(std::to_string(pos.X)).append(",").append(std::to_string(pos.Y)).append(")");
}

// Sector coordinates come first and the name follows without a space, so a map named Docks at 2, 5
// reads "[2,5]Docks". A nil map gives "None", which lets callers pass a creature's or order's map
// unchecked.
std::string TSpyForm::MapToString(pMap map) {
  if (!map) return "None";
  return std::string("[")
      .append(std::to_string(map->PosX))
      .append(",")
      .append(std::to_string(map->PosY))
      .append("]")
      .append(map->Name);
}

// A reference that holds no object gives "None"; otherwise the name follows the position directly,
// as in "(3,7)Desk".
std::string TSpyForm::ObjToString(const pActivator& obj) {
  const TActivator* object = Deref(obj);
  if (!object) return "None";
  return PosToString(object->Position).append(object->Name);
}

// The stored pointer is only compared with the running game's world, not dereferenced, so a
// pointer left from an ended game is harmless in this test. Handlers should go through here
// instead of using the member directly.
TWorld* TSpyForm::World() const {
  return world && fDisplay.GameActive && world == fDisplay.WorldMap.get() ? world : nullptr;
}

// The world is tested first, so the creature reference is not followed once its world is no longer
// the running one.
TCitizen* TSpyForm::Watched() const { return World() ? Deref(npc) : nullptr; }

void TSpyForm::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Each showing attaches the window anew, which is how it picks up a game started since the last
  // time. With no active game the pointer becomes nil and the handlers do nothing.
  world = fDisplay.GameActive ? fDisplay.WorldMap.get() : nullptr;
  if (world) LoadNpcList();
}

// Fills the combo and MyList side by side: entry n of the combo belongs to MyList[n], which holds
// an index into People. Both are cleared before the world is tested, so without a world both end
// up empty.
void TSpyForm::LoadNpcList() {
  const QSignalBlocker blocker(cb_npc);
  cb_npc->clear();
  MyList.clear();
  TWorld* w = World();
  if (!w) return;
  for (std::size_t i = 0; i < w->People.size(); ++i) {
    const TCitizen* c = Deref(w->People[i]);
    // Skipped creatures take no entry, so entry numbers and People indices differ. If the second
    // of three creatures is in another sector, MyList becomes {0, 2} and entry 1 means creature 2.
    if (!c || (ck_is->isChecked() && c->CurrentMap != w->CurrentMap)) continue;
    cb_npc->addItem(ToQString(c->Name));
    MyList.push_back(static_cast<int32_t>(i));
  }
}

void TSpyForm::Inspect(const pCreature& creature) {
  // F9 may come before the window was ever shown.
  if (!World()) world = fDisplay.GameActive ? fDisplay.WorldMap.get() : nullptr;
  // The reference is kept even if it holds no creature; NPCToDisplay then returns early and the
  // previous values stay on screen.
  npc = creature;
  NPCToDisplay(npc);
}

void TSpyForm::cb_npcChange() {
  TWorld* w = World();
  const int entry = cb_npc->currentIndex();
  // The entry is -1 when nothing is selected, and this test must come before the cast to an
  // unsigned index.
  if (!w || entry < 0 || static_cast<std::size_t>(entry) >= MyList.size()) return;
  // People may have shrunk since the list was made.
  const auto index = static_cast<std::size_t>(MyList[static_cast<std::size_t>(entry)]);
  if (index >= w->People.size()) return;
  Inspect(w->People[index]);
}

// The number is a position in the combo, not an index into People: with MyList {4, 9}, entering 1
// selects the entry of creature 9. A number past the end clears the selection. Only the selection
// moves; the watched creature stays.
void TSpyForm::bt_selidClick() {
  const int id = sp_id->Value();
  const QSignalBlocker blocker(cb_npc);
  cb_npc->setCurrentIndex(id >= 0 && id < cb_npc->count() ? id : -1);
}

void TSpyForm::bt_searchnameClick() {
  const QString name = ed_byname->text();
  for (int entry = 0; entry < cb_npc->count(); ++entry) {
    // The whole name must match, including case. The loop runs on after a match, so with equal
    // names at entries 2 and 7 both are inspected in turn and 7 stays selected.
    if (cb_npc->itemText(entry) != name) continue;
    {
      const QSignalBlocker blocker(cb_npc);
      cb_npc->setCurrentIndex(entry);
    }
    // Setting the index does not emit activated, so the display is updated by an explicit call.
    cb_npcChange();
  }
}

void TSpyForm::ck_isClick() {
  if (World()) LoadNpcList();
}

void TSpyForm::CheckBox1Click() { TimerRefresh->SetEnabled(CheckBox1->isChecked()); }

// Works on the creature passed in, not on the watched one, and leaves all fields untouched when
// there is no world or creature. It runs on each timer tick as well as on selection, so it must
// only read the creature.
void TSpyForm::NPCToDisplay(const pCreature& sel) {
  TCitizen* c = World() ? Deref(sel) : nullptr;
  if (!c) return;
  lbl_location->setText(ToQString(MapToString(c->CurrentMap).append(" ").append(PosToString(c->Position))));
  lbl_order->setText(ToQString(AIStateToString(c->Orders.MainGoal)));
  lbl_cstate->setText(ToQString(AIStateToString(c->CurrentState)));
  lbl_oldstate->setText(ToQString(AIStateToString(c->SavedState)));
  lbl_faction->setText(c->FactionPtr ? ToQString(std::string(c->FactionPtr->Name)) : QString());
  lbl_wanted->setText(QString::number(c->AlertLevel));
  // Without a body the parentheses stay empty, so the label ends in " - ()".
  const std::string body = c->MyBody ? std::string(c->MyBody->NameID) : std::string();
  lbl_job->setText(ToQString(JobTypeToString(c->Job).append(" - (").append(body).append(")")));
  lbl_money->setText(QString::number(c->Money));
  lbl_combat->setText(QString::number(c->GetCombatStrength()));
  lbl_home->setText(ToQString(std::string(c->HomeMap ? c->HomeMap->Name : "No home map")
                                  .append(", ")
                                  .append(c->HomeZone ? ZoneTypeToString(c->HomeZone->ZoneType) : "No home zone")));

  // AddRow appends, so each of the three lists is emptied before it is refilled; otherwise every
  // refresh would repeat the rows.
  lv_zoneasset->ClearRows();
  for (const pZone& zone : c->GetMyZones()) {
    if (!zone) continue;
    lv_zoneasset->AddRow({ZoneTypeToString(zone->ZoneType), MapToString(zone->CurrentMap), PosToString(zone->Pos1)});
  }
  lv_objassets->ClearRows();
  for (const pActivator& cell : c->GetMyActivators()) {
    const TActivator* object = Deref(cell);
    if (!object) continue;
    lv_objassets->AddRow({ActivatorTypeToString(object->kind()), MapToString(object->CurrentMap),
                          PosToString(object->Position),
                          object->CurrentZone() ? ZoneTypeToString(object->CurrentZone()->ZoneType) : "none"});
  }
  for (int i = 0; i < 6; ++i) val_needs->SetValue(i, QString::number(c->Needs[static_cast<std::size_t>(i)]));
  lv_orders->ClearRows();
  for (const TAIJob& job : c->Orders.Jobs) {
    // An order may have no target creature or refer to one that is gone; both show as "none".
    const TCitizen* target = Deref(job.DestPeople);
    lv_orders->AddRow({AIOrderToString(job.Order), MapToString(job.DestMap), PosToString(job.DestPos),
                       target ? target->Name : "none", ObjToString(job.DestObject),
                       job.DestZone ? ZoneTypeToString(job.DestZone->ZoneType) : "none",
                       std::to_string(job.Duration), AIResultToString(job.Result.Result)});
  }
}

void TSpyForm::TimerRefreshTimer() {
  // The order of the tests matters. A lost world stops the refresh; an empty reference just means
  // nobody has been chosen yet, so the timer goes on; a reference that no longer leads to a
  // creature stops it.
  if (!World()) return StopRefresh();
  if (!npc) return;
  if (!Watched()) return StopRefresh();
  NPCToDisplay(npc);
}

void TSpyForm::StopRefresh() {
  TimerRefresh->SetEnabled(false);
  CheckBox1->setChecked(false);
  // The reference is dropped before the list is rebuilt, so a later tick waits for a new choice
  // instead of following the old one.
  npc.reset();
  LoadNpcList();
  const QSignalBlocker blocker(cb_npc);
  // Qt selects the first entry when items are added to an empty combo. Resetting to -1 keeps the
  // combo from naming a creature that is not being watched.
  cb_npc->setCurrentIndex(-1);
}

void TSpyForm::GameClosing() {
  // Cleared first, so that World() gives nil inside StopRefresh and the list is emptied, even if
  // the game still counts as active while it closes.
  world = nullptr;
  StopRefresh();
}

// Opens the transfer window between two people: the c fields take the watched creature and the p
// fields the player. The container is reset so that none from an earlier use remains, and
// everything is set before the window is shown.
void TSpyForm::Button2Click() {
  TCitizen* c = Watched();
  const TCitizen* player = Deref(fDisplay.Player);
  auto* transfer = fDisplay.Windows.Get<TContainerForm>("ContainerForm");
  if (!c || !player || !transfer) return;
  transfer->cInv = c->Inventory;
  transfer->cNpc = npc;
  transfer->pInv = player->Inventory;
  transfer->pNpc = fDisplay.Player;
  transfer->CheckPlayerWeight = false;
  transfer->Container.reset();
  fDisplay.Windows.Show("ContainerForm", true);
}

// The character sheet is shown first and then filled with the watched creature.
void TSpyForm::Button3Click() {
  if (!Watched()) return;
  fDisplay.Windows.Show("CharaForm");
  if (auto* sheet = fDisplay.Windows.Get<TCharaForm>("CharaForm")) sheet->PeopleToWindow(npc);
}

void TSpyForm::Button4Click() {
  if (!Watched()) return;
  auto* editor = fDisplay.Windows.Get<TBodyEditForm>("BodyEditForm");
  if (!editor) return;
  fDisplay.Windows.Show("BodyEditForm");
  editor->EditCreatureBody(npc);
}

// Copies the creature's map and position to the player, and makes that map the world's current one
// so that the view follows. Both parts are needed: position alone would refer to a tile of the old
// sector.
void TSpyForm::Button5Click() {
  TCitizen* c = Watched();
  TCitizen* player = Deref(fDisplay.Player);
  if (!c || !player) return;
  player->CurrentMap = c->CurrentMap;
  player->Position = c->Position;
  // World() cannot be nil here, since Watched() has just returned a creature.
  World()->CurrentMap = c->CurrentMap;
  if (fDisplay.zDisplay) fDisplay.zDisplay->BuildFullDisplay(true);
}
