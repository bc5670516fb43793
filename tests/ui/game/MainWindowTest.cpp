// The game window opens as the program's main window, captioned "Vantrel" until it is first shown.
#include "ui/game/MainWindow.h"

#include <gtest/gtest.h>

#include "support/QtTestApp.h"

TEST(MainWindow, OpensTitledVantrel) {
  TestApp();
  TDisplayForm window;
  EXPECT_EQ(window.windowTitle(), QString("Vantrel"));
  window.show();
  EXPECT_EQ(window.windowTitle(), QString("Vantrel 0.6.9"));
  EXPECT_TRUE(window.isVisible());
}
