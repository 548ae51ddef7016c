// Tests of the path scopes that put a file's path, or an operation on two paths, before an error message.
#include "core/GExceptionContext.h"

#include <gtest/gtest.h>

#include <string>

#include "core/GException.h"
#include "core/GPathName.h"
#include "localisation/GStringTablesFixture.h"

namespace {

class GExceptionContextScopeTest : public GStringTablesFixture {
protected:
  void SetUp() override {
    GStringTablesFixture::SetUp();
    GException::RegisterErrorStrings();
  }

  // Gives the full message, context included, as a std::string so that it compares directly with
  // the literals below.
  static std::string Full(const GException& inException) { return Utf8(inException.GetFullMessage().ToString()); }
};

TEST_F(GExceptionContextScopeTest, PathScopeNamesThePOSIXPath) {
  const GPathName path("/tmp/a");
  {
    GExceptionContextScope scope(path);
    // The path and ": " come before the code's text only while the scope lives; past its closing
    // brace the same code gives the bare text.
    EXPECT_EQ(Full(GSimpleException(40012)), "/tmp/a: File is locked");
  }
  EXPECT_EQ(Full(GSimpleException(40012)), "File is locked");
}

TEST_F(GExceptionContextScopeTest, TwoPathScopeFillsTheOperationsText) {
  const GPathName alias("/Users/me/alias");
  const GPathName target("/Volumes/Data/target");
  // The operation's text "Creating Alias %1 to %2" takes the alias as %1 and the target as %2, and
  // the error's own text follows after ": ".
  GExceptionContextScope scope(40078, alias, target);
  EXPECT_EQ(Full(GSimpleException(40065)),
            "Creating Alias /Users/me/alias to /Volumes/Data/target: Destination file already exists");
}

TEST_F(GExceptionContextScopeTest, ScopeReadsThePathWhenTheExceptionIsMade) {
  GPathName path("/tmp/a");
  GExceptionContextScope scope(path);
  // The path changes after the scope was made and the message shows the new one, so its text is
  // read when the exception is built, not when the scope is made.
  path.SetString(GString("/tmp/b"));
  EXPECT_EQ(Full(GSimpleException(40012)), "/tmp/b: File is locked");
}

}  // namespace
