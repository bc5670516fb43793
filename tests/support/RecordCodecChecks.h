// Shared checks of a record codec against hand-built byte images.
#pragma once

#include <gtest/gtest.h>

#include "content/RecordLayout.h"
#include "support/RecordImage.h"

// Every meaningful byte survives a read and a write, and every gap comes back zeroed.
template <typename R>
void ExpectFullCoverage(const TImageShape& shape) {
  ASSERT_EQ(LayoutOf<R>().Size(), shape.Size);
  auto [input, expected] = FullCoverageImages(shape);
  R record;
  ASSERT_TRUE(DecodeRecord(input, record));
  EXPECT_EQ(FirstDifference(expected, EncodeRecord(record)), "");
}

// Decodes the soiled image, lets `check` look at the fields, and expects the clean image written back.
template <typename R, typename Check>
void ExpectRoundTrip(const TRecordImage& clean, const TImageShape& shape, Check check) {
  R record;
  ASSERT_TRUE(DecodeRecord(Soiled(clean.Bytes, shape), record));
  check(record);
  EXPECT_EQ(FirstDifference(clean.Bytes, EncodeRecord(record)), "");
}
