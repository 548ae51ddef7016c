// The one QApplication of the plug-in's widget test program, made before the first test and deleted after the
// last; it needs nothing of the run's environment (PluginEnvironment.h), so their order does not matter.
#include <memory>

#include <QApplication>

#include <gtest/gtest.h>

namespace {

class WidgetApplication : public ::testing::Environment {
public:
  void SetUp() override { mApplication = std::make_unique<QApplication>(sArgc, sArgv); }
  void TearDown() override { mApplication.reset(); }

private:
  // QApplication keeps references to its arguments: they outlive it.
  static int sArgc;
  static char sProgram[];
  static char* sArgv[];
  std::unique_ptr<QApplication> mApplication;
};

int WidgetApplication::sArgc = 1;
char WidgetApplication::sProgram[] = "plugin_widget_tests";
char* WidgetApplication::sArgv[] = {sProgram, nullptr};

::testing::Environment* const sEnvironment = ::testing::AddGlobalTestEnvironment(new WidgetApplication);

}  // namespace
