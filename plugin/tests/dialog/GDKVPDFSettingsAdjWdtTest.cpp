// Tests of GDKVPDFSettingsAdjWdt offscreen: the controls, loading (bleed choices, mixed and hidden marks, weights,
// amounts in the current unit, no DataChanged, a read that throws), the bleed and marks rules under clicks, and
// storing the shown state.
#include "plugin/GDKVPDFSettingsAdjWdt.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include "core/GBuffer.h"
#include "core/GException.h"
#include "core/GPrefMemoryModule.h"
#include "core/GUTF8Text.h"
#include "core/GUnits.h"
#include "plugin/GPluginSettings.h"
#include "qtui/GQUIUnitSpinBox.h"
#include "support/DefaultPrefs.h"
#include "testing/RowName.h"

namespace {

using Pairs = std::vector<std::pair<const char*, const char*>>;

// Every key the tests write or read lives in this one section, both in SettingsModule and in
// FailingModule, so the panel's loads and stores are expected to use it.
const GBuffer kSection("PluginSettings");

// The all-marks box and each of the five mark boxes share this tool tip, as the control test
// checks box by box.
const char* const kMarksTip = "Select marks to be included in the final PDF.";

// The settings a test loads and stores, in a module of its own.
class SettingsModule {
public:
  // mSettings gets the address of mModule, which is declared first and so is already built when
  // this runs.
  SettingsModule() : mSettings(&mModule) {}
  // Delegates first, so the settings are tied to the module before any pair is written, then
  // writes the pairs in order.
  explicit SettingsModule(const Pairs& inPairs) : SettingsModule() {
    for (const auto& [key, value] : inPairs)
      Set(key, value);
  }
  void Set(const char* inKey, const char* inValue) {
    mModule.SetValue(kSection, GBuffer(inKey), GUTF8Text::FromUtf8(inValue));
  }
  std::string Get(const char* inKey) {
    // A missing key reads as "(absent)", not as an empty string, so a test can tell a key that was
    // never stored from one stored empty.
    return mModule.HasKey(kSection, GBuffer(inKey)) ? GUTF8Text::ToUtf8(mModule.GetValue(kSection, GBuffer(inKey)))
                                                    : "(absent)";
  }
  // The reference is only good while this object lives; Load passes it to the panel inside the
  // same scope.
  GPluginSettings& Settings() { return mSettings; }

private:
  // Declared before mSettings so that it is built before mSettings takes its address, and
  // destroyed after it.
  GPrefMemoryModule mModule;
  GPluginSettings mSettings;
};

// The plug-in's preferences (where the current unit lives) and a shown panel, with its controls found by their
// texts.
class GDKVPDFSettingsAdjWdtTest : public ::testing::Test {
protected:
  // QWidget::isVisible is false for children of a hidden widget, so the visibility checks depend
  // on the panel being shown first.
  void SetUp() override { mPanel.show(); }

  // Matches the whole text exactly, so "Bleed" finds the bleed mark box and never the "Bleed:"
  // box; with no match it records a non-fatal failure and returns null.
  QCheckBox* Box(const char* inText) const {
    for (QCheckBox* box : mPanel.findChildren<QCheckBox*>()) {
      if (box->text() == QString::fromUtf8(inText))
        return box;
    }
    ADD_FAILURE() << "no box " << inText;
    return nullptr;
  }
  // Takes the first combo box under the panel; the control test finds the weight items on it.
  QComboBox* Weights() const { return mPanel.findChild<QComboBox*>(); }
  // The bleed amount has no tool tip; the offset amount has one.
  GQUIUnitSpinBox* Amount(bool inOffset) const {
    // For inOffset true it needs a non-empty tip, so it returns the offset amount; for false it
    // needs an empty tip, so it returns the bleed amount; it returns null when none fits.
    for (GQUIUnitSpinBox* box : mPanel.findChildren<GQUIUnitSpinBox*>()) {
      if (box->toolTip().isEmpty() != inOffset)
        return box;
    }
    return nullptr;
  }
  GQUIUnitSpinBox* BleedAmount() const { return Amount(false); }
  GQUIUnitSpinBox* OffsetAmount() const { return Amount(true); }
  QCheckBox* AllMarks() const { return Box("All Printer's Marks"); }
  // The colon tells this bleed-amount box apart from the "Bleed" mark box.
  QCheckBox* Bleed() const { return Box("Bleed:"); }
  QCheckBox* DocBleed() const { return Box("Use Document Bleed Settings"); }
  // The checked mark boxes, in the order crop, bleed, registration, colour bars, page information.
  std::string CheckedMarks() const {
    // Joins the names with commas and no leading comma: crop and registration checked give
    // "Crop,Registration", and none checked gives an empty string.
    std::string checked;
    for (const char* text : {"Crop", "Bleed", "Registration", "Color Bars", "Page Information"}) {
      if (Box(text)->isChecked())
        checked += checked.empty() ? text : std::string(",") + text;
    }
    return checked;
  }
  void Load(const Pairs& inPairs) {
    // Builds a fresh module from only these pairs, so any key not listed is absent for this load.
    SettingsModule module(inPairs);
    mPanel.LoadSettings(module.Settings());
  }

  // Declared before mPanel, so the preferences exist before the panel is built and outlive it.
  plugintest::DefaultPrefs mPrefs;
  // The panel has no parent, so it is a top-level widget owned by the fixture.
  GDKVPDFSettingsAdjWdt mPanel{nullptr};
};

TEST_F(GDKVPDFSettingsAdjWdtTest, ControlsCarryTheirTextsAndStartWithTheBleedControlsDisabled) {
  const std::pair<const char*, const char*> boxes[] = {
      {"Bleed:", "Check this option and enter the bleed amount."},
      {"Use Document Bleed Settings",
       "Check this option to use the bleed amounts defined within the original document"},
      {"Include Slug Area (For Bleed)", "Check this option to include a slug area in the bleed."},
      {"Print Spreads", "Check this to print spreads from an InDesign document."},
      {"All Printer's Marks", kMarksTip},
      {"Color Bars", kMarksTip},
      {"Page Information", kMarksTip},
      {"Crop", kMarksTip},
      {"Bleed", kMarksTip},
      {"Registration", kMarksTip},
  };
  // Each box must carry its tip, start unchecked and be a direct child of the panel.
  for (const auto& [text, tip] : boxes) {
    QCheckBox* box = Box(text);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->toolTip().toStdString(), tip) << text;
    EXPECT_EQ(box->checkState(), Qt::Unchecked) << text;
    EXPECT_EQ(box->parentWidget(), &mPanel) << text;
  }
  // There are exactly ten check boxes, so Box cannot hit a box that is not in the list above.
  EXPECT_EQ(mPanel.findChildren<QCheckBox*>().size(), 10);

  auto* weightLabel = mPanel.findChild<QLabel*>(QStringLiteral("mWeightLabel"));
  ASSERT_NE(weightLabel, nullptr);
  EXPECT_EQ(weightLabel->text().toStdString(), "Weight:");
  EXPECT_EQ(weightLabel->toolTip().toStdString(), "Enter the line weight amount for crop and bleed mark lines.");
  EXPECT_EQ(Weights()->toolTip(), weightLabel->toolTip());
  ASSERT_EQ(Weights()->count(), 3);
  // The three weights carry user data 0, 1 and 2 in this order.
  const std::pair<const char*, int> items[] = {{"0.125 pt", 0}, {"0.25 pt", 1}, {"0.50 pt", 2}};
  for (int index = 0; index < 3; ++index) {
    EXPECT_EQ(Weights()->itemText(index).toStdString(), items[index].first);
    EXPECT_EQ(Weights()->itemData(index, Qt::UserRole).toInt(), items[index].second);
  }
  // Checks the tip only if an "Offset:" label exists; a missing label does not fail here.
  for (QLabel* label : mPanel.findChildren<QLabel*>()) {
    if (label->text() == QStringLiteral("Offset:")) {
      EXPECT_EQ(label->toolTip().toStdString(), "Marks are offset from the page by this value.");
    }
  }
  ASSERT_NE(OffsetAmount(), nullptr);
  ASSERT_NE(BleedAmount(), nullptr);
  EXPECT_EQ(OffsetAmount()->toolTip().toStdString(), "Marks are offset from the page by this value.");

  // With the bleed box unchecked, the document box and the bleed amount start disabled, the offset
  // amount starts enabled, and the all-marks box starts as a two-state box.
  EXPECT_FALSE(DocBleed()->isEnabled());
  EXPECT_FALSE(BleedAmount()->isEnabled());
  EXPECT_TRUE(OffsetAmount()->isEnabled());
  EXPECT_FALSE(AllMarks()->isTristate());
}

TEST_F(GDKVPDFSettingsAdjWdtTest, VisibilitySettersHideTheirRowsAndLeaveTheOffset) {
  mPanel.SetSlugAreaVisible(false);
  mPanel.SetPrintSpreadsVisible(false);
  mPanel.SetBleedMarksVisible(false);
  mPanel.SetMarkWeightVisible(false);
  EXPECT_FALSE(Box("Include Slug Area (For Bleed)")->isVisible());
  EXPECT_FALSE(Box("Print Spreads")->isVisible());
  EXPECT_FALSE(Box("Bleed")->isVisible());
  EXPECT_FALSE(mPanel.findChild<QLabel*>(QStringLiteral("mWeightLabel"))->isVisible());
  EXPECT_FALSE(Weights()->isVisible());
  // Hiding the other rows leaves the offset amount and the crop mark shown.
  EXPECT_TRUE(OffsetAmount()->isVisible());
  EXPECT_TRUE(Box("Crop")->isVisible());
  // The setter works both ways: showing the row again makes the bleed mark box visible.
  mPanel.SetBleedMarksVisible(true);
  EXPECT_TRUE(Box("Bleed")->isVisible());
}

// One stored BleedChoice and the bleed controls it should give after loading.
struct BleedLoadRow {
  const char* name;
  const char* choice;
  bool bleedChecked;
  bool amountEnabled;
  bool docEnabled;
  bool docChecked;
};

// BleedValueSet checks the bleed box and enables the amount. BleedUseDocSettingsSet checks both
// boxes, and the amount stays disabled because the document box is checked. Any other string loads
// like BleedNotSet.
const BleedLoadRow kBleedLoadRows[] = {
    {"ValueSetEnablesTheAmount", "BleedValueSet", true, true, true, false},
    {"UseDocSettingsEnablesTheDocumentBox", "BleedUseDocSettingsSet", true, false, true, true},
    {"NotSetDisablesBoth", "BleedNotSet", false, false, false, false},
    {"UnknownChoiceIsNotSet", "BleedSomehow", false, false, false, false},
};

class GDKVPDFSettingsAdjWdtBleedLoad : public GDKVPDFSettingsAdjWdtTest,
                                       public ::testing::WithParamInterface<BleedLoadRow> {};

TEST_P(GDKVPDFSettingsAdjWdtBleedLoad, ChoiceSetsTheBleedControls) {
  const BleedLoadRow& row = GetParam();
  // Only BleedChoice is stored, so every other key is absent for the load.
  Load({{"BleedChoice", row.choice}});
  EXPECT_EQ(Bleed()->isChecked(), row.bleedChecked);
  EXPECT_EQ(BleedAmount()->isEnabled(), row.amountEnabled);
  EXPECT_EQ(DocBleed()->isEnabled(), row.docEnabled);
  EXPECT_EQ(DocBleed()->isChecked(), row.docChecked);
}

INSTANTIATE_TEST_SUITE_P(Rows, GDKVPDFSettingsAdjWdtBleedLoad, ::testing::ValuesIn(kBleedLoadRows),
                         testsupport::RowName());

TEST_F(GDKVPDFSettingsAdjWdtTest, DocumentBoxKeepsItsCheckWhenTheBleedIsNotSet) {
  Load({{"BleedChoice", "BleedUseDocSettingsSet"}});
  // The second load does not touch the document box's check; it only disables the box.
  Load({{"BleedChoice", "BleedNotSet"}});
  EXPECT_TRUE(DocBleed()->isChecked());
  EXPECT_FALSE(DocBleed()->isEnabled());
  EXPECT_FALSE(BleedAmount()->isEnabled());

  // These clicks trace the rule: the amount is enabled only while the bleed box is checked and the
  // document box is not. Checking the bleed box enables the document box, unchecking the document
  // box then enables the amount, and unchecking the bleed box disables both again.
  Bleed()->click();
  EXPECT_TRUE(DocBleed()->isEnabled());
  EXPECT_FALSE(BleedAmount()->isEnabled()) << "the document box is still checked";
  DocBleed()->click();
  EXPECT_TRUE(BleedAmount()->isEnabled());
  Bleed()->click();
  EXPECT_FALSE(DocBleed()->isEnabled());
  EXPECT_FALSE(BleedAmount()->isEnabled());
}

// The stored pairs, whether the bleed mark row is hidden, and the all-marks state and checked mark
// names expected after loading.
struct MarksLoadRow {
  const char* name;
  Pairs pairs;
  bool hideBleedMarks;
  Qt::CheckState allMarks;
  const char* checkedMarks;
};

// PrinterMarks alone never sets the all-marks box; its state follows the five marks. Crop and
// registration give a partial check. All four other marks give a full check while the bleed mark
// is hidden, but only a partial one while it is shown. A hidden bleed mark that is checked alone
// leaves the all-marks box unchecked.
const MarksLoadRow kMarksLoadRows[] = {
    {"CropAndRegistrationArePartial",
     {{"PrinterMarks", "false"}, {"Trim", "true"}, {"PrinterRegistration", "true"}},
     false,
     Qt::PartiallyChecked,
     "Crop,Registration"},
    {"AllFiveMarksAreChecked",
     {{"Trim", "true"},
      {"Bleed", "true"},
      {"PrinterRegistration", "true"},
      {"ColorBars", "true"},
      {"PageInfo", "true"}},
     false,
     Qt::Checked,
     "Crop,Bleed,Registration,Color Bars,Page Information"},
    {"PrinterMarksAloneDoesNotSurvive", {{"PrinterMarks", "true"}}, false, Qt::Unchecked, ""},
    {"HiddenBleedMarkIsNotCounted",
     {{"Trim", "true"}, {"PrinterRegistration", "true"}, {"ColorBars", "true"}, {"PageInfo", "true"}},
     true,
     Qt::Checked,
     "Crop,Registration,Color Bars,Page Information"},
    {"ShownBleedMarkIsCounted",
     {{"Trim", "true"}, {"PrinterRegistration", "true"}, {"ColorBars", "true"}, {"PageInfo", "true"}},
     false,
     Qt::PartiallyChecked,
     "Crop,Registration,Color Bars,Page Information"},
    {"HiddenBleedMarkAloneLeavesAllUnchecked", {{"Bleed", "true"}}, true, Qt::Unchecked, "Bleed"},
};

class GDKVPDFSettingsAdjWdtMarksLoad : public GDKVPDFSettingsAdjWdtTest,
                                       public ::testing::WithParamInterface<MarksLoadRow> {};

TEST_P(GDKVPDFSettingsAdjWdtMarksLoad, MarkBoxesShowTheStoredFlagsAndAllMarksFollows) {
  const MarksLoadRow& row = GetParam();
  // Visibility is set before loading, since the all-marks state is worked out during the load.
  mPanel.SetBleedMarksVisible(!row.hideBleedMarks);
  // Start from the opposite of every mark, so that a load that left a box alone shows.
  Load({{"Trim", "true"},
        {"Bleed", "true"},
        {"PrinterRegistration", "true"},
        {"ColorBars", "true"},
        {"PageInfo", "true"}});
  // Keys missing from row.pairs are absent, and the rows expect such marks to end up unchecked
  // even though the first load checked them.
  Load(row.pairs);
  EXPECT_EQ(CheckedMarks(), row.checkedMarks);
  EXPECT_EQ(AllMarks()->checkState(), row.allMarks);
  // The box is in tristate mode only while it is partially checked.
  EXPECT_EQ(AllMarks()->isTristate(), row.allMarks == Qt::PartiallyChecked);
}

INSTANTIATE_TEST_SUITE_P(Rows, GDKVPDFSettingsAdjWdtMarksLoad, ::testing::ValuesIn(kMarksLoadRows),
                         testsupport::RowName());

TEST_F(GDKVPDFSettingsAdjWdtTest, BleedMarksOfAPanelNotYetShownCount) {
  // The export dialog loads its panel before it is shown, and while its options frame is folded.
  GDKVPDFSettingsAdjWdt unshown(nullptr);
  SettingsModule module(
      {{"Trim", "true"}, {"PrinterRegistration", "true"}, {"ColorBars", "true"}, {"PageInfo", "true"}});
  unshown.LoadSettings(module.Settings());
  // Searched by hand because Box only looks inside mPanel.
  QCheckBox* all = nullptr;
  for (QCheckBox* box : unshown.findChildren<QCheckBox*>()) {
    if (box->text() == QStringLiteral("All Printer's Marks"))
      all = box;
  }
  ASSERT_NE(all, nullptr);
  EXPECT_EQ(all->checkState(), Qt::PartiallyChecked);
}

struct WeightLoadRow {
  const char* name;
  const char* stored;  // null: absent
  const char* shown;
};

// Each known name selects its item; both an unknown name and an absent key select "0.25 pt".
const WeightLoadRow kWeightLoadRows[] = {
    {"Weight0125", "MarkWeight0125", "0.125 pt"}, {"Weight025", "MarkWeight025", "0.25 pt"},
    {"Weight050", "MarkWeight050", "0.50 pt"},    {"UnknownNameIsTheDefault", "MarkWeight100", "0.25 pt"},
    {"AbsentIsTheDefault", nullptr, "0.25 pt"},
};

class GDKVPDFSettingsAdjWdtWeightLoad : public GDKVPDFSettingsAdjWdtTest,
                                        public ::testing::WithParamInterface<WeightLoadRow> {};

TEST_P(GDKVPDFSettingsAdjWdtWeightLoad, StoredWeightSelectsItsItem) {
  const WeightLoadRow& row = GetParam();
  // Clears the selection first, so the text checked below can only come from the load.
  Weights()->setCurrentIndex(-1);
  if (row.stored == nullptr)
    Load({});
  else
    Load({{"MarkWeight", row.stored}});
  EXPECT_EQ(Weights()->currentText().toStdString(), row.shown);
}

INSTANTIATE_TEST_SUITE_P(Rows, GDKVPDFSettingsAdjWdtWeightLoad, ::testing::ValuesIn(kWeightLoadRows),
                         testsupport::RowName());

TEST_F(GDKVPDFSettingsAdjWdtTest, TopBleedIsShownInTheCurrentUnitAndStoredAsAllFour) {
  // The stored amounts are in points, 72 to the inch: a top bleed of 3 shows as 3/72 = 0.041666…,
  // rounded to "0.04167 in", and an offset of 18 shows as 18/72 = "0.25 in".
  GUnits::SetCurrentUnit(GUnits::kInch);
  Load({{"BleedChoice", "BleedValueSet"},
        {"BleedTopValue", "3.000000"},
        {"BleedBottomValue", "4.000000"},
        {"BleedInsideValue", "5.000000"},
        {"BleedOutsideValue", "6.000000"},
        {"MarkOffset", "18.000000"}});
  EXPECT_EQ(BleedAmount()->text().toStdString(), "0.04167 in");
  EXPECT_EQ(OffsetAmount()->text().toStdString(), "0.25 in");
  SettingsModule stored;
  mPanel.StoreSettings(stored.Settings());
  // Only the top amount is shown, so storing writes 3 to all four sides and the loaded 4, 5 and 6
  // are lost; values are written with six decimals.
  for (const char* key : {"BleedTopValue", "BleedBottomValue", "BleedInsideValue", "BleedOutsideValue"})
    EXPECT_EQ(stored.Get(key), "3.000000") << key;
  EXPECT_EQ(stored.Get("MarkOffset"), "18.000000");
}

TEST_F(GDKVPDFSettingsAdjWdtTest, LoadingEmitsNoDataChangedAndEveryUserChangeDoes) {
  QSignalSpy spy(&mPanel, &GDKVPDFSettingsAdjWdt::DataChanged);
  Load({{"BleedChoice", "BleedUseDocSettingsSet"},
        {"BleedTopValue", "9.000000"},
        {"Trim", "true"},
        {"MarkWeight", "MarkWeight050"},
        {"MarkOffset", "2.000000"},
        {"PrintSpreads", "true"}});
  // Both loads change many controls, yet neither may emit DataChanged.
  Load({{"BleedChoice", "BleedValueSet"}, {"PrinterMarks", "true"}, {"Bleed", "true"}});
  EXPECT_EQ(spy.count(), 0);
  // Loading must not leave the panel's own signals blocked, or the later user changes could not
  // emit.
  EXPECT_FALSE(mPanel.signalsBlocked());

  // Each entry is a user action on one control. The test clears the spy before each one and
  // expects at least one DataChanged, since a single action may emit more than once.
  const std::vector<std::pair<const char*, std::function<void()>>> changes = {
      {"document box", [this] { DocBleed()->click(); }},
      {"bleed box", [this] { Bleed()->click(); }},
      {"slug area box", [this] { Box("Include Slug Area (For Bleed)")->click(); }},
      {"spreads box", [this] { Box("Print Spreads")->click(); }},
      {"all marks box", [this] { AllMarks()->click(); }},
      {"crop marks box", [this] { Box("Crop")->click(); }},
      {"weight", [this] { Weights()->setCurrentIndex(0); }},
      {"offset",
       [this] {
         // Selecting all first makes the typed "5" replace the old value, and Return commits it.
         OffsetAmount()->selectAll();
         QTest::keyClicks(OffsetAmount(), QStringLiteral("5"));
         QTest::keyClick(OffsetAmount(), Qt::Key_Return);
       }},
      {"bleed amount",
       [this, &spy] {
         // The amount only takes keys while it is enabled, which needs the bleed box checked and
         // the document box unchecked.
         Bleed()->setChecked(true);
         DocBleed()->setChecked(false);
         // Clears the signals the two setChecked calls may have raised, so only the typed amount
         // counts.
         spy.clear();
         BleedAmount()->selectAll();
         QTest::keyClicks(BleedAmount(), QStringLiteral("7"));
         QTest::keyClick(BleedAmount(), Qt::Key_Return);
       }},
  };
  for (const auto& [control, change] : changes) {
    spy.clear();
    change();
    EXPECT_GE(spy.count(), 1) << control;
  }
}

// A module whose reads of one key fail, as a broken backing would.
class FailingModule : public GPrefMemoryModule {
public:
  const GString& GetValue(const GBuffer& inSection, const GBuffer& inKey) override {
    // Only reads of MarkWeight fail; every other key reads as in the base module, so the load gets
    // part of the way before it throws.
    if (inKey == GBuffer("MarkWeight"))
      throw GSimpleException(40017);
    return GPrefMemoryModule::GetValue(inSection, inKey);
  }
};

TEST_F(GDKVPDFSettingsAdjWdtTest, ALoadThatThrowsLeavesThePanelWorking) {
  // While a load runs, storing does nothing: a listener of a box that stores during the load writes nothing.
  SettingsModule duringLoad;
  // The listener stores into duringLoad each time the crop box changes state, including changes
  // made by the load.
  QObject::connect(Box("Crop"), &QCheckBox::stateChanged, &mPanel,
                   [this, &duringLoad] { mPanel.StoreSettings(duringLoad.Settings()); });
  FailingModule failing;
  // A stored Trim of true makes the load check the crop box, which fires the listener above.
  failing.SetValue(kSection, GBuffer("Trim"), GUTF8Text::FromUtf8("true"));
  GPluginSettings settings(&failing);
  QSignalSpy spy(&mPanel, &GDKVPDFSettingsAdjWdt::DataChanged);
  bool thrown = false;
  try {
    mPanel.LoadSettings(settings);
  } catch (const GException& e) {
    // thrown is set only for the expected code; a GException with another code leaves it false.
    thrown = e.GetCode() == 40017;
  }
  EXPECT_TRUE(thrown);
  // Trim is read before MarkWeight, so its check is already shown when the load throws.
  EXPECT_TRUE(Box("Crop")->isChecked()) << "what was read before the failure is shown";
  // Trim stays absent in duringLoad even with the listener connected, because storing does nothing
  // while the load runs.
  EXPECT_EQ(duringLoad.Get("Trim"), "(absent)");
  EXPECT_EQ(spy.count(), 0);

  EXPECT_FALSE(mPanel.signalsBlocked());
  // The click unchecks the crop box, so both DataChanged and the listener's store now take effect
  // and write "false".
  Box("Crop")->click();
  EXPECT_GE(spy.count(), 1);
  EXPECT_EQ(duringLoad.Get("Trim"), "false") << "storing works again once the load has ended";
}

TEST_F(GDKVPDFSettingsAdjWdtTest, AllMarksChecksOnlyTheMarksThatAreShown) {
  mPanel.SetBleedMarksVisible(false);
  // Runs once with the hidden bleed mark unchecked and once with it checked; in both cases only
  // the shown marks count, so the all-marks box starts unchecked.
  for (const bool hiddenChecked : {false, true}) {
    Load({{"Bleed", hiddenChecked ? "true" : "false"}});
    ASSERT_EQ(AllMarks()->checkState(), Qt::Unchecked) << hiddenChecked;
    // Checking the all-marks box checks the four shown marks and leaves the hidden bleed mark as
    // it was loaded.
    AllMarks()->click();
    EXPECT_EQ(CheckedMarks(),
              std::string("Crop,") + (hiddenChecked ? "Bleed," : "") + "Registration,Color Bars,Page Information")
        << hiddenChecked;
    EXPECT_EQ(AllMarks()->checkState(), Qt::Checked) << hiddenChecked;
    // Unchecking clears the shown marks; a checked hidden bleed mark stays checked.
    AllMarks()->click();
    EXPECT_EQ(CheckedMarks(), hiddenChecked ? "Bleed" : "") << hiddenChecked;
  }
}

TEST_F(GDKVPDFSettingsAdjWdtTest, MarkClicksMoveTheAllMarksBoxThroughItsThreeStates) {
  // One mark out of five gives a partial check, and the box enters tristate mode to show it.
  Box("Crop")->click();
  EXPECT_EQ(AllMarks()->checkState(), Qt::PartiallyChecked);
  EXPECT_TRUE(AllMarks()->isTristate());
  // A click on the partially checked box checks it, and with it every mark.
  AllMarks()->click();
  EXPECT_EQ(AllMarks()->checkState(), Qt::Checked);
  EXPECT_FALSE(AllMarks()->isTristate());
  EXPECT_EQ(CheckedMarks(), "Crop,Bleed,Registration,Color Bars,Page Information");
  // Unchecking one mark out of five drops the box to a partial check, and checking it again brings
  // the full check back.
  Box("Page Information")->click();
  EXPECT_EQ(AllMarks()->checkState(), Qt::PartiallyChecked);
  Box("Page Information")->click();
  EXPECT_EQ(AllMarks()->checkState(), Qt::Checked);
  // From full, a click unchecks the box and every mark.
  AllMarks()->click();
  EXPECT_EQ(AllMarks()->checkState(), Qt::Unchecked);
  EXPECT_EQ(CheckedMarks(), "");
  // Unchecking the last checked mark ends the tristate mode.
  Box("Registration")->click();
  ASSERT_EQ(AllMarks()->checkState(), Qt::PartiallyChecked);
  Box("Registration")->click();
  EXPECT_EQ(AllMarks()->checkState(), Qt::Unchecked);
  EXPECT_FALSE(AllMarks()->isTristate());
}

TEST_F(GDKVPDFSettingsAdjWdtTest, StoreWritesTheShownState) {
  // The bleed mark row is hidden, yet its loaded check is still stored below.
  mPanel.SetBleedMarksVisible(false);
  Load({{"BleedChoice", "BleedValueSet"},
        {"BleedTopValue", "3.000000"},
        {"Trim", "true"},
        {"PrinterRegistration", "true"},
        {"Bleed", "true"},
        {"BleedSlugArea", "true"}});
  SettingsModule stored;
  mPanel.StoreSettings(stored.Settings());
  // Of the shown marks only crop and registration are checked, so the all-marks box is partly
  // checked, and PrinterMarks is still expected "true". Absent keys store defaults: a weight of
  // MarkWeight025 and an offset of "0.000000".
  const std::pair<const char*, const char*> expected[] = {{"BleedChoice", "BleedValueSet"},
                                                          {"PrinterMarks", "true"},
                                                          {"Trim", "true"},
                                                          {"PrinterRegistration", "true"},
                                                          {"Bleed", "true"},
                                                          {"ColorBars", "false"},
                                                          {"PageInfo", "false"},
                                                          {"BleedSlugArea", "true"},
                                                          {"PrintSpreads", "false"},
                                                          {"MarkWeight", "MarkWeight025"},
                                                          {"MarkOffset", "0.000000"}};
  for (const auto& [key, value] : expected)
    EXPECT_EQ(stored.Get(key), value) << key;

  // The load left the bleed box checked, so the document box is enabled and this click checks it,
  // and index 2 is the 0.50 pt item.
  DocBleed()->click();
  Weights()->setCurrentIndex(2);
  mPanel.StoreSettings(stored.Settings());
  EXPECT_EQ(stored.Get("BleedChoice"), "BleedUseDocSettingsSet");
  EXPECT_EQ(stored.Get("MarkWeight"), "MarkWeight050");
  EXPECT_EQ(stored.Get("BleedTopValue"), "3.000000") << "the amount is stored whatever the choice";

  Bleed()->click();
  // With no weight selected, MarkWeight0125 is stored.
  Weights()->setCurrentIndex(-1);
  mPanel.StoreSettings(stored.Settings());
  EXPECT_EQ(stored.Get("BleedChoice"), "BleedNotSet");
  EXPECT_EQ(stored.Get("MarkWeight"), "MarkWeight0125");
  EXPECT_EQ(stored.Get("BleedTopValue"), "3.000000");
}

}  // namespace
