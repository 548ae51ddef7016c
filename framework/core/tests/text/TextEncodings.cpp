// Installs the framework's encoding objects for text tests and benchmarks, as the framework start does.
#include "TextEncodings.h"

#include <cstring>

#include "core/GASCIIEncoding.h"
#include "core/GMacExpertEncoding.h"
#include "core/GMacRomanEncoding.h"
#include "core/GPDFDocEncoding.h"
#include "core/GStandardEncoding.h"
#include "core/GString.h"
#include "core/GUTF8Encoding.h"
#include "core/GUnicodeEncoding.h"
#include "core/GWinAnsiEncoding.h"

namespace {
bool sInstalled = false;
GEncoding* sMacExpert = nullptr;
void (*sInstallPlatform)() = nullptr;
void (*sRemovePlatform)() = nullptr;
}  // namespace

void SetPlatformEncodingHooks(void (*inInstall)(), void (*inRemove)()) {
  sInstallPlatform = inInstall;
  sRemovePlatform = inRemove;
}

void InstallTextEncodings() {
  // Another suite of the same process may have started them already.
  if (sInstalled || GUnicodeEncoding::GetInstance() != nullptr) {
    return;
  }
  sInstalled = true;
  if (sInstallPlatform != nullptr) {
    sInstallPlatform();
  }
  GUnicodeEncoding::InitGlyphTables();
  GASCIIEncoding::SetInstance(new GASCIIEncoding);
  GMacRomanEncoding::SetInstance(new GMacRomanEncoding);
  GPDFDocEncoding::SetInstance(new GPDFDocEncoding);
  GUnicodeEncoding::SetInstance(new GUnicodeEncoding);
  sMacExpert = new GMacExpertEncoding;
  GMacExpertEncoding::SetInstance(sMacExpert);
  GStandardEncoding::SetInstance(new GStandardEncoding);
  GUTF8Encoding::SetInstance(new GUTF8Encoding);
  GWinAnsiEncoding::SetInstance(new GWinAnsiEncoding);
}

void RemoveTextEncodings() {
  if (!sInstalled) {
    return;
  }
  sInstalled = false;
  GUnicodeEncoding::FreeGlyphTables();
  GWinAnsiEncoding::SetInstance(nullptr);
  GUTF8Encoding::SetInstance(nullptr);
  GUnicodeEncoding::SetInstance(nullptr);
  GStandardEncoding::SetInstance(nullptr);
  GPDFDocEncoding::SetInstance(nullptr);
  GMacRomanEncoding::SetInstance(nullptr);
  GMacExpertEncoding::SetInstance(nullptr);
  sMacExpert = nullptr;
  GASCIIEncoding::SetInstance(nullptr);
  if (sRemovePlatform != nullptr) {
    sRemovePlatform();
  }
}

GEncoding* MacExpertEncoding() { return sMacExpert; }

bool NfcAvailable() {
  GBuffer text = UnitsBuffer(u"e\u0301");
  GUnicodeEncoding::GetInstance()->Normalize(text);
  return BufferUnits(text) == u"\u00E9";
}

GBuffer UnitsBuffer(const std::u16string& inUnits) {
  return GBuffer(inUnits.data(), static_cast<i32>(2 * inUnits.size()));
}

GString UnicodeText(const std::u16string& inUnits, bool inKeep) {
  return GString(UnitsBuffer(inUnits), GUnicodeEncoding::GetInstance(), inKeep);
}

GString BytesText(const std::string& inBytes, GEncoding* inEncoding) {
  return GString(inBytes.data(), static_cast<i32>(inBytes.size()), inEncoding, true);
}

std::string BufferBytes(const GBuffer& inBuffer) {
  if (inBuffer.mLength <= 0) {
    return std::string();
  }
  return std::string(reinterpret_cast<const char*>(inBuffer.mData), static_cast<size_t>(inBuffer.mLength));
}

std::u16string BufferUnits(const GBuffer& inBuffer) {
  std::u16string units(static_cast<size_t>(inBuffer.mLength > 0 ? inBuffer.mLength / 2 : 0), u'\0');
  if (!units.empty()) {
    std::memcpy(&units[0], inBuffer.mData, 2 * units.size());
  }
  return units;
}

std::u16string Units(const GString& inText) {
  return BufferUnits(inText.GetBytes(GUnicodeEncoding::GetInstance()));
}
