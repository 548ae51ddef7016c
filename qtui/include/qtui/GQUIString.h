// GQUIString: the conversions between Qt strings and the framework's texts, paths and string ids.
#pragma once

#include <QString>
#include <QStringList>

#include "core/GTypes.h"

class GBuffer;
class GPathName;
class GString;
template <class T>
class GArray;

// Free functions; each writes its result into its out argument and returns that argument. UTF-16 is the
// exchange form: a GString goes to Qt as its text in the framework's Unicode encoding, and Qt text comes back as a
// GString in that encoding. Text is cut at its first zero unit (or zero byte for UTF-8), in both directions.
// On the way into Qt every CR LF pair becomes LF and every other CR becomes LF, so Qt only sees LF line ends (the
// framework writes CR); on the way out nothing is changed. The conversions do not fail. Main thread (the string
// id lookup reads the string tables, which take no lock).
namespace GQUIString {

// The text in the Unicode encoding up to its first zero unit, with the line-end rule.
QString& FromGString(QString& outText, const GString& inText);
// The UTF-8 bytes with every CR LF made LF and every other CR made LF, decoded up to the first zero byte.
QString& FromUTF8(QString& outText, const GBuffer& inUTF8);
// The path's generic "/"-separated text, through FromGString.
QString& FromPathName(QString& outText, const GPathName& inPath);
// The path's native text through FromGString; an empty path gives an empty string.
QString& FromNativePath(QString& outText, const GPathName& inPath);
// The localised text of inID ("Neutral" table, the current language, then "enUS"; empty when none holds it),
// through FromGString.
QString& FromStringID(QString& outText, u32 inID);

// A GString in the Unicode encoding of the units up to the first zero unit; inKeepEncoding is passed on to the
// GString constructor.
GString& ToGString(GString& outText, const QString& inText, bool inKeepEncoding);
// ToGString, then a path made (and normalised) from that text.
GPathName& ToPathName(GPathName& outPath, const QString& inText, bool inKeepEncoding);
// An empty list, then each element through FromGString, in array order. When a conversion throws, the list is
// left empty.
QStringList& ToQStringList(QStringList& outList, const GArray<GString>& inTexts);

}  // namespace GQUIString
