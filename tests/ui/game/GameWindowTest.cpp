// The game window driven like a player: a new game through both dialogs, keys to orders, save, close, load.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <filesystem>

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
#include "world/Map.h"
#include "world/World.h"
#include "world/citizens/Citizen.h"
#include "world/objects/Activator.h"

namespace fs = std::filesystem;

namespace {

using GameWindowTest = TGameWindowFixture;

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
  read.Seed = -1;
  LoadPreferences(window.PrefsFile, read);
  EXPECT_EQ(read.Seed, TPreferences{}.Seed);
  EXPECT_EQ(read.MainForm.Width, window.width());
}

TEST_F(GameWindowTest, PreferencesFillTheNewGameDialogAndNoFactionsUntickSpawn) {
  folder.Write("vantrel.ini",
               "[gameinit]\ncityX=7\ncityY=9\nseed=-5\nfactions=0\ngangs=0\nrespawn=0\nmode=3\n");
  window.show();
  EXPECT_EQ(setup.ed_wx->value(), 7);
  EXPECT_EQ(setup.ed_wy->value(), 9);
  EXPECT_EQ(setup.ed_seed->value(), -5);
  EXPECT_FALSE(setup.ck_factions->isChecked());
  EXPECT_EQ(setup.sp_factioncount->value(), 0);
  EXPECT_FALSE(setup.sp_factioncount->isEnabled());
  EXPECT_TRUE(setup.ck_gangs->isEnabled()) << "without gangs generic criminals are a free choice";
  EXPECT_FALSE(setup.ck_gangs->isChecked());
  EXPECT_FALSE(setup.ck_respawn->isChecked());
  EXPECT_EQ(setup.ComboBox1->currentIndex(), 3);
  EXPECT_TRUE(setup.Memo1->toPlainText().startsWith("Gang War")) << "the mode handler ran";
}

TEST_F(GameWindowTest, ExitWritesTheDialogsControlsAndTheWindowPlacements) {
  QWidget* inventory = window.Windows.Add("InventoryForm", TGameWindows::Placeholder("InventoryForm", "Inventory"));
  window.show();
  setup.ed_wx->setValue(8);
  setup.ed_seed->setValue(77);
  setup.ck_respawn->setChecked(false);
  setup.ComboBox1->setCurrentIndex(2);
  inventory->setGeometry(40, 50, 300, 200);
  const QRect placed = inventory->geometry();
  window.Exit1->trigger();
  TPreferences read;
  LoadPreferences(window.PrefsFile, read);
  EXPECT_EQ(read.CityX, 8);
  EXPECT_EQ(read.Seed, 77);
  EXPECT_FALSE(read.Respawn);
  EXPECT_EQ(read.Mode, 2);
  EXPECT_EQ(read.Skin, "Default") << "the skin box holds its design value before the dialog was shown";
  EXPECT_EQ(QRect(read.Inventory.posX, read.Inventory.posY, read.Inventory.Width, read.Inventory.Height), placed);

  // The next start puts the window back.
  TDisplayForm next;
  next.PrefsFile = window.PrefsFile;
  QWidget* again = next.Windows.Add("InventoryForm", TGameWindows::Placeholder("InventoryForm", "Inventory"));
  next.show();
  EXPECT_EQ(again->geometry(), placed);
}

TEST_F(GameWindowTest, CancelledDialogStartsNothing) {
  window.show();
  QTimer::singleShot(0, &window, [this] { QTest::mouseClick(setup.Button2, Qt::LeftButton); });
  window.New1->trigger();
  EXPECT_FALSE(window.GameActive);
  EXPECT_FALSE(window.EngineEnabled);
  EXPECT_TRUE(window.rich_log->Lines().empty());
}

TEST_F(GameWindowTest, NewGameKeysSaveCloseAndLoad) {
  window.show();
  StartGame();
  TWorld& world = *window.WorldMap;
  EXPECT_EQ(world.Settings.CityWidth, 5);
  EXPECT_NE(world.CurrentMap->Ring, crSpecial);
  EXPECT_EQ(Player().CurrentMap, world.CurrentMap);
  EXPECT_TRUE(Player().IsPlayer);
  EXPECT_EQ(Player().FactionID, "player");
  const auto lines = window.rich_log->Lines();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back(), "You are " + Player().Name + ", welcome to KEP !");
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
  const KeyCase cases[] = {{Qt::Key_1, -1, 1}, {Qt::Key_2, 0, 1},     {Qt::Key_3, 1, 1},
                           {Qt::Key_4, -1, 0}, {Qt::Key_6, 1, 0},     {Qt::Key_7, -1, -1},
                           {Qt::Key_8, 0, -1}, {Qt::Key_9, 1, -1},    {Qt::Key_End, -1, 1},
                           {Qt::Key_Up, 0, -1}, {Qt::Key_PageDown, 1, 1}, {Qt::Key_Right, 1, 0}};
  for (const KeyCase& c : cases) {
    const TPos from = Player().Position;
    const pMap view = world.CurrentMap;
    QTest::keyClick(window.out_game, c.key, Qt::KeypadModifier);
    EXPECT_EQ(window.PlayerOrder.Action, paMove) << c.key;
    // A step off the viewed map targets the neighbour's facing edge, one axis per order, or stays at the
    // city's border: wherever the player happens to stand.
    int x = from.X + c.dx, y = from.Y + c.dy;
    pMap target = view;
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
  const int stamina = Player().fStamina;
  const int points = Player().ActionPoints;
  QTest::keyClick(window.out_game, Qt::Key_5, Qt::KeypadModifier);  // waiting costs no stamina
  EXPECT_EQ(Player().fStamina, stamina);
  EXPECT_EQ(points, 2);
  QTest::keyClick(window.out_game, Qt::Key_W);
  EXPECT_EQ(window.rich_log->Lines().back(), "You are walking.");

  // Save, close, load: the same player and the same setup.
  const TGameSetup saved = world.Settings;
  const TPos position = Player().Position;
  const std::string mapName = Player().CurrentMap->Name;
  const std::string name = Player().Name;
  window.SaveCharacter1->trigger();
  ASSERT_EQ(messages, std::vector<std::string>{"Game Saved"});
  window.CloseGame1->trigger();
  EXPECT_FALSE(window.GameActive);
  EXPECT_EQ(window.out_game->LayerCount(), 0);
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

TEST_F(GameWindowTest, StepsAcrossMapEdgesAndClicksIntoObjects) {
  window.show();
  StartGame();
  TWorld& world = *window.WorldMap;
  // Each edge of the viewed map that has a neighbour: a step over it targets the neighbour's far side.
  struct Edge {
    Qt::Key key;
    pMap TMap::*exit;
  };
  const Edge edges[] = {{Qt::Key_4, &TMap::ExitWest}, {Qt::Key_8, &TMap::ExitNorth},
                        {Qt::Key_2, &TMap::ExitSouth}, {Qt::Key_6, &TMap::ExitEast}};
  int crossed = 0;
  for (const Edge& e : edges) {
    TMap& map = *world.CurrentMap;
    const pMap next = map.*e.exit;
    const int16_t mid = static_cast<int16_t>(map.MaxX / 2);
    const bool horizontal = e.key == Qt::Key_4 || e.key == Qt::Key_6;
    const int16_t edge = static_cast<int16_t>(e.key == Qt::Key_4 || e.key == Qt::Key_8 ? 0 : map.MaxX - 1);
    Player().Position = horizontal ? TPos{edge, mid} : TPos{mid, edge};
    QTest::keyClick(window.out_game, e.key, Qt::KeypadModifier);
    if (next == nullptr) continue;
    ++crossed;
    EXPECT_EQ(window.PlayerOrder.TargetMap, next) << e.key;
    EXPECT_EQ(horizontal ? window.PlayerOrder.TargetPos.X : window.PlayerOrder.TargetPos.Y,
              edge == 0 ? map.MaxX - 1 : 0)
        << e.key;
    EXPECT_EQ(world.CurrentMap, next) << e.key;
    EXPECT_EQ(window.rich_log->Lines().back(), "Entering " + next->Name + "...") << e.key;
  }
  EXPECT_GT(crossed, 0) << "a sector of a 5 x 5 city has a neighbour";
  // The city's corner sectors: a step over the city's border stays on the edge tile.
  struct Border {
    int sx, sy;
    Qt::Key key;
    int16_t x, y;
  };
  const int last = world.Settings.CityWidth - 1;
  const int16_t far = static_cast<int16_t>(world.SectorMap(0, 0)->MaxX - 1);
  const Border borders[] = {{0, 0, Qt::Key_4, 0, 0},            {0, 0, Qt::Key_8, 0, 0},
                            {last, last, Qt::Key_6, far, far},  {last, last, Qt::Key_2, far, far}};
  for (const Border& b : borders) {
    const pMap corner = world.SectorMap(b.sx, b.sy);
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
  Player().Position = {static_cast<int16_t>(east.X - 1), east.Y};
  const pActivator box = world.BuildActivator(atContainer, east, &map);
  ASSERT_NE(Deref(box), nullptr);
  Deref(box)->fBlock = true;
  const int w = window.out_game->width(), h = window.out_game->height();
  QPoint click;
  for (int x = w / 2; x < w && click.isNull(); ++x) {
    if (window.MouseToPos({x, h / 2}).X == east.X) click = {x + 3, h / 2};
  }
  ASSERT_EQ(window.MouseToPos(click).X, east.X);
  ASSERT_EQ(window.MouseToPos(click).Y, east.Y);
  QTest::mouseClick(window.out_game, Qt::LeftButton, {}, click);
  EXPECT_EQ(window.PlayerOrder.Action, paInteract);
  EXPECT_EQ(window.PlayerOrder.TargetObj, box);
  Deref(box)->Health = 0;
  QTest::mouseClick(window.out_game, Qt::LeftButton, {}, click);
  EXPECT_EQ(window.PlayerOrder.Action, paMove) << "a destroyed object is walked into";
}

TEST_F(GameWindowTest, GameSavedOnlyWhenBothFilesWereWritten) {
  window.show();
  StartGame();
  fs::create_directories(PlayerSaveFile());  // a folder where the character file should go
  window.SaveCharacter1->trigger();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0], "Game Saved");
}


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
    fx.EffectID = i == 1 ? std::string("no-such-effect") : world.DB->Effects[static_cast<std::size_t>(i % 5)]->ID.str();
    fx.TimeLeft = -1;
    Player().Modifiers.List.push_back(fx);
  }
  QTest::keyClick(window.out_game, Qt::Key_V);  // refreshes the HUD
  const std::array<bool, 10> shown{true, false, true, true, true, false, false, false, false, false};
  for (std::size_t k = 0; k < 10; ++k) EXPECT_EQ(!window.img_eff[k]->isHidden(), shown[k]) << k;

  // Death: the box once, the line, the ghost picture; a ghost only moves and selects.
  Player().fAlive = false;
  QTest::keyClick(window.out_game, Qt::Key_V);
  QTest::keyClick(window.out_game, Qt::Key_V);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].rfind("Total Score: ", 0), 0u);
  EXPECT_NE(messages[0].find("\n\r\n\rYou have been killed.\n\r"), std::string::npos);
  EXPECT_TRUE(window.Dead);
  EXPECT_EQ(Player().SpriteID, kNpcGhost);
  EXPECT_EQ(window.rich_log->Lines().back(), "You are dead !");
  turn = world.Turn;
  Player().ActionPoints = 2;
  QTest::keyClick(window.out_game, Qt::Key_5, Qt::KeypadModifier);
  EXPECT_EQ(world.Turn, turn) << "a ghost does not wait";
}

}  // namespace

namespace {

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
    EXPECT_STREQ(status.Text, c.text) << c.alert << " " << c.stealth;
    EXPECT_EQ(status.Colour, c.colour) << c.alert << " " << c.stealth;
  }
}

}  // namespace
