// The product identity record and its texts in the "Neutral" string table.
#include "core/GflFlavorData.h"

#include "core/GASCIIEncoding.h"
#include "core/GDateTime.h"
#include "core/GFileSystem.h"
#include "core/GPathName.h"
#include "core/GSpecialFolderID.h"
#include "core/GStringTables.h"
#include "core/GUTF8Encoding.h"

namespace {

// The current record, owned here: SetInstance deletes the one it replaces.
GflFlavorData* sInstance = nullptr;

// An owned copy, also of a borrowed buffer.
GBuffer OwnedCopy(const GBuffer& inBytes) { return GBuffer(inBytes.mData, inBytes.mLength); }

// Reads the stored name bytes as ASCII text.
GString ASCIIText(const GBuffer& inBytes) { return GString(inBytes, GASCIIEncoding::GetInstance(), true); }

GString Decimal(i32 inValue) { return GString(static_cast<int>(inValue)); }

}  // namespace

// Each name is copied so the record keeps bytes of its own; once all fields are set, the record
// publishes its texts to the Neutral table.
GflFlavorData::GflFlavorData(const GBuffer& inFullName, const GBuffer& inShortName, const GBuffer& inThirdName,
                             const GBuffer& inBundleIdentifier, const GBuffer& inProductCode, i32 inMajorVersion,
                             i32 inMinorVersion, i32 inReleaseKind, i32 inPreReleaseNumber, i32 inBuildNumber,
                             i32 inExtraValue, const GString& inExtraText)
    : mFullName(OwnedCopy(inFullName)),
      mShortName(OwnedCopy(inShortName)),
      mThirdName(OwnedCopy(inThirdName)),
      mBundleIdentifier(OwnedCopy(inBundleIdentifier)),
      mProductCode(OwnedCopy(inProductCode)),
      mMajorVersion(inMajorVersion),
      mMinorVersion(inMinorVersion),
      mReleaseKind(inReleaseKind),
      mPreReleaseNumber(inPreReleaseNumber),
      mBuildNumber(inBuildNumber),
      mExtraText(inExtraText),
      mExtraValue(inExtraValue) {
  Publish();
}

// On destruction, the string tables are dumped under the full name.
GflFlavorData::~GflFlavorData() { GStringTables::DumpStringFiles(ASCIIText(mFullName)); }

// Setting the current record again does nothing, which keeps it from being deleted; otherwise the
// new record is installed before the old one is deleted.
void GflFlavorData::SetInstance(GflFlavorData* inRecord) {
  if (inRecord == sInstance)
    return;
  GflFlavorData* previous = sInstance;
  sInstance = inRecord;
  delete previous;
}

// The compile date and time of this file, fixed when it is built.
void GflFlavorData::GetBuildDate(GString& outDate) const { outDate = GString(__DATE__ " " __TIME__); }

void GflFlavorData::GetModuleDate(GDateTime& outDate) const {
  const GPathName module = GFileSystem::GetSpecialFolder(kModuleBundleFolder);
  GFileSystem::GetModificationDate(module, outDate);
  GDateTime created;
  GFileSystem::GetCreationDate(module, created);
  // Keeps the later of the bundle's modification and creation dates.
  if (outDate.Compare(created) == -1)
    outDate = created;
}

void GflFlavorData::GetFullName(GString& outName) const { outName = ASCIIText(mFullName); }

void GflFlavorData::GetShortName(GString& outName) const { outName = ASCIIText(mShortName); }

void GflFlavorData::GetThirdName(GString& outName) const { outName = ASCIIText(mThirdName); }

void GflFlavorData::GetThirdNameBytes(GBuffer& outName) const { outName = OwnedCopy(mThirdName); }

void GflFlavorData::GetProductCode(GString& outCode) const { outCode = ASCIIText(mProductCode); }

// A changed code is published again, and it also becomes the prefix for dump files.
void GflFlavorData::SetProductCode(const GBuffer& inCode) {
  mProductCode = OwnedCopy(inCode);
  Publish();
}

// The minor version packs the update number in its hundreds and a point part in its last two
// digits, so entry 2000005 gets the hundreds alone: 213 publishes 2.
void GflFlavorData::Publish() {
  GStringTable* neutral = GStringTables::GetOrCreateTable(GString("Neutral"));
  GString version;
  GetVersionText(version);
  const struct {
    u32 mID;
    GString mText;
  } texts[] = {
      {2000000, ASCIIText(mFullName)},
      {2000001, ASCIIText(mThirdName)},
      {2000002, GString(mBundleIdentifier, GUTF8Encoding::GetInstance(), true)},
      {2000003, ASCIIText(mProductCode)},
      {2000004, Decimal(mMajorVersion)},
      {2000005, Decimal(mMinorVersion / 100)},
      {2000006, version},
      {2000010, mExtraText},
  };
  for (const auto& text : texts)
    GStringTables::AddStringIfAbsent(neutral, text.mID, text.mText, nullptr);
  GStringTables::SetDumpFilePrefix(ASCIIText(mProductCode));
}

void GflFlavorData::GetVersionText(GString& outText) const {
  outText.Clear();
  if (mMajorVersion <= 9)
    outText += GString("0");
  outText += Decimal(mMajorVersion);
  if (mMinorVersion % 100 == 0) {
    if (mMinorVersion >= 100) {
      outText += GString(" update ");
      outText += Decimal(mMinorVersion / 100);
    }
  } else {
    const i32 parts[] = {mMinorVersion / 100, (mMinorVersion % 100) / 10, mMinorVersion % 10};
    for (i32 part : parts) {
      outText += GString(".");
      outText += Decimal(part);
    }
  }
  static const char* const kKinds[] = {" Alpha ", " Beta ", " RC "};
  const i32 kind = GetReleaseKind();
  // Release kinds from kAlpha to kReleaseCandidate index kKinds in order; any other kind adds no
  // suffix.
  if (kind >= kAlpha && kind <= kReleaseCandidate) {
    outText += GString(kKinds[kind - kAlpha]);
    outText += Decimal(GetPreReleaseNumber());
  }
}
