// What the plot area says: the window could not be read, no new values, or no data.

#include <QString>

#include <algorithm>
#include <cmath>

#include "history/chart/partitionpoint.h"
#include "history/taroxhisctrl.h"
#include "platform/automation/errortext.h"
#include "platform/automation/strftimetext.h"
#include "platform/resources/resourcehandle.h"

namespace {

constexpr std::uint32_t IDS_NO_DATA = 5242;             // "Keine Daten"
constexpr std::uint32_t IDS_NO_NEW_VALUES = 5243;       // "Keine neuen Werte seit %1"
constexpr std::uint32_t IDS_WINDOW_UNREADABLE = 5244;  // "Das Zeitfenster konnte nicht gelesen werden: %1"
constexpr std::uint32_t IDS_TIME_OF_DAY_SECONDS = 5213;  // strftime format of a time of day with seconds
constexpr double kSecondsPerDay = 86400.0;
// A live window is stale after this many sampling intervals without a new value, and never sooner than kStaleAtLeast.
constexpr int kStaleIntervals = 3;
constexpr double kStaleAtLeast = 30.0;  // seconds

std::string resourceText(std::uint32_t id, const std::string& argument)
{
    return QString::fromStdString(tarox::loadString(id)).arg(QString::fromStdString(argument)).toStdString();
}

}  // namespace

std::string CTaroxHisCtrl::PlotMessage() const
{
    if (!m_history) return {};  // the design sample, or nothing to show
    if (m_fetchError) return resourceText(IDS_WINDOW_UNREADABLE, errorText(*m_fetchError));
    // Whole seconds, as the clock and the samples count them.
    const double quiet = std::round((now() - m_lastSampleTime) * kSecondsPerDay);
    if (m_online && m_lastSampleTime != 0.0 && quiet > std::max(kStaleAtLeast, double(kStaleIntervals) * m_sampleInterval)) {
        const std::string format = tarox::loadString(IDS_TIME_OF_DAY_SECONDS);
        return resourceText(IDS_NO_NEW_VALUES, strftimeText(localDateOfSteady(m_lastSampleTime), format.c_str()));
    }
    if (!windowHasValues()) return tarox::loadString(IDS_NO_DATA);
    return {};
}

bool CTaroxHisCtrl::windowHasValues() const
{
    if (!m_chart) return false;
    const DATE start = m_endTime.value - m_timeRange.value;
    const DATE end = m_endTime.value;
    for (int s = 0; s < m_displayedCount; ++s) {
        const ChartDataGroup* times = m_chart->data().find(2 * static_cast<std::size_t>(s));
        const ChartDataGroup* values = m_chart->data().find(2 * static_cast<std::size_t>(s) + 1);
        if (!times || !values) continue;
        const std::size_t n = std::min(times->size(), values->size());
        if (!times->nonDecreasing()) {
            for (std::size_t i = 0; i < n; ++i) {
                if (times->value(i) >= start && times->value(i) <= end && !values->isNull(i)) return true;
            }
            continue;
        }
        // In time order the window's samples are one run.
        const std::size_t first = partitionPoint(0, n, [&](std::size_t i) { return times->value(i) < start; });
        const std::size_t last = partitionPoint(first, n, [&](std::size_t i) { return times->value(i) <= end; });
        if (first < last && values->summarize(first, last).hasValue) return true;
    }
    return false;
}
