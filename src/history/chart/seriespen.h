#pragma once
// How a series' line is drawn: the pattern of its line type, the default pens
// by series counter, the width on the target device, and the segment routine
// that the plots and the legend share.

#include <optional>

#include "platform/chart/component.h"
#include "platform/chart/datagroup.h"
#include "platform/gdi/pen.h"

// The line pattern of a datapoint's line type: 0..4 give 4..8 (solid, dash,
// dot, dash-dot, dash-dot-dot); anything else 2 (the series' default pen).
int patternOfLineType(int lineType);

// The device's LOGPIXELSX over the screen's, rounded, times the style's
// width (1 when not above 0). 0 is a one-pixel cosmetic pen.
int seriesLineWidth(int styleWidth, int deviceLogPixelsX);

// The pen of a segment: `patternOverride` if not 0, else the style's pattern
// (pattern 2 asks for the default pen, like 1). None for pattern 0.
std::optional<Pen> seriesPen(const ChartStyle& style, int counter, int width, int patternOverride);

// Draws one segment of a series while its chart is drawing; the pen's width
// follows the device (seriesLineWidth).
void drawSeriesSegment(ChartPaint& paint, int x1, int y1, int x2, int y2, const ChartStyle& style, int counter,
                       int patternOverride);
