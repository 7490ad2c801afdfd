#pragma once
// Sample and event times are stored as instants, milliseconds since
// 1970-01-01 00:00 UTC, and become local automation dates only at the
// automation interface. Local time repeats an hour when the clocks go back:
// stored under local dates, the second pass of that hour overwrote the first.

#include <cstdint>
#include <limits>

#include "platform/automation/types.h"

using Instant = std::int64_t;

constexpr Instant kEarliestInstant = std::numeric_limits<Instant>::min();
constexpr Instant kLatestInstant = std::numeric_limits<Instant>::max();

constexpr Instant instantOfSecond(std::int64_t secondsSinceEpoch) { return secondsSinceEpoch * 1000; }
// The whole second an instant falls in.
constexpr std::int64_t secondOfInstant(Instant instant)
{
    return instant >= 0 ? instant / 1000 : -((-instant + 999) / 1000);
}
Instant currentInstant();

// The local automation date of an instant, to the millisecond.
DATE localDateOf(Instant instant);

// Which instant a local time names where the clock shows it twice (the hour
// repeated in autumn) or never (the hour skipped in spring). Earlier: the
// first time the clock shows it; in a skipped hour the change itself, the
// first instant whose local time is later. Later: the second time; in a
// skipped hour the last instant before the change. A window of local times
// [from, to] is thus the real time from instantOf(from, Earlier) to
// instantOf(to, Later): every instant the clock showed a time in it.
enum class Fold { Earlier, Later };
Instant instantOf(DATE local, Fold fold = Fold::Earlier);

// Converts a run of instants in time order: the zone's offset is looked up
// once per quarter hour (no zone changes its offset more often), so a window
// of a million samples costs a few thousand lookups.
class LocalDates {
public:
    DATE operator()(Instant instant);

private:
    std::int64_t blockStart_ = 0;  // seconds, a multiple of the block length
    std::int64_t offsetMs_ = 0;
    bool valid_ = false;  // the block has one offset throughout
};

// The steady clock: the local clock as it runs in standard time, without the
// hour of summer time, as an automation date. It neither repeats nor skips an
// hour, so a time axis or a span measured on it holds every real instant once;
// in winter it reads as the local clock. Its offset from UTC is the zone's
// standard offset, taken once per process.
DATE steadyDateOf(Instant instant);
Instant instantOfSteadyDate(DATE steady);
DATE localDateOfSteady(DATE steady);
DATE steadyDateOfLocal(DATE local, Fold fold);
DATE currentSteadyDate();

// Converts the local dates of a run of samples in time order into steady
// dates. Where the clock showed a time twice, the first pass is taken unless
// it lies before the sample converted last (or before the instant the run
// starts at): the local times that run backwards in the repeated hour are its
// second pass. Offsets are looked up once per quarter hour of local time.
class SteadyDates {
public:
    explicit SteadyDates(Instant start) : previous_(start) {}
    DATE operator()(DATE local);

private:
    Instant previous_;
    std::int64_t blockStart_ = 0;  // local milliseconds, a multiple of the block length
    std::int64_t offsetMs_ = 0;
    bool valid_ = false;  // every local time of the block names exactly one instant, at one offset
};
