// A test fixture with the framework's encodings installed and fresh string tables.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "core/GBuffer.h"
#include "core/GBufferUtils.h"
#include "core/GPlatform.h"
#include "core/GString.h"
#include "core/GStringTables.h"
#include "testing/EncodingFixtures.h"
#include "testing/TemporaryFolder.h"
#include "testing/TestText.h"

// Installs the encodings the string tables name, sets the CR newline and starts the tables; stops and
// releases everything after the test.
class GStringTablesFixture : public testsupport::EncodingTest<> {
protected:
  void SetUp() override {
    EncodingTest::SetUp();
    GBufferUtils::SetPlatformNewline(true, false);
    GStringTables::Initialize();
  }

  void TearDown() override {
    GStringTables::Terminate();
    EncodingTest::TearDown();
  }

  // Registers one plain row for inLanguage in WinAnsi.
  static void Register(const char* inLanguage, u32 inID, const char* inText) {
    const GStringTableItem row{inID, inText};
    GStringTables::RegisterStrings(GBuffer(inLanguage), "WinAnsiEncoding", &row, 1, false);
  }
};

// GStringTablesFixture with the platform started (the system encoding of files without a byte-order mark) and
// a fresh folder mFolder for files, removed afterwards.
class GStringFilesFixture : public GStringTablesFixture {
protected:
  void SetUp() override {
    GStringTablesFixture::SetUp();
    GPlatform::Init();
    mFolder = mTemporary.GetPath();
    ASSERT_FALSE(mFolder.empty());
  }
  void TearDown() override {
    GPlatform::Terminate();
    GStringTablesFixture::TearDown();
  }

  std::string mFolder;

private:
  testsupport::TemporaryFolder mTemporary{"gstringfiles"};
};

using testsupport::Utf8;
