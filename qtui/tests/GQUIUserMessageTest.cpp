// Tests of the toolkit's user-message sink: each message box's buttons, default, icon and result sense, the hooks
// around it with its window id, Confirm through the installed sink, the alert that can be turned off, and the
// result senses of the file and password choices.
#include "qtui/GQUIUserMessage.h"

#include <functional>
#include <string>
#include <vector>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include "core/GBuffer.h"
#include "core/GPathName.h"
#include "core/GString.h"
#include "qtui/GQUI.h"
#include "support/DialogTest.h"
#include "support/ModalDriver.h"
#include "testing/RowName.h"
#include "testing/TestText.h"

namespace {

// Window ids that the modal begin and end hooks receive, in call order. The hooks capture nothing,
// so they record here, and SetUp clears both lists so that each test sees only its own calls.
std::vector<WId> gBegins;
std::vector<WId> gEnds;

// Adds modal hooks that record window ids to DialogTest's fresh folder and recording sink, so a
// test can check that a box ran between exactly one begin and one end for its own window.
class GQUIUserMessageTest : public testsupport::DialogTest {
protected:
  void SetUp() override {
    DialogTest::SetUp();
    gBegins.clear();
    gEnds.clear();
    // Only the two modal entries are set, and the others stay default. This must run after
    // DialogTest::SetUp, which installs empty hooks; in the other order these hooks would be
    // wiped.
    GQUI::HostHooks hooks;
    hooks.mModalBegin = [](WId inID) { gBegins.push_back(inID); };
    hooks.mModalEnd = [](WId inID) { gEnds.push_back(inID); };
    GQUI::SetHostHooks(hooks);
  }

  // The toolkit's sink, called directly. It is a separate object from the recording sink that
  // DialogTest installs as the global instance, so a call that Confirm passes through the
  // installed sink can be told apart from a box of mSink's own.
  GQUIUserMessage mSink;
};

// One message-box operation: what it shows, the button the user presses and what it answers.
struct BoxRow {
  const char* name;
  std::function<bool(GQUIUserMessage&)> mCall;  // the operation's result (false for those that give none)
  QMessageBox::Icon mIcon;
  QMessageBox::StandardButtons mButtons;
  QMessageBox::StandardButton mDefault;
  // The standard button the test clicks once the box is up.
  QMessageBox::StandardButton mPress;
  // Expected return. In the rows, ShowWarning and AskQuestion give true when Cancel or No is
  // pressed and false for Ok or Yes. Information and Error give nothing, so their lambdas return
  // false.
  bool mResult;
};

// Made when used: the framework's encodings exist only once the toolkit runs.
GString Title() { return GString("Box title"); }
GString Text() { return GString("Box text"); }

// Each row becomes one test instance. The Ok-or-Cancel and Yes-or-No rows share their default but
// press different buttons, so both senses of the result are covered.
const std::vector<BoxRow> kBoxRows = {
    {"Information",
     [](GQUIUserMessage& s) {
       s.ShowInformation(Title(), Text());
       return false;
     },
     QMessageBox::Information, QMessageBox::Ok, QMessageBox::Ok, QMessageBox::Ok, false},
    {"Error",
     [](GQUIUserMessage& s) {
       s.ShowError(Title(), Text());
       return false;
     },
     QMessageBox::Critical, QMessageBox::Ok, QMessageBox::Ok, QMessageBox::Ok, false},
    {"WarningOK", [](GQUIUserMessage& s) { return s.ShowWarning(Title(), Text()); }, QMessageBox::Warning,
     QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok, QMessageBox::Ok, false},
    {"WarningCancel", [](GQUIUserMessage& s) { return s.ShowWarning(Title(), Text()); }, QMessageBox::Warning,
     QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok, QMessageBox::Cancel, true},
    {"QuestionYes", [](GQUIUserMessage& s) { return s.AskQuestion(Title(), Text()); }, QMessageBox::Question,
     QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes, QMessageBox::Yes, false},
    {"QuestionNo", [](GQUIUserMessage& s) { return s.AskQuestion(Title(), Text()); }, QMessageBox::Question,
     QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes, QMessageBox::No, true},
};

class GQUIUserMessageBox : public GQUIUserMessageTest, public ::testing::WithParamInterface<BoxRow> {};

TEST_P(GQUIUserMessageBox, ShowsItsButtonsAndAnswersInItsSense) {
  const BoxRow row = GetParam();
  // Set from the box inside the callback. If no box ever shows, it stays 0 and the hook checks
  // fail against a list holding 0.
  WId shown = 0;
  // Scheduled before mCall, because mCall blocks in the box's modal loop; the callback runs from
  // inside that loop.
  testsupport::WhenModalShows([row, &shown](QWidget* inModal) {
    auto* box = qobject_cast<QMessageBox*>(inModal);
    ASSERT_NE(box, nullptr);
    shown = box->winId();
    EXPECT_EQ(box->windowTitle(), QStringLiteral("Box title"));
    EXPECT_EQ(box->text(), QStringLiteral("Box text"));
    EXPECT_EQ(box->icon(), row.mIcon);
    EXPECT_EQ(box->standardButtons(), row.mButtons);
    // Compared with the box's button for mDefault, so Ok or Yes must be the default even in the
    // rows that press Cancel or No.
    EXPECT_EQ(box->defaultButton(), box->button(row.mDefault));
    // The box must not end the application when it closes, and it must block every window.
    EXPECT_FALSE(box->testAttribute(Qt::WA_QuitOnClose));
    EXPECT_EQ(box->windowModality(), Qt::ApplicationModal);
    // The click closes the box and ends its loop, which lets mCall return.
    box->button(row.mPress)->click();
  });
  EXPECT_EQ(row.mCall(mSink), row.mResult);
  // Exactly one begin and one end, both carrying the id of the box's own window.
  EXPECT_EQ(gBegins, std::vector<WId>{shown});
  EXPECT_EQ(gEnds, std::vector<WId>{shown});
}

INSTANTIATE_TEST_SUITE_P(Rows, GQUIUserMessageBox, ::testing::ValuesIn(kBoxRows), testsupport::RowName());

TEST_F(GQUIUserMessageTest, ConfirmAsksTheInstalledSinksWarning) {
  for (bool answer : {false, true}) {
    // Cleared on each pass so that the size check counts only this pass's call.
    mMessages->mCalls.clear();
    mMessages->mWarningAnswer = answer;
    // The result follows mWarningAnswer through both passes, so Confirm answers with the installed
    // sink's ShowWarning and not with a box of its own.
    EXPECT_EQ(mSink.Confirm(GString("Sure?"), GString("Really")), answer);
    ASSERT_EQ(mMessages->mCalls.size(), 1u);
    EXPECT_EQ(mMessages->mCalls[0].mOperation, "ShowWarning");
    EXPECT_EQ(mMessages->mCalls[0].mTitle, "Sure?");
  }
  // No modal hook fired, so mSink opened no box in either pass.
  EXPECT_TRUE(gBegins.empty()) << "no box of its own";
}

TEST_F(GQUIUserMessageTest, AnAlertTurnedOffShowsNothing) {
  bool dontShow = true;
  // dontShow is already true on entry, so the alert gives false without showing anything and
  // without touching the flag.
  EXPECT_FALSE(mSink.ShowPrefAlert(GString("Alert"), GString("Text"), dontShow, true));
  EXPECT_TRUE(dontShow);
  EXPECT_TRUE(gBegins.empty());
}

// The alert's answer against its result and the flag.
struct AlertRow {
  // Whether the "Don't show" box is ticked before the button is clicked.
  const char* name;
  bool mTick;
  // Ok when true, Cancel when false.
  bool mOK;
  bool mResult;
  // The flag's expected value after the call. It starts false.
  bool mDontShow;
};

// Only a ticked Ok sets the flag. The result is true only for Cancel, whether or not the box is
// ticked.
const std::vector<AlertRow> kAlertRows = {
    {"TickedOKTurnsItOff", true, true, false, true},
    {"OKLeavesItOn", false, true, false, false},
    {"CancelLeavesItOn", false, false, true, false},
    {"TickedCancelLeavesItOn", true, false, true, false},
};

class GQUIUserMessageAlert : public GQUIUserMessageTest, public ::testing::WithParamInterface<AlertRow> {};

TEST_P(GQUIUserMessageAlert, RemembersOnlyATickedOK) {
  const AlertRow row = GetParam();
  testsupport::WhenModalShows([row](QWidget* inDialog) {
    auto* checkBox = inDialog->findChild<QCheckBox*>();
    ASSERT_NE(checkBox, nullptr);
    EXPECT_EQ(checkBox->text(), QStringLiteral("Don't show this message again"));
    // The tick is set before the click, so it is in place when the dialog reads it on closing.
    checkBox->setChecked(row.mTick);
    inDialog->findChild<QDialogButtonBox*>()
        ->button(row.mOK ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel)
        ->click();
  });
  // Starts false, so the alert is shown and the row alone decides the flag.
  bool dontShow = false;
  EXPECT_EQ(mSink.ShowPrefAlert(GString("Alert"), GString("Text"), dontShow, true), row.mResult);
  EXPECT_EQ(dontShow, row.mDontShow);
}

INSTANTIATE_TEST_SUITE_P(Rows, GQUIUserMessageAlert, ::testing::ValuesIn(kAlertRows), testsupport::RowName());

// A choice of the sink answered by accepting (with a file for the file dialogs) or cancelling, against its result.
struct ChoiceRow {
  const char* name;
  // The path argument serves the file choices; the password rows ignore it.
  std::function<bool(GQUIUserMessage&, GPathName&)> mCall;
  bool mAccept;
  // Expected return. In the rows, the open choices give false when a file is chosen and true when
  // cancelled, while the save and password choices give true when accepted and false when
  // cancelled.
  bool mResult;
};

// Answers whichever modal is up, either a file dialog or one of the password dialogs, by accepting
// or cancelling it.
void AnswerModal(QWidget* inModal, bool inAccept, const QString& inFile) {
  if (auto* files = qobject_cast<QFileDialog*>(inModal)) {
    if (!inAccept)
      return files->reject();
    // In save mode the name given is chosen.txt.new, a file the test never creates. The open modes
    // get the existing chosen.txt.
    files->selectFile(files->acceptMode() == QFileDialog::AcceptSave ? inFile + QStringLiteral(".new") : inFile);
    // Accepting ends the file dialog's loop with the selected file.
    return static_cast<QDialog*>(files)->accept();
  }
  // Fields are found by object name, and each one present gets "pw", so the new-password dialog's
  // two fields agree.
  if (auto* edit = inModal->findChild<QLineEdit*>(QStringLiteral("password")))
    testsupport::TypeText(edit, QStringLiteral("pw"));
  if (auto* edit = inModal->findChild<QLineEdit*>(QStringLiteral("confirmation")))
    testsupport::TypeText(edit, QStringLiteral("pw"));
  // Anything that is not a file dialog is taken to be a QDialog here.
  auto* dialog = static_cast<QDialog*>(inModal);
  // Accepting clicks the Ok button, so the dialog's own Ok handling runs; cancelling rejects it
  // directly.
  inAccept ? dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click() : dialog->reject();
}

const std::vector<ChoiceRow> kChoiceRows = {
    {"OpenFileChosen", [](GQUIUserMessage& s, GPathName& p) { return s.ChooseOpenFile(Title(), nullptr, p); }, true,
     false},
    {"OpenFileCancelled", [](GQUIUserMessage& s, GPathName& p) { return s.ChooseOpenFile(Title(), nullptr, p); }, false,
     true},
    {"OpenFileOfTypesChosen",
     [](GQUIUserMessage& s, GPathName& p) { return s.ChooseOpenFileOfTypes(Title(), GArray<const GFileType*>(), p); },
     true, false},
    {"OpenFileOfTypesCancelled",
     [](GQUIUserMessage& s, GPathName& p) { return s.ChooseOpenFileOfTypes(Title(), GArray<const GFileType*>(), p); },
     false, true},
    {"SaveFileChosen",
     [](GQUIUserMessage& s, GPathName& p) { return s.ChooseSaveFile(Title(), GString("new"), nullptr, p); }, true,
     true},
    {"SaveFileCancelled",
     [](GQUIUserMessage& s, GPathName& p) { return s.ChooseSaveFile(Title(), GString("new"), nullptr, p); }, false,
     false},
    {"PasswordGiven",
     [](GQUIUserMessage& s, GPathName&) {
       GBuffer b;
       return s.AskPassword(Title(), Text(), b);
     },
     true, true},
    {"PasswordCancelled",
     [](GQUIUserMessage& s, GPathName&) {
       GBuffer b;
       return s.AskPassword(Title(), Text(), b);
     },
     false, false},
    {"NewPasswordGiven",
     [](GQUIUserMessage& s, GPathName&) {
       GString t;
       return s.AskNewPassword(Title(), Text(), t);
     },
     true, true},
    {"NewPasswordCancelled",
     [](GQUIUserMessage& s, GPathName&) {
       GString t;
       return s.AskNewPassword(Title(), Text(), t);
     },
     false, false},
};

class GQUIUserMessageChoice : public GQUIUserMessageTest, public ::testing::WithParamInterface<ChoiceRow> {};

TEST_P(GQUIUserMessageChoice, AnswersInItsSense) {
  const QString file = QString::fromStdString(Native("chosen.txt"));
  // Opening for writing creates chosen.txt empty, so the open dialogs have an existing file to
  // select.
  QFile(file).open(QIODevice::WriteOnly);
  const bool accept = GetParam().mAccept;
  // file is captured by value, because the callback runs later, inside the dialog's loop.
  testsupport::WhenModalShows([accept, file](QWidget* inModal) { AnswerModal(inModal, accept, file); });
  GPathName path;
  EXPECT_EQ(GetParam().mCall(mSink, path), GetParam().mResult);
  // One begin and one end per choice. Window ids are not compared here.
  EXPECT_EQ(gBegins.size(), 1u);
  EXPECT_EQ(gEnds.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Rows, GQUIUserMessageChoice, ::testing::ValuesIn(kChoiceRows), testsupport::RowName());

}  // namespace
