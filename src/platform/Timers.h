// Timers on the window thread, the tick count and the frame pacing sleep.
#pragma once

#include <QObject>
#include <QTimer>
#include <cstdint>
#include <functional>

// Milliseconds since the program started, wrapping at 2^32.
uint32_t GetTickCount();
// Blocks the thread; nothing for 0 or less.
void SleepMs(int32_t ms);

// A repeating timer, off until enabled. OnTimer runs between events, never inside another handler.
class TTimer : public QObject {
  Q_OBJECT
 public:
  explicit TTimer(QObject* parent = nullptr);

  std::function<void()> OnTimer;

  int Interval() const { return fTimer.interval(); }
  // Restarts the count when the timer runs.
  void SetInterval(int ms);
  bool Enabled() const { return fTimer.isActive(); }
  void SetEnabled(bool enabled);

 private:
  QTimer fTimer;
};
