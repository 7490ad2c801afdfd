#pragma once
// The alarm list's general page: the alarm group (chosen from the database's
// alarm groups when the control holds a database, else typed), the toolbar,
// and the defaults of state filter, maximum age and sorting. It knows its
// controls only by their automation interface: it shows the first object's
// values and writes every change at once to all of them.

#include <cstdint>
#include <string>

#include "platform/framework/propertypage.h"

class CTaroxAlarmListPropPageGeneral final : public PropertyPage {
public:
    enum : int {
        IDD = 6605,
        IDC_TOOLBAR = 151,
        IDC_GROUP = 160,
        IDC_STATEFILTER = 165,
        IDC_MAXIMUMAGE = 166,
        IDC_SORTCOLUMN = 169,
        IDC_ASCENDING = 170,
        IDC_DESCENDING = 171,
        IDC_GROUPLIST = 239,
    };
    static constexpr std::uint32_t IDS_CAPTION = 5222;
    static constexpr std::uint32_t IDS_SORT_COLUMNS = 5223;  // "Zeit\nZustand\nText"
    static constexpr std::uint32_t IDS_NEGATIVE_AGE = 5228;

    CTaroxAlarmListPropPageGeneral();

    std::string m_group;
    bool m_groupListInUse = false;
    std::int32_t m_stateFilter = 0;    // item of 165: 0 all, 1 active, 2 unacknowledged
    double m_maximumAge = 0.0;         // days
    std::int32_t m_sortColumn = 0;     // item of 169: 0 time, 1 state, 2 text
    std::int32_t m_sortDirection = 0;  // radio index: 0 ascending, 1 descending
    bool m_toolBar = true;

protected:
    void OnInitDialog() override;
    void DoDataExchange(DataExchange& dx) override;
    void OnCommand(int id, int code) override;

private:
    void ReadProperties();
    // Lists the database's alarm groups in 239 in place of the edit; silent when anything fails.
    void OfferAlarmGroups();
    // Writes the property the control id edits to every object.
    void OnChange(int id);
};
