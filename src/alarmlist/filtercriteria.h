#pragma once
// The texts typed into the list's filter row: an event is shown only when
// each non-empty text is contained in its column's text, letter case ignored.
// The time column is matched as written by the time format in force when the
// texts were typed.

#include <string>

#include "alarmlist/event.h"

struct FilterCriteria {
    std::string timeFormat;
    std::string timeFilter;
    std::string eventFilter;
    std::string textFilter;

    // The same three filter texts (the time format does not count).
    bool sameFilters(const FilterCriteria& other) const;
    bool Matches(const AlarmListEvent& event) const;
};
