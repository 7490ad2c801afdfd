/*
 * Derives the chart's fill, text and grid colours from the mean brightness of a background colour.
 * The helpers split a COLORREF into its bytes, with red lowest, and rebuild it by applying one
 * rule to each channel.
 */
#include "history/chart/chartcolors.h"

namespace {

int red(COLORREF c) { return c & 0xFF; }
int green(COLORREF c) { return c >> 8 & 0xFF; }
int blue(COLORREF c) { return c >> 16 & 0xFF; }

template <class ChannelRule>
COLORREF eachChannel(COLORREF c, ChannelRule rule)
{
    return RGB(rule(red(c)), rule(green(c)), rule(blue(c)));
}

}  // namespace

ChartColors deriveChartColors(COLORREF back)
{
    constexpr COLORREF kGrey = RGB(0x66, 0x66, 0x66);
    const COLORREF fill = back & 0xFFFFFF;
    const int mean = (red(fill) + green(fill) + blue(fill)) / 3;
    if (mean == 0) return {fill, kGrey, kGrey};
    // This is halfway to white, rounded toward the background: a channel of 64 gives 255 − 191/2 =
    // 160.
    if (mean <= 127) return {fill, RGB(255, 255, 255), eachChannel(fill, [](int x) { return 255 - (255 - x) / 2; })};
    return {fill, RGB(0, 0, 0), eachChannel(fill, [](int x) { return x / 2; })};
}
