// Tests of the alert dialog with its remembered answer: states that show nothing, every answer against the remember
// flags and the check box, Escape without Cancel, and the buttons, icon and texts.
#include "qtui/GQUIPrefAlertDialogBase.h"

#include <memory>
#include <vector>

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QStyle>
#include <QTest>

#include <gtest/gtest.h>

#include "core/GString.h"
#include "core/GTriState.h"
#include "qtui/GQUI.h"
#include "qtui/GQUIPrefAlertDialogTemplate.h"
#include "support/DialogTest.h"
#include "support/ModalDriver.h"
#include "testing/RowName.h"

namespace {

// Counts calls of the modal-begin hook; 0 proves that no dialog was shown.
int gModalBegins = 0;

class GQUIPrefAlertDialogBaseTest : public testsupport::DialogTest {
protected:
  void SetUp() override {
    DialogTest::SetUp();
    gModalBegins = 0;
    GQUI::HostHooks hooks;
    hooks.mModalBegin = [](WId) { ++gModalBegins; };
    GQUI::SetHostHooks(hooks);
  }
};

// A state that is not "show" against Run's result; nothing is shown.
struct SilentRow {
  const char* name;
  i32 mState;
  int mResult;
};

const std::vector<SilentRow> kSilentRows = {
    {"RejectedStateRejects", kTriStateRejected, 0},
    {"AcceptedStateAccepts", kTriStateAccepted, 1},
    {"AnyOtherStateRejects", 7, 0},
};

class GQUIPrefAlertDialogBaseSilent : public GQUIPrefAlertDialogBaseTest,
                                      public ::testing::WithParamInterface<SilentRow> {};

// Run returns at once from the given state: the state is unchanged and no modal begin was made.
TEST_P(GQUIPrefAlertDialogBaseSilent, ShowsNothing) {
  GTriState state = static_cast<GTriState>(GetParam().mState);
  EXPECT_EQ(GQUIPrefAlertDialogBase::Run(GString("T"), GString("t"), GString(), GString(), GString("Don't"), true, true,
                                         true, state),
            GetParam().mResult);
  EXPECT_EQ(state, GetParam().mState);
  EXPECT_EQ(gModalBegins, 0);
}

INSTANTIATE_TEST_SUITE_P(Rows, GQUIPrefAlertDialogBaseSilent, ::testing::ValuesIn(kSilentRows), testsupport::RowName());

enum class Answer { kOK, kCancel, kEscape };

// mCheckBox says whether a check box text is given, mTick whether the check box gets ticked, and
// mState is the state expected after the answer.
struct AnswerRow {
  const char* name;
  bool mWithCancel;
  bool mRememberAccept;
  bool mRememberReject;
  bool mCheckBox;
  bool mTick;
  Answer mAnswer;
  int mResult;
  GTriState mState;
};

// The state changes only when the box is ticked and the remember flag for that answer is set. OK
// gives accepted, and Cancel or Escape without a Cancel button gives rejected; every other row
// stays at show.
const std::vector<AnswerRow> kAnswerRows = {
    {"OKWithoutCheckBoxShowsAgain", true, true, true, false, false, Answer::kOK, 1, kTriStateShow},
    {"OKUntickedShowsAgain", true, true, true, true, false, Answer::kOK, 1, kTriStateShow},
    {"TickedOKRemembersTheAcceptance", true, true, false, true, true, Answer::kOK, 1, kTriStateAccepted},
    {"TickedOKWithoutRememberAcceptShowsAgain", true, false, true, true, true, Answer::kOK, 1, kTriStateShow},
    {"TickedCancelRemembersTheRejection", true, false, true, true, true, Answer::kCancel, 0, kTriStateRejected},
    {"TickedCancelWithoutRememberRejectShowsAgain", true, true, false, true, true, Answer::kCancel, 0, kTriStateShow},
    {"UntickedCancelShowsAgain", true, true, true, true, false, Answer::kCancel, 0, kTriStateShow},
    {"EscapeWithoutCancelRejects", false, false, true, true, true, Answer::kEscape, 0, kTriStateRejected},
    {"OKWithoutCancel", false, true, false, true, true, Answer::kOK, 1, kTriStateAccepted},
};

class GQUIPrefAlertDialogBaseAnswer : public GQUIPrefAlertDialogBaseTest,
                                      public ::testing::WithParamInterface<AnswerRow> {};

TEST_P(GQUIPrefAlertDialogBaseAnswer, ResultAndRememberedState) {
  const AnswerRow row = GetParam();
  // The check box must exist only when its text is given and must start unticked. The dialog must
  // have two buttons with Cancel and one without.
  testsupport::WhenModalShows([row](QWidget* inDialog) {
    auto* checkBox = inDialog->findChild<QCheckBox*>();
    ASSERT_EQ(checkBox != nullptr, row.mCheckBox);
    if (checkBox != nullptr) {
      EXPECT_FALSE(checkBox->isChecked());
      if (row.mTick)
        checkBox->setChecked(true);
    }
    auto* buttons = inDialog->findChild<QDialogButtonBox*>();
    EXPECT_EQ(buttons->buttons().size(), row.mWithCancel ? 2 : 1);
    if (row.mAnswer == Answer::kOK)
      buttons->button(QDialogButtonBox::Ok)->click();
    else if (row.mAnswer == Answer::kCancel)
      buttons->button(QDialogButtonBox::Cancel)->click();
    else
      QTest::keyClick(inDialog, Qt::Key_Escape);
  });
  GTriState state = kTriStateShow;
  EXPECT_EQ(GQUIPrefAlertDialogBase::Run(GString("Alert"), GString("Something happened"), GString(), GString(),
                                         row.mCheckBox ? GString("Don't show this message again") : GString(),
                                         row.mWithCancel, row.mRememberAccept, row.mRememberReject, state),
            row.mResult);
  EXPECT_EQ(state, row.mState);
  EXPECT_EQ(gModalBegins, 1);
}

INSTANTIATE_TEST_SUITE_P(Rows, GQUIPrefAlertDialogBaseAnswer, ::testing::ValuesIn(kAnswerRows), testsupport::RowName());

// A dialog of the template bound to a variable, for looking at.
GTriState gState = kTriStateShow;

// Empty texts keep the default button labels and leave out the check box. The flags after
// inWithCancel are true, false.
std::unique_ptr<GQUIPrefAlertDialogBase> MakeAlert(bool inWithCancel, const char* inOK, const char* inCancel,
                                                   const char* inCheckBox) {
  auto get = [] { return gState; };
  auto set = [](GTriState inState) { gState = inState; };
  return std::make_unique<GQUIPrefAlertDialogTemplate<decltype(get), decltype(set)>>(
      GString("Alert"), GString("Text"), GString(inOK), GString(inCancel), GString(inCheckBox), inWithCancel, true,
      false, get, set);
}

QImage IconImage(QWidget* inDialog) {
  return inDialog->findChild<QLabel*>(QStringLiteral("icon"))->pixmap(Qt::ReturnByValue).toImage();
}

// Draws the style's standard icon at 40 by 40 and scales it the way the expectation requires, so
// that it can be compared pixel for pixel with the dialog's icon.
QImage StandardIcon(QWidget* inDialog, QStyle::StandardPixmap inIcon) {
  return inDialog->style()
      ->standardIcon(inIcon, nullptr, inDialog)
      .pixmap(40, 40)
      .scaled(40, 40, Qt::KeepAspectRatio, Qt::SmoothTransformation)
      .toImage();
}

// With Cancel the alert shows the warning icon and two buttons. Without Cancel it shows the
// information icon and one button, and with an empty check box text it has no check box.
TEST_F(GQUIPrefAlertDialogBaseTest, WithCancelAWarningElseInformation) {
  auto warning = MakeAlert(true, "", "", "");
  EXPECT_EQ(IconImage(warning.get()), StandardIcon(warning.get(), QStyle::SP_MessageBoxWarning));
  EXPECT_EQ(IconImage(warning.get()).size(), QSize(40, 40));
  EXPECT_EQ(warning->findChild<QDialogButtonBox*>()->buttons().size(), 2);
  auto information = MakeAlert(false, "", "", "");
  EXPECT_EQ(IconImage(information.get()), StandardIcon(information.get(), QStyle::SP_MessageBoxInformation));
  EXPECT_NE(IconImage(information.get()), IconImage(warning.get()));
  EXPECT_EQ(information->findChild<QDialogButtonBox*>()->buttons().size(), 1);
  EXPECT_EQ(information->findChild<QCheckBox*>(), nullptr) << "no check box without its text";
}

// The given texts replace the OK and Cancel labels and become the check box label. A ticked accept
// then writes accepted through the setter, and GetState reads the same value back.
TEST_F(GQUIPrefAlertDialogBaseTest, GivenTextsReplaceTheButtonsAndMakeTheCheckBox) {
  auto alert = MakeAlert(true, "Go on", "Stop", "Never again");
  auto* buttons = alert->findChild<QDialogButtonBox*>();
  EXPECT_EQ(buttons->button(QDialogButtonBox::Ok)->text(), QStringLiteral("Go on"));
  EXPECT_EQ(buttons->button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Stop"));
  EXPECT_EQ(alert->findChild<QCheckBox*>()->text(), QStringLiteral("Never again"));
  // Reset because another test may have left a different state in the shared global.
  gState = kTriStateShow;
  alert->findChild<QCheckBox*>()->setChecked(true);
  alert->accept();
  EXPECT_EQ(gState, kTriStateAccepted) << "the template's setter";
  EXPECT_EQ(alert->GetState(), kTriStateAccepted) << "and its getter";
}

}  // namespace
