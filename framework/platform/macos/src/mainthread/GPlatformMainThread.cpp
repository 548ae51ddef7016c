// Calls carried to the main thread by objects of the run-time class "RemoteProcedure".
#include "core/GPlatform.h"

#include <chrono>
#include <cstdio>
#include <mutex>

#include "standin/MainThread.h"
#include "standin/ObjectRuntime.h"

namespace {

using Procedure = void (*)(void*);

// The method "Execute": calls mProc(mParam).
void Execute(standin::RuntimeObject* inSelf) {
  Procedure proc = *static_cast<Procedure*>(standin::IvarAddress(inSelf, "mProc"));
  void* param = *static_cast<void**>(standin::IvarAddress(inSelf, "mParam"));
  proc(param);
}

// Makes the class under the first free name: "RemoteProcedure", else "RemoteProcedure_1", "_2", ...
standin::RuntimeClass* MakeRemoteProcedureClass() {
  standin::RuntimeClass* root = standin::ClassFromString("NSObject");
  char name[64] = "RemoteProcedure";
  for (unsigned long n = 1;; ++n) {
    if (standin::ClassFromString(name) == nullptr) {
      if (standin::RuntimeClass* made = standin::AllocateClassPair(root, name)) {
        standin::AddIvar(made, "mProc", sizeof(void*), 3, "@");
        standin::AddIvar(made, "mParam", sizeof(void*), 3, "@");
        standin::AddMethod(made, "Execute", &Execute, "@:");
        standin::RegisterClassPair(made);
        return made;
      }
    }
    std::snprintf(name, sizeof name, "RemoteProcedure_%lu", n);
  }
}

// Releases the carrier object on every way out.
class RemoteCall {
public:
  explicit RemoteCall(standin::RuntimeClass* inClass) : mObject(standin::CreateInstance(inClass)) {}
  ~RemoteCall() { standin::ReleaseInstance(mObject); }
  RemoteCall(const RemoteCall&) = delete;
  RemoteCall& operator=(const RemoteCall&) = delete;
  standin::RuntimeObject* Get() const { return mObject; }

private:
  standin::RuntimeObject* mObject;
};

}  // namespace

void GPlatform::RunOnMainThread(void (*inProc)(void*), void* inParam) {
  if (standin::IsMainThread()) {
    inProc(inParam);
    return;
  }
  // The class is made once, by the first call from another thread; two first calls at once wait for it.
  static std::once_flag sMade;
  static standin::RuntimeClass* sClass = nullptr;
  std::call_once(sMade, [] { sClass = MakeRemoteProcedureClass(); });
  RemoteCall call(sClass);
  *static_cast<Procedure*>(standin::IvarAddress(call.Get(), "mProc")) = inProc;
  *static_cast<void**>(standin::IvarAddress(call.Get(), "mParam")) = inParam;
  standin::PerformSelectorOnMainThread(call.Get(), "Execute");
}

u32 GPlatform::RunMainThreadCalls() {
  return static_cast<u32>(standin::RunMainThreadCalls(std::chrono::milliseconds(0)));
}

void GPlatform::SetMainThreadWakeHook(void (*inHook)()) { standin::SetMainThreadWakeHook(inHook); }
