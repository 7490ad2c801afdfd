#include "history/chart/cdisplay.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "history/chart/partitionpoint.h"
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
    // With `segments` the segments are collected there for one call that draws
    // them all (solid one-pixel pens, whose batched lines are pixel for pixel
    // the same), else each is drawn at once. Hit records go to `hits`.
    SeriesWalk(ChartPaint& paint, const CDisplay& display, const CDisplay::Mapping& map, std::size_t timeGroup,
               const ChartDataGroup& times, const ChartDataGroup& values, bool visible,
               std::vector<SEGMENT>* segments, std::vector<HitRecord>& hits)
        : paint_(paint), display_(display), map_(map), timeGroup_(timeGroup), times_(times), values_(values),
          visible_(visible), segments_(segments), hits_(hits)
    {
    }

    // Starts the walk at sample `first`, whose predecessor gives the previous value.
    void start(std::size_t first)
    {
        havePrevious_ = first > 0;
        if (havePrevious_) previous_ = values_.value(first - 1);
    }
    CDisplay::WalkState state() const { return {penDown_, last_, previous_, havePrevious_}; }
    void restore(const CDisplay::WalkState& s)
    {
        penDown_ = s.penDown;
        last_ = s.last;
        previous_ = s.previous;
        havePrevious_ = s.havePrevious;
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
        const int top = map_.y(s.max);
        const int bottom = map_.y(s.min);
        lineTo(POINT{x, map_.y(values_.value(first))});
        if (top != bottom) segment(POINT{x, top}, POINT{x, bottom});
        last_ = POINT{x, map_.y(values_.value(last))};
        hits_.push_back({x, top, bottom, timeGroup_, first, last, &display_});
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
        hits_.push_back({p.x, p.y, p.y, timeGroup_, index, index, &display_});
        lineTo(p);
    }

    // With the pen up the point only lowers it; a segment to the point itself leaves no mark.
    void lineTo(POINT p)
    {
        if (penDown_ && p != last_) segment(last_, p);
        penDown_ = true;
        last_ = p;
    }

    void segment(POINT from, POINT to)
    {
        if (!visible_) return;
        if (segments_) {
            segments_->push_back({from, to});
            return;
        }
        paint_.dc.moveTo(from.x, from.y);
        paint_.dc.lineTo(to.x, to.y);
    }

    ChartPaint& paint_;
    const CDisplay& display_;
    const CDisplay::Mapping& map_;
    std::size_t timeGroup_;
    const ChartDataGroup& times_;
    const ChartDataGroup& values_;
    bool visible_;
    std::vector<SEGMENT>* segments_;
    std::vector<HitRecord>& hits_;
    bool penDown_ = false;
    POINT last_;
    double previous_ = 0.0;
    bool havePrevious_ = false;
};

// The first index after i (up to end) whose time falls right of column x,
// the samples i.. being in time order and sample i in column x: from a guess
// one column's worth of samples on, galloping to bracket the boundary, then halving.
std::size_t columnEnd(const ChartDataGroup& times, const CDisplay::Mapping& map, int x, std::size_t i,
                      std::size_t end, double perColumn)
{
    auto inColumn = [&](std::size_t k) { return map.x(times.value(k)) == x; };
    std::size_t guess = std::clamp(i + static_cast<std::size_t>(perColumn), i + 1, end);
    std::size_t lo, hi;  // inColumn(lo - 1), and hi == end or !inColumn(hi)
    if (guess < end && inColumn(guess)) {
        lo = guess + 1;
        std::size_t step = 1;
        while (lo + step - 1 < end && inColumn(lo + step - 1)) {
            lo += step;
            step *= 2;
        }
        hi = std::min(end, lo + step - 1);
    } else {
        hi = guess;
        std::size_t step = 1;
        while (step < hi - i && !inColumn(hi - step)) {
            hi -= step;
            step *= 2;
        }
        lo = step < hi - i ? hi - step + 1 : i + 1;
    }
    return partitionPoint(lo, hi, inColumn);
}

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
    const RECT clip{r.left - 1, r.top - 1, r.right + 2, r.bottom + 2};
    const std::size_t seriesCount = scope().last < static_cast<std::ptrdiff_t>(scope().first)
                                        ? 0
                                        : (static_cast<std::size_t>(scope().last) - scope().first) / 2 + 1;
    drawings_.resize(seriesCount);
    for (std::size_t j = 0; j < seriesCount; ++j) {
        const std::size_t g = scope().first + 2 * j;
        const int counter = scope().counterOf(g);
        const ChartDataGroup* times = store.find(g);
        const ChartDataGroup* values = store.find(g + 1);
        if (!times || !values) continue;
        const ChartStyle& style = times->style();
        const auto pen = seriesPen(style, counter, seriesLineWidth(style.lineWidth, dpi), 0);
        if (pen) dc.selectPen(*pen);
        const bool thinSolid = pen && pen->style == PS_SOLID && pen->width <= 1;
        if (!thinSolid) {
            std::vector<HitRecord> hits;
            plotSeries(paint, g, *times, *values, pen && pen->style != PS_NULL, nullptr, hits,
                       walkRange(*times, *values, false), nullptr, nullptr);
            paint.chart.addHitRecords(hits);
            continue;
        }
        // A solid one-pixel curve is drawn again as it was while its samples,
        // the mapping and the pen stay the same, and continued from its last
        // column when samples were only appended (or old ones dropped before it).
        SeriesDrawing& d = drawings_[j];
        const bool sameView = d.valid && d.mapping == map && d.clip == clip && d.pen == *pen;
        const Extent now{times->firstSequence(), times->size(), values->firstSequence(), values->size()};
        if (!(sameView && d.extent == now)) {
            const WalkRange range = walkRange(*times, *values, true);
            const std::uint64_t head = now.timesHead;
            const bool continues = sameView && range.reducible == d.reducible &&
                                   now.timesHead == now.valuesHead && d.extent.timesHead == d.extent.valuesHead &&
                                   head >= d.extent.timesHead &&
                                   head + range.first == d.walkFrom &&
                                   head + now.timesSize >= d.extent.timesHead + d.extent.timesSize &&
                                   d.resume.walked && d.resume.sample >= head;
            if (continues) {
                // Records of the kept columns count their samples from the new front.
                const std::size_t dropped = static_cast<std::size_t>(head - d.extent.timesHead);
                d.segments.resize(d.resume.segments);
                d.hits.resize(d.resume.hits);
                for (HitRecord& h : d.hits) {
                    h.first -= dropped;
                    h.last -= dropped;
                }
                const Resume from = d.resume;
                plotSeries(paint, g, *times, *values, true, &d.segments, d.hits, range, &from, &d.resume);
            } else {
                d.segments.clear();
                d.hits.clear();
                plotSeries(paint, g, *times, *values, true, &d.segments, d.hits, range, nullptr, &d.resume);
            }
            d.valid = true;
            d.mapping = map;
            d.clip = clip;
            d.pen = *pen;
            d.extent = now;
            d.reducible = range.reducible;
            d.walkFrom = head + range.first;
        }
        dc.drawSegments(d.segments);
        paint.chart.addHitRecords(d.hits);
    }
    dc.restoreDC(level);
}

CDisplay::WalkRange CDisplay::walkRange(const ChartDataGroup& times, const ChartDataGroup& values, bool batched) const
{
    const Mapping& map = mapping_;
    const RECT& r = rect();
    const std::size_t n = std::min(times.size(), values.size());
    WalkRange range{0, n, false, false};
    if (n == 0) return range;
    // Samples far outside the plot leave no mark: with times in order only
    // the visible ones and one beyond each side are walked.
    const bool ordered = times.nonDecreasing();
    if (ordered) {
        auto columnOf = [&](std::size_t i) { return map.x(times.value(i)); };
        const auto firstIn =
            partitionPoint(std::size_t{0}, n, [&](std::size_t i) { return columnOf(i) < r.left - outsideColumns; });
        const auto endIn =
            partitionPoint(firstIn, n, [&](std::size_t i) { return columnOf(i) <= r.right + outsideColumns; });
        range.first = firstIn > 0 ? firstIn - 1 : 0;
        range.end = std::min(n, endIn + 1);
    }
    // Dense columns are reduced only where that draws the same pixels: solid
    // one-pixel lines (drawn in one batch) without steps.
    const std::uint8_t timeFlags = times.flagsIn(range.first, range.end);
    range.reducible = ordered && batched && !(timeFlags & ChartDataGroup::DigitalFlag);
    // Columns need checking for missing samples only where the series has any.
    range.gaps = ((timeFlags | values.flagsIn(range.first, range.end)) & ChartDataGroup::NullFlag) != 0;
    return range;
}

void CDisplay::plotSeries(ChartPaint& paint, std::size_t g, const ChartDataGroup& times, const ChartDataGroup& values,
                          bool visible, std::vector<SEGMENT>* segments, std::vector<HitRecord>& hits,
                          const WalkRange& range, const Resume* from, Resume* last) const
{
    const Mapping& map = mapping_;
    if (last) *last = Resume{};
    if (range.first >= range.end) return;
    SeriesWalk walk(paint, *this, map, g, times, values, visible, segments, hits);
    // A continued drawing resumes where its last column (or sample) began.
    std::size_t begin = range.first;
    if (from && from->walked) {
        begin = static_cast<std::size_t>(from->sample - times.firstSequence());
        walk.restore(from->state);
    } else {
        walk.start(range.first);
    }
    Resume mark;
    auto remember = [&](std::size_t i) {
        mark = Resume{times.firstSequence() + i, segments ? segments->size() : 0, hits.size(), walk.state(), true};
    };
    const std::size_t end = range.end;
    if (!range.reducible) {
        for (std::size_t i = begin; i < end; ++i) {
            remember(i);
            walk.sample(i);
        }
    } else {
        // Samples per column where they are spread evenly: the first guess at
        // where the next column starts, so finding it reads few samples.
        const double perColumn = static_cast<double>(end - range.first) /
                                 std::max(1, map.x(times.value(end - 1)) - map.x(times.value(range.first)) + 1);
        for (std::size_t i = begin; i < end;) {
            remember(i);
            const int x = map.x(times.value(i));
            const std::size_t j = columnEnd(times, map, x, i, end, perColumn);
            const bool dense = j - i > 4;
            if (dense && !(range.gaps &&
                           ((times.flagsIn(i, j) | values.flagsIn(i, j)) & ChartDataGroup::NullFlag))) {
                walk.column(x, i, j - 1);
            } else {
                for (std::size_t k = i; k < j; ++k) walk.sample(k);
            }
            i = j;
        }
    }
    if (last) *last = mark;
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
