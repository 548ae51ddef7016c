// "AI Document Suite": the current document's file and ruler units.
#include "SuiteTables.h"

#include "HostCall.h"

namespace aihost {

namespace {

// Shared by both operations, so each reports a missing document with the same code.
const HostDocument& CurrentDocument(const IllustratorHost& inHost) {
  const HostDocument* document = inHost.Document();
  if (document == nullptr)
    throw HostFailure(kNoDocumentErr, "no document is open");
  return *document;
}

ASErr GetDocumentFilePath(AIFilePathRef* outPath) {
  return HostCall(kAIDocumentSuite, 1, [&](IllustratorHost& host) {
    *Required(outPath, "the file path") = nullptr;
    *outPath = host.Objects().NewFilePath(CurrentDocument(host).Path());
    return kNoErr;
  });
}

ASErr GetDocumentRulerUnits(std::int16_t* outUnits) {
  return HostCall(kAIDocumentSuite, 6, [&](IllustratorHost& host) {
    *Required(outUnits, "the units") = CurrentDocument(host).RulerUnits();
    return kNoErr;
  });
}

}  // namespace

const AIDocumentSuite& DocumentSuiteTable() {
  static const AIDocumentSuite table = [] {
    AIDocumentSuite suite{};
    suite.GetDocumentFilePath = &GetDocumentFilePath;
    // The reserved slots 2 to 5 keep GetDocumentRulerUnits at slot 6, the same number its HostCall
    // uses.
    Reserve(suite.Reserved2To5);
    suite.GetDocumentRulerUnits = &GetDocumentRulerUnits;
    return suite;
  }();
  return table;
}

}  // namespace aihost
