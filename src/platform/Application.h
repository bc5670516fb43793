// The application object with the one guard of every event handler.
#pragma once

#include <QApplication>

// An exception escaping any event handler shows its message in a message box, and the event loop goes on
// with the next event.
class TGuardedApplication : public QApplication {
  Q_OBJECT
 public:
  TGuardedApplication(int& argc, char** argv);

  bool notify(QObject* receiver, QEvent* event) override;
};
