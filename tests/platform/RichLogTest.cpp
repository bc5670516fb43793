// The rich message log and the progress gauge as the engine's log and gauge.
#include "platform/RichLog.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <functional>

#include "support/QtTestApp.h"

namespace {

// Reads the log's text document back as runs of equally formatted text and checks them against
// what was added through the log interface, then checks the gauge's arithmetic and its repainting.
// Engine colours are 0xBBGGRR, so the expected QColor values have red and blue exchanged.
struct TRun {
  QString text;
  QColor colour;
  bool bold;
  bool underline;
};

// Lines are counted from 0, one text block each. A fragment is a stretch with a single character
// format, so neighbouring texts of the same format come back as one run.
std::vector<TRun> Runs(const TRichLog& log, int line) {
  std::vector<TRun> runs;
  const QTextBlock block = log.document()->findBlockByNumber(line);
  for (auto it = block.begin(); !it.atEnd(); ++it) {
    const QTextFragment f = it.fragment();
    runs.push_back({f.text(), f.charFormat().foreground().color(), f.charFormat().fontWeight() == QFont::Bold,
                    f.charFormat().fontUnderline()});
  }
  return runs;
}

}  // namespace

TEST(RichLog, AppendsColouredLinesAndRunsAndReplacesTheLastLine) {
  TestApp();
  TRichLog log;
  TLogOutput& out = log;
  out.AddLine("Loading Database...");
  out.StartColouredLine("You hit the thug", 0x600000);
  out.AppendColoured(" in the head", 0x001060);
  EXPECT_EQ(log.Lines(), (std::vector<std::string>{"Loading Database...", "You hit the thug in the head"}));
  auto runs = Runs(log, 1);
  // The runs are indexed below, so a wrong count has to end the test here.
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[0].colour, QColor(0x00, 0x00, 0x60));
  EXPECT_EQ(runs[1].colour, QColor(0x60, 0x10, 0x00));

  out.StartColouredLine("- Deleting [0] : ...", 0x606060);
  // No colour is passed, so the grey of the line being replaced has to be carried over.
  out.ReplaceLastLine("- Deleting [0] : Ok");
  EXPECT_EQ(log.Lines().back(), "- Deleting [0] : Ok");
  runs = Runs(log, 2);
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].colour, QColor(0x60, 0x60, 0x60)) << "the replaced line keeps its colour";
  EXPECT_EQ(log.Lines().size(), 3u);
}

TEST(RichLog, SystemLinesMixStylesAndTextsStayWindows1252) {
  TestApp();
  TRichLog log;
  log.ReplaceLastLine("first");  // on an empty log: a first line
  log.StartStyledLine("SYSTEM:", 0x800080, {true, true});
  // The byte 0xE9 is é in Windows-1252. The log returns that same byte from its lines, while the
  // document holds the Unicode character.
  log.AppendStyled(" Caf\xE9 ouvert", 0x800080, {true, false});
  EXPECT_EQ(log.Lines(), (std::vector<std::string>{"first", "SYSTEM: Caf\xE9 ouvert"}));
  const auto runs = Runs(log, 1);
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_TRUE(runs[0].bold && runs[0].underline);
  EXPECT_TRUE(runs[1].bold);
  EXPECT_FALSE(runs[1].underline);
  EXPECT_EQ(runs[1].text, QString::fromUtf8(" Café ouvert"));
}

TEST(RichLog, HasNoScrollBarsAndReportsClicks) {
  TestApp();
  TRichLog log;
  EXPECT_TRUE(log.isReadOnly());
  EXPECT_EQ(log.verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
  EXPECT_EQ(log.horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
  log.show();
  QSignalSpy clicks(&log, &TRichLog::Clicked);
  // In a scrolling text widget the viewport receives the mouse events, so the click is sent there
  // and not to the log itself.
  QTest::mouseClick(log.viewport(), Qt::LeftButton);
  EXPECT_EQ(clicks.count(), 1);
}

TEST(GaugeBar, PercentOfTheRangeClampedAtItsEnds) {
  TestApp();
  // Percentages are cut, not rounded: 2 of 3 gives 66. Positions outside the range give 0 or 100,
  // and an empty range gives 0, where the plain formula would divide by zero.
  const struct {
    int32_t min, max, position, percent;
  } cases[] = {{0, 200, 50, 25}, {0, 3, 2, 66}, {10, 20, 5, 0}, {0, 100, 150, 100}, {5, 5, 5, 0}, {0, 0, 3, 0}};
  for (const auto& c : cases) {
    TGaugeBar bar;
    TGauge& gauge = bar;
    gauge.SetMin(c.min);
    gauge.SetMax(c.max);
    gauge.SetPosition(c.position);
    EXPECT_EQ(bar.Percent(), c.percent) << c.min << ".." << c.max << " at " << c.position;
  }
  TGaugeBar bar;
  bar.SetMax(10);
  bar.AddPosition(3);
  bar.AddPosition(4);
  EXPECT_EQ(bar.Position(), 7);
}

TEST(GaugeBar, EveryChangeRepaintsTheBar) {
  TestApp();
  struct TCountingBar : TGaugeBar {
    int paints = 0;
    void paintEvent(QPaintEvent* event) override {
      ++paints;
      TGaugeBar::paintEvent(event);
    }
  } bar;
  bar.resize(100, 20);
  bar.show();
  // The first paint after showing must not be taken for the effect of a change, so the test waits
  // for the window.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&bar));
  const struct {
    const char* what;
    std::function<void()> change;
  } changes[] = {{"SetMin", [&] { bar.SetMin(1); }},
                 {"SetMax", [&] { bar.SetMax(50); }},
                 {"SetPosition", [&] { bar.SetPosition(10); }},
                 {"AddPosition", [&] { bar.AddPosition(5); }}};
  for (const auto& c : changes) {
    // Paints still pending from the previous change are worked off before the counter is read. The
    // changes run in order on the same bar.
    QCoreApplication::processEvents();
    const int before = bar.paints;
    c.change();
    // A repaint may arrive only with a later turn of the event loop, so the counter is polled for
    // up to a second.
    EXPECT_TRUE(QTest::qWaitFor([&] { return bar.paints > before; }, 1000)) << c.what;
  }
}
