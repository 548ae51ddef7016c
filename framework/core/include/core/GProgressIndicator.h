// GProgressIndicator: what shows the progress of long operations.
#pragma once

#include "core/GTypes.h"

// {value, maximum}; Update shows a value. Implemented by whatever shows progress; used by the progress
// centre's thread.
class GProgressIndicator {
public:
  explicit GProgressIndicator(i64 inMaximum = 0) : mValue(0), mMaximum(inMaximum) {}
  virtual ~GProgressIndicator();
  GProgressIndicator(const GProgressIndicator&) = delete;
  GProgressIndicator& operator=(const GProgressIndicator&) = delete;

  // Shows inValue (the indicator's value, or -1 after Reset).
  virtual void Update(i64 inValue) = 0;

  // Moves forward only: when inValue is greater than the value, the value becomes inValue and is shown.
  void Advance(i64 inValue);
  // The value becomes inValue, which is shown.
  void SetValue(i64 inValue);
  // The value becomes -1, which is shown.
  void Reset();

  i64 GetValue() const { return mValue; }
  i64 GetMaximum() const { return mMaximum; }
  void SetMaximum(i64 inMaximum) { mMaximum = inMaximum; }

private:
  i64 mValue;
  i64 mMaximum;
};
