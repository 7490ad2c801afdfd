/*
 * Builds the targets rendered into outside a window: white RGB images tagged with a resolution,
 * PDF writers bound to an OutputFileDevice, and image files written through one. File output is
 * opened, written and then committed. The PDF writer's device is a base constructed before
 * QPdfWriter, so it already exists when the writer takes its address.
 */
#include "platform/gdi/targets.h"

#include <QFile>

#include <cmath>

#include "platform/automation/automationexception.h"

QImage makeImage(int width, int height, int dpi)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    // Image resolution is stored per metre: 96 dpi gives 96 / 0.0254 = 3779.5, rounded to 3780.
    const int dotsPerMeter = int(std::lround(dpi / 0.0254));
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    return image;
}

detail::PdfFileDevice::PdfFileDevice(const QString& path) : file(QFile::encodeName(path).toStdString()) {}

// The device is taken from the base that holds it: file() is a member of the
// writer, which may not be called before the writer is constructed.
PdfFileWriter::PdfFileWriter(const QString& path) : detail::PdfFileDevice(path), QPdfWriter(&static_cast<detail::PdfFileDevice&>(*this).file)
{
}

std::unique_ptr<PdfFileWriter> makePdfWriter(const QString& path, int dpi, const QPageSize& page,
                                             const QMarginsF& marginsMm)
{
    auto writer = std::make_unique<PdfFileWriter>(path);
    writer->setResolution(dpi);
    // The page is always portrait, and the margins are read as millimetres.
    writer->setPageLayout(QPageLayout(page, QPageLayout::Portrait, marginsMm, QPageLayout::Millimeter));
    return writer;
}

void writeImageFile(const QImage& image, const QString& path, const char* format)
{
    OutputFileDevice file(QFile::encodeName(path).toStdString());
    // E_FAIL is raised only when encoding fails without a file error. commit() is still called
    // after a failed open or save, and the file error is left to it.
    if (file.open(QIODevice::WriteOnly) && !image.save(&file, format) && file.errorText().empty())
        throw AutomationException(E_FAIL, path.toStdString() + ": the image cannot be written in this format");
    file.commit();
}
