// Data of the single-byte encodings: the Latin character set, the code-to-Unicode tables of MacRoman,
// WinAnsi and PDFDoc, and the MacExpert glyphs (generated into GSingleByteTables.cpp).
#pragma once

#include <cstddef>

#include "core/GTypes.h"

namespace GSingleByteTables {

// One glyph of the Latin character set with its code in each encoding; 0 means the encoding lacks it.
struct LatinRow {
  u8 standard;
  u8 macRoman;
  u8 winAnsi;
  u8 pdfDoc;
  const char* glyph;
};

// One glyph of the expert character set with its MacExpert code.
struct ExpertRow {
  u8 code;
  const char* glyph;
};

// The Latin rows in byte order of their glyph names, followed by two rows of second codes ("hyphen" at
// WinAnsi 0xAD, "space" at MacRoman 0xCA and WinAnsi 0xA0). PDFDoc uses only the first rows.
constexpr std::size_t kLatinRowCount = 231;
constexpr std::size_t kPDFDocLatinRowCount = 229;
extern const LatinRow kLatin[kLatinRowCount];

// Code to host UTF-16 unit; 0 means the code has no Unicode value (code 0 never has one).
extern const u16 kMacRomanToUnicode[256];
extern const u16 kWinAnsiToUnicode[256];
extern const u16 kPDFDocToUnicode[256];

constexpr std::size_t kExpertRowCount = 165;
extern const ExpertRow kMacExpert[kExpertRowCount];

}  // namespace GSingleByteTables
