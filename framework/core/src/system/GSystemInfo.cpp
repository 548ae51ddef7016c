// GSystemInfo: the installed system description.
#include "core/GSystemInfo.h"

namespace {
GSystemInfo* sInstance = nullptr;
}  // namespace

GSystemInfo::~GSystemInfo() = default;

GSystemInfo* GSystemInfo::GetInstance() { return sInstance; }

void GSystemInfo::SetInstance(GSystemInfo* inInfo) {
  // The previous instance is deleted when replaced; passing the installed pointer again leaves it
  // as it is.
  if (sInstance != inInfo)
    delete sInstance;
  sInstance = inInfo;
}
