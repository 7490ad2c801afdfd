#pragma once
// Where a popup opens: below its anchor (a button, in screen coordinates),
// above it where the screen ends below, and moved sideways to stay on the screen.

#include <QPoint>
#include <QRect>
#include <QSize>

// The top left corner for a popup of size under anchor within screen (the available area).
QPoint popupPosition(const QRect& anchor, QSize size, const QRect& screen);
