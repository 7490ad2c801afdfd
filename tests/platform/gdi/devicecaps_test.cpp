// Device capabilities of images, PDF files, printers and the screen.

#include "gditest.h"

#include "platform/gdi/printcontext.h"

#include <QFile>
#include <QPdfWriter>
#include <QPrinter>
#include <QTemporaryDir>

namespace {

class DeviceCapsTest : public GdiTest {};

TEST_F(DeviceCapsTest, ImageReportsItsResolutionAndSize)
{
    for (int dpi : {96, 192, 600}) {
        QImage image = makeImage(300, 200, dpi);
        DeviceContext dc(image);
        EXPECT_EQ(dc.getDeviceCaps(LOGPIXELSX), dpi);
        EXPECT_EQ(dc.getDeviceCaps(LOGPIXELSY), dpi);
        EXPECT_EQ(dc.getDeviceCaps(HORZRES), 300);
        EXPECT_EQ(dc.getDeviceCaps(VERTRES), 200);
        EXPECT_EQ(dc.getDeviceCaps(PHYSICALWIDTH), 0);
        EXPECT_EQ(dc.sx(), dpi / 96);
        EXPECT_EQ(dc.sy(), dpi / 96);
    }
}

TEST_F(DeviceCapsTest, DeviceFactorsAreWholeQuotientsAndFractionsBelow96Dpi)
{
    QImage image = makeImage(10, 10, 72);
    image.setDotsPerMeterY(int(300 / 0.0254 + 0.5));
    DeviceContext dc(image);
    EXPECT_EQ(dc.sx(), 0.75);
    EXPECT_EQ(dc.sy(), 3);
    EXPECT_EQ(deviceFactor(600), 6);
    // Lengths in 1/96 inch become whole pixels, never 0 when they are not.
    EXPECT_EQ(deviceLength(75, dc.sx()), 56);
    EXPECT_EQ(deviceLength(1, dc.sx()), 1);
    EXPECT_EQ(deviceLength(0, dc.sx()), 0);
    EXPECT_EQ(deviceLength(75, dc.sy()), 225);
}

TEST_F(DeviceCapsTest, PdfReportsPrinterResolutionPrintableAreaAndOffsets)
{
    QTemporaryDir dir;
    // A4 at 600 dpi: 210 × 297 mm are about 4961 × 7016 pixels; margins of
    // 10 mm (236 pixels) left and right and 20 mm (472 pixels) top and bottom.
    // Qt keeps page sizes and margins in whole points, hence the tolerance.
    const QString path = dir.filePath("caps.pdf");
    auto writer = makePdfWriter(path, 600, QPageSize(QPageSize::A4), QMarginsF(10, 20, 10, 20));
    PrintContext dc(*writer);
    EXPECT_EQ(dc.getDeviceCaps(LOGPIXELSX), 600);
    EXPECT_EQ(dc.getDeviceCaps(LOGPIXELSY), 600);
    EXPECT_EQ(dc.sx(), 6);
    const int paperWidth = dc.getDeviceCaps(PHYSICALWIDTH);
    const int paperHeight = dc.getDeviceCaps(PHYSICALHEIGHT);
    const int left = dc.getDeviceCaps(PHYSICALOFFSETX);
    const int top = dc.getDeviceCaps(PHYSICALOFFSETY);
    EXPECT_NEAR(paperWidth, 4961, 5);
    EXPECT_NEAR(paperHeight, 7016, 5);
    EXPECT_NEAR(left, 236, 5);
    EXPECT_NEAR(top, 472, 5);
    EXPECT_NEAR(dc.getDeviceCaps(HORZRES), paperWidth - 2 * left, 1);
    EXPECT_NEAR(dc.getDeviceCaps(VERTRES), paperHeight - 2 * top, 1);
    EXPECT_FALSE(QFile::exists(path));  // nothing written before a job starts
}

TEST_F(DeviceCapsTest, PrinterReportsItsResolution)
{
    QTemporaryDir dir;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath("printer.pdf"));
    printer.setResolution(300);
    printer.setPageSize(QPageSize(QPageSize::Letter));
    PrintContext dc(printer);
    EXPECT_EQ(dc.getDeviceCaps(LOGPIXELSY), 300);
    EXPECT_EQ(dc.getDeviceCaps(PHYSICALWIDTH), 2550);  // 8.5 inches
    EXPECT_GT(dc.getDeviceCaps(HORZRES), 0);
    EXPECT_LE(dc.getDeviceCaps(HORZRES) + dc.getDeviceCaps(PHYSICALOFFSETX), 2550);
}

TEST_F(DeviceCapsTest, DisplayReportsTheScreenResolution)
{
    // The offscreen platform's screen has the standard resolution.
    EXPECT_EQ(DisplayContext().getDeviceCaps(LOGPIXELSY), 96);
    EXPECT_EQ(DisplayContext().getDeviceCaps(LOGPIXELSX), 96);
}

}  // namespace
