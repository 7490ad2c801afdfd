// Which held events the list shows: the state filter, judged by each
// datapoint's present state; the filter row's texts; and, under the state
// filters, the trimming that keeps a datapoint's items only down to its first
// coming alarm in display order.

#include <algorithm>

#include "alarmlist/filtercriteria.h"
#include "alarmlist/listitems.h"
#include "alarmlist/taroxalarmlistctrl.h"
#include "database/dispids.h"

namespace {

bool isComingAlarm(const AlarmListEvent& event) { return event.kind == EVENT_AlarmValueChange && event.alarmValue != 0; }

}  // namespace

bool AlarmListItems::passesStateFilter(std::int16_t f, std::uint16_t letter) const
{
    if (f == 1) return letter == kStateActive || letter == kStateAcknowledged;
    if (f == 2) return letter == kStateActive;
    return true;  // 0 shows all; other values set no condition
}

bool AlarmListItems::removesAll(std::int16_t f, std::uint16_t letter)
{
    return letter == kStateNormal || (f == 2 && letter == kStateAcknowledged);
}

bool AlarmListItems::passes(const AlarmListEvent& event, std::int16_t f) const
{
    if (f != 0 && !passesStateFilter(f, control_.m_events.newestStateOf(event.datapointId))) return false;
    return passesUserFilter(event);
}

bool AlarmListItems::passesUserFilter(const AlarmListEvent& event) const
{
    return !control_.m_filter || control_.m_filter->Matches(event);
}

void AlarmListItems::DeleteAllItems()
{
    if (!list_) return;
    list_->listModel().resetItems([this] {
        items_.clear();
        shown_.clear();
    });
}

// The result of inserting every held event from the newest to the oldest in
// sort order and trimming after each: equal items keep that order (a stable
// sort of the newest-first events), and an item once below a coming alarm of
// its datapoint stays below one, so trimming once in display order removes
// the same. The events are chosen, ordered and trimmed as pointers into the
// held list, which does not change meanwhile; only the shown ones are copied,
// once.
void AlarmListItems::RebuildView()
{
    if (!list_) return;
    const std::int16_t f = control_.GetAlarmStateFilter();
    const CEventList& events = control_.m_events;
    // What each datapoint's present state decides, looked up once per datapoint.
    struct Verdict {
        bool passes;    // its events pass the state filter
        bool removing;  // trimming removes its next item
    };
    std::unordered_map<std::int32_t, Verdict> verdicts;
    const auto verdictOf = [&](std::int32_t datapointId) -> Verdict& {
        auto [entry, added] = verdicts.try_emplace(datapointId);
        if (added) {
            const std::uint16_t letter = f != 0 ? events.newestStateOf(datapointId) : 0;
            entry->second = {f == 0 || passesStateFilter(f, letter), f != 0 && removesAll(f, letter)};
        }
        return entry->second;
    };
    // Whether the event passes the state filter (its datapoint's verdict) and the user's filter.
    const auto admits = [this](const AlarmListEvent& e, const Verdict& verdict) {
        return verdict.passes && passesUserFilter(e);
    };
    // Whether trimming removes the item, the datapoint's items being taken in display order.
    const auto trimmed = [f](const AlarmListEvent& item, Verdict& verdict) {
        if (f == 0) return false;
        if (verdict.removing) return true;
        verdict.removing = isComingAlarm(item);
        return false;
    };
    std::vector<const AlarmListEvent*>& chosen = rebuildOrder_;
    chosen.clear();
    // Newest first is the display order as a rule (the time column
    // descending): then each event is trimmed as it is chosen, and only the
    // shown ones are kept. The first event out of that order starts over.
    const AlarmListEvent* last = nullptr;  // the last event that passed the filters
    bool inOrder = true;
    for (auto e = events.end(); e != events.begin();) {
        --e;
        Verdict& verdict = verdictOf(e->datapointId);
        if (!admits(*e, verdict)) continue;
        if (last && ordersBefore(*e, *last)) {
            inOrder = false;
            break;
        }
        last = &*e;
        if (!trimmed(*e, verdict)) chosen.push_back(&*e);
    }
    if (!inOrder) {
        verdicts.clear();
        chosen.clear();
        for (auto e = events.end(); e != events.begin();) {
            --e;
            if (admits(*e, verdictOf(e->datapointId))) chosen.push_back(&*e);
        }
        std::stable_sort(chosen.begin(), chosen.end(),
                         [this](const AlarmListEvent* a, const AlarmListEvent* b) { return ordersBefore(*a, *b); });
        std::erase_if(chosen, [&](const AlarmListEvent* item) { return trimmed(*item, verdictOf(item->datapointId)); });
    }
    list_->listModel().resetItems([&] {
        items_.clear();
        items_.reserve(chosen.size());
        for (const AlarmListEvent* e : chosen) items_.push_back(*e);
        countAll();
    });
    chosen.clear();
}

void AlarmListItems::countAll()
{
    shown_.clear();
    for (const AlarmListEvent& item : items_) ++shown_[item.datapointId];
}

int AlarmListItems::FilterAndInsert(const AlarmListEvent& event)
{
    if (!list_) return -1;
    const std::int16_t f = control_.GetAlarmStateFilter();
    int row = -1;
    if (passes(event, f)) {
        // Among the items equal to it, above the first older one: a rebuild
        // lists equal items newest first, and an event read now is newer than
        // every held one but those of its own read, which came before it. Below
        // its equals, trimming would take the new event of a datapoint and keep
        // an older item of it (sorted by text, every item of a datapoint is equal).
        const auto before = [this](const AlarmListEvent& a, const AlarmListEvent& b) { return ordersBefore(a, b); };
        const auto equal = std::equal_range(items_.begin(), items_.end(), event, before);
        const auto at = std::find_if(equal.first, equal.second,
                                     [&](const AlarmListEvent& item) { return item.id < event.id; });
        row = static_cast<int>(at - items_.begin());
        list_->listModel().insertItem(row, [&] { items_.insert(at, event); });
        ++shown_[event.datapointId];
    }
    if (f != 0) trim(event.datapointId, removesAll(f, control_.m_events.newestStateOf(event.datapointId)));
    return row;
}

void AlarmListItems::trim(std::int32_t datapointId, bool removeAll)
{
    const auto count = shown_.find(datapointId);
    if (count == shown_.end()) return;
    // A single item is never below another one of its datapoint.
    if (!removeAll && count->second < 2) return;
    std::vector<int> rows;
    bool remove = removeAll;
    int seen = 0;
    for (std::size_t row = 0; row < items_.size() && seen < count->second; ++row) {
        const AlarmListEvent& item = items_[row];
        if (item.datapointId != datapointId) continue;
        ++seen;
        if (remove)
            rows.push_back(static_cast<int>(row));
        else if (isComingAlarm(item))
            remove = true;
    }
    removeRows(rows);
}

// Removes ascending rows, each run of neighbours as one removal, from the bottom up.
void AlarmListItems::removeRows(const std::vector<int>& rows)
{
    for (auto last = rows.rbegin(); last != rows.rend();) {
        auto first = last;
        while (std::next(first) != rows.rend() && *std::next(first) == *first - 1) ++first;
        const int from = *first, to = *last;
        list_->listModel().removeItems(from, to, [&] {
            for (int row = from; row <= to; ++row) {
                const auto entry = shown_.find(items_[static_cast<std::size_t>(row)].datapointId);
                if (--entry->second == 0) shown_.erase(entry);
            }
            items_.erase(items_.begin() + from, items_.begin() + to + 1);
        });
        last = std::next(first);
    }
}
