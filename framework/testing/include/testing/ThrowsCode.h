// The assertion that a call throws a GException of a given code.
#pragma once

#include <gtest/gtest.h>

#include <exception>
#include <string>

#include "core/GException.h"
#include "core/GTypes.h"

namespace testsupport {

// The outcome of a call that threw a GException of code inThrown (0: threw nothing) where inExpected was due.
::testing::AssertionResult CodeOutcome(u32 inThrown, u32 inExpected);
// The outcome of a call that threw something other than a GException where inExpected was due.
::testing::AssertionResult ForeignOutcome(const std::string& inWhat, u32 inExpected);

// Success when inCall throws a GException of code inCode, or, with inCode 0, when it throws nothing at all. A
// failure names what was thrown instead (another code, nothing, a standard exception or anything else).
template <class Call>
::testing::AssertionResult ThrowsCode(Call&& inCall, u32 inCode) {
  try {
    inCall();
  } catch (const GException& inError) {
    return CodeOutcome(inError.GetCode(), inCode);
  } catch (const std::exception& inError) {
    return ForeignOutcome(std::string("a standard exception: ") + inError.what(), inCode);
  } catch (...) {
    return ForeignOutcome("something that is no exception", inCode);
  }
  return CodeOutcome(0, inCode);
}

}  // namespace testsupport

// EXPECT_THROWS_CODE(statement, code): the statement throws a GException of that code (0: throws nothing).
#define EXPECT_THROWS_CODE(statement, code) EXPECT_TRUE(::testsupport::ThrowsCode([&] { statement; }, (code)))
// ASSERT_THROWS_CODE(statement, code): the same, ending the test when it fails.
#define ASSERT_THROWS_CODE(statement, code) ASSERT_TRUE(::testsupport::ThrowsCode([&] { statement; }, (code)))
