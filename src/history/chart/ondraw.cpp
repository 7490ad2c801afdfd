// Painting the control: the design-time sample, the strip layout of one
// paint and the paint itself.

#include <QScopeGuard>

#include <algorithm>
#include <optional>

#include "history/chart/striplayout.h"
#include "history/output/tableview.h"
#include "history/taroxhisctrl.h"
#include "platform/gdi/devicecaps.h"
#include "platform/gdi/devicecontext.h"

namespace {

// Shifts a rectangle by a point; it turns the origin-relative frames and legend into device
// coordinates.
RECT offset(RECT r, POINT by) { return {r.left + by.x, r.top + by.y, r.right + by.x, r.bottom + by.y}; }

}  // namespace

void CTaroxHisCtrl::MakeDesignSample()
{
    // This is set first, so OnDraw builds the sample only once, even when the function returns
    // early below.
    m_designSampleDone = true;
    ReleaseHistory();
    // The sample is made only when no values are configured and at least one strip exists; it goes
    // into strip 0, series 0.
    if (!m_valueInfos.empty() || m_strips.empty()) return;
    auto info = std::make_unique<VALUE_INFO>();
    info->name = "Sample";
    info->propId = -3002;
    info->propertyName = PropertyNameOf(info->propId);
    CAttributes* a = EnsureAttributes(*info);
    m_valueInfos.push_back(std::move(info));
    a->color = 0x0000FF;
    a->stripIndex = 0;
    a->seriesIndex = 0;
    a->inStrip = true;
    CountDisplayed();
    BuildChart();
    // The window ends now and spans m_timeRange.value. The eight samples sit at eighths of it,
    // from start up to one eighth before the end.
    const DATE end = now();
    SetTimeWindow(end, m_timeRange.value, false);
    const double range = m_timeRange.value;
    const DATE start = end - range;
    static constexpr double values[] = {30, 40, 60, 50, 60, 40, 50, 60};
    for (int k = 0; k < 8; ++k) {
        char text[32];
        std::snprintf(text, sizeof text, "%g", values[k]);
        TrackStripRange(0, values[k]);
        AddSample(*a, start + k * range / 8, values[k], text, false);
    }
    // This is the window's end, one eighth of the range after the last sample's time.
    m_lastSampleTime = start + range;
}

void CTaroxHisCtrl::placeComponents(const StripLayout& layout)
{
    // The union of the placed plots, unset until the first one. The plot message covers it, or a
    // zero rectangle when no strip was placed.
    std::optional<RECT> plots;
    // The loop stops at the shorter of the displays and the layout, so displays beyond the
    // layout's strips are left untouched.
    for (std::size_t i = 0; i < m_compoundDisplays.size() && i < layout.frames.size(); ++i) {
        // Frames are origin-relative and are shifted into device coordinates; plots already are in
        // device coordinates.
        m_compoundDisplays[i]->setRect(offset(layout.frames[i], layout.origin));
        m_displays[i]->setRect(layout.plots[i]);
        const RECT& p = layout.plots[i];
        plots = plots ? RECT{std::min(plots->left, p.left), std::min(plots->top, p.top),
                             std::max(plots->right, p.right), std::max(plots->bottom, p.bottom)}
                      : p;
    }
    m_legendBox->setRect(offset(layout.legend, layout.origin));
    m_plotMessage->setRect(plots.value_or(RECT{0, 0, 0, 0}));
    m_plotMessage->setText(PlotMessage());
}

int CTaroxHisCtrl::valueAxisWidth(DeviceContext& dc, const StripLayout& layout)
{
    // Each strip's value band is measured for its plot height. The widest is returned so that all
    // plots share one left edge.
    ChartPaint paint{dc, *m_chart};
    int widest = 0;
    for (std::size_t i = 0; i < m_compoundDisplays.size() && i < layout.plots.size(); ++i) {
        const RECT& plot = layout.plots[i];
        widest = std::max(widest, m_compoundDisplays[i]->valueBandNeeded(paint, plot.bottom - plot.top));
    }
    return widest;
}

void CTaroxHisCtrl::LayoutStrips(const RECT& chartRect, DeviceContext& dc)
{
    int measured = 0;
    if (m_legend) {
        ChartPaint paint{dc, *m_chart};
        measured = m_legendBox->measureHeight(paint, chartRect.right - chartRect.left);
    }
    std::vector<StripGeometry> strips;
    strips.reserve(m_strips.size());
    for (const auto& s : m_strips) strips.push_back({s->autoHeight, s->heightMm});
    // Fixed strip heights are millimetres on the screen, so the screen's resolution is read even
    // when dc is another device.
    const int screenDpi = DisplayContext().getDeviceCaps(LOGPIXELSY);
    const auto layoutWith = [&](int axisWidth) {
        return layoutStrips(chartRect, dc.sx(), dc.sy(), screenDpi, m_legend, measured, strips, axisWidth);
    };
    // The strip heights decide the value labels, whose widths decide where the plots start.
    const StripLayout layout = layoutWith(valueAxisWidth(dc, layoutWith(0)));
    m_background->setRect(chartRect);
    placeComponents(layout);
}

void CTaroxHisCtrl::OnDraw(DeviceContext& dc, const RECT& bounds, const RECT& invalid)
{
    // The design-time sample is built on the first paint without a history.
    if (!m_designSampleDone && !m_history) MakeDesignSample();
    if (dc.isPrinting()) return;  // printing has its own routine
    RECT r = bounds;
    // The tool bar's height is taken off the bottom of the drawing area.
    r.bottom -= m_toolBarHeight;
    if (m_displayAsTable) {
        // The table draws itself while its window exists.
        if (m_tableView && m_tableView->window()) {
            // Targets with a layout factor of 2 or more get the high-resolution rendering.
            if (dc.sx() >= 2) m_tableView->RenderHighRes(dc, r);
            else m_tableView->Draw(dc, r);
            m_tableView->window()->update();
        }
        return;
    }
    if (!m_chart) {
        dc.fillRect(r, Brush{BS_SOLID, RGB(192, 192, 192)});
        return;
    }
    // Printers and high-resolution targets get the chart without fills.
    const bool transparent = dc.sx() >= 2;
    if (transparent) m_chart->setFillsEnabled(false);
    // Fills are switched back on however the function is left, even when this paint never switched
    // them off.
    const auto fillsOn = qScopeGuard([&] { m_chart->setFillsEnabled(true); });
    const bool measuredBefore = m_legendBox->everMeasured();
    {
        const int level = dc.saveDC();
        // The saved DC state, including the clip, is restored when the block ends, which is before
        // any second paint.
        const auto restore = qScopeGuard([&] { dc.restoreDC(level); });
        dc.intersectClipRect(r.left, r.top, r.right, r.bottom);
        // The chart rectangle starts one pixel above the area and ends one pixel right of it.
        const RECT chartRect{r.left, r.top - 1, r.right + 1, r.bottom};
        m_chart->setRect(chartRect);
        LayoutStrips(chartRect, dc);
        m_chart->draw(dc);
    }
    // The legend knows its size only after its first measurement: paint once more.
    if (!measuredBefore && m_legendBox->everMeasured()) OnDraw(dc, bounds, invalid);
}
