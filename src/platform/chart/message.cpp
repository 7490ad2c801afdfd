/*
 * Shows a message centred in the component's rectangle. `box` measures the word-wrapped text in
 * the current font and centres a frame around it with padding on every side. `draw` selects the
 * text style first, because the measurement depends on it, then fills and outlines that frame and
 * draws the text inside.
 */
#include "platform/chart/message.h"

#include <algorithm>

#include "platform/chart/chart.h"
#include "platform/gdi/devicecaps.h"
#include "platform/gdi/devicecontext.h"
#include "platform/gdi/textformat.h"

namespace {

constexpr unsigned kTextFormat = DT_CENTER | DT_WORDBREAK | DT_NOPREFIX;
constexpr int kPadding = 8;  // between the frame and the text, in 1/96 inch

}  // namespace

RECT ChartMessage::box(DeviceContext& dc) const
{
    const RECT& area = rect();
    const int padding = deviceLength(kPadding, dc.sx());
    // The text may wrap within the area less four paddings; at least 1 keeps the wrap width
    // positive in a tiny area. Example: area 400 wide, padding 8, so lines wrap at 368 and the
    // frame is at most 384 wide.
    const int widest = std::max(1, area.right - area.left - 4 * padding);
    RECT text{0, 0, widest, 0};
    dc.drawText(text_, text, kTextFormat | DT_CALCRECT);
    // DT_CALCRECT can report more than widest for a single unbreakable word, so the frame width is
    // capped.
    const int width = std::min(text.right - text.left, widest) + 2 * padding;
    const int height = text.bottom - text.top + 2 * padding;
    const int left = (area.left + area.right - width) / 2;
    const int top = (area.top + area.bottom - height) / 2;
    return {left, top, left + width, top + height};
}

void ChartMessage::draw(ChartPaint& paint)
{
    if (text_.empty()) return;
    DeviceContext& dc = paint.dc;
    const ChartTextScope scope(dc, textStyle_);
    const RECT frame = box(dc);
    // The box is filled only when the component has a fill and the chart allows fills.
    if (fill() && paint.chart.fillsEnabled()) dc.fillRect(frame, Brush{BS_SOLID, *fill()});
    const Pen oldPen = dc.selectPen(Pen{PS_SOLID, 0, lineColor_});
    const Brush oldBrush = dc.selectBrush(Brush{BS_NULL});
    dc.rectangle(frame.left, frame.top, frame.right, frame.bottom);
    dc.selectBrush(oldBrush);
    dc.selectPen(oldPen);
    const int padding = deviceLength(kPadding, dc.sx());
    RECT text{frame.left + padding, frame.top + padding, frame.right - padding, frame.bottom - padding};
    dc.drawText(text_, text, kTextFormat | DT_NOCLIP);
}
