// The generator's exact sequence, its handling of 0 and negative bounds, and the draw trace.
#include "base/Random.h"

#include <gtest/gtest.h>

#include <memory>

TEST(Random, KnownSequenceFromZero) {
  RandSeed = 0;
  std::vector<int32_t> got;
  for (int i = 0; i < 5; ++i) got.push_back(Random(100));
  EXPECT_EQ(got, (std::vector<int32_t>{0, 3, 86, 20, 27}));
}

TEST(Random, ZeroBoundAdvancesAndYieldsZero) {
  RandSeed = 0;
  EXPECT_EQ(Random(0), 0);
  EXPECT_EQ(RandSeed, 1u);
  EXPECT_EQ(Random(100), 3);  // the second value of the sequence: the zero draw used up the first
}

TEST(Random, NegativeBoundIsUnsignedAndResultSigned) {
  RandSeed = 0x56B05733;  // the next state is 0xF0000000
  EXPECT_EQ(Random(-1), -268435457);
  EXPECT_EQ(RandSeed, 0xF0000000u);
}

TEST(Random, EveryLiveTraceSeesEveryDraw) {
  RandSeed = 0;
  TRandomTrace outer;
  Random(100);
  {
    TRandomTrace inner;
    Random(7);
    EXPECT_EQ(inner.Draws(), (std::vector<TRandomDraw>{{7, 0}}));
  }
  Random(100);
  // The inner trace must not hide its draw from the outer one.
  EXPECT_EQ(outer.Draws(), (std::vector<TRandomDraw>{{100, 0}, {7, 0}, {100, 86}}));
}

TEST(Random, TracesEndingOutOfOrderKeepRecording) {
  RandSeed = 0;
  auto first = std::make_unique<TRandomTrace>();
  TRandomTrace second;
  Random(100);
  first.reset();  // the older trace ends while the younger one lives on
  Random(100);
  {
    TRandomTrace third;
    Random(100);
    EXPECT_EQ(third.Bounds(), std::vector<int32_t>{100});
  }
  EXPECT_EQ(second.Draws(), (std::vector<TRandomDraw>{{100, 0}, {100, 3}, {100, 86}}));
}
