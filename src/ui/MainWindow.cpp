/*
 * Runs the game's main window: it lays out the widgets, starts, loads, saves and drops a game, and
 * turns keys and mouse clicks into play. Input handlers fill PlayerOrder and CurrentTarget,
 * ExecuteOrders carries the order out, lets the world move once the action points are spent,
 * redraws the picture, and RefreshUI then brings labels and buttons into line. A start runs
 * through BeginStart, a new display engine, BuildGame, the player's setup and FinishStart in that
 * order, and DropGame undoes it. GameActive guards the whole: until it is set PlayerCitizen yields
 * nil, and the handlers that test for that do nothing.
 */
#include "ui/MainWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QLabel>
#include <QMenuBar>
#include <QScreen>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QSplitter>
#include <QVBoxLayout>

#include "base/Files.h"
#include "base/Random.h"
#include "base/Text.h"
#include "content/Database.h"
#include "content/Items.h"
#include "platform/Dialogs.h"
#include "platform/Image32.h"
#include "platform/RichLog.h"
#include "platform/Timers.h"
#include "ui/DisplayEngine.h"
#include "ui/GameSetupForm.h"
#include "ui/InitForm.h"
#include "ui/PlayerGenForm.h"
#include "world/Map.h"
#include "world/World.h"
#include "world/citizens/Citizen.h"
#include "world/factions/Factions.h"
#include "world/objects/Activator.h"

// The keypad is looked at first because Qt gives its keys the same codes as the main block and
// tells them apart by the modifier alone. A keypad 7 becomes Num0 + 7, while a 7 from the top row
// or a separate arrow key falls through to 0.
int VirtualKey(int qtKey, Qt::KeyboardModifiers modifiers) {
  if (modifiers & Qt::KeypadModifier) {
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) return vk::Num0 + (qtKey - Qt::Key_0);
    switch (qtKey) {  // NumLock off: the keypad's navigation meanings
      case Qt::Key_Insert: return vk::Num0;
      case Qt::Key_End: return vk::Num1;
      // The vk keypad codes run consecutively, so Num1 + 1 is the 2 key and Num5 + 1 the 6 key;
      // the movement tables in HandleKeyBoardInput rely on that run.
      case Qt::Key_Down: return vk::Num1 + 1;
      case Qt::Key_PageDown: return vk::Num1 + 2;
      case Qt::Key_Left: return vk::Num1 + 3;
      case Qt::Key_Clear: return vk::Num5;
      case Qt::Key_Right: return vk::Num5 + 1;
      case Qt::Key_Home: return vk::Num5 + 2;
      case Qt::Key_Up: return vk::Num5 + 3;
      case Qt::Key_PageUp: return vk::Num9;
      case Qt::Key_Delete:
      case Qt::Key_Period: return vk::NumDot;
      case Qt::Key_Plus: return vk::NumPlus;
      case Qt::Key_Minus: return vk::NumMinus;
      case Qt::Key_Slash: return vk::NumSlash;
      default: break;
    }
  }
  // Qt's letter codes ignore Shift, so the result is the capital letter either way and handlers
  // compare with 'R' or 'X'.
  if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) return 'A' + (qtKey - Qt::Key_A);
  if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F12) return vk::F1 + (qtKey - Qt::Key_F1);
  if (qtKey == Qt::Key_Space) return vk::Space;
  if (qtKey == Qt::Key_Escape) return vk::Escape;
  // 0 stands for a key without a mapping; HandleKeyBoardInput matches it to none of its own keys
  // and hands it to WindowKey.
  return 0;
}

// Half the stealth skill is set against the alert level. With alert 300 and stealth 80 the half is
// 40, the rest 260, so the result is "Criminal"; alert 40 with the same skill gives "Low Profile".
TLegalStatus LegalStatus(int alertLevel, int stealthSkill) {
  // Colours hold blue in the high byte and red in the low one, so 0x0000FF is red.
  constexpr TColor clLime = 0x00FF00, clSilver = 0xC0C0C0, clRed = 0x0000FF;
  const int h = stealthSkill / 2;
  // Tested before the stealth comparison, since a half skill of 0 or more would otherwise turn a
  // clean record into "Low Profile".
  if (alertLevel == 0) return {"Law Abiding Citizen", clLime};
  if (h >= alertLevel) return {"Low Profile", clSilver};
  if (alertLevel - h < 250) return {"Scum", clRed};
  if (alertLevel - h < 500) return {"Criminal", clRed};
  return {"Most Wanted", clRed};
}

// Builds the widgets alone; preferences and the setup form's values are applied at the first show,
// in FormShow.
TDisplayForm::TDisplayForm(QWidget* parent) : QMainWindow(parent) {
  setWindowTitle("Vantrel");
  setMinimumSize(640, 570);
  resize(988, 680);
  setStyleSheet("QMainWindow { background: white; }");
  CurrentSkin = "Default";
  BuildLayout();
  BuildMenus();
}

TDisplayForm::~TDisplayForm() {
  InitForm = nullptr;  // may be gone already; the world's last lines go to the message log
  // Runs while the child widgets still exist, because Qt deletes them in the base destructor after
  // this body; the display engine was given two of them.
  DropGame();
}

// Labels, effect icons and the button panel are children of out_game at fixed pixel positions, so
// they float over the game picture and no layout moves them. Each widget has a Qt parent that owns
// and deletes it.
void TDisplayForm::BuildLayout() {
  auto* PanDisplay = new QSplitter(Qt::Vertical, this);
  PanDisplay->setObjectName("PanDisplay");
  PanDisplay->setHandleWidth(8);
  PanDisplay->setStyleSheet("QSplitter::handle { background: #FFFBF0; }");
  setCentralWidget(PanDisplay);

  out_game = new TImage32(PanDisplay);
  out_game->setObjectName("out_game");
  out_game->ScaleMode = smOptimal;
  out_game->setCursor(Qt::CrossCursor);
  out_game->setFocusPolicy(Qt::StrongFocus);
  // out_game holds the focus during play, so its keys arrive through this signal; keyPressEvent
  // takes those that reach the window itself. Both pass through VirtualKey.
  connect(out_game, &TImage32::KeyDown, this, [this](int key, Qt::KeyboardModifiers shift) {
    HandleKeyBoardInput(VirtualKey(key, shift));
  });
  connect(out_game, &TImage32::MouseDown, this, &TDisplayForm::out_gameMouseDown);

  auto* PanBottom = new QWidget(PanDisplay);
  PanBottom->setObjectName("PanBottom");
  PanBottom->setMinimumHeight(50);
  PanBottom->setStyleSheet("background: #FFFBF0;");
  auto* bottom = new QVBoxLayout(PanBottom);
  bottom->setContentsMargins(0, 0, 0, 0);
  rich_log = new TRichLog(PanBottom);
  rich_log->setObjectName("rich_log");
  QFont logFont("Tahoma");
  logFont.setPixelSize(9);
  logFont.setBold(true);
  rich_log->setFont(logFont);
  bottom->addWidget(rich_log);
  // Adding a widget that is already in the splitter moves it to the end, so these two calls fix
  // the picture at index 0 and the log at 1, the indexes that the stretch factor and the sizes
  // use.
  PanDisplay->addWidget(out_game);
  PanDisplay->addWidget(PanBottom);
  PanDisplay->setStretchFactor(0, 1);
  // The window's 680 pixels less 63 for the log and 8 for the handle leave the picture 609.
  PanDisplay->setSizes({680 - 63 - 8, 63});

  lbl_loc2 = new QLabel(out_game);
  lbl_loc2->setObjectName("lbl_loc2");
  lbl_loc2->setStyleSheet("color: white;");
  lbl_loc2->move(48, 4);
  auto label = [this](const char* name, const char* text, int x, int y) {
    auto* l = new QLabel(text, out_game);
    l->setObjectName(name);
    l->setStyleSheet("color: white;");
    l->move(x, y);
    // Without a layout the label must be sized to its text by hand; setText in RefreshUI does the
    // same after each change.
    l->adjustSize();
    return l;
  };
  lbl_health = label("lbl_health", "-", 100, 8);
  lbl_stamina = label("lbl_stamina", "-", 100, 91);
  lbl_weapon = label("lbl_weapon", "Current weapon here ", 51, 130);
  lbl_aim = label("lbl_aim", "Click to attack target, right click the icon to change weapon. ", 51, 149);
  lbl_ammo = label("lbl_ammo", "Reload button and ammo count", 51, 168);
  lbl_ammo->hide();
  lbl_stance = label("lbl_stance", "Player Stance (walking / running)", 51, 206);
  lbl_ap = label("lbl_ap", "Action Points Left", 51, 225);
  lbl_money = label("lbl_money", "Inventory Screen", 51, 452);
  lbl_loc1 = label("lbl_loc1", "Map", 51, 490);
  lbl_loc2->move(51, 509);
  lbl_legal = label("lbl_legal", "Click to view journal and character sheet.", 51, 528);
  lbl_score = label("lbl_score", "Player Score", 51, 547);
  lbl_effectinfo = label("lbl_effectinfo", "", 700, 169);
  lbl_effectinfo->setStyleSheet("color: red; font-weight: bold;");
  lbl_effectinfo->hide();
  // Two columns of five, 38 pixels apart: icon 7 lies at x 912 and y 169 + 38 * 2 = 245. The event
  // filter turns hovering over an icon into the text of lbl_effectinfo.
  for (int k = 0; k < 10; ++k) {
    auto* icon = new TImage32(out_game);
    icon->setObjectName(QString("img_eff%1").arg(k));
    icon->setGeometry(k < 5 ? 950 : 912, 169 + 38 * (k % 5), 32, 32);
    icon->hide();
    icon->installEventFilter(this);
    img_eff[static_cast<std::size_t>(k)] = icon;
  }

  PanLeft = new QWidget(out_game);
  PanLeft->setObjectName("PanLeft");
  PanLeft->setStyleSheet("background: black;");
  PanLeft->setGeometry(0, 122, 41, 442);
  // Rows are 36 pixels apart, a 32 pixel picture and a gap of 4; row 10 starts at y 364. The
  // shortcuts take rows 3 to 7.
  auto button = [this](const char* name, int row) {
    auto* b = new TImage32(PanLeft);
    b->setObjectName(name);
    b->setGeometry(4, 4 + row * 36, 32, 32);
    return b;
  };
  ib_attack = button("ib_attack", 0);
  ib_reload = button("ib_reload", 1);
  ib_runtoggle = button("ib_runtoggle", 2);
  static const char* const kShortcutNames[5] = {"ib_sc1", "ib_sc2", "ib_sc3", "ib_sc4", "ib_sc5"};
  for (int i = 0; i < 5; ++i) ib_sc[static_cast<std::size_t>(i)] = button(kShortcutNames[i], 3 + i);
  ib_inventory = button("ib_inventory", 8);
  ib_map = button("ib_map", 9);
  ib_chara = button("ib_chara", 10);
  connect(ib_reload, &TImage32::MouseDown, this, [this](Qt::MouseButton, Qt::KeyboardModifiers, int, int) {
    if (ButtonIsActive(ib_reload)) Reload1Click();
  });
  for (int i = 0; i < 5; ++i) {
    // The index is captured by value, since the loop variable is gone by the time a click arrives.
    connect(ib_sc[static_cast<std::size_t>(i)], &TImage32::MouseDown, this,
            [this, i](Qt::MouseButton, Qt::KeyboardModifiers, int, int) { ib_scClick(i); });
  }
  connect(ib_runtoggle, &TImage32::MouseDown, this, [this](Qt::MouseButton, Qt::KeyboardModifiers, int, int) {
    if (ButtonIsActive(ib_runtoggle)) ib_runtoggleClick();
  });

  output = new TImage32(out_game);
  output->setObjectName("output");
  output->ScaleMode = smStretch;
  output->resize(141, 120);
  BuildHud();
}

// A tool tip that isn't empty is what marks a button as active, so the object's name fills in when
// no hint was set; with an empty tip ButtonIsActive would report the button as off.
void TDisplayForm::ButtonEnable(TImage32* bt) {
  const QString hint = bt->property("hint").toString();
  bt->setToolTip(hint.isEmpty() ? bt->objectName() : hint);
  bt->setCursor(Qt::PointingHandCursor);
  bt->Bitmap.DrawMode = dmOpaque;
  bt->Bitmap.MasterAlpha = 255;
  bt->setEnabled(true);
  bt->Changed();
}

void TDisplayForm::ButtonDisable(TImage32* bt) {
  bt->setToolTip(QString());
  bt->unsetCursor();
  // Blending at alpha 100 of 255 draws the picture at about two fifths strength, which greys it;
  // ButtonEnable restores 255.
  bt->Bitmap.DrawMode = dmBlend;
  bt->Bitmap.MasterAlpha = 100;
  bt->setEnabled(false);
  bt->Changed();
}

// Reads the mark that ButtonEnable and ButtonDisable leave in the tool tip. Setting or clearing a
// button's tip anywhere else therefore changes its state as seen here.
bool TDisplayForm::ButtonIsActive(const TImage32* bt) { return !bt->toolTip().isEmpty(); }

// Qt sends a show event each time the window reappears, but the setup may run once only, since it
// reloads the preferences and clears the shortcuts. The flag is set before the call so that a show
// event raised during the setup finds it done.
void TDisplayForm::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  if (fShown) return;
  fShown = true;
  FormShow();
}

// Reads the preferences and spreads them over the menu, the window placement and the setup form,
// so the file has to be loaded before the controls are touched.
void TDisplayForm::FormShow() {
  setWindowTitle("Vantrel 0.6.9");
  for (TImage32* b : {ib_attack, ib_reload, ib_runtoggle, ib_sc[1], ib_sc[0], ib_sc[2], ib_sc[3], ib_sc[4],
                      ib_inventory, ib_map, ib_chara}) {
    ButtonDisable(b);
  }
  UIShortcuts.fill(-1);
  UpdateLoadItem();
  // A path set before the first show is kept; the default beside the program serves only when
  // there is none.
  if (PrefsFile.empty()) PrefsFile = PreferencesFile(ProgramFolder() / "vantrel");
  LoadPreferences(PrefsFile, Prefs);
  PlaceWindowsFromPrefs();
  CurrentSkin = Prefs.Skin;
  KeepAspectRatio1->setChecked(Prefs.AspectRatio);
  (Prefs.ResizeMode ? N111 : Autofit1)->setChecked(true);
  // The choice between fitting and 1:1 matters only while the aspect ratio is kept, as MouseToPos
  // shows, so it is greyed out otherwise.
  ResizeMode1->setEnabled(KeepAspectRatio1->isChecked());
  Hidemousecursoringame1->setChecked(Prefs.HideMouse);
  HideIngamecursor1->setChecked(Prefs.HideCursor);
  // A width or height of 0 or less means no usable placement, and the size from the constructor
  // stays.
  if (Prefs.MainForm.Width > 0 && Prefs.MainForm.Height > 0) {
    setGeometry(Prefs.MainForm.posX, Prefs.MainForm.posY, Prefs.MainForm.Width, Prefs.MainForm.Height);
  }
  if (GameSetupForm) {
    TGameSetupForm* f = GameSetupForm;
    // The setup form's controls are filled silently, so their handlers don't run on a half-filled
    // form; ModeChanged and SpawnClicked are then called once over the finished values. The
    // blockers must be named objects, because a temporary would lift its block at the end of the
    // statement.
    const QSignalBlocker blocks[] = {QSignalBlocker(f->ed_wx), QSignalBlocker(f->ed_wy), QSignalBlocker(f->ed_bx),
                                     QSignalBlocker(f->ed_by), QSignalBlocker(f->ed_seed),
                                     QSignalBlocker(f->ComboBox1), QSignalBlocker(f->sp_factioncount),
                                     QSignalBlocker(f->ck_factions), QSignalBlocker(f->ck_gangs),
                                     QSignalBlocker(f->ck_respawn)};
    f->ed_wx->setValue(Prefs.CityX);
    f->ed_wy->setValue(Prefs.CityY);
    f->ed_bx->setValue(Prefs.SectX);
    f->ed_by->setValue(Prefs.SectY);
    f->ed_seed->setValue(Prefs.Seed);
    f->ComboBox1->setCurrentIndex(Prefs.Mode);
    f->sp_factioncount->setValue(Prefs.Factions);
    // Derived from the count, so 0 factions clears the tick.
    f->ck_factions->setChecked(Prefs.Factions > 0);
    f->ck_gangs->setChecked(Prefs.Gangs);
    f->ck_respawn->setChecked(Prefs.Respawn);
    f->ModeChanged();
    f->SpawnClicked();
    f->DebugMessagesChecked = [this] { return ShowDebugMessages1->isChecked(); };
  }
  lbl_loc2->setText("          - - - - - Welcome To KEP click in the dark to begin - - - - -");
  lbl_loc2->adjustSize();
}

// Loading is offered only when a saved world exists on disk. LoadCharacter1Click tests again, as
// the file may vanish in between.
void TDisplayForm::UpdateLoadItem() { LoadCharacter1->setEnabled(std::filesystem::exists(WorldSaveFile())); }

// The bold prefix has no space after it, which is why callers begin their text with one.
void TDisplayForm::SystemLine(std::string_view text) {
  rich_log->StartStyledLine("SYSTEM:", clSystem, {true, true});
  rich_log->AppendStyled(text, rich_log->DefaultColour, {true, false});
  rich_log->Repaint();
}

void TDisplayForm::LogLine(std::string_view text, TColor colour) { rich_log->StartColouredLine(text, colour); }

// Nil whenever no game is active, so callers use it as the test for a running game. The start
// routines read Player directly instead, because GameActive is still false while they set the
// player up.
TCitizen* TDisplayForm::PlayerCitizen() const { return GameActive ? Deref(Player) : nullptr; }

// Builds the world and puts the player in it. On false a partly built world may remain in
// WorldMap, and the caller must call DropGame. zDisplay has to exist beforehand, since the
// database is linked to it before Initialize and the remaining links are made after.
bool TDisplayForm::BuildGame(const TGameSetup& settings, bool testRing) {
  WorldMap = std::make_unique<TWorld>(settings, InitForm->game_log, InitForm->Gauge1);
  TWorld* world = WorldMap.get();
  world->MyAddr = world;
  // Checked before anything is linked: without its database the world goes no further, and the
  // reason goes to both the start log and a message.
  if (!world->DatabaseLoaded()) {
    InitForm->game_log->AddLine(world->LoadError());
    ShowMessage(world->LoadError());
    return false;
  }
  zDisplay->LinkDatabase(world);
  world->Initialize(world);
  zDisplay->FinalizeLinks(world);
  if (!world->Initialized) return false;
  // Drawn and not used: later draws depend on them.
  Random(world->Settings.RegionWidth);
  Random(world->Settings.RegionHeight);
  pMap start = nullptr;
  // With testRing the draw repeats until it hits an existing sector that isn't crSpecial. Without
  // it a single draw stands, which is enough for a loaded game, whose player file then decides the
  // map.
  do {
    const int sx = Random(world->Settings.CityWidth);
    const int sy = Random(world->Settings.CityHeight);
    start = world->SectorMap(sx, sy);
  } while (testRing && (start == nullptr || start->Ring == crSpecial));
  if (start == nullptr) return false;
  world->CurrentMap = start;
  const TPos tile = world->GetRandomPosRND(start);
  Player = world->BuildNPC(world, 0, tile, start);
  return Deref(Player) != nullptr;
}

// Takes a whole or half-built game apart. GameClosing is emitted first, while the world still
// exists, so that listeners can let go of it; then the handles and selections into the world are
// cleared, then the world goes, and the display engine last.
void TDisplayForm::DropGame() {
  emit GameClosing();
  GameActive = false;
  EngineEnabled = false;
  // Moves the world's output to the start window's log for the lines written while it is torn
  // down. Both pointers are tested, as a failed start may have no world and the destructor has
  // cleared InitForm.
  if (WorldMap && InitForm) WorldMap->DebugOut = InitForm->game_log;
  Player.reset();
  PlayerOrder = {};
  SelectList.clear();
  SelectID = -1;
  CurrentTarget = {};
  WorldMap.reset();
  zDisplay.reset();
}

// ib_attack is left out because RefreshUI switches it by whether a living creature is selected.
// The shortcuts are emptied here, so the RefreshUI call that follows in both start routines greys
// their buttons again.
void TDisplayForm::EnableGameButtons() {
  for (TImage32* b : {ib_reload, ib_runtoggle, ib_sc[1], ib_sc[0], ib_sc[2], ib_sc[3], ib_sc[4], ib_inventory,
                      ib_map, ib_chara}) {
    ButtonEnable(b);
  }
  Display1->setEnabled(true);
  Debug2->setEnabled(true);
  for (TImage32* b : ib_sc) ShowUiSprite(b, kUiEmptySlot);
  ShowUiSprite(ib_runtoggle, kUiWalk);
  UIShortcuts.fill(-1);
}

// Shared beginning of a new and a loaded game. The start window is repainted at once because the
// work that follows doesn't return to the event loop. A running game is closed first, since
// WorldMap and zDisplay hold one game at a time.
void TDisplayForm::BeginStart(std::string_view line) {
  InitForm->show();
  InitForm->repaint();
  CurrentTarget = {};
  if (GameActive) {
    WorldMap->DebugOut = InitForm->game_log;
    CloseGame1Click();
  }
  SystemLine(line);
  out_game->Bitmap.SetSize(0, 0);
}

// Lets the world live one round before the player acts. If that sets Error, the start window stays
// open with its log; otherwise it hides.
void TDisplayForm::FinishStart() {
  WorldMap->ProtoLife(WorldMap->CurrentMap);
  if (!WorldMap->Error) InitForm->hide();
  // While Dead is set ExecuteOrders accepts moves and selections only, so a ghost's flag must not
  // pass into the next game.
  Dead = false;
  CloseGame1->setEnabled(true);
  SaveCharacter1->setEnabled(true);
  LoadCharacter1->setEnabled(true);
}

// Runs the setup dialog and builds a game from it. The player's health, body and stamina are
// worked out only after the character dialog has closed, so that what was chosen there counts. The
// choices go into Prefs at once, but this routine writes the file only after the game has started.
void TDisplayForm::New1Click() {
  if (GameSetupForm->exec() != QDialog::Accepted) return;
  {
    const TGameSetup& g = GameSetupForm->GameSetup;
    Prefs.CityX = g.CityWidth;
    Prefs.CityY = g.CityHeight;
    Prefs.SectX = g.RegionWidth;
    Prefs.SectY = g.RegionHeight;
    Prefs.Seed = static_cast<int>(g.InitSeed);
    Prefs.Mode = g.GameMode;
    Prefs.Factions = g.GangCount;
    Prefs.Gangs = g.AllowGangs;
    Prefs.Respawn = g.AllowRespawn;
  }
  AimAt = bpBody;
  CurrentSkin = GameSetupForm->GameSetup.Skin;
  BeginStart(" Creating New Game...");
  if (zDisplay) {
    InitForm->game_log->AddLine("Unloading...");
    zDisplay.reset();
  }
  InitForm->game_log->AddLine("Loading Display Engine...");
  // The engine must stand before BuildGame, which links the world's database to it.
  zDisplay = std::make_unique<TDisplayEngine>(out_game, output);
  InitForm->game_log->AddLine("- Importing Graphics...");
  // A failure to load sprites is logged and the start goes on.
  InitForm->game_log->AddLine(zDisplay->LoadGraphics() ? "- Done !" : "- Error while loading sprites !");
  Window1->setEnabled(true);
  if (!BuildGame(GameSetupForm->GameSetup, true)) {
    // Nothing half-built stays reachable.
    DropGame();
    SystemLine(" The new game could not be created.");
    return;
  }
  TWorld* world = WorldMap.get();
  TCitizen* player = Deref(Player);
  player->FactionID = "player";
  // The ID and the pointer name the same faction and have to be changed together.
  player->FactionPtr = world->Factions->GetFaction("player");
  if (player->MyBody && !player->MyBody->LoadFromFile("Human")) {
    world->DebugMsg("The player's body file \"Human\" could not be read.");
  }
  zDisplay->Player = Player;
  // The scaling options are handed over before EvaluateRegions and the first full draw, which come
  // next.
  zDisplay->KeepAspectRatio = KeepAspectRatio1->isChecked();
  zDisplay->Keep11Ratio = N111->isChecked();
  zDisplay->EvaluateRegions();
  player->IsPlayer = true;
  EngineEnabled = true;
  GameActive = true;
  zDisplay->BuildFullDisplay(false);
  // From here on the world writes to the message log, since the start window is about to be
  // hidden.
  world->DebugOut = rich_log;
  PlayerGenForm->World = world;
  PlayerGenForm->Player = Player;
  // Modal, so the lines below wait until the character is finished.
  PlayerGenForm->exec();
  InitForm->repaint();
  EnableGameButtons();
  LogLine("You are " + player->Name + ", welcome to KEP !", clSuccess);
  player->Needs[nkSleep] = 0;
  player->Needs[nkHunger] = 0;
  player->fViewDistance = 10;
  // Health and the body's maximum come from the same calculation and are set as a pair; the
  // maximum has to be in place before MaxHeal.
  player->fHealth = static_cast<int16_t>(player->CalcMaxHealth());
  if (player->MyBody) {
    player->MyBody->MaxHealth = player->CalcMaxHealth();
    player->MyBody->Refresh();
    player->MyBody->MaxHeal();
  }
  player->fStamina = player->GetMaxStamina();
  BurstShot = false;
  RefreshUI();
  FinishStart();
  ReadPlacementsIntoPrefs();
  Prefs.Skin = CurrentSkin;
  if (!SavePreferences(PrefsFile, Prefs)) LogLine("The preferences could not be written.", clFailure);
  zDisplay->BuildFullDisplay(false);
}

// The world file supplies the settings from which LoadSavegame rebuilds the world. If it can't be
// read, the game in progress carries on, because closing it is left to LoadSavegame.
void TDisplayForm::LoadCharacter1Click() {
  const auto path = WorldSaveFile();
  if (!std::filesystem::exists(path)) return;
  // A copy rather than a reference: LoadSavegame closes the running game, and a reference into
  // WorldMap would then point at a destroyed world.
  TGameSetup settings = GameActive ? WorldMap->Settings : GameSetupForm->GameSetup;
  std::string error;
  if (!TWorld::LoadFromFile(path, settings, error)) {
    ShowMessage(error);
    return;
  }
  LoadSavegame(settings);
  // Goes through PlayerCitizen because a failed load leaves no player to mark.
  if (TCitizen* player = PlayerCitizen()) player->IsPlayer = true;
}

// Builds a fresh world from the settings and then reads the saved player over the citizen that
// BuildGame placed. If the player file fails, that new citizen stays in play and the error goes to
// the start log.
void TDisplayForm::LoadSavegame(const TGameSetup& settings) {
  BeginStart(" Loading Game...");
  zDisplay = std::make_unique<TDisplayEngine>(out_game, output);
  zDisplay->Selected.reset();
  zDisplay->ExamineMode = false;
  (void)zDisplay->LoadGraphics();
  Window1->setEnabled(true);
  if (!BuildGame(settings, false)) {
    DropGame();
    SystemLine(" The saved game could not be loaded.");
    return;
  }
  TWorld* world = WorldMap.get();
  TCitizen* player = Deref(Player);
  zDisplay->Player = Player;
  player->IsPlayer = true;
  zDisplay->EvaluateRegions();
  std::string error;
  if (player->LoadFromFile(PlayerSaveFile(), &error)) {
    // BuildGame picked a random sector, so the world has to follow the player to the saved map
    // before anything is drawn.
    world->CurrentMap = player->CurrentMap;
    zDisplay->KeepAspectRatio = KeepAspectRatio1->isChecked();
    zDisplay->Keep11Ratio = N111->isChecked();
    zDisplay->EvaluateRegions();
    zDisplay->BuildFullDisplay(false);
  } else if (!error.empty()) {
    InitForm->game_log->AddLine(error);
  }
  EngineEnabled = true;
  GameActive = true;
  zDisplay->BuildQuickDisplay(false);
  world->DebugOut = rich_log;
  InitForm->repaint();
  EnableGameButtons();
  player->fViewDistance = 10;
  BurstShot = false;
  RefreshUI();
  FinishStart();
}

// Writes the world first and stops if that fails, so the player file isn't touched by a save that
// has already gone wrong.
void TDisplayForm::SaveCharacter1Click() {
  TCitizen* player = PlayerCitizen();
  if (player == nullptr) return;
  std::string error;
  if (!WorldMap->SaveToFile(WorldSaveFile())) {
    ShowMessage("The world could not be saved to " + WorldSaveFile().string() + ".");
    return;
  }
  if (!player->SaveToFile(PlayerSaveFile(), &error)) {
    ShowMessage(error.empty() ? "The character could not be saved to " + PlayerSaveFile().string() + "." : error);
    return;
  }
  ShowMessage("Game Saved");
}

// Does nothing without a game, which lets closeEvent call it unconditionally. Real-time play is
// stopped before the world goes, so that it can't run on a dropped world.
void TDisplayForm::CloseGame1Click() {
  if (!GameActive) return;
  StopRealtime();
  GameActive = false;
  EngineEnabled = false;
  SystemLine(" Unloading Game World...");
  DropGame();
  output->Bitmap.SetSize(0, 0);
  out_game->Bitmap.SetSize(0, 0);
  out_game->ClearLayers();
  output->ClearLayers();
  out_game->Changed();
  InitForm->game_log->clear();
  CloseGame1->setEnabled(false);
  Debug2->setEnabled(false);
  SaveCharacter1->setEnabled(false);
  // The load item depends on the save file rather than on the game just closed, so it is worked
  // out afresh.
  UpdateLoadItem();
}

void TDisplayForm::Fullscreen1Click() {
  if (!IsFullScreen) {
    IsFullScreen = true;
    showFullScreen();
  } else {
    IsFullScreen = false;
    showNormal();
  }
}

void TDisplayForm::Exit1Click() {
  // Full screen is left before closing because ReadPlacementsIntoPrefs skips its work in that
  // mode; this way the normal window's placement gets saved.
  if (IsFullScreen) Fullscreen1Click();
  close();
}

// In full screen nothing is copied, so the screen's size doesn't replace the last windowed
// placement in Prefs.
void TDisplayForm::ReadPlacementsIntoPrefs() {
  if (IsFullScreen) return;
  const QRect g = geometry();
  Prefs.MainForm = {g.x(), g.y(), g.width(), g.height()};
  Prefs.AspectRatio = KeepAspectRatio1->isChecked();
  Prefs.ResizeMode = N111->isChecked();
  Prefs.HideMouse = Hidemousecursoringame1->isChecked();
  Prefs.HideCursor = HideIngamecursor1->isChecked();
}

// Controls are read while they are still in use, and the window is hidden before the world is
// unloaded, so it disappears at once. The running game is not saved here.
void TDisplayForm::closeEvent(QCloseEvent* event) {
  ReadPlacementsIntoPrefs();
  ReadControlsIntoPrefs();
  if (PrefsFile.empty()) PrefsFile = PreferencesFile(ProgramFolder() / "vantrel");
  if (!SavePreferences(PrefsFile, Prefs)) LogLine("The preferences could not be written.", clFailure);
  hide();
  CloseGame1Click();
  event->accept();
}

void TDisplayForm::keyPressEvent(QKeyEvent* event) {
  HandleKeyBoardInput(VirtualKey(event->key(), event->modifiers()));
}

// Turns a pixel of out_game into a map tile with the player at the centre of the view. In a 988 by
// 600 picture that keeps its ratio, m is 600, left is (988 - 600) / 2 = 194 and dw is 599, so x
// 194 falls in the first visible column, kViewTiles / 2 to the left of the player.
TPos TDisplayForm::MouseToPos(QPoint pos) const {
  const int W = out_game->width();
  const int H = out_game->height();
  int left = 0, top = 0, dw = W, dh = H;
  if (KeepAspectRatio1->isChecked()) {
    const int m = std::min(W, H);
    left = W > H ? (W - H) / 2 : 0;
    dw = dh = m - 1;
    // At 1:1 the view has the fixed size kViewSize and is centred; a widget smaller than that gets
    // an offset of 0.
    if (N111->isChecked()) {
      left = W > kViewSize ? (W - kViewSize) / 2 : 0;
      top = H > kViewSize ? (H - kViewSize) / 2 : 0;
      dw = dh = kViewSize;
    }
  }
  const TCitizen* player = PlayerCitizen();
  const TPos at = player ? player->Position : TPos{};
  TPos tile;
  // Multiplying before dividing keeps the fraction of a tile from being lost early, and the lower
  // bound of 1 prevents division by zero in a tiny widget. The tile may lie outside the map, which
  // GetTargetAtPost checks.
  tile.X = static_cast<int16_t>(((pos.x() - left) * kViewTiles) / std::max(dw, 1) - kViewTiles / 2 + at.X);
  tile.Y = static_cast<int16_t>(((pos.y() - top) * kViewTiles) / std::max(dh, 1) - kViewTiles / 2 + at.Y);
  return tile;
}

// Tells what lies on a tile: a living creature wins over an object, and an object over the bare
// location. Off the map or out of sight, only Position is filled in and Kind keeps its default.
TzTarget TDisplayForm::GetTargetAtPost(TPos pos) const {
  TzTarget result;
  result.Position = pos;
  TCitizen* player = PlayerCitizen();
  if (player == nullptr) return result;
  const pMap map = WorldMap->CurrentMap;
  // The bounds come first, since Nodes is indexed with these coordinates further down.
  if (pos.X < 0 || pos.Y < 0 || pos.X >= map->MaxX || pos.Y >= map->MaxY || !player->IsVisible(pos)) {
    return result;
  }
  result.Kind = tgLocation;
  const auto& node = map->Nodes[static_cast<std::size_t>(pos.X)][static_cast<std::size_t>(pos.Y)];
  if (Deref(node.Activator) != nullptr) {
    result.Kind = tgActivator;
    result.Object = node.Activator;
  }
  // People spans the entire world, so the map is compared as well as the position. IsCreatureAlive
  // has to stay first in the condition, because npc is read after it. An object found on the same
  // tile remains in Object.
  for (const pCreature& c : WorldMap->People) {
    const TCitizen* npc = Deref(c);
    if (IsCreatureAlive(c) && npc->CurrentMap == map && npc->Position.X == pos.X && npc->Position.Y == pos.Y &&
        c != Player) {
      result.Kind = tgCreature;
      result.Creature = c;
      break;
    }
  }
  return result;
}

// Translates one key into a PlayerOrder. It begins as an idle order on the player's own tile, and
// the branches change what they need; only when order ends up true is it carried out, so a key can
// also act without costing a turn.
void TDisplayForm::HandleKeyBoardInput(int key) {
  TCitizen* player = PlayerCitizen();
  if (player == nullptr) return;
  PlayerOrder.Action = paIdle;
  PlayerOrder.TargetNPC.reset();
  PlayerOrder.TargetObj.reset();
  PlayerOrder.TargetMap = player->CurrentMap;
  PlayerOrder.TargetPos = player->Position;
  // Drops a target that has died or gone out of sight before a branch below makes use of it.
  RefreshTargetList(false);
  bool order = false;
  // Taken once up front, because several branches switch the mode while still needing to know how
  // it stood.
  const bool examining = zDisplay->ExamineMode;
  if (key >= vk::Num1 && key <= vk::Num9 && key != vk::Num5) {
    // Indexed by key - Num1 with y growing downward: Num1 gives (-1, 1), down and left, and Num9,
    // at index 8, gives (1, -1). The middle entry belongs to Num5, which has its own branch.
    static constexpr int kDx[9] = {-1, 0, 1, -1, 0, 1, -1, 0, 1};
    static constexpr int kDy[9] = {1, 1, 1, 0, 0, 0, -1, -1, -1};
    const int i = key - vk::Num1;
    if (examining) {
      zDisplay->ExaminePos.X = static_cast<int16_t>(zDisplay->ExaminePos.X + kDx[i]);
      zDisplay->ExaminePos.Y = static_cast<int16_t>(zDisplay->ExaminePos.Y + kDy[i]);
      PlayerOrder.Action = paExamineMode;
    } else {
      PlayerOrder.Action = paMove;
      PlayerOrder.TargetPos.X = static_cast<int16_t>(player->Position.X + kDx[i]);
      PlayerOrder.TargetPos.Y = static_cast<int16_t>(player->Position.Y + kDy[i]);
    }
    order = true;
  } else if (key == vk::Num5) {
    if (examining) {
      PlayerOrder.Action = paNone;
      zDisplay->ExamineMode = false;
    } else {
      // The order is still paIdle, so this waits and costs 2 action points.
      order = true;
    }
  } else if (key == 'R' || key == vk::NumMinus) {
    zDisplay->ExamineMode = false;
    PlayerOrder.Action = paReload;
    order = true;
  } else if (key == 'X') {
    // The first press puts the cursor on the player; the second leaves the mode and targets what
    // lies under the cursor.
    if (!examining) {
      zDisplay->ExamineMode = true;
      zDisplay->ExaminePos = player->Position;
      zDisplay->Selected.reset();
      PlayerOrder.Action = paExamineMode;
      zDisplay->RefreshGUIOnly();
      order = true;
    } else {
      zDisplay->ExamineMode = false;
      const TPos at = zDisplay->ExaminePos;
      pMap map = player->CurrentMap;
      if (const pActivator& object = map->Nodes[static_cast<std::size_t>(at.X)][static_cast<std::size_t>(at.Y)].Activator;
          Deref(object) != nullptr) {
        CurrentTarget.Kind = tgActivator;
        CurrentTarget.Creature.reset();
        CurrentTarget.Object = object;
      }
      // Runs after the object check, so a living creature on the tile replaces the object as
      // target. Only a creature raises an order, and paSelectMode merely redraws.
      for (const pCreature& c : map->NPCList) {
        const TCitizen* npc = Deref(c);
        if (IsCreatureAlive(c) && npc->Position.X == at.X && npc->Position.Y == at.Y && c != Player) {
          LogLine(Deref(c)->DescriptionFull(), clExamine);
          zDisplay->Selected = c;
          CurrentTarget = {tgCreature, c, {}, npc->Position};
          PlayerOrder.Action = paSelectMode;
          order = true;
        }
      }
      RefreshTargetInfo(CurrentTarget);
    }
  } else if (key == 'W') {
    ib_runtoggleClick();
  } else if (key == vk::Space || key == 'E' || key == vk::NumSlash) {
    PlayerOrder.Action = paSelectMode;
    // Space walks through every visible creature, while E and the keypad slash keep to hostile
    // ones.
    TargetCycling(key != vk::Space);
    order = true;
  } else if (key == 'F' || key == 'K' || key == vk::Num0) {
    // The first press aims and the second attacks the tile under the cursor, whether or not a
    // creature stands there.
    if (!examining) {
      zDisplay->ExamineMode = true;
      // Without a creature as target, the nearest hostile one is tried, then any visible one; if
      // both fail the cursor starts on the player.
      if (CurrentTarget.Kind != tgCreature) TargetCycling(true);
      if (CurrentTarget.Kind != tgCreature) TargetCycling(false);
      if (CurrentTarget.Kind != tgCreature) {
        CurrentTarget = {tgLocation, Player, {}, player->Position};
        zDisplay->Selected.reset();
      } else {
        // The creature may have moved since it was chosen, so its position is read again.
        CurrentTarget.Position = Deref(CurrentTarget.Creature)->Position;
      }
      PlayerOrder.Action = paExamineMode;
      zDisplay->ExaminePos = CurrentTarget.Position;
      zDisplay->RefreshGUIOnly();
    } else {
      CurrentTarget = GetTargetAtPost(zDisplay->ExaminePos);
      PlayerOrder.Action = paAttackLoc;
      if (CurrentTarget.Kind == tgCreature) PlayerOrder.TargetNPC = CurrentTarget.Creature;
      PlayerOrder.TargetPos = zDisplay->ExaminePos;
      PlayerOrder.TargetMap = player->CurrentMap;
      zDisplay->ExamineMode = false;
    }
    order = true;
  } else if (key == 'U') {
    zDisplay->ExamineMode = false;
    // Interaction looks first at the object under the player, then at a targeted living creature,
    // then at a targeted object.
    const pActivator& here = player->CurrentMap->Nodes[static_cast<std::size_t>(player->Position.X)]
                                                      [static_cast<std::size_t>(player->Position.Y)]
                                                          .Activator;
    if (Deref(here) != nullptr) {
      PlayerOrder.Action = paInteract;
      PlayerOrder.Mode = 0;
      PlayerOrder.TargetObj = here;
      order = true;
    } else if (CurrentTarget.Kind == tgCreature && IsCreatureAlive(CurrentTarget.Creature)) {
      PlayerOrder.Action = paInteract;
      // ExecuteOrders casts Mode to a TJobType and lends it to the player while Interact runs.
      PlayerOrder.Mode = 11;  // steal
      PlayerOrder.TargetNPC = CurrentTarget.Creature;
      order = true;
    } else if (CurrentTarget.Kind == tgActivator) {
      PlayerOrder.Action = paInteract;
      PlayerOrder.Mode = 0;
      PlayerOrder.TargetObj = CurrentTarget.Object;
      order = true;
    }
  } else if (key == 'B' || key == vk::NumDot) {
    const TWeapon* weapon = player->GetWeapon();
    // Toggles only for a weapon that can fire bursts; with any other, or none, the result is
    // false.
    BurstShot = weapon != nullptr && weapon->BurstShot && !BurstShot;
    MenuItem6->setEnabled(weapon != nullptr && weapon->BurstShot);
    MenuItem6->setChecked(BurstShot);
    RefreshUI();
  } else if (key == 'V' || key == vk::NumPlus) {
    CycleAim();
    RefreshUI();
  } else if (key >= vk::F1 && key <= vk::F5) {
    ib_scClick(key - vk::F1);
  } else {
    WindowKey(key);
  }
  // The examine cursor stays on the player's map.
  pMap pmap = player->CurrentMap;
  // Must happen before ExecuteOrders, whose examine case indexes Nodes with ExaminePos; a cursor
  // moved to -1 becomes 0 and one at MaxX becomes MaxX - 1.
  auto clamp = [](int16_t& v, int size) { v = static_cast<int16_t>(std::clamp<int>(v, 0, size - 1)); };
  clamp(zDisplay->ExaminePos.X, pmap->MaxX);
  clamp(zDisplay->ExaminePos.Y, pmap->MaxY);
  CrossMapEdge();
  out_game->setFocus();
  if (order) ExecuteOrders();
}

// Carries out PlayerOrder, then redraws and refreshes whatever the outcome. A case sets acting
// when the deed takes time; only then is the world given its turn, once the action points are down
// to 0 or less.
void TDisplayForm::ExecuteOrders() {
  TCitizen* player = PlayerCitizen();
  if (player == nullptr) return;
  if (Dead && PlayerOrder.Action != paMove && PlayerOrder.Action != paSelectMode) return;
  TWorld* world = WorldMap.get();
  bool acting = false;
  bool mapChanged = false;
  // Running trades stamina for time. A walked step costs 2 action points, a run one costs 1 point
  // and 3 stamina, so 2 points buy a runner two steps before the world moves and a walker one.
  auto charge = [&](int walkCost, int runStamina) {
    if (player->IsRunning) {
      player->ActionPoints -= 1;
      player->fStamina -= runStamina;
    } else {
      player->ActionPoints -= walkCost;
    }
    acting = true;
  };
  switch (PlayerOrder.Action) {
    case paIdle:
      player->ActionPoints -= 2;
      acting = true;
      break;
    case paReload:
      if (player->ReloadWeapon()) {
        LogLine("Weapon Reloaded !", clSuccess);
        player->ActionPoints -= 2;
        acting = true;
      } else {
        LogLine("You can't reload your weapon.", clFailure);
      }
      break;
    case paMove:
      charge(2, 3);
      // Both the world and the player have to switch maps before MoveManual, because TargetPos is
      // a tile of the new map.
      if (PlayerOrder.TargetMap != nullptr && PlayerOrder.TargetMap != player->CurrentMap) {
        mapChanged = true;
        world->CurrentMap = PlayerOrder.TargetMap;
        player->CurrentMap = PlayerOrder.TargetMap;
        LogLine("Entering " + PlayerOrder.TargetMap->Name + "...", clSuccess);
      }
      (void)player->MoveManual(PlayerOrder.TargetPos);
      break;
    case paAttackLoc:
      // Leaves before charge, so an exhausted player loses nothing and the world stays still.
      if (player->fStamina <= 0) {
        LogLine("You are too tired to attack.", clTooTired);
        break;
      }
      charge(2, 5);
      player->AttackLoc(PlayerOrder.TargetPos, BurstShot, AimAt);
      zDisplay->ForceFullRedraw = true;
      // The attack may have killed the selected creature, and a dead one must not remain the
      // target.
      if (zDisplay->Selected && !Deref(zDisplay->Selected)->fAlive) {
        zDisplay->Selected.reset();
        CurrentTarget = {};
      }
      break;
    case paInteract:
      player->ActionPoints -= 2;
      if (Deref(PlayerOrder.TargetNPC) != nullptr) {
        // A creature that left the world since it was chosen reads as nil and is not used.
        if (player->GetDistanceTo(PlayerOrder.TargetNPC) < 2) {
          // Job is set to the order's mode for the length of the call and put back after; an early
          // exit between these lines would leave the player with the wrong job.
          const auto job = player->Job;
          player->Job = static_cast<TJobType>(PlayerOrder.Mode);
          player->Interact(PlayerOrder.TargetNPC);
          player->Job = job;
          acting = true;
        }
      } else if (Deref(PlayerOrder.TargetObj) != nullptr) {
        acting = true;
        // acting is passed by reference so that a shop visit can clear it again.
        InteractWith(PlayerOrder.TargetObj, mapChanged, acting);
      }
      break;
    case paUseItem: {
      player->ActionPoints -= 2;
      const auto& list = player->Inventory->List;
      const int32_t slot = PlayerOrder.Slot;
      // Slot comes from a shortcut and the inventory may have changed since, so range and category
      // are both checked.
      if (slot >= 0 && slot < static_cast<int32_t>(list.size()) &&
          list[static_cast<std::size_t>(slot)].Category == itMiscItem) {
        const auto* item = static_cast<const TMiscItemDef*>(list[static_cast<std::size_t>(slot)].Data);
        // The name is copied before UseItem, which may use up the stack.
        const std::string name = item != nullptr ? item->Name.str() : std::string();
        if (player->UseItem(slot)) {
          LogLine("You used your " + name, clSuccess);
        } else {
          LogLine("You failed at using your " + name + ".", clFailure);
        }
      }
      break;
    }
    // Costs no action points and leaves acting false, so looking around never advances the world.
    case paExamineMode: {
      CurrentTarget = GetTargetAtPost(zDisplay->ExaminePos);
      const TPos at = zDisplay->ExaminePos;
      const TActivator* object =
          Deref(player->CurrentMap->Nodes[static_cast<std::size_t>(at.X)][static_cast<std::size_t>(at.Y)].Activator);
      // A dynamic_cast of nil yields nil, so an empty tile needs no test of its own.
      if (const auto* lock = dynamic_cast<const TLockable*>(object);
          lock != nullptr && (lock->kind == atDoor || lock->kind == atContainer)) {
        LogLine(lock->Name + " - Difficulty: " + lock->GetRelativeDifficulty(Player) +
                    " - Security: " + std::to_string(lock->Security),
                clExamine);
      } else if (object != nullptr) {
        LogLine(object->Name, clExamine);
      }
      for (const pCreature& c : player->CurrentMap->NPCList) {
        TCitizen* npc = Deref(c);
        if (IsCreatureAlive(c) && c != Player && npc->Position.X == at.X && npc->Position.Y == at.Y) {
          LogLine(npc->DescriptionFull(), clExamine);
        }
      }
      break;
    }
    default:
      break;
  }
  if (acting) {
    if (player->ActionPoints <= 0) {
      // Repainted at once, because ProtoLife runs to its end before the event loop could draw the
      // label.
      lbl_ap->setText("AI Turn...");
      lbl_ap->repaint();
      world->ProtoLife(world->CurrentMap);
    }
    if (Invincible1->isChecked()) HealGod(*player);
  }
  // A new map needs the whole picture rebuilt; otherwise the quick build is enough.
  if (mapChanged) {
    zDisplay->BuildFullDisplay(false);
  } else {
    zDisplay->BuildQuickDisplay(false);
  }
  out_game->Repaint();
  RefreshUI();
}

// Handles one object by its kind. The caller has already checked that the target exists; at a
// distance of 2 or more nothing happens.
void TDisplayForm::InteractWith(const pActivator& target, bool& mapChanged, bool& acting) {
  TCitizen* player = PlayerCitizen();
  TActivator* object = Deref(target);
  if (player->GetDistanceTo(target) >= 2) return;
  switch (object->kind) {
    case atDoor:
      if (!object->Use(Player)) LogLine("You were unable to pick the lock", clFailure);
      break;
    case atContainer: {
      auto* box = static_cast<TLockable*>(object);
      if (box->Unlock(Player)) {
        LogLine("You succesfully opened the " + AsciiLower(object->Name), clSuccess);
        OpenContainerWindow(target);
      } else {
        LogLine("You failed to pick the lock.", clFailure);
      }
      break;
    }
    case atStair: {
      (void)object->Use(Player);
      // Using the stair moves the player, so the world's current map follows, and mapChanged asks
      // ExecuteOrders for a full redraw.
      WorldMap->CurrentMap = player->CurrentMap;
      mapChanged = true;
      break;
    }
    case atShop:
      // Opening a shop is not an action in the world, so ExecuteOrders skips the world's turn.
      acting = false;
      OpenShopWindow(target);
      break;
    case atWorkItem:
      if (object->Use(Player)) {
        LogLine("You use the " + AsciiLower(object->Name) + ".", clSuccess);
      } else {
        LogLine("You can't use the " + AsciiLower(object->Name) + ".", clFailure);
      }
      break;
    case atSleep:
      SleepInBed(target);
      break;
    case atFoodDistro:
      if (object->Use(Player)) {
        LogLine("You eat some food.", clSuccess);
      } else {
        LogLine("You can't eat.", clFailure);
      }
      break;
    default:
      break;
  }
}

// Switches between walking and running; with stamina below 1 the result is walking whichever was
// set.
void TDisplayForm::ib_runtoggleClick() {
  TCitizen* player = PlayerCitizen();
  if (player == nullptr) return;
  player->IsRunning = !player->IsRunning;
  if (player->fStamina < 1) player->IsRunning = false;
  if (player->IsRunning) {
    ShowUiSprite(ib_runtoggle, kUiRun);
    LogLine("You are running.", clSuccess);
  } else {
    ShowUiSprite(ib_runtoggle, kUiWalk);
    // One leftover point can't pay for a walked step of 2, so it ends the turn: the world moves
    // and the player goes on with 2 points.
    if (player->ActionPoints == 1) {
      WorldMap->ProtoLife(WorldMap->CurrentMap);
      if (Invincible1->isChecked()) HealGod(*player);
      zDisplay->BuildQuickDisplay(false);
      out_game->Repaint();
    }
    LogLine("You are walking.", clSuccess);
    player->ActionPoints = 2;
  }
  RefreshUI();
}

// Uses the inventory slot bound to a shortcut button, numbered 0 to 4; -1 means that nothing is
// bound.
void TDisplayForm::ib_scClick(int index) {
  TCitizen* player = PlayerCitizen();
  if (player == nullptr || index < 0 || index >= 5) return;
  const int32_t slot = UIShortcuts[static_cast<std::size_t>(index)];
  if (slot != -1) {
    PlayerOrder.Action = paUseItem;
    PlayerOrder.Slot = slot;
    ExecuteOrders();
    player = PlayerCitizen();
    const auto& list = player->Inventory->List;
    // The use may have emptied the slot or shortened the list, in which case the shortcut is
    // released so that it can't point at something else later.
    if (slot < 0 || slot >= static_cast<int32_t>(list.size()) ||
        list[static_cast<std::size_t>(slot)].Category == itNone) {
      ShowUiSprite(ib_sc[static_cast<std::size_t>(index)], kUiEmptySlot);
      UIShortcuts[static_cast<std::size_t>(index)] = -1;
    }
  }
  RefreshUI();
}

// Also sets fAlive again, so a killing blow is undone if this runs before RefreshUI looks for
// death.
void TDisplayForm::HealGod(TCitizen& player) {
  if (player.MyBody) {
    for (TBodyPart part : {bpBody, bpHead, bpArm, bpLeg}) player.MyBody->Heal(part, 100);
  }
  player.fAlive = true;
}

// Brings labels, pictures and buttons into line with the player, and settles some state on the
// way: running ends without stamina, burst fire ends with a weapon that lacks it, and death is
// noticed here.
void TDisplayForm::RefreshUI() {
  TCitizen* player = PlayerCitizen();
  if (player == nullptr) return;
  if (Invincible1->isChecked()) {
    HealGod(*player);
    player->Score.Score = 0;
  }
  auto setText = [](QLabel* l, const QString& text) {
    l->setText(text);
    l->adjustSize();
  };
  setText(lbl_stance, player->IsRunning ? "Running" : "Walking");
  setText(lbl_ap, QString("AP: %1").arg(player->ActionPoints));
  setText(lbl_money, QString("Money: %1$").arg(player->Money));
  const TMap* map = WorldMap->CurrentMap;
  setText(lbl_loc1, QString::fromStdString(map->Name));
  setText(lbl_loc2, QString("[%1,%2] - [%3,%4]")
                        .arg(map->PosX)
                        .arg(map->PosY)
                        .arg(player->Position.X)
                        .arg(player->Position.Y));
  setText(lbl_score, QString("Score: %1").arg(player->Score.Score));
  // Indexed by AimAt; the gaps are values without a caption, for which the label keeps its text.
  static const char* const kAimTexts[10] = {"Single Shot",  "Target Head", "Target Arms",    "Target Legs",
                                           nullptr,        nullptr,       nullptr,          "Target Torso",
                                           "Target Stomack", "Target Heart"};
  if (AimAt < 10 && kAimTexts[AimAt] != nullptr) setText(lbl_aim, kAimTexts[AimAt]);
  RefreshBodyPanel(*player);
  setText(lbl_stamina, QString("%1/%2").arg(player->fStamina).arg(player->GetMaxStamina()));
  if (player->fStamina < 1) {
    if (player->IsRunning) {
      LogLine("You stop running to catch your breath.", clFailure);
      player->ActionPoints = 2;
    }
    player->IsRunning = false;
    ShowUiSprite(ib_runtoggle, kUiWalk);
  }
  RefreshNeedsAndTimes(*player);
  RefreshTargetPanel(*player);
  if (const TWeapon* weapon = player->GetWeapon()) {
    RefreshWeaponPicture(*weapon);
    if (!weapon->BurstShot) {
      BurstShot = false;
      MenuItem6->setChecked(false);
    }
    QString text = QString::fromStdString(weapon->Name.str());
    if (BurstShot) text += " [B]";
    setText(lbl_weapon, text);
    // Equipped indexes the inventory, so it is range-checked before use. The first number is what
    // the carried slot has loaded, the second what the weapon holds; throwing weapons show no
    // count.
    if (weapon->UsesAmmo && weapon->AmmoType != amThrow && player->Equipped >= 0 &&
        player->Equipped < static_cast<int>(player->Inventory->List.size())) {
      setText(lbl_ammo, QString("Ammo: %1/%2")
                            .arg(player->Inventory->List[static_cast<std::size_t>(player->Equipped)].Magazine)
                            .arg(weapon->Magazine));
      lbl_ammo->show();
    } else {
      lbl_ammo->hide();
    }
  }
  const TLegalStatus legal = LegalStatus(player->AlertLevel, player->GetSkills(skStealth));
  setText(lbl_legal, legal.Text);
  lbl_legal->setStyleSheet(LabelColour(legal.Colour));
  RefreshPlayerWindows();
  for (int i = 0; i < 5; ++i) {
    const int32_t slot = UIShortcuts[static_cast<std::size_t>(i)];
    const auto& list = player->Inventory->List;
    TImage32* b = ib_sc[static_cast<std::size_t>(i)];
    // A slot's contents can change behind its shortcut, so the button is live only while a misc
    // item is still there.
    if (slot >= 0 && slot < static_cast<int32_t>(list.size()) &&
        list[static_cast<std::size_t>(slot)].Category == itMiscItem) {
      ButtonEnable(b);
    } else {
      ButtonDisable(b);
    }
  }
  if (IsCreatureAlive(zDisplay->Selected)) {
    ButtonEnable(ib_attack);
  } else {
    ButtonDisable(ib_attack);
  }
  // Dead lets this happen once per death. It is set before the message, so a refresh while the
  // message is open doesn't announce the death again.
  if (!player->fAlive && !Dead) {
    TimerDebug->SetEnabled(false);
    player->SpriteID = kNpcGhost;
    Dead = true;
    ShowMessage("Total Score: " + std::to_string(player->Score.Score) +
                "\n\r\n\rYou have been killed.\n\rYou can still continue to move around as a ghost to observe "
                "the other people.");
    LogLine("You are dead !", clFailure);
  }
  ib_attack->setProperty("hint", BurstShot ? "Burst Shot" : "Single Shot");
  // The button was enabled above with the previous hint, so the tip is renewed here. It is changed
  // only on an active button, since a tip would make a disabled one count as active.
  if (ButtonIsActive(ib_attack)) ib_attack->setToolTip(ib_attack->property("hint").toString());
  // Has to come after the aim text set earlier, which it replaces.
  if (BurstShot) setText(lbl_aim, "Burst Shot");
  MenuItem6->setChecked(BurstShot);
  for (TImage32* icon : img_eff) icon->hide();
  const TQuickStringList effects = player->Modifiers.GetAllFX();
  // At most five effects are shown. An unknown ID leaves its place empty: if the second has no
  // definition, the third still appears in the third icon.
  for (std::size_t k = 0; k < effects.size() && k < 5; ++k) {
    const PItemEffect effect = FindEffect(*WorldMap->DB, effects[k].str());
    if (effect == nullptr) continue;  // an ID without a definition shows no icon
    TImage32* icon = img_eff[k];
    if (effect->SpriteID >= 0 && effect->SpriteID < static_cast<int>(zDisplay->BitEffectList.size())) {
      icon->Bitmap = zDisplay->BitEffectList[static_cast<std::size_t>(effect->SpriteID)];
      icon->Changed();
    }
    icon->setToolTip(QString::fromStdString(effect->Name.str()));
    icon->show();
  }
  rich_log->Repaint();
  // Returns the focus to the picture so that the next key goes to the game.
  out_game->setFocus();
  output->Repaint();
}

// Shows an effect icon's tool tip as a label while the mouse is over it. The event is passed on to
// the base class, so the icon still receives it.
bool TDisplayForm::eventFilter(QObject* watched, QEvent* event) {
  for (TImage32* icon : img_eff) {
    if (watched != icon) continue;
    if (event->type() == QEvent::Enter && icon->isVisible()) {
      lbl_effectinfo->setText(icon->toolTip());
      lbl_effectinfo->adjustSize();
      lbl_effectinfo->show();
    } else if (event->type() == QEvent::Leave) {
      lbl_effectinfo->hide();
    }
  }
  return QMainWindow::eventFilter(watched, event);
}

// Rebuilds SelectList from the creatures the player can see, nearest first, and makes SelectID the
// index of the current target within it. A creature target that is no longer listed is dropped
// together with the selection.
void TDisplayForm::RefreshTargetList(bool HostileOnly) {
  TCitizen* player = PlayerCitizen();
  TCreatureList list = WorldMap->GetVisibleNPCList(Player);
  if (list.empty() && CurrentTarget.Kind == tgCreature) {
    zDisplay->Selected.reset();
    CurrentTarget = {};
    SelectList.clear();
    return;
  }
  if (HostileOnly) {
    // Runs backwards so that an erase doesn't shift entries still to be visited. A creature stays
    // if the player counts it as a foe or if it fights or flees from the player.
    for (std::size_t i = list.size(); i-- > 0;) {
      if (!player->IsFoe(list[i]) && !FightsOrFleesFrom(*Deref(list[i]), Player)) {
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
      }
    }
  }
  // Stable: equal distances keep their order.
  std::stable_sort(list.begin(), list.end(), [player](const pCreature& a, const pCreature& b) {
    return player->GetDistanceTo(a) < player->GetDistanceTo(b);
  });
  SelectList = list;
  // The old index belongs to the old order, so the target is looked up again. With HostileOnly a
  // peaceful target is filtered out, and the next cycling then begins at the nearest foe.
  SelectID = -1;
  if (CurrentTarget.Kind == tgCreature && IsCreatureAlive(CurrentTarget.Creature)) {
    const auto at = std::find(SelectList.begin(), SelectList.end(), CurrentTarget.Creature);
    if (at != SelectList.end()) SelectID = static_cast<int>(at - SelectList.begin());
  }
  if (SelectID == -1 && CurrentTarget.Kind == tgCreature) {
    CurrentTarget = {};
    zDisplay->Selected.reset();
  }
}

// Steps to the next creature of the refreshed list and wraps round: of three entries, index 2 is
// followed by 0, and -1 also leads to 0, the nearest.
TzTarget TDisplayForm::TargetCycling(bool HostileOnly) {
  RefreshTargetList(HostileOnly);
  if (!SelectList.empty()) {
    SelectID = SelectID + 1 >= static_cast<int>(SelectList.size()) ? 0 : SelectID + 1;
    const pCreature& c = SelectList[static_cast<std::size_t>(SelectID)];
    zDisplay->Selected = c;
    CurrentTarget = {tgCreature, c, {}, Deref(c)->Position};
    zDisplay->ExaminePos = Deref(c)->Position;
  }
  if (TCitizen* selected = Deref(zDisplay->Selected)) LogLine("You look at " + selected->Description(), clSuccess);
  return CurrentTarget;
}

// Goes from body to head, arm, leg and back to body. A weapon without aimed shots, or no weapon,
// resets the aim to the body. The caller must have made sure that there is a player.
TBodyPart TDisplayForm::CycleAim() {
  const TWeapon* weapon = PlayerCitizen()->GetWeapon();
  if (weapon != nullptr && weapon->AimShot) {
    switch (AimAt) {
      case bpBody: AimAt = bpHead; break;
      case bpHead: AimAt = bpArm; break;
      case bpArm: AimAt = bpLeg; break;
      case bpLeg: AimAt = bpBody; break;
      default: break;
    }
  } else {
    AimAt = bpBody;
  }
  return AimAt;
}

// Without a game any click opens the new game dialog. Otherwise the right button opens a menu, the
// middle one attacks the tile, and the left one steps to a neighbouring tile, selects a distant
// creature or walks.
void TDisplayForm::out_gameMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y) {
  out_game->setFocus();
  if (!GameActive) {
    New1Click();
    return;
  }
  TCitizen* player = PlayerCitizen();
  const TPos tile = MouseToPos({x, y});
  const int dx = player->Position.X - tile.X;
  const int dy = player->Position.Y - tile.Y;
  CurrentTarget = GetTargetAtPost(tile);
  RefreshUI();
  bool creatureSelected = false;
  if (CurrentTarget.Kind == tgCreature) {
    zDisplay->Selected = CurrentTarget.Creature;
    // The list is cut down to the clicked creature so that SelectID 0 matches it.
    SelectList = {CurrentTarget.Creature};
    SelectID = 0;
    zDisplay->BuildQuickDisplay(true);
    creatureSelected = button == Qt::LeftButton;
  }
  if (button == Qt::RightButton) {
    if (CurrentTarget.Kind == tgCreature) {
      ShowCreaturePopUp(CurrentTarget.Creature);
    } else {
      pop_rightclick->popup(QCursor::pos());
    }
    return;
  }
  if (button == Qt::MiddleButton) {
    // Mode and Slot are carried over, while the targets of an earlier order are cleared.
    PlayerOrder = {paAttackLoc, PlayerOrder.Mode, {}, {}, PlayerOrder.Slot, player->CurrentMap, tile};
    ExecuteOrders();
    return;
  }
  if (button != Qt::LeftButton) return;
  // With the player on (10, 10), a click on (11, 9) gives dx -1 and dy 1, a single step; the
  // player's own tile counts as well.
  if (dx >= -1 && dx <= 1 && dy >= -1 && dy <= 1) {
    PlayerOrder = {paMove, PlayerOrder.Mode, {}, {}, PlayerOrder.Slot, player->CurrentMap, tile};
    CrossMapEdge();
    InteractWithBlockingObject();
    ExecuteOrders();
    return;
  }
  if (creatureSelected) return;
  // Other modifier flags, such as the keypad's, are masked out. Shift takes one step along the
  // path, no modifier walks it all, and Ctrl or Alt does nothing.
  const auto mods = shift & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
  if (mods == Qt::ShiftModifier) {
    WalkTo(tile, true);
  } else if (mods == Qt::NoModifier) {
    WalkTo(tile, false);
  }
}

// Walks along the path that SearchPath leaves in CalculatedPath, whose next step is at the back.
// Each step is an ordinary move order with its full cost, so the world may act in between.
void TDisplayForm::WalkTo(TPos tile, bool oneStep) {
  TCitizen* player = PlayerCitizen();
  if (!player->SearchPath(player->CurrentMap, tile) || player->CalculatedPath.empty()) return;
  const TPos next = player->CalculatedPath.back();
  const auto& first = player->CurrentMap->Nodes[static_cast<std::size_t>(next.X)][static_cast<std::size_t>(next.Y)];
  // An object that blocks the very first step keeps the walk from starting.
  if (Deref(first.Activator) != nullptr && first.BlockPath) return;
  while (GameActive && !Player->Get()->CalculatedPath.empty()) {
    player = PlayerCitizen();
    // Remembered so that the walk can stop when the player has lost health during the step.
    const int16_t health = player->fHealth;
    const TPos step = player->CalculatedPath.back();
    PlayerOrder = {paMove, PlayerOrder.Mode, {}, {}, PlayerOrder.Slot, player->CurrentMap, step};
    const auto& node =
        WorldMap->CurrentMap->Nodes[static_cast<std::size_t>(step.X)][static_cast<std::size_t>(step.Y)];
    const auto* door = dynamic_cast<const TLockable*>(Deref(node.Activator));
    if (door != nullptr && door->kind == atDoor && door->fLocked) {
      LogLine("The door is locked", clFailure);
      rich_log->setFocus();
      rich_log->Repaint();
      out_game->setFocus();
      return;
    }
    ExecuteOrders();
    // Leaves the rest of the path unused; the next click searches anew.
    if (oneStep) return;
    if (!GameActive) return;
    player = PlayerCitizen();
    // The step itself may have emptied the path, and pop_back on an empty list is undefined.
    if (!player->CalculatedPath.empty()) player->CalculatedPath.pop_back();
    if (player->fHealth < health) return;
  }
}
