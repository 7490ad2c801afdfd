#pragma once
// The colours of the history chart, derived from the control's background.

#include "platform/gdi/gditypes.h"

struct ChartColors {
    COLORREF fill;  // background, strip frames and legend
    COLORREF text;  // texts, tick marks and the lines of plots and legend
    COLORREF grid;  // grid lines
};

// The chart's colours on the background colour back (an RGB colour; the
// byte above blue is ignored). By the integer mean of the three channels:
// black (mean 0) gets grey texts and grid; dark backgrounds (mean up to 127)
// white texts and a grid halfway from the background to white; light ones
// black texts and a grid halfway from the background to black.
ChartColors deriveChartColors(COLORREF back);
