// A fresh folder for one test or benchmark.
#include "testing/TemporaryFolder.h"

#include <cstdlib>
#include <filesystem>

namespace testsupport {

TemporaryFolder::TemporaryFolder(const std::string& inPrefix) {
  std::string pattern = "/tmp/" + inPrefix + "-XXXXXX";
  if (mkdtemp(pattern.data()) != nullptr)
    mPath = pattern;
}

TemporaryFolder::~TemporaryFolder() {
  if (mPath.empty())
    return;
  std::error_code ignored;
  std::filesystem::remove_all(mPath, ignored);
}

}  // namespace testsupport
