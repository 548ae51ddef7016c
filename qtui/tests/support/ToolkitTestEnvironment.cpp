// The one application of the toolkit's test program: the toolkit's own, made by GQUI::Init before the first test
// (with the framework started by it) and deleted by GQUI::Terminate after the last.
#include <gtest/gtest.h>

#include "qtui/GQUI.h"

namespace {

class ToolkitTestEnvironment : public ::testing::Environment {
public:
  void SetUp() override { GQUI::Init(); }
  void TearDown() override { GQUI::Terminate(); }
};

::testing::Environment* const gEnvironment = ::testing::AddGlobalTestEnvironment(new ToolkitTestEnvironment);

}  // namespace
