// Mapping modes: logical to device conversion and drawing under a mapping.

#include "gditest.h"

namespace {

class MappingTest : public GdiTest {};

TEST_F(MappingTest, AnisotropicMappingConvertsPointsBothWays)
{
    QImage image = makeImage(10, 10, 96);
    DeviceContext dc(image);
    // A fresh context starts in MM_TEXT, and setMapMode returns the mode it replaces.
    EXPECT_EQ(dc.setMapMode(MM_ANISOTROPIC), MM_TEXT);
    dc.setViewportOrg(100, 50);
    dc.setWindowOrg(-8, -4);
    ASSERT_TRUE(dc.setWindowExt(96, 96));
    // Window extent 96 against a viewport of 600 × 300 gives 6.25 device pixels per logical unit
    // in x and 3.125 in y. A point maps as device = (logical − window origin) × scale + viewport
    // origin.
    ASSERT_TRUE(dc.setViewportExt(600, 300));

    const struct {
        POINT logical;
        POINT device;
    } cases[] = {
        {{-8, -4}, {100, 50}},     // window origin onto viewport origin
        {{88, 92}, {700, 350}},    // one window extent further
        {{0, 0}, {150, 63}},       // 8 × 6.25; 4 × 3.125 = 12.5 rounded up
        {{-9, -5}, {94, 47}},      // −6.25 and −3.125 rounded to nearest
    };
    for (const auto& c : cases) {
        POINT p = c.logical;
        dc.LPtoDP(std::span(&p, 1));
        EXPECT_EQ(p, c.device) << c.logical.x << "," << c.logical.y;
    }
    // Each corner maps exactly: 184 + 8 = 192, × 6.25 = 1200, + 100 = 1300; 188 + 4 = 192, × 3.125
    // = 600, + 50 = 650. So DPtoLP must give the same rectangle back.
    RECT r{88, 92, 184, 188};
    dc.LPtoDP(r);
    EXPECT_EQ(r, (RECT{700, 350, 1300, 650}));
    dc.DPtoLP(r);
    EXPECT_EQ(r, (RECT{88, 92, 184, 188}));
}

TEST_F(MappingTest, TextModeIgnoresExtentsAndResetsThem)
{
    QImage image = makeImage(10, 10, 96);
    DeviceContext dc(image);
    // In MM_TEXT the extents are accepted but have no effect; only the viewport origin shifts
    // points, so 3 + 5 = 8.
    EXPECT_TRUE(dc.setWindowExt(10, 10));
    EXPECT_TRUE(dc.setViewportExt(20, 20));
    dc.setViewportOrg(5, 5);
    POINT p{3, 3};
    dc.LPtoDP(std::span(&p, 1));
    EXPECT_EQ(p, (POINT{8, 8}));

    dc.setMapMode(MM_ANISOTROPIC);
    dc.setWindowExt(1, 1);
    dc.setViewportExt(2, 2);
    // A zero extent is refused.
    EXPECT_FALSE(dc.setViewportExt(0, 2));
    // Going back to MM_TEXT drops the 1:2 scaling but keeps the viewport origin, so the point maps
    // to 8 again.
    EXPECT_EQ(dc.setMapMode(MM_TEXT), MM_ANISOTROPIC);
    p = {3, 3};
    dc.LPtoDP(std::span(&p, 1));
    EXPECT_EQ(p, (POINT{8, 8}));
    // A mode value the context does not accept gives 0 and leaves the current mode in place.
    EXPECT_EQ(dc.setMapMode(3), 0);
    EXPECT_EQ(dc.getMapMode(), MM_TEXT);
}

TEST_F(MappingTest, LogicalRectangleFillsItsMappedDevicePixels)
{
    // A screen layout drawn on a 600-dpi image: 96 logical units per 600 pixels.
    QImage image = makeImage(400, 300, 600);
    DeviceContext dc(image);
    // The viewport origin is set before the mode change and still applies under MM_ANISOTROPIC.
    dc.setViewportOrg(20, 10);
    dc.setMapMode(MM_ANISOTROPIC);
    dc.setWindowExt(96, 96);
    dc.setViewportExt(dc.getDeviceCaps(LOGPIXELSX), dc.getDeviceCaps(LOGPIXELSY));
    // Adding the viewport origin gives device pixels 120..319 and 60..259, since the right and
    // bottom edges are exclusive.
    dc.fillRect(RECT{16, 8, 48, 40}, Brush{BS_SOLID, RGB(0, 0, 0)});
    // 16 × 6.25 = 100, 48 × 6.25 = 300; 8 × 6.25 = 50, 40 × 6.25 = 250.
    EXPECT_EQ(inkBox(image), QRect(QPoint(120, 60), QPoint(319, 259)));
}

TEST_F(MappingTest, WidePensScaleWithTheMappingCosmeticPensDoNot)
{
    // A width-0 pen stays one pixel tall at any scale, while a width-2 pen is scaled by 4 to 8
    // pixels.
    for (const auto& [width, expected] : {std::pair{0, 1}, std::pair{2, 8}}) {
        QImage image = makeImage(100, 100, 96);
        DeviceContext dc(image);
        dc.setMapMode(MM_ANISOTROPIC);
        dc.setWindowExt(1, 1);
        dc.setViewportExt(4, 4);
        dc.selectPen(Pen{PS_SOLID, width, 0, true});
        dc.moveTo(5, 12);
        dc.lineTo(20, 12);
        EXPECT_EQ(inkBox(image).height(), expected) << width;
    }
}

TEST_F(MappingTest, ClipStaysOnItsDevicePixelsWhenTheMappingChanges)
{
    QImage image = makeImage(100, 100, 96);
    DeviceContext dc(image);
    dc.setViewportOrg(10, 10);
    // The clip is converted to device pixels when it is set, so changing the origin afterwards
    // does not move it.
    dc.intersectClipRect(0, 0, 20, 20);  // device 10..29
    dc.setViewportOrg(0, 0);
    dc.fillRect(RECT{0, 0, 100, 100}, Brush{BS_SOLID, 0});
    EXPECT_EQ(inkBox(image), QRect(10, 10, 20, 20));
    RECT box;
    // getClipBox reports the same pixels as a rectangle with exclusive right and bottom edges,
    // which match logical units now that the origin is zero.
    EXPECT_EQ(dc.getClipBox(box), SIMPLEREGION);
    EXPECT_EQ(box, (RECT{10, 10, 30, 30}));
}

}  // namespace
