// "AI File Path Suite": host file path objects.
#include "SuiteTables.h"

#include "HostCall.h"
#include "aihost/UnicodeText.h"

namespace aihost {

namespace {

ASErr Release(AIFilePathRef inPath) {
  return HostCall(kAIFilePathSuite, 2, [&](IllustratorHost& host) {
    // A file path that is not live, including one already released, gives kBadParameterErr.
    if (!host.Objects().ReleaseFilePath(inPath))
      throw HostFailure(kBadParameterErr, "Release: not a live file path object of this host");
    return kNoErr;
  });
}

ASErr NewFromUnicodePath(AIUnicodeStringRef inPathText, std::int32_t inStyle, std::int32_t inResolveLinks,
                         AIFilePathRef* outPath) {
  return HostCall(kAIFilePathSuite, 16, [&](IllustratorHost& host) {
    *Required(outPath, "the file path") = nullptr;
    const std::u16string* text = host.Objects().FindString(inPathText);
    if (text == nullptr)
      throw HostFailure(kBadParameterErr, "NewFromUnicodePath: the path is not a live string of this host");
    // Only the POSIX style without link resolution is accepted; any other pair is refused, and the
    // message names the values it received.
    if (inStyle != kAIPOSIXPathStyle || inResolveLinks != 0)
      throw HostFailure(kBadParameterErr, "NewFromUnicodePath: style " + std::to_string(inStyle) +
                                              " and resolve links " + std::to_string(inResolveLinks) +
                                              " are not 1 and 0");
    // An empty string is refused only after the style check, so a wrong style and an empty path
    // report the style.
    if (text->empty())
      throw HostFailure(kBadParameterErr, "NewFromUnicodePath: the path is empty");
    *outPath = host.Objects().NewFilePath(EncodeUTF8(*text));
    return kNoErr;
  });
}

ASErr GetFullPath(AIFilePathRef inPath, std::int32_t inDisplayForm, AIUnicodeStringRef* outText) {
  return HostCall(kAIFilePathSuite, 24, [&](IllustratorHost& host) {
    *Required(outText, "the text") = nullptr;
    const std::string* path = host.Objects().FindFilePath(inPath);
    if (path == nullptr)
      throw HostFailure(kBadParameterErr, "GetFullPath: not a live file path object of this host");
    // Only display form 0 is accepted.
    if (inDisplayForm != 0)
      throw HostFailure(kBadParameterErr, "GetFullPath: display form " + std::to_string(inDisplayForm) + " is not 0");
    // A file name on this system is bytes: what is not UTF-8 in it shows as U+FFFD.
    *outText = host.Objects().NewString(DecodeUTF8Replacing(path->data(), path->size()));
    return kNoErr;
  });
}

}  // namespace

const AIFilePathSuite& FilePathSuiteTable() {
  static const AIFilePathSuite table = [] {
    AIFilePathSuite suite{};
    // Slot 1 is reserved so that Release lands at slot 2, NewFromUnicodePath at 16 and GetFullPath
    // at 24, matching their HostCall numbers.
    Reserve(suite.Reserved1);
    suite.Release = &Release;
    Reserve(suite.Reserved3To15);
    suite.NewFromUnicodePath = &NewFromUnicodePath;
    Reserve(suite.Reserved17To23);
    suite.GetFullPath = &GetFullPath;
    return suite;
  }();
  return table;
}

}  // namespace aihost
