// Persisted properties of the alarm list: its configuration by name and in a
// fixed order, with the entries each format version has. The database, the
// events and the filter row are not persisted.

#include "alarmlist/taroxalarmlistctrl.h"

#include <string>

#include "platform/framework/propexchange.h"

namespace {

constexpr std::uint32_t version(std::uint16_t major, std::uint16_t minor) { return std::uint32_t{major} << 16 | minor; }

constexpr std::uint32_t kFormatVersion = version(1, 12);
constexpr std::uint32_t kToolBarSince = version(1, 10);
constexpr std::uint32_t kSymbolsSince = version(1, 12);

std::string entryName(const char* name, std::size_t type) { return name + std::to_string(type); }

}  // namespace

void CTaroxAlarmListCtrl::DoPropExchange(PropExchange& px)
{
    const std::uint32_t v = px.exchangeVersion(kFormatVersion);
    OleControl::DoPropExchange(px);
    px.exchange("AlarmGroup", m_alarmGroup);
    px.exchange("TimeFormat", m_timeFormat);
    for (std::size_t type = 0; type < kEventTypeCount; ++type) {
        TypeSettings& settings = m_typeSettings[type];
        px.exchange(entryName("TextColor", type), settings.textColor);
        // The event format's entry keeps the name it had before the property was called EventFormat.
        px.exchange(entryName("StateFormat", type), settings.eventFormat);
        px.exchange(entryName("TextFormat", type), settings.textFormat);
        if (v >= kSymbolsSince) px.exchange(entryName("Symbol", type), settings.symbol);
    }
    px.exchange("AlarmStateFilter", m_alarmStateFilter);
    px.exchange("MaximumAge", m_maximumAge);
    px.exchange("SortColumn", m_sortColumn);
    px.exchange("SortAscending", m_sortAscending);
    if (v >= kToolBarSince) px.exchange("ToolBarVisible", m_toolBarVisible);
    if (!px.isLoading()) return;
    // Datapoints were rejected for the group held before; under the loaded one they are asked again.
    m_rejectedDatapoints.clear();
    // The list, its columns, the toolbar and the events follow the loaded values.
    recreateWindow();
}
