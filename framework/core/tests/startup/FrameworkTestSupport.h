// Helpers of the tests that run with the framework started: the running framework and a signal counter.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/GEmptyMessage.h"
#include "core/GFramework.h"
#include "core/GPrefMemoryModule.h"
#include "core/GPrefs.h"
#include "core/GReceiver.h"
#include "core/GString.h"

namespace framework_test {

// The framework started for each test, with an empty memory module at the default level.
template <class Base>
class Running : public Base {
protected:
  void SetUp() override {
    GFramework::Init();
    GPrefs::RegisterModule(GPrefs::kDefaultLevel, new GPrefMemoryModule, true);
  }
  void TearDown() override { GFramework::Terminate(); }
};

// Counts the sends of one empty-message signal while it lives; inOnReceive runs inside each send.
class SignalCounter : public GReceiver<GEmptyMessage> {
public:
  explicit SignalCounter(u32 inID, std::function<void()> inOnReceive = {}) : mOnReceive(std::move(inOnReceive)) {
    Subscribe(inID);
  }
  void Receive(u32, const GEmptyMessage&) override {
    ++mCount;
    if (mOnReceive)
      mOnReceive();
  }
  int mCount = 0;

private:
  std::function<void()> mOnReceive;
};

}  // namespace framework_test
