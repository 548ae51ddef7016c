// GPathName: the name of a file or folder, held normalised in the generic "/"-separated form.
#pragma once

#include <iosfwd>

#include "core/GString.h"
#include "platform/PMachOPathNameImp.h"

// A plain value. The text is normalised on every change (SetString): "." elements go, an element followed by
// ".." goes with it, one trailing "/" goes, and an absolute path never collapses to less than "/". Two paths
// compare equal without regard to case. Positions count UTF-16 units. No locking: one object is not changed
// by two threads at once.
class GPathName : public PMachOPathNameImp {
public:
  // A shared constant empty path, the default argument of path parameters.
  static const GPathName kEmptyPath;

  // The empty path.
  GPathName();
  // SetString of the text.
  GPathName(const GString& inText);
  GPathName(const char* inText);
  GPathName(const GPathName& inOther);
  // A copy of inFolder with inRelative's text appended; throws GSimpleException 40066 "Path is not relative"
  // when inRelative is not relative.
  GPathName(const GPathName& inFolder, const GPathName& inRelative);
  GPathName& operator=(const GPathName& inOther);
  ~GPathName() override;

  bool IsEmpty() const { return mPath.IsEmpty(); }
  void Clear() { mPath.Clear(); }

  // The stored generic text.
  const GString& GetPathString() const override;
  // Stores the text unchanged (used inside the class).
  void SetPathString(const GString& inText) override;
  // Stores the text normalised.
  void SetString(const GString& inText) override;
  void ToNative(const GString& inGeneric, GString& outNative) const override;
  void FromNative(const GString& inNative, GString& outGeneric) const override;
  const GString& GetString() const override;
  // Every "/" becomes "\"; empty in, empty out.
  void ToWindows(const GString& inGeneric, GString& outWindows) const override;
  // Every "\" becomes "/", after a leading "\\?\" (or "\\?\UNC\", leaving one "\") is removed.
  void FromWindows(const GString& inWindows, GString& outGeneric) const override;
  // The HFS colon form (Volume:folder:file; ":a:b" for relative a/b, "::" for ..); empty in, empty out.
  void ToHFS(const GString& inGeneric, GString& outHFS) const override;
  // The generic form of an HFS text; a leading volume name becomes the volume's POSIX root.
  void FromHFS(const GString& inHFS, GString& outGeneric) const override;
  // Plain copies on this platform.
  void ToPOSIX(const GString& inGeneric, GString& outPOSIX) const override;
  void FromPOSIX(const GString& inPOSIX, GString& outGeneric) const override;
  GString NormaliseString(const GString& inText) const override;

  // The whole path in native (POSIX) form, the form handed to the system and shown in messages.
  GString GetPOSIXPath() const;
  GString GetNativePath() const;
  // FromNative of the text, then SetString.
  void SetPOSIXPath(const GString& inText);
  void SetNativePath(const GString& inText);
  // The path in HFS form.
  GString GetHFSPath() const;

  // The last element; empty when the path is empty or ends with "/".
  GString GetName() const;
  // The name without its extension: a.b.c gives a.b, .profile stays .profile, a. gives a.
  GString GetBaseName() const;
  // The text after the last "." of the name when that "." is neither its first nor its last character.
  GString GetExtension() const;
  // The folder that holds the item: / for /x, the empty path for a single relative element, the path itself
  // when it is empty or ends with "/" (such as /), else the text before the name without its separator.
  GPathName GetParent() const;
  GPathName GetContainingFolder() const { return GetParent(); }

  // Equality without regard to case.
  bool operator==(const GPathName& inOther) const;
  bool operator!=(const GPathName& inOther) const { return !(*this == inOther); }

  // Appends a relative path; the empty path changes nothing. Throws GSimpleException 40066 "Path is not
  // relative", leaving this path unchanged, when inRelative is not relative.
  GPathName& Append(const GPathName& inRelative);
  // Appends inText after a "/" (unless the path ends with one); on the empty path the text becomes the path;
  // an empty text changes nothing. No relative check.
  void AppendString(const GString& inText);
  // Replaces the name (or adds one to a path ending with "/"). When nothing remains before the name, the name
  // becomes the whole path unchanged.
  void SetName(const GString& inName);
  // Replaces or adds the extension of the name; nothing when the path has no name.
  void SetExtension(const GString& inExtension);

  // The relative path that leads from the folder inBase to inPath (equal paths give the empty path). Throws
  // GSimpleException 40067 "Path is not absolute" when either is not absolute, 40033 "Files on different
  // volumes" when their drives differ.
  static GPathName MakeRelative(const GPathName& inPath, const GPathName& inBase);

private:
  GString mPath;
};

// Prints the path's text (for test failure messages).
void PrintTo(const GPathName& inPath, std::ostream* outStream);
