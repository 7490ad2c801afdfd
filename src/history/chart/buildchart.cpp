// Builds the chart's component tree from the control's configuration.

#include <cmath>

#include "history/chart/chartcolors.h"
#include "history/chart/clegend.h"
#include "history/chart/customizeddecimalscale.h"
#include "history/chart/cdisplay.h"
#include "history/output/tableview.h"
#include "history/taroxhisctrl.h"
#include "platform/chart/compounddisplay.h"
#include "platform/gdi/translatecolor.h"

namespace {

// The control's stock font as the chart's texts use it: whole points.
Font chartFont(const FontDescription& f)
{
    return Font{f.name, static_cast<double>(static_cast<int>(f.size + 0.5)), f.bold, f.italic, f.underline,
                f.strikethrough};
}

}  // namespace

void CTaroxHisCtrl::BuildChart()
{
    const bool timerWasRunning = m_updateTimerOn;
    const bool rebuilt = m_chart != nullptr;
    const bool windowRead = m_lastSampleTime != 0.0;
    ReleaseChart();
    const ChartColors colors = deriveChartColors(translateColor(backColor()));
    const ChartTextStyle text{chartFont(font()), colors.text};
    const ChartGridLines grid{Pen{PS_DOT, 1, colors.grid}};

    m_chart = std::make_unique<Chart>();
    if (hasWindow()) {
        const QSize client = clientSize();
        m_chart->setRect(RECT{0, 0, client.width(), client.height() - m_toolBarHeight});
    }
    CountDisplayed();
    std::vector<std::int16_t> firstOfStrip;
    AssignSeriesIndexes(firstOfStrip);

    m_background = m_chart->make<ChartComponent>();
    m_background->setFill(colors.fill);
    m_chart->add(m_background);

    m_compoundDisplays.resize(m_strips.size());
    m_displays.resize(m_strips.size());

    m_timeAxis = m_chart->make<ChartDateScale>();
    m_timeAxis->setTextStyle(text);
    m_title = m_chart->make<ChartTextLabel>();
    m_title->setStyle(text);

    m_legendBox = m_chart->make<CLegend>();
    m_legendBox->setScope({0, 2 * static_cast<std::ptrdiff_t>(m_displayedCount) - 1});
    m_legendBox->setFill(colors.fill);
    m_legendBox->setLineColor(colors.text);
    m_legendBox->setTextStyle(text);
    m_legendBox->setVisible(m_legend);
    m_chart->add(m_legendBox);

    for (std::size_t i = 0; i < m_strips.size(); ++i) {
        const CStrip& strip = *m_strips[i];
        const GroupScope scope{2 * static_cast<std::size_t>(firstOfStrip[i]),
                               2 * static_cast<std::ptrdiff_t>(firstOfStrip[i + 1]) - 1};
        auto* frame = m_chart->make<ChartCompoundDisplay>();
        frame->setScope(scope);
        frame->setFill(colors.fill);

        auto* plot = m_chart->make<CDisplay>();
        const ChartRange values = strip.plotRange();
        plot->setValueRange(values.low, values.high);
        plot->setScope(scope);
        plot->setLineColor(colors.text);
        frame->setPlot(plot);

        if (!strip.label.empty()) {
            auto* title = m_chart->make<ChartTextLabel>();
            title->setText(strip.label);
            title->setStyle(text);
            frame->setValueTitle(title);
        }

        if (m_showXGrid && i > 0) {
            auto* unlabelled = m_chart->make<ChartDateScale>();
            unlabelled->setLabelFormat(" ");
            unlabelled->setTextStyle(text);
            frame->setTimeScale(unlabelled);
        }
        if (i == 0 || m_showXGrid) {
            frame->setTimeTicks(ChartTickMarks{5, 3, colors.text, 1, 5 * 3 / 4, 1, RGB(0, 0, 0)});
        }
        if (i == 0) {
            frame->setTimeScale(m_timeAxis);
            frame->setTimeTitle(m_title);
        }
        if (m_showXGrid) frame->setTimeGrid(grid);

        auto* scale = m_chart->make<CCustomizedDecimalScale>();
        scale->m_lowText = strip.lowText;
        scale->m_highText = strip.highText;
        scale->m_isDigital = strip.isDigital;
        scale->m_autoScale = strip.autoScale;
        scale->setStepSetting(strip.isDigital && std::abs(1.0 - strip.maxValue) < 0.0001 ? 1.0 : 0.0);
        scale->setTextStyle(text);
        frame->setValueScale(scale);
        frame->setValueTicks(ChartTickMarks{5, 1, colors.text});
        if (m_showYGrid) frame->setValueGrid(grid);

        m_chart->add(frame);
        m_compoundDisplays[i] = frame;
        m_displays[i] = plot;
    }
    m_plotMessage = m_chart->make<ChartMessage>();
    m_plotMessage->setTextStyle(text);
    m_plotMessage->setFill(colors.fill);
    m_plotMessage->setLineColor(colors.text);
    m_chart->add(m_plotMessage);
    setDisplaysTimeRange();
    configureTimeAxis();

    PrepareSeries();
    if (hasWindow()) onSize(clientSize().width(), clientSize().height());
    // The rebuild dropped the samples: they are read again at once, also
    // before the window exists, so an activated control shows its window's
    // values rather than an empty plot until its first update, and for a
    // historic window, which no update reads again. A chart built for a new
    // history reads nothing here: its time window is set next (the old one
    // may never have been set, and would read from 1899 on).
    if (timerWasRunning || windowRead || (rebuilt && m_history && !hasWindow())) {
        FetchValues();
        invalidateControl();
        if (timerWasRunning && hasWindow() && m_history) {
            setTimer(TIMER_UPDATE, m_updateInterval * 1000);
            m_updateTimerOn = true;
        }
    }
    // The table takes the new columns.
    if (m_displayAsTable && hasWindow()) createTableWindow();
}
