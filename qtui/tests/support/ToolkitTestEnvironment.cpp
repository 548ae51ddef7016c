// The one application of the toolkit's test program, with the framework started around it: made before the first
// test, deleted after the last.
#include <memory>

#include <QApplication>

#include <gtest/gtest.h>

#include "core/GFramework.h"

namespace {

class ToolkitTestEnvironment : public ::testing::Environment {
public:
  void SetUp() override {
    GFramework::Init();
    mApplication = std::make_unique<QApplication>(sArgc, sArgv);
  }
  void TearDown() override {
    mApplication.reset();
    GFramework::Terminate();
  }

private:
  // QApplication keeps references to its arguments: they outlive it.
  static int sArgc;
  static char sProgram[];
  static char* sArgv[];
  std::unique_ptr<QApplication> mApplication;
};

int ToolkitTestEnvironment::sArgc = 1;
char ToolkitTestEnvironment::sProgram[] = "qtui_tests";
char* ToolkitTestEnvironment::sArgv[] = {sProgram, nullptr};

::testing::Environment* const gEnvironment = ::testing::AddGlobalTestEnvironment(new ToolkitTestEnvironment);

}  // namespace
