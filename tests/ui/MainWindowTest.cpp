// The game window opens as the program's main window.
#include "ui/MainWindow.h"

#include <gtest/gtest.h>

#include "support/QtTestApp.h"

TEST(MainWindow, OpensTitledVantrel) {
  TestApp();
  TDisplayForm window;
  window.show();
  EXPECT_EQ(window.windowTitle(), QString("Vantrel"));
  EXPECT_TRUE(window.isVisible());
}
