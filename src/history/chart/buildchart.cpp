// Builds the chart's component tree from the control's configuration.

#include "history/taroxhisctrl.h"

void CTaroxHisCtrl::BuildChart()
{
    const bool timerWasRunning = m_updateTimerOn;
    ReleaseChart();
    m_chart = std::make_unique<Chart>();
    CountDisplayed();
    std::vector<std::int16_t> firstOfStrip;
    AssignSeriesIndexes(firstOfStrip);

    m_timeAxis = m_chart->add<ChartDateScale>();
    m_timeAxis->setStep(m_step.value);
    m_title = m_chart->add<ChartTextLabel>();
    m_legendBox = m_chart->add<ChartLegend>();
    m_legendBox->setVisible(m_legend);

    m_compoundDisplays.resize(m_strips.size());
    m_displays.resize(m_strips.size());
    for (std::size_t i = 0; i < m_strips.size(); ++i) {
        const GroupScope scope{2 * static_cast<std::size_t>(firstOfStrip[i]),
                               2 * static_cast<std::ptrdiff_t>(firstOfStrip[i + 1]) - 1};
        auto* frame = m_chart->add<ChartCompoundDisplay>();
        frame->setScope(scope);
        auto* plot = m_chart->add<ChartDisplay>();
        plot->setValueRange(m_strips[i]->minValue, m_strips[i]->maxValue);
        plot->setScope(scope);
        frame->setPlot(plot);
        m_compoundDisplays[i] = frame;
        m_displays[i] = plot;
    }
    setDisplaysTimeRange();

    PrepareSeries();
    if (timerWasRunning) {
        FetchValues();
        invalidateControl();
        if (hasWindow() && m_history) {
            setTimer(TIMER_UPDATE, m_updateInterval * 1000);
            m_updateTimerOn = true;
        }
    }
}
