/*
 * A brush is a style and a colour, turned into the QBrush the painter fills with; a null brush
 * fills nothing.
 */
#pragma once
// Brushes: solid or null (hollow).

#include "platform/gdi/gditypes.h"

#include <QBrush>

enum : int {
    BS_SOLID = 0,
    BS_NULL = 1,
};

struct Brush {
    int style = BS_SOLID;
    COLORREF color = RGB(255, 255, 255);

    friend bool operator==(const Brush&, const Brush&) = default;
};

inline QBrush toQBrush(const Brush& brush)
{
    return brush.style == BS_NULL ? QBrush(Qt::NoBrush) : QBrush(toQColor(brush.color));
}
