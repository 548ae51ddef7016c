// GProcessInfo: the installed process information.
#include "core/GProcessInfo.h"

namespace {
GProcessInfo* sInstance = nullptr;
}  // namespace

GProcessInfo::~GProcessInfo() = default;

GProcessInfo* GProcessInfo::GetInstance() { return sInstance; }

void GProcessInfo::SetInstance(GProcessInfo* inInfo) {
  // Installing another instance deletes the old one; installing the same pointer again keeps it
  // alive.
  if (sInstance != inInfo)
    delete sInstance;
  sInstance = inInfo;
}
