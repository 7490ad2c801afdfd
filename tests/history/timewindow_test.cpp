#include "history/timewindow.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include <gtest/gtest.h>

#include "platform/automation/oledate.h"

namespace {

constexpr double seconds(double s) { return s / 86400.0; }
constexpr double hours(double h) { return h / 24.0; }
constexpr double days(double d) { return d; }

QDateTime at(int hour, int minute, int second = 0, int ms = 0)
{
    return QDateTime(QDate(2026, 12, 13), QTime(hour, minute, second, ms));
}

TEST(TimeWindowValues, ValidWithinTheLimitInclusive)
{
    const struct {
        double days;
        bool valid;
    } cases[] = {
        {0.0, true},
        {kTimeLimitDays, true},
        {-kTimeLimitDays, true},
        {std::nextafter(kTimeLimitDays, 1e300), false},
        {-3615898.0, false},
        {std::numeric_limits<double>::quiet_NaN(), false},
    };
    for (const auto& c : cases) EXPECT_EQ(isValidTimeValue(c.days), c.valid) << c.days;
}

TEST(TimeWindowValues, TimeSpanCountsInItsUnitAndOtherUnitsAreHours)
{
    const struct {
        std::int32_t timeSpan;
        std::int16_t unit;
        double days;
    } cases[] = {
        {1, 0, days(1)},        {1, 1, hours(1)},  {90, 2, hours(1.5)}, {30, 3, seconds(30)},
        {5, 7, hours(5)},       {5, -1, hours(5)}, {-2, 0, days(-2)},
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(spanOfTimeSpan(c.timeSpan, c.unit), c.days) << c.timeSpan << " " << c.unit;
}

TEST(TimeWindowValues, WholeUnitsAddHalfASecondThenTruncateTowardZero)
{
    constexpr auto int32Max = std::numeric_limits<std::int32_t>::max();
    constexpr auto int32Min = std::numeric_limits<std::int32_t>::min();
    const struct {
        double span;
        std::int16_t unit;
        std::int32_t units;
    } cases[] = {
        {hours(1), 1, 1},
        {hours(9), 1, 9},
        {hours(1) - seconds(0.4), 1, 1},
        {hours(1) - seconds(0.6), 1, 0},
        {-hours(1) + seconds(0.4), 1, -1},
        {-hours(1) + seconds(0.6), 1, 0},
        {days(1.9), 0, 1},
        {hours(1), 2, 60},
        {seconds(300), 3, 300},
        {hours(3), 9, 3},
        {days(1e9), 3, int32Max},
        {days(-1e9), 3, int32Min},
    };
    for (const auto& c : cases) EXPECT_EQ(wholeUnits(c.span, c.unit), c.units) << c.span << " " << c.unit;
}

TEST(TimeWindowStep, FirstTableEntryCoveringTwentyPixels)
{
    const struct {
        double span;
        int width;
        double stepSeconds;
    } cases[] = {
        {hours(1), 400, 300},          // 20 px = 180 s
        {hours(7), 100, 10800},        // 5040 s
        {seconds(10), 1, 300},         // 200 s
        {seconds(10), 0, 300},         // a width of 0 or less counts as 1
        {seconds(10), -5, 300},
        {0.0, 100, 1},
        {seconds(60), 20, 60},         // exactly an entry
        {seconds(61), 20, 120},        // just past it, though 61 s in days times 86400 is below 61
        {days(5), 100, 86400},         // n = 86400: still the table
        {days(5) + seconds(5), 100, 6 * 86400.0},  // n = 86401: range rounded up to whole days
        {days(30), 300, 30 * 86400.0},
        {days(2485), 100, 2485 * 86400.0},
        // From about 2486 days on, seconds × 20 exceeds 32 bits and only its low
        // 32 bits count: 4295808000 - 2^32 = 840704, ÷ 100 = 8407 s.
        {days(2486), 100, 10800},
        // A negative range wraps around to a huge count; its whole days round up to 0.
        {-hours(1), 100, 0},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(chooseStep(c.span, c.width), seconds(c.stepSeconds)) << c.span << " at width " << c.width;
}

TEST(TimeWindowStep, RangeRoundedToWholeStepsAndReadBackInItsUnit)
{
    // Step, rounded range and TimeSpan in hours, as setting a range with rounding computes them.
    const struct {
        double span;
        int width;
        double stepSeconds;
        double range;
        std::int32_t timeSpanHours;
    } cases[] = {
        {hours(1), 400, 300, hours(1), 1},
        {hours(7), 100, 10800, hours(9), 9},
        {days(30), 300, 30 * 86400.0, days(30), 720},
        {seconds(10), 1, 300, seconds(300), 0},
        {hours(4), 400, 1800, hours(4), 4},
        {hours(2), 400, 600, hours(2), 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.span);
        const double step = chooseStep(c.span, c.width);
        EXPECT_DOUBLE_EQ(step, seconds(c.stepSeconds));
        const double range = roundRangeToStep(c.span, step);
        EXPECT_DOUBLE_EQ(range, c.range);
        EXPECT_EQ(wholeUnits(range, 1), c.timeSpanHours);
    }
}

TEST(TimeWindowStep, UnusableStepLeavesRangeAndTimeUnchanged)
{
    const double time = qDateTimeToDate(at(10, 7, 12));
    for (const double step : {0.0, -seconds(300), kTimeLimitDays * 2, std::numeric_limits<double>::quiet_NaN()}) {
        EXPECT_EQ(roundRangeToStep(hours(7), step), hours(7)) << step;
        EXPECT_EQ(roundToStep(time, step), time) << step;
    }
}

TEST(TimeWindowRounding, EndMovesToTheNextStepBoundary)
{
    const struct {
        QDateTime time;
        double stepSeconds;
        QDateTime rounded;
    } cases[] = {
        {at(10, 7, 12), 300, at(10, 10)},
        {at(10, 10, 0, 1), 300, at(10, 15)},
        {at(10, 10), 300, at(10, 10)},
        {at(11, 30), 300, at(11, 30)},     // page back from 12:00 with a 1-hour window
        {at(10, 0), 1800, at(10, 0)},      // zooming in on 8 hours ending 12:00
        {at(9, 0), 600, at(9, 0)},         // and again
        {at(23, 58), 300, QDateTime(QDate(2026, 12, 14), QTime(0, 0))},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(dateToQDateTime(roundToStep(qDateTimeToDate(c.time), seconds(c.stepSeconds))), c.rounded)
            << c.time.toString(Qt::ISODateWithMs).toStdString() << " step " << c.stepSeconds;
    }
}

TEST(TimeWindowRounding, TimesOnABoundaryStayExactlyWhereTheyAre)
{
    // Every boundary of a day for every step of the table: floating-point
    // error must not push any of them to the next step.
    for (const int step : {1, 2, 5, 10, 30, 60, 120, 300, 600, 1800, 3600, 10800, 21600, 43200, 86400}) {
        int moved = 0;
        for (int s = 0; s < 86400; s += step) {
            const double time = makeDate(2026, 12, 13, s / 3600, s / 60 % 60, s % 60);
            if (roundToStep(time, seconds(step)) != time) ++moved;
        }
        EXPECT_EQ(moved, 0) << "step " << step;
    }
}

}  // namespace
