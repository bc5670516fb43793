// The game window: it holds the running game (world, display engine, player, order, target) and its lifecycle.
#pragma once

#include <QMainWindow>
#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <string_view>

#include "base/Log.h"
#include "content/Types.h"
#include "ui/game/GameWindows.h"
#include "ui/game/Preferences.h"
#include "world/Cells.h"
#include "world/GameSetup.h"

class QAction;
class QLabel;
class QMenu;
class TDisplayEngine;
class TGameSetupForm;
class TGaugeBar;
class TImage32;
class TInitForm;
class TPlayerGenForm;
class TRichLog;
class TTimer;
class TWorld;
struct TWeapon;


struct TPlayerOrder {
  TPlayerAction Action = paIdle;
  uint8_t Mode = 0;
  pCreature TargetNPC;
  pActivator TargetObj;
  int32_t Slot = 0;
  pMap TargetMap = nullptr;
  TPos TargetPos;
};

enum TzTargetKind : uint8_t { tgCreature = 0, tgActivator = 1, tgLocation = 2, tgNone = 255 };

struct TzTarget {
  TzTargetKind Kind = tgNone;
  pCreature Creature;  // the target creature, or the player's own cell for a location aimed at
  pActivator Object;
  TPos Position;
};

using TUIShortCuts = std::array<int32_t, 5>;

// Virtual key codes of the key table (numeric keypad, letters, function keys).
namespace vk {
inline constexpr int Escape = 27, Space = 32, Num0 = 96, Num1 = 97, Num5 = 101, Num9 = 105, NumPlus = 107,
                     NumMinus = 109, NumDot = 110, NumSlash = 111, F1 = 112, F5 = 116,
                     F8 = 119, F9 = 120, F10 = 121;
}

// The window system's virtual key code of a Qt key; keypad keys map to Num0..Num9 also with NumLock off.
[[nodiscard]] int VirtualKey(int qtKey, Qt::KeyboardModifiers modifiers);

// The legal status line of the HUD from the alert level and the stealth skill.
struct TLegalStatus {
  const char* Text;
  TColor Colour;
};
[[nodiscard]] TLegalStatus LegalStatus(int alertLevel, int stealthSkill);

// The creature's current job is a fight with the player or a flight from the player.
[[nodiscard]] bool FightsOrFleesFrom(const TCitizen& creature, const pCreature& player);

class TDisplayForm : public QMainWindow {
  Q_OBJECT
 public:
  explicit TDisplayForm(QWidget* parent = nullptr);
  ~TDisplayForm() override;

  // The other windows of a game; set before the window is shown.
  TInitForm* InitForm = nullptr;
  TGameSetupForm* GameSetupForm = nullptr;
  TPlayerGenForm* PlayerGenForm = nullptr;
  // Every other window of the program, by instance name; filled at program start.
  TGameWindows Windows;

  // Game context.
  std::unique_ptr<TWorld> WorldMap;
  std::unique_ptr<TDisplayEngine> zDisplay;
  bool IsFullScreen = false;
  bool EngineEnabled = false;
  bool GameActive = false;
  TBodyPart AimAt = bpBody;
  pCreature Player;
  TPlayerOrder PlayerOrder;
  TUIShortCuts UIShortcuts{-1, -1, -1, -1, -1};
  bool BurstShot = false;
  TCreatureList SelectList;
  int SelectID = -1;
  TzTarget CurrentTarget;
  TPos lastpos;
  bool Dead = false;
  TPreferences Prefs;
  std::filesystem::path PrefsFile;

  // Controls.
  TImage32* out_game = nullptr;
  TImage32* output = nullptr;
  TRichLog* rich_log = nullptr;
  QLabel* lbl_loc2 = nullptr;
  QLabel* lbl_ap = nullptr;
  QLabel* lbl_health = nullptr;
  QLabel* lbl_stamina = nullptr;
  QLabel* lbl_stance = nullptr;
  QLabel* lbl_money = nullptr;
  QLabel* lbl_loc1 = nullptr;
  QLabel* lbl_legal = nullptr;
  QLabel* lbl_score = nullptr;
  QLabel* lbl_aim = nullptr;
  QLabel* lbl_weapon = nullptr;
  QLabel* lbl_ammo = nullptr;
  QLabel* lbl_effectinfo = nullptr;
  std::array<TImage32*, 10> img_eff{};
  TImage32* PanLeft = nullptr;
  TImage32* ib_attack = nullptr;
  TImage32* ib_reload = nullptr;
  TImage32* ib_runtoggle = nullptr;
  std::array<TImage32*, 5> ib_sc{};
  TImage32* ib_inventory = nullptr;
  TImage32* ib_map = nullptr;
  TImage32* ib_chara = nullptr;

  // Menus, reachable by their object names (built in ui/game/Menus.cpp).
  QMenu* mnGame = nullptr;
  QMenu* Window1 = nullptr;
  QMenu* Display1 = nullptr;
  QMenu* ResizeMode1 = nullptr;
  QMenu* Debug1 = nullptr;  // "&Modding"
  QMenu* Debug2 = nullptr;  // "De&bug"
  QMenu* mnHelp = nullptr;
  QAction* New1 = nullptr;
  QAction* LoadCharacter1 = nullptr;
  QAction* SaveCharacter1 = nullptr;
  QAction* CloseGame1 = nullptr;
  QAction* Fullscreen1 = nullptr;
  QAction* Exit1 = nullptr;
  QAction* KeepAspectRatio1 = nullptr;
  QAction* Autofit1 = nullptr;
  QAction* N111 = nullptr;  // "Standard 1:1"
  QAction* Hidemousecursoringame1 = nullptr;
  QAction* HideIngamecursor1 = nullptr;
  QAction* ShowDebugMessages1 = nullptr;
  QAction* Invincible1 = nullptr;  // "God Mode"
  QAction* urboMode1 = nullptr;    // "Realtime (unsupported)"
  QAction* Normal1 = nullptr;

  void New1Click();
  void LoadCharacter1Click();
  void LoadSavegame(const TGameSetup& settings);
  void SaveCharacter1Click();
  void CloseGame1Click();
  void Fullscreen1Click();
  void Exit1Click();

  void HandleKeyBoardInput(int key);
  void ExecuteOrders();
  void ib_runtoggleClick();
  // Shortcut button 0..4 (F1..F5): uses the item of its slot.
  void ib_scClick(int index);
  void RefreshTargetList(bool HostileOnly);
  TzTarget TargetCycling(bool HostileOnly);
  TBodyPart CycleAim();
  void RefreshUI();
  // A purple "SYSTEM:" line: the tag in bold underline, then the text in bold.
  void SystemLine(std::string_view text);
  void LogLine(std::string_view text, TColor colour);
  [[nodiscard]] TzTarget GetTargetAtPost(TPos pos) const;
  [[nodiscard]] TPos MouseToPos(QPoint pos) const;

  // The HUD panels and gauges, the target panel, the shortcut hints and the mouse over the view (ui/game/Hud.cpp;
  // the target panel in ui/game/Targeting.cpp).
  TImage32* Image322 = nullptr;  // body panel
  TGaugeBar* gHead = nullptr;
  TGaugeBar* gBody = nullptr;
  TGaugeBar* gArms = nullptr;
  TGaugeBar* gLegs = nullptr;
  TGaugeBar* gFatigue = nullptr;
  QLabel* lbl_bodyhp = nullptr;
  QLabel* lbl_armshp = nullptr;
  QLabel* lbl_legshp = nullptr;
  QLabel* lbl_dt = nullptr;
  QLabel* lbl_ai = nullptr;
  QLabel* lbl_gfx = nullptr;
  TImage32* img_weap = nullptr;
  TImage32* Image323 = nullptr;  // minimap frame
  TImage32* Image324 = nullptr;  // hunger and sleepiness
  TGaugeBar* gFood = nullptr;
  TGaugeBar* gSleep = nullptr;
  TImage32* pan_target = nullptr;
  QLabel* lbl_select = nullptr;
  TGaugeBar* gTargetHealth = nullptr;
  QLabel* lbl_tfaction = nullptr;
  QLabel* lbl_trelation = nullptr;
  QLabel* lbl_tweapon = nullptr;
  QLabel* lbl_hitchance = nullptr;
  QWidget* panel_fcolor = nullptr;
  TImage32* img_faction = nullptr;
  void RefreshTargetInfo(const TzTarget& target);
  void out_gameMouseMove(Qt::KeyboardModifiers shift, int x, int y);
  void ib_scMouseEnter(int index);
  void rich_logClick();
  // The controls anchored to the view's bottom-right corner, after a resize of the view.
  void PlaceHud();

  // Menus, the right-click, weapon and attack menus, the realtime timer and the debug commands
  // (ui/game/Menus.cpp).
  QMenu* pop_rightclick = nullptr;
  QMenu* pop_weapons = nullptr;
  QMenu* PopupMenu1 = nullptr;  // the creature pop-up's attack menu
  QAction* Use1 = nullptr;
  QAction* Attack1 = nullptr;
  QAction* MenuItem8 = nullptr;  // "&Reload"
  std::array<QAction*, 4> MenuItemAim{};  // "Body", "Head", "Arms", "Legs" (MenuItem2 .. MenuItem5)
  QAction* MenuItem6 = nullptr;  // "&Burst Mode"
  std::array<QAction*, 4> miAim{};  // miBody, miHead, miArms, miLegs
  QAction* BurstShot1 = nullptr;
  QAction* Reload1 = nullptr;
  TTimer* TimerDebug = nullptr;
  // Set by the program when the NPC inspector exists: shows a creature in it (F9).
  std::function<void(const pCreature&)> InspectCreature;
  void Character1Click();
  void Inventory1Click();
  void MapItemClick();
  void KeepAspectRatio1Click();
  void Autofit1Click();
  void N111Click();
  void Hidemousecursoringame1Click();
  void HideIngamecursor1Click();
  void ShowDebugMessages1Click();
  // "Change Player Job": a random template of the job, then the job and faction of the table.
  void ChangePlayerJob(TJobType job, std::string_view factionID);
  void Invincible1Click();
  void urboMode1Click();
  void SetGameSpeed(int interval);
  void Pass1000turns1Click();
  void TimerDebugTimer();
  void DisplayMap1Click();
  void Savedebugtofile1Click();
  // "Online Documentation" and "Official Website": the README beside the program.
  void OpenDocumentation();
  void pop_rightclickPopup();
  void pop_weaponsPopup();
  void PopupMenu1Popup();
  void Splitter1Moved();
  void Attack1Click();
  void UseFurniture1Click();
  void Reload1Click();
  void ItemClickWeapon(int tag);
  void miBodyClick(int tag);
  void MenuItem6Click();
  void BurstShot1Click();
  // Shows a window by its instance name; "game" ones only while a game runs.
  void ShowWindow(std::string_view name, bool needsGame, bool modal = false);
  // I, J, M, F8, F9, F10 and Esc; any other key does nothing.
  void WindowKey(int key);
  // The sleep prompt, then up to its number of turns in the bed.
  void SleepInBed(const pActivator& bed);
  // The creature pop-up for a creature, at the mouse, modal.
  void ShowCreaturePopUp(const pCreature& creature);
  void StopRealtime();
  // The aim entries of a menu for the weapon: all four with aimed shots, else "Body" alone and checked;
  // the entry of AimAt checked.
  void ShowAim(const std::array<QAction*, 4>& entries, const TWeapon* weapon) const;

  static void ButtonEnable(TImage32* bt);
  static void ButtonDisable(TImage32* bt);
  [[nodiscard]] static bool ButtonIsActive(const TImage32* bt);

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildMenus();
  void BuildLayout();
  void BuildHud();
  // RefreshUI's body gauges, weapon, hunger and sleepiness, timings and target.
  void RefreshBodyPanel(TCitizen& player);
  void RefreshWeaponPicture(const TWeapon& weapon);
  void RefreshNeedsAndTimes(const TCitizen& player);
  void RefreshTargetPanel(const TCitizen& player);
  // The character and inventory windows, refilled for the player while they are shown.
  void RefreshPlayerWindows();
  // The placements of the inventory, city map and character windows from the preferences, and the dialog's
  // controls and those placements into them (ui/game/Lifecycle.cpp).
  void PlaceWindowsFromPrefs();
  void ReadControlsIntoPrefs();
  // Shows a sprite of the interface list on a button, keeping the button's enabled look.
  void ShowUiSprite(TImage32* button, int sprite);
  // A move target past an edge of the viewed map goes to the neighbour map through that exit, one axis per
  // order (ui/game/Input.cpp).
  void CrossMapEdge();
  // The examine cursor onto the player's map, each coordinate clamped.
  void ClampExamineCursor();
  // A move onto a tile of the player's map whose object blocks the way, is not a door and is not destroyed
  // becomes a use of that object.
  void InteractWithBlockingObject();
  void FormShow();
  // The world, generation and the player's creature; false, with `error` saying why, when it failed.
  [[nodiscard]] bool BuildGame(const TGameSetup& settings, bool testRing, std::string& error);
  void DropGame();
  // Ends a new game or a load that failed: no game, the loading window hidden, the SYSTEM line and the
  // error in a message box.
  void FailStart(std::string_view line, const std::string& error);
  // The opening and closing steps shared by a new game and a load.
  void BeginStart(std::string_view line);
  void FinishStart();
  void EnableGameButtons();
  void UpdateLoadItem();
  void ReadPlacementsIntoPrefs();
  void out_gameMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
  void WalkTo(TPos tile, bool oneStep);
  TCitizen* PlayerCitizen() const;
  static void HealGod(TCitizen& player);
  // The trade windows (ui/game/Orders.cpp): the container window on a container the player opened, the shop
  // window of a shop's kind.
  void OpenContainerWindow(const pActivator& box);
  void OpenShopWindow(const pActivator& shop);
  // The use rule of an object next to the player, with its line.
  void InteractWith(const pActivator& target, bool& mapChanged, bool& acting);
  bool fShown = false;

  // Tool windows hear here that the game ends, before its world is freed, and stop their timers.
 signals:
  void GameClosing();
};
