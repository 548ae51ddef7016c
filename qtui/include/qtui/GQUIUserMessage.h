// GQUIUserMessage: the toolkit's user-message sink, with Qt message boxes and file dialogs.
#pragma once

#include "core/GErrorCodes.h"
#include "core/GTypes.h"
#include "core/GUserMessage.h"

// Information, errors, warnings and questions as application-modal QMessageBoxes (parent GQUI::GetDialogParent,
// centred on the cursor's screen, between the modal begin and end hooks, never quitting the application when
// closed); file choices through GQUIFileDialog, starting in the home folder; the alert and password dialogs.
// Confirm asks the sink installed at that moment. The multi-file and folder choices keep the base behaviour.
// Without a QApplication (a host with a plain core application, or after the toolkit stopped) nothing is shown and
// every operation answers as the silent base sink. Main thread only; the framework owns the installed sink.
class GQUIUserMessage : public GUserMessage {
public:
  GQUIUserMessage() = default;
  ~GQUIUserMessage() override;

  // The installed sink's ShowWarning.
  bool Confirm(const GString& inTitle, const GString& inText) override;
  // OK, information icon.
  void ShowInformation(const GString& inTitle, const GString& inText) override;
  // OK, critical icon.
  void ShowError(const GString& inTitle, const GString& inText) override;
  // OK (the default) and Cancel, warning icon; true when the answer is not OK.
  bool ShowWarning(const GString& inTitle, const GString& inText) override;
  // Yes (the default) and No, question icon; true when the answer is not Yes.
  bool AskQuestion(const GString& inTitle, const GString& inText) override;
  // True when cancelled (outPath untouched).
  bool ChooseOpenFile(const GString& inTitle, const GFileType* inType, GPathName& outPath) override;
  // True when cancelled (outPath untouched).
  bool ChooseOpenFileOfTypes(const GString& inTitle, const GArray<const GFileType*>& inTypes,
                             GPathName& outPath) override;
  // True when a file was chosen.
  bool ChooseSaveFile(const GString& inTitle, const GString& inProposedName, const GFileType* inType,
                      GPathName& outPath) override;
  // Nothing shown and false when ioDontShowAgain is already set; otherwise the alert with the check box "Don't show
  // this message again": ticked and OK sets the flag. True when the alert was not accepted.
  bool ShowPrefAlert(const GString& inTitle, const GString& inText, bool& ioDontShowAgain, bool inWithCancel) override;
  // GQUIPasswordWindow::Ask; true when the user confirmed.
  bool AskPassword(const GString& inTitle, const GString& inText, GBuffer& outPassword) override;
  // GQUICreatePasswordDialog::Ask; true when the user confirmed two equal entries.
  bool AskNewPassword(const GString& inTitle, const GString& inText, GString& outPassword) override;
};

// Shows the exception being handled (call it inside a catch block) as an error through the installed sink: a
// GException with its full message, anything else as the text of inOtherID (the general error, 2450, unless
// given). A sink that fails in turn is not retried. For the handlers that Qt calls, which must let no exception
// pass.
void GQUIShowFailure(const GString& inTitle, u32 inOtherID = GError::kGeneral) noexcept;
