// Program start makes every window once, in the fixed order, with its caption; the game window reaches each by
// its instance name and shows it without including its header.
#include "tools/ProgramWindows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/QtTestApp.h"
#include "ui/dialogs/GameSetupForm.h"
#include "ui/dialogs/InitForm.h"
#include "ui/dialogs/PlayerGenForm.h"
#include "ui/game/MainWindow.h"

namespace {

// Members are constructed in the order they are declared, and Qt needs its application object
// before the first widget. With these two swapped, the form would be built too early and the
// program would abort.
struct TProgramWindowsTest : ::testing::Test {
  TTestAppFirst app;
  TDisplayForm DisplayForm;
};

TEST_F(TProgramWindowsTest, EveryWindowOnceInOrderWithItsCaption) {
  CreateProgramWindows(DisplayForm);
  // Pairs of instance name and caption, compared index by index. A new window therefore belongs at
  // the position where CreateProgramWindows makes it, not simply at the end.
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"MainForm", "Vantrel SDK [Debug Editor]"},
      {"InitForm", "InitForm"},
      {"GameSetupForm", "New Game"},
      {"AboutForm", "About ..."},
      {"WeaponEditForm", "Weapon Editor"},
      {"MapForm", "World Map"},
      {"ShopForm", "Shopping"},
      {"InventoryForm", "Inventory"},
      {"FurnitureForm", "Furniture Editor"},
      {"ZoneEditForm", "Zone Editor"},
      {"NpcEditForm", "NPC Template Editor"},
      {"CharaForm", "Character"},
      {"SpyForm", "a-Life Spy"},
      {"DurationForm", "Duration"},
      {"EffectEditForm", "Effect Editor"},
      {"ItemEditForm", "Item Editor"},
      {"SectorEditForm", "Sector Editor"},
      {"ContainerForm", "Manage Items"},
      {"StatsForm", "Vantrel [SDK] - Engine Monitor"},
      {"CtrlInfoForm", "Game Controls"},
      {"FactionEditorForm", "Faction Editor"},
      {"TeleportForm", "Instant Teleport"},
      {"TerrainEditForm", "Terrain Editor"},
      {"WeapInfoForm", "Weapon Information"},
      {"ArmorEditForm", "Armor Editor"},
      {"ArmorInfoForm", "Armor Information"},
      {"BodyEditForm", "Body Editor"},
      {"RoadGenForm", "Road Generator"},
      {"PlayerGenForm", "Character Generation"},
      {"UberShopForm", "UberShopForm"},
      {"BuildingEditForm", "Building Editor"},
      {"DialogForm", "Dialog Window"},
      {"ActionPopUpForm", "ActionPopUpForm"},
      {"DungeonEditForm", "Dungeon Editor"},
  };
  const auto& all = DisplayForm.Windows.All();
  // Fatal, because the loop below indexes both lists with the same counter and would run past the
  // shorter one.
  ASSERT_EQ(all.size(), expected.size());
  for (size_t i = 0; i < all.size(); ++i) {
    SCOPED_TRACE(expected[i].first);
    EXPECT_EQ(all[i].first, expected[i].first);
    EXPECT_EQ(all[i].second->windowTitle().toStdString(), expected[i].second);
    // Creating a window must not show it; each stays hidden until it is asked for by name.
    EXPECT_FALSE(all[i].second->isVisible());
  }
  // The form's own pointers and the name lookup must lead to the same objects. A second instance
  // behind either would split the dialog's state.
  EXPECT_EQ(static_cast<QWidget*>(DisplayForm.InitForm), DisplayForm.Windows.Find("InitForm"));
  EXPECT_EQ(static_cast<QWidget*>(DisplayForm.GameSetupForm), DisplayForm.Windows.Find("GameSetupForm"));
  EXPECT_EQ(static_cast<QWidget*>(DisplayForm.PlayerGenForm), DisplayForm.Windows.Find("PlayerGenForm"));

  EXPECT_TRUE(DisplayForm.Windows.Show("CtrlInfoForm"));
  EXPECT_TRUE(DisplayForm.Windows.Find("CtrlInfoForm")->isVisible());
  // An unknown name is answered with false instead of a failure, so a caller can test the result.
  EXPECT_FALSE(DisplayForm.Windows.Show("NoSuchForm"));
}

}  // namespace

namespace {

TEST(TGameWindowsTest, ASecondWindowOfTheSameNameTakesThePlaceOfTheFirst) {
  // No fixture here, so the application object has to be made by hand before the placeholders,
  // which are widgets.
  TestApp();
  TGameWindows windows;
  windows.Add("ShopForm", TGameWindows::Placeholder("ShopForm", "Shopping"));
  windows.Add("MapForm", TGameWindows::Placeholder("MapForm", "World Map"));
  // Add takes over ownership and returns a plain pointer, which stays usable only while the
  // collection keeps that window.
  QWidget* real = windows.Add("ShopForm", std::make_unique<QWidget>());
  ASSERT_EQ(windows.All().size(), 2u);
  // The replacement keeps index 0 instead of moving behind MapForm, so the fixed order survives
  // when a placeholder gives way to the real window.
  EXPECT_EQ(windows.All()[0].first, "ShopForm");
  EXPECT_EQ(windows.Find("ShopForm"), real);
  // The widget was made without a name, so this one must have been set by Add.
  EXPECT_EQ(real->objectName().toStdString(), "ShopForm");
}

}  // namespace
