/*
 * Keeps the origins and extents of one coordinate mapping and turns them into rounded point
 * conversions and a Qt transform. Extents change only in MM_ANISOTROPIC and are never zero, so the
 * divisions in scale and transform always have a nonzero denominator.
 */
#include "platform/gdi/mapping.h"

#include <cmath>

namespace {

int scale(int value, int numerator, int denominator)
{
    // Rounds half away from zero: 3 × 1 / 2 = 1.5 gives 2, and −1.5 gives −2.
    return int(std::lround(double(value) * numerator / denominator));
}

}  // namespace

bool Mapping::setMode(int mode)
{
    if (mode != MM_TEXT && mode != MM_ANISOTROPIC) return false;
    mode_ = mode;
    // Switching to MM_ANISOTROPIC keeps the extents already held, so the mapping stays one to one
    // until they are set.
    if (mode == MM_TEXT) windowExt_ = viewportExt_ = SIZE{1, 1};
    return true;
}

bool Mapping::setWindowExt(SIZE extent)
{
    if (extent.cx == 0 || extent.cy == 0) return false;
    // In MM_TEXT a nonzero extent is accepted and ignored.
    if (mode_ == MM_ANISOTROPIC) windowExt_ = extent;
    return true;
}

bool Mapping::setViewportExt(SIZE extent)
{
    if (extent.cx == 0 || extent.cy == 0) return false;
    if (mode_ == MM_ANISOTROPIC) viewportExt_ = extent;
    return true;
}

POINT Mapping::toDevice(POINT logical) const
{
    // With window origin 100, window extent 10 and viewport extent 20, logical x 105 becomes 5 ×
    // 20 / 10 = 10 plus the viewport origin.
    return {scale(logical.x - windowOrg_.x, viewportExt_.cx, windowExt_.cx) + viewportOrg_.x,
            scale(logical.y - windowOrg_.y, viewportExt_.cy, windowExt_.cy) + viewportOrg_.y};
}

POINT Mapping::toLogical(POINT device) const
{
    return {scale(device.x - viewportOrg_.x, windowExt_.cx, viewportExt_.cx) + windowOrg_.x,
            scale(device.y - viewportOrg_.y, windowExt_.cy, viewportExt_.cy) + windowOrg_.y};
}

QTransform Mapping::transform() const
{
    // The same mapping without rounding, so Qt's positions can differ from toDevice by up to half
    // a unit.
    const qreal sx = qreal(viewportExt_.cx) / windowExt_.cx;
    const qreal sy = qreal(viewportExt_.cy) / windowExt_.cy;
    return QTransform(sx, 0, 0, sy, viewportOrg_.x - windowOrg_.x * sx, viewportOrg_.y - windowOrg_.y * sy);
}
