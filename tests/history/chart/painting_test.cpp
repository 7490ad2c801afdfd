// The control's paint: the design-time sample, Render without a window, the
// grey area without a chart, the transparent high-resolution paint, and the
// curves: steps on digital strips, gaps, wide dashed pens, clamping, hit
// testing, and the per-column reduction drawing the same pixels as every
// segment.

#include <random>

#include "paintingtest.h"

namespace {

// Where each run of red pixels starts along row y, from left to right (exclusive).
std::vector<int> redRunStarts(const QImage& image, int y, int left, int right)
{
    // Records each x where a red pixel follows a non-red one. A row that is already red at `left`
    // reports `left` as its first start, so a cut first dash still yields a start.
    std::vector<int> starts;
    bool on = false;
    for (int x = left; x < right; ++x) {
        // The alpha byte is masked off and only pure red counts, so a blended pixel ends a run.
        const bool red = (image.pixel(x, y) & 0xFFFFFF) == 0xFF0000;
        if (red && !on) starts.push_back(x);
        on = red;
    }
    return starts;
}

// With no datapoint configured, Render supplies a design-time sample datapoint. Its name, label,
// stored values and painted red are all checked.
TEST_F(PaintingTest, DesignSampleIsARedCurveEndingNow)
{
    const QImage image = render(800, 400);
    EXPECT_FALSE(ctrl->hasWindow()) << "the temporary window is gone after Render";
    ASSERT_EQ(ctrl->GetDatapointCount(), 1);
    EXPECT_EQ(ctrl->GetDatapointName(1), "Sample");
    EXPECT_EQ(ctrl->GetDatapointLabel(1), "Sample");
    // After the empty series' placeholder: eight samples over the window.
    const auto& values = ctrl->m_chart->data().group(1);
    // Index 0 is the placeholder of the empty series and indices 1 to 8 are the eight samples, so
    // value(8) is the last one.
    ASSERT_EQ(values.size(), 9u);
    EXPECT_TRUE(values.isNull(0));
    EXPECT_EQ(values.value(1), 30.0);
    EXPECT_EQ(values.value(8), 60.0);
    // Group 0 holds the times of the values in group 1. The tolerance of 1e-9 days is about 86
    // microseconds.
    EXPECT_NEAR(ctrl->m_chart->data().group(0).value(8), clock - hour / 8, 1e-9) << "the curve ends an eighth before now";
    EXPECT_GT(countColor(image, 0xFF0000, image.rect()), 300) << "a red curve";
}

// A datapoint is configured but no chart is built, so Render has no historic data to plot.
TEST_F(PaintingTest, ConfiguredDatapointsWithoutHistoryPaintGrey)
{
    addDatapoint("TI101", 0x00FF00);
    const QImage image = render(300, 200);
    // The bottom 28 rows are the toolbar band. Each count equals its area, 300 × 172 and 300 × 28,
    // so every pixel has the named colour.
    EXPECT_EQ(countColor(image, 0xC0C0C0, QRect(0, 0, 300, 200 - 28)), 300 * (200 - 28)) << "light grey above the toolbar";
    EXPECT_EQ(countColor(image, kWhite, QRect(0, 200 - 28, 300, 28)), 300 * 28);
}

TEST_F(PaintingTest, HighResolutionPaintLeavesOutFillsAndScalesLayout)
{
    // OLE_COLOR keeps blue in the third byte, while painted QRgb pixels keep blue in the low byte,
    // so this dark blue reads back as 0x000080.
    ctrl->SetBackColorProperty({0x800000});  // dark blue
    addDatapoint("TI101", 0x00FF00);
    buildHistoric();
    const QImage screen = paint(400, 300, 96);
    EXPECT_GT(countColor(screen, 0x000080, screen.rect()), 400 * 100) << "filled dark blue on a screen";
    // At 96 dpi the plot's left edge is 56 pixels.
    EXPECT_EQ(plot().left, 56);

    // The expected offsets below are exactly six times the 96-dpi ones.
    const QImage printer = paint(2400, 1800, 600);
    EXPECT_EQ(countColor(printer, 0x000080, printer.rect()), 0) << "no fills at 600 dpi";
    EXPECT_EQ(plot().left, 56 * 6);
    // The top sits one pixel above the scaled 16-pixel margin.
    EXPECT_EQ(plot().top, -1 + 16 * 6);
    // The 600-dpi paint suppresses fills only while it runs. The chart's flag is on again
    // afterwards, so the next screen paint fills.
    EXPECT_TRUE(ctrl->m_chart->fillsEnabled()) << "fills switched on again";
}

TEST_F(PaintingTest, ANewBackColourIsPaintedAtOnce)
{
    addDatapoint("TI101", 0x00FF00);
    buildHistoric();
    const QImage white = paint(400, 300, 96);
    ASSERT_EQ(countColor(white, 0x000080, white.rect()), 0);
    // As the colour page puts it: no other change follows that would rebuild the chart.
    ctrl->SetBackColorProperty({0x800000});  // dark blue
    // Size and resolution match the first paint, so the only change is the background property,
    // which was set without rebuilding the chart.
    const QImage blue = paint(400, 300, 96);
    EXPECT_GT(countColor(blue, 0x000080, blue.rect()), 400 * 100);
    // Text colour is derived from the background, so a dark fill brings white text.
    EXPECT_GT(countColor(blue, 0xFFFFFF, blue.rect()), 0) << "white texts on dark blue";
}

TEST_F(PaintingTest, DigitalStripDrawsStepsTwoPercentInsideItsEdges)
{
    // autoScale is off so minValue and maxValue fix the scale at 0 to 1, which makes the mapped
    // levels predictable.
    ctrl->m_strips[0]->isDigital = true;
    ctrl->m_strips[0]->autoScale = false;
    ctrl->m_strips[0]->minValue = 0;
    ctrl->m_strips[0]->maxValue = 1;
    const CAttributes& a = addDatapoint("XS1", 0x0000FF);
    buildHistoric();
    ctrl->AddSample(a, at(0.1), 0, {}, false);
    ctrl->AddSample(a, at(0.5), 1, {}, false);
    ctrl->AddSample(a, at(0.9), 0.5, {}, false);
    const QImage image = paint();
    const CDisplay::Mapping m = mapping();
    // Value 0 is drawn at 2 % and value 1 at 98 % of the strip's height, so y0 is the lower step
    // level and y1 the upper one.
    const int y0 = m.y(0.02), y1 = m.y(0.98), yHalf = m.y(0.5);
    const int x1 = m.x(at(0.5)), x2 = m.x(at(0.9));
    // The mapping adds 0.5 and truncates. With bottom 250 and top 10: 250 − 235.2 + 0.5 = 15.3,
    // giving 15.
    EXPECT_EQ(y1, static_cast<int>(plot().bottom - (plot().bottom - plot().top) * 0.98 + 0.5));
    const QRgb red = 0xFF0000;
    // Horizontal at the old value up to the new time, then vertical.
    EXPECT_EQ(image.pixel(x1 - 10, y0) & 0xFFFFFF, red);
    // At the second sample's time the curve rises vertically between the two levels.
    EXPECT_EQ(image.pixel(x1, (y0 + y1) / 2) & 0xFFFFFF, red);
    EXPECT_EQ(image.pixel(x1 + 10, y1) & 0xFFFFFF, red);
    // The third sample drops from the 98 % level to m.y(0.5), so the vertical at x2 passes through
    // the midpoint of y1 and yHalf.
    EXPECT_EQ(image.pixel(x2, (y1 + yHalf) / 2) & 0xFFFFFF, red) << "0.5 is drawn at half height after a step";
    // A straight segment between the first two samples would cross this midpoint. A step curve
    // leaves it unpainted.
    EXPECT_NE(image.pixel(x1 + (x2 - x1) / 2, (y0 + y1) / 2) & 0xFFFFFF, red) << "no diagonal";
}

TEST_F(PaintingTest, ASingleSampleBetweenMissingOnesLeavesNoMark)
{
    const CAttributes& a = addDatapoint("TI101", 0x0000FF);
    buildHistoric();
    // The last argument flags a sample missing. The one valid sample at 0.5 has no valid
    // neighbour, so no segment is drawn.
    ctrl->AddSample(a, at(0.2), 0, {}, true);
    ctrl->AddSample(a, at(0.5), 50, {}, false);
    ctrl->AddSample(a, at(0.8), 0, {}, true);
    const QImage image = paint();
    EXPECT_EQ(countColor(image, 0xFF0000, image.rect()), 0);
    // One hit record still covers the isolated sample.
    ASSERT_EQ(ctrl->m_chart->hitRecords().size(), 1u) << "the sample is still hit-testable";
}

TEST_F(PaintingTest, WideDashedPenStaysDashed)
{
    ctrl->m_strips[0]->autoScale = false;
    // Line type 1 at width 3. The expected period is 18 pixels, 6 of dash and 12 of gap.
    const CAttributes& a = addDatapoint("TI101", 0x0000FF, 1, 3);
    buildHistoric();
    ctrl->AddSample(a, at(0.0), 50, {}, false);
    ctrl->AddSample(a, at(1.0), 50, {}, false);
    const QImage image = paint(600, 300);
    const int y = mapping().y(50);
    // Dashes of 6 and gaps of 12 pixels, the square caps adding half the width at each end.
    const std::vector<int> rises = redRunStarts(image, y, plot().left, plot().right);
    // At least ten starts ensure several full periods are measured.
    ASSERT_GE(rises.size(), 10u);

    // The first dash may be cut by the clip at the plot's left edge.
    for (std::size_t k = 2; k < rises.size(); ++k) EXPECT_EQ(rises[k] - rises[k - 1], 18) << k;
    // One pixel right of a dash start and one row below is still red, so the line reaches beyond
    // its centre row.
    EXPECT_EQ((image.pixel(rises[1] + 1, y + 1) & 0xFFFFFF), 0xFF0000u) << "3 pixels wide";
}

TEST_F(PaintingTest, DenseDashedCurveKeepsItsPattern)
{
    ctrl->m_strips[0]->autoScale = false;
    const CAttributes& a = addDatapoint("TI101", 0x0000FF, 1);
    buildHistoric();
    // Several samples per pixel column: the curve is made of one-pixel segments.
    constexpr int samples = 3000;
    for (int k = 0; k <= samples; ++k) ctrl->AddSample(a, at(double(k) / samples), 50, {}, false);
    const QImage image = paint(600, 300);
    const int y = mapping().y(50);
    // Dashes of 18 pixels and gaps of 6, as one long line of the pen draws them.
    const std::vector<int> rises = redRunStarts(image, y, plot().left, plot().right);
    ASSERT_GE(rises.size(), 10u) << "gaps between the dashes";
    // The first dash begins a pixel left of the plot, where the scan starts.
    for (std::size_t k = 2; k < rises.size(); ++k) EXPECT_EQ(rises[k] - rises[k - 1], 24) << k;
}

TEST_F(PaintingTest, DefaultPenForUnknownLineType)
{
    // Line type 5 is not a known type. The expected colour is red, not the configured green.
    const CAttributes& a = addDatapoint("TI101", 0x00FF00, 5);
    buildHistoric();
    ctrl->AddSample(a, at(0.1), 20, {}, false);
    ctrl->AddSample(a, at(0.9), 80, {}, false);
    const QImage image = paint();
    EXPECT_GT(countColor(image, 0xFF0000, image.rect()), 50) << "red: the first default pen";
    EXPECT_EQ(countColor(image, 0x00FF00, image.rect()), 0) << "not the datapoint's colour";
}

TEST_F(PaintingTest, FarValuesAreClampedAndClipped)
{
    ctrl->m_strips[0]->autoScale = false;
    const CAttributes& a = addDatapoint("TI101", 0x0000FF);
    buildHistoric();
    // The samples at 1e300 before the window and at −1e300 drive segments far beyond the plot.
    ctrl->AddSample(a, at(-0.5), 1e300, {}, false);
    ctrl->AddSample(a, at(0.5), 50, {}, false);
    ctrl->AddSample(a, at(0.6), -1e300, {}, false);
    const QImage image = paint();
    const RECT& r = plot();
    // The plot widened by one pixel on each side: the width + 3 covers left − 1 through right + 1.
    const QRect clip(r.left - 1, r.top - 1, r.right - r.left + 3, r.bottom - r.top + 3);
    const int inside = countColor(image, 0xFF0000, clip);
    EXPECT_GT(inside, 100);
    // Equal counts mean no red pixel lies outside the clip.
    EXPECT_EQ(countColor(image, 0xFF0000, image.rect()), inside) << "nothing drawn outside the clip";
    // Hit records keep y within 48 pixels of the 16-bit coordinate limits, so the huge values are
    // clamped rather than overflowing.
    for (const HitRecord& h : ctrl->m_chart->hitRecords()) {
        EXPECT_GE(h.yTop, 48 - 32768);
        EXPECT_LE(h.yBottom, 32767 - 48);
    }
}

TEST_F(PaintingTest, HitTestFindsTheSampleUnderThePoint)
{
    ctrl->m_strips[0]->autoScale = false;
    const CAttributes& sparse = addDatapoint("TI101", 0x0000FF);
    const CAttributes& dense = addDatapoint("TI102", 0x00FF00);
    buildHistoric();
    ctrl->AddSample(sparse, at(0.25), 20, {}, false);
    ctrl->AddSample(sparse, at(0.75), 40, {}, false);
    // Dense: 1000 samples in the window, several per pixel column, a saw tooth 60..90.
    for (int k = 0; k < 1000; ++k) ctrl->AddSample(dense, at(k / 1000.0), 60 + (k % 7) * 5, {}, false);
    const QImage image = paint();
    const CDisplay::Mapping m = mapping();

    const auto hit = ctrl->m_chart->hitTest({m.x(at(0.75)) + 3, m.y(40) - 4});
    ASSERT_TRUE(hit);
    // A hit names the time group. The values sit in the next group: 0 pairs with 1 for the sparse
    // datapoint, and 2 pairs with 3 for the dense one.
    EXPECT_EQ(hit->group, 0u);
    EXPECT_EQ(ctrl->m_chart->data().group(1).value(hit->index), 40.0);
    EXPECT_FALSE(ctrl->m_chart->hitTest({m.x(at(0.75)) + 5, m.y(40)})) << "the square ends 5 pixels away";

    // 503 % 7 = 6, the saw tooth's top.
    const int k = 503;  // value 60 + 6 * 5 = 90
    const auto denseHit = ctrl->m_chart->hitTest({m.x(at(k / 1000.0)), m.y(90)});
    ASSERT_TRUE(denseHit);
    EXPECT_EQ(denseHit->group, 2u);
    EXPECT_EQ(ctrl->m_chart->data().group(3).value(denseHit->index), 90.0);
    // Several samples share the column, so the hit index may differ from k. Its time must still
    // map within 4 pixels of the probe.
    EXPECT_LE(std::abs(m.x(ctrl->m_chart->data().group(2).value(denseHit->index)) - m.x(at(k / 1000.0))), 4);
    // (2, 2) lies left of and above the plot, so plotAt finds no display there.
    EXPECT_EQ(ctrl->m_chart->plotAt({m.x(at(0.5)), m.y(50)}), ctrl->m_displays[0]);
    EXPECT_EQ(ctrl->m_chart->plotAt({2, 2}), nullptr);
}

TEST_F(PaintingTest, ReducedColumnsDrawTheSamePixelsAsEverySegment)
{
    ctrl->m_strips[0]->autoScale = false;
    const CAttributes& a = addDatapoint("TI101", 0x0000FF);
    buildHistoric();
    // Seed 7 makes the random walk the same on every run.
    std::mt19937 random(7);
    std::normal_distribution<double> step(0.0, 3.0);
    std::vector<std::pair<DATE, double>> samples;
    double v = 50;
    const int n = 40000;
    for (int k = 0; k < n; ++k) {
        v = std::clamp(v + step(random), 0.0, 100.0);
        // Marks k from 2800 to 3499, 9100 to 9799 and so on: six runs of 700 missing samples, one
        // every 6300.
        const bool gap = (k / 700) % 9 == 4;  // a few runs of missing samples
        // The reference list holds NaN for missing samples, while AddSample gets 0 with the
        // missing flag set.
        samples.emplace_back(at((k + 0.5) / n), gap ? std::nan("") : v);
        ctrl->AddSample(a, samples.back().first, gap ? 0.0 : v, {}, gap);
    }
    const QImage reduced = paint(500, 300);
    // Fewer than 4000 records means samples were merged per column, not recorded once per segment.
    EXPECT_LT(ctrl->m_chart->hitRecords().size(), std::size_t(n / 10)) << "reduced per column";

    // Every segment, drawn with the same pen and clip.
    QImage full = makeImage(500, 300, 96);
    {
        // The reference draws every segment in order, with a zero-width pen in the curve's colour
        // (0x0000FF as COLORREF is red).
        DeviceContext dc(full);
        const RECT& r = plot();
        // GDI clip edges on the right and bottom are exclusive, so right + 2 keeps the same
        // one-pixel margin used in the clamping test.
        dc.intersectClipRect(r.left - 1, r.top - 1, r.right + 2, r.bottom + 2);
        dc.selectPen(Pen{PS_SOLID, 0, 0x0000FF});
        const CDisplay::Mapping m = mapping();
        bool penUp = true;
        for (const auto& [t, value] : samples) {
            if (std::isnan(value)) {
                penUp = true;
                continue;
            }
            // After a missing run the next valid sample starts with moveTo, so no line bridges the
            // gap.
            if (penUp) dc.moveTo(m.x(t), m.y(value));
            else dc.lineTo(m.x(t), m.y(value));
            penUp = false;
        }
    }
    int differing = 0;
    const RECT& r = plot();
    // The comparison covers only the plot's interior, leaving out its border rows and columns, and
    // asks for each pixel only whether it is pure red.
    for (int y = r.top + 1; y < r.bottom; ++y)
        for (int x = r.left + 1; x < r.right; ++x)
            differing += ((reduced.pixel(x, y) & 0xFFFFFF) == 0xFF0000) != ((full.pixel(x, y) & 0xFFFFFF) == 0xFF0000);
    EXPECT_EQ(differing, 0);
    // This makes sure the reference actually drew something, so a zero difference is meaningful.
    EXPECT_GT(countColor(full, 0xFF0000, full.rect()), 2000);
}

TEST_F(PaintingTest, RepaintsFollowNewSamplesAndKeepHitRecords)
{
    ctrl->m_strips[0]->autoScale = false;
    const CAttributes& a = addDatapoint("TI101", 0x0000FF);
    buildHistoric();
    // 2000 samples of 20 fill fractions 0 to 0.49975 of the window.
    for (int k = 0; k < 2000; ++k) ctrl->AddSample(a, at(k / 4000.0), 20, {}, false);
    const QImage first = paint();
    const std::size_t records = ctrl->m_chart->hitRecords().size();
    const QImage again = paint();
    // QImage equality compares pixels, so repainting unchanged data must give an identical image.
    EXPECT_EQ(first, again);
    EXPECT_EQ(ctrl->m_chart->hitRecords().size(), records) << "the repeated paint leaves the same records";

    ctrl->AddSample(a, at(0.9), 80, {}, false);
    const QImage grown = paint();
    const CDisplay::Mapping m = mapping();
    // The line from about (0.5, 20) to (0.9, 80) is at 20 + 60 × 0.2 / 0.4 = 50 when it reaches
    // 0.7.
    EXPECT_EQ(grown.pixel(m.x(at(0.7)), m.y(20 + 60 * (0.7 - 0.5) / 0.4)) & 0xFFFFFF, 0xFF0000u) << "the new segment";
    EXPECT_TRUE(ctrl->m_chart->hitTest({m.x(at(0.9)), m.y(80)}));
}

TEST_F(PaintingTest, DrawingsContinuedAfterNewSamplesMatchFreshOnes)
{
    ctrl->m_strips[0]->autoScale = false;
    const CAttributes& a = addDatapoint("TI101", 0x0000FF);
    buildHistoric();
    // A second control with the same configuration draws every state afresh.
    ComPtr<CTaroxHisCtrl> fresh = makeComObject<CTaroxHisCtrl>();
    // The fresh control is set up like ctrl: InitNew, TI101 in blue, the flags of buildHistoric
    // and the same clock.
    fresh->InitNew();
    fresh->m_strips[0]->autoScale = false;
    {
        auto info = std::make_unique<CTaroxHisCtrl::VALUE_INFO>();
        info->name = "TI101";
        fresh->EnsureAttributes(*info)->color = 0x0000FF;
        fresh->m_valueInfos.push_back(std::move(info));
    }
    fresh->m_designSampleDone = true;
    fresh->m_online = false;
    fresh->m_legend = false;
    fresh->setClock([this] { return clock; });

    std::mt19937 random(11);
    std::normal_distribution<double> step(0.0, 4.0);
    double v = 50;
    // Times are window fractions in steps of 1/20000, so the first 8000 samples reach 0.1.
    double t = -0.3;  // starts before the window, so the front can be dropped
    auto addSamples = [&](int n) {
        for (int k = 0; k < n; ++k) {
            t += 1.0 / 20000;
            v = std::clamp(v + step(random), 0.0, 100.0);
            // About one sample in 500 is missing.
            const bool gap = random() % 500 == 0;
            ctrl->AddSample(a, at(t), gap ? 0.0 : v, {}, gap);
        }
    };
    addSamples(8000);
    // Each of the 25 rounds paints, adds 0 to 699 samples, trims every fifth round, and paints
    // again. The continued paint is then compared with the fresh control's.
    for (int round = 0; round < 25; ++round) {
        paint(500, 300);
        addSamples(static_cast<int>(random() % 700));
        if (round % 5 == 4) {
            // Trimming drops samples before the window.
            ctrl->m_chart->data().group(0).popFront(500);
            ctrl->m_chart->data().group(1).popFront(500);
        }
        const QImage continued = paint(500, 300);
        // Rebuilding each round and copying the data makes the fresh control draw from nothing.
        fresh->BuildChart();
        fresh->SetTimeWindow(clock, hour, false);
        fresh->m_chart->data().group(0) = ctrl->m_chart->data().group(0);
        fresh->m_chart->data().group(1) = ctrl->m_chart->data().group(1);
        QImage expected = makeImage(500, 300, 96);
        {
            DeviceContext dc(expected);
            const RECT bounds{0, 0, 500, 300};
            fresh->OnDraw(dc, bounds, bounds);
        }
        ASSERT_EQ(continued, expected) << "round " << round;
        const auto& mine = ctrl->m_chart->hitRecords();
        const auto& theirs = fresh->m_chart->hitRecords();
        ASSERT_EQ(mine.size(), theirs.size()) << "round " << round;
        for (std::size_t k = 0; k < mine.size(); ++k) {
            // Each record must match the fresh control's in first, last and yTop.
            ASSERT_EQ(mine[k].first, theirs[k].first) << "round " << round << " record " << k;
            ASSERT_EQ(mine[k].last, theirs[k].last) << "round " << round << " record " << k;
            ASSERT_EQ(mine[k].yTop, theirs[k].yTop) << "round " << round << " record " << k;
        }
    }
}

TEST_F(PaintingTest, MismatchedMissingFlagsEndTheDrawingWithADataError)
{
    const CAttributes& a = addDatapoint("TI101", 0x0000FF);
    buildHistoric();
    ctrl->AddSample(a, at(0.5), 50, {}, false);
    // The time group gets an entry flagged missing while its value entry is not flagged, so the
    // two groups disagree.
    ctrl->m_chart->data().group(0).append(at(0.6), true);
    ctrl->m_chart->data().group(1).append(60, false);
    // The paint must throw ChartDataError, and fills must still be enabled after the exception.
    EXPECT_THROW(paint(), ChartDataError);
    EXPECT_TRUE(ctrl->m_chart->fillsEnabled());
}

TEST_F(PaintingTest, NoStripsPaintsBackgroundAndLegend)
{
    addDatapoint("TI101", 0x0000FF);
    ctrl->m_strips.clear();
    ctrl->m_designSampleDone = true;
    // With every strip cleared, BuildChart makes no display, yet the paint still measures the
    // legend box.
    ctrl->BuildChart();
    const QImage image = paint();
    EXPECT_TRUE(ctrl->m_legendBox->everMeasured());
    EXPECT_EQ(ctrl->m_displays.size(), 0u);
}

}  // namespace
