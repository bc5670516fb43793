// The game's lifecycle in the game window: first show, new game, load, save, close, full screen, exit, and
// the preferences read at the first show and written at the close.
#include "ui/game/MainWindow.h"

#include <QLabel>
#include <QMenu>
#include <QCheckBox>
#include <QSpinBox>
#include <QComboBox>
#include <QCloseEvent>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <exception>

#include "base/Files.h"
#include "base/Random.h"
#include "base/Text.h"
#include "content/Database.h"
#include "content/Items.h"
#include "platform/Dialogs.h"
#include "platform/Image32.h"
#include "platform/QtText.h"
#include "platform/RichLog.h"
#include "platform/Timers.h"
#include "ui/dialogs/GameSetupForm.h"
#include "ui/dialogs/InitForm.h"
#include "ui/dialogs/PlayerGenForm.h"
#include "ui/game/DisplayEngine.h"
#include "ui/game/WindowPlacement.h"
#include "world/Map.h"
#include "world/SavedGame.h"
#include "world/World.h"
#include "world/citizens/Citizen.h"
#include "world/factions/Factions.h"
#include "world/objects/Activator.h"

namespace {

// The instance names of the windows whose placement the preferences keep, besides the game window.
struct TPlacedWindow {
  const char* Name;
  // A pointer to a member, so one table drives both directions: Place writes through it at the
  // first show and ReadControlsIntoPrefs stores through it at the close. A further window needs
  // only a row here and its field in TPreferences.
  TWindowPlacement TPreferences::*Placement;
};
constexpr TPlacedWindow kPlacedWindows[] = {{"InventoryForm", &TPreferences::Inventory},
                                            {"MapForm", &TPreferences::Map},
                                            {"CharaForm", &TPreferences::Journal}};

// The screens' areas for a window's client area: less its frame, when the window already has one.
std::vector<TScreenArea> ScreenAreas(const QWidget* window) {
  QMargins frame;
  if (window != nullptr) {
    const QRect g = window->geometry(), f = window->frameGeometry();
    // The margins are the distances between the client area and the outer frame. With the frame's
    // top at y 100 and the client area's at y 130, the top margin is 30, and each screen's area
    // then starts 30 pixels lower.
    frame = QMargins(g.left() - f.left(), g.top() - f.top(), f.right() - g.right(), f.bottom() - g.bottom());
  }
  // A window not shown yet has no frame to measure: room is kept for the title bar a window manager adds.
  if (frame.isNull()) frame.setTop(kTitleBarHeight);
  std::vector<TScreenArea> areas;
  for (const QScreen* screen : QGuiApplication::screens()) {
    // availableGeometry leaves out space the desktop reserves, such as a task bar, so a fitted
    // window does not end up under it.
    const QRect r = screen->availableGeometry().marginsRemoved(frame);
    areas.push_back({r.x(), r.y(), r.width(), r.height()});
  }
  return areas;
}

// Places a window from the preferences and keeps what was used, so the file gets back a placement that
// shows, never the one read.
void Place(QWidget* window, TWindowPlacement& at) {
  // The preference is fitted even when the window is null, so the value written at the close is a
  // fitted one in either case.
  at = FitPlacement(at, ScreenAreas(window));
  // A width or height of zero or less counts as no stored placement, and the window keeps the
  // geometry it has.
  if (window != nullptr && at.Width > 0 && at.Height > 0) window->setGeometry(at.posX, at.posY, at.Width, at.Height);
}

}  // namespace

void TDisplayForm::PlaceWindowsFromPrefs() {
  for (const TPlacedWindow& w : kPlacedWindows) Place(Windows.Find(w.Name), Prefs.*w.Placement);
}

void TDisplayForm::ReadControlsIntoPrefs() {
  for (const TPlacedWindow& w : kPlacedWindows) {
    // A window never shown this run keeps the place it was given: it has none of its own to write.
    if (const QWidget* window = Windows.Find(w.Name); window != nullptr && TWindowPlacer::WasShown(window)) {
      // geometry() is the client area without the frame, the same rectangle Place hands to
      // setGeometry. Storing frameGeometry() instead would shift the window by its title bar on
      // each run.
      const QRect g = window->geometry();
      Prefs.*w.Placement = {g.x(), g.y(), g.width(), g.height()};
    }
  }
  // These come from the dialog's controls as they stand, accepted or not, and so replace what
  // New1Click stored from the accepted setup. ck_factions is not stored, because FormShow derives
  // it from the faction count.
  if (const TGameSetupForm* f = GameSetupForm) {
    Prefs.Skin = FromQString(f->cb_skin->currentText());
    Prefs.CityX = f->ed_wx->value();
    Prefs.CityY = f->ed_wy->value();
    Prefs.SectX = f->ed_bx->value();
    Prefs.SectY = f->ed_by->value();
    Prefs.Seed = f->ed_seed->value();
    Prefs.Mode = f->ComboBox1->currentIndex();
    Prefs.Factions = f->sp_factioncount->value();
    Prefs.Gangs = f->ck_gangs->isChecked();
    Prefs.Respawn = f->ck_respawn->isChecked();
  }
}

void TDisplayForm::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  // Qt sends a show event at every show, for instance after the window was hidden. The flag is set
  // before FormShow runs, so a show event arriving during it cannot start the setup again.
  if (fShown) return;
  fShown = true;
  FormShow();
}

// Runs once, from the first show event. The order matters: the preferences are loaded before the
// placements, the skin, the menu checks and the setup dialog's controls are taken from them.
void TDisplayForm::FormShow() {
  setWindowTitle("Vantrel 0.6.9");
  for (TImage32* b : {ib_attack, ib_reload, ib_runtoggle, ib_sc[1], ib_sc[0], ib_sc[2], ib_sc[3], ib_sc[4],
                      ib_inventory, ib_map, ib_chara}) {
    ButtonDisable(b);
  }
  UIShortcuts.fill(-1);
  UpdateLoadItem();
  // A path set before the first show is kept; only an empty one is replaced by the default place.
  if (PrefsFile.empty()) PrefsFile = PreferencesFile(ProgramFolder() / "vantrel");
  LoadPreferences(PrefsFile, Prefs);
  PlaceWindowsFromPrefs();
  CurrentSkin = Prefs.Skin;
  KeepAspectRatio1->setChecked(Prefs.AspectRatio);
  (Prefs.ResizeMode ? N111 : Autofit1)->setChecked(true);
  // The resize mode can be chosen only while the aspect ratio is kept, so the submenu follows that
  // check mark.
  ResizeMode1->setEnabled(KeepAspectRatio1->isChecked());
  Hidemousecursoringame1->setChecked(Prefs.HideMouse);
  HideIngamecursor1->setChecked(Prefs.HideCursor);
  Place(this, Prefs.MainForm);
  if (GameSetupForm) {
    TGameSetupForm* f = GameSetupForm;
    // The blockers last until the end of this block, so setting the controls one by one does not
    // run their handlers on a half-filled dialog. ModeChanged and SpawnClicked are called directly
    // below, once all values are in.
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
    // Derived from the count: 0 factions leaves the box unchecked, 3 checks it.
    f->ck_factions->setChecked(Prefs.Factions > 0);
    f->ck_gangs->setChecked(Prefs.Gangs);
    f->ck_respawn->setChecked(Prefs.Respawn);
    f->ModeChanged();
    f->SpawnClicked();
    // The menu item is read at each call, not copied here, so switching it later takes effect in
    // the dialog.
    f->DebugMessagesChecked = [this] { return ShowDebugMessages1->isChecked(); };
  }
  lbl_loc2->setText("          - - - - - Welcome To KEP click in the dark to begin - - - - -");
  lbl_loc2->adjustSize();
}

void TDisplayForm::UpdateLoadItem() { LoadCharacter1->setEnabled(std::filesystem::exists(WorldSaveFile())); }

// Expects zDisplay to exist already, since the world's data is linked into it. On false or an
// exception the half-built world stays in WorldMap, and the caller must clear it away with
// FailStart.
bool TDisplayForm::BuildGame(const TGameSetup& settings, bool testRing, std::string& error) {
  // The record files' notices ("File Outdated: ", "File Unreadable: ") are the player's to see.
  WorldMap = std::make_unique<TWorld>(settings, InitForm->game_log, InitForm->Gauge1,
                                      [](std::string_view message) { ShowMessage(message); });
  TWorld* world = WorldMap.get();
  world->MyAddr = world;
  // The database is read while the world is constructed, so its failure is known here, before
  // anything is linked or generated.
  if (!world->DatabaseLoaded()) {
    error = world->LoadError();
    InitForm->game_log->AddLine(error);
    return false;
  }
  // The display is linked in two steps around the generation: the database before Initialize, the
  // rest after it.
  zDisplay->LinkDatabase(world);
  world->Initialize(world);
  zDisplay->FinalizeLinks(world);
  if (!world->Initialized) {
    error = "The city could not be generated.";
    return false;
  }
  // Drawn and not used: later draws depend on them.
  Random(world->Settings.RegionWidth);
  Random(world->Settings.RegionHeight);
  pMap start = nullptr;
  // A new game passes testRing and draws again until it gets a sector that exists and is not in
  // the crSpecial ring. A load draws once and takes whatever comes, because LoadSavegame moves to
  // the saved character's map afterwards.
  do {
    const int sx = Random(world->Settings.CityWidth);
    const int sy = Random(world->Settings.CityHeight);
    start = world->SectorMap(sx, sy);
  } while (testRing && (start == nullptr || start->Ring == crSpecial));
  // With no start map no creature is built, Player stays empty and the check below reports the
  // failure.
  if (start != nullptr) {
    world->CurrentMap = start;
    const TPos tile = world->GetRandomPosRND(start);
    Player = world->BuildNPC(world, 0, tile, start);
  }
  if (Deref(Player) == nullptr) {
    error = "The player could not be placed in the city.";
    return false;
  }
  return true;
}

// The game is dropped before the message box opens, so nothing of the failed start is left while
// the player reads the error. The load item depends on the save file again, since an earlier save
// may still be there.
void TDisplayForm::FailStart(std::string_view line, const std::string& error) {
  DropGame();
  InitForm->hide();
  out_game->Bitmap.SetSize(0, 0);
  out_game->ClearLayers();
  output->ClearLayers();
  out_game->Changed();
  CloseGame1->setEnabled(false);
  Debug2->setEnabled(false);
  SaveCharacter1->setEnabled(false);
  UpdateLoadItem();
  SystemLine(line);
  ShowMessage(error);
}

// Ends the game's data in a fixed order and can be called with no game present. GameClosing goes
// out first, while listeners can still reach the world; then the references to creatures and
// targets are released, then the world, and the display engine last.
void TDisplayForm::DropGame() {
  emit GameClosing();
  GameActive = false;
  EngineEnabled = false;
  // Lines the world writes while it is being freed go to the loading window. The destructor sets
  // InitForm to null first, and then the world's output is left as it is.
  if (WorldMap && InitForm) WorldMap->DebugOut = InitForm->game_log;
  Player.reset();
  PlayerOrder = {};
  SelectList.clear();
  SelectID = -1;
  CurrentTarget = {};
  WorldMap.reset();
  zDisplay.reset();
}

void TDisplayForm::EnableGameButtons() {
  for (TImage32* b : {ib_reload, ib_runtoggle, ib_sc[1], ib_sc[0], ib_sc[2], ib_sc[3], ib_sc[4], ib_inventory,
                      ib_map, ib_chara}) {
    ButtonEnable(b);
  }
  Display1->setEnabled(true);
  Debug2->setEnabled(true);
  for (TImage32* b : ib_sc) ShowUiSprite(b, kUiEmptySlot);
  ShowUiSprite(ib_runtoggle, kUiWalk);
  // -1 marks an empty slot, matching the empty-slot sprite just shown on the shortcut buttons.
  UIShortcuts.fill(-1);
}

void TDisplayForm::BeginStart(std::string_view line) {
  InitForm->show();
  // repaint draws at once. The work that follows keeps the event loop from running, so an ordinary
  // update would not show until the start is over.
  InitForm->repaint();
  CurrentTarget = {};
  // GameActive is set only after BuildGame succeeded and is cleared by DropGame, so WorldMap is
  // not null here. The old game is closed before the caller builds the new one.
  if (GameActive) {
    WorldMap->DebugOut = InitForm->game_log;
    CloseGame1Click();
  }
  SystemLine(line);
  out_game->Bitmap.SetSize(0, 0);
}

void TDisplayForm::FinishStart() {
  WorldMap->ProtoLife(WorldMap->CurrentMap);
  // When the world reports an error the loading window stays open, so its log can still be read.
  if (!WorldMap->Error) InitForm->hide();
  Dead = false;
  CloseGame1->setEnabled(true);
  SaveCharacter1->setEnabled(true);
  // Enabled without looking for a save file; LoadCharacter1Click returns quietly when there is
  // none.
  LoadCharacter1->setEnabled(true);
}

void TDisplayForm::New1Click() {
  // Cancelling the dialog leaves a running game and the preferences untouched, because nothing has
  // been closed or copied yet.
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
  std::string error;
  // Covers the display engine and the world, and both ways of failing end in FailStart. Past this
  // block the world and the player are known to exist.
  try {
    InitForm->game_log->AddLine("Loading Display Engine...");
    zDisplay = std::make_unique<TDisplayEngine>(out_game, output);
    InitForm->game_log->AddLine("- Importing Graphics...");
    // Missing sprites are only logged and the start goes on.
    InitForm->game_log->AddLine(zDisplay->LoadGraphics() ? "- Done !" : "- Error while loading sprites !");
    Window1->setEnabled(true);
    if (!BuildGame(GameSetupForm->GameSetup, true, error)) {
      FailStart(" The new game could not be created.", error);
      return;
    }
  } catch (const std::exception& e) {
    // A skin file that cannot be read, or anything else that ends the start half way.
    FailStart(" The new game could not be created.", e.what());
    return;
  }
  TWorld* world = WorldMap.get();
  TCitizen* player = Deref(Player);
  player->FactionID = "player";
  player->FactionPtr = world->Factions->GetFaction("player");
  if (player->MyBody && !player->MyBody->LoadFromFile("Human")) {
    world->DebugMsg("The player's body file \"Human\" could not be read.");
  }
  zDisplay->Player = Player;
  zDisplay->KeepAspectRatio = KeepAspectRatio1->isChecked();
  zDisplay->Keep11Ratio = N111->isChecked();
  // The regions are evaluated after the two ratio options are set, and before the first picture is
  // built.
  zDisplay->EvaluateRegions();
  player->IsPlayer = true;
  EngineEnabled = true;
  // Set before the character dialog opens, so PlayerCitizen already returns the player while that
  // dialog is up.
  GameActive = true;
  zDisplay->BuildFullDisplay(false);
  // Up to here the world wrote to the loading window's log; from now on it writes to the message
  // log.
  world->DebugOut = rich_log;
  PlayerGenForm->World = world;
  PlayerGenForm->Player = Player;
  PlayerGenForm->exec();
  InitForm->repaint();
  EnableGameButtons();
  LogLine("You are " + player->Name + ", welcome to KEP !", clSuccess);
  player->Needs[nkSleep] = 0;
  player->Needs[nkHunger] = 0;
  player->fViewDistance = 10;
  // Health, body and stamina are filled after the character dialog has closed, since that dialog
  // works on this same player. The body gets its new maximum before MaxHeal, which would otherwise
  // heal to the old one.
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
  // The preferences are written at the start of a game as well as at the close. The skin is taken
  // from CurrentSkin, as the copy made after the dialog leaves it out.
  ReadPlacementsIntoPrefs();
  Prefs.Skin = CurrentSkin;
  if (!SavePreferences(PrefsFile, Prefs)) LogLine("The preferences could not be written.", clFailure);
  zDisplay->BuildFullDisplay(false);
}

void TDisplayForm::LoadCharacter1Click() {
  const auto path = WorldSaveFile();
  if (!std::filesystem::exists(path)) return;
  // This must be a copy: LoadSavegame closes the running game, which frees the world that owns
  // these settings.
  TGameSetup settings = GameActive ? WorldMap->Settings : GameSetupForm->GameSetup;
  std::string error;
  // The file is read before anything is closed, so an unreadable save leaves the running game as
  // it was.
  if (!TWorld::LoadFromFile(path, settings, error)) {
    ShowMessage(error);
    return;
  }
  LoadSavegame(settings);
  if (TCitizen* player = PlayerCitizen()) player->IsPlayer = true;
}

// Builds a new world from the settings with a fresh player, then reads the character file over
// that player. If the character cannot be read, the game goes on with the fresh one at its random
// start.
void TDisplayForm::LoadSavegame(const TGameSetup& settings) {
  BeginStart(" Loading Game...");
  std::string error;
  try {
    zDisplay = std::make_unique<TDisplayEngine>(out_game, output);
    zDisplay->Selected.reset();
    zDisplay->ExamineMode = false;
    (void)zDisplay->LoadGraphics();
    Window1->setEnabled(true);
    if (!BuildGame(settings, false, error)) {
      FailStart(" The saved game could not be loaded.", error);
      return;
    }
  } catch (const std::exception& e) {
    FailStart(" The saved game could not be loaded.", e.what());
    return;
  }
  TWorld* world = WorldMap.get();
  TCitizen* player = Deref(Player);
  zDisplay->Player = Player;
  player->IsPlayer = true;
  zDisplay->EvaluateRegions();
  std::string characterError;
  if (player->LoadFromFile(PlayerSaveFile(), &characterError)) {
    // The viewed map follows the loaded character, so the regions are evaluated a second time
    // before the display is built.
    world->CurrentMap = player->CurrentMap;
    zDisplay->KeepAspectRatio = KeepAspectRatio1->isChecked();
    zDisplay->Keep11Ratio = N111->isChecked();
    zDisplay->EvaluateRegions();
    zDisplay->BuildFullDisplay(false);
  } else if (!characterError.empty()) {
    InitForm->game_log->AddLine(characterError);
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
  // The game goes on with the fresh character; the player is told why, once the loading window is gone.
  if (!characterError.empty()) ShowMessage(characterError);
}

void TDisplayForm::SaveCharacter1Click() {
  TCitizen* player = PlayerCitizen();
  if (player == nullptr) return;
  std::string error;
  ShowMessage(SaveGame(*WorldMap, *player, error) ? std::string("Game Saved") : error);
}

void TDisplayForm::CloseGame1Click() {
  if (!GameActive) return;
  // The realtime timer is stopped before the world is freed, so no turn can run on it. Clearing
  // GameActive before DropGame makes a nested call, such as one from a GameClosing listener,
  // return at once.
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
  UpdateLoadItem();
}

void TDisplayForm::Fullscreen1Click() {
  if (!IsFullScreen) {
    // The flag changes before the window does, so code run by the resulting resize already sees
    // the new state.
    IsFullScreen = true;
    showFullScreen();
  } else {
    IsFullScreen = false;
    showNormal();
  }
}

void TDisplayForm::Exit1Click() {
  // Leaves full screen first, because ReadPlacementsIntoPrefs skips the window's placement while
  // the flag is set.
  if (IsFullScreen) Fullscreen1Click();
  close();
}

void TDisplayForm::ReadPlacementsIntoPrefs() {
  // A full-screen window has no placement of its own to keep; the display options are kept all the same.
  if (!IsFullScreen) {
    const QRect g = geometry();
    Prefs.MainForm = {g.x(), g.y(), g.width(), g.height()};
  }
  Prefs.AspectRatio = KeepAspectRatio1->isChecked();
  Prefs.ResizeMode = N111->isChecked();
  Prefs.HideMouse = Hidemousecursoringame1->isChecked();
  Prefs.HideCursor = HideIngamecursor1->isChecked();
}

void TDisplayForm::closeEvent(QCloseEvent* event) {
  // The preferences are read and written before the game is closed, so a failure there can still
  // be logged. Closing the game comes after hiding the windows and does nothing when no game runs.
  ReadPlacementsIntoPrefs();
  ReadControlsIntoPrefs();
  if (PrefsFile.empty()) PrefsFile = PreferencesFile(ProgramFolder() / "vantrel");
  if (!SavePreferences(PrefsFile, Prefs)) LogLine("The preferences could not be written.", clFailure);
  hide();
  if (InitForm) InitForm->hide();
  CloseGame1Click();
  event->accept();
  // The program ends with its game window, whatever other window is still open.
  QCoreApplication::quit();
}
