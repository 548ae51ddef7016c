// The identifier of a named inter-process object: letters, digits and '_' only.
#pragma once

#include "core/GBuffer.h"

class GString;

// A byte string naming a shared block or one of its segments. Every byte is one of "A"-"Z", "a"-"z", "0"-"9"
// or "_", so that both processes form the same object names; an identifier may be empty. A plain value.
class GIPCIdentifier {
public:
  GIPCIdentifier() = default;
  // The text as ASCII bytes; fails with 40162 when the text does not survive the round trip to ASCII and back
  // or holds a byte outside the allowed set. Empty text gives an empty identifier.
  explicit GIPCIdentifier(const GString& inText);
  // The bytes of the C string (null gives an empty identifier); 40162 for a byte outside the allowed set.
  explicit GIPCIdentifier(const char* inText);
  // The buffer's bytes; 40162 for a byte outside the allowed set.
  explicit GIPCIdentifier(const GBuffer& inBytes);

  // The concatenation of both identifiers.
  GIPCIdentifier operator+(const GIPCIdentifier& inOther) const;
  bool operator==(const GIPCIdentifier& inOther) const { return mBytes == inOther.mBytes; }

  const GBuffer& GetBuffer() const { return mBytes; }
  i32 GetLength() const { return mBytes.mLength; }
  bool IsEmpty() const { return mBytes.IsEmpty(); }

private:
  // Throws 40162 unless every byte of mBytes is allowed.
  void Check() const;

  GBuffer mBytes;
};
