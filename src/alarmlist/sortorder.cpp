/*
 * Compares two events by one column in the ascending sense and negates the result for descending;
 * texts compare through SharedText's ordering, reduced to -1, 0 or 1, and negating keeps ties at
 * 0.
 */
#include "alarmlist/sortorder.h"

namespace {

int sign(std::strong_ordering order) { return order < 0 ? -1 : order > 0 ? 1 : 0; }

int compareAscending(const AlarmListEvent& a, const AlarmListEvent& b, std::int16_t column)
{
    switch (column) {
    case 0:
        if (!a.time.valid || !b.time.valid) return 0;
        return a.time.value < b.time.value ? -1 : a.time.value > b.time.value ? 1 : 0;
    case 1: return sign(a.eventText <=> b.eventText);
    case 2: return sign(a.text <=> b.text);
    default: return 0;
    }
}

}  // namespace

int CompareEvents(const AlarmListEvent& a, const AlarmListEvent& b, std::int16_t column, bool ascending)
{
    const int result = compareAscending(a, b, column);
    return ascending ? result : -result;
}
