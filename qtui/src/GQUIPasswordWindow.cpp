// The one-password dialog.
#include "qtui/GQUIPasswordWindow.h"

#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPointer>

#include "GQUIDialogLook.h"
#include "core/GASCIIEncoding.h"
#include "core/GBuffer.h"
#include "core/GString.h"
#include "qtui/GQUI.h"
#include "qtui/GQUIString.h"
#include "qtui/GQUIStringIDs.h"

// Passing nullptr as parent lets GQUIWindow choose GQUI::GetDialogParent(), and the true flag
// makes the window application-modal.
GQUIPasswordWindow::GQUIPasswordWindow(const GString& inTitle, const GString& inText)
    : GQUIWindow(inTitle, true, nullptr), mAccepted(false), mPassword(nullptr) {
  // The builder is given the address of mPassword, the line edit that GetPassword reads its text
  // from and that the destructor wipes.
  QDialogButtonBox* buttons =
      GQUIDialogLook::BuildPasswordDialog(this, inText, {{GQUIStringID::kPassword, "password", &mPassword}});
  connect(buttons, &QDialogButtonBox::accepted, this, &GQUIPasswordWindow::Accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &GQUIPasswordWindow::Reject);
}

// The wipe runs in the destructor body, before QWidget's destructor deletes the child widgets, so
// the line edit still exists here.
GQUIPasswordWindow::~GQUIPasswordWindow() { GQUIDialogLook::WipeLineEdit(mPassword); }

QSize GQUIPasswordWindow::sizeHint() const { return GQUIDialogLook::WidenToTitle(this, GQUIWindow::sizeHint()); }

// Only Accept sets mAccepted, so Cancel, Escape or closing the window give false with an empty
// outPassword.
bool GQUIPasswordWindow::GetPassword(GString& outPassword) const {
  if (!mAccepted) {
    outPassword.Clear();
    return false;
  }
  GQUIString::ToGString(outPassword, mPassword->text(), true);
  return true;
}

// outPassword is emptied first, so every false return, including the one for a missing widget
// application, leaves it empty.
bool GQUIPasswordWindow::Ask(const GString& inTitle, const GString& inText, GBuffer& outPassword) {
  outPassword.SetLength(0);
  if (!GQUI::HasWidgetApplication())
    return false;
  QPointer<GQUIPasswordWindow> window = new GQUIPasswordWindow(inTitle, inText);
  window->exec();
  if (window.isNull())
    return false;  // its parent took it away
  GString password;
  const bool accepted = window->GetPassword(password);
  // The window, and with it the wiped line edit, goes away as soon as the text has been read; only
  // then is the text turned into ASCII bytes and the local copy cleared.
  delete window.data();
  password.GetBytes(outPassword, GASCIIEncoding::GetInstance());
  password.Clear();
  return accepted;
}

void GQUIPasswordWindow::Accept() {
  mAccepted = true;
  accept();
}

void GQUIPasswordWindow::Reject() { reject(); }
