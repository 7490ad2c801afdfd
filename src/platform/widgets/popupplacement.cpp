/*
 * Computes a popup's top left corner: one pixel under the anchor, flipped above it when it would
 * pass the screen's bottom, then clamped sideways.
 */
#include "platform/widgets/popupplacement.h"

#include <algorithm>

QPoint popupPosition(const QRect& anchor, QSize size, const QRect& screen)
{
    QPoint at = anchor.bottomLeft() + QPoint(0, 1);
    if (at.y() + size.height() > screen.bottom()) at.setY(anchor.top() - size.height());
    // Screen 0..1919, width 300, x 1800 gives 1620; max() keeps a popup wider than the screen at
    // its left edge.
    at.setX(std::clamp(at.x(), screen.left(), std::max(screen.left(), screen.right() + 1 - size.width())));
    return at;
}
