// Fonts, text output and measuring.

#include "gditest.h"

#include "platform/gdi/textformat.h"

namespace {

class TextTest : public GdiTest {
protected:
    // `text` drawn by drawText into `rect` of a fresh 200 × 60 image.
    static QImage drawn(std::string_view text, RECT rect, unsigned format)
    {
        // Each call gets a fresh image, so the ink boxes of several calls can be compared on their
        // own.
        QImage image = makeImage(200, 60, 96);
        DeviceContext dc(image);
        dc.selectFont(testFont);
        dc.setBkMode(TRANSPARENT);
        dc.drawText(text, rect, format);
        return image;
    }
};

TEST_F(TextTest, PointSizeFollowsTheDeviceResolution)
{
    QImage screen = makeImage(10, 10, 96);
    QImage page = makeImage(10, 10, 600);
    DeviceContext screenDc(screen);
    DeviceContext pageDc(page);
    screenDc.selectFont(testFont);
    pageDc.selectFont(testFont);
    const TEXTMETRIC small = screenDc.getTextMetrics();
    const TEXTMETRIC large = pageDc.getTextMetrics();
    // 10 points are 13 pixels at 96 dpi and 83 at 600 dpi.
    EXPECT_NEAR(large.tmHeight, small.tmHeight * 600.0 / 96.0, 0.07 * large.tmHeight);
    // The line height is exactly ascent plus descent.
    EXPECT_EQ(small.tmHeight, small.tmAscent + small.tmDescent);
    EXPECT_GT(small.tmAveCharWidth, 0);

    // With 96 given, the page context is expected to measure the font as the screen context does.
    pageDc.selectFont(testFont, 96);
    EXPECT_EQ(pageDc.getTextMetrics().tmHeight, small.tmHeight);
}

TEST_F(TextTest, TextOutStaysInsideItsMeasuredBox)
{
    QImage image = makeImage(200, 60, 96);
    DeviceContext dc(image);
    dc.selectFont(testFont);
    dc.setBkMode(TRANSPARENT);
    dc.setTextColor(RGB(0, 0, 128));
    dc.textOut(20, 15, "Kesseldruck Ög");
    const SIZE extent = dc.getTextExtent("Kesseldruck Ög");
    const QRect ink = inkBox(image);
    ASSERT_FALSE(ink.isEmpty());
    // The ink must lie inside the extent box placed at the text origin yet cover more than half
    // its width, so the extent is neither too small nor far too large.
    EXPECT_TRUE(QRect(20, 15, extent.cx, extent.cy).contains(ink)) << ink.x() << "," << ink.y();
    EXPECT_GT(ink.width(), extent.cx / 2);
    EXPECT_TRUE(onlyWhiteAnd(image, qRgb(0, 0, 128)));  // no smoothed edges
}

TEST_F(TextTest, OpaqueBackgroundFillsExactlyTheTextBox)
{
    QImage image = makeImage(200, 60, 96);
    DeviceContext dc(image);
    dc.selectFont(testFont);
    dc.setBkColor(RGB(255, 255, 0));
    // There is no setBkMode here: the default background mode is expected to fill the whole extent
    // box with the background colour, top-left pixel included.
    dc.textOut(10, 10, "Alarm");
    const SIZE extent = dc.getTextExtent("Alarm");
    EXPECT_EQ(inkBox(image), QRect(10, 10, extent.cx, extent.cy));
    EXPECT_EQ(image.pixel(10, 10), qRgb(255, 255, 0));
}

TEST_F(TextTest, DrawTextAlignsInItsRectangle)
{
    // The rectangle's centre is (100, 30), and each case must pass exactly one horizontal and one
    // vertical test, with 2 and 3 pixels of slack for centring.
    const RECT rect{10, 10, 190, 50};
    const struct {
        unsigned format;
        bool left, hcentre, right, top, vcentre, bottom;
    } cases[] = {
        {DT_LEFT | DT_TOP | DT_SINGLELINE, true, false, false, true, false, false},
        {DT_CENTER | DT_VCENTER | DT_SINGLELINE, false, true, false, false, true, false},
        {DT_RIGHT | DT_BOTTOM | DT_SINGLELINE, false, false, true, false, false, true},
    };
    for (const auto& c : cases) {
        const QRect ink = inkBox(drawn("Druck", rect, c.format));
        ASSERT_FALSE(ink.isEmpty());
        EXPECT_TRUE(toQRect(rect).contains(ink));
        const int centreX = ink.center().x(), centreY = ink.center().y();
        EXPECT_EQ(ink.left() < 20, c.left) << c.format;
        EXPECT_EQ(std::abs(centreX - 100) <= 2, c.hcentre) << c.format;
        EXPECT_EQ(ink.right() > 180, c.right) << c.format;
        // The thresholds sit 10 pixels in from the left and right edges and 6 from the top and
        // bottom.
        EXPECT_EQ(ink.top() < 16, c.top) << c.format;
        EXPECT_EQ(std::abs(centreY - 30) <= 3, c.vcentre) << c.format;
        EXPECT_EQ(ink.bottom() > 44, c.bottom) << c.format;
    }
}

TEST_F(TextTest, DrawTextClipsToItsRectangleUnlessAskedNotTo)
{
    const std::string_view text = "Durchflussmenge Kessel";
    const RECT narrow{10, 10, 50, 40};
    // The right edge is exclusive, so clipped ink ends at pixel 49 at the latest, while unclipped
    // text runs well past 60.
    EXPECT_LE(inkBox(drawn(text, narrow, DT_SINGLELINE)).right(), 49);
    EXPECT_GT(inkBox(drawn(text, narrow, DT_SINGLELINE | DT_NOCLIP)).right(), 60);
}

TEST_F(TextTest, EndEllipsisShortensTextToFit)
{
    const std::string_view text = "Durchflussmenge Kessel";
    QImage image = makeImage(10, 10, 96);
    DeviceContext dc(image);
    dc.selectFont(testFont);
    const int full = dc.getTextExtent(text).cx;
    // Half the measured width forces the text to be shortened.
    const RECT rect{10, 10, 10 + full / 2, 40};
    const QRect ink = inkBox(drawn(text, rect, DT_SINGLELINE | DT_END_ELLIPSIS));
    // The ellipsis must end inside the rectangle, whose right edge is exclusive.
    EXPECT_LE(ink.right(), rect.right - 1);
    // The dots of the ellipsis sit at the text's baseline, right of the last letter.
    const QRect plain = inkBox(drawn(text, rect, DT_SINGLELINE));
    // Each image is compared at one row 3 pixels above its own lowest ink, and the ellipsis
    // version must differ there from the plainly clipped one.
    EXPECT_NE(inkRuns(drawn(text, rect, DT_SINGLELINE | DT_END_ELLIPSIS), ink.bottom() - 3),
              inkRuns(drawn(text, rect, DT_SINGLELINE), plain.bottom() - 3));
}

TEST_F(TextTest, PrefixUnderlinesUnlessNoPrefix)
{
    const RECT rect{10, 10, 190, 50};
    // A single ampersand marks the next letter for underlining and is not drawn, while DT_NOPREFIX
    // draws it as a character.
    const QRect underlined = inkBox(drawn("&Drucken", rect, DT_SINGLELINE));
    const QRect literal = inkBox(drawn("&Drucken", rect, DT_SINGLELINE | DT_NOPREFIX));
    const QRect plain = inkBox(drawn("Drucken", rect, DT_SINGLELINE));
    EXPECT_EQ(underlined.right(), plain.right());  // no ampersand drawn
    EXPECT_GT(underlined.bottom(), plain.bottom());  // the underline
    EXPECT_GT(literal.width(), plain.width());  // the ampersand drawn
}

TEST_F(TextTest, CalcRectMeasuresWithoutDrawing)
{
    QImage image = makeImage(200, 60, 96);
    DeviceContext dc(image);
    dc.selectFont(testFont);
    RECT rect{5, 7, 6, 8};
    // DT_CALCRECT keeps left and top, sets right and bottom to fit the text and returns the
    // height, all without drawing.
    const int height = dc.drawText("Zeit", rect, DT_SINGLELINE | DT_CALCRECT);
    const SIZE extent = dc.getTextExtent("Zeit");
    EXPECT_EQ(rect, (RECT{5, 7, 5 + extent.cx, 7 + extent.cy}));
    EXPECT_EQ(height, extent.cy);
    EXPECT_TRUE(inkBox(image).isEmpty());

    // Without DT_SINGLELINE the line break starts a second line, so the height lies between two
    // and three line heights; with top 0, the bottom equals it.
    RECT twoLines{0, 0, 100, 0};
    const int twoHeight = dc.drawText("Zeit\nText", twoLines, DT_CALCRECT);
    EXPECT_GE(twoHeight, 2 * extent.cy);
    EXPECT_LT(twoHeight, 3 * extent.cy);
    EXPECT_EQ(twoLines.bottom, twoHeight);
}

}  // namespace
