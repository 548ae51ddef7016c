// GStringUtilities: splitting, joining, whitespace, quoting and case-blind comparison of GString text.
#pragma once

#include "core/GBuffer.h"
#include "core/GTypes.h"

class GEncoding;
class GString;
template <class T>
class GArray;

// Static operations on GString text; no instances.
class GStringUtilities {
public:
  GStringUtilities() = delete;

  // True for the framework's whitespace: the codes 8, 9, 10, 11, 13 and 32 (not the form feed).
  static bool IsWhitespace(u8 inChar);
  // Splits inText at every inSeparator into Unicode parts; empty parts are kept only with
  // inKeepEmpty (then an empty text gives one empty part). An empty separator gives the whole text.
  static void Split(const GString& inText, const GString& inSeparator, GArray<GString>& outParts, bool inKeepEmpty);
  // The parts with inSeparator between each two; no parts give a cleared string.
  static void Join(const GArray<GString>& inParts, const GString& inSeparator, GString& outText);
  // The text in inEncoding.
  static GBuffer GetBytes(const GString& inText, GEncoding* inEncoding);
  // Escapes TAB, line ends, double quotes and backslashes of the text (see GBufferUtils::EscapeUTF16).
  static void Escape(GString& ioText);
  // The escaped text between two double quotes, as the framework's text formats write it.
  static void Quote(GString& ioText);
  // Equality of the lower-case forms of both texts.
  static bool EqualsNoCase(const GString& inA, const GString& inB);

  // Decodes text of unknown encoding: a UTF-16 byte-order mark gives the Unicode encoding; otherwise the
  // candidates are tried in order (inCandidates, or when it is empty the framework's usual list) and the
  // first that decodes the bytes exactly wins, with the encoding kept. False, with outText cleared, when
  // none does.
  static bool DecodeText(const GBuffer& inBytes, GString& outText, const GArray<GEncoding*>& inCandidates);
  // The text that the protected form inProtected (hexadecimal text of scrambled UTF-8, see GDecryptInStream)
  // stands for, in the UTF-8 encoding; a cleared string when the protected form is malformed.
  static GString DecodeProtected(const GString& inProtected);
};
