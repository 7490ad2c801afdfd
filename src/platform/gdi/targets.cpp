#include "platform/gdi/targets.h"

#include <QPdfWriter>

#include <cmath>

QImage makeImage(int width, int height, int dpi)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    const int dotsPerMeter = int(std::lround(dpi / 0.0254));
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    return image;
}

std::unique_ptr<QPdfWriter> makePdfWriter(const QString& path, int dpi, const QPageSize& page, const QMarginsF& marginsMm)
{
    auto writer = std::make_unique<QPdfWriter>(path);
    writer->setResolution(dpi);
    writer->setPageLayout(QPageLayout(page, QPageLayout::Portrait, marginsMm, QPageLayout::Millimeter));
    return writer;
}
