// The game window driven like a player: a new game through both dialogs, keys to orders, save, close, load.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QTest>
#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <initializer_list>

#include "base/Files.h"
#include "platform/Dialogs.h"
#include "platform/Image32.h"
#include "platform/RichLog.h"
#include "support/GameWindowFixture.h"
#include "support/QtTestApp.h"
#include "support/TempFolder.h"
#include "ui/dialogs/GameSetupForm.h"
#include "ui/dialogs/InitForm.h"
#include "ui/dialogs/PlayerGenForm.h"
#include "ui/game/DisplayEngine.h"
#include "ui/game/MainWindow.h"
#include "ui/game/WindowPlacement.h"
#include "world/Map.h"
#include "world/World.h"
#include "world/citizens/Citizen.h"
#include "world/objects/Activator.h"

namespace fs = std::filesystem;

namespace {

using GameWindowTest = TGameWindowFixture;

// The preferences file appears only on exit, and the test shows this in order: no file after
// show(), a file after the Exit action, then defaults read back from it. A test that needs the
// file earlier has to write it itself.
TEST_F(GameWindowTest, FirstStartThenExitWritesThePreferences) {
  window.show();
  EXPECT_EQ(window.windowTitle(), QString("Vantrel 0.6.9"));
  EXPECT_TRUE(window.lbl_loc2->text().contains("Welcome To KEP click in the dark to begin"));
  EXPECT_FALSE(window.LoadCharacter1->isEnabled()) << "no saved world yet";
  EXPECT_FALSE(TDisplayForm::ButtonIsActive(window.ib_reload));
  ASSERT_FALSE(fs::exists(window.PrefsFile));
  window.Exit1->trigger();
  ASSERT_TRUE(fs::exists(window.PrefsFile));
  TPreferences read;
  // A value put in beforehand: without it the comparison with the default would hold even if
  // loading changed nothing.
  read.Seed = -1;
  LoadPreferences(window.PrefsFile, read);
  EXPECT_EQ(read.Seed, TPreferences{}.Seed);
  EXPECT_EQ(read.MainForm.Width, window.width());
}

// Each pass builds its own form with its own ini file, so the full-screen pass can't read what the
// window pass wrote. The four menu options are set before the window closes and have to come back
// the same in both passes; only the expected placement differs.
TEST_F(GameWindowTest, ClosingKeepsTheDisplayOptionsAlsoInFullScreen) {
  for (const bool full : {false, true}) {
    SCOPED_TRACE(full ? "full screen" : "window");
    TDisplayForm form;
    form.PrefsFile = folder.Path() / (full ? "full.ini" : "window.ini");
    form.show();
    form.KeepAspectRatio1->setChecked(false);
    form.N111->setChecked(true);
    form.Hidemousecursoringame1->setChecked(true);
    form.HideIngamecursor1->setChecked(true);
    form.move(30, 40);
    // Read after the move and before going full screen. It is the geometry without the frame,
    // which is what the placement in the file is compared with.
    const QRect normal = form.geometry();
    // Copied before Fullscreen1Click: closing in full screen has to leave this placement in the
    // file, and neither the screen's size nor the position the window was moved to.
    const TWindowPlacement before = form.Prefs.MainForm;
    if (full) form.Fullscreen1Click();
    form.close();  // the window's own close button, not Exit, which leaves full screen first
    TPreferences read;
    LoadPreferences(form.PrefsFile, read);
    EXPECT_FALSE(read.AspectRatio);
    EXPECT_TRUE(read.ResizeMode);
    EXPECT_TRUE(read.HideMouse);
    EXPECT_TRUE(read.HideCursor);
    // A full-screen window writes no placement of its own.
    const TWindowPlacement want = full ? before : TWindowPlacement{normal.x(), normal.y(), normal.width(), normal.height()};
    EXPECT_EQ(read.MainForm.posX, want.posX);
    EXPECT_EQ(read.MainForm.Width, want.Width);
  }
}

TEST_F(GameWindowTest, ClicksOnTheHudBeforeAGameStartNothing) {
  window.show();
  bool asked = false;
  // A dialog that opens holds up the click that opened it, so the test can't close it from the
  // next line. This timer runs in the dialog's own event loop instead: every 5 ms it looks whether
  // the setup dialog is visible, notes that in asked and presses Button2 to let the click return.
  QTimer watch;
  QObject::connect(&watch, &QTimer::timeout, [&] {
    if (!setup.isVisible()) return;
    asked = true;
    QTest::mouseClick(setup.Button2, Qt::LeftButton);
  });
  watch.start(5);
  for (QWidget* control : std::initializer_list<QWidget*>{window.ib_inventory, window.ib_reload, window.ib_sc[0],
                                                          window.lbl_loc2, window.lbl_money, window.PanLeft}) {
    for (Qt::MouseButton button : {Qt::LeftButton, Qt::MiddleButton, Qt::RightButton}) {
      // The point (1, 1) lies just inside the control's corner, so the click goes to the control
      // itself whatever its size.
      QTest::mouseClick(control, button, {}, {1, 1});
      EXPECT_FALSE(asked) << control->objectName().toStdString() << " " << button;
      // Cleared after each click so that one control that opens the dialog isn't also reported for
      // all those after it.
      asked = false;
    }
  }
  EXPECT_FALSE(window.GameActive);
  // The view itself, in the dark, still starts one.
  QTest::mouseClick(window.out_game, Qt::LeftButton, {}, {window.out_game->width() / 2, 300});
  // True only if the timer fired while the dialog was up, so this also shows that the watch works
  // and that the silence of the controls above wasn't the timer's doing.
  EXPECT_TRUE(asked);
}

TEST_F(GameWindowTest, PreferencesFillTheNewGameDialogAndNoFactionsUntickSpawn) {
  // The file has to be there before show(): the checks follow it directly, with no other call in
  // between that could load it. The values differ from one another where two fields could be mixed
  // up, such as 7 and 9 for the city's position.
  folder.Write("vantrel.ini",
               "[display]\naspectratio=0\nresizemode=1\nhidemouse=1\nhidecursor=1\n"
               "[gameinit]\ncityX=7\ncityY=9\nseed=-5\nfactions=0\ngangs=0\nrespawn=0\nmode=3\n");
  window.show();
  // The display options come back as the menu's check states.
  EXPECT_FALSE(window.KeepAspectRatio1->isChecked());
  EXPECT_TRUE(window.N111->isChecked());
  EXPECT_FALSE(window.ResizeMode1->isEnabled()) << "the resize modes follow Keep Aspect Ratio";
  EXPECT_TRUE(window.Hidemousecursoringame1->isChecked());
  EXPECT_TRUE(window.HideIngamecursor1->isChecked());
  EXPECT_EQ(setup.ed_wx->value(), 7);
  EXPECT_EQ(setup.ed_wy->value(), 9);
  EXPECT_EQ(setup.ed_seed->value(), -5);
  EXPECT_FALSE(setup.ck_factions->isChecked());
  // A faction count of 0 stands for no faction spawning, so it clears the check box, and the count
  // box, having nothing to count, is disabled.
  EXPECT_EQ(setup.sp_factioncount->value(), 0);
  EXPECT_FALSE(setup.sp_factioncount->isEnabled());
  EXPECT_TRUE(setup.ck_gangs->isEnabled()) << "without gangs generic criminals are a free choice";
  EXPECT_FALSE(setup.ck_gangs->isChecked());
  EXPECT_FALSE(setup.ck_respawn->isChecked());
  EXPECT_EQ(setup.ComboBox1->currentIndex(), 3);
  EXPECT_TRUE(setup.Memo1->toPlainText().startsWith("Gang War")) << "the mode handler ran";

  // One gang is gangs spawning.
  folder.Write("vantrel.ini", "[gameinit]\nfactions=1\n");
  // A second form, because the first has already taken its preferences. Its setup dialog and its
  // file path are both set before show(), as the loaded values go into that dialog.
  TDisplayForm next;
  TGameSetupForm nextSetup{&next};
  next.GameSetupForm = &nextSetup;
  next.PrefsFile = window.PrefsFile;
  next.show();
  EXPECT_TRUE(nextSetup.ck_factions->isChecked());
  EXPECT_EQ(nextSetup.sp_factioncount->value(), 1);
}

// The order matters: the tool windows are added before show(), the controls are changed while the
// program runs, and Exit writes them all. Of the two tool windows only the inventory is shown,
// which separates a placement worth saving from a geometry that was merely set.
TEST_F(GameWindowTest, ExitWritesTheDialogsControlsAndTheWindowPlacements) {
  QWidget* inventory = window.Windows.Add("InventoryForm", TGameWindows::Placeholder("InventoryForm", "Inventory"));
  QWidget* map = window.Windows.Add("MapForm", TGameWindows::Placeholder("MapForm", "World Map"));
  window.show();
  inventory->show();
  map->setGeometry(10, 10, 200, 100);  // placed but never shown: nothing of its own to keep
  setup.ed_wx->setValue(8);
  setup.ed_wy->setValue(9);
  setup.ed_seed->setValue(77);
  setup.ck_respawn->setChecked(false);
  setup.ComboBox1->setCurrentIndex(2);
  inventory->setGeometry(40, 50, 300, 200);
  // Read back from the window and not taken from the numbers above, so that the comparison holds
  // if the platform adjusts the geometry it was asked for.
  const QRect placed = inventory->geometry();
  window.Exit1->trigger();
  TPreferences read;
  LoadPreferences(window.PrefsFile, read);
  EXPECT_EQ(read.CityX, 8);
  EXPECT_EQ(read.CityY, 9);
  EXPECT_EQ(read.Seed, 77);
  EXPECT_FALSE(read.Respawn);
  EXPECT_EQ(read.Mode, 2);
  EXPECT_EQ(read.Skin, "Default") << "the skin box holds its design value before the dialog was shown";
  EXPECT_EQ(QRect(read.Inventory.posX, read.Inventory.posY, read.Inventory.Width, read.Inventory.Height), placed);
  EXPECT_EQ(read.Map.Width, TPreferences{}.Map.Width) << "a window never shown writes no placement";

  // The next start puts the window back.
  TDisplayForm next;
  // The same file as the first form's, so what Exit wrote is what this start reads. The window has
  // to be registered under the same name before show() for its placement to find it.
  next.PrefsFile = window.PrefsFile;
  QWidget* again = next.Windows.Add("InventoryForm", TGameWindows::Placeholder("InventoryForm", "Inventory"));
  next.show();
  EXPECT_EQ(again->geometry(), placed);
}

// The two windows differ in one thing: stats has no position when first shown, while spy was moved
// beforehand. Centring must apply to the first and leave the second alone, and no longer apply
// once a window has been placed.
TEST_F(GameWindowTest, WindowsOpenCentredOnTheGameWindowAndWithTheirTitleBarOnAScreen) {
  QWidget* stats = window.Windows.Add("StatsForm", TGameWindows::Placeholder("StatsForm", "Engine Monitor"));
  QWidget* spy = window.Windows.Add("SpyForm", TGameWindows::Placeholder("SpyForm", "a-Life Spy"));
  window.show();
  window.move(60, 70);
  // Never placed: centred on the game window. Placed by its own code: where it was put.
  spy->move(5, 30);
  ASSERT_TRUE(window.Windows.Show("StatsForm"));
  ASSERT_TRUE(window.Windows.Show("SpyForm"));
  // The distance is the horizontal and vertical offsets added together, between the centres of the
  // outer frames. A tolerance of 8 pixels leaves room for halved odd sizes and for frame sizes
  // that are settled only when the window is up.
  EXPECT_LE((stats->frameGeometry().center() - window.frameGeometry().center()).manhattanLength(), 8);
  EXPECT_EQ(spy->pos(), QPoint(5, 30));
  // Moved by the player and shown again: it stays.
  stats->hide();
  stats->move(90, 100);
  stats->show();
  EXPECT_EQ(stats->pos(), QPoint(90, 100));

  // The loading window is centred at every show, wherever it was.
  for (int show = 0; show < 2; ++show) {
    // Moved into the corner before each show, so the second pass can't succeed merely because the
    // window still stands where the first one put it.
    init.move(0, 0);
    init.show();
    EXPECT_LE((init.frameGeometry().center() - window.frameGeometry().center()).manhattanLength(), 8) << show;
    init.hide();
  }
}

TEST_F(GameWindowTest, FirstStartCentresTheWindowOnTheScreenWithItsTitleBarOnIt) {
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  window.show();
  const QRect at = window.geometry();
  // geometry() leaves out the title bar, which sits above it. The top therefore has to be at least
  // a title bar's height below the screen's top, or the player has nothing to drag the window by.
  EXPECT_GE(at.top(), screen.top() + kTitleBarHeight);
  EXPECT_LE(std::abs(window.frameGeometry().center().x() - screen.center().x()), 2);
  EXPECT_LE(std::abs(window.frameGeometry().center().y() - screen.center().y()), 2);
}

TEST_F(GameWindowTest, SavedPlacementsWithTheTitleBarOffEveryScreenComeBack) {
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  // Saved positions are those of the client area, so the inventory's posY=0 looks valid and yet
  // puts its title bar above the screen. It needs to move down only, keeping x and size; the game
  // window at -2000, -900 is off the screen altogether and needs both axes corrected.
  folder.Write("vantrel.ini", "[inventory]\nposX=0\nposY=0\nWidth=300\nHeight=200\n"
                              "[mainform]\nposX=-2000\nposY=-900\nWidth=700\nHeight=580\n");
  QWidget* inventory = window.Windows.Add("InventoryForm", TGameWindows::Placeholder("InventoryForm", "Inventory"));
  window.show();
  EXPECT_GE(inventory->y(), screen.top() + kTitleBarHeight) << "its title bar above the top of the screen came down";
  EXPECT_EQ(inventory->x(), 0);
  EXPECT_EQ(inventory->size(), QSize(300, 200));
  EXPECT_TRUE(screen.contains(window.geometry().topLeft())) << "the game window came back onto the screen";
  EXPECT_EQ(window.width(), 700);
}

// The rule under test: a window whose title bar can still be grabbed on some screen stays exactly
// where it is, even if the rest hangs over an edge; otherwise it moves to the nearest screen, and
// no further than needed. The screens are passed in, so the result doesn't depend on the machine
// that runs the test.
TEST(WindowPlacement, OntoTheNearestScreenOnlyWhenTheTitleBarIsOnNone) {
  // Two screens side by side with different heights: the first covers x 0 to 1919, the second x
  // 1920 to 3199. The right edge to be held to is thus 3200 and the bottom is 1080 or 1024,
  // depending on the screen chosen.
  const std::vector<QRect> screens = {{0, 0, 1920, 1080}, {1920, 0, 1280, 1024}};
  struct TCase {
    // The window without its title bar, which lies directly above this rectangle; hence y = 0
    // counts as a bar off the screen.
    QRect client;
    QPoint at;
    const char* what;
  };
  // Some rows traced: at x = -352 a width of 400 leaves 48 pixels on the screen, enough to grip,
  // while -360 leaves 40 and the window goes to 0. Right of the second screen, x becomes 3200 -
  // 400 = 2800; below the first, y becomes 1080 - 300 = 780. A window too large to fit starts at
  // the left edge with its title bar just visible, as aligning its far edge would push the near
  // one off.
  const TCase cases[] = {
      {{100, 100, 400, 300}, {100, 100}, "on the first screen"},
      {{1900, 300, 400, 300}, {1900, 300}, "across both screens"},
      {{100, 0, 400, 300}, {100, kTitleBarHeight}, "title bar above the top"},
      {{100, 10, 400, 300}, {100, kTitleBarHeight}, "title bar partly above the top"},
      {{-352, 200, 400, 300}, {-352, 200}, "a grip of the title bar still on the screen"},
      {{-360, 200, 400, 300}, {0, 200}, "less than a grip on the screen"},
      {{3300, 500, 400, 300}, {2800, 500}, "right of the second screen"},
      {{500, 1200, 400, 300}, {500, 780}, "below the first"},
      {{100, 100, 3000, 2000}, {100, 100}, "larger than any screen, title bar on one"},
      {{100, -50, 3000, 2000}, {0, kTitleBarHeight}, "larger than any screen and off: from its corner"},
  };
  // Only the corner is compared, so these rows say nothing about a change of size.
  for (const TCase& c : cases) EXPECT_EQ(OntoAScreen(c.client, screens).topLeft(), c.at) << c.what;
  EXPECT_EQ(OntoAScreen({5, 5, 10, 10}, {}).topLeft(), QPoint(5, 5)) << "no screen: left as it is";
}

TEST_F(GameWindowTest, CancelledDialogStartsNothing) {
  window.show();
  // Queued before the trigger, because New1 doesn't return until the dialog is closed: the click
  // runs inside the dialog's event loop. Placed after the trigger, it would never be reached.
  QTimer::singleShot(0, &window, [this] { QTest::mouseClick(setup.Button2, Qt::LeftButton); });
  window.New1->trigger();
  EXPECT_FALSE(window.GameActive);
  EXPECT_FALSE(window.EngineEnabled);
  EXPECT_TRUE(window.rich_log->Lines().empty());
}

// One long session, where each part starts from the state the last one left: moves, waiting,
// examining, running, then save, close and load. Inserting a step can shift the action points, the
// turn or the stamina that later checks count on.
TEST_F(GameWindowTest, NewGameKeysSaveCloseAndLoad) {
  window.show();
  StartGame();
  // Bound to this world only. Closing the game below ends it, so the checks after the load go
  // through window.WorldMap again.
  TWorld& world = *window.WorldMap;
  EXPECT_EQ(world.Settings.CityWidth, 5);
  EXPECT_NE(world.CurrentMap->Ring, crSpecial);
  EXPECT_EQ(Player().CurrentMap, world.CurrentMap);
  EXPECT_TRUE(Player().IsPlayer);
  EXPECT_EQ(Player().FactionID, "player");
  const auto lines = window.rich_log->Lines();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back(), "You are " + Player().Name + ", welcome to KEP !");
  EXPECT_EQ(Player().fViewDistance, 10);
  EXPECT_GT(window.out_game->LayerCount(), 0) << "the view was drawn";
  EXPECT_FALSE(init.isVisible());
  EXPECT_TRUE(TDisplayForm::ButtonIsActive(window.ib_reload));
  EXPECT_FALSE(TDisplayForm::ButtonIsActive(window.ib_attack));
  EXPECT_TRUE(window.SaveCharacter1->isEnabled());

  // Keypad keys, with NumLock on and off, make moves to the neighbour tiles.
  struct KeyCase {
    Qt::Key key;
    int dx, dy;
  };
  // The digits are what the keypad sends with NumLock on, End, Up, PageDown and Right what it
  // sends with NumLock off. Y grows downwards, so Key_8 is dy = -1 and Key_End, the same key as 1,
  // is -1, 1.
  const KeyCase cases[] = {{Qt::Key_1, -1, 1}, {Qt::Key_2, 0, 1},     {Qt::Key_3, 1, 1},
                           {Qt::Key_4, -1, 0}, {Qt::Key_6, 1, 0},     {Qt::Key_7, -1, -1},
                           {Qt::Key_8, 0, -1}, {Qt::Key_9, 1, -1},    {Qt::Key_End, -1, 1},
                           {Qt::Key_Up, 0, -1}, {Qt::Key_PageDown, 1, 1}, {Qt::Key_Right, 1, 0}};
  for (const KeyCase& c : cases) {
    // Position and viewed map are read anew for every key, before it is pressed: the step before
    // may have moved the player and even changed the map.
    const TPos from = Player().Position;
    const pMap view = world.CurrentMap;
    QTest::keyClick(window.out_game, c.key, Qt::KeypadModifier);
    EXPECT_EQ(window.PlayerOrder.Action, paMove) << c.key;
    // A step off the viewed map targets the neighbour's facing edge, one axis per order, or stays at the
    // city's border: wherever the player happens to stand.
    int x = from.X + c.dx, y = from.Y + c.dy;
    pMap target = view;
    // At most one branch runs, tried west, north, south, east. From x = 0, Key_4 gives x = -1:
    // with a western neighbour whose MaxX is 63 the target is column 62 of that map, and without
    // one it is column 0 of the same map.
    if (x < 0) {
      x = view->ExitWest ? view->ExitWest->MaxX - 1 : 0;
      if (view->ExitWest) target = view->ExitWest;
    } else if (y < 0) {
      y = view->ExitNorth ? view->ExitNorth->MaxY - 1 : 0;
      if (view->ExitNorth) target = view->ExitNorth;
    } else if (y > view->MaxY - 1) {
      y = view->ExitSouth ? 0 : view->MaxY - 1;
      if (view->ExitSouth) target = view->ExitSouth;
    } else if (x > view->MaxX - 1) {
      x = view->ExitEast ? 0 : view->MaxX - 1;
      if (view->ExitEast) target = view->ExitEast;
    }
    EXPECT_EQ(window.PlayerOrder.TargetMap, target) << c.key;
    EXPECT_EQ(window.PlayerOrder.TargetPos.X, x) << c.key;
    EXPECT_EQ(window.PlayerOrder.TargetPos.Y, y) << c.key;
  }
  // Waiting passes one world turn; Num5 while examining ends examining and passes none.
  const int turn = world.Turn;
  // The modifier marks the 5 as the keypad's. The same key is pressed again further down in
  // examine mode, where it has to cost nothing.
  QTest::keyClick(window.out_game, Qt::Key_5, Qt::KeypadModifier);
  EXPECT_EQ(world.Turn, turn + 1);
  QTest::keyClick(window.out_game, Qt::Key_X);
  EXPECT_TRUE(window.zDisplay->ExamineMode);
  QTest::keyClick(window.out_game, Qt::Key_5, Qt::KeypadModifier);
  EXPECT_FALSE(window.zDisplay->ExamineMode);
  EXPECT_EQ(window.PlayerOrder.Action, paNone);
  EXPECT_EQ(world.Turn, turn + 1);

  // The run toggle: its lines, and a run step costs one action point and three stamina.
  QTest::keyClick(window.out_game, Qt::Key_W);
  EXPECT_TRUE(Player().IsRunning);
  EXPECT_EQ(window.rich_log->Lines().back(), "You are running.");
  // Two points are needed so that the running step leaves one and the world turn doesn't pass,
  // which could change the stamina being measured.
  ASSERT_EQ(Player().ActionPoints, 2);
  // More than 3, not just enough: a step that uses up the last stamina also stops the running, and
  // the toggle after it would then start a run instead of ending one.
  ASSERT_GT(Player().fStamina, 3);
  const int stamina = Player().fStamina;
  QTest::keyClick(window.out_game, Qt::Key_6, Qt::KeypadModifier);
  EXPECT_EQ(Player().ActionPoints, 1);
  EXPECT_EQ(Player().fStamina, stamina - 3);
  QTest::keyClick(window.out_game, Qt::Key_W);
  EXPECT_EQ(window.rich_log->Lines().back(), "You are walking.");

  // Save, close, load: the same player and the same setup.
  const TGameSetup saved = world.Settings;
  const TPos position = Player().Position;
  const std::string mapName = Player().CurrentMap->Name;
  const std::string name = Player().Name;
  window.SaveCharacter1->trigger();
  // The whole list is compared, so an additional message from anywhere earlier in the session
  // fails here too.
  ASSERT_EQ(messages, std::vector<std::string>{"Game Saved"});
  window.CloseGame1->trigger();
  EXPECT_FALSE(window.GameActive);
  EXPECT_EQ(window.out_game->LayerCount(), 0);
  EXPECT_EQ(window.output->Bitmap.Width(), 0) << "the closed world's picture goes with it";
  EXPECT_TRUE(window.LoadCharacter1->isEnabled());
  EXPECT_FALSE(window.SaveCharacter1->isEnabled());
  EXPECT_EQ(window.rich_log->Lines().back(), "SYSTEM: Unloading Game World...");
  window.LoadCharacter1->trigger();
  ASSERT_TRUE(window.GameActive);
  EXPECT_EQ(window.WorldMap->Settings, saved);
  EXPECT_EQ(Player().Name, name);
  EXPECT_EQ(Player().CurrentMap->Name, mapName);
  EXPECT_EQ(Player().Position.X, position.X);
  EXPECT_EQ(Player().Position.Y, position.Y);
  EXPECT_EQ(window.WorldMap->CurrentMap, Player().CurrentMap);
}

// Places the player by hand at edges and corners, as the test above meets an edge only by chance.
// The steps over edges follow one another from map to map, the corner cases set the map as well,
// and the clicks then use the map the last corner left.
TEST_F(GameWindowTest, StepsAcrossMapEdgesAndClicksIntoObjects) {
  window.show();
  StartGame();
  TWorld& world = *window.WorldMap;
  // Each edge of the viewed map that has a neighbour: a step over it targets the neighbour's far side.
  struct Edge {
    Qt::Key key;
    // A pointer to the member that holds the neighbour, so a single loop can serve all four
    // directions.
    pMap TMap::*exit;
  };
  const Edge edges[] = {{Qt::Key_4, &TMap::ExitWest}, {Qt::Key_8, &TMap::ExitNorth},
                        {Qt::Key_2, &TMap::ExitSouth}, {Qt::Key_6, &TMap::ExitEast}};
  int crossed = 0;
  for (const Edge& e : edges) {
    // Fetched in each pass, because a successful crossing makes the neighbour the viewed map and
    // the next edge is that one's.
    TMap& map = *world.CurrentMap;
    // Read before the key is pressed: afterwards the viewed map may already be another one.
    const pMap next = map.*e.exit;
    const int16_t mid = static_cast<int16_t>(map.MaxX / 2);
    const bool horizontal = e.key == Qt::Key_4 || e.key == Qt::Key_6;
    // West and north leave from tile 0, east and south from the last tile. MaxX serves for both
    // axes here and in mid, which relies on maps being as high as they are wide.
    const int16_t edge = static_cast<int16_t>(e.key == Qt::Key_4 || e.key == Qt::Key_8 ? 0 : map.MaxX - 1);
    Player().Position = horizontal ? TPos{edge, mid} : TPos{mid, edge};
    QTest::keyClick(window.out_game, e.key, Qt::KeypadModifier);
    if (next == nullptr) continue;
    ++crossed;
    EXPECT_EQ(window.PlayerOrder.TargetMap, next) << e.key;
    // Only the axis that is crossed is checked: leaving from 0 arrives at MaxX - 1, leaving from
    // MaxX - 1 arrives at 0.
    EXPECT_EQ(horizontal ? window.PlayerOrder.TargetPos.X : window.PlayerOrder.TargetPos.Y,
              edge == 0 ? map.MaxX - 1 : 0)
        << e.key;
    EXPECT_EQ(world.CurrentMap, next) << e.key;
    EXPECT_EQ(window.rich_log->Lines().back(), "Entering " + next->Name + "...") << e.key;
  }
  // Edges without a neighbour are skipped above, so without this count the loop could pass having
  // checked nothing.
  EXPECT_GT(crossed, 0) << "a sector of a 5 x 5 city has a neighbour";
  // The city's corner sectors: a step over the city's border stays on the edge tile.
  struct Border {
    int sx, sy;
    Qt::Key key;
    int16_t x, y;
  };
  // In the 5 x 5 city this is 4, so the sectors used are 0, 0 and 4, 4. Each corner is tried in
  // the two directions that lead out of the city.
  const int last = world.Settings.CityWidth - 1;
  const int16_t far = static_cast<int16_t>(world.SectorMap(0, 0)->MaxX - 1);
  const Border borders[] = {{0, 0, Qt::Key_4, 0, 0},            {0, 0, Qt::Key_8, 0, 0},
                            {last, last, Qt::Key_6, far, far},  {last, last, Qt::Key_2, far, far}};
  for (const Border& b : borders) {
    const pMap corner = world.SectorMap(b.sx, b.sy);
    // The viewed map, the player's map and the position are set together; were the two maps to
    // differ, the step would be reckoned from a map the player isn't on.
    world.CurrentMap = corner;
    Player().CurrentMap = corner;
    Player().Position = {b.x, b.y};
    QTest::keyClick(window.out_game, b.key, Qt::KeypadModifier);
    EXPECT_EQ(window.PlayerOrder.TargetMap, corner) << b.key;
    EXPECT_EQ(window.PlayerOrder.TargetPos.X, b.x) << b.key;
    EXPECT_EQ(window.PlayerOrder.TargetPos.Y, b.y) << b.key;
  }

  // A click next to the player on an object that blocks the way uses it.
  TMap& map = *world.CurrentMap;
  TPos east{static_cast<int16_t>(map.MaxX / 2), static_cast<int16_t>(map.MaxY / 2)};
  while (ObjectOn(map.Nodes[static_cast<std::size_t>(east.X)][static_cast<std::size_t>(east.Y)]) != nullptr) ++east.Y;
  // The loop above has gone down from the middle to a tile without an object, so the container
  // built there is the only one in the way. The player stands directly west of it, within reach.
  Player().Position = {static_cast<int16_t>(east.X - 1), east.Y};
  const pActivator box = world.BuildActivator(atContainer, east, &map);
  ASSERT_NE(Deref(box), nullptr);
  // Set explicitly, because only an object that blocks turns the click into a use; the type alone
  // isn't relied on.
  Deref(box)->fBlock = true;
  const int w = window.out_game->width(), h = window.out_game->height();
  QPoint click;
  // Finds the tile on the screen without knowing its size in pixels: from the middle of the view
  // to the right until a pixel belongs to column east.X, then 3 pixels further to be off the
  // tile's border. A null point means not found yet, and the asserts below catch a search that
  // ends that way.
  for (int x = w / 2; x < w && click.isNull(); ++x) {
    if (window.MouseToPos({x, h / 2}).X == east.X) click = {x + 3, h / 2};
  }
  ASSERT_EQ(window.MouseToPos(click).X, east.X);
  ASSERT_EQ(window.MouseToPos(click).Y, east.Y);
  QTest::mouseClick(window.out_game, Qt::LeftButton, {}, click);
  EXPECT_EQ(window.PlayerOrder.Action, paInteract);
  EXPECT_EQ(window.PlayerOrder.TargetObj, box);
  // The object stays on its tile and fBlock stays set; health alone makes the same click a move.
  Deref(box)->Health = 0;
  QTest::mouseClick(window.out_game, Qt::LeftButton, {}, click);
  EXPECT_EQ(window.PlayerOrder.Action, paMove) << "a destroyed object is walked into";
}

// The world and the character are two files that belong together, so a failure in either has to
// leave both as they were. Each case makes one path unwritable, tries to save, clears the path
// again and compares both files with the bytes of the first save.
TEST_F(GameWindowTest, GameSavedOnlyWhenBothFilesWereWritten) {
  window.show();
  StartGame();
  window.SaveCharacter1->trigger();
  ASSERT_EQ(messages, std::vector<std::string>{"Game Saved"});
  const auto world = ReadFileBytes(WorldSaveFile());
  const auto player = ReadFileBytes(PlayerSaveFile());
  // The next save would write another pair: a turn later, another character.
  QTest::keyClick(window.out_game, Qt::Key_5, Qt::KeypadModifier);
  // With the turn passed above, this makes both files differ from the first save. Had nothing
  // changed, a file wrongly overwritten would have the same bytes and the comparison would miss
  // it.
  Player().Money += 500;
  const struct {
    const char* what;
    // The last part, x, is only there to make the folder above it non-empty: a file can be neither
    // written under the folder's name nor renamed over it.
    fs::path blocked;  // a folder where this file, or its temporary, must go
    std::string message;
  } cases[] = {
      {"world's temporary", WorldSaveFile().string() + ".tmp/x",
       "The world could not be saved to " + WorldSaveFile().string() + "."},
      {"character's temporary", PlayerSaveFile().string() + ".tmp/x",
       "The character could not be saved to " + PlayerSaveFile().string() + "."},
      {"world file", WorldSaveFile() / "x", "The world could not be saved to " + WorldSaveFile().string() + "."},
      {"character file", PlayerSaveFile() / "x",
       "The character could not be saved to " + PlayerSaveFile().string() + "."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path folderOnly = c.blocked.parent_path();
    // A temporary's path is free between saves, while the save file itself is there and has to be
    // set aside before a folder can take its name.
    const bool replacesAFile = !folderOnly.string().ends_with(".tmp");
    if (replacesAFile) fs::rename(folderOnly, folderOnly.string() + ".kept");
    fs::create_directories(c.blocked);
    messages.clear();
    window.SaveCharacter1->trigger();
    EXPECT_EQ(messages, std::vector<std::string>{c.message});
    fs::remove_all(folderOnly);
    if (replacesAFile) fs::rename(folderOnly.string() + ".kept", folderOnly);
    // Where the blocked file was set aside, its own comparison only sees the restored copy and the
    // other file's is the telling one. With the character file blocked, the world file still has
    // to be the old one, so replacing the world first and then giving up fails here.
    EXPECT_EQ(ReadFileBytes(WorldSaveFile()), world) << "the old pair stays whole";
    EXPECT_EQ(ReadFileBytes(PlayerSaveFile()), player) << "the old pair stays whole";
  }
}

// A broken program folder for one test: data/ or gfx/Default/ made of links to the shipped sub-folders,
// all but those given.
void LinkAllBut(const fs::path& made, const fs::path& shipped, const std::vector<std::string>& left) {
  // The folder being replaced is a link to the shipped one, and remove() takes away the link
  // without touching its target. If nothing is there, it does nothing and raises no error.
  fs::remove(made);
  fs::create_directories(made);
  for (const auto& entry : fs::directory_iterator(shipped)) {
    const std::string name = entry.path().filename().string();
    if (std::find(left.begin(), left.end(), name) == left.end()) fs::create_directory_symlink(entry.path(), made / name);
  }
}

// Every way a start can fail ends the same: no game, no loading window, the reason in a message box; and
// the program still does what the player asks next.
TEST_F(GameWindowTest, FailedNewOrLoadLeavesNoGameNoLoadingWindowAndSaysWhy) {
  const fs::path shipped = VANTREL_PROGRAM_DIR;
  const struct {
    const char* what;
    // Damages the program folder for this case; it is run once, and both the new game and the load
    // then meet the same damage.
    std::function<void()> spoil;
    std::string named;  // what the message must name
  } cases[] = {
      {"a skin list missing",
       [&] {
         // The order matters: gfx must first become a real folder without Default. As long as gfx
         // is a link, gfx/Default leads into the shipped folder, and the second call would work on
         // that.
         LinkAllBut(folder.Path() / "gfx", shipped / "gfx", {"Default"});
         LinkAllBut(folder.Path() / "gfx/Default", shipped / "gfx/Default", {"effect"});
       },
       "effect/load.kep"},
      {"no tiles", [&] { LinkAllBut(folder.Path() / "data", shipped / "data", {"tileset"}); }, "data/tileset/"},
      {"no word lists", [&] { LinkAllBut(folder.Path() / "data", shipped / "data", {"txt"}); }, "data/txt/"},
  };
  // A saved setup of a small city to load.
  folder.Write("saves/world.sav", JoinLines({"[KEP-WorldDef]", "4242", "5", "5", "63", "63", "0", "TRUE", "FALSE",
                                              "2", "Default", "TRUE", "0"}));
  window.show();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    c.spoil();
    for (bool load : {false, true}) {
      SCOPED_TRACE(load ? "load" : "new game");
      messages.clear();
      if (load) {
        window.LoadCharacter1->trigger();
      } else {
        // Fills in and accepts the dialog from within its own event loop, as New1 only returns
        // when the start has succeeded or failed.
        QTimer::singleShot(0, &window, [this] {
          setup.ed_wx->setValue(5);
          setup.ed_wy->setValue(5);
          QTest::mouseClick(setup.Button1, Qt::LeftButton);
        });
        window.New1->trigger();
      }
      EXPECT_FALSE(window.GameActive);
      EXPECT_FALSE(window.EngineEnabled);
      EXPECT_FALSE(init.isVisible()) << "the loading window is gone";
      EXPECT_FALSE(window.SaveCharacter1->isEnabled());
      EXPECT_FALSE(window.CloseGame1->isEnabled());
      EXPECT_FALSE(window.Debug2->isEnabled());
      EXPECT_TRUE(window.LoadCharacter1->isEnabled()) << "the saved game is still there to load";
      // The half-built display engine's layers go with it: nothing stale is drawn over the empty view.
      EXPECT_EQ(window.out_game->LayerCount(), 0);
      EXPECT_EQ(window.output->LayerCount(), 0);
      EXPECT_EQ(window.out_game->Bitmap.Width(), 0);
      EXPECT_EQ(window.zDisplay, nullptr);
      EXPECT_EQ(window.WorldMap, nullptr);
      // An assertion, not an expectation, since the next line reads the first message. It also
      // holds the failure to one message box, not one for each stage that gave up.
      ASSERT_EQ(messages.size(), 1u);
      EXPECT_NE(messages[0].find(c.named), std::string::npos) << messages[0];
      EXPECT_EQ(window.rich_log->Lines().back(),
                load ? "SYSTEM: The saved game could not be loaded." : "SYSTEM: The new game could not be created.");
    }
    // Both folders are renewed whichever was damaged. remove_all() deletes links without following
    // them, so the shipped files remain, and the next spoil again finds a link that it can remove.
    for (const char* sub : {"data", "gfx"}) {
      fs::remove_all(folder.Path() / sub);
      fs::create_directory_symlink(shipped / sub, folder.Path() / sub);
    }
  }
  // The program folder mended, the next start works.
  StartGame();
  EXPECT_FALSE(init.isVisible());
}

// The record files' notices reach the player, as a broken saved character does, while the game goes on
// with the fresh character.
TEST_F(GameWindowTest, RecordFileNoticesAndABrokenSavedCharacterAreShown) {
  const fs::path shipped = VANTREL_PROGRAM_DIR;
  LinkAllBut(folder.Path() / "data", shipped / "data", {"weapon"});
  // Copied where the other sub-folders are linked: the next line adds a file here, and through a
  // link it would land in the shipped data.
  fs::copy(shipped / "data/weapon", folder.Path() / "data/weapon", fs::copy_options::recursive);
  folder.Write("data/weapon/old.kep", std::string(100, 'x'));
  window.show();
  StartGame();
  EXPECT_NE(std::find(messages.begin(), messages.end(), "File Outdated: old.kep"), messages.end());

  window.SaveCharacter1->trigger();
  auto lines = *ReadLines(PlayerSaveFile());
  // Index 14 is the file's fifteenth line, which is the number the message looked for below has to
  // give.
  lines[14] = "strong";
  ASSERT_TRUE(ReplaceFileLines(PlayerSaveFile(), lines));
  messages.clear();
  window.LoadCharacter1->trigger();
  ASSERT_TRUE(window.GameActive) << "the game starts with a fresh character";
  EXPECT_FALSE(init.isVisible());
  std::vector<std::string> shown;
  // The load may bring up other notices again, such as the outdated file's, so only messages with
  // the character file's path and line are counted.
  for (const std::string& m : messages)
    if (m.find(PlayerSaveFile().string() + " line 15") != std::string::npos) shown.push_back(m);
  EXPECT_EQ(shown.size(), 1u) << "the character's error is shown once";
}

// Closing the game window ends the program, even with another window of it still on screen.
TEST_F(GameWindowTest, ExitEndsTheProgramWhateverWindowIsOpen) {
  window.show();
  init.show();
  QWidget other;
  other.show();
  // Runs once exec() has started; an exit asked for before that would have no running loop to end.
  QTimer::singleShot(0, &window, [this] { window.Exit1->trigger(); });
  QTimer guard;  // a program that does not end
  guard.setSingleShot(true);
  // Ends the loop with 1, so a program that stays alive because of the other window fails the
  // comparison with 0 after five seconds and doesn't hang the test run.
  QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(1); });
  guard.start(5000);
  EXPECT_EQ(QApplication::exec(), 0);
  EXPECT_FALSE(init.isVisible());
}

// Window sizes and positions from the preferences are held to the screen, and what was used is what the
// file gets back.
TEST_F(GameWindowTest, PlacementsFromThePreferencesAreHeldToTheScreen) {
  QWidget* inventory = window.Windows.Add("InventoryForm", TGameWindows::Placeholder("InventoryForm", "Inventory"));
  // The game window's size is the largest 32-bit int: adding it to posY=9000 overflows, so the
  // size has to be cut before a bottom edge is worked out from it. The inventory is too wide for
  // the screen but not too high, with a position far to the right and below.
  folder.Write("vantrel.ini", "[mainform]\nposX=-50000\nposY=9000\nWidth=2147483647\nHeight=2147483647\n"
                              "[inventory]\nposX=100000\nposY=100000\nWidth=60000\nHeight=300\n");
  window.show();
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  EXPECT_TRUE(screen.contains(window.frameGeometry())) << window.frameGeometry().width();
  EXPECT_TRUE(screen.contains(inventory->geometry())) << inventory->geometry().width();
  window.Exit1->trigger();
  TPreferences read;
  LoadPreferences(window.PrefsFile, read);
  // The test doesn't show the inventory itself, yet its entry has to be corrected too: the values
  // used at the start replace the raw ones from the file.
  for (const TWindowPlacement& at : {read.MainForm, read.Inventory}) {
    EXPECT_TRUE(screen.contains(QRect(at.posX, at.posY, at.Width, at.Height)))
        << at.posX << "," << at.posY << " " << at.Width << "x" << at.Height;
  }
}


// Sets the player's fields directly before each key, to reach limits that play would take many
// turns to reach. The parts share one player, and death comes last because a ghost no longer takes
// all orders.
TEST_F(GameWindowTest, RunToggleStaminaDeathAndEffects) {
  window.show();
  StartGame();
  TWorld& world = *window.WorldMap;
  // Back to walking with one action point left passes the world turn at once and gives two points.
  Player().IsRunning = true;
  Player().ActionPoints = 1;
  int turn = world.Turn;
  QTest::keyClick(window.out_game, Qt::Key_W);
  EXPECT_FALSE(Player().IsRunning);
  EXPECT_EQ(world.Turn, turn + 1);
  EXPECT_EQ(Player().ActionPoints, 2);
  EXPECT_EQ(window.rich_log->Lines().back(), "You are walking.");
  // Without stamina the toggle stays on walking.
  Player().fStamina = 0;
  QTest::keyClick(window.out_game, Qt::Key_W);
  EXPECT_FALSE(Player().IsRunning);
  EXPECT_EQ(window.lbl_stance->text(), "Walking");
  // Running out of stamina while running: the line, walking, two action points.
  Player().fStamina = 3;
  Player().IsRunning = true;
  Player().ActionPoints = 2;
  turn = world.Turn;
  QTest::keyClick(window.out_game, Qt::Key_6, Qt::KeypadModifier);
  EXPECT_EQ(world.Turn, turn) << "a running step costs one point";
  EXPECT_LE(Player().fStamina, 0);
  EXPECT_FALSE(Player().IsRunning);
  EXPECT_EQ(Player().ActionPoints, 2);
  EXPECT_EQ(window.rich_log->Lines().back(), "You stop running to catch your breath.");

  // Six effects, the second without a definition: icons for the defined ones among the first five only.
  ASSERT_GE(world.DB->Effects.size(), 5u);
  Player().Modifiers.List.clear();
  for (int i = 0; i < 6; ++i) {
    TUnderEffect fx;
    // The sixth entry, i = 5, takes effect 0 again and so has a valid definition. Its missing icon
    // can then only come from the limit of five.
    fx.EffectID = i == 1 ? std::string("no-such-effect") : world.DB->Effects[static_cast<std::size_t>(i % 5)]->ID.str();
    fx.TimeLeft = -1;
    Player().Modifiers.List.push_back(fx);
  }
  QTest::keyClick(window.out_game, Qt::Key_V);  // refreshes the HUD
  // Slot 1 stays empty and the later icons don't move up: an icon's place is the effect's index in
  // the list.
  const std::array<bool, 10> shown{true, false, true, true, true, false, false, false, false, false};
  // isHidden() tells whether the icon itself was switched off; isVisible() would also depend on
  // the windows around it.
  for (std::size_t k = 0; k < 10; ++k) EXPECT_EQ(!window.img_eff[k]->isHidden(), shown[k]) << k;

  // Death: the box once, the line, the ghost picture; a ghost only moves and selects.
  Player().fAlive = false;
  // Pressed twice on purpose: the first refresh notices the death, the second must not bring up
  // the box again.
  QTest::keyClick(window.out_game, Qt::Key_V);
  QTest::keyClick(window.out_game, Qt::Key_V);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].rfind("Total Score: ", 0), 0u);
  EXPECT_NE(messages[0].find("\n\r\n\rYou have been killed.\n\r"), std::string::npos);
  EXPECT_TRUE(window.Dead);
  EXPECT_EQ(Player().SpriteID, kNpcGhost);
  EXPECT_EQ(window.rich_log->Lines().back(), "You are dead !");
  turn = world.Turn;
  // Filled up so that a lack of action points can't be the reason why the wait passes no turn.
  Player().ActionPoints = 2;
  QTest::keyClick(window.out_game, Qt::Key_5, Qt::KeypadModifier);
  EXPECT_EQ(world.Turn, turn) << "a ghost does not wait";
}

}  // namespace

namespace {

// Pins the limits by pairs that lie close together. Half of 120 is 60, so alert 60 is still Low
// Profile and 61 is Scum; an odd 99 counts as 49, so 549 is 500 above it and Most Wanted, while
// 548 is 499 above and Criminal. At alert 300 the skill decides: 240 above half of 120 is Scum,
// 251 above half of 98 is Criminal. Alert 0 is lawful at any skill listed.
TEST(LegalStatus, ByAlertLevelAgainstHalfTheStealthSkill) {
  struct Case {
    int alert, stealth;
    const char* text;
    TColor colour;
  };
  const Case cases[] = {{0, 0, "Law Abiding Citizen", 0x00FF00},  {0, 900, "Law Abiding Citizen", 0x00FF00},
                        {60, 120, "Low Profile", 0xC0C0C0},       {61, 120, "Scum", 0x0000FF},
                        {300, 120, "Scum", 0x0000FF},             {300, 98, "Criminal", 0x0000FF},
                        {549, 99, "Most Wanted", 0x0000FF},       {548, 99, "Criminal", 0x0000FF}};
  for (const Case& c : cases) {
    const TLegalStatus status = LegalStatus(c.alert, c.stealth);
    // Text is a C string, so the characters are compared; EXPECT_EQ would compare the two
    // pointers.
    EXPECT_STREQ(status.Text, c.text) << c.alert << " " << c.stealth;
    EXPECT_EQ(status.Colour, c.colour) << c.alert << " " << c.stealth;
  }
}

}  // namespace
