/*
 * Holds the history control's datapoint records, strips and value infos, and maps the drawn
 * datapoints to series numbers strip by strip. Records are looked up by datapoint name and
 * property id, and a record is drawn only while it sits in a strip that exists. Assigning a
 * History releases the old one with its chart and timers, loads the datapoints, rebuilds the chart
 * and sets the time window to end now. An update timer fetches values and repaints, and a hover
 * timer drives hovering.
 */
#include "history/taroxhisctrl.h"

#include "history/output/tableview.h"

#include <cstring>

#include "history/historyids.h"
#include "platform/automation/automationexception.h"
#include "platform/automation/oledate.h"
#include "platform/framework/stockpageids.h"
#include "platform/registry/regkey.h"

namespace {

constexpr const char* kSettingsKey = "Software\\Brantel\\Tarox\\Tarox\\Settings";

}  // namespace

CTaroxHisCtrl::CTaroxHisCtrl() : m_persistFile(*this, historyids::CLSID_TaroxHis)
{
    // Reads the interval first; a new control also gets one default strip, so strip 0 exists from
    // the start.
    readUpdateInterval();
    m_strips.push_back(std::make_unique<CStrip>());
}

CTaroxHisCtrl::~CTaroxHisCtrl()
{
    // ReleaseHistory stops the timers and drops the table view and chart before the records they
    // read are cleared.
    ReleaseHistory();
    m_attributes.clear();
    m_strips.clear();
    ClearDatapoints();
}

std::vector<CLSID> CTaroxHisCtrl::propertyPages() const
{
    return {historyids::CLSID_PpGeneral, historyids::CLSID_PpStrips, historyids::CLSID_TaroxHisPropPage,
            CLSID_StockColorPage};
}

void CTaroxHisCtrl::readUpdateInterval()
{
    // Four bytes count as seconds whatever the value's type; anything else leaves 10.
    RegKey key;
    RegType type = REG_NONE;
    std::vector<std::uint8_t> data;
    if (key.open(RegRoot::CurrentUser, kSettingsKey) != ERROR_SUCCESS) return;
    if (key.queryValue("HistoryUpdateInterval", &type, &data, 4) != ERROR_SUCCESS || data.size() != 4) return;
    std::int32_t seconds = 0;
    std::memcpy(&seconds, data.data(), 4);
    m_updateInterval = seconds;
}

// With m_clock set, converts its local time to the steady scale, taking the earlier reading in a
// repeated hour; otherwise reads the current steady date.
DATE CTaroxHisCtrl::now() const { return m_clock ? steadyDateOfLocal(m_clock(), Fold::Earlier) : currentSteadyDate(); }

// ---- model operations ----

CAttributes* CTaroxHisCtrl::FindAttributes(const std::string& name, std::int16_t propId, bool create)
{
    // Searches linearly by name and property id, and the first match wins.
    for (const auto& a : m_attributes) {
        if (a->hasKey(name, propId)) return a.get();
    }
    // With create false, a missing record gives null, which isDrawn treats as not drawn.
    if (!create) return nullptr;
    auto record = std::make_unique<CAttributes>();
    record->datapointName = name;
    record->propId = propId;
    // The records are held through unique_ptr, so pointers to them stay valid when the vector
    // grows.
    m_attributes.push_back(std::move(record));
    return m_attributes.back().get();
}

CAttributes* CTaroxHisCtrl::EnsureAttributes(const VALUE_INFO& info)
{
    CAttributes* a = FindAttributes(info.name, info.propId, true);
    // Fills only empty fields, so a label set by the user is kept; the label falls back from the
    // info's text to its name.
    if (a->datapointName.empty()) a->datapointName = info.name;
    if (a->label.empty()) a->label = info.text.empty() ? info.name : info.text;
    return a;
}

void CTaroxHisCtrl::RemoveAttributes(const std::string& name, std::int16_t propId)
{
    // Any pointer that FindAttributes returned for these records is invalid after this.
    std::erase_if(m_attributes, [&](const auto& a) { return a->hasKey(name, propId); });
}

bool CTaroxHisCtrl::isDrawn(const CAttributes* a) const
{
    // A record whose stripIndex points past the last strip is not drawn.
    return a && a->inStrip && a->stripIndex >= 0 && static_cast<std::size_t>(a->stripIndex) < m_strips.size();
}

void CTaroxHisCtrl::CountDisplayed()
{
    m_displayedCount = 0;
    // Counts value infos whose record is drawn, so a record without a value info never counts.
    for (const auto& info : m_valueInfos)
        if (isDrawn(FindAttributes(info->name, info->propId, false))) ++m_displayedCount;
}

void CTaroxHisCtrl::AssignSeriesIndexes(std::vector<std::int16_t>& firstOfStrip)
{
    // Holds one entry per strip plus a final total, so strip s owns series firstOfStrip[s] ..
    // firstOfStrip[s+1] − 1; strips holding 2 and 1 datapoints give {0, 2, 3}.
    firstOfStrip.assign(m_strips.size() + 1, 0);
    std::int16_t counter = 0;
    for (std::size_t strip = 0; strip < m_strips.size(); ++strip) {
        firstOfStrip[strip] = counter;
        for (const auto& info : m_valueInfos) {
            CAttributes* a = FindAttributes(info->name, info->propId, false);
            // A record not placed in an existing strip gets no new index and keeps any old one,
            // which is why ValueInfoOfSeries also checks isDrawn.
            if (a && a->inStrip && a->stripIndex == static_cast<std::int16_t>(strip)) a->seriesIndex = counter++;
        }
    }
    firstOfStrip[m_strips.size()] = counter;
}

CTaroxHisCtrl::VALUE_INFO* CTaroxHisCtrl::ValueInfoOfSeries(int series)
{
    // Relies on CountDisplayed having run, so a series at or past the count returns null without a
    // search.
    if (series >= m_displayedCount) return nullptr;
    for (const auto& info : m_valueInfos) {
        const CAttributes* a = FindAttributes(info->name, info->propId, false);
        if (isDrawn(a) && a->seriesIndex == series) return info.get();
    }
    return nullptr;
}

void CTaroxHisCtrl::ClearDatapoints()
{
    m_valueInfos.clear();
    m_displayedCount = 0;
    m_sampleInterval = -1;
}

std::string CTaroxHisCtrl::PropertyNameOf(std::int16_t propId)
{
    // Maps the property ids −3001 to −3007 to names; any other id becomes "#" and its number, so
    // −5 gives "#-5".
    switch (propId) {
    case -3001: return "NominalValue";
    case -3002: return "ActualValue";
    case -3003: return "Status";
    case -3004: return "AlarmLoLimit";
    case -3005: return "AlarmHiLimit";
    case -3006: return "AlarmValue";
    case -3007: return "AlarmState";
    default: return "#" + std::to_string(propId);
    }
}

void CTaroxHisCtrl::ReleaseChart()
{
    // Stops the timers first, so no tick runs while the chart parts below are being dropped.
    killTimer(TIMER_UPDATE);
    killTimer(TIMER_HOVER);
    m_hoverTimerOn = false;
    m_updateTimerOn = false;
    // Drops the table view before the chart, since its cells read the chart's data groups.
    m_tableView.reset();
    m_chart.reset();
    m_displays.clear();
    m_compoundDisplays.clear();
    m_timeAxis = nullptr;
    m_title = nullptr;
    m_legendBox = nullptr;
    m_plotMessage = nullptr;
    m_background = nullptr;
    // Zero means no sample yet, and PlotMessage reports stale data only when this is non-zero.
    m_lastSampleTime = 0.0;
}

void CTaroxHisCtrl::ReleaseHistory()
{
    ReleaseChart();
    m_history.reset();
    m_fetchError.reset();
    m_sampleInterval = -1;
    UpdateToolBarState();
}

// ---- History assignment ----

ComPtr<IDispatch> CTaroxHisCtrl::GetHistory() const { return ComPtr<IDispatch>(m_history.get()); }

void CTaroxHisCtrl::SetHistory(const ComPtr<IDispatch>& value)
{
    // Any assignment, even of null, marks the design sample as done.
    m_designSampleDone = true;
    ReleaseHistory();
    if (!value) {
        ClearDatapoints();
    } else {
        HRESULT h = E_NOINTERFACE;
        // Tries IHistory first, then IDatabaseTable; h keeps the failure code of the queries for
        // the exception.
        if (auto history = value.as<IHistory>(&h)) {
            m_history = history;
            LoadDatapointsFromHistory();
        } else if (auto table = value.as<IDatabaseTable>(&h)) {
            try {
                LoadDatapointsFromDatabase(*table);
            } catch (const AutomationException&) {
                // The configured datapoints stay; without a history object no values are fetched.
            }
        } else {
            // The old History is already released here, and the chart is not rebuilt.
            throw AutomationException(h);
        }
    }
    BuildChart();
    // Makes the window end now, with the current range length.
    SetTimeWindow(now(), m_timeRange.value, true);
    UpdateToolBarState();
    setModifiedFlag();
}

void* CTaroxHisCtrl::queryExtra(REFIID riid)
{
    // Answers the persist-file interface first and passes other ids to the embedding query.
    if (void* persistFile = m_persistFile.find(riid)) return persistFile;
    return queryEmbedding(riid);
}

// ---- window ----

void CTaroxHisCtrl::onDestroy()
{
    // Dropping the view destroys its grid, which writes the column widths to the profile.
    m_tableView.reset();
    m_updateTimerOn = false;
}

void CTaroxHisCtrl::onTimer(unsigned id)
{
    if (id == TIMER_UPDATE) {
        // Each update tick fetches new values, then repaints the whole control.
        FetchValues();
        invalidateControl();
    } else if (id == TIMER_HOVER) {
        hoverTimer();
    }
}

void CTaroxHisCtrl::onBackColorChanged()
{
    // The chart's fill, text and grid colours follow the back colour; they
    // are made by the rebuild, which the user (a colour page) should not wait for.
    if (m_chart) BuildChart();
}

void CTaroxHisCtrl::onFontChanged()
{
    // Rebuilds only when a window exists; the repaint is requested either way.
    if (hasWindow()) BuildChart();
    invalidateControl();
}
