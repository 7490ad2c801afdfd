#include "platform/gdi/lineraster.h"

#include <QImage>
#include <QPaintEngine>
#include <QRegion>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <utility>

namespace {

// Where the lines go: the image's pixels, the clip and the logical-to-device
// shift in device pixels, and the pen's pixel value.
struct Target {
    std::uint32_t* pixels = nullptr;
    qsizetype stride = 0;  // pixels from one row to the next
    QRect clip;
    QPoint shift;
    std::uint32_t color = 0;
    bool caps = false;  // square or round caps; flat ones leave out the last pixel
    // Qt cuts a line with an end more than a pixel or two outside its paint
    // device in floating point, which moves its pixels; lines with both ends
    // inside this box are never cut.
    QRect reach;
};

std::optional<Target> directTarget(QPainter& painter)
{
    QPaintEngine* engine = painter.paintEngine();
    if (!engine || engine->type() != QPaintEngine::Raster) return std::nullopt;
    QPaintDevice* device = engine->paintDevice();
    if (!device || device->devType() != QInternal::Image) return std::nullopt;
    auto* image = static_cast<QImage*>(device);
    if (image->format() != QImage::Format_RGB32 && image->format() != QImage::Format_ARGB32_Premultiplied)
        return std::nullopt;

    const QPen pen = painter.pen();
    if (pen.style() != Qt::SolidLine || pen.brush().style() != Qt::SolidPattern ||
        (pen.widthF() != 0.0 && pen.widthF() != 1.0) || pen.color().alpha() != 255)
        return std::nullopt;
    if (painter.opacity() != 1.0 || painter.testRenderHint(QPainter::Antialiasing) ||
        painter.compositionMode() != QPainter::CompositionMode_SourceOver)
        return std::nullopt;
    const QTransform& m = painter.deviceTransform();
    constexpr double kMaxShift = 1 << 20;
    if (m.type() > QTransform::TxTranslate || m.dx() != std::trunc(m.dx()) || m.dy() != std::trunc(m.dy()) ||
        std::abs(m.dx()) > kMaxShift || std::abs(m.dy()) > kMaxShift)
        return std::nullopt;

    Target t;
    t.shift = QPoint(int(m.dx()), int(m.dy()));
    t.clip = image->rect();
    const QRegion system = engine->systemClip();
    if (!system.isEmpty()) {
        if (system.rectCount() != 1) return std::nullopt;
        t.clip &= system.boundingRect();
    }
    if (painter.hasClipping()) {
        const QRegion clip = painter.clipRegion();
        if (clip.rectCount() > 1) return std::nullopt;
        t.clip &= clip.boundingRect().translated(t.shift);
    }
    // Qt's device box reaches a pixel before the device and two after it,
    // and holds the clip.
    t.reach = t.clip.adjusted(-1, -1, 2, 2);
    // The very buffer the engine paints on: constBits never detaches it.
    t.pixels = reinterpret_cast<std::uint32_t*>(const_cast<uchar*>(image->constBits()));
    t.stride = image->bytesPerLine() / 4;
    t.color = pen.color().rgba64().toArgb32();
    t.caps = pen.capStyle() != Qt::FlatCap;
    return t;
}

// The line from `a` to `b` (device pixels, not equal), as Qt's aliased
// cosmetic stroker draws it alone: one pixel per step along the longer axis,
// in 26.6 fixed point from pixel centres, square (or round) caps reaching half
// a pixel beyond both ends, flat ones leaving out the far end's pixel. The
// position across is kept in 16.16 fixed point and rounded as Qt rounds it.
void drawLine(const Target& t, QPoint a, QPoint b)
{
    const bool steep = std::abs(b.x() - a.x()) < std::abs(b.y() - a.y());
    if (steep ? a.y() > b.y() : a.x() > b.x()) std::swap(a, b);
    // Along: the longer axis; across: the other.
    const std::int64_t alongFrom = steep ? a.y() : a.x();
    const std::int64_t alongTo = steep ? b.y() : b.x();
    const std::int64_t step = std::int64_t(steep ? b.x() - a.x() : b.y() - a.y()) * 65536 / (alongTo - alongFrom);
    const int cap = t.caps ? 32 : 0;
    const std::int64_t begin = alongFrom * 64 - cap;
    const std::int64_t end = alongTo * 64 + cap;
    const std::int64_t first = (begin + 32) >> 6;
    const std::int64_t stop = (end + 32) >> 6;  // the first pixel not drawn
    std::int64_t across = std::int64_t(steep ? a.x() : a.y()) * 65536 - (t.caps ? step >> 1 : 0);
    across += ((first * 64 + (step > 0 ? 32 : 0) - begin) * step) >> 6;

    const int alongLow = steep ? t.clip.top() : t.clip.left();
    const int alongHigh = steep ? t.clip.bottom() : t.clip.right();
    const int acrossLow = steep ? t.clip.left() : t.clip.top();
    const int acrossHigh = steep ? t.clip.right() : t.clip.bottom();
    std::int64_t along = first;
    if (along < alongLow) {
        across += step * (alongLow - along);
        along = alongLow;
    }
    const std::int64_t last = std::min<std::int64_t>(stop - 1, alongHigh);
    for (; along <= last; ++along, across += step) {
        const auto c = static_cast<int>(across >> 16);
        if (c < acrossLow || c > acrossHigh) continue;
        if (steep)
            t.pixels[along * t.stride + c] = t.color;
        else
            t.pixels[c * t.stride + along] = t.color;
    }
}

bool inReach(const Target& t, POINT p)
{
    const std::int64_t x = std::int64_t(p.x) + t.shift.x();
    const std::int64_t y = std::int64_t(p.y) + t.shift.y();
    return x >= t.reach.left() && x <= t.reach.right() && y >= t.reach.top() && y <= t.reach.bottom();
}

}  // namespace

bool drawSegmentsDirect(QPainter& painter, std::span<const SEGMENT> segments, std::vector<SEGMENT>& rest)
{
    const std::optional<Target> target = directTarget(painter);
    if (!target) return false;
    if (target->clip.isEmpty()) return true;
    for (const SEGMENT& s : segments) {
        if (s.from == s.to) continue;
        if (inReach(*target, s.from) && inReach(*target, s.to))
            drawLine(*target, toQPoint(s.from) + target->shift, toQPoint(s.to) + target->shift);
        else
            rest.push_back(s);
    }
    return true;
}
