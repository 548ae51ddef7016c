// GSimpleEncoding: the table-driven single-byte encoding behind MacRoman, PDFDoc, WinAnsi, Standard and
// MacExpert.
#pragma once

#include "core/GArray.h"
#include "core/GBuffer.h"
#include "core/GCharCode.h"
#include "core/GCustomEncoding.h"
#include "core/GHashMap.h"

// A byte encoding of 256 codes, each with an optional glyph name and an optional Unicode text. The subclass
// constructors fill the tables through AddMapping; afterwards nothing changes them, so conversions read them
// without a lock. In both maps the first code added under a name or a Unicode value keeps it.
//
// Decoding gives each byte its Unicode text ('@' and kLossy for a byte without one); encoding looks every
// UTF-16 unit up in the code map ('@' and kLossy when absent). Both read derived indexes that AddMapping keeps
// in step with the tables: the one-unit texts by code, and the codes of one-unit values in pages of 256 units.
class GSimpleEncoding : public GCustomEncoding {
public:
  // An encoding named inName with empty tables (256 empty entries, no code defined).
  explicit GSimpleEncoding(const GBuffer& inName);
  ~GSimpleEncoding() override;

  // Gives inCode the glyph name inGlyph (when inForce is true or inGlyph is not empty) and the Unicode text
  // inUnicode (when not empty); each map learns the new key unless it already holds it.
  void AddMapping(u8 inCode, const GBuffer& inGlyph, const GCharCode& inUnicode, bool inForce);
  void AddMapping(u8 inCode, const GBuffer& inGlyph, u16 inUnit);
  void AddMapping(u8 inCode, const GBuffer& inGlyph);
  void AddMapping(u8 inCode, u16 inUnit);
  // True when the code has a glyph name or a Unicode text.
  bool IsDefined(u8 inCode) const;
  // True when the code decodes exactly to the one unit of its own value.
  bool DecodesToItself(u8 inCode) const { return mDecodeEntries[inCode] == inCode; }

  // Appends each byte's Unicode text; a byte without one gives U+0040 and kLossy.
  u32 ConvertToUnicode(const GBuffer& inSource, GEncoding* inTarget, GBuffer& outTarget) override;
  // The glyph name of a one-byte code that has one; false for anything else.
  bool GetGlyphName(const GCharCode& inCode, GBuffer& outName) override;
  // The one-byte code of the glyph name; an empty code when the name has none.
  void GetCharCode(const GBuffer& inName, GCharCode& outCode) override;
  const GBuffer& GetName() override;
  // Encodes each whole UTF-16 unit (an odd last byte is ignored); a unit without a code gives '@' and kLossy.
  u32 ConvertFromUnicode(const GBuffer& inUTF16, GBuffer& outTarget) override;

private:
  // ConvertToUnicode for sources with a code whose text is longer than one unit.
  u32 AppendTexts(const GBuffer& inSource, GBuffer& outTarget) const;
  // Gives inCode the Unicode text inUnicode (not empty) in the decode entries, the code map and its page.
  void AddUnicodeText(u8 inCode, const GCharCode& inUnicode);
  // Finds again the runs of codes below 128 that decode to the unit of their own value and of units below 128
  // that encode to the code of their own value.
  void FindPlainRuns();

  GBuffer mName;
  GArray<GBuffer> mGlyphNames;
  u8 mDefined[256];
  GHashMap<GBuffer, u8> mNameMap;
  GArray<GBuffer> mUnicodeTexts;
  GHashMap<GCharCode, u8> mCodeMap;

  // How each code decodes: the unit in the low 16 bits and a kind above them: one unit (0), '@' for no text
  // (kNoText) or its longer text from mUnicodeTexts (kLongerText).
  static constexpr u32 kNoText = 1u << 16;
  static constexpr u32 kLongerText = 2u << 16;
  u32 mDecodeEntries[256];
  // The code map's one-unit values: page inUnit >> 8 (null when empty), entry inUnit & 0xFF holds code + 1,
  // 0 for none.
  u16* mEncodePages[256];
  // The longest such runs, as first value and span (-1: none); the conversions copy them 16 at a time.
  i32 mPlainDecodeLow;
  i32 mPlainDecodeSpan;
  i32 mPlainEncodeLow;
  i32 mPlainEncodeSpan;
};
