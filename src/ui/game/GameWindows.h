// The program's windows besides the game window: created once at start, in a fixed order, and afterwards only
// shown and hidden. The game window opens the editors and debug windows through here, by the name of their
// instance ("SpyForm"), so it never includes a tool's header.
#pragma once

#include <QWidget>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class TGameWindows {
 public:
  TGameWindows() = default;
  TGameWindows(const TGameWindows&) = delete;
  TGameWindows& operator=(const TGameWindows&) = delete;
  ~TGameWindows();

  // Takes the window over under its instance name; a second window of the same name replaces the first.
  QWidget* Add(std::string name, std::unique_ptr<QWidget> window);
  [[nodiscard]] QWidget* Find(std::string_view name) const;
  template <class T>
  [[nodiscard]] T* Get(std::string_view name) const {
    return qobject_cast<T*>(Find(name));
  }
  // Shows and raises the window. Modal: a dialog runs its own loop until closed, any other window blocks input
  // to the rest of the program while it is shown. False when no window has that name.
  bool Show(std::string_view name, bool modal = false) const;
  // The windows in their order of creation.
  [[nodiscard]] const std::vector<std::pair<std::string, std::unique_ptr<QWidget>>>& All() const { return fWindows; }

  // A window of a later build step: an empty top-level window with its caption and instance name.
  [[nodiscard]] static std::unique_ptr<QWidget> Placeholder(std::string_view name, std::string_view caption);

 private:
  std::vector<std::pair<std::string, std::unique_ptr<QWidget>>> fWindows;
};
