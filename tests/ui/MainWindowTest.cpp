// The game window opens as the program's main window.
#include "ui/MainWindow.h"

#include <gtest/gtest.h>

#include <QApplication>

TEST(MainWindow, OpensTitledVantrel) {
  int argc = 1;
  char name[] = "test_ui";
  char* argv[] = {name, nullptr};
  QApplication app(argc, argv);
  TDisplayForm window;
  window.show();
  EXPECT_EQ(window.windowTitle(), QString("Vantrel"));
  EXPECT_TRUE(window.isVisible());
}
