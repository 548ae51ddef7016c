// Path names: normalisation, names and extensions, appending, relative paths, Windows and HFS forms.
#include "core/GPathName.h"

#include <ostream>

#include "PathText.h"
#include "core/GErrorCodes.h"
#include "core/GException.h"
#include "core/GStringUtilities.h"
#include "core/GUTF8Text.h"

namespace {

using GUTF8Text::FromUtf8;
using GUTF8Text::ToUtf8;

// The byte position where the name of a path text begins; npos when it has none (empty, or ending in "/").
size_t NameStart(const std::string& inText) {
  // For example, "a/b" gives 2, "b" gives 0, and "a/" or "" gives npos.
  if (inText.empty() || inText.back() == '/')
    return std::string::npos;
  size_t slash = inText.rfind('/');
  return slash == std::string::npos ? 0 : slash + 1;
}

// The position of the "." that begins the extension of a name: the last ".", unless it is the first or the
// last character; npos when there is none.
size_t ExtensionDot(const std::string& inName) {
  // For example, "a.tar.gz" gives 5, while ".profile" and "a." give npos.
  size_t dot = inName.rfind('.');
  if (dot == std::string::npos || dot == 0 || dot + 1 == inName.size())
    return std::string::npos;
  return dot;
}

}  // namespace

const GPathName GPathName::kEmptyPath;

GPathName::GPathName() = default;

GPathName::GPathName(const GString& inText) { SetString(inText); }

GPathName::GPathName(const char* inText) { SetString(GString(inText)); }

GPathName::GPathName(const GPathName& inOther) : PMachOPathNameImp(inOther), mPath(inOther.mPath) {}

// Throws kPathNotRelative when inRelative is not relative.
GPathName::GPathName(const GPathName& inFolder, const GPathName& inRelative) : mPath(inFolder.mPath) {
  if (!inRelative.IsRelative())
    throw GSimpleException(GError::kPathNotRelative);
  AppendString(inRelative.mPath);
}

GPathName& GPathName::operator=(const GPathName& inOther) {
  mPath = inOther.mPath;
  return *this;
}

GPathName::~GPathName() = default;

const GString& GPathName::GetPathString() const { return mPath; }

void GPathName::SetPathString(const GString& inText) { mPath = inText; }

void GPathName::SetString(const GString& inText) {
  mPath = inText;
  std::string normalised;
  // When Normalise reports failure, the raw text is kept unchanged.
  if (PathText::Normalise(ToUtf8(mPath), normalised))
    mPath = FromUtf8(normalised);
}

void GPathName::ToNative(const GString& inGeneric, GString& outNative) const { ToPOSIX(inGeneric, outNative); }

void GPathName::FromNative(const GString& inNative, GString& outGeneric) const { FromPOSIX(inNative, outGeneric); }

const GString& GPathName::GetString() const { return mPath; }

void GPathName::ToWindows(const GString& inGeneric, GString& outWindows) const {
  std::string text = ToUtf8(inGeneric);
  PathText::ReplaceByte(text, '/', '\\');
  outWindows = FromUtf8(text);
}

void GPathName::FromWindows(const GString& inWindows, GString& outGeneric) const {
  std::string text = ToUtf8(inWindows);
  // Strips a long-path prefix. For "\\?\UNC\server\share" it removes 7 bytes, keeping one
  // backslash, so the result is "/server/share".
  if (text.compare(0, 4, "\\\\?\\") == 0)
    text.erase(0, text.compare(4, 4, "UNC\\") == 0 ? 7 : 4);
  PathText::ReplaceByte(text, '\\', '/');
  outGeneric = FromUtf8(text);
}

void GPathName::ToHFS(const GString& inGeneric, GString& outHFS) const {
  const std::string text = ToUtf8(inGeneric);
  outHFS.Clear();
  if (text.empty())
    return;
  std::vector<std::string_view> parts = PathText::Split(text, '/', true);
  std::vector<std::string> elements(parts.begin(), parts.end());
  size_t first = 0;
  // A relative path gains a leading empty element, so "a/b" becomes ":a:b". A single plain name
  // stays "a".
  if (!elements[0].empty()) {
    // The HFS relative form begins with ":"; a single name stays alone.
    if (elements.size() >= 2 || elements[0] == "..")
      elements.insert(elements.begin(), std::string());
  } else {
    std::string root = "/";
    // A "/Volumes/X" prefix collapses into one root, so "/Volumes/X/a" becomes the HFS name of
    // "/Volumes/X" followed by ":a".
    if (elements.size() >= 3 && elements[1] == "Volumes") {
      root = "/Volumes/" + elements[2];
      elements.erase(elements.begin() + 1, elements.begin() + 3);
    }
    elements[0] = ToUtf8(GetHFSName(FromUtf8(root)));
    // A lone root gets an empty element so the result ends with ":".
    if (elements.size() == 1)
      elements.emplace_back();
    first = 1;
  }
  // A trailing ".." gets an empty element so the parent step is closed by a final ":". Alone, ".."
  // becomes "::".
  if (elements.back() == "..")
    elements.emplace_back();
  for (size_t i = first; i < elements.size(); ++i) {
    if (elements[i] == "..")
      elements[i].clear();
    else
      PathText::ReplaceByte(elements[i], ':', '/');
  }
  outHFS = FromUtf8(PathText::Join(std::vector<std::string_view>(elements.begin(), elements.end()), ':'));
}

void GPathName::FromHFS(const GString& inHFS, GString& outGeneric) const {
  const std::string text = ToUtf8(inHFS);
  outGeneric.Clear();
  if (text.empty())
    return;
  std::vector<std::string_view> parts = PathText::Split(text, ':', true);
  std::vector<std::string> elements(parts.begin(), parts.end());
  std::string root;
  // A non-empty first element followed by more elements is a volume name. A leading empty element
  // marks a relative path.
  if (!elements[0].empty() && elements.size() >= 2) {
    root = ToUtf8(VolumeNameToPOSIX(FromUtf8(elements[0])));
    elements.erase(elements.begin());
  } else if (elements[0].empty()) {
    elements.erase(elements.begin());
  }
  if (!elements.empty() && elements.back().empty())
    elements.pop_back();
  // Empty elements are HFS parent steps. For example, ":a::b" becomes "a/../b".
  for (std::string& element : elements) {
    if (element.empty())
      element = "..";
    else
      PathText::ReplaceByte(element, '/', ':');
  }
  std::string joined = PathText::Join(std::vector<std::string_view>(elements.begin(), elements.end()), '/');
  if (!root.empty())
    joined = root + (root.back() == '/' ? "" : "/") + joined;
  outGeneric = FromUtf8(joined);
}

void GPathName::ToPOSIX(const GString& inGeneric, GString& outPOSIX) const { outPOSIX = inGeneric; }

void GPathName::FromPOSIX(const GString& inPOSIX, GString& outGeneric) const { outGeneric = inPOSIX; }

GString GPathName::NormaliseString(const GString& inText) const { return GPathName(inText).mPath; }

GString GPathName::GetPOSIXPath() const {
  GString native;
  ToNative(mPath, native);
  return native;
}

GString GPathName::GetNativePath() const { return GetPOSIXPath(); }

void GPathName::SetPOSIXPath(const GString& inText) {
  GString generic;
  FromNative(inText, generic);
  SetString(generic);
}

void GPathName::SetNativePath(const GString& inText) { SetPOSIXPath(inText); }

GString GPathName::GetHFSPath() const {
  GString hfs;
  ToHFS(mPath, hfs);
  return hfs;
}

// The name is returned in native form. A path ending in '/' has no name, so the result is empty.
GString GPathName::GetName() const {
  const std::string text = ToUtf8(mPath);
  size_t start = NameStart(text);
  if (start == std::string::npos)
    return GString();
  GString native;
  ToNative(FromUtf8(std::string_view(text).substr(start)), native);
  return native;
}

// A leading dot is not an extension, so ".profile" stays whole. "a.tar.gz" gives "a.tar" and "a."
// gives "a".
GString GPathName::GetBaseName() const {
  const std::string name = ToUtf8(GetName());
  size_t dot = name.rfind('.');
  if (dot == std::string::npos || dot == 0)
    return FromUtf8(name);
  return FromUtf8(std::string_view(name).substr(0, dot));
}

GString GPathName::GetExtension() const {
  const std::string name = ToUtf8(GetName());
  size_t dot = ExtensionDot(name);
  return dot == std::string::npos ? GString() : FromUtf8(std::string_view(name).substr(dot + 1));
}

// "/a" gives "/", "a/b" gives "a", "a" gives an empty path, and "a/" returns itself unchanged.
GPathName GPathName::GetParent() const {
  const std::string text = ToUtf8(mPath);
  size_t start = NameStart(text);
  if (start == std::string::npos)
    return *this;
  GPathName parent;
  if (start == 1)
    parent.mPath = FromUtf8("/");
  else if (start > 1)
    parent.mPath = FromUtf8(std::string_view(text).substr(0, start - 1));
  return parent;
}

bool GPathName::operator==(const GPathName& inOther) const { return CompareNoCase(mPath, inOther.mPath); }

GPathName& GPathName::Append(const GPathName& inRelative) {
  if (!inRelative.IsRelative())
    throw GSimpleException(GError::kPathNotRelative);
  AppendString(inRelative.mPath);
  return *this;
}

// Exactly one '/' joins the two parts, and the result is normalised. An empty base simply takes
// inText.
void GPathName::AppendString(const GString& inText) {
  if (inText.IsEmpty())
    return;
  if (mPath.IsEmpty()) {
    SetString(inText);
    return;
  }
  std::string text = ToUtf8(mPath);
  if (text.back() != '/')
    text += '/';
  text += ToUtf8(inText);
  SetString(FromUtf8(text));
}

void GPathName::SetName(const GString& inName) {
  GString name;
  FromNative(inName, name);
  std::string text = ToUtf8(mPath);
  size_t start = NameStart(text);
  // The name and the slash before it are cut, except a root slash is kept: "/a" keeps "/" and
  // "a/b" keeps "a".
  if (start != std::string::npos)
    text.resize(start <= 1 ? start : start - 1);
  if (text.empty()) {
    // With nothing left, the new name becomes the whole path without normalisation.
    SetPathString(name);
    return;
  }
  mPath = FromUtf8(text);
  AppendString(name);
}

void GPathName::SetExtension(const GString& inExtension) {
  std::string name = ToUtf8(GetName());
  if (name.empty())
    return;
  const std::string extension = ToUtf8(inExtension);
  size_t dot = name.rfind('.');
  // "a." gives "a.ext", "a.b" gives "a.ext", and both ".profile" and "a" get ".ext" appended.
  if (dot != std::string::npos && dot + 1 == name.size())
    name += extension;
  else if (dot != std::string::npos && dot > 0)
    name = name.substr(0, dot) + "." + extension;
  else
    name += "." + extension;
  SetName(FromUtf8(name));
}

GPathName GPathName::MakeRelative(const GPathName& inPath, const GPathName& inBase) {
  if (!inPath.IsAbsolute() || !inBase.IsAbsolute())
    throw GSimpleException(GError::kPathNotAbsolute);
  // Only the lengths of the drive prefixes are compared.
  if (GetDriveLength(inPath.mPath) != GetDriveLength(inBase.mPath))
    throw GSimpleException(GError::kDifferentVolumes);
  const std::string pathText = ToUtf8(inPath.mPath);
  const std::string baseText = ToUtf8(inBase.mPath);
  std::vector<std::string_view> path = PathText::Split(pathText, '/', false);
  std::vector<std::string_view> base = PathText::Split(baseText, '/', false);
  size_t common = 0;
  // Elements match when equal or equal ignoring case. Each base element past the common prefix
  // adds "..". For example, "/a/b/c" against base "/a/x" gives "../b/c".
  while (
      common < path.size() && common < base.size() &&
      (path[common] == base[common] || GStringUtilities::EqualsNoCase(FromUtf8(path[common]), FromUtf8(base[common]))))
    ++common;
  std::vector<std::string_view> relative(base.size() - common, "..");
  relative.insert(relative.end(), path.begin() + static_cast<std::ptrdiff_t>(common), path.end());
  return GPathName(FromUtf8(PathText::Join(relative, '/')));
}

// Writes the path as UTF-8 in double quotes.
void PrintTo(const GPathName& inPath, std::ostream* outStream) {
  *outStream << '"' << ToUtf8(inPath.GetString()) << '"';
}
