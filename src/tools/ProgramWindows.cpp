/*
 * Creates the secondary windows one after another and hands each to the game window's registry
 * under a string name, by which other code can later fetch or show it. A few windows are also
 * reachable without a lookup: their typed pointers are kept on the game window, and the inspector
 * is reached through a callback. Two names are filled with a captioned placeholder instead of a
 * window class of their own.
 */
#include "tools/ProgramWindows.h"

#include <memory>

#include "tools/DebugEditor.h"
#include "tools/RoadGenForm.h"
#include "tools/SpyForm.h"
#include "tools/StatsForm.h"
#include "tools/TeleportForm.h"
#include "tools/editors/BodyEditor.h"
#include "tools/editors/ItemEditors.h"
#include "tools/editors/TemplateEditors.h"
#include "tools/editors/WorldEditors.h"
#include "ui/dialogs/CharaForm.h"
#include "ui/dialogs/ContainerForm.h"
#include "ui/dialogs/GameSetupForm.h"
#include "ui/dialogs/InitForm.h"
#include "ui/dialogs/InventoryForm.h"
#include "ui/dialogs/ItemInfoForms.h"
#include "ui/dialogs/MapForm.h"
#include "ui/dialogs/PlayerGenForm.h"
#include "ui/dialogs/ShopForm.h"
#include "ui/dialogs/SmallDialogs.h"
#include "ui/dialogs/UberShopForm.h"
#include "ui/game/GameWindows.h"
#include "ui/game/MainWindow.h"

// Each window is moved into the registry as a unique_ptr, so the raw pointers kept here do not own
// anything and are valid only as long as the registry keeps the window.
void CreateProgramWindows(TDisplayForm& DisplayForm) {
  TGameWindows& w = DisplayForm.Windows;
  // The name serves twice, as the registry key and as the first argument of the placeholder
  // itself, so the two cannot drift apart.
  auto placeholder = [&w](const char* name, const char* caption) {
    w.Add(name, TGameWindows::Placeholder(name, caption));
  };
  w.Add("MainForm", std::make_unique<TMainForm>(DisplayForm));
  // Add returns a base pointer; the static_cast holds because the object was built as that very
  // type in the same statement. Changing the class means changing both.
  DisplayForm.InitForm = static_cast<TInitForm*>(w.Add("InitForm", std::make_unique<TInitForm>()));
  DisplayForm.GameSetupForm =
      static_cast<TGameSetupForm*>(w.Add("GameSetupForm", std::make_unique<TGameSetupForm>(&DisplayForm)));
  w.Add("AboutForm", std::make_unique<TAboutForm>(&DisplayForm));
  w.Add("WeaponEditForm", std::make_unique<TWeaponEditForm>());
  w.Add("MapForm", std::make_unique<TMapForm>(DisplayForm));
  w.Add("ShopForm", std::make_unique<TShopForm>(&DisplayForm));
  w.Add("InventoryForm", std::make_unique<TInventoryForm>(&DisplayForm));
  w.Add("FurnitureForm", std::make_unique<TFurnitureForm>());
  w.Add("ZoneEditForm", std::make_unique<TZoneEditForm>());
  w.Add("NpcEditForm", std::make_unique<TNpcEditForm>());
  w.Add("CharaForm", std::make_unique<TCharaForm>(DisplayForm));
  auto* spy = static_cast<TSpyForm*>(w.Add("SpyForm", std::make_unique<TSpyForm>(DisplayForm)));
  // The pointer is captured by value, so the callback still works after this function returns. It
  // must not be called once the inspector window is destroyed.
  DisplayForm.InspectCreature = [spy](const pCreature& creature) { spy->Inspect(creature); };
  w.Add("DurationForm", std::make_unique<TDurationForm>(&DisplayForm));
  w.Add("EffectEditForm", std::make_unique<TEffectEditForm>());
  w.Add("ItemEditForm", std::make_unique<TItemEditForm>());
  placeholder("SectorEditForm", "Sector Editor");
  w.Add("ContainerForm", std::make_unique<TContainerForm>(&DisplayForm));
  w.Add("StatsForm", std::make_unique<TStatsForm>(DisplayForm));
  w.Add("CtrlInfoForm", std::make_unique<TCtrlInfoForm>(&DisplayForm));
  w.Add("FactionEditorForm", std::make_unique<TFactionEditorForm>());
  w.Add("TeleportForm", std::make_unique<TTeleportForm>(DisplayForm));
  w.Add("TerrainEditForm", std::make_unique<TTerrainEditForm>());
  w.Add("WeapInfoForm", std::make_unique<TWeapInfoForm>(DisplayForm));
  w.Add("ArmorEditForm", std::make_unique<TArmorEditForm>());
  w.Add("ArmorInfoForm", std::make_unique<TArmorInfoForm>(DisplayForm));
  w.Add("BodyEditForm", std::make_unique<TBodyEditForm>(&DisplayForm));
  w.Add("RoadGenForm", std::make_unique<TRoadGenForm>());
  DisplayForm.PlayerGenForm =
      static_cast<TPlayerGenForm*>(w.Add("PlayerGenForm", std::make_unique<TPlayerGenForm>(&DisplayForm)));
  w.Add("UberShopForm", std::make_unique<TUberShopForm>(&DisplayForm));
  w.Add("BuildingEditForm", std::make_unique<TBuildingEditForm>());
  placeholder("DialogForm", "Dialog Window");
  w.Add("ActionPopUpForm", std::make_unique<TActionPopUpForm>(DisplayForm));
  w.Add("DungeonEditForm", std::make_unique<TDungeonEditForm>());
}
