// What the frame gives every editor alike: Reload lists the shipped records, and Add New refuses an existing
// name (with the editor's own message or silently) and an ID that cannot name a file.
#include "tools/editors/EditorFrame.h"

#include <gtest/gtest.h>

#include <QMenu>
#include <QTimer>
#include <functional>
#include <memory>

#include "tools/EditorDriver.h"
#include "tools/editors/BodyEditor.h"
#include "tools/editors/ItemEditors.h"
#include "tools/editors/TemplateEditors.h"
#include "tools/editors/WorldEditors.h"
#include "world/factions/FactionFiles.h"

namespace fs = std::filesystem;

namespace {

using TEditorFrameTest = TEditorTest;

// One row per editor window. Both table tests build the window from `make` and reach its controls
// by object name, so these strings must match the names the editors give their widgets.
struct TEditorCase {
  const char* kind;
  std::function<std::unique_ptr<TEditorFrame>()> make;
  const char* list;
  const char* addNew;
  const char* folder;  // below data/
  const char* extension;
  bool skipsIndex;      // "load.kep" is no record of the folder
  const char* existing;  // a shipped record
  std::string clash;     // Add New's message for it; empty for none
};

// Returns a factory and not a window: the table below is filled before main runs, and a QWidget
// may only be constructed once a QApplication exists.
template <typename W>
std::function<std::unique_ptr<TEditorFrame>()> Make() {
  return [] { return std::make_unique<W>(); };
}

// Control names differ from editor to editor, such as "Button1" against "bt_addnew". A new editor
// needs a row here to be covered by the two tests that loop over the table.
const TEditorCase kEditors[] = {
    {"weapon", Make<TWeaponEditForm>(), "list_weapon", "Button1", "weapon", ".kep", false, "knife", ""},
    {"armour", Make<TArmorEditForm>(), "list_armor", "bt_addnew", "armor", ".kep", false, "kevlarvest", ""},
    {"misc item", Make<TItemEditForm>(), "list_items", "bt_addnew", "items", ".kep", true, "apple",
     "This shortname is already in use."},
    {"effect", Make<TEffectEditForm>(), "list_effect", "bt_addnew", "effects", ".kep", true, "infection",
     "A file with that name already exists."},
    {"terrain", Make<TTerrainEditForm>(), "list_tiles", "bt_addnew", "tileset", ".kep", false, "Grass",
     "A terrain named Grass already exists!"},
    {"body", Make<TBodyEditForm>(), "list_body", "bt_addnew", "bodies", ".inf", false, "Human", ""},
    {"NPC template", Make<TNpcEditForm>(), "list_npc", "bt_addnew", "npc", ".kep", true, "Clerk", ""},
    {"zone", Make<TZoneEditForm>(), "list_zone", "bt_addnew", "zones", ".kep", true, "Bank", ""},
    {"furniture", Make<TFurnitureForm>(), "list_furniture", "bt_addnew", "furnitures", ".kep", true, "Barrel", ""},
    {"building", Make<TBuildingEditForm>(), "list_building", "bt_addnew", "buildings", ".kep", false, "Bank", ""},
    {"dungeon", Make<TDungeonEditForm>(), "cb_dungeonlist", "bt_addnew", "dungeons", ".kep", false, "WarehouseLair", ""},
    {"faction", Make<TFactionEditorForm>(), "cb_factionlist", "bt_addnew", "factions", ".kep", true, "gang", "gang already exists"},
};

TEST_F(TEditorFrameTest, ReloadListsTheShippedRecords) {
  for (const TEditorCase& c : kEditors) {
    SCOPED_TRACE(c.kind);
    // The fixture gathers messages across cases, so they are emptied here to let the last check
    // speak for this editor alone.
    messages.clear();
    std::unique_ptr<TEditorFrame> window = c.make();
    Open(window.get());
    // The expected list is read from the folder itself, so adding a shipped record needs no change
    // here. The vectors are compared whole, so the order counts as well as the names.
    std::vector<std::string> expected = ListIDs(Data(c.folder), c.skipsIndex, c.extension);
    if (std::string(c.kind) == "faction") {  // listed by name
      expected.clear();
      for (const std::string& name : ListFolder(Data(c.folder), ".kep"))
        if (name != "load.kep") {
          std::string error;
          expected.push_back(LoadFactionFile(Data(c.folder) / name, error)->Name);
        }
    }
    EXPECT_EQ(Entries(window.get(), c.list), expected);
    EXPECT_EQ(window->SelectedRecord(), -1);
    EXPECT_TRUE(messages.empty()) << messages.front();
  }
}

TEST_F(TEditorFrameTest, AddNewRefusesAnExistingNameAndAnUnsafeOne) {
  for (const TEditorCase& c : kEditors) {
    SCOPED_TRACE(c.kind);
    std::unique_ptr<TEditorFrame> window = c.make();
    Open(window.get());
    // A refusal is measured against this count: the list must be neither longer nor shorter after
    // each of the two attempts.
    const int listed = window->RecordCount();

    messages.clear();
    Type(window.get(), "ed_shortname", c.existing);
    Click(window.get(), c.addNew);
    EXPECT_EQ(window->RecordCount(), listed);
    EXPECT_EQ(messages, c.clash.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.clash});

    messages.clear();
    // Joined to a record folder such as data/weapon, this name would land one level up as
    // data/escape.kep, the path checked at the end.
    Type(window.get(), "ed_shortname", "../escape");
    Click(window.get(), c.addNew);
    EXPECT_EQ(window->RecordCount(), listed);
    ASSERT_FALSE(messages.empty());
    EXPECT_NE(messages.front().find("separator"), std::string::npos) << messages.front();
    EXPECT_FALSE(fs::exists(folder.Path() / "data/escape.kep"));
  }
}

// A report list's menu entries that work on a row are enabled exactly while one is selected, the first row too.
TEST_F(TEditorFrameTest, ReportListMenuEntriesNeedASelectedRow) {
  TReportList list("lv_test", {"Name", "Count"});
  list.AddRow({"first", "1"});
  list.AddRow({"second", "2"});
  int removed = 0;
  list.AddMenuAction("Remove", true, [&] { ++removed; });
  list.AddMenuAction("Clear", false, [] {});
  list.show();
  // Opens the menu and reads which entries are enabled, then picks `pick` when it is.
  const auto open = [&](const QString& pick) {
    std::vector<bool> enabled;
    // The menu runs its own event loop inside the emit below, and this timer fires in that loop.
    // The emit returns only after the menu has closed, which is why locals can be captured by
    // reference.
    QTimer::singleShot(0, [&] {
      auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      ASSERT_TRUE(menu);
      QAction* chosen = nullptr;
      for (QAction* action : menu->actions()) {
        enabled.push_back(action->isEnabled());
        if (action->text() == pick && action->isEnabled()) chosen = action;
      }
      // Return triggers the active entry, Escape closes the menu without a choice. One of them
      // must be sent, or the emit would go on waiting.
      if (chosen) menu->setActiveAction(chosen);
      QTest::keyClick(menu, chosen ? Qt::Key_Return : Qt::Key_Escape);
    });
    emit list.customContextMenuRequested(QPoint(2, 2));
    return enabled;
  };
  // An empty pick matches no entry, so this call only reads the states: "Remove" needs a row,
  // "Clear" does not.
  EXPECT_EQ(open(""), (std::vector<bool>{false, true}));
  // Row 0 is used on purpose, since a test for "index above 0" would take it for no selection.
  list.setCurrentItem(list.topLevelItem(0));
  EXPECT_EQ(open("Remove"), (std::vector<bool>{true, true}));
  EXPECT_EQ(removed, 1);
}

}  // namespace
