#pragma once
// The arithmetic of the history control's time window: the window length from
// TimeSpan and its unit, the time-axis step for a range and a client width,
// and the rounding of ranges and ends to that step. All times are automation
// dates and all spans days.
//
// Rounding works on whole milliseconds, the resolution of automation dates, so
// that a time already on a step boundary (10:10:00 with a 300 s step) stays
// there instead of moving a step on through floating-point error.

#include <cstdint>

// Dates and spans beyond this many days either way are marked invalid; their
// value is still used.
constexpr double kTimeLimitDays = 3615897.0;

bool isValidTimeValue(double days);

// The span of TimeSpan counted in unit: 0 days, 2 minutes, 3 seconds, any other hours.
double spanOfTimeSpan(std::int32_t timeSpan, std::int16_t unit);

// A span in whole units: half a second is added (taken off a negative span),
// then the span is truncated toward zero in the unit. Results beyond the 32-bit
// range saturate.
std::int32_t wholeUnits(double spanDays, std::int16_t unit);

// The time-axis step, in days, for a range shown over clientWidth pixels (a
// width of 0 or less counts as 1): the first entry of the step table that is at
// least the number of seconds 20 pixels cover, or the range rounded up to
// whole days when that number exceeds a day. The number of seconds is taken
// from the 64-bit count of the range's seconds × 20 by its low 32 bits only,
// as the control has always done; ranges of about 2485 days and more thus get
// a shorter step.
double chooseStep(double spanDays, int clientWidth);

// The range rounded up to whole steps; the range unchanged when the step is
// invalid or not greater than 0.
double roundRangeToStep(double spanDays, double stepDays);

// The smallest multiple of the step that is not earlier than time; time
// unchanged when the step is invalid or not greater than 0.
double roundToStep(double time, double stepDays);
