/*
 * Builds a history control with 16 series on 4 strips with fixed scales and both grids, showing
 * the day that ends at kEnd, and paints it into a 1600 x 900 image. makeBenchChart also makes sure
 * the application exists, so it must run before any paintBenchChart call.
 */
#pragma once
// The history control the chart benchmarks paint: 16 datapoints on 4 strips
// of a 1600 x 900 chart showing one day, fixed value ranges, both grids.

#include <QImage>

#include <memory>
#include <string>

#include "history/taroxhisctrl.h"
#include "platform/gdi/devicecontext.h"
#include "platform/gdi/targets.h"
#include "support/guiapplication.h"

constexpr int kWidth = 1600;
constexpr int kHeight = 900;
constexpr int kStrips = 4;
constexpr int kSeries = 16;
constexpr DATE kEnd = 46000.5;
constexpr double kRange = 1.0;  // one day

constexpr OLE_COLOR kColors[kSeries] = {0x0000FF, 0x008000, 0xFF0000, 0x00A0A0, 0xA0A000, 0xFF00FF, 0x000080, 0x008080,
                                        0x800000, 0x800080, 0x0080FF, 0x40A000, 0xFF0080, 0xFF8000, 0x8000FF, 0x00A040};

inline ComPtr<CTaroxHisCtrl> makeBenchChart()
{
    ensureApplication();
    auto ctrl = makeComObject<CTaroxHisCtrl>();
    ctrl->InitNew();
    ctrl->m_designSampleDone = true;
    ctrl->m_online = false;
    ctrl->m_showXGrid = true;
    ctrl->m_showYGrid = true;
    ctrl->SetStripCount(kStrips);
    // Auto scaling is turned off on every strip that SetStripCount made, so the value ranges stay
    // fixed.
    for (auto& strip : ctrl->m_strips) strip->autoScale = false;
    for (int k = 0; k < kSeries; ++k) {
        auto info = std::make_unique<CTaroxHisCtrl::VALUE_INFO>();
        info->name = "DP" + std::to_string(k + 1);
        CAttributes* a = ctrl->EnsureAttributes(*info);
        ctrl->m_valueInfos.push_back(std::move(info));
        // Four series go on each strip: k / 4 puts series 0 to 3 on strip 0, and k = 9 on strip 2.
        a->stripIndex = static_cast<std::int16_t>(k / (kSeries / kStrips));
        a->color = kColors[k];
        a->label = "Datapoint " + std::to_string(k + 1);
    }
    // The chart is built only after all series and their attributes exist; the time window is set
    // after that.
    ctrl->BuildChart();
    ctrl->SetTimeWindow(kEnd, kRange, false);
    return ctrl;
}

inline void paintBenchChart(CTaroxHisCtrl& ctrl, QImage& image)
{
    DeviceContext dc(image);
    const RECT bounds{0, 0, kWidth, kHeight};
    // The whole image is passed as both the drawing bounds and the invalidated area.
    ctrl.OnDraw(dc, bounds, bounds);
}
