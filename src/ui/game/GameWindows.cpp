/*
 * Keeps the program's secondary windows in a list of name and owning pointer, searched linearly by
 * name. Add fills the list and hands back a plain pointer, Show looks a window up through Find and
 * brings it to the front, and the destructor empties the list from the back.
 */
#include "ui/game/GameWindows.h"

#include <QDialog>

TGameWindows::~TGameWindows() {
  // Newest first: a window may refer to one created before it.
  while (!fWindows.empty()) fWindows.pop_back();
}

QWidget* TGameWindows::Add(std::string name, std::unique_ptr<QWidget> window) {
  QWidget* w = window.get();
  if (w && w->objectName().isEmpty()) w->setObjectName(QString::fromStdString(name));
  for (auto& [n, existing] : fWindows)
    if (n == name) {
      // Destroys the previous window, so pointers to it become invalid; the entry keeps its place
      // in the order.
      existing = std::move(window);
      return w;
    }
  fWindows.emplace_back(std::move(name), std::move(window));
  return w;
}

QWidget* TGameWindows::Find(std::string_view name) const {
  for (const auto& [n, w] : fWindows)
    if (n == name) return w.get();
  return nullptr;
}

bool TGameWindows::Show(std::string_view name, bool modal) const {
  QWidget* w = Find(name);
  if (!w) return false;
  if (auto* dialog = qobject_cast<QDialog*>(w); dialog && modal) {
    dialog->exec();
    return true;
  }
  // Set before show(), because Qt does not apply a changed modality to a window that is already
  // visible.
  w->setWindowModality(modal ? Qt::ApplicationModal : Qt::NonModal);
  w->show();
  w->raise();
  w->activateWindow();
  return true;
}

std::unique_ptr<QWidget> TGameWindows::Placeholder(std::string_view name, std::string_view caption) {
  auto w = std::make_unique<QWidget>(nullptr, Qt::Window);
  w->setObjectName(QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())));
  w->setWindowTitle(QString::fromUtf8(caption.data(), static_cast<qsizetype>(caption.size())));
  w->resize(400, 300);
  return w;
}
