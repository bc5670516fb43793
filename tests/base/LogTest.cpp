// The recording log keeps coloured spans and rewrites the last line in place.
#include "base/Log.h"

#include <gtest/gtest.h>

TEST(RecordingLog, LinesSpansAndReplacement) {
  TRecordingLog log;
  log.AddLine("Loading");
  log.StartColouredLine("You hit", clPlayerAttack);
  log.AppendColoured(" the thug", clAttackOnPlayer);
  EXPECT_EQ(log.Lines()[1].spans, (std::vector<TLogSpan>{{"You hit", clPlayerAttack}, {" the thug", clAttackOnPlayer}}));
  log.ReplaceLastLine("- Deleting [99] : Ok");
  EXPECT_EQ(log.Texts(), (std::vector<std::string>{"Loading", "- Deleting [99] : Ok"}));
}
