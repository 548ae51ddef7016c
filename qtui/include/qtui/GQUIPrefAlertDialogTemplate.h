// GQUIPrefAlertDialogTemplate: the alert dialog with its state bound to a getter and a setter.
#pragma once

#include <utility>

#include "qtui/GQUIPrefAlertDialogBase.h"

// Getter: a callable giving the GTriState; Setter: a callable taking it. GQUIPrefAlertDialogBase::Run binds both to
// a GetterSetter<GTriState> of the caller's state variable.
template <class Getter, class Setter>
class GQUIPrefAlertDialogTemplate : public GQUIPrefAlertDialogBase {
public:
  GQUIPrefAlertDialogTemplate(const GString& inTitle, const GString& inText, const GString& inOKText,
                              const GString& inCancelText, const GString& inCheckBoxText, bool inWithCancel,
                              bool inRememberAccept, bool inRememberReject, Getter inGetter, Setter inSetter)
      : GQUIPrefAlertDialogBase(inTitle, inText, inOKText, inCancelText, inCheckBoxText, inWithCancel, inRememberAccept,
                                inRememberReject),
        mGetter(std::move(inGetter)),
        mSetter(std::move(inSetter)) {}

  GTriState GetState() const override { return mGetter(); }
  void SetState(GTriState inState) override { mSetter(inState); }

private:
  Getter mGetter;
  Setter mSetter;
};
