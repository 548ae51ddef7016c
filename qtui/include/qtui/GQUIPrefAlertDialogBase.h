// GQUIPrefAlertDialogBase: the modal alert with an optional check box whose answer is remembered as a GTriState.
#pragma once

#include "core/GTriState.h"
#include "qtui/GQUIWindow.h"

class GString;
class QCheckBox;
class QDialogButtonBox;

// A warning (with Cancel) or information (without) icon, the text, an unticked check box when a check-box text is
// given, and OK with, optionally, Cancel; without Cancel, Escape still rejects. Accepting or rejecting stores the
// new state through SetState:
//   - no check box, or not ticked: kTriStateShow;
//   - ticked, remember-accept set and accepted: kTriStateAccepted;
//   - ticked, remember-reject set and rejected: kTriStateRejected; otherwise kTriStateShow.
// Subclasses bind the state to a variable (GQUIPrefAlertDialogTemplate). Main thread only; a QApplication must
// exist.
class GQUIPrefAlertDialogBase : public GQUIWindow {
  Q_OBJECT

public:
  // The result of an accepted and of a rejected alert.
  static constexpr int kAccepted = 1;
  static constexpr int kRejected = 0;

  // A non-empty inOKText or inCancelText replaces that button's text; an empty inCheckBoxText means no check box.
  GQUIPrefAlertDialogBase(const GString& inTitle, const GString& inText, const GString& inOKText,
                          const GString& inCancelText, const GString& inCheckBoxText, bool inWithCancel,
                          bool inRememberAccept, bool inRememberReject);

  virtual GTriState GetState() const = 0;
  virtual void SetState(GTriState inState) = 0;

  // kAccepted or kRejected (kRejected until the alert is answered).
  int GetResult() const { return mResult; }

  // ioState kTriStateAccepted: kAccepted without showing anything; any state but kTriStateShow: kRejected without
  // showing anything. kTriStateShow: the alert, centred on the cursor's screen, run modally; its result, with
  // ioState updated by the answer. kRejected, with ioState untouched, when no dialog can be shown without a
  // QApplication.
  static int Run(const GString& inTitle, const GString& inText, const GString& inOKText, const GString& inCancelText,
                 const GString& inCheckBoxText, bool inWithCancel, bool inRememberAccept, bool inRememberReject,
                 GTriState& ioState);

public slots:
  void accept() override;
  void reject() override;

private:
  GTriState StateForAnswer() const;

  int mResult;
  bool mRememberAccept;
  bool mRememberReject;
  QCheckBox* mCheckBox;
  QDialogButtonBox* mButtons;
};
