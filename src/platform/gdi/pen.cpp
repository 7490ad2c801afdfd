/*
 * Turns a platform pen into a Qt pen. A null style gives no pen, and a width of 0 or 1 gives a
 * cosmetic one-pixel pen with flat caps. A wider pen gets round joins, with its caps and dashes
 * set by geometric. Dash patterns are built in pixels and then divided by the pen width, since Qt
 * measures dash lengths in pen widths.
 */
#include "platform/gdi/pen.h"

namespace {

bool isDashed(int style) { return style >= PS_DASH && style <= PS_DASHDOTDOT; }

QList<qreal> inWidths(const std::vector<int>& pixels, int width)
{
    QList<qreal> pattern;
    // A geometric pen 4 wide has the dash {8, 16}, which becomes {2, 4} pen widths.
    for (int length : pixels) pattern.append(qreal(length) / width);
    return pattern;
}

}  // namespace

std::vector<int> cosmeticDashPattern(int style)
{
    switch (style) {
    case PS_DASH: return {18, 6};
    case PS_DOT: return {3, 3};
    case PS_DASHDOT: return {9, 6, 3, 6};
    case PS_DASHDOTDOT: return {9, 3, 3, 3, 3, 3};
    default: return {};
    }
}

std::vector<int> geometricDashPattern(int style, int width)
{
    const int w = width;
    switch (style) {
    case PS_DASH: return {2 * w, 4 * w};
    case PS_DOT: return {1, 3 * w};
    case PS_DASHDOT: return {2 * w, 4 * w, 1, 4 * w};
    case PS_DASHDOTDOT: return {2 * w, 3 * w, 1, 3 * w, 1, 3 * w};
    default: return {};
    }
}

QPen toQPen(const Pen& pen)
{
    if (pen.style == PS_NULL) return QPen(Qt::NoPen);
    QPen result(toQColor(pen.color));
    // Width 0 and negative widths also take this cosmetic path.
    if (pen.width <= 1) {
        result.setWidth(1);
        result.setCosmetic(true);
        result.setCapStyle(Qt::FlatCap);
        if (isDashed(pen.style)) result.setDashPattern(inWidths(cosmeticDashPattern(pen.style), 1));
        return result;
    }
    result.setWidth(pen.width);
    result.setJoinStyle(Qt::RoundJoin);
    if (!pen.geometric) {
        result.setCapStyle(Qt::RoundCap);
        return result;
    }
    result.setCapStyle(Qt::SquareCap);
    if (isDashed(pen.style)) result.setDashPattern(inWidths(geometricDashPattern(pen.style, pen.width), pen.width));
    return result;
}
