/*
 * Centres a newly shown window on the game window while keeping its title bar reachable. An
 * application-wide event filter catches the show, CentreOn lays the client rectangle over the
 * owner, and OntoAScreen shifts it only if TitleBarOn rejects it for every screen. The shown mark
 * is a property of the window itself, so the placer keeps no list.
 */
#include "ui/game/WindowPlacement.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <climits>

namespace {

constexpr int kGrip = 48;
constexpr const char* kShownProperty = "vantrelShown";

bool TitleBarOn(const QRect& client, const QRect& screen) {
  // On a 1920x1080 screen at the origin, a client 800 wide at left 1900 shows 20 pixels of bar,
  // fewer than 48, and one at top 10 shows 10 of 24 rows; both are refused.
  const QRect bar(client.left(), client.top() - kTitleBarHeight, client.width(), kTitleBarHeight);
  const QRect seen = bar.intersected(screen);
  return seen.height() == kTitleBarHeight && seen.width() >= std::min(kGrip, client.width());
}

// Squared distance between the centres; ties keep the first screen.
int64_t Distance(const QRect& a, const QRect& b) {
  const int64_t dx = a.center().x() - b.center().x();
  const int64_t dy = a.center().y() - b.center().y();
  return dx * dx + dy * dy;
}

}  // namespace

QRect OntoAScreen(const QRect& client, const std::vector<QRect>& screens) {
  if (screens.empty()) return client;
  for (const QRect& screen : screens)
    if (TitleBarOn(client, screen)) return client;
  const QRect* nearest = &screens.front();
  for (const QRect& screen : screens)
    if (Distance(client, screen) < Distance(client, *nearest)) nearest = &screen;
  const QRect& s = *nearest;
  const int top = s.top() + kTitleBarHeight;
  // QRect::right() is left + width - 1, hence the + 1: 800 wide at left 1900 on that screen lands
  // at 1120. The inner max keeps the bounds ordered, as std::clamp requires, when the window is
  // larger than the screen.
  const int x = std::clamp(client.left(), s.left(), std::max(s.left(), s.right() + 1 - client.width()));
  const int y = std::clamp(client.top(), top, std::max(top, s.bottom() + 1 - client.height()));
  return QRect(QPoint(x, y), client.size());
}

std::vector<QRect> ScreenAreas() {
  std::vector<QRect> areas;
  for (const QScreen* screen : QGuiApplication::screens()) areas.push_back(screen->availableGeometry());
  return areas;
}

void CentreOn(QWidget* window, const QWidget* owner) {
  const QPoint centre = owner->frameGeometry().center();
  QRect client(QPoint(), window->size());
  client.moveCenter(centre);
  // QWidget::move sets Qt::WA_Moved, so the filter skips this window at its next show unless
  // fAlways picks it.
  window->move(OntoAScreen(client, ScreenAreas()).topLeft());
}

TWindowPlacer::TWindowPlacer(QWidget* gameWindow, std::function<bool(const QWidget*)> watched,
                             std::function<bool(const QWidget*)> always)
    : QObject(gameWindow), fGameWindow(gameWindow), fWatched(std::move(watched)), fAlways(std::move(always)) {
  qApp->installEventFilter(this);
}

bool TWindowPlacer::WasShown(const QWidget* window) { return window->property(kShownProperty).toBool(); }

bool TWindowPlacer::eventFilter(QObject* object, QEvent* event) {
  if (event->type() != QEvent::Show || !object->isWidgetType()) return false;
  auto* window = static_cast<QWidget*>(object);
  if (!window->isWindow() || window == fGameWindow || !fWatched(window)) return false;
  // A window that was moved (by its own code, the preferences or the player) keeps its place.
  if (fAlways(window) || !window->testAttribute(Qt::WA_Moved)) CentreOn(window, fGameWindow);
  window->setProperty(kShownProperty, true);
  return false;
}
