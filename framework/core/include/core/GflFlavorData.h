// GflFlavorData: the product identity of the program that hosts the framework.
#pragma once

#include "core/GBuffer.h"
#include "core/GString.h"
#include "core/GTypes.h"

class GDateTime;

// The product's names, bundle identifier, three-letter product code and version numbers, published as texts of
// the "Neutral" string table so that any message can name them:
//
// | id      | text                                   |
// |---------|----------------------------------------|
// | 2000000 | full name                              |
// | 2000001 | third name                             |
// | 2000002 | bundle identifier (UTF-8)              |
// | 2000003 | product code                           |
// | 2000004 | major version                          |
// | 2000005 | minor version / 100 (the update)       |
// | 2000006 | version text (GetVersionText)          |
// | 2000010 | extra text                             |
//
// An id already present keeps its text. The names are ASCII except the bundle identifier. The record owns
// copies of its arguments. Deleting a record runs the string table dump under its full name. One record at
// most is installed (SetInstance); used on the main thread.
class GflFlavorData {
public:
  // Release kinds; any other value is a final release.
  static constexpr i32 kAlpha = 1;
  static constexpr i32 kBeta = 2;
  static constexpr i32 kReleaseCandidate = 3;

  // Copies the arguments and publishes them. The minor version holds the update in its hundreds and the
  // digits of a point release below a hundred.
  GflFlavorData(const GBuffer& inFullName, const GBuffer& inShortName, const GBuffer& inThirdName,
                const GBuffer& inBundleIdentifier, const GBuffer& inProductCode, i32 inMajorVersion, i32 inMinorVersion,
                i32 inReleaseKind, i32 inPreReleaseNumber, i32 inBuildNumber, i32 inExtraValue,
                const GString& inExtraText);
  GflFlavorData(const GflFlavorData&) = delete;
  GflFlavorData& operator=(const GflFlavorData&) = delete;
  // Dumps the string tables (GStringTables::DumpStringFiles) with the full name; never throws.
  virtual ~GflFlavorData();

  virtual i32 GetMajorVersion() const { return mMajorVersion; }
  virtual i32 GetMinorVersion() const { return mMinorVersion; }
  virtual i32 GetReleaseKind() const { return mReleaseKind; }
  virtual i32 GetBuildNumber() const { return mBuildNumber; }
  virtual i32 GetPreReleaseNumber() const { return mPreReleaseNumber; }
  // The date and time the program was built, as "Nov 13 2020 22:14:03" (a day below 10 has a space in front).
  virtual void GetBuildDate(GString& outDate) const;
  // The later of the modification and the creation date of the module (special folder kModuleBundleFolder).
  // Errors of the date queries pass out.
  virtual void GetModuleDate(GDateTime& outDate) const;
  virtual i32 GetExtraValue() const { return mExtraValue; }
  virtual void GetFullName(GString& outName) const;
  virtual void GetShortName(GString& outName) const;
  virtual void GetThirdName(GString& outName) const;
  virtual void GetThirdNameBytes(GBuffer& outName) const;
  virtual void GetProductCode(GString& outCode) const;
  // Replaces the product code and publishes again: the dump's file-name prefix follows, id 2000003 keeps the
  // text published first.
  virtual void SetProductCode(const GBuffer& inCode);

  // Deletes the installed record (which dumps the string tables) unless it is inRecord, and installs inRecord
  // (null allowed).
  static void SetInstance(GflFlavorData* inRecord);

  // Adds the texts of the table above to "Neutral" where absent and makes the product code the dump's
  // file-name prefix.
  void Publish();
  // The major version (two digits at least), " update N" or ".a.b.c" from the minor version, and " Alpha n",
  // " Beta n" or " RC n" for pre-releases: "19 update 1", "12.2.3.0 Beta 3", "07.0.0.5 RC 1".
  void GetVersionText(GString& outText) const;

private:
  GBuffer mFullName;
  GBuffer mShortName;
  GBuffer mThirdName;
  GBuffer mBundleIdentifier;
  GBuffer mProductCode;
  i32 mMajorVersion;
  i32 mMinorVersion;
  i32 mReleaseKind;
  i32 mPreReleaseNumber;
  i32 mBuildNumber;
  GString mExtraText;
  i32 mExtraValue;
};
