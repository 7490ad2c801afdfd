#pragma once
// Geometry and colour types of the drawing layer, with the platform's
// conventions: a RECT's right and bottom edges are exclusive, so a RECT of
// (0, 0, 10, 5) covers the pixels 0..9 × 0..4. Coordinates are logical units
// of the device context they are used with.

#include <QColor>
#include <QPoint>
#include <QRect>

#include <cstdint>

using COLORREF = std::uint32_t;  // 0x00BBGGRR

constexpr COLORREF RGB(int r, int g, int b)
{
    return COLORREF(r & 0xFF) | COLORREF(g & 0xFF) << 8 | COLORREF(b & 0xFF) << 16;
}

inline QColor toQColor(COLORREF color)
{
    return QColor(int(color & 0xFF), int(color >> 8 & 0xFF), int(color >> 16 & 0xFF));
}

inline COLORREF fromQColor(const QColor& c) { return RGB(c.red(), c.green(), c.blue()); }

struct POINT {
    int x = 0;
    int y = 0;
    friend bool operator==(const POINT&, const POINT&) = default;
};

// A line from one point to another.
struct SEGMENT {
    POINT from;
    POINT to;
};

struct SIZE {
    int cx = 0;
    int cy = 0;
    friend bool operator==(const SIZE&, const SIZE&) = default;
};

struct RECT {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    int width() const { return right - left; }
    int height() const { return bottom - top; }
    bool isEmpty() const { return right <= left || bottom <= top; }
    friend bool operator==(const RECT&, const RECT&) = default;
};

inline QPoint toQPoint(POINT p) { return {p.x, p.y}; }
inline QRect toQRect(const RECT& r) { return {r.left, r.top, r.width(), r.height()}; }
inline RECT toRECT(const QRect& r) { return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()}; }
