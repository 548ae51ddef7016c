// Loading of a language's localised string files into the string tables.
#include "core/GStringTables.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "core/GASCIIEncoding.h"
#include "core/GEncoding.h"
#include "core/GFileSystem.h"
#include "core/GFileSystemIterator.h"
#include "core/GPathName.h"
#include "core/GStringFileReader.h"

namespace {

// Where the string files lie and how their names look; an empty folder until configured.
struct GStringFileSettings {
  // With no folder set, LoadStringFiles finds nothing to read.
  GPathName mFolder;
  GString mPrefix;
  // mLowest and mHighest bound, inclusively, the number that follows the prefix; mDigits is how
  // many characters that number takes.
  u32 mLowest = 0;
  u32 mHighest = 0;
  u32 mDigits = 0;
};

GStringFileSettings& Settings() {
  static GStringFileSettings settings;
  return settings;
}

// The text's ASCII bytes; false when it does not convert without loss.
bool ToASCII(const GString& inText, std::string& outBytes) {
  GBuffer bytes;
  // Any lossy conversion counts as failure, so names outside ASCII never match.
  if (inText.GetBytes(bytes, GASCIIEncoding::GetInstance()) != GEncoding::kExact)
    return false;
  outBytes.assign(reinterpret_cast<const char*>(bytes.mData), static_cast<size_t>(bytes.mLength));
  return true;
}

}  // namespace

void GStringTables::ConfigureStringFiles(const GPathName& inFolder, const GString& inPrefix, u32 inLowest,
                                         u32 inHighest, u32 inDigits) {
  GStringFileSettings& settings = Settings();
  settings.mFolder = inFolder;
  settings.mPrefix = inPrefix;
  settings.mLowest = inLowest;
  settings.mHighest = inHighest;
  settings.mDigits = inDigits;
}

void GStringTables::LoadLanguage(const GString& inLanguage) {
  // A copy is taken, so the arguments stay fixed even if ConfigureStringFiles runs while files are
  // being parsed.
  const GStringFileSettings settings = Settings();
  LoadStringFiles(settings.mFolder, settings.mPrefix, settings.mLowest, settings.mHighest, settings.mDigits,
                  inLanguage);
}

// Returns how many files were parsed, or 0 when the folder is unset or is not a folder.
i32 GStringTables::LoadStringFiles(const GPathName& inFolder, const GString& inPrefix, u32 inLowest, u32 inHighest,
                                   u32 inDigits, const GString& inLanguage) {
  if (inFolder.IsEmpty() || !GFileSystem::IsFolder(inFolder))
    return 0;
  i32 parsed = 0;
  // The folder's visible files, not descending into subfolders.
  for (GFileSystemIterator it(inFolder, GFileSystemIterator::kFiles, 0); it != GFileSystemIterator::kEnd; ++it) {
    const GPathName& file = *it.GetCurrent();
    if (!IsStringFileFor(file, inPrefix, inLowest, inHighest, inDigits, inLanguage))
      continue;
    // Each matching file is parsed into the string tables through the reader's table callbacks.
    GStringFileReader reader(file);
    reader.Parse();
    ++parsed;
  }
  return parsed;
}

// The match ignores case. For prefix "APP", 3 digits, range 100 to 199 and language "enUS", the
// file "App123_enUS.lng" becomes "APP123_ENUS": it starts with APP, contains ENUS, and its digits
// "123" fall within range, so it matches.
bool GStringTables::IsStringFileFor(const GPathName& inFile, const GString& inPrefix, u32 inLowest, u32 inHighest,
                                    u32 inDigits, const GString& inLanguage) {
  GString extension = inFile.GetExtension();
  extension.ToUpper();
  if (extension != GString("LNG"))
    return false;
  GString baseName = inFile.GetBaseName();
  baseName.ToUpper();
  GString language = inLanguage;
  language.ToUpper();
  std::string name;
  std::string prefix;
  std::string upperLanguage;
  // A prefix or language outside ASCII can never be found in an ASCII name.
  if (!ToASCII(baseName, name) || !ToASCII(inPrefix, prefix) || !ToASCII(language, upperLanguage))
    return false;
  // This length check guarantees that the substring after the prefix holds inDigits characters.
  if (name.size() < prefix.size() + inDigits + upperLanguage.size())
    return false;
  if (name.compare(0, prefix.size(), prefix) != 0 || name.find(upperLanguage) == std::string::npos)
    return false;
  // atol stops at the first non-digit, so "APP12X" yields 12, and a name with no digits there
  // yields 0.
  const long number = std::atol(name.substr(prefix.size(), inDigits).c_str());
  return number >= static_cast<long>(inLowest) && number <= static_cast<long>(inHighest);
}
