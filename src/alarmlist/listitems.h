#pragma once
// The alarm list's list view: the items it shows, in display order, and the
// list window that shows them. Each item is a copy of a held event, which
// shares the event's texts; the window asks for an item's texts, image and
// colour when it draws it, so no text is copied or formatted ahead.
//
// Why it is fast: a rebuild chooses, orders and trims every event in one pass
// each (the state of a datapoint comes from the event list's index, the
// trimming keeps one flag per datapoint) and replaces the window's rows with
// one model reset. Single events read later are inserted at their place found
// by binary search (the items are always in sort order) and announced as one
// inserted row, so the selection and the scroll position stay; trimming then
// looks only at the datapoint's own items, with a count per datapoint
// sparing the walk where nothing can be trimmed.

#include <QPointer>

#include <memory>
#include <unordered_map>
#include <vector>

#include "alarmlist/alarmlistview.h"
#include "platform/widgets/filterlistctrl.h"
#include "platform/widgets/imagelist.h"

class CTaroxAlarmListCtrl;

class AlarmListItems final : public AlarmListView, public VirtualListSource {
public:
    // Makes the list window in parent with the column headings.
    AlarmListItems(const CTaroxAlarmListCtrl& control, QWidget* parent, FilterListNotifications notifications);
    ~AlarmListItems() override;

    CFilterListCtrl* list() const { return list_.data(); }
    const std::vector<AlarmListEvent>& items() const { return items_; }

    // ---- AlarmListView ----
    void DeleteAllItems() override;
    void RebuildView() override;
    int FilterAndInsert(const AlarmListEvent& event) override;
    void SortItems() override;
    void AttachSymbolImages() override;
    const AlarmListEvent* FirstSelectedEvent() const override;

    // Shows the arrow of the sort column's direction in its heading, none in the others.
    void UpdateSortArrows();

    // ---- VirtualListSource ----
    int ItemCount() const override { return static_cast<int>(items_.size()); }
    QString ItemText(int item, int column) const override;
    int ItemImage(int item) const override;
    QColor ItemTextColor(int item) const override;

private:
    // Whether an event passes the state filter f, judged by its datapoint's present state.
    bool passesStateFilter(std::int16_t f, std::uint16_t letter) const;
    // Whether the trimming starts by removing every item of a datapoint in this state.
    static bool removesAll(std::int16_t f, std::uint16_t letter);
    bool passes(const AlarmListEvent& event, std::int16_t f) const;
    // Whether an event passes the user's filter (every event without one).
    bool passesUserFilter(const AlarmListEvent& event) const;
    bool ordersBefore(const AlarmListEvent& a, const AlarmListEvent& b) const;
    // Removes a datapoint's items below its first coming alarm in display order (all when removeAll).
    void trim(std::int32_t datapointId, bool removeAll);
    void removeRows(const std::vector<int>& rows);
    void countAll();

    const CTaroxAlarmListCtrl& control_;
    std::vector<AlarmListEvent> items_;
    std::unordered_map<std::int32_t, int> shown_;  // items per datapoint
    std::vector<const AlarmListEvent*> rebuildOrder_;  // a rebuild's working list, kept for its capacity
    ImageList symbolImages_;
    ImageList sortImages_;
    QPointer<CFilterListCtrl> list_;
};
