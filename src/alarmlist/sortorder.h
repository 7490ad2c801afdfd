#pragma once
// The order of the list's items by one column: 0 the time (earlier first; an
// invalid time equals every other), 1 the event column, 2 the text column
// (texts by UTF-16 code units, a null text first, letter case counting). Any
// other column leaves every pair equal. Descending reverses the order.

#include <cstdint>

#include "alarmlist/event.h"

// Negative when a orders before b, 0 when they are equal, positive after.
int CompareEvents(const AlarmListEvent& a, const AlarmListEvent& b, std::int16_t column, bool ascending);
