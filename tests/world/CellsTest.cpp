// Object cells: identity, liveness, and removal of world objects leaving stale references that read as gone.
#include <gtest/gtest.h>

#include "support/WorldBuilder.h"
#include "world/Cells.h"
#include "world/Map.h"
#include "world/objects/Doors.h"

namespace {

// An object kind of its own, to see its destructor run.
class TProbe : public TActivator {
 public:
  explicit TProbe(bool* destroyed) : fDestroyed(destroyed) {}
  ~TProbe() override { *fDestroyed = true; }
  bool Use(const pCreature&) override { return false; }

 private:
  bool* fDestroyed;
};

TEST(CellsTest, CellIsTheIdentityOfItsObject) {
  TWorldBuilder b;
  const pCreature first = b.PlaceCitizen(b.Map(0, 0), {1, 1});
  const pCreature second = b.PlaceCitizen(b.Map(0, 0), {1, 1});
  const pCreature copy = first;
  EXPECT_EQ(copy, first);
  EXPECT_NE(first, second);
  EXPECT_EQ(Deref(first)->MySelf, first);
}

TEST(CellsTest, LivenessOfNilStaleAndDeadReferences) {
  TWorldBuilder b;
  const pCreature living = b.PlaceCitizen(b.Map(0, 0), {1, 1});
  const pCreature dead = b.PlaceCitizen(b.Map(0, 0), {2, 1});
  const pCreature stale = b.PlaceCitizen(b.Map(0, 0), {3, 1});
  TWorldBuilder::MakeDead(dead);
  stale->Free();

  EXPECT_FALSE(IsCreatureAlive(pCreature{}));
  EXPECT_TRUE(IsCreatureAlive(living));
  EXPECT_FALSE(IsCreatureAlive(dead)) << "a dead body still standing in People";
  EXPECT_EQ(b.World().People.size(), 3u);
  EXPECT_FALSE(IsCreatureAlive(stale));
  EXPECT_EQ(Deref(stale), nullptr);
}

TEST(CellsTest, CellReadsEmptyWhileItsObjectIsBeingFreed) {
  // The object's destructor drops its own cell reference; the holder outside keeps the cell alive.
  bool destroyed = false;
  pActivator cell = NewCell<TActivator>(std::make_unique<TProbe>(&destroyed));
  cell->Get()->MySelf = cell;
  const std::weak_ptr<TCell<TActivator>> watch = cell;
  cell->Free();
  EXPECT_TRUE(destroyed);
  EXPECT_TRUE(cell->Empty());
  cell.reset();
  EXPECT_TRUE(watch.expired()) << "the cell is freed with its last holder";
}

// A tile's link holds its object's cell as a reference would: the cell lives while only tiles link it, each
// copy of a tile holds a link of its own, and a link dropped or overwritten lets the cell go.
TEST(CellsTest, TileLinksHoldTheirCellsLikeReferences) {
  bool destroyed[2] = {false, false};
  pActivator first = NewCell<TActivator>(std::make_unique<TProbe>(&destroyed[0]));
  pActivator second = NewCell<TActivator>(std::make_unique<TProbe>(&destroyed[1]));
  const std::weak_ptr<TCell<TActivator>> watchFirst = first;
  const std::weak_ptr<TCell<TActivator>> watchSecond = second;

  TNode tile;
  EXPECT_FALSE(tile.Activator);
  EXPECT_EQ(Deref(tile.Activator), nullptr);
  tile.Activator = first;
  TNode copy = tile;
  tile.Activator = second;
  first.reset();
  second.reset();
  ASSERT_FALSE(watchFirst.expired()) << "the copy still links the first cell";
  ASSERT_FALSE(watchSecond.expired());
  EXPECT_TRUE(copy.Activator == watchFirst.lock());
  EXPECT_TRUE(tile.Activator == watchSecond.lock());
  EXPECT_EQ(Deref(copy.Activator), watchFirst.lock()->Get());

  const TNode moved = std::move(copy);
  EXPECT_FALSE(copy.Activator) << "a moved-from tile links nothing";
  EXPECT_TRUE(moved.Activator == watchFirst.lock());
  watchSecond.lock()->Free();
  EXPECT_TRUE(destroyed[1]);
  EXPECT_EQ(Deref(tile.Activator), nullptr) << "a freed object reads as gone through its tile";
  tile.Activator.reset();
  EXPECT_TRUE(watchSecond.expired()) << "the cell is freed with the last link";
  EXPECT_FALSE(destroyed[0]);
}

TEST(CellsTest, TileTerrainReadsAsTheDefinitionItWasGiven) {
  const TNodeData floor;
  const TNodeData wall;
  TNode tiles[3];
  tiles[0].Data = &floor;
  tiles[1].Data = &wall;
  tiles[2].Data = &floor;
  EXPECT_EQ(tiles[0].Data.get(), &floor);
  EXPECT_EQ(tiles[1].Data.get(), &wall);
  EXPECT_EQ(tiles[2].Data.get(), &floor);
  tiles[2].Data = nullptr;
  EXPECT_EQ(tiles[2].Data.get(), nullptr);
  EXPECT_EQ(TNode{}.Data.get(), nullptr);
}

class KillActivatorTest : public ::testing::Test {
 protected:
  bool destroyed[3] = {false, false, false};  // outlives the world that frees the probes
  TWorldBuilder b;
  pMap map = b.Map(0, 0);
  pZone zone = b.AddZone(map, {0, 0}, {9, 9}, ztHousing);
  pActivator objects[3] = {
      b.PlaceObject(map, {1, 1}, std::make_unique<TProbe>(&destroyed[0]), zone),
      b.PlaceObject(map, {2, 1}, std::make_unique<TProbe>(&destroyed[1]), zone),
      b.PlaceObject(map, {3, 1}, std::make_unique<TProbe>(&destroyed[2]), zone),
  };
};

TEST_F(KillActivatorTest, MiddleObjectLeavesTheOthersInOrder) {
  const pActivator kept = objects[1];
  ASSERT_TRUE(b.World().KillActivator(objects[1]));

  EXPECT_TRUE(destroyed[1]);
  EXPECT_FALSE(destroyed[0] || destroyed[2]);
  EXPECT_EQ(map->Activators, (TActivatorList{objects[0], objects[2]}));
  EXPECT_EQ(zone->Activators, (TActivatorList{objects[0], objects[2]}));
  EXPECT_EQ(map->Nodes[2][1].Activator, nullptr) << "the tile is free again";
  EXPECT_EQ(map->Nodes[1][1].Activator, objects[0]);
  EXPECT_TRUE(kept->Empty()) << "other holders see the object as gone";
}

TEST_F(KillActivatorTest, ListEntryItselfAsArgument) {
  // The argument is the very entry the removal erases.
  ASSERT_TRUE(b.World().KillActivator(map->Activators[0]));
  EXPECT_TRUE(destroyed[0]);
  EXPECT_EQ(map->Activators, (TActivatorList{objects[1], objects[2]}));
}

TEST_F(KillActivatorTest, NilAndStaleReferencesAreRefused) {
  const pActivator stale = objects[2];
  ASSERT_TRUE(b.World().KillActivator(objects[2]));
  EXPECT_FALSE(b.World().KillActivator(stale));
  EXPECT_FALSE(b.World().KillActivator(pActivator{}));
  EXPECT_EQ(map->Activators.size(), 2u);
}

TEST_F(KillActivatorTest, TileLinkedToAnotherObjectKeepsItsLink) {
  // An object moved onto the tile of another: removing the first must not unlink the second.
  map->Nodes[1][1].Activator = objects[1];
  ASSERT_TRUE(b.World().KillActivator(objects[0]));
  EXPECT_EQ(map->Nodes[1][1].Activator, objects[1]);
}

TEST_F(KillActivatorTest, FreeingTheMapFreesItsObjects) {
  const pActivator held = objects[0];
  b.DestroyWorld();
  EXPECT_TRUE(destroyed[0] && destroyed[1] && destroyed[2]);
  EXPECT_TRUE(held->Empty());
}

}  // namespace

namespace {

// A zone named by an object, by citizens on another map and by the per-turn cache; releasing it or freeing
// its map must leave each holder reading it as gone.
class ZoneHoldersTest : public ::testing::Test {
 protected:
  TWorldBuilder b{TestSetup(2, 1, 10, 10)};
  pMap map = b.Map(0, 0);
  pZone zone = b.AddZone(map, {0, 0}, {5, 5}, ztHousing);
  pActivator door = b.PlaceObject(map, {2, 2}, std::make_unique<TDoor>(nullptr), zone);
  pCreature resident = b.PlaceCitizen(b.Map(1, 0), {1, 1});

  void SetUp() override {
    TCitizen& c = *Deref(resident);
    c.HomeZone = zone;
    c.WorkZone = zone;
    b.World().DataCache.ZonesParks.push_back(zone);
  }

  void ExpectGone(const char* stage) {
    const TCitizen& c = *Deref(resident);
    EXPECT_FALSE(Deref(door)->CurrentZone()) << stage;
    EXPECT_FALSE(c.HomeZone) << stage;
    EXPECT_FALSE(c.WorkZone) << stage;
    EXPECT_FALSE(c.IsMine(c.HomeZone)) << stage;
    ASSERT_EQ(b.World().DataCache.ZonesParks.size(), 1u) << stage;
    EXPECT_FALSE(b.World().DataCache.ZonesParks[0]) << stage;
  }
};

TEST_F(ZoneHoldersTest, ReleasedZoneReadsAsGone) {
  const pZone held = zone;
  ASSERT_TRUE(map->ReleaseZone(zone));
  EXPECT_TRUE(map->Zones.empty());
  ExpectGone("released");
  EXPECT_FALSE(map->ReleaseZone(held)) << "a zone already released";
  // A rule that consults the door's zone runs as for a door outside any zone.
  auto& d = static_cast<TDoor&>(*Deref(door));
  d.fLocked = true;
  TCitizen& walker = *Deref(b.PlaceCitizen(map, {2, 3}));
  walker.HomeZone = held;
  walker.Job = jtCop;
  EXPECT_TRUE(d.Use(walker.MySelf));
}

TEST_F(ZoneHoldersTest, ZoneOfAFreedMapReadsAsGone) {
  const pActivator heldDoor = door;
  b.World().FreeMap(b.World().MapList[0][0]);
  EXPECT_TRUE(heldDoor->Empty());
  const TCitizen& c = *Deref(resident);
  EXPECT_FALSE(c.HomeZone);
  EXPECT_FALSE(c.WorkZone);
  EXPECT_FALSE(b.World().DataCache.ZonesParks[0]);
}

}  // namespace
