#include "alarmlist/eventlist.h"

#include <algorithm>

std::optional<std::size_t> CEventList::insert(AlarmListEvent event)
{
    // Most events belong at one end (timer reads at the newest, a reload at
    // the oldest); test those before searching.
    auto at = events_.end();
    if (events_.empty() || events_.back().id < event.id) {
        // after the newest
    } else if (event.id < events_.front().id) {
        at = events_.begin();
    } else {
        at = std::lower_bound(events_.begin(), events_.end(), event.id,
                              [](const AlarmListEvent& e, const SharedText& id) { return e.id < id; });
        if (at->id == event.id) return std::nullopt;
    }
    const auto [entry, added] = newest_.try_emplace(event.datapointId);
    if (added || entry->second.id < event.id) setNewest(entry->second, event);
    const auto index = static_cast<std::size_t>(at - events_.begin());
    events_.insert(at, std::move(event));
    return index;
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
    while (!events_.empty() && (!events_.front().time.valid || events_.front().time.value < cutoff)) {
        const AlarmListEvent& oldest = events_.front();
        // Everything older than a datapoint's newest event goes first, so
        // when its newest goes, the datapoint has no event left.
        const auto entry = newest_.find(oldest.datapointId);
        if (entry->second.id == oldest.id) {
            if (entry->second.state == kStateActive) --pendingDatapoints_;
            newest_.erase(entry);
        }
        events_.pop_front();
        ++removed;
    }
    return removed;
}

void CEventList::clear()
{
    events_.clear();
    newest_.clear();
    pendingDatapoints_ = 0;
}

std::uint16_t CEventList::newestStateOf(std::int32_t datapointId) const
{
    const auto entry = newest_.find(datapointId);
    return entry == newest_.end() ? 0 : entry->second.state;
}
