/*
 * Checks deriveChartColors against hand-worked cases: the fill is the background itself, and text
 * and grid follow the truncated mean of the three channels. A mean of 0 gives grey text and grid,
 * 1 to 127 white text, and 128 or more black text.
 */
#include "history/chart/chartcolors.h"

#include <gtest/gtest.h>

namespace {

// Grids on dark backgrounds lift each channel halfway towards white with the half rounded up, (c +
// 256) / 2: 0 gives 128 and 127 gives 191. On light backgrounds each channel is halved and
// truncated: 255 gives 127.
TEST(ChartColors, TextAndGridFollowTheMeanBrightnessOfTheBackground)
{
    constexpr COLORREF grey = RGB(0x66, 0x66, 0x66);
    constexpr COLORREF white = RGB(255, 255, 255);
    constexpr COLORREF black = RGB(0, 0, 0);
    const struct {
        COLORREF back;
        COLORREF text;
        COLORREF grid;
    } cases[] = {
        {RGB(0, 0, 0), grey, grey},
        {RGB(1, 1, 0), grey, grey},               // mean 0 after truncation
        {RGB(1, 1, 1), white, RGB(128, 128, 128)},
        {RGB(0, 0, 128), white, RGB(128, 128, 192)},
        {RGB(128, 127, 127), white, RGB(192, 191, 191)},  // mean 127
        {RGB(128, 128, 128), black, RGB(64, 64, 64)},
        {RGB(255, 255, 255), black, RGB(127, 127, 127)},
        {RGB(255, 0, 200), black, RGB(127, 0, 100)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.back);
        const ChartColors colors = deriveChartColors(c.back);
        EXPECT_EQ(colors.fill, c.back);
        EXPECT_EQ(colors.text, c.text);
        EXPECT_EQ(colors.grid, c.grid);
    }
}

// A COLORREF keeps red in its low byte, so 0x12000080 reads as red 128. Its mean is 42, which
// gives white text.
TEST(ChartColors, TheByteAboveBlueIsIgnored)
{
    const ChartColors colors = deriveChartColors(0x12000080);
    EXPECT_EQ(colors.fill, RGB(128, 0, 0));
    EXPECT_EQ(colors.text, RGB(255, 255, 255));
    EXPECT_EQ(colors.grid, RGB(192, 128, 128));
}

}  // namespace
