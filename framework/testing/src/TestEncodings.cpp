// The framework's encodings installed for a test or a benchmark.
#include "testing/TestEncodings.h"

#include "core/GASCIIEncoding.h"
#include "core/GMacExpertEncoding.h"
#include "core/GMacRomanEncoding.h"
#include "core/GPDFDocEncoding.h"
#include "core/GPlatformEncodingFactory.h"
#include "core/GStandardEncoding.h"
#include "core/GUTF8Encoding.h"
#include "core/GUnicodeEncoding.h"
#include "core/GWinAnsiEncoding.h"
#include "platform/PMacPlatformEncodingFactory.h"

namespace testsupport {

namespace {

// These name the innermost live scope's objects for MacExpert() and Standard(). Each scope that
// makes them saves the outer values and puts them back at its end.
GEncoding* sMacExpert = nullptr;
GEncoding* sStandard = nullptr;

// Gives InstallMissing a plain function pointer that creates the object.
template <class Encoding>
GEncoding* Make() {
  return new Encoding;
}

}  // namespace

// Each encoding is installed only when its slot is empty, so an outer scope's objects or a running
// framework's objects stay in place.
TestEncodings::TestEncodings(Platform inPlatform) {
  InstallMissing(&GASCIIEncoding::GetInstance, &GASCIIEncoding::SetInstance, &Make<GASCIIEncoding>);
  InstallMissing(&GMacRomanEncoding::GetInstance, &GMacRomanEncoding::SetInstance, &Make<GMacRomanEncoding>);
  InstallMissing(&GPDFDocEncoding::GetInstance, &GPDFDocEncoding::SetInstance, &Make<GPDFDocEncoding>);
  // Glyph tables, Unicode, MacExpert and Standard go in together, and only when Unicode is
  // missing. MacExpert and Standard are then set without checking their slots.
  if (GUnicodeEncoding::GetInstance() == nullptr) {
    GUnicodeEncoding::InitGlyphTables();
    InstallMissing(&GUnicodeEncoding::GetInstance, &GUnicodeEncoding::SetInstance, &Make<GUnicodeEncoding>);
    // mUnicode stays null unless this scope made Unicode; the destructor uses it to find the
    // group.
    mUnicode = GUnicodeEncoding::GetInstance();
    mMacExpert = new GMacExpertEncoding;
    // The scope keeps its own reference, apart from the one in mInstalled's list, so it can
    // release the object after the slot changes hands.
    mMacExpert->AddRef();
    GMacExpertEncoding::SetInstance(mMacExpert);
    mStandard = new GStandardEncoding;
    mStandard->AddRef();
    GStandardEncoding::SetInstance(mStandard);
    mOuterMacExpert = sMacExpert;
    mOuterStandard = sStandard;
    sMacExpert = mMacExpert;
    sStandard = mStandard;
  }
  InstallMissing(&GUTF8Encoding::GetInstance, &GUTF8Encoding::SetInstance, &Make<GUTF8Encoding>);
  InstallMissing(&GWinAnsiEncoding::GetInstance, &GWinAnsiEncoding::SetInstance, &Make<GWinAnsiEncoding>);
  // The platform factory gets no reference and no entry in mInstalled; only the check at the top
  // of the destructor takes it out.
  if (inPlatform == kWithPlatform && GPlatformEncodingFactory::GetInstance() == nullptr) {
    mFactory = new PMacPlatformEncodingFactory;
    GPlatformEncodingFactory::SetInstance(mFactory);
  }
}

TestEncodings::~TestEncodings() {
  // The factory slot is cleared only while it still holds this scope's factory.
  if (mFactory != nullptr && GPlatformEncodingFactory::GetInstance() == mFactory)
    GPlatformEncodingFactory::SetInstance(nullptr);
  // The Unicode group goes only while the Unicode object is still this scope's: a framework stop inside the
  // scope has already released the group, and a framework start has put its own in place.
  const bool unicodeIsMine = mUnicode != nullptr && GUnicodeEncoding::GetInstance() == mUnicode;
  // Reverse order of installation, so WinAnsi and UTF-8 go before the Unicode group, which in turn
  // goes before ASCII.
  for (auto it = mInstalled.rbegin(); it != mInstalled.rend(); ++it) {
    // Example: if the framework started and stopped inside the scope, the Unicode slot is now null
    // and unicodeIsMine is false. The tables are then not freed a second time, but the statics are
    // still restored and both references released.
    if (it->mObject == mUnicode && unicodeIsMine) {
      GUnicodeEncoding::FreeGlyphTables();
      GStandardEncoding::SetInstance(nullptr);
      GMacExpertEncoding::SetInstance(nullptr);
    }
    if (it->mObject == mUnicode) {
      sMacExpert = mOuterMacExpert;
      sStandard = mOuterStandard;
      mStandard->Release();
      mMacExpert->Release();
    }
    // A slot that now holds another object, such as the framework's, is left alone; only this
    // scope's reference is dropped.
    if (it->mGet() == it->mObject)
      it->mSet(nullptr);
    it->mObject->Release();
  }
}

GEncoding* TestEncodings::MacExpert() { return sMacExpert; }

GEncoding* TestEncodings::Standard() { return sStandard; }

// Stores the get/set pair together with the object, so the destructor can check the slot and clear
// it.
void TestEncodings::InstallMissing(GEncoding* (*inGet)(), void (*inSet)(GEncoding*), GEncoding* (*inMake)()) {
  if (inGet() != nullptr)
    return;
  GEncoding* object = inMake();
  object->AddRef();
  inSet(object);
  mInstalled.push_back({inGet, inSet, object});
}

}  // namespace testsupport
