#pragma once
// Dates and times written with a date section of a format (see
// formatsections.h), in the locale's names, separators and patterns.
//
// The time is rounded to the second first. d dd: day; ddd dddd: abbreviated
// and full day name; ddddd dddddd: the locale's short date (four-digit year)
// and long date; w: day of the week from 1, counted from the first day of the
// week; ww: week of the year by the first-week rule; m mm: month (minutes
// right after an hour); mmm mmmm: abbreviated and full month name; q:
// quarter; y: day of the year; yy yyyy: year; h hh n nn s ss: hour, minute,
// second; ttttt: the locale's time with seconds; c: the locale's short date
// and time, the date alone at midnight and the time alone on day 0; / and :
// the locale's separators. AM/PM, am/pm, A/P, a/p and AMPM (the locale's
// designators) show the half of the day and put the hours on the 12-hour
// clock.

#include <string>

#include "formatsections.h"
#include "types.h"

// First day of the week (1 Monday to 7 Sunday) and first week of the year
// (1: the week of 1 January, 2: the first week with four days in the year,
// 3: the first full week).
struct WeekRules {
    int firstDay;
    int firstWeek;
};

// The locale's rules: its first day of the week, and the four-day rule where
// weeks start on Monday (ISO 8601), else the week of 1 January.
WeekRules localeWeekRules(LCID lcid);

// value must be a valid automation date.
std::u16string formatDate(const FormatSection& section, DATE value, const WeekRules& rules, LCID lcid);
