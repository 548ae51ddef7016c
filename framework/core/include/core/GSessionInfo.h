// GSessionInfo: the login sessions of the system.
#pragma once

#include "core/GArray.h"
#include "core/GBuffer.h"
#include "core/GTypes.h"

// One process-wide object, made on first use and deleted when the process exits; independent of the platform
// start. Keeps no state between calls.
class GSessionInfo {
public:
  GSessionInfo() = default;
  GSessionInfo(const GSessionInfo&) = delete;
  GSessionInfo& operator=(const GSessionInfo&) = delete;
  virtual ~GSessionInfo();

  // The calling process's session id.
  virtual i32 GetSessionID() = 0;
  // Empties outIDs, then adds the id of every session.
  virtual void GetSessionIDs(GArray<i32>& outIDs) = 0;
  // The name of the calling process's session.
  virtual GBuffer GetSessionName() = 0;

  // The process-wide object.
  static GSessionInfo* GetInstance();
};
