// Tests of the one way to swallow an error on purpose: what is consumed and what passes on.
#include "core/GConsumeError.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "core/GException.h"

namespace {

// The default form consumes a GSimpleException, and only after the lambda has run up to the throw;
// a std::runtime_error is no GException, so it leaves the call unchanged.
TEST(GConsumeError, ConsumesAGExceptionAndLetsOtherErrorsPass) {
  bool ranToTheThrow = false;
  EXPECT_NO_THROW(GConsumeError("the test's reason", [&] {
    ranToTheThrow = true;
    throw GSimpleException(40010);
  }));
  EXPECT_TRUE(ranToTheThrow);
  EXPECT_THROW(GConsumeError("only GExceptions", [] { throw std::runtime_error("other"); }), std::runtime_error);
}

TEST(GConsumeError, ConsumesEachNamedTypeAndWithGAnyErrorAnything) {
  // The extra parentheses keep the comma of the template argument list from splitting the macro's
  // arguments.
  EXPECT_NO_THROW((GConsumeError<GException, std::exception>("both", [] { throw std::runtime_error("other"); })));
  EXPECT_NO_THROW((GConsumeError<GException, std::exception>("both", [] { throw GSimpleException(40010); })));
  EXPECT_THROW((GConsumeError<std::logic_error>("a narrower type", [] { throw std::runtime_error("x"); })),
               std::runtime_error);
  // With GAnyError as the type even a thrown int, which derives from no exception class, is
  // consumed.
  EXPECT_NO_THROW(GConsumeError<GAnyError>("anything", [] { throw 7; }));
}

}  // namespace
