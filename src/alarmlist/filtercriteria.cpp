/*
 * Decides whether one event passes the filter row. Each of the time, event and text filters must
 * be empty or be found, letter case ignored, in its column's text. The time is first written with
 * the criteria's own time format, not the list's present one.
 */
#include "alarmlist/filtercriteria.h"

#include <QString>

#include "alarmlist/macroexpansion.h"

namespace {

// An empty filter matches everything; a missing or empty text only an empty filter.
bool contains(QStringView text, const std::string& filter)
{
    return filter.empty() || text.contains(QString::fromStdString(filter), Qt::CaseInsensitive);
}

// Wraps the shared UTF-16 text in a view, so the search runs on the event's own characters without
// building a QString.
QStringView viewOf(const SharedText& text)
{
    const std::u16string_view v = text.view();
    return QStringView(v.data(), static_cast<qsizetype>(v.size()));
}

}  // namespace

bool FilterCriteria::sameFilters(const FilterCriteria& other) const
{
    return timeFilter == other.timeFilter && eventFilter == other.eventFilter && textFilter == other.textFilter;
}

bool FilterCriteria::Matches(const AlarmListEvent& event) const
{
    if (!timeFilter.empty()) {
        const QString time = QString::fromStdString(FormatTime(event.time.value, timeFormat));
        if (!contains(time, timeFilter)) return false;
    }
    return contains(viewOf(event.eventText), eventFilter) && contains(viewOf(event.text), textFilter);
}
