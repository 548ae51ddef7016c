// A fresh folder for one test or benchmark, removed with everything in it at the end.
#pragma once

#include <string>

namespace testsupport {

// Makes a new folder "/tmp/<inPrefix>-XXXXXX" (mkdtemp) and removes it, with all it holds, in the destructor;
// links inside are removed, never followed. GetPath() is empty when the folder could not be made (fixtures
// assert on it).
class TemporaryFolder {
public:
  explicit TemporaryFolder(const std::string& inPrefix = "sendric-test");
  ~TemporaryFolder();
  TemporaryFolder(const TemporaryFolder&) = delete;
  TemporaryFolder& operator=(const TemporaryFolder&) = delete;

  const std::string& GetPath() const { return mPath; }
  // The absolute path of inRelative inside the folder.
  std::string File(const std::string& inRelative) const { return mPath + "/" + inRelative; }

private:
  std::string mPath;
};

}  // namespace testsupport
