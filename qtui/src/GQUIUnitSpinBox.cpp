// The unit spin box: lengths in points shown in the current unit, typed expressions with units, text mode.
#include "qtui/GQUIUnitSpinBox.h"

#include <cmath>
#include <initializer_list>

#include <QFontMetrics>
#include <QLineEdit>
#include <QRegExp>
#include <QRegExpValidator>
#include <QStringList>
#include <QStyle>
#include <QStyleOptionSpinBox>
#include <QTimerEvent>

#include "core/GFramework.h"
#include "core/GString.h"
#include "core/GUnits.h"
#include "qtui/GQUIString.h"
#include "qtui/GQUIUserMessage.h"

namespace {

// The range of every box, in points.
constexpr double kLimit = 999999999999.0;

// A line edit keeps this many pixels free on each side of its text, and one more for the cursor; a text wider than
// what is left scrolls.
constexpr int kLineEditTextMargin = 2;
constexpr int kCursorWidth = 1;

// 3 decimals for units of more than 3 and less than 72 points (pica, centimetre), 4 for the others.
int DecimalsFor(double inPointsPerUnit) {
  return inPointsPerUnit > 3.0 && inPointsPerUnit < GUnits::GetUnitFactor(GUnits::kInch) ? 3 : 4;
}

// Of inCharacters, the one that inMetrics draws widest.
QChar WidestOf(const QFontMetrics& inMetrics, const QString& inCharacters) {
  QChar widest = inCharacters.at(0);
  for (const QChar character : inCharacters) {
    if (inMetrics.horizontalAdvance(character) > inMetrics.horizontalAdvance(widest))
      widest = character;
  }
  return widest;
}

// The longest text of a length near inPoints in inUnit: the sign and integer digits that inPoints has in the unit,
// a decimal point and every fraction digit the unit shows, then the unit's abbreviation; each digit is inDigit.
QString LongestTextNear(double inPoints, GUnit inUnit, QChar inDigit, QChar inPoint) {
  const double factor = GUnits::GetUnitFactor(inUnit);
  // Rounded, so that a length that rounds up to one more integer digit counts it.
  const int integerDigits = QString::number(std::fabs(inPoints) / factor, 'f', 0).size();
  const int fractionDigits = static_cast<int>(GUnits::GetShownDecimals(inUnit, static_cast<u32>(DecimalsFor(factor))));
  QString text = inPoints < 0.0 ? QStringLiteral("-") : QString();
  text += QString(integerDigits, inDigit);
  if (fractionDigits > 0)
    text += inPoint + QString(fractionDigits, inDigit);
  QString abbreviation;
  return text + QLatin1Char(' ') + GQUIString::FromGString(abbreviation, GUnits::GetUnitAbbreviation(inUnit));
}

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

QSize GQUIUnitSpinBox::sizeHint() const { return WidenedForLongestText(QDoubleSpinBox::sizeHint()); }

QSize GQUIUnitSpinBox::minimumSizeHint() const { return WidenedForLongestText(QDoubleSpinBox::minimumSizeHint()); }

int GQUIUnitSpinBox::GetLongestTextWidth() const {
  const QFontMetrics metrics = lineEdit()->fontMetrics();
  const QChar digit = WidestOf(metrics, QStringLiteral("0123456789"));
  const QChar point = WidestOf(metrics, QStringLiteral(".,"));
  int width = 0;
  for (GUnit unit = 0; unit < GUnits::kUnitCount; ++unit) {
    for (const double end : {minimum(), maximum()})
      width = qMax(width, metrics.horizontalAdvance(LongestTextNear(end, unit, digit, point)));
  }
  return width;
}

QSize GQUIUnitSpinBox::WidenedForLongestText(const QSize& inHint) const {
  try {
    ensurePolished();
    const QMargins margins = lineEdit()->textMargins();
    const QSize field(GetLongestTextWidth() + 2 * kLineEditTextMargin + kCursorWidth + margins.left() + margins.right(),
                      inHint.height());
    QStyleOptionSpinBox option;
    initStyleOption(&option);
    const QSize box = style()->sizeFromContents(QStyle::CT_SpinBox, &option, field, this);
    return QSize(qMax(inHint.width(), box.width()), inHint.height());
  } catch (...) {
    ShowFailure();
    return inHint;
  }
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

void GQUIUnitSpinBox::ApplyDecimalsRule() { setDecimals(DecimalsFor(GUnits::GetCurrentUnitFactor())); }

void GQUIUnitSpinBox::ShowFailure() noexcept { GQUIShowFailure(GString()); }
