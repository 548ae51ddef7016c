// Tests of GDateTime: the default value, local and UTC fields under several time zones, offsets and Compare.
#include "core/GDateTime.h"
#include "testing/RowName.h"

#include <gtest/gtest.h>

#include <stdlib.h>
#include <time.h>

#include <string>

namespace {

// Sets TZ for the test's lifetime and restores the previous zone afterwards.
class ScopedTimeZone {
public:
  // Keeps whether TZ was set at all and its text before overwriting it, so the destructor can
  // restore the earlier state. tzset makes the C library's local-time functions pick up the new
  // zone at once rather than the one read earlier.
  explicit ScopedTimeZone(const char* inZone) {
    const char* previous = getenv("TZ");
    mHadZone = previous != nullptr;
    if (mHadZone)
      mPrevious = previous;
    setenv("TZ", inZone, 1);
    tzset();
  }
  ~ScopedTimeZone() {
    // Unsets TZ when it was absent at construction; the tzset after it stops the test's zone from
    // staying in force for later tests.
    if (mHadZone)
      setenv("TZ", mPrevious.c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
  }

private:
  // mPrevious has meaning only when mHadZone is true.
  bool mHadZone;
  std::string mPrevious;
};

// POSIX TZ rules write offsets west-positive, so CET-1 is one hour east of UTC. Summer time runs
// from the last Sunday of March (M3.5.0) at 02:00 to the last Sunday of October at 03:00 local
// time.
const char kCentralEurope[] = "CET-1CEST,M3.5.0,M10.5.0/3";
// Five hours west of UTC, with summer time from the second Sunday of March to the first Sunday of
// November, both at the default 02:00.
const char kUSEast[] = "EST5EDT,M3.2.0,M11.1.0";

// Fields in GDateTime's argument order, day first, with a 1-based month and a full year.
struct Fields {
  i32 day, month, year, hour, minute, second;
};

// Checks each field on its own, so a failure names the field that differs.
void ExpectFields(const GDateTime& inValue, const Fields& inExpected) {
  EXPECT_EQ(inValue.GetDay(), inExpected.day);
  EXPECT_EQ(inValue.GetMonth(), inExpected.month);
  EXPECT_EQ(inValue.GetYear(), inExpected.year);
  EXPECT_EQ(inValue.GetHour(), inExpected.hour);
  EXPECT_EQ(inValue.GetMinute(), inExpected.minute);
  EXPECT_EQ(inValue.GetSecond(), inExpected.second);
}

// false asks for the default value rather than the current time; a zero offset still carries the
// plus sign.
TEST(GDateTime, DefaultIsFirstOfJanuary1980AtUTC) {
  GDateTime value(false);
  ExpectFields(value, {1, 1, 1980, 0, 0, 0});
  EXPECT_EQ(value.GetOffsetSign(), 1);
  EXPECT_EQ(value.GetOffsetHours(), 0);
  EXPECT_EQ(value.GetOffsetMinutes(), 0);
}

// Under a zone five and a half hours east, the fields must still be UTC. timegm ignores TZ, so the
// moment rebuilt from them must fall between the two clock reads. The local offset appears only in
// the offset fields (+05:30).
TEST(GDateTime, NowIsTheCurrentUTCTime) {
  ScopedTimeZone zone("<+0530>-5:30");
  const time_t before = time(nullptr);
  GDateTime now(true);
  const time_t after = time(nullptr);
  tm fields{};
  fields.tm_year = now.GetYear() - 1900;
  fields.tm_mon = now.GetMonth() - 1;
  fields.tm_mday = now.GetDay();
  fields.tm_hour = now.GetHour();
  fields.tm_min = now.GetMinute();
  fields.tm_sec = now.GetSecond();
  const time_t moment = timegm(&fields);
  EXPECT_GE(moment, before);
  EXPECT_LE(moment, after);
  EXPECT_EQ(now.GetOffsetSign(), 1);
  EXPECT_EQ(now.GetOffsetHours(), 5);
  EXPECT_EQ(now.GetOffsetMinutes(), 30);
}

// One Set row holds the zone in force, the fields passed with the isUTC flag, and the UTC fields
// expected after normalisation.
struct SetCase {
  const char* name;
  const char* zone;
  Fields input;
  bool isUTC;
  Fields stored;
};

class GDateTimeSet : public ::testing::TestWithParam<SetCase> {};

TEST_P(GDateTimeSet, StoresNormalisedUTCFields) {
  const SetCase& row = GetParam();
  ScopedTimeZone zone(row.zone);
  GDateTime value;
  value.Set(row.input.day, row.input.month, row.input.year, row.input.hour, row.input.minute, row.input.second,
            row.isUTC);
  ExpectFields(value, row.stored);
}

// Worked rows: 22:00 on 31 December in US East (UTC-5 in winter) is 03:00 on 1 January. Day 0 of
// March 2021 is 28 February, because 2021 is no leap year. Minute 90 at 01:00 gives 02:30, since
// isUTC skips the zone. In 2020 February has 29 days, so day 30 is 1 March.
const SetCase kSetCases[] = {
    {"LocalAtPlusOneIsAnHourEarlierInUTC", "<+01>-1", {31, 12, 2020, 23, 30, 0}, false, {31, 12, 2020, 22, 30, 0}},
    {"LocalSummerTimeInCentralEurope", kCentralEurope, {1, 7, 2021, 12, 0, 0}, false, {1, 7, 2021, 10, 0, 0}},
    {"LocalOnTheUSEastCoastCrossesMidnight", kUSEast, {31, 12, 2020, 22, 0, 0}, false, {1, 1, 2021, 3, 0, 0}},
    {"DayZeroIsTheLastDayOfTheMonthBefore", "UTC0", {0, 3, 2021, 12, 0, 0}, true, {28, 2, 2021, 12, 0, 0}},
    {"MinuteSixtyOneCarriesIntoTheHour", "UTC0", {10, 5, 2021, 10, 61, 0}, true, {10, 5, 2021, 11, 1, 0}},
    {"DayThirtyTwoOfJanuaryIsFirstOfFebruary", "UTC0", {32, 1, 2021, 0, 0, 0}, true, {1, 2, 2021, 0, 0, 0}},
    {"UTCInsideTheLocalSpringGapIsKept", kCentralEurope, {28, 3, 2021, 2, 30, 0}, true, {28, 3, 2021, 2, 30, 0}},
    {"UTCCarryingIgnoresTheLocalZone", kUSEast, {14, 3, 2021, 1, 90, 0}, true, {14, 3, 2021, 2, 30, 0}},
    {"LeapDayCarries", "UTC0", {30, 2, 2020, 0, 0, 0}, true, {1, 3, 2020, 0, 0, 0}},
};

INSTANTIATE_TEST_SUITE_P(Table, GDateTimeSet, ::testing::ValuesIn(kSetCases), testsupport::RowName());

// timegm ignores TZ, so the table's moments do not depend on the zone in force when the static
// table is built.
time_t UTCMoment(i32 inYear, i32 inMonth, i32 inDay, i32 inHour) {
  tm fields{};
  fields.tm_year = inYear - 1900;
  fields.tm_mon = inMonth - 1;
  fields.tm_mday = inDay;
  fields.tm_hour = inHour;
  return timegm(&fields);
}

// sign is +1 east of UTC and at zero, and -1 west of it; hours and minutes give the size.
struct OffsetCase {
  const char* name;
  const char* zone;
  time_t when;
  i32 sign, hours, minutes;
};

class GDateTimeOffset : public ::testing::TestWithParam<OffsetCase> {};

TEST_P(GDateTimeOffset, IsTheLocalClocksOffset) {
  const OffsetCase& row = GetParam();
  ScopedTimeZone zone(row.zone);
  i32 sign = 0, hours = 0, minutes = 0;
  GDateTime::GetLocalUTCOffset(static_cast<i64>(row.when), sign, hours, minutes);
  EXPECT_EQ(sign, row.sign);
  EXPECT_EQ(hours, row.hours);
  EXPECT_EQ(minutes, row.minutes);
}

// 01:30 UTC on 28 March 2021 is just after Central Europe's switch at 01:00 UTC, so the offset is
// +2. 05:00 UTC on 7 November 2021 is 01:00 EDT, an hour before the change at 06:00 UTC, so it is
// still -4. The last zone's summer time sits at UTC itself.
const OffsetCase kOffsetCases[] = {
    {"CentralEuropeInSummer", kCentralEurope, UTCMoment(2021, 7, 1, 12), 1, 2, 0},
    {"CentralEuropeInWinter", kCentralEurope, UTCMoment(2021, 1, 15, 12), 1, 1, 0},
    {"CentralEuropeFirstHourOfSummerTime", kCentralEurope, UTCMoment(2021, 3, 28, 1) + 1800, 1, 2, 0},
    {"USEastInSummer", kUSEast, UTCMoment(2021, 7, 1, 12), -1, 4, 0},
    {"USEastJustBeforeTheAutumnChange", kUSEast, UTCMoment(2021, 11, 7, 5), -1, 4, 0},
    {"HalfHourZone", "<+0530>-5:30", UTCMoment(2021, 7, 1, 12), 1, 5, 30},
    {"WestOfGreenwichWithHalfHours", "<-0330>3:30", UTCMoment(2021, 1, 1, 12), -1, 3, 30},
    {"SummerTimeAtZeroHasAPlusSign", "<-01>1<+00>,M3.5.0/0,M10.5.0/1", UTCMoment(2021, 7, 1, 12), 1, 0, 0},
};

INSTANTIATE_TEST_SUITE_P(Table, GDateTimeOffset, ::testing::ValuesIn(kOffsetCases), testsupport::RowName());

// Fields given as UTC are stored unchanged, while the offset is taken from the zone in force at
// construction.
TEST(GDateTime, ConstructorFromFieldsTakesTheCurrentOffset) {
  ScopedTimeZone zone("<-0330>3:30");
  GDateTime value(31, 12, 2020, 23, 30, 0, true);
  ExpectFields(value, {31, 12, 2020, 23, 30, 0});
  EXPECT_EQ(value.GetOffsetSign(), -1);
  EXPECT_EQ(value.GetOffsetHours(), 3);
  EXPECT_EQ(value.GetOffsetMinutes(), 30);
}

// Equal fields built under zones seven hours apart compare as 0.
TEST(GDateTime, CompareOrdersByFieldsAndIgnoresOffsets) {
  GDateTime eastern;
  GDateTime western;
  {
    ScopedTimeZone zone("<+02>-2");
    eastern = GDateTime(10, 6, 2021, 10, 0, 0, true);
  }
  {
    ScopedTimeZone zone("<-05>5");
    western = GDateTime(10, 6, 2021, 10, 0, 0, true);
  }
  EXPECT_EQ(eastern.Compare(western), 0);

  const GDateTime base(10, 6, 2021, 10, 0, 0, true);
  // Each later value differs from base in one field only, the later fields being smaller, so the fields must
  // be compared from the year down.
  const GDateTime later[] = {
      GDateTime(1, 1, 2022, 0, 0, 0, true),   GDateTime(1, 7, 2021, 0, 0, 0, true),
      GDateTime(11, 6, 2021, 0, 0, 0, true),  GDateTime(10, 6, 2021, 11, 0, 0, true),
      GDateTime(10, 6, 2021, 10, 1, 0, true), GDateTime(10, 6, 2021, 10, 0, 1, true),
  };
  // Both directions are checked, so a result that is wrong in only one order is still caught.
  for (const GDateTime& value : later) {
    EXPECT_EQ(base.Compare(value), -1) << ::testing::PrintToString(value);
    EXPECT_EQ(value.Compare(base), 1) << ::testing::PrintToString(value);
  }
}

}  // namespace
