#include "procdb/instant.h"

#include <ctime>

#include <QDateTime>

#include "platform/automation/oledate.h"

namespace procdb {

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
    const DateParts parts = splitDate(date);
    return (QDate(1970, 1, 1).daysTo(parts.date)) * kMsPerDay + parts.time.msecsSinceStartOfDay();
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

}  // namespace procdb
