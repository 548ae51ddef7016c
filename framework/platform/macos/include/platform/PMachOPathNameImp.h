// PMachOPathNameImp: the macOS operations on path texts: native and POSIX forms, roots, volumes, HFS names.
#pragma once

#include "core/GTypes.h"
#include "platform/PMacPathNameImpBase.h"

class GString;
struct FSRef;

// On macOS the generic form of a path is its POSIX form, so the native conversions copy. The volume and
// item look-ups ask the File Manager; they may be called from any thread, and the resolution of aliases among
// them runs on the main thread. The look-ups are part of the platform layer.
class PMachOPathNameImp : public PMacPathNameImpBase {
public:
  PMachOPathNameImp() = default;
  PMachOPathNameImp(const PMachOPathNameImp&) = default;
  PMachOPathNameImp& operator=(const PMachOPathNameImp&) = default;
  ~PMachOPathNameImp() override;

  // Stores inText and normalises it.
  virtual void SetString(const GString& inText) = 0;
  // The conversions between the generic form and the native one (the output is cleared first).
  virtual void ToNative(const GString& inGeneric, GString& outNative) const = 0;
  virtual void FromNative(const GString& inNative, GString& outGeneric) const = 0;
  // The stored generic text.
  virtual const GString& GetString() const = 0;
  virtual void ToWindows(const GString& inGeneric, GString& outWindows) const = 0;
  virtual void FromWindows(const GString& inWindows, GString& outGeneric) const = 0;
  virtual void ToHFS(const GString& inGeneric, GString& outHFS) const = 0;
  virtual void FromHFS(const GString& inHFS, GString& outGeneric) const = 0;
  virtual void ToPOSIX(const GString& inGeneric, GString& outPOSIX) const = 0;
  virtual void FromPOSIX(const GString& inPOSIX, GString& outGeneric) const = 0;
  // The text that a path made from inText would hold.
  virtual GString NormaliseString(const GString& inText) const = 0;

  // ToNative and FromNative of the text.
  void ToNativeString(const GString& inGeneric, GString& outNative) const { ToNative(inGeneric, outNative); }
  void FromNativeString(const GString& inNative, GString& outGeneric) const { FromNative(inNative, outGeneric); }

  // The platform has no drive letters and no UNC form.
  static i32 GetDriveLength(const GString&) { return 0; }
  static bool IsUNCPath(const GString&) { return false; }
  // 1 when the text begins with "/", else 0.
  static i32 GetRootLength(const GString& inText);
  // The length of the volume part of a POSIX text: 0 for an empty or relative text; for "/Volumes/" followed by
  // a name, the position of the "/" after the name (the whole length when there is none); else 1.
  static i32 GetVolumePrefixLength(const GString& inPOSIX);
  // The POSIX path of the mounted volume named exactly inName; when there is none, "/Volumes/" plus the name
  // with every "/" turned into ":". Empty in, empty out. Throws GSimpleException 40038 when a found volume's
  // root cannot be turned into a path.
  static GString VolumeNameToPOSIX(const GString& inName);
  // The HFS name of the item at inPOSIX: its File Manager name, the volume's name for a volume root; for an
  // item that cannot be found, the last element of the text with every ":" turned into "/". Empty in, empty
  // out. Throws GSimpleException 40038 when the name of a found item cannot be read.
  static GString GetHFSName(const GString& inPOSIX);
  // The two texts compared without regard to case.
  static bool CompareNoCase(const GString& inA, const GString& inB);

private:
  // The first mounted volume whose name equals inName; false when there is none.
  static bool FindVolumeByName(const GString& inName, FSRef& outRoot);
  // The item at inPOSIX (the empty text is the current working folder, a relative text counts from it),
  // walked element by element through aliases; the first non-zero File Manager status.
  static i32 PathToFSRef(const GString& inPOSIX, FSRef& outRef);
};
