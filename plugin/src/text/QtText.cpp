// Framework strings and paths to and from Qt strings.
#include "text/QtText.h"

#include <string>

#include "core/GPathName.h"
#include "core/GString.h"
#include "core/GUTF8Text.h"

namespace QtText {

// Both directions go through UTF-8, so text that survives that form passes unchanged.
QString FromGString(const GString& inText) { return QString::fromStdString(GUTF8Text::ToUtf8(inText)); }

GString ToGString(const QString& inText) { return GUTF8Text::FromUtf8(inText.toStdString()); }

// The text becomes the path through SetPOSIXPath, so it is taken as a POSIX path.
GPathName ToPathName(const QString& inPath) {
  GPathName path;
  path.SetPOSIXPath(ToGString(inPath));
  return path;
}

QString FromPathName(const GPathName& inPath) { return FromGString(inPath.GetPOSIXPath()); }

}  // namespace QtText
