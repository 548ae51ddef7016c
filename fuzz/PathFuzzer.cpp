// Fuzz target: path texts normalised, taken apart, joined, made relative and turned into the HFS and Windows
// forms and back.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "FuzzSupport.h"
#include "core/GConsumeError.h"
#include "core/GException.h"
#include "core/GPathName.h"
#include "core/GString.h"
#include "core/GUTF8Encoding.h"

namespace {

// Stops the run: a property of the paths did not hold.
void Check(bool inHolds) {
  if (!inHolds)
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* inData, size_t inSize) {
  fuzz::StartFramework();
  fuzz::InputReader input(inData, inSize);
  // The first byte sets how many bytes (0 to 255) go to the first path; whatever follows becomes
  // the second path.
  const uint8_t split = input.Byte();
  const GBuffer first = input.Bytes(split);
  const GBuffer second = input.Rest();
  GEncoding* utf8 = GUTF8Encoding::GetInstance();
  // Only exceptions are consumed here; a failed Check aborts and so still ends the run as a
  // finding.
  GConsumeError("a numbered error is this input's sound rejection", [&] {
    const GPathName path(GString(first, utf8, true));
    const GPathName other(GString(second, utf8, true));
    path.NormaliseString(path.GetString());
    path.GetName();
    path.GetBaseName();
    path.GetExtension();
    const GPathName parent = path.GetParent();
    // Checked only when both paths are non-empty: the parent's text is never longer in bytes than
    // the path's own.
    Check(parent.IsEmpty() || path.IsEmpty() ||
          parent.GetString().GetBuffer().mLength <= path.GetString().GetBuffer().mLength);
    GPathName joined = path;
    joined.AppendString(other.GetString());
    GPathName renamed = path;
    renamed.SetName(other.GetString());
    renamed.SetExtension(GString("pdf"));
    // Append runs only with a relative second path.
    if (other.IsRelative()) {
      GPathName appended = path;
      appended.Append(other);
    }
    // MakeRelative runs only when both paths are absolute; a path made relative to itself must
    // come out empty.
    if (path.IsAbsolute() && other.IsAbsolute()) {
      GPathName::MakeRelative(path, other);
      Check(GPathName::MakeRelative(path, path).IsEmpty());
    }
    GString hfs;
    path.ToHFS(path.GetString(), hfs);
    GString generic;
    path.FromHFS(hfs, generic);
    GString windows;
    path.ToWindows(path.GetString(), windows);
    // This parses the raw second text as a Windows path, not the converted form of the first path.
    path.FromWindows(GString(second, utf8, true), generic);
    path.GetHFSPath();
  });
  return 0;
}
