// The NPC inspector on a living town: the creature list, the fields it shows turn after turn through its
// timer, its stop when the creature goes, selecting by number and name, its actions, and the game's end.
#include "tools/SpyForm.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <string>
#include <vector>

#include "base/Files.h"
#include "base/Random.h"
#include "content/DisplayTexts.h"
#include "platform/Dialogs.h"
#include "platform/QtText.h"
#include "platform/Timers.h"
#include "support/QtTestApp.h"
#include "support/Town.h"
#include "support/WorldBuilder.h"
#include "tools/ToolWindowDriver.h"
#include "tools/editors/BodyEditor.h"
#include "tools/editors/EditorControls.h"
#include "ui/dialogs/CharaForm.h"
#include "ui/dialogs/ContainerForm.h"
#include "ui/dialogs/InitForm.h"
#include "ui/game/GameWindows.h"
#include "ui/game/MainWindow.h"

namespace {

// Keeps the combo's own order and any repeated names, so comparing the result with an expected
// list also catches an entry that is misplaced or listed twice.
std::vector<std::string> Entries(const QComboBox* combo) {
  std::vector<std::string> entries;
  for (int i = 0; i < combo->count(); ++i) entries.push_back(FromQString(combo->itemText(i)));
  return entries;
}

// A null map gives "None", so callers may pass a target map that was never set. A map at PosX 1,
// PosY 0 gives "[1,0]" followed directly by its name, with no space.
std::string MapText(pMap map) {
  return map ? "[" + std::to_string(map->PosX) + "," + std::to_string(map->PosY) + "]" + map->Name : "None";
}
// No space after the comma: {4, 5} gives "(4,5)". The comparisons are exact, so the window has to
// use the same form.
std::string PosText(TPos pos) { return "(" + std::to_string(pos.X) + "," + std::to_string(pos.Y) + ")"; }

// What the inspector must show for the creature, written out from the creature's own fields.
void ExpectShows(const TSpyForm& spy, TCitizen& c) {
  EXPECT_EQ(Text(spy.lbl_location), MapText(c.CurrentMap) + " " + PosText(c.Position));
  EXPECT_EQ(Text(spy.lbl_order), AIStateToString(c.Orders.MainGoal));
  EXPECT_EQ(Text(spy.lbl_cstate), AIStateToString(c.CurrentState));
  EXPECT_EQ(Text(spy.lbl_oldstate), AIStateToString(c.SavedState));
  // A creature without a faction shows an empty label here, unlike the home and target fields,
  // which put words in place of a null.
  EXPECT_EQ(Text(spy.lbl_faction), c.FactionPtr ? c.FactionPtr->Name.str() : "");
  EXPECT_EQ(Text(spy.lbl_wanted), std::to_string(c.AlertLevel));
  // MyBody is read without a check, so this helper must be given a creature that has a body.
  EXPECT_EQ(Text(spy.lbl_job), JobTypeToString(c.Job) + " - (" + c.MyBody->NameID.str() + ")");
  EXPECT_EQ(Text(spy.lbl_money), std::to_string(c.Money));
  EXPECT_EQ(Text(spy.lbl_combat), std::to_string(c.GetCombatStrength()));
  // Map and zone fall back separately: a home map without a home zone still shows the map's name,
  // then ", No home zone".
  EXPECT_EQ(Text(spy.lbl_home), (c.HomeMap ? c.HomeMap->Name : "No home map") + ", " +
                                    (c.HomeZone ? ZoneTypeToString(c.HomeZone->ZoneType) : "No home zone"));
  for (int i = 0; i < 6; ++i)
    EXPECT_EQ(FromQString(spy.val_needs->Value(i)), std::to_string(c.Needs[static_cast<size_t>(i)])) << "need " << i;

  // One row per job, in the order of the creature's queue. The words for an empty target differ by
  // column: "None" for map and object, "none" for person and zone, and the exact comparison holds
  // the window to that.
  TRows jobs;
  for (const TAIJob& job : c.Orders.Jobs) {
    const TActivator* object = Deref(job.DestObject);
    jobs.push_back({AIOrderToString(job.Order), MapText(job.DestMap), PosText(job.DestPos),
                    Deref(job.DestPeople) ? Deref(job.DestPeople)->Name : "none",
                    object ? PosText(object->Position) + object->Name : "None",
                    job.DestZone ? ZoneTypeToString(job.DestZone->ZoneType) : "none", std::to_string(job.Duration),
                    AIResultToString(job.Result.Result)});
  }
  // The whole table is compared, so rows left from an earlier refresh fail it as surely as wrong
  // cells do.
  EXPECT_EQ(Rows(spy.lv_orders), jobs);
  TRows zones;
  // Just the corner Pos1 stands for the zone's place; its other corner is not shown.
  for (const pZone& zone : c.GetMyZones())
    zones.push_back({ZoneTypeToString(zone->ZoneType), MapText(zone->CurrentMap), PosText(zone->Pos1)});
  EXPECT_EQ(Rows(spy.lv_zoneasset), zones);
  TRows objects;
  // Each cell is dereferenced straight into a reference, so the creature's object list must hold
  // live objects when this runs.
  for (const pActivator& cell : c.GetMyActivators()) {
    const TActivator& o = *Deref(cell);
    objects.push_back({ActivatorTypeToString(o.kind()), MapText(o.CurrentMap), PosText(o.Position),
                       o.CurrentZone() ? ZoneTypeToString(o.CurrentZone()->ZoneType) : "none"});
  }
  EXPECT_EQ(Rows(spy.lv_objassets), objects);
}

// Fixture with the inspector open on a running game: a town and the player on map (0,0), and a
// stranger on map (1,0). Member order matters. The Qt application comes first because widgets need
// it, and spy follows the window it refers to, so it is destroyed before that window.
class SpyFormTest : public ::testing::Test {
 protected:
  SpyFormTest() {
    // The editors opened from here read the shipped lists; a message box would wait for a click forever.
    SetProgramFolder(VANTREL_PROGRAM_DIR);
    // Collects the text instead of opening a box. The lambda captures this, so the hook must not
    // stay installed after the fixture is gone.
    previousHook = SetMessageHook([this](const std::string& text) { messages.push_back(text); });
    // Set before the town is built, so that random draws during the building and in the turns that
    // follow start from the same state in every run.
    RandSeed = 20260101;
    town = BuildTown(b, b.Map(0, 0));
    // Placed after the town's people and before the stranger. The list tests rely on this order:
    // town, "Player One", "Far Away".
    player = b.PlaceCitizen(b.Map(0, 0), {39, 39}, jtUnemployed, "Player One");
    Deref(player)->IsPlayer = true;
    // On another map than the town, so this name is missing from the list until ck_is is ticked.
    stranger = b.PlaceCitizen(b.Map(1, 0), {3, 3}, jtCop, "Far Away");
    // Taken while the builder still holds the world. Release hands the same object to the window,
    // so the pointer stays good for the tests.
    world = &b.World();
    window.InitForm = &init;
    window.WorldMap = b.Release();
    window.Player = player;
    window.GameActive = true;
    // Shown after the world, the player and GameActive are set, because the list test expects the
    // names to be there without pressing anything.
    spy.show();
  }
  // Gives the old hook back first, then fails the test if any message came up during it.
  ~SpyFormTest() override {
    SetMessageHook(previousHook);
    // The streamed part is evaluated only when the expectation fails, so front() is not called on
    // an empty vector.
    EXPECT_TRUE(messages.empty()) << messages.front();
  }

  // Watches a creature as a user does: its name typed, then "Select Name".
  void SelectByName(const std::string& name) {
    spy.ed_byname->setFocus();
    // Selects the old text so that typing replaces it. Without this a second call would search for
    // "TwinNobody" instead of "Nobody".
    QTest::keyClick(spy.ed_byname, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(spy.ed_byname, ToQString(name));
    QTest::mouseClick(spy.bt_searchname, Qt::LeftButton);
  }

  TTestAppFirst app;
  TWorldBuilder b{TestSetup(2, 1, 40, 40)};  // its log outlives the world the window takes over
  TInitForm init;
  TDisplayForm window;
  TSpyForm spy{window};
  TTown town;
  pCreature player, stranger;
  // Not owned: the world belongs to window.WorldMap once the constructor has run.
  TWorld* world = nullptr;
  std::vector<std::string> messages;
  TMessageHook previousHook;
};

TEST_F(SpyFormTest, FollowsACitizenForFiftyTurnsThenStopsWhenItIsRemoved) {
  TCitizen& watched = *Deref(town.people[jtCop]);
  // A known value, so that the job label can be checked against the literal "Cop - (Human)" after
  // the turns.
  watched.MyBody->NameID = "Human";
  SelectByName(watched.Name);
  // An assertion, because everything below compares the window with this one creature.
  ASSERT_EQ(spy.npc, town.people[jtCop]);
  QTest::mouseClick(spy.CheckBox1, Qt::LeftButton);
  ASSERT_TRUE(spy.TimerRefresh->Enabled());
  EXPECT_EQ(spy.TimerRefresh->Interval(), 50);

  std::vector<std::string> places;
  int turnsWithJobs = 0;
  for (int turn = 0; turn < 50; ++turn) {
    SCOPED_TRACE("turn " + std::to_string(turn));
    // Turns are run by hand here, one per pass, so the world stands still between the refresh and
    // the comparison.
    world->ProtoLife(world->CurrentMap);
    // Spoils the label and empties the job list first. What is compared afterwards must then come
    // from a new timer tick, not from the turn before.
    spy.lbl_location->setText("stale");
    spy.lv_orders->ClearRows();
    // Ends the test at the first refresh that fails to come, rather than waiting out the limit on
    // each of the remaining turns.
    ASSERT_TRUE(WaitFor([&] { return spy.lbl_location->text() != "stale"; })) << "no refresh came";
    ExpectShows(spy, watched);
    places.push_back(Text(spy.lbl_location));
    // The comparison counts as 0 or 1, so this adds up the turns that had at least one job on
    // show. Without such a turn the job rows would have been compared only as empty lists.
    turnsWithJobs += spy.lv_orders->RowCount() > 0;
  }
  EXPECT_GT(turnsWithJobs, 0);
  EXPECT_GT(spy.lv_objassets->RowCount(), 0) << "a bed of its own at least";
  // Only the first and the last text are compared, so the citizen must not end on the tile where
  // the first turn left it.
  EXPECT_NE(places.front(), places.back()) << "the citizen walked";
  // A literal check beside ExpectShows, which builds its text with the same display function for
  // job names that other expected values use.
  EXPECT_EQ(Text(spy.lbl_job), "Cop - (Human)");

  ASSERT_TRUE(world->KillNPC(town.people[jtCop]));
  // Nothing in the test unticks the box. The wait gives the window time to find the creature gone
  // and stop by itself.
  ASSERT_TRUE(WaitFor([&] { return !spy.TimerRefresh->Enabled(); }));
  EXPECT_FALSE(spy.CheckBox1->isChecked());
  EXPECT_EQ(spy.npc, nullptr);
  // An index of -1 is how a Qt combo box reports that no entry is chosen.
  EXPECT_EQ(spy.cb_npc->currentIndex(), -1);
  // Built from People after the removal and filtered by the viewed map, because ck_is is not
  // ticked in this test.
  std::vector<std::string> left;
  for (const pCreature& c : world->People)
    if (Deref(c)->CurrentMap == world->CurrentMap) left.push_back(Deref(c)->Name);
  EXPECT_EQ(Entries(spy.cb_npc), left) << "the list was made again";
  EXPECT_TRUE(spy.isVisible());
}

TEST_F(SpyFormTest, ListsTheViewedSectorOrEveryone) {
  std::vector<std::string> local;
  for (const pCreature& c : town.people) local.push_back(Deref(c)->Name);
  local.push_back("Player One");
  EXPECT_EQ(Entries(spy.cb_npc), local);

  // Widens the list from the viewed map to the whole world.
  QTest::mouseClick(spy.ck_is, Qt::LeftButton);
  std::vector<std::string> everyone = local;
  everyone.push_back("Far Away");
  EXPECT_EQ(Entries(spy.cb_npc), everyone);
  // MyList holds an index into People for each entry. The stranger was placed last, so the last
  // entry must hold the last index.
  EXPECT_EQ(spy.MyList.back(), static_cast<int32_t>(world->People.size()) - 1);

  // Choosing an entry of the list watches the creature at its index in People.
  spy.cb_npc->setFocus();
  // As many presses as entries reach the last one from either start: from no choice (-1) they just
  // get there, and from entry 0 the spare press does nothing, since the combo does not wrap round.
  for (int i = 0; i < spy.cb_npc->count(); ++i) QTest::keyClick(spy.cb_npc, Qt::Key_Down);
  EXPECT_EQ(spy.npc, stranger);
  EXPECT_EQ(Text(spy.lbl_location), MapText(Deref(stranger)->CurrentMap) + " (3,3)");
}

TEST_F(SpyFormTest, SelectingByNumberAndByName) {
  // The names change after the list was filled at show, so it still holds the old ones until
  // Button1 makes it again.
  Deref(town.people[7])->Name = "Twin";
  Deref(town.people[9])->Name = "Twin";
  QTest::mouseClick(spy.Button1, Qt::LeftButton);
  SelectByName("Twin");
  EXPECT_EQ(spy.npc, town.people[9]) << "several equal names end on the later one";
  // The town's people come first in the list, so entry 9 is also town.people[9].
  EXPECT_EQ(spy.cb_npc->currentIndex(), 9);
  SelectByName("Nobody");
  // A name that is not found leaves the watched creature as it was.
  EXPECT_EQ(spy.npc, town.people[9]);

  const std::string shown = Text(spy.lbl_location);
  // A marker that any refresh would overwrite with the creature's money.
  spy.lbl_money->setText("kept");
  // Pairs of a typed number and the entry it must select: 3 selects entry 3, while 1000 and -1 lie
  // outside the list and clear the choice to -1.
  for (const auto& [id, selected] : {std::pair{3, 3}, {1000, -1}, {-1, -1}}) {
    SCOPED_TRACE(id);
    spy.sp_id->setFocus();
    spy.sp_id->selectAll();
    QTest::keyClicks(spy.sp_id, QString::number(id));
    QTest::mouseClick(spy.bt_selid, Qt::LeftButton);
    EXPECT_EQ(spy.cb_npc->currentIndex(), selected);
    EXPECT_EQ(spy.npc, town.people[9]) << "selecting by number watches nothing new";
    EXPECT_EQ(Text(spy.lbl_money), "kept") << "nor refreshes";
  }
}

TEST_F(SpyFormTest, CreatureWithoutHomeOrTargets) {
  TCitizen& p = *Deref(player);
  p.FactionPtr = nullptr;
  // The empty job supplies the null targets, the duration of -1 and the result in progress that
  // the expected row shows; only the order and the position are set here.
  TAIJob job = TOrderManager::NewEmptyJob();
  job.Order = aoWalking;
  job.DestPos = {4, 5};
  p.Orders.AddJob(job);
  // Selecting by name fills the fields at once. The timer is not started in this test.
  SelectByName("Player One");
  EXPECT_EQ(Text(spy.lbl_home), "No home map, No home zone");
  EXPECT_EQ(Rows(spy.lv_orders),
            (TRows{{AIOrderToString(aoWalking), "None", "(4,5)", "none", "None", "none", "-1",
                    AIResultToString(reInProgress)}}));
  EXPECT_EQ(Text(spy.lbl_faction), "");

  // The needs grid only shows.
  QTableWidgetItem* cell = spy.val_needs->item(1, 1);
  spy.val_needs->setCurrentItem(cell);
  // In an editable grid typing would open an editor and Return would write 999 into the cell.
  // Processing the events lets such a change land before the check.
  QTest::keyClicks(spy.val_needs->viewport(), "999");
  QTest::keyClick(spy.val_needs->viewport(), Qt::Key_Return);
  QApplication::processEvents();
  EXPECT_EQ(FromQString(cell->text()), std::to_string(p.Needs[1]));
}

TEST_F(SpyFormTest, ActionsNeedAWatchedCreature) {
  TCitizen& p = *Deref(player);
  const TPos start = p.Position;
  QTest::mouseClick(spy.Button5, Qt::LeftButton);
  QTest::mouseClick(spy.Button4, Qt::LeftButton);
  EXPECT_EQ(p.Position, start) << "nobody watched: no teleport";

  window.Windows.Add("BodyEditForm", std::make_unique<TBodyEditForm>());
  window.Windows.Add("CharaForm", std::make_unique<TCharaForm>(window));
  window.Windows.Add("ContainerForm", std::make_unique<TContainerForm>(&window));
  // With the sheet and transfer windows registered but nobody watched, both buttons must leave
  // them closed.
  QTest::mouseClick(spy.Button3, Qt::LeftButton);
  QTest::mouseClick(spy.Button2, Qt::LeftButton);
  EXPECT_FALSE(window.Windows.Find("CharaForm")->isVisible());
  EXPECT_FALSE(window.Windows.Find("ContainerForm")->isVisible());
  // The stranger stands on another map, so the name must first be brought into the list.
  QTest::mouseClick(spy.ck_is, Qt::LeftButton);
  SelectByName("Far Away");
  QTest::mouseClick(spy.Button5, Qt::LeftButton);
  EXPECT_EQ(p.CurrentMap, Deref(stranger)->CurrentMap);
  EXPECT_EQ(p.Position, (TPos{3, 3}));
  // The teleport moves the view along with the player.
  EXPECT_EQ(world->CurrentMap, Deref(stranger)->CurrentMap);

  QTest::mouseClick(spy.Button4, Qt::LeftButton);
  auto* editor = window.Windows.Get<TBodyEditForm>("BodyEditForm");
  EXPECT_TRUE(editor->isVisible());
  // Compares addresses, since an equal copy would let edits miss the creature.
  EXPECT_EQ(editor->Body(), Deref(stranger)->MyBody.get()) << "the creature's own body is edited";
  editor->close();
  QTest::mouseClick(spy.Button3, Qt::LeftButton);
  auto* sheet = window.Windows.Get<TCharaForm>("CharaForm");
  EXPECT_TRUE(sheet->isVisible());
  EXPECT_EQ(sheet->lbl_name->text(), "Far Away") << "the sheet of the watched creature, not the player's";
  QTest::mouseClick(spy.Button2, Qt::LeftButton);
  auto* transfer = window.Windows.Get<TContainerForm>("ContainerForm");
  EXPECT_TRUE(transfer->isVisible());
  // The click has already returned while the window is open, so it is shown without waiting for
  // its end; a blocking call would hang the test here.
  EXPECT_TRUE(transfer->isModal()) << "the transfer is modal";
  // The c fields belong to the watched creature and the p fields to the player. Swapping them
  // would turn the transfer round.
  EXPECT_EQ(transfer->cInv, Deref(stranger)->Inventory);
  EXPECT_EQ(transfer->cNpc, stranger);
  EXPECT_EQ(transfer->pInv, Deref(player)->Inventory);
  EXPECT_EQ(transfer->pNpc, player);
  EXPECT_FALSE(transfer->CheckPlayerWeight);
  transfer->close();
}

// The body editor opened on a creature lets it go with its game and shows a body of its own.
TEST_F(SpyFormTest, ClosingTheGameLetsTheBodyEditorGoOfTheCreature) {
  window.Windows.Add("BodyEditForm", std::make_unique<TBodyEditForm>(&window));
  QTest::mouseClick(spy.ck_is, Qt::LeftButton);
  SelectByName("Far Away");
  // Set before Button4 opens the editor, which must then show this text in its name field.
  Deref(stranger)->MyBody->NameID = "Human";
  QTest::mouseClick(spy.Button4, Qt::LeftButton);
  auto* editor = window.Windows.Get<TBodyEditForm>("BodyEditForm");
  // Kept to compare addresses after the game is closed; from then on it is not dereferenced.
  const TBodyClass* body = Deref(stranger)->MyBody.get();
  ASSERT_EQ(editor->Body(), body);
  EXPECT_EQ(editor->findChild<QLineEdit*>("ed_shortname")->text(), QString("Human"));

  window.CloseGame1Click();
  ASSERT_TRUE(editor->Body());
  EXPECT_NE(editor->Body(), body);
  EXPECT_EQ(editor->findChild<QLineEdit*>("ed_shortname")->text(), QString()) << "the fresh body is shown";
  editor->close();
}

TEST_F(SpyFormTest, ClosingTheGameStopsTheRefresh) {
  SelectByName(Deref(town.people[2])->Name);
  QTest::mouseClick(spy.CheckBox1, Qt::LeftButton);
  ASSERT_TRUE(spy.TimerRefresh->Enabled());
  // Called directly, in place of the user's menu click, while the refresh timer is running.
  window.CloseGame1Click();
  EXPECT_FALSE(spy.TimerRefresh->Enabled());
  EXPECT_FALSE(spy.CheckBox1->isChecked());
  EXPECT_EQ(spy.cb_npc->count(), 0);

  // A timer ticked on without a game stops itself at once and reads nothing.
  QTest::mouseClick(spy.CheckBox1, Qt::LeftButton);
  // Calls the handler directly rather than waiting for a tick.
  spy.TimerRefreshTimer();
  EXPECT_FALSE(spy.TimerRefresh->Enabled());
  // No expectation follows: the click just has to return with no game and nobody watched.
  QTest::mouseClick(spy.Button5, Qt::LeftButton);
}

}  // namespace
