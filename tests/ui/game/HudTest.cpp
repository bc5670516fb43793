// The HUD of a running game: the target panel for each kind of target, hostile-only target cycling, the body
// and need gauges, the weapon picture, the mouse over the view and the shortcut hint.
#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QTest>
#include <QToolTip>
#include <algorithm>
#include <initializer_list>

#include "content/Database.h"
#include "content/DisplayTexts.h"
#include "content/Items.h"
#include "platform/RichLog.h"
#include "support/GameWindowFixture.h"
#include "ui/game/DisplayEngine.h"
#include "world/Map.h"
#include "world/World.h"
#include "world/creatures/Body.h"
#include "world/objects/Activator.h"

namespace {

class HudTest : public TGameWindowFixture {
 protected:
  void SetUp() override {
    window.show();
    StartGame();
  }

  TWorld& World() { return *window.WorldMap; }
  TMap& Map() { return *Player().CurrentMap; }

  // Free tiles the player sees, nearest first, the player's own tile left out.
  std::vector<TPos> SeenFreeTiles() {
    std::vector<TPos> tiles;
    const TPos at = Player().Position;
    for (int r = 1; r <= 4; ++r) {
      for (int dx = -r; dx <= r; ++dx) {
        for (int dy = -r; dy <= r; ++dy) {
          if (std::max(std::abs(dx), std::abs(dy)) != r) continue;
          const TPos p{static_cast<int16_t>(at.X + dx), static_cast<int16_t>(at.Y + dy)};
          if (p.X < 0 || p.Y < 0 || p.X >= Map().MaxX || p.Y >= Map().MaxY) continue;
          const TNode& node = Map().Nodes[static_cast<std::size_t>(p.X)][static_cast<std::size_t>(p.Y)];
          if (node.BlockPath || ObjectOn(node) != nullptr || !Player().IsVisible(p)) continue;
          tiles.push_back(p);
        }
      }
    }
    return tiles;
  }

  // A creature of the player's map at a tile; the map's list then holds the player and the made ones only,
  // so the test decides what the player sees.
  pCreature MakeCreature(TPos at) {
    pCreature c = World().BuildNPC(&World(), 1, at, &Map());
    made.push_back(c);
    Map().NPCList = made;
    Map().NPCList.insert(Map().NPCList.begin(), window.Player);
    return c;
  }

  static void GiveJob(TCitizen& c, TAIOrder order, const pCreature& at) {
    TAIJob job = TOrderManager::NewEmptyJob();
    job.Order = order;
    job.DestPeople = at;
    c.Orders.AddJob(job);
  }

  TCreatureList made;
};

TEST_F(HudTest, TargetPanelByKindOfTarget) {
  // Nothing: the panel is hidden.
  window.RefreshTargetInfo({});
  EXPECT_TRUE(window.pan_target->isHidden());
  EXPECT_EQ(window.lbl_select->text(), "Nothing");

  // The player's own tile: its terrain, its health and the hit chance.
  TzTarget tile{tgLocation, window.Player, {}, Player().Position};
  window.RefreshTargetInfo(tile);
  const TNode& node = Map().Nodes[static_cast<std::size_t>(tile.Position.X)][static_cast<std::size_t>(tile.Position.Y)];
  EXPECT_FALSE(window.pan_target->isHidden());
  EXPECT_EQ(window.pan_target->x(), window.out_game->width() - 160 - 5);
  EXPECT_EQ(window.lbl_trelation->text().toStdString(), node.Data->Name.str());
  EXPECT_EQ(window.gTargetHealth->Max(), node.Data->Health);
  EXPECT_EQ(window.gTargetHealth->Position(), node.HP);
  EXPECT_TRUE(window.lbl_tweapon->isHidden());
  EXPECT_TRUE(window.lbl_hitchance->text().startsWith("Hit Chance: ")) << window.lbl_hitchance->text().toStdString();
  if (node.Data->Destroyable) {
    EXPECT_EQ(window.lbl_select->text(), QString("%1 / %2").arg(node.HP).arg(node.Data->Health));
  } else {
    EXPECT_EQ(window.lbl_tfaction->text(), "Indestructible");
    EXPECT_TRUE(window.lbl_select->isHidden());
  }

  // A location past the map's edge shows nothing new.
  window.RefreshTargetInfo({tgLocation, window.Player, {}, {0, static_cast<int16_t>(Map().MaxY)}});
  EXPECT_EQ(window.lbl_trelation->text().toStdString(), node.Data->Name.str());

  // Creatures: the relation by attacker, faction and what their current job aims at.
  // Hostility is the player's question (is it a foe of mine?), as target cycling and the pop-up ask it.
  const std::vector<TPos> free = SeenFreeTiles();
  ASSERT_GE(free.size(), 6u);
  struct Case {
    const char* what;
    const char* relation;
    TColor colour;
  };
  constexpr TColor red = 0x0000FF, blue = 0xFF0000, green = 0x008000;
  const Case cases[] = {{"attacked the player", "Hostile", red},     {"fights the player", "Hostile", red},
                        {"flees the player", "Hostile", red},        {"flees someone else", "Neutral", blue},
                        {"of the player's faction", "Friendly", green}, {"the player's attacker", "Hostile", red}};
  std::vector<pCreature> creatures;
  for (std::size_t i = 0; i < std::size(cases); ++i) creatures.push_back(MakeCreature(free[i]));
  Deref(creatures[0])->fAttacker = window.Player;
  GiveJob(*Deref(creatures[1]), aoFight, window.Player);
  GiveJob(*Deref(creatures[2]), aoFlee, window.Player);
  GiveJob(*Deref(creatures[3]), aoFlee, creatures[0]);
  Deref(creatures[4])->FactionID = Player().FactionID;
  Player().fAttacker = creatures[5];
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    window.RefreshTargetInfo({tgCreature, creatures[i], {}, free[i]});
    EXPECT_EQ(window.lbl_trelation->text().toStdString(), cases[i].relation) << cases[i].what;
    EXPECT_EQ(window.lbl_trelation->styleSheet(), QString("color: rgb(%1,%2,%3);")
                                                      .arg(cases[i].colour & 0xFF)
                                                      .arg((cases[i].colour >> 8) & 0xFF)
                                                      .arg((cases[i].colour >> 16) & 0xFF))
        << cases[i].what;
    EXPECT_EQ(window.lbl_select->text().toStdString(), Deref(creatures[i])->Name) << cases[i].what;
  }
  Player().fAttacker.reset();
  window.AimAt = bpHead;
  window.RefreshTargetInfo({tgCreature, creatures[0], {}, free[0]});
  EXPECT_TRUE(window.lbl_hitchance->text().endsWith(QString::fromStdString("% (" + BodyPartToString(bpHead) + ")")))
      << window.lbl_hitchance->text().toStdString();
  EXPECT_TRUE(window.lbl_tweapon->isHidden()) << "bare hands show no weapon";
  TCitizen& armed = *Deref(creatures[0]);
  TInventorySlot pistol;
  for (const TInventorySlot& slot : Player().Inventory->List) {
    if (slot.Weapon() != nullptr) pistol = slot;
  }
  ASSERT_NE(pistol.Weapon(), nullptr);
  ASSERT_TRUE(armed.Inventory && armed.Inventory->AddItem(pistol));
  armed.Equipped = static_cast<int16_t>(armed.Inventory->GetSlot(itWeapon, pistol.Data));
  window.RefreshTargetInfo({tgCreature, creatures[0], {}, free[0]});
  EXPECT_FALSE(window.lbl_tweapon->isHidden());
  EXPECT_EQ(window.lbl_tweapon->text().toStdString(), pistol.Weapon()->Name.str());
  window.BurstShot = true;
  window.RefreshTargetInfo({tgCreature, creatures[0], {}, free[0]});
  EXPECT_TRUE(window.lbl_hitchance->text().endsWith("%")) << "burst fire aims at the body, unnamed";
  window.BurstShot = false;
  // A creature's picture is its faction's logo.
  TLocalFaction* logoed = nullptr;
  for (const pCreature& c : World().People)
    if (const TCitizen* p = Deref(c); p && p->FactionPtr && p->FactionPtr->SpriteID >= 0 &&
                                      static_cast<std::size_t>(p->FactionPtr->SpriteID) < window.zDisplay->BitItemList.size())
      logoed = p->FactionPtr;
  ASSERT_NE(logoed, nullptr) << "no faction with a logo";
  TLocalFaction* own = armed.FactionPtr;
  armed.FactionPtr = logoed;
  window.RefreshTargetInfo({tgCreature, creatures[0], {}, free[0]});
  EXPECT_TRUE(window.img_faction->Bitmap.Image() ==
              window.zDisplay->BitItemList[static_cast<std::size_t>(logoed->SpriteID)].Image());
  armed.FactionPtr = own;

  // Objects: a door shows its lock, an object without a lock does not.
  const TActivator* door = nullptr;
  const TActivator* plain = nullptr;
  for (const auto& column : World().MapList) {
    for (const auto& map : column) {
      for (const pActivator& a : map->Activators) {
        const TActivator* o = Deref(a);
        if (o == nullptr) continue;
        if (o->kind() == atDoor && door == nullptr) door = o;
        if (dynamic_cast<const TLockable*>(o) == nullptr && plain == nullptr) plain = o;
      }
    }
  }
  ASSERT_NE(door, nullptr);
  ASSERT_NE(plain, nullptr);
  window.RefreshTargetInfo({tgActivator, {}, door->MySelf, door->Position});
  EXPECT_EQ(window.lbl_trelation->text().toStdString(), door->Name);
  EXPECT_TRUE(window.lbl_hitchance->text().startsWith("Difficulty: "));
  EXPECT_EQ(window.lbl_tweapon->text(), QString("Security: %1").arg(static_cast<const TLockable*>(door)->Security));
  EXPECT_FALSE(window.lbl_tweapon->isHidden());
  // The picture is the target's own: an object without a sprite shows none, not the last target's.
  window.RefreshTargetInfo(tile);
  ASSERT_FALSE(window.img_faction->Bitmap.Empty());
  const int32_t sprite = door->SpriteID;
  const_cast<TActivator*>(door)->SpriteID = -1;
  window.RefreshTargetInfo({tgActivator, {}, door->MySelf, door->Position});
  EXPECT_TRUE(window.img_faction->Bitmap.Empty());
  const_cast<TActivator*>(door)->SpriteID = sprite;
  window.RefreshTargetInfo({tgActivator, {}, door->MySelf, door->Position});
  EXPECT_TRUE(window.img_faction->Bitmap.Image() == window.zDisplay->BitObjectList[static_cast<std::size_t>(sprite)].Image());
  window.RefreshTargetInfo({tgActivator, {}, plain->MySelf, plain->Position});
  EXPECT_TRUE(window.lbl_hitchance->isHidden());
  EXPECT_TRUE(window.lbl_tweapon->isHidden());
  EXPECT_EQ(window.lbl_select->isHidden(), !plain->fDestructible);

  // The HUD drops a target on another map and one that has left the world.
  window.CurrentTarget = {tgActivator, {}, door->MySelf, door->Position};
  window.RefreshUI();
  EXPECT_EQ(window.CurrentTarget.Kind, door->CurrentMap == Player().CurrentMap ? tgActivator : tgNone);
  window.CurrentTarget = {tgCreature, creatures[0], {}, free[0]};
  window.RefreshUI();
  EXPECT_EQ(window.CurrentTarget.Kind, tgCreature) << "on the player's map";
  creatures[0]->Free();
  window.RefreshUI();
  EXPECT_EQ(window.CurrentTarget.Kind, tgNone) << "gone from the world";
  EXPECT_TRUE(window.pan_target->isHidden());
}

TEST_F(HudTest, HostileOnlyCyclingTakesFoesAndThoseFightingOrFleeingThePlayer) {
  const std::vector<TPos> free = SeenFreeTiles();
  ASSERT_GE(free.size(), 4u);
  // Nearest first: a bystander, someone fleeing another creature, one fleeing the player, one fighting it.
  const pCreature bystander = MakeCreature(free[0]);
  const pCreature fleesOther = MakeCreature(free[1]);
  const pCreature fleesPlayer = MakeCreature(free[2]);
  const pCreature fighter = MakeCreature(free[3]);
  ASSERT_LE(Player().GetDistanceTo(fleesPlayer), Player().GetDistanceTo(fighter));
  GiveJob(*Deref(fleesOther), aoFlee, bystander);
  GiveJob(*Deref(fleesPlayer), aoFlee, window.Player);
  GiveJob(*Deref(fighter), aoFight, window.Player);
  if (Player().GetDistanceTo(fleesPlayer) == Player().GetDistanceTo(fighter)) {
    // Equal distances keep the list's order.
    ASSERT_LT(std::find(Map().NPCList.begin(), Map().NPCList.end(), fleesPlayer) - Map().NPCList.begin(),
              std::find(Map().NPCList.begin(), Map().NPCList.end(), fighter) - Map().NPCList.begin());
  }
  const int turn = World().Turn;
  const std::vector<pCreature> want = {fleesPlayer, fighter, fleesPlayer};
  for (std::size_t i = 0; i < want.size(); ++i) {
    QTest::keyClick(window.out_game, Qt::Key_E);
    ASSERT_EQ(window.CurrentTarget.Kind, tgCreature) << i;
    EXPECT_EQ(window.CurrentTarget.Creature, want[i]) << i;
    EXPECT_EQ(window.zDisplay->Selected, want[i]) << i;
    EXPECT_EQ(window.rich_log->Lines().back(), "You look at " + Deref(want[i])->Description()) << i;
  }
  EXPECT_EQ(window.SelectList.size(), 2u);
  EXPECT_EQ(World().Turn, turn) << "selecting spends no turn";
  // Space cycles through everyone in sight, nearest first, going on from the current target.
  QTest::keyClick(window.out_game, Qt::Key_Space);
  EXPECT_EQ(window.SelectList.size(), 4u);
  EXPECT_EQ(window.CurrentTarget.Creature, fighter);
  QTest::keyClick(window.out_game, Qt::Key_Space);
  EXPECT_EQ(window.CurrentTarget.Creature, bystander);

  // Nobody hostile in sight: E keeps a location target and writes no line; a creature target that is not
  // hostile is dropped with its mark.
  Deref(fleesPlayer)->Orders.ClearJobList();
  Deref(fighter)->Orders.ClearJobList();
  QTest::keyClick(window.out_game, Qt::Key_E);
  EXPECT_TRUE(window.SelectList.empty());
  EXPECT_EQ(window.CurrentTarget.Kind, tgNone);
  EXPECT_EQ(window.zDisplay->Selected, nullptr);
  window.CurrentTarget = {tgLocation, window.Player, {}, Player().Position};
  const std::size_t lines = window.rich_log->Lines().size();
  QTest::keyClick(window.out_game, Qt::Key_E);
  EXPECT_EQ(window.CurrentTarget.Kind, tgLocation);
  EXPECT_EQ(window.rich_log->Lines().size(), lines);
}

TEST_F(HudTest, ExaminingEndsOnTheObjectOrCreatureUnderTheCursor) {
  const std::vector<TPos> free = SeenFreeTiles();
  ASSERT_GE(free.size(), 2u);
  const pActivator box = World().BuildActivator(atContainer, free[0], &Map());
  ASSERT_NE(Deref(box), nullptr);
  const int turn = World().Turn;
  auto examine = [this](TPos at) {
    QTest::keyClick(window.out_game, Qt::Key_X);
    ASSERT_TRUE(window.zDisplay->ExamineMode);
    window.zDisplay->ExaminePos = at;
    QTest::keyClick(window.out_game, Qt::Key_X);
    ASSERT_FALSE(window.zDisplay->ExamineMode);
  };
  // A cursor left past this map's corner (from a larger floor, through a stair used by the menu) ends
  // on the corner tile.
  QTest::keyClick(window.out_game, Qt::Key_X);
  window.zDisplay->ExaminePos = {static_cast<int16_t>(Map().MaxX), static_cast<int16_t>(Map().MaxY)};
  QTest::keyClick(window.out_game, Qt::Key_X);
  EXPECT_FALSE(window.zDisplay->ExamineMode);
  EXPECT_EQ(window.zDisplay->ExaminePos.X, Map().MaxX - 1);
  EXPECT_EQ(window.zDisplay->ExaminePos.Y, Map().MaxY - 1);

  // Creatures in the examined tile's row or column are not on it: none of them is described.
  std::vector<pCreature> aligned;
  for (std::size_t i = 2; i < free.size() && aligned.size() < 2; ++i)
    if ((free[i].X == free[0].X) != (free[i].Y == free[0].Y)) aligned.push_back(MakeCreature(free[i]));
  ASSERT_FALSE(aligned.empty()) << "no free tile in the examined tile's row or column";
  const std::size_t before = window.rich_log->Lines().size();
  examine(free[0]);
  const std::vector<std::string> lines = window.rich_log->Lines();
  for (const pCreature& c : aligned)
    EXPECT_EQ(std::find(lines.begin() + static_cast<std::ptrdiff_t>(before), lines.end(), Deref(c)->DescriptionFull()),
              lines.end())
        << "the creature at " << Deref(c)->Position.X << "," << Deref(c)->Position.Y << " was described";
  EXPECT_EQ(window.CurrentTarget.Kind, tgActivator);
  EXPECT_EQ(window.CurrentTarget.Object, box);
  EXPECT_FALSE(window.pan_target->isHidden());
  EXPECT_EQ(window.lbl_trelation->text().toStdString(), Deref(box)->Name);
  EXPECT_EQ(World().Turn, turn);

  const pCreature someone = MakeCreature(free[1]);
  examine(free[1]);
  EXPECT_EQ(window.CurrentTarget.Creature, someone);
  EXPECT_EQ(window.zDisplay->Selected, someone);
  EXPECT_EQ(window.PlayerOrder.Action, paSelectMode);
  EXPECT_EQ(window.rich_log->Lines().back(), Deref(someone)->DescriptionFull());
  EXPECT_EQ(window.lbl_select->text().toStdString(), Deref(someone)->Name);
}

TEST_F(HudTest, BodyNeedsTimesAndTheWeaponPicture) {
  ASSERT_TRUE(Player().MyBody);
  TBodyPartInfo arms = Player().MyBody->fGetPartInfo(bpArm);
  arms.Health = static_cast<int16_t>(arms.MaxHealth / 2);
  Player().MyBody->fSetPartInfo(bpArm, arms);
  Player().Needs[nkHunger] = 300;
  Player().Needs[nkSleep] = 700;
  window.RefreshUI();
  struct Row {
    TBodyPart part;
    QLabel* label;
    TGaugeBar* gauge;
  };
  const Row rows[] = {{bpHead, window.lbl_health, window.gHead},
                      {bpBody, window.lbl_bodyhp, window.gBody},
                      {bpArm, window.lbl_armshp, window.gArms},
                      {bpLeg, window.lbl_legshp, window.gLegs}};
  for (const Row& r : rows) {
    const TBodyPartInfo info = Player().MyBody->fGetPartInfo(r.part);
    EXPECT_EQ(r.label->text(), QString("%1/%2").arg(info.Health).arg(info.MaxHealth)) << r.part;
    EXPECT_EQ(r.gauge->Max(), info.MaxHealth) << r.part;
    EXPECT_EQ(r.gauge->Position(), info.Health) << r.part;
  }
  EXPECT_EQ(window.gArms->Position(), arms.MaxHealth / 2);
  EXPECT_EQ(window.gFatigue->Max(), Player().GetMaxStamina());
  EXPECT_EQ(window.gFatigue->Position(), Player().fStamina);
  EXPECT_EQ(window.gFood->Position(), 300);
  EXPECT_EQ(window.gSleep->Position(), 700);
  EXPECT_EQ(window.lbl_ai->text(), QString("AI: %1ms").arg(World().TimeCount));
  EXPECT_EQ(window.lbl_gfx->text(), QString("GFX: %1ms").arg(window.zDisplay->GameTimer));

  // Disabled image buttons draw faintly.
  EXPECT_EQ(window.ib_attack->Bitmap.MasterAlpha, 100);
  EXPECT_EQ(window.ib_reload->Bitmap.MasterAlpha, 255);

  // The weapon picture: a sprite of the list is shown, -1 hides it, one outside the list leaves it.
  const TWeapon* held = Player().GetWeapon();
  ASSERT_NE(held, nullptr);
  TWeapon* weapon = nullptr;
  for (auto& w : World().DB->Weapons) {
    if (w.get() == held) weapon = w.get();
  }
  ASSERT_NE(weapon, nullptr);
  EXPECT_EQ(window.lbl_dt->text().toStdString(), DamageTypeToString(weapon->DamageType));
  const auto& items = window.zDisplay->BitItemList;
  ASSERT_GE(items.size(), 2u);
  weapon->SpriteID = 1;
  window.RefreshUI();
  EXPECT_FALSE(window.img_weap->isHidden());
  EXPECT_TRUE(window.img_weap->Bitmap.Image() == items[1].Image());
  weapon->SpriteID = -1;
  window.RefreshUI();
  EXPECT_TRUE(window.img_weap->isHidden());
  weapon->SpriteID = 0;
  window.RefreshUI();
  const std::size_t lines = window.rich_log->Lines().size();
  weapon->SpriteID = static_cast<int32_t>(items.size());
  window.RefreshUI();
  EXPECT_FALSE(window.img_weap->isHidden());
  EXPECT_TRUE(window.img_weap->Bitmap.Image() == items[0].Image()) << "the picture stays";
  EXPECT_EQ(window.rich_log->Lines().size(), lines) << "no line without debug messages";
  window.ShowDebugMessages1->setChecked(true);
  window.RefreshUI();
  EXPECT_TRUE(window.img_weap->Bitmap.Image() == items[0].Image());
  EXPECT_EQ(window.rich_log->Lines().back(), "System: Weapon Sprite Error");
}

TEST_F(HudTest, MouseOverTheViewShowsTheTileWithoutChangingTheTarget) {
  window.CurrentTarget = {};
  const QPoint centre(window.out_game->width() / 2, window.out_game->height() / 2);
  ASSERT_EQ(window.MouseToPos(centre).X, Player().Position.X);
  ASSERT_EQ(window.MouseToPos(centre).Y, Player().Position.Y);
  QTest::mouseMove(window.out_game, centre);
  EXPECT_EQ(window.zDisplay->CursorPos.X, Player().Position.X);
  EXPECT_EQ(window.zDisplay->CursorPos.Y, Player().Position.Y);
  EXPECT_EQ(window.lastpos.X, Player().Position.X);
  EXPECT_FALSE(window.pan_target->isHidden()) << "the player's tile is a location";
  EXPECT_EQ(window.CurrentTarget.Kind, tgNone);
  // Past the map's east edge the panel keeps what it showed.
  Player().Position.X = static_cast<int16_t>(Map().MaxX - 1);
  QPoint beyond;
  for (int x = centre.x(); x < window.out_game->width() && beyond.isNull(); ++x) {
    if (window.MouseToPos({x, centre.y()}).X == Map().MaxX) beyond = {x + 2, centre.y()};
  }
  ASSERT_FALSE(beyond.isNull());
  QTest::mouseMove(window.out_game, beyond);
  EXPECT_EQ(window.zDisplay->CursorPos.X, Map().MaxX);
  EXPECT_FALSE(window.pan_target->isHidden());

  // A click on the log gives the keys back to the view.
  window.rich_log->setFocus();
  ASSERT_EQ(window.focusWidget(), window.rich_log);
  QTest::mouseClick(window.rich_log->viewport(), Qt::LeftButton);
  EXPECT_EQ(window.focusWidget(), window.out_game);
}

TEST_F(HudTest, ClicksOnTheHudNeverReachTheMapAndKeysOnItAreTheGamesKeys) {
  // Labels, panels, an inactive button and the button column's background, with each mouse button: nothing
  // happens on the map (no step, no attack, no turn, no right-click menu).
  window.RefreshUI();
  std::vector<QWidget*> controls = {window.lbl_money, window.lbl_loc1, window.lbl_loc2, window.lbl_legal,
                                    window.lbl_score, window.lbl_ap,   window.lbl_stance, window.lbl_stamina,
                                    window.lbl_dt,    window.Image322, window.Image324, window.ib_sc[0],
                                    window.ib_attack, window.PanLeft};
  ASSERT_FALSE(TDisplayForm::ButtonIsActive(window.ib_sc[0]));
  ASSERT_FALSE(TDisplayForm::ButtonIsActive(window.ib_attack));
  const TPos at = Player().Position;
  const int turn = World().Turn;
  const int points = Player().ActionPoints;
  const std::size_t lines = window.rich_log->Lines().size();
  for (QWidget* control : controls) {
    ASSERT_TRUE(control->isVisible()) << control->objectName().toStdString();
    // The column's background between two buttons, elsewhere the control's middle.
    const QPoint where = control == window.PanLeft ? QPoint(2, 2) : control->rect().center();
    for (Qt::MouseButton button : {Qt::LeftButton, Qt::MiddleButton, Qt::RightButton}) {
      if (button == Qt::RightButton && control == window.ib_attack) continue;  // the weapon menu
      SCOPED_TRACE(control->objectName().toStdString() + " button " + std::to_string(button));
      QTest::mouseClick(control, button, {}, where);
      EXPECT_FALSE(window.pop_rightclick->isVisible());
      window.pop_rightclick->hide();
      EXPECT_EQ(Player().Position.X, at.X);
      EXPECT_EQ(Player().Position.Y, at.Y);
      EXPECT_EQ(World().Turn, turn);
      EXPECT_EQ(Player().ActionPoints, points);
      EXPECT_EQ(window.rich_log->Lines().size(), lines);
    }
  }

  // A clicked button takes no focus: the next key still moves the player. A key sent to any picture of the
  // HUD is the game's key too.
  window.out_game->setFocus();
  QTest::mouseClick(window.ib_inventory, Qt::LeftButton, {}, {16, 16});
  EXPECT_EQ(window.focusWidget(), window.out_game);
  window.PlayerOrder.Action = paNone;
  QTest::keyClick(window.focusWidget(), Qt::Key_6, Qt::KeypadModifier);
  EXPECT_EQ(window.PlayerOrder.Action, paMove);
  for (QWidget* picture : {static_cast<QWidget*>(window.ib_sc[2]), static_cast<QWidget*>(window.ib_reload),
                           static_cast<QWidget*>(window.pan_target), static_cast<QWidget*>(window.output)}) {
    EXPECT_EQ(picture->focusPolicy(), Qt::NoFocus) << picture->objectName().toStdString();
    window.PlayerOrder.Action = paNone;
    QTest::keyClick(picture, Qt::Key_4, Qt::KeypadModifier);
    EXPECT_EQ(window.PlayerOrder.Action, paMove) << picture->objectName().toStdString();
  }
}

// The brightest channel of any pixel of what a control shows.
int Brightest(const TImage32& control) {
  const TBitmap32 shown = control.Composite();
  int most = 0;
  for (int y = 0; y < shown.Height(); ++y)
    for (int x = 0; x < shown.Width(); ++x) {
      const TColor32 p = shown.Pixel(x, y);
      most = std::max({most, static_cast<int>(p >> 16 & 0xFF), static_cast<int>(p >> 8 & 0xFF), static_cast<int>(p & 0xFF)});
    }
  return most;
}

TEST_F(HudTest, EveryButtonShowsAPictureThatFadesWhileInactive) {
  window.RefreshUI();
  const std::vector<TImage32*> buttons = {window.ib_attack, window.ib_reload, window.ib_runtoggle, window.ib_sc[0],
                                          window.ib_sc[1],  window.ib_sc[2],  window.ib_sc[3],     window.ib_sc[4],
                                          window.ib_inventory, window.ib_map, window.ib_chara};
  std::vector<QImage> pictures;
  for (TImage32* b : buttons) {
    SCOPED_TRACE(b->objectName().toStdString());
    ASSERT_EQ(b->Bitmap.Width(), 32);
    ASSERT_EQ(b->Bitmap.Height(), 32);
    TDisplayForm::ButtonEnable(b);
    const int active = Brightest(*b);
    TDisplayForm::ButtonDisable(b);
    const int inactive = Brightest(*b);
    const bool own = b != window.ib_runtoggle && std::find(window.ib_sc.begin(), window.ib_sc.end(), b) == window.ib_sc.end();
    if (own) {
      EXPECT_GE(active, 160) << "a clear picture of the window's own on the black column";
    }
    EXPECT_LE(inactive, active * 100 / 255 + 2) << "drawn at 100 of 255";
    EXPECT_GT(inactive, 0) << "still there, faintly";
    pictures.push_back(b->Bitmap.Image());
  }
  // Attack, reload and the three window buttons each have a picture of their own.
  for (std::size_t i : {0u, 1u, 8u, 9u, 10u})
    for (std::size_t j : {0u, 1u, 8u, 9u, 10u})
      if (i < j) {
        EXPECT_FALSE(pictures[i] == pictures[j]) << i << " " << j;
      }
  const auto* column = qobject_cast<const TImage32*>(window.PanLeft);
  ASSERT_NE(column, nullptr) << "the column's background is a picture";
  EXPECT_GT(Brightest(*column), 0) << "the column's background";
}

TEST_F(HudTest, SeeThroughPicturesNeverShowWhatLayBeneathThemBefore) {
  // The weapon picture, a shortcut with an item and the target's picture have clear pixels. Whatever the
  // window's buffer held there before (garbage after leaving full screen) must not show through them.
  window.RefreshUI();
  ASSERT_FALSE(window.img_weap->isHidden());
  const TBitmap32& item = window.zDisplay->BitItemList[static_cast<std::size_t>(Player().GetWeapon()->SpriteID)];
  window.ib_sc[1]->Bitmap = item;  // as the inventory's "Copy to Action Bar" puts it there
  window.RefreshTargetInfo({tgLocation, window.Player, {}, Player().Position});
  window.Fullscreen1Click();
  window.Fullscreen1Click();
  QCoreApplication::processEvents();
  const QRgb marker = qRgb(255, 0, 255);
  for (QWidget* area : {static_cast<QWidget*>(window.PanLeft), static_cast<QWidget*>(window.pan_target)}) {
    QImage shown(area->size(), QImage::Format_RGB32);
    shown.fill(marker);
    area->render(&shown, {}, {}, QWidget::DrawChildren);
    for (QWidget* picture : std::initializer_list<QWidget*>{window.img_weap, window.ib_sc[1], window.img_faction}) {
      if (!area->isAncestorOf(picture)) continue;
      const QRect at(picture->mapTo(area, QPoint()), picture->size());
      int marked = 0;
      for (int y = at.top(); y <= at.bottom(); ++y)
        for (int x = at.left(); x <= at.right(); ++x) marked += shown.pixel(x, y) == marker;
      EXPECT_EQ(marked, 0) << picture->objectName().toStdString();
    }
  }
}

TEST_F(HudTest, EveryLabelShowsAllOfItsText) {
  // The stamina value right-aligned on its gauge, clear of the word "Stamina".
  Player().fStamina = 1234;
  window.RefreshUI();
  const QLabel* word = window.findChild<QLabel*>("Label2");
  ASSERT_NE(word, nullptr);
  const QLabel* value = window.lbl_stamina;
  const int textLeft = value->x() + value->width() - value->fontMetrics().horizontalAdvance(value->text()) - 2;
  EXPECT_GT(textLeft, word->x() + word->fontMetrics().horizontalAdvance(word->text()));
  EXPECT_EQ(value->geometry().right(), window.gFatigue->geometry().right() - 2);

  // The effect hint: 202 by 82, right-aligned and wrapped, its long names on several lines.
  EXPECT_EQ(window.lbl_effectinfo->size(), QSize(202, 82));
  EXPECT_TRUE(window.lbl_effectinfo->wordWrap());
  EXPECT_TRUE(window.lbl_effectinfo->alignment() & Qt::AlignRight);
  EXPECT_LE(window.lbl_effectinfo->geometry().right(), window.img_eff[5]->x());

  // "AI Turn..." while the world turn runs: all of it is painted.
  struct TPainted : QObject {
    std::vector<std::pair<QString, bool>> texts;
    bool eventFilter(QObject* watched, QEvent* event) override {
      if (event->type() == QEvent::Paint) {
        const auto* l = static_cast<QLabel*>(watched);
        texts.emplace_back(l->text(), l->fontMetrics().horizontalAdvance(l->text()) <= l->contentsRect().width());
      }
      return false;
    }
  } painted;
  window.lbl_ap->installEventFilter(&painted);
  QTest::keyClick(window.out_game, Qt::Key_5, Qt::KeypadModifier);
  window.lbl_ap->removeEventFilter(&painted);
  ASSERT_FALSE(painted.texts.empty());
  EXPECT_EQ(painted.texts.front().first, "AI Turn...");
  for (const auto& [text, fits] : painted.texts) EXPECT_TRUE(fits) << text.toStdString();

  // The labels of the HUD after a refresh: each as wide as its text.
  window.RefreshUI();
  for (QLabel* label : {window.lbl_ap, window.lbl_stance, window.lbl_money, window.lbl_loc1, window.lbl_loc2,
                        window.lbl_legal, window.lbl_score, window.lbl_weapon, window.lbl_aim, window.lbl_dt}) {
    EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->contentsRect().width())
        << label->objectName().toStdString();
  }
}

TEST_F(HudTest, ShortcutHintNamesAndDescribesTheItem) {
  const auto& list = Player().Inventory->List;
  int slot = -1;
  for (std::size_t i = 0; i < list.size() && slot == -1; ++i) {
    if (list[i].Weapon() != nullptr) slot = static_cast<int>(i);
  }
  ASSERT_NE(slot, -1) << "the starting pistol";
  window.UIShortcuts[2] = slot;
  QTest::mouseMove(window.ib_sc[2], {16, 16});
  ASSERT_TRUE(QTest::qWaitFor([] { return QToolTip::isVisible(); }, 2000));
  EXPECT_TRUE(QToolTip::text().contains(QString::fromStdString(list[static_cast<std::size_t>(slot)].Weapon()->Name.str())));
  QTest::mouseMove(window.out_game, {300, 300});
  window.UIShortcuts[2] = -1;
}

}  // namespace
