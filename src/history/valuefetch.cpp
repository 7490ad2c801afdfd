// Value retrieval: series set-up, reading samples from the history object,
// auto-scaling, the live advance of the window and trimming.

#include "history/taroxhisctrl.h"
#include "history/timewindow.h"

#include <cmath>

#include "platform/automation/automationexception.h"
#include "platform/automation/safearray.h"
#include "platform/automation/variantchange.h"
#include "platform/framework/waitcursor.h"

namespace {

constexpr double kSecondsPerDay = 86400.0;

struct Sample {
    double value = 0.0;
    std::string text;
    bool null = true;
};

// A value cell of the history object as (value, text, null).
Sample decodeSample(const Variant& cell)
{
    Sample s;
    switch (cell.vt()) {
    case VT_EMPTY:
    case VT_NULL: break;
    case VT_BSTR:
        s.text = cell.toAnsiString();
        s.null = false;
        break;
    case VT_BOOL:
        s.value = cell.boolVal() ? 1.0 : 0.0;
        s.null = false;
        break;
    case VT_R8:
        s.value = cell.dblVal();
        s.null = false;
        break;
    default: {
        Variant d;
        if (SUCCEEDED(VariantChangeType(&d, cell, 0, VT_R8))) s.value = d.dblVal();
        s.null = false;
    }
    }
    return s;
}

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
            if (a->stripIndex < 0 || static_cast<std::size_t>(a->stripIndex) >= m_strips.size()) invalidArgument();
            AddSample(*a, now() - m_timeRange.value, m_strips[a->stripIndex]->minValue, {}, true);
            m_placeholders = true;
        }
    }
}

void CTaroxHisCtrl::AddSample(const CAttributes& a, DATE time, double value, const std::string& text, bool null)
{
    if (a.stripIndex < 0 || static_cast<std::size_t>(a.stripIndex) >= m_strips.size()) invalidArgument();
    const CStrip& strip = *m_strips[a.stripIndex];
    ChartDataGroup& times = timeGroup(a.seriesIndex);
    times.setStyle({a.color, a.lineType, a.lineWidth});
    times.append(time, null, strip.isDigital);
    valueGroup(a.seriesIndex).append(value, null, false, text);
}

void CTaroxHisCtrl::TrackStripRange(int strip, double x)
{
    if (strip < 0 || static_cast<std::size_t>(strip) >= m_strips.size() ||
        static_cast<std::size_t>(strip) >= m_displays.size())
        invalidArgument();
    CStrip& s = *m_strips[strip];
    ChartDisplay& d = *m_displays[strip];
    if (!s.autoScale) {
        d.setValueRange(s.minValue, s.maxValue);
        return;
    }
    if (x < s.minValue) {
        d.setValueLow(x);
        s.minValue = x;
    }
    if (x > s.maxValue || (!s.rangeSeeded && x < s.maxValue * 0.5)) {
        d.setValueHigh(x);
        s.maxValue = x;
    }
    s.rangeSeeded = true;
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

void CTaroxHisCtrl::FetchValues()
{
    if (!m_chart || !m_history || m_fetchBusy) return;
    m_fetchBusy = true;
    bool changedSomething = false;
    try {
        Variant upper;
        Variant lower;
        if (m_lastSampleTime != 0.0) {
            lower = Variant::fromDate(m_lastSampleTime);
        } else {
            double margin = m_sampleInterval > 0 ? 1.2 * m_sampleInterval / kSecondsPerDay
                                                 : 0.2 * std::trunc(m_timeRange.value);
            lower = Variant::fromDate(m_endTime.value - m_timeRange.value - margin);
            if (!m_online) {
                const double extra = m_sampleInterval > 0 ? m_sampleInterval / kSecondsPerDay : 0.0;
                upper = Variant::fromDate(m_endTime.value + extra);
            }
        }
        Variant times;
        Variant values;
        throwIfFailed(m_history->GetValues(upper, lower, &times, &values));
        if (times.vt() != (VT_ARRAY | VT_DATE)) {
            m_fetchBusy = false;
            return;
        }
        const auto timeData = times.array().data<double>();
        const std::span<const Variant> cells = values.isArray() && values.array().elementType() == VT_VARIANT
                                                   ? values.array().data<Variant>()
                                                   : std::span<const Variant>();
        const std::size_t count = m_valueInfos.size();
        // The attributes of each datapoint, looked up once per fetch.
        std::vector<CAttributes*> attributes(count);
        for (std::size_t j = 0; j < count; ++j)
            attributes[j] = FindAttributes(m_valueInfos[j]->name, m_valueInfos[j]->propId, false);

        for (std::size_t k = timeData.size(); k-- > 0;) {
            const DATE t = timeData[k];
            if (t <= m_lastSampleTime) continue;
            m_lastSampleTime = t;
            if (m_placeholders) {
                for (int s = 0; s < m_displayedCount; ++s) {
                    timeGroup(s).popFront();
                    valueGroup(s).popFront();
                }
                m_placeholders = false;
            }
            for (std::size_t j = 0; j < count; ++j) {
                CAttributes* a = attributes[j];
                if (!a || !a->inStrip) continue;
                if (a->stripIndex < 0 || static_cast<std::size_t>(a->stripIndex) >= m_strips.size()) invalidArgument();
                if (m_online && m_timeAxis) m_timeAxis->setHigh(t);
                const std::size_t cell = k * count + j;
                const Sample sample = cell < cells.size() ? decodeSample(cells[cell]) : Sample();
                if (!sample.null) TrackStripRange(a->stripIndex, sample.value);
                AddSample(*a, t, sample.value, sample.text, sample.null);
                if (m_online) {
                    if (m_endTime.value <= t) {
                        // The window moves on by whole steps past the sample.
                        const double step = m_step.value;
                        m_endTime.value = roundToStep(m_endTime.value, step) + step;
                        if (m_endTime.value <= t) m_endTime.value = roundToStep(t, step);
                        setDisplaysTimeRange();
                    }
                    // Every series is trimmed, not only the one that moved the window.
                    double cutoff = m_endTime.value - 2 * m_timeRange.value;
                    if (m_sampleInterval > 0) cutoff -= m_sampleInterval / kSecondsPerDay;
                    TrimSeries(*a, cutoff);
                }
                changedSomething = true;
            }
        }
    } catch (const AutomationException&) {
        // The display keeps what it had; the next fetch tries again.
    }
    m_fetchBusy = false;
    if (changedSomething) invalidateControl();
}

void CTaroxHisCtrl::setDisplaysTimeRange()
{
    if (m_displays.size() < m_strips.size()) invalidArgument();
    for (std::size_t k = 0; k < m_strips.size(); ++k)
        m_displays[k]->setTimeRange(m_endTime.value - m_timeRange.value, m_endTime.value);
}
