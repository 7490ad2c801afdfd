#include "platform/gdi/translatecolor.h"

#include <QGuiApplication>
#include <QPalette>

namespace {

// The palette roles of the platform's system colour indexes.
QColor systemColor(unsigned index)
{
    const QPalette palette = QGuiApplication::palette();
    switch (index) {
    case 1: return palette.color(QPalette::Window);            // desktop
    case 2: case 13: return palette.color(QPalette::Highlight);  // active caption, highlight
    case 4: case 15: return palette.color(QPalette::Button);     // menu, button face
    case 5: return palette.color(QPalette::Base);              // window
    case 6: return palette.color(QPalette::Shadow);            // window frame
    case 7: case 8: case 18: return palette.color(QPalette::WindowText);  // menu text, window text, button text
    case 14: return palette.color(QPalette::HighlightedText);
    case 16: return palette.color(QPalette::Dark);             // button shadow
    case 17: return palette.color(QPalette::PlaceholderText);  // grey text
    case 20: return palette.color(QPalette::Light);            // button highlight
    case 23: return palette.color(QPalette::ToolTipText);
    case 24: return palette.color(QPalette::ToolTipBase);
    default: return palette.color(QPalette::Window);
    }
}

}  // namespace

COLORREF translateColor(OLE_COLOR color)
{
    switch (color >> 24) {
    case 0x00: return color & 0xFFFFFF;
    case 0x80: return fromQColor(systemColor(color & 0xFF));
    default: return 0;
    }
}
