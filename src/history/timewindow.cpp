#include "history/timewindow.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace {

constexpr double kMsPerDay = 86400000.0;
constexpr std::uint32_t kSecondsPerDay = 86400;

// Time-axis steps in seconds. Every entry divides a day, so a time rounded to
// a multiple of the step falls on a local clock boundary.
constexpr std::array<std::uint32_t, 15> kStepSeconds{1,    2,    5,    10,    30,    60,    120,  300,
                                                     600,  1800, 3600, 10800, 21600, 43200, 86400};

double msPerUnit(std::int16_t unit)
{
    switch (unit) {
    case 0: return kMsPerDay;
    case 2: return 60000.0;
    case 3: return 1000.0;
    default: return 3600000.0;
    }
}

// A span or date as a whole number of milliseconds. Held in a double, which is
// exact up to 2^53 ms (about 100 million days), far beyond the valid range.
double wholeMs(double days)
{
    return std::round(days * kMsPerDay);
}

// Truncation toward zero that saturates at the limits of Int; NaN gives 0.
template <class Int>
Int saturatingTrunc(double value)
{
    constexpr Int lowest = std::numeric_limits<Int>::min();
    constexpr Int highest = std::numeric_limits<Int>::max();
    if (std::isnan(value)) return 0;
    if (value <= static_cast<double>(lowest)) return lowest;
    if (value >= static_cast<double>(highest)) return highest;
    return static_cast<Int>(value);
}

// The smallest multiple of step (> 0) not below value, computed on whole
// milliseconds. A value already on a boundary is returned as it is.
double ceilToMultiple(double value, double step)
{
    const double valueMs = wholeMs(value);
    const double stepMs = wholeMs(step);
    if (stepMs <= 0.0) return value;  // a step below the resolution of dates
    const double multipleMs = std::ceil(valueMs / stepMs) * stepMs;
    return multipleMs == valueMs ? value : multipleMs / kMsPerDay;
}

bool isUsableStep(double stepDays)
{
    return isValidTimeValue(stepDays) && stepDays > 0.0;
}

}  // namespace

bool isValidTimeValue(double days)
{
    return days >= -kTimeLimitDays && days <= kTimeLimitDays;
}

double spanOfTimeSpan(std::int32_t timeSpan, std::int16_t unit)
{
    return timeSpan * msPerUnit(unit) / kMsPerDay;
}

std::int32_t wholeUnits(double spanDays, std::int16_t unit)
{
    const double ms = wholeMs(spanDays);
    const double halfSecond = ms < 0.0 ? -500.0 : 500.0;
    return saturatingTrunc<std::int32_t>((ms + halfSecond) / msPerUnit(unit));
}

double chooseStep(double spanDays, int clientWidth)
{
    const auto width = static_cast<std::uint32_t>(std::max(clientWidth, 1));
    // The range's seconds × 20 (= milliseconds ÷ 50), truncated toward zero.
    const auto twentyfoldSeconds = saturatingTrunc<std::int64_t>(wholeMs(spanDays) / 50.0);
    const std::uint32_t n = static_cast<std::uint32_t>(twentyfoldSeconds) / width;
    if (n > kSecondsPerDay) return std::ceil(wholeMs(spanDays) / kMsPerDay);
    return *std::ranges::lower_bound(kStepSeconds, n) / static_cast<double>(kSecondsPerDay);
}

double roundRangeToStep(double spanDays, double stepDays)
{
    return isUsableStep(stepDays) ? ceilToMultiple(spanDays, stepDays) : spanDays;
}

double roundToStep(double time, double stepDays)
{
    return isUsableStep(stepDays) ? ceilToMultiple(time, stepDays) : time;
}
