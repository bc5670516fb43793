// Closing a tool window from the keyboard.
#include "ui/dialogs/CloseKeys.h"

#include <QEvent>
#include <QKeyEvent>
#include <QWidget>

namespace {

// Controls such as grids take letters for their own search, so the keys are caught before any control.
class TCloseKeys : public QObject {
 public:
  TCloseKeys(QWidget* window, QChar letter) : QObject(window), fWindow(window), fLetter(letter.toLower()) {}

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::KeyPress) {
      const auto* key = static_cast<QKeyEvent*>(event);
      const QString text = key->text();
      const bool letter = !fLetter.isNull() && text.size() == 1 && text[0].toLower() == fLetter;
      if (key->key() == Qt::Key_Escape || letter) {
        fWindow->close();
        return true;
      }
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  QWidget* fWindow;
  QChar fLetter;
};

}  // namespace

void CloseOnKeys(QWidget* window, QChar letter) {
  auto* filter = new TCloseKeys(window, letter);
  window->installEventFilter(filter);
  for (QWidget* child : window->findChildren<QWidget*>()) child->installEventFilter(filter);
}
