/*
 * Converts between the platform's font description and Qt fonts: point sizes become pixel heights
 * through a device resolution, and a Qt font is read back as face, points and style.
 */
#include "platform/gdi/font.h"

#include <cmath>

int pointsToPixels(double pointSize, int logPixelsY)
{
    return int(std::lround(pointSize * logPixelsY / 72.0));
}

QFont toQFont(const Font& font, int pixelHeight)
{
    QFont result;
    if (!font.face.empty()) result.setFamily(QString::fromStdString(font.face));
    // A height below one pixel, such as 0 from rounding a tiny point size, is raised to 1.
    result.setPixelSize(std::max(1, pixelHeight));
    result.setBold(font.bold);
    result.setItalic(font.italic);
    result.setUnderline(font.underline);
    result.setStrikeOut(font.strikeOut);
    result.setStyleStrategy(QFont::NoAntialias);
    return result;
}

Font fontOf(const QFont& font)
{
    // pointSizeF is negative for a font sized in pixels, so a 16-pixel font is read as 16 × 72 /
    // 96 = 12 points.
    const double points = font.pointSizeF() > 0 ? font.pointSizeF() : font.pixelSize() * 72.0 / 96.0;
    return Font{font.family().toStdString(), points,         font.bold(),
                font.italic(),               font.underline(), font.strikeOut()};
}
