#include "platform/chart/datelabels.h"

#include <cmath>
#include <limits>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/automation/instant.h"
#include "platform/automation/oledate.h"
#include "platform/chart/chart.h"
#include "platform/chart/scales.h"
#include "platform/gdi/devicecontext.h"
#include "platform/gdi/targets.h"

namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

constexpr double seconds(double s) { return s / 86400.0; }
constexpr double minutes(double m) { return m / 1440.0; }

// A local time of Europe/Berlin, where the tests run, on the steady clock the scales count in.
double at(int month, int day, int hour = 0, int minute = 0, int year = 2026)
{
    return steadyDateOfLocal(makeDate(year, month, day, hour, minute), Fold::Earlier);
}

// Label times compared to the millisecond, the resolution of dates.
::testing::Matcher<double> sameTime(double t)
{
    return ::testing::DoubleNear(t, seconds(0.001));
}

TEST(DateLabelTimes, ShortStepsRunFromTheStartAndEndWithTheWindowEnd)
{
    const double start = at(3, 10, 10, 0);
    EXPECT_THAT(dateLabelTimes(start, at(3, 10, 10, 50), minutes(20)),
                ElementsAre(sameTime(start), sameTime(at(3, 10, 10, 20)), sameTime(at(3, 10, 10, 40)),
                            sameTime(at(3, 10, 10, 50))));
}

TEST(DateLabelTimes, AStepLandingOnTheEndGivesNoSecondLabelThere)
{
    // The control computes the start as end − range, so the last step can
    // miss the end by a rounding error either way.
    const double end = at(3, 10, 12, 0);
    const double start = end - minutes(120);
    const auto expected = ElementsAre(sameTime(start), sameTime(at(3, 10, 10, 30)), sameTime(at(3, 10, 11, 0)),
                                      sameTime(at(3, 10, 11, 30)), sameTime(end));
    for (const double e : {end, std::nextafter(end, 0.0), std::nextafter(end, 1e9)}) {
        SCOPED_TRACE(e - end);
        const auto times = dateLabelTimes(start, e, minutes(30));
        EXPECT_THAT(times, expected);
        EXPECT_EQ(times.back(), e);
    }
}

TEST(DateLabelTimes, LongStepsStartAtMidnightOfTheStartAndStepByCalendar)
{
    const struct {
        double step;
        double start;
        double end;
        std::vector<double> labels;  // before the final one at end
    } cases[] = {
        // A month end stays a month end where the month has one.
        {30, at(1, 31, 10, 30), at(5, 20, 8), {at(1, 31), at(2, 28), at(3, 31), at(4, 30)}},
        {90, at(1, 15, 6), at(12, 1), {at(1, 15), at(4, 15), at(7, 15), at(10, 15)}},
        {180, at(2, 1, 6), at(12, 1, 0, 0, 2027), {at(2, 1), at(8, 1), at(2, 1, 0, 0, 2027), at(8, 1, 0, 0, 2027)}},
        {730, at(6, 1, 12), at(1, 1, 0, 0, 2031), {at(6, 1), at(6, 1, 0, 0, 2028), at(6, 1, 0, 0, 2030)}},
        {1825, at(6, 1, 12), at(1, 1, 0, 0, 2037), {at(6, 1), at(6, 1, 0, 0, 2031), at(6, 1, 0, 0, 2036)}},
        {3650, at(6, 1, 12), at(1, 1, 0, 0, 2050), {at(6, 1), at(6, 1, 0, 0, 2036), at(6, 1, 0, 0, 2046)}},
        // Any other long step counts in years.
        {365, at(6, 1, 12), at(1, 1, 0, 0, 2029), {at(6, 1), at(6, 1, 0, 0, 2027), at(6, 1, 0, 0, 2028)}},
        // 40 days on a 40-day window: midnight of the start, then the end.
        {40, at(11, 1, 18, 45) - 40, at(11, 1, 18, 45), {at(9, 22)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.step);
        std::vector<::testing::Matcher<double>> expected;
        for (const double t : c.labels) expected.push_back(sameTime(t));
        expected.push_back(sameTime(c.end));
        EXPECT_THAT(dateLabelTimes(c.start, c.end, c.step), ElementsAreArray(expected));
    }
}

TEST(DateLabelTimes, UnusableStepsAndAbsurdCountsLabelOnlyStartAndEnd)
{
    const double start = at(3, 10);
    const double end = start + 1000;
    for (const double step : {0.0, -1.0, std::numeric_limits<double>::quiet_NaN(), seconds(1)}) {
        SCOPED_TRACE(step);
        EXPECT_THAT(dateLabelTimes(start, end, step), ElementsAre(start, end));
    }
    // Right at the limit the labels are still stepped.
    EXPECT_EQ(dateLabelTimes(start, start + kMaxDateLabels * 0.5, 0.5).size(),
              static_cast<std::size_t>(kMaxDateLabels) + 1);
    // Calendar steps beyond the dates of the calendar.
    EXPECT_THAT(dateLabelTimes(3000000.0, 3000100.0, 30), ElementsAre(3000000.0, 3000100.0));
}

TEST(DateLabelTimes, EmptyReversedAndNonFiniteWindows)
{
    const double t = at(3, 10, 10);
    EXPECT_THAT(dateLabelTimes(t, t, minutes(5)), ElementsAre(t));
    EXPECT_THAT(dateLabelTimes(t, t, 0.0), ElementsAre(t));
    EXPECT_TRUE(dateLabelTimes(t, t - 1, minutes(5)).empty());
    EXPECT_TRUE(dateLabelTimes(t, std::numeric_limits<double>::infinity(), minutes(5)).empty());
    EXPECT_TRUE(dateLabelTimes(std::numeric_limits<double>::quiet_NaN(), t, minutes(5)).empty());
}

TEST(AutomaticDateStep, FirstTableStepThatCoversTheRangePerLabel)
{
    const struct {
        double range;
        int axis;
        int text;
        double step;
    } cases[] = {
        {1.0, 600, 16, minutes(60)},        // 31 labels of 19 px: 2787 s each
        {24.0, 600, 16, 1.0},
        {0.5, 240, 16, minutes(60)},        // 12 labels: exactly 3600 s each
        {seconds(300), 40, 4, seconds(30)}, // a label needs 4 px (4 × 6 / 5 in integers): 10 labels
        {seconds(1), 600, 16, seconds(2)},  // at least one second
        {-1.0, 600, 16, seconds(2)},
        {8.0, 600, 16, minutes(480)},
        {40.0, 600, 16, 7.0},
        {400.0, 600, 16, 14.0},
        {100000.0, 600, 16, 3650.0},        // beyond the table
        {1.0, 18, 16, 3650.0},              // no room for a label
        {1.0, 600, 0, 3650.0},
        {1.0, -600, 16, 3650.0},
        {std::numeric_limits<double>::quiet_NaN(), 600, 16, 3650.0},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(automaticDateStep(c.range, c.axis, c.text), c.step) << c.range << " " << c.axis << " " << c.text;
}

}  // namespace

// The labels of a date scale read the local clock: over the night the clocks
// go back, an hourly scale labels 02:00 twice, and a monthly one in summer
// labels local midnight.
TEST(ChartDateScale, LabelsShowTheLocalClock)
{
    // 25 October 2026, 01:00 UTC: 03:00 summer time becomes 02:00 standard time.
    constexpr Instant kAutumnChange = instantOfSecond(1792890000);
    constexpr Instant kHour = 3'600'000;
    const struct {
        double low;
        double high;
        double step;
        const char* format;
        std::vector<std::string> texts;
    } cases[] = {
        {steadyDateOf(kAutumnChange - 3 * kHour), steadyDateOf(kAutumnChange + 2 * kHour), 1.0 / 24, "%H:%M",
         {"00:00", "01:00", "02:00", "02:00", "03:00", "04:00"}},
        {at(6, 15, 12), at(9, 15, 12), 30, "%d.%m. %H:%M",
         {"15.06. 00:00", "15.07. 00:00", "15.08. 00:00", "15.09. 00:00", "15.09. 12:00"}},
    };
    QImage image = makeImage(100, 100, 96);
    DeviceContext dc(image);
    Chart chart;
    ChartPaint paint{dc, chart};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        ChartDateScale scale;
        scale.setRange(c.low, c.high);
        scale.setStep(c.step);
        scale.setLabelFormat(c.format);
        scale.generateLabels(paint, 600);
        std::vector<std::string> texts;
        for (const ScaleLabel& label : scale.labels()) texts.push_back(label.text);
        EXPECT_EQ(texts, c.texts);
    }
}
