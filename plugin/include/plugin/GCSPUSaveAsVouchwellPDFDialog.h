// GCSPUSaveAsVouchwellPDFDialog: the export dialog: the Sendricor, the pages, the marks and bleed options.
#pragma once

#include "core/GTypes.h"
#include "qtui/GQUIWindow.h"

class GDKVPDFSettingsAdjWdt;
class GQUICollapsibleFrame;
class GRVXSaveAsTool;
class GString;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDialogButtonBox;
class QEvent;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QObject;
class QRadioButton;
class QShowEvent;
class QValidator;

// The modal dialog of the export command. It lists the Sendricors offered to the plug-in by their display names
// (sorted by that text, the last choice selected again), lets the user choose all pages or a range, and shows the
// marks and bleed panel in a folded "Options" frame for a Sendricor whose settings allow adjusting. Every choice
// of a Sendricor makes a new request in the tool; OK accepts, stores the dialog's state into the request and sends
// it (the export runs inside that call). Holding Alt turns OK into "Remove", which takes the chosen Sendricor out
// of the plug-in's list and fills the list again; the dialog stays open. What the tool's feature set does not
// offer is hidden (the panel's rows, "Include File Package") or disabled (the pages).
//
// The OK button is as wide as the wider of its two texts ("OK" and "Remove" in the user's language), so that
// holding Alt changes neither the button's width nor the dialog's.
//
// OK is disabled while the list is empty, and while "Range:" is chosen and the pages text is not a complete
// range ("1,", "1-" and an empty text are not; page numbers are ASCII digits, as the host reads them); in the
// Remove mode it only needs a chosen Sendricor.
//
// The keyboard: the focus starts on the Sendricor list and Tab follows the controls as they are laid out (the
// list, the pages, the file package, the options' triangle and their fields, the buttons); the dialog itself
// takes no focus, and Alt changes the mode wherever the focus is without taking it or a key away.
//
// No exception leaves a slot or a key handler: a failure is shown through the installed user-message sink and
// the dialog stays usable. Texts are translated in the context "GCSPUSaveAsVouchwellPDFDialog". The tool is not
// owned and must outlive the dialog. Main thread only; a QApplication must exist.
class GCSPUSaveAsVouchwellPDFDialog : public GQUIWindow {
  Q_OBJECT

public:
  // The modes of the OK button.
  static constexpr i32 kModeOK = 0;
  static constexpr i32 kModeRemove = 1;
  // The ids of the pages buttons.
  static constexpr int kAllPagesID = 0;
  static constexpr int kRangeID = 1;

  // The validator of the pages text: page numbers (ASCII digits) and ranges of two joined by '-', separated by
  // commas, without blanks; owned by inParent.
  static QValidator* MakePagesValidator(QObject* inParent);

  // A modal dialog on the toolkit's dialog parent, filled and with its first Sendricor chosen.
  GCSPUSaveAsVouchwellPDFDialog(const GString& inTitle, GRVXSaveAsTool& inTool);
  ~GCSPUSaveAsVouchwellPDFDialog() override;

  // Fills the list with the plug-in's Sendricors that have a display name, names the others in one error, selects
  // the last choice (else the first item) and makes the request for it; an empty list shows "No PDF Settings
  // found".
  void FillPDFSettingsList();
  // Stores the range (when "Range:" is chosen), the panel (when the settings allow adjusting) and the file package
  // choice into the current request, and sends it.
  void Commit();
  // Takes the chosen Sendricor out of the plug-in's list and fills the list again; a failure shows "Unable to
  // remove selected PDF setting." and leaves the list as it was. Nothing without a chosen Sendricor.
  void RemoveSelectedSendricor();

  i32 GetMode() const { return mMode; }

public slots:
  // Mode OK: accepts, then commits; mode Remove: removes the chosen Sendricor.
  void OkOrRemoveClicked();
  // A new request for the Sendricor of the item at inIndex, its options shown; none for -1.
  void OnPDFSettingsSelectionChanged(int inIndex);
  // The pages field is enabled for "Range:" only.
  void OnRadioGroupClicked(int inButtonId);
  // Remembers the file package choice for the chosen Sendricor's settings id.
  void OnIncludeFilePackageToggled(bool inState);
  // After accepting or rejecting: drops what is remembered of Sendricors that are gone.
  void OnExit();

protected:
  // Shows the dialog with the focus marked from the start.
  void showEvent(QShowEvent* inEvent) override;
  // Alt turns OK into "Remove" (mode Remove); then the dialog's own handling. The focus stays where it is.
  void keyPressEvent(QKeyEvent* inEvent) override;
  // Alt turns "Remove" back into OK; then the dialog's own handling.
  void keyReleaseEvent(QKeyEvent* inEvent) override;
  // Sees Alt pressed and released in any control of the dialog (a control that takes the key keeps it, the
  // focus stays on it) and switches the mode as the key handlers do; never takes an event.
  bool eventFilter(QObject* inObject, QEvent* inEvent) override;

private:
  void BuildControls();
  void Wire();
  void UpdateOKButton();
  // Sets the mode and the OK button's text for it.
  void SetMode(i32 inMode);
  // Gives the OK button the width of the wider of its two texts.
  void KeepOKButtonWidth();
  QPushButton* OKButton() const;
  // Runs inCall; a failure it throws is shown through the user-message sink.
  template <class Call>
  void Guarded(Call&& inCall) noexcept;
  void ShowFailure() noexcept;

  GRVXSaveAsTool& mTool;
  QComboBox* mSendricors;
  QButtonGroup* mPagesGroup;
  QRadioButton* mAllPages;
  QRadioButton* mRange;
  QLineEdit* mPages;
  QDialogButtonBox* mButtons;
  QLabel* mEmptyListLabel;
  i32 mMode;
  GQUICollapsibleFrame* mOptionsFrame;
  GDKVPDFSettingsAdjWdt* mSettingsWidget;
  QCheckBox* mIncludeFilePackage;
};
