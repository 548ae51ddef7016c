// GDictText: the "#BEGINDICT" ... "#ENDDICT" text form of a flat key/value map.
#pragma once

#include "core/GBin2TextStream.h"
#include "core/GBuffer.h"
#include "core/GHashMap.h"
#include "core/GString.h"
#include "core/GText2BinStream.h"

// The block: "#BEGINDICT" NL, one line per pair (the quoted, escaped key, one space, the quoted, escaped
// value, NL), "#ENDDICT" NL, where NL is the platform newline (CR). The Printer Processor reads and writes
// the same blocks. Keys are GBuffer (bytes carried as ASCII text, characters outside ASCII become '@' on
// reading) or GString; values are GString. Pairs are written in the map's slot order.
//
// Reading tolerates indentation before a key, anything after the value's closing quote, empty lines right
// after "#BEGINDICT" and right before the end, and CR, LF or CR LF line ends. The block ends with "#ENDDICT"
// or any other word that starts with '#' (true); an empty line between pairs, a key without a value on its
// line, a key or value whose bytes do not decode in the stream's encoding (its text could not be written back
// as it was read) or the end of the data gives false, with the pairs read so far left in the map.
class GDictText {
public:
  // "#BEGINDICT" and "#ENDDICT", made on first use.
  static const GString& GetBeginMarker();
  static const GString& GetEndMarker();

  // The key as text: GBuffer keys through the ASCII encoding, text keys as they are.
  static GString KeyToText(const GBuffer& inKey);
  static const GString& KeyToText(const GString& inKey) { return inKey; }
  // The text read as a key: ASCII bytes (lossy characters replaced) or the text itself.
  static void TextToKey(const GString& inText, GBuffer& outKey);
  static void TextToKey(const GString& inText, GString& outKey) { outKey = inText; }

  // Writes the whole block at the stream's current place, in the stream's encoding.
  template <class K>
  static void Write(const GHashMap<K, GString>& inMap, GText2BinStream& ioText) {
    ioText.WriteText(GetBeginMarker());
    ioText.WriteNewline();
    const GString blank(" ");
    for (i32 slot = 0; slot < inMap.mCapacity; ++slot) {
      if (!inMap.IsUsed(slot))
        continue;
      ioText.WriteQuoted(KeyToText(inMap.KeyAt(slot)));
      ioText.WriteText(blank);
      ioText.WriteQuoted(inMap.ValueAt(slot));
      ioText.WriteNewline();
    }
    ioText.WriteText(GetEndMarker());
    ioText.WriteNewline();
  }

  // Whether the bytes of a text read from a stream decode exactly in its encoding, so that the text holds every
  // character they stand for.
  static bool IsDecodable(const GString& inText);

  // Replaces outText by the same block built in memory.
  static void WriteToString(const GHashMap<GBuffer, GString>& inMap, GString& outText);

  // Reads one block into outMap (emptied first); see the class comment for the result.
  template <class K>
  static bool Read(GHashMap<K, GString>& outMap, GBin2TextStream& ioText) {
    outMap.RemoveAll();
    GString word;
    if (!ioText.ReadToken(word) || word != GetBeginMarker())
      return false;
    ioText.SkipWhitespace(true);
    GString keyText;
    GString value;
    K key;
    for (;;) {
      ioText.SkipWhitespace(false);
      if (!ioText.ReadQuotedString(keyText))
        break;
      ioText.SkipWhitespace(false);
      if (!ioText.ReadQuotedString(value) || !IsDecodable(keyText) || !IsDecodable(value))
        return false;
      ioText.SkipLine();
      TextToKey(keyText, key);
      outMap.Insert(key, value);
    }
    return EndsBlock(ioText);
  }

private:
  // The word after the last pair: true for "#ENDDICT" or another '#' word, whose line is dropped.
  static bool EndsBlock(GBin2TextStream& ioText);
};
