// One Qt application object for a whole test program, made before the first test and deleted after the last. A
// program registers it once, in one source file of its own (GuiTestApplication.cpp, WidgetTestApplication.cpp).
#pragma once

#include <memory>

#include <gtest/gtest.h>

#include "aihost/OwnQtApplication.h"

namespace aihost::testing {

template <class Application>
class QtApplicationEnvironment : public ::testing::Environment {
public:
  void SetUp() override { mApplication = std::make_unique<OwnQtApplication<Application>>(); }
  void TearDown() override { mApplication.reset(); }

private:
  std::unique_ptr<OwnQtApplication<Application>> mApplication;
};

}  // namespace aihost::testing
