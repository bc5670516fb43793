// The game window.
#pragma once

#include <QMainWindow>

// The character and container windows are created as its children.
class TDisplayForm : public QMainWindow {
  Q_OBJECT
 public:
  explicit TDisplayForm(QWidget* parent = nullptr);
};
