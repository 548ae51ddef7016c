// PUNIXSessionInfo: the one login session a UNIX process knows.
#pragma once

#include "core/GSessionInfo.h"

// The session id is -1, the only id in the list, and the session name is empty.
class PUNIXSessionInfo : public GSessionInfo {
public:
  PUNIXSessionInfo() = default;
  ~PUNIXSessionInfo() override;

  i32 GetSessionID() override;
  void GetSessionIDs(GArray<i32>& outIDs) override;
  GBuffer GetSessionName() override;
};
