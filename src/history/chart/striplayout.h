#pragma once
// Where the strips of the history chart, their plots and the legend go, on
// screen and on the printed page.

#include <cstdint>
#include <vector>

#include "platform/gdi/gditypes.h"

// Bands around the plots, in 1/96 inch. A device turns them into pixels with
// its layout factors sx (widths) and sy (heights) (deviceFactor, deviceLength).
namespace stripbands {
constexpr int timeBand = 75;                // under the bottom plot: time labels and the window title
constexpr int valueBand = 60;               // left of each plot: value labels and the axis title (at least)
constexpr int plotIndent = valueBand - 4;   // how far right of its strip a plot starts on screen
constexpr int topMargin = 16;               // above each plot
constexpr int rightMargin = 12;             // right of each plot on screen
constexpr int printMargin = 48;             // around the printed chart: half an inch
}  // namespace stripbands

// A strip's height setting: shared with the other automatic strips, or fixed
// in millimetres.
struct StripGeometry {
    bool autoHeight;
    std::int32_t heightMm;
};

// The rectangles of one layout; strip 0 is the bottom strip.
struct StripLayout {
    std::vector<RECT> frames;  // relative to origin
    std::vector<RECT> plots;   // device (page) coordinates
    RECT legend;               // relative to origin
    int legendHeight;          // the legend's height in device pixels
    POINT origin;              // the chart's (or printed area's) top left corner, device coordinates
};

// The layout of the strips in the chart rectangle chart (device pixels) on a
// device with the layout factors sx and sy. The legend, when shown, takes
// legendMeasured + 1 pixels at the bottom, across the chart (0 .. width − 1),
// and the time band lies above it. The strips share the rest, stacked upwards
// from strip 0, which also holds the time band. A fixed strip is heightMm high
// on the screen (screenDpi dots per inch), times sy; the automatic strips share
// what the fixed ones leave. When that leaves an automatic strip less than 10
// pixels, every strip gets the same height instead. No strip is ever less than
// 0 or more than the whole band high. A plot leaves rightMargin on the right,
// topMargin above and, in strip 0, the time band below; on the left every plot
// leaves plotIndent, or valueAxisWidth device pixels where that is more (the
// widest value axis of all strips, so the plots keep one left edge).
StripLayout layoutStrips(const RECT& chart, double sx, double sy, int screenDpi, bool legend, int legendMeasured,
                         const std::vector<StripGeometry>& strips, int valueAxisWidth);

// The layout of stripCount strips on a printed page whose printable area is
// printable (page coordinates), on a printer with the layout factors sx and
// sy. The chart keeps half an inch off each edge of the printable area; the
// legend (legendHeight device pixels, 0 without a legend) takes the bottom of
// that area from valueBand right of its left edge to its right edge, with the
// time band above it; the strips share the rest equally. A plot leaves
// valueBand (or valueAxisWidth device pixels where that is more) on the left,
// topMargin above and, in strip 0, the time band below.
StripLayout layoutPrintedStrips(const RECT& printable, double sx, double sy, int legendHeight, int stripCount,
                                int valueAxisWidth);
