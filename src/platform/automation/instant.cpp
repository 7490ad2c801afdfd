#include "platform/automation/instant.h"

#include <algorithm>
#include <cmath>
#include <ctime>

#include <QDateTime>

#include "platform/automation/oledate.h"

namespace {

constexpr std::int64_t kMsPerDay = 86'400'000;
// Days from the automation dates' day 0 (30 December 1899) to 1 January 1970.
constexpr std::int64_t kEpochDay = 25'569;
// The widest offset of any zone is under 15 hours: local times of an instant
// lie within that of it.
constexpr std::int64_t kWidestOffsetMs = 15 * 3'600'000LL;
constexpr std::int64_t kBlockSeconds = 900;

// The zone's offset from UTC at an instant, in milliseconds, from the C
// library as every local time of the controls.
std::int64_t offsetMsAt(Instant instant)
{
    const std::time_t seconds = static_cast<std::time_t>(secondOfInstant(instant));
    std::tm local{};
    if (!localtime_r(&seconds, &local)) return 0;
    return static_cast<std::int64_t>(local.tm_gmtoff) * 1000;
}

std::int64_t floorDiv(std::int64_t a, std::int64_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

// An automation date of a wall-clock time given as milliseconds since
// 1970-01-01 00:00 of the same clock.
DATE dateOfWallClock(std::int64_t wallMs)
{
    const std::int64_t day = floorDiv(wallMs, kMsPerDay);
    const double fraction = static_cast<double>(wallMs - day * kMsPerDay) / kMsPerDay;
    const auto days = static_cast<double>(day + kEpochDay);
    return days < 0 ? days - fraction : days + fraction;
}

std::int64_t wallClockOfDate(DATE date)
{
    // Dates from day 0 on count days and the fraction of the day alike; earlier
    // ones carry the time of day as a positive fraction of a negative day.
    if (date >= 0.0) return std::llround((date - static_cast<double>(kEpochDay)) * kMsPerDay);
    const DateParts parts = splitDate(date);
    return (QDate(1970, 1, 1).daysTo(parts.date)) * kMsPerDay + parts.time.msecsSinceStartOfDay();
}

// The zone's standard offset: the smaller of its offsets in January and July
// of this year, so summer time in either hemisphere is left out.
std::int64_t standardOffsetMs()
{
    static const std::int64_t offset = [] {
        const std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        auto offsetOn = [&](int month) {
            std::tm day{};
            day.tm_year = local.tm_year;
            day.tm_mon = month;
            day.tm_mday = 1;
            day.tm_hour = 12;
            day.tm_isdst = -1;
            const std::time_t t = std::mktime(&day);
            return offsetMsAt(instantOfSecond(t));
        };
        return std::min(offsetOn(0), offsetOn(6));
    }();
    return offset;
}

}  // namespace

Instant currentInstant() { return QDateTime::currentMSecsSinceEpoch(); }

DATE localDateOf(Instant instant) { return dateOfWallClock(instant + offsetMsAt(instant)); }

Instant instantOf(DATE local, Fold fold)
{
    const std::int64_t wall = wallClockOfDate(local);
    // The offsets before and after any change near this wall-clock time.
    const std::int64_t before = offsetMsAt(wall - kWidestOffsetMs);
    const std::int64_t after = offsetMsAt(wall + kWidestOffsetMs);
    const Instant first = wall - before;
    const Instant second = wall - after;
    const bool firstShown = offsetMsAt(first) == before;
    const bool secondShown = offsetMsAt(second) == after;
    if (firstShown && secondShown) return fold == Fold::Earlier ? std::min(first, second) : std::max(first, second);
    if (firstShown) return first;
    if (secondShown) return second;
    // The clock skipped this time: find the change between the two candidates.
    Instant low = std::min(first, second);   // still the offset before
    Instant high = std::max(first, second);  // already the offset after
    while (high - low > 1) {
        const Instant middle = low + (high - low) / 2;
        (offsetMsAt(middle) == before ? low : high) = middle;
    }
    return fold == Fold::Earlier ? high : low;
}

DATE LocalDates::operator()(Instant instant)
{
    const std::int64_t second = secondOfInstant(instant);
    const std::int64_t block = floorDiv(second, kBlockSeconds) * kBlockSeconds;
    if (block != blockStart_ || !valid_) {
        blockStart_ = block;
        offsetMs_ = offsetMsAt(instantOfSecond(block));
        valid_ = offsetMs_ == offsetMsAt(instantOfSecond(block + kBlockSeconds - 1));
        if (!valid_) return localDateOf(instant);
    }
    return dateOfWallClock(instant + offsetMs_);
}

DATE steadyDateOf(Instant instant) { return dateOfWallClock(instant + standardOffsetMs()); }

Instant instantOfSteadyDate(DATE steady) { return wallClockOfDate(steady) - standardOffsetMs(); }

DATE localDateOfSteady(DATE steady) { return localDateOf(instantOfSteadyDate(steady)); }

DATE steadyDateOfLocal(DATE local, Fold fold) { return steadyDateOf(instantOf(local, fold)); }

DATE currentSteadyDate() { return steadyDateOf(currentInstant()); }

DATE SteadyDates::operator()(DATE local)
{
    constexpr std::int64_t kBlockMs = kBlockSeconds * 1000;
    const std::int64_t wall = wallClockOfDate(local);
    const std::int64_t block = floorDiv(wall, kBlockMs) * kBlockMs;
    if (block != blockStart_ || !valid_) {
        blockStart_ = block;
        const Instant first = instantOf(dateOfWallClock(block), Fold::Earlier);
        const Instant last = instantOf(dateOfWallClock(block + kBlockMs - 1), Fold::Later);
        offsetMs_ = block - first;
        valid_ = last - first == kBlockMs - 1 && offsetMsAt(first) == offsetMs_ && offsetMsAt(last) == offsetMs_;
    }
    Instant instant = wall - offsetMs_;
    if (!valid_) {
        instant = instantOf(local, Fold::Earlier);
        if (instant < previous_) instant = instantOf(local, Fold::Later);
    }
    previous_ = instant;
    return steadyDateOf(instant);
}
