// Tests of the unit spin box, typed into with key events: expressions with units in millimetre and centimetre, the
// ten-term limit, forced texts and values, unit changes through the framework's signal, stepping, a listener that
// throws, a German locale, and a size that shows the longest texts of every unit.
#include "qtui/GQUIUnitSpinBox.h"

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <QLineEdit>
#include <QLocale>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include "core/GBuffer.h"
#include "core/GException.h"
#include "core/GFramework.h"
#include "core/GPrefMemoryModule.h"
#include "core/GPrefs.h"
#include "core/GString.h"
#include "core/GUnits.h"
#include "core/GUserMessage.h"
#include "qtui/GQUIString.h"
#include "support/TextFit.h"
#include "testing/RowName.h"

namespace {

constexpr double kLimit = 999999999999.0;

std::string Text(const QString& inText) { return inText.toStdString(); }

// The preferences of each test (the current unit lives there) start empty, with millimetre as the unit; the unit
// is taken out of them again at the end.
class GQUIUnitSpinBoxTest : public ::testing::Test {
protected:
  void SetUp() override {
    GPrefs::RegisterModule(GPrefs::kDefaultLevel, new GPrefMemoryModule, true);
    GUnits::SetCurrentUnit(GUnits::kMillimeter);
    mBox = std::make_unique<GQUIUnitSpinBox>();
    mBox->show();
  }
  void TearDown() override {
    mBox.reset();
    GPrefs::RemoveKeyAtLevel(GPrefs::kDefaultLevel, GBuffer("General"), GBuffer("UnitV3"));
  }

  // Replaces the field's text by typing inText, then presses Return (which ends editing).
  void Type(const QString& inText) {
    mBox->selectAll();
    QTest::keyClick(mBox.get(), Qt::Key_Backspace);
    QTest::keyClicks(mBox.get(), inText);
    QTest::keyClick(mBox.get(), Qt::Key_Return);
  }

  std::string Shown() const { return Text(mBox->text()); }

  std::unique_ptr<GQUIUnitSpinBox> mBox;
};

// A typed expression, the current unit, the value in points after rounding to the unit's decimals, and the text
// then shown in the current unit.
struct ExpressionCase {
  const char* name;
  const char* typed;
  GUnit unit;
  double points;
  const char* shown;
};

const ExpressionCase kExpressionCases[] = {
    {"Number", "10", GUnits::kMillimeter, 28.3465, "10 mm"},
    {"SumOfUnits", "1in + 2cm", GUnits::kMillimeter, 128.6929, "45.4 mm"},
    {"DecimalComma", "1,5 cm", GUnits::kMillimeter, 42.5197, "15 mm"},
    {"UnitInCapitals", "10MM", GUnits::kMillimeter, 28.3465, "10 mm"},
    {"MinusAsSign", "10-5", GUnits::kMillimeter, 14.1732, "5 mm"},
    {"MinusPartedByBlanks", "10 - 5", GUnits::kMillimeter, 14.1732, "5 mm"},
    {"Product", "10 * 2", GUnits::kMillimeter, 56.6929, "20 mm"},
    {"ProductOfALength", "10mm * 2", GUnits::kMillimeter, 56.6929, "20 mm"},
    {"ProductWithTheUnitOnTheRight", "2 * 10mm", GUnits::kCentimeter, 56.693, "2 cm"},
    {"QuotientWithTheUnitOnTheRight", "20 / 2mm", GUnits::kCentimeter, 28.346, "1 cm"},
    {"DivisionByZeroSkipped", "10 / 0", GUnits::kMillimeter, 28.3465, "10 mm"},
    {"TrailingOperator", "10 +", GUnits::kMillimeter, 28.3465, "10 mm"},
    {"Empty", "", GUnits::kMillimeter, 0.0, "0 mm"},
    {"CentimetreNumber", "1.5", GUnits::kCentimeter, 42.52, "1.5 cm"},
    {"LoneMinusAsTheTenthTerm", "1 2 3 4 5 6 7 8 9 -", GUnits::kMillimeter, 127.5591, "45 mm"},
};

class GQUIUnitSpinBoxExpression : public GQUIUnitSpinBoxTest, public ::testing::WithParamInterface<ExpressionCase> {};

TEST_P(GQUIUnitSpinBoxExpression, TypedTextGivesPointsAndIsShownInTheCurrentUnit) {
  const ExpressionCase& c = GetParam();
  GUnits::SetCurrentUnit(c.unit);
  mBox->setValue(1.0);
  Type(QString::fromUtf8(c.typed));
  EXPECT_DOUBLE_EQ(mBox->value(), c.points);
  EXPECT_EQ(Shown(), c.shown);
}

INSTANTIATE_TEST_SUITE_P(Rows, GQUIUnitSpinBoxExpression, ::testing::ValuesIn(kExpressionCases),
                         testsupport::RowName());

TEST_F(GQUIUnitSpinBoxTest, TheCharacterThatWouldStartAnEleventhTermIsRefused) {
  QString typed = QStringLiteral("1+2+3+4+5+6+7+8+9+10");
  mBox->selectAll();
  QTest::keyClicks(mBox.get(), typed);
  ASSERT_EQ(mBox->text(), typed);
  // Each step adds one character: accepted ones belong to the tenth term, refused ones would start an eleventh.
  const struct {
    char key;
    bool accepted;
  } steps[] = {{'+', false}, {'*', false}, {'/', false}, {'-', false}, {'5', true}, {' ', true},
               {'5', false}, {'+', false}, {'m', true},  {'m', true},  {' ', true}, {'1', false}};
  for (const auto& step : steps) {
    QTest::keyClick(mBox.get(), step.key);
    if (step.accepted)
      typed += QLatin1Char(step.key);
    EXPECT_EQ(mBox->text(), typed) << "after " << step.key;
  }
  QTest::keyClick(mBox.get(), Qt::Key_Return);
  EXPECT_DOUBLE_EQ(mBox->value(), 425.1969);  // 150 mm
}

TEST_F(GQUIUnitSpinBoxTest, ATotalThatIsNotFiniteStaysInsideTheRange) {
  // 10^300 millimetres is more than the range; its square is infinite, and that times 0 is not a number.
  const QString huge(300, QLatin1Char('9'));
  EXPECT_EQ(mBox->valueFromText(huge), kLimit);
  EXPECT_EQ(mBox->valueFromText(QStringLiteral("-") + huge), -kLimit);
  EXPECT_EQ(mBox->valueFromText(huge + QStringLiteral(" * ") + huge), kLimit);
  EXPECT_EQ(mBox->valueFromText(huge + QStringLiteral(" * ") + huge + QStringLiteral(" * 0")), 0.0);
}

// A call on a box that holds 72 points, and what the box then shows, holds and reads.
struct ForceCase {
  const char* name;
  std::function<void(GQUIUnitSpinBox&)> call;
  const char* shown;  // null: not compared
  double points;
  bool textMode;  // valueFromText gives 0 for every text
};

const ForceCase kForceCases[] = {
    {"TextThatIsNoNumberIsShown", [](GQUIUnitSpinBox& ioBox) { ioBox.forceText(QStringLiteral("n/a")); }, "n/a", 72.0,
     true},
    {"TextThatIsANumberIsTheValue", [](GQUIUnitSpinBox& ioBox) { ioBox.forceText(QStringLiteral("2.5")); }, "0.8819 mm",
     2.5, false},
    {"TextOfTheSameValueIsShownAsAValue",
     [](GQUIUnitSpinBox& ioBox) {
       ioBox.forceText(QStringLiteral("n/a"));
       ioBox.forceText(QStringLiteral("72"));
     },
     "25.4 mm", 72.0, false},
    {"TextNaNIsText", [](GQUIUnitSpinBox& ioBox) { ioBox.forceText(QStringLiteral("nan")); }, "nan", 72.0, true},
    {"ValueNaNIsShownAsText",
     [](GQUIUnitSpinBox& ioBox) { ioBox.forceValue(std::numeric_limits<double>::quiet_NaN()); }, "nan", 72.0, true},
    {"ValueLeavesTextMode",
     [](GQUIUnitSpinBox& ioBox) {
       ioBox.forceText(QStringLiteral("n/a"));
       ioBox.forceValue(10.0);
     },
     "3.5278 mm", 10.0, false},
    {"InfiniteValueIsTheRangesEnd",
     [](GQUIUnitSpinBox& ioBox) { ioBox.forceValue(std::numeric_limits<double>::infinity()); }, nullptr, kLimit, false},
    {"ClearShowsAnEmptyField", [](GQUIUnitSpinBox& ioBox) { ioBox.clear(); }, "", 0.0, true},
};

class GQUIUnitSpinBoxForce : public GQUIUnitSpinBoxTest, public ::testing::WithParamInterface<ForceCase> {};

TEST_P(GQUIUnitSpinBoxForce, ShowsHoldsAndReads) {
  const ForceCase& c = GetParam();
  mBox->setValue(72.0);
  c.call(*mBox);
  if (c.shown) {
    EXPECT_EQ(Shown(), c.shown);
  }
  EXPECT_DOUBLE_EQ(mBox->value(), c.points);
  EXPECT_EQ(mBox->valueFromText(QStringLiteral("10")), c.textMode ? 0.0 : 28.3465);
  // Return without typing reads the field again (to the shown precision): a forced text stays as it is.
  const std::string shown = Shown();
  QTest::keyClick(mBox.get(), Qt::Key_Return);
  EXPECT_EQ(Shown(), shown);
}

INSTANTIATE_TEST_SUITE_P(Rows, GQUIUnitSpinBoxForce, ::testing::ValuesIn(kForceCases), testsupport::RowName());

TEST_F(GQUIUnitSpinBoxTest, TypingALengthLeavesTextMode) {
  mBox->setValue(72.0);
  mBox->forceText(QStringLiteral("n/a"));
  QSignalSpy changes(mBox.get(), &GQUIUnitSpinBox::ValueChanged);
  Type(QStringLiteral("5"));
  EXPECT_EQ(Shown(), "5 mm");
  EXPECT_DOUBLE_EQ(mBox->value(), 14.1732);
  ASSERT_EQ(changes.count(), 1);
  EXPECT_DOUBLE_EQ(changes.at(0).at(0).toDouble(), 14.1732);
  EXPECT_EQ(mBox->valueFromText(QStringLiteral("10")), 28.3465);
}

TEST_F(GQUIUnitSpinBoxTest, EveryChangeOfTheValueIsReportedOnce) {
  QSignalSpy changes(mBox.get(), &GQUIUnitSpinBox::ValueChanged);
  Type(QStringLiteral("10"));
  Type(QStringLiteral("10"));
  mBox->forceValue(3.0);
  mBox->forceText(QStringLiteral("3"));
  ASSERT_EQ(changes.count(), 2);
  EXPECT_DOUBLE_EQ(changes.at(0).at(0).toDouble(), 28.3465);
  EXPECT_DOUBLE_EQ(changes.at(1).at(0).toDouble(), 3.0);
}

TEST_F(GQUIUnitSpinBoxTest, AUnitChangeShowsTheValueAgainInTheNewUnit) {
  GQUIUnitSpinBox forced;
  forced.forceText(QStringLiteral("n/a"));
  mBox->setValue(72.0);
  ASSERT_EQ(Shown(), "25.4 mm");
  ASSERT_EQ(mBox->decimals(), 4);

  GUnits::SetCurrentUnit(GUnits::kInch);
  EXPECT_EQ(Shown(), "1 in");
  EXPECT_EQ(mBox->decimals(), 4);
  EXPECT_EQ(mBox->singleStep(), 72.0);

  GUnits::SetCurrentUnit(GUnits::kCentimeter);
  EXPECT_EQ(Shown(), "2.54 cm");
  EXPECT_EQ(mBox->decimals(), 3);
  EXPECT_EQ(mBox->singleStep(), GUnits::GetUnitFactor(GUnits::kCentimeter));

  GUnits::SetCurrentUnit(GUnits::kPica);
  EXPECT_EQ(Shown(), "6 p");
  EXPECT_EQ(mBox->decimals(), 3);
  EXPECT_DOUBLE_EQ(mBox->value(), 72.0);
  EXPECT_EQ(Text(forced.text()), "n/a");
}

TEST_F(GQUIUnitSpinBoxTest, ADeletedBoxHearsNoMoreUnitChanges) {
  auto other = std::make_unique<GQUIUnitSpinBox>();
  EXPECT_TRUE(other->IsSubscribed(GFramework::kUnitChangedSignalID));
  other.reset();
  mBox->setValue(72.0);
  GUnits::SetCurrentUnit(GUnits::kInch);
  EXPECT_EQ(Shown(), "1 in");
}

TEST_F(GQUIUnitSpinBoxTest, StepsOnlyWithStepButtonsByTheUnitsFactor) {
  // The single step follows the unit from its first change on.
  GUnits::SetCurrentUnit(GUnits::kMillimeter);
  QTest::keyClick(mBox.get(), Qt::Key_Up);
  EXPECT_EQ(mBox->value(), 0.0);
  mBox->setButtonSymbols(QAbstractSpinBox::UpDownArrows);
  QTest::keyClick(mBox.get(), Qt::Key_Up);
  EXPECT_DOUBLE_EQ(mBox->value(), GUnits::GetUnitFactor(GUnits::kMillimeter));
}

// A range of the box, in points.
struct RangeCase {
  const char* name;
  double minimum;
  double maximum;
};

const RangeCase kRangeCases[] = {
    {"WholeRange", -kLimit, kLimit},
    {"SmallPositiveLengths", 0.0, 100.0},
};

class GQUIUnitSpinBoxSize : public GQUIUnitSpinBoxTest, public ::testing::WithParamInterface<RangeCase> {};

TEST_P(GQUIUnitSpinBoxSize, ItsSizeHintShowsTheLongestTextOfEveryUnitWhole) {
  const RangeCase& c = GetParam();
  const int wholeRangeWidth = mBox->sizeHint().width();
  mBox->setRange(c.minimum, c.maximum);
  mBox->resize(mBox->sizeHint());
  if (c.minimum != -kLimit) {
    EXPECT_LT(mBox->sizeHint().width(), wholeRangeWidth) << "the width follows the range";
  }
  auto* edit = mBox->findChild<QLineEdit*>();
  ASSERT_NE(edit, nullptr);
  for (GUnit unit = 0; unit < GUnits::kUnitCount; ++unit) {
    GUnits::SetCurrentUnit(unit);
    // A third of a point inside either end shows every fraction digit of the unit.
    for (const double points : {c.minimum + 1.0 / 3.0, c.maximum - 1.0 / 3.0}) {
      mBox->setValue(points);
      EXPECT_TRUE(testsupport::ShowsWholeText(edit)) << "unit " << unit;
      // The same length with a decimal comma, as it may be typed.
      edit->setText(edit->text().replace(QLatin1Char('.'), QLatin1Char(',')));
      EXPECT_TRUE(testsupport::ShowsWholeText(edit)) << "unit " << unit;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Rows, GQUIUnitSpinBoxSize, ::testing::ValuesIn(kRangeCases), testsupport::RowName());

// Keeps the errors shown while it is the installed sink.
class ErrorSink : public GUserMessage {
public:
  explicit ErrorSink(std::vector<std::string>& outErrors) : mErrors(outErrors) {}
  void ShowError(const GString&, const GString& inText) override {
    QString text;
    mErrors.push_back(Text(GQUIString::FromGString(text, inText)));
  }

private:
  std::vector<std::string>& mErrors;
};

TEST_F(GQUIUnitSpinBoxTest, AListenersFailureIsShownAndGoesNoFurther) {
  std::vector<std::string> errors;
  GUserMessage::SetInstance(new ErrorSink(errors));
  int calls = 0;
  QObject::connect(mBox.get(), &GQUIUnitSpinBox::ValueChanged, [&calls](double) {
    ++calls;
    throw GSimpleException(40010);
  });
  mBox->forceValue(10.0);
  Type(QStringLiteral("2"));
  GUserMessage::SetInstance(nullptr);

  EXPECT_EQ(calls, 2);
  QString expected;
  GQUIString::FromGString(expected, GSimpleException(40010).GetFullMessage().ToString());
  EXPECT_EQ(errors, std::vector<std::string>(2, Text(expected)));
  EXPECT_DOUBLE_EQ(mBox->value(), 5.6693);
  EXPECT_EQ(Shown(), "2 mm");
}

// Qt's locale is German, from the environment when the test program runs under one (ctest runs this suite again
// with LANG and LC_ALL set to de_DE.UTF-8), else as Qt's default for this test: the box reads and shows "," and
// "." as before, and a forced text is read in the C locale.
TEST_F(GQUIUnitSpinBoxTest, AGermanLocaleChangesNothing) {
  const QLocale before;
  if (qgetenv("LC_ALL").startsWith("de")) {
    ASSERT_EQ(QLocale::system().language(), QLocale::German);
  }
  // The toolkit's own start may have set Qt's default locale apart from the system's: German either way.
  if (QLocale().language() != QLocale::German)
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  ASSERT_EQ(QLocale().decimalPoint(), QLatin1Char(','));
  GUnits::SetCurrentUnit(GUnits::kCentimeter);
  GQUIUnitSpinBox box;
  box.show();
  struct Row {
    const char* typed;
    double points;
    const char* shown;
  };
  for (const Row& row : {Row{"1,5", 42.52, "1.5 cm"}, Row{"1.5", 42.52, "1.5 cm"},
                         Row{"2,25 cm * 2", 127.559, "4.5 cm"}, Row{"-0,5mm", -1.417, "-0.05 cm"}}) {
    box.selectAll();
    QTest::keyClick(&box, Qt::Key_Backspace);
    QTest::keyClicks(&box, QString::fromLatin1(row.typed));
    QTest::keyClick(&box, Qt::Key_Return);
    EXPECT_DOUBLE_EQ(box.value(), row.points) << row.typed;
    EXPECT_EQ(Text(box.text()), row.shown) << row.typed;
  }
  box.forceText(QStringLiteral("2,5"));
  EXPECT_EQ(Text(box.text()), "2,5");
  box.forceText(QStringLiteral("28.5"));
  EXPECT_DOUBLE_EQ(box.value(), 28.5);
  QLocale::setDefault(before);
}

}  // namespace
