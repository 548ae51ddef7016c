// HOME set to a folder for the guard's lifetime.
#pragma once

#include <string>

namespace testsupport {

// Sets HOME to inHome, so that the user's folders (Library, Preferences, ...) fall inside it; the destructor
// puts the previous value back, or unsets HOME when there was none. Changes the process's environment: one
// guard at a time.
class ScopedHome {
public:
  explicit ScopedHome(const std::string& inHome);
  ~ScopedHome();
  ScopedHome(const ScopedHome&) = delete;
  ScopedHome& operator=(const ScopedHome&) = delete;

private:
  std::string mPrevious;
  bool mHadHome;
};

}  // namespace testsupport
