// A test fixture whose fresh folder is also HOME, so that the user's folders fall inside it.
#pragma once

#include <memory>

#include "testing/ScopedHome.h"
#include "testing/TemporaryFolderTest.h"

namespace testsupport {

// TemporaryFolderTest with HOME set to mRoot for each test and put back after it.
class HomeFolderTest : public TemporaryFolderTest {
protected:
  void SetUp() override {
    TemporaryFolderTest::SetUp();
    mHome = std::make_unique<ScopedHome>(mRoot);
  }
  void TearDown() override {
    mHome.reset();
    TemporaryFolderTest::TearDown();
  }

private:
  std::unique_ptr<ScopedHome> mHome;
};

}  // namespace testsupport
