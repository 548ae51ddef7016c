// The one session of a UNIX process.
#include "platform/PUNIXSessionInfo.h"

PUNIXSessionInfo::~PUNIXSessionInfo() = default;

i32 PUNIXSessionInfo::GetSessionID() { return -1; }

void PUNIXSessionInfo::GetSessionIDs(GArray<i32>& outIDs) {
  outIDs.RemoveAll();
  outIDs.Append(-1);
}

GBuffer PUNIXSessionInfo::GetSessionName() { return GBuffer(); }
