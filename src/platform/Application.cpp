// The guarded application.
#include "platform/Application.h"

#include <exception>

#include "platform/Dialogs.h"

// Wraps Qt's event delivery in a try block, so an exception leaving a handler ends in a message
// box and the event is reported as unhandled.
TGuardedApplication::TGuardedApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool TGuardedApplication::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (const std::exception& error) {
    ShowMessage(error.what());
  } catch (...) {
    ShowMessage("An unknown error stopped this action.");
  }
  return false;
}
