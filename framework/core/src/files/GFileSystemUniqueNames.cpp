// Unique file and folder names: a run of "X" in a template's name becomes the digits of a per-kind counter.
#include "core/GFileSystem.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "GFileSystemScope.h"
#include "core/GErrorCodes.h"
#include "core/GException.h"
#include "core/GFileType.h"
#include "core/GPathName.h"
#include "core/GString.h"
#include "platform/PMacFileSystem.h"

namespace {

// Ten digits would need more than 32 bits; a longer run of "X" keeps its further characters.
constexpr i32 kMaxFieldWidth = 9;

// The number to try first at the next call of each kind; -1 until the first call seeds it. Process-wide, not
// reset by the framework's stop, without a lock (a number two callers both try is taken by one of them).
i32 sFileCounter = -1;
i32 sFolderCounter = -1;

// Finds the digit field of the name (inserting "XXXXX" when it has no "X"): its first unit and its width.
void FindDigitField(GString& ioName, bool inIsFile, i32& outStart, i32& outWidth) {
  const i32 underscore = ioName.Find(GString("_X"), 0);
  i32 start = underscore >= 0 ? underscore + 1 : ioName.Find(u'X', 0);
  if (start < 0) {
    const i32 dot = inIsFile ? ioName.ReverseFind(u'.', INT_MAX) : -1;
    if (dot > 0)
      ioName.Insert(dot, GString("XXXXX"));
    else
      ioName += GString("XXXXX");
    start = ioName.Find(u'X', 0);
  }
  i32 width = 1;
  while (width < kMaxFieldWidth && ioName.Find(u'X', start + width) == start + width)
    ++width;
  outStart = start;
  outWidth = width;
}

// The name with the field replaced by inNumber, padded on the left with "0" to the field's width.
GString NameWithNumber(const GString& inName, i32 inStart, i32 inWidth, i32 inNumber) {
  char digits[16];
  std::snprintf(digits, sizeof(digits), "%0*d", static_cast<int>(inWidth), static_cast<int>(inNumber));
  GString name = inName;
  name.Remove(inStart, inWidth);
  name.Insert(inStart, GString(digits));
  return name;
}

// Makes the candidate: true when a new item was made. An existing item of that name is left untouched.
bool TryCreate(GPathName& ioPath, bool inIsFile, const GFileType* inType, bool inSetExtension) {
  if (!inIsFile)
    return PMacFileSystem::CreateNewItem(ioPath, true);
  if (inType != nullptr && inSetExtension)
    ioPath.SetExtension(inType->GetExtension());
  if (!PMacFileSystem::CreateNewItem(ioPath, false))
    return false;
  if (inType != nullptr)
    PMacFileSystem::SetTypeAndCreator(ioPath, inType->GetCreator(), inType->GetType());
  return true;
}

}  // namespace

void GFileSystem::CreateUniqueFile(const GPathName& inTemplate, GPathName& outPath, const GFileType* inType,
                                   bool inSetExtension) {
  CreateUnique(inTemplate, true, outPath, inType, inSetExtension);
}

void GFileSystem::CreateUniqueFolder(const GPathName& inTemplate, GPathName& outPath) {
  CreateUnique(inTemplate, false, outPath, nullptr, false);
}

void GFileSystem::CreateUnique(const GPathName& inTemplate, bool inIsFile, GPathName& outPath, const GFileType* inType,
                               bool inSetExtension) {
  CheckPath(inTemplate);
  const GPathName folder = inTemplate.GetContainingFolder();
  if (!IsFolder(folder))
    CreateFolder(folder);

  GString name = inTemplate.GetName();
  i32 start = 0, width = 0;
  FindDigitField(name, inIsFile, start, width);
  i32 modulus = 1;
  for (i32 digit = 0; digit < width; ++digit)
    modulus *= 10;

  i32& counter = inIsFile ? sFileCounter : sFolderCounter;
  if (counter == -1) {
    unsigned seed = static_cast<unsigned>(std::clock());
    counter = rand_r(&seed) % modulus;
  }
  i32 number = counter < modulus ? counter : 0;
  for (i32 tries = 0; tries < modulus; ++tries) {
    GPathName candidate = folder;
    candidate.AppendString(NameWithNumber(name, start, width, number));
    outPath = candidate;
    bool created = false;
    try {
      gfilesystem::PlatformScope scope(candidate);
      created = TryCreate(outPath, inIsFile, inType, inSetExtension);
    } catch (const GException&) {
      created = false;
    }
    if (created) {
      counter = number + 1;
      return;
    }
    number = number + 1 == modulus ? 0 : number + 1;
  }
  outPath.Clear();
  throw GSimpleException(GError::kUniqueNameFailed);
}
