// A fresh temporary folder for one test, removed with everything in it when the test ends.
#pragma once

#include <string>

namespace aihost::testing {

class TestFolder {
public:
  TestFolder();
  ~TestFolder();
  TestFolder(const TestFolder&) = delete;
  TestFolder& operator=(const TestFolder&) = delete;

  const std::string& Path() const { return mPath; }
  // The path of a name inside the folder.
  std::string File(const std::string& inName) const { return mPath + "/" + inName; }
  // Writes a file inside the folder; gives its path.
  std::string Write(const std::string& inName, const std::string& inContents) const;

private:
  std::string mPath;
};

}  // namespace aihost::testing
