// One Qt application object for a whole test program, made before the first test and deleted after the last. A
// program registers it once, in one source file of its own (GuiTestApplication.cpp, WidgetTestApplication.cpp).
#pragma once

#include <memory>

#include <gtest/gtest.h>

namespace aihost::testing {

template <class Application>
class QtApplicationEnvironment : public ::testing::Environment {
public:
  void SetUp() override { mApplication = std::make_unique<Application>(mArgc, mArgv); }
  void TearDown() override { mApplication.reset(); }

private:
  int mArgc = 1;
  char mName[12] = "aihost-test";
  char* mArgv[2] = {mName, nullptr};
  std::unique_ptr<Application> mApplication;
};

}  // namespace aihost::testing
