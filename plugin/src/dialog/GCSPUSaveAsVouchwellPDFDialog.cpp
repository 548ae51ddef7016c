// GCSPUSaveAsVouchwellPDFDialog: the export dialog's controls, its Sendricor list, its pages and its two modes.
#include "plugin/GCSPUSaveAsVouchwellPDFDialog.h"

#include <initializer_list>
#include <limits>

#include <QAbstractItemModel>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegExp>
#include <QRegExpValidator>
#include <QSignalBlocker>
#include <QSpacerItem>
#include <QStringList>
#include <QVBoxLayout>

#include "core/GArray.h"
#include "core/GString.h"
#include "core/GUserMessage.h"
#include "plugin/GCSPUSettings.h"
#include "plugin/GDKVPDFSettingsAdjWdt.h"
#include "plugin/GPluginSettings.h"
#include "plugin/GRVXFeatureSet.h"
#include "plugin/GRVXSaveAsTool.h"
#include "plugin/GSendricorUtils.h"
#include "qtui/GQUICollapsibleFrame.h"
#include "qtui/GQUIUserMessage.h"
#include "text/QtText.h"

namespace {

// Page numbers and ranges separated by commas; ASCII digits only, since "\d" takes every script's digits and
// the host reads none but these.
const char* const kPagesPattern = "^([0-9]+(-[0-9]+)?)(,[0-9]+(-[0-9]+)?)*$";

constexpr int kOptionsPaneID = 0;

QSpacerItem* RowSpacer() { return new QSpacerItem(0, 10, QSizePolicy::Minimum, QSizePolicy::Minimum); }

}  // namespace

// Builds a validator for kPagesPattern, owned by inParent. "1-5,8" is acceptable, while "1-5," and
// an empty field are not, because the pattern needs at least one digit after every comma and at
// the start.
QValidator* GCSPUSaveAsVouchwellPDFDialog::MakePagesValidator(QObject* inParent) {
  return new QRegExpValidator(QRegExp(QString::fromLatin1(kPagesPattern), Qt::CaseSensitive, QRegExp::RegExp),
                              inParent);
}

// Controls are hidden for every feature the tool's feature set lacks before FillPDFSettingsList
// runs. The first selection then loads the panel with those controls already hidden.
GCSPUSaveAsVouchwellPDFDialog::GCSPUSaveAsVouchwellPDFDialog(const GString& inTitle, GRVXSaveAsTool& inTool)
    : GQUIWindow(inTitle, true, nullptr),
      mTool(inTool),
      mSendricors(nullptr),
      mPagesGroup(nullptr),
      mAllPages(nullptr),
      mRange(nullptr),
      mPages(nullptr),
      mButtons(nullptr),
      mEmptyListLabel(nullptr),
      mMode(kModeOK),
      mOptionsFrame(nullptr),
      mSettingsWidget(nullptr),
      mIncludeFilePackage(nullptr) {
  BuildControls();
  const GRVXFeatureSet& features = mTool.GetFeatureSet();
  // Hiding must come before the first LoadSettings. The panel decides whether the bleed-marks box
  // counts toward "All Printer's Marks" from its visibility, and reads it while loading.
  if (!features.Get(GRVXFeatureSet::kIncludeSlugArea))
    mSettingsWidget->SetSlugAreaVisible(false);
  if (!features.Get(GRVXFeatureSet::kPrintSpreads))
    mSettingsWidget->SetPrintSpreadsVisible(false);
  if (!features.Get(GRVXFeatureSet::kBleedMarks))
    mSettingsWidget->SetBleedMarksVisible(false);
  if (!features.Get(GRVXFeatureSet::kMarkWeight))
    mSettingsWidget->SetMarkWeightVisible(false);
  if (!features.Get(GRVXFeatureSet::kFilePackage))
    mIncludeFilePackage->hide();

  // The list is filled before Wire connects currentIndexChanged. FillPDFSettingsList calls the
  // selection handler itself, so the first selection is handled exactly once.
  FillPDFSettingsList();
  Wire();

  // setChecked does not emit idClicked, which fires only on user clicks. So OnRadioGroupClicked
  // does not run here, and the range field is disabled directly.
  mAllPages->setChecked(true);
  mPages->setEnabled(false);
  // Without the page-range feature, All stays checked and cannot be changed. Commit therefore
  // never sends a range.
  if (!features.Get(GRVXFeatureSet::kPageRange)) {
    mAllPages->setEnabled(false);
    mRange->setEnabled(false);
    mPages->setEnabled(false);
  }
  UpdateOKButton();
  // Runs last, once the button exists and has its first label.
  KeepOKButtonWidth();
}

GCSPUSaveAsVouchwellPDFDialog::~GCSPUSaveAsVouchwellPDFDialog() = default;

void GCSPUSaveAsVouchwellPDFDialog::BuildControls() {
  // A dialog with a title bar and only the buttons these flags allow.
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint);

  mSendricors = new QComboBox();
  mAllPages = new QRadioButton(tr("All"));
  mRange = new QRadioButton(tr("Range:"));
  // The ids given here are the ones OnRadioGroupClicked receives and compares with kRangeID.
  mPagesGroup = new QButtonGroup(this);
  mPagesGroup->setExclusive(true);
  mPagesGroup->addButton(mAllPages, kAllPagesID);
  mPagesGroup->addButton(mRange, kRangeID);
  mPages = new QLineEdit();
  mPages->setPlaceholderText(tr("e.g. 1-5,8,11-13"));
  mPages->setValidator(MakePagesValidator(mPages));
  // The validator takes a range of any length, and the range read must be the range typed: no cut at Qt's
  // default of 32,767 characters.
  mPages->setMaxLength(std::numeric_limits<int>::max());
  mIncludeFilePackage = new QCheckBox(tr("Include File Package"));
  mIncludeFilePackage->setToolTip(tr("Check this option to deliver an InDesign file Package."));

  // Parented by the dialog's layout below, in the layout's order: that order is the order of the keyboard's stops.
  mOptionsFrame = new GQUICollapsibleFrame(nullptr, tr("Options"), tr("Options"), false, kOptionsPaneID);
  // Created without a parent; the content widget's layout reparents it into the collapsible frame.
  mSettingsWidget = new GDKVPDFSettingsAdjWdt(nullptr);
  auto* content = new QWidget();
  auto* contentLayout = new QVBoxLayout(content);
  contentLayout->setContentsMargins(15, 0, 0, 0);
  contentLayout->addWidget(mSettingsWidget);
  mOptionsFrame->SetContentWidget(content);
  auto* line = new QFrame();
  line->setFrameStyle(QFrame::HLine | QFrame::Sunken);
  mOptionsFrame->SetHeaderWidget(line);
  // The separator line in the header stays visible even when the pane is collapsed.
  mOptionsFrame->SetFlags(GQUICollapsibleFrame::kAlwaysShowHeader);
  mOptionsFrame->layout()->setContentsMargins(0, 0, 0, 0);

  auto* grid = new QGridLayout();
  grid->addWidget(new QLabel(tr("PDF Settings:")), 0, 0);
  grid->addWidget(mSendricors, 0, 1, 1, 2);
  grid->addItem(RowSpacer(), 1, 0);
  grid->addWidget(new QLabel(tr("Pages:")), 2, 0);
  grid->addWidget(mAllPages, 2, 1);
  grid->addWidget(mRange, 3, 1);
  grid->addWidget(mPages, 3, 2);
  grid->addItem(RowSpacer(), 4, 0);
  // Spans four columns, so the check box and the options pane are not squeezed into column 0.
  grid->addWidget(mIncludeFilePackage, 5, 0, 1, 4);
  grid->addWidget(mOptionsFrame, 6, 0, 1, 4);

  // Stays empty except when the list has no entries, when FillPDFSettingsList puts text in it.
  mEmptyListLabel = new QLabel();
  mButtons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  auto* buttonRow = new QHBoxLayout();
  buttonRow->addWidget(new QLabel(tr("Hold down the \"Alt\" key to remove a Sendricor from the list.")));
  buttonRow->addItem(new QSpacerItem(20, 0));
  buttonRow->addWidget(mButtons);
  buttonRow->addStretch();

  auto* outer = new QVBoxLayout(this);
  outer->addLayout(grid);
  outer->addWidget(mEmptyListLabel, 0, Qt::AlignCenter);
  outer->addLayout(buttonRow);
  outer->addStretch();
  // With a fixed size constraint, the dialog shrinks and grows to its size hint. This happens
  // whenever the options pane or the check box is shown or hidden on a new selection.
  outer->setSizeConstraint(QLayout::SetFixedSize);
  // The dialog itself is no stop of the keyboard: it would show nothing and do nothing. Tab goes through the
  // controls as they are laid out, from the top, and the focus starts on the first of them.
  setFocusPolicy(Qt::NoFocus);
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  mSendricors->setFocus(Qt::OtherFocusReason);
  // Alt is seen wherever the focus is, and left to the control that has it.
  qApp->installEventFilter(this);
}

// As an application-wide filter, this sees every key event before its target does. Only Alt
// presses and releases aimed at widgets inside this dialog's window change the mode. It always
// returns false, so every event still reaches its target.
bool GCSPUSaveAsVouchwellPDFDialog::eventFilter(QObject* inObject, QEvent* inEvent) {
  const QEvent::Type type = inEvent->type();
  if (type != QEvent::KeyPress && type != QEvent::KeyRelease)
    return false;
  if (static_cast<QKeyEvent*>(inEvent)->key() != Qt::Key_Alt)
    return false;
  auto* widget = qobject_cast<QWidget*>(inObject);
  if (widget == nullptr || widget->window() != this)
    return false;
  Guarded([this, type] { SetMode(type == QEvent::KeyPress ? kModeRemove : kModeOK); });
  return false;
}

// The early return makes repeated calls harmless. An Alt press can reach both eventFilter and
// keyPressEvent, and the second call finds the mode already set.
void GCSPUSaveAsVouchwellPDFDialog::SetMode(i32 inMode) {
  if (inMode == mMode)
    return;
  mMode = inMode;
  // The button keeps its width across the two labels because KeepOKButtonWidth has set its minimum
  // width.
  OKButton()->setText(inMode == kModeRemove ? tr("Remove") : tr("OK"));
  // Re-evaluated because Remove mode ignores the pages field.
  UpdateOKButton();
}

void GCSPUSaveAsVouchwellPDFDialog::Wire() {
  connect(mPagesGroup, &QButtonGroup::idClicked, this, &GCSPUSaveAsVouchwellPDFDialog::OnRadioGroupClicked);
  connect(mButtons, &QDialogButtonBox::accepted, this, &GCSPUSaveAsVouchwellPDFDialog::OkOrRemoveClicked);
  connect(mButtons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(mSendricors, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
          &GCSPUSaveAsVouchwellPDFDialog::OnPDFSettingsSelectionChanged);
  connect(mIncludeFilePackage, &QCheckBox::toggled, this, &GCSPUSaveAsVouchwellPDFDialog::OnIncludeFilePackageToggled);
  // OnExit runs on both accept and reject, so stale entries are purged however the dialog closes.
  connect(this, &QDialog::accepted, this, &GCSPUSaveAsVouchwellPDFDialog::OnExit);
  connect(this, &QDialog::rejected, this, &GCSPUSaveAsVouchwellPDFDialog::OnExit);
  // Whether OK may be pressed follows the pages text.
  connect(mPages, &QLineEdit::textChanged, this, &GCSPUSaveAsVouchwellPDFDialog::UpdateOKButton);
}

QPushButton* GCSPUSaveAsVouchwellPDFDialog::OKButton() const { return mButtons->button(QDialogButtonBox::Ok); }

// Measures the button's size hint with each label and keeps the larger width as its minimum, then
// restores the label that was showing. For example, hints of 80 for "OK" and 96 for "Remove" give
// a minimum of 96.
void GCSPUSaveAsVouchwellPDFDialog::KeepOKButtonWidth() {
  QPushButton* ok = OKButton();
  // Polished first, so that the style's sizes (and a style sheet's) are those measured.
  ok->ensurePolished();
  const QString shown = ok->text();
  int width = ok->sizeHint().width();
  for (const QString& text : {tr("OK"), tr("Remove")}) {
    ok->setText(text);
    width = qMax(width, ok->sizeHint().width());
  }
  ok->setText(shown);
  ok->setMinimumWidth(width);
}

// With no selection the button is off in both modes. In OK mode with Range checked, the pages text
// must also be acceptable: "3-" leaves the button disabled, "3-7" enables it. Remove mode needs
// only a selection.
void GCSPUSaveAsVouchwellPDFDialog::UpdateOKButton() {
  bool enabled = mSendricors->currentIndex() >= 0;
  if (enabled && mMode == kModeOK && mRange->isChecked())
    enabled = mPages->hasAcceptableInput();
  OKButton()->setEnabled(enabled);
}

// Rebuilds the list from the plugin's names. Each entry shows the display name and keeps the
// internal name as item data. Names without a display name are collected and reported in a single
// error, then the previously chosen entry or the first one is selected.
void GCSPUSaveAsVouchwellPDFDialog::FillPDFSettingsList() {
  {
    const QSignalBlocker blocker(mSendricors);
    mSendricors->clear();
    GArray<GString> names;
    GSendricorUtils::GetPluginSendricors(names);
    QStringList missing;
    for (i32 index = 0; index < names.mCount; ++index) {
      GString displayName;
      if (GSendricorUtils::GetDisplayName(names[index], displayName))
        mSendricors->addItem(QtText::FromGString(displayName), QtText::FromGString(names[index]));
      else
        missing.append(QtText::FromGString(names[index]));
    }
    if (!missing.isEmpty()) {
      const QString text =
          tr("PDF settings are missing for %1. Launch the Sendricor manually and try again.").arg(missing.join(", "));
      GUserMessage::GetInstance().ShowError(QtText::ToGString(tr("Export as Vouchwell PDF Error")),
                                            QtText::ToGString(text));
    }
    // The selection is made with the list's signals still blocked: the call below makes the one request.
    if (mSendricors->count() > 0) {
      // Sorts by the shown text. findData runs after the sort, so the index it returns is the
      // entry's row in the sorted list.
      mSendricors->model()->sort(0, Qt::AscendingOrder);
      GString last;
      GCSPUSettings::GetLastSelectedPDFSetting(last);
      const int found = mSendricors->findData(QtText::FromGString(last), Qt::UserRole, Qt::MatchExactly);
      // Falls back to the first row when the saved name is not in the list. For example, this
      // happens when that entry has just been removed.
      mSendricors->setCurrentIndex(found < 0 ? 0 : found);
      mEmptyListLabel->clear();
    } else {
      // Nothing is selected, so currentIndex stays -1 and the OK button is disabled.
      mEmptyListLabel->setText(tr("No PDF Settings found"));
    }
  }
  UpdateOKButton();
  // Called after the blocker is released, with -1 when the list is empty. That path hides the
  // options and clears the stored choice.
  OnPDFSettingsSelectionChanged(mSendricors->currentIndex());
}

// Applies a selection: stores its name as the last choice, passes it to the tool, and shows and
// loads the options pane only when the tool's settings report user settings. It also sets the
// package box. The blocker keeps setChecked from reaching OnIncludeFilePackageToggled, so this
// method alone decides what is stored.
void GCSPUSaveAsVouchwellPDFDialog::OnPDFSettingsSelectionChanged(int inIndex) {
  Guarded([this, inIndex] {
    const QSignalBlocker blocker(mIncludeFilePackage);
    if (mSendricors->currentIndex() < 0) {
      mOptionsFrame->hide();
      GCSPUSettings::SetLastSelectedPDFSetting(GString());
      mIncludeFilePackage->hide();
      mIncludeFilePackage->setChecked(false);
      return;
    }
    const GString name = QtText::ToGString(mSendricors->itemData(inIndex, Qt::UserRole).toString());
    GCSPUSettings::SetLastSelectedPDFSetting(name);
    // The tool receives the new name before its settings are read below.
    mTool.SetSendricor(name);
    GPluginSettings& settings = mTool.GetPluginSettings();
    const bool userSettings = settings.GetUserSettings();
    if (userSettings) {
      mOptionsFrame->show();
      mSettingsWidget->LoadSettings(settings);
    } else {
      mOptionsFrame->hide();
    }
    if (!mTool.GetFeatureSet().Get(GRVXFeatureSet::kFilePackage))
      return;
    // When hidden, the box still takes the settings' value, so Commit writes that same value back.
    if (!userSettings) {
      mIncludeFilePackage->hide();
      mIncludeFilePackage->setChecked(settings.GetIncludeFilePackage());
      return;
    }
    mIncludeFilePackage->show();
    GString settingsID;
    GSendricorUtils::GetSettingsID(name, settingsID);
    // A choice already stored for this settings ID wins. Otherwise the settings' value is shown
    // and stored under the ID, so later visits find it.
    if (GCSPUSettings::HasIncludeFilePackageChecked(settingsID)) {
      mIncludeFilePackage->setChecked(GCSPUSettings::GetIncludeFilePackageChecked(settingsID));
      return;
    }
    const bool include = settings.GetIncludeFilePackage();
    mIncludeFilePackage->setChecked(include);
    GCSPUSettings::SetIncludeFilePackageChecked(settingsID, include);
  });
}

void GCSPUSaveAsVouchwellPDFDialog::OnRadioGroupClicked(int inButtonId) {
  mPages->setEnabled(inButtonId == kRangeID);
  UpdateOKButton();
}

// Records the user's choice under the settings ID of the current entry. Nothing is stored while
// the list is empty.
void GCSPUSaveAsVouchwellPDFDialog::OnIncludeFilePackageToggled(bool inState) {
  Guarded([this, inState] {
    const int index = mSendricors->currentIndex();
    if (index < 0)
      return;
    GString settingsID;
    GSendricorUtils::GetSettingsID(QtText::ToGString(mSendricors->itemData(index, Qt::UserRole).toString()),
                                   settingsID);
    GCSPUSettings::SetIncludeFilePackageChecked(settingsID, inState);
  });
}

// In Remove mode the dialog stays open and only the list changes. In OK mode, accept() emits
// accepted, which runs OnExit before Commit starts.
void GCSPUSaveAsVouchwellPDFDialog::OkOrRemoveClicked() {
  Guarded([this] {
    if (mMode == kModeRemove) {
      RemoveSelectedSendricor();
      return;
    }
    accept();
    Commit();
  });
}

// Does nothing without a request. The range text goes to the tool as typed, and only when Range is
// checked. The panel's values are stored only under user settings, but the package choice is
// always written.
void GCSPUSaveAsVouchwellPDFDialog::Commit() {
  if (mTool.GetRequest() == nullptr)
    return;
  if (mRange->isChecked())
    mTool.SetPageRange(QtText::ToGString(mPages->text()));
  GPluginSettings& settings = mTool.GetPluginSettings();
  if (settings.GetUserSettings())
    mSettingsWidget->StoreSettings(settings);
  settings.SetIncludeFilePackage(mIncludeFilePackage->isChecked());
  // The result needs no answer here: the tool has shown every failure by the time Send returns (the export's and
  // the submission's through its observer, a request that could not be sent itself), and the dialog is already
  // accepted.
  mTool.Send();
}

// On success the list is rebuilt; because the removed entry was the last choice, the rebuild falls
// back to the first row. On failure an error is shown and the list is left as it was.
void GCSPUSaveAsVouchwellPDFDialog::RemoveSelectedSendricor() {
  const int index = mSendricors->currentIndex();
  if (index < 0)
    return;
  if (GSendricorUtils::RemoveFromPlugin(QtText::ToGString(mSendricors->itemData(index, Qt::UserRole).toString()))) {
    FillPDFSettingsList();
    return;
  }
  GUserMessage::GetInstance().ShowError(QtText::ToGString(tr("Export as Vouchwell PDF error")),
                                        QtText::ToGString(tr("Unable to remove selected PDF setting.")));
}

void GCSPUSaveAsVouchwellPDFDialog::OnExit() {
  Guarded([] { GCSPUSettings::PurgeStaleEntries(); });
}

void GCSPUSaveAsVouchwellPDFDialog::showEvent(QShowEvent* inEvent) {
  GQUIWindow::showEvent(inEvent);
  // The style marks the control with the focus only once the focus has moved by the keyboard: this dialog is
  // used with the keyboard from the start.
  setAttribute(Qt::WA_KeyboardFocusChange);
}

// Handles Alt when the event reaches the dialog itself, then lets the base class handle the key as
// usual.
void GCSPUSaveAsVouchwellPDFDialog::keyPressEvent(QKeyEvent* inEvent) {
  Guarded([this, inEvent] {
    if (inEvent->key() == Qt::Key_Alt)
      SetMode(kModeRemove);
    GQUIWindow::keyPressEvent(inEvent);
  });
}

void GCSPUSaveAsVouchwellPDFDialog::keyReleaseEvent(QKeyEvent* inEvent) {
  Guarded([this, inEvent] {
    if (inEvent->key() == Qt::Key_Alt)
      SetMode(kModeOK);
    GQUIWindow::keyReleaseEvent(inEvent);
  });
}

// Runs a handler and turns any exception it throws into a failure message, so no exception leaves
// a Qt slot or event handler.
template <class Call>
void GCSPUSaveAsVouchwellPDFDialog::Guarded(Call&& inCall) noexcept {
  try {
    inCall();
  } catch (...) {
    ShowFailure();
  }
}

// Shows the failure under the dialog's window title.
void GCSPUSaveAsVouchwellPDFDialog::ShowFailure() noexcept { GQUIShowFailure(QtText::ToGString(windowTitle())); }
