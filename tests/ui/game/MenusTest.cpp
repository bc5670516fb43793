// The game window's menus driven with the mouse and keys: the main menu's entries and their states, the
// right-click and weapon menus, the window keys and the debug commands.
#include <gtest/gtest.h>

#include <QDesktopServices>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include "content/Database.h"
#include "content/Items.h"
#include "platform/RichLog.h"
#include "platform/Timers.h"
#include "support/GameWindowFixture.h"
#include "ui/dialogs/SmallDialogs.h"
#include "ui/game/DisplayEngine.h"
#include "world/Map.h"
#include "world/World.h"
#include "world/factions/Factions.h"
#include "world/objects/Activator.h"

// Takes the URLs the desktop would open.
class TUrlCatcher : public QObject {
  Q_OBJECT
 public:
  // Kept in order of arrival with duplicates, so two menu entries that open the same file leave
  // two equal elements.
  std::vector<QUrl> Urls;
 public slots:
  // QDesktopServices finds this method by its name, as given to setUrlHandler, so it has to stay a
  // slot, and renaming it means changing that string as well.
  void openUrl(const QUrl& url) { Urls.push_back(url); }
};

namespace {

// Every entry of a menu tree as "path" plus "+" (usable) or "-" (greyed by itself or by a menu above it);
// separators as "path/-".
void DumpMenu(const QMenu* menu, const QString& path, bool usable, std::vector<std::string>& out) {
  // Walks depth first: an entry is written before the entries of its own submenu, which is the
  // order the expected table has to follow.
  for (const QAction* a : menu->actions()) {
    if (a->isSeparator()) {
      out.push_back((path + "/-").toStdString());
      continue;
    }
    const QString at = path + "/" + a->text();
    // An action reports only its own state, so the state of the menus above is handed down in
    // usable. An enabled "Standard 1:1" under a greyed "&Settings" is therefore written with "-".
    const bool on = usable && a->isEnabled();
    out.push_back((at + (on ? " +" : " -")).toStdString());
    if (a->menu()) DumpMenu(a->menu(), at, on, out);
  }
}

// Starts a DumpMenu walk at each entry of the menu bar. Either the bar's action or its menu can be
// disabled, and one of them is enough to grey the whole branch. Each entry of the bar must have a
// menu, since it is used without a check.
std::vector<std::string> DumpMainMenu(const TDisplayForm& window) {
  std::vector<std::string> out;
  for (const QAction* a : window.menuBar()->actions()) {
    const bool on = a->isEnabled() && a->menu()->isEnabled();
    out.push_back((a->text() + (on ? " +" : " -")).toStdString());
    DumpMenu(a->menu(), a->text(), on, out);
  }
  return out;
}

// The text must match exactly, including the "&" that marks the access key: "Journal" does not
// find "&Journal". The first match wins, and the result is null when there is none, so callers
// check it.
QAction* FindByText(const QList<QAction*>& actions, const QString& text) {
  for (QAction* a : actions)
    if (a->text() == text) return a;
  return nullptr;
}

// Adds to the game window fixture the helpers that work the menus as a player does. World(),
// GiveWeapons and RightClickBesideThePlayer use the running game, so a test calls StartGame before
// them; ClickMenu also works without one.
class GameMenusTest : public TGameWindowFixture {
 protected:
  // The window finds its other forms by name in Windows, so each name that a test opens or looks
  // up is registered here. The duration and pop-up forms are the real ones; for the rest a
  // placeholder is enough, as the tests look only at whether it is visible or modal.
  GameMenusTest() {
    window.Windows.Add("DurationForm", std::make_unique<TDurationForm>(&window));
    window.Windows.Add("ActionPopUpForm", std::make_unique<TActionPopUpForm>(window));
    for (const char* name : {"InventoryForm", "CharaForm", "MapForm", "StatsForm", "SpyForm", "TeleportForm",
                             "EffectEditForm", "WeaponEditForm"}) {
      window.Windows.Add(name, TGameWindows::Placeholder(name, name));
    }
  }

  // Opens the menus of the path with the mouse, as a player would, and clicks its last entry.
  void ClickMenu(std::initializer_list<const char*> path) {
    auto it = path.begin();
    QMenuBar* bar = window.menuBar();
    QAction* top = FindByText(bar->actions(), *it);
    ASSERT_NE(top, nullptr) << *it;
    // actionGeometry is in the bar's own coordinates, which are also what mouseClick expects, so
    // the centre can be passed on unchanged.
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(top).center());
    QMenu* menu = top->menu();
    for (++it; it != path.end(); ++it) {
      // The click that should open this menu has already been made, by the line above the loop or
      // by the previous pass, so the wait comes before the entry is looked up and clicked.
      ASSERT_TRUE(WaitVisible(menu)) << *it;
      QAction* a = FindByText(menu->actions(), *it);
      ASSERT_NE(a, nullptr) << *it;
      QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(a).center());
      if (a->menu()) menu = a->menu();  // opens after the menu's short delay
    }
    // A leaf entry closes the menus; anything left open (a failed path) is closed with Esc.
    for (int i = 0; i < 4; ++i) {
      // Esc goes to the innermost open popup, and the loop ends as soon as none is left. The fixed
      // number of tries keeps a popup that ignores Esc from hanging the test.
      QWidget* open = QApplication::activePopupWidget();
      if (open == nullptr) break;
      QTest::keyClick(open, Qt::Key_Escape);
    }
  }

  // Gives the widget up to 100 waits of 10 ms, about a second, and returns at once if it is
  // already visible. qWait keeps the event loop running, without which the timer that opens a
  // submenu would never fire.
  static bool WaitVisible(QWidget* w) {
    for (int i = 0; i < 100 && !w->isVisible(); ++i) QTest::qWait(10);
    return w->isVisible();
  }

  TWorld& World() { return *window.WorldMap; }

  // The player's inventory emptied, then the weapons put in the given slots.
  void GiveWeapons(std::initializer_list<std::pair<int, const char*>> weapons) {
    // A reference, so the changes reach the player's own inventory. Slots not named in the
    // argument stay empty, and an empty argument leaves no weapon at all.
    auto& list = Player().Inventory->List;
    for (auto& slot : list) slot = {};
    for (const auto& [slot, id] : weapons) {
      const PWeapon weapon = FindWeapon(*World().DB, id);
      ASSERT_NE(weapon, nullptr) << id;
      list[static_cast<std::size_t>(slot)].Category = itWeapon;
      list[static_cast<std::size_t>(slot)].Data = weapon;
      list[static_cast<std::size_t>(slot)].Quantity = 1;
    }
    // Equipped is an index into this list, with -1 for bare hands. An old index could now point at
    // an emptied slot, so it is reset, and a test that wants a weapon in hand sets the slot
    // itself, such as 2 after {2, "9mm"}.
    Player().Equipped = -1;
  }

  // A right click on an empty, seen tile next to the player; the right-click menu pops up.
  QMenu* RightClickBesideThePlayer() {
    window.resize(988, 680);
    const TPos p = Player().Position;
    for (int dx = -1; dx <= 1; ++dx) {
      for (int dy = -1; dy <= 1; ++dy) {
        if (dx == 0 && dy == 0) continue;
        const TPos tile{static_cast<int16_t>(p.X + dx), static_cast<int16_t>(p.Y + dy)};
        // Tiles that hold a creature or an object, or that give no target, are passed over,
        // because the click has to land on a plain location.
        if (window.GetTargetAtPost(tile).Kind != tgLocation) continue;
        // The window only maps a point to a tile, not the other way round, so the view is searched
        // for a point that lies on the tile: every column, and every fourth row to keep the search
        // short. The first hit is clicked and ends all the loops.
        for (int x = 0; x < window.out_game->width(); ++x) {
          for (int y = 0; y < window.out_game->height(); y += 4) {
            const TPos at = window.MouseToPos({x, y});
            if (at.X != tile.X || at.Y != tile.Y) continue;
            QTest::mouseClick(window.out_game, Qt::RightButton, {}, {x, y});
            return window.pop_rightclick;
          }
        }
      }
    }
    // This marks the test as failed without stopping it. The menu is still returned, so the caller
    // never gets a null pointer and its own visibility check decides how to go on.
    ADD_FAILURE() << "no empty tile beside the player";
    return window.pop_rightclick;
  }
};

TEST_F(GameMenusTest, EveryEntryWithItsSeparatorsAndStateWithoutAndWithAGame) {
  struct Entry {
    const char* path;
    bool atStart, inGame, afterClose;  // usable
  };
  // The rows stand in the order DumpMainMenu writes them, each menu before its entries. An entry
  // that is added, removed or moved in the window needs the same change here. The three flags of a
  // separator row are not used, as separators carry no state.
  const Entry entries[] = {
      {"&Game", true, true, true},
      {"&Game/&New", true, true, true},
      {"&Game/Close Game", false, true, false},
      {"&Game/-", true, true, true},
      {"&Game/Save Character", false, true, false},
      {"&Game/&Load Character", false, true, false},  // no saved world in this folder
      {"&Game/-", true, true, true},
      {"&Game/E&xit", true, true, true},
      {"&Windows", false, true, true},
      {"&Windows/&Journal", false, true, true},
      {"&Windows/&Inventory", false, true, true},
      {"&Windows/-", true, true, true},
      {"&Windows/World &Map", false, true, true},
      {"&Settings", false, true, true},
      {"&Settings/Fullscreen", false, true, true},
      {"&Settings/-", true, true, true},
      {"&Settings/Keep Aspect Ratio", false, true, true},
      {"&Settings/Resize Mode", false, true, true},
      {"&Settings/Resize Mode/Autofit Window", false, true, true},
      {"&Settings/Resize Mode/Standard 1:1", false, true, true},
      {"&Settings/-", true, true, true},
      {"&Settings/Hide mouse cursor", false, true, true},
      {"&Settings/Hide in-game cursor", false, true, true},
      {"&Modding", true, true, true},
      {"&Modding/Effect Editor", true, true, true},
      {"&Modding/Item Editors", true, true, true},
      {"&Modding/Item Editors/Weaponry", true, true, true},
      {"&Modding/Item Editors/Misc Items", true, true, true},
      {"&Modding/Item Editors/Armors", true, true, true},
      {"&Modding/-", true, true, true},
      {"&Modding/Body Editor", true, true, true},
      {"&Modding/NPC Templates", true, true, true},
      {"&Modding/-", true, true, true},
      {"&Modding/Faction Editor", true, true, true},
      {"&Modding/Dungeon Editor", true, true, true},
      {"&Modding/-", true, true, true},
      {"&Modding/Terrain Editor", true, true, true},
      {"&Modding/Furniture Editor", true, true, true},
      {"&Modding/Zone Editor", true, true, true},
      {"&Modding/Building Editor", true, true, true},
      {"De&bug", false, true, false},
      {"De&bug/Display Debug Messages", false, true, false},
      {"De&bug/-", true, true, true},
      {"De&bug/Change Player Job", false, true, false},
      {"De&bug/Change Player Job/Cop", false, true, false},
      {"De&bug/Change Player Job/Thug", false, true, false},
      {"De&bug/Change Player Job/Office Worker", false, true, false},
      {"De&bug/Change Player Job/Pickpocket", false, true, false},
      {"De&bug/Change Player Job/Zombie", false, true, false},
      {"De&bug/God Mode", false, true, false},
      {"De&bug/Instant Teleport", false, true, false},
      {"De&bug/-", true, true, true},
      {"De&bug/Game Speed", false, true, false},
      {"De&bug/Game Speed/Realtime (unsupported)", false, true, false},
      {"De&bug/Game Speed/-", true, true, true},
      {"De&bug/Game Speed/Slow", false, true, false},
      {"De&bug/Game Speed/Normal", false, true, false},
      {"De&bug/Game Speed/Fast", false, true, false},
      {"De&bug/Game Speed/Turbo", false, true, false},
      {"De&bug/Pass 1000 turns", false, true, false},
      {"De&bug/-", true, true, true},
      {"De&bug/a-Life Spy", false, true, false},
      {"De&bug/City Statistics", false, true, false},
      {"De&bug/-", true, true, true},
      {"De&bug/Debug Editor", false, true, false},
      {"De&bug/Show Loading Screen", false, true, false},
      {"De&bug/Force Display Refresh", false, true, false},
      {"De&bug/Save Log to File", false, true, false},
      {"&?", true, true, true},
      {"&?/&Controls", true, true, true},
      {"&?/Online Documentation", true, true, true},
      {"&?/-", true, true, true},
      {"&?/Official &Website", true, true, true},
      {"&?/-", true, true, true},
      {"&?/&About...", true, true, true},
  };
  // The argument picks the column to compare with. For "&Game/Close Game" atStart gives
  // "&Game/Close Game -" and inGame gives "&Game/Close Game +", while a path ending in "/-" is
  // passed on as it is.
  auto expected = [&entries](bool Entry::*state) {
    std::vector<std::string> out;
    for (const Entry& e : entries) {
      const std::string path = e.path;
      out.push_back(path.size() >= 2 && path.substr(path.size() - 2) == "/-" ? path
                                                                            : path + (e.*state ? " +" : " -"));
    }
    return out;
  };
  window.show();
  EXPECT_EQ(DumpMainMenu(window), expected(&Entry::atStart));
  // Check items and radio groups as at start.
  EXPECT_TRUE(window.KeepAspectRatio1->isChecked());
  EXPECT_TRUE(window.Autofit1->isChecked());
  EXPECT_FALSE(window.N111->isChecked());
  EXPECT_TRUE(window.Normal1->isChecked());
  EXPECT_FALSE(window.urboMode1->isChecked());
  // The timer already holds the interval of the ticked speed, Normal, though it is not running.
  // Choosing a speed and starting realtime are separate steps.
  EXPECT_EQ(window.TimerDebug->Interval(), 500);
  EXPECT_FALSE(window.TimerDebug->Enabled());
  EXPECT_EQ(window.Fullscreen1->shortcut(), QKeySequence(Qt::Key_F12));
  // The right-click menu's entries in order; its three orders are greyed without a game.
  std::vector<std::string> popup;
  // The empty path leaves a slash in front of each entry. This dump is taken before the menu has
  // been opened, so every entry still reads as usable even without a game.
  DumpMenu(window.pop_rightclick, "", true, popup);
  EXPECT_EQ(popup, (std::vector<std::string>{"/Use +", "/-", "/Attack +", "/&Reload +", "/-", "/Change Aim +",
                                             "/Change Aim/Body +", "/Change Aim/Head +", "/Change Aim/Arms +",
                                             "/Change Aim/Legs +", "/&Burst Mode +"}));
  // The states are worked out when the menu opens, so it has to be popped up before the greyed
  // entries can be seen.
  window.pop_rightclick->popup({0, 0});
  EXPECT_FALSE(window.Use1->isEnabled());
  EXPECT_FALSE(window.Attack1->isEnabled());
  EXPECT_FALSE(window.MenuItem8->isEnabled());
  window.pop_rightclick->hide();
  // The window entries do nothing without a game.
  window.Character1Click();
  window.Inventory1Click();
  window.MapItemClick();
  for (const char* name : {"CharaForm", "InventoryForm", "MapForm"}) {
    EXPECT_FALSE(window.Windows.Find(name)->isVisible()) << name;
  }
  // The editors open without a game; the weapon editor modally.
  ClickMenu({"&Modding", "Effect Editor"});
  EXPECT_TRUE(window.Windows.Find("EffectEditForm")->isVisible());
  ClickMenu({"&Modding", "Item Editors", "Weaponry"});
  EXPECT_TRUE(window.Windows.Find("WeaponEditForm")->isVisible());
  EXPECT_TRUE(window.Windows.Find("WeaponEditForm")->isModal());
  // A modal window blocks input to the others, so it has to go before the next menu can be
  // clicked. The effect editor is not hidden here.
  window.Windows.Find("WeaponEditForm")->hide();
  // Both web entries open the README beside the program with the desktop's handler.
  TUrlCatcher catcher;
  // From here "file" URLs go to the catcher instead of the desktop. That lets the test see which
  // file is asked for, and the empty messages below show that no notice appears when the URL is
  // taken.
  QDesktopServices::setUrlHandler("file", &catcher, "openUrl");
  ClickMenu({"&?", "Online Documentation"});
  ClickMenu({"&?", "Official &Website"});
  // The handler must be gone before the second round of clicks, which needs the desktop's own
  // failure. It also must not outlive the catcher, which is a local object.
  QDesktopServices::unsetUrlHandler("file");
  const QUrl readme = QUrl::fromLocalFile(QString::fromStdString((folder.Path() / "README.md").string()));
  EXPECT_EQ(catcher.Urls, (std::vector<QUrl>{readme, readme}));
  EXPECT_TRUE(messages.empty());
  // Where the desktop has no program for it (offscreen has none), each says so and names the file.
  ClickMenu({"&?", "Online Documentation"});
  ClickMenu({"&?", "Official &Website"});
  const std::string notice = "This desktop has no program to open the documentation. Read the file " +
                             (folder.Path() / "README.md").string();
  EXPECT_EQ(messages, (std::vector<std::string>{notice, notice}));
  messages.clear();

  StartGame();
  EXPECT_EQ(DumpMainMenu(window), expected(&Entry::inGame));
  ClickMenu({"&Windows", "&Journal"});
  EXPECT_TRUE(window.Windows.Find("CharaForm")->isVisible());

  window.CloseGame1->trigger();
  // Closing a game does not bring back the state at the start: "&Windows" and "&Settings" stay
  // usable, while "De&bug" and the entries that need a character are greyed again. That is why the
  // table has a third column.
  EXPECT_EQ(DumpMainMenu(window), expected(&Entry::afterClose));
}

TEST_F(GameMenusTest, WindowKeysToggleTheirWindowsAndEscHidesThem) {
  window.show();
  StartGame();
  struct KeyCase {
    Qt::Key key;
    const char* name;
  };
  const KeyCase cases[] = {{Qt::Key_I, "InventoryForm"}, {Qt::Key_J, "CharaForm"}, {Qt::Key_M, "MapForm"},
                           {Qt::Key_F8, "StatsForm"},     {Qt::Key_F9, "SpyForm"},   {Qt::Key_F10, "TeleportForm"}};
  // Each key is pressed twice, once to show and once to hide, so all six windows are hidden again
  // when the loop ends and the steps below start from a known state.
  for (const KeyCase& c : cases) {
    QWidget* w = window.Windows.Find(c.name);
    QTest::keyClick(window.out_game, c.key);
    EXPECT_TRUE(w->isVisible()) << c.name;
    QTest::keyClick(window.out_game, c.key);
    EXPECT_FALSE(w->isVisible()) << c.name;
  }
  // F9 hands a live target creature to the inspector before showing it.
  pCreature inspected;
  window.InspectCreature = [&inspected](const pCreature& c) { inspected = c; };
  pCreature npc;
  // The loop has no break, so it ends with the last living creature other than the player; any
  // such creature will do.
  for (const pCreature& c : World().People)
    if (c != window.Player && IsCreatureAlive(c)) npc = c;
  ASSERT_TRUE(npc);
  const TPos beside{static_cast<int16_t>(Player().Position.X + 1), Player().Position.Y};
  (void)Deref(npc)->ForcePosition(Player().CurrentMap, beside);
  QTest::keyClick(window.out_game, Qt::Key_5, Qt::KeypadModifier);  // a turn lists it on the player's map
  // Set after the turn, so that the position stored in the target is where the creature stands by
  // then.
  window.CurrentTarget = {tgCreature, npc, {}, Deref(npc)->Position};
  QTest::keyClick(window.out_game, Qt::Key_F9);
  EXPECT_EQ(inspected, npc);
  // Esc hides the game's own windows but not the debug ones.
  QTest::keyClick(window.out_game, Qt::Key_I);
  QTest::keyClick(window.out_game, Qt::Key_M);
  QTest::keyClick(window.out_game, Qt::Key_Escape);
  EXPECT_FALSE(window.Windows.Find("InventoryForm")->isVisible());
  EXPECT_FALSE(window.Windows.Find("MapForm")->isVisible());
  // The F9 press above left this window open, so Esc really had a debug window to leave alone.
  EXPECT_TRUE(window.Windows.Find("SpyForm")->isVisible());
}

TEST_F(GameMenusTest, ViewOptionsReachTheDisplayEngine) {
  window.show();
  StartGame();
  TDisplayEngine& engine = *window.zDisplay;
  ClickMenu({"&Settings", "Resize Mode", "Standard 1:1"});
  EXPECT_TRUE(engine.Keep11Ratio);
  ClickMenu({"&Settings", "Resize Mode", "Autofit Window"});
  EXPECT_FALSE(engine.Keep11Ratio);
  EXPECT_TRUE(window.Autofit1->isChecked());
  EXPECT_FALSE(window.N111->isChecked());
  // A copy, taken with autofit on and the aspect kept, so the change below comes from the aspect
  // option alone and not from the 1:1 mode tried before.
  const TFloatRect kept = engine.RegionL;
  ClickMenu({"&Settings", "Keep Aspect Ratio"});
  EXPECT_FALSE(engine.KeepAspectRatio);
  EXPECT_NE(engine.RegionL, kept) << "a view wider than high fills it all without the aspect kept";
  EXPECT_FALSE(window.ResizeMode1->isEnabled()) << "the resize modes need the aspect ratio kept";
  ClickMenu({"&Settings", "Keep Aspect Ratio"});
  EXPECT_TRUE(engine.KeepAspectRatio);
  EXPECT_TRUE(window.ResizeMode1->isEnabled());
  ClickMenu({"&Settings", "Hide in-game cursor"});
  EXPECT_TRUE(engine.HideMyCursor);
  ClickMenu({"&Settings", "Hide mouse cursor"});
  EXPECT_EQ(window.out_game->cursor().shape(), Qt::BlankCursor);
  // The second click has to bring back the view's own cross cursor, not the default arrow.
  ClickMenu({"&Settings", "Hide mouse cursor"});
  EXPECT_EQ(window.out_game->cursor().shape(), Qt::CrossCursor);
}

TEST_F(GameMenusTest, RightClickMenuFollowsTheWeaponAndTheAim) {
  window.show();
  StartGame();
  GiveWeapons({{2, "9mm"}, {5, "assaultrifle"}});
  // The first three fields are put into the window and the player before the menu opens; the other
  // four are what the opened menu must show.
  struct Case {
    int equipped;
    bool burst;  // BurstShot before opening
    TBodyPart aim;
    bool burstEnabled, burstChecked, aimEnabled;
    // An index into MenuItemAim, whose order is body, head, arms, legs. An aim at the arms
    // therefore expects entry 2 to be ticked and the other three not.
    int checkedAim;
  };
  const Case cases[] = {
      {-1, false, bpBody, false, false, false, 0},  // bare hands
      {2, false, bpArm, false, false, true, 2},     // aimed shots, aim at the arms
      {5, true, bpLeg, true, true, true, 3},        // burst and aimed
      {5, false, bpHead, true, false, true, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.equipped);
    Player().Equipped = static_cast<int16_t>(c.equipped);
    window.BurstShot = c.burst;
    // The flag and the tick of the menu entry are stored apart, so both are set to make the state
    // before opening consistent. With the rifle in slot 5, burst on and the aim at the legs, the
    // entry must come up enabled and ticked, and only aim entry 3 ticked.
    window.MenuItem6->setChecked(c.burst);
    window.AimAt = c.aim;
    QMenu* menu = RightClickBesideThePlayer();
    ASSERT_TRUE(menu->isVisible());
    EXPECT_EQ(window.MenuItem6->isEnabled(), c.burstEnabled);
    EXPECT_EQ(window.MenuItem6->isChecked(), c.burstChecked);
    // The body can be aimed at with any weapon and with bare hands, so this entry is checked apart
    // from the other three, which depend on the weapon.
    EXPECT_TRUE(window.MenuItemAim[0]->isEnabled());
    for (int k = 1; k < 4; ++k) EXPECT_EQ(window.MenuItemAim[static_cast<std::size_t>(k)]->isEnabled(), c.aimEnabled);
    for (int k = 0; k < 4; ++k) {
      EXPECT_EQ(window.MenuItemAim[static_cast<std::size_t>(k)]->isChecked(), k == c.checkedAim) << k;
    }
    EXPECT_EQ(window.AimAt, c.aim) << "opening the menu never changes the aim";
    EXPECT_TRUE(window.Attack1->isEnabled());
    EXPECT_TRUE(window.Use1->isEnabled());
    EXPECT_TRUE(window.MenuItem8->isEnabled());
    menu->hide();
  }
  // The entries: an aim, burst mode, and the attack on the tile under the mouse.
  Player().Equipped = 5;
  QMenu* menu = RightClickBesideThePlayer();
  window.MenuItemAim[1]->trigger();
  EXPECT_EQ(window.AimAt, bpHead);
  // The last case left burst off, so a single trigger turns it on. The weapon label must follow in
  // the same step.
  window.MenuItem6->trigger();
  EXPECT_TRUE(window.BurstShot);
  EXPECT_TRUE(window.lbl_weapon->text().endsWith(" [B]"));
  menu->hide();
  // Without stamina the attack is refused, so nothing is fired or hurt, yet the order is already
  // recorded. This shows that the entry reached the attack code.
  Player().fStamina = 0;
  window.Attack1->trigger();
  EXPECT_EQ(window.PlayerOrder.Action, paAttackLoc);
  EXPECT_EQ(window.rich_log->Lines().back(), "You are too tired to attack.");
  // "Use" on an object target uses it, on a creature target steals from it.
  pActivator far;
  // The object is at least two tiles away, and the creature below is on another map. The checks
  // look only at the order that was recorded, not at what came of it.
  for (const pActivator& a : Player().CurrentMap->Activators)
    if (Deref(a) != nullptr && Player().GetDistanceTo(a) >= 2) far = a;
  ASSERT_TRUE(far);
  window.CurrentTarget = {tgActivator, {}, far, Deref(far)->Position};
  window.Use1->trigger();
  EXPECT_EQ(window.PlayerOrder.Action, paInteract);
  EXPECT_EQ(window.PlayerOrder.Mode, 0);
  EXPECT_EQ(window.PlayerOrder.TargetObj, far);
  pCreature npc;
  for (const pCreature& c : World().People)
    if (c != window.Player && IsCreatureAlive(c) && Deref(c)->CurrentMap != Player().CurrentMap) npc = c;
  ASSERT_TRUE(npc);
  window.CurrentTarget = {tgCreature, npc, {}, Deref(npc)->Position};
  window.Use1->trigger();
  // The mode tells the two uses apart: 0 for the plain use of an object above, 11 for stealing
  // from a creature.
  EXPECT_EQ(window.PlayerOrder.Mode, 11);
  EXPECT_EQ(window.PlayerOrder.TargetNPC, npc);
}

TEST_F(GameMenusTest, WeaponMenuListsTheDefaultWeaponThenEachCarriedOne) {
  window.show();
  StartGame();
  const std::string bareHands = World().DB->Weapons.front()->Name.str();
  // Each entry carries in its data the inventory slot it equips, with -1 for the default weapon.
  // Comparing the pairs checks the names, the slots and the order at once.
  auto entries = [this] {
    std::vector<std::pair<std::string, int>> out;
    for (const QAction* a : window.pop_weapons->actions()) out.emplace_back(a->text().toStdString(), a->data().toInt());
    return out;
  };
  GiveWeapons({});
  QTest::mouseClick(window.ib_attack, Qt::RightButton);
  ASSERT_TRUE(window.pop_weapons->isVisible());
  EXPECT_EQ(entries(), (std::vector<std::pair<std::string, int>>{{bareHands, -1}}));
  window.pop_weapons->hide();

  // Slots with a gap before and between them, so the data must be the real slot numbers 3 and 7
  // and not the positions 1 and 2 in the menu.
  GiveWeapons({{3, "9mm"}, {7, "smg"}});
  QTest::mouseClick(window.lbl_weapon, Qt::RightButton);
  ASSERT_TRUE(window.pop_weapons->isVisible());
  const std::string pistol = FindWeapon(*World().DB, "9mm")->Name.str();
  const std::string smg = FindWeapon(*World().DB, "smg")->Name.str();
  EXPECT_EQ(entries(), (std::vector<std::pair<std::string, int>>{{bareHands, -1}, {pistol, 3}, {smg, 7}}));
  // Taking a weapon without aimed shots puts the aim back on the body.
  window.AimAt = bpHead;
  // Entry 0 is the default weapon and entry 1 the pistol, which leaves the smg at index 2.
  QAction* smgEntry = window.pop_weapons->actions()[2];
  QTest::mouseClick(window.pop_weapons, Qt::LeftButton, {}, window.pop_weapons->actionGeometry(smgEntry).center());
  EXPECT_EQ(Player().Equipped, 7);
  EXPECT_EQ(window.AimAt, bpBody);
  EXPECT_EQ(window.lbl_weapon->text().toStdString(), smg);
  // The reload button opens the same menu instead of reloading.
  const int turn = World().Turn;
  QTest::mouseClick(window.ib_reload, Qt::RightButton);
  EXPECT_TRUE(window.pop_weapons->isVisible());
  EXPECT_EQ(World().Turn, turn);
  window.pop_weapons->hide();
}

TEST_F(GameMenusTest, GodModeRevivesAGhostAndOutlivesALethalHit) {
  window.show();
  StartGame();
  TCitizen& p = Player();
  // These two skills are read before god mode is switched on, because it must leave them as they
  // are while it raises others to 500.
  const int16_t medic = p.Skills[skMedic];
  const int16_t handgun = p.Skills[skHandgun];
  // A ghost first.
  p.fAlive = false;
  QTest::keyClick(window.out_game, Qt::Key_V);  // refreshes the HUD: the death box
  ASSERT_TRUE(window.Dead);
  // The box shown for the ghost is the first message. The count must still be 1 after the lethal
  // hit further down, and becomes 2 only once god mode is off.
  ASSERT_EQ(messages.size(), 1u);
  ClickMenu({"De&bug", "God Mode"});
  EXPECT_TRUE(window.Invincible1->isChecked());
  EXPECT_TRUE(p.fAlive);
  EXPECT_FALSE(window.Dead);
  EXPECT_EQ(p.Money, 500000);
  for (TAgentSkills s : {skHandToHand, skLockPick, skStealth, skTrade, skShotgun, skRifle}) EXPECT_EQ(p.Skills[s], 500) << s;
  EXPECT_EQ(p.Skills[skMedic], medic);
  EXPECT_EQ(p.Skills[skHandgun], handgun);
  EXPECT_EQ(p.SpriteID, kNpcGhost) << "the ghost keeps its picture";

  // A lethal hit, then a turn: still alive, no second death box, score held at 0.
  pCreature npc;
  for (const pCreature& c : World().People)
    if (c != window.Player && IsCreatureAlive(c)) npc = c;
  ASSERT_TRUE(npc);
  // The body is destroyed first and OnHit then reports the hit, after which the player counts as
  // dead even in god mode. The mode does not prevent the death: the next turn undoes it, so both
  // the body and fAlive are checked again afterwards.
  for (TBodyPart part : {bpHead, bpBody}) (void)p.MyBody->Damage(part, dtPiercing, 30000);
  ASSERT_TRUE(p.MyBody->IsDead());
  (void)p.OnHit(npc);
  ASSERT_FALSE(p.fAlive);
  // A score above zero, so that the 0 after the turn shows it was reset and had not simply stayed
  // there.
  p.Score.Score = 40;
  QTest::keyClick(window.out_game, Qt::Key_5, Qt::KeypadModifier);
  EXPECT_TRUE(p.fAlive);
  EXPECT_FALSE(p.MyBody->IsDead());
  EXPECT_FALSE(window.Dead);
  EXPECT_EQ(messages.size(), 1u);
  EXPECT_EQ(p.Score.Score, 0u);

  // Unchecking does nothing by itself; the next lethal hit kills.
  ClickMenu({"De&bug", "God Mode"});
  EXPECT_FALSE(window.Invincible1->isChecked());
  EXPECT_TRUE(p.fAlive);
  // With the mode off, the same two steps as at the start of the test, clearing fAlive and
  // refreshing the HUD, must bring the death box again.
  p.fAlive = false;
  QTest::keyClick(window.out_game, Qt::Key_V);
  EXPECT_TRUE(window.Dead);
  EXPECT_EQ(messages.size(), 2u);
}

TEST_F(GameMenusTest, PassingAThousandTurnsRunsOneThousandAndOne) {
  window.show();
  StartGame();
  // An order is left standing on purpose, so that paIdle at the end shows the command cleared it.
  window.PlayerOrder.Action = paMove;
  const int turn = World().Turn;
  window.hide();  // a hidden window skips the minimap's repaints, which are slow in a sanitizer build
  window.findChild<QAction*>("Pass1000turns1")->trigger();
  EXPECT_EQ(World().Turn, turn + 1001);
  EXPECT_EQ(window.PlayerOrder.Action, paIdle);
}

TEST_F(GameMenusTest, DebugCommandsJobsLogRealtimeAndDocumentation) {
  window.show();
  StartGame();
  // Change Player Job: the template's job, the table's faction; gang roles join the faction "gang".
  struct JobCase {
    const char* entry;
    TJobType job;
    const char* faction;
  };
  const JobCase jobs[] = {{"Cop", jtCop, "police"},
                          {"Thug", jtThug, "gang"},
                          {"Office Worker", jtOfficeWorker, "civilian"},
                          {"Pickpocket", jtPickpocket, "gang"},
                          {"Zombie", jtZombie, "zombie"}};
  // The jobs are given to the same player one after another, so each must fully replace the last:
  // the faction goes from "gang" to "civilian" and back to "gang" between the second and fourth
  // case.
  for (const JobCase& c : jobs) {
    ClickMenu({"De&bug", "Change Player Job", c.entry});
    EXPECT_EQ(Player().Job, c.job) << c.entry;
    EXPECT_EQ(Player().FactionID.str(), c.faction) << c.entry;
    if (std::string_view(c.faction) == "gang") {
      // Checked for null first, since the comparison below would also hold if both sides were
      // null.
      EXPECT_NE(Player().FactionPtr, nullptr);
      EXPECT_EQ(Player().FactionPtr, World().Factions->GetFaction("gang")) << c.entry;
    }
  }

  // Debug messages follow the check item.
  ClickMenu({"De&bug", "Display Debug Messages"});
  EXPECT_TRUE(World().Settings.DebugOut);
  ClickMenu({"De&bug", "Display Debug Messages"});
  EXPECT_FALSE(World().Settings.DebugOut);

  // Save Log to File: kep.log in the program folder, as rich text, and the line naming it.
  window.LogLine("A {braced} line \\ with an \xe9", 0x123456);
  ClickMenu({"De&bug", "Save Log to File"});
  const auto file = folder.Path() / "kep.log";
  EXPECT_EQ(window.rich_log->Lines().back(), "SYSTEM: Log saved to " + file.string());
  const auto rtf = ReadFileBytes(file);
  ASSERT_TRUE(rtf.has_value());
  // Searching backwards from position 0 can match only at the very start, so this tests that the
  // file begins with the RTF header.
  EXPECT_EQ(rtf->rfind("{\\rtf1", 0), 0u);
  // Braces and the backslash are control characters in RTF and must be escaped with a backslash,
  // or they would break the file's structure. The byte E9 is written as its hexadecimal code.
  EXPECT_NE(rtf->find("A \\{braced\\} line \\\\ with an \\'e9"), std::string::npos);
  // The colour's low byte is red: 0x123456 splits into blue 0x12 = 18, green 0x34 = 52 and red
  // 0x56 = 86.
  EXPECT_NE(rtf->find("\\red86\\green52\\blue18;"), std::string::npos) << "the line's colour is in the table";
  // A system line is purple through: the tag bold and underlined, the text behind it bold.
  EXPECT_NE(rtf->find("{\\cf1\\b\\ul SYSTEM:}{\\cf1\\b  Creating New Game...}"), std::string::npos) << *rtf;
  // The lone semicolon at the start of the table is entry 0, the default colour, so the first real
  // colour is the one that cf1 selects.
  EXPECT_NE(rtf->find("\\colortbl ;\\red128\\green0\\blue128;"), std::string::npos) << "purple is the first colour";
  // A file that cannot be written is reported the same way.
  std::filesystem::remove(file);
  // A directory with the log's name makes the write fail. The file has to be removed first,
  // because a directory cannot be created over it.
  std::filesystem::create_directory(file);
  ClickMenu({"De&bug", "Save Log to File"});
  EXPECT_EQ(window.rich_log->Lines().back(), "SYSTEM: The log could not be saved to " + file.string());

  // Realtime: a turn per tick at the chosen speed; Close Game stops it and unticks it.
  ClickMenu({"De&bug", "Game Speed", "Turbo"});
  EXPECT_EQ(window.TimerDebug->Interval(), 25);
  ClickMenu({"De&bug", "Game Speed", "Realtime (unsupported)"});
  EXPECT_TRUE(window.TimerDebug->Enabled());
  const int turn = World().Turn;
  // Ends as soon as one turn has passed. The five seconds are only a ceiling, far above the 25 ms
  // tick, for slow machines.
  EXPECT_TRUE(QTest::qWaitFor([&] { return World().Turn > turn; }, 5000));
  // Chosen while the timer runs, to show that the new interval is taken over without a restart.
  ClickMenu({"De&bug", "Game Speed", "Slow"});
  EXPECT_EQ(window.TimerDebug->Interval(), 1000);
  window.CloseGame1->trigger();
  // Once the game is closed there is no world for a tick to advance, so the timer has to stop
  // together with it.
  EXPECT_FALSE(window.TimerDebug->Enabled());
  EXPECT_FALSE(window.urboMode1->isChecked());
}

}  // namespace

#include "MenusTest.moc"
