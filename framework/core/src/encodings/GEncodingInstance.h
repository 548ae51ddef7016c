// GEncodingInstance: the holder of one process-wide encoding object (the getters and setters of the
// encoding classes).
#pragma once

#include "core/GBuffer.h"
#include "core/GEncoding.h"

// A static holder that is null at load: Set adds a reference to the new object (when not null), releases
// the previous one (when not null) and stores the new one. At process exit a reference still held is
// released. Set is called only during the framework start and stop.
class GEncodingInstance {
public:
  constexpr GEncodingInstance() : mObject(nullptr) {}
  ~GEncodingInstance() {
    if (mObject != nullptr)
      mObject->Release();
  }
  GEncodingInstance(const GEncodingInstance&) = delete;
  GEncodingInstance& operator=(const GEncodingInstance&) = delete;

  GEncoding* Get() const { return mObject; }
  void Set(GEncoding* inEncoding) {
    if (inEncoding != nullptr)
      inEncoding->AddRef();
    GEncoding* previous = mObject;
    mObject = inEncoding;
    if (previous != nullptr)
      previous->Release();
  }

private:
  GEncoding* mObject;
};

// A buffer that borrows a C-string literal: the static names of the encodings, made at load without
// allocating.
inline GBuffer GBorrowedText(const char* inLiteral) {
  GBuffer text;
  text.SetReference(inLiteral);
  return text;
}
