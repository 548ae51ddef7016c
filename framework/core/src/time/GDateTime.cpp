// Calendar dates and times in UTC, with the local UTC offset.
#include "core/GDateTime.h"

#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <ostream>

#include "core/GBuffer.h"
#include "core/GStringTables.h"

namespace {

// Ids 2401 to 2412 are the month names in order. Ids 2413 and 2414 are templates whose %1 to %3
// are filled in by their users.
const GStringTableItem kDateTimeStrings[] = {
    {2401, "January"},  {2402, "February"}, {2403, "March"},     {2404, "April"},     {2405, "May"},
    {2406, "June"},     {2407, "July"},     {2408, "August"},    {2409, "September"}, {2410, "October"},
    {2411, "November"}, {2412, "December"}, {2413, "%2 %1, %3"}, {2414, "%3:%2:%1"},
};

// tm counts months from 0 and years from 1900, so month 3 becomes tm_mon 2. A tm_isdst of -1 lets
// mktime decide whether daylight saving applies.
tm FieldsToTm(i32 inDay, i32 inMonth, i32 inYear, i32 inHour, i32 inMinute, i32 inSecond) {
  tm fields{};
  fields.tm_mday = inDay;
  fields.tm_mon = inMonth - 1;
  fields.tm_year = inYear - 1900;
  fields.tm_hour = inHour;
  fields.tm_min = inMinute;
  fields.tm_sec = inSecond;
  fields.tm_isdst = -1;
  return fields;
}

}  // namespace

// When inNow is false, the object keeps the initialiser values and a zero offset; the delegating
// constructor relies on this before it calls Set.
GDateTime::GDateTime(bool inNow)
    : mDay(1),
      mMonth(1),
      mYear(1980),
      mHour(0),
      mMinute(0),
      mSecond(0),
      mOffsetSign(1),
      mOffsetHours(0),
      mOffsetMinutes(0) {
  if (!inNow)
    return;
  const time_t now = time(nullptr);
  tm utc{};
  // If the clock or the conversion fails, the defaults stay in place rather than half-filled
  // fields.
  if (now == static_cast<time_t>(-1) || gmtime_r(&now, &utc) == nullptr)
    return;
  mDay = utc.tm_mday;
  mMonth = utc.tm_mon + 1;
  mYear = utc.tm_year + 1900;
  mHour = utc.tm_hour;
  mMinute = utc.tm_min;
  mSecond = utc.tm_sec;
  // The offset is taken for the same instant as the fields, so it reflects the daylight-saving
  // state at that instant.
  GetLocalUTCOffset(static_cast<i64>(now), mOffsetSign, mOffsetHours, mOffsetMinutes);
}

GDateTime::GDateTime(i32 inDay, i32 inMonth, i32 inYear, i32 inHour, i32 inMinute, i32 inSecond, bool inIsUTC)
    : GDateTime(false) {
  Set(inDay, inMonth, inYear, inHour, inMinute, inSecond, inIsUTC);
  // The stored offset is the one in force at the moment of construction, not at the moment given
  // by the fields.
  GetLocalUTCOffset(mOffsetSign, mOffsetHours, mOffsetMinutes);
}

void GDateTime::Set(i32 inDay, i32 inMonth, i32 inYear, i32 inHour, i32 inMinute, i32 inSecond, bool inIsUTC) {
  tm fields = FieldsToTm(inDay, inMonth, inYear, inHour, inMinute, inSecond);
  // Local fields go through mktime to an instant and then back out as UTC. If either step fails,
  // the fields are kept as given and treated as UTC.
  if (!inIsUTC) {
    tm local = fields;
    const time_t moment = mktime(&local);
    tm utc{};
    if (moment != static_cast<time_t>(-1) && gmtime_r(&moment, &utc) != nullptr)
      fields = utc;
  }
  // The carrying of out-of-range fields, as UTC.
  tm carried = fields;
  // timegm carries out-of-range values in UTC, with no daylight-saving jumps. Second 60 becomes
  // the next minute, and day 32 of month 1 becomes day 1 of month 2.
  const time_t moment = timegm(&carried);
  tm normalised{};
  // If normalising fails, the fields are stored as they stand, without carrying.
  if (moment != static_cast<time_t>(-1) && gmtime_r(&moment, &normalised) != nullptr)
    fields = normalised;
  mDay = fields.tm_mday;
  mMonth = fields.tm_mon + 1;
  mYear = fields.tm_year + 1900;
  mHour = fields.tm_hour;
  mMinute = fields.tm_min;
  mSecond = fields.tm_sec;
}

void GDateTime::GetLocalUTCOffset(i32& outSign, i32& outHours, i32& outMinutes) {
  GetLocalUTCOffset(static_cast<i64>(time(nullptr)), outSign, outHours, outMinutes);
}

void GDateTime::GetLocalUTCOffset(i64 inTime, i32& outSign, i32& outHours, i32& outMinutes) {
  outSign = 1;
  outHours = 0;
  outMinutes = 0;
  const time_t moment = static_cast<time_t>(inTime);
  tm local{};
  if (localtime_r(&moment, &local) == nullptr)
    return;
  // tm_gmtoff is seconds east of UTC. For -19800 the sign becomes -1, the hours 19800 / 3600 = 5,
  // and the minutes 1800 / 60 = 30.
  long offset = local.tm_gmtoff;
  if (offset < 0) {
    outSign = -1;
    offset = -offset;
  }
  outHours = static_cast<i32>(offset / 3600);
  outMinutes = static_cast<i32>(offset % 3600 / 60);
}

// The fields are compared from year down to second and the result is -1, 0 or 1. Offsets play no
// part, since the fields are already UTC.
i32 GDateTime::Compare(const GDateTime& inOther) const {
  const i32 mine[] = {mYear, mMonth, mDay, mHour, mMinute, mSecond};
  const i32 theirs[] = {inOther.mYear, inOther.mMonth, inOther.mDay, inOther.mHour, inOther.mMinute, inOther.mSecond};
  for (int field = 0; field < 6; ++field) {
    if (mine[field] != theirs[field])
      return mine[field] < theirs[field] ? -1 : 1;
  }
  return 0;
}

void GDateTime::RegisterStrings() {
  // The item count comes from the array's own size, so adding table rows needs no change here.
  GStringTables::RegisterStrings(GBuffer("enUS"), "WinAnsiEncoding", kDateTimeStrings,
                                 static_cast<i32>(sizeof(kDateTimeStrings) / sizeof(kDateTimeStrings[0])), false);
}

void PrintTo(const GDateTime& inValue, std::ostream* outStream) {
  // A 64-byte buffer holds the fixed pattern even with wide field values. The offset hours are not
  // zero-padded, so an offset prints like +5:30.
  char text[64];
  std::snprintf(text, sizeof(text), "%04d-%02d-%02d %02d:%02d:%02d %c%d:%02d", inValue.GetYear(), inValue.GetMonth(),
                inValue.GetDay(), inValue.GetHour(), inValue.GetMinute(), inValue.GetSecond(),
                inValue.GetOffsetSign() < 0 ? '-' : '+', inValue.GetOffsetHours(), inValue.GetOffsetMinutes());
  *outStream << text;
}
