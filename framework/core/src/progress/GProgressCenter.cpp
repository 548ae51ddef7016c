// The progress centre's indicator and the installed centre.
#include "core/GProgressCenter.h"

#include "core/GProgressIndicator.h"

namespace {

// The installed centre. SetInstance replaces it and hands back the one it replaced, so the caller
// decides whether to delete that one.
GProgressCenter* sCenter = nullptr;

}  // namespace

GProgressCenter::~GProgressCenter() {
  if (mOwnsIndicator)
    delete mIndicator;
}

void GProgressCenter::Cancel() {}

void GProgressCenter::SetIndicator(GProgressIndicator* inIndicator) {
  // Passing the current indicator again returns here. Without this check, an owned indicator would
  // be deleted and then kept as mIndicator.
  if (inIndicator == mIndicator)
    return;
  if (mIndicator != nullptr && mOwnsIndicator)
    delete mIndicator;
  mIndicator = inIndicator;
}

void GProgressCenter::ResetIndicator() {
  if (mIndicator != nullptr)
    mIndicator->Reset();
}

GProgressCenter* GProgressCenter::GetInstance() { return sCenter; }

GProgressCenter::Previous GProgressCenter::SetInstance(GProgressCenter* inCenter) {
  // The result records whether a centre was installed, together with the replaced pointer, which
  // is null when there was none.
  Previous previous{sCenter != nullptr, sCenter};
  sCenter = inCenter;
  return previous;
}
