#pragma once
// What the alarm list control asks of its list view. The list view window
// implements it; while it does not exist, the control reads no events (a
// full reload needs the list to show them in).

#include "alarmlist/event.h"

class AlarmListView {
public:
    virtual ~AlarmListView() = default;

    virtual void DeleteAllItems() = 0;
    // Empties the view and fills it again from the control's events.
    virtual void RebuildView() = 0;
    // Shows a held event if it passes the filters; its item position, or -1.
    virtual int FilterAndInsert(const AlarmListEvent& event) = 0;
    // Orders the items by the control's sort column and direction and shows the sort arrows.
    virtual void SortItems() = 0;
    // Gives the items their symbols (the first time a type gets one).
    virtual void AttachSymbolImages() = 0;
    // The event of the first selected item in display order, or null.
    virtual const AlarmListEvent* FirstSelectedEvent() const = 0;
};
