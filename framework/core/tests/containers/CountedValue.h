// An element type for container tests that counts its live objects.
#pragma once

#include <ostream>

#include "core/GTypes.h"

// A value that counts its live objects, so that tests see leaked or doubly destroyed elements; a destroyed
// object's value is overwritten so that reading it afterwards shows. Its hash sends many values to the same
// home slot, so that maps keyed by it probe.
class CountedValue {
public:
  static inline i64 sLive = 0;
  static inline i64 sConstructed = 0;

  CountedValue() : CountedValue(0) {}
  CountedValue(i32 inValue) : mValue(inValue) { Count(); }
  CountedValue(const CountedValue& inOther) : mValue(inOther.mValue) { Count(); }
  CountedValue& operator=(const CountedValue& inOther) {
    mValue = inOther.mValue;
    return *this;
  }
  ~CountedValue() {
    --sLive;
    mValue = -999999;
  }

  bool operator==(const CountedValue& inOther) const { return mValue == inOther.mValue; }
  u32 Hash() const { return static_cast<u32>(mValue) % 11; }

  i32 mValue;

private:
  static void Count() {
    ++sLive;
    ++sConstructed;
  }
};

inline std::ostream& operator<<(std::ostream& ioStream, const CountedValue& inValue) {
  return ioStream << "Counted(" << inValue.mValue << ")";
}
