// Tests of the new-password dialog: a mismatch reported and asked again, cancelling, exact matching, and the
// result when OK was not pressed.
#include "qtui/GQUICreatePasswordDialog.h"

#include <vector>

#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include "core/GString.h"
#include "support/DialogTest.h"
#include "support/ModalDriver.h"
#include "testing/TestText.h"

namespace {

// The fixture gives mMessages, the record of user-message calls, and GeometryFileBytes, the bytes
// of the saved geometry file.
class GQUICreatePasswordDialogTest : public testsupport::DialogTest {};

// Fills the two fields of the dialog and presses OK (or Cancel).
void Enter(QWidget* inDialog, const QString& inPassword, const QString& inConfirmation, bool inOK = true) {
  // The two fields are found by their object names.
  auto* password = inDialog->findChild<QLineEdit*>(QStringLiteral("password"));
  auto* confirmation = inDialog->findChild<QLineEdit*>(QStringLiteral("confirmation"));
  ASSERT_NE(password, nullptr);
  ASSERT_NE(confirmation, nullptr);
  EXPECT_EQ(confirmation->echoMode(), QLineEdit::Password);
  // The dialog must open with the focus on the password field.
  EXPECT_EQ(inDialog->focusWidget(), password);
  testsupport::TypeText(password, inPassword);
  testsupport::TypeText(confirmation, inConfirmation);
  inDialog->findChild<QDialogButtonBox*>()->button(inOK ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel)->click();
}

TEST_F(GQUICreatePasswordDialogTest, AMismatchIsReportedAndAskedAgainInANewDialog) {
  // A mismatch opens a new modal dialog, so the handler for the second dialog is registered before
  // the first dialog is answered.
  testsupport::WhenModalShows([](QWidget* inFirst) {
    QPointer<QWidget> first(inFirst);
    testsupport::WhenModalShows(
        [first](QWidget* inSecond) {
          EXPECT_TRUE(first.isNull()) << "a new dialog";
          Enter(inSecond, QStringLiteral("x"), QStringLiteral("x"));
        },
        inFirst);
    Enter(inFirst, QStringLiteral("a"), QStringLiteral("b"));
  });
  GString password("before");
  // Ask returns true and sets the password from the second, matching entry, after one ShowError
  // with the given title and text.
  EXPECT_TRUE(GQUICreatePasswordDialog::Ask(GString("New password"), GString("Choose one"), password));
  EXPECT_EQ(testsupport::Utf8(password), "x");
  ASSERT_EQ(mMessages->mCalls.size(), 1u);
  EXPECT_EQ(mMessages->mCalls[0].mOperation, "ShowError");
  EXPECT_EQ(mMessages->mCalls[0].mTitle, "Wrong confirm");
  EXPECT_EQ(mMessages->mCalls[0].mText, "Passwords do not match");
  // Looks for "x" closing a quoted string: the typed password must not be written to the geometry
  // file.
  EXPECT_FALSE(GeometryFileBytes().contains("x\"")) << "nothing but geometry in the file";
}

TEST_F(GQUICreatePasswordDialogTest, CancelGivesFalseWithoutAMessage) {
  testsupport::WhenModalShows(
      [](QWidget* inDialog) { Enter(inDialog, QStringLiteral("a"), QStringLiteral("b"), false); });
  GString password;
  EXPECT_FALSE(GQUICreatePasswordDialog::Ask(GString("New password"), GString("Choose one"), password));
  EXPECT_TRUE(mMessages->mCalls.empty());
}

TEST_F(GQUICreatePasswordDialogTest, EntriesMatchOnlyWhenExactlyEqual) {
  // The pairs differ only by a trailing space, by letter case, or by a precomposed against a
  // decomposed accent, so matching trims nothing, folds no case and does not normalise.
  const std::vector<std::pair<QString, QString>> rows = {{QStringLiteral("a"), QStringLiteral("a ")},
                                                         {QStringLiteral("A"), QStringLiteral("a")},
                                                         {QStringLiteral("\u00e9"), QStringLiteral("e\u0301")}};
  for (const auto& [first, second] : rows) {
    GQUICreatePasswordDialog dialog(GString("T"), GString("t"));
    testsupport::TypeText(dialog.findChild<QLineEdit*>(QStringLiteral("password")), first);
    testsupport::TypeText(dialog.findChild<QLineEdit*>(QStringLiteral("confirmation")), second);
    EXPECT_FALSE(dialog.PasswordsMatch()) << first.toStdString() << " / " << second.toStdString();
  }
}

TEST_F(GQUICreatePasswordDialogTest, WithoutOKTheResultLeavesThePasswordAlone) {
  GQUICreatePasswordDialog dialog(GString("T"), GString("t"));
  testsupport::TypeText(dialog.findChild<QLineEdit*>(QStringLiteral("password")), QStringLiteral("p"));
  testsupport::TypeText(dialog.findChild<QLineEdit*>(QStringLiteral("confirmation")), QStringLiteral("p"));
  GString password("kept");
  bool match = true;
  // Without OK, GetResult returns false and sets match to false, while the password keeps its
  // value "kept".
  EXPECT_FALSE(dialog.GetResult(password, match));
  EXPECT_FALSE(match);
  EXPECT_EQ(testsupport::Utf8(password), "kept");
}

}  // namespace
