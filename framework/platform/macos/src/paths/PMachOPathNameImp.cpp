// The macOS operations on path texts that need no File Manager: roots, volume prefixes, case-blind equality.
// The volume and item look-ups are in the platform layer.
#include "platform/PMachOPathNameImp.h"

#include "core/GString.h"
#include "core/GStringUtilities.h"
#include "core/GUTF8Text.h"
#include "paths/PathText.h"

PMachOPathNameImp::~PMachOPathNameImp() = default;

i32 PMachOPathNameImp::GetRootLength(const GString& inText) {
  const std::string text = GUTF8Text::ToUtf8(inText);
  return !text.empty() && text[0] == '/' ? 1 : 0;
}

i32 PMachOPathNameImp::GetVolumePrefixLength(const GString& inPOSIX) {
  static constexpr std::string_view kVolumes = "/Volumes/";
  const std::string text = GUTF8Text::ToUtf8(inPOSIX);
  if (text.empty() || text[0] != '/')
    return 0;
  const i32 units = PathText::CountUnits(text);
  if (units < 10 || text.compare(0, kVolumes.size(), kVolumes) != 0)
    return 1;
  size_t slash = text.find('/', kVolumes.size());
  return slash == std::string::npos ? units : PathText::CountUnits(std::string_view(text).substr(0, slash));
}

bool PMachOPathNameImp::CompareNoCase(const GString& inA, const GString& inB) {
  return GStringUtilities::EqualsNoCase(inA, inB);
}
