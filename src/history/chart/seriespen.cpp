/*
 * Picks and draws a series' pen. A line type or an override selects a pattern. Patterns 1 and 2
 * take a default colour and style from the series counter, 4 to 8 take a style with the series'
 * colour, and 0 draws nothing. Widths scale with the device's horizontal resolution over the
 * screen's.
 */
#include "history/chart/seriespen.h"

#include <array>

#include "platform/chart/chart.h"
#include "platform/gdi/devicecaps.h"
#include "platform/gdi/devicecontext.h"

namespace {

// The default pens of the series counters: colours 0..15, styles by counter / 8.
constexpr std::array<COLORREF, 16> defaultColors{0x0000FF, 0x008000, 0xFF0000, 0x00FFFF, 0xFFFF00, 0xFF00FF,
                                                 0x000080, 0x008080, 0x800000, 0x800080, 0x0080FF, 0x80FF00,
                                                 0xFF0080, 0xFF8000, 0x8000FF, 0x00FF80};
constexpr std::array<int, 8> defaultStyles{PS_SOLID, PS_DASH,    PS_DOT,        PS_DASHDOT,
                                           PS_SOLID, PS_DASHDOT, PS_DASHDOTDOT, PS_NULL};

// The screen's resolution, read once.
int screenLogPixelsX()
{
    static const int dpi = DisplayContext().getDeviceCaps(LOGPIXELSX);
    return dpi;
}

Pen makePen(int style, int width, COLORREF color)
{
    // The last Pen argument is true only for dashed styles wider than one pixel.
    const bool dashed = style >= PS_DASH && style <= PS_DASHDOTDOT;
    return Pen{style, width, color, dashed && width > 1};
}

}  // namespace

// Line type 0 gives 4 and 4 gives 8; −1 or 5 give 2.
int patternOfLineType(int lineType) { return lineType >= 0 && lineType <= 4 ? lineType + 4 : 2; }

int seriesLineWidth(int styleWidth, int deviceLogPixelsX)
{
    const double r = static_cast<double>(deviceLogPixelsX) / screenLogPixelsX();
    // The ratio is rounded to a whole factor: 600 over 96 dpi is 6.25, so the factor is 6. A ratio
    // below 0.5 gives width 0.
    return (styleWidth > 0 ? styleWidth : 1) * static_cast<int>(r + 0.5);
}

std::optional<Pen> seriesPen(const ChartStyle& style, int counter, int width, int patternOverride)
{
    int pattern = patternOverride != 0 ? patternOverride : patternOfLineType(style.lineType);
    if (pattern == 2) pattern = 1;
    if (pattern == 0) return std::nullopt;
    if (pattern == 1) {
        // Cast to unsigned so the indexes stay inside the tables: the colour is the counter mod
        // 16, the style is counter / 8 mod 8. Counter 9 gives colour 9 and style 1.
        const unsigned c = static_cast<unsigned>(counter);
        return makePen(defaultStyles[(c / 8) % 8], width, defaultColors[c % 16]);
    }
    // Patterns above 8 get a solid one-pixel pen with colour 0.
    if (pattern > 8) return Pen{PS_SOLID, 1, 0};
    return makePen(pattern - 4, width, style.color);
}

void drawSeriesSegment(ChartPaint& paint, int x1, int y1, int x2, int y2, const ChartStyle& style, int counter,
                       int patternOverride)
{
    DeviceContext& dc = paint.dc;
    const int width = seriesLineWidth(style.lineWidth, dc.getDeviceCaps(LOGPIXELSX));
    if (!paint.chart.drawing()) return;
    const auto pen = seriesPen(style, counter, width, patternOverride);
    if (!pen) return;
    // The background mode and pen are saved and put back around the line, leaving the device
    // context as it was found.
    const int mode = dc.setBkMode(TRANSPARENT);
    const Pen old = dc.selectPen(*pen);
    dc.moveTo(x1, y1);
    dc.lineTo(x2, y2);
    dc.selectPen(old);
    dc.setBkMode(mode);
}
