/*
 * The legend draws its line samples with the counter of the plot that draws each group, or the
 * base legend's counter when no plot draws it. It draws them with the same series segment routine
 * as the plots.
 */
#include "history/chart/clegend.h"

#include "history/chart/seriespen.h"
#include "platform/chart/chart.h"
#include "platform/chart/display.h"

int CLegend::seriesCounter(const Chart& chart, std::size_t group) const
{
    if (const ChartDisplay* plot = chart.plotOf(group)) return plot->scope().counterOf(group);
    return ChartLegend::seriesCounter(chart, group);
}

void CLegend::drawSegment(ChartPaint& paint, int x1, int y1, int x2, int y2, const ChartStyle& style, int counter,
                          int patternOverride)
{
    drawSeriesSegment(paint, x1, y1, x2, y2, style, counter, patternOverride);
}
