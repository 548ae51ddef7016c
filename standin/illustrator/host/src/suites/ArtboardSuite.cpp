// "AI Artboard Suite": the current document's artboards.
#include "SuiteTables.h"

#include "HostCall.h"

namespace aihost {

namespace {

// A null out pointer is reported before a missing document, and with no document open the count is
// left unwritten.
ASErr GetArtboardCount(std::int32_t* outCount) {
  return HostCall(kAIArtboardSuite, 1, [&](IllustratorHost& host) {
    std::int32_t* count = Required(outCount, "the count");
    const HostDocument* document = host.Document();
    if (document == nullptr)
      throw HostFailure(kNoDocumentErr, "no document is open");
    *count = static_cast<std::int32_t>(document->Artboards().size());
    return kNoErr;
  });
}

}  // namespace

const AIArtboardSuite& ArtboardSuiteTable() {
  static const AIArtboardSuite table = [] {
    AIArtboardSuite suite{};
    suite.GetArtboardCount = &GetArtboardCount;
    return suite;
  }();
  return table;
}

}  // namespace aihost
