// The automation interface of the alarm list: its dispatch map and the
// property accessors. Event types index the per-type settings from 0 to 3.

#include "alarmlist/alarmdetaildlg.h"
#include "alarmlist/alarmlistdispids.h"
#include "alarmlist/alarmlistview.h"
#include "alarmlist/macroexpansion.h"
#include "alarmlist/taroxalarmlistctrl.h"
#include "database/databasecalls.h"
#include "platform/automation/automationexception.h"

namespace {

using namespace alarmlistdisp;

}  // namespace

const DispatchMap<CTaroxAlarmListCtrl>& CTaroxAlarmListCtrl::dispatchMap()
{
    using C = CTaroxAlarmListCtrl;
    // Built once on first use. Each entry joins a dispatch id from alarmlistdisp with the name a
    // late-bound caller uses and the member that serves it. TextColor, EventFormat, TextFormat and
    // Symbol reach getters and setters that take an event type first, so callers pass that type as
    // an index.
    static const auto map =
        DispatchMap<C>()
            .method<&C::RefreshMethod>(DISPID_REFRESH, "Refresh")
            .property<&C::GetFont, &C::SetFontProperty>(DISPID_FONT, "Font")
            .property<&C::GetBackColor, &C::SetBackColorProperty>(DISPID_BACKCOLOR, "BackColor")
            .property<&C::GetTextColor, &C::SetTextColor>(DISPID_TEXTCOLOR, "TextColor")
            .property<&C::GetEventFormat, &C::SetEventFormat>(DISPID_EVENTFORMAT, "EventFormat")
            .property<&C::GetTextFormat, &C::SetTextFormat>(DISPID_TEXTFORMAT, "TextFormat")
            .property<&C::GetTimeFormat, &C::SetTimeFormat>(DISPID_TIMEFORMAT, "TimeFormat")
            .property<&C::GetDatabase, &C::SetDatabase>(DISPID_DATABASE, "Database", DISPATTR_NONE)
            .property<&C::GetAlarmGroup, &C::SetAlarmGroup>(DISPID_ALARMGROUP, "AlarmGroup")
            .property<&C::GetSelectedDatapoint>(DISPID_SELECTEDDATAPOINT, "SelectedDatapoint", DISPATTR_NONE)
            .property<&C::GetSelectedAlarmEventID>(DISPID_SELECTEDALARMEVENTID, "SelectedAlarmEventID",
                                                   DISPATTR_NONE)
            .property<&C::GetAlarmStateFilter, &C::SetAlarmStateFilter>(DISPID_ALARMSTATEFILTER, "AlarmStateFilter")
            .property<&C::GetMaximumAge, &C::SetMaximumAge>(DISPID_MAXIMUMAGE, "MaximumAge")
            .property<&C::GetUserFilter, &C::SetUserFilter>(DISPID_USERFILTER, "UserFilter")
            .property<&C::GetFilterRowVisible, &C::SetFilterRowVisible>(DISPID_FILTERROWVISIBLE, "FilterRowVisible")
            .property<&C::GetSortColumn, &C::SetSortColumn>(DISPID_SORTCOLUMN, "SortColumn")
            .property<&C::GetSortAscending, &C::SetSortAscending>(DISPID_SORTASCENDING, "SortAscending")
            .property<&C::GetToolBarVisible, &C::SetToolBarVisible>(DISPID_TOOLBARVISIBLE, "ToolBarVisible")
            .method<&C::Print>(DISPID_PRINT, "Print")
            .method<&C::SaveAs>(DISPID_SAVEAS, "SaveAs")
            .method<&C::ShowDetails>(DISPID_SHOWDETAILS, "ShowDetails")
            .property<&C::GetSymbol, &C::SetSymbol>(DISPID_SYMBOL, "Symbol")
            .property<&C::GetAnyAlarmPending>(DISPID_ANYALARMPENDING, "AnyAlarmPending");
    return map;
}

// Marks the control modified; a non-zero id also announces the bound-property change, while 0 only
// marks.
void CTaroxAlarmListCtrl::changed(DISPID id)
{
    setModifiedFlag();
    if (id != 0) boundPropertyChanged(id);
}

// The type arrives as a signed 16-bit value but counts as unsigned: every
// negative one is above 3 too.
CTaroxAlarmListCtrl::TypeSettings& CTaroxAlarmListCtrl::typeSettingsAt(std::int16_t type)
{
    // Example: -1 becomes 65535 and is rejected with DISP_E_BADINDEX, as is 4.
    if (static_cast<std::uint16_t>(type) >= kEventTypeCount) throw AutomationException(DISP_E_BADINDEX);
    return m_typeSettings[static_cast<std::size_t>(type)];
}

const CTaroxAlarmListCtrl::TypeSettings& CTaroxAlarmListCtrl::typeSettingsAt(std::int16_t type) const
{
    // The const overload shares the range check by calling the other one, and hands the result
    // back as const.
    return const_cast<CTaroxAlarmListCtrl*>(this)->typeSettingsAt(type);
}

OleColor CTaroxAlarmListCtrl::GetTextColor(std::int16_t type) const { return {typeSettingsAt(type).textColor}; }

void CTaroxAlarmListCtrl::SetTextColor(std::int16_t type, OleColor value)
{
    typeSettingsAt(type).textColor = value.value;
    changed(DISPID_TEXTCOLOR);
    // A colour only needs a redraw, whereas a changed event or text format goes through Refresh,
    // which reloads the events.
    RedrawItems();
}

std::string CTaroxAlarmListCtrl::GetEventFormat(std::int16_t type) const { return typeSettingsAt(type).eventFormat; }

void CTaroxAlarmListCtrl::SetEventFormat(std::int16_t type, const std::string& value)
{
    typeSettingsAt(type).eventFormat = value;
    changed(DISPID_EVENTFORMAT);
    Refresh();
}

std::string CTaroxAlarmListCtrl::GetTextFormat(std::int16_t type) const { return typeSettingsAt(type).textFormat; }

void CTaroxAlarmListCtrl::SetTextFormat(std::int16_t type, const std::string& value)
{
    typeSettingsAt(type).textFormat = value;
    changed(DISPID_TEXTFORMAT);
    Refresh();
}

void CTaroxAlarmListCtrl::SetTimeFormat(const std::string& value)
{
    m_timeFormat = value;
    changed(DISPID_TIMEFORMAT);
    RedrawItems(true);
}

std::int16_t CTaroxAlarmListCtrl::GetSymbol(std::int16_t type) const { return typeSettingsAt(type).symbol; }

void CTaroxAlarmListCtrl::SetSymbol(std::int16_t type, std::int16_t value)
{
    TypeSettings& settings = typeSettingsAt(type);
    // Setting the same symbol again returns before marking the control modified or redrawing.
    if (settings.symbol == value) return;
    const auto anySymbol = [this] {
        return std::any_of(m_typeSettings.begin(), m_typeSettings.end(), [](const auto& s) { return s.symbol > 0; });
    };
    const bool hadSymbols = anySymbol();
    settings.symbol = value;
    changed(DISPID_SYMBOL);
    // Symbol images are attached only when the first type gets a positive symbol, for example all
    // four at 0 and type 2 set to 3. A value of 0 or below counts as no symbol, and nothing is
    // attached while there is no list view.
    if (m_list && !hadSymbols && anySymbol()) m_list->AttachSymbolImages();
    RedrawItems();
}

void CTaroxAlarmListCtrl::SetAlarmGroup(const std::string& value)
{
    m_alarmGroup = value;
    // The rejected datapoints are cleared before the reload, so none from the previous group
    // carries into the new one.
    m_rejectedDatapoints.clear();
    changed(DISPID_ALARMGROUP);
    ReloadEvents();
}

ComPtr<IDispatch> CTaroxAlarmListCtrl::GetSelectedDatapoint() const
{
    const Event* selected = m_list ? m_list->FirstSelectedEvent() : nullptr;
    // No list view, no selection or no database gives an empty pointer.
    if (!selected || !m_database) return {};
    return datapointById(*m_database, selected->datapointId).as<IDispatch>();
}

std::string CTaroxAlarmListCtrl::GetSelectedAlarmEventID() const
{
    const Event* selected = m_list ? m_list->FirstSelectedEvent() : nullptr;
    return selected ? toAnsi(selected->id.view()) : std::string();
}

void CTaroxAlarmListCtrl::SetAlarmStateFilter(std::int16_t value)
{
    m_alarmStateFilter = value;
    changed(DISPID_ALARMSTATEFILTER);
    // The state and user filters apply to events already held, so rebuilding the view is enough; a
    // new maximum age goes through Refresh instead, which reloads.
    if (m_list) m_list->RebuildView();
}

void CTaroxAlarmListCtrl::SetMaximumAge(AutomationDate value)
{
    m_maximumAge = value.value;
    changed(DISPID_MAXIMUMAGE);
    Refresh();
}

void CTaroxAlarmListCtrl::SetUserFilter(const std::string& value)
{
    m_userFilter = value;
    changed(DISPID_USERFILTER);
    if (m_list) m_list->RebuildView();
}

// SortAscending announces itself as SortColumn, as the original interface does.
void CTaroxAlarmListCtrl::SetSortColumn(std::int16_t value)
{
    m_sortColumn = value;
    SortChanged();
}

void CTaroxAlarmListCtrl::SetSortAscending(bool value)
{
    m_sortAscending = value;
    SortChanged();
}

void CTaroxAlarmListCtrl::ShowDetails()
{
    CAlarmDetailDlg dialog(window());
    const ComPtr<IDispatch> selected = GetSelectedDatapoint();
    if (!selected) return;
    dialog.m_datapoint = selected.as<IDatapoint>();
    // A non-empty selected datapoint means m_list exists and has a selected event, so
    // FirstSelectedEvent is not null here; the time uses the control's TimeFormat.
    dialog.m_alarmTime = FormatTime(m_list->FirstSelectedEvent()->time.value, m_timeFormat);
    // A datapoint object that does not offer IDatapoint shows no dialog.
    if (dialog.m_datapoint) dialog.DoModal();
}

void CTaroxAlarmListCtrl::Refresh()
{
    // Reloads the events first, then repaints the control and updates the toolbar's state from the
    // new list.
    ReloadEvents();
    invalidateControl();
    UpdateToolBarState();
}

void CTaroxAlarmListCtrl::RefreshMethod()
{
    Refresh();
    // Only the late-bound Refresh raises an error left in m_readError; the setters that call
    // Refresh never raise it.
    if (m_readError) throw *m_readError;
}
