// What the tests of the export workflow share: a host action that writes a small PDF, a recording sink and an
// observer that records the action's codes.
#pragma once

#include <string>
#include <vector>

#include "core/GObserverT.h"
#include "core/GPathName.h"
#include "core/GUserMessage.h"
#include "plugin/GRVXSaveAsAction.h"

namespace plugintest {

// The bytes of the PDF the test action writes, and of the part it writes before a failure.
extern const char* const kTestPDF;
extern const char* const kHalfWrittenPDF;

// A host action whose save writes kTestPDF at the path MakeOutputPath chooses for mDocumentName, or fails in
// the way mSave says after writing part of it.
class TestSaveAsAction : public GRVXSaveAsAction {
public:
  enum class Save {
    kWrite,            // writes the PDF and names it
    kFail,             // writes part of it and fails with the last error "Disk full"
    kThrow,            // writes part of it and throws 40074 with the text "Disk full"
    kCancel,           // sets the cancelled flag and fails
    kThrowBeforePath,  // throws before choosing a path
  };

  bool SavePDF(const GRVXSaveAsProperties& inProperties, const GPathName& inOutputFolder) override;
  // Writes a package file "Package.idpkg" in inFolder and names it when mMakePackage.
  bool SavePackage(const GPathName& inFolder) override;

  using GRVXSaveAsAction::MakeOutputPath;
  using GRVXSaveAsAction::SetOutputPDFPath;

  Save mSave = Save::kWrite;
  std::string mDocumentName = "Doc";
  bool mMakePackage = false;
  int mSaveCalls = 0;
  int mPackageCalls = 0;
  GPathName mSaveFolder;
  GPathName mPackageFolder;
  std::string mSavedSendricor;
  GPathName mWrittenPath;
};

// A sink that shows nothing and records what it is given.
class RecordingSink : public GUserMessage {
public:
  struct Shown {
    std::string mOperation;
    std::string mTitle;
    std::string mText;
    bool operator==(const Shown& inOther) const {
      return mOperation == inOther.mOperation && mTitle == inOther.mTitle && mText == inOther.mText;
    }
  };

  void ShowInformation(const GString& inTitle, const GString& inText) override;
  void ShowError(const GString& inTitle, const GString& inText) override;
  bool ShowWarning(const GString& inTitle, const GString& inText) override;

  std::vector<Shown> mShown;
};

void PrintTo(const RecordingSink::Shown& inShown, std::ostream* outStream);

// Installs a RecordingSink for its life; the silent sink after it.
class ScopedRecordingSink {
public:
  ScopedRecordingSink();
  ~ScopedRecordingSink();
  ScopedRecordingSink(const ScopedRecordingSink&) = delete;
  ScopedRecordingSink& operator=(const ScopedRecordingSink&) = delete;

  const std::vector<RecordingSink::Shown>& Shown() const { return mSink->mShown; }

private:
  RecordingSink* mSink;
};

// Records the codes of the subjects it is attached to.
class CodeRecorder : public GObserverT<> {
public:
  using GObserverT<>::Update;
  void Update(GSubjectT<>* inSubject, int inCode) override;

  std::vector<int> mCodes;
};

// The whole content of the file at inPath; empty when there is none.
std::string ReadPath(const GPathName& inPath);

}  // namespace plugintest
