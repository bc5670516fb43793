// The game window's menus: main menu, right-click, weapon and attack menus, window keys, view options, the
// realtime timer and the debug commands.
#include <QActionGroup>
#include <QCursor>
#include <QDesktopServices>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QSpinBox>
#include <QSplitter>
#include <QUrl>

#include "base/Files.h"
#include "content/Database.h"
#include "content/Items.h"
#include "platform/Dialogs.h"
#include "platform/Image32.h"
#include "platform/RichLog.h"
#include "platform/Timers.h"
#include "ui/dialogs/InitForm.h"
#include "ui/dialogs/SmallDialogs.h"
#include "ui/game/DisplayEngine.h"
#include "ui/game/MainWindow.h"
#include "world/World.h"
#include "world/citizens/Citizen.h"
#include "world/factions/Factions.h"
#include "world/objects/Activator.h"

namespace {

// Runs a handler on a right button press of a control instead of the control's own press handling.
class TRightClickFilter : public QObject {
 public:
  // The parent owns the filter. BuildMenus passes the watched control itself as parent, so the
  // filter and the handler it holds go away together with that control.
  TRightClickFilter(QObject* parent, std::function<void()> handler) : QObject(parent), fHandler(std::move(handler)) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // The type is tested first because the cast to QMouseEvent is valid only for a mouse event.
    if (event->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
      fHandler();
      // Returning true ends the delivery here, so the control never sees the right press. Other
      // events, a left press included, go on to the control.
      return true;
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  std::function<void()> fHandler;
};

}  // namespace

// Builds the menus, the timer and the mouse wiring. The attack and reload buttons, the weapon
// picture and the weapon label must already exist, because the end of the method installs filters
// on them. Entries whose state changes later are kept in members; the rest can be reached only
// through their object names.
void TDisplayForm::BuildMenus() {
  auto item = [this](QMenu* menu, const char* name, const char* text, auto handler) {
    QAction* action = menu->addAction(text);
    action->setObjectName(name);
    // Passing nullptr as handler gives an entry with no action behind it. The test has to be made
    // at compile time, since connect would not compile with a null handler.
    if constexpr (!std::is_same_v<decltype(handler), std::nullptr_t>) {
      // The triggered signal comes from a choice by the user and not from setChecked. The
      // setChecked calls below therefore set the starting marks without running handlers that
      // would reach for the display engine.
      connect(action, &QAction::triggered, this, handler);
    }
    return action;
  };
  // Qt flips the mark before it emits triggered, so a handler that reads isChecked() already sees
  // the new state.
  auto check = [&item](QMenu* menu, const char* name, const char* text, auto handler) {
    QAction* action = item(menu, name, text, handler);
    action->setCheckable(true);
    return action;
  };
  auto menu = [this](const char* name, const char* text) {
    QMenu* m = menuBar()->addMenu(text);
    m->setObjectName(name);
    return m;
  };
  auto submenu = [](QMenu* parent, const char* name, const char* text) {
    QMenu* m = parent->addMenu(text);
    m->setObjectName(name);
    // The entry that opens the submenu gets a name of its own: "ResizeMode1" names the menu and
    // "ResizeMode1Item" its entry. This keeps a lookup by object name unambiguous.
    m->menuAction()->setObjectName(QString(name) + "Item");
    return m;
  };
  // Makes a click handler that opens a window by name. The name is held as a std::string inside
  // the closure because the handler runs long after this call has returned. The needsGame flag is
  // weighed at the click, not while the menus are built.
  auto window = [this](std::string name, bool needsGame, bool modal = false) {
    return [this, name = std::move(name), needsGame, modal] { ShowWindow(name, needsGame, modal); };
  };

  mnGame = menu("mnGame", "&Game");
  New1 = item(mnGame, "New1", "&New", &TDisplayForm::New1Click);
  CloseGame1 = item(mnGame, "CloseGame1", "Close Game", &TDisplayForm::CloseGame1Click);
  mnGame->addSeparator();
  SaveCharacter1 = item(mnGame, "SaveCharacter1", "Save Character", &TDisplayForm::SaveCharacter1Click);
  LoadCharacter1 = item(mnGame, "LoadCharacter1", "&Load Character", &TDisplayForm::LoadCharacter1Click);
  mnGame->addSeparator();
  Exit1 = item(mnGame, "Exit1", "E&xit", &TDisplayForm::Exit1Click);
  CloseGame1->setEnabled(false);
  SaveCharacter1->setEnabled(false);
  LoadCharacter1->setEnabled(false);

  Window1 = menu("Window1", "&Windows");
  item(Window1, "Character1", "&Journal", &TDisplayForm::Character1Click);
  item(Window1, "Inventory1", "&Inventory", &TDisplayForm::Inventory1Click);
  Window1->addSeparator();
  item(Window1, "MapItem", "World &Map", &TDisplayForm::MapItemClick);
  Window1->setEnabled(false);

  Display1 = menu("Display1", "&Settings");
  Fullscreen1 = item(Display1, "Fullscreen1", "Fullscreen", &TDisplayForm::Fullscreen1Click);
  Fullscreen1->setShortcut(QKeySequence(Qt::Key_F12));
  addAction(Fullscreen1);  // F12 also while the menu is disabled
  Display1->addSeparator();
  KeepAspectRatio1 = check(Display1, "KeepAspectRatio1", "Keep Aspect Ratio", &TDisplayForm::KeepAspectRatio1Click);
  KeepAspectRatio1->setChecked(true);
  ResizeMode1 = submenu(Display1, "ResizeMode1", "Resize Mode");
  Autofit1 = check(ResizeMode1, "Autofit1", "Autofit Window", &TDisplayForm::Autofit1Click);
  N111 = check(ResizeMode1, "N111", "Standard 1:1", &TDisplayForm::N111Click);
  // An action group is exclusive by default: checking one entry clears the other. The two handlers
  // can therefore each write just their own value of Keep11Ratio.
  auto* resizeGroup = new QActionGroup(this);
  resizeGroup->addAction(Autofit1);
  resizeGroup->addAction(N111);
  Autofit1->setChecked(true);
  Display1->addSeparator();
  Hidemousecursoringame1 = check(Display1, "Hidemousecursoringame1", "Hide mouse cursor",
                                 &TDisplayForm::Hidemousecursoringame1Click);
  HideIngamecursor1 = check(Display1, "HideIngamecursor1", "Hide in-game cursor",
                            &TDisplayForm::HideIngamecursor1Click);
  Display1->setEnabled(false);

  Debug1 = menu("Debug1", "&Modding");
  item(Debug1, "EffectEditor1", "Effect Editor", window("EffectEditForm", false));
  QMenu* itemEditors = submenu(Debug1, "ItemEditors1", "Item Editors");
  item(itemEditors, "Weaponry1", "Weaponry", window("WeaponEditForm", false, true));
  item(itemEditors, "MiscItems1", "Misc Items", window("ItemEditForm", false));
  item(itemEditors, "Armors1", "Armors", window("ArmorEditForm", false));
  Debug1->addSeparator();
  item(Debug1, "BodyEditor1", "Body Editor", window("BodyEditForm", false));
  item(Debug1, "NPCTemplates1", "NPC Templates", window("NpcEditForm", false));
  Debug1->addSeparator();
  item(Debug1, "FactionEditor1", "Faction Editor", window("FactionEditorForm", false));
  item(Debug1, "DungeonEditor1", "Dungeon Editor", window("DungeonEditForm", false));
  Debug1->addSeparator();
  item(Debug1, "TerrainEditor1", "Terrain Editor", window("TerrainEditForm", false));
  item(Debug1, "FurnitureEditor1", "Furniture Editor", window("FurnitureForm", false));
  item(Debug1, "ZoneEditor1", "Zone Editor", window("ZoneEditForm", false));
  item(Debug1, "BuildingEditor1", "Building Editor", window("BuildingEditForm", false));

  Debug2 = menu("Debug2", "De&bug");
  ShowDebugMessages1 = check(Debug2, "ShowDebugMessages1", "Display Debug Messages",
                             &TDisplayForm::ShowDebugMessages1Click);
  Debug2->addSeparator();
  QMenu* jobs = submenu(Debug2, "ChangePlayerJob1", "Change Player Job");
  item(jobs, "Cop1", "Cop", [this] { ChangePlayerJob(jtCop, "police"); });
  item(jobs, "hug1", "Thug", [this] { ChangePlayerJob(jtThug, "gang"); });
  item(jobs, "OfficeWorker1", "Office Worker", [this] { ChangePlayerJob(jtOfficeWorker, "civilian"); });
  item(jobs, "Pickpocket1", "Pickpocket", [this] { ChangePlayerJob(jtPickpocket, "gang"); });
  item(jobs, "Zombie1", "Zombie", [this] { ChangePlayerJob(jtZombie, "zombie"); });
  Invincible1 = check(Debug2, "Invincible1", "God Mode", &TDisplayForm::Invincible1Click);
  item(Debug2, "InstantTeleport1", "Instant Teleport", window("TeleportForm", true));
  Debug2->addSeparator();
  QMenu* speed = submenu(Debug2, "GameSpeed1", "Game Speed");
  speed->setToolTipsVisible(true);
  urboMode1 = check(speed, "urboMode1", "Realtime (unsupported)", &TDisplayForm::urboMode1Click);
  urboMode1->setToolTip("Unsupported feature that will cause numerous issues.");
  speed->addSeparator();
  // Only the four speeds join this group. The realtime entry stays outside it, so choosing a speed
  // neither starts nor stops the timer.
  auto* speedGroup = new QActionGroup(this);
  struct TSpeed {
    const char* name;
    const char* text;
    int interval;
  };
  // The numbers are timer intervals, so a smaller one is faster: Fast at 250 ticks twice as often
  // as Normal at 500. The interval is copied into each handler because the table is gone once the
  // loop ends.
  for (const TSpeed& s : {TSpeed{"Slow1", "Slow", 1000}, TSpeed{"Normal1", "Normal", 500},
                          TSpeed{"Fast1", "Fast", 250}, TSpeed{"urbo1", "Turbo", 25}}) {
    QAction* a = check(speed, s.name, s.text, [this, interval = s.interval] { SetGameSpeed(interval); });
    speedGroup->addAction(a);
    // Normal is recognised by its interval. If 500 changes in the table, this test and the
    // starting interval of TimerDebug further down must change with it, or Normal1 is not set here
    // before it is used below.
    if (s.interval == 500) Normal1 = a;
  }
  Normal1->setChecked(true);
  item(Debug2, "Pass1000turns1", "Pass 1000 turns", &TDisplayForm::Pass1000turns1Click);
  Debug2->addSeparator();
  item(Debug2, "aLifeSpy1", "a-Life Spy", window("SpyForm", true));
  item(Debug2, "CityStatistics1", "City Statistics", window("StatsForm", true));
  Debug2->addSeparator();
  Debug2->setToolTipsVisible(true);
  QAction* levelEditor = item(Debug2, "LevelEditor1", "Debug Editor", window("MainForm", true));
  levelEditor->setToolTip("Opening the editor will corrupt the current game");
  item(Debug2, "ShowLoadingScreen1", "Show Loading Screen", [this] {
    if (InitForm) InitForm->show();
  });
  item(Debug2, "DisplayMap1", "Force Display Refresh", &TDisplayForm::DisplayMap1Click);
  item(Debug2, "Savedebugtofile1", "Save Log to File", &TDisplayForm::Savedebugtofile1Click);
  Debug2->setEnabled(false);

  mnHelp = menu("mnHelp", "&?");
  item(mnHelp, "Controls1", "&Controls", window("CtrlInfoForm", false));
  item(mnHelp, "OnlineDocumentation1", "Online Documentation", &TDisplayForm::OpenDocumentation);
  mnHelp->addSeparator();
  item(mnHelp, "OfficialWebsite1", "Official &Website", &TDisplayForm::OpenDocumentation);
  mnHelp->addSeparator();
  item(mnHelp, "About1", "&About...", window("AboutForm", false));

  // The right-click menu of the view.
  pop_rightclick = new QMenu(this);
  pop_rightclick->setObjectName("pop_rightclick");
  Use1 = item(pop_rightclick, "Use1", "Use", &TDisplayForm::UseFurniture1Click);
  pop_rightclick->addSeparator();
  Attack1 = item(pop_rightclick, "Attack1", "Attack", &TDisplayForm::Attack1Click);
  MenuItem8 = item(pop_rightclick, "MenuItem8", "&Reload", &TDisplayForm::Reload1Click);
  pop_rightclick->addSeparator();
  // "Body", "Head", "Arms", "Legs": a radio group whose tags are the aimed parts.
  auto aimEntries = [this, &check](QMenu* menu, const char* const (&names)[4], std::array<QAction*, 4>& entries) {
    static const char* const kAimTexts[4] = {"Body", "Head", "Arms", "Legs"};
    auto* group = new QActionGroup(this);
    for (int tag = 0; tag < 4; ++tag) {
      // The tag is captured by value, so each entry keeps its own number while the loop variable
      // moves on.
      QAction* a = check(menu, names[tag], kAimTexts[tag], [this, tag] { miBodyClick(tag); });
      a->setData(tag);
      group->addAction(a);
      entries[static_cast<std::size_t>(tag)] = a;
    }
    entries[0]->setChecked(true);
  };
  static const char* const kAimNames[4] = {"MenuItem2", "MenuItem3", "MenuItem4", "MenuItem5"};
  aimEntries(submenu(pop_rightclick, "MenuItem1", "Change Aim"), kAimNames, MenuItemAim);
  MenuItem6 = check(pop_rightclick, "MenuItem6", "&Burst Mode", &TDisplayForm::MenuItem6Click);
  // Qt emits aboutToShow just before a menu appears, so the handler can bring marks and enabled
  // states up to date at every opening.
  connect(pop_rightclick, &QMenu::aboutToShow, this, &TDisplayForm::pop_rightclickPopup);

  // The weapon choice menu: filled as it opens.
  pop_weapons = new QMenu(this);
  pop_weapons->setObjectName("pop_weapons");
  connect(pop_weapons, &QMenu::aboutToShow, this, &TDisplayForm::pop_weaponsPopup);

  // The attack menu of the creature pop-up.
  PopupMenu1 = new QMenu(this);
  PopupMenu1->setObjectName("PopupMenu1");
  static const char* const kMiNames[4] = {"miBody", "miHead", "miArms", "miLegs"};
  aimEntries(submenu(PopupMenu1, "Aim1", "Aim"), kMiNames, miAim);
  BurstShot1 = check(PopupMenu1, "BurstShot1", "&Burst Mode", &TDisplayForm::BurstShot1Click);
  PopupMenu1->addSeparator();
  Reload1 = item(PopupMenu1, "Reload1", "&Reload", &TDisplayForm::Reload1Click);
  connect(PopupMenu1, &QMenu::aboutToShow, this, &TDisplayForm::PopupMenu1Popup);

  TimerDebug = new TTimer(this);
  // Matches the Normal entry, which starts out checked.
  TimerDebug->SetInterval(500);
  TimerDebug->OnTimer = [this] { TimerDebugTimer(); };

  // The weapon menu opens on a right click of the attack and reload buttons, the weapon picture and label.
  auto weaponMenu = [this] { pop_weapons->popup(QCursor::pos()); };
  for (QWidget* w : {static_cast<QWidget*>(ib_attack), static_cast<QWidget*>(ib_reload),
                     static_cast<QWidget*>(lbl_weapon), static_cast<QWidget*>(img_weap)}) {
    w->installEventFilter(new TRightClickFilter(w, weaponMenu));
  }
  for (TImage32* attack : {ib_attack, img_weap}) {
    connect(attack, &TImage32::MouseDown, this, [this](Qt::MouseButton button, Qt::KeyboardModifiers, int, int) {
      // Right presses are taken by the filter installed above. A left press on the weapon picture
      // also depends on the state of ib_attack, so picture and button accept an attack under the
      // same condition.
      if (button == Qt::LeftButton && ButtonIsActive(ib_attack)) Attack1Click();
    });
  }
  // The splitter is looked up by object name. If none is found, the regions still follow window
  // resizes through resizeEvent.
  if (auto* splitter = findChild<QSplitter*>("PanDisplay")) {
    connect(splitter, &QSplitter::splitterMoved, this, &TDisplayForm::Splitter1Moved);
  }
}

// Without a running game a window that needs one is not opened, and the request is dropped
// silently.
void TDisplayForm::ShowWindow(std::string_view name, bool needsGame, bool modal) {
  if (needsGame && !GameActive) return;
  (void)Windows.Show(name, modal);
}

void TDisplayForm::Character1Click() { ShowWindow("CharaForm", true); }
void TDisplayForm::Inventory1Click() { ShowWindow("InventoryForm", true); }
void TDisplayForm::MapItemClick() { ShowWindow("MapForm", true); }

// Handles the window keys. The letters and Escape end by bringing this window back to the front,
// while the function keys return before that step. A key not listed changes nothing.
void TDisplayForm::WindowKey(int key) {
  auto toggle = [this](std::string_view name) {
    // Find may return null for a window; that case and a hidden window both lead to Show. Only a
    // visible window is hidden.
    if (QWidget* w = Windows.Find(name); w && w->isVisible()) {
      w->hide();
    } else {
      (void)Windows.Show(name);
    }
  };
  switch (key) {
    case 'I': toggle("InventoryForm"); break;
    case 'J': toggle("CharaForm"); break;
    case 'M': toggle("MapForm"); break;
    case vk::F8: toggle("StatsForm"); return;
    case vk::F9:
      // The target is handed over before the window is toggled, and only if it is a living
      // creature and InspectCreature has been set. Without such a target the key still toggles the
      // window.
      if (CurrentTarget.Kind == tgCreature && IsCreatureAlive(CurrentTarget.Creature) && InspectCreature) {
        InspectCreature(CurrentTarget.Creature);
      }
      toggle("SpyForm");
      return;
    case vk::F10: toggle("TeleportForm"); return;
    case vk::Escape:
      for (const char* name : {"InventoryForm", "CharaForm", "ShopForm", "MapForm", "ContainerForm"}) {
        // Find is used rather than Show, so Escape does not bring up a window just to hide it.
        if (QWidget* w = Windows.Find(name)) w->hide();
      }
      zDisplay->ExamineMode = false;
      break;
    default: return;
  }
  raise();
  activateWindow();
}

void TDisplayForm::KeepAspectRatio1Click() {
  // This comes before the engine check so that the submenu follows the mark even while the engine
  // is off.
  ResizeMode1->setEnabled(KeepAspectRatio1->isChecked());
  if (!EngineEnabled) return;
  // The order matters: the new setting is stored first, then the regions are evaluated, then the
  // picture is built from them. The resize mode handlers keep the same order.
  zDisplay->KeepAspectRatio = KeepAspectRatio1->isChecked();
  zDisplay->EvaluateRegions();
  zDisplay->BuildQuickDisplay(true);
}

void TDisplayForm::Autofit1Click() {
  if (!EngineEnabled) return;
  zDisplay->Keep11Ratio = false;
  zDisplay->EvaluateRegions();
  zDisplay->BuildQuickDisplay(true);
}

void TDisplayForm::N111Click() {
  if (!EngineEnabled) return;
  zDisplay->Keep11Ratio = true;
  zDisplay->EvaluateRegions();
  zDisplay->BuildQuickDisplay(true);
}

// Acts on the widget alone and so needs no engine check.
void TDisplayForm::Hidemousecursoringame1Click() {
  if (Hidemousecursoringame1->isChecked()) {
    out_game->setCursor(Qt::BlankCursor);
  } else {
    out_game->setCursor(Qt::CrossCursor);
  }
}

void TDisplayForm::HideIngamecursor1Click() {
  if (EngineEnabled) zDisplay->HideMyCursor = HideIngamecursor1->isChecked();
}

void TDisplayForm::Splitter1Moved() {
  // resizeEvent also comes through here, and Qt can send one before the engine is enabled. The
  // check keeps zDisplay from being used then.
  if (!EngineEnabled) return;
  zDisplay->EvaluateRegions();
  zDisplay->BuildQuickDisplay(true);
  out_game->Repaint();
}

void TDisplayForm::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  Splitter1Moved();
}

void TDisplayForm::ShowDebugMessages1Click() {
  // The setting belongs to the world, so without a running game the mark changes but nothing is
  // stored.
  if (GameActive) WorldMap->Settings.DebugOut = ShowDebugMessages1->isChecked();
}

void TDisplayForm::ChangePlayerJob(TJobType job, std::string_view factionID) {
  TCitizen* player = PlayerCitizen();
  if (player == nullptr) return;
  // The random template for the job is applied first. The faction ID and the job written
  // afterwards are then the values that remain, whatever the template held.
  player->ApplyDefinition(GetRandomNpcDefOfJob(*WorldMap->DB, job));
  player->FactionID = std::string(factionID);
  // The gang roles join the faction "gang"; the others keep the faction reference their template gave.
  if (factionID == "gang") player->FactionPtr = WorldMap->Factions->GetFaction("gang");
  player->Job = job;
  RefreshUI();
}

// Acts only when the mark is being set; clearing it takes back neither the money nor the skills.
// The lasting part of the mode lies in the turn loops, which read the mark and heal the player
// after each turn.
void TDisplayForm::Invincible1Click() {
  TCitizen* player = PlayerCitizen();
  if (player == nullptr || !Invincible1->isChecked()) return;
  player->Money = 500000;
  HealGod(*player);
  for (TAgentSkills skill : {skHandToHand, skLockPick, skStealth, skTrade, skShotgun, skRifle}) {
    player->Skills[skill] = 500;
  }
  Dead = false;
  RefreshUI();
}

// Both conditions must hold for the timer to run, so setting the mark without a game does not
// start it.
void TDisplayForm::urboMode1Click() { TimerDebug->SetEnabled(urboMode1->isChecked() && GameActive); }

void TDisplayForm::SetGameSpeed(int interval) { TimerDebug->SetInterval(interval); }

// Clearing the mark from code does not emit triggered, so urboMode1Click does not run. The timer
// has to be stopped explicitly.
void TDisplayForm::StopRealtime() {
  TimerDebug->SetEnabled(false);
  urboMode1->setChecked(false);
}

void TDisplayForm::TimerDebugTimer() {
  TCitizen* player = PlayerCitizen();
  if (player == nullptr) {
    // With no player left the timer turns itself off, so the ticks do not go on for nothing.
    TimerDebug->SetEnabled(false);
    return;
  }
  // A tick plays a turn without input from the player. Resetting the action keeps the last order
  // from still standing during that turn.
  PlayerOrder.Action = paIdle;
  WorldMap->ProtoLife(WorldMap->CurrentMap);
  // Healing follows the turn, so damage taken in it is made good before the display is refreshed.
  if (Invincible1->isChecked()) HealGod(*player);
  zDisplay->BuildQuickDisplay(false);
  out_game->Repaint();
  RefreshUI();
}

void TDisplayForm::Pass1000turns1Click() {
  if (PlayerCitizen() == nullptr) return;
  PlayerOrder.Action = paIdle;
  // GameActive is tested before every pass because a turn may end the game, and the remaining
  // turns must then not be played.
  for (int i = 0; i < 1001 && GameActive; ++i) {
    WorldMap->ProtoLife(WorldMap->CurrentMap);
    if (Invincible1->isChecked()) HealGod(*PlayerCitizen());
    RefreshUI();
  }
}

void TDisplayForm::DisplayMap1Click() {
  if (!EngineEnabled) return;
  zDisplay->BuildFullDisplay(false);
  out_game->Repaint();
}

void TDisplayForm::Savedebugtofile1Click() {
  const std::filesystem::path file = ProgramFolder() / "kep.log";
  // The log text is fetched before either message is written, so the saved file does not contain
  // the line that reports the saving.
  if (ReplaceFile(file, rich_log->RichText())) {
    SystemLine(" Log saved to " + file.string());
  } else {
    SystemLine(" The log could not be saved to " + file.string());
  }
}

void TDisplayForm::OpenDocumentation() {
  const std::filesystem::path readme = ProgramFolder() / "README.md";
  if (QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(readme.string())))) return;
  // Without a program of the desktop's for it nothing would show at all.
  ShowMessage("This desktop has no program to open the documentation. Read the file " + readme.string());
}

// Brings four aim entries in line with the weapon and AimAt. With a weapon that allows aimed shots
// and AimAt at 1, all four are enabled and "Head" is checked. With no weapon, or one without aimed
// shots, only "Body" can be chosen.
void TDisplayForm::ShowAim(const std::array<QAction*, 4>& entries, const TWeapon* weapon) const {
  const bool aimed = weapon != nullptr && weapon->AimShot;
  for (QAction* a : entries) a->setEnabled(aimed);
  if (!aimed) {
    entries[0]->setEnabled(true);
    entries[0]->setChecked(true);
  }
  // The bound check comes first because AimAt serves as an index; a value without an entry leaves
  // the marks alone. ItemClickWeapon sets AimAt back to the body for weapons that cannot aim,
  // which keeps this mark in step with the entries enabled above.
  if (AimAt < entries.size()) entries[AimAt]->setChecked(true);
}

void TDisplayForm::pop_rightclickPopup() {
  TCitizen* player = PlayerCitizen();
  // The weapon stays null both without a player and when GetWeapon finds none. Burst and aimed
  // shots are then unavailable.
  const TWeapon* weapon = player != nullptr ? player->GetWeapon() : nullptr;
  if (!BurstShot) MenuItem6->setChecked(false);
  MenuItem6->setEnabled(weapon != nullptr && weapon->BurstShot);
  ShowAim(MenuItemAim, weapon);
  Attack1->setEnabled(GameActive);
  MenuItem8->setEnabled(GameActive);
  Use1->setEnabled(GameActive);
  if (GameActive) {
    if (auto* popUp = Windows.Get<TActionPopUpForm>("ActionPopUpForm")) popUp->bt_use->setEnabled(false);
  }
}

void TDisplayForm::PopupMenu1Popup() {
  TCitizen* player = PlayerCitizen();
  const TWeapon* weapon = player != nullptr ? player->GetWeapon() : nullptr;
  // Both menus stand for the one BurstShot flag, so its being off clears the mark in each of them.
  if (!BurstShot) {
    BurstShot1->setChecked(false);
    MenuItem6->setChecked(false);
  }
  const bool burst = weapon != nullptr && weapon->BurstShot;
  BurstShot1->setEnabled(burst);
  MenuItem6->setEnabled(burst);
  ShowAim(miAim, weapon);
  Reload1->setEnabled(GameActive);
  if (auto* popUp = Windows.Get<TActionPopUpForm>("ActionPopUpForm")) {
    popUp->bt_use->setEnabled(false);
    // Stealing needs a creature as target at a distance below 2: at 1 the button is enabled, at 2
    // it is left as it was. The player is tested first because the distance is asked of the
    // player.
    if (player != nullptr && CurrentTarget.Kind == tgCreature && player->GetDistanceTo(CurrentTarget.Creature) < 2) {
      popUp->bt_steal->setEnabled(true);
    }
  }
}

void TDisplayForm::pop_weaponsPopup() {
  // The list is built anew at every opening, since the inventory may have changed. clear() also
  // deletes the old entries, which belong to the menu, along with their connections.
  pop_weapons->clear();
  TCitizen* player = PlayerCitizen();
  // front() below is undefined on an empty list, so without weapons in the database the menu stays
  // empty.
  if (player == nullptr || WorldMap->DB->Weapons.empty()) return;
  auto add = [this](const std::string& name, int tag) {
    QAction* a = pop_weapons->addAction(QString::fromStdString(name));
    a->setData(tag);
    connect(a, &QAction::triggered, this, [this, tag] { ItemClickWeapon(tag); });
  };
  // The first weapon of the database is offered whatever the inventory holds, under tag -1, which
  // cannot collide with a slot number. With weapons in slots 0 and 3, the tags are -1, 0 and 3.
  add(WorldMap->DB->Weapons.front()->Name.str(), -1);
  // Hidden first and shown again by the first weapon found below, the picture ends up visible only
  // if the inventory holds a weapon.
  img_weap->hide();
  const auto& list = player->Inventory->List;
  for (std::size_t slot = 0; slot < list.size(); ++slot) {
    // The category must be tested before the cast below, because Data is a TWeapon only in weapon
    // slots. A slot without data has no name to show.
    if (list[slot].Category != itWeapon || list[slot].Data == nullptr) continue;
    add(static_cast<const TWeapon*>(list[slot].Data.get())->Name.str(), static_cast<int>(slot));
    img_weap->show();
  }
}

void TDisplayForm::Attack1Click() {
  if (TCitizen* player = PlayerCitizen()) {
    // The attack goes to the cursor position on the player's map, with both targets left empty.
    // Mode and Slot are read from the old order before it is replaced, so they carry over.
    PlayerOrder = {paAttackLoc, PlayerOrder.Mode, {}, {}, PlayerOrder.Slot, player->CurrentMap, zDisplay->CursorPos};
    ExecuteOrders();
  }
  out_game->setFocus();
}

// Turns the current target into an interact order. A creature and an object go into separate
// target fields, and the one not in use stays empty. Unlike an attack, the order carries the
// player's own position. With any other kind of target no order is executed.
void TDisplayForm::UseFurniture1Click() {
  TCitizen* player = PlayerCitizen();
  if (player == nullptr) return;
  if (CurrentTarget.Kind == tgCreature) {
    PlayerOrder = {paInteract, 11, CurrentTarget.Creature, {}, PlayerOrder.Slot, player->CurrentMap, player->Position};
  } else if (CurrentTarget.Kind == tgActivator) {
    PlayerOrder = {paInteract, 0, {}, CurrentTarget.Object, PlayerOrder.Slot, player->CurrentMap, player->Position};
  } else {
    return;
  }
  ExecuteOrders();
}

void TDisplayForm::Reload1Click() {
  if (PlayerCitizen() != nullptr) {
    PlayerOrder.Action = paReload;
    // An earlier order may have left targets and a map behind. They are cleared so that the reload
    // is executed without them.
    PlayerOrder.TargetNPC.reset();
    PlayerOrder.TargetObj.reset();
    PlayerOrder.TargetMap = nullptr;
    ExecuteOrders();
    // Refreshed after the order has been executed, so the pop-up can show the state the reload
    // left.
    if (auto* popUp = Windows.Get<TActionPopUpForm>("ActionPopUpForm")) popUp->RefreshNPC();
  }
  out_game->setFocus();
}

void TDisplayForm::ItemClickWeapon(int tag) {
  TCitizen* player = PlayerCitizen();
  if (player == nullptr) return;
  // The tag comes from pop_weaponsPopup: an inventory slot, or -1 for the first weapon of the
  // database. It is stored before GetWeapon is asked, so the aim check below looks at the new
  // weapon.
  player->Equipped = static_cast<int16_t>(tag);
  const TWeapon* weapon = player->GetWeapon();
  if (weapon == nullptr || !weapon->AimShot) AimAt = bpBody;
  RefreshUI();
}

// Serves the aim entries of both menus. The tags 0 to 3 are cast unchecked, so new entries must
// keep to the values of TBodyPart.
void TDisplayForm::miBodyClick(int tag) {
  AimAt = static_cast<TBodyPart>(tag);
  if (auto* popUp = Windows.Get<TActionPopUpForm>("ActionPopUpForm")) popUp->RefreshNPC();
}

void TDisplayForm::MenuItem6Click() {
  BurstShot = MenuItem6->isChecked();
  RefreshUI();
}

// Works like MenuItem6Click but also refreshes the creature pop-up, from which this menu is
// opened.
void TDisplayForm::BurstShot1Click() {
  BurstShot = BurstShot1->isChecked();
  if (auto* popUp = Windows.Get<TActionPopUpForm>("ActionPopUpForm")) popUp->RefreshNPC();
  RefreshUI();
}

void TDisplayForm::ShowCreaturePopUp(const pCreature& creature) {
  auto* popUp = Windows.Get<TActionPopUpForm>("ActionPopUpForm");
  if (popUp == nullptr) return;
  // The creature must be set before DisplayNPC, which has no argument to receive it. exec() then
  // returns only when the pop-up has been closed.
  popUp->SelectedNPC = creature;
  popUp->DisplayNPC();
  popUp->exec();
}

// Asks for a number of turns and plays them one by one, using the bed before each. If 8 turns are
// asked for and the bed refuses on the fourth pass, three turns have been played and the player
// wakes up.
void TDisplayForm::SleepInBed(const pActivator& bed) {
  auto* prompt = Windows.Get<TDurationForm>("DurationForm");
  if (prompt == nullptr) return;
  prompt->exec();
  // A prompt left without confirmation costs no turn and writes nothing to the log.
  if (!prompt->Ok) return;
  LogLine("ZzZzz...", clSuccess);
  const int turns = prompt->SpinEdit1->value();
  for (int i = 0; i < turns; ++i) {
    // The bed is looked up again on each pass, as the turn just played may have removed it. A
    // pointer kept from an earlier pass could be stale.
    TActivator* object = Deref(bed);
    // A bed removed, or a game closed, under the modal prompt ends the sleep.
    if (object == nullptr || !GameActive || !object->Use(Player)) {
      LogLine(" You wake up !", clSuccess);
      return;
    }
    WorldMap->ProtoLife(WorldMap->CurrentMap);
    zDisplay->BuildQuickDisplay(true);
    RefreshUI();
  }
}
