#pragma once
// The history chart's legend: its line samples are drawn by the same segment
// routine as the curves, so their widths follow the device like the curves.

#include "platform/chart/legend.h"

class CLegend final : public ChartLegend {
protected:
    void drawSegment(ChartPaint& paint, int x1, int y1, int x2, int y2, const ChartStyle& style, int counter,
                     int patternOverride) override;
};
