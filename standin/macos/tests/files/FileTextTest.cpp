// Tests of reading a whole file: every byte as it is, an empty file, a file that cannot be opened.
#include "standin/FileText.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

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

}  // namespace
