// Object cells: identity, liveness, and removal of world objects leaving stale references that read as gone.
#include <gtest/gtest.h>

#include "support/WorldBuilder.h"
#include "world/Cells.h"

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
