/*
 * Lays the legend out and draws it. `layout` walks the scope's groups, measures each label in the
 * text font, wraps the entries into rows and hands each entry's line and text rectangles to a
 * callback. `measureHeight` runs it with a callback that does nothing, only to get the height.
 * `draw` outlines the component rectangle and runs `layout` again from its corner, drawing each
 * line sample and label. Both passes use the same width, so they produce the same rows.
 */
#include "platform/chart/legend.h"

#include <algorithm>

#include "platform/chart/chart.h"
#include "platform/gdi/devicecontext.h"
#include "platform/gdi/textformat.h"

int ChartLegend::layout(ChartPaint& paint, int left, int top, int width,
                        const std::function<void(const Entry&)>& place) const
{
    DeviceContext& dc = paint.dc;
    const Font oldFont = dc.selectFont(textStyle_.font);
    const int h = dc.getTextMetrics().tmHeight;
    const int margin = deviceLength(4, dc.sx());
    const int sample = 2 * h;
    const int gap = h / 2;
    const int spacing = h;
    int x = left + margin;
    int y = top + margin;
    int rows = 0;
    // Visits groups first, first+2, first+4 and so on up to last; last is compared as a signed
    // value, so a negative last gives no entries.
    for (std::size_t g = scope_.first; static_cast<std::ptrdiff_t>(g) <= scope_.last; g += 2) {
        const ChartDataGroup* group = paint.chart.data().find(g);
        // A missing or unlabelled group gets no entry and does not count towards the rows.
        if (!group || group->label().empty()) continue;
        RECT box{0, 0, 0, 0};
        // DT_CALCRECT only measures, so box ends up as wide as the single-line label.
        dc.drawText(group->label(), box, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
        const int entryWidth = sample + gap + box.right - box.left;
        if (rows == 0) rows = 1;
        // Wraps only when the entry is not the first in its row, so an entry wider than the legend
        // still gets a row of its own.
        if (x > left + margin && x + entryWidth > left + width - margin) {
            x = left + margin;
            y += h + margin / 2;
            ++rows;
        }
        const int middle = y + h / 2;
        place(Entry{group, seriesCounter(paint.chart, g), {x, middle, x + sample, middle},
                    {x + sample + gap, y, x + entryWidth, y + h}});
        x += entryWidth + spacing;
    }
    dc.selectFont(oldFont);
    // Example: two rows, h 16, margin 4 give 8 + 32 + 2 = 42; with no entries the height is 0.
    return rows == 0 ? 0 : 2 * margin + rows * h + (rows - 1) * (margin / 2);
}

int ChartLegend::seriesCounter(const Chart&, std::size_t group) const { return scope_.counterOf(group); }

int ChartLegend::measureHeight(ChartPaint& paint, int width)
{
    measured_ = true;
    return layout(paint, 0, 0, width, [](const Entry&) {});
}

void ChartLegend::draw(ChartPaint& paint)
{
    if (!visible_) return;
    drawFill(paint);
    DeviceContext& dc = paint.dc;
    const RECT& r = rect();
    // A null brush outlines the rectangle without covering the fill drawFill just drew.
    const Pen oldPen = dc.selectPen(Pen{PS_SOLID, 0, lineColor_});
    const Brush oldBrush = dc.selectBrush(Brush{BS_NULL});
    dc.rectangle(r.left, r.top, r.right, r.bottom);
    dc.selectBrush(oldBrush);
    dc.selectPen(oldPen);
    const ChartTextScope text(dc, textStyle_);
    // Runs from the rectangle's corner with its width, so the rows match what measureHeight
    // reported for that width.
    layout(paint, r.left, r.top, r.right - r.left, [&](const Entry& e) {
        drawSegment(paint, e.line.left, e.line.top, e.line.right, e.line.bottom, e.group->style(), e.counter, 0);
        RECT text = e.text;
        dc.drawText(e.group->label(), text, DT_LEFT | DT_SINGLELINE | DT_NOPREFIX | DT_NOCLIP);
    });
}
