// The description of what a plug-in left behind.
#include "aihost/HostLeaks.h"

namespace aihost {

namespace {

// Adds a line such as "2 memory blocks" or "1 memory block"; a count of 0 adds nothing.
void AddCount(std::string& ioText, std::size_t inCount, const char* inOne, const char* inMany) {
  if (inCount == 0)
    return;
  ioText += std::to_string(inCount) + " " + (inCount == 1 ? inOne : inMany) + "\n";
}

}  // namespace

// Returns "nothing\n" when empty; otherwise writes one line per listed suite, adding the held
// count and excess releases only when they are non-zero, followed by the counts of live objects.
std::string HostLeaks::Describe() const {
  if (IsEmpty())
    return "nothing\n";
  std::string text;
  for (const SuiteUse& use : mSuites) {
    text += "\"" + use.mName + "\" " + std::to_string(use.mVersion);
    if (use.Held() != 0)
      text += " held " + std::to_string(use.Held());
    if (use.mRefusedReleases != 0)
      text += " released " + std::to_string(use.mRefusedReleases) + " more than acquired";
    text += "\n";
  }
  AddCount(text, mObjects.mBlocks, "memory block", "memory blocks");
  AddCount(text, mObjects.mUnicodeStrings, "Unicode string", "Unicode strings");
  AddCount(text, mObjects.mFilePaths, "file path object", "file path objects");
  AddCount(text, mObjects.mParameterBlocks, "parameter block", "parameter blocks");
  AddCount(text, mObjects.mAccessReferences, "access reference", "access references");
  return text;
}

}  // namespace aihost
