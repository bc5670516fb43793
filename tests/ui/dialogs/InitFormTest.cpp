// The loading window: borderless, its size, white text on black, and a click on it or its log closes it.
#include "ui/dialogs/InitForm.h"

#include <gtest/gtest.h>

#include <QTest>

#include "support/QtTestApp.h"

namespace {

TEST(InitForm, BorderlessAndClosedByAClickOnItsBannerOrLog) {
  TestApp();
  TInitForm form;
  EXPECT_TRUE(form.windowFlags() & Qt::FramelessWindowHint);
  EXPECT_EQ(form.size(), QSize(600, 310));
  EXPECT_EQ(form.Gauge1->height(), 22);
  EXPECT_EQ(form.game_log->DefaultColour, 0xFFFFFFu) << "white lines on the black log";
  for (QWidget* target : {form.Image1, form.game_log->viewport()}) {
    form.show();
    ASSERT_TRUE(form.isVisible());
    QTest::mouseClick(target, Qt::LeftButton);
    EXPECT_FALSE(form.isVisible()) << target->objectName().toStdString();
  }
}

}  // namespace
