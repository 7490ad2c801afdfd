#include "alarmlist/eventlist.h"

#include <algorithm>

std::optional<std::size_t> CEventList::insert(AlarmListEvent event)
{
    // Most events belong at one end (timer reads at the newest, a reload at
    // the oldest); test those before searching.
    std::size_t index = size();
    if (empty() || back().id < event.id) {
        // after the newest
    } else if (event.id < front().id) {
        index = 0;
    } else {
        const auto at = std::lower_bound(begin(), end(), event.id,
                                         [](const AlarmListEvent& e, const SharedText& id) { return e.id < id; });
        if (at->id == event.id) return std::nullopt;
        index = static_cast<std::size_t>(at - begin());
    }
    const auto [entry, added] = newest_.try_emplace(event.datapointId);
    if (added || entry->second.id < event.id) setNewest(entry->second, event);
    if (index == 0 && !empty())
        insertOldest(std::move(event));
    else
        events_.insert(events_.begin() + static_cast<std::ptrdiff_t>(oldest_ + index), std::move(event));
    return index;
}

void CEventList::insertOldest(AlarmListEvent event)
{
    if (oldest_ == 0) {
        // Room for as many older events as are held: a reload's run of
        // ever older events costs amortized constant time each.
        const std::size_t room = std::max<std::size_t>(size(), 16);
        events_.insert(events_.begin(), room, AlarmListEvent{});
        oldest_ = room;
    }
    events_[--oldest_] = std::move(event);
}

void CEventList::setNewest(Newest& newest, const AlarmListEvent& event)
{
    if (newest.state == kStateActive) --pendingDatapoints_;
    newest.id = event.id;
    newest.state = event.alarmState;
    if (newest.state == kStateActive) ++pendingDatapoints_;
}

std::size_t CEventList::removeOlderThan(DATE cutoff)
{
    std::size_t removed = 0;
    while (!empty() && (!front().time.valid || front().time.value < cutoff)) {
        const AlarmListEvent& oldest = front();
        // Everything older than a datapoint's newest event goes first, so
        // when its newest goes, the datapoint has no event left.
        const auto entry = newest_.find(oldest.datapointId);
        if (entry->second.id == oldest.id) {
            if (entry->second.state == kStateActive) --pendingDatapoints_;
            newest_.erase(entry);
        }
        events_[oldest_++] = AlarmListEvent{};
        ++removed;
    }
    // Give the freed slots back once they outnumber the held events, so a
    // list that keeps taking new events and dropping old ones stays bounded.
    if (oldest_ > size()) {
        events_.erase(events_.begin(), events_.begin() + static_cast<std::ptrdiff_t>(oldest_));
        oldest_ = 0;
    }
    return removed;
}

void CEventList::clear()
{
    events_.clear();
    oldest_ = 0;
    newest_.clear();
    pendingDatapoints_ = 0;
}

std::uint16_t CEventList::newestStateOf(std::int32_t datapointId) const
{
    const auto entry = newest_.find(datapointId);
    return entry == newest_.end() ? 0 : entry->second.state;
}
