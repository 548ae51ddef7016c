// The fixtures of the link's tests, and the framework kept up for the whole run.
#include "pplink/testing/IPCTest.h"

#include <sys/mman.h>

#include <memory>

#include "core/GFramework.h"
#include "pplink/GIPCModule.h"
#include "pplink/GPPIPCManager.h"
#include "pplink/testing/SharedObjects.h"
#include "pplink/testing/ShortWaits.h"

namespace ipctest {

namespace {

// The framework kept up for the whole run, so that a test's last GIPCModule::Terminate leaves the platform's
// services and the encodings of texts and names in place; the link's waits shortened meanwhile.
class FrameworkEnvironment : public ::testing::Environment {
public:
  void SetUp() override {
    GFramework::Init();
    mWaits = std::make_unique<ShortWaits>();
  }
  void TearDown() override {
    mWaits.reset();
    GFramework::Terminate();
  }

private:
  std::unique_ptr<ShortWaits> mWaits;
};

::testing::Environment* const kFramework = ::testing::AddGlobalTestEnvironment(new FrameworkEnvironment);

}  // namespace

void IPCTest::SetUp() {
  GIPCModule::Init();
  mBlock = MakeBlockName();
  RemoveObjects();
}

void IPCTest::TearDown() {
  RemoveObjects();
  GIPCModule::Terminate();
}

void IPCTest::RemoveObjects() const {
  shm_unlink(DataName().c_str());
  shm_unlink(LockName().c_str());
}

void ManagerTest::SetUp() {
  GIPCModule::Init();
  RemoveDirectoryObjects();
}

void ManagerTest::TearDown() {
  while (GPPIPCManager::GetInstance() != nullptr)
    GPPIPCManager::ReleaseInstance();
  RemoveDirectoryObjects();
  GIPCModule::Terminate();
}

}  // namespace ipctest
