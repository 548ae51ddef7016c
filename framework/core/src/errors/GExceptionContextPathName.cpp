// Exception contexts that name paths: one path, or a string id with two paths as its arguments.
#include "core/GExceptionContext.h"

#include "core/GPathName.h"

namespace {

// The context of work on one path: its POSIX form. Points to the caller's path, which outlives the scope.
class GExceptionContextPathName final : public GExceptionContext {
public:
  explicit GExceptionContextPathName(const GPathName& inPathName) : mPathName(&inPathName) {}
  GStringID GetText() const override { return GStringID(mPathName->GetPOSIXPath()); }

private:
  const GPathName* mPathName;
};

// The context of work on two paths: the text of a string id with the POSIX forms of both paths as "%1" and
// "%2". Points to the caller's paths.
class GExceptionContextStringID2PathNames final : public GExceptionContext {
public:
  GExceptionContextStringID2PathNames(u32 inStringID, const GPathName& inPathName1, const GPathName& inPathName2)
      : mStringID(inStringID), mPathName1(&inPathName1), mPathName2(&inPathName2) {}
  GStringID GetText() const override {
    GStringID text(mStringID);
    text.AddStringArg(mPathName1->GetPOSIXPath());
    text.AddStringArg(mPathName2->GetPOSIXPath());
    return text;
  }

private:
  u32 mStringID;
  const GPathName* mPathName1;
  const GPathName* mPathName2;
};

}  // namespace

GExceptionContextScope::GExceptionContextScope(const GPathName& inPathName) {
  GExceptionContext::PushContext(new GExceptionContextPathName(inPathName));
}

GExceptionContextScope::GExceptionContextScope(u32 inStringID, const GPathName& inPathName1,
                                               const GPathName& inPathName2) {
  GExceptionContext::PushContext(new GExceptionContextStringID2PathNames(inStringID, inPathName1, inPathName2));
}
