// The unit spin box: lengths in points shown in the current unit, typed expressions with units, text mode.
#include "qtui/GQUIUnitSpinBox.h"

#include <cmath>

#include <QLineEdit>
#include <QRegExp>
#include <QRegExpValidator>
#include <QStringList>
#include <QTimerEvent>

#include "core/GFramework.h"
#include "core/GString.h"
#include "core/GUnits.h"
#include "qtui/GQUIString.h"
#include "qtui/GQUIUserMessage.h"

namespace {

// The range of every box, in points.
constexpr double kLimit = 999999999999.0;

// Ten terms, each an optional operator, a number with an optional sign and decimal point ("," or ".") and an
// optional unit abbreviation (in the unit table's order, so "pt" is tried before "p" and "mm" before "m"). Term k
// (from 0) owns the capture groups 3k + 1 (operator), 3k + 2 (number) and 3k + 3 (unit). The operator class is
// "+", "|", "*" and "/" ("|-|" is a range of one character): a minus is always taken by a number's sign.
QString ExpressionPattern() {
  QStringList units;
  QString abbreviation;
  for (GUnit unit = 0; unit < GUnits::kUnitCount; ++unit)
    units << GQUIString::FromGString(abbreviation, GUnits::GetUnitAbbreviation(unit));
  const QString term =
      QStringLiteral("\\s*([+-]?[0-9]*[.,]?[0-9]*)\\s*(") + units.join(QLatin1Char('|')) + QStringLiteral(")?\\s*");
  QString expression;
  for (int i = 0; i < GQUIUnitSpinBox::kMaxTerms; ++i)
    expression += QStringLiteral("([+|-|*|/])?") + term;
  return expression;
}

// One term of a matched expression: its operator and unit lower-cased, its number with "," made ".".
struct Term {
  QString mOperator;
  QString mNumber;
  QString mUnit;
};

Term TermAt(const QRegExp& inMatch, int inTerm) {
  Term term{inMatch.cap(3 * inTerm + 1).toLower(), inMatch.cap(3 * inTerm + 2), inMatch.cap(3 * inTerm + 3).toLower()};
  term.mNumber.replace(QLatin1Char(','), QLatin1Char('.'));
  return term;
}

double NumberOf(const Term& inTerm) {
  GString number;
  return GQUIString::ToGString(number, inTerm.mNumber, false).ToDouble();
}

// Points per unit of the term's unit, or inCurrentFactor when it has none.
double FactorOf(const Term& inTerm, double inCurrentFactor) {
  if (inTerm.mUnit.isEmpty())
    return inCurrentFactor;
  GString unit;
  return GUnits::GetUnitFactor(GUnits::ParseUnit(GQUIString::ToGString(unit, inTerm.mUnit, false)));
}

// The total of a matched expression in points. Terms add from left to right; a product or quotient takes one side
// as a plain number and the other as a length: while no unit has been typed, or once the total holds a typed
// unit, the right side is the plain number; when the first typed unit comes with the right side, the left side
// (typed in the current unit) is turned back into a plain number and the unit is applied to the result. Division
// by 0 is skipped.
double Evaluate(const QRegExp& inMatch) {
  const double current = GUnits::GetCurrentUnitFactor();
  double total = 0.0;
  bool unitTyped = false;
  bool converted = false;
  int k = 0;
  Term term = TermAt(inMatch, 0);
  while (!term.mNumber.isEmpty()) {
    if (term.mOperator.isEmpty() && term.mNumber == QLatin1String("-")) {
      // A minus parted from its digits by blanks: the next term is subtracted (its unit is not the first typed).
      if (k + 1 < GQUIUnitSpinBox::kMaxTerms) {
        const Term next = TermAt(inMatch, k + 1);
        if (!next.mNumber.isEmpty()) {
          total -= NumberOf(next) * FactorOf(next, current);
          converted = converted || unitTyped;
        }
      }
      k += 2;
    } else {
      const double value = NumberOf(term);
      const double factor = FactorOf(term, current);
      unitTyped = unitTyped || !term.mUnit.isEmpty();
      if (term.mOperator.isEmpty() || term.mOperator == QLatin1String("+")) {
        total += value * factor;
        converted = converted || unitTyped;
      } else if (term.mOperator == QLatin1String("*")) {
        if (converted || !unitTyped) {
          total *= value;
        } else {
          total = total / current * (value * factor);
          converted = true;
        }
      } else if (term.mOperator == QLatin1String("/") && value != 0.0) {
        if (converted || !unitTyped) {
          total /= value;
        } else {
          total = total / current / value * factor;
          converted = true;
        }
      }
      ++k;
    }
    if (k >= GQUIUnitSpinBox::kMaxTerms)
      break;
    term = TermAt(inMatch, k);
  }
  return total;
}

}  // namespace

GQUIUnitSpinBox::GQUIUnitSpinBox(QWidget* inParent)
    : QDoubleSpinBox(inParent),
      mValidator(new QRegExpValidator(QRegExp(ExpressionPattern(), Qt::CaseInsensitive, QRegExp::RegExp), this)),
      mEmitting(false),
      mTextMode(false) {
  setRange(-kLimit, kLimit);
  setButtonSymbols(QAbstractSpinBox::NoButtons);
  setKeyboardTracking(false);
  ApplyDecimalsRule();
  connect(this, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this, &GQUIUnitSpinBox::Editing);
  Subscribe(GFramework::kUnitChangedSignalID);
}

GQUIUnitSpinBox::~GQUIUnitSpinBox() { Unsubscribe(GFramework::kUnitChangedSignalID); }

QString GQUIUnitSpinBox::textFromValue(double inPoints) const {
  if (mTextMode)
    return text();
  try {
    QString shown;
    return GQUIString::FromGString(shown, GUnits::FormatLength(static_cast<u32>(decimals()), inPoints));
  } catch (...) {
    ShowFailure();
    return QString();
  }
}

double GQUIUnitSpinBox::valueFromText(const QString& inText) const {
  if (mTextMode)
    return 0.0;
  try {
    QRegExp expression(mValidator->regExp());
    if (expression.indexIn(inText, 0) < 0)
      return 0.0;
    const double total = Evaluate(expression);
    // Numbers of many digits can make the total infinite, and infinity times 0 not a number.
    if (std::isnan(total))
      return 0.0;
    // Rounded as the spin box rounds the values set on it (in the C locale); the ends of the range are whole.
    return QString::number(qBound(minimum(), total, maximum()), 'f', decimals()).toDouble();
  } catch (...) {
    ShowFailure();
    return value();
  }
}

QValidator::State GQUIUnitSpinBox::validate(QString& ioText, int& ioPosition) const {
  const QValidator::State state = mValidator->validate(ioText, ioPosition);
  if (state != QValidator::Invalid && mTextMode && ioText != mForcedText)
    mTextMode = false;
  return state;
}

void GQUIUnitSpinBox::fixup(QString&) const {}

void GQUIUnitSpinBox::Receive(u32 inSignalID, const GEmptyMessage&) {
  if (inSignalID != GFramework::kUnitChangedSignalID)
    return;
  setSingleStep(GUnits::GetCurrentUnitFactor());
  ApplyDecimalsRule();
  setValue(value());
}

void GQUIUnitSpinBox::clear() {
  setValue(0.0);
  forceText(QString());
}

void GQUIUnitSpinBox::forceValue(double inPoints) {
  if (std::isnan(inPoints)) {
    mTextMode = true;
    mForcedText = QString::number(inPoints, 'g', 6);
    lineEdit()->setText(mForcedText);
    return;
  }
  mTextMode = false;
  setValue(inPoints);
}

void GQUIUnitSpinBox::forceText(const QString& inText) {
  bool isNumber = false;
  const double number = inText.toDouble(&isNumber);
  if (isNumber && !std::isnan(number)) {
    mTextMode = false;
    setValue(number);
    return;
  }
  mTextMode = true;
  mForcedText = inText;
  lineEdit()->setText(inText);
}

QAbstractSpinBox::StepEnabled GQUIUnitSpinBox::stepEnabled() const {
  if (buttonSymbols() == QAbstractSpinBox::NoButtons)
    return StepNone;
  return StepUpEnabled | StepDownEnabled;
}

void GQUIUnitSpinBox::timerEvent(QTimerEvent* inEvent) {
  if (mEmitting) {
    inEvent->accept();
    return;
  }
  QDoubleSpinBox::timerEvent(inEvent);
}

void GQUIUnitSpinBox::Editing(double) {
  mTextMode = false;
  const bool wasEmitting = mEmitting;
  mEmitting = true;
  try {
    emit ValueChanged(value());
  } catch (...) {
    ShowFailure();
  }
  mEmitting = wasEmitting;
}

void GQUIUnitSpinBox::ApplyDecimalsRule() {
  const double factor = GUnits::GetCurrentUnitFactor();
  setDecimals(factor > 3.0 && factor < GUnits::GetUnitFactor(GUnits::kInch) ? 3 : 4);
}

void GQUIUnitSpinBox::ShowFailure() noexcept { GQUIShowFailure(GString()); }
