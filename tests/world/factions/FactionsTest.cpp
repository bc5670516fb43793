// The faction manager: runtime lists of cells, relations, blank, random and removed factions, the files.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "support/WorldBuilder.h"
#include "world/factions/Factions.h"

namespace {

TPos P(int x, int y) { return TPos{static_cast<int16_t>(x), static_cast<int16_t>(y), 0}; }

std::unique_ptr<TLocalFaction> Faction(const std::string& id) {
  auto f = std::make_unique<TLocalFaction>(TFactionManager::NewBlankFaction());
  f->ID = id;
  return f;
}

TEST(FactionsTest, MemberListsReadARemovedMemberAsGone) {
  TWorldBuilder b;
  TWorld& w = b.World();
  TFactionManager factions(&w);
  ASSERT_TRUE(factions.AddFaction(Faction("gang")));
  TLocalData* data = factions.GetData("gang");
  ASSERT_NE(data, nullptr);
  {
    pCreature member = b.PlaceCitizen(b.Map(0, 0), P(1, 1));
    data->Members.push_back(member);
    ASSERT_TRUE(w.KillNPC(member));
  }  // the world and the test no longer hold it; only the faction's list does
  ASSERT_EQ(data->Members.size(), 1u);
  EXPECT_EQ(Deref(data->Members[0]), nullptr);
  EXPECT_FALSE(IsCreatureAlive(data->Members[0]));
}

}  // namespace
