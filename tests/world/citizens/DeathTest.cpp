// Death: what a body leaves behind, the respawn delay by game mode, and who comes back as what.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/Random.h"
#include "support/ItemRecords.h"
#include "support/WorldBuilder.h"
#include "world/factions/Factions.h"

namespace {

// Takes dead citizens through their dead turns and checks what they drop, how long they wait and
// what they come back as. The fixture builds a world of two by two sectors with two factions, one
// NPC definition for each of four jobs, a loot template and two weapons; the derived fixtures
// change only the game mode and the respawn setting. Most tests take a body from Dead, set the
// fields that matter and call DeadTurn: the first call drops the belongings and sets the delay,
// later ones count it down, and the one that finds it at 1 tries the revival. One test reaches the
// same point through a real attack and the turns of the sector.
class DeathTest : public ::testing::Test {
 protected:
  explicit DeathTest(TGameMode mode = gmStandard, bool respawn = true) : b(Setup(mode, respawn)) {
    TWorld& w = b.World();
    w.Factions = std::make_unique<TFactionManager>(&w);
    civilian = Faction("civilian", true);
    gang = Faction("gang1", false);
    Definition("office", jtOfficeWorker, "civilian");
    Definition("cop", jtCop, "police");
    Definition("Zombie", jtZombie, "zombie");
    Definition("thug", jtThug, "gang1");
    // All four sectors start out civilian, so a test about gang ground has to hand its sector over
    // itself.
    for (int x = 0; x < 2; ++x)
      for (int y = 0; y < 2; ++y) b.Map(x, y)->FactionPtr = civilian;
    TFurniture loot;
    // Name and sprite differ from those of the container made without a template ("Loot", sprite
    // 7), so a test can tell which of the two it got.
    loot.Name = "Remains";
    loot.ShortName = "Loot";
    loot.Category = atContainer;
    loot.SpriteIDs = {12};
    w.DB->Furnitures.push_back(loot);
    pistol = &AddWeapon(*w.DB, "pistol", 100, amGun);
    fists = &AddWeapon(*w.DB, "fists", 0, amNone);
    // The members point to const weapons, but the record itself isn't const, so the cast is
    // allowed. The flag is what keeps the fists out of the loot.
    const_cast<TWeapon*>(fists)->Innate = true;
  }

  // Static because it runs in the initializer list to make the argument for b, before any member
  // of the fixture exists.
  static TGameSetup Setup(TGameMode mode, bool respawn) {
    TGameSetup setup = TestSetup(2, 2, 10, 10);
    setup.GameMode = mode;
    setup.AllowRespawn = respawn;
    return setup;
  }

  // Fills the manager's two lists directly. Each faction needs its data entry at the same index,
  // so the two pushes belong together.
  TLocalFaction* Faction(const std::string& id, bool legal) {
    auto faction = std::make_unique<TLocalFaction>();
    faction->ID = id;
    faction->Legal = legal;
    faction->EffectName = kNone;
    TLocalFaction* raw = faction.get();
    b.World().Factions->FactionList.push_back(std::move(faction));
    b.World().Factions->FactionData.push_back(std::make_unique<TLocalData>());
    return raw;
  }

  // The number of definitions for a job is the bound of the draw at a revival. With one for each
  // job that draw is Random(1), which the seeds and expected bounds below count on; a second one
  // for the same job would shift them.
  void Definition(const std::string& id, TJobType job, const std::string& faction) {
    auto def = std::make_unique<TNPCDef>();
    def->Name = id;
    def->ID = id;
    def->Job = job;
    def->FactionID = faction;
    def->BodyType = "none";
    def->Statistics.fill(10);
    b.World().DB->NPCTypes.push_back(std::move(def));
  }

  // A dead office worker of the civilians at home on sector (0, 0).
  TCitizen& Dead(TPos pos = {5, 5}) {
    const pCreature cell = b.PlaceCitizen(b.Map(0, 0), pos, jtOfficeWorker, "Dee");
    TCitizen& c = *Deref(cell);
    c.FactionID = "civilian";
    c.FactionPtr = civilian;
    c.HomeMap = b.Map(0, 0);
    c.Money = 0;
    // Empties every slot, so that a body drops only what a test has put in.
    for (TInventorySlot& slot : c.Inventory->List) slot = TInventorySlot{};
    TWorldBuilder::MakeDead(cell);
    return c;
  }

  // Stands in sector (1, 1), away from the bodies in (0, 0), as it is needed only as the attacker
  // on record.
  TCitizen& Killer(TJobType job) {
    TCitizen& k = *Deref(b.PlaceCitizen(b.Map(1, 1), {2, 2}, job, "Killer"));
    k.fAlive = true;
    return k;
  }

  int ObjectsOn(pMap map) const { return static_cast<int>(map->Activators.size()); }

  TWorldBuilder b;
  TLocalFaction* civilian = nullptr;
  TLocalFaction* gang = nullptr;
  const TWeapon* pistol = nullptr;
  const TWeapon* fists = nullptr;
};

TEST_F(DeathTest, PoorNpcLeavesNothingButItsDelayIsSet) {
  TCitizen& c = Dead();
  AddEffect(*b.World().DB, "bleeding", 10);
  // Effect, job, state and saved path are all filled before the turn, so that finding them empty
  // afterwards proves the clearing.
  ASSERT_TRUE(c.Modifiers.AddEffect("bleeding"));
  TAIJob job = TOrderManager::NewEmptyJob();
  job.Order = aoPatrol;
  c.Orders.AddJob(job);
  c.CurrentState = asWorking;
  c.SavedMapPath = {b.Map(1, 1)};
  c.DeadTurn();
  EXPECT_TRUE(c.Modifiers.List.empty()) << "the effects are cleared";
  EXPECT_TRUE(c.Orders.Jobs.empty());
  EXPECT_EQ(c.CurrentState, asNone);
  EXPECT_TRUE(c.SavedMapPath.empty());
  EXPECT_EQ(ObjectsOn(b.Map(0, 0)), 0);
  EXPECT_EQ(c.RespawnDelay, 499) << "500, counted down in the same turn";
  EXPECT_FALSE(c.fAlive);
  c.DeadTurn();
  EXPECT_EQ(c.RespawnDelay, 498);
}

TEST_F(DeathTest, MoneyPileAndLootAroundATakenTile) {
  TCitizen& c = Dead();
  // The crate takes the tile of the body, which forces the pile onto one of the eight tiles around
  // it.
  b.PlaceObject(b.Map(0, 0), {5, 5}, std::make_unique<TClutter>("crate", 1));
  c.Money = 120;
  // The innate fists lie in front of the pistol. Leaving them out moves the pistol from slot 1 of
  // the inventory to slot 0 of the loot, and makes 49 slots out of 50.
  c.Inventory->List[0] = {itWeapon, fists, amNone, 1, 100, 0, true};
  c.Inventory->List[1] = {itWeapon, pistol, amGun, 1, 80, 6, true};
  TRandomTrace trace;
  c.DeadTurn();
  ASSERT_FALSE(trace.Bounds().empty());
  EXPECT_EQ(trace.Bounds()[0], 8) << "the pile draws among the eight free neighbours";
  EXPECT_EQ(c.Money, 0);
  const TItemDrop* pile = nullptr;
  const TContainer* loot = nullptr;
  // The drops are told apart by their class. The crate is a TClutter and matches neither cast.
  for (const pActivator& cell : b.Map(0, 0)->Activators) {
    if (const auto* p = dynamic_cast<const TItemDrop*>(Deref(cell))) pile = p;
    if (const auto* l = dynamic_cast<const TContainer*>(Deref(cell))) loot = l;
  }
  ASSERT_NE(pile, nullptr);
  EXPECT_EQ(pile->Name, "120 dollars");
  EXPECT_EQ(pile->SpriteID, 4);
  EXPECT_EQ(pile->ItemRef.Category, itMoney);
  EXPECT_EQ(pile->ItemRef.Quantity, 120);
  ASSERT_NE(loot, nullptr);
  // The first neighbour in list order (x outer, y inner) that holds no object.
  const TPos first = pile->Position.X == 4 && pile->Position.Y == 4 ? TPos{4, 5, 0} : TPos{4, 4, 0};
  EXPECT_EQ(loot->Position.X, first.X);
  EXPECT_EQ(loot->Position.Y, first.Y);
  EXPECT_EQ(loot->Name, "Remains");
  EXPECT_EQ(loot->SpriteID, 12);
  EXPECT_EQ(loot->TTL(), 300);
  EXPECT_FALSE(loot->fLocked);
  EXPECT_FALSE(loot->fBlock);
  EXPECT_TRUE(loot->IsLoot());
  EXPECT_EQ(loot->Category, mtAll);
  ASSERT_EQ(loot->ItemList->List.size(), 49u) << "every slot but the innate weapon, empty ones too";
  EXPECT_EQ(loot->ItemList->List[0].Weapon(), pistol);
  EXPECT_EQ(c.Inventory->List[1].Weapon(), pistol) << "the NPC's own inventory is unchanged";
  EXPECT_TRUE(c.fLooted);
}

TEST_F(DeathTest, MissingLootTemplateStillMakesALootContainer) {
  // Without furniture records there is no template to copy, so DropLoot must fall back on a name
  // and sprite of its own.
  b.World().DB->Furnitures.clear();
  TCitizen& c = Dead();
  c.Inventory->List[0] = {itWeapon, pistol, amGun, 1, 80, 6, true};
  const TActivator* loot = Deref(c.DropLoot());
  ASSERT_NE(loot, nullptr);
  EXPECT_EQ(loot->Name, "Loot");
  EXPECT_EQ(loot->SpriteID, 7);
}

TEST_F(DeathTest, ZombieVictimsAndTheInfectedRiseAtOnceWhereTheyFell) {
  // The first round has a zombie as killer and no infection, the second an infected victim killed
  // by a cop, so either cause has to be enough alone.
  for (bool byZombie : {true, false}) {
    TCitizen& c = Dead({3, 4});
    TCitizen& killer = Killer(byZombie ? jtZombie : jtCop);
    c.fAttacker = killer.MySelf;
    if (!byZombie) c.Modifiers.Total.Infection = true;
    TRandomTrace trace;
    c.DeadTurn();
    ASSERT_FALSE(trace.Bounds().empty());
    EXPECT_EQ(trace.Bounds()[0], 3) << "one in three draws a random zombie definition";
    EXPECT_TRUE(c.fAlive) << (byZombie ? "killed by a zombie" : "infected");
    EXPECT_EQ(c.Job, jtZombie);
    // The body rises on the tile it fell on, in the same turn and without a delay; -1 stands for
    // no respawn pending.
    EXPECT_EQ(c.CurrentMap, b.Map(0, 0));
    EXPECT_EQ(c.Position.X, 3);
    EXPECT_EQ(c.Position.Y, 4);
    EXPECT_EQ(c.RespawnDelay, -1);
    EXPECT_EQ(Deref(c.fAttacker), nullptr);
  }
}

// A melee blow calls no OnHit, so only the body tells the victim is dead: its next turn marks it, and the
// dead turn after that leaves the pile and the loot and sets the delay; a zombie's claws raise it.
TEST_F(DeathTest, MeleeKillReachesTheDeadTurn) {
  int sector = 0;
  for (TJobType killerJob : {jtCop, jtZombie}) {
    const pMap map = b.Map(sector++, 0);  // each case on a sector of its own
    const pCreature victimCell = b.PlaceCitizen(map, {5, 5}, jtOfficeWorker, "Victim");
    TCitizen& victim = *Deref(victimCell);
    victim.FactionPtr = civilian;
    victim.HomeMap = map;
    victim.fAlive = true;
    victim.Money = 75;
    // Leaves the pistol as the victim's only item, so the loot found later comes from it.
    victim.Inventory->ClearAllSlots();
    victim.Inventory->List[0] = {itWeapon, pistol, amGun, 1, 80, 6, true};
    // Health and body start out full, so the death can come only from the blow below.
    victim.fHealth = static_cast<int16_t>(victim.CalcMaxHealth());
    victim.MyBody->MaxHeal();

    const pCreature killerCell = b.PlaceCitizen(map, {5, 6}, killerJob, "Killer");
    TCitizen& killer = *Deref(killerCell);
    killer.fAlive = true;
    killer.fViewDistance = 20;
    killer.Statistics.fill(10);
    TWeapon& knife = AddWeapon(*b.World().DB, "knife", 10, amNone);
    // Far more damage than a body can take, with accuracy raised on both the weapon and the
    // killer, so that a single blow is enough.
    knife.Damage = 10000;
    knife.Accuracy = 100;
    killer.Modifiers.Total.AccuracyChange = 100;
    killer.Inventory->ClearAllSlots();
    ASSERT_TRUE(killer.Inventory->AddItem(itWeapon, &knife, 1));
    killer.Equipped = 0;

    ASSERT_GT(killer.Attack(victimCell, false, bpBody), 0);
    ASSERT_TRUE(victim.MyBody->IsDead());
    ASSERT_TRUE(victim.fAlive) << "a melee kill sets no flag";

    // The first pass only notices the dead body and clears fAlive, leaving the delay at -1. The
    // second pass runs the dead turn with its drops, so a check for them between the two would
    // find nothing.
    b.World().ProtoLife(map);
    EXPECT_FALSE(victim.fAlive) << "its own turn tests the body";
    EXPECT_EQ(victim.RespawnDelay, -1) << "no dead turn yet";
    b.World().ProtoLife(map);

    int piles = 0;
    int loot = 0;
    for (const pActivator& cell : map->Activators) {
      // Adds 1 for a pile of exactly the victim's 75, so a second pile or a wrong amount fails the
      // count.
      if (const auto* p = dynamic_cast<const TItemDrop*>(Deref(cell))) piles += p->ItemRef.Quantity == 75;
      if (const auto* l = dynamic_cast<const TContainer*>(Deref(cell))) loot += l->IsLoot();
    }
    EXPECT_EQ(piles, 1) << "killed by job " << static_cast<int>(killerJob);
    EXPECT_EQ(loot, 1) << "killed by job " << static_cast<int>(killerJob);
    EXPECT_EQ(victim.Money, 0);
    // Both victims leave a pile and loot; only what follows differs. The cop's victim waits with
    // 500 already counted down to 499, while the zombie's is up again.
    if (killerJob == jtZombie) {
      EXPECT_TRUE(victim.fAlive) << "a zombie's victim rises at once";
      EXPECT_EQ(victim.Job, jtZombie);
    } else {
      EXPECT_FALSE(victim.fAlive);
      EXPECT_EQ(victim.RespawnDelay, 499);
      EXPECT_EQ(victim.KillerJob, jtCop);
    }
  }
}

// One row of game mode, respawn setting and job with the delay expected. A delay of -2 means the
// dead stay dead, and other values are one below the full delay, as the first dead turn already
// counts: 25 gives 24. The name becomes part of the test name, where googletest accepts only
// letters, digits and underscores.
struct TDelayCase {
  const char* name;
  TGameMode mode;
  bool respawn;
  TJobType job;
  int delay;  // after the first dead turn
};

class DeathDelayTest : public DeathTest, public ::testing::WithParamInterface<TDelayCase> {
 protected:
  // googletest sets the parameter before it constructs the fixture, so GetParam can be used here
  // already.
  DeathDelayTest() : DeathTest(GetParam().mode, GetParam().respawn) {}
};

TEST_P(DeathDelayTest, DelayByGameMode) {
  TCitizen& c = Dead();
  c.Job = GetParam().job;
  c.DeadTurn();
  EXPECT_EQ(c.RespawnDelay, GetParam().delay);
  EXPECT_FALSE(c.fAlive);
}

// Police state and zombie mode bring the dead back even with respawn switched off, while a zombie
// in a gang war stays dead although respawn is on.
INSTANTIATE_TEST_SUITE_P(Cases, DeathDelayTest,
                         ::testing::Values(TDelayCase{"standard_without_respawn", gmStandard, false, jtOfficeWorker, -2},
                                           TDelayCase{"standard", gmStandard, true, jtOfficeWorker, 499},
                                           TDelayCase{"police_state", gmPolice, false, jtThug, 24},
                                           TDelayCase{"zombie_mode_without_respawn", gmZombie, false, jtOfficeWorker, 499},
                                           TDelayCase{"zombie_in_gang_war", gmGangWar, true, jtZombie, -2}),
                         [](const auto& info) { return std::string(info.param.name); });

class PoliceStateDeathTest : public DeathTest {
 protected:
  PoliceStateDeathTest() : DeathTest(gmPolice) {}
};

TEST_F(PoliceStateDeathTest, EveryoneComesBackAsACopTwentyFiveTurnsLater) {
  TCitizen& c = Dead();
  c.FactionID = "gang1";
  c.FactionPtr = gang;
  // The first of these 24 turns sets 25 and counts it down to 24, and the last one leaves 1. The
  // next call is the 25th and revives.
  for (int turn = 1; turn < 25; ++turn) c.DeadTurn();
  EXPECT_FALSE(c.fAlive);
  EXPECT_EQ(c.RespawnDelay, 1);
  // Set to 0 so that full health afterwards must come from the revival.
  c.fHealth = 0;
  c.DeadTurn();
  EXPECT_TRUE(c.fAlive);
  EXPECT_EQ(c.fHealth, c.CalcMaxHealth());
  EXPECT_EQ(c.Job, jtCop);
  EXPECT_EQ(c.RespawnDelay, -1);
  ASSERT_NE(c.CurrentMap, nullptr);
  EXPECT_FALSE(c.CurrentMap->NodeAt(c.Position.X, c.Position.Y)->Data->Indoor);
}

// The first seed from `from` whose draws, made as the revival makes them, give `wanted` at the last.
uint32_t SeedGiving(const std::vector<int32_t>& bounds, int32_t wanted, uint32_t from = 1) {
  // The loop has no upper limit: wanted must lie between 0 and the last bound less 1, or it never
  // ends. For {1, 3} and 1 it returns a seed whose second draw, Random(3), is 1. The search itself
  // moves RandSeed, so the caller has to assign the result to it.
  for (uint32_t seed = from;; ++seed) {
    RandSeed = seed;
    int32_t last = -1;
    for (int32_t bound : bounds) last = Random(bound);
    if (last == wanted) return seed;
  }
}

TEST_F(DeathTest, CivilianInAGangSectorJoinsItOnADrawOfOne) {
  gang->IgnoreWarfare = false;
  b.Map(0, 0)->FactionPtr = gang;
  for (int32_t draw : {1, 0}) {
    TCitizen& c = Dead();
    // With the delay at 1 the next dead turn goes straight to the revival, without the 500 turns
    // of waiting.
    c.RespawnDelay = 1;
    // The job's definition draw (one office definition: Random(1)), then the one-in-three draw.
    RandSeed = SeedGiving({1, 3}, draw);
    TRandomTrace trace;
    c.DeadTurn();
    ASSERT_GE(trace.Bounds().size(), 2u);
    EXPECT_EQ(trace.Bounds()[1], 3);
    EXPECT_TRUE(c.fAlive);
    if (draw == 1) {
      EXPECT_EQ(c.FactionPtr, gang);
      EXPECT_EQ(c.FactionID, "gang1");
      EXPECT_EQ(c.Job, jtThug) << "no office definition of the gang: its thug";
      EXPECT_EQ(c.fSavedJob, jtOfficeWorker);
    } else {
      EXPECT_EQ(c.FactionPtr, civilian);
      EXPECT_EQ(c.Job, jtOfficeWorker);
    }
  }
}

TEST_F(DeathTest, GangMemberAtHomeAmongCiviliansMayTurnBackToCivilianLife) {
  TCitizen& c = Dead();
  c.Job = jtThug;
  c.FactionID = "gang1";
  c.FactionPtr = gang;
  c.fSavedJob = jtUnemployed;
  c.RespawnDelay = 1;
  // The draw for the thug definition comes first, with the bound 1; then a draw of 1 out of 2
  // sends the member back to civilian life.
  RandSeed = SeedGiving({1, 2}, 1);
  c.DeadTurn();
  EXPECT_TRUE(c.fAlive);
  EXPECT_EQ(c.FactionPtr, civilian);
  EXPECT_EQ(c.FactionID, "civilian");
  EXPECT_EQ(c.fSavedJob, jtOfficeWorker) << "a saved job of 0 becomes office worker";
  EXPECT_EQ(c.Job, jtOfficeWorker);
}

TEST_F(DeathTest, GangMemberAtHomeInItsOwnSectorKeepsItsFirstDefinition) {
  b.Map(0, 0)->FactionPtr = gang;
  gang->IgnoreWarfare = true;  // no switch back to civilian life either
  TCitizen& c = Dead();
  c.Job = jtThug;
  c.FactionID = "gang1";
  c.FactionPtr = gang;
  c.RespawnDelay = 1;
  // What applying the thug definition draws, measured on another citizen.
  TCitizen& other = *Deref(b.PlaceCitizen(b.Map(1, 0), {1, 1}));
  std::vector<int32_t> applying;
  {
    TRandomTrace trace;
    // Applying the definition may draw as well, so the test records those bounds instead of fixing
    // them here. The inner scope ends this trace before the one for the dead turn begins.
    other.ApplyDefinition(FindNpcDef(*b.World().DB, "thug"));
    applying = trace.Bounds();
  }
  TRandomTrace trace;
  c.DeadTurn();
  std::vector<int32_t> expected = {1};  // the one thug definition, drawn once: no redraw for a gang at home
  expected.insert(expected.end(), applying.begin(), applying.end());
  const std::vector<int32_t> drawn = trace.Bounds();
  ASSERT_GE(drawn.size(), expected.size());
  // Compares only the start of the sequence. A second definition draw would show up right after
  // the leading 1, while draws made after the definition was applied are left open.
  EXPECT_EQ(std::vector<int32_t>(drawn.begin(), drawn.begin() + static_cast<long>(expected.size())), expected);
  EXPECT_EQ(c.FactionPtr, gang);
}

TEST_F(DeathTest, NoDefinitionOrNoTileToStandOn) {
  TCitizen& c = Dead();
  c.Job = jtDoctor;  // no doctor definition in the content
  c.RespawnDelay = 1;
  b.Log.Clear();
  c.DeadTurn();
  EXPECT_FALSE(c.fAlive);
  EXPECT_EQ(c.RespawnDelay, -2) << "dead for good";
  bool logged = false;
  // Looks for the message inside each line, so other text around it or other lines in the log
  // don't matter.
  for (const std::string& line : b.Log.Texts()) logged = logged || line.find("No definition respawning NPC -> Killed") != std::string::npos;
  EXPECT_TRUE(logged);

  TCitizen& d = Dead();
  d.RespawnDelay = 1;
  std::vector<std::string> walls(10, std::string(10, '#'));
  // Every tile of the home sector becomes a wall. Unlike a missing definition, which ends in -2,
  // this leaves the delay at 1, so the next turn tries again and succeeds once the floor is back.
  b.Paint(b.Map(0, 0), walls);  // no free tile at home
  d.DeadTurn();
  EXPECT_FALSE(d.fAlive) << "no tile to stand on: tried again next turn";
  EXPECT_EQ(d.RespawnDelay, 1);
  b.Paint(b.Map(0, 0), std::vector<std::string>(10, std::string(10, '.')));
  d.DeadTurn();
  EXPECT_TRUE(d.fAlive);
  EXPECT_EQ(d.RespawnDelay, -1);
}

}  // namespace
