// HOME set to a folder for the guard's lifetime.
#include "testing/ScopedHome.h"

#include <cstdlib>

namespace testsupport {

ScopedHome::ScopedHome(const std::string& inHome) {
  const char* home = std::getenv("HOME");
  mHadHome = home != nullptr;
  mPrevious = mHadHome ? home : "";
  setenv("HOME", inHome.c_str(), 1);
}

ScopedHome::~ScopedHome() {
  if (mHadHome)
    setenv("HOME", mPrevious.c_str(), 1);
  else
    unsetenv("HOME");
}

}  // namespace testsupport
