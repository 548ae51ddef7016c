// Tests of the one-password dialog: what Ask gives for OK, Cancel and Escape, ASCII bytes of non-ASCII text, and
// the password kept out of the geometry file.
#include "qtui/GQUIPasswordWindow.h"

#include <string>
#include <vector>

#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include "core/GBuffer.h"
#include "core/GString.h"
#include "support/DialogTest.h"
#include "support/ModalDriver.h"
#include "testing/RowName.h"
#include "testing/TestText.h"

namespace {

// The three ways the dialog can be answered.
enum class Answer { kOK, kCancel, kEscape };

// Types inText into the dialog's first password field and answers it.
void TypeAndAnswer(QWidget* inDialog, const QString& inText, Answer inAnswer) {
  // The field with the object name "password" is the one that must hold the focus and hide what is
  // typed.
  auto* edit = inDialog->findChild<QLineEdit*>(QStringLiteral("password"));
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(edit->echoMode(), QLineEdit::Password);
  EXPECT_EQ(inDialog->focusWidget(), edit);
  testsupport::TypeText(edit, inText);
  auto* buttons = inDialog->findChild<QDialogButtonBox*>();
  ASSERT_NE(buttons, nullptr);
  switch (inAnswer) {
    case Answer::kOK:
      buttons->button(QDialogButtonBox::Ok)->click();
      break;
    case Answer::kCancel:
      buttons->button(QDialogButtonBox::Cancel)->click();
      break;
    case Answer::kEscape:
      // Escape is sent to the edit, which has the focus, rather than to a button.
      QTest::keyClick(edit, Qt::Key_Escape);
      break;
  }
}

// mTyped is the UTF-16 text typed into the field, mResult is what Ask returns, and mBytes is the
// expected content of the buffer.
struct AskRow {
  const char* name;
  const char16_t* mTyped;
  Answer mAnswer;
  bool mResult;
  const char* mBytes;
};

const std::vector<AskRow> kAskRows = {
    {"OKGivesThePassword", u"secret", Answer::kOK, true, "secret"},
    {"NonASCIILettersAreReplaced", u"p\u00e4ssword", Answer::kOK, true, "p@ssword"},
    {"EmptyPasswordConfirmed", u"", Answer::kOK, true, ""},
    {"CancelGivesNothing", u"secret", Answer::kCancel, false, ""},
    {"EscapeGivesNothing", u"secret", Answer::kEscape, false, ""},
};

class GQUIPasswordWindowAsk : public testsupport::DialogTest, public ::testing::WithParamInterface<AskRow> {};

// The buffer starts as "left over", so each row shows that Ask replaces or empties it. The
// geometry file must exist and hold "secret" neither as plain text nor in Base64, and no message
// may have been issued.
TEST_P(GQUIPasswordWindowAsk, GivesTheASCIIBytesOfAConfirmedPassword) {
  const QString typed = QString::fromUtf16(GetParam().mTyped);
  const Answer answer = GetParam().mAnswer;
  testsupport::WhenModalShows([typed, answer](QWidget* inDialog) { TypeAndAnswer(inDialog, typed, answer); });
  GBuffer password("left over");
  EXPECT_EQ(GQUIPasswordWindow::Ask(GString("Title"), GString("Enter the password"), password), GetParam().mResult);
  EXPECT_EQ(testsupport::BufferBytes(password), GetParam().mBytes);
  const QByteArray file = GeometryFileBytes();
  EXPECT_FALSE(file.isEmpty()) << "the window kept its geometry";
  EXPECT_FALSE(file.contains("secret")) << "no password in the geometry file";
  EXPECT_FALSE(file.contains(QStringLiteral("secret").toUtf8().toBase64()));
  EXPECT_TRUE(mMessages->mCalls.empty());
}

INSTANTIATE_TEST_SUITE_P(Rows, GQUIPasswordWindowAsk, ::testing::ValuesIn(kAskRows), testsupport::RowName());

class GQUIPasswordWindowTest : public testsupport::DialogTest {};

// Before OK, GetPassword returns false and empties the string, which is why it is preset to
// "kept".
TEST_F(GQUIPasswordWindowTest, GivesNoPasswordBeforeOK) {
  GQUIPasswordWindow window(GString("Title"), GString("Text"));
  testsupport::TypeText(window.findChild<QLineEdit*>(QStringLiteral("password")), QStringLiteral("typed"));
  GString password("kept");
  EXPECT_FALSE(window.GetPassword(password));
  EXPECT_TRUE(password.IsEmpty());
}

}  // namespace
