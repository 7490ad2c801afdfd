/*
 * The constructor selects the style's font, colour and transparent mode, keeping the previous
 * values; the destructor restores them in reverse order.
 */
#include "platform/chart/textstyle.h"

#include "platform/gdi/devicecontext.h"

ChartTextScope::ChartTextScope(DeviceContext& dc, const ChartTextStyle& style)
    : dc_(dc), font_(dc.selectFont(style.font)), color_(dc.setTextColor(style.color)), mode_(dc.setBkMode(TRANSPARENT))
{
}

ChartTextScope::~ChartTextScope()
{
    dc_.setBkMode(mode_);
    dc_.setTextColor(color_);
    dc_.selectFont(font_);
}
