// Tests of the look the small dialogs share: icon and word-wrapped text, fixed size without a size grip, the
// password dialogs at least as wide as their title, and their rows of password fields above OK and Cancel.
#include <functional>
#include <memory>
#include <vector>

#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

#include <gtest/gtest.h>

#include "core/GString.h"
#include "qtui/GQUICreatePasswordDialog.h"
#include "qtui/GQUIPasswordWindow.h"
#include "qtui/GQUIPrefAlertDialogBase.h"
#include "qtui/GQUIPrefAlertDialogTemplate.h"
#include "support/DialogTest.h"
#include "testing/RowName.h"

namespace {

// Long enough that its advance plus 80 pixels is more than the alert's own width, so the width
// test can tell a dialog that widens for its title from one that keeps its size.
const char* const kLongTitle = "A title that is much wider than the fields and the buttons of this small dialog";

// Builds the alert through the template with a getter that always answers kTriStateShow and a
// setter that drops what it is given, so the dialog is only looked at. It passes a check box text
// and the flags true, true, false.
std::unique_ptr<QDialog> MakeAlert(const GString& inTitle) {
  auto get = [] { return kTriStateShow; };
  auto set = [](GTriState) {};
  return std::make_unique<GQUIPrefAlertDialogTemplate<decltype(get), decltype(set)>>(
      inTitle, GString("Text"), GString(), GString(), GString("Check"), true, true, false, get, set);
}

// One dialog kind for the look tests: mMake builds it with the given title, and mTitleWidth says
// whether its width must be the title's advance plus 80 pixels.
struct LookRow {
  const char* name;
  std::function<std::unique_ptr<QDialog>(const GString&)> mMake;
  bool mTitleWidth;
};

// The two password dialogs widen to their title and the alert does not, so the alert row takes the
// other branch of the width test.
const std::vector<LookRow> kLookRows = {
    {"PasswordWindow",
     [](const GString& inTitle) { return std::make_unique<GQUIPasswordWindow>(inTitle, GString("Text")); }, true},
    {"CreatePasswordDialog",
     [](const GString& inTitle) { return std::make_unique<GQUICreatePasswordDialog>(inTitle, GString("Text")); }, true},
    {"PrefAlertDialog", &MakeAlert, false},
};

class GQUIDialogLookOf : public testsupport::DialogTest, public ::testing::WithParamInterface<LookRow> {};

// A one-letter title keeps the title from setting the width, so this sees the dialog's own fixed
// size. Minimum, maximum and current size must all be equal with no size grip, the label named
// "icon" must hold a 40 by 40 pixmap, and the label named "text" must wrap.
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
  // For example, if the long title advances 500 pixels, each password dialog must be exactly 580
  // wide and the alert must be narrower than 580.
  const int title = dialog->fontMetrics().horizontalAdvance(QString::fromLatin1(kLongTitle)) + 80;
  if (GetParam().mTitleWidth)
    EXPECT_EQ(dialog->width(), title);
  else
    EXPECT_LT(dialog->width(), title) << "the alert keeps its own width";
}

INSTANTIATE_TEST_SUITE_P(Rows, GQUIDialogLookOf, ::testing::ValuesIn(kLookRows), testsupport::RowName());

// mFields gives each grid row's label text and the object name of its line edit, from the top row
// down.
struct FieldsRow {
  const char* name;
  std::function<std::unique_ptr<QDialog>()> mMake;
  std::vector<std::pair<QString, QString>> mFields;  // label and edit name, row by row
};

// The password window has one row; the creation dialog adds a confirmation row below the password
// row.
const std::vector<FieldsRow> kFieldsRows = {
    {"PasswordWindow",
     [] { return std::make_unique<GQUIPasswordWindow>(GString("T"), GString("Text")); },
     {{"Password", "password"}}},
    {"CreatePasswordDialog",
     [] { return std::make_unique<GQUICreatePasswordDialog>(GString("T"), GString("Text")); },
     {{"Password", "password"}, {"Confirm Password", "confirmation"}}},
};

class GQUIPasswordFields : public testsupport::DialogTest, public ::testing::WithParamInterface<FieldsRow> {};

// The grid must hold one row per expected field, with a label in column 0 and a password-echo line
// edit in column 1. Column 1 must stretch, the first edit must have the focus, and below the grid
// there must be a button box with OK and Cancel.
TEST_P(GQUIPasswordFields, LabelsAndHiddenFieldsInAGridAboveOKAndCancel) {
  std::unique_ptr<QDialog> dialog = GetParam().mMake();
  auto* grid = dialog->findChild<QGridLayout*>();
  ASSERT_NE(grid, nullptr);
  const auto& fields = GetParam().mFields;
  // Asserting the row count first keeps fields[row] in range in the loop, which runs over the
  // grid's rows.
  ASSERT_EQ(grid->rowCount(), static_cast<int>(fields.size()));
  EXPECT_EQ(grid->columnStretch(1), 1) << "the fields take the width";
  for (int row = 0; row < grid->rowCount(); ++row) {
    // qobject_cast gives null when the cell holds a widget of another type, and the asserts below
    // then report it with its row number.
    auto* label = qobject_cast<QLabel*>(grid->itemAtPosition(row, 0)->widget());
    auto* edit = qobject_cast<QLineEdit*>(grid->itemAtPosition(row, 1)->widget());
    ASSERT_NE(label, nullptr) << "row " << row;
    ASSERT_NE(edit, nullptr) << "row " << row;
    EXPECT_EQ(label->text(), fields[row].first);
    EXPECT_EQ(edit->objectName(), fields[row].second);
    EXPECT_EQ(edit->echoMode(), QLineEdit::Password);
    if (row == 0) {
      EXPECT_EQ(dialog->focusWidget(), edit) << "the first field has the focus";
    }
  }
  auto* buttons = dialog->findChild<QDialogButtonBox*>();
  ASSERT_NE(buttons, nullptr);
  // Comparing the whole flag set means no standard button other than OK and Cancel may be present.
  EXPECT_EQ(buttons->standardButtons(), QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
}

INSTANTIATE_TEST_SUITE_P(Rows, GQUIPasswordFields, ::testing::ValuesIn(kFieldsRows), testsupport::RowName());

}  // namespace
