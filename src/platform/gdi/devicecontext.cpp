/*
 * Carries the platform's drawing state over a QPainter: state_ holds pen, brush, font, colours,
 * mapping, current position and dash progress, and most setters update it and, while the painter
 * is active, the painter too. applyState pushes the whole state to the painter on a borrowed
 * painter, after begin and after restoreDC, which pops copies of State pushed by saveDC along with
 * the painter's own saves. Text calls swap the pen for the text colour through fillTextBox and put
 * it back with endText. The world transform is always the mapping's transform followed by base_.
 */
#include "platform/gdi/devicecontext.h"

#include "platform/gdi/dchandle.h"
#include "platform/gdi/lineraster.h"
#include "platform/gdi/textformat.h"

#include <cstdlib>

#include <QFontMetrics>
#include <QVarLengthArray>
#include <QPolygon>

#include <algorithm>
#include <climits>
#include <cmath>
#include <numeric>

namespace {

QString fromUtf8(std::string_view text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }

}  // namespace

DeviceContext::DeviceContext(QPaintDevice& device)
    : DeviceContext(device, Deferred::Start)
{
    begin();
}

DeviceContext::DeviceContext(QPainter& painter)
    : device_(painter.device()), painter_(&painter), borrowed_(true), base_(painter.worldTransform())
{
    // Saved here and restored in the destructor, so the pen, brush, font and transform this
    // context sets do not stay on the caller's painter.
    painter_->save();
    state_.qfont = toQFont(state_.font, pointsToPixels(state_.font.pointSize, getDeviceCaps(LOGPIXELSY)));
    applyState();
}

DeviceContext::DeviceContext(QPaintDevice& device, Deferred)
    : device_(&device), painter_(&ownPainter_)
{
    state_.qfont = toQFont(state_.font, pointsToPixels(state_.font.pointSize, getDeviceCaps(LOGPIXELSY)));
}

DeviceContext::~DeviceContext()
{
    dropDeviceContextHandle(*this);
    // Restoring to level 1 pops every save, undoing each painter save before a borrowed painter's
    // own restore.
    if (!saved_.empty()) restoreDC(1);
    if (borrowed_)
        painter_->restore();
    else
        end();
}

bool DeviceContext::begin()
{
    // On failure the painter stays inactive: drawing then fails, except measuring, and setters
    // only record state.
    if (!painter_->begin(device_)) return false;
    applyState();
    return true;
}

bool DeviceContext::end()
{
    return !isActive() || painter_->end();
}

void DeviceContext::applyState()
{
    if (!isActive()) return;
    painter_->setRenderHint(QPainter::Antialiasing, false);
    painter_->setRenderHint(QPainter::TextAntialiasing, false);
    painter_->setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter_->setPen(toQPen(state_.pen));
    painter_->setBrush(toQBrush(state_.brush));
    painter_->setFont(state_.qfont);
    painter_->setBackground(toQColor(state_.bkColor));
    painter_->setBackgroundMode(state_.bkMode == OPAQUE ? Qt::OpaqueMode : Qt::TransparentMode);
    applyTransform();
}

void DeviceContext::applyTransform()
{
    // The mapping takes logical points to the coordinates of base_, which then takes them to the
    // device.
    if (isActive()) painter_->setWorldTransform(state_.mapping.transform() * base_);
}

int DeviceContext::getDeviceCaps(int index) const { return deviceCaps(*device_, index); }
double DeviceContext::sx() const { return deviceFactor(getDeviceCaps(LOGPIXELSX)); }
double DeviceContext::sy() const { return deviceFactor(getDeviceCaps(LOGPIXELSY)); }

int DeviceContext::saveDC()
{
    const bool painterSaved = isActive();
    if (painterSaved) painter_->save();
    saved_.push_back({state_, painterSaved});
    return int(saved_.size());
}

bool DeviceContext::restoreDC(int savedDC)
{
    const int count = int(saved_.size());
    // With three saves, 2 gives target 1 and -1 gives target 2; entries are popped until target
    // remain, so the last one popped, the save at that level, becomes current. 0 and levels past
    // the stack fail without change.
    const int target = savedDC > 0 ? savedDC - 1 : count + savedDC;
    if (savedDC == 0 || target < 0 || target >= count) return false;
    while (int(saved_.size()) > target) {
        Saved entry = std::move(saved_.back());
        saved_.pop_back();
        // Each popped entry restores the painter only if it saved it, keeping the two stacks
        // aligned.
        if (entry.painterSaved && isActive()) painter_->restore();
        state_ = std::move(entry.state);
    }
    applyState();
    return true;
}

Pen DeviceContext::selectPen(const Pen& pen)
{
    Pen previous = std::exchange(state_.pen, pen);
    if (isActive()) painter_->setPen(toQPen(pen));
    return previous;
}

Brush DeviceContext::selectBrush(const Brush& brush)
{
    Brush previous = std::exchange(state_.brush, brush);
    if (isActive()) painter_->setBrush(toQBrush(brush));
    return previous;
}

Font DeviceContext::selectFont(const Font& font)
{
    return selectFont(font, getDeviceCaps(LOGPIXELSY));
}

Font DeviceContext::selectFont(const Font& font, int logPixelsY)
{
    Font previous = std::exchange(state_.font, font);
    // The font is stored with its pixel height already worked out, so metrics() measures with it
    // even while the painter is inactive.
    state_.qfont = toQFont(font, pointsToPixels(font.pointSize, logPixelsY));
    if (isActive()) painter_->setFont(state_.qfont);
    return previous;
}

COLORREF DeviceContext::setTextColor(COLORREF color)
{
    // Only stored: the text colour reaches the painter as a pen in fillTextBox for the length of a
    // text call.
    return std::exchange(state_.textColor, color);
}

COLORREF DeviceContext::setBkColor(COLORREF color)
{
    const COLORREF previous = std::exchange(state_.bkColor, color);
    if (isActive()) painter_->setBackground(toQColor(color));
    return previous;
}

int DeviceContext::setBkMode(int mode)
{
    if (mode != TRANSPARENT && mode != OPAQUE) return 0;
    const int previous = std::exchange(state_.bkMode, mode);
    if (isActive()) painter_->setBackgroundMode(mode == OPAQUE ? Qt::OpaqueMode : Qt::TransparentMode);
    return previous;
}

QFontMetrics DeviceContext::metrics() const
{
    return QFontMetrics(state_.qfont, device_);
}

// Fills the box behind text in OPAQUE mode; the text itself is then drawn
// transparently, so the painter's own notion of a text background never adds to it.
void DeviceContext::fillTextBox(const QRect& box)
{
    if (state_.bkMode == OPAQUE) painter_->fillRect(box, toQColor(state_.bkColor));
    painter_->setBackgroundMode(Qt::TransparentMode);
    painter_->setPen(toQColor(state_.textColor));
}

void DeviceContext::endText()
{
    // Puts back the pen and background mode fillTextBox changed, so later line drawing uses the
    // selected pen.
    painter_->setPen(toQPen(state_.pen));
    painter_->setBackgroundMode(state_.bkMode == OPAQUE ? Qt::OpaqueMode : Qt::TransparentMode);
}

bool DeviceContext::textOut(int x, int y, std::string_view text)
{
    if (!isActive()) return false;
    const QString string = fromUtf8(text);
    const QFontMetrics fm = metrics();
    fillTextBox(QRect(x, y, fm.horizontalAdvance(string), fm.height()));
    painter_->drawText(QPoint(x, y + fm.ascent()), string);
    endText();
    return true;
}

int DeviceContext::drawText(std::string_view text, RECT& rect, unsigned format)
{
    const QFontMetrics fm = metrics();
    const int flags = toQtTextFlags(format);
    const QString string = textForWidth(fromUtf8(text), format, rect.width(), fm);
    if (format & DT_CALCRECT) {
        // Without DT_WORDBREAK the measuring width is effectively unlimited, so no line is
        // wrapped.
        const int width = (format & DT_WORDBREAK) ? rect.width() : INT_MAX / 4;
        const QRect extent = fm.boundingRect(QRect(rect.left, rect.top, width, INT_MAX / 4),
                                             flags & ~Qt::AlignVertical_Mask & ~Qt::AlignHorizontal_Mask, string);
        // One line is as high as the font; more lines take the font's line spacing.
        const int height = (format & DT_SINGLELINE) ? fm.height() : extent.height();
        rect.right = rect.left + extent.width();
        rect.bottom = rect.top + height;
        return height;
    }
    if (!isActive()) return 0;
    const QRect area = toQRect(rect);
    const QRect box = fm.boundingRect(area, flags, string);
    // With DT_NOCLIP the background covers the whole text box, otherwise only its part inside
    // rect.
    fillTextBox((format & DT_NOCLIP) ? box : box & area);
    painter_->drawText(area, flags, string);
    endText();
    // Centred or bottom single-line text reports how far its bottom lies below rect.top: with
    // rect.top 10 and a box from 18 of height 14, it returns 22.
    const bool fromTop = (format & DT_SINGLELINE) && (format & (DT_VCENTER | DT_BOTTOM));
    return fromTop ? box.top() + box.height() - rect.top : box.height();
}

SIZE DeviceContext::getTextExtent(std::string_view text) const
{
    const QFontMetrics fm = metrics();
    return {fm.horizontalAdvance(fromUtf8(text)), fm.height()};
}

TEXTMETRIC DeviceContext::getTextMetrics() const
{
    const QFontMetrics fm = metrics();
    TEXTMETRIC tm;
    tm.tmAscent = fm.ascent();
    tm.tmDescent = fm.descent();
    tm.tmHeight = fm.ascent() + fm.descent();
    tm.tmExternalLeading = fm.leading();
    tm.tmAveCharWidth = fm.averageCharWidth();
    return tm;
}

POINT DeviceContext::moveTo(int x, int y)
{
    return std::exchange(state_.position, POINT{x, y});
}

bool DeviceContext::lineTo(int x, int y)
{
    if (!isActive()) return false;
    // The current position moves even when nothing is drawn, so the next lineTo starts here.
    const POINT from = std::exchange(state_.position, POINT{x, y});
    // A segment from a point to itself leaves no mark, whatever the pen.
    if (from == state_.position) return true;
    const QPen pen = painter_->pen();
    // Only pens with a custom dash pattern carry their progress across lines; any other style
    // draws directly.
    if (pen.style() != Qt::CustomDashLine) {
        painter_->drawLine(from.x, from.y, x, y);
        return true;
    }
    painter_->setPen(continueDashes(pen, from, state_.position));
    painter_->drawLine(from.x, from.y, x, y);
    // Other drawing with the pen starts its pattern afresh.
    painter_->setPen(pen);
    return true;
}

QPen DeviceContext::continueDashes(QPen pen, POINT from, POINT to)
{
    DashRun& run = state_.dashes;
    // The pattern restarts unless this line begins where the last one ended, with the same
    // selected pen.
    if (run.pen != state_.pen || run.end != from) run.offset = 0;
    pen.setDashOffset(run.offset);
    // A cosmetic pen's pattern runs in device pixels along the line's longer
    // axis; a wide pen's along the line in logical units, counted in widths.
    qreal length = 0;
    if (pen.isCosmetic()) {
        const QTransform t = painter_->deviceTransform();
        const QPointF d = t.map(QPointF(to.x, to.y)) - t.map(QPointF(from.x, from.y));
        // A line from (0,0) to (10,4) in device pixels advances the pattern by 10.
        length = std::max(std::abs(d.x()), std::abs(d.y()));
    } else {
        // A wide pen's pattern is counted in multiples of its width, so the length is divided by
        // it: a 2-unit pen over a 3-4-5 line advances 2.5.
        length = std::hypot(to.x - from.x, to.y - from.y) / pen.widthF();
    }
    // Kept within one period, the offset stays exact however long the curve.
    const QList<qreal> pattern = pen.dashPattern();
    const qreal period = std::accumulate(pattern.begin(), pattern.end(), qreal(0));
    // With a pattern of 4 on and 2 off (period 6), offset 5 plus a length of 10 leaves 3.
    run = DashRun{state_.pen, to, std::fmod(run.offset + length, period)};
    return pen;
}

bool DeviceContext::polyline(std::span<const POINT> points)
{
    if (!isActive() || points.size() < 2) return false;
    QPolygon polygon;
    polygon.reserve(qsizetype(points.size()));
    for (const POINT& p : points) polygon.append(toQPoint(p));
    painter_->drawPolyline(polygon);
    return true;
}

bool DeviceContext::drawSegments(std::span<const SEGMENT> segments)
{
    if (!isActive()) return false;
    std::vector<SEGMENT> rest;
    // When drawSegmentsDirect returns true, only the segments it leaves in rest are drawn below;
    // otherwise all of them are.
    if (drawSegmentsDirect(*painter_, segments, rest)) segments = rest;
    // A lone line covers the same pixels in either direction, but in a batch
    // Qt lets a line that runs backwards keep its first pixel as well; running
    // every line forwards along its longer axis keeps the lone line's pixels.
    QVarLengthArray<QLine, 512> lines;
    lines.reserve(qsizetype(segments.size()));
    for (const SEGMENT& s : segments) {
        if (s.from == s.to) continue;
        const int dx = s.to.x - s.from.x;
        const int dy = s.to.y - s.from.y;
        // A segment from (5,0) to (0,2) runs mostly along x with dx -5, so it is drawn from (0,2)
        // to (5,0).
        const bool backwards = std::abs(dx) >= std::abs(dy) ? dx < 0 : dy < 0;
        lines.append(backwards ? QLine(toQPoint(s.to), toQPoint(s.from)) : QLine(toQPoint(s.from), toQPoint(s.to)));
    }
    painter_->drawLines(lines.constData(), int(lines.size()));
    return true;
}

bool DeviceContext::rectangle(int left, int top, int right, int bottom)
{
    if (!isActive()) return false;
    if (right - left < 1 || bottom - top < 1) return true;
    if (state_.brush.style != BS_NULL) painter_->fillRect(QRect(left, top, right - left, bottom - top), toQBrush(state_.brush));
    if (state_.pen.style != PS_NULL) {
        // The painter's brush is cleared so drawRect adds no second fill, then put back.
        painter_->setBrush(Qt::NoBrush);
        // drawRect with a one-pixel pen covers width plus one pixels, so one is taken off each
        // size to keep the outline inside right and bottom.
        painter_->drawRect(QRect(left, top, right - left - 1, bottom - top - 1));
        painter_->setBrush(toQBrush(state_.brush));
    }
    return true;
}

bool DeviceContext::fillRect(const RECT& rect, const Brush& brush)
{
    if (!isActive()) return false;
    if (brush.style != BS_NULL) painter_->fillRect(toQRect(rect), toQBrush(brush));
    return true;
}

int DeviceContext::intersectClipRect(int left, int top, int right, int bottom)
{
    if (!isActive()) return RGN_ERROR;
    painter_->setClipRect(QRect(left, top, right - left, bottom - top), Qt::IntersectClip);
    // The region type is judged from the painter's whole clip after intersecting, not from the
    // given rectangle.
    return painter_->clipRegion().isEmpty() ? NULLREGION : SIMPLEREGION;
}

void DeviceContext::resetClip()
{
    if (isActive()) painter_->setClipping(false);
}

int DeviceContext::getClipBox(RECT& box) const
{
    if (!isActive()) return RGN_ERROR;
    // The device's full area, mapped back through the inverse world transform, bounds the box when
    // nothing clips.
    const QRect device(0, 0, device_->width(), device_->height());
    const QRect logical = painter_->worldTransform().inverted().mapRect(device);
    // clipBoundingRect is in logical coordinates; toAlignedRect rounds it outward to whole units.
    const QRect clip = painter_->hasClipping() ? painter_->clipBoundingRect().toAlignedRect() & logical : logical;
    box = toRECT(clip);
    return clip.isEmpty() ? NULLREGION : SIMPLEREGION;
}

int DeviceContext::setMapMode(int mode)
{
    const int previous = state_.mapping.mode();
    if (!state_.mapping.setMode(mode)) return 0;
    applyTransform();
    return previous;
}

POINT DeviceContext::setWindowOrg(int x, int y)
{
    const POINT previous = state_.mapping.windowOrg();
    state_.mapping.setWindowOrg({x, y});
    applyTransform();
    return previous;
}

POINT DeviceContext::setViewportOrg(int x, int y)
{
    const POINT previous = state_.mapping.viewportOrg();
    state_.mapping.setViewportOrg({x, y});
    applyTransform();
    return previous;
}

bool DeviceContext::setWindowExt(int cx, int cy)
{
    const bool ok = state_.mapping.setWindowExt({cx, cy});
    applyTransform();
    return ok;
}

bool DeviceContext::setViewportExt(int cx, int cy)
{
    const bool ok = state_.mapping.setViewportExt({cx, cy});
    applyTransform();
    return ok;
}

void DeviceContext::LPtoDP(std::span<POINT> points) const
{
    // Conversions use the mapping alone, not base_, so with a borrowed painter they are relative
    // to that painter's own coordinates.
    for (POINT& p : points) p = state_.mapping.toDevice(p);
}

void DeviceContext::DPtoLP(std::span<POINT> points) const
{
    for (POINT& p : points) p = state_.mapping.toLogical(p);
}

void DeviceContext::LPtoDP(RECT& rect) const
{
    POINT corners[2] = {{rect.left, rect.top}, {rect.right, rect.bottom}};
    LPtoDP(corners);
    // Only the two corners are mapped, so a mapping that flips an axis can leave left greater than
    // right.
    rect = {corners[0].x, corners[0].y, corners[1].x, corners[1].y};
}

void DeviceContext::DPtoLP(RECT& rect) const
{
    POINT corners[2] = {{rect.left, rect.top}, {rect.right, rect.bottom}};
    DPtoLP(corners);
    rect = {corners[0].x, corners[0].y, corners[1].x, corners[1].y};
}
