// The order of the list's items and the sort arrows in the headings.

#include <algorithm>
#include <numeric>

#include "alarmlist/listitems.h"
#include "alarmlist/sortorder.h"
#include "alarmlist/taroxalarmlistctrl.h"

namespace {

constexpr int kArrowUp = 1;
constexpr int kArrowDown = 2;
constexpr int kColumnCount = 3;

}  // namespace

bool AlarmListItems::ordersBefore(const AlarmListEvent& a, const AlarmListEvent& b) const
{
    // Column and direction are read from the control at each comparison, so a sort follows the
    // present properties.
    return CompareEvents(a, b, control_.GetSortColumn(), control_.GetSortAscending()) < 0;
}

void AlarmListItems::SortItems()
{
    if (!list_) return;
    // The model gets the new order as old row indices (order[i] is the old row now at i); items_
    // is rearranged in the same callback so rows and items stay aligned.
    list_->listModel().reorderItems([this] {
        std::vector<int> order(items_.size());
        std::iota(order.begin(), order.end(), 0);
        // Stable, so pairs that compare equal (an unknown column, an invalid time) keep their
        // present relative order.
        std::stable_sort(order.begin(), order.end(), [this](int a, int b) {
            return ordersBefore(items_[static_cast<std::size_t>(a)], items_[static_cast<std::size_t>(b)]);
        });
        std::vector<AlarmListEvent> sorted;
        sorted.reserve(items_.size());
        for (const int row : order) sorted.push_back(std::move(items_[static_cast<std::size_t>(row)]));
        items_ = std::move(sorted);
        return order;
    });
    UpdateSortArrows();
}

void AlarmListItems::UpdateSortArrows()
{
    if (!list_) return;
    const std::int16_t sortColumn = control_.GetSortColumn();
    // Only the sort column shows an arrow, up when ascending and down otherwise; -1 clears every
    // other image, and a sort column outside 0 to 2 shows none.
    for (int column = 0; column < kColumnCount; ++column)
        list_->header().setSectionImage(column, column != sortColumn ? -1
                                                : control_.GetSortAscending() ? kArrowUp
                                                                              : kArrowDown);
}
