// The world's creation, teardown log and debug lines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/TempFolder.h"
#include "support/WorldBuilder.h"
#include "base/Files.h"
#include "world/World.h"

namespace {

// Keeps every log operation in order, so lines rewritten in place can be followed.
class TTranscriptLog final : public TLogOutput {
 public:
  // The recorded text starts with the name of the operation, so a line that is later rewritten
  // stays in ops beside its replacement. Colours are dropped, and Repaint leaves no entry.
  void AddLine(std::string_view text) override { ops.push_back("add " + std::string(text)); }
  void ReplaceLastLine(std::string_view text) override { ops.push_back("replace " + std::string(text)); }
  void StartColouredLine(std::string_view text, TColor) override { ops.push_back("line " + std::string(text)); }
  void AppendColoured(std::string_view text, TColor) override { ops.push_back("append " + std::string(text)); }
  void Repaint() override {}
  std::vector<std::string> ops;
};

TEST(WorldTest, FreshWorld) {
  // Log and gauge are declared before the world because locals are destroyed in reverse order: the
  // world gets their addresses, and both still exist when its destructor runs.
  TRecordingLog log;
  TRecordingGauge gauge;
  TWorld world(TestSetup(2, 3, 10, 10), std::make_unique<TDatabase>(), &log, &gauge);

  EXPECT_EQ(log.Texts(), std::vector<std::string>{"Loading DataBase"});
  EXPECT_GE(log.RepaintCount(), 1);
  EXPECT_EQ(gauge.min, 0);
  EXPECT_EQ(gauge.max, 100);
  EXPECT_EQ(gauge.position, 100);
  EXPECT_TRUE(world.DatabaseLoaded());
  ASSERT_NE(world.DB, nullptr);
  EXPECT_EQ(world.Turn, 0);
  // Asserted rather than expected, because the next lines read entry 0 and must not index an empty
  // list.
  ASSERT_EQ(world.EffectList.size(), 1u);
  EXPECT_EQ(world.EffectList[0].Index, 0);
  EXPECT_EQ(world.EffectList[0].Map, nullptr);
  // A loaded database does not make the world initialized; that flag is still false until
  // something is generated.
  EXPECT_FALSE(world.Initialized);
  EXPECT_FALSE(world.ShutDown);
  EXPECT_TRUE(world.MapList.empty());
  EXPECT_TRUE(world.People.empty());
  EXPECT_EQ(world.Factions, nullptr);
  EXPECT_EQ(world.Settings, TestSetup(2, 3, 10, 10));
}

TEST(WorldTest, NilLogAndGaugeAreSilent) {
  TWorld world(TestSetup(1, 1, 5, 5), std::make_unique<TDatabase>(), nullptr, nullptr);
  // Passing null for the log and the gauge still leaves both pointers set, so callers can write
  // through them without a check.
  ASSERT_NE(world.DebugOut, nullptr);
  ASSERT_NE(world.DebugProg, nullptr);
  world.DebugMsg("nobody reads this");
}

TEST(WorldTest, WorldNeverGeneratedWritesNoUnloadingLines) {
  TRecordingLog log;
  {
    // The inner block ends the world's life while the log is still alive, so whatever the
    // destructor writes would show up in the comparison below.
    TWorld world(TestSetup(1, 1, 5, 5), std::make_unique<TDatabase>(), &log, nullptr);
  }
  EXPECT_EQ(log.Texts(), std::vector<std::string>{"Loading DataBase"});
}

TEST(WorldTest, LoadFailureIsRecordedForTheCaller) {
  TTempFolder folder;
  // Must come before the world is built: this constructor is given no database and loads one
  // itself, and the empty folder is what makes that load fail.
  SetProgramFolder(folder.Path());
  TRecordingLog log;
  TWorld world(TestSetup(1, 1, 5, 5), &log, nullptr);
  EXPECT_FALSE(world.DatabaseLoaded()) << "an empty program folder holds no word lists";
  EXPECT_FALSE(world.LoadError().empty());
  EXPECT_EQ(world.DB, nullptr) << "no half-loaded database to generate from";
  EXPECT_TRUE(world.Error);
  EXPECT_TRUE(world.EffectList.empty()) << "the creation stopped at the failed load";
}

// Every hundredth person rewrites the progress line; a person already gone at the hundredth mark restarts
// the count all the same.
TEST(WorldTest, TeardownOfTwoHundredFiftyPeople) {
  const struct {
    const char* what;
    int gone;  // the index of a person freed before the teardown, or -1
    std::vector<std::string> people;
  } cases[] = {
      {"all there", -1, {"replace - Deleting [99] : Ok", "replace - Deleting [199] : Ok"}},
      {"the hundredth gone", 99,
       {"replace - Deleting [99] : Error", "add - Deleting [0]", "replace - Deleting [199] : Ok"}},
  };
  for (const auto& k : cases) {
    TWorldBuilder b(TestSetup(2, 1, 5, 5));
    // The 250 people have indices 0 to 249, so the hundredth marks fall on 99 and 199, and the
    // last fifty leave no line.
    for (int i = 0; i < 250; ++i) b.PlaceCitizen(b.Map(i % 2, 0), {1, 1});
    // A copy of the handle, taken before the teardown, can still be asked afterwards whether its
    // creature is gone.
    const pCreature held = b.World().People[7];
    if (k.gone >= 0) b.World().People[static_cast<size_t>(k.gone)]->Free();
    TTranscriptLog log;
    // The transcript is attached after the building is done, so ops holds teardown lines alone.
    b.World().DebugOut = &log;
    b.DestroyWorld();

    std::vector<std::string> expected = {"add Unloading People", "add - Deleting [0]"};
    expected.insert(expected.end(), k.people.begin(), k.people.end());
    expected.insert(expected.end(), {"add Unloading Data", "add Unloading World", "add - Delete Region [0]",
                                     "replace - Delete Region [0,0] : Ok", "replace - Delete Region [1,0] : Ok"});
    EXPECT_EQ(log.ops, expected) << k.what;
    EXPECT_TRUE(held->Empty()) << k.what << ": a creature outlived its world";
  }
}

TEST(WorldTest, TeardownMarksWhatCannotBeFreed) {
  TWorldBuilder b(TestSetup(2, 1, 5, 5));
  for (int i = 0; i < 3; ++i) b.PlaceCitizen(b.Map(0, 0), {1, 1});
  b.World().People[1]->Free();
  b.World().MapList[1][0].reset();
  TTranscriptLog log;
  b.World().DebugOut = &log;
  b.DestroyWorld();

  // Person 1 is reported although it is at no hundredth mark, since failures are written at once;
  // persons 0 and 2 go without a line. A missing map is handled alike, but the line opened after
  // it ends in "[x]".
  const std::vector<std::string> expected = {
      "add Unloading People",
      "add - Deleting [0]",
      "replace - Deleting [1] : Error",
      "add - Deleting [0]",
      "add Unloading Data",
      "add Unloading World",
      "add - Delete Region [0]",
      "replace - Delete Region [0,0] : Ok",
      "replace - Delete Region [1,0] : Error",
      "add - Delete Region [x]",
  };
  EXPECT_EQ(log.ops, expected);
}

TEST(WorldTest, FreeWorldLeavesAnEmptyWorld) {
  TWorldBuilder b(TestSetup(1, 1, 5, 5));
  b.PlaceCitizen(b.Map(0, 0), {1, 1});
  b.World().FreeWorld();
  EXPECT_FALSE(b.World().Initialized);
  EXPECT_TRUE(b.World().People.empty());
  EXPECT_TRUE(b.World().MapList.empty());
  EXPECT_EQ(b.World().DB, nullptr);
  EXPECT_TRUE(b.World().EffectList.empty());
  // Counted after the explicit FreeWorld, so the destruction that follows must add nothing to it.
  const size_t lines = b.Log.Lines().size();
  b.DestroyWorld();
  EXPECT_EQ(b.Log.Lines().size(), lines) << "a freed world is not freed twice";
}

TEST(WorldTest, WorldDebugLine) {
  TWorldBuilder b;
  b.Log.Clear();
  b.World().DebugMsg("hello");
  b.World().Turn = 37;
  b.World().DebugMsg("again");
  ASSERT_EQ(b.Log.Texts(), (std::vector<std::string>{"0: hello", "37: again"}));
  EXPECT_EQ(b.Log.Lines()[0].spans[0].colour, clDebugGrey);

  // This switch in the settings is separate from the world's DebugOut pointer: the log stays
  // attached, but the message is dropped and the count stays at 2.
  b.World().Settings.DebugOut = false;
  b.World().DebugMsg("hidden");
  EXPECT_EQ(b.Log.Lines().size(), 2u);
}

TEST(WorldTest, CitizenDebugLine) {
  TWorldBuilder b(TestSetup(4, 5, 20, 20));
  const pCreature cop = b.PlaceCitizen(b.Map(3, 4), {10, 17}, jtCop, "Test");
  b.World().Turn = 12;
  b.Log.Clear();
  Deref(cop)->DebugMsg("x");
  // The prefix is built from the turn, the sector, the tile, the job and the name: turn 12, map
  // 3,4, tile 10,17.
  ASSERT_EQ(b.Log.Texts(), std::vector<std::string>{"12: M[3,4]P[10,17] Cop - Test : x"});
  EXPECT_EQ(b.Log.Lines()[0].spans[0].colour, clDebugGrey);

  // The world's setting silences the citizens' lines as well.
  b.World().Settings.DebugOut = false;
  Deref(cop)->DebugMsg("hidden");
  EXPECT_EQ(b.Log.Lines().size(), 1u);
}

}  // namespace
