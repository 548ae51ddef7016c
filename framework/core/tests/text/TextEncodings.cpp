// Installs the framework's encoding objects for text tests and benchmarks, as the framework start does.
#include "TextEncodings.h"

#include <cstring>
#include <vector>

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
// What InstallTextEncodings installed itself, released by RemoveTextEncodings in reverse order.
std::vector<void (*)()> sRemovals;

// Installs the encoding unless another suite of the process has installed one already: a suite that
// installed only a few must not leave the others missing.
template <class Encoding>
void InstallMissing() {
  if (Encoding::GetInstance() != nullptr) {
    return;
  }
  Encoding::SetInstance(new Encoding);
  sRemovals.push_back([] { Encoding::SetInstance(nullptr); });
}
}  // namespace

void SetPlatformEncodingHooks(void (*inInstall)(), void (*inRemove)()) {
  sInstallPlatform = inInstall;
  sRemovePlatform = inRemove;
}

void InstallTextEncodings() {
  if (sInstalled) {
    return;
  }
  sInstalled = true;
  if (sInstallPlatform != nullptr) {
    sInstallPlatform();
  }
  GUnicodeEncoding::InitGlyphTables();
  InstallMissing<GASCIIEncoding>();
  InstallMissing<GMacRomanEncoding>();
  InstallMissing<GPDFDocEncoding>();
  InstallMissing<GUnicodeEncoding>();
  // MacExpert and Standard have no getter: ours are always the ones installed (after the Unicode object,
  // whose glyph names they look up).
  sMacExpert = new GMacExpertEncoding;
  GMacExpertEncoding::SetInstance(sMacExpert);
  GStandardEncoding::SetInstance(new GStandardEncoding);
  InstallMissing<GUTF8Encoding>();
  InstallMissing<GWinAnsiEncoding>();
}

void RemoveTextEncodings() {
  if (!sInstalled) {
    return;
  }
  sInstalled = false;
  GUnicodeEncoding::FreeGlyphTables();
  GStandardEncoding::SetInstance(nullptr);
  GMacExpertEncoding::SetInstance(nullptr);
  sMacExpert = nullptr;
  while (!sRemovals.empty()) {
    sRemovals.back()();
    sRemovals.pop_back();
  }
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
