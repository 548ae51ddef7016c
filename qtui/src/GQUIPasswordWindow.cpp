// The one-password dialog.
#include "qtui/GQUIPasswordWindow.h"

#include <algorithm>

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>

#include "GQUIDialogLook.h"
#include "core/GASCIIEncoding.h"
#include "core/GBuffer.h"
#include "core/GString.h"
#include "qtui/GQUI.h"
#include "qtui/GQUIString.h"
#include "qtui/GQUIStringIDs.h"

namespace {

// What the size hint adds to the title's width.
constexpr int kTitleMargin = 80;

}  // namespace

GQUIPasswordWindow::GQUIPasswordWindow(const GString& inTitle, const GString& inText)
    : GQUIWindow(inTitle, true, nullptr), mAccepted(false), mPassword(nullptr) {
  QVBoxLayout* layout = GQUIDialogLook::Build(this, QStyle::SP_MessageBoxInformation, inText);
  auto* grid = new QGridLayout;
  QString label;
  grid->addWidget(new QLabel(GQUIString::FromStringID(label, GQUIStringID::kPassword), this), 0, 0);
  mPassword = new QLineEdit(this);
  mPassword->setObjectName(QStringLiteral("password"));
  mPassword->setEchoMode(QLineEdit::Password);
  grid->addWidget(mPassword, 0, 1);
  grid->setColumnStretch(1, 1);
  layout->addLayout(grid);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &GQUIPasswordWindow::Accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &GQUIPasswordWindow::Reject);
  layout->addWidget(buttons);
  GQUIDialogLook::FixSize(this);
  mPassword->setFocus(Qt::OtherFocusReason);
}

GQUIPasswordWindow::~GQUIPasswordWindow() { GQUIDialogLook::WipeLineEdit(mPassword); }

QSize GQUIPasswordWindow::sizeHint() const {
  QSize hint = GQUIWindow::sizeHint();
  hint.setWidth(std::max(hint.width(), fontMetrics().horizontalAdvance(windowTitle()) + kTitleMargin));
  return hint;
}

bool GQUIPasswordWindow::GetPassword(GString& outPassword) const {
  if (!mAccepted) {
    outPassword.Clear();
    return false;
  }
  GQUIString::ToGString(outPassword, mPassword->text(), true);
  return true;
}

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
