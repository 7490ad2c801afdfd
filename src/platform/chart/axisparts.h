#pragma once
// Tick marks and grid lines of an axis, in device pixels at 96 pixels per
// inch; drawing multiplies lengths and widths by the device's factor.

#include "platform/gdi/gditypes.h"
#include "platform/gdi/pen.h"

struct ChartTickMarks {
    int majorLength = 5;
    int majorWidth = 1;
    COLORREF majorColor = 0;
    int minorCount = 0;        // minor ticks between two major ones
    int minorLength = 0;
    int minorWidth = 1;
    COLORREF minorColor = 0;
};

// One line across the plot at each major tick (time) or label (value).
struct ChartGridLines {
    Pen pen;
};
