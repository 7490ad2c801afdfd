#include "history/chart/cdisplay.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <ranges>
#include <vector>

#include "history/chart/seriespen.h"
#include "platform/chart/chart.h"
#include "platform/gdi/devicecaps.h"
#include "platform/gdi/devicecontext.h"

namespace {

constexpr double rangeEpsilon = 2.220446e-16;
// Columns this far outside the plot are still walked, so hit-test squares
// reaching into the plot and segments crossing its edge come out as drawn.
constexpr int outsideColumns = 8;

int clampTruncate(double v, int lo, int hi) { return static_cast<int>(std::clamp(v, double(lo), double(hi))); }

// A digital sample's states are drawn 2 % inside the strip's edges.
double digitalLevel(double v) { return v == 1.0 ? 0.98 : v == 0.0 ? 0.02 : v; }

// The walk over one series: maps samples to points, leaves hit records and
// draws each segment from the last point to the next as lineTo draws it.
class SeriesWalk {
public:
    SeriesWalk(ChartPaint& paint, const CDisplay& display, const CDisplay::Mapping& map, std::size_t timeGroup,
               const ChartDataGroup& times, const ChartDataGroup& values, bool visible)
        : paint_(paint), display_(display), map_(map), timeGroup_(timeGroup), times_(times), values_(values),
          visible_(visible)
    {
    }

    // Starts the walk at sample `first`, whose predecessor gives the previous value.
    void start(std::size_t first)
    {
        havePrevious_ = first > 0;
        if (havePrevious_) previous_ = values_.value(first - 1);
    }

    // One sample as the plot walks it: a data error, a break, a step, a point.
    void sample(std::size_t i)
    {
        const bool xNull = times_.isNull(i);
        const bool yNull = values_.isNull(i);
        if (xNull != yNull) throw ChartDataError{};
        const double y = values_.value(i);
        if (xNull) {
            penDown_ = false;
            remember(y);
            return;
        }
        const double t = times_.value(i);
        const bool digital = times_.isDigital(i);
        if (havePrevious_ && previous_ != y && digital) point(t, previous_, digital, i);
        point(t, y, digital, i);
        remember(y);
    }

    // The samples first..last of pixel column x, none of them missing or
    // digital. Their segments inside the column cover the pixels from the
    // highest sample to the lowest, less the lowest: one vertical line draws
    // the same, between the segments that enter and leave the column.
    void column(int x, std::size_t first, std::size_t last)
    {
        const RangeSummary::Result s = values_.summarize(first, last + 1);
        const int top = map_.y(values_.value(s.maxPos));
        const int bottom = map_.y(values_.value(s.minPos));
        lineTo(POINT{x, map_.y(values_.value(first))});
        if (visible_ && top != bottom) {
            paint_.dc.moveTo(x, top);
            paint_.dc.lineTo(x, bottom);
        }
        last_ = POINT{x, map_.y(values_.value(last))};
        paint_.chart.addHitRecord({x, top, bottom, timeGroup_, first, last, &display_});
        remember(values_.value(last));
    }

private:
    void remember(double y)
    {
        previous_ = y;
        havePrevious_ = true;
    }

    void point(double t, double v, bool digital, std::size_t index)
    {
        const POINT p{map_.x(t), map_.y(digital ? digitalLevel(v) : v)};
        paint_.chart.addHitRecord({p.x, p.y, p.y, timeGroup_, index, index, &display_});
        lineTo(p);
    }

    // With the pen up the point only lowers it; a segment to the point itself leaves no mark.
    void lineTo(POINT p)
    {
        if (penDown_ && visible_ && p != last_) {
            paint_.dc.moveTo(last_.x, last_.y);
            paint_.dc.lineTo(p.x, p.y);
        }
        penDown_ = true;
        last_ = p;
    }

    ChartPaint& paint_;
    const CDisplay& display_;
    const CDisplay::Mapping& map_;
    std::size_t timeGroup_;
    const ChartDataGroup& times_;
    const ChartDataGroup& values_;
    bool visible_;
    bool penDown_ = false;
    POINT last_;
    double previous_ = 0.0;
    bool havePrevious_ = false;
};

}  // namespace

int CDisplay::Mapping::x(double t) const { return clampTruncate((t - xmin) * xs + left + 0.5, lo, hi); }
int CDisplay::Mapping::y(double v) const { return clampTruncate(bottom - (v - ymin) * ys + 0.5, lo, hi); }

CDisplay::CDisplay() { setValueRange(0.0, 0.001); }

void CDisplay::drawData(ChartPaint& paint)
{
    if (scope().empty()) return;
    PlotSeries(paint);
}

void CDisplay::PlotSeries(ChartPaint& paint)
{
    const ChartRange& tr = timeRange();
    const ChartRange& vr = valueRange();
    if (!(tr.high - tr.low > rangeEpsilon) || !(vr.high - vr.low > rangeEpsilon)) return;
    DeviceContext& dc = paint.dc;
    const RECT& r = rect();
    const int dpi = dc.getDeviceCaps(LOGPIXELSX);
    mapping_ = Mapping{tr.low, vr.low, (r.right - r.left) / (tr.high - tr.low), (r.bottom - r.top) / (vr.high - vr.low),
                       r.left, r.bottom, dpi / 2 - 32768, 32767 - dpi / 2};
    const Mapping& map = mapping_;

    const int level = dc.saveDC();
    dc.intersectClipRect(r.left - 1, r.top - 1, r.right + 2, r.bottom + 2);
    dc.setBkMode(TRANSPARENT);
    const ChartDataStore& store = paint.chart.data();
    int counter = static_cast<int>(scope().first);
    for (std::size_t g = scope().first; static_cast<std::ptrdiff_t>(g) <= scope().last; g += 2, ++counter) {
        const ChartDataGroup* times = store.find(g);
        const ChartDataGroup* values = store.find(g + 1);
        if (!times || !values) continue;
        const std::size_t n = std::min(times->size(), values->size());
        if (n == 0) continue;
        const ChartStyle& style = times->style();
        const auto pen = seriesPen(style, counter, seriesLineWidth(style.lineWidth, dpi), 0);
        if (pen) dc.selectPen(*pen);

        // Samples far outside the plot leave no mark: with times in order only
        // the visible ones and one beyond each side are walked.
        std::size_t first = 0, end = n;
        const bool ordered = times->nonDecreasingFrom(0);
        if (ordered) {
            auto columnOf = [&](std::size_t i) { return map.x(times->value(i)); };
            const auto firstIn = *std::ranges::partition_point(
                std::views::iota(std::size_t{0}, n), [&](std::size_t i) { return columnOf(i) < r.left - outsideColumns; });
            const auto endIn = *std::ranges::partition_point(
                std::views::iota(firstIn, n), [&](std::size_t i) { return columnOf(i) <= r.right + outsideColumns; });
            first = firstIn > 0 ? firstIn - 1 : 0;
            end = std::min(n, endIn + 1);
        }
        // Dense columns are reduced only where that draws the same pixels: solid
        // one-pixel lines without steps.
        const bool thinSolid = pen && pen->style == PS_SOLID && pen->width <= 1;
        const bool reducible =
            ordered && thinSolid && !(times->summarize(first, end).flags & ChartDataGroup::DigitalFlag);

        SeriesWalk walk(paint, *this, map, g, *times, *values, pen && pen->style != PS_NULL);
        walk.start(first);
        if (!reducible) {
            for (std::size_t i = first; i < end; ++i) walk.sample(i);
            continue;
        }
        for (std::size_t i = first; i < end;) {
            // The samples of column x are i..j-1; found by galloping, then halving.
            const int x = map.x(times->value(i));
            std::size_t lo = i + 1, step = 1;
            while (lo + step < end && map.x(times->value(lo + step)) == x) {
                lo += step;
                step *= 2;
            }
            std::size_t j = lo;
            if (j < end && map.x(times->value(j)) == x) {
                const std::size_t hi = std::min(end, lo + step);
                j = *std::ranges::partition_point(std::views::iota(lo, hi),
                                                  [&](std::size_t k) { return map.x(times->value(k)) == x; });
            }
            const bool dense = j - i > 4;
            if (dense && !((times->summarize(i, j).flags | values->summarize(i, j).flags) & ChartDataGroup::NullFlag)) {
                walk.column(x, i, j - 1);
            } else {
                for (std::size_t k = i; k < j; ++k) walk.sample(k);
            }
            i = j;
        }
    }
    dc.restoreDC(level);
}

std::optional<std::size_t> CDisplay::sampleAt(const ChartDataStore& data, const HitRecord& record,
                                              POINT point) const
{
    const ChartDataGroup* values = data.find(record.group + 1);
    if (!values) return std::nullopt;
    for (std::size_t i = std::min(record.last + 1, values->size()); i-- > record.first;) {
        if (std::abs(point.y - mapping_.y(values->value(i))) < hitRadius) return i;
    }
    return std::nullopt;
}
