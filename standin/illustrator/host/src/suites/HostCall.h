// The frame of every suite operation: the living host, the count and planned failure of the call, and no
// exception out of the C interface.
#pragma once

#include <cstddef>
#include <new>
#include <string>

#include "aihost/HostFailure.h"
#include "aihost/IllustratorHost.h"

namespace aihost {

// Runs inBody(host) for operation inOperation of inSuite and gives its result. A planned failure is returned
// before the body runs (out parameters untouched); a HostFailure becomes its code (its text the host's last
// failure), std::bad_alloc kOutOfMemoryErr, anything else kHostInternalErr; without a host, kHostInternalErr.
template <class Body>
ASErr HostCall(const char* inSuite, int inOperation, Body inBody) noexcept {
  IllustratorHost* host = IllustratorHost::Current();
  if (host == nullptr)
    return kHostInternalErr;
  try {
    const ASErr planned = host->Suites().EnterOperation(inSuite, inOperation);
    if (planned != kNoErr)
      return planned;
    return inBody(*host);
  } catch (const HostFailure& failure) {
    host->SetLastFailure(failure.what());
    return failure.Code();
  } catch (const std::bad_alloc&) {
    return kOutOfMemoryErr;
  } catch (...) {
    return kHostInternalErr;
  }
}

// Throws kBadParameterErr naming the parameter when inValue is null.
template <class T>
T* Required(T* inValue, const char* inName) {
  if (inValue == nullptr)
    throw HostFailure(kBadParameterErr, std::string(inName) + " is null");
  return inValue;
}

// The answer of every slot that the interface does not name.
ASErr NotImplemented();

// Fills a suite's unnamed slots with NotImplemented.
template <std::size_t Count>
void Reserve(AIReservedOperation (&ioSlots)[Count]) {
  for (AIReservedOperation& slot : ioSlots)
    slot = &NotImplemented;
}

}  // namespace aihost
