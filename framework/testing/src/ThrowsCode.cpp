// The assertion that a call throws a GException of a given code.
#include "testing/ThrowsCode.h"

namespace testsupport {

namespace {

// An expected code of 0 means no throw was due, so it gets its own wording.
void DescribeExpected(::testing::AssertionResult& ioResult, u32 inExpected) {
  if (inExpected == 0)
    ioResult << " where nothing was to be thrown";
  else
    ioResult << " instead of GException " << inExpected;
}

}  // namespace

::testing::AssertionResult CodeOutcome(u32 inThrown, u32 inExpected) {
  // Matching outcomes succeed with a note of what happened: 0 against 0 gives "threw nothing".
  if (inThrown == inExpected) {
    if (inThrown == 0)
      return ::testing::AssertionSuccess() << "threw nothing";
    return ::testing::AssertionSuccess() << "threw GException " << inThrown;
  }
  ::testing::AssertionResult failure = ::testing::AssertionFailure();
  // Example: 40015 against 40010 gives "threw GException 40015 instead of GException 40010".
  if (inThrown == 0)
    failure << "threw nothing";
  else
    failure << "threw GException " << inThrown;
  DescribeExpected(failure, inExpected);
  return failure;
}

::testing::AssertionResult ForeignOutcome(const std::string& inWhat, u32 inExpected) {
  ::testing::AssertionResult failure = ::testing::AssertionFailure() << "threw " << inWhat;
  // inWhat describes a throw that was not a GException; it follows "threw ".
  DescribeExpected(failure, inExpected);
  return failure;
}

}  // namespace testsupport
