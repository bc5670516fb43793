// The one guarded application object of a test program that shows widgets (offscreen).
#pragma once

#include <gtest/gtest.h>

#include "platform/Application.h"

// Made at the first call and freed when the tests end, before the program's static objects go: Qt's own
// statics (fonts, input devices) must outlive it.
inline TGuardedApplication& TestApp() {
  static TGuardedApplication* app = nullptr;
  if (app == nullptr) {
    static int argc = 1;
    static char name[] = "vantrel_test";
    static char* argv[] = {name, nullptr};
    app = new TGuardedApplication(argc, argv);
    struct TFreeApp : ::testing::Environment {
      void TearDown() override {
        delete app;
        app = nullptr;
      }
    };
    ::testing::AddGlobalTestEnvironment(new TFreeApp);
  }
  return *app;
}

// A fixture's first member, so the application exists before any widget member is built.
struct TTestAppFirst {
  TTestAppFirst() { TestApp(); }
};
