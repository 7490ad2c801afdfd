/*
 * Draws a strip frame around one plot. draw lays both scales out over the plot's ranges and pixel
 * size, then paints the grid lines, the plot, and the value and time axes on top, in that order.
 * The labels made in the layout step are read by the grid, tick and label drawing, so layout has
 * to come first. yOfValue and xOfTime map data to pixels of the plot rectangle, and each caller
 * checks that the range is not empty before mapping. valueBandNeeded lays out and measures the
 * same labels, so a caller can size the band left of the plot before drawing.
 */
#include "platform/chart/compounddisplay.h"

#include <algorithm>
#include <cmath>

#include "platform/chart/axislayout.h"
#include "platform/gdi/devicecontext.h"
#include "platform/gdi/textformat.h"

namespace {

// Also true for an empty string, since find_first_not_of then returns npos.
bool isBlank(const std::string& text) { return text.find_first_not_of(' ') == std::string::npos; }

// A filled rectangle of `width` centred on x from y down `length` pixels.
void verticalTick(DeviceContext& dc, int x, int y, int width, int length, COLORREF color)
{
    // Example: width 3 at x 10 fills columns 9 to 11; an even width 4 fills 8 to 11, one more
    // column left of x than right.
    dc.fillRect({x - width / 2, y, x - width / 2 + width, y + length}, Brush{BS_SOLID, color});
}

// The width of a single line of text in the device context's font.
int textWidth(DeviceContext& dc, const std::string& text)
{
    RECT box{0, 0, 0, 0};
    // DT_CALCRECT only measures: it widens box to fit the text and draws nothing.
    dc.drawText(text, box, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    return box.right - box.left;
}

}  // namespace

int ChartCompoundDisplay::yOfValue(double value) const
{
    const RECT& p = plot_->rect();
    const ChartRange& r = plot_->valueRange();
    // The range is flipped so that low sits on the bottom edge, and adding 0.5 before floor rounds
    // to the nearest pixel. Example: a plot 0..100 high with range 0..50 puts value 25 at 100 - 25
    // × 2 = 50.
    return static_cast<int>(std::floor(p.bottom - (value - r.low) * ((p.bottom - p.top) / (r.high - r.low)) + 0.5));
}

int ChartCompoundDisplay::xOfTime(double time) const
{
    const RECT& p = plot_->rect();
    const ChartRange& r = plot_->timeRange();
    // The same mapping across, with low on the left edge: time 30 over 0..60 on a plot from 10 to
    // 210 gives 10 + 30 × 200 / 60 = 110.
    return static_cast<int>(std::floor(p.left + (time - r.low) * ((p.right - p.left) / (r.high - r.low)) + 0.5));
}

void ChartCompoundDisplay::draw(ChartPaint& paint)
{
    drawFill(paint);
    // The fill is painted even without a plot; every step after this needs plot_.
    if (!plot_) return;
    const RECT& p = plot_->rect();
    layoutValueAxis(paint, p.bottom - p.top);
    if (timeScale_) {
        timeScale_->setRange(plot_->timeRange().low, plot_->timeRange().high);
        timeScale_->generateLabels(paint, p.right - p.left);
    }
    // Grid lines come before the plot so the plot draws over them, and after both layouts because
    // they read the scales' labels.
    drawGrid(paint);
    plot_->draw(paint);
    drawValueAxis(paint);
    drawTimeAxis(paint);
}

void ChartCompoundDisplay::layoutValueAxis(ChartPaint& paint, int length)
{
    if (!valueScale_) return;
    valueScale_->setRange(plot_->valueRange().low, plot_->valueRange().high);
    valueScale_->generateLabels(paint, length);
}

bool ChartCompoundDisplay::showsValueAxis() const
{
    return plot_ && valueScale_ && plot_->valueRange().high > plot_->valueRange().low;
}

int ChartCompoundDisplay::valueTickLength(double f) const
{
    return valueTicks_ && valueTicks_->majorLength > 0 ? deviceLength(valueTicks_->majorLength, f) : 0;
}

int ChartCompoundDisplay::valueBandNeeded(ChartPaint& paint, int length)
{
    if (!showsValueAxis()) return 0;
    // The labels are made here as well, so the band can be measured before draw runs.
    layoutValueAxis(paint, length);
    DeviceContext& dc = paint.dc;
    int widest = 0;
    {
        ChartTextScope text(dc, valueScale_->textStyle());
        for (const ScaleLabel& label : valueScale_->labels()) widest = std::max(widest, textWidth(dc, label.text));
    }
    int titleHeight = 0;
    if (valueTitle_ && !valueTitle_->text().empty()) {
        ChartTextScope text(dc, valueTitle_->style());
        titleHeight = dc.getTextMetrics().tmHeight;
    }
    // The tick length and the scale factor both use dc.sx(), as drawValueAxis does, so the
    // measured band matches what is drawn.
    return valueBandWidth(widest, titleHeight, valueTickLength(dc.sx()), dc.sx());
}

void ChartCompoundDisplay::drawGrid(ChartPaint& paint) const
{
    DeviceContext& dc = paint.dc;
    const RECT& p = plot_->rect();
    dc.saveDC();
    // Clipping to the plot keeps grid lines off the axes; saveDC with restoreDC(-1) undoes the
    // clip, pen and background mode together.
    dc.intersectClipRect(p.left, p.top, p.right, p.bottom);
    dc.setBkMode(TRANSPARENT);
    // The range checks keep xOfTime and yOfValue from dividing by a zero-length range.
    if (timeGrid_ && timeScale_ && plot_->timeRange().high > plot_->timeRange().low) {
        dc.selectPen(timeGrid_->pen);
        for (const ScaleLabel& label : timeScale_->labels()) {
            const int x = xOfTime(label.value);
            dc.moveTo(x, p.top);
            dc.lineTo(x, p.bottom);
        }
    }
    if (valueGrid_ && valueScale_ && plot_->valueRange().high > plot_->valueRange().low) {
        dc.selectPen(valueGrid_->pen);
        for (const ScaleLabel& label : valueScale_->labels()) {
            const int y = yOfValue(label.value);
            dc.moveTo(p.left, y);
            dc.lineTo(p.right, y);
        }
    }
    dc.restoreDC(-1);
}

void ChartCompoundDisplay::drawValueAxis(ChartPaint& paint) const
{
    if (!showsValueAxis()) return;
    DeviceContext& dc = paint.dc;
    const double f = dc.sx();
    const RECT& p = plot_->rect();
    const int tickLength = valueTickLength(f);
    {
        ChartTextScope text(dc, valueScale_->textStyle());
        const int h = dc.getTextMetrics().tmHeight;
        for (const ScaleLabel& label : valueScale_->labels()) {
            const int y = yOfValue(label.value);
            if (tickLength > 0) {
                const int w = deviceLength(valueTicks_->majorWidth, f);
                // The tick runs outwards from the plot's left edge, w pixels thick and centred on
                // y.
                dc.fillRect({p.left - tickLength, y - w / 2, p.left, y - w / 2 + w}, Brush{BS_SOLID, valueTicks_->majorColor});
            }
            // The box runs from the frame's left edge to a gap before the tick and is 2 × h high,
            // centred on y, so DT_VCENTER centres the text on its tick.
            RECT box{rect().left, y - h, p.left - tickLength - deviceLength(valueband::labelGap, f), y + h};
            dc.drawText(label.text, box, DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_NOCLIP);
        }
    }
    if (valueTitle_ && !valueTitle_->text().empty()) {
        // Written upwards along the left edge of the value band, centred on the plot.
        ChartTextScope text(dc, valueTitle_->style());
        QPainter& painter = dc.painter();
        painter.save();
        painter.setPen(toQColor(valueTitle_->style().color));
        // After the -90° rotation, local x points up and local y points right, so the rectangle
        // below spans the plot's height, centred on its middle, and is one text line wide from the
        // edge margin.
        painter.translate(rect().left + deviceLength(valueband::edgeMargin, f), (p.top + p.bottom) / 2);
        painter.rotate(-90);
        const int length = p.bottom - p.top;
        painter.drawText(QRect(-length / 2, 0, length, dc.getTextMetrics().tmHeight), Qt::AlignHCenter | Qt::AlignTop,
                         QString::fromStdString(valueTitle_->text()));
        painter.restore();
    }
}

void ChartCompoundDisplay::drawTimeAxis(ChartPaint& paint) const
{
    if (!timeScale_ || !(plot_->timeRange().high > plot_->timeRange().low)) return;
    DeviceContext& dc = paint.dc;
    const double f = dc.sx();
    const RECT& p = plot_->rect();
    const auto& labels = timeScale_->labels();
    // Stays 0 without major ticks, so the labels then start right under the plot.
    int tickLength = 0;
    if (timeTicks_ && timeTicks_->majorLength > 0) {
        const ChartTickMarks& t = *timeTicks_;
        tickLength = deviceLength(t.majorLength, f);
        for (std::size_t i = 0; i < labels.size(); ++i) {
            const int x = xOfTime(labels[i].value);
            verticalTick(dc, x, p.bottom, deviceLength(t.majorWidth, f), tickLength, t.majorColor);
            // Minor ticks are spread evenly between neighbouring labels in integer steps: labels
            // at 100 and 200 with minorCount 4 give ticks at 120, 140, 160 and 180. None follow
            // the last label.
            if (i + 1 < labels.size() && t.minorCount > 0) {
                const int next = xOfTime(labels[i + 1].value);
                for (int m = 1; m <= t.minorCount; ++m)
                    verticalTick(dc, x + (next - x) * m / (t.minorCount + 1), p.bottom, deviceLength(t.minorWidth, f),
                                 deviceLength(t.minorLength, f), t.minorColor);
            }
        }
    }
    int textBottom = p.bottom + tickLength;
    {
        ChartTextScope text(dc, timeScale_->textStyle());
        // Labels centred on their ticks, kept inside the frame and thinned
        // evenly where they would run into each other.
        std::vector<std::size_t> shown;
        std::vector<TimeLabelBox> boxes;
        std::vector<RECT> sizes;
        for (std::size_t i = 0; i < labels.size(); ++i) {
            // Blank labels get no box, so they take no room when labels are placed.
            if (isBlank(labels[i].text)) continue;
            RECT box{0, 0, 0, 0};
            dc.drawText(labels[i].text, box, DT_CALCRECT | DT_NOPREFIX | DT_CENTER);
            // shown maps a box's index back to its label; boxes and sizes stay parallel to it.
            shown.push_back(i);
            boxes.push_back({xOfTime(labels[i].value), box.right - box.left});
            sizes.push_back(box);
        }
        // The average character width is the spacing passed to placeTimeLabels for neighbouring
        // labels.
        const int gap = dc.getTextMetrics().tmAveCharWidth;
        // Labels start 2 scaled pixels below the ticks.
        const int top = p.bottom + tickLength + deviceLength(2, f);
        for (const PlacedLabel& placed : placeTimeLabels(boxes, rect().left, rect().right, gap)) {
            const RECT& size = sizes[placed.index];
            RECT target{placed.left, top, placed.left + boxes[placed.index].width, top + size.bottom - size.top};
            dc.drawText(labels[shown[placed.index]].text, target, DT_CENTER | DT_NOPREFIX | DT_NOCLIP);
            // textBottom follows the lowest label drawn, so the title clears multi-line labels.
            textBottom = std::max(textBottom, target.bottom);
        }
    }
    if (timeTitle_ && !timeTitle_->text().empty()) {
        ChartTextScope text(dc, timeTitle_->style());
        // The title spans the plot's width, from 4 scaled pixels below the lowest label or tick
        // down to the frame's bottom.
        RECT box{p.left, textBottom + deviceLength(4, f), p.right, rect().bottom};
        dc.drawText(timeTitle_->text(), box, DT_CENTER | DT_NOPREFIX | DT_SINGLELINE | DT_NOCLIP);
    }
}
