// Progress indicators: the value moves and is shown.
#include "core/GProgressIndicator.h"

GProgressIndicator::~GProgressIndicator() = default;

void GProgressIndicator::Advance(i64 inValue) {
  if (inValue > mValue) {
    mValue = inValue;
    Update(inValue);
  }
}

void GProgressIndicator::SetValue(i64 inValue) {
  mValue = inValue;
  Update(inValue);
}

void GProgressIndicator::Reset() {
  mValue = -1;
  Update(mValue);
}
