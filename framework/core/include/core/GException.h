// The framework's exception classes: every failure travels as a GException carrying a message code.
#pragma once

#include <new>

#include "core/GTypes.h"

// Base of every framework exception: thrown by value, caught by reference.
class GException {
public:
  explicit GException(u32 inCode);
  virtual ~GException();

  // The message code, a string id of the framework's error table.
  virtual u32 GetCode() const;

protected:
  u32 mCode;
};

// An error identified by its code alone.
class GSimpleException : public GException {
public:
  explicit GSimpleException(u32 inCode) : GException(inCode) {}
  ~GSimpleException() override;
};

// The user's cancellation: code 2459.
class GAbortException : public GException {
public:
  GAbortException() : GException(2459) {}
  ~GAbortException() override;
};

// Out of memory: code 2451; also a std::bad_alloc, so standard handlers catch it.
class GMemoryException : public GException, public std::bad_alloc {
public:
  GMemoryException() : GException(2451) {}
  ~GMemoryException() override;
  const char* what() const noexcept override { return std::bad_alloc::what(); }
};
