// GDKVPDFSettingsAdjWdt: the controls of the marks and bleed panel, their layout and rules, loading and storing.
#include "plugin/GDKVPDFSettingsAdjWdt.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QSpacerItem>
#include <QVBoxLayout>

#include "plugin/GPluginSettings.h"
#include "qtui/GQUIUnitSpinBox.h"

namespace {

// The line weights, made when the program loads; they are not translated.
const QString sWeight0125Text = QStringLiteral("0.125 pt");
const QString sWeight025Text = QStringLiteral("0.25 pt");
const QString sWeight050Text = QStringLiteral("0.50 pt");

// An empty horizontal gap of inWidth pixels; a new item is made for each call because the layout
// that takes it owns it.
QSpacerItem* Spacer(int inWidth) { return new QSpacerItem(inWidth, 0, QSizePolicy::Minimum, QSizePolicy::Minimum); }

QCheckBox* CheckBox(const QString& inText, const QString& inToolTip) {
  auto* box = new QCheckBox(inText);
  box->setToolTip(inToolTip);
  return box;
}

// A length field as wide as the longest length it can show (its size hint), and no wider.
GQUIUnitSpinBox* AmountBox() {
  auto* box = new GQUIUnitSpinBox();
  box->setSizePolicy(QSizePolicy::Fixed, box->sizePolicy().verticalPolicy());
  return box;
}

// Maps a stored flag to a two-state check state; the result is never PartiallyChecked.
Qt::CheckState StateOf(bool inChecked) { return inChecked ? Qt::Checked : Qt::Unchecked; }

// Puts the loading flag and the panel's signal state back when a load ends, also by an exception.
class LoadScope {
public:
  // Blocks only the panel's own signals, so DataChanged never leaves during a load. The children's
  // signals still run the handlers, so enabling logic keeps working. The previous blocking and
  // loading states are saved, so nested scopes restore correctly.
  LoadScope(QWidget& inPanel, bool& ioLoading)
      : mPanel(inPanel), mLoading(ioLoading), mWasLoading(ioLoading), mWasBlocked(inPanel.blockSignals(true)) {
    mLoading = true;
  }
  ~LoadScope() {
    mPanel.blockSignals(mWasBlocked);
    mLoading = mWasLoading;
  }
  LoadScope(const LoadScope&) = delete;
  LoadScope& operator=(const LoadScope&) = delete;

private:
  QWidget& mPanel;
  bool& mLoading;
  bool mWasLoading;
  bool mWasBlocked;
};

}  // namespace

// Runs the three handlers once so the enabled states match the unchecked boxes: with Bleed
// unchecked, both the document-bleed box and the bleed amount start disabled.
GDKVPDFSettingsAdjWdt::GDKVPDFSettingsAdjWdt(QWidget* inParent)
    : QWidget(inParent),
      mLoading(false),
      mBleedBox(nullptr),
      mBleedAmount(nullptr),
      mDocBleedBox(nullptr),
      mSlugAreaBox(nullptr),
      mSpreadsBox(nullptr),
      mAllMarksBox(nullptr),
      mWeightLabel(nullptr),
      mWeightCombo(nullptr),
      mOffsetAmount(nullptr),
      mColorBarsBox(nullptr),
      mPageInfoBox(nullptr),
      mCropMarksBox(nullptr),
      mBleedMarksBox(nullptr),
      mRegistrationBox(nullptr) {
  BuildControls();
  Wire();
  OnBleedValueChecked(mBleedBox->checkState());
  OnUseDocSettingsChecked(mDocBleedBox->checkState());
  OnPrinterMarksChecked(mAllMarksBox->checkState());
}

void GDKVPDFSettingsAdjWdt::BuildControls() {
  const QString marksTip = tr("Select marks to be included in the final PDF.");
  mAllMarksBox = CheckBox(tr("All Printer's Marks"), marksTip);
  mColorBarsBox = CheckBox(tr("Color Bars"), marksTip);
  mPageInfoBox = CheckBox(tr("Page Information"), marksTip);
  mCropMarksBox = CheckBox(tr("Crop"), marksTip);
  mBleedMarksBox = CheckBox(tr("Bleed"), marksTip);
  mRegistrationBox = CheckBox(tr("Registration"), marksTip);

  const QString weightTip = tr("Enter the line weight amount for crop and bleed mark lines.");
  mWeightLabel = new QLabel(tr("Weight:"));
  mWeightLabel->setObjectName(QStringLiteral("mWeightLabel"));
  mWeightLabel->setToolTip(weightTip);
  mWeightCombo = new QComboBox();
  mWeightCombo->setToolTip(weightTip);
  // Each row's data is a GPluginSettings weight constant. LoadSettings finds the row with
  // findData, and StoreSettings reads the constant back with currentData.
  mWeightCombo->addItem(sWeight0125Text, GPluginSettings::kMarkWeight0125);
  mWeightCombo->addItem(sWeight025Text, GPluginSettings::kMarkWeight025);
  mWeightCombo->addItem(sWeight050Text, GPluginSettings::kMarkWeight050);

  const QString offsetTip = tr("Marks are offset from the page by this value.");
  auto* offsetLabel = new QLabel(tr("Offset:"));
  offsetLabel->setToolTip(offsetTip);
  mOffsetAmount = AmountBox();
  mOffsetAmount->setToolTip(offsetTip);

  auto* weightGrid = new QGridLayout();
  weightGrid->addWidget(mWeightLabel, 0, 0, Qt::AlignRight);
  weightGrid->addWidget(mWeightCombo, 0, 1);
  weightGrid->addWidget(offsetLabel, 1, 0, Qt::AlignRight);
  weightGrid->addWidget(mOffsetAmount, 1, 1);
  auto* filler = new QWidget();
  filler->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  weightGrid->addWidget(filler);

  auto* firstMarksRow = new QHBoxLayout();
  // Indents the mark boxes by 30 pixels under "All Printer's Marks".
  firstMarksRow->addItem(Spacer(30));
  firstMarksRow->addWidget(mCropMarksBox);
  firstMarksRow->addItem(Spacer(10));
  firstMarksRow->addWidget(mBleedMarksBox);
  firstMarksRow->addItem(Spacer(10));
  firstMarksRow->addWidget(mRegistrationBox);
  firstMarksRow->addStretch(0);
  auto* secondMarksRow = new QHBoxLayout();
  secondMarksRow->addItem(Spacer(30));
  secondMarksRow->addWidget(mColorBarsBox);
  secondMarksRow->addItem(Spacer(10));
  secondMarksRow->addWidget(mPageInfoBox);
  secondMarksRow->addStretch(0);
  auto* markRows = new QVBoxLayout();
  markRows->addLayout(firstMarksRow);
  markRows->addLayout(secondMarksRow);
  auto* marksRow = new QHBoxLayout();
  marksRow->addLayout(markRows);
  marksRow->addItem(Spacer(40));
  marksRow->addLayout(weightGrid);
  marksRow->addStretch(0);
  auto* marksBlock = new QVBoxLayout();
  marksBlock->addWidget(mAllMarksBox);
  marksBlock->addLayout(marksRow);

  mBleedBox = CheckBox(tr("Bleed:"), tr("Check this option and enter the bleed amount."));
  mBleedAmount = AmountBox();
  auto* bleedRow = new QHBoxLayout();
  bleedRow->addWidget(mBleedBox);
  bleedRow->addWidget(mBleedAmount);
  bleedRow->addStretch(0);

  mDocBleedBox = CheckBox(tr("Use Document Bleed Settings"),
                          tr("Check this option to use the bleed amounts defined within the original document"));
  auto* documentRow = new QHBoxLayout();
  documentRow->addItem(Spacer(30));
  documentRow->addWidget(mDocBleedBox);
  documentRow->addStretch(0);

  mSlugAreaBox =
      CheckBox(tr("Include Slug Area (For Bleed)"), tr("Check this option to include a slug area in the bleed."));
  auto* slugRow = new QVBoxLayout();
  slugRow->addWidget(mSlugAreaBox);

  mSpreadsBox = CheckBox(tr("Print Spreads"), tr("Check this to print spreads from an InDesign document."));
  auto* spreadsRow = new QVBoxLayout();
  spreadsRow->addWidget(mSpreadsBox);

  auto* outer = new QVBoxLayout();
  outer->setSpacing(5);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->addLayout(marksBlock);
  outer->addLayout(bleedRow);
  outer->addLayout(documentRow);
  outer->addLayout(slugRow);
  outer->addLayout(spreadsRow);
  outer->addStretch(0);
  setLayout(outer);
}

void GDKVPDFSettingsAdjWdt::Wire() {
  // The bleed, document-bleed and all-marks boxes drive enabling rules, and the five mark boxes go
  // through OnPrinterMarkItemChecked. Every other control reports a change through DataChanged.
  connect(mBleedBox, &QCheckBox::stateChanged, this, &GDKVPDFSettingsAdjWdt::OnBleedValueChecked);
  connect(mDocBleedBox, &QCheckBox::stateChanged, this, &GDKVPDFSettingsAdjWdt::OnUseDocSettingsChecked);
  connect(mBleedAmount, &GQUIUnitSpinBox::ValueChanged, this, &GDKVPDFSettingsAdjWdt::DataChanged);
  connect(mSlugAreaBox, &QCheckBox::stateChanged, this, &GDKVPDFSettingsAdjWdt::DataChanged);
  connect(mAllMarksBox, &QCheckBox::stateChanged, this, &GDKVPDFSettingsAdjWdt::OnPrinterMarksChecked);
  for (QCheckBox* mark : {mColorBarsBox, mPageInfoBox, mCropMarksBox, mBleedMarksBox, mRegistrationBox})
    connect(mark, &QCheckBox::stateChanged, this, &GDKVPDFSettingsAdjWdt::OnPrinterMarkItemChecked);
  connect(mWeightCombo, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &GDKVPDFSettingsAdjWdt::DataChanged);
  connect(mOffsetAmount, &GQUIUnitSpinBox::ValueChanged, this, &GDKVPDFSettingsAdjWdt::DataChanged);
  connect(mSpreadsBox, &QCheckBox::stateChanged, this, &GDKVPDFSettingsAdjWdt::DataChanged);
}

void GDKVPDFSettingsAdjWdt::SetSlugAreaVisible(bool inVisible) { mSlugAreaBox->setVisible(inVisible); }

void GDKVPDFSettingsAdjWdt::SetPrintSpreadsVisible(bool inVisible) { mSpreadsBox->setVisible(inVisible); }

void GDKVPDFSettingsAdjWdt::SetBleedMarksVisible(bool inVisible) { mBleedMarksBox->setVisible(inVisible); }

void GDKVPDFSettingsAdjWdt::SetMarkWeightVisible(bool inVisible) {
  mWeightLabel->setVisible(inVisible);
  mWeightCombo->setVisible(inVisible);
}

// The document-bleed box is enabled only with Bleed checked. The amount is enabled only with Bleed
// checked and the document settings unused. Bleed on with document off enables the amount; bleed
// on with document on, or bleed off, disables it.
void GDKVPDFSettingsAdjWdt::OnBleedValueChecked(int inState) {
  const bool bleed = inState == Qt::Checked;
  mDocBleedBox->setEnabled(bleed);
  mBleedAmount->setEnabled(bleed && !mDocBleedBox->isChecked());
  emit DataChanged();
}

void GDKVPDFSettingsAdjWdt::OnUseDocSettingsChecked(int inState) {
  mBleedAmount->setEnabled(mBleedBox->isChecked() && inState != Qt::Checked);
  emit DataChanged();
}

// Copies the All box's state to each item; each change runs OnPrinterMarkItemChecked. A partially
// checked All box clicked by the user moves to Checked, which checks every item. The bleed-marks
// box is left alone when it is not counted.
void GDKVPDFSettingsAdjWdt::OnPrinterMarksChecked(int inState) {
  const Qt::CheckState state = StateOf(inState == Qt::Checked);
  mColorBarsBox->setCheckState(state);
  mPageInfoBox->setCheckState(state);
  mCropMarksBox->setCheckState(state);
  if (BleedMarksCounted())
    mBleedMarksBox->setCheckState(state);
  mRegistrationBox->setCheckState(state);
  // Switches the All box back to two states, so the next click only toggles between checked and
  // unchecked.
  mAllMarksBox->setTristate(false);
  emit DataChanged();
}

// Works out the All box's state from the items. The blocker stops that change from running
// OnPrinterMarksChecked, which would overwrite every item. For example, with All checked,
// unchecking Crop makes All partial, and unchecking every other counted mark makes it unchecked.
void GDKVPDFSettingsAdjWdt::OnPrinterMarkItemChecked(int inState) {
  {
    const QSignalBlocker blocker(mAllMarksBox);
    const bool allChecked = mAllMarksBox->isChecked();  // a partially checked box counts as checked
    if ((inState == Qt::Checked && !allChecked) || (inState == Qt::Unchecked && allChecked)) {
      mAllMarksBox->setTristate(true);
      mAllMarksBox->setCheckState(Qt::PartiallyChecked);
    }
    if (EveryCountedMarkChecked()) {
      mAllMarksBox->setTristate(false);
      mAllMarksBox->setCheckState(Qt::Checked);
    } else if (NoCountedMarkChecked()) {
      mAllMarksBox->setTristate(false);
      mAllMarksBox->setCheckState(Qt::Unchecked);
    }
  }
  emit DataChanged();
}

// isVisibleTo turns false after SetBleedMarksVisible(false), whether or not the panel is on
// screen. A hidden bleed-marks box is then left out of the all-marks logic.
bool GDKVPDFSettingsAdjWdt::BleedMarksCounted() const { return mBleedMarksBox->isVisibleTo(this); }

bool GDKVPDFSettingsAdjWdt::EveryCountedMarkChecked() const {
  return mColorBarsBox->isChecked() && mPageInfoBox->isChecked() && mCropMarksBox->isChecked() &&
         mRegistrationBox->isChecked() && (!BleedMarksCounted() || mBleedMarksBox->isChecked());
}

bool GDKVPDFSettingsAdjWdt::NoCountedMarkChecked() const {
  return !mColorBarsBox->isChecked() && !mPageInfoBox->isChecked() && !mCropMarksBox->isChecked() &&
         !mRegistrationBox->isChecked() && !(BleedMarksCounted() && mBleedMarksBox->isChecked());
}

// Fills the panel from inSettings inside a LoadScope. Setting All first checks every item through
// its handler, then each item takes its own value. For example, with printer marks on but only
// Trim on, All ends partial. The explicit handler calls at the end bring the All box and the
// enabled states in line with the loaded values.
void GDKVPDFSettingsAdjWdt::LoadSettings(const GPluginSettings& inSettings) {
  const LoadScope scope(*this, mLoading);

  switch (inSettings.GetBleedChoice()) {
    case GPluginSettings::kBleedValueSet:
      mBleedBox->setChecked(true);
      mDocBleedBox->setChecked(false);
      mBleedAmount->setEnabled(true);
      mDocBleedBox->setEnabled(false);
      break;
    case GPluginSettings::kBleedUseDocSettingsSet:
      mBleedBox->setChecked(true);
      mDocBleedBox->setChecked(true);
      mBleedAmount->setEnabled(false);
      mDocBleedBox->setEnabled(true);
      break;
    // Any other choice unchecks Bleed only; the document-bleed box keeps its earlier check state.
    default:
      mBleedBox->setChecked(false);
      mBleedAmount->setEnabled(false);
      mDocBleedBox->setEnabled(false);
      break;
  }
  // Only the top value is shown, and StoreSettings writes the one amount to all four sides.
  mBleedAmount->forceValue(inSettings.GetBleedTopValue());

  mSlugAreaBox->setChecked(inSettings.GetBleedSlugArea());
  mSpreadsBox->setChecked(inSettings.GetPrintSpreads());
  mAllMarksBox->setCheckState(StateOf(inSettings.GetPrinterMarks()));
  mCropMarksBox->setCheckState(StateOf(inSettings.GetTrim()));
  mBleedMarksBox->setCheckState(StateOf(inSettings.GetBleed()));
  mRegistrationBox->setCheckState(StateOf(inSettings.GetPrinterRegistration()));
  mColorBarsBox->setCheckState(StateOf(inSettings.GetColorBars()));
  mPageInfoBox->setCheckState(StateOf(inSettings.GetPageInfo()));

  // findData gives -1 for a weight not in the list, leaving no row selected; StoreSettings then
  // writes 0.
  mWeightCombo->setCurrentIndex(mWeightCombo->findData(inSettings.GetMarkWeight(), Qt::UserRole, Qt::MatchExactly));
  mOffsetAmount->forceValue(inSettings.GetMarkOffset());

  OnPrinterMarkItemChecked(mColorBarsBox->checkState());
  OnPrinterMarkItemChecked(mPageInfoBox->checkState());
  OnPrinterMarkItemChecked(mCropMarksBox->checkState());
  if (BleedMarksCounted())
    OnPrinterMarkItemChecked(mBleedMarksBox->checkState());
  OnPrinterMarkItemChecked(mRegistrationBox->checkState());
  OnBleedValueChecked(mBleedBox->checkState());
  OnUseDocSettingsChecked(mDocBleedBox->checkState());
}

// Does nothing while a load is in progress, so values that are only half loaded are never written.
// A partially checked All box is stored as printer marks on, because isChecked is true for it.
void GDKVPDFSettingsAdjWdt::StoreSettings(GPluginSettings& ioSettings) const {
  if (mLoading)
    return;
  i32 choice = GPluginSettings::kBleedNotSet;
  if (mBleedBox->isChecked())
    choice = mDocBleedBox->isChecked() ? GPluginSettings::kBleedUseDocSettingsSet : GPluginSettings::kBleedValueSet;
  ioSettings.SetBleedChoice(choice);

  const double bleed = mBleedAmount->value();
  ioSettings.SetBleedTopValue(bleed);
  ioSettings.SetBleedBottomValue(bleed);
  ioSettings.SetBleedInsideValue(bleed);
  ioSettings.SetBleedOutsideValue(bleed);

  ioSettings.SetBleedSlugArea(mSlugAreaBox->isChecked());
  ioSettings.SetPrintSpreads(mSpreadsBox->isChecked());
  ioSettings.SetPrinterMarks(mAllMarksBox->isChecked());
  ioSettings.SetTrim(mCropMarksBox->isChecked());
  ioSettings.SetColorBars(mColorBarsBox->isChecked());
  ioSettings.SetPageInfo(mPageInfoBox->isChecked());
  ioSettings.SetBleed(mBleedMarksBox->isChecked());
  ioSettings.SetPrinterRegistration(mRegistrationBox->isChecked());

  ioSettings.SetMarkWeight(mWeightCombo->currentIndex() < 0 ? 0 : mWeightCombo->currentData().toInt());
  ioSettings.SetMarkOffset(mOffsetAmount->value());
}
