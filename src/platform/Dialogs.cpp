// Message boxes.
#include "platform/Dialogs.h"

#include <QApplication>
#include <QMessageBox>

#include "platform/QtText.h"

namespace {
// Message text goes to one shared hook while that is set, otherwise to a modal box; setting a hook
// hands back the old one for later restoring.
TMessageHook& Hook() {
  static TMessageHook hook;
  return hook;
}
}  // namespace

void ShowMessage(std::string_view text) {
  if (Hook()) {
    Hook()(std::string(text));
    return;
  }
  QMessageBox::information(QApplication::activeWindow(), QApplication::applicationName(), ToQString(text));
}

TMessageHook SetMessageHook(TMessageHook hook) {
  TMessageHook previous = std::move(Hook());
  Hook() = std::move(hook);
  return previous;
}
