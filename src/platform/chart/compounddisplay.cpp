#include "platform/chart/compounddisplay.h"

#include <algorithm>
#include <cmath>

#include "platform/gdi/devicecontext.h"
#include "platform/gdi/textformat.h"

namespace {

// Lengths and widths of axis parts grow with the device like the layout.
int scaled(int pixels, int factor) { return pixels * std::max(1, factor); }

bool isBlank(const std::string& text) { return text.find_first_not_of(' ') == std::string::npos; }

// A filled rectangle of `width` centred on x from y down `length` pixels.
void verticalTick(DeviceContext& dc, int x, int y, int width, int length, COLORREF color)
{
    dc.fillRect({x - width / 2, y, x - width / 2 + width, y + length}, Brush{BS_SOLID, color});
}

}  // namespace

int ChartCompoundDisplay::yOfValue(double value) const
{
    const RECT& p = plot_->rect();
    const ChartRange& r = plot_->valueRange();
    return static_cast<int>(std::floor(p.bottom - (value - r.low) * ((p.bottom - p.top) / (r.high - r.low)) + 0.5));
}

int ChartCompoundDisplay::xOfTime(double time) const
{
    const RECT& p = plot_->rect();
    const ChartRange& r = plot_->timeRange();
    return static_cast<int>(std::floor(p.left + (time - r.low) * ((p.right - p.left) / (r.high - r.low)) + 0.5));
}

void ChartCompoundDisplay::draw(ChartPaint& paint)
{
    drawFill(paint);
    if (!plot_) return;
    const RECT& p = plot_->rect();
    if (valueScale_) {
        valueScale_->setRange(plot_->valueRange().low, plot_->valueRange().high);
        valueScale_->generateLabels(paint, p.bottom - p.top);
    }
    if (timeScale_) {
        timeScale_->setRange(plot_->timeRange().low, plot_->timeRange().high);
        timeScale_->generateLabels(paint, p.right - p.left);
    }
    drawGrid(paint);
    plot_->draw(paint);
    drawValueAxis(paint);
    drawTimeAxis(paint);
}

void ChartCompoundDisplay::drawGrid(ChartPaint& paint) const
{
    DeviceContext& dc = paint.dc;
    const RECT& p = plot_->rect();
    dc.saveDC();
    dc.intersectClipRect(p.left, p.top, p.right, p.bottom);
    dc.setBkMode(TRANSPARENT);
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
    if (!valueScale_ || !(plot_->valueRange().high > plot_->valueRange().low)) return;
    DeviceContext& dc = paint.dc;
    const int f = dc.sx();
    const RECT& p = plot_->rect();
    const int tickLength = valueTicks_ ? scaled(valueTicks_->majorLength, f) : 0;
    {
        ChartTextScope text(dc, valueScale_->textStyle());
        const int h = dc.getTextMetrics().tmHeight;
        for (const ScaleLabel& label : valueScale_->labels()) {
            const int y = yOfValue(label.value);
            if (valueTicks_ && tickLength > 0) {
                const int w = scaled(valueTicks_->majorWidth, f);
                dc.fillRect({p.left - tickLength, y - w / 2, p.left, y - w / 2 + w}, Brush{BS_SOLID, valueTicks_->majorColor});
            }
            RECT box{rect().left, y - h, p.left - tickLength - scaled(1, f), y + h};
            dc.drawText(label.text, box, DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_NOCLIP);
        }
    }
    if (valueTitle_ && !valueTitle_->text().empty()) {
        // Written upwards along the left edge of the value band, centred on the plot.
        ChartTextScope text(dc, valueTitle_->style());
        QPainter& painter = dc.painter();
        painter.save();
        painter.setPen(toQColor(valueTitle_->style().color));
        painter.translate(rect().left + scaled(2, f), (p.top + p.bottom) / 2);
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
    const int f = dc.sx();
    const RECT& p = plot_->rect();
    const auto& labels = timeScale_->labels();
    int tickLength = 0;
    if (timeTicks_ && timeTicks_->majorLength > 0) {
        const ChartTickMarks& t = *timeTicks_;
        tickLength = scaled(t.majorLength, f);
        for (std::size_t i = 0; i < labels.size(); ++i) {
            const int x = xOfTime(labels[i].value);
            verticalTick(dc, x, p.bottom, scaled(t.majorWidth, f), tickLength, t.majorColor);
            if (i + 1 < labels.size() && t.minorCount > 0) {
                const int next = xOfTime(labels[i + 1].value);
                for (int m = 1; m <= t.minorCount; ++m)
                    verticalTick(dc, x + (next - x) * m / (t.minorCount + 1), p.bottom, scaled(t.minorWidth, f),
                                 scaled(t.minorLength, f), t.minorColor);
            }
        }
    }
    int textBottom = p.bottom + tickLength;
    {
        ChartTextScope text(dc, timeScale_->textStyle());
        // Labels centred on their ticks, kept inside the frame; one that would
        // run into the previous label is left out.
        int previousRight = rect().left - 1;
        const int gap = dc.getTextMetrics().tmAveCharWidth;
        for (const ScaleLabel& label : labels) {
            if (isBlank(label.text)) continue;
            RECT box{0, 0, 0, 0};
            dc.drawText(label.text, box, DT_CALCRECT | DT_NOPREFIX | DT_CENTER);
            const int width = box.right - box.left;
            int left = std::clamp(xOfTime(label.value) - width / 2, rect().left, std::max(rect().left, rect().right - width));
            if (left <= previousRight + gap) continue;
            const int top = p.bottom + tickLength + scaled(2, f);
            RECT target{left, top, left + width, top + box.bottom - box.top};
            dc.drawText(label.text, target, DT_CENTER | DT_NOPREFIX | DT_NOCLIP);
            previousRight = left + width;
            textBottom = std::max(textBottom, target.bottom);
        }
    }
    if (timeTitle_ && !timeTitle_->text().empty()) {
        ChartTextScope text(dc, timeTitle_->style());
        RECT box{p.left, textBottom + scaled(4, f), p.right, rect().bottom};
        dc.drawText(timeTitle_->text(), box, DT_CENTER | DT_NOPREFIX | DT_SINGLELINE | DT_NOCLIP);
    }
}
