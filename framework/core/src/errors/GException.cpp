// The exception classes and their messages.
#include "core/GException.h"

#include <cerrno>
#include <cstring>

#include "core/GErrorCodes.h"
#include "core/GExceptionContext.h"
#include "core/GOutOfMemory.h"
#include "core/GString.h"
#include "core/GUTF8Encoding.h"

// The out-of-memory code skips the context lookup, so mContext keeps its default value and the
// full message is the bare code message. Every other code copies the calling thread's innermost
// exception-context text, if any, for GetFullMessage to use.
GException::GException(u32 inCode) : mCode(inCode) {
  if (inCode == GError::kOutOfMemory) {
    return;
  }
  try {
    mContext = GExceptionContext::GetInnermostText();
  } catch (const std::bad_alloc&) {
    // Without memory for the context the exception is made all the same, without it.
    mContext = GStringID();
  }
}

GException::~GException() = default;

GStringID GException::GetMessage() const { return GStringID(mCode); }

// Without a context the plain message is returned. With one, the context comes first: a context of
// "/tmp/a" and a message M give "/tmp/a: M".
GStringID GException::GetFullMessage() const {
  if (mContext.IsEmpty()) {
    return GetMessage();
  }
  GStringID full(mContext);
  full += GStringID(GString(": "));
  full += GetMessage();
  return full;
}

u32 GException::GetCode() const { return mCode; }

GString GException::GetMessageText() const { return GetMessage().ToString(); }

GSimpleException::~GSimpleException() = default;

GAbortException::~GAbortException() = default;

GMemoryException::~GMemoryException() = default;

GCustomException::GCustomException(u32 inCode) : GException(inCode), mCustomText(nullptr) {}

GCustomException::GCustomException(u32 inCode, const GString& inText)
    : GException(inCode), mCustomText(new GString(inText)) {}

// The copy gets its own GString, so each object's destructor deletes only its own text.
GCustomException::GCustomException(const GCustomException& inOther)
    : GException(inOther), mCustomText(inOther.mCustomText != nullptr ? new GString(*inOther.mCustomText) : nullptr) {}

GCustomException& GCustomException::operator=(const GCustomException& inOther) {
  if (&inOther == this) {
    return *this;
  }
  // The new text is copied before the base is assigned and the old text deleted, so a throwing
  // copy leaves this object as it was.
  GString* text = inOther.mCustomText != nullptr ? new GString(*inOther.mCustomText) : nullptr;
  GException::operator=(inOther);
  delete mCustomText;
  mCustomText = text;
  return *this;
}

GCustomException::~GCustomException() { delete mCustomText; }

GStringID GCustomException::GetMessage() const {
  if (mCustomText != nullptr) {
    return GStringID(*mCustomText);
  }
  return GException::GetMessage();
}

PUNIXSystemException::PUNIXSystemException(i32 inErrno) : GCustomException(GError::kUNIXSystem), mErrno(inErrno) {
  char buffer[256];
  // errno is cleared so that a non-zero value after the call can only come from strerror_r itself.
  // That function returns a pointer here, which may point into buffer or elsewhere.
  errno = 0;
  const char* description = strerror_r(inErrno, buffer, sizeof(buffer));
  // A number the C library cannot describe keeps the text of 40074 as the message, and so does a failure
  // before the encodings exist.
  GEncoding* utf8 = GUTF8Encoding::GetInstance();
  if (errno == 0 && description != nullptr && utf8 != nullptr) {
    mCustomText = new GString(description, static_cast<i32>(std::strlen(description)), utf8, true);
  }
}

PUNIXSystemException::~PUNIXSystemException() = default;

// Nothing is thrown when inOK is true. It is also not thrown when the failure left errno at zero,
// so callers cannot rely on a throw for every false.
void PUNIXSystemException::ThrowIfFailed(bool inOK) {
  if (inOK) {
    return;
  }
  // errno is read at once into a local, before anything else can change it.
  const int error = errno;
  if (error != 0) {
    throw PUNIXSystemException(error);
  }
}

void GThrowMemoryException() { throw GMemoryException(); }
