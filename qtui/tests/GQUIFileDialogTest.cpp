// Tests of the file dialogs: the filter's groups in the map's slot order, the open dialog's start folder and its
// cancel, the save dialog's proposal with the type's extension and its cancel, answered through Qt's own dialog.
#include "qtui/GQUIFileDialog.h"

#include <memory>
#include <string>
#include <vector>

#include <QDir>
#include <QFile>
#include <QFileDialog>

#include <gtest/gtest.h>

#include "core/GBuffer.h"
#include "core/GFileType.h"
#include "core/GPathName.h"
#include "core/GString.h"
#include "core/GStringTables.h"
#include "qtui/GQUI.h"
#include "support/DialogTest.h"
#include "support/ModalDriver.h"
#include "testing/RowName.h"
#include "testing/TestText.h"

namespace {

// Descriptions of the test's file types.
constexpr u32 kPDFFiles = 91000001;
constexpr u32 kTextFiles = 91000002;
constexpr u32 kImages = 91000003;

// Registers the three English descriptions under their keys so that MakeFilter and the dialogs can
// look them up. Both the filter test and the dialog fixture call it before they make any type, and
// the count 3 is the length of kRows.
void RegisterDescriptions() {
  static const GStringTableItem kRows[] = {{kPDFFiles, "PDF Files"}, {kTextFiles, "Text Files"}, {kImages, "Images"}};
  GStringTables::RegisterStrings(GBuffer("enUS"), "WinAnsiEncoding", kRows, 3, false);
}

// A file type reduced to the two things the tests vary: its description key and its extension.
struct TypeSpec {
  u32 mDescription;
  const char* mExtension;
};

// The file types of a row, owned for the test.
class Types {
public:
  // Makes one GFileType per spec, in the order of the specs, with fixed remaining arguments.
  // mOwned keeps ownership, while mTypes holds the raw pointers the dialog functions take; those
  // pointers stay valid for as long as the Types object lives.
  explicit Types(const std::vector<TypeSpec>& inSpecs) {
    for (const TypeSpec& spec : inSpecs) {
      mOwned.push_back(std::make_unique<GFileType>(spec.mDescription, GString(spec.mExtension), "TEST", "TEST", 1));
      mTypes.Append(mOwned.back().get());
    }
  }
  const GArray<const GFileType*>& Get() const { return mTypes; }

private:
  // The vector holds pointers to heap objects, so growing it never moves a GFileType and the
  // pointers in mTypes stay valid.
  std::vector<std::unique_ptr<GFileType>> mOwned;
  GArray<const GFileType*> mTypes;
};

// The home slots of the descriptions in a map of 7 slots (MurmurHash2 of their UTF-16 text modulo 7): "Images" 0,
// "Text Files" 3, "PDF Files" 5.
struct FilterRow {
  const char* name;
  std::vector<TypeSpec> mTypes;
  // The expected MakeFilter string: groups joined by ";;", each written as the description
  // followed by its patterns in parentheses.
  const char* mFilter;
};

// For example, the last row gives Images (slot 0) first with png, jpg and tif in type order, then
// Text Files (slot 3), then PDF Files (slot 5), although the PDF type comes second in the list.
const std::vector<FilterRow> kFilterRows = {
    {"NoTypesNoFilter", {}, ""},
    {"OneType", {{kPDFFiles, "pdf"}}, "PDF Files (*.pdf)"},
    {"GroupsInSlotOrderNotTypeOrder",
     {{kPDFFiles, "pdf"}, {kTextFiles, "txt"}},
     "Text Files (*.txt);;PDF Files (*.pdf)"},
    {"ASharedDescriptionIsOneGroup", {{kPDFFiles, "pdf"}, {kPDFFiles, "ai"}}, "PDF Files (*.pdf *.ai)"},
    {"ExtensionsInTypeOrderWithinAGroup",
     {{kImages, "png"}, {kPDFFiles, "pdf"}, {kImages, "jpg"}, {kTextFiles, "txt"}, {kImages, "tif"}},
     "Images (*.png *.jpg *.tif);;Text Files (*.txt);;PDF Files (*.pdf)"},
};

class GQUIFileDialogFilter : public ::testing::TestWithParam<FilterRow> {};

// This suite has no dialog fixture, so each run registers the descriptions itself.
TEST_P(GQUIFileDialogFilter, GroupsTheTypesByDescription) {
  RegisterDescriptions();
  const Types types(GetParam().mTypes);
  EXPECT_EQ(GQUIFileDialog::MakeFilter(types.Get()).toStdString(), GetParam().mFilter);
}

INSTANTIATE_TEST_SUITE_P(Rows, GQUIFileDialogFilter, ::testing::ValuesIn(kFilterRows), testsupport::RowName());

// The hooks add 1 for window id 0 and 100 for any other id. A total of exactly 1 therefore proves
// one call, made with id 0.
int gBegins = 0;
int gEnds = 0;

class GQUIFileDialogTest : public testsupport::DialogTest {
protected:
  // The hooks are captureless lambdas, so they can only count through the globals, which are reset
  // here before each test.
  void SetUp() override {
    DialogTest::SetUp();
    RegisterDescriptions();
    gBegins = 0;
    gEnds = 0;
    GQUI::HostHooks hooks;
    hooks.mModalBegin = [](WId inID) { gBegins += inID == 0 ? 1 : 100; };
    hooks.mModalEnd = [](WId inID) { gEnds += inID == 0 ? 1 : 100; };
    GQUI::SetHostHooks(hooks);
  }

  QString Home() const { return QString::fromStdString(mRoot); }
};

// The file is created first so that the dialog can select it. The handler checks the title, the
// start folder and the single filter, then selects the file and accepts. Folders are compared by
// canonical path so that linked temporary folders still match.
TEST_F(GQUIFileDialogTest, OpenStartsInTheHomeFolderAndGivesTheChosenFile) {
  const QString file = Home() + QStringLiteral("/chosen.pdf");
  QFile(file).open(QIODevice::WriteOnly);
  testsupport::WhenModalShows([this, file](QWidget* inModal) {
    auto* dialog = qobject_cast<QFileDialog*>(inModal);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Open it"));
    EXPECT_EQ(QDir(dialog->directory()).canonicalPath(), QDir(Home()).canonicalPath());
    EXPECT_EQ(dialog->nameFilters(), QStringList{QStringLiteral("PDF Files (*.pdf)")});
    dialog->selectFile(file);
    static_cast<QDialog*>(dialog)->accept();
  });
  const Types types({{kPDFFiles, "pdf"}});
  GPathName path;
  EXPECT_TRUE(GQUIFileDialog::AskOpenFileOfType(path, GString("Open it"), types.Get()[0], GPathName()));
  EXPECT_EQ(QDir(QString::fromStdString(testsupport::Utf8(path.GetString()))).canonicalPath(),
            QDir(file).canonicalPath());
  EXPECT_EQ(gBegins, 1) << "window id 0";
  EXPECT_EQ(gEnds, 1);
}

// A rejected open returns false and leaves the preset path as it was.
TEST_F(GQUIFileDialogTest, CancellingAnOpenLeavesThePathUntouched) {
  testsupport::WhenModalShows([](QWidget* inModal) { static_cast<QDialog*>(inModal)->reject(); });
  GPathName path("/kept/as/it/was");
  EXPECT_FALSE(GQUIFileDialog::AskOpenFile(path, GString("Open"), GArray<const GFileType*>(), GPathName()));
  EXPECT_EQ(testsupport::Utf8(path.GetString()), "/kept/as/it/was");
}

// A save dialog's proposal from the proposed name, the type and the folder (empty: the home folder).
struct ProposalRow {
  const char* name;
  const char* mName;
  const char* mExtension;  // null: no type
  const char* mFolder;     // empty: none; else a folder inside the home folder
  const char* mProposal;   // inside the home folder
};

// For example, "Report" with "pdf" is proposed as Report.pdf, "Report.txt" keeps its own
// extension, no type or an empty extension leaves "Report", and the folder "out" gives
// out/Report.pdf.
const std::vector<ProposalRow> kProposalRows = {
    {"ExtensionAppended", "Report", "pdf", "", "Report.pdf"},
    {"AnyExtensionKept", "Report.txt", "pdf", "", "Report.txt"},
    {"WithoutATypeAsGiven", "Report", nullptr, "", "Report"},
    {"ATypeWithoutExtension", "Report", "", "", "Report"},
    {"InTheGivenFolder", "Report", "pdf", "out", "out/Report.pdf"},
};

class GQUIFileDialogSave : public GQUIFileDialogTest, public ::testing::WithParamInterface<ProposalRow> {};

// The handler checks the proposal and answers with a name that has no extension. The path must
// come back as exactly that answer, with no extension added.
TEST_P(GQUIFileDialogSave, ProposesTheNameAndGivesTheAnswerAsItIs) {
  const ProposalRow row = GetParam();
  // Created for every row, so the row whose folder is "out" finds it present.
  QDir(Home()).mkdir(QStringLiteral("out"));
  const QString proposal = Home() + QLatin1Char('/') + QString::fromLatin1(row.mProposal);
  const QString answer = Home() + QStringLiteral("/answer");
  testsupport::WhenModalShows([proposal, answer](QWidget* inModal) {
    auto* dialog = qobject_cast<QFileDialog*>(inModal);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptSave);
    EXPECT_EQ(dialog->selectedFiles().value(0), proposal);
    dialog->selectFile(answer);
    static_cast<QDialog*>(dialog)->accept();
  });
  // Stays null when the row has no extension, and then nullptr is passed as the type.
  std::unique_ptr<Types> types;
  if (row.mExtension != nullptr)
    types = std::make_unique<Types>(std::vector<TypeSpec>{{kPDFFiles, row.mExtension}});
  const GPathName folder = row.mFolder[0] == '\0' ? GPathName() : GPathName(Native(row.mFolder).c_str());
  // The preset "/stale" must be replaced by the answer.
  GPathName path("/stale");
  EXPECT_TRUE(GQUIFileDialog::AskSaveFileOfTypes(path, GString("Save"), GString(row.mName), folder,
                                                 types ? types->Get()[0] : nullptr));
  EXPECT_EQ(QString::fromStdString(testsupport::Utf8(path.GetString())), answer) << "no extension added";
}

INSTANTIATE_TEST_SUITE_P(Rows, GQUIFileDialogSave, ::testing::ValuesIn(kProposalRows), testsupport::RowName());

// Unlike a cancelled open, a cancelled save empties the path; it still makes one modal begin and
// one end with window id 0.
TEST_F(GQUIFileDialogTest, CancellingASaveLeavesThePathEmpty) {
  testsupport::WhenModalShows([](QWidget* inModal) { static_cast<QDialog*>(inModal)->reject(); });
  GPathName path("/stale");
  EXPECT_FALSE(GQUIFileDialog::AskSaveFile(path, GString("Save"), GString("Report"), nullptr));
  EXPECT_TRUE(path.IsEmpty());
  EXPECT_EQ(gBegins, 1);
  EXPECT_EQ(gEnds, 1);
}

}  // namespace
