// Shapes, clipping and the saved states of a device context.

#include "gditest.h"

#include <QPainter>

#include <algorithm>
#include <random>

namespace {

class DeviceContextTest : public GdiTest {};

// The pen outlines the rectangle in red and the brush fills the inside in blue. Right and bottom
// are exclusive, so (5,5)-(15,12) inks x 5..14 and y 5..11, a 10 by 7 box.
TEST_F(DeviceContextTest, RectangleOutlinesWithThePenAndFillsWithTheBrush)
{
    QImage image = makeImage(40, 40, 96);
    DeviceContext dc(image);
    dc.selectPen(Pen{PS_SOLID, 0, RGB(255, 0, 0)});
    dc.selectBrush(Brush{BS_SOLID, RGB(0, 0, 255)});
    dc.rectangle(5, 5, 15, 12);
    EXPECT_EQ(inkBox(image), QRect(5, 5, 10, 7));  // right and bottom exclusive
    EXPECT_EQ(image.pixel(5, 5), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(14, 11), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(6, 6), qRgb(0, 0, 255));
    EXPECT_EQ(image.pixel(13, 10), qRgb(0, 0, 255));

    // With a BS_NULL brush the inside stays white, while the outline still reaches x 29, one less
    // than the exclusive right edge of 30.
    dc.selectBrush(Brush{BS_NULL, 0});
    dc.rectangle(20, 20, 30, 30);
    EXPECT_EQ(image.pixel(25, 25), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(29, 25), qRgb(255, 0, 0));
}

TEST_F(DeviceContextTest, PolylineJoinsItsPointsAndLeavesOutTheLastPixel)
{
    QImage image = makeImage(30, 30, 96);
    DeviceContext dc(image);
    // Row 2 gets one run from x 2 of 19 pixels, covering x 2..20, because the corner (20,2) starts
    // the second segment; the final point (20,10) is left out.
    const POINT points[] = {{2, 2}, {20, 2}, {20, 10}};
    dc.polyline(points);
    EXPECT_EQ(inkRuns(image, 2), (std::vector<std::pair<int, int>>{{2, 19}}));
    EXPECT_TRUE(isInk(image, 20, 9));
    EXPECT_FALSE(isInk(image, 20, 10));
    // moveTo returns the previous position, still (0,0), which shows that polyline did not move
    // it.
    EXPECT_EQ(dc.moveTo(0, 0), (POINT{0, 0}));  // the current position is untouched
}

TEST_F(DeviceContextTest, SegmentsInOneCallCoverTheSamePixelsAsLineToEach)
{
    // Random walks of short and long, forward and backward segments, partly clipped.
    std::mt19937 random(3);
    for (int trial = 0; trial < 50; ++trial) {
        std::vector<SEGMENT> segments;
        POINT p{50, 50};
        for (int k = 0; k < 60; ++k) {
            // Each step moves x by -3..3 and y by -20..20, clamped to 0..99, so with the clip at
            // 5..95 some segments are cut at the edges.
            const POINT q{std::clamp(p.x + int(random() % 7) - 3, 0, 99), std::clamp(p.y + int(random() % 41) - 20, 0, 99)};
            segments.push_back({p, q});
            p = q;
        }
        QImage each = makeImage(100, 100, 96);
        QImage batch = makeImage(100, 100, 96);
        {
            DeviceContext dc(each);
            dc.intersectClipRect(5, 5, 95, 95);
            for (const SEGMENT& s : segments) {
                dc.moveTo(s.from.x, s.from.y);
                dc.lineTo(s.to.x, s.to.y);
            }
        }
        {
            DeviceContext dc(batch);
            dc.intersectClipRect(5, 5, 95, 95);
            dc.drawSegments(segments);
        }
        // drawSegments must match moveTo and lineTo for each segment pixel for pixel, clipped
        // parts included.
        ASSERT_EQ(each, batch) << "trial " << trial;
    }
}

TEST_F(DeviceContextTest, ClipIntersectsAndResets)
{
    QImage image = makeImage(60, 60, 96);
    DeviceContext dc(image);
    const Brush black{BS_SOLID, 0};
    EXPECT_EQ(dc.intersectClipRect(10, 10, 40, 40), SIMPLEREGION);
    EXPECT_EQ(dc.intersectClipRect(20, 0, 60, 30), SIMPLEREGION);
    dc.fillRect(RECT{0, 0, 60, 60}, black);
    EXPECT_EQ(inkBox(image), QRect(20, 10, 20, 20));
    // A rectangle outside the current clip empties it and returns NULLREGION.
    EXPECT_EQ(dc.intersectClipRect(50, 50, 55, 55), NULLREGION);

    // resetClip brings back the whole surface, so the clip box is 60 by 60 again and (51,51) can
    // be inked.
    dc.resetClip();
    RECT box;
    dc.getClipBox(box);
    EXPECT_EQ(box, (RECT{0, 0, 60, 60}));
    dc.fillRect(RECT{50, 50, 52, 52}, black);
    EXPECT_TRUE(isInk(image, 51, 51));
}

TEST_F(DeviceContextTest, RestoreBringsBackPenMappingClipAndColours)
{
    QImage image = makeImage(60, 60, 96);
    DeviceContext dc(image);
    dc.selectPen(Pen{PS_SOLID, 0, RGB(255, 0, 0)});
    // saveDC returns the new depth, 1 and then 2. Restoring to level 1 drops both saved states, so
    // the restoreDC(-1) after it fails.
    const int level = dc.saveDC();
    EXPECT_EQ(level, 1);
    dc.selectPen(Pen{PS_SOLID, 0, RGB(0, 255, 0)});
    dc.setTextColor(RGB(0, 0, 255));
    dc.setViewportOrg(30, 30);
    dc.intersectClipRect(0, 0, 5, 5);
    EXPECT_EQ(dc.saveDC(), 2);
    dc.setViewportOrg(40, 40);
    EXPECT_TRUE(dc.restoreDC(level));
    EXPECT_FALSE(dc.restoreDC(-1));  // nothing saved any more

    // setTextColor returns the previous colour, black, which shows the blue set after the save was
    // undone.
    EXPECT_EQ(dc.setTextColor(0), RGB(0, 0, 0));
    dc.moveTo(0, 50);
    dc.lineTo(60, 50);
    // The red pen is back. The viewport origin is reset, so the line lands on row 50 rather than
    // 80, and the clip is gone, so x 58 is inked.
    EXPECT_EQ(image.pixel(0, 50), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(58, 50), qRgb(255, 0, 0));
}

// A DeviceContext over an existing painter gives back its render hints, pen, transform and
// clipping when destroyed, even when a saveDC is left unmatched.
TEST_F(DeviceContextTest, BorrowedPainterGetsItsStateBack)
{
    QImage image = makeImage(40, 40, 96);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(QPen(Qt::green, 3));
    painter.translate(5, 5);
    {
        DeviceContext dc(painter);
        dc.setViewportOrg(10, 0);
        dc.fillRect(RECT{0, 0, 2, 2}, Brush{BS_SOLID, 0});
        dc.saveDC();
        dc.intersectClipRect(0, 0, 1, 1);
    }
    EXPECT_TRUE(painter.testRenderHint(QPainter::Antialiasing));
    EXPECT_EQ(painter.pen().color(), QColor(Qt::green));
    EXPECT_EQ(painter.pen().width(), 3);
    EXPECT_EQ(painter.worldTransform(), QTransform::fromTranslate(5, 5));
    EXPECT_FALSE(painter.hasClipping());
    painter.end();
    // The 2 by 2 fill at (0,0) lands at (15,5): the painter's translate of (5,5) plus the viewport
    // origin of (10,0).
    EXPECT_EQ(inkBox(image), QRect(15, 5, 2, 2));  // the painter's own offset plus the viewport's
}

}  // namespace
