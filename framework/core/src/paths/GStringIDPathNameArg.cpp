// The path argument of string ids: a path shown in its generic "/"-separated form.
#include "core/GStringID.h"

#include "core/GPathName.h"

namespace {

// Kind 4: holds its own copy of the path.
class GStringIDArgPathName final : public GStringIDArg {
public:
  explicit GStringIDArgPathName(const GPathName& inPathName) : mPathName(inPathName) {}
  u32 GetKind() const override { return kPathName; }
  GStringIDArg* Clone() const override { return new GStringIDArgPathName(mPathName); }
  bool GetText(const GString&, GString& outText) const override {
    outText = mPathName.GetString();
    return true;
  }

private:
  GPathName mPathName;
};

}  // namespace

void GStringID::AddPathNameArg(const GPathName& inPathName) { AddArg(new GStringIDArgPathName(inPathName)); }
