// GQUIUnitSpinBox: the field in which the user types a length, held in points and shown in the current unit.
#pragma once

#include <QDoubleSpinBox>
#include <QString>
#include <QValidator>

#include "core/GEmptyMessage.h"
#include "core/GReceiver.h"

class QRegExpValidator;
class QTimerEvent;

// The value is always in points (range -999999999999 to 999999999999, rounded to the box's decimals); the text
// shows it in the framework's current unit with the unit's abbreviation (GUnits::FormatLength). The user may type
// a number in any unit, or an expression of at most ten numbers joined by "+", "-", "*" and "/", each with an
// optional unit ("1in + 2cm", "1,5 cm", "20 / 2mm"); "," and "." are both decimal points, in every locale.
// The value changes only when editing ends (no keyboard tracking, no step buttons); each change is reported as
// ValueChanged. Instead of its value the box can show a forced text (text mode), until a valid length is typed or
// a value is set.
//
// The box asks for the width of the longest text it can show in any unit: the sign and integer digits of its
// range's ends, every fraction digit the unit shows, "." or "," as the decimal point (whichever the font draws
// wider) and the unit's abbreviation, each digit as wide as the font's widest. A layout that gives it its size hint
// shows every value whole, in every unit, without the text scrolling.
//
// Subscribed to the unit-changed signal (105) from construction to destruction: on it the box shows its value in
// the new unit, inside the sender's call. Nothing thrown by the code it runs for Qt (the texts of values, values of
// texts, the listeners of ValueChanged) passes into Qt: it is shown through the installed user-message sink.
// Main thread only.
class GQUIUnitSpinBox : public QDoubleSpinBox, public GReceiver<GEmptyMessage> {
  Q_OBJECT

public:
  // Terms of an expression: the validator refuses the character that would start one more.
  static constexpr int kMaxTerms = 10;

  explicit GQUIUnitSpinBox(QWidget* inParent = nullptr);
  ~GQUIUnitSpinBox() override;

  // In text mode the box's current text; otherwise inPoints in the current unit with the box's decimals.
  QString textFromValue(double inPoints) const override;
  // The value in points of the typed expression, rounded to the box's decimals; 0 in text mode and for a text that
  // forms no number. A total that is not a number gives 0; one beyond the range gives the nearest end of it.
  double valueFromText(const QString& inText) const override;
  // The expression pattern's verdict; a text that is not refused and differs from the forced text ends text mode.
  QValidator::State validate(QString& ioText, int& ioPosition) const override;
  // Leaves the text as it is: in an expression "," is a decimal point, never a group separator.
  void fixup(QString& ioText) const override;

  // Qt's hints, widened so that the longest text the box can show in any unit fits its edit field.
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

  // On the unit-changed signal: the single step becomes the current unit's points per unit, the decimals are
  // chosen again and the value is shown again in the new unit.
  void Receive(u32 inSignalID, const GEmptyMessage& inMessage) override;

public slots:
  // Sets the value 0 and shows an empty field (text mode with an empty text).
  void clear() override;
  // NaN shows "nan" in text mode; any other value leaves text mode and becomes the value.
  void forceValue(double inPoints);
  // A text that reads as a number (C locale) leaves text mode and becomes the value in points; any other text is
  // shown as it stands, in text mode.
  void forceText(const QString& inText);

signals:
  // The new value in points, after editing ended or a value was set.
  void ValueChanged(double inPoints);

protected:
  // No stepping while the step buttons are hidden (always, as built); up and down otherwise.
  StepEnabled stepEnabled() const override;
  // Timer events are dropped while ValueChanged is being emitted.
  void timerEvent(QTimerEvent* inEvent) override;

private slots:
  // Wired to the box's own valueChanged: leaves text mode and emits ValueChanged with the value.
  void Editing(double inPoints);

private:
  // 3 decimals for units of more than 3 and less than 72 points (pica, centimetre), 4 for the others.
  void ApplyDecimalsRule();
  // The width in pixels, in the box's font, of the longest text it can show in any unit (see the class comment).
  int GetLongestTextWidth() const;
  // inHint made wide enough for the longest text's width in the edit field, with the style's frame around it.
  QSize WidenedForLongestText(const QSize& inHint) const;
  // The failure of a call made for Qt (inside a catch block), shown through the installed sink.
  static void ShowFailure() noexcept;

  // Holds the expression pattern; a child of the box.
  QRegExpValidator* mValidator;
  // True while ValueChanged is being emitted.
  bool mEmitting;
  // True while the forced text is shown instead of the value (validate may end it, so it is mutable).
  mutable bool mTextMode;
  QString mForcedText;
};
