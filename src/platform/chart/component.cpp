/*
 * Base drawing of a component: a solid fill of its rectangle, when set and chart fills are
 * enabled.
 */
#include "platform/chart/component.h"

#include "platform/chart/chart.h"
#include "platform/gdi/devicecontext.h"

void ChartComponent::draw(ChartPaint& paint) { drawFill(paint); }

void ChartComponent::drawFill(ChartPaint& paint) const
{
    if (fill_ && paint.chart.fillsEnabled()) paint.dc.fillRect(rect_, Brush{BS_SOLID, *fill_});
}
