// The per-thread exception-context stacks and the scopes that fill them.
#include "core/GExceptionContext.h"

#include "core/GArray.h"
#include "core/GConsumeError.h"
#include "core/GThreadTable.h"

namespace {

// One thread's contexts, innermost last; owns its records.
class GExceptionContextStack {
public:
  GExceptionContextStack() = default;
  ~GExceptionContextStack() {
    for (i32 i = mRecords.mCount - 1; i >= 0; --i) {
      delete mRecords[i];
    }
  }
  GExceptionContextStack(const GExceptionContextStack&) = delete;
  GExceptionContextStack& operator=(const GExceptionContextStack&) = delete;

  GArray<GExceptionContext*> mRecords;
};

// The process-wide registry of stacks. It is destroyed at exit; exceptions made after that (by other
// objects' destructors) simply have no context.
class GExceptionContextRegistry {
public:
  GExceptionContextRegistry() { sGone = false; }
  ~GExceptionContextRegistry() { sGone = true; }

  // The calling thread's stack, made when missing and inCreate is set; null once the registry is gone.
  // A thread's stack stays in the registry once made, so each thread looks it up under the registry's lock
  // only once and keeps the pointer.
  static GExceptionContextStack* GetStack(bool inCreate) {
    thread_local GExceptionContextStack* tStack = nullptr;
    GThreadTable<GExceptionContextStack>* stacks = GetStacks();
    if (stacks == nullptr) {
      return nullptr;
    }
    if (tStack == nullptr) {
      tStack = inCreate ? stacks->Get() : stacks->Find();
    }
    return tStack;
  }

private:
  static GThreadTable<GExceptionContextStack>* GetStacks() {
    static GExceptionContextRegistry sRegistry;
    return sGone ? nullptr : &sRegistry.mStacks;
  }

  static bool sGone;
  GThreadTable<GExceptionContextStack> mStacks;
};

bool GExceptionContextRegistry::sGone = false;

// Makes the registry during static initialisation, so that its destruction comes after every object
// made later.
const bool kRegistryMade = GExceptionContextRegistry::GetStack(false) == nullptr;

}  // namespace

GExceptionContext::~GExceptionContext() = default;

void GExceptionContext::PushContext(GExceptionContext* inRecord) {
  GExceptionContextStack* stack = GExceptionContextRegistry::GetStack(true);
  if (stack == nullptr) {
    delete inRecord;
    return;
  }
  try {
    stack->mRecords.Append(inRecord);
  } catch (...) {
    delete inRecord;
    throw;
  }
}

void GExceptionContext::PopContext() {
  GExceptionContextStack* stack = GExceptionContextRegistry::GetStack(true);
  if (stack == nullptr || stack->mRecords.mCount == 0) {
    return;
  }
  GArray<GExceptionContext*>& records = stack->mRecords;
  delete records[records.mCount - 1];
  records.RemoveAt(records.mCount - 1);
}

GStringID GExceptionContext::GetInnermostText() {
  GExceptionContextStack* stack = GExceptionContextRegistry::GetStack(false);
  if (stack == nullptr || stack->mRecords.mCount == 0) {
    return GStringID();
  }
  return stack->mRecords[stack->mRecords.mCount - 1]->GetText();
}

GExceptionContextScope::~GExceptionContextScope() {
  GConsumeError<GAnyError>("a scope's end must not throw while an exception may be passing through it",
                           [] { GExceptionContext::PopContext(); });
}
