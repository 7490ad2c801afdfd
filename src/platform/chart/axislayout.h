#pragma once
// Where the texts of a strip frame's axes go: how wide the value band must be
// for the value labels and the axis title, and which time labels are drawn
// where. Pure rules in device pixels; the frame measures the texts and draws.

#include <cstddef>
#include <span>
#include <vector>

// The parts of the value band, in 1/96 inch, from the frame's left edge to the
// plot: a margin, the axis title written upwards (when there is one) and a gap,
// the labels (right-aligned), a gap, the tick marks.
namespace valueband {
constexpr int edgeMargin = 2;
constexpr int titleGap = 2;
constexpr int labelGap = 1;
}  // namespace valueband

// How far right of the frame's left edge a plot must start so that no value
// label is cut and the title does not run into the labels, on a device with
// the layout factor f: the margin, the title's line height titleHeight and its
// gap (both left out when titleHeight is 0), the widest label, the label gap
// and tickLength.
int valueBandWidth(int widestLabel, int titleHeight, int tickLength, double f);

// A time label to place: the x of its tick and its text's width.
struct TimeLabelBox {
    int centre;
    int width;
};

// A time label that is drawn: its index among the boxes and its left edge.
struct PlacedLabel {
    std::size_t index;
    int left;
};

// Which time labels are drawn and where. Each label is centred on its tick and
// moved inside left .. right (a label wider than that starts at left). When
// neighbours would come closer than `gap`, the labels are thinned evenly:
// every k-th label counted back from the last one (the window's end, which is
// thus always drawn), with the smallest k that keeps every two drawn labels
// more than `gap` apart. The result is in axis order.
std::vector<PlacedLabel> placeTimeLabels(std::span<const TimeLabelBox> boxes, int left, int right, int gap);
