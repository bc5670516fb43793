// The street graph tester: a freshly generated road network of 12 x 12 sectors, drawn on request.
#pragma once

#include <QWidget>

class QPushButton;
class TImage32;

class TRoadGenForm : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kSectors = 12;
  static constexpr int kPictureSize = 500;

  explicit TRoadGenForm(QWidget* parent = nullptr);

  QPushButton* Button1 = nullptr;
  TImage32* out_game = nullptr;

  // Generates a network from the global generator and replaces the picture with it.
  void Button1Click();
};
