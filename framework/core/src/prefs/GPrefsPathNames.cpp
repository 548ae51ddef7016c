// The registry's path-valued reads and writes, kept apart so that only their users need the path layer.
#include "core/GPrefs.h"

#include "core/GPathName.h"

GPathName GPrefs::GetPathName(const GBuffer& inSection, const GBuffer& inKey) {
  GPathName path;
  ReadPathName(inSection, inKey, path);
  return path;
}

void GPrefs::ReadPathName(const GBuffer& inSection, const GBuffer& inKey, GPathName& outPath) {
  const GString& text = GetString(inSection, inKey);
  if (text.IsEmpty())
    outPath.Clear();
  else
    outPath.SetString(text);
}

void GPrefs::SetPathName(i32 inLevel, const GBuffer& inSection, const GBuffer& inKey, const GPathName& inPath) {
  SetString(inLevel, inSection, inKey, inPath.GetString());
}
