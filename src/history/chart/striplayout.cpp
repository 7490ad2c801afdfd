/*
 * Computes the rectangles of strips, plots and legend for the screen and the printed page. Both
 * layouts stack strip rectangles upwards from the bottom of the band above the time band and
 * legend. placeStrips then turns each rectangle into an origin-relative frame and a
 * device-coordinate plot inset by the margins. Bands in 1/96 inch become pixels through
 * deviceLength and the layout factors. On screen, stripHeights mixes fixed millimetre heights with
 * shared automatic ones; on paper every strip gets an equal share.
 */
#include "history/chart/striplayout.h"

#include <algorithm>
#include <cmath>

#include "platform/gdi/devicecaps.h"

using namespace stripbands;

namespace {

// An automatic strip is given at least this many pixels, else all strips share
// the band equally.
constexpr int kMinAutoHeight = 10;

struct PlotInsets {
    int left;
    int top;
    int right;
};

// Fills the frames and plots of layout from the strip rectangles (device
// coordinates, bottom strip first). The bottom strip's frame reaches down over
// the time band below it; its plot does not.
void placeStrips(StripLayout& layout, const std::vector<RECT>& strips, POINT origin, PlotInsets insets, double sy)
{
    for (std::size_t i = 0; i < strips.size(); ++i) {
        const RECT& strip = strips[i];
        // Only strip 0, the bottom one, stretches its frame over the time band; its plot still
        // ends at the strip's bottom.
        const int frameBottom = i == 0 ? strip.bottom + deviceLength(timeBand, sy) : strip.bottom;
        layout.frames.push_back(
            {strip.left - origin.x, strip.top - origin.y, strip.right - origin.x, frameBottom - origin.y});
        layout.plots.push_back(
            {strip.left + insets.left, strip.top + insets.top, strip.right - insets.right, strip.bottom});
    }
}

// The height of each strip in a band of available pixels.
std::vector<int> stripHeights(int available, int screenDpi, double sy, const std::vector<StripGeometry>& strips)
{
    // The 64-bit sums keep many large fixed heights from overflowing int.
    std::vector<std::int64_t> fixed(strips.size(), 0);
    std::int64_t fixedTotal = 0;
    std::int64_t automatic = 0;
    for (std::size_t i = 0; i < strips.size(); ++i) {
        if (strips[i].autoHeight) {
            ++automatic;
        } else {
            // Millimetres become screen pixels, truncated, then are scaled by sy and rounded. For
            // example, 20 mm at 96 dpi is 75.59, truncated to 75; times sy 2 that gives 150.
            const auto screenPixels = static_cast<std::int64_t>(screenDpi * static_cast<double>(strips[i].heightMm) / 25.4);
            fixed[i] = std::llround(static_cast<double>(screenPixels) * sy);
            fixedTotal += fixed[i];
        }
    }
    // Example: with 300 pixels, one fixed strip of 280 and two automatic strips, 300 ≥ 300 holds
    // and each automatic strip gets 10. With 299 pixels all three strips get 99.
    const bool tooSmall = available < fixedTotal + kMinAutoHeight * automatic;
    // The remainder of the division stays unused at the top of the band.
    const std::int64_t shared = automatic > 0 ? (available - fixedTotal) / automatic : 0;
    std::vector<int> heights;
    for (std::size_t i = 0; i < strips.size(); ++i) {
        const std::int64_t height = tooSmall                ? available / static_cast<std::int64_t>(strips.size())
                                    : strips[i].autoHeight ? shared
                                                           : fixed[i];
        // A negative band on a too-short chart gives every strip height 0.
        heights.push_back(static_cast<int>(std::clamp<std::int64_t>(height, 0, std::max(available, 0))));
    }
    return heights;
}

}  // namespace

StripLayout layoutStrips(const RECT& chart, double sx, double sy, int screenDpi, bool legend, int legendMeasured,
                         const std::vector<StripGeometry>& strips, int valueAxisWidth)
{
    StripLayout layout{};
    layout.origin = {chart.left, chart.top};
    layout.legendHeight = legend ? legendMeasured + 1 : 0;
    const int time = deviceLength(timeBand, sy);
    // The strip band ends above the time band and the legend; available turns negative on a very
    // short chart.
    const int bandBottom = chart.bottom - time - layout.legendHeight;
    const int available = bandBottom - chart.top;

    std::vector<RECT> rects;
    int bottom = bandBottom;
    for (const int height : stripHeights(available, screenDpi, sy, strips)) {
        rects.push_back({chart.left, bottom - height, chart.right, bottom});
        bottom -= height;
    }
    // The left inset is the larger of plotIndent and the widest value axis, so the pass with width
    // 0 starts the plots at plotIndent.
    const int indent = std::max(deviceLength(plotIndent, sx), valueAxisWidth);
    placeStrips(layout, rects, {chart.left, chart.top},
                {indent, deviceLength(topMargin, sy), deviceLength(rightMargin, sx)}, sy);

    // The legend's top is origin-relative: available + time equals chart.bottom − legendHeight −
    // chart.top.
    const int legendTop = available + time;
    layout.legend = {0, legendTop, chart.width() - 1, legendTop + layout.legendHeight};
    return layout;
}

StripLayout layoutPrintedStrips(const RECT& printable, double sx, double sy, int legendHeight, int stripCount,
                                int valueAxisWidth)
{
    const int marginX = deviceLength(printMargin, sx);
    const int marginY = deviceLength(printMargin, sy);
    const RECT area{printable.left + marginX, printable.top + marginY, printable.right - marginX,
                    printable.bottom - marginY};
    StripLayout layout{};
    layout.origin = {area.left, area.top};
    layout.legendHeight = legendHeight;
    const int bandBottom = area.bottom - deviceLength(timeBand, sy) - legendHeight;
    // Clamped to 0 on a too-small page; the 64-bit type keeps m * band from overflowing.
    const std::int64_t band = std::max(bandBottom - area.top, 0);

    std::vector<RECT> rects;
    for (int m = 0; m < stripCount; ++m) {
        // Strip m's bottom lies m/stripCount of the band up, rounded down, and each strip is
        // band/stripCount high. For example, a 1000-pixel band in 3 strips gives bottoms 0, 333
        // and 666 up, each strip 333 high.
        const int bottom = bandBottom - static_cast<int>(m * band / stripCount);
        rects.push_back({area.left, bottom - static_cast<int>(band / stripCount), area.right, bottom});
    }
    const int band96 = deviceLength(valueBand, sx);
    placeStrips(layout, rects, {area.left, area.top},
                {std::max(band96, valueAxisWidth), deviceLength(topMargin, sy), 0}, sy);

    // The printed legend is origin-relative and starts valueBand right of the area's left edge.
    layout.legend = {band96, area.height() - layout.legendHeight, area.width(), area.height()};
    return layout;
}
