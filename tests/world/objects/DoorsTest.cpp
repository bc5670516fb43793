// Locks and doors: creation draws, lock difficulty, picking with training, alarm and witness, and the door rule.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/Random.h"
#include "support/WorldBuilder.h"
#include "world/factions/Factions.h"
#include "world/objects/Doors.h"

namespace {

// Skill S = lock picking div 10 + (agility - 10) x 5 + (perception - 10) x 5.
void SetPicking(const pCreature& cell, int lockPick, int agility = 10, int perception = 10, int stealth = 0) {
  // Example: lockPick 400 with both statistics at 10 gives S = 40, while no training with both at
  // 5 gives 0 - 25 - 25 = -50.
  TCitizen& c = *cell->Get();
  c.Skills[skLockPick] = static_cast<int16_t>(lockPick);
  c.Skills[skStealth] = static_cast<int16_t>(stealth);
  c.Statistics[stAgility] = static_cast<int16_t>(agility);
  c.Statistics[stPerception] = static_cast<int16_t>(perception);
}

// An alarm gives an ownerless lock the "civilian" faction: with no lawful owner and no member to call, that
// mark is all it leaves.
class TAlarmRecorder {
 public:
  // Gives the world a new faction manager that knows just this one faction, then clears the lock's
  // faction. Build it after the lock and before the attempt, or an earlier mark would be lost or
  // missed.
  explicit TAlarmRecorder(TWorldBuilder& b, TActivator& lock) : lock(lock) {
    b.World().Factions = std::make_unique<TFactionManager>(&b.World());
    auto civilian = std::make_unique<TLocalFaction>(TFactionManager::NewBlankFaction());
    civilian->ID = "civilian";
    civilian->Legal = false;
    // Taken before the move empties the unique_ptr. The manager owns the faction from then on, so
    // the pointer is good as long as the manager is.
    faction = civilian.get();
    EXPECT_TRUE(b.World().Factions->AddFaction(std::move(civilian)));
    lock.FactionPtr = nullptr;
  }
  bool Raised() const { return lock.FactionPtr == faction; }
  // A reference, so the recorder must not outlive the lock.
  TActivator& lock;
  TLocalFaction* faction = nullptr;
};

// A map with a locked door at (5, 5) and a picker next to it.
class DoorsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    map = b.Map(0, 0);
    // Comes before the door is built, because its constructor draws. The drawn lock and security
    // are then replaced by fixed values.
    RandSeed = 42;
    doorCell = b.PlaceObject(map, {5, 5}, std::make_unique<TDoor>(b.World().DB.get()));
    door = static_cast<TDoor*>(doorCell->Get());
    door->fLocked = true;
    door->LockStrength = 40;
    door->Security = 0;
    picker = b.PlaceCitizen(map, {5, 6}, jtThief, "Picker");
    // Two lines, so choosing what a witness says is a draw with bound 2.
    b.World().DB->dDetected = {"Hey!", "Stop, thief!"};
  }

  TCitizen& Picker() { return *picker->Get(); }

  TWorldBuilder b;
  pMap map = nullptr;
  pActivator doorCell;
  TDoor* door = nullptr;
  pCreature picker;
};

TEST(DoorCreationTest, DrawsLockThenSecurityOnOneInFour) {
  bool sawSecured = false;
  bool sawOpen = false;
  // Tries seeds until both outcomes of the security draw have been seen, and 64 at most; the check
  // at the end fails if one never turned up.
  for (uint32_t seed = 0; seed < 64 && !(sawSecured && sawOpen); ++seed) {
    RandSeed = seed;
    TRandomTrace trace;
    const TDoor door(nullptr);
    const auto& d = trace.Draws();
    // Stops here if draws are missing, since the next lines index them.
    ASSERT_GE(d.size(), 4u);
    EXPECT_EQ(trace.Bounds()[0], 86);
    EXPECT_EQ(trace.Bounds()[1], 76);
    EXPECT_EQ(trace.Bounds()[2], 60);
    EXPECT_EQ(trace.Bounds()[3], 4);
    // The first two draws belong to the base class. The third gives a door between 10 and 69: a
    // result of 25 makes 35.
    EXPECT_EQ(door.LockStrength, 10 + d[2].result) << "the lockable's strength is replaced";
    if (d[3].result == 1) {
      sawSecured = true;
      ASSERT_EQ(d.size(), 5u);
      EXPECT_EQ(d[4].n, 60);
      EXPECT_EQ(door.Security, 10 + d[4].result);
    } else {
      sawOpen = true;
      ASSERT_EQ(d.size(), 4u);
      // The security drawn by the base class does not survive; three doors in four end up with
      // none on average.
      EXPECT_EQ(door.Security, 0);
    }
    EXPECT_EQ(door.kind(), atDoor);
    EXPECT_EQ(door.Name, "Door");
    EXPECT_FALSE(door.fOpen);
    EXPECT_FALSE(door.fLocked);
    EXPECT_FALSE(door.fBlock);
    // A new door is closed but not locked, so it hides the view without stopping movement.
    EXPECT_TRUE(door.fBlockView);
    EXPECT_TRUE(door.fDestructible);
    EXPECT_FALSE(door.Indoor);
    EXPECT_EQ(door.SpriteID, 0);
    EXPECT_EQ(door.Health, 100);
  }
  EXPECT_TRUE(sawSecured && sawOpen) << "both branches of the security draw";
}

TEST_F(DoorsTest, RelativeDifficultyAgainstTheLockStrength) {
  SetPicking(picker, 400);  // S = 40
  struct TCase {
    int strength;
    const char* text;
  };
  // The rows lie on both sides of the limits. At S = 40 a strength of 80, twice S, is still Very
  // Hard and 81 is Impossible; 60 is Hard and 61 Very Hard; 20, half of S, is Very Easy and 19
  // Trivial.
  const TCase cases[] = {{100, "Impossible"}, {81, "Impossible"}, {80, "Very Hard"}, {70, "Very Hard"},
                         {61, "Very Hard"},   {60, "Hard"},       {55, "Hard"},       {53, "Medium"},    {40, "Medium"},
                         {30, "Medium"},      {29, "Easy"},       {27, "Easy"},      {26, "Very Easy"},
                         {20, "Very Easy"},   {19, "Trivial"},    {0, "Trivial"}};
  for (const TCase& c : cases) {
    door->LockStrength = static_cast<uint8_t>(c.strength);
    EXPECT_EQ(door->GetRelativeDifficulty(picker), c.text) << "lock strength " << c.strength;
  }
  // Agility and perception count five per point above or below 10.
  SetPicking(picker, 0, 14, 14);
  door->LockStrength = 40;
  // Here S is 0 + 20 + 20 = 40, reached without any training, so the rating is that of the table
  // above.
  EXPECT_EQ(door->GetRelativeDifficulty(picker), "Medium");
  SetPicking(picker, 400, 8, 10);  // S = 30
  EXPECT_EQ(door->GetRelativeDifficulty(picker), "Medium");
  door->LockStrength = 61;
  // Twice S is now 60, so 61 is out of reach, whereas the same lock was Very Hard at S = 40.
  EXPECT_EQ(door->GetRelativeDifficulty(picker), "Impossible");
  door->fLocked = false;
  EXPECT_EQ(door->GetRelativeDifficulty(picker), "Unlocked");
}

TEST_F(DoorsTest, PickDrawsAndTraining) {
  struct TCase {
    const char* name;
    int strength;
    bool locked;
    bool opens;
    int trained;
    std::vector<int32_t> bounds;
  };
  // S = 40: the picker rolls 20..39; stealth 0 rolls 0.
  const TCase cases[] = {
      {"weak lock always opens", 20, true, true, 6, {20, 10, 0, 0}},
      {"strong lock never opens", 100, true, false, 1, {20, 50, 0, 0}},
      {"an open lock costs nothing", 100, false, true, 0, {}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The outcome must be the same for every seed, because the two ranges do not overlap.
    for (uint32_t seed = 0; seed < 50; ++seed) {
      // Reset each time, since the training of earlier rounds would otherwise add up and shift the
      // bounds.
      SetPicking(picker, 400);
      door->LockStrength = static_cast<uint8_t>(c.strength);
      door->fLocked = c.locked;
      RandSeed = seed;
      TRandomTrace trace;
      EXPECT_EQ(door->Unlock(picker), c.opens);
      EXPECT_EQ(door->fLocked, !c.opens);
      EXPECT_EQ(trace.Bounds(), c.bounds);
      EXPECT_EQ(Picker().Skills[skLockPick], 400 + c.trained);
    }
  }
}

TEST_F(DoorsTest, ClumsyPickerNeverOpens) {
  // S = -50: the bound counts as 0, and the roll stays below every lock.
  SetPicking(picker, 0, 5, 5);
  door->LockStrength = 0;
  for (uint32_t seed = 0; seed < 50; ++seed) {
    door->fLocked = true;
    RandSeed = seed;
    TRandomTrace trace;
    EXPECT_FALSE(door->Unlock(picker));
    EXPECT_EQ(trace.Bounds(), (std::vector<int32_t>{0, 0, 0, 0}));
  }
  // Even strength 0, Trivial for a picker with S = 40, is out of reach with a negative skill.
  EXPECT_EQ(door->GetRelativeDifficulty(picker), "Impossible");
}

TEST_F(DoorsTest, AlarmRaisesTheWantedLevel) {
  TAlarmRecorder recorder(b, *door);
  SetPicking(picker, 0, 10, 10, 400);  // S = 0, T = 40: stealth rolls 20..39
  door->LockStrength = 100;
  door->Security = 100;  // the alarm rolls 50..99
  // The seed affects just the factor k: the best stealth roll, 39, is below the lowest alarm roll,
  // 50, so the alarm goes off for any seed.
  RandSeed = 3;
  TRandomTrace trace;
  EXPECT_FALSE(door->Unlock(picker));
  const auto& d = trace.Draws();
  ASSERT_EQ(trace.Bounds(), (std::vector<int32_t>{0, 50, 20, 50, 2}));
  // The last draw has bound 2, so k is 1 or 2 and the alert rises by 100 or 200, k times the
  // security.
  const int k = d[4].result + 1;
  EXPECT_EQ(Picker().AlertLevel, k * 100);
  EXPECT_TRUE(recorder.Raised());
  EXPECT_EQ(b.Log.Texts().back(), "0: M[0,0]P[5,6] Thief - Picker : [Thief] is trying to picklock something");
}

TEST_F(DoorsTest, NoSecurityAndNoWitnessNeverAlarms) {
  TAlarmRecorder recorder(b, *door);
  SetPicking(picker, 0, 10, 10, 0);
  door->Security = 0;
  // Both stealth and security roll 0 here, so this also settles the tie: equal rolls raise no
  // alarm.
  for (uint32_t seed = 0; seed < 50; ++seed) {
    // Locked again each round, since training adds up and a later attempt may open the door.
    door->fLocked = true;
    RandSeed = seed;
    static_cast<void>(door->Unlock(picker));
  }
  EXPECT_FALSE(recorder.Raised());
  EXPECT_EQ(Picker().AlertLevel, 0);
}

TEST_F(DoorsTest, WitnessingOwnerTurnsOnThePlayer) {
  TAlarmRecorder recorder(b, *door);
  const pCreature owner = b.PlaceCitizen(map, {8, 6}, jtGrocer, "Owner");
  door->AddOwner(owner);
  Picker().IsPlayer = true;
  SetPicking(picker, 0, 10, 10, 0);  // stealth rolls 0: the witness's bonus of 10 always wins
  for (const uint8_t security : {0, 30}) {
    door->Security = security;
    door->fLocked = true;
    // The first round leaves an alert and an attacker behind; without clearing them the second
    // could not be told apart. The point of training it also leaves is harmless, as 1 div 10 is 0.
    Picker().AlertLevel = 0;
    owner->Get()->fAttacker.reset();
    RandSeed = 9;
    TRandomTrace trace;
    b.Log.Clear();
    EXPECT_FALSE(door->Unlock(picker));
    const auto& d = trace.Draws();
    // The security bound is 0 or 15. The witness raises the alarm even without security, so the
    // draw for k follows in both rounds, and then the draw for the spoken line.
    ASSERT_EQ(trace.Bounds(), (std::vector<int32_t>{0, 20, 0, security / 2, 2, 2})) << "security " << int{security};
    const int k = d[4].result + 1;
    // Security 0 gives 50 whatever k is; security 30 gives 80 or 110.
    EXPECT_EQ(Picker().AlertLevel, k * security + 50)
        << "security " << int{security} << " costs k times itself, the witness 50";
    EXPECT_TRUE(recorder.Raised());
    EXPECT_EQ(owner->Get()->fAttacker, picker);
    const std::string said = b.World().DB->dDetected[static_cast<size_t>(d[5].result)];
    ASSERT_FALSE(b.Log.Lines().empty());
    const TLogLine& line = b.Log.Lines().back();
    EXPECT_EQ(line.Text(), "Owner said \"" + said + "\"");
    ASSERT_EQ(line.spans.size(), 1u);
    EXPECT_EQ(line.spans[0].colour, clSuccess);
  }
}

TEST_F(DoorsTest, WitnessWithNothingToSaySaysNothing) {
  const pCreature owner = b.PlaceCitizen(map, {8, 6}, jtGrocer, "Owner");
  door->AddOwner(owner);
  Picker().IsPlayer = true;
  SetPicking(picker, 0, 10, 10, 0);
  // With no lines to choose from, the draw has bound 0 and the owner's line is logged with empty
  // quotes instead of being left out.
  b.World().DB->dDetected.clear();
  TRandomTrace trace;
  b.Log.Clear();
  EXPECT_FALSE(door->Unlock(picker));
  EXPECT_EQ(trace.Bounds().back(), 0) << "the draw is still made";
  ASSERT_FALSE(b.Log.Lines().empty());
  EXPECT_EQ(b.Log.Lines().back().Text(), "Owner said \"\"");
}

TEST_F(DoorsTest, WitnessOfAnOpenLock) {
  const pCreature owner = b.PlaceCitizen(map, {8, 6}, jtGrocer, "Owner");
  door->AddOwner(owner);
  door->fLocked = false;
  Picker().IsPlayer = true;
  TRandomTrace trace;
  b.Log.Clear();
  EXPECT_TRUE(door->Unlock(picker));
  // No picking, stealth or alarm roll takes place on an open lock, but the look for a witness
  // does. The owner still turns on the picker, at the flat 50 without any security share.
  EXPECT_EQ(trace.Bounds(), std::vector<int32_t>{2}) << "only the spoken line";
  EXPECT_EQ(owner->Get()->fAttacker, picker);
  EXPECT_EQ(Picker().AlertLevel, 50);
  EXPECT_EQ(b.Log.Texts().size(), 1u);
}

TEST_F(DoorsTest, WhoCountsAsAWitness) {
  struct TCase {
    const char* name;
    TPos ownerPos;
    bool ownerDead;
    bool pickerOwns;
    bool player;
    bool witnessed;
  };
  const TCase cases[] = {
      {"an NPC picker is seen but nothing is said", {8, 6}, false, false, false, true},
      {"an owner behind the wall", {5, 9}, false, false, true, false},
      {"a dead owner", {8, 6}, true, false, true, false},
      {"the picker owns it too", {8, 6}, false, true, true, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets a world of its own, so walls, owners and alerts do not carry over.
    TWorldBuilder w;
    const pMap m = w.Map(0, 0);
    // Row 7 becomes a wall. It separates the owner at (5, 9) from the picker at (5, 6), while (8,
    // 6) is on the picker's side.
    w.Paint(m, {"", "", "", "", "", "", "", "##########"});
    auto lock = std::make_unique<TDoor>(w.World().DB.get());
    lock->fLocked = false;
    // Taken before ownership moves to the map, after which `lock` is null.
    TDoor& d = *lock;
    w.PlaceObject(m, {5, 5}, std::move(lock));
    const pCreature thief = w.PlaceCitizen(m, {5, 6}, jtThief, "Thief");
    thief->Get()->IsPlayer = c.player;
    const pCreature owner = w.PlaceCitizen(m, c.ownerPos, jtGrocer, "Owner");
    if (c.ownerDead) TWorldBuilder::MakeDead(owner);
    d.AddOwner(owner);
    if (c.pickerOwns) d.AddOwner(thief);
    w.Log.Clear();
    TRandomTrace trace;
    EXPECT_TRUE(d.Unlock(thief));
    EXPECT_EQ(owner->Get()->fAttacker == thief, c.witnessed);
    EXPECT_EQ(thief->Get()->AlertLevel, c.witnessed ? 50 : 0);
    // Holds for all cases: the lock is open, and the spoken line, the one draw left, is made just
    // for a player who is seen. The NPC is seen, but gets the attacker mark and the 50 in silence.
    EXPECT_TRUE(trace.Draws().empty());
    EXPECT_TRUE(w.Log.Texts().empty());
  }
}

TEST_F(DoorsTest, UseNeedsReachOnTheDoorsMap) {
  door->fLocked = false;
  // Starts open, so a Use that went through by mistake would close the door and show in both
  // checks.
  door->fOpen = true;
  door->SpriteID = 1;
  struct TCase {
    const char* name;
    TPos pos;
    bool sameMap;
  };
  const TCase cases[] = {{"two tiles east", {7, 5}, true},
                         {"two tiles north", {5, 3}, true},
                         {"adjacent but on another map", {5, 6}, false}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    Picker().Position = c.pos;
    // Clearing the map is enough to fail the comparison with the door's map, although the tile is
    // adjacent.
    Picker().CurrentMap = c.sameMap ? map : nullptr;
    EXPECT_FALSE(door->Use(picker));
    EXPECT_TRUE(door->fOpen);
    EXPECT_EQ(door->SpriteID, 1);
  }
}

TEST_F(DoorsTest, OpenAndCloseToggleBlocking) {
  door->fLocked = false;
  // One step on both axes at once still counts as within reach.
  Picker().Position = {6, 6};  // diagonal neighbour
  EXPECT_TRUE(door->Use(picker));
  EXPECT_TRUE(door->fOpen);
  EXPECT_EQ(door->SpriteID, 1);
  EXPECT_FALSE(door->fBlock);
  EXPECT_FALSE(door->fBlockView);

  EXPECT_TRUE(door->Use(picker));
  EXPECT_FALSE(door->fOpen);
  EXPECT_EQ(door->SpriteID, 0);
  EXPECT_FALSE(door->fBlock) << "a closed door blocks movement only when locked";
  EXPECT_TRUE(door->fBlockView);

  // An open door closes also when locked, and then blocks.
  EXPECT_TRUE(door->Use(picker));
  // Locking sets the flag alone. It is the next Use that closes the door and makes it block, and
  // that needs neither a right nor a picking attempt.
  door->fLocked = true;
  EXPECT_TRUE(door->Use(picker));
  EXPECT_FALSE(door->fOpen);
  EXPECT_TRUE(door->fBlock);
  EXPECT_TRUE(door->fBlockView);
}

TEST_F(DoorsTest, WhoOpensALockedDoorWithoutPicking) {
  struct TCase {
    const char* name;
    TJobType job;
    const char* faction;
    bool player;
    bool ownsDoor;
    bool ownsZone;
    bool opens;
  };
  // The zone belongs to "gang1"; the picker cannot pick (S = -50), so only a right opens.
  const TCase cases[] = {
      {"a cop", jtCop, "civilian", false, false, false, true},
      {"a gang member of the zone's faction", jtThug, "gang1", false, false, false, true},
      {"the player in the zone's faction", jtThug, "gang1", true, false, false, false},
      {"the player owning the door", jtUnemployed, "player", true, true, false, true},
      {"the player owning the zone", jtUnemployed, "player", true, false, true, true},
      {"a stranger", jtThug, "gang2", false, false, false, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    TWorldBuilder w;
    const pMap m = w.Map(0, 0);
    const pZone zone = w.AddZone(m, {3, 3}, {7, 7}, ztHousing);
    zone->FactionID = "gang1";
    RandSeed = 1;
    const pActivator cell = w.PlaceObject(m, {5, 5}, std::make_unique<TDoor>(w.World().DB.get()), zone);
    auto& d = static_cast<TDoor&>(*cell->Get());
    d.fLocked = true;
    // The weakest possible lock, so a refusal comes from the picker's skill and not from the
    // strength.
    d.LockStrength = 0;
    d.Security = 0;
    const pCreature who = w.PlaceCitizen(m, {5, 4}, c.job, "Who");
    SetPicking(who, 0, 5, 5);
    who->Get()->FactionID = c.faction;
    who->Get()->IsPlayer = c.player;
    if (c.ownsDoor) d.AddOwner(who);
    if (c.ownsZone) zone->Owners.push_back(who);
    // Starts after the door is built, whose constructor draws as well.
    TRandomTrace trace;
    EXPECT_EQ(d.Use(who), c.opens);
    EXPECT_EQ(d.fOpen, c.opens);
    EXPECT_EQ(d.fLocked, !c.opens);
    // Locking above did not touch fBlock, which is false on a new door. A refused Use must
    // therefore bring it up to date itself.
    EXPECT_EQ(d.fBlock, !c.opens);
    EXPECT_TRUE(d.fBlockView != c.opens);
    EXPECT_EQ(trace.Draws().empty(), c.opens) << "only a failed right makes a picking attempt";
    // The failed attempt trains by 1; opening by right teaches nothing.
    EXPECT_EQ(who->Get()->Skills[skLockPick], c.opens ? 0 : 1);
  }
}

TEST_F(DoorsTest, PickingOpensTheDoor) {
  // S = 40 rolls 20..39 against 10..19 for strength 20, so the door opens whatever the seed, and
  // Use goes from picking to opening in a single call.
  SetPicking(picker, 400);
  door->LockStrength = 20;
  EXPECT_TRUE(door->Use(picker));
  EXPECT_TRUE(door->fOpen);
  EXPECT_FALSE(door->fLocked);
  EXPECT_EQ(Picker().Skills[skLockPick], 406);
}

}  // namespace
