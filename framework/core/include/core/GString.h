// GString: the framework's text type, bytes in their own encoding converted lazily to NFC UTF-16.
#pragma once

#include <string>

#include "core/GBuffer.h"
#include "core/GTypes.h"

class GEncoding;
template <class T>
class GArray;

// A text held as bytes in the encoding they came in, together with one counted reference on that
// encoding (null: a cleared string, which reads as empty text). The working form is UTF-16 in host
// byte order under the Unicode encoding, normalised to NFC when text is converted into it; positions
// and counts of the character operations are in UTF-16 units.
//
// Reading operations may convert a string in place to its Unicode form (the value never changes, the
// representation does), so a string, even a constant one, is used by one thread at a time. Strings
// on different threads may share an encoding object: its use count is atomic. Empty strings are never
// converted by reading operations, so the shared kEmpty stays as it is.
class GString {
public:
  // A static cleared string, returned by reference by lookups that find nothing. Never changed.
  static const GString kEmpty;

  // A cleared string: no bytes, no encoding (constant-initialised, so kEmpty exists before any code runs).
  constexpr GString() : mBytes(), mEncoding(nullptr) {}
  // A text literal: the bytes as they are (no terminator), in the ASCII encoding. inCString is not null.
  GString(const char* inCString);
  // The bytes (buffer copy rules) in inEncoding (not null), then NormalizeEncoding(inKeepEncoding).
  GString(const GBuffer& inBytes, GEncoding* inEncoding, bool inKeepEncoding);
  // inLength bytes from inData in inEncoding (not null), then NormalizeEncoding(inKeepEncoding).
  GString(const void* inData, i32 inLength, GEncoding* inEncoding, bool inKeepEncoding);
  // A C string of inEncoding (its length as the encoding counts it); a null pointer gives empty bytes.
  GString(const void* inCString, GEncoding* inEncoding, bool inKeepEncoding);
  // The decimal text of a number in the ASCII encoding.
  explicit GString(int inValue);
  explicit GString(long long inValue);
  // The text of inValue printed with the format inFormat (as GBuffer::FormatDouble), in ASCII.
  GString(const GBuffer& inFormat, double inValue);
  GString(const GString& inOther);
  GString& operator=(const GString& inOther);
  ~GString();

  // As the constructors, on an existing string.
  void Set(const void* inCString, GEncoding* inEncoding, bool inKeepEncoding);
  void Set(const GBuffer& inBytes, GEncoding* inEncoding, bool inKeepEncoding);
  // As Set, taking the bytes of ioBytes without copying them: the two buffers exchange their contents, so that
  // ioBytes holds the string's previous bytes afterwards (a reader's scratch buffer keeps a block to reuse).
  void TakeBytes(GBuffer& ioBytes, GEncoding* inEncoding, bool inKeepEncoding);
  // The "%d" text of inValue in ASCII.
  void SetInt(i32 inValue);
  // The fixed-point text of inValue with at most inPrecision decimals (GBuffer::SetDouble), in ASCII.
  void SetDouble(double inValue, u32 inPrecision);
  // Length 0 and no encoding; the byte block is kept.
  void Clear();
  // True when the string holds no bytes, whatever its encoding.
  bool IsEmpty() const { return mBytes.mLength <= 0; }

  // The stored bytes in the string's own encoding.
  const GBuffer& GetBuffer() const { return mBytes; }
  // The string's encoding (no reference added); null for a cleared string.
  GEncoding* GetEncoding() const { return mEncoding; }

  // false: a string not in the Unicode encoding is converted to it (without normalisation);
  // true: the encoding stays and its Normalize hook runs on the bytes.
  void NormalizeEncoding(bool inKeepEncoding);
  // Converts the string in place to NFC UTF-16 in the Unicode encoding; a cleared string becomes an
  // empty Unicode string.
  void ConvertToUnicode();

  // The text in inTarget into outBytes; returns the conversion result (1 exact, 2 lossy, 4 failed).
  // A cleared string gives empty bytes and 1.
  u32 GetBytes(GBuffer& outBytes, GEncoding* inTarget) const;
  // The same, result dropped.
  GBuffer GetBytes(GEncoding* inTarget) const;
  // The text in inTarget as a standard string of bytes.
  std::string ToStdString(GEncoding* inTarget) const;
  // True when inBytes decode exactly in inEncoding; encodings outside the framework's own six are
  // trusted without a test.
  static bool CanDecode(const GBuffer& inBytes, GEncoding* inEncoding);

  // Equal texts compare equal across encodings (through their NFC UTF-16 forms).
  bool operator==(const GString& inOther) const;
  bool operator!=(const GString& inOther) const { return !(*this == inOther); }
  // MurmurHash2 of the NFC UTF-16 form: equal strings hash alike.
  u32 Hash() const;

  // Appends inOther; the result is in the common encoding, or in the Unicode encoding when the two differ.
  GString& operator+=(const GString& inOther);

  // Unit searches: the index, or -1.
  i32 Find(u16 inChar, i32 inFrom) const;
  i32 ReverseFind(u16 inChar, i32 inLimit) const;
  // The first occurrence of inWhat at or after inFrom, or -1; an empty inWhat gives 0.
  i32 Find(const GString& inWhat, i32 inFrom) const;
  // The part of inCount units from inPos (-1: to the end; 0 or another negative count: empty; a
  // count past the end is cut; inPos past the end: empty), in the Unicode encoding, normalised.
  GString Mid(i32 inPos, i32 inCount) const;
  // The same into outPart, without the second normalisation.
  void Mid(GString& outPart, i32 inPos, i32 inCount) const;
  // Removes inCount units at inPos (both inside the text).
  void Remove(i32 inPos, i32 inCount);
  // Inserts inText's UTF-16 form at unit inPos (inside the text or at its end).
  void Insert(i32 inPos, const GString& inText);
  // Inserts one unit; nothing when inPos lies beyond the end.
  void Insert(i32 inPos, u16 inChar);
  // Replaces every inFind at or after unit inFrom by inReplace (inserted text is not searched again);
  // true when something was replaced, false for an empty inFind.
  bool ReplaceAll(i32 inFrom, const GString& inFind, const GString& inReplace);
  // Every unit inOld at or after inFrom becomes inNew; true when inOld occurred.
  bool ReplaceAll(i32 inFrom, u16 inOld, u16 inNew);
  // Unit by unit through the C library's wide-character case mapping of the current locale.
  void ToLower();
  void ToUpper();

  // Replaces "%1".."%9" by the numbered arguments and each "%s" by the next argument in turn;
  // markers without an argument stay, inserted texts are not scanned again. Returns this string.
  GString& Format(const GArray<GString*>& inArgs);
  GString& Format(const GString& inArg);

  // The leading decimal number of the text (as atol), cut to 32 bits.
  i32 ToInt() const;
  i64 ToInt64() const;
  double ToDouble() const;

private:
  // The UTF-16 form into outUTF16 (empty for a cleared string, the bytes for a Unicode string).
  void GetUTF16(GBuffer& outUTF16) const;
  // The in-place conversion of the reading operations; leaves empty strings alone.
  void PrepareUnicode() const;
  void SetEncoding(GEncoding* inEncoding) const;
  void SetNumberText(GBuffer inText);

  mutable GBuffer mBytes;
  mutable GEncoding* mEncoding;
};

// A copy of inLeft with inRight appended.
GString operator+(const GString& inLeft, const GString& inRight);
