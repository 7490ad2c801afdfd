#include "history/chart/striplayout.h"

#include <ostream>
#include <utility>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

void PrintTo(const RECT& r, std::ostream* os)
{
    *os << "(" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ")";
}

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr StripGeometry automatic{true, 0};
constexpr StripGeometry fixed50mm{false, 50};  // 188 pixels on a 96-dpi screen

// The vertical extent (top, bottom) of each rectangle.
std::vector<std::pair<int, int>> spans(const std::vector<RECT>& rects)
{
    std::vector<std::pair<int, int>> result;
    for (const RECT& r : rects) result.emplace_back(r.top, r.bottom);
    return result;
}

using Spans = std::vector<std::pair<int, int>>;

TEST(StripLayout, StripsShareTheBandAboveTimeLabelsAndLegend)
{
    // 600 high: legend 40 + 1, time band 75, 484 left for the strips.
    const RECT chart{0, 0, 800, 600};
    const struct {
        const char* name;
        int bottom;
        std::vector<StripGeometry> strips;
        Spans frames;  // bottom strip first; it reaches over the time band
    } cases[] = {
        {"automatic", 600, {automatic, automatic, automatic}, {{323, 559}, {162, 323}, {1, 162}}},
        {"fixed and automatic", 600, {fixed50mm, automatic, automatic}, {{296, 559}, {148, 296}, {0, 148}}},
        {"fixed only", 600, {fixed50mm, fixed50mm}, {{296, 559}, {108, 296}}},
        // 188 fixed + 10 for each automatic strip: just fits.
        {"automatic at their minimum", 324, {fixed50mm, automatic, automatic}, {{20, 283}, {10, 20}, {0, 10}}},
        // One pixel less: every strip the same share of 207.
        {"too small", 323, {fixed50mm, automatic, automatic}, {{138, 282}, {69, 138}, {0, 69}}},
        {"fixed too tall", 600, {fixed50mm, fixed50mm, fixed50mm}, {{323, 559}, {162, 323}, {1, 162}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const StripLayout layout = layoutStrips({0, 0, 800, c.bottom}, 1, 1, 96, true, 40, c.strips, 0);
        EXPECT_EQ(spans(layout.frames), c.frames);
        for (const RECT& frame : layout.frames) {
            EXPECT_EQ(frame.left, chart.left);
            EXPECT_EQ(frame.right, chart.right);
        }
        EXPECT_EQ(layout.legendHeight, 41);
        EXPECT_EQ(layout.legend, (RECT{0, c.bottom - 41, 799, c.bottom}));
    }
}

TEST(StripLayout, PlotsInDeviceCoordinatesFramesRelativeToTheChart)
{
    const StripLayout layout =
        layoutStrips({10, 20, 810, 620}, 1, 1, 96, true, 40, {automatic, automatic, automatic}, 0);
    EXPECT_THAT(layout.frames, ElementsAre(RECT{0, 323, 800, 559}, RECT{0, 162, 800, 323}, RECT{0, 1, 800, 162}));
    // 56 in from the left, 12 from the right, 16 below the strip's top; the
    // bottom plot ends where the time band starts.
    EXPECT_THAT(layout.plots,
                ElementsAre(RECT{66, 359, 798, 504}, RECT{66, 198, 798, 343}, RECT{66, 37, 798, 182}));
    EXPECT_EQ(layout.legend, (RECT{0, 559, 799, 600}));
}

TEST(StripLayout, WithoutLegendTheStripsReachDownToTheTimeBand)
{
    const StripLayout layout = layoutStrips({0, 0, 800, 600}, 1, 1, 96, false, 40, {automatic, automatic}, 0);
    EXPECT_EQ(layout.legendHeight, 0);
    EXPECT_EQ(layout.legend, (RECT{0, 600, 799, 600}));
    EXPECT_EQ(spans(layout.frames), (Spans{{263, 600}, {1, 263}}));
}

TEST(StripLayout, DeviceFactorsScaleBandsAndFixedHeights)
{
    // sx = sy = 2: time band 150, fixed strip 2 × 188, plots 112 in, 24 short
    // of the right edge and 32 below the top; the legend takes its own height.
    const StripLayout layout = layoutStrips({0, 0, 1600, 1200}, 2, 2, 96, true, 80, {fixed50mm, automatic}, 0);
    EXPECT_EQ(layout.legendHeight, 81);
    EXPECT_EQ(layout.legend, (RECT{0, 1119, 1599, 1200}));
    EXPECT_EQ(spans(layout.frames), (Spans{{593, 1119}, {0, 593}}));
    EXPECT_THAT(layout.plots, ElementsAre(RECT{112, 625, 1576, 969}, RECT{112, 32, 1576, 593}));
}

TEST(StripLayout, AWideValueAxisMovesEveryPlotAlike)
{
    // Labels that need 90 pixels move both plots; 40 leave them at 56.
    for (const auto& [axisWidth, left] : {std::pair{90, 90}, std::pair{40, 56}}) {
        const StripLayout layout = layoutStrips({0, 0, 800, 600}, 1, 1, 96, false, 0, {automatic, automatic}, axisWidth);
        for (const RECT& plot : layout.plots) {
            EXPECT_EQ(plot.left, left) << axisWidth;
            EXPECT_EQ(plot.right, 788) << axisWidth;
        }
    }
}

TEST(StripLayout, ResolutionsBelow96DpiLayOutInProportion)
{
    const struct {
        double factor;  // dpi / 96
        RECT chart;
        RECT frame;
        RECT plot;
        RECT legend;
    } cases[] = {
        // 72 dpi: time band 56, plot 42 in, 9 short of the right edge, 12 below the top.
        {0.75, {0, 0, 600, 450}, {0, 0, 600, 419}, {42, 12, 591, 363}, {0, 419, 599, 450}},
        // 48 dpi: time band 38, plot 28 in, 6 short, 8 below.
        {0.5, {0, 0, 400, 300}, {0, 0, 400, 269}, {28, 8, 394, 231}, {0, 269, 399, 300}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.factor);
        const StripLayout layout = layoutStrips(c.chart, c.factor, c.factor, 96, true, 30, {automatic}, 0);
        EXPECT_THAT(layout.frames, ElementsAre(c.frame));
        EXPECT_THAT(layout.plots, ElementsAre(c.plot));
        EXPECT_EQ(layout.legend, c.legend);
    }
}

TEST(StripLayout, FixedHeightsFollowTheScreenResolution)
{
    // 50 mm at 120 dpi: 236 pixels.
    const StripLayout layout = layoutStrips({0, 0, 800, 600}, 1, 1, 120, false, 0, {fixed50mm, automatic}, 0);
    EXPECT_EQ(spans(layout.frames), (Spans{{289, 600}, {0, 289}}));
}

TEST(StripLayout, NoStripsLeavesTheLegendOnly)
{
    const StripLayout layout = layoutStrips({0, 0, 800, 600}, 1, 1, 96, true, 40, {}, 0);
    EXPECT_THAT(layout.frames, IsEmpty());
    EXPECT_THAT(layout.plots, IsEmpty());
    EXPECT_EQ(layout.legend, (RECT{0, 559, 799, 600}));
}

TEST(StripLayout, AChartTooSmallForTheBandsGivesEmptyStripsNotInvertedOnes)
{
    // 100 high: the legend and time band leave -16.
    const StripLayout layout = layoutStrips({0, 0, 800, 100}, 1, 1, 96, true, 40, {automatic, fixed50mm}, 0);
    EXPECT_EQ(spans(layout.frames), (Spans{{-16, 59}, {-16, -16}}));
    for (const RECT& plot : layout.plots) EXPECT_TRUE(plot.isEmpty());
}

TEST(PrintedStripLayout, SixHundredDpiPage)
{
    // 8 × 11 inches; margins 288, time band 450, legend 246 measured on the printer.
    const StripLayout layout = layoutPrintedStrips({0, 0, 4800, 6600}, 6, 6, 246, 3, 0);
    // Area 288 .. 4512 × 288 .. 6312; band 288 .. 5616, 1776 per strip.
    EXPECT_THAT(layout.frames,
                ElementsAre(RECT{0, 3552, 4224, 5778}, RECT{0, 1776, 4224, 3552}, RECT{0, 0, 4224, 1776}));
    // Plots 360 right of the area's left edge, 96 below the strip's top, to
    // the area's right edge; the bottom one ends 450 above its frame.
    EXPECT_THAT(layout.plots, ElementsAre(RECT{648, 3936, 4512, 5616}, RECT{648, 2160, 4512, 3840},
                                          RECT{648, 384, 4512, 2064}));
    EXPECT_EQ(layout.legendHeight, 246);
    EXPECT_EQ(layout.legend, (RECT{360, 5778, 4224, 6024}));
}

TEST(PrintedStripLayout, AWideValueAxisMovesThePlotsNotTheLegend)
{
    const StripLayout layout = layoutPrintedStrips({0, 0, 4800, 6600}, 6, 6, 246, 2, 500);
    for (const RECT& plot : layout.plots) EXPECT_EQ(plot.left, 288 + 500);
    EXPECT_EQ(layout.legend.left, 360);
}

TEST(PrintedStripLayout, StripsShareTheBandEquallyWhateverTheirSettings)
{
    // Band 100 high over 3 strips: bottoms at 0, 33 and 66 pixels above its
    // bottom, each 33 high.
    const StripLayout layout = layoutPrintedStrips({0, 0, 1000, 100 + 75 + 2 * 48}, 1, 1, 0, 3, 0);
    EXPECT_EQ(spans(layout.frames), (Spans{{67, 175}, {34, 67}, {1, 34}}));
    EXPECT_EQ(layout.legend, (RECT{60, 175, 904, 175}));
}

TEST(PrintedStripLayout, OffsetPageAndNoStrips)
{
    const StripLayout offset = layoutPrintedStrips({100, 200, 1100, 1200}, 1, 1, 0, 1, 0);
    EXPECT_THAT(offset.frames, ElementsAre(RECT{0, 0, 904, 904}));
    EXPECT_THAT(offset.plots, ElementsAre(RECT{208, 264, 1052, 1077}));

    const StripLayout none = layoutPrintedStrips({0, 0, 4800, 6600}, 6, 6, 246, 0, 0);
    EXPECT_THAT(none.frames, IsEmpty());
    EXPECT_THAT(none.plots, IsEmpty());
    EXPECT_EQ(none.legend, (RECT{360, 5778, 4224, 6024}));
}

}  // namespace
