// Exception contexts: per-thread stacks of records whose innermost text becomes part of every exception.
#pragma once

#include "core/GAllocator.h"
#include "core/GStringID.h"
#include "core/GTypes.h"

class GPathName;

// One record of a thread's context stack, typically naming the file being worked on. Records live in the
// pooled allocator and are owned by the stack they were pushed on.
//
// Each thread has its own stack in a process-wide registry that is made on first use and destroyed at exit;
// a thread's stack stays in the registry once made. The registry's lock is held only while a thread's stack
// is looked up or made, so threads never wait for each other beyond that.
class GExceptionContext : public GFastAllocatable {
public:
  GExceptionContext() = default;
  virtual ~GExceptionContext();
  GExceptionContext(const GExceptionContext&) = delete;
  GExceptionContext& operator=(const GExceptionContext&) = delete;

  // The text this context adds to an exception's message.
  virtual GStringID GetText() const = 0;

  // Pushes inRecord as the calling thread's innermost context; the thread's stack takes ownership.
  static void PushContext(GExceptionContext* inRecord);
  // Deletes the calling thread's innermost record; nothing when its stack is empty.
  static void PopContext();
  // The text of the calling thread's innermost record; empty when it has none.
  static GStringID GetInnermostText();
};

// A scope guard that pushes a context record for its lifetime. Scopes must be strictly nested on each
// thread, and the paths a scope points to must outlive it.
class GExceptionContextScope {
public:
  // The context is the POSIX form of inPathName.
  explicit GExceptionContextScope(const GPathName& inPathName);
  // The context is the text of inStringID with the POSIX forms of the two paths as "%1" and "%2".
  GExceptionContextScope(u32 inStringID, const GPathName& inPathName1, const GPathName& inPathName2);
  // Pops the calling thread's innermost record.
  ~GExceptionContextScope();
  GExceptionContextScope(const GExceptionContextScope&) = delete;
  GExceptionContextScope& operator=(const GExceptionContextScope&) = delete;
};
