// Tests of the look the small dialogs share: icon and word-wrapped text, fixed size without a size grip, and the
// password dialogs at least as wide as their title.
#include <functional>
#include <memory>
#include <vector>

#include <QFontMetrics>
#include <QLabel>

#include <gtest/gtest.h>

#include "core/GString.h"
#include "qtui/GQUICreatePasswordDialog.h"
#include "qtui/GQUIPasswordWindow.h"
#include "qtui/GQUIPrefAlertDialogBase.h"
#include "qtui/GQUIPrefAlertDialogTemplate.h"
#include "support/DialogTest.h"
#include "testing/RowName.h"

namespace {

const char* const kLongTitle = "A title that is much wider than the fields and the buttons of this small dialog";

std::unique_ptr<QDialog> MakeAlert(const GString& inTitle) {
  auto get = [] { return kTriStateShow; };
  auto set = [](GTriState) {};
  return std::make_unique<GQUIPrefAlertDialogTemplate<decltype(get), decltype(set)>>(
      inTitle, GString("Text"), GString(), GString(), GString("Check"), true, true, false, get, set);
}

struct LookRow {
  const char* name;
  std::function<std::unique_ptr<QDialog>(const GString&)> mMake;
  bool mTitleWidth;
};

const std::vector<LookRow> kLookRows = {
    {"PasswordWindow",
     [](const GString& inTitle) { return std::make_unique<GQUIPasswordWindow>(inTitle, GString("Text")); }, true},
    {"CreatePasswordDialog",
     [](const GString& inTitle) { return std::make_unique<GQUICreatePasswordDialog>(inTitle, GString("Text")); }, true},
    {"PrefAlertDialog", &MakeAlert, false},
};

class GQUIDialogLookOf : public testsupport::DialogTest, public ::testing::WithParamInterface<LookRow> {};

TEST_P(GQUIDialogLookOf, IconTextAndFixedSize) {
  std::unique_ptr<QDialog> dialog = GetParam().mMake(GString("T"));
  EXPECT_FALSE(dialog->isSizeGripEnabled());
  EXPECT_EQ(dialog->minimumSize(), dialog->maximumSize());
  EXPECT_EQ(dialog->size(), dialog->minimumSize());
  EXPECT_EQ(dialog->findChild<QLabel*>(QStringLiteral("icon"))->pixmap(Qt::ReturnByValue).size(), QSize(40, 40));
  auto* text = dialog->findChild<QLabel*>(QStringLiteral("text"));
  EXPECT_TRUE(text->wordWrap());
  EXPECT_EQ(text->text(), QStringLiteral("Text"));
  EXPECT_TRUE(dialog->isModal());
}

TEST_P(GQUIDialogLookOf, PasswordDialogsAreAtLeastAsWideAsTheirTitle) {
  std::unique_ptr<QDialog> dialog = GetParam().mMake(GString(kLongTitle));
  const int title = dialog->fontMetrics().horizontalAdvance(QString::fromLatin1(kLongTitle)) + 80;
  if (GetParam().mTitleWidth)
    EXPECT_EQ(dialog->width(), title);
  else
    EXPECT_LT(dialog->width(), title) << "the alert keeps its own width";
}

INSTANTIATE_TEST_SUITE_P(Rows, GQUIDialogLookOf, ::testing::ValuesIn(kLookRows), testsupport::RowName());

}  // namespace
