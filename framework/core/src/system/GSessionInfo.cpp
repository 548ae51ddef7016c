// GSessionInfo: the process-wide session information, made on first use and kept until the process exits.
#include "core/GSessionInfo.h"

#include "platform/PUNIXSessionInfo.h"

GSessionInfo::~GSessionInfo() = default;

GSessionInfo* GSessionInfo::GetInstance() {
  static PUNIXSessionInfo sInstance;
  return &sInstance;
}
