// The player's orders from the game window on a small hand-built world: the attack keys and what an attack
// costs and passes on, the aim cycle, the stance and legal labels, reach for creatures, and the mouse's
// steps, walks and the locked door that stops a walk.
#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>

#include "platform/Bitmap32.h"
#include "support/ItemRecords.h"
#include "ui/dialogs/TradeGame.h"
#include "world/Map.h"
#include "world/World.h"
#include "world/citizens/Citizen.h"
#include "world/creatures/Body.h"
#include "world/objects/Doors.h"

namespace {

class OrdersTest : public ::testing::Test, public TTradeGame {
 protected:
  OrdersTest() {
    fists.Accuracy = 200;  // always hits next to the player
    fists.Damage = 3;
    fists.AimShot = true;
    gun.Accuracy = 200;
    gun.BurstShot = true;
    Player().fViewDistance = 10;
    Player().fStamina = 40;
    Player().Equipped = static_cast<int16_t>(Carry(fists));
    victim = builder.PlaceCitizen(map, {6, 5, 0}, jtUnemployed, "Victim");
    Deref(victim)->fAlive = true;
    Deref(victim)->fViewDistance = 10;
    GiveParts(victim, 100);
    map->NPCList = {window.Player, victim};
    builder.World().DebugOut = window.rich_log;  // as a running game writes
    window.resize(988, 680);
    window.show();
  }

  ~OrdersTest() override { builder.World().DebugOut = &builder.Log; }  // the log goes before the world

  int Carry(const TWeapon& weapon) {
    EXPECT_TRUE(Carried().AddItem(itWeapon, &weapon, 1));
    return Carried().GetSlot(itWeapon, &weapon);
  }
  static void GiveParts(const pCreature& c, int16_t health) {
    for (TBodyPart part : {bpBody, bpHead, bpArm, bpLeg}) {
      TBodyPartInfo info;
      info.Part = part;
      info.Vital = part == bpBody || part == bpHead;
      info.Health = health;
      info.MaxHealth = health;
      Deref(c)->MyBody->fInfoParts.push_back(info);
    }
  }
  void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) { QTest::keyClick(window.out_game, key, modifiers); }
  // A point of the view on the tile, found as the window maps the mouse.
  QPoint PointOn(TPos tile) const {
    for (int y = 0; y < window.out_game->height(); y += 4)
      for (int x = 0; x < window.out_game->width(); x += 4) {
        const TPos at = window.MouseToPos({x, y});
        if (at.X == tile.X && at.Y == tile.Y) return {x + 2, y + 2};
      }
    ADD_FAILURE() << "no point of the view shows " << tile.X << "," << tile.Y;
    return {};
  }
  bool Logged(const std::string& text) const {
    for (const std::string& line : Log())
      if (line.find(text) != std::string::npos) return true;
    return false;
  }

  TWeapon& fists = AddWeapon(DB(), "Fists", 0, amNone);
  TWeapon& gun = AddWeapon(DB(), "Gun", 100, amGun, 12);
  pCreature victim;
};

TEST_F(OrdersTest, EachAttackKeyAimsThenFiresAtTheCursorForItsCost) {
  struct TCase {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    bool running;
    int points, stamina;
  };
  const TCase cases[] = {{Qt::Key_F, {}, false, 2, 0},          {Qt::Key_K, {}, false, 2, 0},
                         {Qt::Key_0, Qt::KeypadModifier, false, 2, 0}, {Qt::Key_F, {}, true, 1, 5},
                         {Qt::Key_K, {}, true, 1, 5}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.key) + (c.running ? " running" : " walking"));
    Player().IsRunning = c.running;
    Player().ActionPoints = 20;
    const int stamina = Player().fStamina;
    const std::size_t lines = Log().size();
    Key(c.key, c.modifiers);
    ASSERT_TRUE(window.zDisplay->ExamineMode) << "the first press aims";
    EXPECT_EQ(window.CurrentTarget.Creature, victim) << "at the creature in sight";
    EXPECT_EQ(window.zDisplay->ExaminePos.X, 6);
    EXPECT_EQ(Player().ActionPoints, 20) << "aiming is free";
    Key(c.key, c.modifiers);
    EXPECT_FALSE(window.zDisplay->ExamineMode);
    EXPECT_EQ(window.PlayerOrder.Action, paAttackLoc);
    EXPECT_EQ(window.PlayerOrder.TargetNPC, victim);
    EXPECT_EQ(Player().ActionPoints, 20 - c.points);
    EXPECT_EQ(Player().fStamina, stamina - c.stamina);
    EXPECT_GT(Log().size(), lines);
    EXPECT_TRUE(Logged("- You attacked with your Fists."));
  }
  // Without stamina the attack is refused and costs nothing.
  Player().IsRunning = false;
  Player().fStamina = 0;
  Player().ActionPoints = 20;
  Key(Qt::Key_F);
  Key(Qt::Key_F);
  EXPECT_EQ(LastLog(), "You are too tired to attack.");
  EXPECT_EQ(Player().ActionPoints, 20);
}

TEST_F(OrdersTest, TheAttackTakesTheAimAndBurstAndAKillClearsTheSelection) {
  // Aim at the head: the blow lands there.
  Key(Qt::Key_V);
  ASSERT_EQ(window.AimAt, bpHead);
  Key(Qt::Key_F);
  Key(Qt::Key_F);
  EXPECT_TRUE(Logged(" Victim is hit in the head.")) << LastLog();

  // Burst fire: three shots out of the magazine, and the sprayed line.
  const int slot = Carry(gun);
  Carried().List[static_cast<std::size_t>(slot)].Magazine = 12;
  Player().Equipped = static_cast<int16_t>(slot);
  window.AimAt = bpBody;
  Key(Qt::Key_B);
  ASSERT_TRUE(window.BurstShot);
  Player().ActionPoints = 20;
  Key(Qt::Key_F);
  Key(Qt::Key_F);
  EXPECT_EQ(Carried().List[static_cast<std::size_t>(slot)].Magazine, 9);
  EXPECT_TRUE(Logged("- You sprayed bullets with your Gun."));

  // A kill: the mark on the view and the target go with the victim.
  Key(Qt::Key_B);
  ASSERT_FALSE(window.BurstShot);
  Player().Equipped = static_cast<int16_t>(Carried().GetSlot(itWeapon, &fists));
  Deref(victim)->MyBody->fInfoParts.clear();
  GiveParts(victim, 1);
  Key(Qt::Key_V);
  ASSERT_EQ(window.AimAt, bpHead);
  Player().ActionPoints = 20;
  Key(Qt::Key_F);
  ASSERT_EQ(window.zDisplay->Selected, victim);
  Key(Qt::Key_F);
  EXPECT_FALSE(Deref(victim)->fAlive);
  EXPECT_EQ(window.zDisplay->Selected, nullptr);
  EXPECT_EQ(window.CurrentTarget.Kind, tgNone);
}

TEST_F(OrdersTest, AimCycleStanceAndLegalStatusOnTheHud) {
  // The aim visits every body part with a weapon that aims, and stays on the body with one that does not.
  const std::pair<TBodyPart, const char*> cycle[] = {
      {bpHead, "Target Head"}, {bpArm, "Target Arms"}, {bpLeg, "Target Legs"}, {bpBody, "Single Shot"}};
  for (const auto& [part, text] : cycle) {
    Key(Qt::Key_V);
    EXPECT_EQ(window.AimAt, part);
    EXPECT_EQ(window.lbl_aim->text(), text);
  }
  fists.AimShot = false;
  window.AimAt = bpLeg;
  Key(Qt::Key_Plus, Qt::KeypadModifier);
  EXPECT_EQ(window.AimAt, bpBody);

  // The stance follows the run toggle.
  Key(Qt::Key_W);
  EXPECT_EQ(window.lbl_stance->text(), "Running");
  Key(Qt::Key_W);
  EXPECT_EQ(window.lbl_stance->text(), "Walking");

  // The legal status, in its colour.
  struct TCase {
    int alert;
    const char* text;
    TColor colour;
  };
  for (const TCase& c : {TCase{0, "Law Abiding Citizen", 0x00FF00}, TCase{200, "Scum", 0x0000FF}}) {
    Player().AlertLevel = c.alert;
    window.RefreshUI();
    EXPECT_EQ(window.lbl_legal->text(), c.text);
    EXPECT_EQ(window.lbl_legal->styleSheet(), LabelColour(c.colour)) << c.text;
  }
}

TEST_F(OrdersTest, CreaturesAreReachedOnlyBelowTwoTiles) {
  // A steal from next to the creature acts (the last two points start the world turn); from two tiles
  // away it only costs the two points.
  for (const int16_t x : {int16_t{6}, int16_t{7}}) {
    SCOPED_TRACE(x);
    Deref(victim)->Position = {x, 5, 0};
    window.CurrentTarget = {tgCreature, victim, {}, Deref(victim)->Position};
    Player().ActionPoints = 2;
    const int turn = builder.World().Turn;
    Key(Qt::Key_U);
    EXPECT_EQ(window.PlayerOrder.Action, paInteract);
    EXPECT_EQ(window.PlayerOrder.Mode, 11);
    EXPECT_EQ(builder.World().Turn, turn + (x == 6 ? 1 : 0));
    EXPECT_EQ(Player().ActionPoints, x == 6 ? 2 : 0) << "a turn gives two points again";
  }
}

TEST_F(OrdersTest, FarClicksWalkShiftStepsCtrlDoesNothingAndALockedDoorStopsTheWalk) {
  Deref(victim)->Position = {1, 10, 0};  // out of the way
  builder.Paint(map, {"", "", "", "", "############", "", "############"});
  const TPos goal{10, 5, 0};
  struct TCase {
    Qt::KeyboardModifiers modifiers;
    int16_t x;
  };
  for (const TCase& c : {TCase{Qt::ControlModifier, 5}, TCase{Qt::ShiftModifier, 6}, TCase{{}, 10}}) {
    SCOPED_TRACE(static_cast<int>(c.modifiers));
    Player().Position = {5, 5, 0};
    Player().ActionPoints = 20;
    QTest::mouseClick(window.out_game, Qt::LeftButton, c.modifiers, PointOn(goal));
    EXPECT_EQ(Player().Position.X, c.x);
    EXPECT_EQ(Player().Position.Y, 5);
  }
  // A locked door on the way: the walk ends in front of it with the line.
  auto door = std::make_unique<TDoor>(&DB());
  door->Indoor = true;  // the path may lead through it
  door->fLocked = true;
  builder.PlaceObject(map, {8, 5, 0}, std::move(door));
  Player().Position = {5, 5, 0};
  Player().ActionPoints = 20;
  QTest::mouseClick(window.out_game, Qt::LeftButton, {}, PointOn(goal));
  EXPECT_EQ(Player().Position.X, 7);
  EXPECT_EQ(LastLog(), "The door is locked");
}

}  // namespace
