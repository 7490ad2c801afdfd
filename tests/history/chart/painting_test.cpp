// The control's paint: the design-time sample, Render without a window, the
// grey area without a chart, and the transparent high-resolution paint.

#include <QImage>

#include "history/hisctrltest.h"
#include "platform/gdi/dchandle.h"
#include "platform/gdi/devicecontext.h"
#include "platform/gdi/targets.h"

namespace {

class PaintingTest : public HisCtrlTest {
protected:
    // Renders the control through its automation interface into a new image.
    QImage render(int width, int height, int dpi = 96)
    {
        QImage image = makeImage(width, height, dpi);
        {
            DeviceContext dc(image);
            driver.invokeMethod(driver.idOfName(u"Render"),
                          {Variant(handleOfDeviceContext(dc)), Variant::fromDate(clock), Variant(1.0 / 24), Variant(0),
                           Variant(0), Variant(width), Variant(height)});
        }
        return image;
    }

    static int countColor(const QImage& image, QRgb color)
    {
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) n += (image.pixel(x, y) & 0xFFFFFF) == (color & 0xFFFFFF);
        return n;
    }
};

TEST_F(PaintingTest, DesignSampleIsARedCurveEndingNow)
{
    const QImage image = render(800, 400);
    image.save("/tmp/design.png");
    EXPECT_FALSE(ctrl->hasWindow()) << "the temporary window is gone after Render";
    ASSERT_EQ(ctrl->GetDatapointCount(), 1);
    EXPECT_EQ(ctrl->GetDatapointName(1), "Sample");
    EXPECT_GT(countColor(image, qRgb(255, 0, 0)), 200) << "a red curve";
}

}  // namespace
