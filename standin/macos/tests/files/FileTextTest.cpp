// Tests of reading a whole file: every byte as it is, an empty file, a file that cannot be opened, and what is no
// regular file (a FIFO, a device, a folder) refused at once.
#include "standin/FileText.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <string>

#include "testing/ChildProcess.h"
#include "testing/TemporaryFolder.h"

namespace {

TEST(FileText, ReadsEveryByteAsItIs) {
  const testsupport::TemporaryFolder folder("standin-filetext");
  ASSERT_FALSE(folder.GetPath().empty());
  const std::string bytes("line\r\nnext\rlast\n\0\xFF\xFE end", 23);
  std::ofstream(folder.File("bytes"), std::ios::binary) << bytes;
  std::ofstream(folder.File("empty"), std::ios::binary);
  std::string text = "left over";
  ASSERT_TRUE(standin::ReadFileText(folder.File("bytes"), text));
  EXPECT_EQ(text, bytes);
  ASSERT_TRUE(standin::ReadFileText(folder.File("empty"), text));
  EXPECT_EQ(text, "");
  text = "left over";
  EXPECT_FALSE(standin::ReadFileText(folder.File("missing"), text));
  EXPECT_EQ(text, "left over") << "nothing read, nothing changed";
}

TEST(FileText, ReadsWhatTheKernelGivesAsFiles) {
  std::string text;
  ASSERT_TRUE(standin::ReadFileText("/proc/version", text));
  EXPECT_NE(text.find("Linux"), std::string::npos);
}

// A FIFO that no one writes would block a plain open for ever, a device may never end: both, and a folder, are
// refused. Each is read in a child, so that a read that blocks fails the test after a bound instead of stalling it.
TEST(FileText, RefusesWhatIsNoRegularFile) {
  const testsupport::TemporaryFolder folder("standin-filetext");
  ASSERT_FALSE(folder.GetPath().empty());
  ASSERT_EQ(mkfifo(folder.File("fifo").c_str(), 0600), 0);
  for (const std::string& path : {folder.File("fifo"), std::string("/dev/null"), folder.GetPath()}) {
    testsupport::ChildProcess child([&] {
      std::string text = "left over";
      return !standin::ReadFileText(path, text) && text == "left over" ? 0 : 1;
    });
    EXPECT_EQ(child.Wait(std::chrono::seconds(10)), 0) << path << ": read, or waited for";
  }
}

}  // namespace
