// GDateTime: a calendar date and time held in UTC with the local UTC offset of the moment it was made.
#pragma once

#include <iosfwd>

#include "core/GTypes.h"

// A plain value of nine fields: day (1-31), month (1-12), full year, hour, minute, second (0-60), all in UTC,
// and the local UTC offset as a sign (+1 or -1), hours and minutes. The default is 1 January 1980 00:00:00
// +0:00. The C library's reentrant time functions are used, so values may be made on any thread.
class GDateTime {
public:
  // The default value; with inNow, the current time in UTC and the current local offset (the default stays
  // when the clock cannot be read).
  explicit GDateTime(bool inNow = false);
  // Set with the six fields, then the current local offset.
  GDateTime(i32 inDay, i32 inMonth, i32 inYear, i32 inHour, i32 inMinute, i32 inSecond, bool inIsUTC);
  GDateTime(const GDateTime& inOther) = default;
  GDateTime& operator=(const GDateTime& inOther) = default;

  // Stores the six fields. Local fields (inIsUTC false) are first converted to UTC as the local clock reads
  // them (used unchanged when the conversion fails); out-of-range fields are then carried as UTC (minute 61 is
  // one hour and one minute, day 0 is the last day of the month before), never through the local clock, so a
  // UTC time inside a local daylight-saving gap is kept. The offset is left as it is.
  void Set(i32 inDay, i32 inMonth, i32 inYear, i32 inHour, i32 inMinute, i32 inSecond, bool inIsUTC);

  // The local clock's current UTC offset: sign -1 west of Greenwich, else +1, and its hours and minutes.
  // +0:00 when the local time cannot be had.
  static void GetLocalUTCOffset(i32& outSign, i32& outHours, i32& outMinutes);
  // The same at the moment inTime (seconds since 1 January 1970 UTC).
  static void GetLocalUTCOffset(i64 inTime, i32& outSign, i32& outHours, i32& outMinutes);

  // -1, 0 or 1 when this value is earlier than, equal to or later than inOther, by year, month, day, hour,
  // minute and second; the offsets are ignored.
  i32 Compare(const GDateTime& inOther) const;

  // Registers the English month names (2401-2412) and the date and time formats (2413, 2414).
  static void RegisterStrings();

  i32 GetDay() const { return mDay; }
  i32 GetMonth() const { return mMonth; }
  i32 GetYear() const { return mYear; }
  i32 GetHour() const { return mHour; }
  i32 GetMinute() const { return mMinute; }
  i32 GetSecond() const { return mSecond; }
  i32 GetOffsetSign() const { return mOffsetSign; }
  i32 GetOffsetHours() const { return mOffsetHours; }
  i32 GetOffsetMinutes() const { return mOffsetMinutes; }

private:
  i32 mDay;
  i32 mMonth;
  i32 mYear;
  i32 mHour;
  i32 mMinute;
  i32 mSecond;
  i32 mOffsetSign;
  i32 mOffsetHours;
  i32 mOffsetMinutes;
};

// Prints "YYYY-MM-DD hh:mm:ss +h:mm" (for test failure messages).
void PrintTo(const GDateTime& inValue, std::ostream* outStream);
