// GBufferUtils: byte-level helpers of the framework's text formats (newlines, escapes, hex text, UTF-16).
#pragma once

#include "core/GBuffer.h"
#include "core/GTypes.h"

class GEncoding;
template <class T>
class GArray;

// Static operations on GBuffer bytes; no instances. The platform newline is two process-wide flags
// (CR, LF), both false until SetPlatformNewline runs at the platform start; they are set once and
// read afterwards without a lock.
class GBufferUtils {
public:
  GBufferUtils() = delete;

  // Sets the platform newline: CR, LF, or CR LF when both are set.
  static void SetPlatformNewline(bool inCR, bool inLF);
  // The two newline flags.
  static bool NewlineHasCR();
  static bool NewlineHasLF();
  // Turns every CR, LF and CR LF of 8-bit text into the platform newline.
  static void ConvertNewlines(GBuffer& ioText);
  // Escapes host-order UTF-16: TAB as \t; LF, CR, CR LF and LF CR as one \n; '"' as \"; '\' as \\.
  static void EscapeUTF16(GBuffer& ioUTF16);
  // True for the escape bytes 0x5C, 0x80 and 0xA5.
  static bool IsEscapeChar(u8 inChar);
  // Decodes pairs of hexadecimal digits into bytes, turning an escape byte followed by 't' or 'n'
  // into a TAB or the platform newline. A bad first digit counts as 15, a bad second digit makes
  // the byte 0xFF; an odd last character is ignored.
  static void DecodeHexText(const u8* inHex, i32 inSize, GBuffer& outBytes);
  // Removes the first ESC ... ESC run (both ESC units included) of host-order UTF-16; nothing when
  // there is no second ESC.
  static void RemoveLanguageTag(GBuffer& ioUTF16);
  // Exchanges the two bytes of every 16-bit pair.
  static void SwapBytes16(GBuffer& ioData);
  static void SwapUTF16(GBuffer& ioUTF16);
  // Splits bytes at every byte of inSeparators; empty parts are kept only with inKeepEmpty.
  static void Split(const GBuffer& inText, const GArray<char>& inSeparators, GArray<GBuffer>& outParts,
                    bool inKeepEmpty);
  // The parts with inSeparator between each two.
  static void Join(const GArray<GBuffer>& inParts, const GBuffer& inSeparator, GBuffer& outText);
  // Drops trailing zero bytes, or with inUTF16 trailing zero units (an odd last byte goes too).
  static GBuffer& TrimTrailingZeros(GBuffer& ioData, bool inUTF16);
  // The step that bytes read from a package go through before they are decoded as text: it hands them on as
  // they are (no byte, length or representation changes) and returns ioBytes.
  static GBuffer& PreprocessBytes(GBuffer& ioBytes);
  // inBytes taken as text of inEncoding, returned in NFC UTF-16.
  static GBuffer& ToUnicode(GBuffer& outUTF16, const GBuffer& inBytes, GEncoding* inEncoding);
};
