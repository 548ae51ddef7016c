// GEncoding::GetPlatformNewline, kept apart because it needs the platform layer's line-end facts.
#include "core/GEncoding.h"

#include "core/GPlatform.h"
#include "core/GString.h"

GString GEncoding::GetPlatformNewline() {
  const bool cr = GPlatform::UsesCRLineEnd();
  const bool lf = GPlatform::UsesLFLineEnd();
  return GString(cr ? (lf ? "\r\n" : "\r") : (lf ? "\n" : ""));
}
