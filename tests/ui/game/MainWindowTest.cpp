// The game window opens as the program's main window, captioned "Vantrel" until it is first shown.
#include "ui/game/MainWindow.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QTest>

#include "platform/RichLog.h"
#include "support/QtTestApp.h"

TEST(MainWindow, OpensTitledVantrel) {
  TestApp();
  TDisplayForm window;
  EXPECT_EQ(window.windowTitle(), QString("Vantrel"));
  window.show();
  EXPECT_EQ(window.windowTitle(), QString("Vantrel 0.6.9"));
  EXPECT_TRUE(window.isVisible());
}

// The message log sits on its cream ground, not the desktop's white.
TEST(MainWindow, MessageLogIsCream) {
  TestApp();
  TDisplayForm window;
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  const QImage log = window.rich_log->grab().toImage();
  ASSERT_FALSE(log.isNull());
  EXPECT_EQ(log.pixelColor(log.width() - 4, log.height() - 4), QColor(0xFF, 0xFB, 0xF0));
}
