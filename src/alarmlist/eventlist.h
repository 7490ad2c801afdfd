#pragma once
// The events the alarm list holds, ordered by identifier (oldest first, the
// newest last), without two equal identifiers.
//
// Why it is fast: events arrive newest first during a full reload and newest
// last from the timer, so almost every insertion lands at one end. The events
// lie in one vector with free room before the oldest and after the newest, so
// both ends take an event in amortized constant time, the place of an event
// is found by binary search instead of a walk from the newest end (a reload
// of n events costs n log n comparisons), and a walk over all events reads
// memory in one run, which is what a rebuild of the view does. The state of each
// datapoint's newest event is kept beside the list (with the number of
// datapoints whose newest event is an active, unacknowledged alarm), so
// "is any alarm pending" and "what is this datapoint's present state" need no walk.

#include <cstddef>
#include <optional>
#include <unordered_map>
#include <vector>

#include "alarmlist/event.h"

class CEventList {
public:
    using const_iterator = std::vector<AlarmListEvent>::const_iterator;

    bool empty() const { return size() == 0; }
    std::size_t size() const { return events_.size() - oldest_; }
    const AlarmListEvent& operator[](std::size_t i) const { return events_[oldest_ + i]; }
    const AlarmListEvent& front() const { return events_[oldest_]; }
    const AlarmListEvent& back() const { return events_.back(); }
    const_iterator begin() const { return events_.begin() + static_cast<std::ptrdiff_t>(oldest_); }
    const_iterator end() const { return events_.end(); }

    // Inserts the event in identifier order and returns its index; nothing
    // when an event with an equal identifier is held already.
    std::optional<std::size_t> insert(AlarmListEvent event);
    // Removes events from the oldest end while their time is invalid or
    // earlier than cutoff; returns how many were removed.
    std::size_t removeOlderThan(DATE cutoff);
    void clear();

    // True when the newest event of at least one datapoint has the state 'A'.
    bool anyAlarmPending() const { return pendingDatapoints_ > 0; }
    // The state of the newest event held for a datapoint; 0 when none is held.
    std::uint16_t newestStateOf(std::int32_t datapointId) const;

private:
    struct Newest {
        SharedText id;
        std::uint16_t state = 0;
    };
    void setNewest(Newest& newest, const AlarmListEvent& event);
    void insertOldest(AlarmListEvent event);

    std::vector<AlarmListEvent> events_;  // free (empty) slots before oldest_
    std::size_t oldest_ = 0;              // index of the oldest held event
    std::unordered_map<std::int32_t, Newest> newest_;  // by datapoint id
    std::size_t pendingDatapoints_ = 0;
};
