#pragma once
// Automation dates: days since 30 December 1899, 00:00, local time. The
// fraction is the time of day even for dates before 1899 (-1.25 is
// 29 December 1899, 06:00).

#include <QDateTime>

#include "types.h"

// Dates the platform accepts: 1 January 100 to 31 December 9999, 23:59:59.
constexpr DATE kMinDate = -657434.0;
constexpr DATE kMaxDate = 2958465.99999;

constexpr bool isValidDate(DATE d) { return d >= kMinDate && d < 2958466.0; }

// Calendar date and time of day of an automation date, the time rounded to
// the nearest multiple of resolutionMs (1 or a divisor of a day).
struct DateParts {
    QDate date;
    QTime time;
};
DateParts splitDate(DATE d, int resolutionMs = 1);
// Local date and time of an automation date, to the millisecond.
QDateTime dateToQDateTime(DATE d);
// Automation date of a date and time, taken in local time.
DATE qDateTimeToDate(const QDateTime& dt);
// Automation date of the given calendar date and time of day.
DATE makeDate(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);
// The current local time to the second. Read through the C library: Qt's local
// time conversions set the time zone again at every call (a stat of the zone
// file), and the controls ask for the time at every event or sample they add.
DATE currentLocalDate();
