// A test fixture with the framework's encodings installed and fresh string tables.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "core/GASCIIEncoding.h"
#include "core/GBuffer.h"
#include "core/GBufferUtils.h"
#include "core/GMacRomanEncoding.h"
#include "core/GString.h"
#include "core/GStringTables.h"
#include "core/GUTF8Encoding.h"
#include "core/GUnicodeEncoding.h"
#include "core/GWinAnsiEncoding.h"

// Installs the encodings the string tables name, sets the CR newline and starts the tables; stops and
// releases everything after the test.
class GStringTablesFixture : public ::testing::Test {
protected:
  void SetUp() override {
    GUnicodeEncoding::InitGlyphTables();
    GASCIIEncoding::SetInstance(new GASCIIEncoding);
    GUnicodeEncoding::SetInstance(new GUnicodeEncoding);
    GUTF8Encoding::SetInstance(new GUTF8Encoding);
    GWinAnsiEncoding::SetInstance(new GWinAnsiEncoding);
    GMacRomanEncoding::SetInstance(new GMacRomanEncoding);
    GBufferUtils::SetPlatformNewline(true, false);
    GStringTables::Initialize();
  }

  void TearDown() override {
    GStringTables::Terminate();
    GMacRomanEncoding::SetInstance(nullptr);
    GWinAnsiEncoding::SetInstance(nullptr);
    GUTF8Encoding::SetInstance(nullptr);
    GUnicodeEncoding::SetInstance(nullptr);
    GASCIIEncoding::SetInstance(nullptr);
    GUnicodeEncoding::FreeGlyphTables();
  }

  // Registers one plain row for inLanguage in WinAnsi.
  static void Register(const char* inLanguage, u32 inID, const char* inText) {
    const GStringTableItem row{inID, inText};
    GStringTables::RegisterStrings(GBuffer(inLanguage), "WinAnsiEncoding", &row, 1, false);
  }
};

// A text in UTF-8, for comparisons.
inline std::string Utf8(const GString& inText) { return inText.ToStdString(GUTF8Encoding::GetInstance()); }
