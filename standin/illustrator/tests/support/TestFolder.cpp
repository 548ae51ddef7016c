// A fresh temporary folder for one test.
#include "TestFolder.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace aihost::testing {

TestFolder::TestFolder() {
  // mkdtemp replaces the XXXXXX in place and creates the folder, so pattern becomes the folder's
  // path.
  std::string pattern = (std::filesystem::temp_directory_path() / "aihost-test-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr)
    throw std::runtime_error("mkdtemp failed for " + pattern);
  mPath = pattern;
}

TestFolder::~TestFolder() {
  std::error_code error;
  // The error_code form keeps the destructor from throwing when removal fails.
  std::filesystem::remove_all(mPath, error);
}

std::string TestFolder::Write(const std::string& inName, const std::string& inContents) const {
  const std::string path = File(inName);
  // Parent folders are made first, so a name like "a/b.txt" works.
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << inContents;
  return path;
}

}  // namespace aihost::testing
