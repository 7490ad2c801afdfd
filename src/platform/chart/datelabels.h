#pragma once
// Where a date scale puts its labels, and the step it picks for itself when it
// is given none. Times are dates of the steady clock (instant.h) and steps
// days; calendar steps fall on local midnights.

#include <vector>

// The most labels dateLabelTimes steps through.
constexpr int kMaxDateLabels = 10000;

// The times of the labels of a date scale over start .. end with a step of
// stepDays:
// - a step below 29.999999 days labels start, start + step, start + 2 × step,
//   … up to end;
// - a longer step (a month or more, give or take rounding) labels midnight of the start's date and then
//   steps by calendar: 30 days by one month, 90 by three months, 180 by six
//   months, 730 by two years, 1825 by five years, 3650 by ten years, any other
//   step by one year.
// Either way the last label is at end exactly; a stepped label that falls on
// end (within half a millisecond, the resolution of dates) is not repeated.
// A step that is not a positive number, one that would give more than
// kMaxDateLabels labels, and calendar steps on a window that leaves the dates
// of the calendar (isValidDate) give labels at start and end only. A reversed
// or non-finite window has no labels.
std::vector<double> dateLabelTimes(double start, double end, double stepDays);

// The step, in days, that a date scale without a given step picks for a range
// of rangeDays over axisLength pixels when its text is textHeight pixels high:
// a label needs textHeight × 6 / 5 pixels, and the step is the first of 2 s,
// 5 s, 10 s, 30 s, 1, 2, 5, 10, 30 min, 1, 2, 3, 4, 6, 8 h, 1, 7, 14, 30, 90,
// 180, 365, 730, 1825 and 3650 days that is at least the range per label (and
// at least one second), else 3650 days. An axis with room for no label also
// gets 3650 days.
double automaticDateStep(double rangeDays, int axisLength, int textHeight);
