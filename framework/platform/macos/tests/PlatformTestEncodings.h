// The encodings that the platform layer's texts go through, installed once per test run.
#pragma once

#include "core/GASCIIEncoding.h"
#include "core/GUTF8Encoding.h"
#include "core/GUnicodeEncoding.h"

inline void InstallTestEncodings() {
  if (GASCIIEncoding::GetInstance() == nullptr)
    GASCIIEncoding::SetInstance(new GASCIIEncoding);
  if (GUnicodeEncoding::GetInstance() == nullptr)
    GUnicodeEncoding::SetInstance(new GUnicodeEncoding);
  if (GUTF8Encoding::GetInstance() == nullptr)
    GUTF8Encoding::SetInstance(new GUTF8Encoding);
}
