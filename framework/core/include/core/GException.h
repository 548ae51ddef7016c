// The framework's exception classes: every failure travels as a GException carrying a message code.
#pragma once

#include <new>

#include "core/GErrorCodes.h"
#include "core/GStringID.h"
#include "core/GTypes.h"

class GString;

// Base of every framework exception: thrown by value, caught by reference. It carries its message code, a
// string id of the framework's error table, and the text of the innermost exception context of the thread
// that made it, frozen at construction (empty when no context was active). Messages are GStringID
// references, resolved in the user's language only when they are shown.
class GException {
public:
  // Takes inCode and a copy of the calling thread's innermost context text; when memory runs out while the
  // text is copied, the context stays empty. Code 2451 (out of memory) never reads the context.
  explicit GException(u32 inCode);
  virtual ~GException();

  // A reference to the string id of the code.
  virtual GStringID GetMessage() const;
  // The message, preceded by the context text, a colon and a blank when there is a context.
  virtual GStringID GetFullMessage() const;
  // The message code, a string id of the framework's error table.
  virtual u32 GetCode() const;

  // The text of GetMessage in the current language, else in "enUS".
  GString GetMessageText() const;

  // Registers the English texts of the framework's error table for "enUS".
  static void RegisterErrorStrings();

protected:
  u32 mCode;
  GStringID mContext;
};

// An error identified by its code alone.
class GSimpleException : public GException {
public:
  explicit GSimpleException(u32 inCode) : GException(inCode) {}
  ~GSimpleException() override;
};

// The user's cancellation: code 2459 "Action has been canceled".
class GAbortException : public GException {
public:
  GAbortException() : GException(GError::kCanceled) {}
  ~GAbortException() override;
};

// Out of memory: code 2451; also a std::bad_alloc, so standard handlers catch it. It never reads the
// context, since it may be made when no memory is left.
class GMemoryException : public GException, public std::bad_alloc {
public:
  GMemoryException() : GException(GError::kOutOfMemory) {}
  ~GMemoryException() override;
  const char* what() const noexcept override { return std::bad_alloc::what(); }
};

// An error whose message is a text of its own instead of the text of its code (when a text is given).
class GCustomException : public GException {
public:
  // Without a custom text: the message is the code's text.
  explicit GCustomException(u32 inCode);
  // With an owned copy of inText as the message.
  GCustomException(u32 inCode, const GString& inText);
  GCustomException(const GCustomException& inOther);
  GCustomException& operator=(const GCustomException& inOther);
  ~GCustomException() override;

  // The custom text as a literal reference when there is one, else the code's text.
  GStringID GetMessage() const override;

protected:
  GString* mCustomText;
};

// A failing C library call: code 40074 "A UNIX System Error has occurred", with the C library's description
// of the error number as the message.
class PUNIXSystemException : public GCustomException {
public:
  // The message is the description of inErrno in UTF-8; when the C library cannot describe it, the text
  // of 40074 is shown instead.
  explicit PUNIXSystemException(i32 inErrno);
  ~PUNIXSystemException() override;

  // The error number.
  i32 GetErrno() const { return mErrno; }

  // Throws PUNIXSystemException(errno) when inOK is false and errno is not 0; otherwise does nothing.
  // Called right after a POSIX call.
  static void ThrowIfFailed(bool inOK);

private:
  i32 mErrno;
};
