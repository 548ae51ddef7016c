// Tests of the exception classes: messages, contexts frozen at construction, system errors, the error table.
#include "core/GException.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <new>
#include <string>
#include <thread>

#include "core/GExceptionContext.h"
#include "core/GStringTables.h"
#include "localisation/GStringTablesFixture.h"

namespace {

// A context record with a fixed text, standing for a path.
class GTextContext : public GExceptionContext {
public:
  explicit GTextContext(const char* inText) : mText(inText) {}
  // Every exception made while this record is innermost reads this text as its context.
  GStringID GetText() const override { return GStringID(mText); }

private:
  GString mText;
};

// Pushes a GTextContext for its lifetime.
class GTextContextScope {
public:
  // Each scope pushes one record and its destructor pops one; copying is deleted so that a copy
  // can never pop a second time for a single push.
  explicit GTextContextScope(const char* inText) { GExceptionContext::PushContext(new GTextContext(inText)); }
  ~GTextContextScope() { GExceptionContext::PopContext(); }
  GTextContextScope(const GTextContextScope&) = delete;
  GTextContextScope& operator=(const GTextContextScope&) = delete;
};

// The string tables with the framework's error texts.
class GExceptionTest : public GStringTablesFixture {
protected:
  // Each test starts with the framework's error texts registered, which every message expectation
  // in this file relies on.
  void SetUp() override {
    GStringTablesFixture::SetUp();
    GException::RegisterErrorStrings();
  }

  // Full puts the context, if any, before the text; Message is the code's text alone.
  static std::string Full(const GException& inException) { return Utf8(inException.GetFullMessage().ToString()); }
  static std::string Message(const GException& inException) { return Utf8(inException.GetMessageText()); }
};

TEST_F(GExceptionTest, WithoutContextTheFullMessageIsTheMessage) {
  // With no scope alive, the full message carries the code itself as its ID and its text equals
  // the plain message.
  const GSimpleException e(40012);
  EXPECT_EQ(e.GetCode(), 40012u);
  EXPECT_EQ(Message(e), "File is locked");
  EXPECT_EQ(Full(e), "File is locked");
  EXPECT_EQ(e.GetFullMessage().GetID(), 40012u);
}

TEST_F(GExceptionTest, ContextPrecedesTheMessage) {
  {
    GTextContextScope scope("/tmp/a");
    EXPECT_EQ(Full(GSimpleException(40012)), "/tmp/a: File is locked");
  }
  EXPECT_EQ(Full(GSimpleException(40012)), "File is locked");
}

// Only the innermost record is used; the outer one counts again once the inner scope's destructor
// has popped.
TEST_F(GExceptionTest, InnermostScopeWinsUntilItEnds) {
  GTextContextScope outer("/outer");
  {
    GTextContextScope inner("/inner");
    EXPECT_EQ(Full(GSimpleException(40009)), "/inner: Too many files open");
  }
  EXPECT_EQ(Full(GSimpleException(40009)), "/outer: Too many files open");
}

TEST_F(GExceptionTest, ContextIsFrozenWhenTheExceptionIsMade) {
  // The exception is built while the scope lives; in the catch block the scope is gone, yet the
  // caught exception keeps its context while a fresh one made there has none.
  try {
    GTextContextScope scope("/tmp/a");
    throw GSimpleException(40012);
  } catch (const GException& e) {
    // The scope has ended while the exception propagated.
    EXPECT_EQ(Full(e), "/tmp/a: File is locked");
    EXPECT_EQ(Full(GSimpleException(40012)), "File is locked");
  }
}

// The main thread's scope is invisible to the other thread, and the other thread's own scope never
// reaches the main thread; join comes before the checks so both strings are complete.
TEST_F(GExceptionTest, ContextsBelongToTheirThread) {
  GTextContextScope scope("/main");
  std::string fromOtherThread;
  std::string otherWithOwnScope;
  std::thread other([&] {
    fromOtherThread = Full(GSimpleException(40012));
    GTextContextScope own("/other");
    otherWithOwnScope = Full(GSimpleException(40012));
  });
  other.join();
  EXPECT_EQ(fromOtherThread, "File is locked");
  EXPECT_EQ(otherWithOwnScope, "/other: File is locked");
  EXPECT_EQ(Full(GSimpleException(40012)), "/main: File is locked");
}

// Popping an empty stack, or popping more often than pushed, does nothing: one push and three pops
// leave nothing, and the scope's later pop then removes the record pushed afterwards.
TEST_F(GExceptionTest, PopWithoutRecordDoesNothing) {
  GExceptionContext::PopContext();
  GTextContextScope scope("/a");
  GExceptionContext::PopContext();
  GExceptionContext::PopContext();
  EXPECT_TRUE(GExceptionContext::GetInnermostText().IsEmpty());
  GExceptionContext::PushContext(new GTextContext("/b"));  // the scope's pop takes it
  EXPECT_EQ(Utf8(GExceptionContext::GetInnermostText().ToString()), "/b");
}

// The memory exception is caught as std::bad_alloc; it keeps code 2451 and its plain text without
// the live "/tmp/a" scope, and what() gives the standard bad_alloc text.
TEST_F(GExceptionTest, MemoryExceptionNeverReadsTheContext) {
  GTextContextScope scope("/tmp/a");
  try {
    throw GMemoryException();
  } catch (const std::bad_alloc& e) {
    const GMemoryException* memory = dynamic_cast<const GMemoryException*>(&e);
    ASSERT_NE(memory, nullptr);
    EXPECT_EQ(memory->GetCode(), 2451u);
    EXPECT_EQ(Full(*memory), "Out of memory");
    EXPECT_STREQ(e.what(), std::bad_alloc().what());
  }
}

TEST_F(GExceptionTest, AbortExceptionIsTheCancellation) {
  // Cancellation has its own code, 2459, and a text of its own.
  EXPECT_EQ(GAbortException().GetCode(), 2459u);
  EXPECT_EQ(Message(GAbortException()), "Action has been canceled");
}

TEST_F(GExceptionTest, CustomTextReplacesTheCodesText) {
  GTextContextScope scope("ctx");
  // The custom text replaces the code's text but still follows the context; built without a text,
  // the code's own text is used.
  const GCustomException custom(40012, GString("X"));
  EXPECT_EQ(custom.GetCode(), 40012u);
  EXPECT_EQ(Message(custom), "X");
  EXPECT_EQ(Full(custom), "ctx: X");
  EXPECT_EQ(Full(GCustomException(40012)), "ctx: File is locked");
}

TEST_F(GExceptionTest, CustomTextSurvivesCopiesAndAssignment) {
  // The thrown value is copied inside the catch and then assigned out, so its text has to outlive
  // the exception object; the final assignment shows the text follows the assigned value.
  GCustomException copy(40000);
  try {
    throw GCustomException(40012, GString("thrown"));
  } catch (const GCustomException& e) {
    const GCustomException first(e);
    copy = first;
  }
  EXPECT_EQ(copy.GetCode(), 40012u);
  EXPECT_EQ(Message(copy), "thrown");
  copy = GCustomException(40000);
  EXPECT_EQ(Message(copy), "File directory full");
}

// Success never throws whatever errno holds, and a failure with errno 0 throws nothing either.
TEST_F(GExceptionTest, ThrowIfFailedIgnoresSuccessAndAZeroErrno) {
  errno = 24;
  EXPECT_NO_THROW(PUNIXSystemException::ThrowIfFailed(true));
  errno = 0;
  EXPECT_NO_THROW(PUNIXSystemException::ThrowIfFailed(false));
}

TEST_F(GExceptionTest, ThrowIfFailedThrowsTheSystemError) {
  // The expected message is strerror's text for errno 24 under code 40074, and in the full message
  // the scope's path comes first.
  const std::string description = std::strerror(24);
  GTextContextScope scope("/tmp/a");
  errno = 24;
  try {
    PUNIXSystemException::ThrowIfFailed(false);
    // Reached only if ThrowIfFailed returns instead of throwing.
    FAIL() << "no exception for errno 24";
  } catch (const PUNIXSystemException& e) {
    EXPECT_EQ(e.GetCode(), 40074u);
    EXPECT_EQ(e.GetErrno(), 24);
    EXPECT_EQ(Message(e), description);
    EXPECT_EQ(Full(e), "/tmp/a: " + description);
  }
}

TEST_F(GExceptionTest, SystemErrorTextIsUTF8) {
  const PUNIXSystemException e(ENOENT);
  EXPECT_EQ(e.GetErrno(), ENOENT);
  // strerror's text for ENOENT comes through unchanged as the message.
  EXPECT_EQ(Message(e), std::strerror(ENOENT));
}

TEST_F(GExceptionTest, ErrorTableHoldsEveryText) {
  // The enUS table holds 157 entries; the rows check long texts, texts with quotes and
  // parentheses, and ones with %1 and %2 placeholders.
  EXPECT_EQ(GStringTables::FindTable(GString("enUS"))->mCount, 157);
  struct Row {
    u32 mID;
    const char* mText;
  };
  const Row rows[] = {
      {2450, "General Exception"},
      {2464, "Could not write data to file"},
      {40014, "Directory is not empty (or: One or more files are open or File is busy )"},
      {40041,
       "A file reference number does not correspond to a fork opened with the FSOpenFork, PBOpenForkSync , or "
       "PBOpenForkAsync functions"},
      {40074, "A UNIX System Error has occurred"},
      {40078, "Creating Alias %1 to %2"},
      {40094,
       "The application could not open %1 because the file was created by another user. Please ask your "
       "Administrator to change the permissions for this file."},
      {40172, "The shared memory lock %1 is held by the process %2, which does not release it"},
      {40173, "The shared memory object %1 belongs to another user or may not be opened by this user"},
      {40253,
       "System error, contact your System Administrator: \"The system lacked the necessary resources to create "
       "another thread, or the system-imposed limit on the total number of threads in a process would be "
       "exceeded.\""},
      {40256, "System error, contact your System Administrator: \"Error creating thread\""},
      {40281, "Cannot find the file: Read permissions unavailable or the file may not exist"},
      {40290, "It belongs to the user %1, not to the user running this program, and is left as it is"},
  };
  for (const Row& row : rows) {
    // Streaming the ID names the failing row.
    EXPECT_EQ(Utf8(GStringTables::GetString(row.mID)), row.mText) << row.mID;
  }
  i32 slot;
  const GStringTable* table = GStringTables::FindTable(GString("enUS"));
  // Find gives a non-negative result when 40091 is present and sets slot, through which the stored
  // entry's encoding is read; for this entry it is WinAnsi.
  ASSERT_GE(table->Find(40091, slot), 0);
  EXPECT_EQ(table->ValueAt(slot).mEncoding, GWinAnsiEncoding::GetInstance());
}

}  // namespace
