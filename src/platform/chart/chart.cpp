/*
 * Draws components in order while collecting hit records, then answers point and group queries
 * from those records and the frames' plots.
 */
#include "platform/chart/chart.h"

#include <cstdlib>

#include "platform/chart/compounddisplay.h"
#include "platform/chart/display.h"
#include "platform/gdi/devicecontext.h"

void Chart::draw(DeviceContext& dc)
{
    // Cleared first so hitTest sees only this drawing's records.
    hits_.clear();
    ChartPaint paint{dc, *this};
    drawing_ = true;
    const int level = dc.saveDC();
    // The saved device state and drawing_ are restored on both the normal and the exception path.
    try {
        for (ChartComponent* component : drawn_) component->draw(paint);
    } catch (...) {
        dc.restoreDC(level);
        drawing_ = false;
        throw;
    }
    dc.restoreDC(level);
    drawing_ = false;
}

std::optional<ChartHit> Chart::hitTest(POINT point) const
{
    // Newest records come first, so the sample drawn on top wins; the y test widens the record's
    // span by hitRadius.
    for (auto it = hits_.rbegin(); it != hits_.rend(); ++it) {
        const HitRecord& r = *it;
        if (std::abs(point.x - r.x) >= hitRadius || point.y <= r.yTop - hitRadius || point.y >= r.yBottom + hitRadius)
            continue;
        // A one-sample record needs no further test; otherwise the display picks the sample, and a
        // miss moves on to earlier records.
        if (r.first == r.last) return ChartHit{r.group, r.first};
        if (const auto index = r.display->sampleAt(data_, r, point)) return ChartHit{r.group, *index};
    }
    return std::nullopt;
}

ChartDisplay* Chart::plotAt(POINT point) const
{
    for (ChartComponent* component : drawn_) {
        const auto* frame = dynamic_cast<const ChartCompoundDisplay*>(component);
        if (!frame || !frame->plot()) continue;
        const RECT& r = frame->plot()->rect();
        // Left and top edges count as inside, right and bottom as outside; the first frame in
        // drawing order wins.
        if (point.x >= r.left && point.x < r.right && point.y >= r.top && point.y < r.bottom) return frame->plot();
    }
    return nullptr;
}

const ChartDisplay* Chart::plotOf(std::size_t group) const
{
    for (ChartComponent* component : drawn_) {
        const auto* frame = dynamic_cast<const ChartCompoundDisplay*>(component);
        if (frame && frame->plot() && frame->plot()->scope().contains(group)) return frame->plot();
    }
    return nullptr;
}
