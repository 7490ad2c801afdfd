#pragma once
// The history chart's legend: its line samples are drawn by the same segment
// routine as the curves, with the series counter of the plot that draws the
// curve, so a sample shows the curve's pen and its width follows the device.

#include "platform/chart/legend.h"

class CLegend final : public ChartLegend {
protected:
    int seriesCounter(const Chart& chart, std::size_t group) const override;
    void drawSegment(ChartPaint& paint, int x1, int y1, int x2, int y2, const ChartStyle& style, int counter,
                     int patternOverride) override;
};
