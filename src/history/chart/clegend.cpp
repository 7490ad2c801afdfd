#include "history/chart/clegend.h"

#include "history/chart/seriespen.h"

void CLegend::drawSegment(ChartPaint& paint, int x1, int y1, int x2, int y2, const ChartStyle& style, int counter,
                          int patternOverride)
{
    drawSeriesSegment(paint, x1, y1, x2, y2, style, counter, patternOverride);
}
