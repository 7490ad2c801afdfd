#pragma once
// Pens by the platform's style numbers, and how each becomes a Qt pen.
//
// Width 0 or 1 is a cosmetic pen: one pixel wide whatever the mapping, with
// the platform's cosmetic dash patterns, and a line leaves out its last pixel
// as the platform's line drawing does. A wider pen's width is in logical
// units. A plain wide pen is always drawn solid (the platform cannot dash it)
// with round ends; a geometric wide pen has square end caps and the dash
// pattern of its style in multiples of its width, each dash extended by the
// caps by half the width at both ends.

#include "platform/gdi/gditypes.h"

#include <QPen>

#include <vector>

enum : int {
    PS_SOLID = 0,
    PS_DASH = 1,
    PS_DOT = 2,
    PS_DASHDOT = 3,
    PS_DASHDOTDOT = 4,
    PS_NULL = 5,
};

struct Pen {
    int style = PS_SOLID;
    int width = 0;
    COLORREF color = 0;
    bool geometric = false;

    friend bool operator==(const Pen&, const Pen&) = default;
};

// The on/off lengths in pixels of a dashed cosmetic pen; empty for solid.
std::vector<int> cosmeticDashPattern(int style);

// The on/off lengths in pixels of a dashed geometric pen of `width` pixels:
// dash 2w, 4w; dot 1, 3w; dash-dot 2w, 4w, 1, 4w; dash-dot-dot 2w, 3w, 1, 3w,
// 1, 3w. Empty for solid.
std::vector<int> geometricDashPattern(int style, int width);

QPen toQPen(const Pen& pen);
