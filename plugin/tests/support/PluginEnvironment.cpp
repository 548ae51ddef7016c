// The environment every test program of the plug-in runs in: a folder of its own as HOME and TMPDIR, the
// framework started for the whole run.
#include "PluginEnvironment.h"

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include <gtest/gtest.h>

#include "core/GFramework.h"
#include "testing/ScopedHome.h"
#include "testing/TemporaryFolder.h"

namespace plugintest {

namespace {

// mRoot is declared first because mHome and mTemporary are computed from it, and members are
// initialised in declaration order.
struct RunFolders {
  testsupport::TemporaryFolder mRoot{"sendric-plugin"};
  std::string mHome = mRoot.File("home");
  std::string mTemporary = mRoot.File("tmp");
};

// A function-local static, built on the first call from either SetUp or the path getters and
// destroyed at program exit, after every test.
RunFolders& Folders() {
  static RunFolders sFolders;
  return sFolders;
}

class PluginEnvironment : public ::testing::Environment {
public:
  // The folders and environment are changed before GFramework::Init, so the framework starts with
  // HOME and TMPDIR already inside the run's folder.
  void SetUp() override {
    std::filesystem::create_directories(Folders().mHome);
    std::filesystem::create_directories(Folders().mTemporary);
    mHome = std::make_unique<testsupport::ScopedHome>(Folders().mHome);
    const char* temporary = std::getenv("TMPDIR");
    mHadTemporary = temporary != nullptr;
    mPreviousTemporary = mHadTemporary ? temporary : "";
    // TMPDIR gets a trailing slash. The earlier value was saved just above, so TearDown can
    // restore it, or remove TMPDIR if there was none.
    setenv("TMPDIR", (Folders().mTemporary + "/").c_str(), 1);
    mPreviousMask = umask(022);
    GFramework::Init();
  }

  // Undoes SetUp in reverse order: the framework stops before the environment it started in is
  // restored.
  void TearDown() override {
    GFramework::Terminate();
    umask(mPreviousMask);
    if (mHadTemporary)
      setenv("TMPDIR", mPreviousTemporary.c_str(), 1);
    else
      unsetenv("TMPDIR");
    mHome.reset();
  }

private:
  std::unique_ptr<testsupport::ScopedHome> mHome;
  bool mHadTemporary = false;
  std::string mPreviousTemporary;
  // The initial 022 only matters if TearDown runs without a prior SetUp.
  mode_t mPreviousMask = 022;
};

::testing::Environment* const kEnvironment = ::testing::AddGlobalTestEnvironment(new PluginEnvironment);

}  // namespace

const std::string& HomePath() { return Folders().mHome; }

const std::string& TemporaryPath() { return Folders().mTemporary; }

}  // namespace plugintest
