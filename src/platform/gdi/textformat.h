#pragma once
// Text layout flags of drawText, by the platform's numbers, and their Qt
// equivalents.

#include <QString>

class QFontMetrics;

enum : unsigned {
    DT_TOP = 0x0,
    DT_LEFT = 0x0,
    DT_CENTER = 0x1,
    DT_RIGHT = 0x2,
    DT_VCENTER = 0x4,       // with DT_SINGLELINE only
    DT_BOTTOM = 0x8,        // with DT_SINGLELINE only
    DT_WORDBREAK = 0x10,
    DT_SINGLELINE = 0x20,
    DT_NOCLIP = 0x100,
    DT_CALCRECT = 0x400,    // measure into the rectangle, draw nothing
    DT_NOPREFIX = 0x800,    // without it, "&x" underlines x and "&&" is "&"
    DT_END_ELLIPSIS = 0x8000, // a single line too long for the rectangle ends in "…"
};

// The Qt alignment and text flags for `format`.
int toQtTextFlags(unsigned format);

// `text` as it is laid out in a rectangle `width` wide: cut to end in an
// ellipsis when DT_END_ELLIPSIS asks for it and the line does not fit.
QString textForWidth(const QString& text, unsigned format, int width, const QFontMetrics& metrics);
