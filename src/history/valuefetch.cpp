// Value retrieval: series set-up, reading samples from the history object,
// auto-scaling, the live advance of the window and trimming.

#include "history/taroxhisctrl.h"

#include "database/databasecalls.h"
#include "history/output/tableview.h"
#include "history/timewindow.h"

#include <QScopeGuard>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <span>
#include <vector>

#include "platform/automation/automationexception.h"
#include "platform/automation/safearray.h"
#include "platform/automation/variantchange.h"
#include "platform/framework/waitcursor.h"

namespace {

constexpr double kSecondsPerDay = 86400.0;

struct Sample {
    double value = 0.0;
    bool null = true;
};

// A value cell of the history object as (value, null); its text is the
// string of a string cell (sampleText), else empty.
Sample decodeOtherSample(const Variant& cell);

inline Sample decodeSample(const Variant& cell)
{
    // Numbers are by far the most common cells.
    return cell.vt() == VT_R8 ? Sample{cell.dblVal(), false} : decodeOtherSample(cell);
}

Sample decodeOtherSample(const Variant& cell)
{
    switch (cell.vt()) {
    case VT_EMPTY:
    case VT_NULL: return {0.0, true};
    case VT_BSTR: return {0.0, false};
    case VT_BOOL: return {cell.boolVal() ? 1.0 : 0.0, false};
    default: {
        Variant d;
        return {SUCCEEDED(VariantChangeType(&d, cell, 0, VT_R8)) ? d.dblVal() : 0.0, false};
    }
    }
}

// The smallest and largest of some values; NaNs are passed over, and no
// values leave low > high.
struct Extremes {
    double low = std::numeric_limits<double>::infinity();
    double high = -std::numeric_limits<double>::infinity();

    void widen(double value)
    {
        low = std::min(low, value);
        high = std::max(high, value);
    }
};

// Reads the cells of some datapoints from a block of rows into one run of
// values per datapoint (values[i * stride + r] for datapoint i and row r)
// and their extremes; false when a cell is not a number. The rows are read
// back to front, which is memory order for rows stored newest first, and
// without branches on the cells, since nearly every block of a history holds
// numbers only. When the datapoints are the first ones of every row, as when
// all are displayed, each row is read straight through.
bool decodeNumberRows(std::span<const Variant* const> rows, std::span<const std::size_t> datapoints, double* values,
                      std::size_t stride, Extremes* extremes)
{
    std::fill_n(extremes, datapoints.size(), Extremes{});
    auto decode = [&](auto datapointOf) {
        bool numbers = true;
        for (std::size_t r = rows.size(); r-- > 0;) {
            const Variant* row = rows[r];
            for (std::size_t i = 0; i < datapoints.size(); ++i) {
                const Variant& cell = row[datapointOf(i)];
                const bool number = cell.vt() == VT_R8;
                numbers &= number;
                const double value = number ? cell.dblVal() : 0.0;
                values[i * stride + r] = value;
                extremes[i].widen(value);
            }
        }
        return numbers;
    };
    bool leading = true;
    for (std::size_t i = 0; i < datapoints.size(); ++i) leading = leading && datapoints[i] == i;
    return leading ? decode([](std::size_t i) { return i; }) : decode([&](std::size_t i) { return datapoints[i]; });
}

std::string sampleText(const Variant& cell) { return cell.vt() == VT_BSTR ? cell.toAnsiString() : std::string(); }

// Stands for cells a short value array does not have.
const Variant kMissingCell;

[[noreturn]] void invalidArgument() { throw AutomationException(E_INVALIDARG); }

}  // namespace

ChartDataGroup& CTaroxHisCtrl::timeGroup(int series) { return m_chart->data().group(2 * static_cast<std::size_t>(series)); }

ChartDataGroup& CTaroxHisCtrl::valueGroup(int series)
{
    return m_chart->data().group(2 * static_cast<std::size_t>(series) + 1);
}

void CTaroxHisCtrl::PrepareSeries()
{
    if (!m_chart) return;
    for (int s = 0; s < m_displayedCount; ++s) {
        ChartDataGroup& times = timeGroup(s);
        valueGroup(s);
        const VALUE_INFO* info = ValueInfoOfSeries(s);
        const CAttributes* a = info ? FindAttributes(info->name, info->propId, false) : nullptr;
        if (!a) continue;
        if (m_legend) times.setLabel(a->label);
        times.setStyle({a->color, a->lineType, a->lineWidth});
        if (times.empty()) {
            AddSample(*a, now() - m_timeRange.value, m_strips[a->stripIndex]->minValue, {}, true);
            m_placeholders = true;
        }
    }
}

void CTaroxHisCtrl::AddSample(const CAttributes& a, DATE time, double value, const std::string& text, bool null)
{
    if (a.stripIndex < 0 || static_cast<std::size_t>(a.stripIndex) >= m_strips.size()) invalidArgument();
    timeGroup(a.seriesIndex).setStyle({a.color, a.lineType, a.lineWidth});
    appendSample(timeGroup(a.seriesIndex), valueGroup(a.seriesIndex), *m_strips[a.stripIndex], time, value, text, null);
}

void CTaroxHisCtrl::appendSample(ChartDataGroup& times, ChartDataGroup& values, const CStrip& strip, DATE time,
                                 double value, std::string_view text, bool null)
{
    times.append(time, null, strip.isDigital);
    values.append(value, null, false, text);
}

void CTaroxHisCtrl::TrackStripRange(int strip, double x)
{
    if (strip < 0 || static_cast<std::size_t>(strip) >= m_strips.size() ||
        static_cast<std::size_t>(strip) >= m_displays.size())
        invalidArgument();
    trackRange(*m_strips[strip], *m_displays[strip], x);
}

void CTaroxHisCtrl::trackRange(CStrip& s, ChartDisplay& d, double x)
{
    if (s.autoScale && !std::isnan(x)) {
        // The window's first sample is the whole range; later ones widen it.
        if (!s.rangeSeeded || x < s.minValue) s.minValue = x;
        if (!s.rangeSeeded || x > s.maxValue) s.maxValue = x;
        s.rangeSeeded = true;
    }
    const ChartRange shown = s.plotRange();
    d.setValueRange(shown.low, shown.high);
}

void CTaroxHisCtrl::TrimSeries(const CAttributes& a, DATE cutoff)
{
    ChartDataGroup& times = timeGroup(a.seriesIndex);
    ChartDataGroup& values = valueGroup(a.seriesIndex);
    // Items are in time order: count the old ones, keeping at least one.
    std::size_t drop = 0;
    while (drop + 1 < times.size() && times.value(drop) < cutoff) ++drop;
    times.popFront(drop);
    values.popFront(drop);
}

// What each drawn datapoint needs during one fetch, looked up once.
struct CTaroxHisCtrl::FetchColumn {
    std::size_t datapoint;  // index in m_valueInfos and within each row of cells
    CAttributes* attributes;
    CStrip* strip;
    ChartDisplay* display;
    ChartDataGroup* times;
    ChartDataGroup* values;
};

// The samples one fetch brought: the history's arrays and the new rows.
struct CTaroxHisCtrl::FetchedSamples {
    std::vector<double> times;       // on the steady clock, newest first
    std::span<const Variant> cells;  // datapoint j of time k at k * count + j
    std::size_t count = 0;           // datapoints per time
    std::vector<std::size_t> rows;   // indexes of the times later than the newest held, oldest first
    std::vector<FetchColumn> columns;

    const Variant& cell(std::size_t row, std::size_t datapoint) const
    {
        const std::size_t index = row * count + datapoint;
        return index < cells.size() ? cells[index] : kMissingCell;
    }
};

void CTaroxHisCtrl::FetchValues()
{
    if (!m_chart || !m_history || m_fetchBusy) return;
    // A window read from its start (new, or after a rebuild) takes the
    // auto-scaled ranges from its own samples: zoomed in, a strip no longer
    // keeps the spread of the wider window before.
    if (m_lastSampleTime == 0.0)
        for (const auto& strip : m_strips) strip->rangeSeeded = false;
    bool changed = false;
    {
        m_fetchBusy = true;
        const auto notBusy = qScopeGuard([this] { m_fetchBusy = false; });
        try {
            Variant upper;
            Variant lower;
            fetchBounds(upper, lower);
            Variant times;
            Variant values;
            throwIfDatabaseFailed(m_history->GetValues(upper, lower, &times, &values));
            if (m_fetchError) {
                m_fetchError.reset();
                changed = true;
            }
            if (times.vt() == (VT_ARRAY | VT_DATE)) {
                FetchedSamples samples = newSamples(times, values, lower.date());
                if (m_online) ingestLive(samples, changed);
                else ingestHistoric(samples, changed);
            }
        } catch (const AutomationException& e) {
            // The display keeps what it had and says why nothing new came; the next fetch tries again.
            m_fetchError = e;
            changed = true;
        }
    }
    if (changed) {
        invalidateControl();
        if (m_tableView) m_tableView->Refresh();
    }
}

void CTaroxHisCtrl::fetchBounds(Variant& upper, Variant& lower) const
{
    // The history takes local times.
    if (m_lastSampleTime != 0.0) {
        lower = Variant::fromDate(localDateOfSteady(m_lastSampleTime));
        return;
    }
    // The first fetch of a window reaches back by a margin, so the curve starts at the window's left edge.
    const double margin =
        m_sampleInterval > 0 ? 1.2 * m_sampleInterval / kSecondsPerDay : 0.2 * std::trunc(m_timeRange.value);
    lower = Variant::fromDate(localDateOfSteady(m_endTime.value - m_timeRange.value - margin));
    if (!m_online) {
        const double extra = m_sampleInterval > 0 ? m_sampleInterval / kSecondsPerDay : 0.0;
        upper = Variant::fromDate(localDateOfSteady(m_endTime.value + extra));
    }
}

CTaroxHisCtrl::FetchedSamples CTaroxHisCtrl::newSamples(const Variant& times, const Variant& values, DATE lower)
{
    FetchedSamples samples;
    // The history gives local times from the first instant the clock showed
    // the lower bound on; in the repeated autumn hour they run backwards.
    const std::span<const double> localTimes = times.array().data<double>();
    samples.times.resize(localTimes.size());
    SteadyDates steady(instantOf(lower, Fold::Earlier));
    for (std::size_t k = localTimes.size(); k-- > 0;) samples.times[k] = steady(localTimes[k]);
    if (values.isArray() && values.array().elementType() == VT_VARIANT) samples.cells = values.array().data<Variant>();
    samples.count = m_valueInfos.size();
    // Each new time must be later than the one before.
    DATE newest = m_lastSampleTime;
    for (std::size_t k = samples.times.size(); k-- > 0;) {
        if (samples.times[k] <= newest) continue;
        newest = samples.times[k];
        samples.rows.push_back(k);
    }
    for (std::size_t j = 0; j < samples.count; ++j) {
        CAttributes* a = FindAttributes(m_valueInfos[j]->name, m_valueInfos[j]->propId, false);
        if (!isDrawn(a)) continue;
        if (static_cast<std::size_t>(a->stripIndex) >= m_displays.size()) invalidArgument();
        FetchColumn c{j, a, m_strips[a->stripIndex].get(), m_displays[a->stripIndex], &timeGroup(a->seriesIndex),
                      &valueGroup(a->seriesIndex)};
        samples.columns.push_back(c);
    }
    if (!samples.rows.empty()) dropPlaceholders();
    // The series of one fetch take the same times: held once.
    for (const FetchColumn& c : samples.columns) c.times->follow(*samples.columns.front().times);
    m_lastSampleTime = newest;
    return samples;
}

void CTaroxHisCtrl::dropPlaceholders()
{
    if (!m_placeholders) return;
    for (int s = 0; s < m_displayedCount; ++s) {
        timeGroup(s).popFront();
        valueGroup(s).popFront();
    }
    m_placeholders = false;
}

void CTaroxHisCtrl::ingestSample(const FetchedSamples& samples, const FetchColumn& c, std::size_t row)
{
    const Variant& cell = samples.cell(row, c.datapoint);
    const Sample sample = decodeSample(cell);
    if (!sample.null) trackRange(*c.strip, *c.display, sample.value);
    appendSample(*c.times, *c.values, *c.strip, samples.times[row], sample.value, sampleText(cell), sample.null);
}

void CTaroxHisCtrl::ingestLive(const FetchedSamples& samples, bool& changed)
{
    for (const std::size_t k : samples.rows) {
        const DATE t = samples.times[k];
        for (const FetchColumn& c : samples.columns) {
            if (m_timeAxis) m_timeAxis->setHigh(t);
            ingestSample(samples, c, k);
            changed = true;
            if (m_endTime.value <= t) {
                // The window moves on by whole steps past the sample.
                m_endTime.value = RoundToStep(RoundToStep(m_endTime.value) + m_step.value);
                if (m_endTime.value <= t) m_endTime.value = RoundToStep(t);
                setDisplaysTimeRange();
            }
            // Every series is trimmed, not only the one that moved the window.
            double cutoff = m_endTime.value - 2 * m_timeRange.value;
            if (m_sampleInterval > 0) cutoff -= m_sampleInterval / kSecondsPerDay;
            TrimSeries(*c.attributes, cutoff);
        }
    }
}

void CTaroxHisCtrl::ingestHistoric(const FetchedSamples& samples, bool& changed)
{
    // A historic window neither moves nor trims, and an auto-scaled range is
    // the extremes of its samples in any order, so only each series' own
    // order matters. A block's cells are read row by row in memory order into
    // one run per series, and the runs are appended series by series, which
    // keeps every read and write sequential.
    const auto& columns = samples.columns;
    const auto& rows = samples.rows;
    const std::size_t count = samples.count;
    constexpr std::size_t kBlock = 256;
    std::array<double, kBlock> blockTimes{};
    std::array<double, kBlock> blockValues{};
    std::array<std::uint8_t, kBlock> timeFlags{};
    std::array<std::uint8_t, kBlock> valueFlags{};
    std::array<const Variant*, kBlock> rowCells{};  // the cells of each row; null when the array falls short
    std::vector<std::size_t> datapoints;
    for (const FetchColumn& c : columns) datapoints.push_back(c.datapoint);
    std::vector<double> columnValues(columns.size() * kBlock);
    std::vector<Extremes> columnExtremes(columns.size());
    for (std::size_t begin = 0; begin < rows.size(); begin += kBlock) {
        const std::size_t n = std::min(rows.size() - begin, kBlock);
        bool complete = true;  // every row of the block has all its cells
        for (std::size_t r = 0; r < n; ++r) {
            blockTimes[r] = samples.times[rows[begin + r]];
            const std::size_t base = rows[begin + r] * count;
            rowCells[r] = base + count <= samples.cells.size() ? &samples.cells[base] : nullptr;
            complete = complete && rowCells[r];
        }
        const bool numbers = complete && decodeNumberRows(std::span(rowCells.data(), n), datapoints,
                                                          columnValues.data(), kBlock, columnExtremes.data());
        for (std::size_t i = 0; i < columns.size(); ++i) {
            const FetchColumn& c = columns[i];
            Extremes range{};  // the block's extremes are all the range needs
            std::size_t r = 0;  // rows taken in as one run
            if (numbers) {
                range = columnExtremes[i];
                c.times->append(std::span(blockTimes.data(), n), ChartDataGroup::flagsOf(false, c.strip->isDigital));
                c.values->append(std::span(&columnValues[i * kBlock], n), ChartDataGroup::flagsOf(false, false));
                r = n;
            } else {
                // Nulls and other kinds of cells: texts are rare, so from a
                // text cell on the block goes sample by sample.
                for (; r < n; ++r) {
                    const Variant& cell =
                        rowCells[r] ? rowCells[r][c.datapoint] : samples.cell(rows[begin + r], c.datapoint);
                    if (cell.vt() == VT_BSTR) break;
                    const Sample sample = decodeSample(cell);
                    if (!sample.null) range.widen(sample.value);
                    blockValues[r] = sample.value;
                    timeFlags[r] = ChartDataGroup::flagsOf(sample.null, c.strip->isDigital);
                    valueFlags[r] = ChartDataGroup::flagsOf(sample.null, false);
                }
                c.times->append(std::span(blockTimes.data(), r), std::span(timeFlags.data(), r));
                c.values->append(std::span(blockValues.data(), r), std::span(valueFlags.data(), r));
            }
            if (range.low <= range.high) {  // not when every value was a gap or NaN
                trackRange(*c.strip, *c.display, range.low);
                trackRange(*c.strip, *c.display, range.high);
            }
            for (; r < n; ++r) ingestSample(samples, c, rows[begin + r]);
            changed = true;
        }
    }
}

void CTaroxHisCtrl::setDisplaysTimeRange()
{
    // The curves move under the mouse: a value tooltip would name a sample no longer there.
    HideValueTip();
    if (m_displays.size() < m_strips.size()) invalidArgument();
    for (std::size_t k = 0; k < m_strips.size(); ++k)
        m_displays[k]->setTimeRange(m_endTime.value - m_timeRange.value, m_endTime.value);
}
