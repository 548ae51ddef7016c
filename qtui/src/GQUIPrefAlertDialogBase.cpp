// The alert dialog with its remembered answer.
#include "qtui/GQUIPrefAlertDialogBase.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "GQUIDialogLook.h"
#include "core/GString.h"
#include "core/GetterSetter.h"
#include "qtui/GQUI.h"
#include "qtui/GQUIPrefAlertDialogTemplate.h"
#include "qtui/GQUIString.h"

namespace {

// An empty text keeps the standard button's own label; a button that is not in the box must not be
// named here.
void SetButtonText(QDialogButtonBox* ioButtons, QDialogButtonBox::StandardButton inButton, const GString& inText) {
  if (inText.IsEmpty())
    return;
  QString text;
  ioButtons->button(inButton)->setText(GQUIString::FromGString(text, inText));
}

}  // namespace

// mResult starts as kRejected, so a dialog that ends without accept() reports a rejection.
GQUIPrefAlertDialogBase::GQUIPrefAlertDialogBase(const GString& inTitle, const GString& inText, const GString& inOKText,
                                                 const GString& inCancelText, const GString& inCheckBoxText,
                                                 bool inWithCancel, bool inRememberAccept, bool inRememberReject)
    : GQUIWindow(inTitle, true, nullptr),
      mResult(kRejected),
      mRememberAccept(inRememberAccept),
      mRememberReject(inRememberReject),
      mCheckBox(nullptr),
      mButtons(nullptr) {
  // A warning icon when the user can cancel, an information icon when OK is the only answer.
  QVBoxLayout* layout = GQUIDialogLook::Build(
      this, inWithCancel ? QStyle::SP_MessageBoxWarning : QStyle::SP_MessageBoxInformation, inText);
  // Without check box text there is no check box, and StateForAnswer then always gives
  // kTriStateShow.
  if (!inCheckBoxText.IsEmpty()) {
    QString text;
    mCheckBox = new QCheckBox(GQUIString::FromGString(text, inCheckBoxText), this);
    layout->addWidget(mCheckBox);
  }
  mButtons =
      new QDialogButtonBox(inWithCancel ? QDialogButtonBox::Ok | QDialogButtonBox::Cancel : QDialogButtonBox::Ok, this);
  SetButtonText(mButtons, QDialogButtonBox::Ok, inOKText);
  if (inWithCancel)
    SetButtonText(mButtons, QDialogButtonBox::Cancel, inCancelText);
  // rejected is connected only when a Cancel button exists; Escape or closing still reach the
  // reject() override through QDialog.
  connect(mButtons, &QDialogButtonBox::accepted, this, &GQUIPrefAlertDialogBase::accept);
  if (inWithCancel)
    connect(mButtons, &QDialogButtonBox::rejected, this, &GQUIPrefAlertDialogBase::reject);
  layout->addWidget(mButtons);
  // The size is fixed only after the check box and buttons are in the layout, so they count.
  GQUIDialogLook::FixSize(this);
}

// A remembered acceptance answers kAccepted without a dialog; any state other than kTriStateShow
// (for example kTriStateRejected), or no widget application, answers kRejected.
int GQUIPrefAlertDialogBase::Run(const GString& inTitle, const GString& inText, const GString& inOKText,
                                 const GString& inCancelText, const GString& inCheckBoxText, bool inWithCancel,
                                 bool inRememberAccept, bool inRememberReject, GTriState& ioState) {
  if (ioState == kTriStateAccepted)
    return kAccepted;
  if (ioState != kTriStateShow || !GQUI::HasWidgetApplication())
    return kRejected;
  // The dialog reaches ioState only through these two lambdas, and the template is instantiated
  // with their types.
  const GetterSetter<GTriState> state(ioState);
  auto get = [state] { return state.Get(); };
  auto set = [state](GTriState inState) { state.Set(inState); };
  using Dialog = GQUIPrefAlertDialogTemplate<decltype(get), decltype(set)>;
  QPointer<Dialog> dialog = new Dialog(inTitle, inText, inOKText, inCancelText, inCheckBoxText, inWithCancel,
                                       inRememberAccept, inRememberReject, get, set);
  GQUI::CenterOnCursorScreen(dialog);
  dialog->exec();
  if (dialog.isNull())
    return kRejected;  // its parent took it away
  // The result is read before the dialog is deleted; a dialog deleted by its parent inside exec()
  // reports kRejected.
  const int result = dialog->GetResult();
  delete dialog.data();
  return result;
}

// mResult is set before SetState because StateForAnswer reads it.
void GQUIPrefAlertDialogBase::accept() {
  mResult = kAccepted;
  SetState(StateForAnswer());
  QDialog::accept();
}

void GQUIPrefAlertDialogBase::reject() {
  mResult = kRejected;
  SetState(StateForAnswer());
  QDialog::reject();
}

// Example: box checked, mRememberAccept true, OK pressed gives kTriStateAccepted; box checked,
// mRememberReject false, Cancel pressed gives kTriStateShow.
GTriState GQUIPrefAlertDialogBase::StateForAnswer() const {
  if (mCheckBox == nullptr || !mCheckBox->isChecked())
    return kTriStateShow;
  if (mRememberAccept && mResult == kAccepted)
    return kTriStateAccepted;
  return mRememberReject && mResult == kRejected ? kTriStateRejected : kTriStateShow;
}
