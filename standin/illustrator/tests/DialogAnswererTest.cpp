// Tests of the user that the host program plays in front of a plug-in's modal windows.
#include "DialogAnswerer.h"

#include <fstream>
#include <sstream>

#include <gtest/gtest.h>
#include <QApplication>
#include <QButtonGroup>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTimer>
#include <QVBoxLayout>

#include "HostRecord.h"
#include "support/TestFolder.h"

namespace aihost {
namespace {

// A dialog shaped as a plug-in's export dialog: two choices in a button group, a range field with a validator,
// a spin box, OK and Cancel.
struct ExportLikeDialog {
  ExportLikeDialog() {
    dialog.setWindowTitle("Export");
    auto* layout = new QVBoxLayout(&dialog);
    auto* all = new QRadioButton("All");
    auto* range = new QRadioButton("Range:");
    layout->addWidget(all);
    layout->addWidget(range);
    group = new QButtonGroup(&dialog);
    group->addButton(all, 0);
    group->addButton(range, 1);
    all->setChecked(true);
    pages = new QLineEdit;
    pages->setValidator(new QRegularExpressionValidator(QRegularExpression("^(\\d+(-\\d+)?)(,\\d+(-\\d+)?)*$"), pages));
    pages->setEnabled(false);
    QObject::connect(group, &QButtonGroup::idClicked, pages, [this](int inId) { pages->setEnabled(inId == 1); });
    layout->addWidget(pages);
    spin = new QDoubleSpinBox;
    spin->setValue(3);
    layout->addWidget(spin);
    buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);
  }

  QDialog dialog;
  QButtonGroup* group;
  QLineEdit* pages;
  QDoubleSpinBox* spin;
  QDialogButtonBox* buttons;
};

// A member of the record, as compact JSON (members of objects in name order).
std::string Recorded(const HostRecord& inRecord, const char* inMember) {
  const QJsonObject record = QJsonDocument::fromJson(QByteArray::fromStdString(inRecord.Text())).object();
  return QJsonDocument(record[inMember].toArray()).toJson(QJsonDocument::Compact).toStdString();
}

// Closes whatever modal window is still open after a few seconds and fails the test, so that an answerer that
// misses a window ends the test instead of hanging it.
class HangGuard {
public:
  HangGuard() {
    QObject::connect(&mTimer, &QTimer::timeout, [] {
      if (QWidget* window = QApplication::activeModalWidget()) {
        ADD_FAILURE() << "unanswered: " << window->windowTitle().toStdString();
        window->close();
        if (auto* dialog = qobject_cast<QDialog*>(window))
          dialog->reject();
      }
    });
    mTimer.start(5000);
  }

private:
  QTimer mTimer;
};

TEST(DialogAnswerer, ChoosesThePageRangeAndAcceptsTheDialog) {
  HangGuard guard;
  ExportLikeDialog form;
  std::ostringstream out;
  HostRecord record;
  DialogAnswerer answerer(AnswerPlan::Answering("1,3"), out, &record);
  EXPECT_EQ(form.dialog.exec(), QDialog::Accepted);
  EXPECT_EQ(form.group->checkedId(), 1);
  EXPECT_EQ(form.pages->text(), "1,3");
  EXPECT_EQ(form.spin->value(), 3.0);
  EXPECT_EQ(out.str(), "  answered \"Export\" with OK\n");
  EXPECT_EQ(Recorded(record, "dialogs"), R"([{"answer":"ok","range":"1,3","title":"Export"}])");
}

struct CancelCase {
  const char* mName;
  AnswerPlan mPlan;
  bool mOkEnabled;
  const char* mShown;
  const char* mRecorded;  // the record's dialogs
};

void PrintTo(const CancelCase& inCase, std::ostream* ioOut) { *ioOut << inCase.mName; }

AnswerPlan Cancelling() {
  AnswerPlan plan = AnswerPlan::Answering();
  plan.mCancel = true;
  return plan;
}

class DialogAnswererCancels : public ::testing::TestWithParam<CancelCase> {};

TEST_P(DialogAnswererCancels, TheDialogAndSaysWhy) {
  HangGuard guard;
  ExportLikeDialog form;
  form.buttons->button(QDialogButtonBox::Ok)->setEnabled(GetParam().mOkEnabled);
  std::ostringstream out;
  HostRecord record;
  DialogAnswerer answerer(GetParam().mPlan, out, &record);
  EXPECT_EQ(form.dialog.exec(), QDialog::Rejected);
  EXPECT_EQ(out.str(), GetParam().mShown);
  EXPECT_EQ(form.pages->text(), "");
  EXPECT_EQ(Recorded(record, "dialogs"), GetParam().mRecorded);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DialogAnswererCancels,
    ::testing::Values(CancelCase{"OKDisabled", AnswerPlan::Answering(), false,
                                 "  answered \"Export\" with Cancel: OK is disabled\n",
                                 R"([{"answer":"ok-disabled","title":"Export"}])"},
                      CancelCase{"AskedToCancel", Cancelling(), true, "  answered \"Export\" with Cancel\n",
                                 R"([{"answer":"cancel","title":"Export"}])"},
                      CancelCase{"RangeRefusedByTheField", AnswerPlan::Answering("1-3,"), true,
                                 "  \"Export\" refused the page range \"1-3,\"\n  answered \"Export\" with Cancel\n",
                                 R"([{"answer":"range-refused","range":"1-3,","title":"Export"}])"}),
    [](const ::testing::TestParamInfo<CancelCase>& inInfo) { return inInfo.param.mName; });

TEST(DialogAnswerer, ReportsAndAnswersAMessageBox) {
  HangGuard guard;
  std::ostringstream out;
  HostRecord record;
  DialogAnswerer answerer(AnswerPlan::Answering(), out, &record);
  QMessageBox box(QMessageBox::Critical, "Export to Sendricor error", "No current document\nOpen one first.",
                  QMessageBox::Ok);
  EXPECT_EQ(box.exec(), QMessageBox::Ok);
  EXPECT_EQ(out.str(), "  message \"Export to Sendricor error\": No current document\nOpen one first.\n");
  // The record keeps the text as it is, line break included.
  EXPECT_EQ(Recorded(record, "messages"),
            R"([{"text":"No current document\nOpen one first.","title":"Export to Sendricor error"}])");
}

// The plug-in's dialog accepts itself and exports inside its OK button's handler, so its error box opens while
// the click that the answerer gave is still running.
TEST(DialogAnswerer, AnswersTheMessageBoxThatOKOpensInsideItsHandler) {
  HangGuard guard;
  ExportLikeDialog form;
  int boxResult = -1;
  QObject::disconnect(form.buttons, &QDialogButtonBox::accepted, &form.dialog, &QDialog::accept);
  QObject::connect(form.buttons, &QDialogButtonBox::accepted, &form.dialog, [&] {
    form.dialog.accept();
    QMessageBox box(QMessageBox::Critical, "Export to Sendricor error", "Plug-in Error: Invalid value",
                    QMessageBox::Ok);
    boxResult = box.exec();
  });
  std::ostringstream out;
  DialogAnswerer answerer(AnswerPlan::Answering(), out);
  EXPECT_EQ(form.dialog.exec(), QDialog::Accepted);
  EXPECT_EQ(boxResult, QMessageBox::Ok);
  EXPECT_EQ(out.str(),
            "  answered \"Export\" with OK\n  message \"Export to Sendricor error\": Plug-in Error: Invalid value\n");
}

TEST(DialogAnswerer, HoldsTheDialogUntilTheFileExists) {
  HangGuard guard;
  const testing::TestFolder folder;
  const std::string hold = folder.File("go");
  ExportLikeDialog form;
  std::ostringstream out;
  AnswerPlan plan = AnswerPlan::Answering();
  plan.mHoldFile = hold;
  DialogAnswerer answerer(plan, out);
  // The other side: once the answerer says that it holds the dialog, make the file.
  QTimer other;
  QObject::connect(&other, &QTimer::timeout, [&] {
    if (out.str().find("  holding") != std::string::npos && !QFileInfo::exists(QString::fromStdString(hold))) {
      EXPECT_TRUE(form.dialog.isVisible());
      std::ofstream(hold).put('\n');
    }
  });
  other.start(10);
  EXPECT_EQ(form.dialog.exec(), QDialog::Accepted);
  EXPECT_EQ(out.str(), "  holding \"Export\" until " + hold + " exists\n  answered \"Export\" with OK\n");
}

TEST(DialogAnswerer, GivesUpOnAWindowWithoutButtonsAndClosesIt) {
  HangGuard guard;
  QDialog lonely;
  lonely.setWindowTitle("Lonely");
  new QLabel("nothing to click", &lonely);
  std::ostringstream out;
  AnswerPlan plan = AnswerPlan::Answering();
  plan.mGiveUpAfter = std::chrono::milliseconds(200);
  HostRecord record;
  DialogAnswerer answerer(plan, out, &record);
  EXPECT_EQ(lonely.exec(), QDialog::Rejected);
  EXPECT_EQ(answerer.GaveUpOn(), std::vector<std::string>{"Lonely"});
  EXPECT_EQ(out.str(), "  gave up on \"Lonely\" after 200 ms\n");
  EXPECT_EQ(Recorded(record, "closed"), R"([{"title":"Lonely","why":"unanswered"}])");
}

// Without answering, the user's own answers are reported: the message box's text and how the dialog closed.
TEST(DialogAnswerer, WatchingReportsWhatTheUserSawAndChose) {
  HangGuard guard;
  ExportLikeDialog form;
  std::ostringstream out;
  DialogAnswerer watcher(AnswerPlan(), out);
  QTimer user;
  QObject::connect(&user, &QTimer::timeout, [&] {
    QWidget* window = QApplication::activeModalWidget();
    if (auto* box = qobject_cast<QMessageBox*>(window))
      box->button(QMessageBox::Ok)->click();
    else if (window == &form.dialog && out.str().find("message") != std::string::npos)
      form.buttons->button(QDialogButtonBox::Cancel)->click();
  });
  QMessageBox box(QMessageBox::Warning, "Export as Vouchwell PDF Error", "PDF settings are missing for X",
                  QMessageBox::Ok, &form.dialog);
  QObject::connect(&form.dialog, &QDialog::finished, &user, [&](int) { user.stop(); });
  QTimer::singleShot(0, &box, [&] { box.exec(); });
  user.start(50);
  EXPECT_EQ(form.dialog.exec(), QDialog::Rejected);
  EXPECT_EQ(out.str(),
            "  message \"Export as Vouchwell PDF Error\": PDF settings are missing for X\n  answered \"Export\" with "
            "Cancel\n");
}

// A user at the display chooses a range and types it: the record holds what was typed, whatever the host's
// own command line asked for.
TEST(DialogAnswerer, WatchingRecordsTheRangeTheUserTyped) {
  HangGuard guard;
  ExportLikeDialog form;
  std::ostringstream out;
  HostRecord record;
  DialogAnswerer watcher(AnswerPlan(), out, &record);
  QTimer::singleShot(50, &form.dialog, [&] {
    form.group->button(1)->click();
    form.pages->setText("5-9");
    form.buttons->button(QDialogButtonBox::Ok)->click();
  });
  EXPECT_EQ(form.dialog.exec(), QDialog::Accepted);
  EXPECT_EQ(out.str(), "  answered \"Export\" with OK\n");
  EXPECT_EQ(Recorded(record, "dialogs"), R"([{"answer":"ok","range":"5-9","title":"Export"}])");
}

}  // namespace
}  // namespace aihost
