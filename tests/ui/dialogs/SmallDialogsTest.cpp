// The small windows: the sleep prompt in a bed, the creature pop-up on a right click, the about box and the
// key reference.
#include "ui/dialogs/SmallDialogs.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "content/Database.h"
#include "content/DisplayTexts.h"
#include "platform/RichLog.h"
#include "support/GameWindowFixture.h"
#include "ui/game/DisplayEngine.h"
#include "world/Map.h"
#include "world/World.h"
#include "world/objects/Activator.h"

namespace {

// Checks the small windows, from plain placement arithmetic up to pop-ups inside a running game.
// Some of them block their caller while open, so a test first queues its clicks and keys with a
// zero-delay timer and then opens the window; the queued code runs in the window's own event loop
// and has to close it. The plain tests build a form directly. The game tests register theirs with
// the main window and reach them through keys and mouse clicks on the view.
TEST(PlacePopUp, BesideTheCursorUnlessItLeavesTheScreen) {
  struct Case {
    QPoint mouse;
    int left, top;
    bool bottom;
  };
  const QSize screen(1024, 768), size(263, 313);
  // Normally the window starts 20 pixels left of and above the cursor. If the cursor plus the size
  // plus 25 exceeds the screen, it flips to the other side: 737 + 263 + 25 = 1025 is one too many,
  // so left becomes 737 - 263 + 20 = 494. Likewise, 431 gives a top of 431 - 313 + 20 = 138. The
  // two directions are decided separately.
  const Case cases[] = {
      {{100, 100}, 80, 80, false},
      {{736, 100}, 716, 80, false},   // 736 + 263 + 25 = 1024: still fits
      {{737, 100}, 494, 80, false},   // to the left of the cursor
      {{100, 430}, 80, 410, false},   // 430 + 313 + 25 = 768
      {{100, 431}, 80, 138, true},    // above the cursor, buttons at the bottom
      {{1000, 760}, 757, 467, true},
  };
  for (const Case& c : cases) {
    const TPopUpPlace place = PlacePopUp(c.mouse, screen, size);
    EXPECT_EQ(place.Left, c.left) << c.mouse.x() << "," << c.mouse.y();
    EXPECT_EQ(place.Top, c.top) << c.mouse.x() << "," << c.mouse.y();
    EXPECT_EQ(place.ButtonsAtBottom, c.bottom) << c.mouse.x() << "," << c.mouse.y();
  }
}

TEST(DurationForm, ApplySetsOkEscDoesNotAndTheTurnsStayWithinBounds) {
  TestApp();
  TDurationForm form;
  EXPECT_EQ(form.windowTitle(), QString("Duration"));
  EXPECT_EQ(form.SpinEdit1->value(), 100);
  EXPECT_EQ(form.SpinEdit1->minimum(), 1);
  EXPECT_EQ(form.SpinEdit1->maximum(), 1000);
  // exec() returns only when the dialog closes, so the click must be queued before it.
  QTimer::singleShot(0, &form, [&form] { QTest::mouseClick(form.Button1, Qt::LeftButton); });
  form.exec();
  EXPECT_TRUE(form.Ok);
  QTimer::singleShot(0, &form, [&form] {
    // Typed past the bounds, the count stays inside them.
    form.SpinEdit1->selectAll();
    QTest::keyClicks(form.SpinEdit1, "1000");
    // The value is already at the upper limit, so a step up must leave it at 1000; the step down
    // from 1 below is the counterpart.
    QTest::keyClick(form.SpinEdit1, Qt::Key_Up);
    EXPECT_EQ(form.SpinEdit1->value(), 1000);
    form.SpinEdit1->selectAll();
    QTest::keyClicks(form.SpinEdit1, "1");
    QTest::keyClick(form.SpinEdit1, Qt::Key_Down);
    EXPECT_EQ(form.SpinEdit1->value(), 1);
    QTest::keyClick(&form, Qt::Key_Escape);
  });
  form.exec();
  // Ok was true after the first run, so a stale value would show here.
  EXPECT_FALSE(form.Ok) << "showing it again starts without Ok; Esc leaves it so";
}

TEST(CtrlInfoForm, TheKeyReferenceText) {
  TestApp();
  TCtrlInfoForm form;
  EXPECT_EQ(form.windowTitle(), QString("Game Controls"));
  const QStringList lines = form.Memo1->toPlainText().split('\n');
  // The forms's text and the list must have the same number of lines before single lines are
  // compared. The cast is needed because Qt's size is signed.
  ASSERT_EQ(static_cast<std::size_t>(lines.size()), ControlsText().size());
  EXPECT_EQ(lines[0], "================");
  EXPECT_EQ(lines[1], "KEYBOARD");
  EXPECT_EQ(lines[9], "- V or NumPad [+] ...... Cycle between body parts (weapons with \"aim shot\")");
  // The blank at the end belongs to the expected line.
  EXPECT_EQ(lines[13], "- W .................... Toggle Walk / Run ");
  EXPECT_EQ(lines[18], "");
  EXPECT_EQ(lines[20], "MOUSE");
  EXPECT_EQ(lines[28], "Bumping into things is context sensitive:");
  EXPECT_EQ(lines[33], "QUICK ACCESS BAR");
  EXPECT_TRUE(form.Memo1->isReadOnly());
}

TEST(AboutForm, EscOrAClickOnThePictureOrTheBottomTextCloses) {
  TestApp();
  TAboutForm form;
  EXPECT_EQ(form.windowTitle(), QString("About ..."));
  // The casts give the three widgets one common pointer type for the list. The form is shown again
  // for each, as the previous click has closed it.
  for (QWidget* target : {static_cast<QWidget*>(&form), static_cast<QWidget*>(form.Banner),
                          static_cast<QWidget*>(form.Disclaimer)}) {
    form.show();
    QTest::mouseClick(target, Qt::LeftButton);
    EXPECT_FALSE(form.isVisible()) << target->objectName().toStdString();
  }
  form.show();
  // The key goes to the picture, not to the window; Qt passes a key that a child widget ignores on
  // to its parent.
  QTest::keyClick(form.Banner, Qt::Key_Escape);
  EXPECT_FALSE(form.isVisible());
}

class SmallDialogsGameTest : public TGameWindowFixture {
 protected:
  // The main window's list takes ownership of both forms, and the fixture keeps typed pointers to
  // them.
  SmallDialogsGameTest() {
    prompt = static_cast<TDurationForm*>(window.Windows.Add("DurationForm", std::make_unique<TDurationForm>(&window)));
    popUp = static_cast<TActionPopUpForm*>(
        window.Windows.Add("ActionPopUpForm", std::make_unique<TActionPopUpForm>(window)));
  }

  TWorld& World() { return *window.WorldMap; }

  // The player on a bed outside any hospital.
  void PutThePlayerOnABed() {
    // Searches the sector maps one after another and stops at the first bed that has no zone or
    // lies in a zone other than a hospital.
    for (auto& column : World().MapList) {
      for (auto& map : column) {
        for (const pActivator& cell : map->Activators) {
          const TActivator* a = Deref(cell);
          if (a == nullptr || a->kind() != atSleep || (a->CurrentZone() && a->CurrentZone()->ZoneType == ztHospital)) {
            continue;
          }
          (void)Player().ForcePosition(map.get(), a->Position);
          // The world's current map has to be the one the player was moved to.
          World().CurrentMap = map.get();
          return;
        }
      }
    }
    FAIL() << "no bed on a sector map";
  }

  // Sleeps on the bed under the player: U, then the prompt answered with `turns` typed, or Esc.
  void SleepFor(int turns) {
    // The U key opens the prompt and comes back only after it closes, so the answer is queued
    // first. Zero turns stands for Esc.
    QTimer::singleShot(0, &window, [this, turns] {
      ASSERT_TRUE(prompt->isVisible());
      if (turns == 0) {
        QTest::keyClick(prompt, Qt::Key_Escape);
        return;
      }
      prompt->SpinEdit1->selectAll();
      QTest::keyClicks(prompt->SpinEdit1, QString::number(turns));
      QTest::mouseClick(prompt->Button1, Qt::LeftButton);
    });
    QTest::keyClick(window.out_game, Qt::Key_U);
  }

  // Pass the number of log lines taken before the action; the result is a copy of what was added
  // after them.
  std::vector<std::string> LinesSince(std::size_t from) {
    const auto all = window.rich_log->Lines();
    return {all.begin() + static_cast<std::ptrdiff_t>(from), all.end()};
  }

  // A living NPC other than the player, put on the tile (dx, 0) from the player, its plans emptied.
  TCitizen& NpcBeside(int dx) {
    // The creature is chosen once and kept in npc, so a later call moves the same one. The loop
    // does not stop at a match, so the last suitable creature wins.
    if (!npc) {
      for (const pCreature& c : World().People)
        if (c != window.Player && IsCreatureAlive(c) && Deref(c)->MyBody) npc = c;
    }
    TCitizen& n = *Deref(npc);
    const TPos p = Player().Position;
    (void)n.ForcePosition(Player().CurrentMap, {static_cast<int16_t>(p.X + dx), p.Y});
    // Old orders or an old attacker could influence how the creature is judged towards the player.
    n.Orders.ClearJobList();
    n.fAttacker.reset();
    return n;
  }

  // The view pixel of a tile.
  QPoint PixelOf(TPos tile) {
    // Scans the view column by column for the first pixel that maps to the tile. That pixel lies
    // at the tile's edge, so the result is moved two pixels inwards.
    for (int x = 0; x < window.out_game->width(); ++x) {
      for (int y = 0; y < window.out_game->height(); y += 2) {
        const TPos at = window.MouseToPos({x, y});
        if (at.X == tile.X && at.Y == tile.Y) return {x + 2, y + 2};
      }
    }
    // FAIL() would return without a value, which a function with a result does not allow, so the
    // failure is only recorded here.
    ADD_FAILURE() << "tile not on the view";
    return {};
  }

  TDurationForm* prompt = nullptr;
  TActionPopUpForm* popUp = nullptr;
  pCreature npc;
};

TEST_F(SmallDialogsGameTest, SleepingInABedTurnByTurnUntilTheBedRefuses) {
  window.show();
  StartGame();
  PutThePlayerOnABed();
  // A tired player sleeps every turn asked for.
  Player().Needs[nkSleep] = 1000;
  int turn = World().Turn;
  std::size_t from = window.rich_log->Lines().size();
  SleepFor(3);
  EXPECT_EQ(World().Turn, turn + 3);
  EXPECT_EQ(LinesSince(from).front(), "ZzZzz...");
  EXPECT_LT(Player().Needs[nkSleep], 1000);
  for (const std::string& line : LinesSince(from)) EXPECT_NE(line, " You wake up !");
  // A rested player wakes at once; the order's two points then pass the turn.
  Player().Needs[nkSleep] = 0;
  // With no need for sleep the player wakes at once, and only one of the five requested turns
  // passes.
  turn = World().Turn;
  from = window.rich_log->Lines().size();
  SleepFor(5);
  const auto lines = LinesSince(from);
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[0], "ZzZzz...");
  EXPECT_EQ(lines[1], " You wake up !");
  EXPECT_EQ(World().Turn, turn + 1);
  // Esc: no sleep at all.
  Player().Needs[nkSleep] = 1000;
  // Counting the lines afresh keeps the snoring of the earlier parts out of the check.
  from = window.rich_log->Lines().size();
  SleepFor(0);
  for (const std::string& line : LinesSince(from)) EXPECT_NE(line, "ZzZzz...");
  EXPECT_EQ(Player().Needs[nkSleep], 1000);
}

TEST_F(SmallDialogsGameTest, CreaturePopUpOnARightClickShowsAndFollowsItsCreature) {
  window.show();
  StartGame();
  TCitizen& n = NpcBeside(1);
  // This is a copy of the head's data; the changes take effect only when it is set again below.
  TBodyPartInfo head = n.MyBody->fGetPartInfo(bpHead);
  head.Health = 10;
  head.MaxHealth = 40;
  n.MyBody->fSetPartInfo(bpHead, head);
  // The pop-up describes the body part aimed at, so its health line must be about the head.
  window.AimAt = bpHead;
  bool ran = false;
  // A failed ASSERT leaves only this lambda. The timer's lambda around it then still closes the
  // pop-up, so the test cannot hang.
  auto inside = [&] {
    ran = true;
    ASSERT_TRUE(popUp->isVisible());
    EXPECT_EQ(popUp->SelectedNPC, npc);
    EXPECT_EQ(popUp->lbl_name->text().toStdString(), n.Name);
    EXPECT_EQ(popUp->lbl_health->text().toStdString(), BodyPartToString(bpHead) + " (10/40)");
    // 10 of 40 health points are 25 percent.
    EXPECT_EQ(popUp->gTargetHealth->Position(), 25);
    EXPECT_TRUE(popUp->lbl_hitchance->text().startsWith("Hit Chance: "));
    EXPECT_TRUE(popUp->lbl_hitchance->text().endsWith("% (" + QString::fromStdString(BodyPartToString(bpHead)) + ")"));
    EXPECT_TRUE(popUp->bt_steal->isEnabled()) << "one tile away";
    EXPECT_FALSE(popUp->bt_use->isEnabled());
    EXPECT_FALSE(popUp->memo_desc->toPlainText().isEmpty());
    EXPECT_NE(popUp->lbl_hostile->text(), "Hostile");
    // One of the player's own faction is friendly.
    const auto faction = n.FactionID;
    // The faction is borrowed for one refresh and put back, so that the hostility checks below see
    // the creature's own.
    n.FactionID = Player().FactionID;
    popUp->RefreshNPC();
    EXPECT_EQ(popUp->lbl_hostile->text(), "Friendly");
    EXPECT_EQ(popUp->lbl_hostile->styleSheet(), "color: rgb(0,128,0);");
    n.FactionID = faction;
    // Walking to the player is not hostile; fleeing from the player is.
    TAIJob walk = TOrderManager::NewEmptyJob();
    walk.Order = aoWalking;
    walk.DestPeople = window.Player;
    n.Orders.AddJob(walk);
    popUp->RefreshNPC();
    EXPECT_NE(popUp->lbl_hostile->text(), "Hostile");
    // Leaves the fleeing job as the only one, so the result cannot come from the walk.
    n.Orders.ClearJobList();
    TAIJob flee = TOrderManager::NewEmptyJob();
    flee.Order = aoFlee;
    flee.DestPeople = window.Player;
    n.Orders.AddJob(flee);
    popUp->RefreshNPC();
    EXPECT_EQ(popUp->lbl_hostile->text(), "Hostile");
    EXPECT_EQ(popUp->lbl_hostile->styleSheet(), "color: rgb(255,0,0);");
    // Two tiles away it cannot be robbed.
    NpcBeside(2);
    popUp->RefreshNPC();
    EXPECT_FALSE(popUp->bt_steal->isEnabled());
    // Burst mode shows the body.
    window.BurstShot = true;
    popUp->RefreshNPC();
    EXPECT_TRUE(popUp->lbl_health->text().startsWith(QString::fromStdString(BodyPartToString(bpBody)) + " ("));
    EXPECT_FALSE(popUp->lbl_hitchance->text().contains("("));
    window.BurstShot = false;
    // A key goes to the game: waiting passes a turn.
    const int turn = World().Turn;
    QTest::keyClick(popUp, Qt::Key_5, Qt::KeypadModifier);
    EXPECT_EQ(World().Turn, turn + 1);
    // "Attack" attacks the tile under the mouse.
    Player().fStamina = 0;
    QTest::mouseClick(popUp->bt_attack, Qt::LeftButton);
    EXPECT_EQ(window.rich_log->Lines().back(), "You are too tired to attack.");
    // Its creature dead: the next refresh closes it.
    ASSERT_TRUE(popUp->isVisible());
    for (TBodyPart part : {bpHead, bpBody}) (void)n.MyBody->Damage(part, dtPiercing, 30000);
    popUp->RefreshNPC();
    EXPECT_FALSE(popUp->isVisible());
  };
  QTimer::singleShot(0, &window, [&] {
    inside();
    if (popUp->isVisible()) popUp->reject();  // never left waiting
  });
  // The click returns only after the pop-up has closed, so the checks above run while this call is
  // still active.
  QTest::mouseClick(window.out_game, Qt::RightButton, {}, PixelOf(n.Position));
  // Without this flag the test would pass even if the queued checks had never run.
  EXPECT_TRUE(ran);
  EXPECT_FALSE(popUp->isVisible());
  EXPECT_FALSE(window.pop_rightclick->isVisible()) << "a creature gets the pop-up, not the menu";
}

TEST_F(SmallDialogsGameTest, AttackMenuOfThePopUpFollowsTheWeapon) {
  window.show();
  StartGame();
  auto& list = Player().Inventory->List;
  for (auto& slot : list) slot = {};
  // The rifle lies in slot 1 but is not in hand yet, so the first opening sees bare hands despite
  // a weapon in the inventory.
  list[1].Category = itWeapon;
  list[1].Data = FindWeapon(*World().DB, "assaultrifle");
  list[1].Quantity = 1;
  Player().Equipped = -1;
  window.AimAt = bpBody;
  QMenu* menu = window.PopupMenu1;
  // popup() returns at once, unlike exec(), so the entries can be inspected while the menu is
  // open.
  menu->popup({0, 0});
  EXPECT_FALSE(window.BurstShot1->isEnabled()) << "bare hands";
  EXPECT_FALSE(window.miAim[1]->isEnabled());
  EXPECT_TRUE(window.miAim[0]->isChecked());
  EXPECT_TRUE(window.Reload1->isEnabled());
  menu->hide();
  // The menu is hidden and opened again because its entries are brought up to date on opening.
  // Equipped now points at the rifle's slot.
  Player().Equipped = 1;
  window.AimAt = bpLeg;
  menu->popup({0, 0});
  EXPECT_TRUE(window.BurstShot1->isEnabled());
  EXPECT_TRUE(window.MenuItem6->isEnabled());
  EXPECT_TRUE(window.miAim[3]->isEnabled());
  // The entry's position stands for a body part: index 3 is the leg here, index 0 was the body
  // above and index 2 sets the arm below.
  EXPECT_TRUE(window.miAim[3]->isChecked());
  // Triggering the action directly tests its effect without depending on where the menu lies on
  // screen.
  window.BurstShot1->trigger();
  EXPECT_TRUE(window.BurstShot);
  EXPECT_TRUE(window.lbl_weapon->text().endsWith(" [B]"));
  window.miAim[2]->trigger();
  EXPECT_EQ(window.AimAt, bpArm);
  menu->hide();
}

}  // namespace
