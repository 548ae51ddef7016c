// The framework started once for every test program of the stand-in, as the stand-in itself starts it.
#include <memory>

#include <gtest/gtest.h>

#include "FrameworkStart.h"

namespace {

class FrameworkEnvironment : public ::testing::Environment {
public:
  void SetUp() override { mStart = std::make_unique<ppstandin::FrameworkStart>(); }
  void TearDown() override { mStart.reset(); }

private:
  std::unique_ptr<ppstandin::FrameworkStart> mStart;
};

::testing::Environment* const kFramework = ::testing::AddGlobalTestEnvironment(new FrameworkEnvironment);

}  // namespace
