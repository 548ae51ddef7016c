// The fixture of the dialog tests: a fresh HOME that is also the plug-in's folder (the geometry file's place), and a
// user-message sink that records what reaches it.
#pragma once

#include <string>
#include <vector>

#include <QByteArray>

#include "core/GUserMessage.h"
#include "testing/HomeFolderTest.h"

namespace testsupport {

// A sink that shows nothing and records the errors and warnings it is given; ShowWarning answers mWarningAnswer.
class RecordingUserMessage : public GUserMessage {
public:
  struct Call {
    std::string mOperation;
    std::string mTitle;
    std::string mText;
  };

  void ShowError(const GString& inTitle, const GString& inText) override;
  bool ShowWarning(const GString& inTitle, const GString& inText) override;

  std::vector<Call> mCalls;
  bool mWarningAnswer = false;
};

// HomeFolderTest with special folder 36 set to the fresh folder, the recording sink installed for the test (the
// toolkit's own sink is put back after it) and the host hooks cleared.
class DialogTest : public HomeFolderTest {
protected:
  void SetUp() override;
  void TearDown() override;

  // The geometry file's bytes (empty when there is none).
  QByteArray GeometryFileBytes() const;

  RecordingUserMessage* mMessages = nullptr;
};

}  // namespace testsupport
