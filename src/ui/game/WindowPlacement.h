// Where the program's other windows open: centred on the game window until they have a place of their own,
// and never with the title bar where no screen shows it, so that it can always be dragged.
#pragma once

#include <QObject>
#include <QRect>
#include <functional>
#include <vector>

class QWidget;

// The strip above a window's client area that a window manager's title bar takes.
inline constexpr int kTitleBarHeight = 24;

// The client rectangle, moved onto the nearest screen when its title bar would lie on none: the title bar is
// on a screen when at least a grip of it (its full height, 48 pixels or the window's width if less) is. The
// moved window lies inside that screen where it fits, else from its top-left corner.
[[nodiscard]] QRect OntoAScreen(const QRect& client, const std::vector<QRect>& screens);
// The available area of every screen.
[[nodiscard]] std::vector<QRect> ScreenAreas();
// The window centred on the owner's frame, then onto a screen.
void CentreOn(QWidget* window, const QWidget* owner);

// Watches the first show of each of the program's windows: one without a place of its own opens centred on
// the game window, and each one shown is marked as shown (`WasShown`).
class TWindowPlacer : public QObject {
 public:
  // `watched` answers whether a window is one of the program's windows; `always` whether it opens centred at
  // every show.
  TWindowPlacer(QWidget* gameWindow, std::function<bool(const QWidget*)> watched,
                std::function<bool(const QWidget*)> always);

  [[nodiscard]] static bool WasShown(const QWidget* window);

 protected:
  bool eventFilter(QObject* object, QEvent* event) override;

 private:
  QWidget* fGameWindow;
  std::function<bool(const QWidget*)> fWatched;
  std::function<bool(const QWidget*)> fAlways;
};
