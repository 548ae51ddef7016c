// What the tests of the export workflow share.
#include "export/SaveAsTestSupport.h"

#include <fstream>
#include <iterator>
#include <ostream>

#include "core/GErrorCodes.h"
#include "core/GException.h"
#include "core/GString.h"
#include "plugin/GRVXSaveAsProperties.h"
#include "testing/TestText.h"

namespace plugintest {

// Tests compare the saved and the read-back bytes against this exact text.
const char* const kTestPDF = "%PDF-1.4\n1 0 obj << >> endobj\ntrailer << >>\n%%EOF\n";
// A prefix of kTestPDF, written by a failing save so the tests can check that no partial file is
// left behind.
const char* const kHalfWrittenPDF = "%PDF-1.4\n1 0 obj";

namespace {

// The stream truncates any file already at the path; if the file cannot be opened, nothing is
// written and no error is raised.
void Write(const GPathName& inPath, const std::string& inBytes) {
  std::ofstream(testsupport::Utf8(inPath.GetPOSIXPath()), std::ios::binary) << inBytes;
}

}  // namespace

// The call count, folder and Sendricor name are recorded before any branch, so even cancelled or
// failing saves can be inspected.
bool TestSaveAsAction::SavePDF(const GRVXSaveAsProperties& inProperties, const GPathName& inOutputFolder) {
  ++mSaveCalls;
  mSaveFolder = inOutputFolder;
  mSavedSendricor = testsupport::Utf8(inProperties.GetSendricorName());
  if (mSave == Save::kCancel) {
    SetCancelled(true);
    return false;
  }
  if (mSave == Save::kThrowBeforePath)
    throw GCustomException(GError::kUNIXSystem, GString("Disk full"));
  // kCancel and kThrowBeforePath leave before this point, so mWrittenPath keeps the value from the
  // previous save.
  GPathName path;
  MakeOutputPath(inOutputFolder, GString(mDocumentName.c_str()), path);
  mWrittenPath = path;
  if (mSave == Save::kWrite) {
    Write(path, kTestPDF);
    // Only a successful save sets the output path; a failure leaves the previous one in place.
    SetOutputPDFPath(path);
    return true;
  }
  Write(path, kHalfWrittenPDF);
  if (mSave == Save::kThrow)
    throw GCustomException(GError::kUNIXSystem, GString("Disk full"));
  // kFail reports its text through the last error instead of an exception.
  SetLastError(GString("Disk full"));
  return false;
}

bool TestSaveAsAction::SavePackage(const GPathName& inFolder) {
  ++mPackageCalls;
  mPackageFolder = inFolder;
  // The call is counted, but no package or package path is set.
  if (!mMakePackage)
    return true;
  const GPathName package(inFolder, GPathName("Package.idpkg"));
  Write(package, "package");
  SetPackagePath(package);
  return true;
}

void RecordingSink::ShowInformation(const GString& inTitle, const GString& inText) {
  mShown.push_back({"information", testsupport::Utf8(inTitle), testsupport::Utf8(inText)});
}

void RecordingSink::ShowError(const GString& inTitle, const GString& inText) {
  mShown.push_back({"error", testsupport::Utf8(inTitle), testsupport::Utf8(inText)});
}

bool RecordingSink::ShowWarning(const GString& inTitle, const GString& inText) {
  mShown.push_back({"warning", testsupport::Utf8(inTitle), testsupport::Utf8(inText)});
  // Always answers false.
  return false;
}

void PrintTo(const RecordingSink::Shown& inShown, std::ostream* outStream) {
  *outStream << inShown.mOperation << " \"" << inShown.mTitle << "\": \"" << inShown.mText << "\"";
}

ScopedRecordingSink::ScopedRecordingSink() : mSink(new RecordingSink) { GUserMessage::SetInstance(mSink); }

// Only uninstalls the sink; mSink is not deleted here.
ScopedRecordingSink::~ScopedRecordingSink() { GUserMessage::SetInstance(nullptr); }

// Each code is recorded in arrival order, whichever subject sent it.
void CodeRecorder::Update(GSubjectT<>* inSubject, int inCode) { mCodes.push_back(inCode); }

std::string ReadPath(const GPathName& inPath) {
  std::ifstream in(testsupport::Utf8(inPath.GetPOSIXPath()), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace plugintest
