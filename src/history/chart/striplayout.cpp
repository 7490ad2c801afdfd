#include "history/chart/striplayout.h"

#include <algorithm>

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
void placeStrips(StripLayout& layout, const std::vector<RECT>& strips, POINT origin, PlotInsets insets, int sy)
{
    for (std::size_t i = 0; i < strips.size(); ++i) {
        const RECT& strip = strips[i];
        const int frameBottom = i == 0 ? strip.bottom + timeBand * sy : strip.bottom;
        layout.frames.push_back(
            {strip.left - origin.x, strip.top - origin.y, strip.right - origin.x, frameBottom - origin.y});
        layout.plots.push_back(
            {strip.left + insets.left, strip.top + insets.top, strip.right - insets.right, strip.bottom});
    }
}

// The height of each strip in a band of available pixels.
std::vector<int> stripHeights(int available, int screenDpi, int sy, const std::vector<StripGeometry>& strips)
{
    std::vector<std::int64_t> fixed(strips.size(), 0);
    std::int64_t fixedTotal = 0;
    std::int64_t automatic = 0;
    for (std::size_t i = 0; i < strips.size(); ++i) {
        if (strips[i].autoHeight) {
            ++automatic;
        } else {
            fixed[i] = static_cast<std::int64_t>(screenDpi * static_cast<double>(strips[i].heightMm) / 25.4) * sy;
            fixedTotal += fixed[i];
        }
    }
    const bool tooSmall = available < fixedTotal + kMinAutoHeight * automatic;
    const std::int64_t shared = automatic > 0 ? (available - fixedTotal) / automatic : 0;
    std::vector<int> heights;
    for (std::size_t i = 0; i < strips.size(); ++i) {
        const std::int64_t height = tooSmall                ? available / static_cast<std::int64_t>(strips.size())
                                    : strips[i].autoHeight ? shared
                                                           : fixed[i];
        heights.push_back(static_cast<int>(std::clamp<std::int64_t>(height, 0, std::max(available, 0))));
    }
    return heights;
}

}  // namespace

StripLayout layoutStrips(const RECT& chart, int sx, int sy, int screenDpi, bool legend, int legendMeasured,
                         const std::vector<StripGeometry>& strips)
{
    StripLayout layout{};
    layout.origin = {chart.left, chart.top};
    layout.legendHeight = legend ? legendMeasured + 1 : 0;
    const int bandBottom = chart.bottom - timeBand * sy - layout.legendHeight;
    const int available = bandBottom - chart.top;

    std::vector<RECT> rects;
    int bottom = bandBottom;
    for (const int height : stripHeights(available, screenDpi, sy, strips)) {
        rects.push_back({chart.left, bottom - height, chart.right, bottom});
        bottom -= height;
    }
    placeStrips(layout, rects, {chart.left, chart.top}, {plotIndent * sx, topMargin * sy, rightMargin * sx}, sy);

    const int legendTop = available + timeBand * sy;
    layout.legend = {0, legendTop, chart.width() - 1, legendTop + layout.legendHeight};
    return layout;
}

StripLayout layoutPrintedStrips(const RECT& printable, int sx, int sy, int legendHeight96, int stripCount)
{
    const RECT area{printable.left + printMargin * sx, printable.top + printMargin * sy,
                    printable.right - printMargin * sx, printable.bottom - printMargin * sy};
    StripLayout layout{};
    layout.origin = {area.left, area.top};
    layout.legendHeight = legendHeight96 * sy;
    const int bandBottom = area.bottom - (timeBand + legendHeight96) * sy;
    const std::int64_t band = std::max(bandBottom - area.top, 0);

    std::vector<RECT> rects;
    for (int m = 0; m < stripCount; ++m) {
        const int bottom = bandBottom - static_cast<int>(m * band / stripCount);
        rects.push_back({area.left, bottom - static_cast<int>(band / stripCount), area.right, bottom});
    }
    placeStrips(layout, rects, {area.left, area.top}, {valueBand * sx, topMargin * sy, 0}, sy);

    layout.legend = {valueBand * sx, area.height() - layout.legendHeight, area.width(), area.height()};
    return layout;
}
