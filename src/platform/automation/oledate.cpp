/*
 * Converts automation dates, a day count from kEpoch plus a time-of-day fraction that follows the
 * sign of the days, to and from Qt dates and times. splitDate does the rounding and carries the
 * result into the next day when needed. qDateTimeToDate builds the fraction in the same signed
 * way.
 */
#include "oledate.h"

#include <algorithm>
#include <cmath>
#include <ctime>

namespace {

const QDate kEpoch(1899, 12, 30);
constexpr double kMsPerDay = 86400000.0;

}  // namespace

DateParts splitDate(DATE d, int resolutionMs)
{
    double days = std::trunc(d);
    // The fraction is taken as an absolute value because it is always a forward time of day: -1.25
    // gives days -1 and 0.25 × 86400000 = 21600000 ms, which is 06:00 on 29 December 1899.
    auto ms = std::llround(std::fabs(d - days) * kMsPerDay / resolutionMs) * resolutionMs;
    // At a 1 ms resolution, 0.9999999999 rounds to 86400000 ms, so the result becomes 00:00 on day
    // 1; a negative date moves one further from zero.
    if (ms >= 86400000) {  // rounding reached the next day
        ms -= 86400000;
        days += d < 0 ? -1 : 1;
    }
    return {kEpoch.addDays(static_cast<qint64>(days)), QTime::fromMSecsSinceStartOfDay(static_cast<int>(ms))};
}

QDateTime dateToQDateTime(DATE d)
{
    const DateParts parts = splitDate(d);
    return QDateTime(parts.date, parts.time);
}

DATE qDateTimeToDate(const QDateTime& dt)
{
    const QDateTime local = dt.toLocalTime();
    const double days = static_cast<double>(kEpoch.daysTo(local.date()));
    const double frac = local.time().msecsSinceStartOfDay() / kMsPerDay;
    // This mirrors splitDate: 29 December 1899 at 06:00 gives -1 - 0.25 = -1.25.
    return days < 0 ? days - frac : days + frac;
}

DATE makeDate(int year, int month, int day, int hour, int minute, int second)
{
    return qDateTimeToDate(QDateTime(QDate(year, month, day), QTime(hour, minute, second)));
}

DATE currentLocalDate()
{
    const std::time_t seconds = std::time(nullptr);
    std::tm local{};
    localtime_r(&seconds, &local);
    // A leap second (tm_sec 60) counts as the last second of its minute.
    const int secondOfDay = local.tm_hour * 3600 + local.tm_min * 60 + std::min(local.tm_sec, 59);
    // Whole seconds only; std::time gives no milliseconds.
    return static_cast<double>(kEpoch.daysTo(QDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday))) +
           secondOfDay / 86400.0;
}
