// World objects: defaults, owners, moving, loading a furniture template, and the clutter, stair and drop rules.
#include <gtest/gtest.h>

#include <limits>

#include <memory>
#include <string>
#include <vector>

#include "base/Random.h"
#include "content/Templates.h"
#include "support/WorldBuilder.h"
#include "world/objects/Activator.h"

namespace {

// Goes through the builder, so the clutter gets a cell, a map and a link from its tile. Tests that
// need none of these construct TClutter directly. The returned cell is what tile links and lists
// are compared with.
pActivator PlaceClutter(TWorldBuilder& b, TPos pos) {
  return b.PlaceObject(b.Map(0, 0), pos, std::make_unique<TClutter>("Table", 3));
}

TEST(ActivatorTest, NewObjectDefaults) {
  TClutter a("Table", 3);
  EXPECT_EQ(a.Name, "Table");
  EXPECT_EQ(a.kind(), atClutter);
  EXPECT_EQ(a.SpriteID, 3);
  EXPECT_EQ(a.FactionID, "civilian");
  EXPECT_TRUE(a.FreeAccess);
  EXPECT_TRUE(a.Owner.empty());
  EXPECT_EQ(a.MaxHealth, 100);
  EXPECT_EQ(a.Health, 100);
  EXPECT_EQ(a.TTL(), -1);
  EXPECT_EQ(a.Cover, 0);
  EXPECT_EQ(a.Position, (TPos{0, 0, 0}));
  // All flags share one check, so a failure says that some flag starts out set, not which one.
  EXPECT_FALSE(a.fBlock || a.fBlockView || a.fDestructible || a.fDestroyed || a.fVisible || a.BeingUsed);
  EXPECT_EQ(a.CurrentZone(), nullptr);
}

TEST(ActivatorTest, OwnersAndFreeAccess) {
  TWorldBuilder b;
  const pActivator cell = PlaceClutter(b, {2, 2});
  TActivator& a = *cell->Get();
  const pCreature owner = b.PlaceCitizen(b.Map(0, 0), {1, 1});
  const pCreature stranger = b.PlaceCitizen(b.Map(0, 0), {1, 2});

  EXPECT_FALSE(a.RemoveOwner(stranger)) << "nobody owns it yet";
  EXPECT_TRUE(a.FreeAccess);

  a.AddOwner(owner);
  // The repeated call must be without effect on both sides of the link: one entry in Owner and one
  // in the citizen's MyActivators.
  a.AddOwner(owner);
  EXPECT_FALSE(a.FreeAccess);
  EXPECT_EQ(a.Owner, TCreatureList{owner});
  EXPECT_EQ(owner->Get()->MyActivators, TActivatorList{cell}) << "a second AddOwner changes nothing";
  EXPECT_TRUE(a.IsOwner(owner));
  EXPECT_FALSE(a.IsOwner(stranger));
  EXPECT_FALSE(a.IsOwner(nullptr));

  EXPECT_FALSE(a.RemoveOwner(stranger));
  EXPECT_FALSE(a.FreeAccess) << "the owner is still there";
  EXPECT_TRUE(a.RemoveOwner(owner));
  EXPECT_TRUE(a.FreeAccess);
  EXPECT_TRUE(a.Owner.empty());
  // The two lists are not mirror images: after RemoveOwner the citizen still names the cell
  // although the object no longer names the citizen.
  EXPECT_EQ(owner->Get()->MyActivators, TActivatorList{cell}) << "the citizen's own list is not touched";
}

TEST(ActivatorTest, RemoveOwnerTakesTheFirstOccurrence) {
  TWorldBuilder b;
  TActivator& a = *PlaceClutter(b, {2, 2})->Get();
  const pCreature first = b.PlaceCitizen(b.Map(0, 0), {1, 1});
  const pCreature second = b.PlaceCitizen(b.Map(0, 0), {1, 2});
  // The list is written directly because AddOwner would drop the duplicate. Taking out the first
  // occurrence leaves {second, first}; taking out the last would leave {first, second}, and taking
  // out both just {second}.
  a.Owner = {first, second, first};
  EXPECT_TRUE(a.RemoveOwner(first));
  EXPECT_EQ(a.Owner, (TCreatureList{second, first}));
}

TEST(ActivatorTest, MoveToRelinksTheTiles) {
  TWorldBuilder b;
  const pMap map = b.Map(0, 0);
  const pActivator cell = PlaceClutter(b, {2, 2});
  const pActivator other = PlaceClutter(b, {5, 5});
  TActivator& a = *cell->Get();

  // The third coordinate, 9, is stored in Position as given, while the tile is found by x and y
  // alone.
  ASSERT_TRUE(a.MoveTo({3, 4, 9}));
  EXPECT_EQ(a.Position, (TPos{3, 4, 9}));
  EXPECT_EQ(map->NodeAt(2, 2)->Activator, nullptr);
  EXPECT_EQ(map->NodeAt(3, 4)->Activator, cell);

  struct TCase {
    const char* name;
    TPos target;
  };
  const TCase refused[] = {{"west of the map", {-1, 4, 0}}, {"past the south edge", {3, 10, 0}}};
  for (const TCase& c : refused) {
    SCOPED_TRACE(c.name);
    // A refused move must leave everything as it was: position, the link from the current tile and
    // the links of other objects. The target therefore has to be checked before the old tile is
    // released.
    EXPECT_FALSE(a.MoveTo(c.target));
    EXPECT_EQ(a.Position, (TPos{3, 4, 9}));
    EXPECT_EQ(map->NodeAt(3, 4)->Activator, cell);
    EXPECT_EQ(map->NodeAt(5, 5)->Activator, other);
  }
  // Old and new tile are the same here. Setting the new link first and then clearing the old one
  // would leave the tile empty.
  EXPECT_TRUE(a.MoveTo({3, 4, 0})) << "its own tile";
  EXPECT_EQ(map->NodeAt(3, 4)->Activator, cell);

  // Another object's tile is taken over: the tile links the mover, the other keeps its place in the lists.
  ASSERT_TRUE(a.MoveTo({5, 5, 0}));
  EXPECT_EQ(map->NodeAt(5, 5)->Activator, cell);
  EXPECT_EQ(map->NodeAt(3, 4)->Activator, nullptr);
  // The displaced object still reports (5, 5), so a Position does not prove that the tile there
  // links back to the object.
  EXPECT_EQ(other->Get()->Position, (TPos{5, 5, 0}));
  EXPECT_EQ(map->Activators, (TActivatorList{cell, other}));
}

// Values such as 250 health, cover 40 and the category differ from those of a new TClutter, so a
// field that is not copied shows up. The short name has 130 characters, two more than NameID
// keeps.
TFurniture Template(std::vector<int32_t> sprites) {
  TFurniture f;
  f.Name = "Big Table";
  f.ShortName = std::string(130, 't');
  f.Category = atContainer;
  f.Block = true;
  f.BlockView = false;
  f.Destructible = true;
  f.AlwaysVis = true;
  f.MaxHealth = 250;
  f.Cover = 40;
  f.SpriteIDs = std::move(sprites);
  f.DestSpriteID = 17;
  return f;
}

TEST(ActivatorTest, LoadDataCopiesTheTemplateAndDrawsItsSprite) {
  TClutter a("x", 0);
  // Set beforehand so that the later check proves LoadData clears it.
  a.fDestroyed = true;
  RandSeed = 99;
  // The trace starts after the constructor and so holds the draws of LoadData alone.
  TRandomTrace trace;
  a.LoadData(Template({11, 12, 13}));
  ASSERT_EQ(trace.Bounds(), std::vector<int32_t>{3});
  // A draw with bound 3 gives an index from 0 to 2. The sprites are consecutive, so the index can
  // be added to the first one: a draw of 2 gives 13.
  EXPECT_EQ(a.SpriteID, 11 + trace.Draws()[0].result);
  EXPECT_EQ(a.Name, "Big Table");
  EXPECT_EQ(a.NameID, std::string(128, 't'));
  EXPECT_EQ(a.kind(), atContainer);
  EXPECT_TRUE(a.fBlock);
  EXPECT_FALSE(a.fBlockView);
  EXPECT_TRUE(a.fDestructible);
  EXPECT_FALSE(a.fDestroyed);
  EXPECT_TRUE(a.fVisible);
  EXPECT_EQ(a.MaxHealth, 250);
  // Health is refilled to the new maximum instead of staying at the 100 of a new object.
  EXPECT_EQ(a.Health, 250);
  EXPECT_EQ(a.Cover, 40);
  EXPECT_EQ(a.DestID, 17);
}

TEST(ActivatorTest, LoadDataWithoutSpritesStillDraws) {
  TClutter a("x", 5);
  TRandomTrace trace;
  a.LoadData(Template({}));
  // The draw is made even with nothing to choose from, so a template without sprites uses up as
  // many draws as one with them. The old sprite 5 is replaced by 0, not kept.
  EXPECT_EQ(trace.Bounds(), std::vector<int32_t>{0});
  EXPECT_EQ(a.SpriteID, 0);
}

TEST(ActivatorTest, ClutterIsNeverUsed) {
  TWorldBuilder b;
  TActivator& a = *PlaceClutter(b, {2, 2})->Get();
  // The citizen stands on the neighbouring tile, so distance cannot be the reason for the refusal.
  EXPECT_FALSE(a.Use(b.PlaceCitizen(b.Map(0, 0), {2, 3})));
}

TEST(ActivatorTest, StairMovesTheCreatureWhateverStandsThere) {
  TWorldBuilder b(TestSetup(2, 1, 10, 10));
  const pMap upper = b.Map(1, 0);
  const pActivator stairCell = b.PlaceObject(b.Map(0, 0), {4, 4}, std::make_unique<TStair>(upper, TPos{6, 7, 0}));
  TActivator& stair = *stairCell->Get();
  EXPECT_EQ(stair.kind(), atStair);
  EXPECT_EQ(stair.SpriteID, 2);
  // Occupies the very tile the stair leads to; the walker must arrive there all the same.
  b.PlaceCitizen(upper, {6, 7}, jtUnemployed, "Blocker");
  // Far away: the stair checks no distance.
  const pCreature walker = b.PlaceCitizen(b.Map(0, 0), {0, 9});
  EXPECT_TRUE(stair.Use(walker));
  EXPECT_EQ(walker->Get()->CurrentMap, upper);
  EXPECT_EQ(walker->Get()->Position.X, 6);
  EXPECT_EQ(walker->Get()->Position.Y, 7);
}

TEST(ActivatorTest, DropOfMoneyGoesToThePurse) {
  TWorldBuilder b;
  TInventorySlot money;
  money.Category = itMoney;
  money.Quantity = 250;
  auto drop = std::make_unique<TItemDrop>(money);
  EXPECT_EQ(drop->kind(), atItem);
  EXPECT_EQ(drop->SpriteID, 7);
  EXPECT_EQ(drop->TTL(), 300);
  // Taken before the move, because `drop` is null afterwards. The object keeps its address when
  // its ownership passes on.
  TItemDrop& d = *drop;
  b.PlaceObject(b.Map(0, 0), {3, 3}, std::move(drop));

  const pCreature c = b.PlaceCitizen(b.Map(0, 0), {3, 3});
  c->Get()->Money = 10;
  // A full inventory does not matter for money.
  TInventorySlot filler;
  filler.Category = itAlloy;
  filler.Quantity = 1;
  for (TInventorySlot& slot : c->Get()->Inventory->List) slot = filler;
  const auto before = c->Get()->Inventory->List;

  EXPECT_TRUE(d.Use(c));
  EXPECT_EQ(c->Get()->Money, 260);
  EXPECT_TRUE(d.destroyme);
  // Each slot holds one alloy, so the weight equals the number of slots. An unchanged weight shows
  // that the money did not go through the inventory.
  EXPECT_EQ(c->Get()->Inventory->GetWeight(), static_cast<int>(before.size()));
  // Use only marks the drop through destroyme and the object still exists, so a second Use has to
  // be refused or the 250 would be paid twice.
  EXPECT_FALSE(d.Use(c)) << "picked up already";
  EXPECT_EQ(c->Get()->Money, 260);
}

TEST(ActivatorTest, DropOfMoneyStopsAtTheMoneyLimit) {
  TWorldBuilder b;
  TInventorySlot money;
  money.Category = itMoney;
  money.Quantity = 250;
  auto drop = std::make_unique<TItemDrop>(money);
  TItemDrop& d = *drop;
  b.PlaceObject(b.Map(0, 0), {3, 3}, std::move(drop));
  const pCreature c = b.PlaceCitizen(b.Map(0, 0), {3, 3});
  // Adding 250 would pass the limit by 150. The sum must be capped, since signed overflow is
  // undefined in C++.
  c->Get()->Money = std::numeric_limits<int32_t>::max() - 100;
  EXPECT_TRUE(d.Use(c));
  EXPECT_EQ(c->Get()->Money, std::numeric_limits<int32_t>::max());
}

TEST(ActivatorTest, DropOfAnItemNeedsRoom) {
  TWorldBuilder b;
  TMiscItemDef food;
  food.Name = "Bread";
  TInventorySlot item;
  item.Category = itMiscItem;
  item.Data = &food;
  item.Quantity = 2;
  // Never placed on a map: picking up works on the drop and the creature's inventory alone.
  TItemDrop d(item);

  const pCreature full = b.PlaceCitizen(b.Map(0, 0), {3, 3});
  TInventorySlot filler;
  filler.Category = itAlloy;
  filler.Quantity = 1;
  for (TInventorySlot& slot : full->Get()->Inventory->List) slot = filler;
  EXPECT_FALSE(d.Use(full));
  // A refused pickup leaves the drop usable, which the second half of the test relies on when
  // another citizen takes the same `d`.
  EXPECT_FALSE(d.destroyme);
  EXPECT_EQ(full->Get()->Inventory->GetSlot(itMiscItem, &food), -1);

  const pCreature roomy = b.PlaceCitizen(b.Map(0, 0), {3, 4});
  EXPECT_TRUE(d.Use(roomy));
  EXPECT_TRUE(d.destroyme);
  const int slot = roomy->Get()->Inventory->GetSlot(itMiscItem, &food);
  ASSERT_EQ(slot, 0);
  EXPECT_TRUE(roomy->Get()->Inventory->List[0].Owned);
  EXPECT_EQ(roomy->Get()->Inventory->List[0].Quantity, 2);
}

}  // namespace
