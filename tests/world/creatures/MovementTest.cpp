// Movement: path steps through doors, running, the player's step, walks across maps, fleeing, following, idling.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/Random.h"
#include "support/ActingLog.h"
#include "support/WorldBuilder.h"
#include "world/objects/Doors.h"

namespace {

TPos P(int x, int y) { return TPos{static_cast<int16_t>(x), static_cast<int16_t>(y), 0}; }

// Gives the tile as text, which reads well in a failure message. Only X and Y are shown, so two
// positions that differ in their third coordinate look the same.
std::string Where(const TCreature& c) {
  return "(" + std::to_string(c.Position.X) + "," + std::to_string(c.Position.Y) + ")";
}

// Seeds the generator so that its next draw of Random(n) satisfies `want`.
void SeedNextDraw(int32_t n, const std::function<bool(int32_t)>& want) {
  // Counts up until a seed fits and has no other end, so `want` must be possible for a draw of
  // Random(n).
  for (uint32_t seed = 1;; ++seed) {
    RandSeed = seed;
    if (want(Random(n))) {
      // The trial draw has moved the generator on. Setting the seed again makes the next draw
      // repeat the one that was just accepted.
      RandSeed = seed;
      return;
    }
  }
}

// Places a door and returns it by reference. Only a locked door blocks movement; a closed one
// without a lock leaves fBlock off but hides what is behind it.
TDoor& PlaceDoor(TWorldBuilder& b, pMap map, TPos pos, bool open, bool locked = false, pZone zone = nullptr) {
  auto door = std::make_unique<TDoor>(b.World().DB.get());
  door->fOpen = open;
  door->fLocked = locked;
  door->fBlock = locked;
  door->fBlockView = !open;
  // Taken before the pointer is moved into the world. The door itself stays at the same address,
  // so the reference is good for as long as the door exists.
  TDoor& d = *door;
  b.PlaceObject(map, pos, std::move(door), zone);
  return d;
}

pActivator PlaceCrate(TWorldBuilder& b, pMap map, TPos pos, bool destructible, int health) {
  auto crate = std::make_unique<TClutter>("Crate", 4);
  crate->fBlock = true;
  crate->fDestructible = destructible;
  crate->Health = static_cast<int16_t>(health);
  return b.PlaceObject(map, pos, std::move(crate));
}

// `dest` may be null, which makes a stair that leads nowhere. A zone is given when the stair has
// to be found as a building's entrance.
TStair& PlaceStair(TWorldBuilder& b, pMap map, TPos pos, pMap dest, TPos destPos, pZone zone = nullptr) {
  auto stair = std::make_unique<TStair>(dest, destPos);
  TStair& s = *stair;
  b.PlaceObject(map, pos, std::move(stair), zone);
  return s;
}

pActivator PlaceMoneyDrop(TWorldBuilder& b, pMap map, TPos pos, int16_t amount) {
  TInventorySlot money;
  money.Category = itMoney;
  money.Quantity = amount;
  return b.PlaceObject(map, pos, std::make_unique<TItemDrop>(money));
}

// --- Steps along a plan

TEST(StepPathTest, ClosedDoorSpendsTheStep) {
  TWorldBuilder b;
  const pMap map = b.Map(0, 0);
  TDoor& door = PlaceDoor(b, map, P(3, 2), false);
  TCitizen& c = *Deref(b.PlaceCitizen(map, P(2, 2)));
  // Plans are stored from the destination back, so the next tile is at the end: first (3,2), then
  // (4,2). Opening the door takes nothing off the plan, which is why the same step can be tried
  // again.
  c.CalculatedPath = {P(4, 2), P(3, 2)};
  EXPECT_TRUE(c.StepPath());
  EXPECT_TRUE(door.fOpen);
  EXPECT_EQ(Where(c), "(2,2)") << "opening spends the step";
  EXPECT_EQ(c.CalculatedPath.size(), 2u);
  EXPECT_TRUE(c.StepPath());
  EXPECT_EQ(Where(c), "(3,2)") << "into the doorway";
  EXPECT_EQ(c.LastPosition, P(2, 2));

  TDoor& locked = PlaceDoor(b, map, P(5, 2), false, true);
  locked.LockStrength = 100;
  // The first step reaches (4,2), next to the locked door, and the second tries the lock. When it
  // holds, StepPath returns false, unlike opening a door, which returns true without a move.
  c.CalculatedPath = {P(5, 2), P(4, 2)};
  ASSERT_TRUE(c.StepPath());
  EXPECT_FALSE(c.StepPath()) << "a lock that holds";
  EXPECT_EQ(Where(c), "(4,2)");
  EXPECT_FALSE(locked.fOpen);
}

// A door that leaves the world as soon as it has been used, as the crime rules may make one do.
class TVanishingDoor : public TDoor {
 public:
  using TDoor::TDoor;
  bool Use(const pCreature& creature) override {
    const bool used = TDoor::Use(creature);
    // The cell is copied to a local because removal destroys the door and its fields with it.
    // After RemoveActivator only locals may be used, which is also why the result is stored first.
    const pActivator self = MySelf;
    (void)RemoveActivator(self);
    return used;
  }
};

TEST(StepPathTest, DoorRemovedWhileUsedEndsTheStep) {
  struct TCase {
    const char* name;
    bool behind;  // the open house door just passed, else a closed one ahead
    bool alarm;   // a real door removed by the rules its lock alarm sets off, else one that vanishes after use
  };
  for (const TCase& k : {TCase{"ahead", false, false}, TCase{"behind", true, false}, TCase{"alarm", false, true}}) {
    SCOPED_TRACE(k.name);
    TWorldBuilder b;
    const pMap map = b.Map(0, 0);
    b.Paint(map, {"", "", ",,,"});
    // The zone covers the door tile (3,2), so the door counts as the house's own; a housing door
    // is what gets closed behind a creature.
    const pZone house = b.AddZone(map, P(0, 0), P(3, 3), ztHousing);
    std::unique_ptr<TDoor> made = k.alarm ? std::make_unique<TDoor>(b.World().DB.get())
                                          : std::make_unique<TVanishingDoor>(b.World().DB.get());
    made->fOpen = k.behind;
    made->fLocked = k.alarm;
    made->LockStrength = 0;
    made->Security = 255;  // the alarm always goes off
    // The cell outlives the door, so the test can still ask it whether the door is gone.
    const pActivator held = b.PlaceObject(map, P(3, 2), std::move(made), house);
    TCitizen& c = *Deref(b.PlaceCitizen(map, k.behind ? P(4, 2) : P(2, 2), jtThief));
    c.Statistics.fill(10);
    c.Skills.fill(0);
    // For the case behind, these two fields say that the door tile on this map was the last one
    // stood on, which makes StepPath see to the door. In the other cases LastMap is null, so there
    // is no door behind.
    c.LastPosition = P(3, 2);
    c.LastMap = k.behind ? map : nullptr;
    c.CalculatedPath = {P(5, 2), k.behind ? P(5, 2) : P(3, 2)};
    c.IsPlayer = k.alarm;  // the alarm tells the player, and the door goes at that moment
    // Removes the door when the alarm line is written, that is, while the door's own Use is still
    // running. The lambda holds the cell and not the door, so it stays usable afterwards.
    TActingLog log("triggered an alarm", [held] { (void)RemoveActivator(held); });
    if (k.alarm) b.World().DebugOut = &log;
    EXPECT_EQ(c.StepPath(), k.behind) << "a door gone while opened spends the step; one closed behind does not";
    // `log` is destroyed before `b`, so the world must be given its own log again before the end
    // of the loop body.
    b.World().DebugOut = &b.Log;
    EXPECT_TRUE(held->Empty());
    // With the door ahead the creature stays on (2,2) and the step reports false. With the door
    // behind it walks on from (4,2) to (5,2), and the door's removal does not undo the move.
    EXPECT_EQ(Where(c), k.behind ? "(5,2)" : "(2,2)");
  }
}

struct TDoorBehindCase {
  const char* name;
  bool leaving;  // from the house out to the street, else in
  TJobType job;
  TZoneType zone;  // ztNone: the door stands in no zone
  bool closed;
  bool locked;
};

class DoorBehindTest : public ::testing::TestWithParam<TDoorBehindCase> {};

TEST_P(DoorBehindTest, OneStepAfterTheDoor) {
  const TDoorBehindCase& k = GetParam();
  TWorldBuilder b;
  const pMap map = b.Map(0, 0);
  b.Paint(map, {"", "", ",,,"});  // the house: x 0..2 indoor; the door at (3,2) and the street outdoors
  const pZone house = k.zone == ztNone ? nullptr : b.AddZone(map, P(0, 0), P(3, 3), k.zone);
  TDoor& door = PlaceDoor(b, map, P(3, 2), true, false, house);
  TCitizen& c = *Deref(b.PlaceCitizen(map, k.leaving ? P(2, 2) : P(4, 2), k.job));
  // Three steps, read from the end of the plan: onto the door, off it, and one further. Leaving
  // goes (3,2), (4,2), (5,2) and entering goes (3,2), (2,2), (1,2). The door is looked at again
  // only on the third step, when the creature is clear of it.
  c.CalculatedPath = k.leaving ? TPath{P(5, 2), P(4, 2), P(3, 2)} : TPath{P(1, 2), P(2, 2), P(3, 2)};
  ASSERT_TRUE(c.StepPath());
  ASSERT_TRUE(c.StepPath());
  EXPECT_TRUE(door.fOpen) << k.name << ": the step off the door leaves it open";
  ASSERT_TRUE(c.StepPath());
  EXPECT_EQ(!door.fOpen, k.closed) << k.name;
  EXPECT_EQ(door.fLocked, k.locked) << k.name;
  EXPECT_EQ(Where(c), k.leaving ? "(5,2)" : "(1,2)") << k.name;
}

// The expected rule: only a door of a housing zone is closed, and not by a zombie. Going out also
// locks it; coming in leaves it unlocked. Doors of shops and offices, or in no zone, stay open.
INSTANTIATE_TEST_SUITE_P(
    Cases, DoorBehindTest,
    ::testing::Values(TDoorBehindCase{"leaving", true, jtOfficeWorker, ztHousing, true, true},
                      TDoorBehindCase{"entering", false, jtOfficeWorker, ztHousing, true, false},
                      TDoorBehindCase{"zombie", true, jtZombie, ztHousing, false, false},
                      TDoorBehindCase{"no zone", true, jtOfficeWorker, ztNone, false, false},
                      TDoorBehindCase{"shop door", true, jtOfficeWorker, ztMiscShop, false, false},
                      TDoorBehindCase{"office door", false, jtOfficeWorker, ztOffice, false, false}),
    [](const auto& info) {
      // gtest accepts only letters, digits and underscores in a test name, so the spaces of the
      // case names are replaced.
      std::string s = info.param.name;
      for (char& ch : s)
        if (ch == ' ') ch = '_';
      return s;
    });

TEST(RunPathTest, StaminaForTheSecondStep) {
  // The second step of a turn costs 5 stamina and the first is free. 7 gives two steps and leaves
  // 2; 4 is too little, so one step is made and nothing is paid. Exactly 5 pays for the second
  // step, but running ends at 0. With a single tile planned there is no second step and no cost.
  const struct {
    int stamina;
    size_t planned;
    int steps;
    int left;
    bool running;
  } cases[] = {{7, 5, 2, 2, true}, {4, 5, 1, 4, true}, {5, 5, 2, 0, false}, {7, 1, 1, 7, true}, {0, 5, 1, 0, false}};
  for (const auto& k : cases) {
    TWorldBuilder b;
    TCitizen& c = *Deref(b.PlaceCitizen(b.Map(0, 0), P(0, 0)));
    // Filled from the far end so that (1,0), the first tile to walk, is last in the vector.
    for (size_t i = k.planned; i > 0; --i) c.CalculatedPath.push_back(P(static_cast<int>(i), 0));
    c.IsRunning = true;
    c.fStamina = k.stamina;
    EXPECT_TRUE(c.RunPath());
    EXPECT_EQ(c.Position.X, k.steps) << "stamina " << k.stamina;
    EXPECT_EQ(c.fStamina, k.left) << "stamina " << k.stamina;
    EXPECT_EQ(c.IsRunning, k.running) << "stamina " << k.stamina;
  }
}

// --- The player's step

TEST(MoveManualTest, ObjectsInTheWay) {
  TWorldBuilder b;
  const pMap map = b.Map(0, 0);
  b.Paint(map, {"#"});
  PlaceCrate(b, map, P(1, 0), true, 100);
  // A destroyed crate, with health 0, no longer stops a step although its fBlock is still set.
  PlaceCrate(b, map, P(2, 0), true, 0);
  PlaceCrate(b, map, P(3, 0), false, 100)->Get()->fBlock = false;
  TCitizen& c = *Deref(b.PlaceCitizen(map, P(1, 1)));
  c.IsPlayer = true;
  // A marker that no move in this test could produce, so finding it unchanged proves that
  // MoveManual does not write LastPosition.
  c.LastPosition = P(7, 7);
  const struct {
    TPos to;
    bool moved;
    const char* what;
  } cases[] = {{P(0, 0), false, "wall"},           {P(1, 0), false, "crate"},
               {P(2, 0), true, "destroyed crate"}, {P(3, 0), true, "crate that does not block"},
               {P(-1, 1), false, "off the map"}};
  for (const auto& k : cases) {
    // Put back by hand so that each case starts from the same tile. The target (3,0) is two
    // columns away and is still accepted, so MoveManual does not itself hold the step to one tile.
    c.Position = P(1, 1);
    EXPECT_EQ(c.MoveManual(k.to), k.moved) << k.what;
    EXPECT_EQ(c.Position, k.moved ? k.to : P(1, 1)) << k.what;
  }
  EXPECT_EQ(c.LastPosition, P(7, 7)) << "the player's step does not remember";
}

// Walking onto the drop adds its 250 to the 10 already owned. The drop then has to vanish from
// three places: its cell, the map's list and the tile. A tile that still pointed to it would offer
// the money again.
TEST(MoveManualTest, ItemIsPickedUpAndRemoved) {
  TWorldBuilder b;
  const pMap map = b.Map(0, 0);
  const pActivator drop = PlaceMoneyDrop(b, map, P(2, 1), 250);
  TCitizen& c = *Deref(b.PlaceCitizen(map, P(1, 1)));
  c.Money = 10;
  EXPECT_TRUE(c.MoveManual(P(2, 1)));
  EXPECT_EQ(c.Money, 260);
  EXPECT_EQ(Where(c), "(2,1)");
  EXPECT_TRUE(drop->Empty()) << "the drop is gone";
  EXPECT_TRUE(map->Activators.empty());
  EXPECT_EQ(map->NodeAt(2, 1)->Activator, nullptr);
}

TEST(MoveManualTest, OnlyTheLivingPickUpAnItem) {
  TWorldBuilder b;
  const pMap map = b.Map(0, 0);
  const pActivator drop = PlaceMoneyDrop(b, map, P(2, 1), 250);
  const pCreature cell = b.PlaceCitizen(map, P(1, 1));
  TCitizen& c = *Deref(cell);
  c.Money = 10;
  // Set directly, so the body stays on the map. MoveManual does not refuse a dead creature; only
  // the pick-up depends on being alive.
  c.fAlive = false;
  EXPECT_TRUE(c.MoveManual(P(2, 1))) << "a drop does not block";
  EXPECT_EQ(Where(c), "(2,1)");
  EXPECT_EQ(c.Money, 10);
  EXPECT_FALSE(drop->Empty()) << "the drop stays";
  EXPECT_EQ(map->NodeAt(2, 1)->Activator, drop);
}

TEST(MoveManualTest, DoorsOpenOrTellTheLockHeld) {
  TWorldBuilder b;
  const pMap map = b.Map(0, 0);
  TDoor& open = PlaceDoor(b, map, P(2, 1), false);
  TDoor& locked = PlaceDoor(b, map, P(1, 2), false, true);
  locked.LockStrength = 100;
  TCitizen& c = *Deref(b.PlaceCitizen(map, P(1, 1)));
  c.IsPlayer = true;
  // Forgets what was logged during setup, so that the check for an empty log speaks of this move
  // alone.
  b.Log.Clear();
  EXPECT_TRUE(c.MoveManual(P(2, 1)));
  EXPECT_TRUE(open.fOpen);
  EXPECT_EQ(Where(c), "(1,1)") << "opening is the move";
  EXPECT_TRUE(b.Log.Texts().empty());

  b.World().Settings.DebugOut = false;  // the player's notice is written whatever the debug setting
  // A lock that holds is a failed move, while opening the first door returned true although the
  // position was the same. The caller can't take true to mean that the player moved.
  EXPECT_FALSE(c.MoveManual(P(1, 2)));
  EXPECT_EQ(Where(c), "(1,1)");
  ASSERT_FALSE(b.Log.Lines().empty());
  const TLogLine& line = b.Log.Lines().back();
  ASSERT_EQ(line.spans.size(), 1u);
  EXPECT_EQ(line.spans[0], (TLogSpan{"You were unable to pick the lock", clFailure}));

  EXPECT_TRUE(c.MoveManual(P(2, 1))) << "through the open door";
  EXPECT_EQ(Where(c), "(2,1)");
}

// --- Walking on one map

TEST(MoveToTest, OffTheViewedMapStraightThroughWalls) {
  // Two maps side by side, with the walk on (1,0), which is not the one in view. From (5,5)
  // towards (9,2) each step goes diagonally while both coordinates differ: (6,4), then (7,3). The
  // tile (6,4) is the painted wall, so walls do not count here.
  TWorldBuilder b(TestSetup(2, 1, 10, 10));
  const pMap map = b.Map(1, 0);
  b.Paint(map, {"", "", "", "", "......#"});
  TCitizen& c = *Deref(b.PlaceCitizen(map, P(5, 5)));
  EXPECT_TRUE(c.MoveToOOS(P(9, 2)));
  EXPECT_EQ(Where(c), "(6,4)");
  EXPECT_TRUE(c.MoveTo(P(9, 2))) << "MoveTo off the viewed map steps the same way";
  EXPECT_EQ(Where(c), "(7,3)");
  EXPECT_FALSE(c.MoveTo(P(12, 3))) << "a target off the map";
  EXPECT_EQ(Where(c), "(7,3)");
}

TEST(MoveToTest, DeadOrWorldlessCreaturesDoNotMove) {
  TWorldBuilder b;
  TCitizen& dead = *Deref(b.PlaceCitizen(b.Map(0, 0), P(1, 1)));
  dead.fAlive = false;
  EXPECT_FALSE(dead.MoveTo(P(3, 3)));
  TCitizen& lost = *Deref(b.PlaceCitizen(b.Map(0, 0), P(1, 1)));
  // A creature without a world can't be moved, and the attempt itself marks it as not alive; its
  // position is left alone.
  lost.World = nullptr;
  EXPECT_FALSE(lost.MoveToComplete(P(3, 3), b.Map(0, 0)));
  EXPECT_FALSE(lost.fAlive) << "marked not alive";
  EXPECT_EQ(Where(lost), "(1,1)");
}

TEST(MoveToTest, PlansStepsAndKeepsThePlan) {
  TWorldBuilder b;
  const pMap map = b.Map(0, 0);
  // Row 3 is walled at columns 1 to 3, straight between start and target, so the way from (2,1) to
  // (2,6) needs a real plan round the wall.
  b.Paint(map, {"", "", "", ".###"});
  TCitizen& c = *Deref(b.PlaceCitizen(map, P(2, 1)));
  EXPECT_TRUE(c.MoveTo(P(2, 1)));
  EXPECT_TRUE(c.CalculatedPath.empty()) << "already there: nothing planned";

  EXPECT_TRUE(c.MoveTo(P(2, 6)));
  // The front of the plan is the destination and the back is the next step; MoveTo recognises a
  // kept plan by its destination.
  EXPECT_EQ(c.CalculatedPath.front(), P(2, 6));
  const size_t left = c.CalculatedPath.size();
  const TPos next = c.CalculatedPath.back();
  EXPECT_TRUE(c.MoveTo(P(2, 6)));
  EXPECT_EQ(c.Position.X, next.X);
  EXPECT_EQ(c.Position.Y, next.Y);
  EXPECT_EQ(c.CalculatedPath.size(), left - 1) << "the kept plan is followed";

  // Moved elsewhere by another rule: the kept plan no longer starts next to it.
  c.Position = P(c.CalculatedPath.back().X + 3, c.CalculatedPath.back().Y);
  const TPos before = c.Position;
  // Asking for the same destination keeps the old plan, whose next tile is now three columns away.
  // The step is refused; following it would make the creature jump.
  EXPECT_FALSE(c.MoveTo(P(2, 6)));
  EXPECT_EQ(c.Position, before);

  // A new destination plans again.
  c.Position = P(8, 8);
  EXPECT_TRUE(c.MoveTo(P(8, 5)));
  EXPECT_EQ(Where(c), "(8,7)");
  EXPECT_EQ(c.CalculatedPath.front(), P(8, 5));
}

// The tile (6,3) is walkable but ringed by walls at columns 5 to 7 and rows 2 to 4. The search
// must end without a way and leave no partial plan.
TEST(MoveToTest, EnclosedTargetIsRefused) {
  TWorldBuilder b;
  const pMap map = b.Map(0, 0);
  b.Paint(map, {"", "", ".....###", ".....#.#", ".....###"});
  TCitizen& c = *Deref(b.PlaceCitizen(map, P(1, 1)));
  EXPECT_FALSE(c.MoveTo(P(6, 3)));
  EXPECT_TRUE(c.CalculatedPath.empty());
  EXPECT_EQ(Where(c), "(1,1)");
}

// Sectors of 10 x 6 tiles, so a width taken for a height (or the reverse) aims off the map or lands elsewhere.
TEST(EdgeCrossingTest, EachEdgeIsReachedThenCrossedToTheFacingEdge) {
  struct TCase {
    const char* edge;
    int fromX, fromY, toX, toY;  // sectors
    TPos start;
    TPos exit;  // the tile the walk aims at, reached in one step
    TPos arrival;
  };
  const TCase cases[] = {
      {"south", 0, 0, 0, 1, P(4, 4), P(4, 5), P(4, 0)},
      {"east", 0, 0, 1, 0, P(8, 3), P(9, 3), P(0, 3)},
      {"north", 0, 1, 0, 0, P(4, 1), P(4, 0), P(4, 5)},
      {"west", 1, 0, 0, 0, P(1, 3), P(0, 3), P(9, 3)},
  };
  for (const TCase& k : cases) {
    SCOPED_TRACE(k.edge);
    // Two by two sectors of 10 tiles by 6. The last column is 9 and the last row is 5, so crossing
    // north arrives in row 5 and crossing west in column 9.
    TWorldBuilder b(TestSetup(2, 2, 10, 6));
    b.View(b.Map(1, 1));  // the walk is off the viewed map: straight steps
    TCitizen& c = *Deref(b.PlaceCitizen(b.Map(k.fromX, k.fromY), k.start));
    const pMap to = b.Map(k.toX, k.toY);
    // The first call only walks onto the edge tile and the second makes the crossing. Going south
    // that is (4,4) to (4,5), then (4,0) on the next map: the coordinate along the edge is kept.
    EXPECT_TRUE(c.MoveToComplete(P(2, 2), to));
    EXPECT_EQ(c.SubDest, k.exit);
    EXPECT_EQ(c.Position, k.exit);
    EXPECT_TRUE(c.MoveToComplete(P(2, 2), to));
    EXPECT_EQ(c.CurrentMap, to);
    EXPECT_EQ(c.Position, k.arrival);
  }
}

// --- Walking across maps

class AcrossMapsTest : public ::testing::Test {
 protected:
  // Map (1,1) is put in view so that walks on the other three go in straight steps. `b` is
  // declared before `cell`, so the world exists before a creature is placed.
  AcrossMapsTest() : b(TestSetup(2, 2, 8, 8)) { b.View(b.Map(1, 1)); }
  TCitizen& Place(pMap map, TPos pos) {
    // `cell` holds only the creature placed last. Placing another one does not take the earlier
    // one out of the world.
    cell = b.PlaceCitizen(map, pos);
    return *Deref(cell);
  }
  std::vector<std::string> Lines() { return b.Log.Texts(); }

  TWorldBuilder b;
  pCreature cell;
};

TEST_F(AcrossMapsTest, WestEdgeArrivesOnTheEastEdge) {
  TCitizen& c = Place(b.Map(1, 0), P(0, 4));
  // Already on the edge tile, so this one call crosses. Once the destination map is reached the
  // chain of maps is used up and empty.
  EXPECT_TRUE(c.MoveToComplete(P(2, 2), b.Map(0, 0)));
  EXPECT_EQ(c.CurrentMap, b.Map(0, 0));
  EXPECT_EQ(Where(c), "(7,4)");
  EXPECT_EQ(c.LastMap, b.Map(1, 0));
  EXPECT_TRUE(c.SavedMapPath.empty());
}

TEST_F(AcrossMapsTest, ACornerTileLeavesByTheExitTheWalkTook) {
  // From (0,0) of the south map to the north one: the north exit, not the west edge the corner also touches.
  TCitizen& c = Place(b.Map(0, 1), P(0, 0));
  EXPECT_TRUE(c.MoveToComplete(P(2, 2), b.Map(0, 0)));
  EXPECT_EQ(c.CurrentMap, b.Map(0, 0));
  EXPECT_EQ(Where(c), "(0,7)");
}

TEST_F(AcrossMapsTest, WalksToTheEdgeThenCrossesThenWalksOn) {
  TCitizen& c = Place(b.Map(0, 1), P(3, 3));
  // One tile for each call: up to row 0 on the south map, across to row 7 of the north map, then
  // on to the real target. SubDest and SubMapDest still name the crossing afterwards, as nothing
  // resets them on the last stretch.
  const std::vector<std::string> expected{"(3,2)", "(3,1)", "(3,0)", "(3,7)", "(3,6)"};
  std::vector<std::string> walk;
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_TRUE(c.MoveToComplete(P(3, 2), b.Map(0, 0)));
    walk.push_back(Where(c));
  }
  EXPECT_EQ(walk, expected);
  EXPECT_EQ(c.SubDest, P(3, 0));
  EXPECT_EQ(c.SubMapDest, b.Map(0, 0));
}

TEST_F(AcrossMapsTest, UpTheBuildingStairAndDownAgain) {
  const PBuildingAncestor building = b.AddBuilding(b.Map(0, 0), 1, 5, 5);
  const pMap floor = building->Get()->LevelMap(0);
  // A way down needs both halves: ExitDown names the map it leads to, and exitDownStair, set
  // below, names the object to walk to.
  floor->ExitDown = b.Map(0, 0);
  // The building is entered by the first stair of its ground zone.
  PlaceStair(b, b.Map(0, 0), P(5, 5), floor, P(1, 1), building->Get()->BaseZone);
  TStair& down = PlaceStair(b, floor, P(1, 1), b.Map(0, 0), P(5, 6));
  floor->exitDownStair = down.MySelf;

  TCitizen& c = Place(b.Map(0, 0), P(5, 4));
  // The first call steps from (5,4) onto the stair and stays in the street. The second uses it and
  // arrives on (1,1), which is also the tile of the stair down, so the way back takes a single
  // call.
  EXPECT_TRUE(c.MoveToComplete(P(3, 3), floor));
  EXPECT_EQ(c.SubDest, P(5, 5)) << "the building's stair from the street";
  EXPECT_EQ(Where(c), "(5,5)");
  EXPECT_TRUE(c.MoveToComplete(P(3, 3), floor));
  EXPECT_EQ(c.CurrentMap, floor);
  EXPECT_EQ(Where(c), "(1,1)");

  EXPECT_TRUE(c.MoveToComplete(P(5, 2), b.Map(0, 0)));
  EXPECT_EQ(c.CurrentMap, b.Map(0, 0));
  EXPECT_EQ(Where(c), "(5,6)");
}

TEST_F(AcrossMapsTest, UpFromAFloorByItsUpStair) {
  const PBuildingAncestor building = b.AddBuilding(b.Map(0, 0), 2, 5, 5);
  const pMap first = building->Get()->LevelMap(0);
  const pMap second = building->Get()->LevelMap(1);
  first->ExitUp = second;
  first->ExitUpStair = PlaceStair(b, first, P(3, 3), second, P(2, 2)).MySelf;
  second->ExitDown = first;
  second->exitDownStair = PlaceStair(b, second, P(2, 2), first, P(3, 3)).MySelf;
  TCitizen& c = Place(first, P(1, 3));
  // The last link of a chain planned from the street (a floor's own chain leads out and back in).
  c.SavedMapPath = {second};
  // Two calls walk (2,3) and (3,3), still on the first floor. The third, made while standing on
  // the stair, changes the map and arrives at the stair's own target (2,2).
  EXPECT_TRUE(c.MoveToComplete(P(1, 1), second));
  EXPECT_EQ(c.SubDest, P(3, 3)) << "the floor's up stair";
  EXPECT_EQ(c.SubMapDest, second);
  EXPECT_EQ(c.CurrentMap, first);
  EXPECT_TRUE(c.MoveToComplete(P(1, 1), second));
  EXPECT_EQ(Where(c), "(3,3)");
  EXPECT_TRUE(c.MoveToComplete(P(1, 1), second));
  EXPECT_EQ(c.CurrentMap, second);
  EXPECT_EQ(Where(c), "(2,2)");
}

TEST_F(AcrossMapsTest, TheStreetEntersAFloorByTheBuildingsStairNotItsOwnUpLink) {
  const PBuildingAncestor building = b.AddBuilding(b.Map(0, 0), 1, 5, 5);
  const pMap floor = building->Get()->LevelMap(0);
  PlaceStair(b, b.Map(0, 0), P(5, 5), floor, P(1, 1), building->Get()->BaseZone);
  // The street's own up link, as the last building of a sector with floors leaves it, is no way in.
  b.Map(0, 0)->ExitUp = floor;
  // Leads to the same floor and tile as the proper stair, so the arrival could not tell them
  // apart. The check is on SubDest: (5,5) and not (2,2).
  b.Map(0, 0)->ExitUpStair = PlaceStair(b, b.Map(0, 0), P(2, 2), floor, P(1, 1)).MySelf;
  TCitizen& c = Place(b.Map(0, 0), P(5, 4));
  EXPECT_TRUE(c.MoveToComplete(P(3, 3), floor));
  EXPECT_EQ(c.SubDest, P(5, 5));
}

TEST_F(AcrossMapsTest, PassagesThatAreNoStairsOrLeadNowhere) {
  const PBuildingAncestor building = b.AddBuilding(b.Map(0, 0), 1, 5, 5);
  const pMap floor = building->Get()->LevelMap(0);
  floor->Name = "Floor";
  floor->ExitDown = b.Map(0, 0);
  const struct {
    const char* what;
    int kind;  // 0 a crate, 1 a stair without a destination map, 2 a stair to a tile off its map
  } cases[] = {{"crate", 0}, {"stair to no map", 1}, {"arrival off the map", 2}};
  for (const auto& k : cases) {
    // Loops over a copy of the list, because KillActivator takes entries out of the map's own list
    // during the loop.
    for (const pActivator& object : TActivatorList(floor->Activators)) ASSERT_TRUE(b.World().KillActivator(object));
    if (k.kind == 0)
      floor->exitDownStair = PlaceCrate(b, floor, P(1, 1), false, 100);
    else
      floor->exitDownStair = PlaceStair(b, floor, P(1, 1), k.kind == 1 ? nullptr : b.Map(0, 0), P(8, 3)).MySelf;
    // Placed on the passage tile itself, so a usable stair would be taken at once; staying on
    // (1,1) shows that it was refused. The arrival tile (8,3) of the last case lies one column
    // past an 8 tile wide map.
    TCitizen& c = Place(floor, P(1, 1));
    b.Log.Clear();
    EXPECT_FALSE(c.MoveToComplete(P(5, 2), b.Map(0, 0))) << k.what;
    EXPECT_EQ(c.CurrentMap, floor) << k.what;
    EXPECT_EQ(Where(c), "(1,1)") << k.what;
    EXPECT_TRUE(c.SavedMapPath.empty()) << k.what;
    EXPECT_EQ(Lines(), std::vector<std::string>{
                           "0: Test: \"Floor\" to \"Sector 0,0\" [0,0] PathGlobal: Map linker not found"})
        << k.what;
  }
}

TEST_F(AcrossMapsTest, UpAFloorByItsStair) {
  const PBuildingAncestor building = b.AddBuilding(b.Map(0, 0), 2, 5, 5);
  const pMap lower = building->Get()->LevelMap(0);
  const pMap upper = building->Get()->LevelMap(1);
  lower->ExitUp = upper;
  lower->ExitUpStair = PlaceStair(b, lower, P(3, 3), upper, P(2, 1)).MySelf;
  TCitizen& c = Place(lower, P(1, 1));
  // Sets the last link by hand, so the call starts with the stair between the two floors instead
  // of planning a route.
  c.SavedMapPath = {upper};
  EXPECT_TRUE(c.MoveToComplete(P(2, 2), upper));
  EXPECT_EQ(c.SubDest, P(3, 3)) << "the floor's own stair, both coordinates";
}

TEST_F(AcrossMapsTest, FloorExitWhoseStairIsGoneIsNotLinked) {
  // Both floors belong to a building entered from the street: the walk must not head for the street's stair.
  const PBuildingAncestor building = b.AddBuilding(b.Map(0, 0), 2, 5, 5);
  const pMap lower = building->Get()->LevelMap(0);
  const pMap upper = building->Get()->LevelMap(1);
  lower->Name = "Lower";
  upper->Name = "Upper";
  lower->ExitUp = upper;
  upper->ExitDown = lower;
  PlaceStair(b, b.Map(0, 0), P(4, 4), lower, P(1, 1));
  for (const bool up : {true, false}) {
    SCOPED_TRACE(up ? "up" : "down");
    const pMap from = up ? lower : upper;
    const pMap to = up ? upper : lower;
    (up ? lower->ExitUpStair : upper->exitDownStair) = PlaceStair(b, from, P(3, 3), to, P(2, 2)).MySelf;
    // The floor keeps its field, but the cell it refers to is now empty. A link counts only when
    // the stair behind it still exists, so the walk fails, drops the chain and does not fall back
    // on the street stair at (4,4).
    ASSERT_TRUE(b.World().KillActivator(up ? lower->ExitUpStair : upper->exitDownStair));
    TCitizen& c = Place(from, P(1, 2));
    c.SavedMapPath = {to};
    b.Log.Clear();
    EXPECT_FALSE(c.MoveToComplete(P(2, 2), to));
    EXPECT_EQ(Where(c), "(1,2)");
    EXPECT_EQ(c.CurrentMap, from);
    EXPECT_TRUE(c.SavedMapPath.empty());
    EXPECT_EQ(Lines(), std::vector<std::string>{std::string("0: Test: \"") + (up ? "Lower" : "Upper") + "\" to \"" +
                                               (up ? "Upper" : "Lower") + "\" [0,0] PathGlobal: Map linker not found"});
  }
}

TEST_F(AcrossMapsTest, UnlinkedAndUnplannableMaps) {
  TCitizen& c = Place(b.Map(1, 0), P(3, 3));
  // The two sectors are neighbours and a chain can be planned, but the link between them is cut.
  // The failure shows only when the exit is looked up.
  b.Map(1, 0)->ExitWest = nullptr;
  b.Log.Clear();
  EXPECT_FALSE(c.MoveToComplete(P(2, 2), b.Map(0, 0)));
  EXPECT_EQ(Lines(), std::vector<std::string>{
                         "0: Test: \"Sector 1,0\" to \"Sector 0,0\" [0,0] PathGlobal: Map linker not found"});
  EXPECT_TRUE(c.SavedMapPath.empty());

  // A map in this ring can't be planned to, so the planning step fails and writes its own line.
  // The second line is the one compared.
  b.Map(0, 1)->Ring = crSpecial;
  b.Log.Clear();
  c.SavedMapPath = {b.Map(1, 1)};  // a chain kept from an earlier walk
  EXPECT_FALSE(c.MoveToComplete(P(2, 2), b.Map(0, 1)));
  EXPECT_TRUE(c.SavedMapPath.empty()) << "a failed plan keeps no chain";
  ASSERT_EQ(Lines().size(), 2u);
  EXPECT_EQ(Lines()[1], "0: PathGlobal: Error using MapPathing");
  EXPECT_EQ(Where(c), "(3,3)");
}

TEST_F(AcrossMapsTest, ExitKeptFromALargerMapIsOffThisOne) {
  TCitizen& c = Place(b.Map(0, 1), P(3, 3));
  c.SavedMapPath = {b.Map(0, 0)};
  // The chain and the exit are set together so that the call goes on with a walk already begun.
  // (20,5) lies outside the 8 by 8 map, and the walk must report an error instead of stepping
  // towards it.
  c.SubDest = P(20, 5);
  b.Log.Clear();
  EXPECT_FALSE(c.MoveToComplete(P(2, 2), b.Map(0, 0)));
  EXPECT_EQ(Lines(), std::vector<std::string>{"0: MoveToError"});
  EXPECT_EQ(Where(c), "(3,3)");
}

TEST_F(AcrossMapsTest, ZoneDrawsItsTileOnce) {
  const pMap map = b.Map(1, 1);
  b.Paint(map, {"", "", "..,,,", "..,#,"});
  const pZone zone = b.AddZone(map, P(1, 2), P(4, 3), ztHousing);  // indoor and walkable: (2..4,2), (2,3), (4,3)
  TCitizen& c = Place(map, P(2, 6));
  RandSeed = 7;
  TRandomTrace trace;
  EXPECT_TRUE(c.MoveToComplete(zone));
  // The bound is the number of indoor walkable tiles in the zone: three in row 2 and two in row 3.
  // Tiles that can't be used are left out before the draw, so one draw is enough.
  EXPECT_EQ(trace.Bounds(), std::vector<int32_t>{5});
  const TPos chosen = c.Destination;
  EXPECT_TRUE(zone->Holds(chosen.X, chosen.Y));
  trace.Clear();
  EXPECT_TRUE(c.MoveToComplete(zone));
  EXPECT_TRUE(trace.Bounds().empty()) << "the destination already lies in the zone";
  EXPECT_EQ(c.Destination, chosen);

  const pZone walls = b.AddZone(map, P(3, 3), P(3, 3), ztHousing);
  // Moves the destination out of the zone, so the call has to look for a tile and finds that the
  // only one is a wall.
  c.Destination = P(0, 0);
  EXPECT_FALSE(c.MoveToComplete(walls)) << "no walkable tile";
  EXPECT_FALSE(c.MoveToComplete(pZone{}));
}

// --- Fleeing, following, idling

class NearbyTest : public ::testing::Test {
 protected:
  // Puts the two in one column, two rows apart, with room on each side. `map` is set from `b`, so
  // `b` has to be declared first.
  NearbyTest() : b(TestSetup(2, 1, 12, 12)), map(b.Map(0, 0)) {
    selfCell = b.PlaceCitizen(map, P(5, 5), jtUnemployed, "Self");
    otherCell = b.PlaceCitizen(map, P(5, 3), jtUnemployed, "Other");
  }
  TCitizen& Self() { return *Deref(selfCell); }
  TCitizen& Other() { return *Deref(otherCell); }

  TWorldBuilder b;
  pMap map;
  pCreature selfCell;
  pCreature otherCell;
};

TEST_F(NearbyTest, FleeFartherElseAsFarElseNot) {
  TRandomTrace trace;
  // Distance is the larger of the two coordinate differences. From the threat at (5,3) the fleeing
  // creature is 2 away; (4,6), (5,6) and (6,6) are 3 away, while (4,5) and (6,5) are still 2 and
  // are not drawn from while something farther is free.
  EXPECT_TRUE(Self().MoveFlee(otherCell));
  EXPECT_EQ(trace.Bounds(), std::vector<int32_t>{3}) << "the three tiles of row 6";
  EXPECT_EQ(Self().Position.Y, 6);

  Self().Position = P(5, 5);
  b.Paint(map, {"", "", "", "", "", "", "############"});
  trace.Clear();
  EXPECT_TRUE(Self().MoveFlee(otherCell));
  EXPECT_EQ(trace.Bounds(), std::vector<int32_t>{2}) << "(4,5) and (6,5) keep the distance";
  EXPECT_EQ(Self().Position.Y, 5);
  EXPECT_NE(Self().Position.X, 5);

  Self().Position = P(5, 5);
  // Adds walls at (4,5) and (6,5). Row 6 keeps the walls painted before, because this call gives
  // only rows 0 to 5. What is left is nearer to the threat, so the creature stays and makes no
  // draw.
  b.Paint(map, {"", "", "", "", "", "....#.#"});
  trace.Clear();
  EXPECT_FALSE(Self().MoveFlee(otherCell));
  EXPECT_TRUE(trace.Bounds().empty());
  EXPECT_EQ(Where(Self()), "(5,5)");

  // With the threat on another map there is nothing to flee from: the call succeeds without a
  // step, even though the creature is still walled in.
  Other().CurrentMap = b.Map(1, 0);
  EXPECT_TRUE(Self().MoveFlee(otherCell)) << "a threat elsewhere";
  EXPECT_EQ(Where(Self()), "(5,5)");
}

TEST_F(NearbyTest, FollowIdlesNearStepsWhenSeenWalksOtherwise) {
  b.View(map);
  // A draw below 60 makes an idle creature move. The target is 2 away and the reach is 2, so
  // following turns into idling: one draw for the chance and one for the tile.
  SeedNextDraw(101, [](int32_t d) { return d < 60; });
  TRandomTrace trace;
  EXPECT_TRUE(Self().MoveFollow(otherCell, 2)) << "within reach: an idle step near the target";
  ASSERT_EQ(trace.Bounds().size(), 2u);
  EXPECT_EQ(trace.Bounds()[0], 101);
  EXPECT_LE(std::abs(Self().Position.Y - 3), 2);

  // Now seven tiles apart on an open row and out of reach. The step comes from the sight line,
  // whose first tile is the follower's own, so no draw and no plan are needed.
  Self().Position = P(1, 9);
  Other().Position = P(8, 9);
  trace.Clear();
  EXPECT_TRUE(Self().MoveFollow(otherCell, 1));
  EXPECT_EQ(Where(Self()), "(2,9)") << "the second tile of the sight line";
  EXPECT_TRUE(trace.Bounds().empty());

  // Out of sight behind a wall on the viewed map: a planned walk.
  b.Paint(map, {"", "", "", "", "", "", "", "", "....#", "....#", "....#"});
  EXPECT_TRUE(Self().MoveFollow(otherCell, 1));
  EXPECT_TRUE(Self().IsWalkable(Self().Position));
  // A kept plan is the sign that the walk was planned, since the sight line step above does not
  // need one.
  EXPECT_FALSE(Self().CalculatedPath.empty());

  // Off the viewed map the line goes straight, through the wall.
  b.View(b.Map(1, 0));
  // Stands next to the wall at (4,9). The expected step goes onto that wall tile, which only the
  // straight walk of a map out of view allows.
  Self().Position = P(3, 9);
  EXPECT_TRUE(Self().MoveFollow(otherCell, 1));
  EXPECT_EQ(Where(Self()), "(4,9)");

  TWorldBuilder::MakeDead(otherCell);
  EXPECT_FALSE(Self().MoveFollow(otherCell, 1));
}

TEST_F(NearbyTest, FollowWalksAroundWhatBlocksTheSightLine) {
  b.View(map);
  Self().Position = P(1, 9);
  Other().Position = P(8, 9);
  b.Paint(map, {"", "", "", "", "", "", "", "", "", "..~"});  // water: seen across, not walked
  // Makes sure the case is the intended one: the target is seen, yet the next tile of the sight
  // line, (2,9), is water. Without this check the test could pass by way of the hidden target.
  ASSERT_TRUE(Self().IsVisible(otherCell));
  EXPECT_TRUE(Self().MoveFollow(otherCell, 1));
  EXPECT_NE(Where(Self()), "(2,9)");
  EXPECT_EQ(Self().Position.X, 2) << "a planned step round the water";
  EXPECT_FALSE(Self().CalculatedPath.empty());
}

TEST_F(NearbyTest, FollowWithoutAMapFailsWithItsLine) {
  struct TCase {
    const char* who;
    bool selfLost;
  };
  for (const TCase& k : {TCase{"the target", false}, TCase{"the follower", true}}) {
    SCOPED_TRACE(k.who);
    (k.selfLost ? Self() : Other()).CurrentMap = nullptr;
    b.Log.Clear();
    EXPECT_FALSE(Self().MoveFollow(otherCell, 1));
    EXPECT_EQ(b.Log.Texts(), std::vector<std::string>{"0: Exception Follow:Self follow:Other"});
    // Both are put back, whichever was lost, so that the second case starts with only the follower
    // off the map.
    Self().CurrentMap = map;
    Other().CurrentMap = map;
  }
}

TEST_F(NearbyTest, IdleDrawsOnceWhenItStays) {
  // A draw of 60 or more means staying. The tile must then not be drawn, or the later random
  // numbers would shift.
  SeedNextDraw(101, [](int32_t d) { return d >= 60; });
  TRandomTrace trace;
  Self().MoveIdle();
  EXPECT_EQ(trace.Bounds(), std::vector<int32_t>{101});
  EXPECT_EQ(Where(Self()), "(5,5)");
  EXPECT_EQ(Self().LastPosition, P(5, 5));
}

TEST_F(NearbyTest, IdleStepsToANeighbour) {
  // On the viewed map the idle neighbours, elsewhere the fast ones; both never the last column or row.
  for (const bool viewed : {true, false}) {
    b.View(viewed ? map : b.Map(1, 0));
    // From (10,10) on a 12 by 12 map, column 11 and row 11 are left out, so (9,9), (10,9) and
    // (9,10) remain. In view the closed door at (10,9) drops out too, which gives a bound of 2;
    // elsewhere it counts and the bound is 3.
    PlaceDoor(b, map, P(10, 9), false);
    Self().Position = P(10, 10);
    SeedNextDraw(101, [](int32_t d) { return d < 60; });
    TRandomTrace trace;
    Self().MoveIdle();
    const std::vector<int32_t> expected{101, viewed ? 2 : 3};
    EXPECT_EQ(trace.Bounds(), expected) << (viewed ? "viewed" : "elsewhere");
    EXPECT_LT(Self().Position.X, 11);
    EXPECT_LT(Self().Position.Y, 11);
    EXPECT_EQ(Self().LastPosition, P(10, 10));
    // Clears the door away before the next pass places its own on the same tile. The loop uses a
    // copy, since killing changes the list.
    for (const pActivator& object : TActivatorList(map->Activators)) ASSERT_TRUE(b.World().KillActivator(object));
  }
}

TEST_F(NearbyTest, IdleWithNowhereToGo) {
  // On a map of 2 by 2 tiles each neighbour of (0,0) lies in the last column or the last row, so
  // no idle step is possible. The draw says to move, and the call reports the missing way in the
  // log.
  TWorldBuilder tiny(TestSetup(1, 1, 2, 2));
  TCitizen& c = *Deref(tiny.PlaceCitizen(tiny.Map(0, 0), P(0, 0)));
  SeedNextDraw(101, [](int32_t d) { return d < 60; });
  tiny.Log.Clear();
  c.MoveIdle();
  EXPECT_EQ(tiny.Log.Texts(), std::vector<std::string>{"0: Error - MoveIdle: No Path (0,0) - Map: (0,0)"});
}

TEST_F(NearbyTest, IdleInsideAZone) {
  const pZone zone = b.AddZone(map, P(5, 5), P(6, 6), ztPark);
  SeedNextDraw(101, [](int32_t d) { return d < 60; });
  TRandomTrace trace;
  Self().MoveIdle(zone);
  // The zone holds four tiles, (5,5) to (6,6). The creature's own tile is not offered, so three
  // are left to draw from, and neighbours outside the zone do not count.
  EXPECT_EQ(trace.Bounds(), (std::vector<int32_t>{101, 3}));
  EXPECT_TRUE(zone->Holds(Self().Position.X, Self().Position.Y));
  EXPECT_NE(Self().Position, P(5, 5));

  SeedNextDraw(101, [](int32_t d) { return d >= 60; });
  trace.Clear();
  Self().MoveIdle(zone);
  EXPECT_EQ(trace.Bounds(), std::vector<int32_t>{101});
}

}  // namespace
