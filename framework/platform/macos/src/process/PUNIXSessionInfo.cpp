// The one session of a UNIX process, and the process-wide session information.
#include "platform/PUNIXSessionInfo.h"

GSessionInfo::~GSessionInfo() = default;

GSessionInfo* GSessionInfo::GetInstance() {
  static PUNIXSessionInfo sInstance;
  return &sInstance;
}

PUNIXSessionInfo::~PUNIXSessionInfo() = default;

i32 PUNIXSessionInfo::GetSessionID() {
  return -1;
}

void PUNIXSessionInfo::GetSessionIDs(GArray<i32>& outIDs) {
  outIDs.RemoveAll();
  outIDs.Append(-1);
}

GBuffer PUNIXSessionInfo::GetSessionName() {
  return GBuffer();
}
