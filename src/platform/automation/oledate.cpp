#include "oledate.h"

#include <cmath>

namespace {

const QDate kEpoch(1899, 12, 30);
constexpr double kMsPerDay = 86400000.0;

}  // namespace

DateParts splitDate(DATE d, int resolutionMs)
{
    double days = std::trunc(d);
    auto ms = std::llround(std::fabs(d - days) * kMsPerDay / resolutionMs) * resolutionMs;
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
    return days < 0 ? days - frac : days + frac;
}

DATE makeDate(int year, int month, int day, int hour, int minute, int second)
{
    return qDateTimeToDate(QDateTime(QDate(year, month, day), QTime(hour, minute, second)));
}
