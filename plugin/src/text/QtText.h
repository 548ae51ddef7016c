// Framework strings and paths to and from Qt strings, through their UTF-8 form.
#pragma once

#include <QString>

class GPathName;
class GString;

namespace QtText {

// The text of inText; an empty or cleared string gives an empty QString.
QString FromGString(const GString& inText);
// The text of inText in the UTF-8 encoding; an empty text gives a cleared string.
GString ToGString(const QString& inText);
// The path of the POSIX path text inPath (normalised as every path is).
GPathName ToPathName(const QString& inPath);
// The POSIX form of inPath.
QString FromPathName(const GPathName& inPath);

}  // namespace QtText
