// The framework started once for every test program of the stand-in, as the stand-in itself starts it, with the
// link's waits shortened in the test's own process.
#include <memory>

#include <gtest/gtest.h>

#include "FrameworkStart.h"
#include "pplink/testing/ShortWaits.h"

namespace {

class FrameworkEnvironment : public ::testing::Environment {
public:
  void SetUp() override {
    mStart = std::make_unique<ppstandin::FrameworkStart>();
    mWaits = std::make_unique<ipctest::ShortWaits>();
  }
  void TearDown() override {
    mWaits.reset();
    mStart.reset();
  }

private:
  std::unique_ptr<ppstandin::FrameworkStart> mStart;
  std::unique_ptr<ipctest::ShortWaits> mWaits;
};

::testing::Environment* const kFramework = ::testing::AddGlobalTestEnvironment(new FrameworkEnvironment);

}  // namespace
