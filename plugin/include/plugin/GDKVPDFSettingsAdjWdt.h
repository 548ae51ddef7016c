// GDKVPDFSettingsAdjWdt: the panel of the printer's marks and bleed options inside the export dialog.
#pragma once

#include <QWidget>

class GPluginSettings;
class GQUIUnitSpinBox;
class QCheckBox;
class QComboBox;
class QLabel;

// Shows the marks and bleed options of a Sendricor's settings (LoadSettings), lets the user change them and
// writes them back (StoreSettings). The controls are the state: the panel keeps no settings of its own.
//
// Bleed: the bleed amount is editable only while the bleed box is checked and the document bleed box is not; the
// document bleed box only while the bleed box is checked. Marks: the all marks box is checked when every counted
// mark is, unchecked when none is, and partially checked (tristate) otherwise; the counted marks are the colour
// bars, page information, crop marks and registration boxes, and the bleed marks box unless it was hidden with
// SetBleedMarksVisible. Both amounts are lengths in points, shown in the current unit.
//
// Texts are translated in the context "GDKVPDFSettingsAdjWdt"; the three weight texts are not translated. The
// children belong to the panel. Main thread only; every slot runs inside the call that changed the control.
class GDKVPDFSettingsAdjWdt : public QWidget {
  Q_OBJECT

public:
  explicit GDKVPDFSettingsAdjWdt(QWidget* inParent);

  // Show or hide the slug area box, the spreads box, the bleed marks box, and the weight label with its combo.
  void SetSlugAreaVisible(bool inVisible);
  void SetPrintSpreadsVisible(bool inVisible);
  void SetBleedMarksVisible(bool inVisible);
  void SetMarkWeightVisible(bool inVisible);

  // Shows inSettings: the bleed choice and the top bleed value, the flags, the mark weight (a weight no item holds
  // leaves the combo without a current item) and the offset; the all marks box then follows from the marks.
  // DataChanged is not emitted; the loading flag and the panel's signal state are put back also when a read of the
  // settings throws.
  void LoadSettings(const GPluginSettings& inSettings);
  // Writes the shown state into ioSettings: the choice (0 without the bleed box, else 1, or 2 with the document
  // box), the bleed amount as all four bleed values, the flags (all marks true also when partially checked, bleed
  // marks also when hidden), the current weight item's value (0 without a current item) and the offset. Nothing
  // while a load runs.
  void StoreSettings(GPluginSettings& ioSettings) const;

signals:
  // After every change of a control.
  void DataChanged();

public slots:
  // inState is a Qt::CheckState (0 unchecked, 1 partially checked, 2 checked).
  void OnBleedValueChecked(int inState);
  void OnUseDocSettingsChecked(int inState);
  void OnPrinterMarksChecked(int inState);
  void OnPrinterMarkItemChecked(int inState);

private:
  void BuildControls();
  void Wire();
  // Whether the bleed marks box counts among the marks: not hidden by SetBleedMarksVisible.
  bool BleedMarksCounted() const;
  bool EveryCountedMarkChecked() const;
  bool NoCountedMarkChecked() const;

  bool mLoading;
  QCheckBox* mBleedBox;
  GQUIUnitSpinBox* mBleedAmount;
  QCheckBox* mDocBleedBox;
  QCheckBox* mSlugAreaBox;
  QCheckBox* mSpreadsBox;
  QCheckBox* mAllMarksBox;
  QLabel* mWeightLabel;
  QComboBox* mWeightCombo;
  GQUIUnitSpinBox* mOffsetAmount;
  QCheckBox* mColorBarsBox;
  QCheckBox* mPageInfoBox;
  QCheckBox* mCropMarksBox;
  QCheckBox* mBleedMarksBox;
  QCheckBox* mRegistrationBox;
};
