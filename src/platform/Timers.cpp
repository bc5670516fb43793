// Timers, the tick count and the pacing sleep.
#include "platform/Timers.h"

#include <chrono>
#include <thread>

// The static start is set by the first call, which therefore returns about 0. Unsigned subtraction
// of two readings still gives the elapsed time across the wrap.
uint32_t GetTickCount() {
  static const auto start = std::chrono::steady_clock::now();
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
  return static_cast<uint32_t>(ms.count());
}

void SleepMs(int32_t ms) {
  if (ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

TTimer::TTimer(QObject* parent) : QObject(parent) {
  fTimer.setInterval(1000);
  // OnTimer is looked up at each timeout, so it may be assigned or replaced while the timer runs;
  // calling an empty std::function would throw.
  connect(&fTimer, &QTimer::timeout, this, [this] {
    if (OnTimer) OnTimer();
  });
}

void TTimer::SetInterval(int ms) {
  fTimer.setInterval(ms);
  if (fTimer.isActive()) fTimer.start();
}

void TTimer::SetEnabled(bool enabled) {
  if (enabled)
    fTimer.start();
  else
    fTimer.stop();
}
