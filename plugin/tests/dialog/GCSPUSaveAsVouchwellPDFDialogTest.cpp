// Tests of GCSPUSaveAsVouchwellPDFDialog offscreen, over registries and packages that the stand-in Printer
// Processor writes: the list (sorting, the last choice, Sendricors without a display name), the feature set, the
// pages and their validator, Alt and Remove (also failing and down to an empty list), what OK commits into the
// request that reaches the save action, a failure inside a slot, the modal loop, and the texts in the user's
// language (the German run) with Qt's own translation installed as the host installs it, the length fields that
// show their longest texts whole in every unit and the width that holding Alt keeps.
#include "plugin/GCSPUSaveAsVouchwellPDFDialog.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTranslator>
#include <QValidator>

#include <gtest/gtest.h>

#include "aihost/IllustratorHost.h"
#include "aihost/PageRange.h"
#include "aihost/QtTranslation.h"
#include "core/GArray.h"
#include "core/GBuffer.h"
#include "core/GException.h"
#include "core/GFileSystem.h"
#include "core/GPathName.h"
#include "core/GPrefMemoryModule.h"
#include "core/GPrefs.h"
#include "core/GSpecialFolderID.h"
#include "core/GStringTables.h"
#include "core/GUTF8Text.h"
#include "core/GUnits.h"
#include "core/GUserMessage.h"
#include "module/GCSPUBuiltInStrings.h"
#include "plugin/GAICSSaveAsAction.h"
#include "plugin/GAIHostSuites.h"
#include "plugin/GCSPUSettings.h"
#include "plugin/GCSPUTranslators.h"
#include "plugin/GDKVPDFSettingsAdjWdt.h"
#include "plugin/GPluginSettings.h"
#include "plugin/GRVXFeatureSet.h"
#include "plugin/GRVXPresetInstaller.h"
#include "plugin/GRVXSaveAsAction.h"
#include "plugin/GRVXSaveAsProperties.h"
#include "plugin/GRVXSaveAsTool.h"
#include "pplink/GPPRegistry.h"
#include "qtui/GQUICollapsibleFrame.h"
#include "qtui/GQUIExpandCollapseButton.h"
#include "qtui/GQUIUnitSpinBox.h"
#include "support/DialogTest.h"
#include "support/ModalDriver.h"
#include "support/SendricorTest.h"
#include "support/TextFit.h"
#include "testing/RowName.h"

namespace {

using Calls = std::vector<testsupport::RecordingUserMessage::Call>;

const GBuffer kSettingsSection("PluginSettings");

std::string Utf8(const GString& inText) { return GUTF8Text::ToUtf8(inText); }
std::string Utf8(const QString& inText) { return inText.toStdString(); }

std::string ReadBytes(const std::string& inPath) {
  std::ifstream in(inPath, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The export action with the host's part played by the test: it notes whether a stale remembered entry was gone
// when the request arrived, and fails the save, so that nothing is submitted.
class TestSaveAsAction : public GRVXSaveAsAction {
public:
  bool SavePDF(const GRVXSaveAsProperties&, const GPathName&) override {
    ++mSaves;
    mStaleGoneAtSave =
        !GPrefs::HasKeyAtLevel(GPrefs::kDefaultLevel, GBuffer("Stale"), GCSPUSettings::kIncludeFilePackageCheckedKey);
    SetLastError(GString("saved by the test"));
    return false;
  }
  bool SavePackage(const GPathName&) override { return true; }

  int mSaves = 0;
  bool mStaleGoneAtSave = false;
};

// A registry of the test's own (each test gets a fresh one from the fixture), the recording sink, the save action
// and a tool over a feature set the test may change before it makes the dialog.
class GCSPUSaveAsVouchwellPDFDialogTest : public plugintest::SendricorTest {
protected:
  void SetUp() override {
    SendricorTest::SetUp();
    GCSPUBuiltInStrings::Register();
    WriteFile("presets/Proof.joboptions", "<< /Proof true >> setdistillerparams");
    mMessages = new testsupport::RecordingUserMessage;
    GUserMessage::SetInstance(mMessages);
  }
  void TearDown() override {
    mDialog.reset();
    mTool.reset();
    GUserMessage::SetInstance(nullptr);
    SendricorTest::TearDown();
  }

  // A plug-in Sendricor with a display name, a package and its settings ("Key = Value" lines).
  std::string Sendricor(const std::string& inName, const std::string& inDisplay,
                        const std::string& inSettings = "") const {
    std::string text = "[" + inName + "]\nIsPlugin = true\nPDFSettings = " + inDisplay +
                       "\nPackage.PrinterFile = " + Native("presets/Proof.joboptions") + "\n";
    size_t start = 0;
    while (start < inSettings.size()) {
      const size_t end = inSettings.find('\n', start);
      text += "Package.Setting." + inSettings.substr(start, end - start) + "\n";
      start = end == std::string::npos ? inSettings.size() : end + 1;
    }
    return text;
  }

  // The dialog over a tool of the test's save action, or of inAction.
  GCSPUSaveAsVouchwellPDFDialog& MakeDialog(GRVXSaveAsAction* inAction = nullptr) {
    mTool = std::make_unique<GRVXSaveAsTool>(inAction != nullptr ? *inAction : mAction, mFeatures);
    mDialog = std::make_unique<GCSPUSaveAsVouchwellPDFDialog>(GString("Export to Sendricor"), *mTool);
    mDialog->show();
    return *mDialog;
  }

  QComboBox* List() const { return mDialog->findChild<QComboBox*>(); }
  QLineEdit* Pages() const { return mDialog->findChild<QLineEdit*>(); }
  QPushButton* OK() const { return mDialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok); }
  QPushButton* Cancel() const { return mDialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel); }
  QRadioButton* Radio(const char* inText) const {
    for (QRadioButton* radio : mDialog->findChildren<QRadioButton*>()) {
      if (radio->text() == QString::fromUtf8(inText))
        return radio;
    }
    ADD_FAILURE() << "no radio button " << inText;
    return nullptr;
  }
  QCheckBox* PackageBox() const {
    for (QCheckBox* box : mDialog->findChildren<QCheckBox*>()) {
      if (box->text() == QStringLiteral("Include File Package"))
        return box;
    }
    return nullptr;
  }
  QCheckBox* PanelBox(const char* inText) const {
    for (QCheckBox* box : mDialog->findChild<GDKVPDFSettingsAdjWdt*>()->findChildren<QCheckBox*>()) {
      if (box->text() == QString::fromUtf8(inText))
        return box;
    }
    return nullptr;
  }
  GQUICollapsibleFrame* Options() const { return mDialog->findChild<GQUICollapsibleFrame*>(); }
  QLabel* LabelWith(const QString& inText) const {
    for (QLabel* label : mDialog->findChildren<QLabel*>()) {
      if (label->text() == inText)
        return label;
    }
    return nullptr;
  }
  std::vector<std::string> ListTexts() const {
    std::vector<std::string> texts;
    for (int index = 0; index < List()->count(); ++index)
      texts.push_back(Utf8(List()->itemText(index)) + "=" + Utf8(List()->itemData(index).toString()));
    return texts;
  }
  static std::string LastChoice() {
    GString last;
    GCSPUSettings::GetLastSelectedPDFSetting(last);
    return Utf8(last);
  }
  // A setting of the request that the save action received last.
  std::string Sent(const char* inKey) const {
    const GRVXSaveAsProperties* request = mAction.GetRequest();
    if (request == nullptr)
      return "(no request)";
    GPrefMemoryModule& module = request->GetSettingsModule();
    return module.HasKey(kSettingsSection, GBuffer(inKey)) ? Utf8(module.GetValue(kSettingsSection, GBuffer(inKey)))
                                                           : "(absent)";
  }
  void PressAlt(bool inPress) {
    if (inPress)
      QTest::keyPress(mDialog.get(), Qt::Key_Alt);
    else
      QTest::keyRelease(mDialog.get(), Qt::Key_Alt);
  }
  static bool IsPlugin(const char* inName) {
    GPPRegistryEntry entry;
    return GPPRegistry().FindEntry(GString(inName), entry) && entry.IsPlugin;
  }

  testsupport::RecordingUserMessage* mMessages = nullptr;
  GRVXFeatureSet mFeatures;
  TestSaveAsAction mAction;
  std::unique_ptr<GRVXSaveAsTool> mTool;
  std::unique_ptr<GCSPUSaveAsVouchwellPDFDialog> mDialog;
};

struct LastChoiceRow {
  const char* name;
  const char* last;  // null: none remembered
  const char* selected;
};

const LastChoiceRow kLastChoiceRows[] = {
    {"LastChoiceIsSelectedAgain", "RZ", "RZ"},
    {"MissingLastChoiceSelectsTheFirst", "Gone", "R10"},
    {"NoLastChoiceSelectsTheFirst", nullptr, "R10"},
};

class GCSPUSaveAsVouchwellPDFDialogLastChoice : public GCSPUSaveAsVouchwellPDFDialogTest,
                                                public ::testing::WithParamInterface<LastChoiceRow> {};

TEST_P(GCSPUSaveAsVouchwellPDFDialogLastChoice, ListIsSortedByDisplayNameAndTheChoiceMadeARequest) {
  const LastChoiceRow& row = GetParam();
  MakeSendricors(Sendricor("Rbeta", "beta") + Sendricor("RZ", "Zeta") +
                 Sendricor("REclair",
                           "\xC3\x89"
                           "clair") +
                 Sendricor("R10", "10") + Sendricor("R9", "9") + Sendricor("Ralpha", "alpha"));
  if (row.last != nullptr)
    GCSPUSettings::SetLastSelectedPDFSetting(GString(row.last));
  MakeDialog();
  // Case-sensitive order of the UTF-16 texts: digits, capitals, small letters, then accented ones.
  EXPECT_EQ(ListTexts(), (std::vector<std::string>{"10=R10", "9=R9", "Zeta=RZ", "alpha=Ralpha", "beta=Rbeta",
                                                   "\xC3\x89"
                                                   "clair=REclair"}));
  EXPECT_EQ(Utf8(List()->currentData().toString()), row.selected);
  EXPECT_EQ(LastChoice(), row.selected);
  ASSERT_NE(mTool->GetRequest(), nullptr);
  EXPECT_EQ(Utf8(mTool->GetRequest()->GetSendricorName()), row.selected);
  EXPECT_TRUE(mMessages->mCalls.empty());
}

INSTANTIATE_TEST_SUITE_P(Rows, GCSPUSaveAsVouchwellPDFDialogLastChoice, ::testing::ValuesIn(kLastChoiceRows),
                         testsupport::RowName());

// A registry entry as the Printer Processor's preferences file holds it.
std::string Entry(const std::string& inKey, const std::vector<std::pair<std::string, std::string>>& inPairs) {
  std::string text = "\"" + inKey + "\" \"#BEGINDICT\\n";
  for (const auto& [key, value] : inPairs)
    text += "\\\"" + key + "\\\" \\\"" + value + "\\\"\\n";
  return text + "#ENDDICT\\n\"\n";
}

void WriteRegistry(const std::string& inEntries, const std::string& inMore = "") {
  const std::string file = plugintest::SendricorTest::RegistryFile();
  std::filesystem::create_directories(std::filesystem::path(file).parent_path());
  std::ofstream(file, std::ios::binary) << "#BEGINPREFS\n\"PrinterProcessorRegistry\"\n#BEGINDICT\n"
                                        << inEntries << "#ENDDICT\n"
                                        << inMore << "#ENDPREFS\n";
}

TEST_F(GCSPUSaveAsVouchwellPDFDialogTest, SendricorsWithoutADisplayNameAreNamedInOneMessage) {
  // Two entries whose actor names are empty are listed, but no display name can be found for them.
  WriteRegistry(Entry("Proof", {{"IsPlugin", "true"}, {"PDFSettings", "Proof Preset"}}) +
                Entry("NoName1", {{"IsPlugin", "true"}, {"ActorName", ""}}) +
                Entry("NoName2", {{"IsPlugin", "true"}, {"ActorName", ""}}));
  MakeDialog();
  EXPECT_EQ(ListTexts(), std::vector<std::string>{"Proof Preset=Proof"});
  ASSERT_EQ(mMessages->mCalls.size(), 1u);
  EXPECT_EQ(mMessages->mCalls[0].mOperation, "ShowError");
  EXPECT_EQ(mMessages->mCalls[0].mTitle, "Export as Vouchwell PDF Error");
  EXPECT_EQ(mMessages->mCalls[0].mText,
            "PDF settings are missing for , . Launch the Sendricor manually and try again.");
  EXPECT_TRUE(OK()->isEnabled());
}

TEST_F(GCSPUSaveAsVouchwellPDFDialogTest, ThisHostsFeatureSetHidesTheUnofferedOptions) {
  MakeSendricors(Sendricor("Proof", "Proof Preset", "UserSettings = true\nIncludeFilePackage = true"));
  MakeDialog();
  auto* panel = mDialog->findChild<GDKVPDFSettingsAdjWdt*>();
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(PanelBox("Include Slug Area (For Bleed)")->isHidden());
  EXPECT_TRUE(PanelBox("Print Spreads")->isHidden());
  EXPECT_TRUE(PanelBox("Bleed")->isHidden());
  EXPECT_TRUE(panel->findChild<QLabel*>(QStringLiteral("mWeightLabel"))->isHidden());
  EXPECT_TRUE(panel->findChild<QComboBox*>()->isHidden());
  EXPECT_FALSE(PanelBox("Crop")->isHidden());
  // The file package is not offered: its box stays hidden and unchecked, and the request never asks for one.
  EXPECT_TRUE(PackageBox()->isHidden());
  EXPECT_FALSE(PackageBox()->isChecked());
  EXPECT_TRUE(Radio("All")->isChecked());
  EXPECT_TRUE(Radio("Range:")->isEnabled());
  EXPECT_FALSE(Pages()->isEnabled());
  EXPECT_EQ(Utf8(Pages()->placeholderText()), "e.g. 1-5,8,11-13");
  EXPECT_TRUE(Options()->isVisible());
  OK()->click();
  EXPECT_EQ(Sent("IncludeFilePackage"), "false");
}

TEST_F(GCSPUSaveAsVouchwellPDFDialogTest, WithoutThePageRangeThePagesAreDisabled) {
  MakeSendricors(Sendricor("Proof", "Proof Preset"));
  mFeatures.Insert(GRVXFeatureSet::kPageRange, false);
  MakeDialog();
  EXPECT_TRUE(Radio("All")->isChecked());
  EXPECT_FALSE(Radio("All")->isEnabled());
  EXPECT_FALSE(Radio("Range:")->isEnabled());
  EXPECT_FALSE(Pages()->isEnabled());
  EXPECT_TRUE(OK()->isEnabled());
}

TEST_F(GCSPUSaveAsVouchwellPDFDialogTest, FilePackageChoiceIsRememberedPerSettingsID) {
  MakeSendricors(
      Sendricor("Adjustable", "A", "UserSettings = true\nIncludeFilePackage = true") + "Package.SettingsID = 11\n" +
      Sendricor("Fixed", "B", "UserSettings = false\nIncludeFilePackage = true") + "Package.SettingsID = 12\n");
  mFeatures.Insert(GRVXFeatureSet::kFilePackage, true);
  GCSPUSettings::SetLastSelectedPDFSetting(GString("Adjustable"));
  MakeDialog();
  ASSERT_EQ(Utf8(List()->currentData().toString()), "Adjustable");
  ASSERT_NE(PackageBox(), nullptr);
  EXPECT_FALSE(PackageBox()->isHidden());
  EXPECT_TRUE(PackageBox()->isChecked()) << "the package's own choice, the first time";
  EXPECT_EQ(Utf8(PackageBox()->toolTip()), "Check this option to deliver an InDesign file Package.");
  EXPECT_TRUE(GCSPUSettings::HasIncludeFilePackageChecked(GString("11")));
  EXPECT_TRUE(GCSPUSettings::GetIncludeFilePackageChecked(GString("11")));
  PackageBox()->click();
  EXPECT_FALSE(GCSPUSettings::GetIncludeFilePackageChecked(GString("11")));

  List()->setCurrentIndex(List()->findData(QStringLiteral("Fixed")));
  EXPECT_TRUE(PackageBox()->isHidden());
  EXPECT_TRUE(PackageBox()->isChecked()) << "a Sendricor that allows no adjusting keeps its package's choice";
  EXPECT_TRUE(Options()->isHidden());
  EXPECT_FALSE(GCSPUSettings::HasIncludeFilePackageChecked(GString("12")));

  List()->setCurrentIndex(List()->findData(QStringLiteral("Adjustable")));
  EXPECT_FALSE(PackageBox()->isChecked()) << "the remembered choice wins over the package's";
  OK()->click();
  EXPECT_EQ(Sent("IncludeFilePackage"), "false");
}

struct PagesRow {
  const char* name;
  const char* text;
  QValidator::State state;
  bool okEnabled;  // with "Range:" chosen
};

const PagesRow kPagesRows[] = {
    {"NumbersAndRanges", "1-5,8,11-13", QValidator::Acceptable, true},
    {"OnePage", "7", QValidator::Acceptable, true},
    {"TrailingComma", "1,", QValidator::Intermediate, false},
    {"OpenRange", "1-", QValidator::Intermediate, false},
    {"Empty", "", QValidator::Intermediate, false},
    {"TrailingSpace", "1 ", QValidator::Invalid, false},
    {"LeadingMinus", "-1", QValidator::Invalid, false},
    {"TwoCommas", "1,,2", QValidator::Invalid, false},
    {"Letters", "a", QValidator::Invalid, false},
    // Digits of other scripts and forms, which the host does not read as page numbers.
    {"ArabicIndicDigits", "\u0661-\u0663", QValidator::Invalid, false},
    {"FullwidthDigits", "\uFF11", QValidator::Invalid, false},
    {"ArabicIndicAfterASCII", "1,\u0662", QValidator::Invalid, false},
};

class GCSPUSaveAsVouchwellPDFDialogPages : public GCSPUSaveAsVouchwellPDFDialogTest,
                                           public ::testing::WithParamInterface<PagesRow> {};

TEST_P(GCSPUSaveAsVouchwellPDFDialogPages, ValidatorJudgesThePagesAndOKFollows) {
  const PagesRow& row = GetParam();
  MakeSendricors(Sendricor("Proof", "Proof Preset"));
  MakeDialog();
  QString text = QString::fromUtf8(row.text);
  int position = text.size();
  EXPECT_EQ(Pages()->validator()->validate(text, position), row.state);
  // What the validator takes, the host reads.
  if (row.state == QValidator::Acceptable) {
    EXPECT_NO_THROW(aihost::ParsePageRange(text.toStdString(), 20));
  }

  Radio("Range:")->click();
  EXPECT_TRUE(Pages()->isEnabled());
  Pages()->setText(QString::fromUtf8(row.text));
  EXPECT_EQ(OK()->isEnabled(), row.okEnabled);
  // In the Remove mode the range does not matter.
  PressAlt(true);
  EXPECT_TRUE(OK()->isEnabled());
  PressAlt(false);
  EXPECT_EQ(OK()->isEnabled(), row.okEnabled);
  // With "All" the text in the field does not matter either.
  Radio("All")->click();
  EXPECT_FALSE(Pages()->isEnabled());
  EXPECT_TRUE(OK()->isEnabled());
}

INSTANTIATE_TEST_SUITE_P(Rows, GCSPUSaveAsVouchwellPDFDialogPages, ::testing::ValuesIn(kPagesRows),
                         testsupport::RowName());

TEST_F(GCSPUSaveAsVouchwellPDFDialogTest, OKAcceptsFirstThenCommitsTheShownOptionsAndTheRange) {
  MakeSendricors(Sendricor("Proof", "Proof Preset",
                           "UserSettings = true\nBleedChoice = BleedValueSet\nBleedTopValue = 3.000000\n"
                           "BleedBottomValue = 4.000000\nTrim = true\nPrinterRegistration = true\n"
                           "MarkWeight = MarkWeight050\nMarkOffset = 6.000000"));
  // A remembered entry of a settings id that no Sendricor has any more: purged when the dialog closes.
  GPrefs::SetBool(GPrefs::kDefaultLevel, GBuffer("Stale"), GCSPUSettings::kIncludeFilePackageCheckedKey, true);
  MakeDialog();
  EXPECT_FALSE(Options()->isHidden());
  EXPECT_EQ(PanelBox("All Printer's Marks")->checkState(), Qt::PartiallyChecked);
  PanelBox("Color Bars")->click();
  Radio("Range:")->click();
  QTest::keyClicks(Pages(), QStringLiteral("2-4"));
  OK()->click();

  EXPECT_EQ(mDialog->result(), QDialog::Accepted);
  EXPECT_FALSE(mDialog->isVisible());
  EXPECT_EQ(mAction.mSaves, 1);
  EXPECT_TRUE(mAction.mStaleGoneAtSave) << "the dialog was accepted, and closed, before the request was sent";
  const GRVXSaveAsProperties* request = mAction.GetRequest();
  ASSERT_NE(request, nullptr);
  EXPECT_EQ(Utf8(request->GetSendricorName()), "Proof");
  EXPECT_EQ(request->GetPageRangeFlag(), 1);
  EXPECT_EQ(Utf8(request->GetPageRangeText()), "2-4");
  const std::pair<const char*, const char*> expected[] = {
      {"BleedChoice", "BleedValueSet"},
      {"BleedTopValue", "3.000000"},
      {"BleedBottomValue", "3.000000"},
      {"Trim", "true"},
      {"PrinterRegistration", "true"},
      {"ColorBars", "true"},
      {"PageInfo", "false"},
      {"PrinterMarks", "true"},
      {"MarkWeight", "MarkWeight050"},
      {"MarkOffset", "6.000000"},
      {"IncludeFilePackage", "false"},
  };
  for (const auto& [key, value] : expected)
    EXPECT_EQ(Sent(key), value) << key;
  // The save failed (the test's host said so): the tool showed the action's error.
  ASSERT_EQ(mMessages->mCalls.size(), 1u);
  EXPECT_EQ(mMessages->mCalls[0].mTitle, "Export to Sendricor error");
  EXPECT_EQ(mMessages->mCalls[0].mText, "saved by the test");
}

TEST_F(GCSPUSaveAsVouchwellPDFDialogTest, SettingsThatAllowNoAdjustingAreSentAsThePackageHasThem) {
  MakeSendricors(Sendricor("Fixed", "Fixed Preset",
                           "UserSettings = false\nBleedChoice = BleedUseDocSettingsSet\nTrim = true\n"
                           "MarkWeight = MarkWeight050"));
  MakeDialog();
  EXPECT_TRUE(Options()->isHidden());
  OK()->click();
  EXPECT_EQ(mAction.GetRequest()->GetPageRangeFlag(), 0);
  EXPECT_EQ(Sent("BleedChoice"), "BleedUseDocSettingsSet");
  EXPECT_EQ(Sent("Trim"), "true");
  EXPECT_EQ(Sent("MarkWeight"), "MarkWeight050");
  EXPECT_EQ(Sent("BleedTopValue"), "(absent)") << "the panel stored nothing";
  EXPECT_EQ(Sent("IncludeFilePackage"), "false");
}

TEST_F(GCSPUSaveAsVouchwellPDFDialogTest, AltTurnsOKIntoRemoveWhichEmptiesTheListOneByOne) {
  MakeSendricors(Sendricor("First", "A First") + Sendricor("Second", "B Second"));
  MakeDialog();
  ASSERT_EQ(Utf8(OK()->text()), "OK");
  PressAlt(true);
  EXPECT_EQ(Utf8(OK()->text()), "Remove");
  EXPECT_EQ(mDialog->GetMode(), GCSPUSaveAsVouchwellPDFDialog::kModeRemove);
  PressAlt(false);
  EXPECT_EQ(Utf8(OK()->text()), "OK");
  EXPECT_EQ(mDialog->GetMode(), GCSPUSaveAsVouchwellPDFDialog::kModeOK);

  PressAlt(true);
  OK()->click();
  EXPECT_FALSE(IsPlugin("First"));
  EXPECT_TRUE(IsPlugin("Second"));
  EXPECT_EQ(ListTexts(), std::vector<std::string>{"B Second=Second"});
  EXPECT_EQ(LastChoice(), "Second");
  EXPECT_EQ(Utf8(mTool->GetRequest()->GetSendricorName()), "Second");
  EXPECT_TRUE(mDialog->isVisible()) << "removing keeps the dialog open";

  OK()->click();
  EXPECT_FALSE(IsPlugin("Second"));
  EXPECT_EQ(List()->count(), 0);
  EXPECT_NE(LabelWith(QStringLiteral("No PDF Settings found")), nullptr);
  EXPECT_FALSE(OK()->isEnabled());
  EXPECT_TRUE(Options()->isHidden());
  EXPECT_TRUE(GPrefs::HasKeyAtLevel(GPrefs::kDefaultLevel, GCSPUSettings::kUISection,
                                    GCSPUSettings::kLastSelectedPDFSettingKey));
  EXPECT_EQ(LastChoice(), "");
  PressAlt(false);
  EXPECT_FALSE(OK()->isEnabled());
  EXPECT_TRUE(mMessages->mCalls.empty());
  Cancel()->click();
  EXPECT_EQ(mDialog->result(), QDialog::Rejected);
  EXPECT_EQ(mAction.GetRequest(), nullptr) << "nothing was sent";
}

TEST_F(GCSPUSaveAsVouchwellPDFDialogTest, FailedRemovalIsShownAndLeavesTheDialogUsable) {
  // A registry that cannot be read whole is never written.
  WriteRegistry(Entry("Proof", {{"IsPlugin", "true"}, {"PDFSettings", "Proof Preset"}}),
                "\"Broken\"\n#BEGINDICT\n\"key without value\"\n#ENDDICT\n");
  const std::string before = ReadBytes(RegistryFile());
  MakeDialog();
  PressAlt(true);
  OK()->click();
  ASSERT_EQ(mMessages->mCalls.size(), 1u);
  EXPECT_EQ(mMessages->mCalls[0].mOperation, "ShowError");
  EXPECT_EQ(mMessages->mCalls[0].mTitle, "Export as Vouchwell PDF error");
  EXPECT_EQ(mMessages->mCalls[0].mText, "Unable to remove selected PDF setting.");
  EXPECT_EQ(ListTexts(), std::vector<std::string>{"Proof Preset=Proof"});
  EXPECT_TRUE(mDialog->isVisible());
  EXPECT_EQ(ReadBytes(RegistryFile()), before);

  PressAlt(false);
  OK()->click();
  EXPECT_EQ(mDialog->result(), QDialog::Accepted);
  ASSERT_NE(mAction.GetRequest(), nullptr);
  EXPECT_EQ(Utf8(mAction.GetRequest()->GetSendricorName()), "Proof");
}

// A preferences module whose writes of the last choice fail, as a full disk would make them.
class FailingPrefs : public GPrefMemoryModule {
public:
  void SetValue(const GBuffer& inSection, const GBuffer& inKey, const GString& inValue) override {
    if (inKey == GCSPUSettings::kLastSelectedPDFSettingKey)
      throw GSimpleException(40017);
    GPrefMemoryModule::SetValue(inSection, inKey, inValue);
  }
};

TEST_F(GCSPUSaveAsVouchwellPDFDialogTest, AFailureInsideASlotIsShownAndGoesNoFurther) {
  MakeSendricors(Sendricor("First", "A First") + Sendricor("Second", "B Second"));
  MakeDialog();
  GPrefs::RegisterModule(GPrefs::kDefaultLevel, new FailingPrefs, true);
  List()->setCurrentIndex(1);
  ASSERT_EQ(mMessages->mCalls.size(), 1u);
  EXPECT_EQ(mMessages->mCalls[0].mOperation, "ShowError");
  EXPECT_EQ(mMessages->mCalls[0].mTitle, "Export to Sendricor");
  EXPECT_EQ(mMessages->mCalls[0].mText, Utf8(GSimpleException(40017).GetFullMessage().ToString()));
  EXPECT_TRUE(mDialog->isVisible());
  Cancel()->click();
  EXPECT_EQ(mDialog->result(), QDialog::Rejected);
}

TEST_F(GCSPUSaveAsVouchwellPDFDialogTest, OKInsideTheModalLoopEndsItAccepted) {
  MakeSendricorsOf(SENDRIC_DEMO_SENDRICORS);
  mTool = std::make_unique<GRVXSaveAsTool>(mAction, mFeatures);
  GCSPUSaveAsVouchwellPDFDialog dialog(GString("Export to Sendricor"), *mTool);
  testsupport::WhenModalShows(
      [](QWidget* inDialog) { inDialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click(); });
  EXPECT_EQ(dialog.exec(), QDialog::Accepted);
  EXPECT_EQ(mAction.mSaves, 1);
  EXPECT_EQ(Utf8(mAction.GetRequest()->GetSendricorName()), "Proof");
}

// The keyboard as the window system delivers it: a key goes to the control with the focus, and on to its parents
// when that control leaves it.
void Press(int inKey, const QString& inText = QString()) {
  QWidget* focus = QApplication::focusWidget();
  if (focus == nullptr) {
    ADD_FAILURE() << "the focus is nowhere";
    return;
  }
  QKeyEvent press(QEvent::KeyPress, inKey, Qt::NoModifier, inText);
  QApplication::sendEvent(focus, &press);
  QKeyEvent release(QEvent::KeyRelease, inKey, Qt::NoModifier, inText);
  QApplication::sendEvent(QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : focus, &release);
}

void Type(const QString& inText) {
  for (const QChar character : inText)
    Press(0, QString(character));
}

// What the focus stands on, for a reader: a button's or box's text, else the control's kind.
std::string Stop(const QWidget* inWidget) {
  if (inWidget == nullptr)
    return "(nothing)";
  if (const auto* button = qobject_cast<const QAbstractButton*>(inWidget);
      button != nullptr && !button->text().isEmpty())
    return Utf8(button->text());
  if (qobject_cast<const GQUIExpandCollapseButton*>(inWidget) != nullptr)
    return "(triangle)";
  if (qobject_cast<const GQUIUnitSpinBox*>(inWidget) != nullptr)
    return "(length)";
  return "(" + std::string(inWidget->metaObject()->className()) + ")";
}

// The stops that Tab goes through from the focus until it comes back; each must show that it has the focus (its
// picture with the focus differs from its picture after the focus has gone on).
std::vector<std::string> TabStops() {
  std::vector<std::string> stops;
  QWidget* first = QApplication::focusWidget();
  QWidget* at = first;
  if (at == nullptr)
    return stops;
  do {
    const QImage focused = at->grab().toImage();
    stops.push_back(Stop(at));
    Press(Qt::Key_Tab);
    QWidget* next = QApplication::focusWidget();
    EXPECT_NE(at->grab().toImage(), focused) << Stop(at) << " shows nothing of the focus";
    at = next;
  } while (at != first && at != nullptr && stops.size() < 40);
  return stops;
}

// The dialog in its modal loop, used with the keyboard alone: the focus starts on the list, Tab goes through the
// controls as they are laid out, top to bottom (with the options unfolded, through their fields before the
// buttons), and every stop shows the focus and does something.
TEST_F(GCSPUSaveAsVouchwellPDFDialogTest, TheKeyboardAloneGoesThroughTheControlsAsTheyAreLaidOut) {
  MakeSendricors(Sendricor("Proof", "Proof Preset", "UserSettings = true\nBleedChoice = BleedValueSet"));
  mTool = std::make_unique<GRVXSaveAsTool>(mAction, mFeatures);
  GCSPUSaveAsVouchwellPDFDialog dialog(GString("Export to Sendricor"), *mTool);
  std::vector<std::string> folded;
  std::vector<std::string> unfolded;
  testsupport::WhenModalShows([&](QWidget* inDialog) {
    QApplication::setActiveWindow(inDialog);
    EXPECT_EQ(QApplication::focusWidget(), inDialog->findChild<QComboBox*>());
    folded = TabStops();
    // Space on the triangle unfolds the options.
    for (int tabs = 0; tabs < 40 && Stop(QApplication::focusWidget()) != "(triangle)"; ++tabs)
      Press(Qt::Key_Tab);
    Press(Qt::Key_Space);
    EXPECT_FALSE(inDialog->findChild<GDKVPDFSettingsAdjWdt*>()->isHidden());
    for (int tabs = 0; tabs < 40 && qobject_cast<QComboBox*>(QApplication::focusWidget()) == nullptr; ++tabs)
      Press(Qt::Key_Tab);
    unfolded = TabStops();
    inDialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel)->click();
  });
  EXPECT_EQ(dialog.exec(), QDialog::Rejected);
  EXPECT_EQ(folded, (std::vector<std::string>{"(QComboBox)", "All", "(triangle)", "OK", "Cancel"}));
  EXPECT_EQ(unfolded, (std::vector<std::string>{"(QComboBox)", "All", "(triangle)", "All Printer's Marks", "Crop",
                                                "Registration", "Color Bars", "Page Information", "(length)",
                                                "Bleed:", "(length)", "Use Document Bleed Settings", "OK", "Cancel"}));
}

// Typing a range, tapping Alt (which shows Remove while it is held) and typing on: nothing typed is lost, and the
// focus stays in the field; OK exports the whole range.
TEST_F(GCSPUSaveAsVouchwellPDFDialogTest, AltWhileTypingTheRangeLosesNothing) {
  MakeSendricors(Sendricor("Proof", "Proof Preset"));
  mTool = std::make_unique<GRVXSaveAsTool>(mAction, mFeatures);
  GCSPUSaveAsVouchwellPDFDialog dialog(GString("Export to Sendricor"), *mTool);
  testsupport::WhenModalShows([&](QWidget* inDialog) {
    QApplication::setActiveWindow(inDialog);
    QLineEdit* pages = inDialog->findChild<QLineEdit*>();
    QPushButton* ok = inDialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
    Press(Qt::Key_Tab);   // "All"
    Press(Qt::Key_Down);  // "Range:" chosen
    Press(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), pages);
    Type(QStringLiteral("1-2"));
    QKeyEvent altDown(QEvent::KeyPress, Qt::Key_Alt, Qt::AltModifier);
    QApplication::sendEvent(QApplication::focusWidget(), &altDown);
    EXPECT_EQ(Utf8(ok->text()), "Remove");
    EXPECT_EQ(QApplication::focusWidget(), pages);
    QKeyEvent altUp(QEvent::KeyRelease, Qt::Key_Alt, Qt::NoModifier);
    QApplication::sendEvent(QApplication::focusWidget(), &altUp);
    EXPECT_EQ(Utf8(ok->text()), "OK");
    Type(QStringLiteral("3"));
    EXPECT_EQ(Utf8(pages->text()), "1-23");
    EXPECT_EQ(QApplication::focusWidget(), pages);
    Press(Qt::Key_Return);
  });
  EXPECT_EQ(dialog.exec(), QDialog::Accepted);
  ASSERT_NE(mAction.GetRequest(), nullptr);
  EXPECT_EQ(Utf8(mAction.GetRequest()->GetPageRangeText()), "1-23");
}

// The dialog over the Illustrator save action in the stand-in host of this process, with a document open and the
// host's PDF settings folder where the presets are installed.
class GCSPUSaveAsVouchwellPDFDialogInHost : public GCSPUSaveAsVouchwellPDFDialogTest {
protected:
  void SetUp() override {
    GCSPUSaveAsVouchwellPDFDialogTest::SetUp();
    mHost.Settings().mPresetFolder = Utf8(GRVXPresetInstaller::GetSettingsFolder().GetPOSIXPath());
    const std::string drawing =
        "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 100 80\"><rect width=\"80\" height=\"60\"/></svg>";
    mHost.SetDocument(aihost::HostDocument(
        "/d/Brochure.ai", {aihost::Artboard{"One", 100, 80, drawing}, aihost::Artboard{"Two", 100, 80, drawing}},
        aihost::Bleed{}, 3));
    GAIHostSuites::SetBasicSuite(&mHost.BasicSuite());
  }
  void TearDown() override {
    mDialog.reset();
    mTool.reset();
    mHostAction.reset();
    EXPECT_TRUE(mHost.Leaks().IsEmpty()) << mHost.Leaks().Describe();
    GAIHostSuites::SetBasicSuite(nullptr);
    std::error_code ignored;
    std::filesystem::remove_all(std::filesystem::path(Utf8(GRVXPresetInstaller::GetSettingsFolder().GetPOSIXPath()))
                                    .parent_path()
                                    .parent_path(),
                                ignored);
    GCSPUSaveAsVouchwellPDFDialogTest::TearDown();
  }

  aihost::IllustratorHost mHost;
  std::unique_ptr<GAICSSaveAsAction> mHostAction;
};

TEST_F(GCSPUSaveAsVouchwellPDFDialogInHost, CommittedValuesReachTheSaveActionsKeys) {
  MakeSendricors(Sendricor("Proof", "Proof Preset",
                           "UserSettings = true\nBleedChoice = BleedValueSet\nBleedTopValue = 9.000000\n"
                           "BleedBottomValue = 2.000000\nTrim = true\nPrinterRegistration = true\n"
                           "MarkOffset = 6.000000"));
  mHostAction = std::make_unique<GAICSSaveAsAction>();
  MakeDialog(mHostAction.get());
  PanelBox("Registration")->click();
  PanelBox("Color Bars")->click();
  Radio("Range:")->click();
  QTest::keyClicks(Pages(), QStringLiteral("2"));
  OK()->click();

  ASSERT_EQ(mHost.PlayedActions().size(), 1u);
  const aihost::PlayedAction& played = mHost.PlayedActions()[0];
  EXPECT_EQ(played.mResult, kNoErr) << played.mFailure;
  std::vector<std::string> keys;
  for (const aihost::ParameterEntry& entry : played.mParameters) {
    std::ostringstream text;
    text << entry;
    keys.push_back(text.str());
  }
  // The output path and the installed preset's name are the action's own; what the dialog committed is the rest.
  ASSERT_GE(keys.size(), 3u);
  keys.resize(keys.size() - 3);
  // Marks that are off are not set at all.
  EXPECT_EQ(keys, (std::vector<std::string>{"'frmt' = \"PDF File Format\"", "'gprm' = false", "'btop' = 9",
                                            "'bbtm' = 9", "'blft' = 9", "'brht' = 9", "'ptrm' = true", "'pclb' = true",
                                            "'post' = 6", "'smab' = true", "'sall' = false", "'sran' = \"2\""}));
  EXPECT_TRUE(std::filesystem::is_regular_file(played.mOutputPath));
}

// The dialog in the user's language: English in the ordinary run, German in the run with LANGUAGE=de_DE. The
// program's application plays the host's: Qt's own translation for the user's language is installed before the
// plug-in's translators, as the host program installs it into its application.
class GCSPUSaveAsVouchwellPDFDialogTexts : public GCSPUSaveAsVouchwellPDFDialogTest {
protected:
  void SetUp() override {
    GCSPUSaveAsVouchwellPDFDialogTest::SetUp();
    mQtTexts = aihost::InstallQtTranslation(QLocale::system());
    mPreviousFolder = GFileSystem::GetSpecialFolder(kLanguageFolder);
    GFileSystem::SetSpecialFolder(kLanguageFolder, GPathName(SENDRIC_PLUGIN_STRINGS_DIR));
    mTranslators = std::make_unique<GCSPUTranslators>();
    mGerman = Utf8(GCSPUTranslators::GetUserLanguage()) == "deDE";
    const char* language = std::getenv("LANGUAGE");
    if (language != nullptr && std::string(language).rfind("de", 0) == 0) {
      ASSERT_TRUE(mGerman) << "the German run shows German";
    }
  }
  void TearDown() override {
    GCSPUSaveAsVouchwellPDFDialogTest::TearDown();
    mTranslators.reset();
    mQtTexts.reset();
    GStringTables::SetCurrentLanguage(GString("enUS"));
    GFileSystem::SetSpecialFolder(kLanguageFolder, mPreviousFolder);
  }

  // The dialog over a Sendricor whose options show, with the options unfolded and the layout done.
  void MakeDialogWithOptions() {
    MakeSendricors(Sendricor("Proof", "Proof Preset", "UserSettings = true\nBleedChoice = BleedValueSet"));
    MakeDialog();
    Options()->SetExpanded(true);
    testsupport::SettleLayouts();
  }

  std::unique_ptr<QTranslator> mQtTexts;
  GPathName mPreviousFolder;
  std::unique_ptr<GCSPUTranslators> mTranslators;
  bool mGerman = false;
};

TEST_F(GCSPUSaveAsVouchwellPDFDialogTexts, AreInTheUserLanguage) {
  const bool german = mGerman;
  MakeDialog();
  const std::pair<const char*, const char*> labels[] = {
      {"PDF Settings:", "PDF-Einstellungen:"},
      {"Pages:", "Seiten:"},
      {"Options", "Optionen"},
      {"Hold down the \"Alt\" key to remove a Sendricor from the list.",
       "Halten Sie die Taste \xE2\x80\x9E"
       "Alt\xE2\x80\x9C gedr\xC3\xBC"
       "ckt, um einen Sendricor aus der Liste zu "
       "entfernen."},
      {"No PDF Settings found", "Keine PDF-Einstellungen gefunden"},
      {"Weight:", "St\xC3\xA4rke:"},
  };
  for (const auto& [english, translated] : labels)
    EXPECT_NE(LabelWith(QString::fromUtf8(german ? translated : english)), nullptr) << english;
  const std::pair<const char*, const char*> buttons[] = {
      {"All", "Alle"},
      {"Range:", "Bereich:"},
      {"Include File Package",
       "Dateipaket einschlie\xC3\x9F"
       "en"},
      {"All Printer's Marks", "Alle Druckermarken"},
      {"Bleed:", "Anschnitt:"},
  };
  for (const auto& [english, translated] : buttons) {
    bool found = false;
    for (QAbstractButton* button : mDialog->findChildren<QAbstractButton*>())
      found = found || button->text() == QString::fromUtf8(german ? translated : english);
    EXPECT_TRUE(found) << english;
  }
  EXPECT_EQ(Utf8(Pages()->placeholderText()), german ? "z. B. 1-5,8,11-13" : "e.g. 1-5,8,11-13");
  // Qt's own text, from the translation that the host installed.
  EXPECT_EQ(Utf8(Cancel()->text()), german ? "Abbrechen" : "Cancel");
  PressAlt(true);
  EXPECT_EQ(Utf8(OK()->text()), german ? "Entfernen" : "Remove");
  PressAlt(false);
  EXPECT_EQ(Utf8(OK()->text()), "OK");
}

TEST_F(GCSPUSaveAsVouchwellPDFDialogTexts, LengthFieldsShowTheirLongestTextsWholeInEveryUnit) {
  MakeDialogWithOptions();
  const QList<GQUIUnitSpinBox*> boxes = mDialog->findChildren<GQUIUnitSpinBox*>();
  ASSERT_EQ(boxes.size(), 2) << "the bleed and the offset";
  for (GUnit unit = 0; unit < GUnits::kUnitCount; ++unit) {
    GUnits::SetCurrentUnit(unit);
    for (GQUIUnitSpinBox* box : boxes) {
      auto* edit = box->findChild<QLineEdit*>();
      ASSERT_TRUE(box->isVisible());
      // A third of a point inside either end of the range shows every fraction digit of the unit.
      for (const double points : {box->minimum() + 1.0 / 3.0, box->maximum() - 1.0 / 3.0}) {
        box->setValue(points);
        EXPECT_TRUE(testsupport::ShowsWholeText(edit)) << "unit " << unit;
        edit->setText(edit->text().replace(QLatin1Char('.'), QLatin1Char(',')));
        EXPECT_TRUE(testsupport::ShowsWholeText(edit)) << "unit " << unit << ", decimal comma";
      }
    }
  }
}

TEST_F(GCSPUSaveAsVouchwellPDFDialogTexts, HoldingAltKeepsTheWidthOfTheButtonAndOfTheDialog) {
  MakeDialogWithOptions();
  for (const bool expanded : {true, false}) {
    Options()->SetExpanded(expanded);
    testsupport::SettleLayouts();
    const int width = mDialog->width();
    const int buttonWidth = OK()->width();
    PressAlt(true);
    testsupport::SettleLayouts();
    ASSERT_EQ(Utf8(OK()->text()), mGerman ? "Entfernen" : "Remove");
    EXPECT_GE(OK()->width(), OK()->sizeHint().width()) << "the whole text shows";
    EXPECT_EQ(OK()->width(), buttonWidth);
    EXPECT_EQ(mDialog->width(), width) << (expanded ? "options unfolded" : "options folded");
    PressAlt(false);
    testsupport::SettleLayouts();
    EXPECT_EQ(OK()->width(), buttonWidth);
    EXPECT_EQ(mDialog->width(), width) << (expanded ? "options unfolded" : "options folded");
  }
}

}  // namespace
