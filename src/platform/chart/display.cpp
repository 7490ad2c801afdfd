/*
 * Draws a plot: its fill, then the subclass's data, then a one-pixel frame in the line colour over
 * the data.
 */
#include "platform/chart/display.h"

#include "platform/gdi/devicecontext.h"

void ChartDisplay::draw(ChartPaint& paint)
{
    drawFill(paint);
    drawData(paint);
    DeviceContext& dc = paint.dc;
    const Pen oldPen = dc.selectPen(Pen{PS_SOLID, 0, lineColor_});
    const Brush oldBrush = dc.selectBrush(Brush{BS_NULL});
    const RECT& r = rect();
    dc.rectangle(r.left, r.top, r.right + 1, r.bottom + 1);
    dc.selectBrush(oldBrush);
    dc.selectPen(oldPen);
}
