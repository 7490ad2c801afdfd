#include "platform/chart/datelabels.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/automation/instant.h"
#include "platform/automation/oledate.h"

namespace {

constexpr double kSecondsPerDay = 86400.0;
// Two times closer than half a millisecond are the same automation date.
constexpr double kSameTime = 0.0005 / kSecondsPerDay;
// Steps from this length on are taken by calendar.
constexpr double kCalendarStep = 29.999999;

// The calendar step, in months, that stands for a step of stepDays.
int calendarMonths(double stepDays)
{
    struct Entry {
        double days;
        int months;
    };
    constexpr std::array<Entry, 6> kSteps{{{30, 1}, {90, 3}, {180, 6}, {730, 24}, {1825, 60}, {3650, 120}}};
    for (const Entry& e : kSteps) {
        if (stepDays == e.days) return e.months;
    }
    return 12;
}

std::vector<double> startAndEnd(double start, double end)
{
    if (end - start < kSameTime) return {end};
    return {start, end};
}

// Ends the labels at end; a stepped label already there (up to rounding)
// becomes that final label.
void finishAt(std::vector<double>& times, double end)
{
    if (!times.empty() && end - times.back() < kSameTime) times.pop_back();
    times.push_back(end);
}

std::vector<double> steppedTimes(double start, double end, double stepDays)
{
    std::vector<double> times;
    // Each label is computed from start, so rounding does not add up.
    for (int k = 0;; ++k) {
        const double t = start + k * stepDays;
        if (t > end) break;
        times.push_back(t);
    }
    finishAt(times, end);
    return times;
}

std::vector<double> calendarTimes(double start, double end, double stepDays)
{
    if (!isValidDate(start) || !isValidDate(end)) return startAndEnd(start, end);
    const int months = calendarMonths(stepDays);
    const QDate first = dateToQDateTime(localDateOfSteady(start)).date();
    std::vector<double> times;
    // Each label is counted from the first, so a month end (31 January) is
    // not pulled to the shortest month on the way (28 February, 28 March, …).
    for (int k = 0; k < kMaxDateLabels; ++k) {
        const double t = steadyDateOfLocal(qDateTimeToDate(QDateTime(first.addMonths(k * months), QTime(0, 0))), Fold::Earlier);
        if (t > end) break;
        times.push_back(t);
    }
    if (times.size() >= static_cast<std::size_t>(kMaxDateLabels)) return startAndEnd(start, end);
    finishAt(times, end);
    return times;
}

}  // namespace

std::vector<double> dateLabelTimes(double start, double end, double stepDays)
{
    if (!std::isfinite(start) || !std::isfinite(end) || end < start) return {};
    if (!(stepDays > 0.0) || (end - start) / stepDays > kMaxDateLabels) return startAndEnd(start, end);
    if (stepDays < kCalendarStep) return steppedTimes(start, end, stepDays);
    return calendarTimes(start, end, stepDays);
}

double automaticDateStep(double rangeDays, int axisLength, int textHeight)
{
    constexpr int kMinute = 60;
    constexpr int kHour = 3600;
    constexpr int kDay = 86400;
    constexpr std::array<int, 25> kStepSeconds{
        2,         5,          10,         30,         kMinute,     2 * kMinute, 5 * kMinute, 10 * kMinute, 30 * kMinute,
        kHour,     2 * kHour,  3 * kHour,  4 * kHour,  6 * kHour,   8 * kHour,   kDay,        7 * kDay,     14 * kDay,
        30 * kDay, 90 * kDay,  180 * kDay, 365 * kDay, 730 * kDay,  1825 * kDay, 3650 * kDay};
    const int labelHeight = textHeight * 6 / 5;
    const int labels = labelHeight > 0 ? axisLength / labelHeight : 0;
    if (labels <= 0 || std::isnan(rangeDays)) return kStepSeconds.back() / kSecondsPerDay;
    const double perLabel = std::max(1.0, rangeDays * kSecondsPerDay / labels);
    const auto step = std::find_if(kStepSeconds.begin(), kStepSeconds.end(),
                                   [perLabel](int seconds) { return seconds >= perLabel; });
    return (step != kStepSeconds.end() ? *step : kStepSeconds.back()) / kSecondsPerDay;
}
