// SaveToCsv: the values of a time window into a tab-separated text file.

#include "history/taroxhisctrl.h"

#include "history/output/csvexport.h"
#include "platform/automation/automationexception.h"

// Without a history object, or when the source returns arrays of other types, the call raises
// E_UNEXPECTED. Only datapoints shown in a strip become columns, each keeping its index in
// m_valueInfos to find its values.
void CTaroxHisCtrl::SaveToCsv(const std::string& file, AutomationDate end, double range)
{
    if (!m_history) throw AutomationException(E_UNEXPECTED);
    Variant times;
    Variant values;
    throwIfFailed(m_history->GetValues(Variant(end.value), Variant(end.value - range), &times, &values));
    if (times.vt() != (VT_ARRAY | VT_DATE) || values.vt() != (VT_ARRAY | VT_VARIANT))
        throw AutomationException(E_UNEXPECTED);
    std::vector<CsvColumn> columns;
    for (std::size_t j = 0; j < m_valueInfos.size(); ++j) {
        const CAttributes* a = FindAttributes(m_valueInfos[j]->name, m_valueInfos[j]->propId, false);
        if (a && a->inStrip) columns.push_back({a->label, j});
    }
    std::int32_t interval = -1;
    // The interval is reset to -1 on failure, in case the failed call wrote to it.
    if (FAILED(m_history->get_SamplingInterval(&interval))) interval = -1;
    writeCsvFile(file, columns, m_valueInfos.size(), times.array(), values.array(), interval);
}
