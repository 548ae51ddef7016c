// Tests of the user that the host program plays in front of a plug-in's modal windows.
#include "DialogAnswerer.h"

#include <sstream>

#include <gtest/gtest.h>
#include <QButtonGroup>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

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
    pages->setValidator(new QRegularExpressionValidator(QRegularExpression("^[0-9,-]*$"), pages));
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

TEST(DialogAnswerer, ChoosesThePageRangeAndAcceptsTheDialog) {
  ExportLikeDialog form;
  std::ostringstream out;
  DialogAnswerer answerer("1,3", out);
  EXPECT_EQ(form.dialog.exec(), QDialog::Accepted);
  EXPECT_EQ(form.group->checkedId(), 1);
  EXPECT_EQ(form.pages->text(), "1,3");
  EXPECT_EQ(form.spin->value(), 3.0);
  EXPECT_EQ(out.str(), "  answered \"Export\" with OK\n");
}

TEST(DialogAnswerer, CancelsADialogWhoseOKIsDisabledAndLeavesTheChoicesWithoutARange) {
  ExportLikeDialog form;
  form.buttons->button(QDialogButtonBox::Ok)->setEnabled(false);
  std::ostringstream out;
  DialogAnswerer answerer("", out);
  EXPECT_EQ(form.dialog.exec(), QDialog::Rejected);
  EXPECT_EQ(form.group->checkedId(), 0);
  EXPECT_EQ(out.str(), "  answered \"Export\" with Cancel\n");
}

TEST(DialogAnswerer, ReportsAndAnswersAMessageBox) {
  std::ostringstream out;
  DialogAnswerer answerer("", out);
  QMessageBox box(QMessageBox::Critical, "Export to Sendricor error", "No current document", QMessageBox::Ok);
  EXPECT_EQ(box.exec(), QMessageBox::Ok);
  EXPECT_EQ(out.str(), "  message \"Export to Sendricor error\": No current document\n");
}

}  // namespace
}  // namespace aihost
