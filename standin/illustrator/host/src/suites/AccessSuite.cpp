// "SP Access Suite": references that keep a plug-in loaded.
#include "SuiteTables.h"

#include "HostCall.h"

namespace aihost {

namespace {

ASErr AcquirePlugin(SPPluginRef inPlugin, SPAccessRef* outAccess) {
  // The out reference is nulled before the plug-in check, so a refusal leaves it null.
  return HostCall(kSPAccessSuite, 1, [&](IllustratorHost& host) {
    *Required(outAccess, "the access reference") = nullptr;
    if (!host.IsPlugin(inPlugin))
      throw HostFailure(kBadParameterErr, "AcquirePlugin: not a plug-in of this host");
    *outAccess = host.Objects().NewAccess(inPlugin);
    return kNoErr;
  });
}

ASErr ReleasePlugin(SPAccessRef inAccess) {
  return HostCall(kSPAccessSuite, 2, [&](IllustratorHost& host) {
    // Any reference that the host's object store does not accept as a live access gives
    // kBadParameterErr.
    if (!host.Objects().ReleaseAccess(inAccess))
      throw HostFailure(kBadParameterErr, "ReleasePlugin: not an access reference of this host");
    return kNoErr;
  });
}

}  // namespace

const SPAccessSuite& AccessSuiteTable() {
  // Built once on first use; the order is AcquirePlugin, then ReleasePlugin.
  static const SPAccessSuite table{&AcquirePlugin, &ReleasePlugin};
  return table;
}

}  // namespace aihost
