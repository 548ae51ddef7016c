// Tests of GCSPUUserMessage under a QApplication: the boxes, their texts with Qt's line ends and the result
// senses, answered offscreen.
#include "plugin/GCSPUUserMessage.h"

#include <functional>
#include <string>

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include "core/GString.h"
#include "core/GUTF8Text.h"
#include "qtui/GQUI.h"
#include "testing/RowName.h"

namespace {

// What the box showed and how it was answered.
struct SeenBox {
  bool mSeen = false;
  QString mTitle;
  QString mText;
  QMessageBox::Icon mIcon = QMessageBox::NoIcon;
  QMessageBox::StandardButtons mButtons;
  QWidget* mParent = nullptr;
};

// How the test answers the box.
enum class Answer { kOK, kCancel, kEscape };

// Waits (bounded) for the next modal message box, records it and answers it; the box is shown by the caller right
// after this is armed.
void AnswerNextBox(Answer inAnswer, SeenBox& outSeen) {
  auto* timer = new QTimer();
  auto tries = std::make_shared<int>(0);
  QObject::connect(timer, &QTimer::timeout, [timer, tries, inAnswer, &outSeen]() {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr) {
      if (++*tries > 5000)  // about five seconds: the box never came; close whatever is there
        timer->deleteLater();
      return;
    }
    timer->stop();
    timer->deleteLater();
    outSeen.mSeen = true;
    outSeen.mTitle = box->windowTitle();
    outSeen.mText = box->text();
    outSeen.mIcon = box->icon();
    outSeen.mButtons = box->standardButtons();
    outSeen.mParent = box->parentWidget();
    if (inAnswer == Answer::kEscape) {
      box->reject();
      return;
    }
    box->button(inAnswer == Answer::kOK ? QMessageBox::Ok : QMessageBox::Cancel)->click();
  });
  timer->start(1);
}

GString Text(const char* inUtf8) { return GUTF8Text::FromUtf8(inUtf8); }

enum class Operation { kInformation, kError, kWarning };

struct BoxRow {
  const char* name;
  Operation operation;
  Answer answer;
  QMessageBox::Icon icon;
  QMessageBox::StandardButtons buttons;
  bool result;  // ShowWarning's answer; the others have none
};

const BoxRow kBoxRows[] = {
    {"InformationHasOK", Operation::kInformation, Answer::kOK, QMessageBox::Information, QMessageBox::Ok, false},
    {"ErrorHasOK", Operation::kError, Answer::kOK, QMessageBox::Critical, QMessageBox::Ok, false},
    {"WarningAnsweredOK", Operation::kWarning, Answer::kOK, QMessageBox::Warning, QMessageBox::Ok | QMessageBox::Cancel,
     false},
    {"WarningCancelled", Operation::kWarning, Answer::kCancel, QMessageBox::Warning,
     QMessageBox::Ok | QMessageBox::Cancel, true},
    {"WarningClosedWithEscape", Operation::kWarning, Answer::kEscape, QMessageBox::Warning,
     QMessageBox::Ok | QMessageBox::Cancel, true},
};

class GCSPUUserMessageTest : public ::testing::TestWithParam<BoxRow> {};

TEST_P(GCSPUUserMessageTest, ShowsTheBoxAndAnswers) {
  const BoxRow& row = GetParam();
  GCSPUUserMessage sink;
  SeenBox seen;
  AnswerNextBox(row.answer, seen);
  const GString title = Text("Export\rerror");
  const GString text = Text("a\r\nb\rc\nd");
  bool result = false;
  switch (row.operation) {
    case Operation::kInformation:
      sink.ShowInformation(title, text);
      break;
    case Operation::kError:
      sink.ShowError(title, text);
      break;
    case Operation::kWarning:
      result = sink.ShowWarning(title, text);
      break;
  }
  ASSERT_TRUE(seen.mSeen);
  EXPECT_EQ(seen.mTitle.toStdString(), "Export\nerror");
  EXPECT_EQ(seen.mText.toStdString(), "a\nb\nc\nd") << "CR LF and lone CR reach Qt as LF";
  EXPECT_EQ(seen.mIcon, row.icon);
  EXPECT_EQ(seen.mButtons, row.buttons);
  EXPECT_EQ(seen.mParent, GQUI::GetDialogParent(false));
  EXPECT_EQ(result, row.result);
}

INSTANTIATE_TEST_SUITE_P(Rows, GCSPUUserMessageTest, ::testing::ValuesIn(kBoxRows), testsupport::RowName());

}  // namespace
