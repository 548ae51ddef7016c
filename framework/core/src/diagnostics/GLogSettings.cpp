// The diagnostic switches: defaults, the switch file and the installed instance.
#include "core/GLogSettings.h"

#include <cerrno>
#include <cstdio>

#include "core/GDictBufferReader.h"
#include "core/GErrorCodes.h"
#include "core/GException.h"
#include "core/GFileSystem.h"
#include "core/GMemoryInStream.h"
#include "core/GPathName.h"
#include "core/GPlatformEncoding.h"
#include "core/GSpecialFolderID.h"
#include "core/GUTF8Text.h"

namespace {

// The installed settings, owned here: SetInstance deletes the instance it replaces. Null until an
// instance is installed.
GLogSettings* sInstance = nullptr;

// The bytes of a text in the system encoding.
GBuffer SystemBytes(const GString& inText) {
  GBuffer bytes;
  // Used for the Indent and Prefix fields, which are kept as bytes in the encoding that the
  // installed platform encoding factory reports for the system.
  inText.GetBytes(bytes, GPlatformEncoding::GetSystemEncoding());
  return bytes;
}

// True when the text (a section name) ends with the two ASCII letters inSuffix.
bool EndsWith(const GBuffer& inName, const char (&inSuffix)[3]) {
  // Compares only the last two bytes, and a name shorter than two bytes never matches. For
  // example, "NetDE" and "DE" both end with "DE".
  return inName.mLength >= 2 && inName.mData[inName.mLength - 2] == static_cast<u8>(inSuffix[0]) &&
         inName.mData[inName.mLength - 1] == static_cast<u8>(inSuffix[1]);
}

}  // namespace

// Starts from the built-in switches: every log and assert switch is off, and location and time are
// on. The switch file overrides them, but only when that file exists.
GLogSettings::GLogSettings()
    : mTrue1("1"),
      mFalse0("0"),
      mTrue("TRUE"),
      mFalse("FALSE"),
      mLog(false),
      mLogAssert(false),
      mLogDetail(false),
      mAssertOnLog(false),
      mAssertOnAssert(false),
      mAssertOnDetail(false),
      mAlwaysUseNewFile(false),
      mIndent(" "),
      mPrefix(" *** "),
      mLogLocation(true),
      mLogTime(true) {
  GPathName path;
  GetSwitchFilePath(path);
  if (GFileSystem::IsFileNoThrow(path))
    LoadFile(path);
}

GLogSettings::~GLogSettings() = default;

// The switch file is the debug folder plus the base name of the module bundle folder, with the
// extension "tpr".
void GLogSettings::GetSwitchFilePath(GPathName& outPath) {
  GFileSystem::GetDebugFolder(outPath);
  outPath.AppendString(GFileSystem::GetSpecialFolder(kModuleBundleFolder).GetBaseName());
  outPath.SetExtension(GString("tpr"));
}

void GLogSettings::LoadFile(const GPathName& inPath) {
  GHashMap<GBuffer, Section> sections;
  // The debugging folder is open to every local user: only a small file that none but this user (or root) can
  // have written is read; any other is ignored, and the user is told why on standard error.
  GBuffer bytes;
  try {
    GFileSystem::ReadOwnFile(inPath, kSwitchFileLimit, true, bytes);
  } catch (const GException& inError) {
    // A missing file is the ordinary case and is silent, while any other read failure is reported.
    // Either way no switch changes.
    const bool missing = inError.GetCode() == GError::kUNIXSystem &&
                         static_cast<const PUNIXSystemException&>(inError).GetErrno() == ENOENT;
    if (!missing)
      std::fprintf(stderr, "The switch file is ignored: %s\n",
                   GUTF8Text::ToUtf8(inError.GetFullMessage().ToString()).c_str());
    return;
  }
  try {
    GMemoryInStream stream(&bytes);
    GDictBufferReader<GString, GString> reader(sections);
    // A parse failure or a thrown exception returns before anything is applied, so every switch
    // keeps its earlier value.
    if (!reader.Parse(stream, nullptr))
      return;
  } catch (const GException&) {
    return;
  }

  i32 slot = 0;
  const GBuffer defaultsName("Defaults");
  // Defaults is applied first because the loop below takes each category's starting values from
  // these fields. It is then removed so the loop does not treat it as a category.
  if (sections.Find(defaultsName, slot) >= 0) {
    const Section& defaults = sections.ValueAt(slot);
    ReadFlag(defaults, "Log", mLog);
    ReadFlag(defaults, "LogAssert", mLogAssert);
    ReadFlag(defaults, "LogDetail", mLogDetail);
    ReadFlag(defaults, "AssertOnLog", mAssertOnLog);
    ReadFlag(defaults, "AssertOnAssert", mAssertOnAssert);
    ReadFlag(defaults, "AssertOnDetail", mAssertOnDetail);
    ReadText(defaults, "Indent", mIndent);
    ReadText(defaults, "Prefix", mPrefix);
    ReadFlag(defaults, "LogLocation", mLogLocation);
    ReadFlag(defaults, "LogTime", mLogTime);
    ReadFlag(defaults, "AlwaysUseNewFile", mAlwaysUseNewFile);
    sections.Remove(defaultsName);
  }

  // Walks every slot of the map's storage and skips the unused ones, so categories are inserted in
  // slot order.
  for (i32 i = 0; i < sections.mCapacity; ++i) {
    if (!sections.IsUsed(i))
      continue;
    const GBuffer& name = sections.KeyAt(i);
    // A category starts from the general switches, from the detail ones when its name ends in
    // "DE", or from the assert ones when it ends in "AS". Its own Log and Assert keys then
    // override those. For example, with LogDetail=1 and no keys of its own, "NetDE" gets only
    // kCategoryLog.
    bool log = mLog;
    bool assert = mAssertOnLog;
    if (EndsWith(name, "DE")) {
      log = mLogDetail;
      assert = mAssertOnDetail;
    } else if (EndsWith(name, "AS")) {
      log = mLogAssert;
      assert = mAssertOnAssert;
    }
    ReadFlag(sections.ValueAt(i), "Log", log);
    ReadFlag(sections.ValueAt(i), "Assert", assert);
    mCategories.Insert(name, (log ? kCategoryLog : 0) | (assert ? kCategoryAssert : 0));
  }
}

GLogSettings* GLogSettings::GetInstance() { return sInstance; }

void GLogSettings::SetInstance(GLogSettings* inSettings) {
  // Installing the pointer that is already installed does nothing, so it is not deleted while
  // still in use. Otherwise the old instance is deleted and the new one is taken over.
  if (inSettings == sInstance)
    return;
  delete sInstance;
  sInstance = inSettings;
}

void GLogSettings::ReadFlag(const Section& inSection, const char* inKey, bool& ioField) const {
  i32 slot = 0;
  if (inSection.Find(GString(inKey), slot) < 0)
    return;
  GString value = inSection.ValueAt(slot);
  if (value.IsEmpty())
    return;
  // The value is upper-cased, so "true", "True" and "1" set the field, and "false" and "0" clear
  // it. Any other value, such as "yes", and an absent or empty key leave the field unchanged.
  value.ToUpper();
  if (value == mTrue || value == mTrue1)
    ioField = true;
  else if (value == mFalse || value == mFalse0)
    ioField = false;
}

void GLogSettings::ReadText(const Section& inSection, const char* inKey, GBuffer& ioField) {
  i32 slot = 0;
  if (inSection.Find(GString(inKey), slot) < 0)
    return;
  const GString& value = inSection.ValueAt(slot);
  // An empty value is skipped, so the file cannot set Indent or Prefix to nothing.
  if (value.IsEmpty())
    return;
  ioField = SystemBytes(value);
}
