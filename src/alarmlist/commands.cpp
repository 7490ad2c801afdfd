// What the user does in the control's window: the toolbar's commands and
// their states, clicks and double clicks in the list, the filter row and the
// column headings.

#include "alarmlist/alarmlistdispids.h"
#include "alarmlist/listitems.h"
#include "alarmlist/taroxalarmlistctrl.h"
#include "platform/automation/automationexception.h"

namespace {

constexpr int kFilterColumns = 3;

}  // namespace

bool CTaroxAlarmListCtrl::OnCommand(unsigned id)
{
    switch (id) {
    case ID_FILTER_ALL:
    case ID_FILTER_ACTIVE:
    case ID_FILTER_UNACKNOWLEDGED:
        // The filter value is the id's offset from ID_FILTER_ALL, in toolbar order: 0 all, 1
        // active, 2 not acknowledged.
        SetAlarmStateFilter(static_cast<std::int16_t>(id - ID_FILTER_ALL));
        UpdateToolBarState();
        return true;
    case ID_REFRESH:
    // WM_APP_REFRESH is what OnDateChanged posts, and it refreshes like the button.
    case WM_APP_REFRESH:
        try {
            Refresh();
        } catch (const AutomationException&) {
            // The list shows what was read.
        }
        return true;
    // This toggles the row; hiding it also drops the filter, as ShowFilterRow does.
    case ID_FILTER_ROW: ShowFilterRow(!GetFilterRowVisible()); return true;
    case ID_DETAILS: OpenDetails(); return true;
    case ID_PRINT: PrintList(true); return true;  // failures end the job silently
    case ID_SAVE: OnSave(); return true;
    // Ids that are not the control's return false, for the caller to handle.
    default: return false;
    }
}

// Every button's state is derived again from the control. The radio buttons follow
// m_alarmStateFilter and the filter-row button follows the header. Details is enabled only while
// an event is selected, and any other id is disabled.
void CTaroxAlarmListCtrl::UpdateToolBarState()
{
    if (!m_toolBar) return;
    // Without m_list, no event counts as selected.
    const bool selected = m_list && m_list->FirstSelectedEvent();
    for (const unsigned id : m_toolBar->commands()) {
        switch (id) {
        case ID_FILTER_ALL:
        case ID_FILTER_ACTIVE:
        case ID_FILTER_UNACKNOWLEDGED:
            m_toolBar->setEnabled(id, true);
            m_toolBar->setChecked(id, m_alarmStateFilter == static_cast<std::int16_t>(id - ID_FILTER_ALL));
            break;
        case ID_FILTER_ROW:
            m_toolBar->setEnabled(id, true);
            m_toolBar->setChecked(id, GetFilterRowVisible());
            break;
        case ID_DETAILS: m_toolBar->setEnabled(id, selected); break;
        case ID_REFRESH:
        case ID_PRINT:
        case ID_SAVE: m_toolBar->setEnabled(id, true); break;
        default: m_toolBar->setEnabled(id, false); break;
        }
    }
}

void CTaroxAlarmListCtrl::OnListClick() { FireClick(); }

void CTaroxAlarmListCtrl::OnListDoubleClick()
{
    // The double click goes on to open the details only when FireDblClick returns true.
    if (FireDblClick()) OnCommand(ID_DETAILS);
}

void CTaroxAlarmListCtrl::OpenDetails()
{
    try {
        ShowDetails();
    } catch (const AutomationException&) {
        // The selected datapoint cannot be looked up: no dialog.
    }
}

// ---- filter row ----

bool CTaroxAlarmListCtrl::GetFilterRowVisible() const
{
    const CFilterListCtrl* list = m_listItems ? m_listItems->list() : nullptr;
    return list && list->header().filterBarVisible();
}

void CTaroxAlarmListCtrl::SetFilterRowVisible(bool value) { ShowFilterRow(value); }

void CTaroxAlarmListCtrl::ShowFilterRow(bool show)
{
    CFilterListCtrl* list = m_listItems ? m_listItems->list() : nullptr;
    if (list && list->header().filterBarVisible() != show) {
        // Updates are suspended around the header change, so the list repaints once.
        list->setUpdatesEnabled(false);
        list->header().setFilterBarVisible(show);
        list->setUpdatesEnabled(true);
    }
    // This runs even when nothing changed, so the check button always matches the header.
    UpdateToolBarState();
    // Hiding the row discards the criteria and rebuilds the view; otherwise texts in the hidden
    // row would keep filtering.
    if (!show && m_filter) {
        m_filter.reset();
        if (m_list) m_list->RebuildView();
    }
}

void CTaroxAlarmListCtrl::OnFilterChanged()
{
    const CFilterListCtrl* list = m_listItems ? m_listItems->list() : nullptr;
    if (!list) return;
    std::array<std::string, kFilterColumns> texts;
    for (int column = 0; column < kFilterColumns; ++column)
        texts[static_cast<std::size_t>(column)] = list->header().filterText(column).toStdString();
    std::unique_ptr<FilterCriteria> criteria;
    // All three texts empty means null criteria, which removes the filter; the criteria carry the
    // current time format along with the texts.
    if (texts[0].size() + texts[1].size() + texts[2].size() > 0)
        criteria = std::make_unique<FilterCriteria>(FilterCriteria{m_timeFormat, texts[0], texts[1], texts[2]});
    SetFilterCriteria(std::move(criteria));
}

void CTaroxAlarmListCtrl::SetFilterCriteria(std::unique_ptr<FilterCriteria> criteria)
{
    // The view is rebuilt only on a real change: both null, or filters equal by sameFilters,
    // return here.
    if (!criteria && !m_filter) return;
    if (criteria && m_filter && criteria->sameFilters(*m_filter)) return;
    m_filter = std::move(criteria);
    if (m_list) m_list->RebuildView();
}

// ---- sorting ----

void CTaroxAlarmListCtrl::OnColumnClick(int column)
{
    // A click on the sorted column flips the direction; a click on another column sorts it
    // ascending.
    if (column == m_sortColumn) {
        m_sortAscending = !m_sortAscending;
    } else {
        m_sortColumn = static_cast<std::int16_t>(column);
        m_sortAscending = true;
    }
    SortChanged();
}

void CTaroxAlarmListCtrl::SortChanged()
{
    // The sort column is reported as changed even when only the direction flipped.
    changed(alarmlistdisp::DISPID_SORTCOLUMN);
    if (m_list) m_list->SortItems();
}
