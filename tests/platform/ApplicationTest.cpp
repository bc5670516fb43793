// The event-handler guard, message boxes and timers.
#include "platform/Application.h"

#include <gtest/gtest.h>

#include <QTest>
#include <stdexcept>

#include "platform/Dialogs.h"
#include "platform/Timers.h"
#include "support/QtTestApp.h"

namespace {

// Checks that an exception leaving an event handler ends up as text in the message hook while the
// event loop goes on, and that a timer ticks only while it is enabled. The throwing object fails
// on its first user event and accepts the next, so its counter shows whether the loop survived.
class TThrowingObject : public QObject {
 public:
  int handled = 0;
  bool event(QEvent* event) override {
    if (event->type() != QEvent::User) return QObject::event(event);
    ++handled;
    if (handled == 1) throw std::runtime_error("gfx/Default/tileset/wall.bmp: truncated pixel data");
    return true;
  }
};

}  // namespace

TEST(GuardedApplication, AnExceptionInAHandlerShowsItsMessageAndTheLoopGoesOn) {
  TestApp();
  std::vector<std::string> shown;
  const TMessageHook previous = SetMessageHook([&](const std::string& text) { shown.push_back(text); });
  TThrowingObject target;
  QCoreApplication::postEvent(&target, new QEvent(QEvent::User));
  QCoreApplication::postEvent(&target, new QEvent(QEvent::User));
  QCoreApplication::processEvents();
  // The hook writes into the local vector, so it has to be replaced before that vector goes out of
  // scope.
  SetMessageHook(previous);
  EXPECT_EQ(target.handled, 2) << "the second event is still delivered";
  EXPECT_EQ(shown, std::vector<std::string>{"gfx/Default/tileset/wall.bmp: truncated pixel data"});
}

TEST(Timers, FireOnlyWhileEnabled) {
  TestApp();
  TTimer timer;
  int ticks = 0;
  timer.OnTimer = [&] {
    ++ticks;
    // The timer is switched off from inside its own handler; if that failed, the last wait would
    // let further 5 ms ticks through.
    if (ticks == 3) timer.SetEnabled(false);
  };
  timer.SetInterval(5);
  EXPECT_FALSE(timer.Enabled());
  QTest::qWait(30);
  EXPECT_EQ(ticks, 0) << "off at start";
  timer.SetEnabled(true);
  EXPECT_TRUE(QTest::qWaitFor([&] { return ticks == 3; }, 2000));
  QTest::qWait(30);
  EXPECT_EQ(ticks, 3);
}

TEST(Timers, TickCountFollowsTheSleep) {
  const uint32_t start = GetTickCount();
  SleepMs(25);
  SleepMs(-5);
  EXPECT_GE(GetTickCount() - start, 25u);
}
