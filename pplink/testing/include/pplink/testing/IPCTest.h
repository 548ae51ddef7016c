// The fixture of the link's tests on objects of private names, and the framework kept up (with the short waits of
// ShortWaits.h) for the whole run.
#pragma once

#include <gtest/gtest.h>

#include <string>

namespace ipctest {

// Starts the naming layer (the platform and the encodings run for the whole test program: a program that links
// this fixture keeps the framework started, and the link's waits shortened, from the first test to the last), gives
// each test a private block name and removes its objects before and after the test.
class IPCTest : public ::testing::Test {
protected:
  void SetUp() override;
  void TearDown() override;

  std::string DataName() const { return "/VorShD" + mBlock; }
  std::string LockName() const { return "/VorShL" + mBlock; }
  void RemoveObjects() const;

  std::string mBlock;
};

// Starts the naming layer and removes the objects of the system's own directory "GIPC_PP" before and after each
// test; releases a manager the test left. Tests of this fixture share the fixed name, so they run one at a time
// (ctest RESOURCE_LOCK GIPC_PP).
class ManagerTest : public ::testing::Test {
protected:
  void SetUp() override;
  void TearDown() override;
};

}  // namespace ipctest
