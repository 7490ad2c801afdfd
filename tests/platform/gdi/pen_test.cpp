// Pens: which pixels a line sets, per style and width.

#include "gditest.h"

namespace {

using Runs = std::vector<std::pair<int, int>>;

class PenTest : public GdiTest {
protected:
    // A horizontal line from x = 10 to x = 190 at y = 10 with `pen`.
    static QImage line(const Pen& pen, int bkMode = TRANSPARENT)
    {
        QImage image = makeImage(200, 21, 96);
        DeviceContext dc(image);
        dc.setBkMode(bkMode);
        dc.setBkColor(RGB(0, 0, 255));
        dc.selectPen(pen);
        dc.moveTo(10, 10);
        dc.lineTo(190, 10);
        return image;
    }
    // The lengths of the ink runs and gaps from the first run on: on, off, on, ...
    static std::vector<int> pattern(const Runs& runs, std::size_t count)
    {
        std::vector<int> lengths;
        for (std::size_t i = 0; i + 1 < runs.size() && lengths.size() < count; ++i) {
            lengths.push_back(runs[i].second);
            lengths.push_back(runs[i + 1].first - runs[i].first - runs[i].second);
        }
        lengths.resize(std::min(lengths.size(), count));
        return lengths;
    }
};

TEST_F(PenTest, CosmeticSolidLineSetsEveryPixelButTheLast)
{
    const QImage image = line(Pen{PS_SOLID, 0, RGB(255, 0, 0)});
    EXPECT_EQ(inkRuns(image, 10), (Runs{{10, 180}}));
    EXPECT_EQ(inkBox(image), QRect(10, 10, 180, 1));
    EXPECT_TRUE(onlyWhiteAnd(image, qRgb(255, 0, 0)));
}

TEST_F(PenTest, DashesRunOnAcrossConsecutiveShortLines)
{
    // A dense curve: short lines, each drawn with moveTo to the last end and
    // lineTo, with the pen selected again for each, as the series drawing does.
    const auto segments = [](const Pen& pen, int step) {
        QImage image = makeImage(200, 21, 96);
        DeviceContext dc(image);
        dc.setBkMode(TRANSPARENT);
        for (int x = 10; x < 190; x += step) {
            const Pen old = dc.selectPen(pen);
            dc.moveTo(x, 10);
            dc.lineTo(std::min(x + step, 190), 10);
            dc.selectPen(old);
        }
        return image;
    };
    for (const Pen& pen : {Pen{PS_DASH, 0, 0}, Pen{PS_DASHDOT, 1, 0}, Pen{PS_DASH, 3, 0, true}, Pen{PS_DOT, 2, 0, true}}) {
        const QImage whole = line(pen);
        ASSERT_GT(inkRuns(whole, 10).size(), 3u) << pen.style << "/" << pen.width;
        for (const int step : {1, 2, 7}) {
            const QImage dense = segments(pen, step);
            // Every row of the pen's band; Qt's wide stroker may set a stray pixel
            // row just outside it on a piece that starts mid-dash.
            for (int y = 10 - pen.width / 2; y <= 10 + pen.width / 2; ++y)
                EXPECT_EQ(inkRuns(dense, y), inkRuns(whole, y)) << pen.style << "/" << pen.width << " step " << step << " row " << y;
        }
    }

    // A line that does not start at the last end starts the pattern afresh.
    QImage apart = makeImage(200, 21, 96);
    {
        DeviceContext dc(apart);
        dc.selectPen(Pen{PS_DASH, 0, 0});
        dc.moveTo(10, 10);
        dc.lineTo(20, 10);
        dc.moveTo(30, 10);
        dc.lineTo(60, 10);
    }
    EXPECT_EQ(inkRuns(apart, 10), (Runs{{10, 10}, {30, 18}, {54, 6}}));
}

TEST_F(PenTest, CosmeticStylesUseThePlatformPatterns)
{
    const struct {
        int style;
        std::vector<int> expected;
    } cases[] = {
        {PS_DASH, {18, 6, 18, 6}},
        {PS_DOT, {3, 3, 3, 3}},
        {PS_DASHDOT, {9, 6, 3, 6, 9, 6}},
        {PS_DASHDOTDOT, {9, 3, 3, 3, 3, 3, 9, 3}},
    };
    for (const auto& c : cases) {
        for (int width : {0, 1}) {
            const QImage image = line(Pen{c.style, width, 0});
            const Runs runs = inkRuns(image, 10);
            ASSERT_FALSE(runs.empty());
            EXPECT_EQ(runs.front().first, 10) << c.style;
            EXPECT_EQ(pattern(runs, c.expected.size()), c.expected) << "style " << c.style << " width " << width;
            EXPECT_EQ(inkBox(image).height(), 1);
        }
    }
}

TEST_F(PenTest, GeometricWidePensDashInMultiplesOfTheWidthWithSquareCaps)
{
    // Each dash is its pattern length plus half the width of cap at both ends,
    // each gap as much shorter: a 3-pixel dashed pen is 6 on, 12 off before
    // the caps, 9 and 9 after.
    const struct {
        int style;
        std::vector<int> expected;
    } cases[] = {
        {PS_DASH, {9, 9, 9, 9}},
        {PS_DOT, {4, 6, 4, 6}},
        {PS_DASHDOT, {9, 9, 4, 9, 9, 9}},
        {PS_DASHDOTDOT, {9, 6, 4, 6, 4, 6, 9, 6}},
    };
    for (const auto& c : cases) {
        const QImage image = line(Pen{c.style, 3, RGB(0, 128, 0), true});
        EXPECT_EQ(pattern(inkRuns(image, 10), c.expected.size()), c.expected) << "style " << c.style;
        EXPECT_EQ(inkRuns(image, 9), inkRuns(image, 10));
        EXPECT_EQ(inkRuns(image, 11), inkRuns(image, 10));
        EXPECT_EQ(inkBox(image).top(), 9);
        EXPECT_EQ(inkBox(image).height(), 3);
        EXPECT_TRUE(onlyWhiteAnd(image, qRgb(0, 128, 0)));
    }
}

TEST_F(PenTest, PlainWidePensAreSolidAndNullPensDrawNothing)
{
    const QImage wide = line(Pen{PS_DASH, 4, 0});
    EXPECT_EQ(inkRuns(wide, 10).size(), 1u);
    EXPECT_EQ(inkBox(wide).height(), 4);
    EXPECT_TRUE(inkBox(line(Pen{PS_NULL, 1, 0})).isEmpty());
}

TEST_F(PenTest, OpaqueBackgroundFillsTheGapsOfDashedLines)
{
    const QImage image = line(Pen{PS_DASH, 0, 0}, OPAQUE);
    EXPECT_EQ(image.pixel(20, 10), qRgb(0, 0, 0));
    EXPECT_EQ(image.pixel(30, 10), qRgb(0, 0, 255));
    EXPECT_EQ(inkRuns(image, 10), (Runs{{10, 180}}));
}

TEST_F(PenTest, SegmentFromAPointToItselfLeavesNoMark)
{
    QImage image = makeImage(20, 20, 96);
    DeviceContext dc(image);
    for (int width : {0, 5}) {
        dc.selectPen(Pen{PS_SOLID, width, 0, width > 1});
        dc.moveTo(10, 10);
        dc.lineTo(10, 10);
    }
    EXPECT_TRUE(inkBox(image).isEmpty());
}

}  // namespace
