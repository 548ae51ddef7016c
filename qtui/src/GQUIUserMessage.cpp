// The toolkit's user-message sink.
#include "qtui/GQUIUserMessage.h"

#include <QMessageBox>
#include <QPointer>

#include "core/GBuffer.h"
#include "core/GConsumeError.h"
#include "core/GErrorCodes.h"
#include "core/GException.h"
#include "core/GPathName.h"
#include "core/GString.h"
#include "core/GStringTables.h"
#include "core/GTriState.h"
#include "qtui/GQUI.h"
#include "qtui/GQUICreatePasswordDialog.h"
#include "qtui/GQUIFileDialog.h"
#include "qtui/GQUIPasswordWindow.h"
#include "qtui/GQUIPrefAlertDialogBase.h"
#include "qtui/GQUIString.h"
#include "qtui/GQUIStringIDs.h"

namespace {

// Runs one message box; the button that answered it (NoButton when it went away inside its loop).
QMessageBox::StandardButton RunBox(QMessageBox::Icon inIcon, const GString& inTitle, const GString& inText,
                                   QMessageBox::StandardButtons inButtons, QMessageBox::StandardButton inDefault) {
  // Runs a modal box whose parent is chosen by GQUI::GetDialogParent.
  QString title;
  QString text;
  QPointer<QMessageBox> box =
      new QMessageBox(inIcon, GQUIString::FromGString(title, inTitle), GQUIString::FromGString(text, inText), inButtons,
                      GQUI::GetDialogParent());
  box->setDefaultButton(inDefault);
  // Closing the box must not quit the application when it is the last visible window.
  box->setAttribute(Qt::WA_QuitOnClose, false);
  // The window id is taken before exec(), so the end hook gets the same id even when the box is
  // deleted inside its loop.
  const WId window = box->winId();
  // The modal begin and end hooks bracket exec(), and the end hook runs whether or not the box
  // survived.
  GQUI::CallModalBeginHook(window);
  GQUI::CenterOnCursorScreen(box);
  const int answer = box->exec();
  GQUI::CallModalEndHook(window);
  if (box.isNull())
    return QMessageBox::NoButton;
  delete box.data();
  return static_cast<QMessageBox::StandardButton>(answer);
}

}  // namespace

// The destructor holds no work.
GQUIUserMessage::~GQUIUserMessage() = default;

// Confirm goes through the installed GUserMessage instance rather than this object, so it returns
// whatever that sink's ShowWarning gives.
bool GQUIUserMessage::Confirm(const GString& inTitle, const GString& inText) {
  return GUserMessage::GetInstance().ShowWarning(inTitle, inText);
}

// Without a widget application, every method here falls back to the GUserMessage base behaviour.
void GQUIUserMessage::ShowInformation(const GString& inTitle, const GString& inText) {
  if (!GQUI::HasWidgetApplication())
    return GUserMessage::ShowInformation(inTitle, inText);
  RunBox(QMessageBox::Information, inTitle, inText, QMessageBox::Ok, QMessageBox::Ok);
}

void GQUIUserMessage::ShowError(const GString& inTitle, const GString& inText) {
  if (!GQUI::HasWidgetApplication())
    return GUserMessage::ShowError(inTitle, inText);
  RunBox(QMessageBox::Critical, inTitle, inText, QMessageBox::Ok, QMessageBox::Ok);
}

// True means the user did not choose OK: Cancel, Escape, or a box that went away (NoButton) all
// give true.
bool GQUIUserMessage::ShowWarning(const GString& inTitle, const GString& inText) {
  if (!GQUI::HasWidgetApplication())
    return GUserMessage::ShowWarning(inTitle, inText);
  return RunBox(QMessageBox::Warning, inTitle, inText, QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok) !=
         QMessageBox::Ok;
}

// True unless Yes was chosen; No or a vanished box both give true.
bool GQUIUserMessage::AskQuestion(const GString& inTitle, const GString& inText) {
  if (!GQUI::HasWidgetApplication())
    return GUserMessage::AskQuestion(inTitle, inText);
  return RunBox(QMessageBox::Question, inTitle, inText, QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes) !=
         QMessageBox::Yes;
}

// This returns the negated result of the file dialog, while ChooseSaveFile passes AskSaveFile's
// result through unchanged.
bool GQUIUserMessage::ChooseOpenFile(const GString& inTitle, const GFileType* inType, GPathName& outPath) {
  if (!GQUI::HasWidgetApplication())
    return GUserMessage::ChooseOpenFile(inTitle, inType, outPath);
  return !GQUIFileDialog::AskOpenFileOfType(outPath, inTitle, inType, GPathName());
}

bool GQUIUserMessage::ChooseOpenFileOfTypes(const GString& inTitle, const GArray<const GFileType*>& inTypes,
                                            GPathName& outPath) {
  if (!GQUI::HasWidgetApplication())
    return GUserMessage::ChooseOpenFileOfTypes(inTitle, inTypes, outPath);
  return !GQUIFileDialog::AskOpenFile(outPath, inTitle, inTypes, GPathName());
}

bool GQUIUserMessage::ChooseSaveFile(const GString& inTitle, const GString& inProposedName, const GFileType* inType,
                                     GPathName& outPath) {
  if (!GQUI::HasWidgetApplication())
    return GUserMessage::ChooseSaveFile(inTitle, inProposedName, inType, outPath);
  return GQUIFileDialog::AskSaveFile(outPath, inTitle, inProposedName, inType);
}

// A message already suppressed is not shown and counts as OK (false).
bool GQUIUserMessage::ShowPrefAlert(const GString& inTitle, const GString& inText, bool& ioDontShowAgain,
                                    bool inWithCancel) {
  if (ioDontShowAgain)
    return false;
  if (!GQUI::HasWidgetApplication())
    return GUserMessage::ShowPrefAlert(inTitle, inText, ioDontShowAgain, inWithCancel);
  // The state starts as kTriStateShow, so Run always shows the dialog here; only an accepted
  // answer can be remembered (true, false).
  GTriState state = kTriStateShow;
  const int result = GQUIPrefAlertDialogBase::Run(inTitle, inText, GString(), GString(),
                                                  GStringTables::GetString(GQUIStringID::kDontShowAgain), inWithCancel,
                                                  true, false, state);
  // ioDontShowAgain becomes true only when the box was checked and OK was pressed; a checked
  // Cancel leaves it false.
  if (state == kTriStateAccepted)
    ioDontShowAgain = true;
  return result != GQUIPrefAlertDialogBase::kAccepted;
}

// The password bytes come from GQUIPasswordWindow::Ask, which leaves them empty whenever it
// returns false.
bool GQUIUserMessage::AskPassword(const GString& inTitle, const GString& inText, GBuffer& outPassword) {
  if (!GQUI::HasWidgetApplication())
    return GUserMessage::AskPassword(inTitle, inText, outPassword);
  return GQUIPasswordWindow::Ask(inTitle, inText, outPassword);
}

bool GQUIUserMessage::AskNewPassword(const GString& inTitle, const GString& inText, GString& outPassword) {
  if (!GQUI::HasWidgetApplication())
    return GUserMessage::AskNewPassword(inTitle, inText, outPassword);
  return GQUICreatePasswordDialog::Ask(inTitle, inText, outPassword);
}

// show rethrows the exception currently being handled, so this may only be called from inside a
// catch block.
void GQUIShowFailure(const GString& inTitle, u32 inOtherID) noexcept {
  const auto show = [&inTitle, inOtherID] {
    GString text;
    try {
      throw;
    } catch (const GException& inError) {
      // A GException supplies its own full message; any other exception is described by the text
      // of inOtherID.
      text = inError.GetFullMessage().ToString();
    } catch (...) {
      text = GSimpleException(inOtherID).GetFullMessage().ToString();
    }
    GUserMessage::GetInstance().ShowError(inTitle, text);
  };
  GConsumeError<GAnyError>("a sink that cannot show the failure leaves nothing more to tell; Qt must not see it", show);
}
